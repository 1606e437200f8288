#pragma once
// A SQLite file system over the real one that fails the way a sick disk or a locked file does, so
// the store's fallbacks can be tried as any user, root included. It is the default file system
// from construction until destruction; one at a time, on the test's thread.

struct sqlite3_vfs;

namespace testing_support {

class FaultyVfs {
 public:
  enum class Fault {
    None,
    DiskFull,    // every write and every growth of the shared memory fails for want of space
    ReadError,   // every read fails
    ReadOnly,    // the database file opens read-only, as a file without write permission does
    CannotOpen,  // the database file cannot be opened at all
    Locked,      // another process holds the database's lock (see lockedOpens)
  };

  explicit FaultyVfs(Fault fault, int lockedOpens = 1 << 20);
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  Fault fault() const { return fault_; }
  // With Fault::Locked, the lock is held through this many opens of a database file, then freed.
  int lockedOpensLeft() const { return lockedOpens_; }
  // How many times a database file was opened.
  int mainOpens() const { return mainOpens_; }

  // For the file wrapper.
  sqlite3_vfs* real() const { return real_; }
  bool TakeLockedOpen();
  void CountMainOpen() { ++mainOpens_; }

 private:
  Fault fault_;
  int lockedOpens_;
  int mainOpens_ = 0;
  sqlite3_vfs* real_;
  sqlite3_vfs* vfs_;
};

}  // namespace testing_support
