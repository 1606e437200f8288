#include "engine/core/random.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

RandomSource& Shared() {
  static RandomSource source;
  return source;
}

}  // namespace

RandomSource::RandomSource() : generator_(std::random_device{}()) {}

RandomSource::RandomSource(std::uint32_t seed) : generator_(seed) {}

void RandomSource::InitState(std::uint32_t seed) { generator_.seed(seed); }

float RandomSource::value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 rather than 2^24 lets 1 come out.
  constexpr float kTop = 16777215.0f;
  return static_cast<float>(generator_() >> 8) / kTop;
}

float RandomSource::Range(float min, float max) {
  const float t = value();
  // This form hits both ends exactly and cannot overflow for ends of opposite sign; rounding may
  // still step an ulp outside, hence the clamp.
  const float r = (1.0f - t) * min + t * max;
  return std::clamp(r, std::min(min, max), std::max(min, max));
}

int RandomSource::Range(int min, int max) {
  if (min == max) return min;
  const std::int64_t lo = min;
  const std::int64_t hi = max;
  if (lo < hi) return static_cast<int>(lo + Below(static_cast<std::uint32_t>(hi - lo)));
  return static_cast<int>(lo - Below(static_cast<std::uint32_t>(lo - hi)));
}

std::uint32_t RandomSource::Below(std::uint32_t bound) {
  // Multiply-and-shift with rejection of the few low products that would favour some results.
  std::uint64_t product = static_cast<std::uint64_t>(generator_()) * bound;
  if (static_cast<std::uint32_t>(product) < bound) {
    const std::uint32_t threshold = static_cast<std::uint32_t>(0u - bound) % bound;
    while (static_cast<std::uint32_t>(product) < threshold) {
      product = static_cast<std::uint64_t>(generator_()) * bound;
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

Vector3 RandomSource::insideUnitSphere() {
  // Rejection from the enclosing cube keeps the density even; about half the tries are kept.
  for (;;) {
    const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vector2 RandomSource::insideUnitCircle() {
  for (;;) {
    const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Quaternion RandomSource::rotation() {
  // Uniform unit quaternion from three uniform numbers (Shoemake).
  const float u1 = value();
  const float a = 2.0f * Mathf::PI * value();
  const float b = 2.0f * Mathf::PI * value();
  const float s1 = std::sqrt(1.0f - u1);
  const float s2 = std::sqrt(u1);
  return glm::normalize(Quaternion(s2 * std::cos(b), s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b)));
}

void Random::InitState(std::uint32_t seed) { Shared().InitState(seed); }
float Random::value() { return Shared().value(); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }
int Random::Range(int min, int max) { return Shared().Range(min, max); }
Vector3 Random::insideUnitSphere() { return Shared().insideUnitSphere(); }
Vector2 Random::insideUnitCircle() { return Shared().insideUnitCircle(); }
Quaternion Random::rotation() { return Shared().rotation(); }

}  // namespace engine
