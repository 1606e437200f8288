/*
 * Stores keys as parallel arrays of times and values, one curve per path and channel, and samples
 * between them. Adding a key finds its slot by binary search, so times stay ascending and unique,
 * which sampling relies on. Sampling locates the surrounding pair of keys and blends them.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The pair of keys around `time` and how far between them it lies.
struct Span {
  // Equal indices mean a single key is held.
  size_t a = 0, b = 0;
  float t = 0.0f;
};

// With keys at 0, 1 and 3, time 1.5 gives a = 1, b = 2 and t = 0.5 / 2 = 0.25. Fewer than two keys
// gives index 0, so callers must rule out an empty curve first.
Span Locate(const std::vector<float>& times, float time) {
  if (times.size() < 2 || time <= times.front()) return {};
  if (time >= times.back()) return {times.size() - 1, times.size() - 1, 0.0f};
  // The checks above leave time strictly inside the range, so b is at least 1 and still a valid
  // index.
  const size_t b = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  const size_t a = b - 1;
  return {a, b, (time - times[a]) / (times[b] - times[a])};
}

}  // namespace

// Creates the curve on first use. The reference is good only until another curve is added, since
// curves_ may then reallocate.
AnimationCurve& AnimationClip::CurveFor(const std::string& path, AnimatedChannel channel) {
  for (auto& c : curves_) {
    if (c.path == path && c.channel == channel) return c;
  }
  curves_.push_back({path, channel, {}, {}, {}});
  return curves_.back();
}

// With keys at 0, 1 and 2, time 1 gives slot 1 with replace set, and time 1.5 gives slot 2 without
// it. Only an exactly equal time replaces.
size_t AnimationClip::KeySlot(AnimationCurve& curve, float time, bool& replace) {
  const auto it = std::lower_bound(curve.times.begin(), curve.times.end(), time);
  replace = it != curve.times.end() && *it == time;
  return static_cast<size_t>(it - curve.times.begin());
}

void AnimationClip::AddPositionKey(const std::string& path, float time, const Vector3& position) {
  AddVectorKey(CurveFor(path, AnimatedChannel::Position), time, position);
}

void AnimationClip::AddScaleKey(const std::string& path, float time, const Vector3& scale) {
  AddVectorKey(CurveFor(path, AnimatedChannel::Scale), time, scale);
}

void AnimationClip::AddVectorKey(AnimationCurve& c, float time, const Vector3& value) {
  bool replace = false;
  const size_t i = KeySlot(c, time, replace);
  if (replace) {
    c.vectors[i] = value;
  } else {
    // Time and value go in at the same index; sampling pairs them by position.
    c.times.insert(c.times.begin() + static_cast<long>(i), time);
    c.vectors.insert(c.vectors.begin() + static_cast<long>(i), value);
  }
  length_ = std::max(length_, time);
}

void AnimationClip::AddRotationKey(const std::string& path, float time, const Quaternion& rotation) {
  AnimationCurve& c = CurveFor(path, AnimatedChannel::Rotation);
  bool replace = false;
  const size_t i = KeySlot(c, time, replace);
  if (replace) {
    // Keys are stored at unit length, as Slerp expects.
    c.rotations[i] = glm::normalize(rotation);
  } else {
    c.times.insert(c.times.begin() + static_cast<long>(i), time);
    c.rotations.insert(c.rotations.begin() + static_cast<long>(i), glm::normalize(rotation));
  }
  length_ = std::max(length_, time);
}

Vector3 AnimationClip::SampleVector(const AnimationCurve& curve, float time) {
  if (curve.vectors.empty()) return Vec3::zero;
  const Span s = Locate(curve.times, time);
  return Lerp(curve.vectors[s.a], curve.vectors[s.b], s.t);
}

Quaternion AnimationClip::SampleRotation(const AnimationCurve& curve, float time) {
  if (curve.rotations.empty()) return kIdentity;
  const Span s = Locate(curve.times, time);
  return Slerp(curve.rotations[s.a], curve.rotations[s.b], s.t);
}

}  // namespace engine
