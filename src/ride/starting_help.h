#pragma once
// The help overlay of the player's first ride: it stays for 10 seconds of riding, then never comes
// back. Leaving the ride earlier shows it again on the next ride.

#include "engine/core/component.h"

namespace ride {

class StartingHelp : public engine::Component {
 public:
  void Start() override;

 private:
  engine::Coroutine ShowOnce();
};

}  // namespace ride
