/*
 * Adds components and finds them by type: on one object, up through its parents, down its subtree
 * or across the loaded scenes. Matching uses dynamic_cast, so asking for a base class also finds
 * components derived from it. The pointers returned are not owned by the caller; each component
 * belongs to its object's components_ list.
 */
#pragma once
// Template bodies of GameObject that need Component to be complete.

#include "engine/core/component.h"

namespace engine {
namespace detail {
// Every live component, in order of creation (the engine's registry).
const std::vector<Component*>& AllComponents();
bool IsFindable(const GameObject* object, bool includeInactive);
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  // Attach takes ownership and returns the same pointer, so the static_cast back to T is exact.
  return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    // Inactive objects are passed over, but the climb goes on. With A active, B inactive below it
    // and C below B, a search from C skips C and B and can still find a match on A.
    if (!t->gameObject()->activeInHierarchy()) continue;
    if (T* c = t->gameObject()->template GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  // An inactive object cuts off its whole subtree. The list is not cleared here because the
  // recursion appends to it; callers start with an empty one.
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (Transform* child : transform_.children()) child->gameObject()->CollectInChildren(out, includeInactive);
}

// Searches depth first: a match deep under the first child wins over one directly on the second
// child.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : transform_.children()) {
    if (T* found = child->gameObject()->template GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  // Follows creation order, so the oldest match wins, whatever its place in the hierarchy. The
  // registry can hold null entries, which are skipped.
  for (Component* c : detail::AllComponents()) {
    if (!c || !detail::IsFindable(c->gameObject(), includeInactive)) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Component* c : detail::AllComponents()) {
    if (!c || !detail::IsFindable(c->gameObject(), includeInactive)) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

}  // namespace engine
