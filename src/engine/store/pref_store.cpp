#include "engine/store/pref_store.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/core/log.h"

namespace engine {
namespace {

// Another copy of the game writing at the same moment is worth a short wait, not a stalled frame.
constexpr int kBusyTimeoutMs = 200;
// At start-up a copy that is still closing may hold the file a little longer.
constexpr int kOpenAttempts = 5;

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
// Only SQLite's verdict on the content makes a file damaged, never a failure of the disk around it.
bool IsDamaged(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : ok_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return ok_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_;
};

int Exec(sqlite3* db, const char* sql, std::string& error) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) error = sqlite3_errmsg(db);
  return rc;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// The two headers as they lie on disk, before SQLite replays the log into the database.
struct OnDisk {
  bool database = false;      // the file starts with a database header
  std::uint32_t pageSize = 0;
  std::uint32_t storeId = 0;  // the id this store wrote into the header; 0 before it has one
  bool walFrames = false;     // a write-ahead log with at least one frame lies beside it
  std::uint32_t walPageSize = 0;
};

bool ReadPrefix(const std::filesystem::path& file, unsigned char* out, std::streamsize n) {
  std::ifstream in(file, std::ios::binary);
  return in.read(reinterpret_cast<char*>(out), n).gcount() == n;
}

std::uint32_t BigEndian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

OnDisk Inspect(const std::filesystem::path& file) {
  // The sizes of the database header and of the write-ahead-log header.
  constexpr std::streamsize kDbHeader = 100, kWalHeader = 32;
  OnDisk disk;
  unsigned char db[kDbHeader];
  if (ReadPrefix(file, db, kDbHeader) && std::memcmp(db, "SQLite format 3", 16) == 0) {
    disk.database = true;
    const std::uint32_t size = BigEndian(db + 16, 2);
    disk.pageSize = size == 1 ? 65536 : size;
    disk.storeId = BigEndian(db + 60, 4);
  }
  const std::filesystem::path wal = file.string() + "-wal";
  std::error_code ec;
  unsigned char log[kWalHeader];
  if (std::filesystem::file_size(wal, ec) > static_cast<std::uintmax_t>(kWalHeader) && !ec &&
      ReadPrefix(wal, log, kWalHeader)) {
    const std::uint32_t magic = BigEndian(log, 4);
    disk.walFrames = magic == 0x377f0682 || magic == 0x377f0683;
    disk.walPageSize = BigEndian(log + 8, 4);
  }
  return disk;
}

// Renames `from` to `stem`, or to stem.2, stem.3... when that name is taken.
std::filesystem::path RenameAside(const std::filesystem::path& from, const std::string& stem, std::error_code& ec) {
  std::string aside = stem;
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = stem + "." + std::to_string(n);
  if (ec) return {};
  std::filesystem::rename(from, aside, ec);
  return ec ? std::filesystem::path() : std::filesystem::path(aside);
}

std::optional<std::int64_t> QueryNumber(sqlite3* db, const char* sql, int& rc, std::string& error) {
  Statement query(db, sql);
  rc = query.ok() ? sqlite3_step(query.get()) : sqlite3_errcode(db);
  if (rc != SQLITE_ROW) {
    error = sqlite3_errmsg(db);
    return std::nullopt;
  }
  rc = SQLITE_OK;
  return sqlite3_column_int64(query.get(), 0);
}

// Floats are kept as their raw bits: SQLite turns a NaN into NULL, and the bits bring back
// exactly the float that was written, -0 and denormals included.
std::int64_t FloatBits(float value) { return std::bit_cast<std::uint32_t>(value); }

const char* TypeName(const PrefValue& value) {
  static constexpr const char* kNames[] = {"int", "float", "string"};
  return kNames[value.index()];
}

void BindValue(sqlite3_stmt* stmt, int index, const PrefValue& value) {
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(stmt, index, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_int64(stmt, index, FloatBits(*f));
  } else {
    BindText(stmt, index, std::get<std::string>(value));
  }
}

// The value of a row, or nothing when the row was not written by this store (edited by hand,
// or from a build with other types).
std::optional<PrefValue> DecodeRow(sqlite3_stmt* stmt) {
  if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return std::nullopt;
  const std::string type = ColumnText(stmt, 1);
  const int storage = sqlite3_column_type(stmt, 2);
  const std::int64_t number = sqlite3_column_int64(stmt, 2);
  if (type == "int" && storage == SQLITE_INTEGER && number >= std::numeric_limits<int>::min() &&
      number <= std::numeric_limits<int>::max()) {
    return static_cast<int>(number);
  }
  if (type == "float" && storage == SQLITE_INTEGER && number >= 0 &&
      number <= std::numeric_limits<std::uint32_t>::max()) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(number));
  }
  if (type == "string" && storage == SQLITE_TEXT) return ColumnText(stmt, 2);
  return std::nullopt;
}

// Same type and same bits, so that 0 and -0 differ and a NaN equals itself.
bool SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) return FloatBits(*f) == FloatBits(std::get<float>(b));
  return a == b;
}

}  // namespace

PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) {
  std::string error;
  int rc = OpenWithRetries(error);
  if (rc == SQLITE_OK) return;

  std::error_code ec;
  if (const OnDisk disk = Inspect(file_); IsDamaged(rc) && disk.walFrames) {
    // The log may be the part that does not fit: the database is tried on its own first.
    const std::filesystem::path wal = file_.string() + "-wal";
    const std::filesystem::path aside =
        RenameAside(wal, wal.string() + ".foreign-" + std::to_string(std::time(nullptr)), ec);
    if (!ec) {
      std::string alone;
      const int rcAlone = OpenWithRetries(alone);
      if (rcAlone == SQLITE_OK) {
        Log::Error("Preferences file " + file_.string() + ": its write-ahead log does not belong to it (" + error +
                   "); set aside as " + aside.filename().string() +
                   (disk.database ? ", keeping the values saved before it" : ", starting with empty preferences"));
        return;
      }
      // Damaged on its own as well, or the disk failed: the log goes back to stay with it.
      std::filesystem::rename(aside, wal, ec);
      if (!IsDamaged(rcAlone)) {
        rc = rcAlone;
        error = alone;
      }
    }
  }
  if (IsDamaged(rc) && std::filesystem::is_regular_file(file_, ec)) {
    const std::filesystem::path aside = SetAside(ec);
    if (!ec) {
      Log::Error("Preferences file " + file_.string() + " is damaged (" + error + "); set aside as " +
                 aside.filename().string() + ", starting with empty preferences");
      if ((rc = OpenWithRetries(error)) == SQLITE_OK) return;
    } else {
      error += "; it could not be set aside: " + ec.message();
    }
  }
  // A full disk, a read error, a read-only or locked file says nothing against what the file
  // holds: it is kept as it is, and whatever can still be read carries this session.
  const bool readable = !IsDamaged(rc) && LoadReadOnly(IsBusy(rc));
  Log::Error("Could not open the preferences file " + file_.string() + " (" + error + "); it is left as it is and " +
             (readable ? "its values last" : "preferences last") + " only this session");
}

PrefStore::~PrefStore() {
  Save();
  CloseDatabase();
}

int PrefStore::OpenWithRetries(std::string& error) {
  for (int attempt = 1;; ++attempt) {
    const int rc = Open(error);
    if (rc == SQLITE_OK) return rc;
    CloseWithoutCheckpoint();
    if (!IsBusy(rc) || attempt == kOpenAttempts) return rc;
    sqlite3_sleep(kBusyTimeoutMs);
  }
}

int PrefStore::Open(std::string& error) {
  const OnDisk disk = Inspect(file_);
  // SQLite would delete a log it finds without a database, and replay one of another page size
  // into garbage.
  if (disk.walFrames && !disk.database) {
    error = "a write-ahead log without its database";
    return SQLITE_NOTADB;
  }
  if (disk.walFrames && disk.walPageSize != disk.pageSize) {
    error = "a write-ahead log with pages of another size";
    return SQLITE_NOTADB;
  }
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return rc;
  }
  // SQLite falls back to reading a file it may not write; every save would then fail.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    error = "the file is read-only";
    return SQLITE_READONLY;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // WAL keeps every committed transaction through a killed process; FULL makes it survive a
  // power cut as well, which costs one sync per commit and commits are seconds apart.
  if ((rc = Exec(db_, "PRAGMA journal_mode=WAL", error)) != SQLITE_OK) return rc;
  if ((rc = Exec(db_, "PRAGMA synchronous=FULL", error)) != SQLITE_OK) return rc;
  // A log left by another database replays its pages over these; the id in the header and the
  // tables then are not this store's.
  const auto storeId = QueryNumber(db_, "PRAGMA user_version", rc, error);
  if (!storeId) return rc;
  if (disk.walFrames) {
    const auto strangers = QueryNumber(
        db_, "SELECT count(*) FROM sqlite_schema WHERE name NOT IN ('prefs', 'sqlite_autoindex_prefs_1')", rc, error);
    if (!strangers) return rc;
    if ((disk.storeId != 0 && *storeId != disk.storeId) || *strangers > 0) {
      error = "a write-ahead log of another database";
      return SQLITE_NOTADB;
    }
  }
  {
    Statement check(db_, "PRAGMA integrity_check(1)");
    rc = check.ok() ? sqlite3_step(check.get()) : sqlite3_errcode(db_);
    if (rc != SQLITE_ROW) {
      error = sqlite3_errmsg(db_);
      return rc;
    }
    const std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") {
      error = "integrity check: " + verdict;
      return SQLITE_CORRUPT;
    }
  }
  rc = Exec(db_,
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
            error);
  if (rc == SQLITE_OK && *storeId == 0) rc = GiveStoreId(error);
  return rc == SQLITE_OK ? LoadRows(error) : rc;
}

// A random id in the header tells this file's log from another's. The checkpoint writes it into
// the database itself, where a foreign log cannot change it.
int PrefStore::GiveStoreId(std::string& error) {
  std::uint32_t id = 0;
  while (id == 0 || id > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
    sqlite3_randomness(sizeof id, &id);
  }
  const std::string sql = "PRAGMA user_version = " + std::to_string(id);
  const int rc = Exec(db_, sql.c_str(), error);
  if (rc != SQLITE_OK) return rc;
  std::string ignored;
  Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", ignored);
  return SQLITE_OK;
}

int PrefStore::LoadRows(std::string& error) {
  Statement rows(db_, "SELECT key, type, value FROM prefs");
  if (!rows.ok()) {
    error = sqlite3_errmsg(db_);
    return sqlite3_errcode(db_);
  }
  std::map<std::string, PrefValue> loaded;
  int skipped = 0;
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    if (auto value = DecodeRow(rows.get())) {
      loaded.emplace(ColumnText(rows.get(), 0), std::move(*value));
    } else {
      ++skipped;
    }
  }
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return rc;
  }
  if (skipped > 0) {
    Log::Error("Preferences file " + file_.string() + ": skipped " + std::to_string(skipped) +
               " unreadable entries");
  }
  values_ = std::move(loaded);
  return SQLITE_OK;
}

// The companions keep their suffixes beside the set-aside file, so the set still opens together
// for a look and a stale WAL cannot be replayed into the fresh store.
std::filesystem::path PrefStore::SetAside(std::error_code& ec) {
  const std::string aside =
      RenameAside(file_, file_.string() + ".damaged-" + std::to_string(std::time(nullptr)), ec).string();
  if (ec) return {};
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::filesystem::path companion = file_.string() + suffix;
    std::error_code ignored;
    if (std::filesystem::exists(companion, ignored)) std::filesystem::rename(companion, aside + suffix, ignored);
  }
  return aside;
}

bool PrefStore::LoadReadOnly(bool locked) {
  auto load = [this](const std::string& name, int flags) {
    bool loaded = false;
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | flags, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db_, kBusyTimeoutMs);
      std::string ignored;
      loaded = LoadRows(ignored) == SQLITE_OK;
    }
    CloseWithoutCheckpoint();
    return loaded;
  };
  if (load(file_.string(), 0)) return true;
  // A full disk cannot even hold the shared-memory index a reader needs. With no log to replay
  // the database file is the whole truth and can be read as it lies, without locks; not while
  // another copy holds the file, which could be changing it.
  if (locked || Inspect(file_).walFrames) return false;
  std::string uri = "file:";
  for (const char c : file_.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789abcdef";
      uri += {'%', kHex[static_cast<unsigned char>(c) >> 4], kHex[c & 0xf]};
    } else {
      uri += c;
    }
  }
  return load(uri + "?immutable=1", SQLITE_OPEN_URI);
}

// Closing must not checkpoint: that would write into a file that failed to open, and delete its
// WAL, which may hold the last good saves.
void PrefStore::CloseWithoutCheckpoint() {
  if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
  CloseDatabase();
}

void PrefStore::CloseDatabase() {
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

const PrefValue* PrefStore::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int PrefStore::GetInt(const std::string& key, int def) const {
  const PrefValue* v = Find(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : def;
}

float PrefStore::GetFloat(const std::string& key, float def) const {
  const PrefValue* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) const {
  const PrefValue* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : def;
}

void PrefStore::SetInt(const std::string& key, int value) { Put(key, value); }
void PrefStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void PrefStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

// Writing what is already there is no change, so a screen that sets its values every frame does
// not cause a commit every two seconds.
void PrefStore::Put(const std::string& key, PrefValue value) {
  auto it = values_.find(key);
  if (it != values_.end() && SameValue(it->second, value)) return;
  values_.insert_or_assign(key, std::move(value));
  dirty_.insert(key);
}

bool PrefStore::HasKey(const std::string& key) const { return values_.contains(key); }

void PrefStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_.insert(key);
}

void PrefStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

bool PrefStore::HasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }

void PrefStore::Save() {
  if (!HasUnsavedChanges()) return;
  std::string error;
  if (db_ && !Commit(error)) {
    // One line per run of failures; the changes stay pending and the next save tries again.
    if (!saveFailing_) Log::Error("Could not save preferences to " + file_.string() + " (" + error + ")");
    saveFailing_ = true;
    return;
  }
  saveFailing_ = false;
  dirty_.clear();
  clearAll_ = false;
  changedAt_.reset();
}

bool PrefStore::Commit(std::string& error) {
  if (Exec(db_, "BEGIN IMMEDIATE", error) != SQLITE_OK) return false;
  bool ok = !clearAll_ || Exec(db_, "DELETE FROM prefs", error) == SQLITE_OK;
  Statement put(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
  Statement erase(db_, "DELETE FROM prefs WHERE key = ?1");
  ok = ok && put.ok() && erase.ok();
  for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
    auto it = values_.find(*key);
    sqlite3_stmt* stmt = it == values_.end() ? erase.get() : put.get();
    BindText(stmt, 1, *key);
    if (it != values_.end()) {
      sqlite3_bind_text(stmt, 2, TypeName(it->second), -1, SQLITE_STATIC);
      BindValue(stmt, 3, it->second);
    }
    ok = sqlite3_step(stmt) == SQLITE_DONE;
    if (!ok) error = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
  }
  ok = ok && Exec(db_, "COMMIT", error) == SQLITE_OK;
  if (!ok) {
    if (error.empty()) error = sqlite3_errmsg(db_);
    std::string ignored;
    Exec(db_, "ROLLBACK", ignored);
  }
  return ok;
}

void PrefStore::Tick(double realtimeSeconds) {
  if (!HasUnsavedChanges()) return;
  if (!changedAt_) changedAt_ = realtimeSeconds;
  if (realtimeSeconds - *changedAt_ < kAutoSaveDelay) return;
  Save();
  // A failed commit waits another delay rather than retrying every frame.
  if (HasUnsavedChanges()) changedAt_ = realtimeSeconds;
}

std::vector<PrefEntry> PrefStore::Entries() const {
  std::vector<PrefEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back({key, value});
  return entries;
}

}  // namespace engine
