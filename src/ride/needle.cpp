/*
 * Eases a stored speed towards the bike's each frame and turns it into a rotation.
 */
#include "ride/needle.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "ride/bike_controller.h"

namespace ride {

void Needle::Start() {
  bike = engine::FindObjectOfType<BikeController>();
  if (!bike) engine::Log::Error("Needle: no BikeController in the scene, the needle stays at rest");
}

void Needle::Update() {
  if (!bike) return;
  speed = engine::Mathf::Lerp(speed, bike->currentSpeed, engine::Time::deltaTime() * 10.0f);
  // With the default limits and a z of -1, a speed of 100 gives -50 degrees.
  transform()->SetLocalRotation(engine::Euler(xAxisDegree, 0.0f, maxAngle * speed / maxVel * rotationAxis.z));
}

}  // namespace ride
