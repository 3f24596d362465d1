// The board's command line: what it was asked to do and where.
#pragma once

#include <string>

enum class BoardAction { ServeAndWork, Serve, Work, Reverify, Remove, Help };

// A store to open, as the board's --db names it.
struct StoreTarget {
  enum class Kind { Sqlite, Postgresql } Back = Kind::Sqlite;
  std::string Connect;  // SQLite: the file; PostgreSQL: libpq's string, whole
};

struct BoardOptions {
  BoardAction Action = BoardAction::ServeAndWork;
  StoreTarget Store;
  std::string Host = "127.0.0.1";
  int Port = 8080;
  std::string Play;      // the page's build served at /play/; "" for none
  std::string Verifier;  // "" for blockwell-script beside the board
  int Workers = 0;       // 0: one per processor
  bool TrustProxy = false;
  int UploadsPerMinute = 30;
  int VerifySeconds = 30;  // the wall-clock limit of one verification
  long long RemoveId = 0;
  std::string RemoveReason;
};

// Parses the arguments after the program's name; false with `error` set
// (one line) for a command line that makes no sense.
bool ParseBoardOptions(int argc, const char* const* argv, BoardOptions& options, std::string& error);
// --db's value: "sqlite:FILE", a libpq URI ("postgresql://…", "postgres://…")
// or a libpq key=value string.
bool ParseStoreTarget(const std::string& db, StoreTarget& target, std::string& error);
// HOST:PORT, the port 0 to 65535 (0: any free port, printed at the start).
bool ParseListen(const std::string& listen, std::string& host, int& port);
// A name a sender may give: the game's capitals, one to seven of them.
bool IsPlayerName(const std::string& name);

extern const char BoardHelp[];
