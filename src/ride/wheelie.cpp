/*
 * WheelieInput toggles state, and Update clears it whenever the bike is below targetSpeed. Either
 * way CheckWheelie passes it on, so the controller and the animator hold the same value. While
 * state is set, Update also rolls carBody with the steering and draws it back towards this
 * object's rotation.
 */
#include "ride/wheelie.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "ride/bike_controller.h"
#include "ride/input_system.h"

namespace ride {

void Wheelie::Start() {
  isAccel = SceneSteersByTilt();
  if (!isAccel) accelInput = 1.0f;
  controller = GetComponentInParent<BikeController>();
  animator_ = GetComponent<engine::Animator>();
  if (!controller) engine::Log::Error("Wheelie: no BikeController above the rider");
}

void Wheelie::Update() {
  if (!controller) return;
  if (isAccel) accelInput = engine::Input::acceleration().x;
  steerInput = controller->steerInput;

  // Exactly targetSpeed is enough; reaching it only permits a wheelie, and the rider still has to
  // ask for one.
  if (controller->currentSpeed >= targetSpeed) {
    canWheelie = true;
  } else {
    // Every frame while too slow, so bike and animator never show a wheelie that has ended.
    canWheelie = false;
    state = false;
    CheckWheelie();
  }

  if (!state || !carBody) return;
  const float lean = leanValue * std::fabs(accelInput);
  if (steerInput > 0.0f) {
    carBody->Rotate(engine::Vector3(0.0f, 0.0f, -lean));
  } else if (steerInput < 0.0f) {
    carBody->Rotate(engine::Vector3(0.0f, 0.0f, lean));
  }
  // Covers a share of the remaining angle, about 0.086 in a 0.02 second frame, which keeps the
  // roll from building up without limit.
  carBody->SetRotation(engine::Lerp(carBody->rotation(), transform()->rotation(), engine::Time::deltaTime() * 4.3f));
}

void Wheelie::WheelieInput() {
  if (!canWheelie) return;
  state = !state;
  CheckWheelie();
}

void Wheelie::CheckWheelie() {
  if (controller) controller->isWheelie = state;
  if (animator_) animator_->SetBool("Wheelie", state);
}

}  // namespace ride
