#pragma once
// Where the input service gets its events: SDL2 in the game, a script in tests. Everything runs on
// the main thread.

#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events gathered since the last call to `out`, oldest first.
  void TakeEvents(std::vector<InputEvent>& out);
  virtual bool touchSupported() const = 0;

 protected:
  void Push(InputEvent event) { pending_.push_back(std::move(event)); }

 private:
  std::vector<InputEvent> pending_;
};

}  // namespace engine
