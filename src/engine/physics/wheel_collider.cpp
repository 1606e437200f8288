/*
 * Simulates suspended wheels with a ray cast. Enabling a wheel registers it with PhysicsWorld and
 * disabling takes it out; Step casts the suspension ray, turns a hit into forces on the body and
 * leaves the outcome in grounded_, suspensionLength_, rpm_ and spinDegrees_. GetWorldPose reads
 * that state, so the wheel model shows the last step's result. compression_ carries over between
 * steps to give the damper its speed.
 */
#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Share of the sideways slip (and of the rolling, when braking) taken out per step; all of it
// would overshoot, because the car turns as well as slides.
constexpr float kGrip = 0.5f;
constexpr float kTyreFriction = 1.0f;

// The test is v >= 0 rather than v < 0 so that NaN fails it too and becomes 0.
float NonNegative(float v, const char* what, const std::string& owner) {
  if (v >= 0.0f) return v;
  Log::Error("WheelCollider on '" + owner + "': " + what + " cannot be negative; using 0");
  return 0.0f;
}

}  // namespace

// The floor of 1e-3 is there because Step divides by the radius.
void WheelCollider::SetRadius(float radius) { radius_ = std::max(1e-3f, NonNegative(radius, "radius", name())); }
void WheelCollider::SetSuspensionDistance(float d) {
  suspensionDistance_ = NonNegative(d, "suspensionDistance", name());
}
void WheelCollider::SetSpring(float spring) { spring_ = NonNegative(spring, "spring", name()); }
void WheelCollider::SetDamper(float damper) { damper_ = NonNegative(damper, "damper", name()); }
void WheelCollider::SetBrakeTorque(float torque) { brakeTorque_ = NonNegative(torque, "brakeTorque", name()); }

WheelCollider::~WheelCollider() {
  // The engine removes wheels in OnDisable; this only covers one freed some other way.
  if (world_) world_->Remove(this);
}

void WheelCollider::OnEnable() { PhysicsWorld::Get().Add(this); }

void WheelCollider::OnDisable() {
  if (world_) world_->Remove(this);
  grounded_ = false;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
  PhysicsWorld* world = world_ ? world_ : PhysicsWorld::Find();
  return world ? world->FindBody(transform()) : nullptr;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Quaternion mount = transform()->rotation();
  position = transform()->position() - mount * Vec3::up * (grounded_ ? suspensionLength_ : suspensionDistance_);
  // Read right to left: the wheel spins about its axle, then steering turns the axle, then the
  // mount orients both.
  rotation = mount * AngleAxis(steerAngle_, Vec3::up) * AngleAxis(spinDegrees_, Vec3::right);
}

void WheelCollider::Step(float h, Rigidbody* body, int wheelsOnBody) {
  grounded_ = false;
  if (body && !body->isKinematic()) {
    const Quaternion mount = transform()->rotation();
    const Vector3 up = mount * Vec3::up;
    const Vector3 origin = transform()->position();
    const float reach = suspensionDistance_ + radius_;
    RaycastHit hit;
    grounded_ = world_->Raycast(origin, -up, reach, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore,
                                &hit, nullptr, body);
    if (grounded_) {
      const float compression = reach - hit.distance;
      // With suspension 0.3 and radius 0.5 the reach is 0.8, so a hit at 0.6 gives compression 0.2
      // and a default spring force of 7000. After a step in the air compression_ is 0, so the
      // damper counts all of it as gained in this step.
      const float load = std::max(0.0f, spring_ * compression + damper_ * (compression - compression_) / h);
      compression_ = compression;
      suspensionLength_ = hit.distance - radius_;

      const Vector3 n = hit.normal;
      const Vector3 steered = mount * (AngleAxis(steerAngle_, Vec3::up) * Vec3::forward);
      const Vector3 along = steered - n * glm::dot(steered, n);
      const Vector3 forward = glm::length(along) > 1e-6f ? glm::normalize(along) : steered;
      const Vector3 side = glm::cross(n, forward);
      const Vector3 slip = body->GetPointVelocity(hit.point);
      const float rolling = glm::dot(slip, forward);
      const float share = body->mass() / static_cast<float>(std::max(1, wheelsOnBody));

      // The second bound is the force that halves the rolling speed of this wheel's share of the
      // mass in one step, so a strong brake slows the car without reversing it: a share of 250
      // rolling at 2 with h 0.02 allows 12500.
      const float brake =
          -Mathf::Sign(rolling) * std::min(brakeTorque_ / radius_, std::abs(rolling) * share / h * kGrip);
      Vector3 ground = forward * (motorTorque_ / radius_ + brake) - side * (glm::dot(slip, side) * share / h * kGrip);
      const float limit = kTyreFriction * load;
      // Drive, brake and side force share one limit, so hard braking leaves less for cornering.
      if (glm::length(ground) > limit) ground *= limit / glm::length(ground);

      body->AddForceAtPosition(up * load, hit.point);
      // This point is the wheel's centre, one radius up the suspension axis from the hit.
      body->AddForceAtPosition(ground, origin - up * suspensionLength_);
      rpm_ = rolling / radius_ * 60.0f / (2.0f * Mathf::PI);
    }
  }
  // A missing or kinematic body also ends up here, not just a ray that met nothing.
  if (!grounded_) {
    compression_ = 0.0f;
    if (brakeTorque_ > 0.0f) rpm_ = 0.0f;
  }
  // One rpm is 6 degrees per second.
  spinDegrees_ = Mathf::Repeat(spinDegrees_ + rpm_ * 6.0f * h, 360.0f);
}

}  // namespace engine
