#pragma once
// Key-framed local poses of an object's children, sampled with linear interpolation (positions and
// scales) and slerp (rotations). Paths name children relative to the animated object: "" is the
// object itself, "Arm/Hand" a grandchild.

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// What a state does when its time runs past the clip (or past 0 when playing backwards):
// - Once: stops; its time goes back to 0 and the children are left in the first frame's pose.
// - Loop: wraps round and keeps playing; time stays within 0..length.
// - ClampForever: keeps playing but holds the last pose reached (the end, or the start when
//   playing backwards); time stays at that end, so a later change of speed moves at once.
enum class WrapMode { Once, Loop, ClampForever };

enum class AnimatedChannel { Position, Rotation, Scale };

struct AnimationCurve {
  std::string path;
  AnimatedChannel channel = AnimatedChannel::Position;
  std::vector<float> times;           // ascending
  std::vector<Vector3> vectors;       // Position and Scale keys
  std::vector<Quaternion> rotations;  // Rotation keys
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string clipName = "", WrapMode mode = WrapMode::Once)
      : name(std::move(clipName)), wrapMode(mode) {}

  std::string name;
  WrapMode wrapMode;

  // A key at a time that already has one replaces it.
  void AddPositionKey(const std::string& path, float time, const Vector3& position);
  void AddRotationKey(const std::string& path, float time, const Quaternion& rotation);
  void AddScaleKey(const std::string& path, float time, const Vector3& scale);

  // The time of the last key of any curve.
  float length() const { return length_; }
  const std::vector<AnimationCurve>& curves() const { return curves_; }

  // The curve's value at `time`, holding the first and last keys outside them.
  static Vector3 SampleVector(const AnimationCurve& curve, float time);
  static Quaternion SampleRotation(const AnimationCurve& curve, float time);

 private:
  AnimationCurve& CurveFor(const std::string& path, AnimatedChannel channel);
  // Index at which a key at `time` goes; sets `replace` when one is already there.
  static size_t KeySlot(AnimationCurve& curve, float time, bool& replace);
  void AddVectorKey(AnimationCurve& curve, float time, const Vector3& value);

  std::vector<AnimationCurve> curves_;
  float length_ = 0.0f;
};

}  // namespace engine
