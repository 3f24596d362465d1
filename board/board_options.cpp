/*
 * Turns the command line into a BoardOptions and holds the text that --help prints. The arguments
 * are read once, left to right, so an option given twice keeps its last value. The store's string
 * and the number of workers are settled only after the last argument, when defaults can be filled
 * in. A failure comes back as false with a sentence for the user in error, and the options may
 * then be half filled. Nothing is opened or contacted here.
 */
#include "board_options.h"

#include <charconv>
#include <thread>

// The defaults and limits named in this text are typed by hand: a change to one in the parser
// below, such as sqlite:board.sqlite or a number's range, has to be made here too.
const char BoardHelp[] = R"(usage: blockwell-board [serve | work | reverify | remove ID REASON] [options]

The board of blockwell's games: every game on it is proved by its replay,
played again by the game's own verifier in a child process with limits.

  (no word)         serve HTTP and verify sent games in one process
  serve             answer HTTP only (any number of these, stateless)
  work              verify sent games only (any number, on any machine)
  reverify          play every judged replay again with this verifier and
                    list each verdict that moved; a game whose verdict moves
                    leaves or joins the table, its old verdicts kept
  remove ID REASON  take game ID off the board, keeping the reason
                    (reverify and remove act on --db from here only: no
                    HTTP route changes or deletes a stored game)

  --db DB           sqlite:FILE (default sqlite:board.sqlite, here), or
                    PostgreSQL: a libpq URI (postgresql:///board?host=/run/postgresql)
                    or key=value string (dbname=board host=...), read by libpq's
                    own parser; a value with a space, a quote or a backslash
                    goes in libpq's environment (PGPASSWORD...) instead
  --listen HOST:PORT  where serve answers (default 127.0.0.1:8080; port 0: any
                    free one, printed as "listening on http://HOST:PORT")
  --play FOLDER     the page's browser build, served at /play/ (its .br/.gz
                    copies where the browser accepts them)
  --verifier PATH   the verifier (default: blockwell-script beside this
                    program), run as PATH --verify --json FILE
  --workers N       verifications at once (default: the processors)
  --verify-seconds N  the wall-clock limit of one verification (default 30;
                    processor time is limited to the same, memory to 1 GiB)
  --uploads-per-minute N  uploads one address may send a minute (default 30;
                    0: no limit); past it 429 with Retry-After
  --trust-proxy     take the client's address from X-Forwarded-For when the
                    request comes from loopback (a reverse proxy on this machine)
  --help            this text

HTTP (JSON answers; curl -T works):
  POST /api/replays[?name=ABC]  the body is one .bwreplay file (at most the
        replay reader's limit: 413 past it). name: capitals only, at most
        seven, used when the footer names nobody, never over a footer's name.
        201 {"id", "state": "pending"} for a new game; 200 with its state,
        verdict and "already": "already on the board as ID" for the same game
        sent before (the same start and events, whatever the footer; the
        first sender keeps it); 400 {"error"} for no readable replay (not
        stored); 429 with Retry-After past the rate
  GET /api/replays/ID       {"id", "state": "pending"|"verified"|"refused"|
        "removed", "listed", "name", "verdict": the verifier's JSON object}
  GET /api/replays/ID/file  the replay's bytes
  GET /api/board?top=N      {"entries": [{"rank", "id", "name", "score",
        "lines", "level", "time", "date", "build"}, ...]} best score first
  GET /api/about            {"name": "blockwell-board", "build"}
  GET /healthz              "ok" when the store answers
  GET /metrics              Prometheus' text format
  GET /  /game/ID  /play/   the board, a game's page, the game's page
  /play/?watch-url=/api/replays/ID/file watches game ID in the page
)";

namespace {

// Takes the whole string or nothing: from_chars stops at the first character that is no digit, so
// "80x" leaves end short of the string's end and is refused, as are a leading space or plus sign.
// A number too large for long long sets ec. Both bounds are inclusive, and out is written only on
// success.
bool ToInt(const std::string& s, long long low, long long high, long long& out) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty() || v < low || v > high) return false;
  out = v;
  return true;
}

}  // namespace

// Compares bytes, not letters of a locale: "ABC" passes, while "abc", "A1" and the eight letters
// of "ABCDEFGH" do not.
bool IsPlayerName(const std::string& name) {
  if (name.empty() || name.size() > 7) return false;
  for (char c : name)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

// The sqlite: prefix is tested first, so a file name may hold an equals sign: "sqlite:a=b.db"
// gives the file "a=b.db". That prefix is cut off, while a PostgreSQL string is kept whole, since
// libpq parses it itself. On false the target may already be changed and is not to be used.
bool ParseStoreTarget(const std::string& db, StoreTarget& target, std::string& error) {
  if (db.rfind("sqlite:", 0) == 0) {
    target.Back = StoreTarget::Kind::Sqlite;
    target.Connect = db.substr(7);
    if (target.Connect.empty()) {
      error = "--db sqlite: names no file";
      return false;
    }
    return true;
  }
  if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0 || db.find('=') != std::string::npos) {
    target.Back = StoreTarget::Kind::Postgresql;
    target.Connect = db;
    return true;
  }
  error = "--db takes sqlite:FILE, a postgresql:// URI or a libpq key=value string";
  return false;
}

// Splits at the last colon, because an IPv6 address has colons of its own: "[::1]:8080" gives port
// 8080 and "[::1]", whose brackets are then taken off to leave "::1". An empty host is refused.
// The port is checked before anything is written, so a failure leaves host and port as they were.
bool ParseListen(const std::string& listen, std::string& host, int& port) {
  const size_t colon = listen.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  long long p = 0;
  if (!ToInt(listen.substr(colon + 1), 0, 65535, p)) return false;
  host = listen.substr(0, colon);
  // [::1]:8080
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  port = int(p);
  return true;
}

// Expects argv without the program's name, as main passes it.
bool ParseBoardOptions(int argc, const char* const* argv, BoardOptions& o, std::string& error) {
  std::string db = "sqlite:board.sqlite";
  bool wordSeen = false;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i on to the value, so the loop does not read it again as an argument. Whatever comes
    // next is taken, even if it begins with dashes.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    // The cast to int loses nothing as long as the caller's bounds fit an int; the largest used
    // below is 1000000.
    auto number = [&](long long low, long long high, int& out) {
      std::string v;
      long long n = 0;
      if (!value(v)) return false;
      if (!ToInt(v, low, high, n)) {
        error = arg + " takes a number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
      }
      out = int(n);
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      // Returns at once, so arguments after --help are not looked at and --db is not checked; a
      // mistake before it is still reported.
      o.Action = BoardAction::Help;
      return true;
    } else if (arg == "--db") {
      if (!value(db)) return false;
    } else if (arg == "--listen") {
      std::string l;
      if (!value(l)) return false;
      if (!ParseListen(l, o.Host, o.Port)) {
        error = "--listen takes HOST:PORT";
        return false;
      }
    } else if (arg == "--play") {
      if (!value(o.Play)) return false;
    } else if (arg == "--verifier") {
      if (!value(o.Verifier)) return false;
    } else if (arg == "--workers") {
      if (!number(1, 1024, o.Workers)) return false;
    } else if (arg == "--verify-seconds") {
      if (!number(1, 3600, o.VerifySeconds)) return false;
    } else if (arg == "--uploads-per-minute") {
      if (!number(0, 1000000, o.UploadsPerMinute)) return false;
    } else if (arg == "--trust-proxy") {
      o.TrustProxy = true;
    } else if (!wordSeen && (arg == "serve" || arg == "work" || arg == "reverify" || arg == "remove")) {
      wordSeen = true;
      if (arg == "serve") o.Action = BoardAction::Serve;
      if (arg == "work") o.Action = BoardAction::Work;
      if (arg == "reverify") o.Action = BoardAction::Reverify;
      if (arg == "remove") {
        o.Action = BoardAction::Remove;
        // Both the ID and the reason must be there: with remove at i = 0, argc has to be at least
        // 3. The reason is a single argument, so one of several words needs quotes in the shell.
        if (i + 2 >= argc || !ToInt(argv[i + 1], 1, (1LL << 62), o.RemoveId)) {
          error = "remove takes a game's ID and a reason";
          return false;
        }
        o.RemoveReason = argv[i + 2];
        i += 2;
        if (o.RemoveReason.empty()) {
          error = "remove takes a reason";
          return false;
        }
      }
    } else {
      error = "unknown argument \"" + arg + "\"";
      return false;
    }
  }
  // --workers refuses 0, so a 0 here was not typed by the user. The max keeps one worker when the
  // processor count is unknown and reported as 0.
  if (o.Workers == 0) o.Workers = int(std::max(1u, std::thread::hardware_concurrency()));
  // Parsed last so that the default and a given --db take the same path; a bad --db is therefore
  // reported only once the other arguments have passed.
  return ParseStoreTarget(db, o.Store, error);
}
