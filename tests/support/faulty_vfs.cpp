/*
 * Wraps SQLite's default file system in one registered as "faulty" that takes its place as the
 * default. Its open gives SQLite a wrapper file whose methods forward to the real file unless the
 * chosen fault steps in first. The callbacks are plain functions, so they reach the fault and the
 * real file system through one global pointer, set by the constructor and cleared by the
 * destructor. Connections therefore have to be opened and closed between the two. CannotOpen,
 * ReadOnly and Locked are decided when a main database file is opened, while DiskFull and
 * ReadError strike later calls on whatever file was opened here, journals included.
 */
#include "support/faulty_vfs.h"

#include <sqlite3.h>

#include <cstring>

namespace testing_support {
namespace {

// The callbacks use this without a null check, so none of them may run before the constructor sets
// it or after the destructor clears it.
FaultyVfs* active = nullptr;

// SQLite allocates this block and treats its start as a plain sqlite3_file, so `base` has to stay
// the first member for the casts to hold.
struct FaultyFile {
  sqlite3_file base;
  sqlite3_file* real;  // the real file's state, right after this struct
  // Decided once at open and kept for the handle's life: a busy connection stays busy until the
  // file is opened again.
  bool locked;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f)->real; }
FaultyVfs::Fault Fault() { return active->fault(); }

// A real file without a method table was never opened, so there is nothing to close.
int Close(sqlite3_file* f) { return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK; }
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 offset) {
  // Returns before the real read, leaving `buf` untouched.
  if (Fault() == FaultyVfs::Fault::ReadError) return SQLITE_IOERR_READ;
  return Real(f)->pMethods->xRead(Real(f), buf, n, offset);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 offset) {
  if (Fault() == FaultyVfs::Fault::DiskFull) return SQLITE_FULL;
  return Real(f)->pMethods->xWrite(Real(f), buf, n, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  // Shrinking is refused as well as growing, since the size is not looked at.
  if (Fault() == FaultyVfs::Fault::DiskFull) return SQLITE_FULL;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) {
  // Even the shared lock that a read transaction starts with is refused, so the handle can neither
  // read nor write the database in rollback mode.
  if (reinterpret_cast<FaultyFile*>(f)->locked && level > SQLITE_LOCK_NONE) return SQLITE_BUSY;
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  // With `extend` zero SQLite asks only for a region that already exists, which takes no new
  // space, so that call goes through.
  if (Fault() == FaultyVfs::Fault::DiskFull && extend) return SQLITE_IOERR_SHMSIZE;
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  // In WAL mode readers and writers lock through the shared memory, so refusing Lock alone would
  // not make the database look held.
  if (reinterpret_cast<FaultyFile*>(f)->locked) return SQLITE_BUSY;
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
// Reads through a memory map would slip past the read fault.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  // A null pointer with SQLITE_OK means "not mapped": SQLite then falls back to Read, where the
  // fault applies.
  return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), offset, p); }

// The entries are positional and must keep the order of sqlite3_io_methods. Version 3 is what
// makes SQLite look at the last two, Fetch and Unfetch; the shared memory entries need at least 2.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<FaultyFile*>(f);
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  file->locked = false;
  // SQLite calls xClose after a failed open only if this is set, so it stays null until the real
  // open has succeeded.
  f->pMethods = nullptr;
  // Journals, WAL and temporary files arrive with other flags and skip this block.
  if (flags & SQLITE_OPEN_MAIN_DB) {
    // Counted before any fault is applied, so refused opens count too.
    active->CountMainOpen();
    if (Fault() == FaultyVfs::Fault::CannotOpen) return SQLITE_CANTOPEN;
    if (Fault() == FaultyVfs::Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
      // CREATE has to go together with READWRITE, because SQLite allows it only beside that flag.
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    file->locked = active->TakeLockedOpen();
  }
  sqlite3_vfs* real = active->real();
  // The real open is given its own sqlite3_vfs, not the wrapper, whose pAppData is null. It also
  // fills outFlags, which is how SQLite learns that a file was opened read-only.
  const int rc = real->xOpen(real, name, file->real, flags, outFlags);
  if (rc == SQLITE_OK) f->pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  return active->real()->xDelete(active->real(), name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return active->real()->xAccess(active->real(), name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return active->real()->xFullPathname(active->real(), name, n, out);
}
// The busy handler's waits cost no time here.
int Sleep(sqlite3_vfs*, int microseconds) { return microseconds; }

}  // namespace

// The default is looked up before the wrapper is registered, or the wrapper would find itself. For
// faults other than Locked the count is zero, so no open is ever marked locked.
FaultyVfs::FaultyVfs(Fault fault, int lockedOpens)
    : fault_(fault), lockedOpens_(fault == Fault::Locked ? lockedOpens : 0), real_(sqlite3_vfs_find(nullptr)) {
  // Starting from a copy keeps the real hooks for what is not replaced below, such as randomness
  // and the current time.
  vfs_ = new sqlite3_vfs(*real_);
  vfs_->iVersion = 1;  // no system-call overrides or high-resolution clock of its own
  vfs_->zName = "faulty";
  // SQLite allocates this many bytes per file: the wrapper, then the real state that Open places
  // at `file + 1`. With a 24-byte wrapper and 120 bytes of real state it is 144, and the real
  // state starts at byte 24.
  vfs_->szOsFile = static_cast<int>(sizeof(FaultyFile)) + real_->szOsFile;
  vfs_->xOpen = Open;
  vfs_->xDelete = Delete;
  vfs_->xAccess = Access;
  vfs_->xFullPathname = FullPathname;
  vfs_->xSleep = Sleep;
  vfs_->pAppData = nullptr;
  // Set before registering, so that an open through the new default finds it.
  active = this;
  sqlite3_vfs_register(vfs_, 1);
}

// SQLite keeps the pointer it was given, so the wrapper is unregistered before it is deleted.
// Registering the real file system again with 1 makes it the default once more.
FaultyVfs::~FaultyVfs() {
  sqlite3_vfs_unregister(vfs_);
  sqlite3_vfs_register(real_, 1);
  active = nullptr;
  delete vfs_;
}

// Spends one locked open. With a count of 2 the first two database opens are locked and the third
// is not.
bool FaultyVfs::TakeLockedOpen() {
  if (lockedOpens_ <= 0) return false;
  --lockedOpens_;
  return true;
}

}  // namespace testing_support
