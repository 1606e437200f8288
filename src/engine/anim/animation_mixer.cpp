/*
 * Keeps one state per clip name and turns the enabled ones into a single pose each frame. Play and
 * the fades only set weights, targets and rates; Update then advances each enabled state, averages
 * their samples per path and channel, fills any missing weight from the pose captured when the
 * fade began, and writes the result to the transforms. Finished states are rested last.
 */
#include "engine/anim/animation_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

AnimationState& AnimationMixer::Add(const std::string& name, std::shared_ptr<const AnimationClip> clip) {
  if (!clip) {
    Log::Error("Animation: clip '" + name + "' is missing; it plays as an empty clip");
    clip = std::make_shared<AnimationClip>(name);
  }
  auto state = std::make_unique<AnimationState>(name, std::move(clip));
  for (auto& s : states_) {
    if (s->name() == name) {
      // Replacing destroys the old state, so pointers to it from Find go stale. Adding a new name
      // leaves existing pointers valid, since the states are held by unique_ptr.
      s = std::move(state);
      return *s;
    }
  }
  states_.push_back(std::move(state));
  return *states_.back();
}

AnimationState* AnimationMixer::Find(std::string_view name) const {
  for (auto& s : states_) {
    if (s->name() == name) return s.get();
  }
  return nullptr;
}

void AnimationMixer::Begin(AnimationState& state) {
  // A backward clip starting at 0 would count as past its start at once, so it begins at the end:
  // at speed -1 a 2 second clip starts from 2.
  if (state.speed < 0.0f && state.time <= 0.0f) state.time = state.length();
  state.enabled = true;
  state.finished_ = false;
}

// Speed and wrap mode survive, so a state plays with the same settings next time.
void AnimationMixer::Rest(AnimationState& state) {
  state.enabled = false;
  state.time = 0.0f;
  state.weight = 0.0f;
  state.fadeTarget_ = 0.0f;
  state.fadeRate_ = 0.0f;
  state.finished_ = false;
}

// The state's own time is left alone: one already running carries on from where it is, and a
// rested one starts from 0.
void AnimationMixer::Play(AnimationState& state) {
  for (auto& s : states_) {
    if (s.get() != &state) Rest(*s);
  }
  Begin(state);
  state.weight = 1.0f;
  state.fadeTarget_ = 1.0f;
  state.fadeRate_ = 0.0f;
}

void AnimationMixer::CrossFade(AnimationState& state, float fadeLength, Transform& root) {
  if (fadeLength <= 0.0f) {
    Play(state);
    return;
  }
  // Asked again while already fading in (a held control repeats it every frame): keep going
  // rather than restarting the blend from the pose it has reached.
  const bool alreadyComing = state.enabled && state.fadeTarget_ == 1.0f;
  if (!alreadyComing) CaptureBase(root);
  // Weight per second: a fade of 0.25 s gives 4, so a state going from 0 to 1 takes the whole
  // fade.
  const float rate = 1.0f / fadeLength;
  for (auto& s : states_) {
    if (!s->enabled || s.get() == &state) continue;
    s->fadeTarget_ = 0.0f;
    s->fadeRate_ = rate;
  }
  Begin(state);
  state.fadeTarget_ = 1.0f;
  // The weight continues from its present value, so a state caught fading out at 0.4 needs only
  // the remaining 0.6.
  state.fadeRate_ = state.weight < 1.0f ? rate : 0.0f;
}

void AnimationMixer::Stop() {
  for (auto& s : states_) Rest(*s);
}

void AnimationMixer::Stop(AnimationState& state) { Rest(state); }

bool AnimationMixer::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void AnimationMixer::Advance(AnimationState& state, float dt) {
  const float length = state.length();
  state.time += state.speed * dt;
  // Both tests look at the time before it is wrapped or clamped, and at the direction, so a
  // forward clip standing at 0 does not count as finished.
  const bool pastEnd = state.time >= length && state.speed > 0.0f;
  const bool pastStart = state.time <= 0.0f && state.speed < 0.0f;
  switch (state.wrapMode) {
    case WrapMode::Loop:
      // For a length of 2, time 2.5 wraps to 0.5 and, playing backwards, -0.5 wraps to 1.5.
      state.time = length > 0.0f ? Mathf::Repeat(state.time, length) : 0.0f;
      if (state.time >= length) state.time = 0.0f;
      break;
    case WrapMode::ClampForever:
      state.time = Mathf::Clamp(state.time, 0.0f, length);
      break;
    case WrapMode::Once:
      // The state is only marked here, so its weight still lets Update write the first frame
      // before it is rested. A clip without length finishes on its first update.
      if (pastEnd || pastStart || length <= 0.0f) {
        state.time = 0.0f;
        state.finished_ = true;
      }
      break;
  }
  if (state.fadeRate_ > 0.0f) {
    state.weight = Mathf::MoveTowards(state.weight, state.fadeTarget_, state.fadeRate_ * dt);
    // Frame times do not add up exactly to the fade length; finish on the frame that gets there.
    if (std::fabs(state.weight - state.fadeTarget_) < 1e-4f) {
      state.weight = state.fadeTarget_;
      state.fadeRate_ = 0.0f;
      if (state.fadeTarget_ == 0.0f) state.finished_ = true;
    }
  }
}

// Only the first count entries are searched: poses_ keeps old entries beyond posesUsed_ for reuse,
// and those must not match.
AnimationMixer::Pose* AnimationMixer::FindPose(std::vector<Pose>& poses, size_t count, const std::string& path,
                                               AnimatedChannel channel) {
  for (size_t i = 0; i < count && i < poses.size(); ++i) {
    if (poses[i].path == path && poses[i].channel == channel) return &poses[i];
  }
  return nullptr;
}

Transform* AnimationMixer::Target(Transform& root, const std::string& path) {
  return path.empty() ? &root : root.Find(path);
}

// Covers the curves of every state, enabled or not, so the base also serves clips that join later
// in the fade. A channel shared by several clips is captured once.
void AnimationMixer::CaptureBase(Transform& root) {
  base_.clear();
  for (auto& s : states_) {
    for (const AnimationCurve& c : s->clip().curves()) {
      if (FindPose(base_, base_.size(), c.path, c.channel)) continue;
      const Transform* t = Target(root, c.path);
      if (!t) continue;
      Pose p{c.path, c.channel};
      if (c.channel == AnimatedChannel::Position) p.vector = t->localPosition();
      if (c.channel == AnimatedChannel::Scale) p.vector = t->localScale();
      if (c.channel == AnimatedChannel::Rotation) p.rotation = t->localRotation();
      base_.push_back(p);
    }
  }
}

void AnimationMixer::Update(float dt, Transform& root) {
  posesUsed_ = 0;
  for (auto& s : states_) {
    if (!s->enabled) continue;
    Advance(*s, dt);
    // A state at zero weight still advances but adds nothing, which also keeps the division below
    // from meeting a zero sum.
    if (s->weight <= 0.0f) continue;
    for (const AnimationCurve& c : s->clip().curves()) {
      Pose* p = FindPose(poses_, posesUsed_, c.path, c.channel);
      if (!p) {
        if (posesUsed_ == poses_.size()) poses_.emplace_back();
        p = &poses_[posesUsed_++];
        p->path = c.path;
        p->channel = c.channel;
        p->vector = Vector3(0.0f);
        p->rotation = Quaternion(1, 0, 0, 0);
        p->weight = 0.0f;
      }
      // A running weighted average. With weights 0.6 and 0.2, the first share is 1, replacing the
      // blank start value, and the second is 0.2 / 0.8 = 0.25, leaving the samples mixed 75 to 25.
      const float share = s->weight / (p->weight + s->weight);
      if (c.channel == AnimatedChannel::Rotation) {
        p->rotation = Slerp(p->rotation, AnimationClip::SampleRotation(c, s->time), share);
      } else {
        p->vector = Lerp(p->vector, AnimationClip::SampleVector(c, s->time), share);
      }
      p->weight += s->weight;
    }
  }
  // Whatever share the states leave (while fading in from rest) stays with the starting pose.
  for (size_t i = 0; i < posesUsed_; ++i) {
    Pose& p = poses_[i];
    const Pose* base = FindPose(base_, base_.size(), p.path, p.channel);
    // A total weight of 0.8 takes 20 percent from the base; at 1 or more the base has no part.
    // Channels without a captured base keep the blended value as it is.
    if (!base || p.weight >= 1.0f) continue;
    p.rotation = Slerp(base->rotation, p.rotation, p.weight);
    p.vector = Lerp(base->vector, p.vector, p.weight);
  }
  Write(root);
  for (auto& s : states_) {
    // Resting zeroes time and weight, so it waits until the finished state has contributed its
    // last pose.
    if (s->finished_) Rest(*s);
  }
}

// Only channels sampled this frame are written, so other parts of a transform keep what other code
// gave them.
void AnimationMixer::Write(Transform& root) {
  for (size_t i = 0; i < posesUsed_; ++i) {
    const Pose& p = poses_[i];
    Transform* t = Target(root, p.path);
    if (!t) {
      // Each missing path is logged once, and the remaining poses are still applied.
      if (reportedMissing_.insert(p.path).second) {
        Log::Error("Animation: '" + root.gameObject()->name + "' has no child '" + p.path + "' to animate");
      }
      continue;
    }
    if (p.channel == AnimatedChannel::Position) t->SetLocalPosition(p.vector);
    if (p.channel == AnimatedChannel::Scale) t->SetLocalScale(p.vector);
    if (p.channel == AnimatedChannel::Rotation) t->SetLocalRotation(p.rotation);
  }
}

}  // namespace engine
