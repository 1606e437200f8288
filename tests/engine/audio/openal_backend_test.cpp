// The OpenAL path. OpenAL Soft's "null" driver gives a working device with no sound card, so the
// real backend runs here too; with no device at all the test says so and skips.

#include <cstdlib>

#include "engine/audio/openal_audio_backend.h"
#include "audio_fixture.h"

using namespace engine;
using testing_support::TestClip;
using testing_support::TestWorld;

namespace {

class OpenAlBackendTest : public ::testing::Test {
 protected:
  // OpenAL Soft reads its driver list once, at its first call in the process. A driver chosen by
  // whoever runs the tests wins.
  static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 0); }

  TestWorld world;
};

TEST_F(OpenAlBackendTest, MissingDeviceFallsBackToTheNullBackendWithOneInfoLine) {
  AudioSystem& system = AudioSystem::InstallDevice("Highway Throttle test: no such device");
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(&system.backend()), nullptr);
  const auto lines = world.logs();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[0].text, "No audio device; sound is off");

  // The game carries on with sources as usual.
  auto* source = GameObject::Create("Bike")->AddComponent<AudioSource>();
  source->SetClip(TestClip("Engine", 1.0f));
  world.Step();
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(OpenAlBackendTest, DeviceVoicesPlayPauseStopAndAreStolen) {
  auto backend = OpenAlAudioBackend::Open(nullptr, 3);
  if (!backend) GTEST_SKIP() << "No OpenAL device opens here (OpenAL Soft's driver \"null\" would give one)";
  ASSERT_EQ(backend->voiceCount(), 3);
  AudioSystem& system = AudioSystem::Install(std::move(backend));
  EXPECT_TRUE(world.HasLog("with 3 voices", LogLevel::Info));

  auto* bike = GameObject::Create("Bike")->AddComponent<AudioSource>();
  bike->playOnAwake = false;
  bike->SetClip(TestClip("Engine", 2.0f));
  bike->loop = true;
  bike->SetSpatialBlend(0.43f);
  bike->Play();
  auto* effects = GameObject::Create("Effects")->AddComponent<AudioSource>();
  effects->PlayOneShot(TestClip("Crash", 1.0f));
  effects->PlayOneShot(TestClip("Horn", 1.0f));
  world.Step();
  EXPECT_TRUE(bike->isPlaying());
  EXPECT_TRUE(effects->isPlaying());
  EXPECT_EQ(system.voicesInUse(), 3);

  effects->PlayOneShot(TestClip("Whoosh", 1.0f));  // takes the crash's voice
  EXPECT_EQ(system.voicesInUse(), 3);
  EXPECT_TRUE(bike->isPlaying());

  bike->Pause();
  const float heldAt = bike->time();
  world.Step(3);
  EXPECT_FALSE(bike->isPlaying());
  EXPECT_FLOAT_EQ(bike->time(), heldAt);
  bike->UnPause();
  EXPECT_TRUE(bike->isPlaying());

  bike->Stop();
  EXPECT_FALSE(bike->isPlaying());
  EXPECT_FLOAT_EQ(bike->time(), 0.0f);
  Destroy(effects->gameObject());
  world.Step();
  EXPECT_EQ(system.voicesInUse(), 0);
  EXPECT_EQ(world.logs().size(), 1u);  // only the device's start-up line
}

}  // namespace
