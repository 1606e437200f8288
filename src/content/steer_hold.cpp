#include "content/steer_hold.h"

namespace content {

void SteerHold::Release() {
  if (!held_) return;
  held_ = false;
  if (input) input->SteerUp();
}

void SteerHold::Update() {
  if (held_ && input) input->Steer(value);
}

// Hidden controls (crash, keyboard mode) must not leave the bike steering.
void SteerHold::OnDisable() { Release(); }

}  // namespace content
