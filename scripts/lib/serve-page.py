#!/usr/bin/env python3
"""Serves one folder as Python's http.server does, on the loopback address,
and sends a file's compressed copy made by scripts/build-web.sh (FILE.br,
FILE.gz) with its Content-Encoding to a client that takes that coding. The
bytes the page sees are the file's own either way.

    serve-page.py FOLDER PORT      (port 0: one the system picks)
"""
import http.server
import os
import sys

# Best first.
CODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header takes: those named with
    a weight above 0, and '*' for those it does not name."""
    taken, refused = set(), set()
    for part in header.split(","):
        fields = part.split(";")
        name = fields[0].strip().lower()
        if not name:
            continue
        weight = 1.0
        for parameter in fields[1:]:
            key, _, value = parameter.partition("=")
            if key.strip().lower() == "q":
                try:
                    weight = float(value)
                except ValueError:
                    weight = 0.0
        (taken if weight > 0 else refused).add(name)
    if "*" in taken:
        taken |= {coding for coding, _ in CODINGS if coding not in refused}
    return taken - refused


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".data": "application/octet-stream"}

    def send_head(self):
        path = self.translate_path(self.path)
        self.varies = False
        if not os.path.isfile(path):
            return super().send_head()
        copies = [(coding, path + suffix) for coding, suffix in CODINGS if os.path.isfile(path + suffix)]
        self.varies = bool(copies)
        taken = accepted(self.headers.get("Accept-Encoding", ""))
        for coding, copy in copies:
            # A copy older than its file is of another build: never sent.
            if coding in taken and os.stat(copy).st_mtime_ns >= os.stat(path).st_mtime_ns:
                return self.send_copy(path, copy, coding)
        return super().send_head()

    def send_copy(self, path, copy, coding):
        f = open(copy, "rb")
        try:
            size = os.fstat(f.fileno()).st_size
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", coding)
            self.send_header("Content-Length", str(size))
            self.send_header("Last-Modified", self.date_time_string(os.stat(path).st_mtime))
            self.end_headers()
            return f
        except BaseException:
            f.close()
            raise

    def end_headers(self):
        # A cache between must keep the coded and the plain answers apart.
        if getattr(self, "varies", False):
            self.send_header("Vary", "Accept-Encoding")
            self.varies = False
        super().end_headers()


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = lambda *args, **kwargs: Handler(*args, directory=folder, **kwargs)  # noqa: E731
    # The loopback address only: nothing beyond this machine reaches the page.
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        host, port = server.server_address[:2]
        print(f"Serving HTTP on {host} port {port} (http://{host}:{port}/) ...", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
