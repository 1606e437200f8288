#pragma once
// A wheel on a Rigidbody (the nearest one on its object or a parent), modelled as a ray cast down
// the wheel object's -up axis from its position, suspensionDistance + radius long.
//
// Each physics step a grounded wheel pushes its body up with spring * compression + damper *
// compression speed (never pulling), at the contact point. Along the ground it adds motorTorque /
// radius forward (turned by steerAngle about the wheel's up axis), a brake force of up to
// brakeTorque / radius against its rolling, and a side force that takes out half of its sideways
// slip per step; the ground force is limited to the suspension force (tyre friction 1). The wheel
// rolls with the ground: rpm follows the speed at the contact point; in the air it keeps spinning
// unless braked. The wheel ignores its own car's colliders and every trigger.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class WheelCollider : public Component {
 public:
  ~WheelCollider() override;

  float radius() const { return radius_; }
  void SetRadius(float radius);
  float suspensionDistance() const { return suspensionDistance_; }
  void SetSuspensionDistance(float distance);
  // Newtons per unit of compression, and per unit per second of compression speed.
  float spring() const { return spring_; }
  void SetSpring(float spring);
  float damper() const { return damper_; }
  void SetDamper(float damper);
  float motorTorque() const { return motorTorque_; }
  void SetMotorTorque(float torque) { motorTorque_ = torque; }
  float brakeTorque() const { return brakeTorque_; }
  void SetBrakeTorque(float torque);
  // Degrees about the wheel's up axis; positive steers right.
  float steerAngle() const { return steerAngle_; }
  void SetSteerAngle(float degrees) { steerAngle_ = degrees; }

  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  Rigidbody* attachedRigidbody() const;
  // Where the wheel's centre is and how it is turned (steering and rolling), for the wheel model.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // One physics step on `body`, which carries `wheelsOnBody` wheels sharing its weight.
  void Step(float h, Rigidbody* body, int wheelsOnBody);

  float radius_ = 0.5f;
  float suspensionDistance_ = 0.3f;
  float spring_ = 35000.0f;
  float damper_ = 4500.0f;
  float motorTorque_ = 0.0f;
  float brakeTorque_ = 0.0f;
  float steerAngle_ = 0.0f;

  PhysicsWorld* world_ = nullptr;
  size_t worldIndex_ = 0;
  bool grounded_ = false;
  float compression_ = 0.0f;
  float suspensionLength_ = 0.3f;  // from the wheel's mount down to its centre
  float rpm_ = 0.0f;
  float spinDegrees_ = 0.0f;
};

}  // namespace engine
