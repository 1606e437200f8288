/*
 * Keeps install counts in one SQLite table and lets concurrent increments share transactions. Open
 * checks the database, prepares two statements and hands them with the connection to the new
 * object, which owns them from then on. Count adds to the batch being collected under mutex_; one
 * of the waiting threads takes that batch and writes it through Commit with mutex_ released, so
 * others can fill the next one meanwhile. Commit and Counts share the connection under dbMutex_.
 */
#include "ops-server/install_counter.h"

#include <chrono>
#include <string_view>

namespace ops {
namespace {

// Runs on every open, so an existing table and its rows must survive it. The primary key is what
// the ON CONFLICT clause in kAdd needs.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS installs (game TEXT PRIMARY KEY, count INTEGER NOT NULL);";
// excluded.count is the value the insert brought: a row at 5 and an increment of 3 give 8, while a
// game with no row starts at 3.
constexpr const char* kAdd =
    "INSERT INTO installs (game, count) VALUES (?1, ?2) ON CONFLICT (game) DO UPDATE SET count = count + "
    "excluded.count";
constexpr const char* kList = "SELECT game, count FROM installs ORDER BY game";

// Holds either a connection with both statements and no error, or a null db and the reason. It has
// no destructor, so the handles must be passed on or closed by hand.
struct Opened {
  sqlite3* db = nullptr;
  sqlite3_stmt* count = nullptr;
  sqlite3_stmt* list = nullptr;
  std::string error;
  bool damaged = false;  // the file is there but is no sound database (not merely busy)

  void Close() {
    // Statements go first, because sqlite3_close refuses while one is left. Null handles are
    // accepted, so a partly failed open can be closed too.
    sqlite3_finalize(count);
    sqlite3_finalize(list);
    sqlite3_close(db);
    db = nullptr;
    count = list = nullptr;
  }
};

bool IsDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

void QuickCheck(Opened& opened) {
  sqlite3_stmt* check = nullptr;
  int code = sqlite3_prepare_v2(opened.db, "PRAGMA quick_check", -1, &check, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(check);
  if (code == SQLITE_ROW) {
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    // A healthy file gives a single row, "ok". Any other first row already describes damage, so
    // the rest is not read.
    if (!verdict || std::string_view(verdict) != "ok") {
      opened.error = "the file is not a sound database";
      opened.damaged = true;
    }
  } else {
    opened.error = sqlite3_errmsg(opened.db);
    opened.damaged = IsDamage(code);
  }
  sqlite3_finalize(check);
}

Opened TryOpen(const std::filesystem::path& file) {
  Opened opened;
  // NOMUTEX drops SQLite's own lock on the connection, so two threads must not use it at once;
  // dbMutex_ sees to that.
  if (sqlite3_open_v2(file.c_str(), &opened.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    opened.error = opened.db ? sqlite3_errmsg(opened.db) : "out of memory";
    opened.damaged = opened.db && IsDamage(sqlite3_errcode(opened.db));
  } else {
    sqlite3_busy_timeout(opened.db, 5000);
    QuickCheck(opened);
    // The statements name the installs table, so the schema must run before they are prepared.
    if (opened.error.empty() && (sqlite3_exec(opened.db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
                                 sqlite3_prepare_v2(opened.db, kAdd, -1, &opened.count, nullptr) != SQLITE_OK ||
                                 sqlite3_prepare_v2(opened.db, kList, -1, &opened.list, nullptr) != SQLITE_OK)) {
      opened.error = sqlite3_errmsg(opened.db);
      opened.damaged = IsDamage(sqlite3_errcode(opened.db));
    }
  }
  if (!opened.error.empty()) opened.Close();
  return opened;
}

}  // namespace

std::unique_ptr<InstallCounter> InstallCounter::Open(const std::filesystem::path& file, const LogLine& log,
                                                     std::string& error) {
  Opened opened = TryOpen(file);
  // A failure without damage, such as a lock held too long, leaves the file where it is.
  if (!opened.db && !opened.damaged) {
    error = "cannot open " + file.string() + ": " + opened.error;
    return nullptr;
  }
  if (!opened.db) {
    std::filesystem::path aside = file;
    aside +=
        ".damaged-" + std::to_string(std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1));
    std::error_code moved;
    std::filesystem::rename(file, aside, moved);
    if (moved) {
      error = "cannot open " + file.string() + " (" + opened.error + ") nor set it aside: " + moved.message();
      return nullptr;
    }
    // These belong to the moved database and must not be picked up by the fresh one. They may not
    // exist, so a failed rename is ignored.
    for (const char* suffix : {"-wal", "-shm"}) {
      std::error_code ignored;
      std::filesystem::rename(file.string() + suffix, aside.string() + suffix, ignored);
    }
    log("install counts: " + file.string() + " could not be used (" + opened.error + "); set aside as " +
        aside.string() + ", counting afresh");
    opened = TryOpen(file);
    if (!opened.db) {
      error = "cannot open " + file.string() + ": " + opened.error;
      return nullptr;
    }
  }
  return std::unique_ptr<InstallCounter>(new InstallCounter(opened.db, opened.count, opened.list));
}

InstallCounter::~InstallCounter() {
  sqlite3_finalize(add_);
  sqlite3_finalize(list_);
  sqlite3_close(db_);
}

bool InstallCounter::Count(const std::string& game) {
  std::unique_lock lock(mutex_);
  if (!collecting_) collecting_ = std::make_shared<Batch>();
  // This reference keeps the batch and its result alive after the writer has reset collecting_.
  const std::shared_ptr<Batch> batch = collecting_;
  ++batch->increments[game];
  // If B and C arrive while A writes, they share the next batch. When A is done both wake: one
  // writes for the two, and the other finds done set and returns the same result.
  while (!batch->done) {
    if (writing_) {
      committed_.wait(lock);
      continue;
    }
    // Nothing is being written, so this request's batch is the one collecting: write it.
    writing_ = true;
    // Detaching the batch under the lock sends later arrivals to a new one, so Commit can read
    // this one without mutex_.
    collecting_.reset();
    lock.unlock();
    const bool stored = Commit(*batch);
    lock.lock();
    batch->stored = stored;
    batch->done = true;
    writing_ = false;
    committed_.notify_all();
  }
  return batch->stored;
}

bool InstallCounter::Commit(const Batch& batch) {
  std::lock_guard lock(dbMutex_);
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  bool stored = true;
  for (const auto& [game, increment] : batch.increments) {
    sqlite3_bind_text(add_, 1, game.data(), static_cast<int>(game.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(add_, 2, increment);
    stored = sqlite3_step(add_) == SQLITE_DONE;
    sqlite3_reset(add_);
    if (!stored) break;
  }
  if (stored && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

std::map<std::string, std::int64_t> InstallCounter::Counts() {
  std::lock_guard lock(dbMutex_);
  std::map<std::string, std::int64_t> counts;
  while (sqlite3_step(list_) == SQLITE_ROW) {
    counts[reinterpret_cast<const char*>(sqlite3_column_text(list_, 0))] = sqlite3_column_int64(list_, 1);
  }
  // Ends the read, so that it does not hold an old snapshot open, and readies the statement for
  // the next call.
  sqlite3_reset(list_);
  return counts;
}

}  // namespace ops
