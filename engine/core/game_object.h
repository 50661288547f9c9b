// GameObject: a named node of the scene tree with a transform and components.
//
// Objects are created into the scene being built or the active scene, owned
// by their scene, and deleted at the end of the frame in which they are
// destroyed. Finding by name, path ("PP/Canvas/Accept") and tag; getting
// components on the object, its parents or its children.
//
// Tree edits while objects die (a destroy is pending until the frame ends):
//   - a child moved out of a dying parent is saved: it no longer dies with it
//     (unless destroy was asked for the child itself);
//   - moving an object under a dying parent is refused with an error line;
//   - a child created under a dying parent dies with it;
//   - once an object's OnDestroy has begun it can no longer be moved.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace bl {

class Scene;
struct ObjectTemplate;

class GameObject : public Object {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform{this};

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  Scene* GetScene() const { return scene_; }
  // "Root/Child/Leaf".
  std::string Path() const;
  // Sets this object's layer and every descendant's.
  void SetLayerRecursive(int layer);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->wants_ = Component::WantsOf<T>();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    return out;
  }
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform; t; t = t->Parent()) {
      if (!includeInactive && !t->gameObject->ActiveInHierarchy()) continue;
      if (T* c = t->gameObject->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (Transform* ch : transform.Children())
      if (T* c = ch->gameObject->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Creates an object in the scene being built, else the active scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Active objects only; by unique name or by path from a root.
  static GameObject* Find(std::string_view nameOrPath);
  // Inactive objects too.
  static GameObject* FindAny(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindAllWithTag(std::string_view tag);
  // Deferred to the end of the frame (or `delay` scaled seconds later).
  static void Destroy(GameObject* object, double delay = 0);
  static void Destroy(Component* component);
  // Moves a root object to the scene that survives loads.
  static void KeepAcrossLoads(GameObject* object);
  // Builds a copy of a template at a pose, under `parent` (world pose given).
  static GameObject* Spawn(const ObjectTemplate& tpl, Vector3 position, Quaternion rotation,
                           GameObject* parent = nullptr);

 private:
  friend class Runtime;
  friend class Scene;
  friend class Transform;
  void Attach(std::unique_ptr<Component> c);
  void UpdateActiveInHierarchy(bool parentActive);
  // After a move: the subtree is dying only where destroy was asked for it
  // or for a dying new parent, so a child taken out of a dying parent lives.
  void UpdateDestroying(bool parentDying);
  // Whether destroy callbacks have begun anywhere in this subtree.
  bool AnyRetiring() const;
  // Moves ownership of this subtree to another scene (roots list untouched).
  void MoveToScene(Scene* target);
  int sceneSlot_ = -1;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto* c : GetComponents<T>()) out.push_back(c);
    for (Transform* ch : transform.Children()) ch->gameObject->CollectInChildren<T>(out, includeInactive);
  }

  bool retiring_ = false;  // its destroy callbacks have begun: it can no longer move
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject ? gameObject->GetComponent<T>() : nullptr;
}

// A factory for an object tree (bullets, enemies, decals): `build` fills the
// fresh root object; Spawn places the copy.
struct ObjectTemplate {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace bl
