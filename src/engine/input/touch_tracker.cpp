/*
 * Keeps the list of fingers on the screen from frame to frame and moves each one through its
 * phases. BeginFrame ages the list, then sends last frame's held-back events and the new ones
 * through Apply, which either changes a touch or queues the event in deferred_ for the next call.
 * A phase lasts until the next BeginFrame, so it has to be called once per frame.
 */
#include "engine/input/touch_tracker.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

void TouchTracker::BeginFrame(const std::vector<TouchEvent>& events) {
  std::erase_if(touches_, [](const Touch& t) { return IsOver(t.phase); });
  for (auto& t : touches_) {
    t.deltaPosition = Vector2(0.0f);
    t.phase = TouchPhase::Stationary;
  }
  // Taken out before the loop because Apply may queue events in deferred_ again. Down, up, down of
  // one finger in a single frame takes three: Began, then Ended, then Began again.
  const std::vector<TouchEvent> carried = std::move(deferred_);
  deferred_.clear();
  for (const auto& e : carried) Apply(e);
  for (const auto& e : events) Apply(e);
}

void TouchTracker::Clear() {
  touches_.clear();
  deferred_.clear();
}

void TouchTracker::Apply(const TouchEvent& e) {
  // Once one event of a finger waits for the next frame, the later ones wait behind it.
  if (HasDeferred(e.fingerId)) {
    deferred_.push_back(e);
    return;
  }
  Touch* t = Find(e.fingerId);
  if (e.action == TouchAction::Down) {
    if (t && IsOver(t->phase)) {
      deferred_.push_back(e);  // the same finger id lands again once its end has been seen
    } else if (t) {
      Log::Error("Touch " + std::to_string(e.fingerId) + " went down twice; the second one is ignored");
    } else {
      touches_.push_back({e.fingerId, e.position.value_or(Vector2(0.0f)), Vector2(0.0f), TouchPhase::Began});
    }
    return;
  }
  if (!t || IsOver(t->phase)) return;  // nothing of a finger that is not down
  // A lift or cancel in the landing frame waits, or Began would be overwritten before being seen.
  if (e.action != TouchAction::Move && t->phase == TouchPhase::Began) {
    deferred_.push_back(e);
    return;
  }
  // Moves within a frame add up: x going 10, 14, 20 gives a delta of 10. A touch still in Began
  // keeps that phase.
  if (e.position && *e.position != t->position) {
    t->deltaPosition += *e.position - t->position;
    t->position = *e.position;
    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
  }
  if (e.action == TouchAction::Up) t->phase = TouchPhase::Ended;
  if (e.action == TouchAction::Cancel) t->phase = TouchPhase::Canceled;
}

bool TouchTracker::HasDeferred(int fingerId) const {
  return std::any_of(deferred_.begin(), deferred_.end(), [&](const TouchEvent& d) { return d.fingerId == fingerId; });
}

Touch* TouchTracker::Find(int fingerId) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  return it == touches_.end() ? nullptr : &*it;
}

}  // namespace engine
