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
// The first state added is the default one unless `defaultState` names
// another. FromJson reads the same shape (see animator_controller.cpp).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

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
  std::string clip;  // empty: a state without motion
  float speed = 1;
  int clipIndex = -1;  // resolved
};

class AnimatorController {
 public:
  static constexpr const char* kAnyState = "Any";

  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;

  AnimatorController& Float(std::string param, float def = 0);
  AnimatorController& Int(std::string param, int def = 0);
  AnimatorController& Bool(std::string param, bool def = false);
  AnimatorController& Trigger(std::string param);
  AnimationClip& AddClip(AnimationClip clip);
  AnimatorState& AddState(std::string stateName, std::string clip = {}, float speed = 1);
  AnimatorTransition& AddTransition(std::string from, std::string to);

  // Resolves names and checks the graph; returns what is wrong, or "".
  std::string Finalize();
  bool Finalized() const { return finalized_; }
  int DefaultStateIndex() const { return defaultIndex_; }
  int StateIndex(std::string_view stateName) const;
  int ParameterIndex(std::string_view param) const;
  int ClipIndex(std::string_view clip) const;
  // Transition indices in declared order: any-state ones, and per state.
  const std::vector<int>& AnyStateTransitions() const { return anyTransitions_; }
  const std::vector<int>& TransitionsFrom(int state) const { return stateTransitions_[state]; }

  // Reads a controller from JSON text and finalizes it; null with `error`
  // set (naming the element at fault) when the text or the graph is bad.
  static std::shared_ptr<AnimatorController> FromJson(std::string_view text, std::string* error);

 private:
  bool finalized_ = false;
  int defaultIndex_ = 0;
  std::vector<int> anyTransitions_;
  std::vector<std::vector<int>> stateTransitions_;
};

}  // namespace bl
