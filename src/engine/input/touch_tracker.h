#pragma once
// Turns finger events into per-frame touch phases. Every touch is seen as Began for one frame and
// as Ended or Canceled for one frame before it goes; a finger that lifts in the frame it landed is
// reported Began now and Ended next frame, so a quick tap is never lost.

#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/touch.h"

namespace engine {

class TouchTracker {
 public:
  // Drops the touches that ended last frame and applies the events carried over and then `events`.
  void BeginFrame(const std::vector<TouchEvent>& events);
  void Clear();
  const std::vector<Touch>& touches() const { return touches_; }

 private:
  void Apply(const TouchEvent& event);
  bool HasDeferred(int fingerId) const;
  Touch* Find(int fingerId);

  std::vector<Touch> touches_;  // in the order the fingers landed
  std::vector<TouchEvent> deferred_;
};

}  // namespace engine
