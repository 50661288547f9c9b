// AnimatorController: the state graph an Animator runs, as data.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->Float("Speed").Trigger("Jump");
//   c->AddClip(AnimationClip("walk", 1.0f, true).Event(0.25f, "FootStep"));
//   c->AddState("Idle", "idle");
//   c->AddState("Walk", "walk");
//   c->AddTransition("Idle", "Walk").Greater("Speed", 0.1f);
//   c->AddTransition("Any", "Jump").If("Jump");   // "Any": any-state
//   std::string error = c->Finalize();            // empty when sound
//
// The first state added is the default one unless the layer's
// `defaultState` names another. FromJson reads the same shape (see
// animator_controller.cpp).
//
// Layers: the states above form the base layer, which poses the whole rig.
// Each further layer runs a state graph of its own over the same
// parameters and is laid on top of the ones before it, on the bones its
// mask names (each with everything below it), by its weight:
//
//   auto& upper = c->AddLayer("UpperBody", {"Spine"});   // override
//   upper.AddState("Empty");                             // passes the legs' pose through
//   upper.AddState("Reload", "reload");
//   upper.AddTransition("Empty", "Reload").If("Reload");
//   upper.AddTransition("Reload", "Empty").ExitTime(1);
//
// An override layer replaces the bones its current clips animate (bones
// they leave alone keep the pose below); an additive one adds its clips'
// rotations on top of the rest pose to the pose below. A layer in a state
// without motion changes nothing.
//
// Blend trees: a state can play a BlendTree instead of one clip:
//   c->AddState("Walk").Blend2D("Strafe", "Forward")
//       .Motion("idle", 0, 0).Motion("walk", 0, 1).Motion("strafe_right", 1, 0);
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/blend_tree.h"

namespace bl {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0;
  int parameterIndex = -1;  // resolved by Finalize
};

struct AnimatorTransition {
  std::string from;  // "Any" for an any-state transition
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;      // normalized time of the source state
  float duration = 0.1f;   // cross-fade, seconds
  bool canTransitionToSelf = false;  // any-state transitions only
  int fromIndex = -1;      // resolved; -1 = any state
  int toIndex = -1;

  AnimatorTransition& If(std::string param);
  AnimatorTransition& IfNot(std::string param);
  AnimatorTransition& Greater(std::string param, float v);
  AnimatorTransition& Less(std::string param, float v);
  AnimatorTransition& Equals(std::string param, int v);
  AnimatorTransition& NotEqual(std::string param, int v);
  AnimatorTransition& ExitTime(float normalized);
  AnimatorTransition& Duration(float seconds);
};

struct AnimatorState {
  std::string name;
  std::string clip;  // empty: a state without motion (unless it has a tree)
  float speed = 1;
  BlendTree tree;    // replaces the clip when set
  int clipIndex = -1;  // resolved

  // Makes this state a blend tree over one parameter, or over two (x, y).
  AnimatorState& Blend1D(std::string parameter);
  AnimatorState& Blend2D(std::string x, std::string y);
  AnimatorState& Motion(std::string clipName, float threshold);
  AnimatorState& Motion(std::string clipName, float x, float y);
  // Units per second the tree follows its parameters (0: at once).
  AnimatorState& FollowRate(float unitsPerSecond);
};

enum class LayerBlending { Override, Additive };

struct AnimatorLayer {
  std::string name;
  std::vector<std::string> mask;  // bones driven, each with its subtree; empty: every bone
  LayerBlending blending = LayerBlending::Override;
  float weight = 1;  // at start; Animator::SetLayerWeight changes it
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;

  AnimatorState& AddState(std::string stateName, std::string clip = {}, float speed = 1);
  AnimatorTransition& AddTransition(std::string from, std::string to);
  int StateIndex(std::string_view stateName) const;
  // Resolved by the controller's Finalize.
  int DefaultStateIndex() const { return defaultIndex_; }
  // Transition indices in declared order: any-state ones, and per state.
  const std::vector<int>& AnyStateTransitions() const { return anyTransitions_; }
  const std::vector<int>& TransitionsFrom(int state) const { return stateTransitions_[state]; }

 private:
  friend class AnimatorController;
  int defaultIndex_ = 0;
  std::vector<int> anyTransitions_;
  std::vector<std::vector<int>> stateTransitions_;
};

class AnimatorController {
 public:
  static constexpr const char* kAnyState = "Any";

  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorLayer> layers;  // [0]: the base layer, "Base"

  AnimatorController();
  AnimatorController& Float(std::string param, float def = 0);
  AnimatorController& Int(std::string param, int def = 0);
  AnimatorController& Bool(std::string param, bool def = false);
  AnimatorController& Trigger(std::string param);
  AnimationClip& AddClip(AnimationClip clip);
  // States and transitions of the base layer.
  AnimatorState& AddState(std::string stateName, std::string clip = {}, float speed = 1);
  AnimatorTransition& AddTransition(std::string from, std::string to);
  // A layer above the others; the reference holds until the next AddLayer.
  AnimatorLayer& AddLayer(std::string layerName, std::vector<std::string> mask = {},
                          LayerBlending blending = LayerBlending::Override, float weight = 1);
  AnimatorLayer& Base() { return layers.front(); }
  const AnimatorLayer& Base() const { return layers.front(); }

  // Resolves names and checks the graphs; returns what is wrong, or "".
  std::string Finalize();
  bool Finalized() const { return finalized_; }
  int LayerIndex(std::string_view layerName) const;
  int ParameterIndex(std::string_view param) const;
  int ClipIndex(std::string_view clip) const;

  // Reads a controller from JSON text and finalizes it; null with `error`
  // set (naming the element at fault) when the text or the graph is bad.
  static std::shared_ptr<AnimatorController> FromJson(std::string_view text, std::string* error);

 private:
  std::string FinalizeLayer(AnimatorLayer& layer);
  bool finalized_ = false;
};

}  // namespace bl
