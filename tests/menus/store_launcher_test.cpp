// Store links on the desktop: each market link becomes the store's web page for the same
// identifier, every launch is recorded, and tests never open a browser.

#include "platform/store_launcher.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/deployment.h"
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
      {"market://search?q=pub:Quorvex", "https://play.google.com/store/search?q=pub%3AQuorvex"},
      // Only store pages are opened.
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

// The web host is the deployment's: the packed file names it, and a host handed over replaces the
// public store's in every page; a value that is not an http(s) host is refused and the host kept.
TEST(StoreLauncherLinks, WebHostComesFromTheDeploymentAndOnlyAWebHostIsTaken) {
  testing_support::TestWorld world;
  EXPECT_EQ(framework::Deployment::LoadPacked().StoreWebHost, StoreLauncher::kDefaultWebHost);
  const std::string link = "market://developer?id=Quorvex";
  struct HostCase {
    const char* host;
    const char* address;  // after handing `host` over
    bool refused;
  };
  const HostCase cases[] = {
      {"https://store.example.org", "https://store.example.org/store/apps/developer?id=Quorvex", false},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/store/apps/developer?id=Quorvex", false},
      // A deployment without the field keeps the host there is.
      {"", "http://127.0.0.1:8080/store/apps/developer?id=Quorvex", false},
      {"file:///etc", "http://127.0.0.1:8080/store/apps/developer?id=Quorvex", true},
      {"https://evil.example/path?x=", "http://127.0.0.1:8080/store/apps/developer?id=Quorvex", true},
      {"https://", "http://127.0.0.1:8080/store/apps/developer?id=Quorvex", true},
  };
  for (const HostCase& c : cases) {
    world.ClearLogs();
    StoreLauncher::SetWebHost(c.host);
    EXPECT_EQ(StoreLauncher::WebAddress(link), c.address) << c.host;
    EXPECT_EQ(world.HasLog("is not an http(s) address", engine::LogLevel::Error), c.refused) << c.host;
  }
  StoreLauncher::SetWebHost(std::string(StoreLauncher::kDefaultWebHost));
}

}  // namespace
}  // namespace store_launcher_test
