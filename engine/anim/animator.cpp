#include "engine/anim/animator.h"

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
  if (registered_)
    if (Animation* m = Animation::Instance()) m->Remove(this);
  registered_ = false;
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  if (controller && !controller->Finalized()) {
    std::string problem = controller->Finalize();
    if (!problem.empty()) {
      Log::Error("Animator on " + (gameObject ? gameObject->Path() : std::string("?")) +
                 ": controller refused: " + problem);
      return;
    }
  }
  controller_ = std::move(controller);
  params_.clear();
  warned_.clear();
  state_ = -1;
  bound_ = false;
  if (!controller_) return;
  for (const auto& p : controller_->parameters)
    params_.push_back({Hash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
  Enter(controller_->DefaultStateIndex(), 0, 0);
}

// ---- parameters ----------------------------------------------------------------

int Animator::FindParam(int hash) const {
  for (size_t i = 0; i < params_.size(); ++i)
    if (params_[i].hash == hash) return static_cast<int>(i);
  return -1;
}

void Animator::Warn(int hash, std::string_view name, const std::string& what) {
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

// ---- states ------------------------------------------------------------------------

std::string_view Animator::CurrentStateName() const {
  if (!controller_ || state_ < 0) return {};
  return controller_->states[state_].name;
}

float Animator::NormalizedTime() const {
  if (!controller_ || state_ < 0) return 0;
  int clip = controller_->states[state_].clipIndex;
  if (clip < 0) return static_cast<float>(time_);
  return static_cast<float>(time_ / controller_->clips[clip].length);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  int s = controller_ ? controller_->StateIndex(stateName) : -1;
  if (s < 0) {
    Log::Warning("Animator on " + gameObject->Path() + ": no state '" + std::string(stateName) + "'");
    return;
  }
  Enter(s, normalizedTime, 0);
}

void Animator::Enter(int state, float normalizedTime, float fade) {
  state_ = state;
  int clip = controller_->states[state].clipIndex;
  double len = clip >= 0 ? controller_->clips[clip].length : 1.0;
  time_ = normalizedTime * len;
  entered_ = true;
  fadeDuration_ = fade;
  fadeElapsed_ = 0;
  // The fade starts from the pose last shown.
  for (auto& b : bones_)
    if (b.transform && b.object) {
      b.rotation = b.transform->LocalRotation();
      b.position = b.transform->LocalPosition();
    }
}

bool Animator::Conditions(const AnimatorTransition& t) const {
  using Mode = AnimatorCondition::Mode;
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
  RegisterEvent(std::move(name), [f = std::move(fn)](const ClipEvent&) { f(); }, owner);
}

void Animator::RegisterEvent(std::string name, std::function<void(const ClipEvent&)> fn, const Component* owner) {
  Handler h{owner, owner ? owner->Token() : std::weak_ptr<char>(), std::move(fn)};
  if (calling_ > 0)
    pendingHandlers_.emplace_back(std::move(name), std::move(h));
  else
    handlers_[std::move(name)].push_back(std::move(h));
}

void Animator::UnregisterEvents(const Component* owner) {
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
    rt.Call(const_cast<Component*>(h.owner ? h.owner : this), what, [&] { call(h); });
  }
  if (--calling_ == 0 && (stale || !pendingHandlers_.empty() || !pendingIK_.empty())) FlushHandlers();
  return called;
}

void Animator::Fire(const ClipEvent& e) {
  int called = 0;
  auto it = handlers_.find(e.name);
  if (it != handlers_.end()) called = CallHandlers(it->second, "Animation event", [&e](Handler& h) { h.fn(e); });
  if (called == 0 && warnedEvents_.insert(e.name).second)
    Log::Warning("Animator on " + gameObject->Path() + ": event '" + e.name + "' has no receiver");
}

// Raises the events whose times fall in (from, to] of clip time (unwrapped
// for loops); `inclusiveStart` also takes those at exactly `from`.
void Animator::FireEvents(const AnimationClip& clip, double from, double to, bool inclusiveStart) {
  if (clip.events.empty() || to < from) return;
  const double len = clip.length;
  if (!clip.loop) {
    for (const auto& e : clip.events)
      if ((e.time > from || (inclusiveStart && e.time >= from)) && e.time <= to) Fire(e);
    return;
  }
  auto first = static_cast<int64_t>(std::floor(from / len));
  auto last = static_cast<int64_t>(std::floor(to / len));
  if (last - first >= kMaxPassesPerFrame) first = last - kMaxPassesPerFrame + 1;
  const int s = state_;
  for (int64_t k = first; k <= last; ++k)
    for (const auto& e : clip.events) {
      double t = k * len + e.time;
      if ((t > from || (inclusiveStart && t >= from)) && t <= to) Fire(e);
      if (state_ != s) return;  // a handler switched the state
    }
}

// ---- frame -----------------------------------------------------------------------

void Animator::Advance(float dt) {
  deltaPosition_ = {};
  if (!controller_ || state_ < 0) return;
  if (!bound_) Bind();
  dt *= speed;

  // 1. At most one transition: any-state ones first.
  if (!entered_) {
    const float nt = NormalizedTime();
    const AnimatorTransition* take = nullptr;
    for (const auto* list : {&controller_->AnyStateTransitions(), &controller_->TransitionsFrom(state_)}) {
      for (int i : *list) {
        const AnimatorTransition& t = controller_->transitions[i];
        if (t.fromIndex < 0 && t.toIndex == state_ && !t.canTransitionToSelf) continue;
        if (t.hasExitTime && nt < t.exitTime) continue;
        if (!Conditions(t)) continue;
        take = &t;
        break;
      }
      if (take) break;
    }
    if (take) {
      for (const auto& c : take->conditions)
        if (params_[c.parameterIndex].type == AnimatorParameterType::Trigger) params_[c.parameterIndex].b = false;
      Enter(take->toIndex, 0, take->duration);
    }
  }

  // 2. Clip time and its events.
  const AnimatorState& st = controller_->states[state_];
  const double step = static_cast<double>(dt) * st.speed;
  const double from = time_;
  time_ += step;
  const bool first = entered_;
  entered_ = false;
  if (fadeDuration_ > 0) fadeElapsed_ += dt;
  if (st.clipIndex < 0) {
    Pose();
    return;
  }
  const AnimationClip& clip = controller_->clips[st.clipIndex];
  if (applyRootMotion && clip.rootVelocity.SqrMagnitude() > 0) {
    deltaPosition_ = transform->TransformDirection(clip.rootVelocity * static_cast<float>(step));
    transform->SetPosition(transform->Position() + deltaPosition_);
  }
  const int before = state_;
  if (step >= 0) FireEvents(clip, from, time_, first);
  if (state_ == before) Pose();
}

void Animator::Bind() {
  // Bones bound before keep their rest pose (they may be posed right now).
  std::vector<BoneBinding> before;
  before.swap(bones_);
  trackBones_.clear();
  bound_ = true;
  if (!controller_ || !gameObject) return;
  auto bind = [this, &before](Transform* t) -> int {
    if (!t) return -1;
    for (size_t i = 0; i < bones_.size(); ++i)
      if (bones_[i].transform == t) return static_cast<int>(i);
    BoneBinding b;
    b.transform = t;
    b.object = t->gameObject;
    b.restRotation = b.rotation = t->LocalRotation();
    b.restPosition = b.position = t->LocalPosition();
    for (const BoneBinding& old : before)
      if (old.transform == t && old.object) {
        b.restRotation = old.restRotation;
        b.restPosition = old.restPosition;
      }
    bones_.push_back(b);
    return static_cast<int>(bones_.size() - 1);
  };
  std::unordered_set<std::string> missing;
  for (const auto& clip : controller_->clips) {
    std::vector<int> map;
    for (const auto& track : clip.tracks) {
      int i = bind(Bone(track.bone));
      if (i < 0 && missing.insert(track.bone).second)
        Log::Warning("Animator on " + gameObject->Path() + ": clip '" + clip.name + "' moves missing bone '" +
                     track.bone + "'");
      map.push_back(i);
    }
    trackBones_.push_back(std::move(map));
  }
  // IK bones too: each frame starts them from rest, so solved poses never pile up.
  for (const GoalState& g : goals_)
    if (g.endObject)
      for (Transform* t : {g.upper, g.mid, g.end}) bind(t);
}

void Animator::Pose() {
  static const AnimationClip kNoMotion;
  static const std::vector<int> kNoTracks;
  const AnimatorState& st = controller_->states[state_];
  const AnimationClip& clip = st.clipIndex >= 0 ? controller_->clips[st.clipIndex] : kNoMotion;
  const auto& map = st.clipIndex >= 0 ? trackBones_[st.clipIndex] : kNoTracks;
  double t = time_;
  t = clip.loop ? t - std::floor(t / clip.length) * clip.length : std::fmin(std::fmax(t, 0.0), clip.length);
  const float ct = static_cast<float>(t);
  const bool fading = IsInTransition();
  const float w = fading ? fadeElapsed_ / fadeDuration_ : 1;
  // Bones this clip leaves alone go back to rest, so IK and aiming never pile up.
  thread_local std::vector<Quaternion> rot;
  thread_local std::vector<Vector3> pos;
  rot.resize(bones_.size());
  pos.resize(bones_.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    rot[i] = bones_[i].restRotation;
    pos[i] = bones_[i].restPosition;
  }
  for (size_t k = 0; k < clip.tracks.size(); ++k) {
    int b = map[k];
    if (b < 0) continue;
    const BoneTrack& track = clip.tracks[k];
    if (track.channel == BoneTrack::Channel::Rotation)
      rot[b] = bones_[b].restRotation * SampleRotation(track, ct);
    else
      pos[b] = SamplePosition(track, ct);
  }
  for (size_t i = 0; i < bones_.size(); ++i) {
    BoneBinding& b = bones_[i];
    if (!b.object) continue;
    if (fading) {
      rot[i] = Quaternion::Slerp(b.rotation, rot[i], w);
      pos[i] = Vector3::Lerp(b.position, pos[i], w);
    } else {
      b.rotation = rot[i];
      b.position = pos[i];
    }
    // Untouched since our last write (no IK or aiming in between) and the same value: skip.
    if (!(rot[i] == b.wroteRotation && b.transform->LocalRotation() == b.storedRotation)) {
      b.transform->SetLocalRotation(rot[i]);
      b.wroteRotation = rot[i];
      b.storedRotation = b.transform->LocalRotation();
    }
    if (!(b.wrotePositionOnce && pos[i] == b.wrotePosition && b.transform->LocalPosition() == pos[i])) {
      b.transform->SetLocalPosition(pos[i]);
      b.wrotePosition = pos[i];
      b.wrotePositionOnce = true;
    }
  }
}

// ---- IK ------------------------------------------------------------------------------

void Animator::OnIK(std::function<void()> fn, const Component* owner) {
  IKHandler h{owner, owner ? owner->Token() : std::weak_ptr<char>(), std::move(fn)};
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
  bound_ = false;
}

void Animator::RunIK() {
  if (ikHandlers_.empty()) return;
  CallHandlers(ikHandlers_, "OnIK", [](IKHandler& h) { h.fn(); });
  for (GoalState& g : goals_) {
    if (!g.end || !g.endObject || !g.upper || !g.mid) continue;
    if (g.positionWeight > 0) {
      Vector3 target = Vector3::Lerp(g.end->Position(), g.position, g.positionWeight);
      SolveTwoBoneIK(*g.upper, *g.mid, *g.end, target);
    }
    if (g.rotationWeight > 0)
      g.end->SetRotation(Quaternion::Slerp(g.end->Rotation(), g.rotation, g.rotationWeight));
  }
}

Transform* Animator::Bone(std::string_view name) const {
  if (!gameObject || name.empty()) return nullptr;
  if (Transform* t = gameObject->transform.Find(name)) return t;
  // Depth first through the rig.
  std::vector<Transform*> stack(gameObject->transform.Children().rbegin(), gameObject->transform.Children().rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (t->gameObject->name == name) return t;
    const auto& kids = t->Children();
    stack.insert(stack.end(), kids.rbegin(), kids.rend());
  }
  return nullptr;
}

}  // namespace bl
