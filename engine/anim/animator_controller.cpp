#include "engine/anim/animator_controller.h"

#include <nlohmann/json.hpp>

namespace bl {

using Mode = AnimatorCondition::Mode;

static AnimatorTransition& AddCond(AnimatorTransition& t, std::string p, Mode m, float v) {
  t.conditions.push_back({std::move(p), m, v, -1});
  return t;
}
AnimatorTransition& AnimatorTransition::If(std::string p) { return AddCond(*this, std::move(p), Mode::If, 0); }
AnimatorTransition& AnimatorTransition::IfNot(std::string p) { return AddCond(*this, std::move(p), Mode::IfNot, 0); }
AnimatorTransition& AnimatorTransition::Greater(std::string p, float v) {
  return AddCond(*this, std::move(p), Mode::Greater, v);
}
AnimatorTransition& AnimatorTransition::Less(std::string p, float v) {
  return AddCond(*this, std::move(p), Mode::Less, v);
}
AnimatorTransition& AnimatorTransition::Equals(std::string p, int v) {
  return AddCond(*this, std::move(p), Mode::Equals, static_cast<float>(v));
}
AnimatorTransition& AnimatorTransition::NotEqual(std::string p, int v) {
  return AddCond(*this, std::move(p), Mode::NotEqual, static_cast<float>(v));
}
AnimatorTransition& AnimatorTransition::ExitTime(float normalized) {
  hasExitTime = true;
  exitTime = normalized;
  return *this;
}
AnimatorTransition& AnimatorTransition::Duration(float seconds) {
  duration = seconds;
  return *this;
}

AnimatorController& AnimatorController::Float(std::string p, float def) {
  parameters.push_back({std::move(p), AnimatorParameterType::Float, def, 0, false});
  return *this;
}
AnimatorController& AnimatorController::Int(std::string p, int def) {
  parameters.push_back({std::move(p), AnimatorParameterType::Int, 0, def, false});
  return *this;
}
AnimatorController& AnimatorController::Bool(std::string p, bool def) {
  parameters.push_back({std::move(p), AnimatorParameterType::Bool, 0, 0, def});
  return *this;
}
AnimatorController& AnimatorController::Trigger(std::string p) {
  parameters.push_back({std::move(p), AnimatorParameterType::Trigger, 0, 0, false});
  return *this;
}
AnimationClip& AnimatorController::AddClip(AnimationClip clip) {
  clips.push_back(std::move(clip));
  return clips.back();
}
AnimatorState& AnimatorController::AddState(std::string stateName, std::string clip, float speed) {
  states.push_back({std::move(stateName), std::move(clip), speed, -1});
  return states.back();
}
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  transitions.emplace_back();
  transitions.back().from = std::move(from);
  transitions.back().to = std::move(to);
  return transitions.back();
}

int AnimatorController::StateIndex(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}
int AnimatorController::ParameterIndex(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}
int AnimatorController::ClipIndex(std::string_view n) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == n) return static_cast<int>(i);
  return -1;
}

std::string AnimatorController::Finalize() {
  finalized_ = false;
  if (states.empty()) return "the controller has no states";
  for (size_t i = 0; i < parameters.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (parameters[i].name == parameters[j].name) return "parameter '" + parameters[i].name + "' is declared twice";
  for (size_t i = 0; i < states.size(); ++i)
    if (StateIndex(states[i].name) != static_cast<int>(i)) return "state '" + states[i].name + "' is declared twice";
  for (auto& c : clips) c.Prepare();
  for (auto& s : states) {
    s.clipIndex = -1;
    if (s.clip.empty()) continue;
    s.clipIndex = ClipIndex(s.clip);
    if (s.clipIndex < 0) return "state '" + s.name + "' plays unknown clip '" + s.clip + "'";
  }
  for (auto& t : transitions) {
    std::string label = "transition " + t.from + " -> " + t.to;
    t.fromIndex = t.from == kAnyState ? -1 : StateIndex(t.from);
    if (t.from != kAnyState && t.fromIndex < 0) return label + ": unknown state '" + t.from + "'";
    t.toIndex = StateIndex(t.to);
    if (t.toIndex < 0) return label + ": unknown state '" + t.to + "'";
    if (t.conditions.empty() && !t.hasExitTime) return label + " needs a condition or an exit time";
    if (t.conditions.empty() && t.fromIndex < 0) return label + ": an any-state transition needs a condition";
    for (auto& c : t.conditions) {
      c.parameterIndex = ParameterIndex(c.parameter);
      if (c.parameterIndex < 0) return label + ": unknown parameter '" + c.parameter + "'";
      auto type = parameters[c.parameterIndex].type;
      bool flagMode = c.mode == Mode::If || c.mode == Mode::IfNot;
      bool ok = (type == AnimatorParameterType::Bool && flagMode) ||
                (type == AnimatorParameterType::Trigger && c.mode == Mode::If) ||
                (type == AnimatorParameterType::Float && (c.mode == Mode::Greater || c.mode == Mode::Less)) ||
                (type == AnimatorParameterType::Int && !flagMode);
      if (!ok) return label + ": parameter '" + c.parameter + "' cannot be tested that way";
    }
  }
  defaultIndex_ = defaultState.empty() ? 0 : StateIndex(defaultState);
  if (defaultIndex_ < 0) return "default state '" + defaultState + "' is unknown";
  anyTransitions_.clear();
  stateTransitions_.assign(states.size(), {});
  for (size_t i = 0; i < transitions.size(); ++i) {
    int from = transitions[i].fromIndex;
    (from < 0 ? anyTransitions_ : stateTransitions_[from]).push_back(static_cast<int>(i));
  }
  finalized_ = true;
  return {};
}

// JSON shape:
// { "parameters": [{"name": "Speed", "type": "float", "default": 0}],
//   "clips": [{"name": "walk", "length": 1, "loop": true, "rootVelocity": [0, 0, 1.5],
//              "events": [{"time": 0.25, "name": "FootStep", "string": "", "float": 0, "int": 0}],
//              "tracks": [{"bone": "LeftArm", "channel": "rotation",
//                          "keys": [{"t": 0, "v": [30, 0, 0]}, {"t": 0.5, "v": [-30, 0, 0]}]}]}],
//   "states": [{"name": "Walk", "clip": "walk", "speed": 1}],
//   "default": "Idle",
//   "transitions": [{"from": "Idle", "to": "Walk", "exitTime": 0.9, "duration": 0.1,
//                    "conditions": [{"param": "Speed", "op": "greater", "value": 0.1}]}] }
std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string* error) {
  std::string where = "controller";
  try {
    auto j = nlohmann::json::parse(text);
    auto c = std::make_shared<AnimatorController>();
    c->name = j.value("name", "");
    auto vec3 = [](const nlohmann::json& a) {
      if (!a.is_array() || a.size() != 3) throw std::runtime_error("expected [x, y, z]");
      return Vector3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
    };
    for (const auto& p : j.value("parameters", nlohmann::json::array())) {
      std::string n = p.at("name").get<std::string>();
      where = "parameter '" + n + "'";
      std::string type = p.at("type").get<std::string>();
      if (type == "float") c->Float(n, p.value("default", 0.0f));
      else if (type == "int") c->Int(n, p.value("default", 0));
      else if (type == "bool") c->Bool(n, p.value("default", false));
      else if (type == "trigger") c->Trigger(n);
      else throw std::runtime_error("unknown type '" + type + "'");
    }
    for (const auto& jc : j.value("clips", nlohmann::json::array())) {
      AnimationClip clip(jc.at("name").get<std::string>(), jc.value("length", 1.0f), jc.value("loop", false));
      where = "clip '" + clip.name + "'";
      if (jc.contains("rootVelocity")) clip.rootVelocity = vec3(jc["rootVelocity"]);
      for (const auto& e : jc.value("events", nlohmann::json::array()))
        clip.events.push_back({e.at("time").get<float>(), e.at("name").get<std::string>(), e.value("string", ""),
                               e.value("float", 0.0f), e.value("int", 0)});
      for (const auto& t : jc.value("tracks", nlohmann::json::array())) {
        BoneTrack track;
        track.bone = t.at("bone").get<std::string>();
        std::string ch = t.value("channel", "rotation");
        if (ch == "position") track.channel = BoneTrack::Channel::Position;
        else if (ch != "rotation") throw std::runtime_error("unknown channel '" + ch + "'");
        for (const auto& k : t.at("keys")) track.keys.push_back({k.at("t").get<float>(), vec3(k.at("v")), {}});
        clip.tracks.push_back(std::move(track));
      }
      c->clips.push_back(std::move(clip));
    }
    where = "states";
    for (const auto& s : j.at("states"))
      c->AddState(s.at("name").get<std::string>(), s.value("clip", ""), s.value("speed", 1.0f));
    c->defaultState = j.value("default", "");
    for (const auto& t : j.value("transitions", nlohmann::json::array())) {
      AnimatorTransition& tr = c->AddTransition(t.at("from").get<std::string>(), t.at("to").get<std::string>());
      where = "transition " + tr.from + " -> " + tr.to;
      if (t.contains("exitTime") && !t["exitTime"].is_null()) tr.ExitTime(t["exitTime"].get<float>());
      tr.duration = t.value("duration", 0.1f);
      tr.canTransitionToSelf = t.value("toSelf", false);
      for (const auto& k : t.value("conditions", nlohmann::json::array())) {
        std::string op = k.at("op").get<std::string>();
        std::string p = k.at("param").get<std::string>();
        float v = k.value("value", 0.0f);
        if (op == "if") tr.If(p);
        else if (op == "ifnot") tr.IfNot(p);
        else if (op == "greater") tr.Greater(p, v);
        else if (op == "less") tr.Less(p, v);
        else if (op == "equals") tr.Equals(p, static_cast<int>(v));
        else if (op == "notequal") tr.NotEqual(p, static_cast<int>(v));
        else throw std::runtime_error("unknown condition '" + op + "'");
      }
    }
    std::string problem = c->Finalize();
    if (!problem.empty()) {
      if (error) *error = problem;
      return nullptr;
    }
    return c;
  } catch (const std::exception& e) {
    if (error) *error = where + ": " + e.what();
    return nullptr;
  }
}

}  // namespace bl
