#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
using bullet::FromBt;

Vector3 ContactTracker::StepStartVelocity(const Collider* c) {
  return c->body_ ? c->body_->stepStartVelocity_ : Vector3(0.0f);
}

Vector3 ContactTracker::CurrentVelocity(const Collider* c) { return c->body_ ? c->body_->velocity() : Vector3(0.0f); }

// The exit of a pair, with the order in which the pair began (exits are sent in that order).
std::pair<long long, ContactTracker::Event> ContactTracker::ExitOf(const Key& key, const Pair& pair) {
  const Collider* a = pair.a.get();
  const Collider* b = pair.b.get();
  const Vector3 rel = a && b ? CurrentVelocity(b) - CurrentVelocity(a) : Vector3(0.0f);
  return {pair.order, {key, pair.a, pair.b, pair.trigger, false, rel, {}}};
}

size_t ContactTracker::KeyHash::operator()(const Key& k) const {
  const size_t h = std::hash<const void*>()(k.a);
  return h ^ (std::hash<const void*>()(k.b) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

void ContactTracker::Collect(const PhysicsWorld& world, btCollisionDispatcher& dispatcher) {
  ++step_;
  std::vector<Event>& entering = entering_;
  entering.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    Collider* c0 = world.ResolveCollider(m->getBody0(), first.m_index0);
    Collider* c1 = world.ResolveCollider(m->getBody1(), first.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    const bool trigger = c0->boundAsTrigger_ || c1->boundAsTrigger_;
    const bool swapped = std::less<Collider*>()(c1, c0);
    const Key key{swapped ? c1 : c0, swapped ? c0 : c1};

    auto it = pairs_.find(key);
    bool inserted = it == pairs_.end();
    if (inserted) {
      // A node of an ended pair is used again: pairs begin and end all the time as traffic passes.
      if (spareNodes_.empty()) {
        it = pairs_.try_emplace(key).first;
      } else {
        auto node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
        node.key() = key;
        node.mapped() = Pair{};
        it = pairs_.insert(std::move(node)).position;
      }
    }
    Pair& pair = it->second;
    if (!inserted && pair.trigger != trigger) {
      // The collider turned into a trigger (or back) while touching: one contact ends, the other begins.
      events_.push_back(
          {key, pair.a, pair.b, pair.trigger, false, CurrentVelocity(key.b) - CurrentVelocity(key.a), {}});
      pair = Pair{};
      inserted = true;
    }
    pair.seen = step_;
    if (!inserted) continue;
    pair.a = key.a;
    pair.b = key.b;
    pair.trigger = trigger;
    pair.order = nextOrder_++;

    Event e{key, key.a, key.b, trigger, true, StepStartVelocity(key.b) - StepStartVelocity(key.a), {}};
    if (!trigger) {
      for (int p = 0; p < points; ++p) {
        const btManifoldPoint& mp = m->getContactPoint(p);
        // Bullet's normal points from body 1 towards body 0.
        const Vector3 normal = FromBt(mp.m_normalWorldOnB);
        e.contacts.push_back({(FromBt(mp.getPositionWorldOnA()) + FromBt(mp.getPositionWorldOnB())) * 0.5f,
                              swapped ? -normal : normal, mp.getDistance(), key.a, key.b});
      }
    }
    entering.push_back(std::move(e));
  }

  // Exits go first, so that a sensor left by one car and entered by another in the same step
  // ends up occupied.
  std::vector<std::pair<long long, Event>>& ended = ended_;
  ended.clear();
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.seen == step_) {
      ++it;
      continue;
    }
    ended.push_back(ExitOf(it->first, it->second));
    it = Retire(it);
  }
  // The map's order depends on addresses; exits go out in the order their pairs began.
  std::sort(ended.begin(), ended.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& e : ended) events_.push_back(std::move(e.second));
  for (auto& e : entering) events_.push_back(std::move(e));
}

ContactTracker::PairMap::iterator ContactTracker::Retire(PairMap::iterator it) {
  auto next = std::next(it);
  auto node = pairs_.extract(it);
  // The node keeps the handles of the pair's colliders; let go of them now.
  node.mapped() = Pair{};
  spareNodes_.push_back(std::move(node));
  return next;
}

void ContactTracker::Dispatch() {
  // Swapped with a spare list so that callbacks may collect again; both keep their storage.
  std::vector<Event>& events = dispatching_;
  events.clear();
  events.swap(events_);
  for (const Event& e : events) {
    if (e.enter) {
      // Dropped when the pair ended before its turn (a collider left during an earlier callback).
      auto it = pairs_.find(e.key);
      if (it == pairs_.end() || it->second.announced) continue;
      it->second.announced = true;
    }
    Send(e);
  }
  events.clear();
}

void ContactTracker::Forget(Collider* collider, bool sendExits) {
  std::vector<std::pair<long long, Event>> ended;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->first.a != collider && it->first.b != collider) {
      ++it;
      continue;
    }
    if (sendExits && it->second.announced) ended.push_back(ExitOf(it->first, it->second));
    it = Retire(it);
  }
  std::sort(ended.begin(), ended.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& e : ended) Send(e.second);
}

void ContactTracker::Clear() {
  pairs_.clear();
  spareNodes_.clear();
  events_.clear();
}

void ContactTracker::Send(const Event& e) {
  Collider* a = e.a.get();
  Collider* b = e.b.get();
  if (!a || !b) return;
  Deliver(a, b, e, true);
  Deliver(b, a, e, false);
}

std::vector<Ref<Component>>& ContactTracker::Receivers() {
  static std::vector<Ref<Component>> receivers;
  return receivers;
}

void ContactTracker::Deliver(Collider* self, Collider* other, const Event& e, bool fromA) {
  GameObject* objects[2] = {self->gameObject(), nullptr};
  if (self->body_ && self->body_->gameObject() != objects[0]) objects[1] = self->body_->gameObject();
  // Receivers are fixed before the first call, so components added by a callback wait for the next event.
  // They go on one shared list; a callback that causes events of its own stacks its receivers above.
  std::vector<Ref<Component>>& receivers = Receivers();
  const size_t first = receivers.size();
  for (GameObject* o : objects) {
    if (!o) continue;
    for (auto& c : o->components()) receivers.emplace_back(c.get());
  }
  const size_t last = receivers.size();

  Collision collision;
  if (!e.trigger) {
    collision.collider = other;
    collision.gameObject = other->gameObject();
    collision.rigidbody = other->body_;
    collision.relativeVelocity = fromA ? e.relativeVelocity : -e.relativeVelocity;
    collision.contacts = e.contacts;
    if (!fromA) {
      for (ContactPoint& cp : collision.contacts) {
        cp.normal = -cp.normal;
        std::swap(cp.thisCollider, cp.otherCollider);
      }
    }
  }
  for (size_t i = first; i < last; ++i) {
    Component* c = receivers[i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (e.trigger) {
      e.enter ? c->OnTriggerEnter(other) : c->OnTriggerExit(other);
    } else {
      e.enter ? c->OnCollisionEnter(collision) : c->OnCollisionExit(collision);
    }
  }
  receivers.resize(first);
}

}  // namespace engine
