// The synthesised sounds: the same every time, loud enough but never clipping, loops without a
// seam and one-shots that start and end in silence (no click).

#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace engine;

namespace {

struct SynthCase {
  const char* name;
  std::function<std::shared_ptr<AudioClip>()> make;
  bool loops;
  float minSeconds;
  float maxSeconds;
};

class SynthTest : public ::testing::TestWithParam<SynthCase> {};

float Peak(const std::vector<float>& s) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::abs(v));
  return peak;
}

TEST_P(SynthTest, IsRepeatableMonoAndBelowClipping) {
  const SynthCase& c = GetParam();
  auto clip = c.make();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), Synth::kSampleRate);
  EXPECT_GE(clip->length(), c.minSeconds);
  EXPECT_LE(clip->length(), c.maxSeconds);
  const float peak = Peak(clip->samples());
  EXPECT_LE(peak, 0.9f);
  EXPECT_GE(peak, 0.5f);
  EXPECT_EQ(c.make()->samples(), clip->samples());
}

TEST_P(SynthTest, JoinsItsEndsWithoutAClick) {
  const SynthCase& c = GetParam();
  const auto clip = c.make();
  const std::vector<float>& s = clip->samples();
  const size_t n = s.size();
  ASSERT_GT(n, 200u);
  if (!c.loops) {
    // A one-shot starts and ends in silence.
    EXPECT_LT(std::abs(s.front()), 0.02f);
    EXPECT_LT(std::abs(s.back()), 0.02f);
    return;
  }
  // Looping, the curve bends no more across the join than it does just before and after it (a
  // loop cut short by three samples already fails this).
  const long length = static_cast<long>(n);
  auto at = [&](long k) { return s[static_cast<size_t>((k + length) % length)]; };
  auto bend = [&](long i) { return std::abs(at(i) - 2.0f * at(i - 1) + at(i - 2)); };
  float around = 0.0f;
  for (long i = -100; i <= 100; ++i) {
    if (i != 0 && i != 1) around = std::max(around, bend(i));
  }
  EXPECT_LE(bend(0), around);
  EXPECT_LE(bend(1), around);
}

INSTANTIATE_TEST_SUITE_P(Sounds, SynthTest,
                         ::testing::Values(SynthCase{"MenuMusic", Synth::MenuMusic, true, 4.0f, 16.0f},
                                           SynthCase{"CountdownBeep", [] { return Synth::CountdownBeep(); }, true, 1.0f,
                                                     1.0f},
                                           SynthCase{"Horn", Synth::Horn, false, 0.3f, 1.0f},
                                           SynthCase{"Whoosh", Synth::Whoosh, false, 0.3f, 1.0f},
                                           SynthCase{"Crash", Synth::Crash, false, 0.5f, 2.0f},
                                           SynthCase{"GearClick", Synth::GearClick, false, 0.05f, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
