// The sandbox games service's files: reports wait in the outbox under their keys and are applied
// once, whatever the game's stops in between; saved games keep the most recent version; damaged
// files are set aside and read as empty.

#include "platform/games_cloud.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using platform::GamesCloud;
using platform::GamesReport;
using platform::GamesReportKind;

// The first id is a leaderboard's and the other two are achievements'. All three begin with
// "CgkI", the prefix a test below searches the error lines for.
const std::string kDistance = "CgkIqv7B2hYQAhA001";
const std::string kWheelie = "CgkIqv7B2hYQAhB003";
const std::string kHundred = "CgkIqv7B2hYQAhB002";

// The folder belongs to the fixture and outlives each GamesCloud, so building another one over the
// same folder plays the part of a restart.
class GamesCloudTest : public ::testing::Test {
 protected:
  GamesCloudTest() {
    catalogue.leaderboards = {{kDistance, "Level 1: longest ride"}};
    // The last number is the total of steps. Zero makes the wheelie achievement one that cannot be
    // raised in steps, while the other unlocks at 100.
    catalogue.achievements = {{kWheelie, "Five-second wheelie", 0}, {kHundred, "100 near passes", 100}};
    // The sink captures this fixture, so the destructor has to remove it before the list of errors
    // is destroyed.
    sink = engine::Log::AddSink([this](const engine::LogLine& line) {
      if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    });
  }
  ~GamesCloudTest() override {
    engine::Log::RemoveSink(sink);
    fs::remove_all(dir);
  }

  // The key is left empty because Keep assigns one; two reports kept in a row end up with
  // different keys.
  static GamesReport Score(std::int64_t score) {
    return {.key = "", .kind = GamesReportKind::Score, .id = kDistance, .score = score, .percent = 0.0};
  }
  // An increment carries its number of steps in the score field.
  static GamesReport Steps(const std::string& id, int steps) {
    return {.key = "", .kind = GamesReportKind::Increment, .id = id, .score = steps, .percent = 0.0};
  }
  fs::path Slot() const { return dir / GamesCloud::kFolder / "saves" / "GameName"; }
  // Writes a saved version as if an earlier run had left it. The file's name is its time in
  // milliseconds.
  void Drop(std::int64_t ms, const std::string& bytes) const {
    fs::create_directories(Slot());
    std::ofstream(Slot() / (std::to_string(ms) + ".save"), std::ios::binary) << bytes;
  }
  // Binary mode keeps the bytes exact, so a test can write back what it read.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir = testing_support::MakeTempDir("games-cloud");
  platform::GamesCatalogue catalogue;
  int sink = 0;
  std::vector<std::string> errors;
};

TEST_F(GamesCloudTest, ReportsWaitInTheOutboxAcrossARestartAndAreAppliedOnce) {
  {
    GamesCloud cloud(dir);
    EXPECT_TRUE(cloud.Keep(Score(4200)));
    EXPECT_TRUE(cloud.Keep(Steps(kHundred, 7)));
    ASSERT_EQ(cloud.outbox().size(), 2u);
    EXPECT_NE(cloud.outbox()[0].key, cloud.outbox()[1].key);
  }
  GamesCloud reopened(dir);
  ASSERT_EQ(reopened.outbox().size(), 2u);
  // A report in the outbox does not count yet: the record stays empty until Deliver applies it.
  EXPECT_FALSE(reopened.best(kDistance));
  EXPECT_EQ(reopened.Deliver(catalogue), 2);
  EXPECT_TRUE(reopened.outbox().empty());
  EXPECT_EQ(reopened.best(kDistance), 4200);
  ASSERT_NE(reopened.achievement(kHundred), nullptr);
  EXPECT_EQ(reopened.achievement(kHundred)->steps, 7);
  EXPECT_EQ(reopened.Deliver(catalogue), 0);
  // A fresh instance reads the total from disk, so Deliver must have written it and not only kept
  // it in memory.
  EXPECT_EQ(GamesCloud(dir).achievement(kHundred)->steps, 7);
}

TEST_F(GamesCloudTest, AStopBetweenTheServicesWriteAndTheOutboxsRepeatsNothing) {
  {
    GamesCloud cloud(dir);
    cloud.Keep(Steps(kHundred, 30));
  }
  const fs::path outbox = dir / GamesCloud::kFolder / "outbox.json";
  const std::string waiting = Read(outbox);
  // The temporary applies the 30 steps and empties the outbox, and it is gone by the end of the
  // statement, before the old outbox is put back.
  GamesCloud(dir).Deliver(catalogue);
  // As if the game stopped after the service had applied the report but before the outbox emptied.
  std::ofstream(outbox, std::ios::binary | std::ios::trunc) << waiting;
  GamesCloud again(dir);
  ASSERT_EQ(again.outbox().size(), 1u);
  // The restored report has a key the service has already applied, so it leaves the outbox without
  // counting: the total stays at 30, not 60. The later report gets a new key and brings it to 35.
  EXPECT_EQ(again.Deliver(catalogue), 0);
  EXPECT_TRUE(again.outbox().empty());
  EXPECT_EQ(again.achievement(kHundred)->steps, 30);
  // New reports from the same device still count.
  again.Keep(Steps(kHundred, 5));
  EXPECT_EQ(again.Deliver(catalogue), 1);
  EXPECT_EQ(again.achievement(kHundred)->steps, 35);
}

TEST_F(GamesCloudTest, RecordsFollowTheServicesRules) {
  GamesCloud cloud(dir);
  for (std::int64_t score : {900, 4200, 1300}) cloud.Keep(Score(score));
  cloud.Keep(Steps(kHundred, 60));
  // The second 60 would make 120, but the total stops at 100, and reaching it unlocks the
  // achievement.
  cloud.Keep(Steps(kHundred, 60));
  cloud.Keep(Steps(kWheelie, 3));  // not incremental
  cloud.Keep({.key = "", .kind = GamesReportKind::Progress, .id = kWheelie, .score = 0, .percent = 100.0});
  cloud.Keep({.key = "", .kind = GamesReportKind::Score, .id = "CgkIqv7B2hYQAhA999", .score = 5, .percent = 0.0});
  cloud.Deliver(catalogue);
  EXPECT_EQ(cloud.best(kDistance), 4200);  // the best, not the last
  EXPECT_FALSE(cloud.best("CgkIqv7B2hYQAhA999"));
  EXPECT_EQ(cloud.achievement(kHundred)->steps, 100);  // capped at its total
  EXPECT_TRUE(cloud.achievement(kHundred)->unlocked);
  EXPECT_TRUE(cloud.achievement(kWheelie)->unlocked);
  // One error for the steps sent to the wheelie achievement and one for the leaderboard the
  // catalogue does not list. The other reports are applied in spite of them.
  EXPECT_EQ(errors.size(), 2u);
  for (const std::string& line : errors) EXPECT_EQ(line.find("CgkI"), std::string::npos) << line;
}

TEST_F(GamesCloudTest, OpeningKeepsTheMostRecentlySavedVersion) {
  Drop(1700000000000, R"({"isRated":false})");
  // The newest version is neither the first nor the last written, so the order of creation cannot
  // pick it by luck.
  Drop(1700000005000, R"({"isRated":true})");
  Drop(1699999999000, R"({"isRated":false})");
  GamesCloud cloud(dir);
  platform::SavedGameVersion version;
  ASSERT_TRUE(cloud.OpenSlot("GameName", version));
  EXPECT_EQ(version.modifiedMs, 1700000005000);
  std::string bytes;
  ASSERT_TRUE(cloud.ReadSlot(version, bytes));
  EXPECT_EQ(bytes, R"({"isRated":true})");
  // Opening also deletes the older versions, leaving one file of the three.
  EXPECT_EQ(std::distance(fs::directory_iterator(Slot()), fs::directory_iterator()), 1);

  ASSERT_TRUE(cloud.CommitSlot(version, R"({"isRated":false})"));
  // CommitSlot updates the version it is given, and the new time must be later than the old one,
  // or the next opening could prefer the old save.
  EXPECT_GT(version.modifiedMs, 1700000005000);
  platform::SavedGameVersion reopened;
  ASSERT_TRUE(GamesCloud(dir).OpenSlot("GameName", reopened));
  EXPECT_EQ(reopened.modifiedMs, version.modifiedMs);
}

TEST_F(GamesCloudTest, ASlotNeverSavedReadsEmptyAndOnlyPlainNamesAreSlots) {
  GamesCloud cloud(dir);
  platform::SavedGameVersion version;
  ASSERT_TRUE(cloud.OpenSlot("GameName", version));
  EXPECT_EQ(version.modifiedMs, 0);
  // Filled beforehand to show that reading an unsaved slot, whose time is 0, succeeds and clears
  // the string.
  std::string bytes = "left over";
  EXPECT_TRUE(cloud.ReadSlot(version, bytes));
  EXPECT_TRUE(bytes.empty());
  // A slot's name becomes a folder's name, so separators, dots that climb out of the folder,
  // spaces, a trailing newline and an empty name are all refused.
  for (const char* name : {"", "../GameName", "Game/Name", "Game Name", "..", "GameName\n"}) {
    EXPECT_FALSE(cloud.OpenSlot(name, version)) << name;
  }
  EXPECT_FALSE(fs::exists(dir / "GameName"));
}

TEST_F(GamesCloudTest, DamagedFilesAreSetAsideAndReadAsEmpty) {
  const fs::path folder = dir / GamesCloud::kFolder;
  fs::create_directories(folder);
  // The text breaks off in the middle of a value, like a write that was cut short. Each of the
  // three files costs one error and is kept under a ".damaged" name.
  for (const char* name : {"outbox.json", "service.json", "profile.json"}) {
    std::ofstream(folder / name, std::ios::binary) << "{\"reports\": [tor";
  }
  GamesCloud cloud(dir);
  EXPECT_TRUE(cloud.outbox().empty());
  EXPECT_FALSE(cloud.accepted());
  EXPECT_EQ(errors.size(), 3u);
  for (const char* name : {"outbox.json", "service.json", "profile.json"}) {
    EXPECT_TRUE(fs::exists(folder / (std::string(name) + ".damaged"))) << name;
  }
  // The service must work again straight after the damage: a new report is kept, applied and found
  // by the next instance.
  EXPECT_TRUE(cloud.Keep(Score(10)));
  EXPECT_EQ(cloud.Deliver(catalogue), 1);
  EXPECT_EQ(GamesCloud(dir).best(kDistance), 10);
}

}  // namespace
