/*
 * Builds, finds, moves and destroys the nodes of the scene tree. A scene owns its objects through
 * a slot array and lists its roots separately, while parent and child links live in the
 * transforms, so creating or moving an object has to keep all of these in step. Activity is cached
 * per object and pushed down the tree on change, with the runtime activating or deactivating
 * components along the way. Those calls can run callbacks that edit the tree again, which the
 * loops allow for. Destruction is only requested here and carried out by the runtime.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/trace.h"

namespace bl {

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

std::string GameObject::Path() const {
  std::string p = name;
  for (const Transform* t = transform.Parent(); t; t = t->Parent()) p = t->gameObject->name + "/" + p;
  return p;
}

void GameObject::SetLayerRecursive(int l) {
  layer = l;
  for (Transform* c : transform.Children()) c->gameObject->SetLayerRecursive(l);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Building the path walks up to the root, so it is done only when the trace has a pattern to
  // match.
  if (Trace::HasActiveGlob()) {
    std::string path = Path();
    if (Trace::WantsActive(path)) Trace::Emit("active", {{"path", path}, {"value", active}});
  }
  // A root counts as having an active parent. Under an inactive parent, SetActive(true) changes
  // only the object's own flag: the combined state stays false and the update returns at once.
  Transform* p = transform.Parent();
  UpdateActiveInHierarchy(p ? p->gameObject->ActiveInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // An unchanged state ends the descent, because descendants depend on this object only through
  // its combined state.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!Runtime::Exists()) return;
  Runtime& rt = Runtime::Current();
  // Indexed, with the size read again each turn, because a callback may add components and
  // reallocate the vector, which would break iterators.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->IsDestroying()) continue;
    if (now)
      rt.Activate(c);
    else
      rt.Deactivate(c, true);
    if (activeInHierarchy_ != now) return;  // a callback flipped us again; that call finished the job
  }
  // A copy, since callbacks further down may reparent children and change the live list.
  std::vector<Transform*> kids = transform.Children();
  for (Transform* k : kids) k->gameObject->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::UpdateDestroying(bool parentDying) {
  destroying_ = destroyRequested_ || parentDying;
  // A saved object's components go back to their own requests: one that was destroyed by itself
  // still dies, the others live.
  if (!destroying_)
    for (auto& c : components_) c->destroying_ = c->destroyRequested_;
  for (Transform* k : transform.Children()) k->gameObject->UpdateDestroying(destroying_);
}

bool GameObject::AnyRetiring() const {
  if (retiring_) return true;
  for (Transform* k : transform.Children())
    if (k->gameObject->AnyRetiring()) return true;
  return false;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The back pointers are set before registration and activation, so callbacks can already reach
  // the object and its transform.
  raw->gameObject = this;
  raw->transform = &transform;
  components_.push_back(std::move(c));
  if (Runtime::Exists()) {
    Runtime& rt = Runtime::Current();
    rt.Register(raw);
    if (activeInHierarchy_) rt.Activate(raw);
  }
}

void GameObject::MoveToScene(Scene* target) {
  if (!target || target == scene_) return;
  Scene* from = scene_;
  // Ownership moves only if the slot really holds this object; the scene pointer is updated either
  // way.
  if (from && sceneSlot_ >= 0 && sceneSlot_ < static_cast<int>(from->objects_.size()) &&
      from->objects_[sceneSlot_].get() == this) {
    std::unique_ptr<GameObject> owned = std::move(from->objects_[sceneSlot_]);
    // The emptied slot stays as a null entry, so the slot numbers of the other objects remain
    // valid; the flag records that there are gaps.
    from->holes_ = true;
    sceneSlot_ = static_cast<int>(target->objects_.size());
    target->objects_.push_back(std::move(owned));
  }
  scene_ = target;
  for (Transform* c : transform.Children()) c->gameObject->MoveToScene(target);
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Runtime& rt = Runtime::Current();
  // A parent's scene wins, then the scene being built, then the active one.
  Scene* scene = parent ? parent->scene_ : (rt.buildingScene ? rt.buildingScene : &rt.ActiveScene());
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject* o = owned.get();
  o->scene_ = scene;
  o->sceneSlot_ = static_cast<int>(scene->objects_.size());
  scene->objects_.push_back(std::move(owned));
  if (parent) {
    o->transform.parent_ = &parent->transform;
    parent->transform.children_.push_back(&o->transform);
    // Set directly rather than through UpdateActiveInHierarchy, as a new object has no components
    // or children to notify.
    o->activeInHierarchy_ = parent->activeInHierarchy_;
    o->destroying_ = parent->destroying_;  // dies with its parent
  } else {
    scene->roots_.push_back(o);
    o->activeInHierarchy_ = true;
  }
  return o;
}

namespace {
GameObject* FindIn(const std::vector<GameObject*>& roots, std::string_view path, bool includeInactive) {
  size_t slash = path.find('/');
  if (slash != std::string_view::npos) {
    std::string_view head = path.substr(0, slash);
    // "PP/Canvas/Accept" looks for a root "PP" and then "Canvas/Accept" below it. If that fails,
    // later roots of the same name are still tried.
    for (GameObject* r : roots) {
      if (r->name != head || r->IsDestroying()) continue;
      Transform* t = r->transform.Find(path.substr(slash + 1));
      if (t && (includeInactive || t->gameObject->ActiveInHierarchy())) return t->gameObject;
    }
    return nullptr;
  }
  // Depth first by name.
  std::vector<Transform*> stack;
  // Pushed in reverse so that the first root, and later the first child, is popped first.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(&(*it)->transform);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* o = t->gameObject;
    if (o->IsDestroying()) continue;
    // Skips the whole subtree, since nothing below an inactive object is active in the hierarchy.
    if (!includeInactive && !o->ActiveInHierarchy()) continue;
    if (o->name == path) return o;
    const auto& kids = t->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}
// Visits parents before children, including inactive and dying objects, so the callback must
// filter. Returning false ends the walk.
template <class F>
void Walk(const std::vector<GameObject*>& roots, F&& f) {
  std::vector<Transform*> stack;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(&(*it)->transform);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (!f(t->gameObject)) return;
    const auto& kids = t->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Runtime& rt = Runtime::Current();
  // The active scene is searched first, so its match hides one of the same name in the persistent
  // scene.
  if (GameObject* o = FindIn(rt.ActiveScene().Roots(), nameOrPath, false)) return o;
  return FindIn(rt.PersistentScene().Roots(), nameOrPath, false);
}
GameObject* GameObject::FindAny(std::string_view nameOrPath) {
  Runtime& rt = Runtime::Current();
  if (GameObject* o = FindIn(rt.ActiveScene().Roots(), nameOrPath, true)) return o;
  return FindIn(rt.PersistentScene().Roots(), nameOrPath, true);
}
GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  Runtime& rt = Runtime::Current();
  for (Scene* s : {&rt.ActiveScene(), &rt.PersistentScene()}) {
    Walk(s->Roots(), [&](GameObject* o) {
      if (o->ActiveInHierarchy() && !o->IsDestroying() && o->tag == tag) {
        found = o;
        return false;
      }
      return true;
    });
    if (found) return found;
  }
  return nullptr;
}
std::vector<GameObject*> GameObject::FindAllWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  Runtime& rt = Runtime::Current();
  for (Scene* s : {&rt.ActiveScene(), &rt.PersistentScene()}) {
    Walk(s->Roots(), [&](GameObject* o) {
      if (o->ActiveInHierarchy() && !o->IsDestroying() && o->tag == tag) out.push_back(o);
      return true;
    });
  }
  return out;
}

void GameObject::Destroy(GameObject* object, double delay) {
  if (!object || !Runtime::Exists()) return;
  if (delay > 0)
    Runtime::Current().DestroyLater(object, delay);
  else
    Runtime::Current().RequestDestroy(object);
}
void GameObject::Destroy(Component* component) {
  if (!component || !Runtime::Exists()) return;
  Runtime::Current().RequestDestroy(component);
}

void GameObject::KeepAcrossLoads(GameObject* object) {
  if (!object) return;
  Runtime& rt = Runtime::Current();
  if (object->transform.Parent()) {
    Log::Warning("Only root objects survive scene loads; moving " + object->Path() + " to the root");
    object->transform.SetParent(nullptr, true);
  }
  Scene* from = object->scene_;
  Scene* to = &rt.PersistentScene();
  // Already persistent: going on would move nothing but could disturb the roots list.
  if (from == to) return;
  if (from) {
    // MoveToScene transfers ownership only, so the roots lists of both scenes are edited here.
    auto& roots = from->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), object), roots.end());
  }
  object->MoveToScene(to);
  to->roots_.push_back(object);
}

GameObject* GameObject::Spawn(const ObjectTemplate& tpl, Vector3 position, Quaternion rotation,
                              GameObject* parent) {
  Runtime& rt = Runtime::Current();
  // The batch holds back Validate and OnCreate until EndBatch, so they see the fully built tree at
  // its final pose. The pose must therefore be set before the batch ends.
  rt.BeginBatch();
  GameObject* o = Create(tpl.name.empty() ? std::string("Spawned") : tpl.name, parent);
  if (tpl.build) {
    try {
      tpl.build(*o);
    } catch (const std::exception& e) {
      // A failed build is logged and the batch still closes; the caller gets the object with
      // whatever was built so far.
      Log::Error("Template " + tpl.name + " failed to build: " + e.what());
    }
  } else {
    Log::Error("Template " + tpl.name + " has nothing to build");
  }
  o->transform.SetPositionAndRotation(position, rotation);
  rt.EndBatch();
  return o;
}

}  // namespace bl
