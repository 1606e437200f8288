#pragma once
// Plays named clips on one object's children and blends them by weight. Shared by the Animation
// and Animator components, which decide when states start, fade and stop.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

class Transform;

class AnimationState {
 public:
  AnimationState(std::string stateName, std::shared_ptr<const AnimationClip> clip)
      : wrapMode(clip->wrapMode), name_(std::move(stateName)), clip_(std::move(clip)) {}

  // Seconds of clip time per second of game time; negative plays backwards.
  float speed = 1.0f;
  WrapMode wrapMode;
  // Seconds into the clip; 0..length while playing.
  float time = 0.0f;
  // Playing. Stopping (or a Once state finishing) rewinds time to 0.
  bool enabled = false;
  // Share of the pose; states fading in and out move it towards 1 or 0 over the fade.
  float weight = 0.0f;

  const std::string& name() const { return name_; }
  const AnimationClip& clip() const { return *clip_; }
  float length() const { return clip_->length(); }
  float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
  void SetNormalizedTime(float t) { time = t * length(); }

 private:
  friend class AnimationMixer;
  float fadeTarget_ = 0.0f;
  float fadeRate_ = 0.0f;  // weight per second; 0 when not fading
  bool finished_ = false;  // ran out (Once) or faded out this step; stops after it is drawn
  std::string name_;
  std::shared_ptr<const AnimationClip> clip_;
};

class AnimationMixer {
 public:
  // A state of the same name is replaced.
  AnimationState& Add(const std::string& name, std::shared_ptr<const AnimationClip> clip);
  AnimationState* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

  // Starts `state` at full weight and stops every other one.
  void Play(AnimationState& state);
  // Fades `state` in and every other playing state out over `fadeLength` seconds, starting from
  // the pose `root`'s children have now.
  void CrossFade(AnimationState& state, float fadeLength, Transform& root);
  void Stop();
  void Stop(AnimationState& state);
  bool isPlaying() const;

  // Advances the playing states by `dt` seconds and writes the blended pose under `root`.
  void Update(float dt, Transform& root);

 private:
  struct Pose {
    std::string path;
    AnimatedChannel channel;
    Vector3 vector{0.0f};
    Quaternion rotation{1, 0, 0, 0};
    float weight = 0.0f;
  };

  // A state that starts (or restarts) backwards from time 0 begins at the end.
  static void Begin(AnimationState& state);
  static void Advance(AnimationState& state, float dt);
  static void Rest(AnimationState& state);
  void CaptureBase(Transform& root);
  // The animated object for path "", else the child at that path.
  static Transform* Target(Transform& root, const std::string& path);
  // Among the first `count` poses.
  static Pose* FindPose(std::vector<Pose>& poses, size_t count, const std::string& path, AnimatedChannel channel);
  void Write(Transform& root);

  std::vector<std::unique_ptr<AnimationState>> states_;
  // The pose when the last cross-fade began: it fills whatever share the states leave.
  std::vector<Pose> base_;
  // This frame's blended pose: the first posesUsed_ entries; the rest keep their storage (the
  // path strings) for later frames, so a steady animation allocates nothing.
  std::vector<Pose> poses_;
  size_t posesUsed_ = 0;
  std::set<std::string> reportedMissing_;
};

}  // namespace engine
