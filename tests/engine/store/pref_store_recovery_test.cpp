// How the store meets damage around it: a damaged file, a sick disk, a locked file, a log of
// another database.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

#include "engine/store/pref_store.h"
#include "pref_store_fixture.h"
#include "support/faulty_vfs.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;
using store_testing::PrefStoreTest;
using store_testing::ReadBytes;
using store_testing::WriteBytes;

struct DamageCase {
  const char* name;
  // Turns a good store file (several pages of entries) into a damaged one.
  std::string (*damage)(const std::string& good);
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFileTest : public PrefStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsSetAsideWithItsCompanionsAndAFreshStoreWorks) {
  {
    PrefStore store(file());
    for (int i = 0; i < 400; ++i) store.SetString("entry " + std::to_string(i), std::string(100, 'v'));
  }
  const std::string damaged = GetParam().damage(ReadBytes(file()));
  const std::string staleWal = "not a write-ahead log";
  WriteBytes(file(), damaged);
  WriteBytes(file().string() + "-wal", staleWal);

  {
    PrefStore store(file());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(store.Entries().empty());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("is damaged"), std::string::npos) << errors_[0];
    store.SetInt("coins", 7);
  }

  std::vector<fs::path> aside;
  for (const auto& f : fs::directory_iterator(dir_)) {
    const std::string name = f.path().filename().string();
    if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      aside.push_back(f.path());
    }
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), damaged);
  EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), staleWal);
  EXPECT_NE(errors_[0].find(aside[0].filename().string()), std::string::npos) << errors_[0];

  EXPECT_EQ(CommittedInt("coins"), 7);
  EXPECT_EQ(errors_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Store, DamagedFileTest,
    ::testing::Values(
        DamageCase{"Garbage", [](const std::string& good) { return std::string(good.size(), '\x5a'); }},
        DamageCase{"TruncatedToHalf", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        DamageCase{"OnlyTheHeaderLeft", [](const std::string& good) { return good.substr(0, 100); }},
        DamageCase{"PageHeaderScribbledOver",
                   [](const std::string& good) {
                     // The page size sits big-endian at offset 16 of the file header.
                     const auto byte = [&](size_t i) { return size_t{static_cast<unsigned char>(good[i])}; };
                     const size_t page = byte(16) << 8 | byte(17);
                     std::string bad = good;
                     bad.replace(2 * page, 16, 16, '\xff');
                     return bad;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

struct SickDiskCase {
  const char* name;
  testing_support::FaultyVfs::Fault fault;
  bool valuesRead;  // whether the session still starts from the file's values
};

void PrintTo(const SickDiskCase& c, std::ostream* os) { *os << c.name; }

class SickDiskTest : public PrefStoreTest, public ::testing::WithParamInterface<SickDiskCase> {
 protected:
  // Names in the folder other than the store and its companions: what a set-aside leaves.
  std::vector<std::string> StrayFiles() const {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(dir_)) {
      const std::string name = f.path().filename().string();
      if (name != "prefs.db" && name != "prefs.db-wal" && name != "prefs.db-shm") names.push_back(name);
    }
    return names;
  }
};

// A good file meets a disk that fails at start: it is neither set aside nor written for the whole
// session, even once the disk recovers, and the next session finds every value.
TEST_P(SickDiskTest, LeavesTheGoodFileUntouchedAndRunsInMemory) {
  {
    PrefStore store(file());
    store.SetInt("Coins", 1500);
    for (int i = 0; i < 200; ++i) store.SetString("entry " + std::to_string(i), std::string(100, 'v'));
  }
  const std::string good = ReadBytes(file());
  {
    std::optional<PrefStore> store;
    {
      testing_support::FaultyVfs sick(GetParam().fault);
      store.emplace(file());
    }
    EXPECT_FALSE(store->isPersistent());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("Could not open the preferences file"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("left as it is"), std::string::npos) << errors_[0];
    EXPECT_EQ(store->GetInt("Coins", -1), GetParam().valuesRead ? 1500 : -1);

    store->SetInt("Coins", 3);
    store->Save();
    store->Tick(100.0);
    EXPECT_EQ(store->GetInt("Coins"), 3);
  }
  EXPECT_EQ(ReadBytes(file()), good);
  EXPECT_TRUE(StrayFiles().empty()) << StrayFiles()[0];
  EXPECT_EQ(CommittedInt("Coins"), 1500);
  EXPECT_EQ(errors_.size(), 1u);
}

using Fault = testing_support::FaultyVfs::Fault;
INSTANTIATE_TEST_SUITE_P(Store, SickDiskTest,
                         ::testing::Values(SickDiskCase{"DiskFull", Fault::DiskFull, true},
                                           SickDiskCase{"ReadErrors", Fault::ReadError, false},
                                           SickDiskCase{"ReadOnlyFile", Fault::ReadOnly, true},
                                           SickDiskCase{"CannotBeOpened", Fault::CannotOpen, false},
                                           SickDiskCase{"LockedThroughEveryTry", Fault::Locked, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreTest, ALockThatIsFreedWithinAFewTriesOpensTheFile) {
  {
    PrefStore store(file());
    store.SetInt("Coins", 1500);
  }
  testing_support::FaultyVfs locked(testing_support::FaultyVfs::Fault::Locked, 2);
  PrefStore store(file());
  EXPECT_TRUE(store.isPersistent());
  EXPECT_EQ(store.GetInt("Coins"), 1500);
  EXPECT_TRUE(errors_.empty()) << errors_[0];
  EXPECT_EQ(locked.lockedOpensLeft(), 0);
  EXPECT_EQ(locked.mainOpens(), 3);
}

// A folder where the file should be cannot be opened; it is not renamed away as damaged.
TEST_F(PrefStoreTest, AFolderInPlaceOfTheFileIsLeftAlone) {
  fs::create_directory(file());
  WriteBytes(file() / "keep", "mine");
  {
    PrefStore store(file());
    EXPECT_FALSE(store.isPersistent());
    store.SetInt("Coins", 3);
  }
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("left as it is"), std::string::npos) << errors_[0];
  EXPECT_EQ(ReadBytes(file() / "keep"), "mine");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

struct ForeignWalCase {
  const char* name;
  // Writes another database through `db`, committed to its log and not checkpointed.
  void (*write)(sqlite3* db);
  bool databaseKept;  // false when the log lies beside no database at all
};

void PrintTo(const ForeignWalCase& c, std::ostream* os) { *os << c.name; }

class ForeignWalTest : public PrefStoreTest, public ::testing::WithParamInterface<ForeignWalCase> {};

// The log of another database is copied beside a good file, as a restore of one file of the set
// does. It must not be replayed: the player's values stay and the log is kept aside for a look.
TEST_P(ForeignWalTest, IsSetAsideWithALineAndTheValuesStay) {
  {
    PrefStore store(file());
    store.SetInt("Coins", 1500);
    store.SetString("Bike", "Viper");
  }
  const fs::path other = dir_ / "other.db";
  std::string foreignWal;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr),
              SQLITE_OK);
    GetParam().write(db);
    foreignWal = ReadBytes(other.string() + "-wal");
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    sqlite3_close(db);
  }
  ASSERT_GT(foreignWal.size(), 32u);
  if (!GetParam().databaseKept) fs::remove(file());
  WriteBytes(file().string() + "-wal", foreignWal);

  {
    PrefStore store(file());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.GetInt("Coins", -1), GetParam().databaseKept ? 1500 : -1);
    EXPECT_EQ(store.GetString("Bike"), GetParam().databaseKept ? "Viper" : "");
    EXPECT_FALSE(store.HasKey("Other"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("write-ahead log does not belong"), std::string::npos) << errors_[0];
    store.SetInt("Gems", 2);
  }
  std::vector<fs::path> aside;
  for (const auto& f : fs::directory_iterator(dir_)) {
    if (f.path().filename().string().starts_with("prefs.db-wal.foreign-")) aside.push_back(f.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), foreignWal);
  EXPECT_NE(errors_[0].find(aside[0].filename().string()), std::string::npos) << errors_[0];

  PrefStore reopened(file());
  EXPECT_EQ(reopened.GetInt("Coins", -1), GetParam().databaseKept ? 1500 : -1);
  EXPECT_EQ(reopened.GetInt("Gems"), 2);
  EXPECT_EQ(errors_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Store, ForeignWalTest,
    ::testing::Values(
        ForeignWalCase{"AnotherPlayersStore",
                       [](sqlite3* db) {
                         // What this store writes, with an id and values of its own.
                         sqlite3_exec(db,
                                      "PRAGMA user_version = 77; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
                                      " type TEXT NOT NULL, value); INSERT INTO prefs VALUES ('Other', 'int', 1)",
                                      nullptr, nullptr, nullptr);
                       },
                       true},
        ForeignWalCase{"AnotherProgramsDatabase",
                       [](sqlite3* db) {
                         sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES"
                                          " ('Other', 1)", nullptr, nullptr, nullptr);
                       },
                       true},
        ForeignWalCase{"PagesOfAnotherSize",
                       [](sqlite3* db) {
                         sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA page_size=1024; VACUUM;"
                                          " PRAGMA journal_mode=WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1)",
                                      nullptr, nullptr, nullptr);
                       },
                       true},
        ForeignWalCase{"ALogWithoutItsDatabase",
                       [](sqlite3* db) {
                         sqlite3_exec(db, "CREATE TABLE t (x); INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr);
                       },
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// A file written before stores carried an id, with its own log left by a killed run: the log is
// this file's and is replayed.
TEST_F(PrefStoreTest, TheOwnLogOfAFileWithoutAnIdIsReplayed) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE prefs (key TEXT PRIMARY"
                         " KEY NOT NULL, type TEXT NOT NULL, value); INSERT INTO prefs VALUES ('Coins', 'int', 1500)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
  sqlite3_close(db);
  ASSERT_GT(fs::file_size(file().string() + "-wal"), 32u);

  {
    PrefStore store(file());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.GetInt("Coins"), 1500);
  }
  EXPECT_EQ(CommittedInt("Coins"), 1500);
  EXPECT_TRUE(errors_.empty()) << errors_[0];
}

}  // namespace
