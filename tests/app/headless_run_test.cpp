// The game binary run headless, as QA and CI run it: frames, report, and data kept between runs.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

#include "support/test_world.h"

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// `args` after the game binary, or, `wrapped`, the whole command (the game under env).
RunResult RunGame(const std::string& args, bool wrapped = false) {
  RunResult r;
  const std::string cmd = (wrapped ? args : std::string(HT_GAME_BINARY) + " " + args) + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str(), nullptr, false);
}

struct HeadlessRun : ::testing::Test {
  std::filesystem::path dir = testing_support::MakeTempDir("ht-run");
  ~HeadlessRun() override { std::filesystem::remove_all(dir); }
  std::string data() const { return "--data-dir " + (dir / "data").string(); }
  std::string report() const { return (dir / "r.json").string(); }
};

TEST_F(HeadlessRun, ReportsFramesScenesAndFrameTimes) {
  RunResult r = RunGame("--headless --frames 120 --log-level error " + data() + " --report " + report());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  nlohmann::json j = ReadJson(report());
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["frames"], 120);
  // The scenes of the game's own start, whichever they are, in order.
  ASSERT_TRUE(j["scenes"].is_array());
  ASSERT_FALSE(j["scenes"].empty());
  for (const auto& scene : j["scenes"]) EXPECT_TRUE(scene.is_string());
  EXPECT_TRUE(j["prefs"].is_object());
  for (const char* k : {"median", "p99", "max"}) EXPECT_TRUE(j["frame_ms"][k].is_number()) << k;
  EXPECT_LE(j["frame_ms"]["median"].get<double>(), j["frame_ms"]["max"].get<double>());
  // Headless frames are never paced, so their work is their whole wall time.
  for (const char* k : {"median", "p99", "max"}) {
    ASSERT_TRUE(j["work_ms"][k].is_number()) << k;
    EXPECT_DOUBLE_EQ(j["work_ms"][k].get<double>(), j["frame_ms"][k].get<double>()) << k;
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.db"));
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "highway-throttle.log"));
}

TEST_F(HeadlessRun, ASecondRunSeesWhatTheFirstSaved) {
  RunResult first = RunGame("--headless --frames 5 --log-level error " + data() +
                            " --set-pref Coins=int:1207 --set-pref FXVolume=float:0.7 --set-pref Name=string:Rider");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  RunResult second = RunGame("--headless --frames 5 --log-level error " + data() + " --report " + report());
  ASSERT_EQ(second.exitCode, 0) << second.output;
  nlohmann::json prefs = ReadJson(report())["prefs"];
  EXPECT_EQ(prefs["Coins"], 1207);
  EXPECT_EQ(prefs["FXVolume"].get<double>(), 0.7);  // written as the float's shortest text
  EXPECT_EQ(prefs["Name"], "Rider");
}

TEST_F(HeadlessRun, ADemoRideReportsWhatHappenedOnTheRoad) {
  RunResult r = RunGame("--headless --demo --frames 1800 --seed 3 --log-level error " + data() +
                        " --set-pref Coins=int:0 --report " + report());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Ride on autopilot:"), std::string::npos) << r.output;
  nlohmann::json j = ReadJson(report());
  EXPECT_EQ(j["scenes"][0], "SampleScene") << "the framework starts first";
  EXPECT_EQ(j["scenes"][1], "Level1") << "a demo with no scene asked for rides";
  for (const char* k : {"near_passes", "crashes", "revives", "coins_earned", "vehicles_spawned"}) {
    ASSERT_TRUE(j[k].is_number_integer()) << k;
    EXPECT_GE(j[k].get<long long>(), 0) << k;
  }
  // Every coin of this ride came from the road: the stored balance started at nothing.
  EXPECT_EQ(j["coins_earned"], j["prefs"]["Coins"]);
  EXPECT_GT(j["vehicles_spawned"].get<int>(), 0);
  // Thirty seconds of riding: well down the road, never faster than the top speed allows.
  const double distance = j["distance"].get<double>(), top = j["top_speed"].get<double>();
  EXPECT_GT(top, 43.0);
  EXPECT_GT(distance, 30.0 * 43.0 * 0.5);
  EXPECT_LE(distance, 30.0 * top + 1.0);
}

// Without a display, make play's headless ride is the path asked for: one information line says
// so, nothing reads as an error, and no sound device (nor a video driver) complains on the terminal.
// A plain start without a display still says, as an error, that the player gets no window.
TEST_F(HeadlessRun, NoDisplayIsOneLineAndOnlyAnErrorWhenAWindowWasWanted) {
  struct Case {
    const char* args;
    const char* line;
    bool error;
  };
  const Case cases[] = {
      {"--demo-without-window --frames 30",
       "[info] No game window (there is no display to open it on): a headless ride", false},
      {"--frames 30", "[error] No game window: there is no display to open it on; the game runs headless", true},
  };
  for (const Case& c : cases) {
    RunResult r = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(HT_GAME_BINARY) + " " +
                              c.args + " --offline " + data(),
                          /*wrapped=*/true);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    size_t said = 0;
    for (size_t at = r.output.find("No game window"); at != std::string::npos;
         at = r.output.find("No game window", at + 1))
      ++said;
    EXPECT_EQ(said, 1u) << r.output;
    EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[error]") != std::string::npos, c.error) << r.output;
    for (const char* noise : {"ALSA lib", "AL lib", "XDG_RUNTIME_DIR", "Sound is on"}) {
      EXPECT_EQ(r.output.find(noise), std::string::npos) << noise << "\n" << r.output;
    }
  }
}

// Bytes that are not UTF-8 reach the store from the command line or a file edited by hand.
TEST_F(HeadlessRun, AReportOfPrefsThatAreNotUtf8IsStillJson) {
  RunResult first = RunGame("--headless --frames 2 --log-level error " + data() +
                            " --set-pref 'Bad\xff=string:v\xc3' --set-pref 'Name=string:\xfe\xed'");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    RunResult r = RunGame("--headless --frames 2 --log-level error " + data() + " --report " + report());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    nlohmann::json prefs = ReadJson(report())["prefs"];
    EXPECT_EQ(prefs["Bad\xef\xbf\xbd"], "v\xef\xbf\xbd");
    EXPECT_EQ(prefs["Name"], "\xef\xbf\xbd\xef\xbf\xbd");
  }
}

TEST_F(HeadlessRun, UsageErrorsExitWithTwo) {
  EXPECT_EQ(RunGame("--frames many").exitCode, 2);
  RunResult unknownScene = RunGame("--headless --frames 1 " + data() + " --scene Nowhere");
  EXPECT_EQ(unknownScene.exitCode, 2);
  EXPECT_NE(unknownScene.output.find("Nowhere"), std::string::npos);
  for (const char* bad : {"--ops-url ftp://x", "--ops-url http://host/path", "--scene BaseScene", "--scene SampleScene"}) {
    RunResult r = RunGame(std::string("--headless --frames 1 ") + data() + " " + bad);
    EXPECT_EQ(r.exitCode, 2) << bad;
  }
  for (const char* bad : {"Vol=float:1e39", "Vol=float:-1e39", "Vol=float:inf"}) {
    RunResult r = RunGame("--headless --frames 1 " + data() + " --set-pref " + bad);
    EXPECT_EQ(r.exitCode, 2) << bad;
  }
  RunResult help = RunGame("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--set-pref"), std::string::npos);
}

}  // namespace
