// What a player hears from audio sources, seen through the null backend: clamped settings,
// overlapping one-shots, voice stealing, pause against stop, play-on-awake and stop-on-disable.

#include <cmath>
#include <functional>
#include <limits>

#include "engine/audio/audio_listener.h"
#include "engine/core/scene_manager.h"
#include "audio_fixture.h"
#include "engine/audio/synth.h"

using namespace engine;
using testing_support::AudioFixture;
using testing_support::TestClip;
using Names = std::vector<std::string>;

namespace {

// Drives audio sources through a simulated world and compares what they report with the voices
// held by a null backend. Each test object builds its own fixture, which installs a fresh backend,
// so voices do not carry over between tests. A test usually makes a source, calls it, advances the
// world and then reads both sides. One step is a sixtieth of a second, so lengths in seconds turn
// into step counts: 0.25 s is 15 steps. Calls such as Play show on the voices at once, while
// changed settings are read after a step. NaN stands in for unusable input.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class AudioSourceTest : public ::testing::Test, protected AudioFixture {};

// --- Settings are clamped where they are set, and the voice gets the clamped value. -------------

struct ClampCase {
  const char* name;
  // Setter, getter and voice reader are passed in as functions, so one test body serves volume and
  // pitch alike.
  std::function<void(AudioSource&, float)> set;
  std::function<float(const AudioSource&)> get;
  std::function<float(const VoiceSettings&)> voice;
  float input;
  // Both the source's getter and the voice have to show this value, so a clamp applied on just one
  // side fails the case.
  float expected;
};

class SettingClampTest : public ::testing::TestWithParam<ClampCase>, protected AudioFixture {};

// The clip is already playing when the value is set, so this covers a change to a live voice and
// not just the settings a voice starts with. The step comes before the voice is read, to let the
// new value be passed on.
TEST_P(SettingClampTest, ClampsAndReachesTheVoice) {
  const ClampCase& c = GetParam();
  AudioSource* source = MakeSource("Bike", TestClip("Engine", 1.0f), true);
  source->Play();
  c.set(*source, c.input);
  world.Step();
  EXPECT_FLOAT_EQ(c.get(*source), c.expected);
  ASSERT_NE(Voice("Engine"), nullptr);
  EXPECT_FLOAT_EQ(c.voice(Voice("Engine")->settings), c.expected);
}

// These lambdas capture nothing and convert to the function types in ClampCase. The volume set is
// paired with the voice's gain, which equals the volume here because nothing else scales it.
const auto kVolume = [](AudioSource& s, float v) { s.SetVolume(v); };
const auto kGetVolume = [](const AudioSource& s) { return s.volume(); };
const auto kGain = [](const VoiceSettings& v) { return v.gain; };
const auto kPitch = [](AudioSource& s, float v) { s.SetPitch(v); };
const auto kGetPitch = [](const AudioSource& s) { return s.pitch(); };
const auto kVoicePitch = [](const VoiceSettings& v) { return v.pitch; };

// The last argument turns each case's name into the test's suffix. GoogleTest needs those names to
// be unique and made of letters, digits or underscores, so keep spaces and dashes out of new ones.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingClampTest,
    ::testing::Values(ClampCase{"NegativeVolumeIsSilent", kVolume, kGetVolume, kGain, -0.3f, 0.0f},
                      ClampCase{"VolumeInRangeKept", kVolume, kGetVolume, kGain, 0.4f, 0.4f},
                      ClampCase{"LoudVolumeClampedToOne", kVolume, kGetVolume, kGain, 1.7f, 1.0f},
                      ClampCase{"NaNVolumeIsSilent", kVolume, kGetVolume, kGain, kNaN, 0.0f},
                      ClampCase{"EnginePitchKept", kPitch, kGetPitch, kVoicePitch, 1.7f, 1.7f},
                      ClampCase{"ZeroPitchClampedUp", kPitch, kGetPitch, kVoicePitch, 0.0f, AudioSource::kMinPitch},
                      ClampCase{"NegativePitchClampedUp", kPitch, kGetPitch, kVoicePitch, -2.0f,
                                AudioSource::kMinPitch},
                      ClampCase{"HighPitchClampedDown", kPitch, kGetPitch, kVoicePitch, 9.0f, AudioSource::kMaxPitch},
                      ClampCase{"NaNPitchIsNormal", kPitch, kGetPitch, kVoicePitch, kNaN, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
  AudioSource* source = MakeSource("Bike", TestClip("Engine", 1.0f), true);
  source->SetVolume(0.8f);
  source->Play();
  // Mute is a plain field with no setter, so a step is needed before the gain can follow it. The
  // volume of 0.8 stays stored meanwhile and comes back when mute is cleared.
  source->mute = true;
  world.Step();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(Voice("Engine")->settings.gain, 0.0f);
  source->mute = false;
  world.Step();
  EXPECT_FLOAT_EQ(Voice("Engine")->settings.gain, 0.8f);
}

// --- One-shots overlap each other and the main clip. ----------------------------------------------

TEST_F(AudioSourceTest, OneShotsOverlapTheMainLoopAndEachOther) {
  AudioSource* source = MakeSource("Bike", TestClip("Engine", 2.0f), true);
  source->SetVolume(0.5f);
  source->Play();
  world.Step(6);
  source->PlayOneShot(TestClip("Crash", 0.25f));
  world.Step(3);
  source->PlayOneShot(TestClip("Whoosh", 0.25f), 0.5f);
  // No step has run since Whoosh was requested, so this also shows that a one-shot gets its voice
  // within the call.
  EXPECT_EQ(Sounding(), (Names{"Crash", "Engine", "Whoosh"}));
  EXPECT_FLOAT_EQ(Voice("Whoosh")->settings.gain, 0.25f);  // source volume times the one-shot's scale
  EXPECT_FALSE(Voice("Crash")->settings.loop);
  EXPECT_NEAR(source->time(), 9.0f / 60.0f, 1e-4f);  // the main clip ran on from where it was

  // Crash began at step 6 and Whoosh at step 9, each 15 steps long. This brings the count to 22:
  // Crash is 16 steps in and over, Whoosh is 13 in. Three more steps put Whoosh at 16. Going one
  // step past the end keeps rounding from deciding the result.
  world.Step(13);  // the first one-shot has played out, the second not yet
  EXPECT_EQ(Sounding(), (Names{"Engine", "Whoosh"}));
  world.Step(3);
  EXPECT_EQ(Sounding(), (Names{"Engine"}));
  EXPECT_TRUE(source->isPlaying());
  // The ended one-shots must have given their voices back; the one left belongs to the loop.
  EXPECT_EQ(AudioSystem::Get().voicesInUse(), 1);
}

TEST_F(AudioSourceTest, OneShotAloneCountsAsPlayingUntilItEnds) {
  AudioSource* source = MakeSource("Ride");
  source->PlayOneShot(TestClip("Wind", 0.1f));
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);  // time belongs to the main clip
  // 0.1 s is six steps, and the seventh puts the end clearly behind.
  world.Step(7);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TheNullBackendTimesSynthesisedSoundsWithoutMakingThem) {
  auto horn = Synth::Horn();
  AudioSource* source = MakeSource("Bike");
  source->PlayOneShot(horn);
  EXPECT_TRUE(source->isPlaying());
  world.Step(30);  // half a second of 0.6
  EXPECT_TRUE(source->isPlaying());
  // 42 steps make 0.7 s, past the horn's 0.6 s. The backend can tell the sound is over from its
  // length alone.
  world.Step(12);
  EXPECT_FALSE(source->isPlaying());
  // Nobody hears a silent run, so nothing was synthesised.
  EXPECT_FALSE(horn->made());
}

// --- Voices run out. ----------------------------------------------------------------------------

class VoiceLimitTest : public ::testing::Test, protected AudioFixture {
 protected:
  // The backend is installed in the fixture's constructor, so the voice count has to be handed
  // over here. Four is small enough for the tests to fill by hand.
  VoiceLimitTest() : AudioFixture(4) {}
};

TEST_F(VoiceLimitTest, NewSoundStealsTheOldestOneShotNeverAMainClip) {
  AudioSource* bike = MakeSource("Bike", TestClip("Engine", 1.0f), true);
  AudioSource* effects = MakeSource("Effects");
  bike->Play();
  for (const char* name : {"Shot1", "Shot2", "Shot3"}) {
    effects->PlayOneShot(TestClip(name, 1.0f));
    // Stepping between the shots gives them different ages. When Shot4 arrives they have run for
    // 3, 2 and 1 steps, so Shot1 is the oldest. At 60 steps long, none of them has ended by
    // itself.
    world.Step();
  }
  // All four voices are taken: Engine and three shots. Shot4 replaces Shot1, and the music below
  // then replaces Shot2, the oldest one left.
  effects->PlayOneShot(TestClip("Shot4", 1.0f));
  EXPECT_EQ(Sounding(), (Names{"Engine", "Shot2", "Shot3", "Shot4"}));

  AudioSource* music = MakeSource("Music", TestClip("Music", 1.0f), true);
  music->Play();  // a main clip takes a one-shot's voice too
  EXPECT_EQ(Sounding(), (Names{"Engine", "Music", "Shot3", "Shot4"}));
  EXPECT_TRUE(bike->isPlaying());
  // Taking over a voice is normal running and must not be logged as an error.
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(VoiceLimitTest, WhenEveryVoicePlaysAMainClipNewSoundsAreRefused) {
  std::vector<AudioSource*> loops;
  for (int i = 0; i < 4; ++i) {
    loops.push_back(MakeSource("Loop" + std::to_string(i), TestClip("Loop" + std::to_string(i), 1.0f), true));
    loops.back()->Play();
  }
  AudioSource* late = MakeSource("Late", TestClip("Late", 1.0f));
  late->Play();
  late->PlayOneShot(TestClip("LateShot", 0.2f));
  // The step shows that a refused sound is not queued to start later.
  world.Step();
  EXPECT_FALSE(late->isPlaying());
  EXPECT_EQ(Sounding(), (Names{"Loop0", "Loop1", "Loop2", "Loop3"}));
  EXPECT_TRUE(world.HasLog("No voice is free for 'Late'", LogLevel::Error));
  // One error for the refused Play and one for the refused one-shot; the step adds none.
  EXPECT_EQ(ErrorCount(), 2);

  // The voice is free as soon as Stop returns, since Play succeeds with no step in between.
  loops[0]->Stop();  // a freed voice is used again
  late->Play();
  EXPECT_TRUE(late->isPlaying());
}

// --- Pause keeps the place, Stop goes back to the start. ----------------------------------------

TEST_F(AudioSourceTest, PauseKeepsTimeAndStopResetsIt) {
  AudioSource* music = MakeSource("Music", TestClip("Music", 4.0f), true);
  music->Play();
  music->PlayOneShot(TestClip("Click", 2.0f));
  world.Step(30);
  EXPECT_NEAR(music->time(), 0.5f, 1e-4f);

  music->Pause();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(Sounding().empty());  // the one-shot holds too
  // These 30 steps pass while paused and must not count: the time stays at 0.5 s, and 15 steps
  // after UnPause it is 0.75 s, not 1.25 s.
  world.Step(30);
  EXPECT_NEAR(music->time(), 0.5f, 1e-4f);

  music->UnPause();
  world.Step(15);
  EXPECT_NEAR(music->time(), 0.75f, 1e-4f);

  music->Pause();
  music->Play();  // the music switch: Play on a paused source carries on
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), 0.75f, 1e-4f);

  music->Stop();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->time(), 0.0f);
  // Click is 2 s long and has run for just 0.75 s, so it did not end by itself: Stop cuts
  // one-shots as well as the main clip.
  EXPECT_EQ(AudioSystem::Get().voicesInUse(), 0);
  music->Play();
  world.Step(6);
  // Six steps from the start give 0.1 s. Had Stop kept the place, this would read 0.85 s.
  EXPECT_NEAR(music->time(), 0.1f, 1e-4f);
}

TEST_F(AudioSourceTest, PlayRestartsAPlayingClipAndPitchSpeedsItUp) {
  AudioSource* gear = MakeSource("Gear", TestClip("Gear", 1.0f));
  gear->SetPitch(2.0f);
  gear->Play();
  world.Step(15);
  // Time is measured in the clip, not on the clock: 15 steps are 0.25 s, and pitch 2 covers 0.5 s
  // of clip in that span.
  EXPECT_NEAR(gear->time(), 0.5f, 1e-4f);
  gear->Play();
  EXPECT_FLOAT_EQ(gear->time(), 0.0f);
  // The restart must not leave the earlier run on a second voice.
  EXPECT_EQ(AudioSystem::Get().voicesInUse(), 1);
}

TEST_F(AudioSourceTest, ClipThatDoesNotLoopStopsAtItsEnd) {
  AudioSource* dead = MakeSource("Dead", TestClip("Dead", 0.5f));
  dead->Play();
  // The clip is 30 steps long, so 29 stops just short of its end and two more go just past it.
  world.Step(29);
  EXPECT_TRUE(dead->isPlaying());
  world.Step(2);
  EXPECT_FALSE(dead->isPlaying());
  EXPECT_FLOAT_EQ(dead->time(), 0.0f);
  EXPECT_EQ(AudioSystem::Get().voicesInUse(), 0);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
  AudioSource* engineSound = MakeSource("Bike", TestClip("Engine", 2.0f), true);
  AudioSource* menuClick = MakeSource("Menu", TestClip("Click", 2.0f), true);
  menuClick->ignoreListenerPause = true;
  engineSound->Play();
  menuClick->Play();
  world.Step(6);
  AudioListener::SetPause(true);
  // The engine sound stays at the 6 steps it ran before the pause, 0.1 s, while the click reaches
  // 12 steps, 0.2 s.
  world.Step(6);
  EXPECT_EQ(Sounding(), (Names{"Click"}));
  EXPECT_NEAR(engineSound->time(), 0.1f, 1e-4f);
  EXPECT_NEAR(menuClick->time(), 0.2f, 1e-4f);
  AudioListener::SetPause(false);
  EXPECT_EQ(Sounding(), (Names{"Click", "Engine"}));
}

// Master volume is set through static calls with no listener component in the world, and the
// backend shows it without a step.
TEST_F(AudioSourceTest, MasterVolumeIsClampedAndReachesTheDevice) {
  AudioListener::SetVolume(1.5f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(null->masterVolume(), 0.0f);
  AudioListener::SetVolume(0.6f);
  EXPECT_FLOAT_EQ(null->masterVolume(), 0.6f);
}

// --- Where a sound is heard from. ---------------------------------------------------------------

TEST_F(AudioSourceTest, SpatialBlendMixesPlainAndPositionalSound) {
  GameObject* camera = GameObject::Create("Camera");
  camera->AddComponent<AudioListener>();
  camera->transform()->SetPosition({0, 0, 10});
  // With this turn the source at x 8 lies on the listener's own z axis, so its position relative
  // to the listener is (0, 0, 8) and x stays 0 in every case below.
  camera->transform()->SetEulerAngles({0, 90, 0});  // facing +x
  AudioSource* source = MakeSource("Bike", TestClip("Engine", 1.0f), true);
  source->transform()->SetPosition({8, 0, 10});  // eight units straight ahead of the camera
  source->Play();

  struct Case {
    float blend;
    float minDistance;
    float maxDistance;
    float gain;
    float heardAhead;  // z of the point the sound pans from
  };
  // The positional gain is minDistance divided by the distance, with the distance held between the
  // two limits. The blend mixes that with full volume and scales the heard position: at 0.43 the
  // gain is 0.57 + 0.43 / 8 = 0.62375 and z is 0.43 * 8 = 3.44.
  const Case cases[] = {
      {0.0f, 1, 500, 1.0f, 0.0f},                        // plain: no fall-off, no panning
      {1.0f, 1, 500, 0.125f, 8.0f},                      // positional: 1 / 8 at eight units
      {0.43f, 1, 500, 0.57f + 0.43f * 0.125f, 3.44f},    // the engine's mix
      {1.0f, 1, 4, 0.25f, 8.0f},                         // no further fall-off past maxDistance
      {1.0f, 10, 500, 1.0f, 8.0f},                       // inside minDistance: full volume
      {1.0f, kNaN, kNaN, 0.125f, 8.0f},                  // unusable distances count as the defaults
      {1.0f, 0.0f, 500, 0.01f / 8.0f, 8.0f},             // the near limit is at least 0.01
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "blend " << c.blend << " min " << c.minDistance << " max " << c.maxDistance);
    source->SetSpatialBlend(c.blend);
    source->minDistance = c.minDistance;
    source->maxDistance = c.maxDistance;
    // The distances are plain fields, so the step is what carries them into the voice's settings.
    world.Step();
    const VoiceSettings& v = Voice("Engine")->settings;
    EXPECT_NEAR(v.gain, c.gain, 1e-5f);
    EXPECT_NEAR(v.position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.position.z, c.heardAhead, 1e-4f);
  }
  // The last case left minDistance at 0, so usable limits are put back. Its blend of 1 stays in
  // force, which is why the position below is the full -2 and the gain is 1 / 2.
  source->minDistance = 1;
  source->maxDistance = 500;
  source->transform()->SetPosition({0, 0, 12});  // now two units to the camera's left
  world.Step();
  EXPECT_NEAR(Voice("Engine")->settings.position.x, -2.0f, 1e-4f);
  EXPECT_NEAR(Voice("Engine")->settings.gain, 0.5f, 1e-5f);
}

// --- Play on awake. -----------------------------------------------------------------------------

struct AwakeCase {
  const char* name;
  // Makes the source (inside a scene build when `inScene`).
  std::function<AudioSource*()> make;
  bool inScene;
  bool plays;
};

class PlayOnAwakeTest : public ::testing::TestWithParam<AwakeCase>, protected AudioFixture {};

// The source is checked for null after the step, so it does not matter whether the scene is built
// inside LoadScene or during that step. The builder captures locals by reference, so they must
// still be alive when it runs.
TEST_P(PlayOnAwakeTest, PlaysOnceEnabledWithTheSettingsGivenAtCreation) {
  const AwakeCase& c = GetParam();
  AudioSource* source = nullptr;
  if (c.inScene) {
    SceneManager::Register("Menu", 1, [&](SceneStages&) { source = c.make(); });
    SceneManager::LoadScene("Menu");
  } else {
    source = c.make();
  }
  world.Step();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->isPlaying(), c.plays);
  EXPECT_EQ(Sounding().size(), c.plays ? 1u : 0u);
  if (c.plays) {
    // Loop is set after the component is added, so finding it on the voice shows that the start
    // waited for the settings.
    EXPECT_TRUE(Voice("Music")->settings.loop);
  }
}

// Clip, loop and playOnAwake are all set after AddComponent returns. A source that started inside
// AddComponent would have no clip yet and would ignore a playOnAwake of false.
AudioSource* MusicSource(bool playOnAwake) {
  auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
  source->SetClip(TestClip("Music", 2.0f));
  source->loop = true;
  source->playOnAwake = playOnAwake;
  return source;
}

INSTANTIATE_TEST_SUITE_P(
    Creation, PlayOnAwakeTest,
    ::testing::Values(AwakeCase{"BuiltWithTheScene", [] { return MusicSource(true); }, true, true},
                      AwakeCase{"AddedDuringPlayThenSetUp", [] { return MusicSource(true); }, false, true},
                      AwakeCase{"SwitchedOffAtCreation", [] { return MusicSource(false); }, false, false},
                      AwakeCase{"NoClip",
                                [] { return GameObject::Create("Music")->AddComponent<AudioSource>(); }, false,
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PlayOnAwakeIsSettledByTheFirstQuery) {
  // playOnAwake is left at its default, which the check below shows to be on. No step runs before
  // that query, so the query itself has to settle the pending start.
  AudioSource* music = GameObject::Create("Music")->AddComponent<AudioSource>();
  music->SetClip(TestClip("Music", 2.0f));
  // The menu's music check reads the state at once and pauses the music when it is switched off.
  ASSERT_TRUE(music->isPlaying());
  music->Pause();
  // A start still pending here would undo the pause. The step shows that it was used up by the
  // query.
  world.Step();
  EXPECT_FALSE(music->isPlaying());
  music->Play();
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeWaitsForTheFirstEnableAndHappensOnce) {
  GameObject* holder = GameObject::Create("Holder");
  // The holder is switched off before the child exists, so the source has never been active when
  // the first step runs.
  holder->SetActive(false);
  AudioSource* music = GameObject::Create("Music", holder->transform())->AddComponent<AudioSource>();
  music->SetClip(TestClip("Music", 2.0f));
  world.Step();
  EXPECT_TRUE(Sounding().empty());
  holder->SetActive(true);
  world.Step();
  EXPECT_TRUE(music->isPlaying());
  // Switching off stops the music, and switching on again must not start it: play-on-awake was
  // spent on the first enable.
  holder->SetActive(false);
  holder->SetActive(true);
  world.Step();
  EXPECT_FALSE(music->isPlaying());
}

// --- Disabled, inactive or destroyed sources fall silent. ---------------------------------------

struct SilenceCase {
  const char* name;
  std::function<void(AudioSource&)> silence;
  std::function<void(AudioSource&)> restore;  // null: the source is gone
};

class SilenceTest : public ::testing::TestWithParam<SilenceCase>, protected AudioFixture {};

TEST_P(SilenceTest, StopsEverySoundAndDoesNotResume) {
  const SilenceCase& c = GetParam();
  GameObject* bike = GameObject::Create("Bike");
  AudioSource* source = bike->AddComponent<AudioSource>();
  // With play-on-awake off, any sound after the restore would have to be a resumed one.
  source->playOnAwake = false;
  source->SetClip(TestClip("Engine", 2.0f));
  source->loop = true;
  source->Play();
  source->PlayOneShot(TestClip("Horn", 1.0f));
  // Running for 6 steps moves the time off zero, so the zero expected at the end shows that the
  // place was dropped.
  world.Step(6);
  c.silence(*source);
  // Silence is checked after a step, so the test does not demand it in the same frame as the
  // disable or destroy.
  world.Step();
  EXPECT_TRUE(Sounding().empty());
  EXPECT_EQ(AudioSystem::Get().voicesInUse(), 0);
  // An empty restore marks the destroyed cases. The source pointer must not be used after that, so
  // the test has to leave here.
  if (!c.restore) return;
  c.restore(*source);
  world.Step();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SilenceTest,
    ::testing::Values(
        SilenceCase{"ComponentDisabled", [](AudioSource& s) { s.SetEnabled(false); },
                    [](AudioSource& s) { s.SetEnabled(true); }},
        SilenceCase{"ObjectDeactivated", [](AudioSource& s) { s.gameObject()->SetActive(false); },
                    [](AudioSource& s) { s.gameObject()->SetActive(true); }},
        SilenceCase{"ParentDeactivated",
                    [](AudioSource& s) {
                      // The new parent starts active, so attaching to it changes nothing. The
                      // source is silenced through an ancestor while its own object is left
                      // switched on, and the restore finds that parent again through the
                      // transform.
                      GameObject* parent = GameObject::Create("Parent");
                      s.transform()->SetParent(parent->transform());
                      parent->SetActive(false);
                    },
                    [](AudioSource& s) { s.transform()->parent()->gameObject()->SetActive(true); }},
        SilenceCase{"ObjectDestroyed", [](AudioSource& s) { Destroy(s.gameObject()); }, nullptr},
        SilenceCase{"ComponentDestroyed", [](AudioSource& s) { Destroy(&s); }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, RefusedRequestsLogOneLineEachAndPlayNothing) {
  AudioSource* empty = MakeSource("Empty");
  empty->Play();
  empty->PlayOneShot(nullptr);
  AudioSource* disabled = MakeSource("Off", TestClip("Engine", 1.0f));
  disabled->SetEnabled(false);
  disabled->Play();
  disabled->PlayOneShot(TestClip("Horn", 1.0f));
  world.Step();
  EXPECT_EQ(AudioSystem::Get().voicesInUse(), 0);
  // Two refusals for the missing clips and two for the disabled source. The step must not repeat
  // any of them.
  EXPECT_EQ(ErrorCount(), 4);
  EXPECT_TRUE(world.HasLog("'Empty' has no clip", LogLevel::Error));
  EXPECT_TRUE(world.HasLog("inactive audio source of 'Off'", LogLevel::Error));
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheMainClipOnly) {
  AudioSource* gear = MakeSource("Gear", TestClip("OldGear", 1.0f));
  gear->Play();
  gear->PlayOneShot(TestClip("Horn", 1.0f));
  // The swap ends OldGear at once but does not start NewGear, which needs its own Play. Horn keeps
  // its voice throughout.
  gear->SetClip(TestClip("NewGear", 1.0f));
  EXPECT_EQ(Sounding(), (Names{"Horn"}));
  gear->Play();
  EXPECT_EQ(Sounding(), (Names{"Horn", "NewGear"}));
}

}  // namespace
