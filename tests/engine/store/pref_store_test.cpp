/*
 * Runs PrefStore against a real database file, and PlayerPrefs as the static front to whichever
 * store is bound. Changes stay in memory until Save, a Tick past the delay or the store's
 * destruction commits them, so the tests compare a live store with what a second open of the same
 * file finds. Typed values go in through Set and are compared by bits, while separate sqlite3
 * connections act as another program that holds a lock or inserts odd rows. The error lines the
 * fixture collects are checked along with the values.
 */
#include "engine/store/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "pref_store_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using engine::PrefStore;
using engine::PrefValue;
using store_testing::PrefStoreTest;
using store_testing::ReadBytes;
using store_testing::WriteBytes;

// The variant holds one alternative, so at most one of the three setters runs, and the value is
// stored under its exact type with no conversion.
void Set(PrefStore& store, const std::string& key, const PrefValue& value) {
  if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
  if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// emplace ignores a key it already has, so a key listed twice would make the map smaller than the
// list it came from.
std::map<std::string, PrefValue> AsMap(const PrefStore& store) {
  std::map<std::string, PrefValue> map;
  for (const auto& e : store.Entries()) map.emplace(e.key, e.value);
  return map;
}

// Type and bits, so 0 and -0 differ and a NaN matches itself.
bool SameBits(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) {
    // The index check above guarantees that b holds a float too, so std::get cannot throw.
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

// Runs SQL on the file through a connection of its own, as another program would.
void RawExec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // ASSERT leaves only this helper, not the calling test, which carries on with its next
  // statement.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(PrefStoreTest, EveryTypeRoundTripsWithDefaultsForMissingKeys) {
  {
    PrefStore store(file());
    EXPECT_EQ(store.GetInt("coins"), 0);
    EXPECT_EQ(store.GetInt("coins", 250), 250);
    EXPECT_EQ(store.GetFloat("volume"), 0.0f);
    EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("rider"), "");
    EXPECT_EQ(store.GetString("rider", "Guest"), "Guest");
    // Asking with a default does not store that default, so the key is still missing after the
    // lookups above.
    EXPECT_FALSE(store.HasKey("coins"));

    store.SetInt("coins", 1200);
    store.SetFloat("volume", 0.7f);
    store.SetString("rider", "Ana");
    store.Save();
  }
  // The defaults passed below differ from the stored values, so a lost entry cannot pass for one
  // that was read back.
  PrefStore reopened(file());
  EXPECT_TRUE(reopened.HasKey("coins"));
  EXPECT_EQ(reopened.GetInt("coins", 250), 1200);
  EXPECT_EQ(reopened.GetFloat("volume", 0.5f), 0.7f);
  EXPECT_EQ(reopened.GetString("rider", "Guest"), "Ana");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefStoreTest, EdgeValuesComeBackBitForBitAfterReopening) {
  // The hex patterns name floats that literals cannot: 0x007fffff has a zero exponent and a full
  // mantissa, and 0xffc01234 is a negative quiet NaN with 0x1234 in its low bits. The string with
  // a zero byte needs its length of 3, or it would end at "a". The quoted key would break any SQL
  // built by joining strings, and the empty key is a legal one.
  const std::vector<std::pair<std::string, PrefValue>> cases = {
      {"int min", INT32_MIN},
      {"int max", INT32_MAX},
      {"int minus one", -1},
      {"float 0.7", 0.7f},
      {"float minus zero", -0.0f},
      {"float smallest denormal", std::numeric_limits<float>::denorm_min()},
      {"float largest denormal", std::bit_cast<float>(0x007fffffu)},
      {"float smallest normal", FLT_MIN},
      {"float max", FLT_MAX},
      {"float lowest", -FLT_MAX},
      {"float infinity", std::numeric_limits<float>::infinity()},
      {"float minus infinity", -std::numeric_limits<float>::infinity()},
      {"float nan", std::numeric_limits<float>::quiet_NaN()},
      {"float nan with payload", std::bit_cast<float>(0xffc01234u)},
      {"string empty", std::string()},
      {"string utf-8", std::string("Señor Ñandú — 🏍")},
      {"string with a zero byte", std::string("a\0b", 3)},
      {"string long", std::string(100000, 'x')},
      {"key'); DROP TABLE prefs; --", 1},
      {"", std::string("empty key")},
  };
  {
    PrefStore store(file());
    for (const auto& [key, value] : cases) Set(store, key, value);
    store.Save();
  }
  const auto stored = AsMap(PrefStore(file()));
  // Equal sizes rule out extra entries; the loop then finds each expected one.
  EXPECT_EQ(stored.size(), cases.size());
  for (const auto& [key, value] : cases) {
    auto it = stored.find(key);
    ASSERT_NE(it, stored.end()) << key;
    EXPECT_TRUE(SameBits(it->second, value)) << key;
  }
  EXPECT_TRUE(std::isnan(PrefStore(file()).GetFloat("float nan")));
}

TEST_F(PrefStoreTest, ReadingAnotherTypeGivesTheDefaultAndWritingAnotherTypeReplaces) {
  struct Case {
    PrefValue stored;
    int asInt;
    float asFloat;
    std::string asString;
  };
  // Each row has one column with the stored value and two with the defaults passed below. An int 5
  // read as a float gives -7.5, not 5.0.
  const Case cases[] = {
      {5, 5, -7.5f, "none"},
      {2.5f, -7, 2.5f, "none"},
      {std::string("five"), -7, -7.5f, "five"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stored type " << c.stored.index());
    // Every pass opens the same file, so from the second on "k" already holds the previous pass's
    // type, committed when that store was destroyed, and is overwritten with a new one.
    PrefStore store(file());
    Set(store, "k", c.stored);
    EXPECT_EQ(store.GetInt("k", -7), c.asInt);
    EXPECT_EQ(store.GetFloat("k", -7.5f), c.asFloat);
    EXPECT_EQ(store.GetString("k", "none"), c.asString);
  }
  {
    PrefStore store(file());
    store.SetInt("k", 5);
    store.SetString("k", "x");
    store.Save();
  }
  PrefStore reopened(file());
  EXPECT_EQ(reopened.GetInt("k", -7), -7);
  EXPECT_EQ(reopened.GetString("k"), "x");
  // The string took the int's place under the same key; one entry remains, not one for each type.
  ASSERT_EQ(reopened.Entries().size(), 1u);
}

TEST_F(PrefStoreTest, DeletesReachTheFileOnlyWithSave) {
  {
    PrefStore store(file());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    store.Save();
    // Deleting a key that is not there changes nothing, so it must not leave the store waiting for
    // a commit.
    store.DeleteKey("missing");
    EXPECT_FALSE(store.HasUnsavedChanges());

    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 9), 9);
    EXPECT_TRUE(store.HasUnsavedChanges());
    // A second open still finds 1, because the delete is known only to the first store so far.
    EXPECT_EQ(CommittedInt("a"), 1);
  }
  {
    PrefStore store(file());
    // The first store never called Save after the delete; its destruction committed it.
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    store.DeleteAll();
    // Set after DeleteAll and before the commit, "d" must survive the clearing when both land in
    // the same Save.
    store.SetInt("d", 4);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(CommittedInt("b"), 2);
    store.Save();
  }
  const auto stored = AsMap(PrefStore(file()));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_TRUE(SameBits(stored.at("d"), 4));
}

TEST_F(PrefStoreTest, PendingWritesAreReadBackAndListedBeforeSave) {
  PrefStore store(file());
  store.SetString("b", "Viper");
  store.SetInt("a", 3);
  store.SetFloat("c", 0.25f);
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(store.GetString("b"), "Viper");
  EXPECT_EQ(CommittedInt("a"), -1);

  // The keys were set in the order b, a, c and come back sorted.
  const auto entries = store.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_TRUE(SameBits(entries[0].value, 3));
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_TRUE(SameBits(entries[1].value, std::string("Viper")));
  EXPECT_EQ(entries[2].key, "c");
  EXPECT_TRUE(SameBits(entries[2].value, 0.25f));

  store.Save();
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(CommittedInt("a"), 3);
}

TEST_F(PrefStoreTest, WritingTheStoredValueAgainIsNoChange) {
  PrefStore store(file());
  store.SetInt("coins", 5);
  store.SetFloat("volume", 0.0f);
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store.SetString("rider", "Ana");
  store.Save();

  store.SetInt("coins", 5);
  // A NaN never equals itself, so comparing with == would see a change here. The bits are the
  // same, so there is none.
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store.SetString("rider", "Ana");
  EXPECT_FALSE(store.HasUnsavedChanges());

  // The reverse case: 0 and -0 are equal under == but differ in the sign bit, so this is a change
  // to be saved.
  store.SetFloat("volume", -0.0f);
  EXPECT_TRUE(store.HasUnsavedChanges());
}

TEST_F(PrefStoreTest, TickCommitsOnceTheOldestChangeHasWaitedTheDelay) {
  PrefStore store(file());
  // Nothing is pending yet, so this tick must not start the wait. Counted from 5, the commit would
  // be due before the check just short of 10 plus the delay, and that check would fail.
  store.Tick(5.0);
  store.SetInt("coins", 10);
  store.Tick(10.0);
  store.SetInt("gems", 2);  // a later change does not push the commit back
  store.Tick(10.0 + PrefStore::kAutoSaveDelay - 0.1);
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(CommittedInt("coins"), -1);

  // Having waited exactly the delay is enough; the limit is inclusive.
  store.Tick(10.0 + PrefStore::kAutoSaveDelay);
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(CommittedInt("coins"), 10);
  EXPECT_EQ(CommittedInt("gems"), 2);

  // The next change waits its own delay, counted from the first frame that sees it.
  store.SetInt("coins", 11);
  store.Tick(30.0);
  store.Tick(30.0 + PrefStore::kAutoSaveDelay - 0.1);
  EXPECT_EQ(CommittedInt("coins"), 10);
  store.Tick(30.0 + PrefStore::kAutoSaveDelay);
  EXPECT_EQ(CommittedInt("coins"), 11);
}

TEST_F(PrefStoreTest, AFailedSaveKeepsTheChangesForTheNextTry) {
  sqlite3* other = nullptr;
  PrefStore store(file());
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything. The store is
  // opened before that, so only its saves meet the lock.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  store.SetInt("coins", 5);
  store.Save();
  // The second failure in a row adds no second error line.
  store.Save();
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(store.GetInt("coins"), 5);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("Could not save preferences"), std::string::npos) << errors_[0];

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // With the lock gone the same store commits the change it kept; nothing is set again.
  store.Save();
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(CommittedInt("coins"), 5);
}

// A child process writes, saves, writes more and is killed before it can save again.
TEST_F(PrefStoreTest, AKilledProcessKeepsWhatItSavedAndLosesTheRest) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    // The store is opened after the fork because an SQLite connection must not be carried into a
    // child process.
    PrefStore store(file());
    store.SetInt("coins", 1500);
    store.SetFloat("volume", 0.7f);
    store.SetString("bike", "Viper");
    store.Save();
    store.SetInt("coins", 9999);
    store.SetInt("unsaved", 1);
    store.DeleteKey("bike");
    // The byte tells the parent that every call above has returned, so the kill cannot come too
    // early. _exit runs no destructors, so the pending changes are not committed on that path
    // either.
    if (write(ready[1], "s", 1) != 1) _exit(1);
    // Leaving this block would destroy the store, which commits, and let the child run on into the
    // parent's part of the test.
    for (;;) pause();
  }
  // With the parent's copy of the write end closed, read returns 0 if the child dies early instead
  // of blocking for good.
  close(ready[1]);
  char signal = 0;
  const ssize_t got = read(ready[0], &signal, 1);
  close(ready[0]);
  // The child is killed and reaped before the first ASSERT, so a failed check leaves no process
  // behind.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(got, 1);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  PrefStore store(file());
  EXPECT_EQ(store.GetInt("coins"), 1500);
  EXPECT_EQ(store.GetFloat("volume"), 0.7f);
  EXPECT_EQ(store.GetString("bike"), "Viper");
  EXPECT_FALSE(store.HasKey("unsaved"));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefStoreTest, RowsThisStoreDidNotWriteAreSkippedWithOneErrorLine) {
  {
    PrefStore store(file());
    store.SetInt("coins", 5);
  }
  // Five rows, each wrong in its own way: an unknown type, 5000000000 where an int ends at
  // 2147483647, text as a float, a number as a string, and -1 as a float. "coins" has to load in
  // spite of them.
  RawExec(file(),
          "INSERT INTO prefs VALUES ('flag', 'bool', 1), ('huge', 'int', 5000000000),"
          " ('ratio', 'float', 'half'), ('name', 'string', 12), ('bits', 'float', -1)");

  PrefStore store(file());
  EXPECT_EQ(store.GetInt("coins"), 5);
  EXPECT_EQ(store.Entries().size(), 1u);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("skipped 5"), std::string::npos) << errors_[0];
}

TEST_F(PrefStoreTest, AFolderThatCannotBeWrittenLeavesAStoreInMemory) {
  const fs::path notAFolder = dir_ / "not-a-folder";
  WriteBytes(notAFolder, "a file");
  // The parent of this path is a regular file, so no database can be created below it.
  PrefStore store(notAFolder / "prefs.db");
  EXPECT_FALSE(store.isPersistent());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("Could not open the preferences file"), std::string::npos) << errors_[0];

  store.SetInt("coins", 3);
  store.Save();
  store.Tick(100.0);
  EXPECT_EQ(store.GetInt("coins"), 3);
  // In memory there is nothing to commit to, yet the changes do not stay marked as unsaved, and
  // neither Save nor Tick logs another line.
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(ReadBytes(notAFolder), "a file");
}

TEST_F(PrefStoreTest, PlayerPrefsReachesTheBoundStoreOnly) {
  PlayerPrefs::Bind(nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.5f), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("rider", "Guest"), "Guest");
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  PlayerPrefs::SetInt("coins", 1);
  PlayerPrefs::SetFloat("volume", 1.0f);
  PlayerPrefs::SetString("rider", "Ana");
  PlayerPrefs::DeleteKey("coins");
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  // Six calls were dropped but one line was logged, naming the first of them. The reads above log
  // nothing.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("SetInt 'coins'"), std::string::npos) << errors_[0];

  PrefStore store(file());
  PlayerPrefs::Bind(&store);
  PlayerPrefs::SetInt("coins", 40);
  PlayerPrefs::SetFloat("volume", 0.8f);
  PlayerPrefs::SetString("rider", "Ana");
  EXPECT_EQ(store.GetInt("coins"), 40);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.8f);
  EXPECT_EQ(PlayerPrefs::GetString("rider"), "Ana");
  PlayerPrefs::Save();
  EXPECT_FALSE(store.HasUnsavedChanges());
  PlayerPrefs::DeleteKey("coins");
  EXPECT_FALSE(store.HasKey("coins"));
  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(store.Entries().empty());

  PlayerPrefs::Bind(nullptr);
  // Unbinding only cuts the link: the store itself still works and keeps its values, while
  // PlayerPrefs goes back to defaults and dropped writes.
  store.SetInt("coins", 40);
  EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
  PlayerPrefs::SetInt("coins", 2);
  EXPECT_EQ(store.GetInt("coins"), 40);
  EXPECT_EQ(errors_.size(), 2u);  // each unbound stretch logs its first dropped write
}

}  // namespace
