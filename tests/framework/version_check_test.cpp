// The version check after the configuration: the published version of this device's processor
// family against the application's, compared letter for letter; every path ends in the dialog or
// in the start-up going on.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bridge_fixture.h"

namespace {

using bridge_testing::BridgeTest;
using bridge_testing::Dialog;
using platform::NativeCall;

struct VersionCase {
  const char* name;
  std::optional<std::string> arch;  // the device's "os.arch"
  std::optional<std::string> armv7, x86;
  bool configured;
  const char* outcome;  // the run report's word
  bool dialog;
};

class VersionCheck : public BridgeTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheck, ShowsTheDialogOnlyForAnotherVersionOfThisFamily) {
  const VersionCase& c = GetParam();
  Online();
  if (c.configured) {
    data->BaseData->version.armv7 = c.armv7;
    data->BaseData->version.x86 = c.x86;
  } else {
    data->BaseData.reset();
  }
  companion->ScriptProperty("os.arch", c.arch);
  hub->CheckGameUpdatedVersion();
  world.Step(2);
  EXPECT_EQ(hub->startUp.versionCheck, c.outcome);
  const auto dialogs = companion->CallsTo("showAlertDialog");
  EXPECT_EQ(dialogs.size(), c.dialog ? 1u : 0u);
  if (c.dialog) {
    EXPECT_EQ(companion->calls().back(), Dialog("Please Update The Game To Latest Version!!!", "Update", "Cancel"));
  }
  // Without the dialog the start-up goes on to the launch-ad screen at once.
  EXPECT_EQ(Visits("BaseScene"), c.dialog ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionCheck,
    ::testing::Values(VersionCase{"SameVersionOnX86", "x86_64", "9.9", "1.0.0", true, "match", false},
                      VersionCase{"ShortVersionOnArmIsAnother", "armv7l", "1.0", "1.0.0", true, "dialog", true},
                      VersionCase{"NewerVersionOnX86", "x86_64", std::nullopt, "1.1.0", true, "dialog", true},
                      VersionCase{"CaseMatters", "x86_64", std::nullopt, "1.0.0-RC", true, "dialog", true},
                      VersionCase{"SixtyFourBitArmNeverAsks", "aarch64", "9.9", "9.9", true, "other-family", false},
                      VersionCase{"NoPropertyNeverAsks", std::nullopt, "9.9", "9.9", true, "other-family", false},
                      VersionCase{"NothingPublishedForTheFamily", "x86_64", "9.9", std::nullopt, true, "skipped", false},
                      VersionCase{"NoConfiguration", "x86_64", std::nullopt, std::nullopt, false, "skipped", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
