/*
 * Creates game objects, keeps their active state and scene in step with their parents, delivers
 * messages by name and looks objects up by name or tag. Changes that reach beyond one object are
 * handed to the current Engine, which must exist for them; the look-ups instead find nothing when
 * there is none. Activation and reparenting both compare the effective state before and after, and
 * tell the engine only of a real change.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

Engine& Eng() { return *Engine::Current(); }

// Visits the active scene before the persistent one and stops once fn returns true, so an object
// in the active scene wins over a persistent one of the same name.
template <class Fn>
void ForEachFindable(Fn&& fn) {
  Engine* e = Engine::Current();
  if (!e) return;
  for (Scene* s : {e->activeScene(), e->persistentScene()}) {
    if (!s) continue;
    for (auto& o : s->objects()) {
      if (o->activeInHierarchy() && fn(o.get())) return;
    }
  }
}

}  // namespace

GameObject* GameObject::Create(std::string name) { return Eng().CreateObject(std::move(name), nullptr); }

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Eng().CreateObject(std::move(name), parent);
}

GameObject::~GameObject() = default;

// One inactive ancestor is enough to make the object inactive.
bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject()->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent both readings are false: the flag is stored, but ActiveChanged is not
  // called.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (was != now) Eng().ActiveChanged(this, now);
}

void GameObject::OnParentChanged(bool wasActive) {
  Transform* parent = transform_.parent();
  // A child lives in its parent's scene. The move comes first, so that ActiveChanged runs with the
  // object already in its new scene; an object that loses its parent stays where it is.
  if (parent && parent->gameObject()->scene_ != scene_) Eng().MoveToScene(this, parent->gameObject()->scene_);
  const bool now = activeInHierarchy();
  if (now != wasActive) Eng().ActiveChanged(this, now);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner is set and the component stored before the engine learns of it, since registration
  // may need both.
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  Eng().RegisterComponent(c);
  return c;
}

bool GameObject::SendMessage(const std::string& method, const std::string& argument) {
  // Receivers are collected first because a handler may add or destroy components, which would
  // upset a loop over components_. Each Ref is checked again before its call; the result is true
  // even if some have gone by then.
  std::vector<Ref<Component>> receivers;
  for (auto& c : components_) {
    if (c->FindMessage(method)) receivers.emplace_back(c.get());
  }
  if (receivers.empty()) {
    Log::Error("SendMessage " + method + " has no receiver on '" + name + "'");
    return false;
  }
  for (auto& r : receivers) {
    if (Component* c = r.get()) {
      if (const auto* handler = c->FindMessage(method)) (*handler)(argument);
    }
  }
  return true;
}

GameObject* GameObject::Find(std::string_view n) {
  GameObject* found = nullptr;
  ForEachFindable([&](GameObject* o) { return o->name == n ? (found = o, true) : false; });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  GameObject* found = nullptr;
  ForEachFindable([&](GameObject* o) { return o->tag == t ? (found = o, true) : false; });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  FindGameObjectsWithTag(t, out);
  return out;
}

void GameObject::FindGameObjectsWithTag(std::string_view t, std::vector<GameObject*>& out) {
  out.clear();
  ForEachFindable([&](GameObject* o) {
    if (o->tag == t) out.push_back(o);
    // Never stops early, so both scenes are searched in full.
    return false;
  });
}

void Destroy(GameObject* object, float delaySeconds) {
  if (object) Eng().MarkForDestruction(object, delaySeconds);
}

void Destroy(Component* component) {
  if (component) Eng().MarkForDestruction(component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object) Eng().MoveToPersistent(object);
}

GameObject* Instantiate(const Prefab& prefab) { return Eng().Instantiate(prefab, nullptr, nullptr, nullptr); }

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  return Eng().Instantiate(prefab, &position, &rotation, parent);
}

namespace detail {
const std::vector<Component*>& AllComponents() {
  // Lives on after the call, so the returned reference is valid without an engine too.
  static const std::vector<Component*> none;
  Engine* e = Engine::Current();
  return e ? e->components() : none;
}

bool IsFindable(const GameObject* object, bool includeInactive) {
  // Objects of a scene that is not loaded yet stay hidden even with includeInactive.
  return object && object->scene() && object->scene()->isLoaded() && (includeInactive || object->activeInHierarchy());
}
}  // namespace detail

}  // namespace engine
