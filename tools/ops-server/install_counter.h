#pragma once
// Install counts per game in SQLite (WAL, full sync). A count is answered only once its
// transaction is on the disk, and concurrent requests never lose one. Counts that arrive while a
// transaction is being written wait and go together into the next one (group commit), so one
// disk flush serves many requests.

#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ops {

class InstallCounter {
 public:
  using LogLine = std::function<void(const std::string&)>;

  // Opens (or makes) the database. A file that is not a sound database is set aside under a new
  // name, with a log line, and a fresh one is used. None only when no database can be had.
  static std::unique_ptr<InstallCounter> Open(const std::filesystem::path& file, const LogLine& log,
                                              std::string& error);
  ~InstallCounter();
  InstallCounter(const InstallCounter&) = delete;
  InstallCounter& operator=(const InstallCounter&) = delete;

  // Counts one install of `game` (an identifier already checked); false if it was not stored.
  bool Count(const std::string& game);
  // Every game's count.
  std::map<std::string, std::int64_t> Counts();

 private:
  // Increments that go to the disk in one transaction, and how that went.
  struct Batch {
    std::map<std::string, std::int64_t> increments;
    bool done = false;
    bool stored = false;
  };

  InstallCounter(sqlite3* db, sqlite3_stmt* add, sqlite3_stmt* list) : db_(db), add_(add), list_(list) {}
  bool Commit(const Batch& batch);

  std::mutex mutex_;  // guards the batches
  std::condition_variable committed_;
  std::shared_ptr<Batch> collecting_;
  bool writing_ = false;

  std::mutex dbMutex_;  // guards the connection and its statements
  sqlite3* db_;
  sqlite3_stmt* add_;
  sqlite3_stmt* list_;
};

}  // namespace ops
