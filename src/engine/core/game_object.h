#pragma once
// An object in a scene: name, tag, layer, active flag, a Transform and components.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Scene;
class Engine;

class GameObject : public Object {
 public:
  // Creates an object in the scene being built, or else the active scene.
  static GameObject* Create(std::string name = "GameObject");
  static GameObject* Create(std::string name, Transform* parent);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // Destroy was called on this object or an ancestor; it goes at the end of the frame.
  bool isDestroyed() const { return destroyed_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same into `out` (cleared first), so a caller asking every frame can keep one list.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the receivers registered under `method` on this object's components, now.
  // Returns false (and logs) when none accepts it.
  bool SendMessage(const std::string& method, const std::string& argument = "");

  // Look-ups over the active scene and the persistent scene; only active objects are found.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // The same into `out` (cleared first).
  static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  explicit GameObject(std::string n) : name(std::move(n)), transform_(this) {}

  Component* Attach(std::unique_ptr<Component> component);
  // Called after the parent changed; `wasActive` is activeInHierarchy before the change.
  void OnParentChanged(bool wasActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  Transform transform_;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component);
// Moves the object's whole tree to the persistent scene, which is never unloaded.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// A template: a function that builds an object tree and returns its root.
using Prefab = std::function<GameObject*()>;
// Builds the whole tree first; its components' Awake/OnEnable run once it is complete.
GameObject* Instantiate(const Prefab& prefab);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Shows or hides an object that a scene may have left out (an absent one is skipped).
inline void SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace engine

#include "engine/core/game_object_impl.h"
