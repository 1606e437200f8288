// The games sandbox's settings file: good values are taken, a bad value falls back to its default
// alone, and a damaged file gives the defaults, each with one error line.

#include "platform/games_sandbox_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/test_world.h"

namespace {

using platform::GamesSandboxSettings;

// Each case holds the raw text of a settings file, the settings Load must return for it and the
// number of error lines it must log. The test writes the text to a fresh folder, loads it with a
// log sink in place and compares both results. The name only labels the case in the test output.
struct SettingsCase {
  const char* name;
  const char* file;
  GamesSandboxSettings expected;
  size_t errors;
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

// Starts from the defaults, so a case spells out just the fields that should differ from them. The
// plain function pointer accepts only lambdas without captures.
GamesSandboxSettings With(void (*change)(GamesSandboxSettings&)) {
  GamesSandboxSettings settings;
  change(settings);
  return settings;
}

class GamesSandboxSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(GamesSandboxSettingsTest, ReadsWhatItCanAndSaysWhatItRefused) {
  const std::filesystem::path dir = testing_support::MakeTempDir("games-settings");
  // The temporary stream is closed at the end of this statement, so the whole text is on disk
  // before Load reads it.
  std::ofstream(dir / GamesSandboxSettings::kFileName, std::ios::binary) << GetParam().file;
  std::vector<std::string> errors;
  // The sink holds a reference to the local errors vector, so it has to be removed before the test
  // returns.
  const int sink = engine::Log::AddSink([&](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  });
  const GamesSandboxSettings read = GamesSandboxSettings::Load(dir);
  engine::Log::RemoveSink(sink);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(engine::ToJson(read), engine::ToJson(GetParam().expected));
  EXPECT_EQ(errors.size(), GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GamesSandboxSettingsTest,
    ::testing::Values(
        SettingsCase{"Scripted", R"({"signIn":"cancel","thread":"worker","savedGame":"read-fails","latencyMs":0})",
                     With([](GamesSandboxSettings& s) {
                       s.signIn = "cancel";
                       s.thread = "worker";
                       s.savedGame = "read-fails";
                       // Zero is a valid latency, while the -5 of the OutOfRange case is refused.
                       s.latencyMs = 0.0;
                     }),
                     0},
        SettingsCase{"UnknownWords", R"({"signIn":"maybe","thread":"gpu","savedGame":"lost"})", {}, 3},
        SettingsCase{"OutOfRange", R"({"latencyMs":-5,"screenSeconds":1e9,"playerName":"Ann"})",
                     With([](GamesSandboxSettings& s) { s.playerName = "Ann"; }), 2},
        SettingsCase{"NamesThatCannotBeShown", "{\"playerName\":\"\",\"failureMessage\":\"a\\nb\"}", {}, 2},
        SettingsCase{"NotJson", "{\"signIn\": ", {}, 1}, SettingsCase{"NotAnObject", "[1, 2]", {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
