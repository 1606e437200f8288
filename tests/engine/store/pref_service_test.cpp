// The engine's preference store commits on its own: at the end of the frame once a change has
// waited, and on the pause and quit notices and the engine's end, after the components' own hooks.

#include "engine/store/pref_service.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/store/player_prefs.h"
#include "support/test_world.h"

namespace {

using engine::PlayerPrefs;
using engine::PrefStore;
using testing_support::TestWorld;

// What a fresh open of the file finds, i.e. what has really been committed.
int CommittedInt(const TestWorld& world, const std::string& key) {
  return PrefStore(world.dataDir() / "prefs.db").GetInt(key, -1);
}

TEST(PrefService, AChangeIsCommittedAtTheEndOfAFrameOnceItHasWaitedTheDelay) {
  TestWorld world;
  PlayerPrefs::SetInt("Coins", 120);
  world.StepSeconds(PrefStore::kAutoSaveDelay - 0.1);
  EXPECT_TRUE(world.prefs().HasUnsavedChanges());
  EXPECT_EQ(CommittedInt(world, "Coins"), -1);

  world.StepSeconds(0.2);
  EXPECT_FALSE(world.prefs().HasUnsavedChanges());
  EXPECT_EQ(CommittedInt(world, "Coins"), 120);
}

// Writes a key from each application hook, as the game's components do.
class LastWords : public engine::Component {
 public:
  void OnApplicationPause(bool paused) override {
    if (paused) PlayerPrefs::SetInt("Paused", 1);
  }
  void OnApplicationQuit() override { PlayerPrefs::SetInt("Quit", 1); }
  void OnDestroy() override { PlayerPrefs::SetInt("Destroyed", 1); }
};

struct NoticeCase {
  const char* name;
  std::function<void(TestWorld&)> notice;
  const char* key;  // written by the components as the notice reaches them
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class PrefNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(PrefNoticeTest, CommitsWhatTheComponentsWroteOnHearingIt) {
  TestWorld world;
  engine::GameObject::Create("Garage")->AddComponent<LastWords>();
  world.Step();
  PlayerPrefs::SetInt("Coins", 75);

  GetParam().notice(world);
  EXPECT_EQ(CommittedInt(world, GetParam().key), 1);
  EXPECT_EQ(CommittedInt(world, "Coins"), 75);
}

INSTANTIATE_TEST_SUITE_P(
    Notices, PrefNoticeTest,
    ::testing::Values(NoticeCase{"Pause", [](TestWorld& w) { w.engine().NotifyPause(true); }, "Paused"},
                      NoticeCase{"Quit", [](TestWorld& w) { w.engine().Shutdown(); }, "Quit"},
                      // The scenes unload after the quit notice; their last writes still land.
                      NoticeCase{"EngineStops", [](TestWorld& w) { w.StopEngine(); }, "Destroyed"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
