#pragma once
// The player's saved preferences (coins, what they own, settings) in one SQLite file.
//
// Every key holds one value: a 32-bit int, a 32-bit float or a string. Reading a key as another
// type than the one stored gives the default; writing it with another type replaces it. Writes
// stay in memory (reads see them at once) until Save, which commits them all in one transaction;
// Tick commits on its own once a change has waited kAutoSaveDelay, and the destructor saves.
// Belongs to the main thread.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
  std::string key;
  PrefValue value;
};

class PrefStore {
 public:
  static constexpr double kAutoSaveDelay = 2.0;

  // Opens or creates the file, waiting out a lock for a few tries. A file SQLite finds corrupt or
  // not a database is set aside as <file>.damaged-<unix time> and a fresh store is used. Any other
  // failure (full disk, I/O error, read-only, locked, cannot be opened) leaves the file untouched
  // for the whole session: the store lives in memory, from the file's values if they can be read.
  // A write-ahead log that belongs to another database is set aside as <file>-wal.foreign-<unix
  // time> and the database is used as it was before it.
  explicit PrefStore(std::filesystem::path file);
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int GetInt(const std::string& key, int def = 0) const;
  void SetInt(const std::string& key, int value);
  float GetFloat(const std::string& key, float def = 0.0f) const;
  void SetFloat(const std::string& key, float value);
  std::string GetString(const std::string& key, const std::string& def = "") const;
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Commits every pending write and delete; on failure they stay pending for the next try.
  void Save();
  bool HasUnsavedChanges() const;
  // Called every frame with the real time since start-up.
  void Tick(double realtimeSeconds);

  // Every key with its value, pending writes included, sorted by key.
  std::vector<PrefEntry> Entries() const;
  // False when the file could not be opened and nothing will outlive this session.
  bool isPersistent() const { return db_ != nullptr; }

 private:
  // SQLite result codes: the first failing step's code tells a damaged file from a busy one.
  int OpenWithRetries(std::string& error);
  int Open(std::string& error);
  // Reads the values without any write; false when even that fails. `locked` when another copy
  // holds the file.
  bool LoadReadOnly(bool locked);
  int GiveStoreId(std::string& error);
  int LoadRows(std::string& error);
  std::filesystem::path SetAside(std::error_code& ec);
  void CloseWithoutCheckpoint();
  void CloseDatabase();
  bool Commit(std::string& error);
  void Put(const std::string& key, PrefValue value);
  const PrefValue* Find(const std::string& key) const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::map<std::string, PrefValue> values_;
  // Keys written or deleted since the last commit; clearAll_ means DeleteAll came first.
  std::set<std::string> dirty_;
  bool clearAll_ = false;
  // The first Tick that saw the oldest unsaved change.
  std::optional<double> changedAt_;
  bool saveFailing_ = false;
};

}  // namespace engine
