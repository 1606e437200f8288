// The spawn point: the garage's chosen bike, created at the spawn point before anything starts.

#include "ride/spawn_point.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "support/test_world.h"

namespace {

using namespace engine;
using ride::SpawnPoint;

// Remembers whether the bike was already there when the first component of the scene started.
class StartProbe : public Component {
 public:
  // Stays false if no object tagged "Player" exists when Start runs.
  bool sawBike = false;
  void Start() override { sawBike = GameObject::FindWithTag("Player") != nullptr; }
};

struct SpawnRide {
  testing_support::TestWorld world;
  const Vector3 at{0.0f, 0.43f, 25.0f};
  const Quaternion facing = Euler(0.0f, 90.0f, 0.0f);

  // Loads a ride whose spawn point holds `templates` bikes named "Bike 0", "Bike 1", ...
  StartProbe* Load(int templates) {
    // The builder captures `this` for the position and rotation, so this object must still be
    // alive when the scene is built.
    SceneManager::Register("Level1", 2, [this, templates](SceneStages&) {
      // Created ahead of the spawn point, so the probe does not see the bike merely by having been
      // made after it.
      GameObject::Create("Probe")->AddComponent<StartProbe>();
      GameObject* point = GameObject::Create("SpawnPoint");
      point->transform()->SetPosition(at);
      point->transform()->SetRotation(facing);
      auto* spawn = point->AddComponent<SpawnPoint>();
      for (int i = 0; i < templates; ++i) {
        // `i` is captured by value because the template is called after the loop has moved on.
        spawn->cars.push_back([i] {
          GameObject* bike = GameObject::Create("Bike " + std::to_string(i));
          bike->tag = "Player";
          return bike;
        });
      }
    });
    SceneManager::LoadScene("Level1");
    world.Step(2);
    GameObject* probe = GameObject::Find("Probe");
    // Null means the scene never came up, which the caller can assert on before reading the probe.
    return probe ? probe->GetComponent<StartProbe>() : nullptr;
  }

  std::vector<std::string> Bikes() const {
    std::vector<std::string> names;
    for (GameObject* bike : GameObject::FindGameObjectsWithTag("Player")) names.push_back(bike->name);
    return names;
  }
};

struct ChoiceCase {
  int stored;
  std::string bike;
  bool complains;
};

TEST(SpawnPoint, CreatesTheStoredBikeAtTheSpawnPointBeforeAnythingStarts) {
  // Three templates make 0 to 2 valid. Both 3 and -1 fall back to "Bike 0" and log an error.
  const ChoiceCase cases[] = {
      {0, "Bike 0", false},
      {2, "Bike 2", false},  // the last template
      {3, "Bike 0", true},   // past the end: a damaged store
      {-1, "Bike 0", true},
  };

  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.stored);
    SpawnRide ride;
    PlayerPrefs::SetInt("CurrentBike", c.stored);
    // Differs from every "CurrentBike" value here, so the test shows that this key reaches the log
    // line without choosing the bike.
    PlayerPrefs::SetInt("CarID", 7);
    StartProbe* probe = ride.Load(3);
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->sawBike);
    // Comparing the whole list also proves that exactly one bike was created.
    ASSERT_EQ(ride.Bikes(), std::vector<std::string>{c.bike});
    Transform* bike = GameObject::FindWithTag("Player")->transform();
    EXPECT_EQ(bike->position(), ride.at);
    EXPECT_LT(Angle(bike->rotation(), ride.facing), 0.01f);
    EXPECT_TRUE(ride.world.HasLog("THE CAR SELECTED 7", LogLevel::Info));
    // Checked in both directions: a valid choice must not log the error either.
    EXPECT_EQ(ride.world.HasLog("names no bike template", LogLevel::Error), c.complains);
  }
}

TEST(SpawnPoint, WithoutTemplatesTheRideHasNoBikeAndSaysSo) {
  SpawnRide ride;
  // The returned probe is ignored, since with an empty template list there is no bike for it to
  // see.
  ride.Load(0);
  EXPECT_TRUE(ride.Bikes().empty());
  EXPECT_TRUE(ride.world.HasLog("The spawn point has no bike templates", LogLevel::Error));
}

}  // namespace
