// The flashing pair of lights: its timing in a ride, and its absence in the garage.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/light.h"
#include "support/test_world.h"
#include "traffic/light_flasher.h"

namespace {

using namespace engine;
using traffic::LightFlasher;

LightFlasher* MakeFlasher(float t1, float t2) {
  GameObject* beacon = GameObject::Create("Beacon");
  auto* flasher = beacon->AddComponent<LightFlasher>();
  flasher->t1 = t1;
  flasher->t2 = t2;
  flasher->l1 = GameObject::Create("Red", beacon->transform())->AddComponent<Light>();
  flasher->l2 = GameObject::Create("Blue", beacon->transform())->AddComponent<Light>();
  flasher->l1->intensity = 0.3f;
  flasher->l2->intensity = 0.6f;
  return flasher;
}

TEST(LightFlasher, FirstLightOnForT2SecondOnForT1AfterAnInitialT1) {
  testing_support::TestWorld world;
  LightFlasher* flasher = MakeFlasher(0.5f, 0.2f);
  Light* l1 = flasher->l1.get();
  Light* l2 = flasher->l2.get();

  // Each frame's state, then the stretches of equal state with their lengths.
  std::vector<std::pair<std::pair<float, float>, float>> stretches;
  const float frame = 1.0f / 60.0f;
  for (int i = 0; i < 60 * 3; ++i) {
    world.Step();
    const std::pair<float, float> state{l1->intensity, l2->intensity};
    if (stretches.empty() || stretches.back().first != state) stretches.push_back({state, 0.0f});
    stretches.back().second += frame;
  }

  ASSERT_GE(stretches.size(), 5u);
  EXPECT_EQ(stretches[0].first, std::make_pair(0.3f, 0.6f));
  EXPECT_NEAR(stretches[0].second, 0.5f, 1.5f * frame);
  // Then on and off in turn (the last stretch is cut off by the end of the run).
  for (size_t i = 1; i + 1 < stretches.size(); ++i) {
    SCOPED_TRACE("stretch " + std::to_string(i));
    const bool firstOn = i % 2 == 1;
    EXPECT_EQ(stretches[i].first, firstOn ? std::make_pair(1.0f, 0.0f) : std::make_pair(0.0f, 1.0f));
    EXPECT_NEAR(stretches[i].second, firstOn ? 0.2f : 0.5f, 1.5f * frame);
  }
}

TEST(LightFlasher, RemovesItselfInAGarageScene) {
  struct Case {
    const char* scene;
    bool removed;
  };
  for (const Case c : {Case{"Garage", true}, Case{"NightGarage2", true}, Case{"Level1", false}}) {
    SCOPED_TRACE(c.scene);
    testing_support::TestWorld world;
    Ref<GameObject> beacon;
    SceneManager::Register(c.scene, 1, [&](SceneStages&) { beacon = MakeFlasher(0.5f, 0.2f)->gameObject(); });
    SceneManager::LoadScene(c.scene);
    world.Step(2);
    ASSERT_EQ(SceneManager::GetActiveScene().name, c.scene);
    EXPECT_EQ(!beacon, c.removed);
    world.StepSeconds(1.0);
    EXPECT_EQ(!beacon, c.removed);
    // Elsewhere it flashes: a second in, the second light has taken over.
    if (!c.removed) {
      EXPECT_EQ(beacon->GetComponent<LightFlasher>()->l2->intensity, 1.0f);
    }
  }
}

}  // namespace
