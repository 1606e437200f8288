// The guard rail holds at any sideways speed: a bike steered or thrown at it meets it (a crash, at
// riding speed) and never gets past its face; and a bike found off the road is put back on it.

#include <algorithm>
#include <string>

#include "content/road_segments.h"
#include "engine/physics/rigidbody.h"
#include "ride_scene_fixture.h"

namespace content_test {
namespace {

// The rail's face towards the road (its wall is 0.4 thick round kRailX), and the bike's half width.
constexpr float kRailFace = content::kRailX - 0.2f;
constexpr float kBikeHalfWidth = 0.35f;
constexpr int kEmptyRoad = 3;

struct RailCase {
  const char* name;
  float thrown;  // sideways speed given to the bike; 0: the keyboard held right at steering speed 30
};

void PrintTo(const RailCase& c, std::ostream* os) { *os << c.name; }

class RailTest : public RideScene, public ::testing::WithParamInterface<RailCase> {};

TEST_P(RailTest, TheBikeMeetsTheRailAndNeverGetsPastIt) {
  const RailCase& c = GetParam();
  Load({.driveType = kEmptyRoad, .steerSpeed = 30.0f, .keyboard = true});
  world.StepSeconds(1.5);
  if (c.thrown > 0.0f) {
    auto* body = Bike()->GetComponent<Rigidbody>();
    body->SetVelocity({c.thrown, 0.0f, body->velocity().z});
  } else {
    script.PressKey(KeyCode::D);
  }
  float farthest = 0.0f;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    world.Step();
    farthest = std::max(farthest, BikeAt().x);
  }
  EXPECT_LT(farthest + kBikeHalfWidth, kRailFace + 0.1f) << "the bike went into or through the rail";
  EXPECT_GT(farthest + kBikeHalfWidth, kRailFace - 0.1f) << "the bike never reached the rail";
  // At riding speed along the rail every touch is above the crash speed.
  EXPECT_FALSE(Controller()->enabled()) << "the bike never touched the rail";
  EXPECT_FALSE(world.HasLog("left the road")) << "the rail let the bike through; only the fallback caught it";
}

// The keyboard at the top steering speed is the fastest any way of steering goes sideways (its side
// force ends at about 17 units a second on every bike); the others are what the keyboard reached
// before its scale (87), and far beyond.
INSTANTIATE_TEST_SUITE_P(Speeds, RailTest,
                         ::testing::Values(RailCase{"KeyboardAtSteeringSpeed30", 0.0f}, RailCase{"ThrownAt87", 87.0f},
                                           RailCase{"ThrownAt300", 300.0f}, RailCase{"ThrownAt3000", 3000.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RideScene, ABikeFoundOffTheRoadIsPutBackOnIt) {
  Load({.driveType = kEmptyRoad});
  world.StepSeconds(1.0);
  for (float outside : {content::kRailX + 4.0f, -content::kRailX - 60.0f}) {
    SCOPED_TRACE(outside);
    world.ClearLogs();
    const float z = BikeAt().z;
    Bike()->transform()->SetPosition({outside, BikeAt().y, z});
    world.Step();
    EXPECT_LE(std::fabs(BikeAt().x), kRailFace - kBikeHalfWidth + 0.01f);
    EXPECT_NEAR(BikeAt().z, z, 5.0f) << "put back beside where it was";
    EXPECT_TRUE(world.HasLog("left the road", LogLevel::Error));
    world.StepSeconds(1.0);
    EXPECT_TRUE(Controller()->enabled());
    EXPECT_LE(std::fabs(BikeAt().x), kRailFace);
    EXPECT_GT(Speed(), 50.0f) << "it rides on";
  }
}

}  // namespace
}  // namespace content_test
