#pragma once
// Plays named clips on this object and its children (the bike's throttle hand, traffic details).
// Time and poses advance in LateUpdate with the scaled frame time, so a Play, CrossFade or change
// of speed made during Update shows in the same frame, and nothing moves while the game is paused.

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/anim/animation_mixer.h"
#include "engine/core/component.h"

namespace engine {

class Animation : public Component {
 public:
  static constexpr float kDefaultFadeLength = 0.3f;

  void AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name);

  // The named state; an unknown name logs once and gives a stand-in that never plays.
  AnimationState& operator[](std::string_view name);
  AnimationState* GetState(std::string_view name) const { return mixer_.Find(name); }

  // Each returns false (and logs) for an unknown name.
  bool Play(std::string_view name);
  bool CrossFade(std::string_view name, float fadeLength = kDefaultFadeLength);
  void Stop() { mixer_.Stop(); }
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const { return mixer_.isPlaying(); }

  void LateUpdate() override;

 private:
  AnimationState* Lookup(std::string_view name);

  AnimationMixer mixer_;
  std::unique_ptr<AnimationState> standIn_;
  std::set<std::string> reportedUnknown_;
};

}  // namespace engine
