// The game data record's owner: first launch, saves on going to the background, reloads, and what
// a damaged file or a failed save costs the player (nothing but one log line).

#include "accounts/game_data_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/serial/nrbf_record.h"
#include "framework/game_constants.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using accounts::GameData;
using accounts::GameDataHandler;
using engine::LogLevel;
using framework::GameConstants_Quorvex;
using testing_support::TestWorld;

// A missing file also reads as an empty string, so callers that must tell the two apart check for
// existence first.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unnamed stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives the tests a running engine with its own data folder. FileIsRated reads the flag from disk
// and not from the handler, so a test can compare what is saved with what is only in memory.
class GameDataHandlerTest : public ::testing::Test {
 protected:
  // The handler on the framework's object, as the start scene holds it.
  GameDataHandler* MakeHandler() {
    return engine::GameObject::Create("PluginManager")->AddComponent<GameDataHandler>();
  }

  fs::path File() const { return world_.dataDir() / "GameData.dat"; }

  // The flag the file holds; absent when there is no file or it is not a good record.
  std::optional<bool> FileIsRated() const {
    if (!fs::exists(File())) return std::nullopt;
    const accounts::GameDataFileRead read = accounts::ReadGameDataFile(ReadBytes(File()));
    // A damaged record gives the same answer as no file; tests that care about the difference also
    // look at the log or the files.
    if (!read.gameData) return std::nullopt;
    return read.gameData->isRated;
  }

  std::vector<std::string> Lines(LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& line : world_.logs()) {
      if (line.level == level) texts.push_back(line.text);
    }
    return texts;
  }

  // RestartEngine keeps the data folder, which is how the tests below play a second launch over
  // the same file.
  TestWorld world_;
};

TEST_F(GameDataHandlerTest, LivesInTheDataFolderOfTheRunningEngine) {
  EXPECT_EQ(GameConstants_Quorvex::LocalGameDataPath(), File().string());
  MakeHandler()->NoInternetLoadGameData();
  GameDataHandler::Instance->GameData->isRated = true;
  GameDataHandler::Instance->CheckInItSave();

  // A later engine over another folder neither reads nor writes the first one's file.
  world_.StopEngine();
  // world_ is stopped but still alive, so its folder can be read at the end: FileIsRated looks
  // there, not in the folder of other.
  TestWorld other;
  EXPECT_EQ(GameConstants_Quorvex::LocalGameDataPath(), (other.dataDir() / "GameData.dat").string());
  MakeHandler()->NoInternetLoadGameData();
  EXPECT_FALSE(GameDataHandler::Instance->GameData->isRated);
  EXPECT_TRUE(fs::exists(other.dataDir() / "GameData.dat"));
  // The first file still holds true although the second engine has just saved a record with false.
  EXPECT_EQ(FileIsRated(), true);
}

TEST_F(GameDataHandlerTest, FirstLaunchCreatesTheFileWithTheDefaults) {
  GameDataHandler* handler = MakeHandler();
  ASSERT_EQ(GameDataHandler::Instance.get(), handler);
  // Creating the handler loads nothing; the record appears only with the load call below.
  EXPECT_FALSE(handler->GameData.has_value());
  EXPECT_EQ(handler->getLocalGameData(File().string()), "");

  handler->NoInternetLoadGameData();
  ASSERT_TRUE(handler->GameData.has_value());
  EXPECT_FALSE(handler->GameData->isRated);
  EXPECT_EQ(FileIsRated(), false);
  EXPECT_EQ(handler->getLocalGameData(File().string()), R"({"isRated":false})");
  EXPECT_TRUE(Lines(LogLevel::Error).empty());
  // Saving goes through a .tmp file, which must be gone once the save is complete.
  EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
}

// Follows the flag through one launch and into the next, comparing memory with the file after each
// step, to pin down that pausing is the moment of writing.
TEST_F(GameDataHandlerTest, ARatingSavedOnGoingToTheBackgroundIsReadByTheNextLaunch) {
  GameDataHandler* handler = MakeHandler();
  handler->NoInternetLoadGameData();
  handler->GameData->isRated = true;  // what the rate dialog does
  EXPECT_EQ(FileIsRated(), false);    // no write on every change

  world_.engine().NotifyPause(true);
  EXPECT_EQ(FileIsRated(), true);
  // Memory now differs from the file, so a write on resuming would show as false in the next
  // check.
  handler->GameData->isRated = false;
  world_.engine().NotifyPause(false);  // resuming writes nothing
  EXPECT_EQ(FileIsRated(), true);

  world_.RestartEngine();
  // The shared Instance must not outlive the engine that held its object.
  EXPECT_FALSE(GameDataHandler::Instance);
  GameDataHandler* next = MakeHandler();
  next->NoInternetLoadGameData();
  ASSERT_TRUE(next->GameData.has_value());
  EXPECT_TRUE(next->GameData->isRated);
  EXPECT_EQ(FileIsRated(), true);
  EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(GameDataHandlerTest, ASecondLoadTakesTheFilesCopyAndRewritesTheFile) {
  GameDataHandler* handler = MakeHandler();
  handler->NoInternetLoadGameData();
  handler->GameData->isRated = true;  // not saved: the second load drops it

  // Meanwhile the file is one another writer made, holding false.
  WriteBytes(File(), engine::WriteNrbf({"GameData", {{"isRated", false}}}, "Other Scripts, Version=2.0.0.0"));
  handler->NoInternetLoadGameData();
  ASSERT_TRUE(handler->GameData.has_value());
  EXPECT_FALSE(handler->GameData->isRated);

  // The flag is false both before and after the rewrite, so it cannot prove that one happened. The
  // library name can: the planted file names another library, and a rewritten one carries the
  // default.
  constexpr engine::NrbfMemberShape members[] = {{"isRated", engine::NrbfType::Boolean}};
  const engine::NrbfReadResult rewritten = engine::ReadNrbf(ReadBytes(File()), {"GameData", members});
  ASSERT_EQ(rewritten.kind, engine::NrbfReadResult::Kind::Object) << rewritten.error;
  EXPECT_EQ(rewritten.libraryName, engine::kNrbfDefaultLibrary);
  EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

// One kind of unusable file, with text that must appear in the error it causes.
struct DamagedCase {
  const char* name;
  std::string bytes;
  const char* reason;  // a part of the logged reason
};

// Each case plants one bad file and expects the same outcome: defaults in memory, a fresh good
// file, the bad bytes kept under .damaged, and a single error that names the file, the reason and
// the new name.
TEST_F(GameDataHandlerTest, ADamagedOrForeignFileIsSetAsideAndAFreshRecordSaved) {
  const std::string good = accounts::ToGameDataFile(GameData{true});
  // The cut file lacks just its last byte. The text case is the JSON form that getLocalGameData
  // returns, which is not accepted as file content. The huge file starts with a complete good
  // record, followed by 200 * 1024 = 204800 extra bytes, so a valid beginning does not save it.
  const DamagedCase cases[] = {
      {"an empty file", "", "truncated"},
      {"a file cut short", good.substr(0, good.size() - 1), "truncated"},
      {"another class", engine::WriteNrbf({"PlayerData", {{"isRated", true}}}), "not of class 'GameData'"},
      {"a flag of another type", engine::WriteNrbf({"GameData", {{"isRated", 1}}}), "wrong type"},
      {"text", R"({"isRated":true})", "serialization header"},
      {"a huge file", good + std::string(200 * 1024, 'x'), "larger than"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    world_.RestartEngine();
    // Clears the log so that the count of one error below belongs to this case alone.
    world_.ClearLogs();
    // Removes the previous case's copy, which could otherwise be mistaken for this one's.
    fs::remove(File().string() + ".damaged");
    WriteBytes(File(), c.bytes);

    GameDataHandler* handler = MakeHandler();
    handler->NoInternetLoadGameData();
    ASSERT_TRUE(handler->GameData.has_value());
    EXPECT_FALSE(handler->GameData->isRated);
    EXPECT_EQ(FileIsRated(), false);
    EXPECT_EQ(ReadBytes(File().string() + ".damaged"), c.bytes);

    const std::vector<std::string> errors = Lines(LogLevel::Error);
    // Stops here on a wrong count, since errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("set aside as GameData.dat.damaged"), std::string::npos) << errors[0];
  }
}

TEST_F(GameDataHandlerTest, AFileHoldingANullObjectIsReplacedWithoutComplaint) {
  // Keeps the first 17 bytes of a good file and replaces the rest with two bytes, giving a
  // readable file whose object is null. Unlike a damaged file, it is neither set aside nor logged.
  WriteBytes(File(), accounts::ToGameDataFile(GameData{}).substr(0, 17) + "\x0A\x0B");
  GameDataHandler* handler = MakeHandler();
  EXPECT_EQ(handler->getLocalGameData(File().string()), "");
  handler->NoInternetLoadGameData();
  ASSERT_TRUE(handler->GameData.has_value());
  EXPECT_EQ(FileIsRated(), false);
  EXPECT_FALSE(fs::exists(File().string() + ".damaged"));
  EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

// Until a record exists, all three ways to save must do nothing, even SetLocalData, which is
// handed a value to write.
TEST_F(GameDataHandlerTest, NothingIsSavedBeforeTheRecordExists) {
  GameDataHandler* handler = MakeHandler();
  handler->SetLocalData(File().string(), GameData{true});
  handler->CheckInItSave();
  world_.engine().NotifyPause(true);
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_FALSE(handler->GameData.has_value());

  handler->InitGameData();
  handler->SetLocalData(File().string(), GameData{true});  // the argument is what is written
  EXPECT_EQ(FileIsRated(), true);
  // SetLocalData wrote true to the file without changing the record in memory.
  EXPECT_FALSE(handler->GameData->isRated);
}

TEST_F(GameDataHandlerTest, AFailedSaveKeepsTheLastSavedFile) {
  GameDataHandler* handler = MakeHandler();
  handler->NoInternetLoadGameData();
  handler->GameData->isRated = true;
  const fs::path tmp = File().string() + ".tmp";
  // A directory under the temporary file's name makes opening that file for writing fail, so the
  // save breaks off before it touches GameData.dat.
  fs::create_directory(tmp);  // the temporary file cannot be made, as on a full disk

  world_.engine().NotifyPause(true);
  // Memory holds true, but the file keeps the false of the last good save.
  EXPECT_EQ(FileIsRated(), false);
  const std::vector<std::string> errors = Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Game data not saved"), std::string::npos) << errors[0];

  fs::remove(tmp);
  // Resuming first makes the next call a new pause; that save succeeds now that the name is free,
  // so an earlier failure does not block later ones.
  world_.engine().NotifyPause(false);
  world_.engine().NotifyPause(true);
  EXPECT_EQ(FileIsRated(), true);
}

TEST_F(GameDataHandlerTest, ASaveKilledHalfwayLeavesTheOldRecord) {
  GameDataHandler* handler = MakeHandler();
  handler->NoInternetLoadGameData();
  // A kill between writing the temporary file and renaming it leaves part of the new bytes there.
  const std::string newBytes = accounts::ToGameDataFile(GameData{true});
  // Half a record under the temporary name must not be taken for saved data: the next launch reads
  // the old false from GameData.dat without an error, and its first save replaces the leftover.
  WriteBytes(File().string() + ".tmp", newBytes.substr(0, newBytes.size() / 2));

  world_.RestartEngine();
  GameDataHandler* next = MakeHandler();
  next->NoInternetLoadGameData();
  ASSERT_TRUE(next->GameData.has_value());
  EXPECT_FALSE(next->GameData->isRated);
  EXPECT_TRUE(Lines(LogLevel::Error).empty());
  next->GameData->isRated = true;
  next->CheckInItSave();
  EXPECT_EQ(FileIsRated(), true);
  EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
}

// The flag set on the first handler is never saved, so finding it true at the end shows that the
// first handler's record was neither reloaded nor replaced.
TEST_F(GameDataHandlerTest, ASecondHandlerLeavesTheFirstInCharge) {
  GameDataHandler* first = MakeHandler();
  first->NoInternetLoadGameData();
  first->GameData->isRated = true;
  MakeHandler();
  // The object count below is taken after a step, by which time the second handler has gone.
  world_.Step();
  EXPECT_EQ(GameDataHandler::Instance.get(), first);
  EXPECT_TRUE(
      world_.HasLog("A second GameDataHandler was created; the first one keeps the game data", LogLevel::Error));
  EXPECT_EQ(engine::FindObjectsOfType<GameDataHandler>().size(), 1u);
  EXPECT_TRUE(GameDataHandler::Instance->GameData->isRated);

  engine::Destroy(first->gameObject());
  world_.Step();
  // With its owner destroyed, Instance tests as empty and no longer refers to the old handler.
  EXPECT_FALSE(GameDataHandler::Instance);
}

}  // namespace
