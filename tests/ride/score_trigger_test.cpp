// Near passes: the speed threshold, one reward per volume, the coins it pays, who may earn it, and
// the floating "+" text rising from the bike.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/text/text_mesh.h"
#include "ride/ride_manager_fixture.h"
#include "ride/ride_stats.h"
#include "ride/score_animation.h"
#include "ride/score_trigger.h"

namespace ride_manager_test {
namespace {

// Units per second handed to the popup's ScoreAnimation, so half a second of stepping should lift
// it by 1 unit.
constexpr float kRise = 2.0f;

// A ride with 1000 stored coins, the floating text on the bike and one near-pass volume ahead.
class NearPass {
 public:
  RideWorld ride{{.coins = 1000}};
  Transform* anchor = nullptr;
  ScoreTrigger* volume = nullptr;
  // RideStats is shared between tests, so the count is taken before any pass and Passes() reports
  // only the difference.
  int passesBefore = RideStats::Get().nearPasses;

  // The anchor and popup template are set before Begin() runs the first frame. The near-pass
  // volume comes later, so it gets a frame of its own before a test uses it.
  NearPass() {
    anchor = GameObject::Create("ScoreAnchor", ride.bike->transform())->transform();
    anchor->SetLocalPosition({0.5f, 1.5f, 0.0f});
    ride.crash->scorePosition = anchor;
    ride.crash->scorePrefab = [] {
      GameObject* popup = GameObject::Create("ScorePopup");
      popup->AddComponent<ScoreAnimation>()->value = kRise;
      GameObject::Create("Label", popup->transform())->AddComponent<TextMesh>();
      return popup;
    };
    ride.Begin();
    // The tests set the bike's speed by hand.
    ride.bikeController->SetEnabled(false);
    // With a depth of 3 the volume spans z 8.5 to 11.5, while the 2-unit bike at z 0 reaches only
    // z 1, so the ride starts outside it.
    volume = Volume("NearPass", {0.0f, 0.5f, 10.0f});
    ride.world.Step();
  }

  ScoreTrigger* Volume(const std::string& name, const Vector3& at) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({4.0f, 2.0f, 3.0f});
    box->SetIsTrigger(true);
    return o->AddComponent<ScoreTrigger>();
  }

  // Calls the trigger handler directly, without moving the bike. The speed has to be set first
  // because the payout depends on it.
  void PassAt(float speed) {
    ride.bikeController->currentSpeed = speed;
    volume->OnTriggerEnter(ride.bike->GetComponent<BoxCollider>());
  }

  int Passes() const { return RideStats::Get().nearPasses - passesBefore; }
  int Coins() const { return PlayerPrefs::GetInt("Coins", 0); }
  std::vector<GameObject*> Popups() const {
    std::vector<GameObject*> out;
    for (auto* a : FindObjectsOfType<ScoreAnimation>()) out.push_back(a->gameObject());
    return out;
  }
};

struct PassCase {
  const char* what;
  std::vector<float> speeds;
  int coins;  // 1000 stored before the ride
};

TEST(ScoreTrigger, PaysOncePerVolumeAtOrAboveScoreSpeed) {
  // A paid pass adds 150 plus the speed without its fraction: 57.9 gives 1000 + 150 + 57 = 1207,
  // and the pass at 80 that follows adds nothing.
  const PassCase cases[] = {
      {"exactly the threshold", {43.0f}, 1000 + 150 + 43},
      {"just below", {42.99f}, 1000},
      {"too slow, then fast enough", {42.99f, 43.0f}, 1000 + 150 + 43},
      {"two fast passes", {57.9f, 80.0f}, 1000 + 150 + 57},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.what);
    NearPass pass;
    for (float speed : c.speeds) pass.PassAt(speed);
    const bool paid = c.coins != 1000;
    // A pass that is too slow must leave `entered` false, or the third case could not be paid on
    // its second try.
    EXPECT_EQ(pass.volume->entered, paid);
    EXPECT_EQ(pass.Passes(), paid ? 1 : 0);
    EXPECT_EQ(pass.Coins(), c.coins);
    EXPECT_EQ(pass.ride.totalScoreText->text, std::to_string(c.coins));
    EXPECT_EQ(pass.ride.manager->totalScore, c.coins);
    EXPECT_EQ(Sounding(pass.ride.windSound), paid ? 1 : 0);
    // Asserted rather than expected, because the first popup is read next.
    ASSERT_EQ(pass.Popups().size(), paid ? 1u : 0u);
    if (paid) {
      EXPECT_EQ(pass.Popups()[0]->GetComponentInChildren<TextMesh>()->text, "150 +");
    }
  }
}

TEST(ScoreTrigger, OnlyThePlayerEarnsAndLeavesTheVolumeArmedForIt) {
  NearPass pass;
  GameObject* other = GameObject::Create("FastCar");
  other->tag = "Traffic Car";
  // Well above the 43 threshold, so a refusal cannot be put down to low speed.
  other->AddComponent<BikeController>()->currentSpeed = 100.0f;
  pass.volume->OnTriggerEnter(other->AddComponent<BoxCollider>());
  EXPECT_FALSE(pass.volume->entered);
  EXPECT_EQ(pass.Coins(), 1000);

  pass.PassAt(50.0f);
  EXPECT_EQ(pass.Coins(), 1000 + 150 + 50);
}

TEST(ScoreTrigger, FloatingTextRisesAtValueUnitsPerSecond) {
  NearPass pass;
  pass.PassAt(60.0f);
  ASSERT_EQ(pass.Popups().size(), 1u);
  Transform* popup = pass.Popups()[0]->transform();
  const Vector3 start = popup->position();
  EXPECT_EQ(start, pass.anchor->position());

  pass.ride.world.StepSeconds(0.5);
  EXPECT_NEAR(popup->position().y - start.y, kRise * 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(popup->position().x, start.x);
  EXPECT_FLOAT_EQ(popup->position().z, start.z);
}

// Through the physics: the bike's own collider driving through the volume and back through again.
TEST(ScoreTrigger, BikeDrivingThroughTheVolumeTwiceScoresOnce) {
  NearPass pass;
  // The disabled controller does not measure the motion, so the scoring speed is set separately
  // from the body's velocity.
  pass.ride.bikeController->currentSpeed = 50.0f;
  pass.ride.bikeBody->SetVelocity({0.0f, 0.0f, 50.0f});
  pass.ride.world.StepSeconds(0.5);
  // Half a second at 50 covers about 25 units. Beyond z 15 the bike's rear is past z 14, clear of
  // the volume's far side at 11.5, so the return trip is a real second entry.
  ASSERT_GT(pass.ride.bike->transform()->position().z, 15.0f);
  EXPECT_EQ(pass.Passes(), 1);
  EXPECT_EQ(pass.Coins(), 1000 + 150 + 50);

  pass.ride.bikeBody->SetVelocity({0.0f, 0.0f, -50.0f});
  pass.ride.world.StepSeconds(0.5);
  // Below z 5 the bike's front is under z 6, so it has crossed the whole volume again.
  ASSERT_LT(pass.ride.bike->transform()->position().z, 5.0f);
  EXPECT_EQ(pass.Passes(), 1);
  EXPECT_EQ(pass.Coins(), 1000 + 150 + 50);
}

}  // namespace
}  // namespace ride_manager_test
