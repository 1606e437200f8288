// Store links on the desktop: each market link becomes the store's web page for the same
// identifier, every launch is recorded, and tests never open a browser.

#include <gtest/gtest.h>

#include <string>

#include "platform/store_launcher.h"
#include "support/test_world.h"

namespace store_launcher_test {
namespace {

using platform::StoreLauncher;

struct AddressCase {
  const char* link;
  const char* address;
};

TEST(StoreLauncherLinks, MapsMarketLinksToTheStoresWebPages) {
  const AddressCase cases[] = {
      {"market://details?id=com.quorvex.highwaythrottle",
       "https://play.google.com/store/apps/details?id=com.quorvex.highwaythrottle"},
      {"market://developer?id=Quorvex", "https://play.google.com/store/apps/developer?id=Quorvex"},
      // The identifier cannot break out of its query value.
      {"market://developer?id=A B&x=1#top", "https://play.google.com/store/apps/developer?id=A%20B%26x%3D1%23top"},
      {"market://details?id=", "https://play.google.com/store/apps/details?id="},
      // Only store pages are opened.
      {"market://search?q=pub:Quorvex", ""},
      {"https://example.com/", ""},
      {"--help", ""},
      {"", ""},
  };
  for (const AddressCase& c : cases) EXPECT_EQ(StoreLauncher::WebAddress(c.link), c.address) << c.link;
}

TEST(StoreLauncherLinks, RecordsEveryLaunchAndRefusesOtherLinksWithOneLine) {
  testing_support::TestWorld world;
  StoreLauncher::ClearLaunches();
  StoreLauncher::Open("market://details?id=com.quorvex.highwaythrottle");
  StoreLauncher::Open("file:///etc/passwd");
  const auto& launches = StoreLauncher::launches();
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[0].address, "https://play.google.com/store/apps/details?id=com.quorvex.highwaythrottle");
  EXPECT_EQ(launches[1].link, "file:///etc/passwd");
  EXPECT_EQ(launches[1].address, "");
  EXPECT_TRUE(world.HasLog("Store link 'file:///etc/passwd' is not a store page; nothing was opened",
                           engine::LogLevel::Error));
  StoreLauncher::ClearLaunches();
  EXPECT_TRUE(StoreLauncher::launches().empty());
}

}  // namespace
}  // namespace store_launcher_test
