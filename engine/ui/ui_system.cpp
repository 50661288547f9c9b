/*
 * Hit tests the canvases, turns pointer samples into events and collects the UI's draw items for
 * the render frame. A sample enters at OnPointer; Raycast finds the top graphic, HandlerFor climbs
 * from it to the object that takes the event, and Deliver calls the handlers there. Each pointer
 * id keeps its own press, drag, hover and position state between samples. Hit tests walk canvases
 * and children backwards while drawing walks them forwards, so what is emitted last is hit first.
 * Link must have found both the input and render modules before it registers for samples and
 * drawing.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace bl {

namespace {

// Screen canvases are flat: each level is a 2D affine map (x' = a x + c y + tx).
struct Affine {
  // The defaults form the identity map. (a, b) is where the x axis goes, (c, d) where the y axis
  // goes, so y' = b x + d y + ty.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// The result applies l first, then p: if p scales by 2 and l moves by 10 in x, tx becomes 20.
Affine Mul(const Affine& p, const Affine& l) {
  return {p.a * l.a + p.c * l.b, p.b * l.a + p.d * l.b, p.a * l.c + p.c * l.d,
          p.b * l.c + p.d * l.d, p.a * l.tx + p.c * l.ty + p.tx, p.b * l.tx + p.d * l.ty + p.ty};
}

Affine Local(const Transform& t) {
  Vector3 pos = t.LocalPosition(), s = t.LocalScale();
  Quaternion q = t.LocalRotation();
  // A zero vector part means no rotation, so the two axis rotations can be skipped.
  if (q.x == 0 && q.y == 0 && q.z == 0) return {s.x, 0, 0, s.y, pos.x, pos.y};
  // Only x and y of the turned axes are kept. A tilt of 60 degrees about x therefore halves the
  // height: ey.y is 0.5.
  Vector3 ex = q * Vector3{1, 0, 0}, ey = q * Vector3{0, 1, 0};
  return {ex.x * s.x, ex.y * s.x, ey.x * s.y, ey.y * s.y, pos.x, pos.y};
}

// parent * Local(t), without the intermediate (the hot path of every hit test).
inline Affine Child(const Affine& p, const Transform& t) {
  // Must give the same map as Mul(p, Local(t)). Hit tests and drawing use this one while ScreenMap
  // uses Local, so a change to one belongs in both.
  Vector3 pos = t.LocalPosition(), s = t.LocalScale();
  Quaternion q = t.LocalRotation();
  float la = s.x, lb = 0, lc = 0, ld = s.y;
  if (q.x != 0 || q.y != 0 || q.z != 0) {
    Vector3 ex = q * Vector3{1, 0, 0}, ey = q * Vector3{0, 1, 0};
    la = ex.x * s.x;
    lb = ex.y * s.x;
    lc = ey.x * s.y;
    ld = ey.y * s.y;
  }
  Affine m;
  m.a = p.a * la + p.c * lb;
  m.b = p.b * la + p.d * lb;
  m.c = p.a * lc + p.c * ld;
  m.d = p.b * lc + p.d * ld;
  m.tx = p.a * pos.x + p.c * pos.y + p.tx;
  m.ty = p.b * pos.x + p.d * pos.y + p.ty;
  return m;
}

Vector2 Apply(const Affine& m, Vector2 p) { return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty}; }

inline bool Invert(const Affine& m, Vector2 p, Vector2& out) {
  float det = m.a * m.d - m.b * m.c;
  // An object scaled to zero has no inverse and no area to hit; out is left untouched.
  if (std::fabs(det) < 1e-12f) return false;
  float x = p.x - m.tx, y = p.y - m.ty;
  out = {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
  return true;
}

// Where a world ray meets the rectangle plane (local z = 0).
bool RayToLocal(const Matrix4x4& world, const Ray& ray, Vector2& out) {
  Matrix4x4 inv = world.Inverse();
  Vector3 o = inv.MultiplyPoint3x4(ray.origin);
  Vector3 d = inv.MultiplyVector(ray.direction);
  // The ray runs along the plane and never meets it at a single point.
  if (std::fabs(d.z) < 1e-9f) return false;
  // Solves o.z + d.z * t = 0: from z -10 with d.z 2, the plane is reached at t = 5. A negative t
  // lies behind the ray's origin.
  float t = -o.z / d.z;
  if (t < 0 || !std::isfinite(t)) return false;
  out = {o.x + d.x * t, o.y + d.y * t};
  return true;
}

// True when the hit test must skip this object and its whole subtree, which is the case when an
// enabled group here has blocksHits off.
bool Blocks(const UiRect* r) { return r && r->group && r->group->Enabled() && !r->group->blocksHits; }

bool Hittable(const UiRect* r) {
  Graphic* g = r ? r->graphic : nullptr;
  return g && g->hitTest && g->IsActiveAndEnabled();
}

// Screen canvases are tested with point, world canvases with ray. When all is set, the walk
// gathers every hit from front to back instead of stopping at the first one in top.
struct Hit {
  Vector2 point;
  Ray ray;
  std::vector<Graphic*>* all = nullptr;
  Graphic* top = nullptr;
};

// Top-most first: later children, then earlier ones, then the object itself.
bool HitScreen(GameObject* o, const Affine& parent, const Rect& parentRect, Hit& h) {
  if (!o->ActiveSelf()) return false;
  UiRect* r = UiRect::Of(o);
  if (Blocks(r)) return false;
  Affine m = Child(parent, o->transform);
  // Without a rectangle of its own, an object hands its children a zero one, so their anchors add
  // nothing to their size.
  Rect rect = r ? r->LocalRectIn(parentRect) : Rect{};
  const auto& kids = o->transform.Children();
  // Children are tested even when the point is outside this object's rectangle, since a child may
  // stick out of its parent.
  for (size_t i = kids.size(); i-- > 0;)
    if (HitScreen(kids[i]->gameObject, m, rect, h) && !h.all) return true;
  // The cheap geometric test first: most elements are not under the pointer.
  Vector2 local;
  if (r && Invert(m, h.point, local) && rect.Contains(local) && Hittable(r)) {
    if (!h.all) {
      h.top = r->graphic;
      return true;
    }
    h.all->push_back(r->graphic);
  }
  return false;
}

bool HitWorld(GameObject* o, const Matrix4x4& parent, const Rect& parentRect, Hit& h) {
  if (!o->ActiveSelf()) return false;
  UiRect* r = UiRect::Of(o);
  if (Blocks(r)) return false;
  const Transform& t = o->transform;
  Matrix4x4 m = parent * Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  Rect rect = r ? r->LocalRectIn(parentRect) : Rect{};
  const auto& kids = t.Children();
  for (size_t i = kids.size(); i-- > 0;)
    if (HitWorld(kids[i]->gameObject, m, rect, h) && !h.all) return true;
  Vector2 local;
  // The flags come first here, unlike on screen canvases, because RayToLocal inverts a matrix for
  // each object.
  if (Hittable(r) && RayToLocal(m, h.ray, local) && rect.Contains(local)) {
    if (!h.all) {
      h.top = r->graphic;
      return true;
    }
    h.all->push_back(r->graphic);
  }
  return false;
}

// Climbs from canvas to canvas and keeps the last one found, so a nested canvas is treated by the
// mode of its root. Null when the object is on no canvas.
Canvas* RootCanvasOf(const GameObject* o) {
  Canvas* root = nullptr;
  for (Canvas* c = Canvas::Of(o); c; c = c->transform->Parent() ? Canvas::Of(c->transform->Parent()->gameObject) : nullptr)
    root = c;
  return root;
}

// The screen map of an object on a screen canvas (from the canvas down).
Affine ScreenMap(const GameObject* o, const Canvas* root) {
  std::vector<const Transform*> chain;
  for (const Transform* t = &o->transform; t; t = t->Parent()) {
    chain.push_back(t);
    // Transforms above the root canvas are left out, matching hit tests and drawing, which start a
    // screen canvas from the identity map.
    if (t == root->transform) break;
  }
  Affine m;
  // The chain was gathered from the object upwards, so it is multiplied from the back, canvas
  // first.
  for (size_t i = chain.size(); i-- > 0;) m = Mul(m, Local(*chain[i]));
  return m;
}

Rect ParentRectOf(const GameObject* o) {
  UiRect* p = o->transform.Parent() ? UiRect::Of(o->transform.Parent()->gameObject) : nullptr;
  return p ? p->LocalRect() : Rect{};
}

// Returns the nearest object, starting with o itself, that has an active handler for the kind. A
// disabled handler is passed over and the climb goes on. A button that is merely not interactable
// still has its mask, so it takes the click and ignores it rather than letting a parent have it.
GameObject* HandlerFor(GameObject* o, uint32_t kind) {
  for (Transform* t = o ? &o->transform : nullptr; t; t = t->Parent())
    for (const auto& c : t->gameObject->Components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && (h->PointerMask() & kind) && c->IsActiveAndEnabled() && !c->IsDestroying()) return t->gameObject;
    }
  return nullptr;
}

void Deliver(GameObject* o, uint32_t kind, const PointerEvent& e) {
  if (!o || o->IsDestroying()) return;
  // Hover events go to every object in a chain, many of which may have no handler, so this check
  // avoids the copy below for them.
  bool any = false;
  for (const auto& c : o->Components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->PointerMask() & kind)) any = true;
  if (!any) return;
  // A handler may add or remove components: walk a copy.
  std::vector<Component*> comps;
  for (const auto& c : o->Components()) comps.push_back(c.get());
  for (Component* c : comps) {
    auto* h = dynamic_cast<PointerHandler*>(c);
    // Checked again right before each call, because a handler earlier in the list may have
    // disabled or destroyed this component.
    if (!h || !(h->PointerMask() & kind) || !c->IsActiveAndEnabled() || c->IsDestroying()) continue;
    switch (kind) {
      case kPointerDown: Runtime::Current().Call(c, "OnPointerDown", [&] { h->OnPointerDown(e); }); break;
      case kPointerUp: Runtime::Current().Call(c, "OnPointerUp", [&] { h->OnPointerUp(e); }); break;
      case kPointerClick: Runtime::Current().Call(c, "OnPointerClick", [&] { h->OnPointerClick(e); }); break;
      case kPointerDrag: Runtime::Current().Call(c, "OnPointerDrag", [&] { h->OnPointerDrag(e); }); break;
      case kPointerEnter: Runtime::Current().Call(c, "OnPointerEnter", [&] { h->OnPointerEnter(e); }); break;
      case kPointerExit: Runtime::Current().Call(c, "OnPointerExit", [&] { h->OnPointerExit(e); }); break;
      default: break;
    }
  }
}

void EmitScreen(GameObject* o, const Affine& parent, const Rect& parentRect, float alpha, RenderFrame& f);

void EmitItem(const UiRect* r, const Rect& rect, float alpha, bool screen, const Vector3 corners[4], RenderFrame& f) {
  Graphic* g = r->graphic;
  if (!g || !g->IsActiveAndEnabled()) return;
  UiDraw d;
  d.screenSpace = screen;
  for (int i = 0; i < 4; ++i) d.corners[i] = corners[i];
  d.color = g->color;
  // The alpha parameter is the product of the enabled groups from the root down to this object: a
  // colour alpha of 0.5 under two groups of 0.5 ends at 0.125.
  d.color.a *= alpha;
  if (auto* img = dynamic_cast<Image*>(g)) {
    // Only a sprite that was named but not found is dropped. An image with no sprite name is still
    // emitted, with a null texture.
    if (img->MissingSprite()) return;
    d.texture = img->SpriteTexture();
    d.fillMethod = static_cast<int>(img->fill);
    d.fillAmount = img->FillAmount();
  } else if (auto* txt = dynamic_cast<Text*>(g)) {
    d.kind = UiDraw::Kind::Text;
    d.text = txt->text;
    d.fontSize = txt->fontSize;
    d.alignment = static_cast<int>(txt->alignment);
  }
  // This is the size in local units; the corners already include the scale of the transforms.
  d.size = {rect.width, rect.height};
  f.ui.push_back(d);
}

void EmitScreen(GameObject* o, const Affine& parent, const Rect& parentRect, float alpha, RenderFrame& f) {
  if (!o->ActiveSelf()) return;
  UiRect* r = UiRect::Of(o);
  Affine m = Child(parent, o->transform);
  Rect rect = r ? r->LocalRectIn(parentRect) : Rect{};
  // alpha is a by-value parameter, so the group fades this object and its subtree but not its
  // siblings.
  if (r && r->group && r->group->Enabled()) alpha *= r->group->alpha;
  if (r) {
    Vector2 c[4] = {Apply(m, {rect.x, rect.y}), Apply(m, {rect.x, rect.y + rect.height}),
                    Apply(m, {rect.x + rect.width, rect.y + rect.height}), Apply(m, {rect.x + rect.width, rect.y})};
    Vector3 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = {c[i].x, c[i].y, 0};
    // Emitted before the children, so they are drawn over their parent.
    EmitItem(r, rect, alpha, true, corners, f);
  }
  for (Transform* k : o->transform.Children()) EmitScreen(k->gameObject, m, rect, alpha, f);
}

// Works like EmitScreen, but takes corners from the full world matrix, so tilt and depth are kept
// and transforms above the canvas count.
void EmitWorld(GameObject* o, float alpha, RenderFrame& f) {
  if (!o->ActiveSelf()) return;
  UiRect* r = UiRect::Of(o);
  if (r && r->group && r->group->Enabled()) alpha *= r->group->alpha;
  if (r) {
    Vector3 corners[4];
    r->GetWorldCorners(corners);
    EmitItem(r, r->LocalRect(), alpha, false, corners, f);
  }
  for (Transform* k : o->transform.Children()) EmitWorld(k->gameObject, alpha, f);
}

}  // namespace

UiSystem::UiSystem() = default;

void UiSystem::OnModuleAdded(Module& /*added*/) { Link(); }

void UiSystem::Link() {
  // Runs for each module added, so the modules may come in any order. linked_ prevents a second
  // registration.
  if (linked_ || !Runtime::Exists()) return;
  auto* in = Runtime::Current().GetModule<InputSystem>();
  auto* rs = Runtime::Current().GetModule<RenderSystem>();
  if (!in || !rs) return;
  in->AddPointerListener(this);
  rs->AddDrawSource(this);
  linked_ = true;
}

void UiSystem::OnStage(Stage stage) {
  if (stage != Stage::Input) return;
  for (Canvas* c : canvases) c->Refresh();
}

void UiSystem::OnPointer(const PointerSample& s) {
  switch (s.phase) {
    case PointerPhase::Down: PointerDown(s.id, s.position); break;
    case PointerPhase::Move: PointerMove(s.id, s.position); break;
    case PointerPhase::Up: PointerUp(s.id, s.position); break;
    case PointerPhase::Cancel: PointerUp(s.id, s.position, true); break;
  }
}

const std::vector<Canvas*>& UiSystem::RootCanvases() {
  // Kept between calls: drawing the UI each frame allocates nothing.
  std::vector<Canvas*>& out = roots_;
  // The returned list is this same member, so its contents hold only until the next call.
  out.clear();
  for (Canvas* c : canvases) {
    // A nested canvas is skipped, because the walk from its root already reaches it as a child;
    // listing it would draw and hit it twice.
    Transform* p = c->transform->Parent();
    if (c->IsActiveAndEnabled() && (!p || !Canvas::Of(p->gameObject))) out.push_back(c);
  }
  // Registration order breaks ties, so a plain sort is stable here.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    bool as = a->mode == Canvas::Mode::Screen, bs = b->mode == Canvas::Mode::Screen;
    if (as != bs) return !as;
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->order < b->order;
  });
  return out;
}

namespace {
void RunHit(const std::vector<Canvas*>& roots, Hit& h) {
  Camera* cam = nullptr;
  bool camLooked = false;
  for (size_t i = roots.size(); i-- > 0;) {
    Canvas* c = roots[i];
    if (c->mode == Canvas::Mode::Screen) {
      // With a zero parent rectangle, the root's size is its sizeDelta alone, whatever its anchors
      // are.
      if (HitScreen(c->gameObject, Affine{}, Rect{}, h) && !h.all) return;
      continue;
    }
    // The main camera is looked up once at most, and only if the search gets as far as a world
    // canvas. Without a camera, world canvases cannot be hit.
    if (!camLooked) {
      cam = Camera::Main();
      camLooked = true;
      if (cam) h.ray = cam->ScreenPointToRay(h.point);
    }
    if (!cam) continue;
    Transform* p = c->transform->Parent();
    Matrix4x4 parent = p ? p->LocalToWorld() : Matrix4x4::Identity();
    if (HitWorld(c->gameObject, parent, Rect{}, h) && !h.all) return;
  }
}
}  // namespace

Graphic* UiSystem::Raycast(Vector2 screen) {
  Hit h;
  h.point = screen;
  RunHit(RootCanvases(), h);
  return h.top;
}

std::vector<Graphic*> UiSystem::RaycastAll(Vector2 screen) {
  std::vector<Graphic*> all;
  Hit h;
  h.point = screen;
  h.all = &all;
  RunHit(RootCanvases(), h);
  return all;
}

UiSystem::Pointer& UiSystem::Get(int id) {
  for (auto& p : pointers_)
    if (p->id == id) return *p;
  // Each Pointer is allocated on its own, so references held by callers stay valid when the vector
  // grows.
  pointers_.push_back(std::make_unique<Pointer>());
  pointers_.back()->id = id;
  return *pointers_.back();
}

void UiSystem::UpdateHover(Pointer& p, GameObject* hit, const PointerEvent& e) {
  // Held as Refs because an enter or exit handler may destroy objects in the chain; those that are
  // gone are skipped below.
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = hit ? &hit->transform : nullptr; t; t = t->Parent()) chain.emplace_back(t->gameObject);
  auto contains = [](const std::vector<Ref<GameObject>>& v, GameObject* o) {
    return std::any_of(v.begin(), v.end(), [o](const Ref<GameObject>& r) { return r.Get() == o; });
  };
  std::vector<Ref<GameObject>> old = std::move(p.hover);
  // The new chain is stored before any handler runs. Exits then go from the innermost object
  // outwards and enters from the outermost inwards. Moving between two buttons of one panel sends
  // exit to the first and enter to the second, while the panel, being in both chains, hears
  // nothing.
  p.hover = chain;
  for (const auto& o : old)
    if (GameObject* g = o.Get(); g && !contains(chain, g)) Deliver(g, kPointerExit, e);
  for (size_t i = chain.size(); i-- > 0;)
    if (GameObject* g = chain[i].Get(); g && !contains(old, g)) Deliver(g, kPointerEnter, e);
}

namespace {
Camera* EventCamera(const Graphic* g) {
  Canvas* c = g ? RootCanvasOf(g->gameObject) : nullptr;
  return c && c->mode == Canvas::Mode::World ? Camera::Main() : nullptr;
}
}  // namespace

void UiSystem::PointerDown(int id, Vector2 position) {
  // A second press of a pointer that never came up ends the first one.
  if (Get(id).pressed) PointerUp(id, Get(id).position, true);
  Pointer& p = Get(id);
  Graphic* g = Raycast(position);
  PointerEvent e;
  e.pointerId = id;
  e.position = e.pressPosition = position;
  // A finger may land far from where it last lifted, and that jump is not movement, so only the
  // mouse gets a delta.
  e.delta = id == Input::kMousePointer ? position - p.position : Vector2{};
  e.hit = g ? g->gameObject : nullptr;
  e.camera = EventCamera(g);
  p.position = p.pressPosition = position;
  UpdateHover(p, e.hit, e);

  // A press anywhere else ends typing in the focused field.
  if (InputField* f = focused.Get()) {
    bool inside = false;
    // Climbing from the hit object makes a press on the field's own text or other children count
    // as inside.
    for (Transform* t = e.hit ? &e.hit->transform : nullptr; t; t = t->Parent())
      if (t->gameObject == f->gameObject) inside = true;
    if (!inside) f->EndEdit();
  }

  // The handlers are looked up after EndEdit, whose listeners may have enabled or disabled some.
  // Each kind is searched on its own, so down, click, drag and up may belong to different objects.
  // Keeping them lets drag and up reach their handlers after the pointer has left the object.
  GameObject* down = HandlerFor(e.hit, kPointerDown);
  p.pressed = true;
  p.click = HandlerFor(e.hit, kPointerClick);
  p.drag = HandlerFor(e.hit, kPointerDrag);
  p.up = HandlerFor(e.hit, kPointerUp);
  // An object that takes only clicks, such as a Button, still counts as the pressed one when
  // nothing takes the down.
  p.press = down ? down : p.click.Get();
  e.press = p.press.Get();
  Deliver(down, kPointerDown, e);
}

void UiSystem::PointerMove(int id, Vector2 position) {
  Pointer& p = Get(id);
  PointerEvent e;
  e.pointerId = id;
  e.position = position;
  // Must be computed before p.position is overwritten just below.
  e.delta = position - p.position;
  e.pressPosition = p.pressPosition;
  p.position = position;
  Graphic* g = Raycast(position);
  e.hit = g ? g->gameObject : nullptr;
  e.camera = EventCamera(g);
  UpdateHover(p, e.hit, e);
  if (!p.pressed || (e.delta.x == 0 && e.delta.y == 0)) return;
  e.press = p.press.Get();
  if (GameObject* d = p.drag.Get()) {
    // The pointer may by now be over another canvas or over nothing. The camera is therefore taken
    // from the dragged object's own graphic, so that a handler such as Slider maps the position
    // onto its own plane.
    if (Graphic* pg = UiRect::Of(d) ? UiRect::Of(d)->graphic : nullptr) e.camera = EventCamera(pg);
    Deliver(d, kPointerDrag, e);
  }
}

void UiSystem::PointerUp(int id, Vector2 position, bool cancelled) {
  Pointer& p = Get(id);
  if (!p.pressed) return;
  // A release at a new place is first played as a move, so the drag handler gets the final
  // position.
  if (position != p.position) PointerMove(id, position);
  PointerEvent e;
  e.pointerId = id;
  e.position = position;
  e.pressPosition = p.pressPosition;
  Graphic* g = Raycast(position);
  e.hit = g ? g->gameObject : nullptr;
  e.camera = EventCamera(g);
  e.press = p.press.Get();
  p.pressed = false;
  GameObject* upObj = p.up.Get();
  GameObject* clickObj = p.click.Get();
  // The targets were copied out above, and the press is cleared before any handler runs, so a
  // handler that starts a new press for this pointer does not find the old one.
  p.press = p.up = p.click = p.drag = nullptr;
  Deliver(upObj, kPointerUp, e);
  // A click needs the same click handler under the release as under the press. Sliding from a
  // button's label to its icon still clicks; sliding off it does not. The search runs after the up
  // event, so an up handler that disables the button also prevents the click.
  if (!cancelled && clickObj && HandlerFor(e.hit, kPointerClick) == clickObj) Deliver(clickObj, kPointerClick, e);
  // A lifted finger hovers over nothing; the mouse stays where it is.
  if (id != Input::kMousePointer) UpdateHover(p, nullptr, e);
}

void UiSystem::CollectDraws(RenderFrame& frame) {
  for (Canvas* c : RootCanvases()) {
    if (c->mode == Canvas::Mode::Screen)
      EmitScreen(c->gameObject, Affine{}, Rect{}, 1.0f, frame);
    else
      EmitWorld(c->gameObject, 1.0f, frame);
  }
}

bool Ui::ScreenPointToLocal(const UiRect* rect, Vector2 screen, const Camera* camera, Vector2& local) {
  if (!rect || !rect->gameObject) return false;
  Canvas* root = RootCanvasOf(rect->gameObject);
  if (!root || !root->IsActiveAndEnabled()) return false;
  // For a screen canvas the camera is ignored, and the result is false if the object's map has no
  // inverse.
  if (root->mode == Canvas::Mode::Screen) return Invert(ScreenMap(rect->gameObject, root), screen, local);
  const Camera* cam = camera ? camera : Camera::Main();
  if (!cam) return false;
  return RayToLocal(rect->transform->LocalToWorld(), cam->ScreenPointToRay(screen), local);
}

bool Ui::ScreenCenter(const UiRect* rect, Vector2& screen) {
  if (!rect || !rect->gameObject) return false;
  Canvas* root = RootCanvasOf(rect->gameObject);
  if (!root) return false;
  // The local origin is the pivot, not the centre: with pivot 0 and size 100 by 40, the centre is
  // (50, 20).
  Rect r = rect->LocalRectIn(ParentRectOf(rect->gameObject));
  if (root->mode == Canvas::Mode::Screen) {
    screen = Apply(ScreenMap(rect->gameObject, root), r.Center());
    return true;
  }
  Camera* cam = Camera::Main();
  if (!cam) return false;
  Vector2 c = r.Center();
  Vector3 s = cam->WorldToScreenPoint(rect->transform->TransformPoint({c.x, c.y, 0}));
  screen = {s.x, s.y};
  // A centre behind the camera is reported as failure, although screen has been written by then.
  return s.z > 0;
}

Graphic* Ui::Raycast(Vector2 screen) {
  UiSystem* u = System();
  return u ? u->Raycast(screen) : nullptr;
}

GameObject* Ui::CreateRect(std::string name, GameObject* parent, Vector2 position, Vector2 size) {
  GameObject* o = GameObject::Create(std::move(name), parent);
  o->layer = Layers::kUI;
  UiRect* r = o->AddComponent<UiRect>();
  // With anchors and pivot at zero, position is the bottom-left corner measured from the parent's
  // bottom-left corner, and sizeDelta is the full size.
  r->SetAnchors({0, 0}, {0, 0});
  r->SetPivot({0, 0});
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(position);
  return o;
}

UiRect* Ui::EnsureRect(GameObject* o) {
  if (UiRect* r = UiRect::Of(o)) return r;
  return o->AddComponent<UiRect>();
}

bool IsUiObject(const GameObject* o) { return o && o->layer == Layers::kUI; }

}  // namespace bl
