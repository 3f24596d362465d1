#!/usr/bin/env python3
"""Makes tests/fixtures/replays/hostile/ from the replays of real play beside
it: files a hostile sender would make, each of which every build must judge
the same way without a crash (its verdict in hostile/verdicts.txt).

    python3 tests/replays/make-hostile.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "fixtures", "replays")
OUT = os.path.join(FIXTURES, "hostile")
START = 1385
EVENT_BYTES = {0: 5, 1: 4, 2: 7, 3: 7}


def read(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return bytearray(f.read())


def parts(b):
    """A format-1 file cut into its header, start, events, checkpoints, footer."""
    events, checkpoints, _, footer = struct.unpack_from("<IIII", b, 12)
    at = 28 + START
    for _ in range(events):
        at += EVENT_BYTES[b[at]]
    end = at + 34 * checkpoints
    return b[:28], b[28:28 + START], b[28 + START:at], b[at:end], b[end:]


def join(header, start, events, checkpoints, footer, count=None):
    header = bytearray(header)
    if count is not None:
        struct.pack_into("<I", header, 16, count)
    struct.pack_into("<I", header, 24, len(footer))
    return header + start + events + checkpoints + footer


def format2(b):
    """The same file as format 2, its checksum made."""
    b = bytearray(b)
    struct.pack_into("<H", b, 8, 2)
    b[28:28] = b"\0\0\0\0"
    crc = zlib.crc32(bytes(b[:28]) + bytes(b[32:])) & 0xFFFFFFFF
    struct.pack_into("<I", b, 28, crc)
    return b


def footer_with(footer, key, value):
    lines = footer.decode("latin-1").split("\n")
    lines = [f"{key}: {value}" if l.startswith(key + ": ") else l for l in lines]
    return "\n".join(lines).encode("latin-1")


def write(name, b):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(b)


def main():
    os.makedirs(OUT, exist_ok=True)
    drops = read("drops.bwreplay")
    ten = read("ten-minutes.bwreplay")

    # Two bytes of the start edited: the block style far past its table.
    b = bytearray(drops)
    b[36:38] = b"\xff\x7f"
    write("two-bytes.bwreplay", b)

    # 500000 added to the start's score, to every checkpoint's and the
    # footer's: consistent, and no game's start.
    header, start, events, cps, footer = parts(ten)
    start = bytearray(start)
    struct.pack_into("<i", start, 24, struct.unpack_from("<i", start, 24)[0] + 500000)
    cps = bytearray(cps)
    for i in range(0, len(cps), 34):
        struct.pack_into("<i", cps, i + 4, struct.unpack_from("<i", cps, i + 4)[0] + 500000)
    write("forged-score.bwreplay", join(header, start, events, cps, footer_with(footer, "score", 501350)))

    # Its checkpoints taken out and a score of its own in the footer.
    header, start, events, cps, footer = parts(drops)
    write("no-checkpoints.bwreplay", join(header, start, events, b"", footer_with(footer, "score", 999999), 0))

    # A footer score past 32 bits, which once wrapped to 0.
    write("wrapped-score.bwreplay", join(header, start, events, cps, footer_with(footer, "score", 4294967296)))

    # Format 2 with one byte of its events changed: damage.
    b = format2(drops)
    b[32 + START + 20] ^= 0x04
    write("damaged.bwreplay", b)

    # A name of escape codes and bytes that are not UTF-8: verified, shown
    # escaped.
    write("odd-name.bwreplay", format2(join(header, start, events, cps, footer_with(footer, "name", "\x1b[2J\xff\x07"))))


if __name__ == "__main__":
    main()
