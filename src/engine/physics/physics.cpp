/*
 * Forwards the static physics calls of game code to the running engine's PhysicsWorld. Queries and
 * getters use Find, which creates nothing, and fall back to a miss or a default; setters use Get,
 * which adds the world on first use, so settings can precede any body or collider.
 */
#include "engine/physics/physics.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"

namespace engine {

GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.get();
  return c ? c->gameObject() : nullptr;
}

Transform* Collision::transform() const { return gameObject ? gameObject->transform() : nullptr; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, QueryTriggerInteraction triggers) {
  // The world writes the hit only when something is struck, so without this reset a miss would
  // leave an earlier result in it.
  hit = RaycastHit{};
  PhysicsWorld* world = PhysicsWorld::Find();
  return world && world->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Raycast(origin, direction, maxDistance, ignored, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  if (PhysicsWorld* world = PhysicsWorld::Find()) {
    // Passing a list keeps the ray at full length after each hit; a nearest-only cast shortens it.
    world->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr, &hits);
  }
  return hits;
}

Vector3 Physics::gravity() {
  PhysicsWorld* world = PhysicsWorld::Find();
  // Must equal PhysicsWorld's initial gravity, or the answer would change once a world is created.
  return world ? world->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Get().SetGravity(g); }

bool Physics::queriesHitTriggers() {
  PhysicsWorld* world = PhysicsWorld::Find();
  return world && world->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().SetQueriesHitTriggers(hit); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // The matrix stores which layers do collide, hence the negation; ignoring 8 and 9 clears bit 9
  // of row 8 and bit 8 of row 9.
  PhysicsWorld::Get().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* world = PhysicsWorld::Find();
  // Out-of-range layers count as colliding, so they give false, as does having no world.
  return world && !world->LayersCollide(layer1, layer2);
}

}  // namespace engine
