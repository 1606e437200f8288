// How each of the ten bikes rides with the on-screen buttons, measured in simulated time on the
// real scene: time to 100, top speed, braking, and a lane change with full button steering.

#include <cmath>
#include <cstdio>

#include "content/bike_tuning.h"
#include "ride_scene_fixture.h"

namespace content_test {
namespace {

constexpr float kLane = 3.5f;
// Handling is measured on the free ride, without spawned traffic, and with the placed traffic
// cleared away (ClearTheRoad): nothing to run into.
constexpr int kEmptyRoad = 3;

struct Figures {
  double toHundred = -1.0;
  float topSpeed = 0.0f;
  float brakeDistance = 0.0f;  // from top speed until below half of it
  float brakeFloor = 0.0f;     // the speed the brake holds after three seconds
  double laneChange = -1.0;    // full right button from straight ahead until one lane across
  float peakSideSpeed = 0.0f;
  float drift = 0.0f;          // further sideways after letting go
};

class Handling : public RideScene, public ::testing::WithParamInterface<int> {
 protected:
  Figures Measure() {
    Figures f;
    f.toHundred = SecondsUntil([&] { return Speed() >= 100.0f; }, 10.0);
    world.StepSeconds(12.0);
    f.topSpeed = Speed();

    const float brakeFrom = BikeAt().z;
    Press("BrakeButton");
    SecondsUntil([&] { return Speed() < f.topSpeed * 0.5f; }, 5.0);
    f.brakeDistance = BikeAt().z - brakeFrom;
    world.StepSeconds(3.0);
    f.brakeFloor = Speed();
    Lift("BrakeButton");
    world.StepSeconds(8.0);

    const float startX = BikeAt().x;
    Press("SteerRight");
    float previousX = startX;
    f.laneChange = SecondsUntil(
        [&] {
          const float x = BikeAt().x;
          f.peakSideSpeed = std::max(f.peakSideSpeed, (x - previousX) * 60.0f);
          previousX = x;
          return x - startX >= kLane;
        },
        3.0);
    Lift("SteerRight");
    const float releasedAt = BikeAt().x;
    world.StepSeconds(2.0);
    f.drift = BikeAt().x - releasedAt;
    return f;
  }
};

TEST_P(Handling, RidesLikeABikeWithTheButtons) {
  const int bike = GetParam();
  Load({.bike = bike, .driveType = kEmptyRoad});
  ClearTheRoad();
  const Figures f = Measure();
  const auto& tuning = content::DefaultBikeTunings()[static_cast<size_t>(bike)];
  std::printf("%-13s to100 %.2f s  top %.1f  brake %.1f u (holds %.0f)  lane %.2f s  side %.1f u/s  drift %.2f u\n",
              tuning.name.c_str(), f.toHundred, f.topSpeed, f.brakeDistance, f.brakeFloor, f.laneChange, f.peakSideSpeed, f.drift);

  EXPECT_TRUE(Controller()->enabled()) << "the bike crashed while being measured";
  EXPECT_GT(f.toHundred, 0.5);
  EXPECT_LT(f.toHundred, 4.0);
  EXPECT_GE(f.topSpeed, 120.0f);
  EXPECT_LE(f.topSpeed, 265.0f);
  EXPECT_GT(f.brakeDistance, 0.0f);
  // Half the speed gone within 0.6 s worth of riding at top speed.
  EXPECT_LT(f.brakeDistance, f.topSpeed * 0.6f);
  EXPECT_LT(f.brakeFloor, f.topSpeed * 0.3f);
  EXPECT_GT(f.laneChange, 0.2);
  EXPECT_LT(f.laneChange, 1.2);
  EXPECT_LT(f.peakSideSpeed, 15.0f);
  EXPECT_LT(f.drift, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(TenBikes, Handling, ::testing::Range(0, 10));

// Each bike up the garage is faster than the one before it.
TEST_F(RideScene, TopSpeedsRiseThroughTheGarage) {
  float previous = 0.0f;
  for (int bike : {0, 4, 9}) {
    Load({.bike = bike, .driveType = kEmptyRoad});
    ClearTheRoad();
    world.StepSeconds(10.0);
    EXPECT_GT(Speed(), previous + 40.0f) << "bike " << bike;
    previous = Speed();
  }
}

}  // namespace
}  // namespace content_test
