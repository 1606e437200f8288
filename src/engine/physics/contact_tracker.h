#pragma once
// Turns the touching collider pairs of each physics step into enter and exit events. Each side's
// events go to the enabled components of the collider's object and, when it is another object,
// of its body's object (inactive objects hear nothing).
//
// Events are collected first and sent afterwards, so callbacks may destroy, deactivate or move
// anything: each event re-checks that both colliders still exist, and an enter whose pair ended
// meanwhile is dropped. A collider that leaves the world (destroyed, disabled, deactivated) ends
// its pairs at once, and the exits reach whichever side is still there. Within a step, exits are
// sent before enters.

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collision.h"

class btCollisionDispatcher;

namespace engine {

class Collider;
class Component;
class PhysicsWorld;

class ContactTracker {
 public:
  // After a simulation step: compares the touching pairs with those of the last step.
  void Collect(const PhysicsWorld& world, btCollisionDispatcher& dispatcher);
  // Sends what Collect found.
  void Dispatch();
  // The collider leaves the world: its pairs end now, and their exits are sent when asked.
  void Forget(Collider* collider, bool sendExits);
  void Clear();

 private:
  struct Key {
    Collider* a;
    Collider* b;
    bool operator==(const Key& o) const { return a == o.a && b == o.b; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Pair {
    Ref<Collider> a, b;
    bool trigger = false;
    bool announced = false;  // its enter was sent
    long long seen = 0;      // last step it was touching
    long long order = 0;     // when it began, to send exits in a stable order
  };
  struct Event {
    Key key;
    Ref<Collider> a, b;
    bool trigger = false;
    bool enter = false;
    Vector3 relativeVelocity{0, 0, 0};   // b's velocity minus a's
    std::vector<ContactPoint> contacts;  // as seen from a
  };

  static Vector3 StepStartVelocity(const Collider* c);
  static Vector3 CurrentVelocity(const Collider* c);
  static std::pair<long long, Event> ExitOf(const Key& key, const Pair& pair);
  static void Send(const Event& e);
  static void Deliver(Collider* self, Collider* other, const Event& e, bool fromA);
  static std::vector<Ref<Component>>& Receivers();

  using PairMap = std::unordered_map<Key, Pair, KeyHash>;
  // Removes a pair, keeping its node for the next pair that begins.
  PairMap::iterator Retire(PairMap::iterator it);

  PairMap pairs_;
  std::vector<PairMap::node_type> spareNodes_;
  std::vector<Event> events_;
  // Scratch of each step, kept so that a steady step allocates nothing.
  std::vector<Event> entering_;
  std::vector<std::pair<long long, Event>> ended_;
  std::vector<Event> dispatching_;
  long long step_ = 0;
  long long nextOrder_ = 0;
};

}  // namespace engine
