/*
 * Hands over queued events in arrival order, then empties the queue.
 */
#include "engine/input/input_source.h"

namespace engine {

void InputSource::TakeEvents(std::vector<InputEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace engine
