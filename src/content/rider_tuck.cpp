#include "content/rider_tuck.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "ride/bike_controller.h"

namespace content {

void RiderTuck::Start() {
  racer_ = GetComponentInParent<ride::BikeController>();
  if (torso) rest_ = torso->localRotation();
}

void RiderTuck::Update() {
  if (!torso) return;
  // Thrown off or showing in the garage: the rider keeps the pose it has.
  const float speed = racer_ && racer_->enabled() ? racer_->currentSpeed : 0.0f;
  const float span = fullTuckSpeed - startSpeed;
  const float target = span > 0.0f ? engine::Mathf::Clamp01((speed - startSpeed) / span) : 0.0f;
  tuck_ = engine::Mathf::Lerp(tuck_, target, engine::Time::deltaTime() * ease);
  torso->SetLocalRotation(rest_ * engine::Euler(tuck_ * tuckAngle, 0.0f, 0.0f));
}

}  // namespace content
