// The board's command line: the words, --db's forms, --listen, the names a
// sender may give.
#include "board_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The words start at args[0], with no program name before them, and the count passed on is that of
// the words alone.
bool Parse(std::vector<const char*> args, BoardOptions& o, std::string& error) {
  return ParseBoardOptions(int(args.size()), args.data(), o, error);
}

}  // namespace

// The "sqlite:" prefix is taken off and the rest is the path, while a PostgreSQL target stays
// whole, whether it is a URL or a list of key=value words. A prefix with no path after it, a bare
// file name and an unknown scheme are refused.
TEST(BoardOptionsTest, StoresAreNamedAsTheHelpSays) {
  struct Case {
    const char* Db;
    bool Ok;
    StoreTarget::Kind Back;
    const char* Connect;
  } cases[] = {
      {"sqlite:board.sqlite", true, StoreTarget::Kind::Sqlite, "board.sqlite"},
      {"sqlite:/var/lib/board/b.sqlite", true, StoreTarget::Kind::Sqlite, "/var/lib/board/b.sqlite"},
      {"postgresql:///board?host=/run/postgresql&port=5432", true, StoreTarget::Kind::Postgresql,
       "postgresql:///board?host=/run/postgresql&port=5432"},
      {"postgres://u@db.example/board", true, StoreTarget::Kind::Postgresql, "postgres://u@db.example/board"},
      {"dbname=board host=/run/postgresql", true, StoreTarget::Kind::Postgresql, "dbname=board host=/run/postgresql"},
      {"sqlite:", false, StoreTarget::Kind::Sqlite, ""},
      {"board.sqlite", false, StoreTarget::Kind::Sqlite, ""},
      {"mysql://x", false, StoreTarget::Kind::Sqlite, ""},
  };
  for (const Case& c : cases) {
    StoreTarget t;
    std::string error;
    EXPECT_EQ(ParseStoreTarget(c.Db, t, error), c.Ok) << c.Db;
    // For a refused form only the message counts; the Back and Connect in its row are fillers and
    // are not compared.
    if (!c.Ok) {
      EXPECT_FALSE(error.empty()) << c.Db;
      continue;
    }
    EXPECT_EQ(t.Back, c.Back) << c.Db;
    EXPECT_EQ(t.Connect, c.Connect) << c.Db;
  }
}

// The brackets around an IPv6 host are syntax and do not reach the host, so "[::1]:80" gives
// "::1". Port 0 is accepted and 65536, one past the greatest 16-bit port, is not. "8o" ends in a
// letter, so a parser that stopped at the first non-digit and kept the 8 would fail here.
TEST(BoardOptionsTest, ListenTakesAHostAndAPort) {
  struct Case {
    const char* Listen;
    bool Ok;
    const char* Host;
    int Port;
  } cases[] = {
      {"127.0.0.1:8080", true, "127.0.0.1", 8080},
      {"[::1]:80", true, "::1", 80},
      {"localhost:0", true, "localhost", 0},
      {"127.0.0.1:65536", false, "", 0},
      {"127.0.0.1", false, "", 0},
      {":80", false, "", 0},
      {"127.0.0.1:8o", false, "", 0},
      {"127.0.0.1:-1", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string host;
    int port = -1;
    EXPECT_EQ(ParseListen(c.Listen, host, port), c.Ok) << c.Listen;
    if (c.Ok) {
      EXPECT_EQ(host, c.Host);
      EXPECT_EQ(port, c.Port);
    }
  }
}

// Both ends of the length are tried: one letter and seven pass, none and eight do not.
// "\xc3\x89VE" is an accented capital in UTF-8, which must not count as a letter, and "]" lies
// just past Z in ASCII, where too wide a range would let it in.
TEST(BoardOptionsTest, ANameIsOneToSevenOfTheGamesCapitals) {
  for (const char* good : {"A", "EVE", "HHKKKKK", "ZZZZZZZ"}) EXPECT_TRUE(IsPlayerName(good)) << good;
  for (const char* bad : {"", "eve", "ABCDEFGH", "A B", "A-B", "\xc3\x89VE", "<b>", "]"})
    EXPECT_FALSE(IsPlayerName(bad)) << bad;
}

TEST(BoardOptionsTest, TheWordsAndTheirArguments) {
  BoardOptions o;
  std::string error;
  // No words at all is a valid command line and must give the defaults checked below. The number
  // of workers is held only to a lower bound.
  ASSERT_TRUE(Parse({}, o, error));
  EXPECT_EQ(o.Action, BoardAction::ServeAndWork);
  EXPECT_EQ(o.Store.Connect, "board.sqlite");
  EXPECT_EQ(o.Host, "127.0.0.1");
  EXPECT_EQ(o.Port, 8080);
  EXPECT_GE(o.Workers, 1);

  // Starting from fresh options keeps values of the parse before from satisfying the checks that
  // follow.
  o = {};
  ASSERT_TRUE(Parse({"remove", "12", "a second keyboard", "--db", "sqlite:x.sqlite"}, o, error));
  EXPECT_EQ(o.Action, BoardAction::Remove);
  EXPECT_EQ(o.RemoveId, 12);
  EXPECT_EQ(o.RemoveReason, "a second keyboard");
  EXPECT_EQ(o.Store.Connect, "x.sqlite");

  o = {};
  ASSERT_TRUE(Parse({"work", "--workers", "3", "--verifier", "/v", "--trust-proxy"}, o, error));
  EXPECT_EQ(o.Action, BoardAction::Work);
  EXPECT_EQ(o.Workers, 3);
  EXPECT_EQ(o.Verifier, "/v");
  EXPECT_TRUE(o.TrustProxy);

  // In turn: two actions at once, a removal lacking its number or reason, a number that is none,
  // an empty reason, zero workers, an option without its value, values their own parsers refuse,
  // and an unknown option.
  const std::vector<std::vector<const char*>> wrong = {
      {"serve", "work"},  {"remove"},    {"remove", "x", "why"},  {"remove", "3"},     {"remove", "3", ""},
      {"--workers", "0"}, {"--workers"}, {"--listen", "nowhere"}, {"--db", "nothing"}, {"--frobnicate"},
  };
  for (const auto& args : wrong) {
    o = {};
    // A message left by the previous case would otherwise pass for this one's.
    error.clear();
    EXPECT_FALSE(Parse(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}
