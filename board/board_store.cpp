#include "board_store.h"

#include <libpq-fe.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <soci/connection-pool.h>
#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>
#include <sqlite3.h>

namespace {

// A game is held by at most one copy, the one pending or verified; a copy
// refused (a forged footer or checkpoint, say) holds nothing, so it can
// never keep the true copy off the board. The store itself keeps it, for
// every writer on every machine.
const char HolderIndex[] =
    "CREATE UNIQUE INDEX IF NOT EXISTS games_holder ON games (identity) WHERE state <> 'refused'";

// The tables' columns, the same on both back ends but for the key's type.
#define BOARD_GAME_COLUMNS                        \
  " identity TEXT NOT NULL,"                      \
  " replay TEXT NOT NULL,"                        \
  " size INTEGER NOT NULL,"                       \
  " sent_name TEXT NOT NULL DEFAULT '',"          \
  " sent_at BIGINT NOT NULL,"                     \
  " sender TEXT NOT NULL DEFAULT '',"             \
  " state TEXT NOT NULL DEFAULT 'pending',"       \
  " lease_until BIGINT NOT NULL DEFAULT 0,"       \
  " tries INTEGER NOT NULL DEFAULT 0,"            \
  " listed INTEGER NOT NULL DEFAULT 0,"           \
  " name TEXT NOT NULL DEFAULT '',"               \
  " score BIGINT NOT NULL DEFAULT 0,"             \
  " lines INTEGER NOT NULL DEFAULT 0,"            \
  " level INTEGER NOT NULL DEFAULT 0,"            \
  " time TEXT NOT NULL DEFAULT '',"               \
  " date TEXT NOT NULL DEFAULT '',"               \
  " build TEXT NOT NULL DEFAULT '',"              \
  " removed TEXT NOT NULL DEFAULT '')"
#define BOARD_VERDICT_COLUMNS                            \
  " game_id BIGINT NOT NULL REFERENCES games(id),"       \
  " judged_at BIGINT NOT NULL,"                          \
  " milliseconds BIGINT NOT NULL,"                       \
  " verdict TEXT NOT NULL)"
#define BOARD_INDEXES                                                        \
  HolderIndex, "CREATE INDEX IF NOT EXISTS games_table ON games (listed, score DESC, id)", \
      "CREATE INDEX IF NOT EXISTS games_queue ON games (state, id)",         \
      "CREATE INDEX IF NOT EXISTS verdicts_game ON verdicts (game_id)"

const char* const SqliteSchema[] = {
    "PRAGMA journal_mode=WAL",
    "CREATE TABLE IF NOT EXISTS games (id INTEGER PRIMARY KEY AUTOINCREMENT," BOARD_GAME_COLUMNS,
    "CREATE TABLE IF NOT EXISTS verdicts (id INTEGER PRIMARY KEY AUTOINCREMENT," BOARD_VERDICT_COLUMNS,
    BOARD_INDEXES,
};

const char* const PostgresSchema[] = {
    "CREATE TABLE IF NOT EXISTS games (id BIGSERIAL PRIMARY KEY," BOARD_GAME_COLUMNS,
    "CREATE TABLE IF NOT EXISTS verdicts (id BIGSERIAL PRIMARY KEY," BOARD_VERDICT_COLUMNS,
    BOARD_INDEXES,
};

// Two writers meeting at the holder's index: one of them is told so.
bool IsUniqueViolation(const soci::soci_error& e) {
  if (const auto* pg = dynamic_cast<const soci::postgresql_soci_error*>(&e)) return pg->sqlstate() == "23505";
  if (const auto* lite = dynamic_cast<const soci::sqlite3_soci_error*>(&e))
    return (lite->result() & 0xff) == SQLITE_CONSTRAINT;
  return false;
}

std::string SqliteConnect(const std::string& file) {
  // SOCI's own parameter string: a file name with a space or a quote in it
  // would be taken apart, so those are refused here rather than misread.
  if (file.find_first_of(" '\"=") != std::string::npos)
    throw std::runtime_error("the SQLite file's name may not hold spaces, quotes or '='");
  return "db=" + file + " timeout=30";
}

// A transaction that writes: SQLite's is taken at once (BEGIN IMMEDIATE),
// as one that reads first and writes later cannot wait for another writer.
class Writing {
 public:
  Writing(soci::session& sql, bool postgres) : Sql(sql) { Sql << (postgres ? "BEGIN" : "BEGIN IMMEDIATE"); }
  ~Writing() {
    if (Open) try {
        Sql << "ROLLBACK";
      } catch (const std::exception&) {
      }
  }
  void Commit() {
    Sql << "COMMIT";
    Open = false;
  }

 private:
  soci::session& Sql;
  bool Open = true;
};

// A store made when every copy held its game has UNIQUE on the identity
// in the table's own definition, which SQLite cannot drop: the table is
// made again without it, its rows as they were, in one transaction (its
// indexes are made again after).
void SqliteLetRefusedCopiesGo(soci::session& sql) {
  const std::string old = "identity TEXT NOT NULL UNIQUE", table = "games (";
  Writing t(sql, false);
  std::string made;
  sql << "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'games'", soci::into(made);
  const size_t unique = made.find(old), name = made.find(table);
  if (!sql.got_data() || unique == std::string::npos || name == std::string::npos || name > unique) return;
  std::string again = made;
  again.replace(unique, old.size(), "identity TEXT NOT NULL");
  again.replace(name, table.size(), "games_again (");
  sql << again;
  sql << "INSERT INTO games_again SELECT * FROM games";
  sql << "DROP TABLE games";
  sql << "ALTER TABLE games_again RENAME TO games";
  t.Commit();
}

// SOCI's PostgreSQL back end reads key=value pairs split at spaces (it
// takes options of its own out of them), not libpq's URIs: the string is
// read by libpq's own parser and given back as pairs. A value with a space,
// a quote or a backslash cannot pass through SOCI and is refused here with
// the way round it (libpq's PG* variables or a service file).
std::string PostgresConnect(const std::string& connect) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(connect.c_str(), &error);
  if (!options) {
    std::string why = error ? error : "cannot read it";
    PQfreemem(error);
    while (!why.empty() && why.back() == '\n') why.pop_back();
    throw std::runtime_error("--db: " + why);
  }
  std::string pairs, refused;
  for (PQconninfoOption* o = options; o->keyword; ++o) {
    if (!o->val) continue;
    const std::string value = o->val;
    if (value.find_first_of(" \t\n\r'\"\\") != std::string::npos) refused = o->keyword;
    pairs += std::string(pairs.empty() ? "" : " ") + o->keyword + "=" + value;
  }
  PQconninfoFree(options);
  if (!refused.empty())
    throw std::runtime_error("--db: the value of " + refused +
                             " holds a space, a quote or a backslash; give it in libpq's environment (PG...) or a "
                             "service file instead");
  return pairs;
}

}  // namespace

BoardStore::BoardStore(const StoreTarget& target, size_t sessions)
    : Postgres(target.Back == StoreTarget::Kind::Postgresql), Pool(std::make_unique<soci::connection_pool>(sessions)) {
  for (size_t i = 0; i < sessions; ++i) {
    soci::session& s = Pool->at(i);
    if (Postgres)
      s.open(soci::postgresql, PostgresConnect(target.Connect));
    else
      s.open(soci::sqlite3, SqliteConnect(target.Connect));
  }
  soci::session sql(*Pool);
  if (Postgres) {
    // Two processes starting at once make the tables once.
    Writing t(sql, true);
    // "already exists" is no news at every start.
    sql << "SET LOCAL client_min_messages = warning";
    sql << "SELECT pg_advisory_xact_lock(3817)";
    for (const char* s : PostgresSchema) sql << s;
    // A store made when every copy held its game has the identity UNIQUE
    // over every copy. Asked first: ALTER TABLE would lock the whole table
    // against every reader at each start.
    long long old = 0;
    sql << "SELECT COUNT(*) FROM pg_constraint WHERE conname = 'games_identity_key' AND conrelid = 'games'::regclass",
        soci::into(old);
    if (old) sql << "ALTER TABLE games DROP CONSTRAINT games_identity_key";
    t.Commit();
  } else {
    SqliteLetRefusedCopiesGo(sql);
    for (const char* s : SqliteSchema) sql << s;
  }
}

BoardStore::~BoardStore() = default;

std::unique_lock<std::mutex> BoardStore::Writer() {
  return Postgres ? std::unique_lock<std::mutex>() : std::unique_lock<std::mutex>(WriteLock);
}

BoardStore::Added BoardStore::Add(const std::string& identity, const std::string& replayBytes,
                                  const std::string& sentName, const std::string& sender, long long now) {
  const auto writer = Writer();
  soci::session sql(*Pool);
  Added added;
  const int size = int(replayBytes.size());
  // The copy holding the game can be refused between the two statements
  // (by a worker elsewhere): then this copy is stored after all.
  for (int attempt = 0; attempt < 5; ++attempt) {
    sql << "INSERT INTO games (identity, replay, size, sent_name, name, sent_at, sender) "
           "VALUES (:identity, :replay, :size, :sent_name, :name, :sent_at, :sender) "
           "ON CONFLICT (identity) WHERE state <> 'refused' DO NOTHING RETURNING id",
        soci::use(identity), soci::use(replayBytes), soci::use(size), soci::use(sentName), soci::use(sentName),
        soci::use(now), soci::use(sender), soci::into(added.Id);
    if (sql.got_data()) {
      added.Fresh = true;
      return added;
    }
    sql << "SELECT id FROM games WHERE identity = :identity AND state <> 'refused'", soci::use(identity),
        soci::into(added.Id);
    if (sql.got_data()) return added;
  }
  throw std::runtime_error("a game neither stored nor found");
}

std::optional<StoredGame> BoardStore::Find(long long id) {
  soci::session sql(*Pool);
  StoredGame g;
  int listed = 0;
  std::string identity;
  sql << "SELECT id, state, listed, name, sent_name, sent_at, removed, identity FROM games WHERE id = :id",
      soci::use(id), soci::into(g.Id), soci::into(g.State), soci::into(listed), soci::into(g.Name),
      soci::into(g.SentName), soci::into(g.SentAt), soci::into(g.Removed), soci::into(identity);
  if (!sql.got_data()) return std::nullopt;
  g.Listed = listed != 0;
  if (g.State == "refused") {
    sql << "SELECT id FROM games WHERE identity = :identity AND state <> 'refused'", soci::use(identity),
        soci::into(g.HeldBy);
    if (!sql.got_data()) g.HeldBy = 0;
  }
  PastVerdict v;
  soci::statement st = (sql.prepare << "SELECT judged_at, milliseconds, verdict FROM verdicts WHERE game_id = :id "
                                       "ORDER BY id",
                        soci::use(id), soci::into(v.JudgedAt), soci::into(v.Milliseconds), soci::into(v.Verdict));
  st.execute();
  while (st.fetch()) g.Verdicts.push_back(v);
  return g;
}

std::optional<std::string> BoardStore::ReplayOf(long long id) {
  soci::session sql(*Pool);
  std::string replay;
  sql << "SELECT replay FROM games WHERE id = :id", soci::use(id), soci::into(replay);
  if (!sql.got_data()) return std::nullopt;
  return replay;
}

std::vector<BoardEntry> BoardStore::Top(int count) {
  soci::session sql(*Pool);
  std::vector<BoardEntry> entries;
  BoardEntry e;
  soci::statement st =
      (sql.prepare << "SELECT id, name, score, lines, level, time, date, build FROM games "
                      "WHERE listed = 1 ORDER BY score DESC, id LIMIT :count",
       soci::use(count), soci::into(e.Id), soci::into(e.Name), soci::into(e.Score), soci::into(e.Lines),
       soci::into(e.Level), soci::into(e.Time), soci::into(e.Date), soci::into(e.Build));
  st.execute();
  while (st.fetch()) entries.push_back(e);
  return entries;
}

StoreCounts BoardStore::Counts() {
  soci::session sql(*Pool);
  StoreCounts c;
  std::string state;
  long long n = 0;
  soci::statement st = (sql.prepare << "SELECT state, COUNT(*) FROM games WHERE removed = '' GROUP BY state",
                        soci::into(state), soci::into(n));
  st.execute();
  while (st.fetch()) {
    if (state == "pending" || state == "working") c.Waiting += n;
    if (state == "verified") c.Verified += n;
    if (state == "refused") c.Refused += n;
  }
  sql << "SELECT COUNT(*) FROM games WHERE listed = 1", soci::into(c.Listed);
  sql << "SELECT COUNT(*) FROM games WHERE removed <> ''", soci::into(c.Removed);
  sql << "SELECT COUNT(*), COALESCE(SUM(milliseconds), 0) FROM verdicts", soci::into(c.Verifications),
      soci::into(c.VerifyMilliseconds);
  return c;
}

bool BoardStore::Ping() {
  soci::session sql(*Pool);
  int one = 0;
  sql << "SELECT 1", soci::into(one);
  return one == 1;
}

std::optional<BoardStore::Claimed> BoardStore::Claim(long long now, long long leaseUntil) {
  const auto writer = Writer();
  soci::session sql(*Pool);
  Claimed c;
  const std::string skipLocked = Postgres ? " FOR UPDATE SKIP LOCKED" : "";
  sql << "UPDATE games SET state = 'working', lease_until = :lease, tries = tries + 1 WHERE id = "
         "(SELECT id FROM games WHERE removed = '' AND (state = 'pending' OR "
         "(state = 'working' AND lease_until < :now)) ORDER BY id LIMIT 1" +
             skipLocked + ") RETURNING id, tries",
      soci::use(leaseUntil), soci::use(now), soci::into(c.Id), soci::into(c.Tries);
  if (!sql.got_data()) return std::nullopt;
  sql << "SELECT replay FROM games WHERE id = :id", soci::use(c.Id), soci::into(c.Replay);
  return c;
}

bool BoardStore::Judge(long long id, const Judgement& j, long long now) {
  // With PostgreSQL a copy can be sent while reverify finds another copy
  // of its game verified: the one that loses at the holder's index is
  // judged again, and then sees the other.
  for (int attempt = 1;; ++attempt) try {
      return JudgeOnce(id, j, now);
    } catch (const soci::soci_error& e) {
      if (attempt >= 3 || !IsUniqueViolation(e)) throw;
    }
}

bool BoardStore::JudgeOnce(long long id, const Judgement& j, long long now) {
  const auto writer = Writer();
  soci::session sql(*Pool);
  Writing t(sql, Postgres);
  std::string removed, state, sentName, identity;
  sql << "SELECT removed, state, sent_name, identity FROM games WHERE id = :id" +
             std::string(Postgres ? " FOR UPDATE" : ""),
      soci::use(id), soci::into(removed), soci::into(state), soci::into(sentName), soci::into(identity);
  if (!sql.got_data()) return false;
  std::string last;
  sql << "SELECT verdict FROM verdicts WHERE game_id = :id ORDER BY id DESC LIMIT 1", soci::use(id), soci::into(last);
  const bool judgedBefore = sql.got_data();
  // A verdict is one object per game and build: the time it took, and the
  // file's name in the verifier's folder, say nothing of the game.
  auto same = [&] {
    nlohmann::json a = nlohmann::json::parse(last, nullptr, false),
                   b = nlohmann::json::parse(j.Verdict, nullptr, false);
    if (!a.is_object() || !b.is_object()) return false;
    a.erase("file");
    b.erase("file");
    return a == b;
  };
  const bool sameVerdict = judgedBefore && (state == "verified" || state == "refused") && same();
  // A copy found good while another copy of its game holds it (a copy that
  // was refused, played again by reverify) stays refused and off the table.
  bool held = false;
  if (j.Word == "verified") {
    long long holder = 0;
    sql << "SELECT id FROM games WHERE identity = :identity AND state <> 'refused' AND id <> :id", soci::use(identity),
        soci::use(id), soci::into(holder);
    held = sql.got_data();
  }
  const std::string newState = j.Word == "verified" && !held ? "verified" : "refused";
  // The same verdict again moves nothing, unless the copy that held its
  // game has left it since.
  if (sameVerdict && newState == state) {
    t.Commit();
    return false;
  }
  const int listed = newState == "verified" && j.Finished && removed.empty() ? 1 : 0;
  // Names are not proved: the footer's, else the sender's.
  const std::string name = j.Name.empty() ? sentName : j.Name;
  sql << "UPDATE games SET state = :state, listed = :listed, name = :name, score = :score, lines = :lines, "
         "level = :level, time = :time, date = :date, build = :build, lease_until = 0 WHERE id = :id",
      soci::use(newState), soci::use(listed), soci::use(name), soci::use(j.Score), soci::use(j.Lines),
      soci::use(j.Level), soci::use(j.Time), soci::use(j.Date), soci::use(j.Build), soci::use(id);
  if (!sameVerdict)
    sql << "INSERT INTO verdicts (game_id, judged_at, milliseconds, verdict) VALUES (:id, :now, :ms, :verdict)",
        soci::use(id), soci::use(now), soci::use(j.Milliseconds), soci::use(j.Verdict);
  t.Commit();
  return judgedBefore;
}

void BoardStore::Release(long long id) {
  const auto writer = Writer();
  soci::session sql(*Pool);
  sql << "UPDATE games SET state = 'pending', lease_until = 0 WHERE id = :id AND state = 'working'", soci::use(id);
}

std::vector<long long> BoardStore::Judged() {
  soci::session sql(*Pool);
  std::vector<long long> ids;
  long long id = 0;
  soci::statement st = (sql.prepare << "SELECT id FROM games WHERE state IN ('verified', 'refused') AND removed = '' "
                                       "ORDER BY id",
                        soci::into(id));
  st.execute();
  while (st.fetch()) ids.push_back(id);
  return ids;
}

bool BoardStore::Remove(long long id, const std::string& reason) {
  const auto writer = Writer();
  soci::session sql(*Pool);
  long long found = 0;
  sql << "SELECT id FROM games WHERE id = :id", soci::use(id), soci::into(found);
  if (!sql.got_data()) return false;
  sql << "UPDATE games SET removed = :reason, listed = 0 WHERE id = :id", soci::use(reason), soci::use(id);
  return true;
}

Judgement JudgementOf(const std::string& verdictJson, long long milliseconds) {
  Judgement j;
  j.Verdict = verdictJson;
  j.Milliseconds = milliseconds;
  const nlohmann::json v = nlohmann::json::parse(verdictJson, nullptr, false);
  if (!v.is_object()) return j;
  auto text = [&](const char* key) {
    const auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  auto number = [&](const char* key) {
    const auto it = v.find(key);
    return it != v.end() && it->is_number_integer() ? it->get<long long>() : 0LL;
  };
  j.Word = text("verdict");
  if (j.Word != "verified") return j;
  const auto finished = v.find("finished");
  j.Finished = finished != v.end() && finished->is_boolean() && finished->get<bool>();
  j.Score = number("score");
  j.Lines = int(number("lines"));
  j.Level = int(number("level"));
  j.Name = text("name");
  j.Time = text("time");
  j.Date = text("date");
  j.Build = text("build");
  return j;
}
