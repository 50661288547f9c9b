// Runtime: the one object that holds a game's process-wide state (objects,
// time, scenes, routines, delayed calls, modules) and runs the frame.
//
// Frame order, written once in Runtime::Step:
//   1. input stage (modules sample the window or the script)
//   2. time advances: deltaTime = min(real dt, 1/3 s) * timeScale
//   3. OnStart of components that have not started
//   4. fixed steps of 0.02 s scaled time: OnPhysicsStep, then the physics
//      module steps the world and delivers trigger / contact callbacks
//   5. OnFrame
//   6. delayed calls and routines resume; tween stage; navigation stage
//      (agents move); ads stage (the ad network answers)
//   7. animate stage (animators, clip events, IK)
//   8. OnAfterFrame; after-frame stage (cameras)
//   9. render stage
//  10. end-of-frame routines; deferred destroys; pending scene switch (the
//      new scene's OnStart runs at once, so its sequences count from the
//      load); frame-end stage (the store commits)
//
// Modules are engine services (physics, tweens, store, ...) that hook into
// those stages, each in the order the modules were added. A test makes a
// fresh Runtime per case.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace bl {

enum class Stage { Input, FixedStep, Tween, Navigation, Ads, Animate, AfterFrame, Render, FrameEnd };

class Module {
 public:
  virtual ~Module() = default;
  // Each time a module is added (this one included): link to the modules
  // this one works with, whichever order they arrive in.
  virtual void OnModuleAdded(Module& /*added*/) {}
  virtual void OnStage(Stage /*stage*/) {}
  // Before the active scene's objects are destroyed, and after the new one is built.
  virtual void OnSceneUnloading(Scene& /*scene*/) {}
  virtual void OnSceneLoaded(Scene& /*scene*/) {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnQuit() {}
};

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  int64_t frameCount = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int targetFrameRate = -1;
  double fixedAccumulator = 0;
  bool inFixedStep = false;
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;

  // The live runtime; aborts with a clear message when none exists.
  static Runtime& Current() {
    if (!current_) NoRuntime();
    return *current_;
  }
  static bool Exists() { return current_ != nullptr; }

  // Runs one frame of `realDt` seconds.
  void Step(double realDt);
  // Runs `frames` frames of `dt` each.
  void Run(int frames, double dt);
  // Runs until unscaled time reaches `seconds` (within half a frame).
  void RunUntil(double seconds, double dt);

  TimeState time;

  // Modules, one per type. Adding one from a module's callback is safe: the
  // stage loops run by index (the store adds itself lazily on first use).
  template <class T, class... Args>
  T& AddModule(Args&&... args) {
    auto m = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *m;
    int id = ModuleId<T>();
    if (static_cast<int>(moduleSlots_.size()) <= id) moduleSlots_.resize(id + 1, nullptr);
    moduleSlots_[id] = m.get();
    modules_.push_back(std::move(m));
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnModuleAdded(ref);
    return ref;
  }
  template <class T>
  T* GetModule() const {
    int id = ModuleId<T>();
    return id < static_cast<int>(moduleSlots_.size()) ? static_cast<T*>(moduleSlots_[id]) : nullptr;
  }
  template <class T>
  static T* Get() {
    return Exists() ? Current().GetModule<T>() : nullptr;
  }

  // Scenes.
  void SetBuildList(std::vector<SceneEntry> list);
  const std::vector<SceneEntry>& BuildList() const { return buildList_; }
  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }
  bool RequestLoad(int buildIndex, std::shared_ptr<AsyncLoad> async);
  // Builds a scene now (tests and the first scene of a run).
  void LoadNow(int buildIndex);
  // Objects created outside any scene build go here; tests use it directly.
  Scene* buildingScene = nullptr;

  // Creation batches: activation callbacks wait until the outermost batch ends,
  // so a builder can wire fields before any OnCreate runs. Its end first
  // validates every component the batch made, then activates them.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  // Everything below is the runtime's own plumbing used by the core classes.
  void Register(Component* c);
  void Validate(Component* c);
  void Activate(Component* c);
  void Deactivate(Component* c, bool stopRoutines);
  void RequestDestroy(GameObject* o);
  void RequestDestroy(Component* c);
  void DestroyLater(GameObject* o, double delay);
  RoutineId StartRoutine(Component* owner, Routine routine);
  RoutineState* StartChild(RoutineState* parent, Routine::Handle h);
  void StopRoutine(RoutineState* s);
  void LinkToOwner(RoutineState* s);
  void MarkRoutineFinished() { ++finishedRoutines_; }
  void QueueEndOfFrame(RoutineState* s);
  uint64_t CallLater(Component* owner, std::string name, double seconds, std::function<void()> fn, bool real);
  void CancelCall(uint64_t handle);
  void CancelCalls(Component* owner, const std::string& name);
  bool IsCallPending(const Component* owner, const std::string& name) const;
  void AddLoadedListener(const Object* owner, std::function<void(Scene&)> fn);
  void RemoveLoadedListener(const Object* owner);
  void NotifyAppFocus(bool focused);
  void NotifyAppPause(bool paused);
  void NotifyQuit();
  // Runs `fn` as a callback of `c`: an escaping exception is logged, not thrown.
  template <class F>
  void Call(Component* c, const char* what, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportFailure(c, what, e.what());
    } catch (...) {
      ReportFailure(c, what, "unknown exception");
    }
  }
  const std::vector<Component*>& AllComponents() const { return components_; }
  int64_t RoutineCountAll() const { return static_cast<int64_t>(routines_.size()); }

 private:
  template <class T>
  static int ModuleId() {
    static const int id = nextModuleId_++;
    return id;
  }
  void ReportFailure(Component* c, const char* what, const char* message);
  void RunStage(Stage stage);
  void RunStarts();
  void ResumeRoutine(RoutineState* s);
  void AfterRoutineEnded(RoutineState* s);
  void FinishRoutine(RoutineState* s);
  void RunRoutines(bool endOfFrame);
  void RunRoutinesSweepOnly();
  void RunDelayedCalls();
  void FlushDestroys();
  void DestroyNow(GameObject* o);
  static void CollectDying(GameObject* root, std::vector<GameObject*>& out);
  static bool StillDying(GameObject* g, GameObject* root);
  void DisablePass(GameObject* root, const std::vector<GameObject*>& list);
  void RetirePass(GameObject* root, const std::vector<GameObject*>& list);
  void ReviveSaved(const std::vector<GameObject*>& list);
  void DestroyComponentNow(Component* c);
  void Retire(Component* c, bool callback);
  void SwitchScene(int buildIndex);
  void UnloadScene(Scene& s);
  void Compact();
  void ProcessAsyncLoads();
  // Per-callback lists of the started, enabled components whose type
  // overrides the callback, in registration order. Kept up to date as
  // components start, enable, disable and die; a pass walks its list by a
  // cursor that insertions before it move along, so a component enabled
  // during a pass is called in it exactly when it comes after the caller.
  struct CallbackList {
    struct Entry {
      uint64_t order;
      Component* c;  // null: left during a pass, swept after it
    };
    std::vector<Entry> entries;
    size_t cursor = kNoPass;
    bool holes = false;
    static constexpr size_t kNoPass = static_cast<size_t>(-1);
    void Add(Component* c);
    void Remove(Component* c);
    void Sweep();
  };
  template <class F>
  void RunCallbacks(CallbackList& list, const char* what, F&& call);
  // Puts a component into the callback lists or takes it out, as its state now says.
  void UpdateDispatch(Component* c);

  [[noreturn]] static void NoRuntime();
  static inline Runtime* current_ = nullptr;
  static inline int nextModuleId_ = 0;
  int64_t finishedRoutines_ = 0;  // done or stopped, not yet freed
  std::vector<std::unique_ptr<Module>> modules_;
  std::vector<Module*> moduleSlots_;

  std::vector<Component*> components_;  // dispatch order = registration order; null = removed
  CallbackList physicsStepList_, frameList_, afterFrameList_;
  uint64_t nextOrder_ = 1;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> pendingActivation_;
  std::vector<Component*> pendingValidate_;  // made in the open batch; null = removed
  int batchDepth_ = 0;

  std::vector<RoutineState*> routines_;
  std::vector<RoutineState*> endOfFrame_;
  std::vector<RoutineState*> endOfFrameRunning_;  // the list being resumed, kept for its capacity
  uint64_t nextRoutineId_ = 1;

  struct DelayedCall {
    Component* owner;
    std::string name;
    double due;
    bool real;
    std::function<void()> fn;
    uint64_t id;
    bool cancelled;
    int64_t frame;
  };
  std::vector<DelayedCall> calls_;
  uint64_t nextCallId_ = 1;

  struct TimedDestroy {
    Ref<GameObject> object;
    double due;
  };
  std::vector<TimedDestroy> timedDestroys_;
  // Weak: a queued object may die with its parent before its turn.
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;

  std::vector<SceneEntry> buildList_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  Scene* unloading_ = nullptr;
  int pendingLoad_ = -1;
  std::shared_ptr<AsyncLoad> pendingAsync_;

  struct Listener {
    const Object* owner;
    std::weak_ptr<char> token;
    std::function<void(Scene&)> fn;
  };
  std::vector<Listener> loadedListeners_;
  bool dirtyComponents_ = false;
};

}  // namespace bl
