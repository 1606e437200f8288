/*
 * Runs a state machine whose states live in the animation mixer, with current_ naming the one
 * being played or faded in. Setup fills the mixer, the transitions and the bools, and a state has
 * to be added before a transition names it. Gameplay then flips bools or jumps with Play.
 * LateUpdate reads the bools, starts at most one cross-fade per call and lets the mixer advance
 * and write the pose.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void Animator::AddState(const AnimatorStateInfo& info) {
  AnimationState& s = mixer_.Add(info.name, info.clip);
  s.speed = info.speed;
  s.wrapMode = info.wrapMode;
  // Adding a name again replaces the mixer's state but keeps its first place: adding A, B, A
  // leaves A, B, so A is still the one that starts.
  if (std::find(stateOrder_.begin(), stateOrder_.end(), info.name) == stateOrder_.end()) {
    stateOrder_.push_back(info.name);
  }
}

void Animator::AddTransition(const AnimatorTransition& transition) {
  const bool fromKnown = transition.from.empty() || mixer_.Find(transition.from);
  if (!fromKnown || !mixer_.Find(transition.to)) {
    Log::Error("Animator: '" + gameObject()->name + "' refused the transition '" + transition.from + "' -> '" +
               transition.to + "': unknown state");
    return;
  }
  // try_emplace keeps a value AddBool set earlier, whereas AddBool overwrites. A refused
  // transition has returned by now and declares no parameters.
  for (const AnimatorCondition& c : transition.conditions) bools_.try_emplace(c.parameter, false);
  transitions_.push_back(transition);
}

void Animator::AddBool(const std::string& name, bool initial) { bools_[name] = initial; }

void Animator::ReportOnce(const std::string& line) const {
  if (reported_.insert(line).second) Log::Error(line);
}

void Animator::SetBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end()) {
    ReportOnce("Animator: '" + gameObject()->name + "' has no parameter '" + std::string(name) + "'");
    return;
  }
  it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  if (it == bools_.end()) {
    ReportOnce("Animator: '" + gameObject()->name + "' has no parameter '" + std::string(name) + "'");
    return false;
  }
  return it->second;
}

bool Animator::Play(std::string_view state) {
  AnimationState* s = mixer_.Find(state);
  if (!s) {
    ReportOnce("Animator: '" + gameObject()->name + "' has no state '" + std::string(state) + "'");
    return false;
  }
  mixer_.Play(*s);
  current_ = s->name();
  return true;
}

bool Animator::IsInTransition() const {
  const AnimationState* s = mixer_.Find(current_);
  return s && s->weight < 1.0f;
}

bool Animator::Holds(const AnimatorTransition& t) const {
  if (t.to == current_) return false;
  for (const AnimatorCondition& c : t.conditions) {
    auto it = bools_.find(c.parameter);
    if (it == bools_.end() || it->second != c.value) return false;
  }
  return true;
}

// The result points into transitions_, so it must not be kept across AddTransition, which may
// reallocate the vector.
const AnimatorTransition* Animator::NextTransition() const {
  for (const AnimatorTransition& t : transitions_) {
    if (t.from.empty() && Holds(t)) return &t;
  }
  for (const AnimatorTransition& t : transitions_) {
    if (t.from == current_ && Holds(t)) return &t;
  }
  return nullptr;
}

void Animator::LateUpdate() {
  if (current_.empty()) {
    if (stateOrder_.empty()) return;
    Play(stateOrder_.front());
  }
  if (const AnimatorTransition* t = NextTransition()) {
    // Find's result is dereferenced unchecked because AddTransition admitted the target only after
    // finding it in the mixer.
    mixer_.CrossFade(*mixer_.Find(t->to), t->blendTime, *transform());
    current_ = t->to;
  }
  mixer_.Update(Time::deltaTime() * speed, *transform());
}

}  // namespace engine
