// The command line: what it accepts, and the clear refusals of what it does not.

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

#include "app/command_line.h"

using app::ParseCommandLine;

namespace {

TEST(CommandLine, ReadsEveryOption) {
  auto r = ParseCommandLine({"--headless", "--frames", "120", "--fixed-dt", "0.02", "--data-dir", "/tmp/d", "--seed",
                             "7", "--scene", "Level1", "--log-level", "error", "--set-pref", "Coins=int:1000",
                             "--set-pref", "FXVolume=float:0.7", "--set-pref", "Name=string:a=b:c", "--report",
                             "r.json"});
  // An empty error means the arguments were accepted. The options are read only after that, so a
  // refusal stops the test here with its message.
  ASSERT_EQ(r.error, "");
  const app::Options& o = r.options;
  EXPECT_TRUE(o.headless);
  // Without --render-scale the optional stays empty, so "not given" can be told apart from a scale
  // of 1.
  EXPECT_FALSE(o.renderScale);
  EXPECT_EQ(o.frames, 120);
  EXPECT_DOUBLE_EQ(o.fixedDt, 0.02);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.scene, "Level1");
  EXPECT_EQ(o.logLevel, "error");
  EXPECT_EQ(o.reportFile, "r.json");
  // The lines below index into prefs, so a wrong size has to end the test here. Preferences keep
  // the order of the command line.
  ASSERT_EQ(o.prefs.size(), 3u);
  EXPECT_EQ(std::get<int>(o.prefs[0].value), 1000);
  EXPECT_EQ(std::get<float>(o.prefs[1].value), 0.7f);
  EXPECT_EQ(o.prefs[2].key, "Name");
  // The key ends at the first "=" and the type at the first ":" after it. Later ones belong to the
  // text, so "Name=string:a=b:c" gives "a=b:c".
  EXPECT_EQ(std::get<std::string>(o.prefs[2].value), "a=b:c");
}

TEST(CommandLine, DemoModes) {
  EXPECT_FALSE(ParseCommandLine({}).options.demo);
  auto r = ParseCommandLine({"--demo", "--demo-without-window"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.demo);
  EXPECT_TRUE(r.options.demoWithoutWindow);
  EXPECT_NE(ParseCommandLine({"--demo=1"}).error, "");
}

TEST(CommandLine, RefusesWhatItCannotUse) {
  // Each entry is a whole argument list with one mistake. The numeric ones sit on both sides of a
  // limit: 2147483648 is one more than an int holds, and 3.5e38 is just above the largest float,
  // about 3.4028235e38.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},
      {"--frames", "-3"},
      {"--frames", "12x"},
      {"--fixed-dt", "0"},
      {"--fixed-dt", "nan"},
      {"--seed", "-1"},
      {"--log-level", "loud"},
      {"--set-pref", "Coins"},
      {"--set-pref", "=int:3"},
      {"--set-pref", "Coins=int:2147483648"},
      {"--set-pref", "Coins=int:"},
      {"--set-pref", "Coins=double:1"},
      {"--set-pref", "Vol=float:abc"},
      {"--set-pref", "Vol=float:inf"},
      {"--set-pref", "Vol=float:-nan"},
      {"--set-pref", "Vol=float:1e39"},
      {"--set-pref", "Vol=float:-1e39"},
      {"--set-pref", "Vol=float:3.5e38"},
      {"--fly"},
      {"--render-scale"},
      {"--render-scale", "0.2"},
      {"--render-scale", "1.5"},
      {"--render-scale", "half"},
      {"--render-scale", "0.5x"},
      {"--render-scale", "nan"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args.back());
    EXPECT_NE(ParseCommandLine(args).error, "");
  }
}

TEST(CommandLine, RenderScaleFromAQuarterToTheWholeWindow) {
  for (const float scale : {0.25f, 0.5f, 1.0f}) {
    // std::to_string writes six decimals, as in "0.250000". The three scales are exact in binary,
    // so nothing is lost on the way through text.
    const auto r = ParseCommandLine({"--render-scale", std::to_string(scale)});
    ASSERT_EQ(r.error, "");
    // A missing scale becomes -1, which fails the comparison like any wrong value.
    EXPECT_FLOAT_EQ(r.options.renderScale.value_or(-1.0f), scale);
  }
}

TEST(CommandLine, EdgeValuesThatAreFine) {
  auto r = ParseCommandLine({"--set-pref", "Min=int:-2147483648", "--set-pref", "Empty=string:", "--frames", "0",
                             "--set-pref", "Big=float:3.4028234e38", "--set-pref", "Low=float:-3.4028234e38",
                             "--set-pref", "Tiny=float:1e-45"});
  ASSERT_EQ(r.error, "");
  // The lowest int has no positive counterpart, so reading the digits first and negating
  // afterwards would overflow.
  EXPECT_EQ(std::get<int>(r.options.prefs[0].value), INT32_MIN);
  EXPECT_EQ(std::get<std::string>(r.options.prefs[1].value), "");
  EXPECT_EQ(std::get<float>(r.options.prefs[2].value), FLT_MAX);
  EXPECT_EQ(std::get<float>(r.options.prefs[3].value), -FLT_MAX);
  // 1e-45 rounds to the smallest denormal, about 1.4e-45. A tiny value is therefore kept, neither
  // refused nor flushed to zero.
  EXPECT_EQ(std::get<float>(r.options.prefs[4].value), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(r.options.frames, 0);
}

}  // namespace
