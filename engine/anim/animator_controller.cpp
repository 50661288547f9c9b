/*
 * Builds the state graph an animator runs, either through chained calls or from JSON text, and
 * then turns its names into indices. The chained calls append entries or set fields without
 * checking them, so a bad name or a duplicate is accepted until Finalize runs. Finalize checks the
 * whole graph, fills in the indices and sorts each layer's transitions by source state, stopping
 * at the first problem. FromJson drives the same calls and finishes with Finalize. Adding to a
 * finalized controller does not clear its finalized mark, so changes need another Finalize to be
 * checked and resolved.
 */
#include "engine/anim/animator_controller.h"

#include <nlohmann/json.hpp>

namespace bl {

using Mode = AnimatorCondition::Mode;

// The -1 is the unresolved parameter index, which FinalizeLayer replaces. If and IfNot carry no
// threshold and pass 0.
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
// The int is kept in the float threshold that Greater and Less also use; magnitudes up to 16777216
// (2^24) convert exactly.
AnimatorTransition& AnimatorTransition::Equals(std::string p, int v) {
  return AddCond(*this, std::move(p), Mode::Equals, static_cast<float>(v));
}
AnimatorTransition& AnimatorTransition::NotEqual(std::string p, int v) {
  return AddCond(*this, std::move(p), Mode::NotEqual, static_cast<float>(v));
}
// The flag is set along with the value because exitTime already defaults to 1, so the number alone
// cannot show that an exit time was asked for. FinalizeLayer accepts a transition without
// conditions only when this flag is set.
AnimatorTransition& AnimatorTransition::ExitTime(float normalized) {
  hasExitTime = true;
  exitTime = normalized;
  return *this;
}
AnimatorTransition& AnimatorTransition::Duration(float seconds) {
  duration = seconds;
  return *this;
}

// Leaves the clip name alone; FinalizeLayer refuses a tree state that names a clip as well.
// parameterY is resolved only for a 2D tree, so it may stay empty here.
AnimatorState& AnimatorState::Blend1D(std::string parameter) {
  tree.kind = BlendTree::Kind::Blend1D;
  tree.parameterX = std::move(parameter);
  return *this;
}
AnimatorState& AnimatorState::Blend2D(std::string x, std::string y) {
  tree.kind = BlendTree::Kind::Blend2D;
  tree.parameterX = std::move(x);
  tree.parameterY = std::move(y);
  return *this;
}
// The two Motion overloads fill different fields: this one the 1D threshold, the other the 2D
// point. Neither looks at the tree's kind, so the caller has to pick the one that matches Blend1D
// or Blend2D.
AnimatorState& AnimatorState::Motion(std::string clipName, float threshold) {
  tree.motions.push_back({std::move(clipName), threshold, {}, -1});
  return *this;
}
AnimatorState& AnimatorState::Motion(std::string clipName, float x, float y) {
  tree.motions.push_back({std::move(clipName), 0, {x, y}, -1});
  return *this;
}
// Takes any value; FinalizeLayer refuses a negative rate or NaN.
AnimatorState& AnimatorState::FollowRate(float unitsPerSecond) {
  tree.followRate = unitsPerSecond;
  return *this;
}

// The returned reference points into the states vector, so the next AddState on this layer may
// invalidate it. Finish chaining on one state before adding another.
AnimatorState& AnimatorLayer::AddState(std::string stateName, std::string clip, float speed) {
  states.emplace_back();
  AnimatorState& s = states.back();
  s.name = std::move(stateName);
  s.clip = std::move(clip);
  s.speed = speed;
  return s;
}
// Call order matters: FinalizeLayer keeps it in the per-state lists, and the first transitions
// listed are the first looked at. The reference holds until the next AddTransition on this layer.
AnimatorTransition& AnimatorLayer::AddTransition(std::string from, std::string to) {
  transitions.emplace_back();
  transitions.back().from = std::move(from);
  transitions.back().to = std::move(to);
  return transitions.back();
}
// Returns the first match. FinalizeLayer relies on this to find duplicates: a state whose name
// looks up to an earlier index is a repeat.
int AnimatorLayer::StateIndex(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// The base layer exists from the start, so Base() has something to return before any state is
// added.
AnimatorController::AnimatorController() { layers.emplace_back().name = "Base"; }

// The last three values are the float, int and bool defaults; each of these four calls fills the
// one its type uses and leaves the others zero or false.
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
// The reference is valid until the next AddClip, which may move the clips.
AnimationClip& AnimatorController::AddClip(AnimationClip clip) {
  clips.push_back(std::move(clip));
  return clips.back();
}
AnimatorState& AnimatorController::AddState(std::string stateName, std::string clip, float speed) {
  return Base().AddState(std::move(stateName), std::move(clip), speed);
}
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  return Base().AddTransition(std::move(from), std::move(to));
}
// Layers are stacked in the order they are added. Growing the vector may move every layer, so
// references from Base(), or to states reached through it, should be fetched again by anything
// that outlives this call.
AnimatorLayer& AnimatorController::AddLayer(std::string layerName, std::vector<std::string> mask,
                                            LayerBlending blending, float weight) {
  AnimatorLayer& l = layers.emplace_back();
  l.name = std::move(layerName);
  l.mask = std::move(mask);
  l.blending = blending;
  l.weight = weight;
  return l;
}

int AnimatorController::LayerIndex(std::string_view n) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == n) return static_cast<int>(i);
  return -1;
}
int AnimatorController::ParameterIndex(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}
// Clip names are not checked for duplicates; of two clips sharing a name, states and motions find
// the first.
int AnimatorController::ClipIndex(std::string_view n) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == n) return static_cast<int>(i);
  return -1;
}

// Returns the first problem found, or an empty string. A failure part way leaves some indices
// already resolved, so they mean nothing until a later call succeeds.
std::string AnimatorController::Finalize() {
  // Cleared first so that every early return leaves the controller unfinalized, even if an earlier
  // call had succeeded.
  finalized_ = false;
  if (layers.empty() || layers.front().states.empty()) return "the controller has no states";
  // Names must be unique before the layers are resolved, because ParameterIndex stops at the first
  // match and a second parameter of that name could not be reached.
  for (size_t i = 0; i < parameters.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (parameters[i].name == parameters[j].name) return "parameter '" + parameters[i].name + "' is declared twice";
  // A repeat looks up to an earlier index: with Base, Arms, Arms, the layer at 2 finds 1 and is
  // refused.
  for (size_t i = 0; i < layers.size(); ++i)
    if (LayerIndex(layers[i].name) != static_cast<int>(i)) return "layer '" + layers[i].name + "' is declared twice";
  for (auto& c : clips) c.Prepare();
  for (size_t i = 0; i < layers.size(); ++i) {
    std::string problem = FinalizeLayer(layers[i]);
    // The base layer's faults read as the controller's own.
    if (!problem.empty()) return i == 0 ? problem : "layer '" + layers[i].name + "': " + problem;
  }
  finalized_ = true;
  return {};
}

// Resolves one layer against the controller's shared clips and parameters: states, then
// transitions, then the default state and the transition lists. Messages leave out the layer,
// since Finalize adds its name for layers above the base.
std::string AnimatorController::FinalizeLayer(AnimatorLayer& layer) {
  auto& states = layer.states;
  if (states.empty()) return "the layer has no states";
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(layer.weight >= 0 && layer.weight <= 1)) return "weight must lie between 0 and 1";
  for (size_t i = 0; i < states.size(); ++i)
    if (layer.StateIndex(states[i].name) != static_cast<int>(i))
      return "state '" + states[i].name + "' is declared twice";
  for (auto& s : states) {
    // Reset so that a second Finalize does not keep an old index; states with a tree or without
    // motion stay at -1.
    s.clipIndex = -1;
    if (s.tree.IsTree()) {
      BlendTree& t = s.tree;
      std::string label = "state '" + s.name + "': ";
      if (!s.clip.empty()) return label + "plays both clip '" + s.clip + "' and a blend tree";
      for (auto& m : t.motions) {
        m.clipIndex = ClipIndex(m.clip);
        if (m.clipIndex < 0) return label + "blends unknown clip '" + m.clip + "'";
      }
      // Looks up one blend parameter, stores its index and returns the problem text. Float, int
      // and bool parameters may all drive a blend; only triggers are refused.
      auto param = [&](const std::string& n, int* index) -> std::string {
        *index = ParameterIndex(n);
        if (*index < 0) return label + "blends by unknown parameter '" + n + "'";
        if (parameters[*index].type == AnimatorParameterType::Trigger)
          return label + "cannot blend by trigger '" + n + "'";
        return {};
      };
      // Each later check runs only while bad is empty, so the first problem is the one reported
      // and the layout is prepared only once the parameters and rate have passed.
      std::string bad = param(t.parameterX, &t.parameterXIndex);
      if (bad.empty() && t.kind == BlendTree::Kind::Blend2D) bad = param(t.parameterY, &t.parameterYIndex);
      if (bad.empty() && !(t.followRate >= 0)) bad = label + "follow rate must not be negative";
      if (bad.empty()) {
        std::string layout = t.Prepare();
        if (!layout.empty()) bad = label + layout;
      }
      if (!bad.empty()) return bad;
      continue;
    }
    // A state without a clip is legal and simply has no motion.
    if (s.clip.empty()) continue;
    s.clipIndex = ClipIndex(s.clip);
    if (s.clipIndex < 0) return "state '" + s.name + "' plays unknown clip '" + s.clip + "'";
  }
  for (auto& t : layer.transitions) {
    std::string label = "transition " + t.from + " -> " + t.to;
    // Both "Any" and an unknown name give -1, so the next check must compare the name as well. It
    // also means a state named "Any" cannot be a transition's source, though it can be a target.
    t.fromIndex = t.from == kAnyState ? -1 : layer.StateIndex(t.from);
    if (t.from != kAnyState && t.fromIndex < 0) return label + ": unknown state '" + t.from + "'";
    t.toIndex = layer.StateIndex(t.to);
    if (t.toIndex < 0) return label + ": unknown state '" + t.to + "'";
    if (t.conditions.empty() && !t.hasExitTime) return label + " needs a condition or an exit time";
    // An exit time is measured on the source state, so it is not enough by itself for a transition
    // that can start from any state.
    if (t.conditions.empty() && t.fromIndex < 0) return label + ": an any-state transition needs a condition";
    for (auto& c : t.conditions) {
      c.parameterIndex = ParameterIndex(c.parameter);
      if (c.parameterIndex < 0) return label + ": unknown parameter '" + c.parameter + "'";
      auto type = parameters[c.parameterIndex].type;
      bool flagMode = c.mode == Mode::If || c.mode == Mode::IfNot;
      // Bools take If and IfNot, triggers only If, floats only Greater and Less, and ints the four
      // comparisons. So Equals on a float or IfNot on a trigger is refused.
      bool ok = (type == AnimatorParameterType::Bool && flagMode) ||
                (type == AnimatorParameterType::Trigger && c.mode == Mode::If) ||
                (type == AnimatorParameterType::Float && (c.mode == Mode::Greater || c.mode == Mode::Less)) ||
                (type == AnimatorParameterType::Int && !flagMode);
      if (!ok) return label + ": parameter '" + c.parameter + "' cannot be tested that way";
    }
  }
  // No name means state 0, which exists because an empty layer was refused above.
  layer.defaultIndex_ = layer.defaultState.empty() ? 0 : layer.StateIndex(layer.defaultState);
  if (layer.defaultIndex_ < 0) return "default state '" + layer.defaultState + "' is unknown";
  // Rebuilt from nothing so that a repeated Finalize does not list a transition twice. Every state
  // gets a list, even an empty one, so TransitionsFrom can be indexed by any valid state.
  layer.anyTransitions_.clear();
  layer.stateTransitions_.assign(states.size(), {});
  // With states Idle, Walk, Jump and transitions Idle -> Walk, Any -> Jump, Walk -> Idle, the
  // any-state list becomes {1} and the per-state lists {0}, {2} and {}.
  for (size_t i = 0; i < layer.transitions.size(); ++i) {
    int from = layer.transitions[i].fromIndex;
    (from < 0 ? layer.anyTransitions_ : layer.stateTransitions_[from]).push_back(static_cast<int>(i));
  }
  return {};
}

// JSON shape:
// { "parameters": [{"name": "Speed", "type": "float", "default": 0}],
//   "clips": [{"name": "walk", "length": 1, "loop": true, "rootVelocity": [0, 0, 1.5],
//              "events": [{"time": 0.25, "name": "FootStep", "string": "", "float": 0, "int": 0}],
//              "tracks": [{"bone": "LeftArm", "channel": "rotation",
//                          "keys": [{"t": 0, "v": [30, 0, 0]}, {"t": 0.5, "v": [-30, 0, 0]}]}]}],
//   "states": [{"name": "Walk", "clip": "walk", "speed": 1},
//              {"name": "Move", "blend": {"type": "2d", "x": "Strafe", "y": "Forward", "rate": 0,
//                                         "motions": [{"clip": "walk", "at": [0, 1]}]}}],
//   "default": "Idle",
//   "transitions": [{"from": "Idle", "to": "Walk", "exitTime": 0.9, "duration": 0.1,
//                    "conditions": [{"param": "Speed", "op": "greater", "value": 0.1}]}],
//   "layers": [{"name": "UpperBody", "mask": ["Spine"], "blending": "override", "weight": 1,
//               "states": [...], "default": "Empty", "transitions": [...]}] }
// A 1D tree has "type": "1d", no "y", and "at": a number.
namespace {

// Bad input is reported by throwing. `where` is shared with FromJson, whose handler puts it in
// front of the message, so it is updated before the blend's fields are read.
void ReadStates(const nlohmann::json& j, AnimatorLayer& layer, const std::string& prefix, std::string& where) {
  for (const auto& s : j.at("states")) {
    AnimatorState& st = layer.AddState(s.at("name").get<std::string>(), s.value("clip", ""), s.value("speed", 1.0f));
    if (!s.contains("blend")) continue;
    where = prefix + "state '" + st.name + "'";
    const auto& b = s["blend"];
    std::string type = b.at("type").get<std::string>();
    if (type == "1d") st.Blend1D(b.at("x").get<std::string>());
    else if (type == "2d") st.Blend2D(b.at("x").get<std::string>(), b.at("y").get<std::string>());
    else throw std::runtime_error("unknown blend type '" + type + "'");
    st.FollowRate(b.value("rate", 0.0f));
    for (const auto& m : b.at("motions")) {
      // A 1D motion takes a plain number, such as 0.5, and a 2D one exactly two, such as [0, 1].
      // The size is tested before indexing because reading past the end of a const JSON array is
      // undefined.
      const auto& at = m.at("at");
      std::string clip = m.at("clip").get<std::string>();
      if (type == "1d") st.Motion(clip, at.get<float>());
      else if (at.is_array() && at.size() == 2) st.Motion(clip, at[0].get<float>(), at[1].get<float>());
      else throw std::runtime_error("motion '" + clip + "' needs \"at\": [x, y]");
    }
  }
  // Without "default" the name stays empty, which FinalizeLayer takes as the first state.
  layer.defaultState = j.value("default", "");
}

void ReadTransitions(const nlohmann::json& j, AnimatorLayer& layer, const std::string& prefix, std::string& where) {
  // value() returns a copy; the range-for keeps that temporary alive for the whole loop, so `t`
  // stays valid.
  for (const auto& t : j.value("transitions", nlohmann::json::array())) {
    AnimatorTransition& tr = layer.AddTransition(t.at("from").get<std::string>(), t.at("to").get<std::string>());
    where = prefix + "transition " + tr.from + " -> " + tr.to;
    // A null exit time counts as absent. Reading it as a float would throw, and calling ExitTime
    // at all would turn the exit time on.
    if (t.contains("exitTime") && !t["exitTime"].is_null()) tr.ExitTime(t["exitTime"].get<float>());
    tr.duration = t.value("duration", 0.1f);
    tr.canTransitionToSelf = t.value("toSelf", false);
    for (const auto& k : t.value("conditions", nlohmann::json::array())) {
      std::string op = k.at("op").get<std::string>();
      std::string p = k.at("param").get<std::string>();
      // Read as a float for every operator: if and ifnot ignore it, while equals and notequal drop
      // the fraction, so 2.7 tests against 2.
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
}

}  // namespace

// Every exception derived from std::exception, from the JSON library or thrown here, ends as a
// null result. `error` may be null, and it is left untouched on success.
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
      // A trigger takes no default; one given in the text is ignored.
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
        // Rotation is assumed when the channel is missing, and leaves the track at its initial
        // channel. Any other unknown word is refused rather than read as rotation.
        std::string ch = t.value("channel", "rotation");
        if (ch == "position") track.channel = BoneTrack::Channel::Position;
        else if (ch != "rotation") throw std::runtime_error("unknown channel '" + ch + "'");
        for (const auto& k : t.at("keys")) track.keys.push_back({k.at("t").get<float>(), vec3(k.at("v")), {}});
        clip.tracks.push_back(std::move(track));
      }
      c->clips.push_back(std::move(clip));
    }
    where = "states";
    // Base() is fetched for each call instead of being held, since the AddLayer calls further down
    // may move the layers.
    ReadStates(j, c->Base(), "", where);
    ReadTransitions(j, c->Base(), "", where);
    // Layers are added in file order, which becomes their stacking order. `where` falls back to
    // "layers" before each name is read, so a nameless layer is not blamed on the one before it.
    for (const auto& jl : j.value("layers", nlohmann::json::array())) {
      where = "layers";
      where = "layer '" + jl.at("name").get<std::string>() + "'";
      // Checked before use because the choice below turns anything other than "additive" into
      // Override.
      std::string blending = jl.value("blending", "override");
      if (blending != "override" && blending != "additive")
        throw std::runtime_error("unknown blending '" + blending + "'");
      AnimatorLayer& layer =
          c->AddLayer(jl.at("name").get<std::string>(), jl.value("mask", std::vector<std::string>{}),
                      blending == "additive" ? LayerBlending::Additive : LayerBlending::Override,
                      jl.value("weight", 1.0f));
      // Must be a copy, since the readers overwrite `where`. It gives places such as "layer
      // 'UpperBody': state 'Move'".
      const std::string prefix = where + ": ";
      ReadStates(jl, layer, prefix, where);
      ReadTransitions(jl, layer, prefix, where);
    }
    // Finalize's text already names the element at fault, so `where`, which still holds the last
    // element read, is not added.
    std::string problem = c->Finalize();
    if (!problem.empty()) {
      if (error) *error = problem;
      return nullptr;
    }
    return c;
  } catch (const std::exception& e) {
    // For a parameter Speed of type "double" this gives "parameter 'Speed': unknown type
    // 'double'".
    if (error) *error = where + ": " + e.what();
    return nullptr;
  }
}

}  // namespace bl
