/*
 * Answers the board's HTTP requests out of the store and serves the built game page from a folder.
 * Serve sets the limits and the two failure handlers, registers the routes, binds, tells its
 * caller the port and then blocks until it is stopped. Handlers run on a pool of threads and share
 * the store, the options and the upload limiter, which has its own lock. An upload passes the
 * limiter, the size and name checks and the replay reader before it is stored. Its verdict comes
 * later, so clients ask again until it is there.
 */
#include "board_server.h"

#include <httplib.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <nlohmann/json.hpp>

#include "board_pages.h"
#include "replay/replay_file.h"
#include "replay_identity.h"

// Joined by the compiler from adjacent literals, so both macros have to be string literals.
#define BLOCKWELL_BOARD_BUILD "blockwell-board " BLOCKWELL_BOARD_VERSION " (" BLOCKWELL_BOARD_SYSTEM ")"

namespace {

using nlohmann::json;

// Uploads per address in a window of a minute. The addresses of a minute
// are forgotten the next.
class UploadRate {
 public:
  // A limit of zero or less turns the limiter off. The number never changes after this, so Wait
  // reads it before taking the lock.
  explicit UploadRate(int perMinute) : PerMinute(perMinute) {}
  // 0 when the upload may go ahead, else the seconds to wait.
  int Wait(const std::string& address) {
    if (PerMinute <= 0) return 0;
    const long long now = (long long)std::time(nullptr);
    std::lock_guard<std::mutex> g(Lock);
    // One window serves all addresses. It opens with the first upload that comes 60 seconds or
    // more after the last window opened, and as WindowStart begins at 0, the very first upload
    // opens one.
    if (now - WindowStart >= 60) {
      Counts.clear();
      WindowStart = now;
    }
    int& n = Counts[address];
    // A refused upload is not counted, so trying again does not lengthen the wait. With a limit of
    // 30 and a window opened at second 1000, the 31st upload at second 1045 is told 60 - 45 = 15.
    // The answer must not be 0 here, as that means go ahead.
    if (n >= PerMinute) return int(std::max(1LL, 60 - (now - WindowStart)));
    ++n;
    return 0;
  }

 private:
  int PerMinute;
  // Guards WindowStart and Counts, which handlers on several threads change.
  std::mutex Lock;
  long long WindowStart = 0;
  std::map<std::string, int> Counts;
};

// Compares the text of the address. The last form is how an IPv4 loopback client appears on an
// IPv6 socket.
bool FromLoopback(const std::string& address) {
  return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1";
}

// Decides whom an upload is counted against and stored under. The header is believed only with the
// option set and the connection coming from this machine, since any other client could write it as
// it likes.
std::string ClientOf(const httplib::Request& req, bool trustProxy) {
  if (trustProxy && FromLoopback(req.remote_addr) && req.has_header("X-Forwarded-For")) {
    // The proxy adds the address it saw last; anything before is the client's own say.
    std::string chain = req.get_header_value("X-Forwarded-For");
    const size_t comma = chain.rfind(',');
    std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
    const size_t a = last.find_first_not_of(" \t"), b = last.find_last_not_of(" \t");
    // "a, b" gives "b" with the blanks trimmed. An entry that is blank or longer than 64
    // characters falls through to the peer's own address.
    if (a != std::string::npos && b - a < 64) return last.substr(a, b - a + 1);
  }
  return req.remote_addr;
}

// The whole text has to be a number above 0: "12x" stops short of the end, and "0", "-3" and a
// number too large for the type are refused as well. Use `id` only after a true result.
bool IdOf(const std::string& text, long long& id) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  return ec == std::errc() && end == text.data() + text.size() && id > 0;
}

void Answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump() + "\n", "application/json");
}

void Error(httplib::Response& res, int status, const std::string& message) {
  Answer(res, status, {{"error", message}});
}

// A game as the API tells it.
json GameJson(const StoredGame& g) {
  // "working" means a worker has claimed the game, which is no news to a client. The upload page's
  // script asks again only while it reads "pending", so telling it "working" would end its wait
  // too early.
  std::string state = g.State == "working" ? "pending" : g.State;
  if (!g.Removed.empty()) state = "removed";
  json a = {{"id", g.Id}, {"state", state}, {"listed", g.Listed}, {"name", g.Name}};
  // Set to null first, so the key is there before any verdict is. A stored verdict that does not
  // parse is passed on as a plain string.
  a["verdict"] = nullptr;
  if (!g.Verdicts.empty()) {
    json v = json::parse(g.Verdicts.back().Verdict, nullptr, false);
    a["verdict"] = v.is_discarded() ? json(g.Verdicts.back().Verdict) : v;
  }
  if (g.Verdicts.size() > 1) {
    json earlier = json::array();
    for (size_t i = 0; i + 1 < g.Verdicts.size(); ++i) {
      json v = json::parse(g.Verdicts[i].Verdict, nullptr, false);
      earlier.push_back(v.is_discarded() ? json(g.Verdicts[i].Verdict) : v);
    }
    a["earlier"] = earlier;
  }
  if (!g.Removed.empty()) a["reason"] = g.Removed;
  if (g.HeldBy) a["already"] = "already on the board as " + std::to_string(g.HeldBy);
  return a;
}

// Expects the name of the plain file, not of its compressed copy. Endings are compared with case,
// and one that is not listed is sent as plain bytes.
const char* TypeOf(const std::string& path) {
  static const std::pair<const char*, const char*> types[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".wasm", "application/wasm"},
      {".css", "text/css"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".txt", "text/plain; charset=utf-8"},
  };
  // The length is checked first because the subtraction would wrap round for a path shorter than
  // the ending.
  for (const auto& [ext, type] : types)
    if (path.size() >= std::strlen(ext) && path.compare(path.size() - std::strlen(ext), std::string::npos, ext) == 0)
      return type;
  return "application/octet-stream";
}

// Whether Accept-Encoding takes `coding` (and not with q=0).
bool Accepts(const std::string& header, const std::string& coding) {
  size_t at = 0;
  while (at < header.size()) {
    size_t end = header.find(',', at);
    if (end == std::string::npos) end = header.size();
    std::string item = header.substr(at, end - at);
    // Moved on before the item is examined, so the `continue` below goes to the next item instead
    // of reading this one again.
    at = end + 1;
    const size_t semi = item.find(';');
    std::string token = item.substr(0, semi);
    token.erase(0, token.find_first_not_of(" \t"));
    token.erase(token.find_last_not_of(" \t") + 1);
    if (token != coding) continue;
    if (semi == std::string::npos) return true;
    std::string q = item.substr(semi + 1);
    q.erase(0, q.find_first_not_of(" \t"));
    // Refuses a weight made of nothing but zeros and dots: "q=0" and "q=0.000" are refused, while
    // "q=0.5" is taken because of its 5. A "*" in the header is not matched to a coding.
    return !(q.rfind("q=0", 0) == 0 && q.find_first_not_of("0.", 2) == std::string::npos);
  }
  return false;
}

// A file of the page's build. Every answer is checked again with the
// server (no-cache with an ETag): the service worker's own rule decides
// what the page keeps, and a new build is seen at once.
void ServePlay(const std::filesystem::path& root, const httplib::Request& req, httplib::Response& res) {
  // The part after /play/: nothing becomes "index.html", and "a/" becomes "a/index.html".
  std::string rel = req.matches[1];
  if (rel.empty() || rel.back() == '/') rel += "index.html";
  // A leading slash would make `root / rel` drop the root altogether, and a NUL would cut the name
  // short when it reaches stat as a C string.
  if (rel.find('\0') != std::string::npos || rel.find('\\') != std::string::npos || rel.front() == '/') {
    res.status = 404;
    return;
  }
  // Compares whole parts of the path, so a name such as "a..b" passes while a step up the tree
  // does not.
  for (const auto& part : std::filesystem::path(rel))
    if (part == ".." || part == ".") {
      res.status = 404;
      return;
    }
  const std::filesystem::path file = root / rel;
  struct stat plain;
  // The plain file has to exist even when a compressed copy is what gets sent.
  if (stat(file.c_str(), &plain) != 0 || !S_ISREG(plain.st_mode)) {
    res.status = 404;
    return;
  }
  const std::string accept = req.get_header_value("Accept-Encoding");
  std::string served = file.string(), coding;
  struct stat st = plain;
  // Looks for a copy beside the file, such as "x.wasm.br" for "x.wasm". Brotli is tried first, so
  // it wins when the client takes both, whatever their weights.
  for (const auto& [c, ext] : {std::pair<const char*, const char*>{"br", ".br"}, {"gzip", ".gz"}}) {
    struct stat copy;
    if (Accepts(accept, c) && stat((file.string() + ext).c_str(), &copy) == 0 && S_ISREG(copy.st_mode)) {
      served = file.string() + ext;
      coding = c;
      st = copy;
      break;
    }
  }
  // Made from the size and the modification time of the file really sent, in hexadecimal, with the
  // coding at the end: 255 bytes sent as Brotli begin with "ff-" and end with "-br". The plain and
  // compressed forms therefore never share a tag.
  char tag[96];
  std::snprintf(tag, sizeof tag, "\"%llx-%llx%s%s\"", (unsigned long long)st.st_size,
                (unsigned long long)st.st_mtim.tv_sec * 1000000000ULL + (unsigned long long)st.st_mtim.tv_nsec,
                coding.empty() ? "" : "-", coding.c_str());
  res.set_header("Cache-Control", "no-cache");
  // The page asks /api/about only where this says a board serves it.
  res.set_header("Set-Cookie", "blockwell-board=1; Path=/; SameSite=Strict");
  res.set_header("ETag", tag);
  // The same address answers with different bytes depending on this header, so a cache has to keep
  // them apart.
  res.set_header("Vary", "Accept-Encoding");
  if (req.get_header_value("If-None-Match") == tag) {
    res.status = 304;
    return;
  }
  // The library calls the provider after this function has returned, so the lambda shares
  // ownership of the bytes.
  auto bytes = std::make_shared<std::string>();
  {
    std::ifstream in(served, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed but not at its end, and is answered
    // here.
    if (!in.good() && !in.eof()) {
      res.status = 500;
      return;
    }
  }
  // Set only once the bytes are read, so that the error answer above is not labelled as
  // compressed. The type below comes from the plain name, as "x.js.br" would match no ending in
  // the table.
  if (!coding.empty()) res.set_header("Content-Encoding", coding);
  // A provider of a known length: sent as it is, never compressed again.
  res.set_content_provider(bytes->size(), TypeOf(file.string()),
                           [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                             sink.write(bytes->data() + offset, length);
                             return true;
                           });
}

// The policy allows scripts from this server's own address but none written into the page, which
// is why the board's script has a route of its own. Inline styles are allowed because the pages
// carry theirs in the head.
void Html(httplib::Response& res, int status, const std::string& page) {
  res.status = status;
  res.set_header("Content-Security-Policy",
                 "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; frame-ancestors 'none'");
  res.set_header("Cache-Control", "no-cache");
  res.set_content(page, "text/html; charset=utf-8");
}

}  // namespace

// The handlers hold references to locals of this function, which works because it does not return
// before the server has ended. When binding fails it returns false without calling `ready`.
bool Serve(BoardStore& store, const BoardOptions& o, const ServeReady& ready) {
  httplib::Server svr;
  auto rate = std::make_shared<UploadRate>(o.UploadsPerMinute);
  const bool watch = !o.Play.empty();
  const std::filesystem::path play = o.Play;

  svr.set_payload_max_length(ReplayMostFileBytes);
  // Small answers go out at once (no wait for the client's ack), and a
  // thread per kept-alive client up to a few per processor: the store's
  // sessions, not the threads, bound the work at once.
  svr.set_tcp_nodelay(true);
  // 16 processors give 64 threads, while 4 give the floor of 32. The floor also covers a system
  // that reports 0 processors.
  const size_t threads = std::max(32u, 4 * std::thread::hardware_concurrency());
  svr.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  svr.set_read_timeout(10);
  svr.set_write_timeout(10);
  svr.set_default_headers({{"X-Content-Type-Options", "nosniff"}, {"Referrer-Policy", "same-origin"}});
  // The details go to stderr, and the client gets one general sentence. An exception of an
  // unfamiliar type is still caught and logged as "unknown".
  svr.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown";
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    std::fprintf(stderr, "blockwell-board: %s\n", what.c_str());
    Error(res, 503, "the board's store is not answering");
  });
  svr.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
    // This also runs for errors that a handler has answered itself, so an answer that already has
    // a body is left alone.
    if (!res.body.empty() || res.has_header("Content-Length")) return;
    // The HTTP library refuses a form's body past 8 KiB before any handler
    // sees it: a replay sent as a form (curl's --data-binary without a type)
    // is told how to send it instead.
    const bool form = req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
    // A form whose stated length is within the limit was refused for its type, not its size: 20
    // KiB sent as a form gets the 415 and its advice.
    if (res.status == 413 && form && req.get_header_value<uint64_t>("Content-Length") <= ReplayMostFileBytes) {
      Error(res, 415,
            "a replay is sent as its bytes, not as a form: Content-Type: application/octet-stream "
            "(curl -T FILE, or --data-binary @FILE with that header)");
    } else if (res.status == 413) {
      Error(res, 413, "larger than any replay (" + std::to_string(ReplayMostFileBytes) + " bytes at most)");
    } else if (res.status == 404 && req.path.rfind("/api/", 0) != 0) {
      Html(res, 404, NotFoundPage());
    } else {
      Error(res, res.status, res.status == 404 ? "no such thing here" : "cannot answer that");
    }
  });

  svr.Get("/", [&](const httplib::Request&, httplib::Response& res) {
    // The table and the count are read separately, so a verdict filed between the two may show in
    // just one of them.
    Html(res, 200, BoardPage(store.Top(100), store.Counts().Waiting));
  });
  // Browsers ask for it on every page; the board has no icon of its own.
  svr.Get("/favicon.ico", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  svr.Get("/board.js", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-cache");
    res.set_content(BoardScript, "text/javascript");
  });
  // Eighteen digits always fit a 64-bit number. A 0 still matches the pattern and is turned away
  // by IdOf.
  svr.Get(R"(/game/([0-9]{1,18}))", [&](const httplib::Request& req, httplib::Response& res) {
    long long id = 0;
    const auto g = IdOf(req.matches[1], id) ? store.Find(id) : std::nullopt;
    if (!g) {
      Html(res, 404, NotFoundPage());
      return;
    }
    Html(res, 200, GamePage(*g, watch));
  });

  const httplib::Server::Handler upload = [&](const httplib::Request& req, httplib::Response& res) {
    // Comes before the replay is read, so an upload refused further down has still used up one of
    // the sender's turns.
    if (const int wait = rate->Wait(ClientOf(req, o.TrustProxy))) {
      res.set_header("Retry-After", std::to_string(wait));
      Error(res, 429, "too many games sent from here this minute; try again in " + std::to_string(wait) + " s");
      return;
    }
    if (req.body.size() > ReplayMostFileBytes) {
      Error(res, 413, "larger than any replay (" + std::to_string(ReplayMostFileBytes) + " bytes at most)");
      return;
    }
    std::string name;
    if (req.has_param("name")) {
      name = req.get_param_value("name");
      if (!IsPlayerName(name)) {
        Error(res, 400, "a name is the game's capitals, A to Z, one to seven of them");
        return;
      }
    }
    const SentReplay sent = ReadSentReplay(req.body);
    if (!sent.Readable) {
      Error(res, 400, "not a replay this board reads: " + sent.Why);
      return;
    }
    // The bytes are stored as base64 because the column is text, and the file route turns them
    // back. If another copy of the same game holds the place, Add stores nothing and gives that
    // copy's id with Fresh false.
    const auto added =
        store.Add(sent.Identity, ToBase64(req.body), name, ClientOf(req, o.TrustProxy), (long long)std::time(nullptr));
    const auto g = store.Find(added.Id);
    // Removing a game only marks its row, so the id just given should be found. If it is not, the
    // throw becomes a 503.
    if (!g) throw std::runtime_error("a stored game not found");
    json a = GameJson(*g);
    if (!added.Fresh) a["already"] = "already on the board as " + std::to_string(added.Id);
    res.set_header("Location", "/api/replays/" + std::to_string(added.Id));
    // 201 for a game just stored, 200 for one the board already had. The Location header names the
    // game in both cases.
    Answer(res, added.Fresh ? 201 : 200, a);
  };
  // POST from the page and scripts; PUT is what curl -T sends.
  svr.Post("/api/replays", upload);
  svr.Put("/api/replays", upload);
  svr.Get(R"(/api/replays/([0-9]{1,18}))", [&](const httplib::Request& req, httplib::Response& res) {
    long long id = 0;
    const auto g = IdOf(req.matches[1], id) ? store.Find(id) : std::nullopt;
    if (!g) return Error(res, 404, "no such game");
    Answer(res, 200, GameJson(*g));
  });
  svr.Get(R"(/api/replays/([0-9]{1,18})/file)", [&](const httplib::Request& req, httplib::Response& res) {
    long long id = 0;
    const auto stored = IdOf(req.matches[1], id) ? store.ReplayOf(id) : std::nullopt;
    std::string bytes;
    // The store looks a replay up by its id alone, so refused and removed games can still be
    // downloaded.
    if (!stored || !FromBase64(*stored, bytes)) return Error(res, 404, "no such game");
    res.set_header("Content-Disposition", "attachment; filename=\"blockwell-" + std::to_string(id) + ".bwreplay\"");
    // Cached for 365 days: the store never changes a replay once it is in its row.
    res.set_header("Cache-Control", "public, max-age=31536000, immutable");
    res.set_content(bytes, "application/octet-stream");
  });
  svr.Get("/api/board", [&](const httplib::Request& req, httplib::Response& res) {
    long long top = 100;
    // Without the parameter the 100 stands. IdOf turns away 0 and text such as "10x", and the
    // upper bound makes the later cast to int exact.
    if (req.has_param("top") && (!IdOf(req.get_param_value("top"), top) || top > 1000))
      return Error(res, 400, "top is a number from 1 to 1000");
    // Made as an array from the start, so an empty board answers [] and not null.
    json entries = json::array();
    int rank = 0;
    for (const BoardEntry& e : store.Top(int(top)))
      entries.push_back({{"rank", ++rank},
                         {"id", e.Id},
                         {"name", e.Name},
                         {"score", e.Score},
                         {"lines", e.Lines},
                         {"level", e.Level},
                         {"time", e.Time},
                         {"date", e.Date},
                         {"build", e.Build}});
    Answer(res, 200, {{"entries", entries}});
  });
  svr.Get("/api/about", [](const httplib::Request&, httplib::Response& res) {
    Answer(res, 200, {{"name", "blockwell-board"}, {"build", BLOCKWELL_BOARD_BUILD}});
  });
  svr.Get("/healthz", [&](const httplib::Request&, httplib::Response& res) {
    bool ok = false;
    // Caught here so that a failing store gives a short plain answer instead of the exception
    // handler's JSON and a line on stderr.
    try {
      ok = store.Ping();
    } catch (const std::exception&) {
    }
    res.status = ok ? 200 : 503;
    res.set_content(ok ? "ok\n" : "the store is not answering\n", "text/plain");
  });
  svr.Get("/metrics", [&](const httplib::Request&, httplib::Response& res) {
    // Waiting, verified and refused leave removed games out. Verified still includes unfinished
    // games, so it can be larger than listed.
    const StoreCounts c = store.Counts();
    std::string m;
    auto put = [&](const char* name, const char* type, const char* help, const std::string& value) {
      m += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n" + name + " " + value +
           "\n";
    };
    put("blockwell_board_games_waiting", "gauge", "Games sent and not judged yet.", std::to_string(c.Waiting));
    put("blockwell_board_games_verified", "gauge", "Games whose replay the verifier played to the same end.",
        std::to_string(c.Verified));
    put("blockwell_board_games_refused", "gauge", "Games whose replay the verifier refused.",
        std::to_string(c.Refused));
    put("blockwell_board_games_listed", "gauge", "Games on the table.", std::to_string(c.Listed));
    put("blockwell_board_games_removed", "gauge", "Games taken off the board.", std::to_string(c.Removed));
    put("blockwell_board_verifications_total", "counter", "Verifier runs filed.", std::to_string(c.Verifications));
    char seconds[32];
    // Milliseconds become seconds with three decimals: 1234 gives "1.234".
    std::snprintf(seconds, sizeof seconds, "%.3f", double(c.VerifyMilliseconds) / 1000.0);
    put("blockwell_board_verifier_seconds_total", "counter", "Wall time of the verifier runs filed.", seconds);
    res.set_content(m, "text/plain; version=0.0.4");
  });
  if (watch) {
    // The slash matters: relative links in the page would otherwise resolve against the root
    // instead of /play/.
    svr.Get("/play", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/play/"); });
    svr.Get(R"(/play/(.*))",
            [play](const httplib::Request& req, httplib::Response& res) { ServePlay(play, req, res); });
  }

  // cpp-httplib listens with a queue of 5: a burst of new clients past it
  // waits a second for its SYN to be sent again. The socket is kept as it
  // is made, and listened on again with the system's own queue once bound.
  int listening = -1;
  // Setting this callback replaces the library's own, so its defaults are applied by hand first.
  svr.set_socket_options([&listening](socket_t sock) {
    httplib::default_socket_options(sock);
    listening = sock;
  });
  int port = o.Port;
  if (port == 0) {
    port = svr.bind_to_any_port(o.Host);
    if (port < 0) return false;
  } else if (!svr.bind_to_port(o.Host, port)) {
    return false;
  }
  if (listening >= 0) ::listen(listening, SOMAXCONN);
  // The socket is already bound and listening, so clients that connect from now on wait in its
  // queue until the loop below takes them.
  ready(port, [&svr] { svr.stop(); });
  const bool ok = svr.listen_after_bind();
  // Withdraws the stop function given above: it refers to `svr`, which is gone once this function
  // returns.
  ready(-1, {});
  return ok;
}
