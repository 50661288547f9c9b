// Animator: runs an AnimatorController on its object and the bones below it.
//
// Each frame (the animate stage):
//   1. every layer, from the base up, takes at most one transition
//      (any-state transitions first, then the current state's, in declared
//      order); the triggers the taken transitions test are cleared once
//      every layer has looked, so one trigger can move two layers;
//   2. each layer's clip (or blend tree) advances by deltaTime * speed *
//      state speed and raises the clip events passed on the way;
//   3. the bones are posed: the base layer's pose (rest pose, then its
//      clip's channels, blended from the previous pose while a cross-fade
//      lasts), then each further layer over it, on the bones of its mask,
//      by its weight.
// The IK pass follows, on the finished pose.
//
// Parameter writes to unknown names or of the wrong kind are logged once
// per name and otherwise ignored.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace bl {

class GameObject;

enum class IKGoal { LeftHand, RightHand, LeftFoot, RightFoot };

class Animator : public Component {
 public:
  // FNV-1a of the name; the same value every run, usable as a constant.
  static constexpr int Hash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char ch : name) {
      h ^= static_cast<unsigned char>(ch);
      h *= 16777619u;
    }
    return static_cast<int>(h);
  }

  bool applyRootMotion = false;
  float speed = 1;

  // Resets parameters to their defaults and enters the default state. A
  // controller that fails Finalize is refused with an error line.
  void SetController(std::shared_ptr<AnimatorController> controller);
  const AnimatorController* Controller() const { return controller_.get(); }

  void SetFloat(std::string_view name, float v) { SetFloat(Hash(name), v, name); }
  void SetInt(std::string_view name, int v) { SetInt(Hash(name), v, name); }
  void SetBool(std::string_view name, bool v) { SetBool(Hash(name), v, name); }
  void SetTrigger(std::string_view name) { SetTrigger(Hash(name), name); }
  void ResetTrigger(std::string_view name) { ResetTrigger(Hash(name), name); }
  void SetFloat(int hash, float v, std::string_view name = {});
  void SetInt(int hash, int v, std::string_view name = {});
  void SetBool(int hash, bool v, std::string_view name = {});
  void SetTrigger(int hash, std::string_view name = {});
  void ResetTrigger(int hash, std::string_view name = {});
  float GetFloat(std::string_view name) const { return GetFloat(Hash(name)); }
  int GetInt(std::string_view name) const { return GetInt(Hash(name)); }
  bool GetBool(std::string_view name) const { return GetBool(Hash(name)); }  // bools and triggers
  float GetFloat(int hash) const;
  int GetInt(int hash) const;
  bool GetBool(int hash) const;
  bool HasParameter(std::string_view name) const { return FindParam(Hash(name)) >= 0; }

  // Layers, 0 being the base layer. A layer index out of range is logged
  // once and otherwise ignored.
  int LayerCount() const { return static_cast<int>(runs_.size()); }
  int LayerIndex(std::string_view layerName) const;  // -1 if none
  // 0..1 (clamped); the base layer always counts in full.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // Current state of a layer.
  std::string_view CurrentStateName(int layer = 0) const;
  bool IsInState(std::string_view stateName, int layer = 0) const { return CurrentStateName(layer) == stateName; }
  // Clip time over clip length (a tree's own normalised time); keeps
  // counting past 1 (loops, held ends).
  float NormalizedTime(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // Jumps to a state now (no cross-fade); unknown names are logged.
  void Play(std::string_view stateName, float normalizedTime = 0, int layer = 0);
  // Weights of the current blend tree's motions this frame, in declared
  // order; empty when the state plays a single clip.
  std::span<const float> MotionWeights(int layer = 0) const;
  // World-space movement root motion produced in the last update.
  Vector3 DeltaPosition() const { return deltaPosition_; }

  // Clip events: every handler registered for the name is called, in
  // registration order. Handlers of a destroyed owner are dropped.
  void RegisterEvent(std::string name, std::function<void()> fn, const Component* owner = nullptr);
  void RegisterEvent(std::string name, std::function<void(const ClipEvent&)> fn, const Component* owner = nullptr);
  void UnregisterEvents(const Component* owner);

  // IK: handlers run in the IK pass (after every animator has posed) and set
  // goals; the animator then solves the goals whose weights are above 0.
  void OnIK(std::function<void()> fn, const Component* owner = nullptr);
  void SetIKBones(IKGoal goal, Transform* upper, Transform* mid, Transform* end);
  void SetIKPosition(IKGoal goal, Vector3 p) { Goal(goal).position = p; }
  void SetIKRotation(IKGoal goal, Quaternion q) { Goal(goal).rotation = q; }
  void SetIKPositionWeight(IKGoal goal, float w) { Goal(goal).positionWeight = Mathf::Clamp01(w); }
  void SetIKRotationWeight(IKGoal goal, float w) { Goal(goal).rotationWeight = Mathf::Clamp01(w); }
  float GetIKPositionWeight(IKGoal goal) const { return goals_[static_cast<int>(goal)].positionWeight; }
  float GetIKRotationWeight(IKGoal goal) const { return goals_[static_cast<int>(goal)].rotationWeight; }

  // A bone by name (or "a/b" path) anywhere below this object; null if none.
  Transform* Bone(std::string_view name) const;

  // Finds the bones again (after the rig below this object changed).
  void Rebind() { bound_ = false; }

  // Driven by the Animation module.
  void Advance(float dt);
  void RunIK();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Param {
    int hash;
    AnimatorParameterType type;
    float f;
    int i;
    bool b;
  };
  struct Handler {
    const Component* owner;
    std::weak_ptr<char> token;
    std::function<void(const ClipEvent&)> fn;
    bool dead = false;
  };
  struct IKHandler {
    const Component* owner;
    std::weak_ptr<char> token;
    std::function<void()> fn;
    bool dead = false;
  };
  struct GoalState {
    Transform* upper = nullptr;
    Transform* mid = nullptr;
    Transform* end = nullptr;
    Ref<GameObject> endObject;
    Vector3 position{};
    Quaternion rotation{};
    float positionWeight = 0;
    float rotationWeight = 0;
  };
  struct BoneBinding {
    Transform* transform = nullptr;
    Ref<GameObject> object;
    Quaternion restRotation{};
    Vector3 restPosition{};
    // Last write, to skip rewriting a bone that has not changed since.
    Quaternion wroteRotation{0, 0, 0, 0};
    Quaternion storedRotation{0, 0, 0, 0};
    Vector3 wrotePosition{};
    bool wrotePositionOnce = false;
  };
  // One layer's pose of one bone, with how much of the bone it holds
  // (0: it leaves the bone to the layers below).
  struct BonePose {
    Quaternion rotation{};
    Vector3 position{};
    float rotationWeight = 0;
    float positionWeight = 0;
  };
  struct TrackBone {
    int track;
    int bone;
  };
  struct LayerRun {
    int state = -1;
    double time = 0;  // seconds into the state's clip; a tree's normalised time
    bool entered = false;  // the state's first update is still to come
    float fadeDuration = 0;
    float fadeElapsed = 0;
    float weight = 1;
    Vector2 blendAt{};           // where the tree stands; follows its parameters
    std::vector<float> weights;  // the tree's motion weights
    std::vector<BonePose> pose;  // this frame's, over every bound bone
    std::vector<BonePose> from;  // the pose a cross-fade starts from
    bool clear = false;          // pose holds no bone
    std::vector<int> bones;      // bound bones the mask lets through
    std::vector<std::vector<TrackBone>> tracks;  // per clip: its channels on those bones
    const AnimatorTransition* taken = nullptr;   // this frame's transition
  };

  int FindParam(int hash) const;
  Param* Writable(int hash, std::string_view name, AnimatorParameterType type);
  void Warn(int hash, std::string_view name, const std::string& what);
  LayerRun* Layer(int layer, const char* what);
  bool Conditions(const AnimatorTransition& t) const;
  float ParamValue(int index) const;
  void Enter(int layer, int state, float normalizedTime, float fade);
  // Advances a layer's clock and raises its events; false when a handler
  // replaced the controller.
  bool Tick(int layer, float dt);
  void UpdateTree(LayerRun& run, const BlendTree& tree, float dt, bool first);
  void FireEvents(int layer, const AnimationClip& clip, double from, double to, bool inclusiveStart);
  void Fire(const ClipEvent& e);
  void Bind();
  void PoseLayer(int layer);
  void Pose();
  GoalState& Goal(IKGoal g) { return goals_[static_cast<int>(g)]; }

  std::shared_ptr<AnimatorController> controller_;
  std::vector<Param> params_;
  std::unordered_set<int> warned_;
  std::unordered_set<std::string> warnedEvents_;
  std::unordered_map<std::string, std::vector<Handler>> handlers_;
  std::vector<IKHandler> ikHandlers_;
  // While handlers run, new ones wait here and removed ones are only marked.
  int calling_ = 0;
  std::vector<std::pair<std::string, Handler>> pendingHandlers_;
  std::vector<IKHandler> pendingIK_;
  void FlushHandlers();
  // Calls each live handler of `list` through `call`; returns how many ran.
  template <class H, class F>
  int CallHandlers(std::vector<H>& list, const char* what, F call);
  std::array<GoalState, 4> goals_{};
  std::vector<BoneBinding> bones_;
  std::vector<LayerRun> runs_;  // one per controller layer
  std::unordered_set<int> warnedLayers_;
  unsigned serial_ = 0;  // counts SetController calls, to notice one from an event handler
  bool bound_ = false;
  Vector3 deltaPosition_{};
  bool registered_ = false;
};

}  // namespace bl
