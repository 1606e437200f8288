// Wind and tyres on the ride: silent at rest, the wind rising with speed, the tyres joining once
// the bike rolls, both scaled by the effects volume and silent while the bike is down or the game
// is paused.

#include "ride/speed_noise.h"

#include <gtest/gtest.h>

#include "bike_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/time.h"

namespace ride_test {
namespace {

std::shared_ptr<AudioClip> Hum(const std::string& name) {
  return AudioClip::Create(name, 1, 8000, std::vector<float>(8000, 0.1f));
}

class SpeedNoiseTest : public RideTest {
 protected:
  void Build(float fxVolume = 0.7f) {
    PlayerPrefs::SetFloat("FXVolume", fxVolume);
    MakeInputSystem();
    MakeManager();
    bike = MakeBike();
    noise = bike.root->AddComponent<SpeedNoise>();
    noise->windClip = Hum("Wind");
    noise->tyreClip = Hum("Tyres");
    world.Step();
  }

  // Holds the bike at `speed` for a few frames (the controller measures it from the motion).
  void Ride(float speed) {
    for (int i = 0; i < 4; ++i) {
      bike.body->SetVelocity({0.0f, 0.0f, speed});
      world.Step();
    }
  }

  float wind() { return noise->windSource->volume(); }
  float tyres() { return noise->tyreSource->volume(); }

  TestBike bike;
  SpeedNoise* noise = nullptr;
};

TEST_F(SpeedNoiseTest, WindRisesWithSpeedAndTheTyresJoinOnceRolling) {
  Build();
  ASSERT_TRUE(noise->windSource->isPlaying());
  ASSERT_TRUE(noise->tyreSource->isPlaying());
  EXPECT_FLOAT_EQ(wind(), 0.0f);
  EXPECT_FLOAT_EQ(tyres(), 0.0f);

  struct Step {
    float speed;
    bool tyresHeard;
  };
  float lastWind = 0.0f, lastTyres = 0.0f, lastPitch = 0.0f;
  for (const Step s :
       {Step{10.0f, false}, Step{40.0f, true}, Step{90.0f, true}, Step{180.0f, true}, Step{250.0f, true}}) {
    SCOPED_TRACE(s.speed);
    Ride(s.speed);
    const float measured = bike.controller->currentSpeed;
    EXPECT_NEAR(measured, s.speed, 0.05f * s.speed);
    EXPECT_NEAR(wind(), 0.7f * noise->WindLevel(measured), 1e-4f);
    EXPECT_GT(wind(), lastWind);
    EXPECT_GT(noise->windSource->pitch(), lastPitch);
    EXPECT_EQ(tyres() > 0.0f, s.tyresHeard);
    EXPECT_GE(tyres(), lastTyres);
    lastWind = wind();
    lastTyres = tyres();
    lastPitch = noise->windSource->pitch();
  }
  // Past their full speeds both stay at their own volume.
  Ride(320.0f);
  EXPECT_NEAR(wind(), 0.7f * noise->windVolume, 1e-4f);
  EXPECT_NEAR(tyres(), 0.7f * noise->tyreVolume, 1e-4f);
}

TEST_F(SpeedNoiseTest, FallsSilentWhileTheBikeIsDownOrTheGameIsPaused) {
  Build();
  Ride(150.0f);
  const float riding = wind();
  ASSERT_GT(riding, 0.0f);
  ASSERT_GT(tyres(), 0.0f);

  // The crash switches the controller off; its last speed reading stays.
  bike.controller->SetEnabled(false);
  world.Step();
  EXPECT_FLOAT_EQ(wind(), 0.0f);
  EXPECT_FLOAT_EQ(tyres(), 0.0f);
  bike.controller->SetEnabled(true);
  Ride(150.0f);
  EXPECT_NEAR(wind(), riding, 0.05f * riding);

  Time::SetTimeScale(0.0f);
  world.Step();
  EXPECT_FLOAT_EQ(wind(), 0.0f);
  EXPECT_FLOAT_EQ(tyres(), 0.0f);
  Time::SetTimeScale(1.0f);
  world.Step();
  EXPECT_GT(wind(), 0.0f);
}

TEST_F(SpeedNoiseTest, FollowsTheEffectsVolume) {
  struct Case {
    float fx;
    float scale;  // of the wind's own volume; a negative effects volume is silence
  };
  for (const Case c : {Case{0.0f, 0.0f}, Case{0.35f, 0.35f}, Case{1.0f, 1.0f}, Case{-1.0f, 0.0f}}) {
    SCOPED_TRACE(c.fx);
    Build(c.fx);
    Ride(300.0f);
    EXPECT_NEAR(wind(), c.scale * noise->windVolume, 1e-4f);
    Destroy(bike.root);
    world.Step();
  }
}

}  // namespace
}  // namespace ride_test
