/*
 * Turns local position, rotation and scale into world poses that are rebuilt when read. The local
 * setters store a value and call Touch, which stamps a new version, marks the subtree dirty and
 * lists watched transforms; Refresh later rebuilds from the nearest clean ancestor down.
 * World-space setters convert into the parent's space and then go through the local ones. The
 * version counter, moved list and tree epoch are shared by all transforms.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace bl {

namespace {
// One counter for all transforms, so stamps compare across the tree: a later change anywhere has
// the larger number, even after a move to a parent that last changed long ago.
uint64_t g_versionCounter = 0;
// Watched transforms moved since the list was last taken.
std::vector<Transform*> g_moved;
uint64_t g_treeEpoch = 1;
bool Finite(Vector3 v) { return v.IsFinite(); }
}  // namespace

// Blanks the slot instead of erasing it, since erasing would shift the indices that later entries
// keep in movedSlot_. TakeMoved skips the blanks.
Transform::~Transform() {
  if (movedSlot_ >= 0 && movedSlot_ < static_cast<int>(g_moved.size()) && g_moved[movedSlot_] == this)
    g_moved[movedSlot_] = nullptr;
}

void Transform::Touch() {
  version_ = ++g_versionCounter;
  // Already dirty: so is everything below, and the watched ones are listed.
  if (dirty_) {
    ListMoved();
    return;
  }
  MarkMoved();
}

void Transform::MarkMoved() {
  // A dirty transform has only dirty ones below it, so the walk can stop here; ten moves without a
  // read walk the subtree once.
  if (dirty_) return;
  dirty_ = true;
  ListMoved();
  for (Transform* c : children_) c->MarkMoved();
}

void Transform::ListMoved() {
  if (watchers_ == 0 || movedSlot_ >= 0) return;
  movedSlot_ = static_cast<int>(g_moved.size());
  g_moved.push_back(this);
}

uint64_t Transform::TreeEpoch() { return g_treeEpoch; }

// Entries come out in the order they were listed. Each must be left clean: MarkMoved stops at a
// dirty transform, so an ancestor's next move would otherwise not list it.
void Transform::TakeMoved(std::vector<Transform*>& out) {
  out.clear();
  for (Transform* t : g_moved) {
    if (!t) continue;
    t->movedSlot_ = -1;
    t->Refresh();  // clean again, so its next change lists it again
    out.push_back(t);
  }
  g_moved.clear();
}

// Parents first: a dirty parent is rebuilt before the child reads it.
void Transform::Refresh() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // A clean parent has only clean ancestors, so the climb ends at the first clean one.
    if (parent_->dirty_) parent_->Refresh();
    world_ = parent_->world_ * local;
    worldPosition_ = parent_->world_.MultiplyPoint3x4(localPosition_);
    worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
    // The newer stamp wins: own version 5 under a parent at 7 gives 7, and a later local change
    // stamped 8 gives 8.
    worldVersion_ = std::max(version_, parent_->worldVersion_);
  } else {
    world_ = local;
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldVersion_ = version_;
  }
  inverseKept_ = false;
  dirty_ = false;
}

void Transform::SetLocalPosition(Vector3 p) {
  if (!Finite(p)) {
    Log::Error("Rejected a non-finite position for " + gameObject->Path());
    return;
  }
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(Quaternion q) {
  if (!q.IsFinite()) {
    Log::Error("Rejected a non-finite rotation for " + gameObject->Path());
    return;
  }
  localRotation_ = q.Normalized();
  Touch();
}
void Transform::SetLocalScale(Vector3 s) {
  if (!Finite(s)) {
    Log::Error("Rejected a non-finite scale for " + gameObject->Path());
    return;
  }
  localScale_ = s;
  Touch();
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q);
}
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}
Vector3 Transform::LossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
  SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}
void Transform::Rotate(Vector3 euler, bool worldSpace) {
  Quaternion r = Quaternion::Euler(euler);
  // Multiplying on the left turns about the world axes, on the right about the transform's own.
  if (worldSpace)
    SetRotation(r * Rotation());
  else
    SetLocalRotation(localRotation_ * r);
}
void Transform::LookAt(Vector3 target, Vector3 up) {
  Vector3 d = target - Position();
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}
Transform* Transform::Child(int i) const {
  if (i < 0 || i >= static_cast<int>(children_.size())) return nullptr;
  return children_[i];
}
Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject->name != head) continue;
    if (slash == std::string_view::npos) return c;
    // With same-named siblings a dead end moves on to the next one, so "a/b" finds b under the
    // second a if the first has none.
    if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}
int Transform::SiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (Scene* s = gameObject->GetScene()) {
    for (size_t i = 0; i < s->roots_.size(); ++i)
      if (s->roots_[i] == gameObject) return static_cast<int>(i);
    return -1;
  }
  if (!list) return -1;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? -1 : static_cast<int>(it - list->begin());
}
void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& list = parent_->children_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the erase, so i is the final index: of three children, the first sent to 5 lands
  // at 2, the end.
  i = std::clamp(i, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + i, this);
}
// Counts a transform as its own child, which lets SetParent refuse self-parenting with the same
// test as a loop.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Cannot parent " + gameObject->Path() + " under its own child");
    return;
  }
  if (parent && parent->gameObject->IsDestroying()) {
    Log::Error("Cannot parent " + gameObject->Path() + " under " + parent->gameObject->Path() +
               ": it is being destroyed");
    return;
  }
  if (gameObject->IsDestroying() && gameObject->AnyRetiring()) {
    Log::Error("Cannot move " + gameObject->Path() + ": it is being destroyed");
    return;
  }
  // Taken before relinking: later, LossyScale would walk the new ancestors and a dirty pose would
  // be built from the new parent.
  Vector3 wp = Position();
  Quaternion wr = Rotation();
  Vector3 ws = LossyScale();
  Scene* scene = gameObject->GetScene();
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  } else if (scene) {
    auto& roots = scene->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), gameObject), roots.end());
  }
  parent_ = parent;
  ++g_treeEpoch;
  if (parent) {
    parent->children_.push_back(this);
    Scene* target = parent->gameObject->GetScene();
    if (target != scene) gameObject->MoveToScene(target);
  } else if (scene) {
    scene->roots_.push_back(gameObject);
  }
  if (worldPositionStays) {
    localPosition_ = parent ? parent->InverseTransformPoint(wp) : wp;
    localRotation_ = parent ? (Quaternion::Inverse(parent->Rotation()) * wr).Normalized() : wr;
    if (parent) {
      Vector3 ps = parent->LossyScale();
      // A parent scale of 0 can't be divided out, so that axis takes the world scale; otherwise
      // world 6 under 3 becomes 2.
      localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    } else {
      localScale_ = ws;
    }
  }
  // Needed even when the world pose stays, as the kept pose and the version must now follow the
  // new parent.
  Touch();
  // Out of a dying parent: saved, unless its own destroy was asked for.
  if (gameObject->IsDestroying()) gameObject->UpdateDestroying(false);
  gameObject->UpdateActiveInHierarchy(parent ? parent->gameObject->ActiveInHierarchy() : true);
}

}  // namespace bl
