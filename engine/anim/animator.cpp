/*
 * Runs layered state machines from a controller and writes the resulting bone poses to transforms.
 * SetController copies the parameter defaults and starts each layer in its default state; Advance
 * then picks transitions, moves clocks, raises events and poses, and RunIK adjusts the posed bones
 * afterwards. Each layer's progress lives in its LayerRun, while bones_ holds the rest poses that
 * layers build on. Handlers can call back into the animator, so serial_ tells running code that
 * the controller was swapped, calling_ defers changes to the handler lists, and bound_ asks for a
 * rebind on the next Advance.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/anim/ik.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace bl {

namespace {
const char* KindName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "a float";
    case AnimatorParameterType::Int: return "an int";
    case AnimatorParameterType::Bool: return "a bool";
    case AnimatorParameterType::Trigger: return "a trigger";
  }
  return "?";
}
// A frame that jumps over many loops of a very short clip raises each
// event at most this many times.
constexpr int kMaxPassesPerFrame = 64;
}  // namespace

// ---- lifecycle ---------------------------------------------------------------


void Animator::OnEnable() {
  if (Animation* m = Animation::Instance()) {
    m->Add(this);
    registered_ = true;
  }
}

void Animator::OnDisable() {
  // Only an animator that reached the module is taken out again, whatever happened to the module
  // when it was enabled.
  if (registered_)
    if (Animation* m = Animation::Instance()) m->Remove(this);
  registered_ = false;
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  // A refused controller returns before any member changes, so the animator keeps running the one
  // it had. One that is already finalized skips this step, so several animators can share it
  // without repeating the work.
  if (controller && !controller->Finalized()) {
    std::string problem = controller->Finalize();
    if (!problem.empty()) {
      Log::Error("Animator on " + (gameObject ? gameObject->Path() : std::string("?")) +
                 ": controller refused: " + problem);
      return;
    }
  }
  controller_ = std::move(controller);
  // FireEvents and Tick compare serial_ with a saved copy to notice a swap made by a handler,
  // since the state and clip references they hold may be dead by then.
  ++serial_;
  params_.clear();
  warned_.clear();
  warnedLayers_.clear();
  runs_.clear();
  bound_ = false;
  if (!controller_) return;
  // Same order as controller_->parameters, so the indices stored in conditions and blend trees
  // address params_ directly.
  for (const auto& p : controller_->parameters)
    params_.push_back({Hash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
  runs_.resize(controller_->layers.size());
  for (size_t l = 0; l < runs_.size(); ++l) {
    const AnimatorLayer& layer = controller_->layers[l];
    // Reserving for the layer's largest blend tree lets Enter and UpdateTree resize the weights
    // later without allocating.
    size_t motions = 0;
    for (const auto& st : layer.states) motions = std::max(motions, st.tree.motions.size());
    runs_[l].weights.reserve(motions);
    runs_[l].weight = l == 0 ? 1.0f : layer.weight;
    // No fade here: the layer has no pose to fade from until Bind has filled it.
    Enter(static_cast<int>(l), layer.DefaultStateIndex(), 0, 0);
  }
}

// ---- parameters ----------------------------------------------------------------

int Animator::FindParam(int hash) const {
  for (size_t i = 0; i < params_.size(); ++i)
    if (params_[i].hash == hash) return static_cast<int>(i);
  return -1;
}

void Animator::Warn(int hash, std::string_view name, const std::string& what) {
  // insert tells whether the hash is new, so a setter called every frame with a bad parameter logs
  // once; SetController clears the set.
  if (!warned_.insert(hash).second) return;
  std::string label = name.empty() ? std::string("with hash ").append(std::to_string(hash))
                                    : std::string("'").append(name).append("'");
  Log::Warning("Animator on " + gameObject->Path() + ": parameter " + label + " " + what);
}

Animator::Param* Animator::Writable(int hash, std::string_view name, AnimatorParameterType type) {
  int i = FindParam(hash);
  if (i < 0) {
    Warn(hash, name, "does not exist");
    return nullptr;
  }
  Param& p = params_[i];
  // Bools and triggers share Param::b, so the setters of one accept the other. Floats and ints
  // live in separate fields and are not converted.
  bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
  bool pflag = p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger;
  if (p.type != type && !(flag && pflag)) {
    Warn(hash, name, std::string("is ") + KindName(p.type) + ", not " + KindName(type));
    return nullptr;
  }
  return &p;
}

void Animator::SetFloat(int hash, float v, std::string_view name) {
  if (Param* p = Writable(hash, name, AnimatorParameterType::Float)) p->f = v;
}
void Animator::SetInt(int hash, int v, std::string_view name) {
  if (Param* p = Writable(hash, name, AnimatorParameterType::Int)) p->i = v;
}
void Animator::SetBool(int hash, bool v, std::string_view name) {
  if (Param* p = Writable(hash, name, AnimatorParameterType::Bool)) p->b = v;
}
void Animator::SetTrigger(int hash, std::string_view name) {
  if (Param* p = Writable(hash, name, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(int hash, std::string_view name) {
  if (Param* p = Writable(hash, name, AnimatorParameterType::Trigger)) p->b = false;
}
float Animator::GetFloat(int hash) const {
  // Unlike the setters, the getters stay silent: an unknown hash reads as zero or false, and the
  // type is not checked.
  int i = FindParam(hash);
  return i >= 0 ? params_[i].f : 0.0f;
}
int Animator::GetInt(int hash) const {
  int i = FindParam(hash);
  return i >= 0 ? params_[i].i : 0;
}
bool Animator::GetBool(int hash) const {
  int i = FindParam(hash);
  return i >= 0 && params_[i].b;
}

// ---- layers and states ---------------------------------------------------------------

Animator::LayerRun* Animator::Layer(int layer, const char* what) {
  if (layer >= 0 && layer < LayerCount()) return &runs_[layer];
  if (warnedLayers_.insert(layer).second)
    Log::Warning("Animator on " + gameObject->Path() + ": " + what + " of layer " + std::to_string(layer) +
                 ", which does not exist");
  return nullptr;
}

int Animator::LayerIndex(std::string_view layerName) const {
  return controller_ ? controller_->LayerIndex(layerName) : -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // The base layer has nothing below it to blend with, so its weight stays 1 whatever is asked.
  if (LayerRun* run = Layer(layer, "weight")) run->weight = layer == 0 ? 1.0f : Mathf::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < LayerCount() ? runs_[layer].weight : 0.0f;
}

std::string_view Animator::CurrentStateName(int layer) const {
  if (layer < 0 || layer >= LayerCount() || runs_[layer].state < 0) return {};
  return controller_->layers[layer].states[runs_[layer].state].name;
}

float Animator::NormalizedTime(int layer) const {
  if (layer < 0 || layer >= LayerCount() || runs_[layer].state < 0) return 0;
  const LayerRun& run = runs_[layer];
  // Clip states count seconds, trees count normalised time already, hence the two cases. The
  // result is not wrapped: 3 s into a looping 2 s clip gives 1.5, so an exit time of 0.75 stays
  // met from 1.5 s on.
  int clip = controller_->layers[layer].states[run.state].clipIndex;
  if (clip < 0) return static_cast<float>(run.time);  // a tree, or no motion
  return static_cast<float>(run.time / controller_->clips[clip].length);
}

bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return false;
  const LayerRun& run = runs_[layer];
  return run.fadeDuration > 0 && run.fadeElapsed < run.fadeDuration;
}

std::span<const float> Animator::MotionWeights(int layer) const {
  if (layer < 0 || layer >= LayerCount() || runs_[layer].state < 0) return {};
  // The span views the layer's own buffer: its contents change with the next tree update, and a
  // state change or controller swap can end its validity.
  if (!controller_->layers[layer].states[runs_[layer].state].tree.IsTree()) return {};
  return runs_[layer].weights;
}

void Animator::Play(std::string_view stateName, float normalizedTime, int layer) {
  if (!Layer(layer, "play")) return;
  int s = controller_->layers[layer].StateIndex(stateName);
  if (s < 0) {
    Log::Warning("Animator on " + gameObject->Path() + ": no state '" + std::string(stateName) + "'" +
                 (layer > 0 ? " in layer '" + controller_->layers[layer].name + "'" : ""));
    return;
  }
  // A fade of 0 shows the state at once and drops any cross-fade under way.
  Enter(layer, s, normalizedTime, 0);
}

void Animator::Enter(int layer, int state, float normalizedTime, float fade) {
  LayerRun& run = runs_[layer];
  const AnimatorState& st = controller_->layers[layer].states[state];
  run.state = state;
  // A tree or a state without motion uses a length of 1, which makes its time and its normalised
  // time the same number.
  double len = st.clipIndex >= 0 ? controller_->clips[st.clipIndex].length : 1.0;
  run.time = normalizedTime * len;
  // Marks a fresh state: Advance takes no transition out of it until Tick has run once, and that
  // Tick also raises events lying exactly at the start time.
  run.entered = true;
  // While a fade runs, run.pose holds its mix, so a transition that interrupts it carries on from
  // the half-blended pose without a jump.
  run.fadeDuration = fade;
  run.fadeElapsed = 0;
  run.weights.assign(st.tree.motions.size(), 0.0f);
  // The fade starts from the pose last shown.
  if (fade > 0) run.from = run.pose;
}

bool Animator::Conditions(const AnimatorTransition& t) const {
  using Mode = AnimatorCondition::Mode;
  // Every condition must hold. A transition with no conditions passes here, which leaves its exit
  // time as the only gate.
  for (const auto& c : t.conditions) {
    const Param& p = params_[c.parameterIndex];
    bool ok = false;
    switch (c.mode) {
      case Mode::If: ok = p.b; break;
      case Mode::IfNot: ok = !p.b; break;
      case Mode::Greater: ok = p.type == AnimatorParameterType::Int ? p.i > c.threshold : p.f > c.threshold; break;
      case Mode::Less: ok = p.type == AnimatorParameterType::Int ? p.i < c.threshold : p.f < c.threshold; break;
      case Mode::Equals: ok = p.i == static_cast<int>(c.threshold); break;
      case Mode::NotEqual: ok = p.i != static_cast<int>(c.threshold); break;
    }
    if (!ok) return false;
  }
  return true;
}

// ---- events ------------------------------------------------------------------------

void Animator::RegisterEvent(std::string name, std::function<void()> fn, const Component* owner) {
  // Wrapping the form without arguments lets one handler list and one call path serve both.
  RegisterEvent(std::move(name), [f = std::move(fn)](const ClipEvent&) { f(); }, owner);
}

void Animator::RegisterEvent(std::string name, std::function<void(const ClipEvent&)> fn, const Component* owner) {
  // The weak token is tested before owner is dereferenced, so a handler whose component is gone is
  // dropped without touching it. With a null owner there is no such tie, and the handler stays
  // until UnregisterEvents is called with null.
  Handler h{owner, owner ? owner->Token() : std::weak_ptr<char>(), std::move(fn)};
  // Adding to a list while CallHandlers walks it could reallocate it under the handler being run,
  // so the newcomer waits for FlushHandlers.
  if (calling_ > 0)
    pendingHandlers_.emplace_back(std::move(name), std::move(h));
  else
    handlers_[std::move(name)].push_back(std::move(h));
}

void Animator::UnregisterEvents(const Component* owner) {
  // Entries are only marked here, because a handler may unregister itself while its own function
  // object is running. CallHandlers skips marked ones, and erasing waits until no call is in
  // progress.
  for (auto& [name, list] : handlers_)
    for (Handler& h : list)
      if (h.owner == owner) h.dead = true;
  for (auto& [name, h] : pendingHandlers_)
    if (h.owner == owner) h.dead = true;
  for (IKHandler& h : ikHandlers_)
    if (h.owner == owner) h.dead = true;
  for (IKHandler& h : pendingIK_)
    if (h.owner == owner) h.dead = true;
  if (calling_ == 0) FlushHandlers();
}

void Animator::FlushHandlers() {
  auto gone = [](const auto& h) { return h.dead || (h.owner && h.token.expired()); };
  for (auto& [name, list] : handlers_) std::erase_if(list, gone);
  std::erase_if(ikHandlers_, gone);
  // Waiting handlers go behind the existing ones, which keeps calls in registration order. One
  // that was unregistered while it waited is dropped here.
  for (auto& [name, h] : pendingHandlers_)
    if (!gone(h)) handlers_[name].push_back(std::move(h));
  pendingHandlers_.clear();
  for (auto& h : pendingIK_)
    if (!gone(h)) ikHandlers_.push_back(std::move(h));
  pendingIK_.clear();
}

template <class H, class F>
int Animator::CallHandlers(std::vector<H>& list, const char* what, F call) {
  // The list neither grows nor shrinks while it is walked (see RegisterEvent).
  Runtime& rt = Runtime::Current();
  // A depth count and not a flag: if calls nest, only the outermost one brings it back to 0 and
  // may flush.
  ++calling_;
  int called = 0;
  bool stale = false;
  for (size_t i = 0; i < list.size(); ++i) {
    H& h = list[i];
    if (h.dead || (h.owner && (h.token.expired() || h.owner->IsDestroying()))) {
      stale = true;
      continue;
    }
    ++called;
    // A handler without an owner is run on behalf of this animator.
    rt.Call(const_cast<Component*>(h.owner ? h.owner : this), what, [&] { call(h); });
  }
  if (--calling_ == 0 && (stale || !pendingHandlers_.empty() || !pendingIK_.empty())) FlushHandlers();
  return called;
}

void Animator::Fire(const ClipEvent& e) {
  // Counts real calls, because a list may exist yet hold nothing but dead handlers; that too is
  // reported as having no receiver, once per event name.
  int called = 0;
  auto it = handlers_.find(e.name);
  if (it != handlers_.end()) called = CallHandlers(it->second, "Animation event", [&e](Handler& h) { h.fn(e); });
  if (called == 0 && warnedEvents_.insert(e.name).second)
    Log::Warning("Animator on " + gameObject->Path() + ": event '" + e.name + "' has no receiver");
}

// Raises the events whose times fall in (from, to] of clip time (unwrapped
// for loops); `inclusiveStart` also takes those at exactly `from`.
void Animator::FireEvents(int layer, const AnimationClip& clip, double from, double to, bool inclusiveStart) {
  // The range leaves out its start, so an event exactly on a frame's end fires in that frame and
  // not again in the next.
  if (clip.events.empty() || to < from) return;
  const double len = clip.length;
  // The lambda below compares serial_ first: after a swap runs_ may be shorter, and the layer
  // index must not be used on it.
  const unsigned serial = serial_;
  const int s = runs_[layer].state;
  // A handler may switch the state or swap the controller: stop there.
  auto moved = [&] { return serial_ != serial || runs_[layer].state != s; };
  if (!clip.loop) {
    for (const auto& e : clip.events)
      if ((e.time > from || (inclusiveStart && e.time >= from)) && e.time <= to) {
        Fire(e);
        if (moved()) return;
      }
    return;
  }
  // Loop k covers k * len up to (k + 1) * len. With len 1, from 0.9 and to 2.3, loops 0 to 2 are
  // walked: an event at 0.5 fires once, at 1.5, and one at 0.95 fires twice, at 0.95 and 1.95.
  auto first = static_cast<int64_t>(std::floor(from / len));
  auto last = static_cast<int64_t>(std::floor(to / len));
  // Keeps the latest loops: a jump over 1000 of them walks only the last 64.
  if (last - first >= kMaxPassesPerFrame) first = last - kMaxPassesPerFrame + 1;
  for (int64_t k = first; k <= last; ++k)
    for (const auto& e : clip.events) {
      double t = k * len + e.time;
      if ((t > from || (inclusiveStart && t >= from)) && t <= to) Fire(e);
      // Checked after each event, since the clip being iterated may have gone with the old
      // controller.
      if (moved()) return;
    }
}

// ---- frame -----------------------------------------------------------------------

void Animator::Advance(float dt) {
  // Cleared before the early return, so an animator without a controller does not keep reporting
  // the last frame's root motion.
  deltaPosition_ = {};
  if (!controller_ || runs_.empty()) return;
  if (!bound_) Bind();
  dt *= speed;
  const int layers = LayerCount();

  // 1. At most one transition per layer: any-state ones first.
  for (int l = 0; l < layers; ++l) {
    LayerRun& run = runs_[l];
    run.taken = nullptr;
    if (run.entered) continue;
    const AnimatorLayer& layer = controller_->layers[l];
    const float nt = NormalizedTime(l);
    for (const auto* list : {&layer.AnyStateTransitions(), &layer.TransitionsFrom(run.state)}) {
      // List order is priority: the first transition that passes its tests wins.
      for (int i : *list) {
        const AnimatorTransition& t = layer.transitions[i];
        // Without this an any-state transition would restart its own target every frame for as
        // long as its conditions hold.
        if (t.fromIndex < 0 && t.toIndex == run.state && !t.canTransitionToSelf) continue;
        if (t.hasExitTime && nt < t.exitTime) continue;
        if (!Conditions(t)) continue;
        run.taken = &t;
        break;
      }
      if (run.taken) break;
    }
    if (run.taken) Enter(l, run.taken->toIndex, 0, run.taken->duration);
  }
  // Triggers are cleared only after every layer has chosen, so one trigger can move several layers
  // in the same frame. Clearing them in the loop above would let the lowest layer use it up.
  for (LayerRun& run : runs_)
    if (run.taken)
      for (const auto& c : run.taken->conditions)
        if (params_[c.parameterIndex].type == AnimatorParameterType::Trigger) params_[c.parameterIndex].b = false;

  // 2. Clocks and events, then the pose.
  for (int l = 0; l < layers; ++l)
    if (!Tick(l, dt)) return;
  // Not reached when a handler swapped the controller: bones_ and the new layers are unmatched
  // until the next Advance binds them.
  Pose();
}

float Animator::ParamValue(int index) const {
  const Param& p = params_[index];
  switch (p.type) {
    case AnimatorParameterType::Float: return p.f;
    case AnimatorParameterType::Int: return static_cast<float>(p.i);
    // Bools and triggers count as 0 or 1, so they can drive a blend tree axis as well.
    default: return p.b ? 1.0f : 0.0f;
  }
}

void Animator::UpdateTree(LayerRun& run, const BlendTree& tree, float dt, bool first) {
  Vector2 want{ParamValue(tree.parameterXIndex),
               tree.kind == BlendTree::Kind::Blend2D ? ParamValue(tree.parameterYIndex) : 0.0f};
  // A NaN or infinite position could never be stepped back to a usable one, so it jumps to the
  // wanted value instead.
  const bool finite = std::isfinite(run.blendAt.x) && std::isfinite(run.blendAt.y);
  // Otherwise the position follows at a limited rate: with followRate 4 and a dt of 0.1 it moves
  // at most 0.4 this frame. Taking the size of dt keeps it following when time runs backwards.
  if (first || tree.followRate <= 0 || !finite)
    run.blendAt = want;
  else
    run.blendAt = Vector2::MoveTowards(run.blendAt, want, tree.followRate * std::fabs(dt));
  run.weights.resize(tree.motions.size());
  tree.Weights(run.blendAt, run.weights.data());
}

bool Animator::Tick(int l, float dt) {
  LayerRun& run = runs_[l];
  const AnimatorState& st = controller_->layers[l].states[run.state];
  const double step = static_cast<double>(dt) * st.speed;
  const bool first = run.entered;
  run.entered = false;
  // The fade uses dt and not step, so a state playing at half speed still fades in over the
  // duration its transition asks for.
  if (run.fadeDuration > 0) run.fadeElapsed += dt;
  const bool moveRoot = l == 0 && applyRootMotion;

  if (st.tree.IsTree()) {
    UpdateTree(run, st.tree, dt, first);
    // Every motion at one normalised time; the tree lasts the weighted mean length.
    double length = 0;
    int heaviest = 0;
    for (size_t i = 0; i < st.tree.motions.size(); ++i) {
      length += run.weights[i] * controller_->clips[st.tree.motions[i].clipIndex].length;
      // The strict comparison lets the earlier motion win a tie, so equal weights do not make the
      // event source flip about.
      if (run.weights[i] > run.weights[heaviest]) heaviest = static_cast<int>(i);
    }
    const double from = run.time;
    // The clock is normalised to keep the motions in phase. Lengths 1 and 2 at weight 0.5 each
    // give a length of 1.5, so a step of 0.3 s adds 0.2.
    run.time += step / length;
    if (moveRoot) {
      Vector3 v{};
      for (size_t i = 0; i < st.tree.motions.size(); ++i) {
        const AnimationClip& c = controller_->clips[st.tree.motions[i].clipIndex];
        // Staying in phase changes each motion's playing speed by c.length / length, and its root
        // velocity must follow or the feet would slide: a 2 s clip squeezed into 1.5 s covers
        // ground 1.33 times as fast.
        v += c.rootVelocity * static_cast<float>(run.weights[i] * c.length / length);
      }
      if (v.SqrMagnitude() > 0) {
        deltaPosition_ = transform->TransformDirection(v * static_cast<float>(step));
        transform->SetPosition(transform->Position() + deltaPosition_);
      }
    }
    const AnimationClip& clip = controller_->clips[st.tree.motions[heaviest].clipIndex];
    const unsigned serial = serial_;
    // Normalised time becomes the heaviest clip's own seconds: 1.25 on a 2 s clip is 2.5 s.
    // Playing backwards raises no events.
    if (step >= 0) FireEvents(l, clip, from * clip.length, run.time * clip.length, first);
    // A swap during the events may have freed st, run and clip, so only serial_ is read from here
    // on.
    return serial_ == serial;
  }

  const double from = run.time;
  run.time += step;
  // The clock has already moved, so exit times work in a state without motion too, counted in
  // seconds.
  if (st.clipIndex < 0) return true;
  const AnimationClip& clip = controller_->clips[st.clipIndex];
  if (moveRoot && clip.rootVelocity.SqrMagnitude() > 0) {
    deltaPosition_ = transform->TransformDirection(clip.rootVelocity * static_cast<float>(step));
    transform->SetPosition(transform->Position() + deltaPosition_);
  }
  const unsigned serial = serial_;
  if (step >= 0) FireEvents(l, clip, from, run.time, first);
  return serial_ == serial;
}

void Animator::Bind() {
  // Bones bound before keep their rest pose (they may be posed right now).
  std::vector<BoneBinding> before;
  before.swap(bones_);
  bound_ = true;
  if (!controller_ || !gameObject) return;
  auto bind = [this, &before](Transform* t) -> int {
    if (!t) return -1;
    // Different names can lead to the same transform. One shared binding keeps Pose from writing
    // it twice with different values.
    for (size_t i = 0; i < bones_.size(); ++i)
      if (bones_[i].transform == t) return static_cast<int>(i);
    BoneBinding b;
    b.transform = t;
    b.object = t->gameObject;
    b.restRotation = t->LocalRotation();
    b.restPosition = t->LocalPosition();
    for (const BoneBinding& old : before)
      if (old.transform == t && old.object) {
        b.restRotation = old.restRotation;
        b.restPosition = old.restPosition;
      }
    bones_.push_back(b);
    return static_cast<int>(bones_.size() - 1);
  };
  std::unordered_set<std::string> missing;
  std::unordered_map<std::string_view, int> byName;  // many clips move the same bones
  std::vector<std::vector<int>> trackBones;  // per clip, per track: index into bones_ or -1
  for (const auto& clip : controller_->clips) {
    std::vector<int> map;
    for (const auto& track : clip.tracks) {
      // A missing bone keeps its -1 here, so the rig is searched once per name however many clips
      // use it. The keys view strings inside the controller's tracks, which outlive this map.
      auto [it, fresh] = byName.try_emplace(track.bone, -1);
      if (fresh) it->second = bind(Bone(track.bone));
      const int i = it->second;
      if (i < 0 && missing.insert(track.bone).second)
        Log::Warning("Animator on " + gameObject->Path() + ": clip '" + clip.name + "' moves missing bone '" +
                     track.bone + "'");
      // Missing bones are pushed as well, because the position in this list has to match the
      // track's index in the clip.
      map.push_back(i);
    }
    trackBones.push_back(std::move(map));
  }
  // IK bones too: each frame starts them from rest, so solved poses never pile up.
  for (const GoalState& g : goals_)
    if (g.endObject)
      for (Transform* t : {g.upper, g.mid, g.end}) bind(t);

  for (size_t l = 0; l < runs_.size(); ++l) {
    const AnimatorLayer& layer = controller_->layers[l];
    LayerRun& run = runs_[l];
    // A masked bone is one named in the mask, or below one.
    std::vector<Transform*> roots;
    for (const std::string& name : layer.mask) {
      Transform* t = Bone(name);
      if (t) roots.push_back(t);
      else
        Log::Warning("Animator on " + gameObject->Path() + ": layer '" + layer.name + "' masks missing bone '" +
                     name + "'");
    }
    std::vector<bool> in(bones_.size(), layer.mask.empty());
    // Climbs from each bone towards the animator and stops at the first masked ancestor. With only
    // the spine in the mask, a hand below it is in, while a leg on another branch reaches the
    // animator and stays out.
    for (size_t b = 0; b < bones_.size() && !layer.mask.empty(); ++b)
      for (Transform* t = bones_[b].transform; t && t != &gameObject->transform && !in[b]; t = t->Parent())
        in[b] = std::find(roots.begin(), roots.end(), t) != roots.end();
    // The base layer poses every bone (those outside its mask stay at rest).
    run.bones.clear();
    for (size_t b = 0; b < bones_.size(); ++b)
      if (in[b] || l == 0) run.bones.push_back(static_cast<int>(b));
    // Grouped by clip, so PoseLayer visits just the tracks this layer may show and needs no mask
    // test per frame.
    run.tracks.assign(controller_->clips.size(), {});
    for (size_t c = 0; c < trackBones.size(); ++c)
      for (size_t k = 0; k < trackBones[c].size(); ++k)
        if (int b = trackBones[c][k]; b >= 0 && in[b]) run.tracks[c].push_back({static_cast<int>(k), b});
    // The base layer starts from the pose shown now; the others hold nothing yet.
    run.pose.assign(bones_.size(), {});
    if (l == 0)
      for (size_t b = 0; b < bones_.size(); ++b)
        run.pose[b] = {bones_[b].transform->LocalRotation(), bones_[b].transform->LocalPosition(), 1, 1};
    // A rebind can change bone indices, so the old fade source no longer fits. A base layer fade
    // under way goes on from the pose shown now.
    run.from = run.pose;
    run.clear = l > 0;
  }
}

namespace {
// Adds w * q to a running sum, on q's side of the sum so opposite signs of
// one rotation do not cancel.
void Accumulate(Quaternion& sum, Quaternion q, float w) {
  // The sum starts at all zeros, so the first dot is 0 and the first rotation goes in unflipped;
  // it sets the side the next ones are compared with.
  if (Quaternion::Dot(sum, q) < 0) w = -w;
  sum.x += q.x * w;
  sum.y += q.y * w;
  sum.z += q.z * w;
  sum.w += q.w * w;
}

// Cross-fades one channel of a bone by t; a side that holds nothing hands
// over by weight alone.
template <class T, class Mix>
void FadeChannel(T& to, float& toWeight, const T& from, float fromWeight, float t, Mix mix) {
  // The source is empty, so mixing with its value would drag the bone towards a meaningless pose.
  // Only the weight grows: a target of weight 1 counts 0.25 at t = 0.25.
  if (fromWeight <= 0) {
    toWeight *= t;
  } else if (toWeight <= 0) {
    // The new state leaves this channel alone, so the old value stays and its weight runs down to
    // 0 as t nears 1.
    to = from;
    toWeight = fromWeight * (1 - t);
  } else {
    to = mix(from, to, t);
    toWeight = fromWeight + (toWeight - fromWeight) * t;
  }
}
}  // namespace

void Animator::PoseLayer(int l) {
  LayerRun& run = runs_[l];
  const AnimatorState& st = controller_->layers[l].states[run.state];
  const bool base = l == 0;
  const bool fading = IsInTransition(l);
  const bool tree = st.tree.IsTree();
  // The base layer never takes this exit, because the others need a complete pose beneath them. A
  // fading layer does not either, as its old pose still has to run out.
  if (!base && !fading && !tree && st.clipIndex < 0) {
    // Nothing to show: leave every bone to the layers below.
    if (!run.clear)
      for (int b : run.bones) run.pose[b].rotationWeight = run.pose[b].positionWeight = 0;
    // Remembers that the weights are already zero, so an idle layer is wiped once and not every
    // frame; Pose also skips layers marked this way.
    run.clear = true;
    return;
  }
  run.clear = false;
  auto& pose = run.pose;
  auto clipTime = [](const AnimationClip& c, double t) {
    // floor rounds down, so time running backwards wraps too: -0.25 in a looping 1 s clip gives
    // 0.75. A clip that does not loop holds its first or last pose.
    t = c.loop ? t - std::floor(t / c.length) * c.length : std::fmin(std::fmax(t, 0.0), c.length);
    return static_cast<float>(t);
  };
  // The one clip to show, with its time: a plain state, or a tree standing
  // on one of its motions (walking straight on), which needs no sums.
  int single = st.clipIndex;
  double singleTime = run.time;
  if (tree) {
    int weighted = 0, only = -1;
    for (size_t m = 0; m < run.weights.size(); ++m)
      if (run.weights[m] > 0) ++weighted, only = static_cast<int>(m);
    if (weighted == 1) {
      single = st.tree.motions[only].clipIndex;
      // The tree's clock is normalised, while clipTime expects seconds of this clip.
      singleTime = run.time * controller_->clips[single].length;
    }
  }
  if (tree && single < 0) {
    // Weighted sums over the motions that have weight; a motion's share on
    // a bone it does not animate is the rest pose.
    for (int b : run.bones) pose[b] = {{0, 0, 0, 0}, {}, 0, 0};
    for (size_t m = 0; m < st.tree.motions.size(); ++m) {
      const float w = run.weights[m];
      if (w <= 0) continue;
      const int ci = st.tree.motions[m].clipIndex;
      const AnimationClip& clip = controller_->clips[ci];
      const float ct = clipTime(clip, run.time * clip.length);
      for (const TrackBone& tb : run.tracks[ci]) {
        const BoneTrack& track = clip.tracks[tb.track];
        BonePose& p = pose[tb.bone];
        if (track.channel == BoneTrack::Channel::Rotation) {
          Accumulate(p.rotation, bones_[tb.bone].restRotation * SampleRotation(track, ct), w);
          p.rotationWeight += w;
        } else {
          p.position += SamplePosition(track, ct) * w;
          p.positionWeight += w;
        }
      }
    }
    for (int b : run.bones) {
      BonePose& p = pose[b];
      const BoneBinding& bone = bones_[b];
      const bool rotated = p.rotationWeight > 0, moved = p.positionWeight > 0;
      // If motions with a total weight of 0.7 move this bone, the rest pose fills the other 0.3;
      // without it a position would shrink towards the origin.
      if (rotated && p.rotationWeight < 1) Accumulate(p.rotation, bone.restRotation, 1 - p.rotationWeight);
      if (moved && p.positionWeight < 1) p.position += bone.restPosition * (1 - p.positionWeight);
      p.rotation = rotated ? p.rotation.Normalized() : bone.restRotation;
      if (!moved) p.position = bone.restPosition;
      // Once filled up, a touched channel counts in full. An untouched one gets 0 above the base
      // layer, so the layers below show through.
      p.rotationWeight = rotated || base ? 1.0f : 0.0f;
      p.positionWeight = moved || base ? 1.0f : 0.0f;
    }
  } else {
    // Bones this state leaves alone: the base layer puts them back to rest,
    // so IK and aiming never pile up; a layer above leaves them to the ones below.
    const float held = base ? 1.0f : 0.0f;
    for (int b : run.bones) pose[b] = {bones_[b].restRotation, bones_[b].restPosition, held, held};
  }
  // Runs after the rest pose was filled in, so the clip's tracks overwrite it for the channels
  // they move. If two tracks share a bone and channel, the later one wins.
  if (single >= 0) {
    const AnimationClip& clip = controller_->clips[single];
    const float ct = clipTime(clip, singleTime);
    for (const TrackBone& tb : run.tracks[single]) {
      const BoneTrack& track = clip.tracks[tb.track];
      BonePose& p = pose[tb.bone];
      if (track.channel == BoneTrack::Channel::Rotation) {
        p.rotation = bones_[tb.bone].restRotation * SampleRotation(track, ct);
        p.rotationWeight = 1;
      } else {
        p.position = SamplePosition(track, ct);
        p.positionWeight = 1;
      }
    }
  }
  if (!fading) return;
  // A cross-fade from the pose the layer showed when it left its last state.
  const float t = run.fadeElapsed / run.fadeDuration;
  auto slerp = [](Quaternion a, Quaternion b, float w) { return Quaternion::Slerp(a, b, w); };
  auto lerp = [](Vector3 a, Vector3 b, float w) { return Vector3::Lerp(a, b, w); };
  for (int b : run.bones) {
    BonePose& to = pose[b];
    const BonePose& from = run.from[b];
    FadeChannel(to.rotation, to.rotationWeight, from.rotation, from.rotationWeight, t, slerp);
    FadeChannel(to.position, to.positionWeight, from.position, from.positionWeight, t, lerp);
  }
}

void Animator::Pose() {
  PoseLayer(0);
  const BonePose* out = runs_[0].pose.data();
  // Each further layer over the pose below it, by its weight.
  thread_local std::vector<BonePose> mixed;
  for (int l = 1; l < LayerCount(); ++l) {
    PoseLayer(l);
    LayerRun& run = runs_[l];
    if (run.clear || run.weight <= 0) continue;
    // The base pose is copied only when a further layer really shows; otherwise out points
    // straight at it. The buffer is kept per thread, so its memory is reused by later calls.
    if (out != mixed.data()) {
      mixed.assign(runs_[0].pose.begin(), runs_[0].pose.end());
      out = mixed.data();
    }
    const bool additive = controller_->layers[l].blending == LayerBlending::Additive;
    for (int b : run.bones) {
      const BonePose& p = run.pose[b];
      BonePose& m = mixed[b];
      // Both weights apply: a bone half faded in on a layer of weight 0.5 changes the pose below
      // by 0.25.
      const float rw = p.rotationWeight * run.weight, pw = p.positionWeight * run.weight;
      if (rw > 0) {
        if (additive) {
          // The turn away from rest, in the bone's own frame. A layer that holds the bone at rest
          // gives the identity and changes nothing.
          Quaternion delta = Quaternion::Inverse(bones_[b].restRotation) * p.rotation;
          m.rotation = m.rotation * (rw >= 1 ? delta : Quaternion::Slerp(Quaternion::Identity(), delta, rw));
        } else {
          m.rotation = rw >= 1 ? p.rotation : Quaternion::Slerp(m.rotation, p.rotation, rw);
        }
      }
      if (pw > 0) {
        if (additive)
          m.position += (p.position - bones_[b].restPosition) * pw;
        else
          m.position = pw >= 1 ? p.position : Vector3::Lerp(m.position, p.position, pw);
      }
    }
  }
  for (size_t i = 0; i < bones_.size(); ++i) {
    BoneBinding& b = bones_[i];
    // Tested before the transform pointer is used, as a bone's object may have gone since the
    // bind.
    if (!b.object) continue;
    const Quaternion rot = out[i].rotation;
    const Vector3 pos = out[i].position;
    // Untouched since our last write (no IK or aiming in between) and the same value: skip.
    if (!(rot == b.wroteRotation && b.transform->LocalRotation() == b.storedRotation)) {
      b.transform->SetLocalRotation(rot);
      b.wroteRotation = rot;
      // Reads back what the transform kept, which may differ slightly from rot; comparing against
      // rot itself could then force a write every frame.
      b.storedRotation = b.transform->LocalRotation();
    }
    if (!(b.wrotePositionOnce && pos == b.wrotePosition && b.transform->LocalPosition() == pos)) {
      b.transform->SetLocalPosition(pos);
      b.wrotePosition = pos;
      // Until the first write wrotePosition holds no real value, so a match with it must not
      // count.
      b.wrotePositionOnce = true;
    }
  }
}

// ---- IK ------------------------------------------------------------------------------

void Animator::OnIK(std::function<void()> fn, const Component* owner) {
  IKHandler h{owner, owner ? owner->Token() : std::weak_ptr<char>(), std::move(fn)};
  // Deferred for the same reason as in RegisterEvent: the list may be in the middle of a walk.
  if (calling_ > 0)
    pendingIK_.push_back(std::move(h));
  else
    ikHandlers_.push_back(std::move(h));
}

void Animator::SetIKBones(IKGoal goal, Transform* upper, Transform* mid, Transform* end) {
  GoalState& g = Goal(goal);
  g.upper = upper;
  g.mid = mid;
  g.end = end;
  g.endObject = end ? end->gameObject : nullptr;
  // The new bones have to join bones_ for Pose to reset them each frame, so the next Advance binds
  // again.
  bound_ = false;
}

void Animator::RunIK() {
  // Without an IK handler no goal is solved, even one whose weight is set.
  if (ikHandlers_.empty()) return;
  CallHandlers(ikHandlers_, "OnIK", [](IKHandler& h) { h.fn(); });
  for (GoalState& g : goals_) {
    if (!g.end || !g.endObject || !g.upper || !g.mid) continue;
    if (g.positionWeight > 0) {
      // The weight moves the target and not the joint angles: at 0.5 the limb reaches for the
      // midpoint between its animated end and the goal.
      Vector3 target = Vector3::Lerp(g.end->Position(), g.position, g.positionWeight);
      SolveTwoBoneIK(*g.upper, *g.mid, *g.end, target);
    }
    // Comes after the position solve, since turning the upper bones also turns the end bone in
    // world space.
    if (g.rotationWeight > 0)
      g.end->SetRotation(Quaternion::Slerp(g.end->Rotation(), g.rotation, g.rotationWeight));
  }
}

Transform* Animator::Bone(std::string_view name) const {
  if (!gameObject || name.empty()) return nullptr;
  // Goes first because the search below compares single object names and so does not resolve an
  // "a/b" path.
  if (Transform* t = gameObject->transform.Find(name)) return t;
  // Depth first through the rig.
  std::vector<Transform*> stack(gameObject->transform.Children().rbegin(), gameObject->transform.Children().rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (t->gameObject->name == name) return t;
    const auto& kids = t->Children();
    // Pushed in reverse so the first child is popped first; when names repeat, the earliest in
    // hierarchy order is found.
    stack.insert(stack.end(), kids.rbegin(), kids.rend());
  }
  return nullptr;
}

}  // namespace bl
