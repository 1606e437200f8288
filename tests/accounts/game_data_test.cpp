// The game data record's two forms: JSON for the saved game, the binary file for the device.

#include "accounts/game_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/serial/nrbf_record.h"

namespace {

using accounts::GameData;
using accounts::GameDataFromJson;
using accounts::ReadGameDataFile;
using accounts::ToGameDataFile;

// The expected strings are exact, so key order, spacing and the default of a new record (not
// rated) are all fixed here. The games service tests compare saved files with the same compact
// text.
TEST(GameDataRecord, WritesJsonWithoutSpaces) {
  EXPECT_EQ(accounts::ToJson(GameData{}), R"({"isRated":false})");
  EXPECT_EQ(accounts::ToJson(GameData{true}), R"({"isRated":true})");
}

// A null value counts as an absent key and leaves the default, while keys match by exact case and
// only at the top level. In the fifth row "IsRated" and the nested "isRated" both say false, yet
// the result is true.
TEST(GameDataRecord, ReadsJsonKeepingDefaultsAndIgnoringUnknownKeys) {
  const struct {
    const char* text;
    bool isRated;
  } cases[] = {
      {R"({"isRated":true})", true},
      {R"({"isRated":false})", false},
      {R"({})", false},
      {R"({"isRated":null})", false},
      {R"({"coins":5,"isRated":true,"IsRated":false,"nested":{"isRated":false}})", true},
      {" {\n \"isRated\" : true\n} ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const std::optional<GameData> read = GameDataFromJson(c.text, &error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(read->isRated, c.isRated);
    EXPECT_TRUE(error.empty());
  }
}

// Each reason is looked for inside the message, so the reader may add detail around it. The rows
// cover three stages: text that does not parse, JSON that is not an object, and a value of the
// wrong type, where "true" and 1 are not converted.
TEST(GameDataRecord, RefusesJsonThatIsNotAGameDataObject) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "not valid JSON"},
      {R"({"isRated":tru})", "not valid JSON"},
      {R"({"isRated":true} x)", "not valid JSON"},
      {"true", "not a JSON object"},
      {R"([{"isRated":true}])", "not a JSON object"},
      {R"("{\"isRated\":true}")", "not a JSON object"},
      {R"({"isRated":"true"})", "isRated is not true or false"},
      {R"({"isRated":1})", "isRated is not true or false"},
      {R"({"isRated":{}})", "isRated is not true or false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(GameDataFromJson(c.text, &error).has_value());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(GameDataRecord, FileFormReadsBackAndRefusesOtherClasses) {
  for (const bool isRated : {false, true}) {
    const accounts::GameDataFileRead read = ReadGameDataFile(ToGameDataFile(GameData{isRated}));
    ASSERT_TRUE(read.gameData.has_value()) << read.error;
    EXPECT_EQ(read.gameData->isRated, isRated);
  }

  // The foreign record carries the same field with a valid value, so only its class name can be
  // the cause of the refusal.
  const accounts::GameDataFileRead foreign = ReadGameDataFile(engine::WriteNrbf({"PlayerData", {{"isRated", true}}}));
  EXPECT_FALSE(foreign.gameData.has_value());
  EXPECT_NE(foreign.error.find("not of class 'GameData'"), std::string::npos) << foreign.error;

  // The stream header is one type byte and four 32-bit integers, 1 + 4 * 4 = 17 bytes. It is kept,
  // and a null object and the end marker follow it in place of the record.
  const std::string nullObject = ToGameDataFile(GameData{}).substr(0, 17) + "\x0A\x0B";
  const accounts::GameDataFileRead null = ReadGameDataFile(nullObject);
  // A null object gives neither a record nor an error, so a caller cannot take an empty error to
  // mean that a record was read.
  EXPECT_FALSE(null.gameData.has_value());
  EXPECT_TRUE(null.error.empty()) << null.error;
}

}  // namespace
