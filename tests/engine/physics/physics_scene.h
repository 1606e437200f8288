#pragma once
// Small scene-building helpers shared by the physics tests.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {

// Writes every contact and trigger call its object gets, e.g. "TriggerEnter:Gate".
class EventLog : public engine::Component {
 public:
  std::vector<std::string> lines;
  std::vector<engine::Collision> entered;  // the collisions passed to OnCollisionEnter
  std::function<void(engine::Collider*)> onTriggerEnter;

  void OnCollisionEnter(const engine::Collision& c) override {
    lines.push_back("CollisionEnter:" + c.gameObject->name);
    entered.push_back(c);
  }
  void OnCollisionExit(const engine::Collision& c) override { lines.push_back("CollisionExit:" + c.gameObject->name); }
  void OnTriggerEnter(engine::Collider* other) override {
    lines.push_back("TriggerEnter:" + other->gameObject()->name);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit(engine::Collider* other) override { lines.push_back("TriggerExit:" + other->gameObject()->name); }
};

enum class Kind { Dynamic, Kinematic, Static, DynamicTrigger, KinematicTrigger, StaticTrigger };

inline bool HasBody(Kind k) { return k != Kind::Static && k != Kind::StaticTrigger; }
inline bool IsTrigger(Kind k) {
  return k == Kind::DynamicTrigger || k == Kind::KinematicTrigger || k == Kind::StaticTrigger;
}

// A box of the given kind with an EventLog; bodies float (no gravity) so only the test moves them.
inline engine::GameObject* MakeBox(const std::string& name, Kind kind, const engine::Vector3& position,
                                   const engine::Vector3& size = {1, 1, 1}) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetPosition(position);
  go->AddComponent<EventLog>();
  if (HasBody(kind)) {
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetIsKinematic(kind == Kind::Kinematic || kind == Kind::KinematicTrigger);
  }
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(IsTrigger(kind));
  return go;
}

inline EventLog& Events(engine::GameObject* go) { return *go->GetComponent<EventLog>(); }

}  // namespace physics_test
