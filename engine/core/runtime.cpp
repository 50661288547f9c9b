/*
 * Drives the engine frame by frame: Step moves the clock, then runs module stages, component
 * callbacks, delayed calls and routines in a fixed order, and leaves destroys and scene switches
 * for the end. A component's flags carry it through validation, creation, enabling, start and
 * retirement, and decide whether it sits in the callback lists. Callbacks can change nearly all
 * the lists walked here, so loops go by index or over a swapped-out copy, removed entries are
 * nulled or marked first, and the gaps are closed later. Routine frames are likewise only marked
 * when stopped and freed in a separate sweep.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/app.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/trace.h"

namespace bl {

namespace {
// Slack for comparing summed times with a due time: ten steps of 0.1 add up to 0.9999999999999999,
// which would miss a due time of 1 by a whole frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void ResetAppState();

// One runtime at a time: a second aborts the process. Layers, app state and the random generator
// live outside this object, so they are reset here and a new runtime does not inherit the last
// one's.
Runtime::Runtime() {
  if (current_) {
    std::fprintf(stderr, "fatal: a second Runtime was created while one is alive\n");
    std::abort();
  }
  current_ = this;
  active_ = std::make_unique<Scene>();
  persistent_ = std::make_unique<Scene>();
  persistent_->name = "KeepAcrossLoads";
  Layers::Reset();
  ResetAppState();
  Random::Seed(Random::kDefaultSeed);
}

Runtime::~Runtime() {
  // Scene objects go first, while the modules they talk to still exist.
  UnloadScene(*active_);
  UnloadScene(*persistent_);
  // Unloading the scenes only marked their routines as stopped; the coroutine frames are still
  // listed here and must be destroyed by hand.
  for (RoutineState* s : routines_)
    if (s->handle) s->handle.destroy();
  routines_.clear();
  endOfFrame_.clear();
  while (!modules_.empty()) modules_.pop_back();
  moduleSlots_.clear();
  current_ = nullptr;
}

void Runtime::NoRuntime() {
  std::fprintf(stderr, "fatal: no Runtime exists\n");
  std::abort();
}

void Runtime::ReportFailure(Component* c, const char* what, const char* message) {
  std::string who = c ? c->Describe() : std::string("runtime");
  Log::Error(std::string(what) + " failed in " + who + ": " + message);
}

// ---- frame ----------------------------------------------------------------

void Runtime::Step(double realDt) {
  // 1. input
  RunStage(Stage::Input);

  // 2. time
  TimeState& t = time;
  // A negative frame time counts as 0 and a long one is cut to maximumDeltaTime, so after a stall
  // both clocks fall behind real time instead of jumping.
  double dt = std::clamp(realDt, 0.0, static_cast<double>(t.maximumDeltaTime));
  t.frameCount++;
  t.unscaledDeltaTime = static_cast<float>(dt);
  t.unscaledTime += dt;
  t.deltaTime = static_cast<float>(dt * t.timeScale);
  t.time += dt * t.timeScale;

  // 3. start
  RunStarts();

  // 4. fixed steps
  if (t.timeScale > 0) {
    // What is left over carries into the next frame. With a fixed step of 0.02, a frame of 0.05
    // runs two steps and keeps 0.01; another such frame then has 0.06 and runs three.
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    // At most 64 steps run in one frame; time beyond that stays in the accumulator for later
    // frames.
    while (t.fixedAccumulator + kTimeEpsilon >= t.fixedDeltaTime && steps < 64) {
      t.fixedAccumulator -= t.fixedDeltaTime;
      ++steps;
      t.inFixedStep = true;
      RunCallbacks(physicsStepList_, "OnPhysicsStep", [](Component* c) { c->OnPhysicsStep(); });
      RunStage(Stage::FixedStep);
      t.inFixedStep = false;
    }
    // The epsilon lets a step run when the accumulator is a hair short, which leaves it slightly
    // below zero.
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;
  }

  // 5. per frame
  RunCallbacks(frameList_, "OnFrame", [](Component* c) { c->OnFrame(); });

  // 6. delayed calls, routines, tweens, navigation agents, ad answers
  RunDelayedCalls();
  // This pass leaves EndOfFrame waits alone; they resume from their own queue in step 10, after
  // rendering.
  RunRoutines(false);
  RunStage(Stage::Tween);
  RunStage(Stage::Navigation);
  RunStage(Stage::Ads);

  // 7. animation
  RunStage(Stage::Animate);

  // 8. after frame
  RunCallbacks(afterFrameList_, "OnAfterFrame", [](Component* c) { c->OnAfterFrame(); });
  RunStage(Stage::AfterFrame);

  // 9. render
  RunStage(Stage::Render);

  // 10. end of frame
  RunRoutines(true);
  // An entry whose object is already gone is just dropped. After an erase the next entry slides
  // into place i, so i moves only when an entry is kept.
  for (size_t i = 0; i < timedDestroys_.size();) {
    if (!timedDestroys_[i].object) {
      timedDestroys_.erase(timedDestroys_.begin() + i);
    } else if (t.time + kTimeEpsilon >= timedDestroys_[i].due) {
      RequestDestroy(timedDestroys_[i].object.Get());
      timedDestroys_.erase(timedDestroys_.begin() + i);
    } else {
      ++i;
    }
  }
  // Flushed after the timed destroys have been requested, so those objects go in this same frame,
  // and before loads, so a switch starts with the queues worked off.
  FlushDestroys();
  ProcessAsyncLoads();
  // A new scene starts in the frame it loads, so its sequences count from the
  // load; a scene that loads another at once (a pass-through) hands over here too.
  for (int hops = 0; pendingLoad_ >= 0 && hops < 8; ++hops) {
    // Cleared before the switch, because building the scene or an OnStart may ask for another
    // load, which the loop then takes up. After eight hops a further request waits for the next
    // frame, so scenes that keep loading each other cannot hang this one.
    int idx = pendingLoad_;
    pendingLoad_ = -1;
    SwitchScene(idx);
    RunStarts();
  }
  // Gaps left by this frame's destroys are closed here, where none of Step's own passes is walking
  // the lists.
  Compact();
  RunStage(Stage::FrameEnd);
}

// Calls one callback on each started and enabled component of a list. The position is kept in the
// list itself, not in a local, so that Add can correct it when a callback inserts an entry. A
// component added behind the current position waits for the next pass; one added ahead is reached
// in this one.
template <class F>
void Runtime::RunCallbacks(CallbackList& list, const char* what, F&& call) {
  constexpr size_t kAhead = 8;  // components live all over the heap: ask for the next ones early
  for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
    if (list.cursor + kAhead < list.entries.size()) __builtin_prefetch(list.entries[list.cursor + kAhead].c);
    Component* c = list.entries[list.cursor].c;
    if (c && c->started_ && c->enableCalled_) Call(c, what, [&] { call(c); });
  }
  list.cursor = CallbackList::kNoPass;
  list.Sweep();
}

// Keeps entries sorted by order_, which Register hands out in rising order, so callbacks run in
// the order components were registered, however often they are switched off and on.
void Runtime::CallbackList::Add(Component* c) {
  auto it = std::lower_bound(entries.begin(), entries.end(), c->order_,
                             [](const Entry& e, uint64_t order) { return e.order < order; });
  if (it != entries.end() && it->order == c->order_) {
    it->c = c;  // left earlier in this pass, back again
    return;
  }
  size_t at = static_cast<size_t>(it - entries.begin());
  entries.insert(it, {c->order_, c});
  // An insert at or before the running entry pushes it one place on. With the cursor at 2 and an
  // insert at 1, the running entry is now at 3; without the correction it would be called a second
  // time.
  if (cursor != kNoPass && at <= cursor) ++cursor;
}

// Blanks the entry but keeps its order key, so a pass in progress keeps its positions and the
// binary search still works.
void Runtime::CallbackList::Remove(Component* c) {
  auto it = std::lower_bound(entries.begin(), entries.end(), c->order_,
                             [](const Entry& e, uint64_t order) { return e.order < order; });
  if (it == entries.end() || it->order != c->order_) return;
  it->c = nullptr;
  holes = true;
}

// Does nothing while a pass is under way; RunCallbacks clears the cursor first and then sweeps.
void Runtime::CallbackList::Sweep() {
  if (!holes || cursor != kNoPass) return;
  entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.c; }), entries.end());
  holes = false;
}

// Must follow every change to started_, enableCalled_ or retired_. It compares the wanted state
// with dispatched_, so an extra call does nothing, and it touches only the lists whose bit is set
// in wants_.
void Runtime::UpdateDispatch(Component* c) {
  bool want = c->started_ && c->enableCalled_ && !c->retired_;
  if (want == c->dispatched_) return;
  c->dispatched_ = want;
  std::pair<CallbackList*, uint8_t> lists[] = {{&physicsStepList_, Component::kPhysicsStep},
                                               {&frameList_, Component::kFrame},
                                               {&afterFrameList_, Component::kAfterFrame}};
  for (auto [list, bit] : lists) {
    if (!(c->wants_ & bit)) continue;
    if (want)
      list->Add(c);
    else
      list->Remove(c);
  }
}

// By index: a module may add another meanwhile (the store adds itself on first use).
void Runtime::RunStage(Stage stage) {
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnStage(stage);
}

// The size is read again on each turn, so a component that an OnStart creates or enables is queued
// behind and started in this same call.
void Runtime::RunStarts() {
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    c->pendingStart_ = false;
    if (c->started_ || !c->enableCalled_) continue;  // re-queued when enabled again
    // The component joins the callback lists before its OnStart runs. As Step starts components
    // ahead of the fixed and per-frame passes, the first OnFrame can come in the same frame as
    // OnStart.
    c->started_ = true;
    UpdateDispatch(c);
    Call(c, "OnStart", [c] { c->OnStart(); });
  }
  pendingStart_.clear();
}

void Runtime::Run(int frames, double dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

// The half step absorbs rounding: with dt 0.1 and a goal of 1, ten steps give 0.9999999999999999
// and the loop stops there instead of taking an eleventh. It needs a positive dt, or the clock
// stands still and the loop does not end.
void Runtime::RunUntil(double seconds, double dt) {
  while (time.unscaledTime + dt * 0.5 < seconds) Step(dt);
}

// ---- lifecycle --------------------------------------------------------------

void Runtime::Register(Component* c) {
  c->order_ = nextOrder_++;
  c->registryIndex_ = static_cast<int>(components_.size());
  components_.push_back(c);
  if (batchDepth_ > 0) pendingValidate_.push_back(c);
}

void Runtime::Validate(Component* c) {
  if (c->validated_) return;
  // Set before the call, so a check that leads back here does not run twice.
  c->validated_ = true;
  Call(c, "Validate", [c] { c->Validate(); });
}

// Takes a component as far as its state allows: Validate, OnCreate, OnEnable, then the queue for
// OnStart. Each stage has its own flag, so calling this again is harmless, and switching a
// component back on repeats only OnEnable. Any of these callbacks may destroy or deactivate the
// object, so the conditions are tested again after them.
void Runtime::Activate(Component* c) {
  if (batchDepth_ > 0) {
    // The flag keeps a component from being queued twice and tells Retire whether the queue needs
    // searching.
    if (!c->pendingActivation_) {
      c->pendingActivation_ = true;
      pendingActivation_.push_back(c);
    }
    return;
  }
  if (c->IsDestroying() || !c->gameObject->ActiveInHierarchy()) return;
  if (!c->validated_) {
    Validate(c);
    if (c->IsDestroying() || !c->gameObject->ActiveInHierarchy()) return;
  }
  // A component whose enabled_ is off still gets OnCreate here; OnEnable and OnStart wait until it
  // is on.
  if (!c->created_) {
    c->created_ = true;
    Call(c, "OnCreate", [c] { c->OnCreate(); });
  }
  if (c->enabled_ && c->gameObject->ActiveInHierarchy() && !c->enableCalled_ && !c->IsDestroying()) {
    c->enableCalled_ = true;
    UpdateDispatch(c);
    Call(c, "OnEnable", [c] { c->OnEnable(); });
  }
  // OnEnable may have switched the component off again, so enableCalled_ is read afresh before
  // queueing the start.
  if (!c->started_ && !c->pendingStart_ && c->enableCalled_) {
    c->pendingStart_ = true;
    pendingStart_.push_back(c);
  }
}

// OnDisable runs only to match an earlier OnEnable, and clearing the flag first keeps it to one
// call. DestroyComponentNow passes false for stopRoutines because Retire stops them anyway.
void Runtime::Deactivate(Component* c, bool stopRoutines) {
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    UpdateDispatch(c);
    Call(c, "OnDisable", [c] { c->OnDisable(); });
  }
  if (stopRoutines) c->StopAllRoutines();
}

// Only the outermost batch does the work; an inner one just counts down. All queued checks run
// before the first activation, so by the time an OnCreate runs, the objects built in the batch
// exist and have been validated.
void Runtime::EndBatch() {
  if (batchDepth_ > 1) {
    --batchDepth_;
    return;
  }
  // Checks run with the batch still open: what one adds joins the batch.
  while (!pendingValidate_.empty()) {
    // Swapped out because a check may register more components, which would grow the vector being
    // walked; the outer loop picks those up.
    std::vector<Component*> list;
    list.swap(pendingValidate_);
    for (Component* c : list)
      if (c && !c->IsDestroying()) Validate(c);
  }
  // Closed before activating, or Activate would only queue the components again and the loop below
  // would not end.
  batchDepth_ = 0;
  while (!pendingActivation_.empty()) {
    std::vector<Component*> list;
    list.swap(pendingActivation_);
    for (Component* c : list) {
      if (!c) continue;
      c->pendingActivation_ = false;
      if (c->gameObject->ActiveInHierarchy()) Activate(c);
    }
  }
}

// Marks and queues but deletes nothing. Only the object asked for gets destroyRequested_ and a
// queue entry; those below it get destroying_ alone. A child asked for separately is queued too,
// and if its parent goes first its Ref is null by the time its turn comes.
void Runtime::RequestDestroy(GameObject* o) {
  if (!o || o->destroyRequested_) return;
  o->destroyRequested_ = true;
  // Mark the whole subtree so finds and GetComponent skip it at once.
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroying_ = true;
    for (Transform* t : g->transform.Children()) stack.push_back(t->gameObject);
  }
  destroyQueue_.emplace_back(o);
}

void Runtime::RequestDestroy(Component* c) {
  if (!c || c->destroyRequested_) return;
  c->destroyRequested_ = true;
  c->destroying_ = true;
  componentDestroyQueue_.emplace_back(c);
}

// The delay counts scaled time, so it stands still at time scale 0.
void Runtime::DestroyLater(GameObject* o, double delay) { timedDestroys_.push_back({Ref<GameObject>(o), time.time + delay}); }

// Destroy callbacks may ask for more destroys, so the queues are swapped out and worked off in
// rounds, components before objects. After 16 rounds the rest stays queued for the next flush.
void Runtime::FlushDestroys() {
  for (int guard = 0; guard < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
    std::vector<Ref<Component>> comps;
    comps.swap(componentDestroyQueue_);
    for (auto& r : comps)
      if (Component* c = r.Get()) DestroyComponentNow(c);
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyQueue_);
    for (auto& r : objs)
      if (GameObject* o = r.Get()) DestroyNow(o);
  }
}

// Destroy callback, then everything the runtime holds for the component.
void Runtime::Retire(Component* c, bool callback) {
  // Set before the callback, so OnDestroy runs at most once even if it leads back here.
  if (c->retired_) return;
  c->retired_ = true;
  UpdateDispatch(c);
  if (callback && c->created_) Call(c, "OnDestroy", [c] { c->OnDestroy(); });
  // Stopping only marks a routine; its frame is freed by a later sweep, when this component may be
  // gone. So the owner and both links are cleared here, or FinishRoutine would write into a
  // deleted component. The next link is read first because the loop wipes it.
  for (RoutineState* s = c->routines_; s;) {
    RoutineState* next = s->ownerNext;
    StopRoutine(s);
    s->owner = nullptr;
    s->ownerPrev = s->ownerNext = nullptr;
    s = next;
  }
  c->routines_ = nullptr;
  // Marked, not erased: this can run inside a delayed call while RunDelayedCalls is walking the
  // list by index.
  for (auto& call : calls_)
    if (call.owner == c) call.cancelled = true;
  RemoveLoadedListener(c);
  // Nulled in place, since RunStarts may be partway through this queue; it skips null entries. The
  // flag spares the search when the component is not queued.
  if (c->pendingStart_) std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
  if (c->pendingActivation_)
    std::replace(pendingActivation_.begin(), pendingActivation_.end(), c, static_cast<Component*>(nullptr));
  if (!c->validated_)
    std::replace(pendingValidate_.begin(), pendingValidate_.end(), c, static_cast<Component*>(nullptr));
  if (c->registryIndex_ >= 0 && c->registryIndex_ < static_cast<int>(components_.size()) &&
      components_[c->registryIndex_] == c) {
    components_[c->registryIndex_] = nullptr;
    dirtyComponents_ = true;
  }
}

void Runtime::DestroyComponentNow(Component* c) {
  GameObject* o = c->gameObject;
  Deactivate(c, false);
  Retire(c, true);
  // Looked up only after the callbacks, which may have added components to the object or changed
  // their places.
  auto& list = o->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

// `root` and what is below it, parents first, leaving out objects whose
// destroy callbacks have already run.
void Runtime::CollectDying(GameObject* root, std::vector<GameObject*>& out) {
  out.clear();
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (!g->retiring_) out.push_back(g);
    for (Transform* t : g->transform.Children()) stack.push_back(t->gameObject);
  }
}

// Not moved out of the dying subtree (and saved) by a callback.
bool Runtime::StillDying(GameObject* g, GameObject* root) {
  return g->IsDestroying() && (g == root || g->transform.IsChildOf(&root->transform));
}

// The test runs again before each component: once an OnDisable has moved the object out of the
// dying subtree, its remaining components are left as they are.
void Runtime::DisablePass(GameObject* root, const std::vector<GameObject*>& list) {
  for (GameObject* g : list)
    for (size_t i = 0; i < g->components_.size() && StillDying(g, root); ++i) {
      Component* c = g->components_[i].get();
      c->destroying_ = true;
      Deactivate(c, true);
    }
}

void Runtime::RetirePass(GameObject* root, const std::vector<GameObject*>& list) {
  for (GameObject* g : list) {
    if (!StillDying(g, root)) continue;
    // From here the object is committed: every component on it is retired, even if a callback
    // moves it away, and CollectDying leaves it out of later rounds.
    g->retiring_ = true;
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      c->destroying_ = true;
      Deactivate(c, true);  // added after the disable pass
      Retire(c, true);
    }
  }
}

// Objects a callback moved out of the dying subtree live on: what the
// disable pass switched off comes back on (not in a scene being unloaded,
// where they die in the next round anyway).
void Runtime::ReviveSaved(const std::vector<GameObject*>& list) {
  for (GameObject* g : list) {
    if (g->IsDestroying() || !g->ActiveInHierarchy() || g->scene_ == unloading_) continue;
    for (size_t i = 0; i < g->components_.size(); ++i) Activate(g->components_[i].get());
  }
}

void Runtime::DestroyNow(GameObject* o) {
  // Disable callbacks for the whole subtree, then destroy callbacks. The
  // callbacks may edit the tree, so the subtree is collected again after each
  // pass: children moved out are saved, children created meanwhile are taken
  // along in another round.
  constexpr int kRounds = 8;
  std::vector<GameObject*> list;
  // Objects retired in one round are missing from the next list, so it holds only what callbacks
  // added, and an empty list ends the loop early.
  for (int round = 0; round < kRounds; ++round) {
    CollectDying(o, list);
    if (list.empty()) break;
    DisablePass(o, list);
    ReviveSaved(list);
    CollectDying(o, list);
    RetirePass(o, list);
    ReviveSaved(list);
  }
  // Whatever a callback still added in the last round goes without callbacks.
  std::vector<GameObject*> subtree;
  // Unlike CollectDying, this walk includes objects already retired, since all of them have to be
  // freed below.
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    subtree.push_back(g);
    for (Transform* t : g->transform.Children()) stack.push_back(t->gameObject);
  }
  bool late = false;
  for (GameObject* g : subtree)
    for (auto& c : g->components_) {
      if (c->retired_) continue;
      late = true;
      c->destroying_ = true;
      // Cleared directly instead of through Deactivate, so no OnDisable runs; Retire is likewise
      // told to skip OnDestroy.
      c->enableCalled_ = false;
      UpdateDispatch(c.get());
      Retire(c.get(), false);
    }
  if (late) Log::Error("Destroying " + o->Path() + ": callbacks kept adding to it; the last additions got no callbacks");
  // Detach from the tree, then free (children are owned by the scene list too).
  Scene* scene = o->scene_;
  // Only the top object needs taking out of a list: its parent's children or, without a parent,
  // the scene's roots.
  if (Transform* p = o->transform.parent_) {
    auto& kids = p->children_;
    kids.erase(std::remove(kids.begin(), kids.end(), &o->transform), kids.end());
  } else if (scene) {
    auto& roots = scene->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
  }
  // Links are cut across the whole subtree before the first object is freed, so no survivor points
  // at a freed one while the rest are deleted.
  for (GameObject* g : subtree) {
    g->transform.parent_ = nullptr;
    g->transform.children_.clear();
  }
  for (GameObject* g : subtree) {
    Scene* s = g->scene_;
    if (s && g->sceneSlot_ >= 0 && g->sceneSlot_ < static_cast<int>(s->objects_.size()) &&
        s->objects_[g->sceneSlot_].get() == g) {
      // Frees the object but keeps its slot, so the others' sceneSlot_ stays right until Compact
      // closes the gap.
      s->objects_[g->sceneSlot_].reset();
      s->holes_ = true;
    }
  }
}

// Closes gaps in place, keeps the order and rewrites the stored index of each survivor. Slots A,
// null, C become A, C, and C's index goes from 2 to 1; with a stale index, Retire or DestroyNow
// would fail to find it.
void Runtime::Compact() {
  if (dirtyComponents_) {
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r) {
      if (!components_[r]) continue;
      components_[r]->registryIndex_ = static_cast<int>(w);
      components_[w++] = components_[r];
    }
    components_.resize(w);
    dirtyComponents_ = false;
  }
  for (Scene* s : {active_.get(), persistent_.get()}) {
    auto& objs = s->objects_;
    if (!s->holes_) continue;
    s->holes_ = false;
    size_t w = 0;
    for (size_t r = 0; r < objs.size(); ++r) {
      if (!objs[r]) continue;
      objs[r]->sceneSlot_ = static_cast<int>(w);
      if (w != r) objs[w] = std::move(objs[r]);
      ++w;
    }
    objs.resize(w);
  }
}

// ---- routines ---------------------------------------------------------------

namespace detail {
// Turns a length into a due time on the clock that RunRoutines will compare with: Seconds(2) at
// scaled time 5 gives until = 7. End-of-frame waits also go on a queue of their own.
void SetWait(RoutineState* s, WaitKind kind, double value) {
  Runtime& rt = Runtime::Current();
  s->wait = kind;
  if (kind == WaitKind::Scaled) s->until = rt.time.time + value;
  if (kind == WaitKind::Real) s->until = rt.time.unscaledTime + value;
  if (kind == WaitKind::EndOfFrame) rt.QueueEndOfFrame(s);
}
void SetWaitUntil(RoutineState* s, const std::function<bool()>* predicate) {
  s->wait = WaitKind::Until;
  s->predicate = predicate;
}
}  // namespace detail

// Takes the frame over from the Routine and runs it to its first wait before returning, so it may
// already have ended. A refused routine keeps its frame, which its own destructor frees, and the
// returned id tests false.
RoutineId Runtime::StartRoutine(Component* owner, Routine routine) {
  if (!owner || !owner->gameObject || !owner->gameObject->ActiveInHierarchy() || owner->IsDestroying()) {
    Log::Error("Routine not started: " + (owner ? owner->Describe() : std::string("(no owner)")) +
               " is not active");
    return {};
  }
  Routine::Handle h = routine.Release();
  if (!h) return {};
  RoutineState* s = &h.promise();
  s->handle = h;
  s->owner = owner;
  s->id = nextRoutineId_++;
  routines_.push_back(s);
  LinkToOwner(s);
  ResumeRoutine(s);
  return {s->id};
}

// Runs an awaited routine under its parent's owner, so that both stop with the same component. The
// state is returned because await_suspend must see whether the child ended at once before it links
// the two.
RoutineState* Runtime::StartChild(RoutineState* parent, Routine::Handle h) {
  RoutineState* s = &h.promise();
  s->handle = h;
  s->owner = parent->owner;
  s->id = nextRoutineId_++;
  routines_.push_back(s);
  LinkToOwner(s);
  ResumeRoutine(s);
  return s;
}

void Runtime::LinkToOwner(RoutineState* s) {
  if (!s->owner) return;
  s->ownerPrev = nullptr;
  s->ownerNext = s->owner->routines_;
  if (s->ownerNext) s->ownerNext->ownerPrev = s;
  s->owner->routines_ = s;
}

// finishedRoutines_ counts routines waiting to be freed, so one already stopped or done must not
// be counted again.
void Runtime::StopRoutine(RoutineState* s) {
  if (!s->stopped && !s->done) ++finishedRoutines_;
  s->stopped = true;
}
void Runtime::QueueEndOfFrame(RoutineState* s) { endOfFrame_.push_back(s); }

void Runtime::ResumeRoutine(RoutineState* s) {
  if (s->stopped || s->done) return;
  // Cleared first, because the next co_await sets it anew; if it is still None after the resume,
  // the routine reached its end.
  s->wait = WaitKind::None;
  // Keeps a sweep from freeing this frame while it is on the stack, for instance when the routine
  // itself loads a scene.
  s->running = true;
  s->handle.resume();
  s->running = false;
  s->frame = time.frameCount;  // a wait begun now never ends in this same pass
  // A suspended routine always has a wait; none means it finished or failed.
  if (s->wait == WaitKind::None) [[unlikely]]
    AfterRoutineEnded(s);
}

void Runtime::AfterRoutineEnded(RoutineState* s) {
  // A failure counts as an end: the exception is logged under the owner's name and goes no
  // further, so a routine awaiting this one carries on as usual.
  if (s->error) {
    std::exception_ptr e = s->error;
    s->error = nullptr;
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      ReportFailure(s->owner, "Routine", ex.what());
    } catch (...) {
      ReportFailure(s->owner, "Routine", "unknown exception");
    }
    // If the routine was stopped while it ran, StopRoutine has counted it already.
    if (!s->stopped) ++finishedRoutines_;
    s->done = true;
  }
  if (!s->done && s->handle.done()) {
    if (!s->stopped) ++finishedRoutines_;
    s->done = true;
  }
  // The routine awaiting this one goes on now, not a frame later, so a
  // sequence built of nested waits keeps its exact seconds.
  if (s->done && s->awaiter) {
    // Reached only after await_suspend has linked the two. A child that ends during its first run
    // has no awaiter yet; await_suspend then sees done and lets the parent go on without
    // suspending.
    RoutineState* outer = s->awaiterState && s->awaiterState->id == s->awaiter ? s->awaiterState : nullptr;
    s->awaiter = 0;
    s->awaiterState = nullptr;
    if (outer && outer->wait == WaitKind::Child && outer->child == s->id && !outer->running) ResumeRoutine(outer);
  }
}

void Runtime::RunRoutines(bool endOfFrame) {
  if (endOfFrame) {
    // Taken whole (waits begun now are for the next frame); both buffers keep their capacity.
    std::vector<RoutineState*> list;
    list.swap(endOfFrameRunning_);
    list.clear();
    list.swap(endOfFrame_);
    for (RoutineState* s : list)
      if (!s->stopped && !s->done && s->wait == WaitKind::EndOfFrame) ResumeRoutine(s);
    list.clear();
    if (list.capacity() > endOfFrameRunning_.capacity()) endOfFrameRunning_.swap(list);
  } else {
    const TimeState& t = time;
    const int64_t frame = t.frameCount;
    // Fixed before the loop: routines started during this pass have already run to their first
    // wait and get their next turn in a later frame.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
      RoutineState* s = routines_[i];
      // The stamp skips a routine that already ran this frame, such as one started in OnFrame, so
      // its NextFrame wait really lasts until the next one.
      if (s->frame >= frame || s->stopped || s->done) continue;
      if (s->wait == WaitKind::NextFrame) [[likely]] {
        // Hot path, kept inline: most waiting routines wait a frame.
        s->wait = WaitKind::None;
        s->running = true;
        s->handle.resume();
        s->running = false;  // no frame stamp needed: this pass never comes back to index i
        if (s->wait == WaitKind::None) [[unlikely]]
          AfterRoutineEnded(s);
        continue;
      }
      bool ready = false;
      switch (s->wait) {
        case WaitKind::Scaled: ready = t.time + kTimeEpsilon >= s->until; break;
        case WaitKind::Real: ready = t.unscaledTime + kTimeEpsilon >= s->until; break;
        case WaitKind::Until: {
          // Starts false, so only a condition that returned true ends the wait.
          bool ok = false;
          Call(s->owner, "Routine condition", [&] { ok = (*s->predicate)(); });
          ready = ok;
          break;
        }
        case WaitKind::Child: {
          const RoutineState* c = s->childState;  // null once the child was freed
          // A child that ends by itself resumes its awaiter directly, so this poll mainly serves a
          // child that was stopped, or stopped and already freed.
          ready = !c || c->id != s->child || c->done || c->stopped;
          break;
        }
        default: break;
      }
      if (ready) ResumeRoutine(s);
    }
  }
  // Free finished and stopped routines that are not on the stack.
  if (finishedRoutines_ > 0) RunRoutinesSweepOnly();
}

// Removes the pointers other structures hold to this state before the frame goes: the owner's
// list, both ends of a child wait and the end-of-frame queue. The entry in routines_ is left to
// the caller, which is compacting that list.
void Runtime::FinishRoutine(RoutineState* s) {
  if (s->owner) {
    if (s->ownerPrev)
      s->ownerPrev->ownerNext = s->ownerNext;
    else
      s->owner->routines_ = s->ownerNext;
    if (s->ownerNext) s->ownerNext->ownerPrev = s->ownerPrev;
  }
  if (s->childState && s->childState->awaiterState == s) s->childState->awaiterState = nullptr;
  if (s->awaiterState && s->awaiterState->childState == s) s->awaiterState->childState = nullptr;
  endOfFrame_.erase(std::remove(endOfFrame_.begin(), endOfFrame_.end(), s), endOfFrame_.end());
  if (s->handle) s->handle.destroy();  // frees the state too: it lives in the frame
}

// ---- delayed calls ------------------------------------------------------------

uint64_t Runtime::CallLater(Component* owner, std::string name, double seconds, std::function<void()> fn,
                            bool real) {
  // The due time uses the same clock that RunDelayedCalls later reads for this call.
  double now = real ? time.unscaledTime : time.time;
  uint64_t id = nextCallId_++;
  // A call made this frame runs next frame at the earliest.
  calls_.push_back({owner, std::move(name), now + seconds, real, std::move(fn), id, false, time.frameCount});
  return id;
}

// Cancelling only marks the entry, so a delayed call may cancel others, or itself, without
// shifting the list under the running pass. An unknown handle does nothing.
void Runtime::CancelCall(uint64_t handle) {
  for (auto& c : calls_)
    if (c.id == handle) c.cancelled = true;
}
void Runtime::CancelCalls(Component* owner, const std::string& name) {
  for (auto& c : calls_)
    if (c.owner == owner && c.name == name) c.cancelled = true;
}
bool Runtime::IsCallPending(const Component* owner, const std::string& name) const {
  for (const auto& c : calls_)
    if (!c.cancelled && c.owner == owner && c.name == name) return true;
  return false;
}

void Runtime::RunDelayedCalls() {
  // Calls added by a callback land beyond n and wait for a later frame.
  size_t n = calls_.size();
  for (size_t i = 0; i < n; ++i) {
    if (calls_[i].cancelled) continue;
    if (calls_[i].frame >= time.frameCount) continue;
    double now = calls_[i].real ? time.unscaledTime : time.time;
    if (now + kTimeEpsilon < calls_[i].due) continue;
    // Marked before it runs, so IsCallPending no longer counts it inside its own callback, and the
    // erase below removes it.
    calls_[i].cancelled = true;
    // Moved to a local, because the callback may add calls and so reallocate calls_ while the
    // function is still running.
    std::function<void()> fn = std::move(calls_[i].fn);
    Component* owner = calls_[i].owner;
    Call(owner, "Delayed call", [&] { fn(); });
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const DelayedCall& c) { return c.cancelled; }),
               calls_.end());
}

// ---- scenes ---------------------------------------------------------------------

void Runtime::SetBuildList(std::vector<SceneEntry> list) { buildList_ = std::move(list); }

// Only records the request; the switch comes at the end of Step. The last request wins: a plain
// load drops a waiting async one and the other way round.
bool Runtime::RequestLoad(int buildIndex, std::shared_ptr<AsyncLoad> async) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
    if (async) async->failed = true;
    return false;
  }
  if (async) {
    async->buildIndex = buildIndex;
    pendingAsync_ = async;
    pendingLoad_ = -1;
  } else {
    pendingLoad_ = buildIndex;
    pendingAsync_.reset();
  }
  return true;
}

void Runtime::ProcessAsyncLoads() {
  if (!pendingAsync_) return;
  AsyncLoad& a = *pendingAsync_;
  // Progress rises by 0.15 a frame up to 0.9, so from 0 that takes six frames and the switch comes
  // in the seventh at the earliest. It then holds at 0.9 until allowSceneActivation is set.
  if (a.progress < 0.9f) {
    a.progress = std::min(0.9f, a.progress + 0.15f);
    return;
  }
  if (!a.allowSceneActivation) return;
  // Keeps the load alive, since `a` refers into it. The member is reset before the switch so that
  // a request made by the new scene is not wiped afterwards.
  auto keep = pendingAsync_;
  pendingAsync_.reset();
  SwitchScene(a.buildIndex);
  a.progress = 1.0f;
  a.isDone = true;
  RunStarts();
}

// Switches inside the call instead of at the end of the frame, so objects still in the active
// scene are already destroyed when it returns.
void Runtime::LoadNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
    return;
  }
  SwitchScene(buildIndex);
  RunStarts();
}

// Destroy callbacks may create new root objects, so the roots are gathered again for up to eight
// rounds. While unloading_ is set, ReviveSaved leaves this scene's objects switched off.
void Runtime::UnloadScene(Scene& s) {
  unloading_ = &s;
  for (int guard = 0; guard < 8 && !s.roots_.empty(); ++guard) {
    std::vector<Ref<GameObject>> roots;
    for (GameObject* r : s.roots_) roots.emplace_back(r);
    for (auto& r : roots)
      if (GameObject* o = r.Get()) {
        RequestDestroy(o);
      }
    FlushDestroys();
  }
  unloading_ = nullptr;
  Compact();
}

void Runtime::SwitchScene(int buildIndex) {
  const SceneEntry& entry = buildList_[buildIndex];
  // Modules hear of the unload while the old objects still exist, and of the load only after the
  // new scene is built and activated.
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnSceneUnloading(*active_);
  UnloadScene(*active_);
  // Routines of the old scene's components are gone; free their frames now.
  RunRoutinesSweepOnly();
  active_ = std::make_unique<Scene>();
  active_->name = entry.name;
  active_->buildIndex = buildIndex;
  // Objects are built inside a batch, so their callbacks wait until the whole scene is in place.
  BeginBatch();
  buildingScene = active_.get();
  // A build that throws is logged and the switch goes on: whatever was built so far is activated
  // like any other scene.
  try {
    if (entry.build) entry.build(*active_);
  } catch (const std::exception& e) {
    Log::Error("Scene " + entry.name + " failed to build: " + e.what());
  }
  buildingScene = nullptr;
  EndBatch();
  Trace::Emit("scene", {{"name", entry.name}, {"index", buildIndex}});
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnSceneLoaded(*active_);
  // Copied because a listener may add or remove listeners while this loop runs; the token check
  // then skips those whose owner has been deleted meanwhile.
  std::vector<Listener> listeners = loadedListeners_;
  for (auto& l : listeners) {
    if (l.token.expired()) continue;
    try {
      l.fn(*active_);
    } catch (const std::exception& e) {
      Log::Error(std::string("Scene-loaded listener failed: ") + e.what());
    }
  }
}

// Frees ended routines and closes the gaps in one pass. A routine still on the stack is kept and
// stays counted in finishedRoutines_, so a later sweep comes back for it.
void Runtime::RunRoutinesSweepOnly() {
  size_t w = 0;
  for (size_t r = 0; r < routines_.size(); ++r) {
    RoutineState* s = routines_[r];
    if ((s->done || s->stopped) && !s->running) {
      FinishRoutine(s);
      --finishedRoutines_;
    } else {
      routines_[w++] = s;
    }
  }
  routines_.resize(w);
}

void Runtime::AddLoadedListener(const Object* owner, std::function<void(Scene&)> fn) {
  loadedListeners_.push_back({owner, owner ? owner->Token() : std::weak_ptr<char>(), std::move(fn)});
}
// Drops all listeners of this owner. Retire calls it, so a component's listeners go with it.
void Runtime::RemoveLoadedListener(const Object* owner) {
  loadedListeners_.erase(std::remove_if(loadedListeners_.begin(), loadedListeners_.end(),
                                        [owner](const Listener& l) { return l.owner == owner; }),
                         loadedListeners_.end());
}

// ---- app notifications --------------------------------------------------------------

void Runtime::NotifyAppFocus(bool focused) {
  Trace::Emit("app", {{"event", focused ? "focus_gained" : "focus_lost"}});
  // By index, as a callback may register components and grow the list; slots of retired ones stay
  // null until Compact.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->enableCalled_) Call(c, "OnAppFocus", [c, focused] { c->OnAppFocus(focused); });
  }
}
void Runtime::NotifyAppPause(bool paused) {
  Trace::Emit("app", {{"event", paused ? "background" : "foreground"}});
  // Modules are told before components, both on going to the background and on coming back.
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnAppPause(paused);
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->enableCalled_) Call(c, "OnAppPause", [c, paused] { c->OnAppPause(paused); });
  }
}
void Runtime::NotifyQuit() {
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnQuit();
}

}  // namespace bl
