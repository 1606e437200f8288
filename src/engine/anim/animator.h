#pragma once
// A small state machine over clips, driven by bool parameters: the rider model goes "Ride" ->
// "Wheelie" while the bool "Wheelie" is true, and from any state to "Dead" while "Dead" is true.
// Content declares the states first, then the transitions (which declare their parameters).
//
// Every LateUpdate (scaled frame time times `speed`): the first state added starts if nothing
// plays yet; then the first transition whose conditions all hold fires, any-state transitions
// before those leaving the current state; a transition never leads into the current state. A
// firing transition cross-fades to its target over its blend time.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_mixer.h"
#include "engine/core/component.h"

namespace engine {

struct AnimatorStateInfo {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1.0f;
  WrapMode wrapMode = WrapMode::Loop;
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  float blendTime = 0.25f;
};

class Animator : public Component {
 public:
  float speed = 1.0f;

  void AddState(const AnimatorStateInfo& state);
  // Refused (logged) when it names a state not added yet.
  void AddTransition(const AnimatorTransition& transition);
  void AddBool(const std::string& name, bool initial = false);

  // Unknown parameters are logged once and read as false.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // Jumps to the state at once, without blending; false (and logged) for an unknown state.
  bool Play(std::string_view state);
  // Empty before the first frame.
  const std::string& currentState() const { return current_; }
  // The current state is still fading in.
  bool IsInTransition() const;
  // The current state's clip state (time, weight), or null before the first frame.
  const AnimationState* currentStateInfo() const { return mixer_.Find(current_); }

  void LateUpdate() override;

 private:
  const AnimatorTransition* NextTransition() const;
  bool Holds(const AnimatorTransition& transition) const;
  void ReportOnce(const std::string& line) const;

  AnimationMixer mixer_;
  std::vector<std::string> stateOrder_;
  std::vector<AnimatorTransition> transitions_;
  std::map<std::string, bool, std::less<>> bools_;
  std::string current_;
  mutable std::set<std::string> reported_;
};

}  // namespace engine
