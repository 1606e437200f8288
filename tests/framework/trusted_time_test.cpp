// The trusted time: the service's reply, read strictly, advanced by the time since launch; any
// other reply, an error or no connection falls back to the device clock.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/net/scripted_web_backend.h"
#include "framework/plugin_manager.h"
#include "support/test_world.h"

using framework::PluginManager;
using framework::ToIsoText;

namespace {

// Tests the trusted time in two halves: the parser on its own, then a whole request against a web
// backend that gives scripted replies. Hub joins a test world to a PluginManager, and Hit runs one
// request until currentDateTime holds a value. That value arrives after a failure too, so
// startUp.timeFromServer is what tells the service's time from the device clock. The reply has to
// be scripted before Hit is called.
constexpr const char* kTimeUrl = "http://ops.test/time.php";

TEST(TrustedTime, ReadsOnlyTheReplyShapeWithRealDates) {
  const std::pair<const char*, const char*> good[] = {
      {"1-2-2030#3:4:5", "2030-02-01T03:04:05"},
      {"18-12-2026#09:28:15", "2026-12-18T09:28:15"},
      {"29-2-2028#23:59:59\n", "2028-02-29T23:59:59"},
  };
  for (const auto& [reply, expected] : good) {
    const auto parsed = PluginManager::StringToDateTime(reply);
    ASSERT_TRUE(parsed) << reply;
    EXPECT_EQ(ToIsoText(*parsed), expected);
  }
  // Rejected are missing or extra fields, dates and times that do not exist, signs, blanks,
  // letters, fractions and a year too large for 32 bits. 29-2 passes above for 2028, a leap year,
  // and fails here for 2030.
  for (const char* bad : {"", "1-2-2030", "1-2-2030#3:4", "1-2-2030#3:4:5#6", "31-2-2030#1:1:1", "29-2-2030#0:0:0",
                          "1-13-2030#3:4:5", "0-1-2030#3:4:5", "1-2-2030#24:0:0", "1-2-2030#3:60:5", "a-2-2030#3:4:5",
                          "-1-2-2030#3:4:5", " 1-2-2030#3:4:5", "1-2-+2030#3:4:5", "1-2-2030#3:4:5.5",
                          "<html>busy</html>", "1-2-99999999999#3:4:5"}) {
    EXPECT_FALSE(PluginManager::StringToDateTime(bad)) << bad;
  }
}

struct Hub {
  testing_support::TestWorld world;
  PluginManager* hub = engine::GameObject::Create("PluginManager")->AddComponent<PluginManager>();
  Hub() { hub->TimeServerURL = kTimeUrl; }
  void Hit() {
    hub->StartCoroutine(hub->HitServer());
    world.StepUntil([&] { return hub->currentDateTime.has_value(); }, 10);
  }
};

TEST(TrustedTime, CurrentDateTimeCountsFromLaunchNotFromTheReply) {
  Hub h;
  h.hub->isInternetAvailable = true;
  h.world.web()->Respond(kTimeUrl, engine::ScriptedResponse{200, "1-2-2030#3:4:5", ""});
  h.world.StepSeconds(5.0);  // the reply arrives some seconds after launch
  h.Hit();
  ASSERT_TRUE(h.hub->startUp.timeFromServer);
  h.world.StepSeconds(100.0 - engine::Time::realtimeSinceStartup());
  // All 100 seconds since launch are added: 03:04:05 plus 100 seconds is 03:05:45. Counting from
  // the reply would add only about 95.
  EXPECT_EQ(ToIsoText(h.hub->CurrentDateTime()), "2030-02-01T03:05:45");
}

TEST(TrustedTime, FallsBackToTheDeviceClockWithOneLineOnlyForAStrangeReply) {
  struct Case {
    const char* name;
    bool connected;
    engine::ScriptedResponse answer;
    bool logged;
  };
  const Case cases[] = {
      {"no connection", false, {200, "1-2-2030#3:4:5", ""}, false},
      {"server error", true, {500, "1-2-2030#3:4:5", ""}, false},
      {"lost connection", true, {0, "", "connection reset"}, false},
      {"impossible date", true, {200, "31-2-2030#3:4:5", ""}, true},
      {"garbage", true, {200, std::string("\x01\xff garbage", 10), ""}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Hub for each case starts with currentDateTime unset; a value left from the case before
    // would end Hit's wait at once.
    Hub h;
    h.hub->isInternetAvailable = c.connected;
    h.world.web()->Respond(kTimeUrl, c.answer);
    const auto before = framework::DeviceNow();
    h.Hit();
    ASSERT_TRUE(h.hub->currentDateTime);
    EXPECT_FALSE(h.hub->startUp.timeFromServer);
    EXPECT_LE(std::chrono::abs(*h.hub->currentDateTime - before), std::chrono::seconds(5));
    EXPECT_EQ(h.world.HasLog("device clock is used", engine::LogLevel::Error), c.logged);
    // Without a connection no request goes out at all, although a good reply is scripted.
    EXPECT_EQ(h.world.web()->requests().empty(), !c.connected);
  }
}

}  // namespace
