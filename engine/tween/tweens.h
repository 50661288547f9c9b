// Tweens: the module that owns and advances every tween and sequence.
//
// A tween drives one value (float, Vector3, Quaternion, Color) from its
// current value (read when it starts) to an end value over a duration,
// through a raw pointer, a getter/setter pair or a transform helper. A
// sequence is a timeline of tweens, nested sequences, waits and calls.
// Handles are small values; a handle to a finished or killed item is dead
// and every call on it does nothing.
//
// Slots live in pools that are reserved up front and grow when exceeded, so
// advancing costs no heap allocation; functions given to a tween are stored
// once, when it is made.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"

namespace bl {

class Component;
class Transform;
class Tweens;

// How a repeated tween plays its next round: from the start again, or
// backwards (and forwards again, and so on).
enum class Loop : uint8_t { Restart, BackAndForth };

// What every handle holds: the module, the slot and the slot's generation.
struct TweenRef {
  Tweens* module = nullptr;
  uint32_t index = 0;
  uint32_t generation = 0;
  bool sequence = false;
};

// Fluent settings and controls shared by tweens and sequences.
template <class Self>
class TweenHandle : public TweenRef {
 public:
  // Curve of the progress (for a sequence: of its whole timeline).
  Self& Curve(Ease ease);
  // Plays `count` rounds (-1: without end) with the given mode.
  Self& Repeat(int count, Loop mode = Loop::Restart);
  // String id for Tweens::Kill / IsRunning.
  Self& Id(std::string_view id);
  // Advance with unscaled time: goes on at time scale 0.
  Self& RealTime(bool real = true);
  // Seconds to wait before the first round starts.
  Self& After(float seconds);
  // Runs once the last round has ended (also when killed with completing).
  Self& WhenDone(std::function<void()> fn);
  // Runs after every advance that moved the value.
  Self& EachFrame(std::function<void()> fn);
  // Runs once the item is gone for any reason (done or killed).
  Self& WhenGone(std::function<void()> fn);
  // Ties the item to a scene object or component: once that is destroyed the
  // item is killed without touching its target or running its functions.
  Self& Bind(const Object* target);

  // Ends the item; with `complete` it jumps to its end first (pending calls
  // of a sequence run, WhenDone runs).
  void Kill(bool complete = false) const;
  void Pause() const;
  void Resume() const;
  bool Alive() const;
  bool Paused() const;
  // Seconds advanced so far (a top-level item's own clock).
  float Elapsed() const;
  const std::string& GetId() const;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenHandle<Tween> {
 public:
  // Starts from this value instead of the current one.
  Tween& From(float v);
  Tween& From(Vector3 v);
  Tween& From(Quaternion v);
  Tween& From(Color v);
  // The end value is an offset from the start (a rotation applied after it).
  Tween& Relative(bool relative = true);
};

// A timeline. Items added to it play by its clock (their own RealTime and
// Pause no longer count) and keep the settings they had when added; once it
// has started playing it takes no more items. Each round of a repeated
// sequence runs its calls again (going back and forth, on forward rounds).
// Completing a sequence plays its remaining rounds at once, calls included.
class Sequence : public TweenHandle<Sequence> {
 public:
  // Adds `item` after everything added so far.
  Sequence& Then(const TweenRef& item);
  // Adds `item` at the start time of the item added last, playing beside it.
  Sequence& With(const TweenRef& item);
  // Adds `item` at `seconds` on the timeline.
  Sequence& At(float seconds, const TweenRef& item);
  // Extends the timeline by an empty stretch.
  Sequence& Wait(float seconds);
  // Adds a call after everything added so far / at a time.
  Sequence& Call(std::function<void()> fn);
  Sequence& CallAt(float seconds, std::function<void()> fn);
  // Seconds of one round of the timeline.
  float Length() const;
};

class Tweens : public Module {
 public:
  Tweens();
  ~Tweens() override;

  // The current runtime's module; aborts with a clear message without one.
  static Tweens& Current();

  void OnStage(Stage stage) override;
  // One update: scaled items by `scaledDt`, real-time items by `realDt`.
  // Items made by a function during an update first move in the next one.
  void Advance(float scaledDt, float realDt);

  // Raw targets: the caller keeps them alive (or binds the tween).
  Tween To(float* target, float end, float duration);
  Tween To(Vector3* target, Vector3 end, float duration);
  Tween To(Quaternion* target, Quaternion end, float duration);
  Tween To(Color* target, Color end, float duration);
  // Any value behind a getter and a setter (field of view, alpha, volume...).
  template <class T>
  Tween Drive(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set,
              T end, float duration);
  // Transform helpers, bound to the transform's object.
  Tween Move(Transform& t, Vector3 end, float duration);
  Tween MoveLocal(Transform& t, Vector3 end, float duration);
  Tween Rotate(Transform& t, Quaternion end, float duration);
  Tween RotateLocal(Transform& t, Quaternion end, float duration);
  Tween Scale(Transform& t, Vector3 end, float duration);
  // An empty sequence to fill with Then / With / At / Wait / Call.
  Sequence NewSequence();

  // Top-level items with that id, newest first; returns how many were killed.
  int Kill(std::string_view id, bool complete = false);
  void KillAll(bool complete = false);
  // True while a top-level item with that id is alive (paused or not).
  bool IsRunning(std::string_view id) const;
  void PauseAll();
  void ResumeAll();

  // Slots kept ready; more are made (with one info line) when exceeded.
  void Reserve(int tweens, int sequences);
  int TweenCapacity() const { return static_cast<int>(tweens_.Size()); }
  int SequenceCapacity() const { return static_cast<int>(seqs_.Size()); }
  // Top-level items alive.
  int Count() const;
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
  void SetDefaultRealTime(bool real) { defaultRealTime_ = real; }

  // Plumbing for the handles.
  void SetEase(const TweenRef& r, Ease ease);
  void SetRepeat(const TweenRef& r, int count, Loop mode);
  void SetId(const TweenRef& r, std::string_view id);
  void SetRealTime(const TweenRef& r, bool real);
  void SetDelay(const TweenRef& r, float seconds);
  void SetDone(const TweenRef& r, std::function<void()> fn);
  void SetEachFrame(const TweenRef& r, std::function<void()> fn);
  void SetGone(const TweenRef& r, std::function<void()> fn);
  void SetBind(const TweenRef& r, const Object* target);
  void SetFrom(const TweenRef& r, int kind, const float* v);
  void SetRelative(const TweenRef& r, bool relative);
  void KillItem(const TweenRef& r, bool complete);
  void SetPaused(const TweenRef& r, bool paused);
  bool IsAlive(const TweenRef& r) const;
  bool IsPaused(const TweenRef& r) const;
  float ElapsedOf(const TweenRef& r) const;
  const std::string& IdOf(const TweenRef& r) const;
  void Insert(const TweenRef& seq, float at, const TweenRef& item, bool join);
  void AddWait(const TweenRef& seq, float seconds);
  void AddCall(const TweenRef& seq, float at, bool append, std::function<void()> fn);
  float LengthOf(const TweenRef& seq) const;

  enum Kind : uint8_t { kFloat, kVector3, kQuaternion, kColor };

 private:
  enum class Access : uint8_t { Pointer, Accessor, Position, LocalPosition, Rotation, LocalRotation, LocalScale };
  enum class Result : uint8_t { Running, Finished, Killed, TargetGone };
  static constexpr uint32_t kNone = 0xffffffffu;

  struct Binding {
    bool bound = false;
    std::weak_ptr<char> token;
    bool Gone() const { return bound && token.expired(); }
  };
  // What an advance never reads, kept apart so the slots it walks stay small.
  struct TweenCold {
    std::function<void(float*)> get;
    std::function<void(const float*)> set;
    std::function<void()> onDone, onEachFrame, onGone;
    std::string id;
    Component* owner = nullptr;  // the bound component: names the failing script in error lines
  };
  struct alignas(64) TweenSlot {
    uint32_t generation = 1;
    bool alive = false, paused = false, realTime = false, started = false, completed = false;
    bool hasEachFrame = false, hasFrom = false, relative = false;
    // While one of its functions runs a killed slot waits to be reused.
    bool pendingRelease = false;
    Kind kind = kFloat;
    Access access = Access::Pointer;
    Ease ease = Ease::Linear;
    Loop loopMode = Loop::Restart;
    int loops = 1;
    uint32_t parent = kNone;
    float elapsed = 0, duration = 0, invDuration = 0, delay = 0;
    int busy = 0;
    uint32_t self = 0;
    void* target = nullptr;
    float from[4] = {}, to[4] = {};
    Binding binding;
    TweenCold* cold = nullptr;
  };
  enum class EntryType : uint8_t { Tween, Sequence, Call };
  struct Entry {
    float start = 0, total = 0;
    EntryType type = EntryType::Call;
    bool fired = false;
    uint32_t index = 0, generation = 0;
    std::function<void()> fn;
  };
  struct SequenceSlot {
    uint32_t generation = 1;
    bool alive = false, paused = false, realTime = false, started = false, completed = false;
    Ease ease = Ease::Linear;
    Loop loopMode = Loop::Restart;
    int loops = 1, loopsDone = 0;
    uint32_t parent = kNone;
    float elapsed = 0, duration = 0, delay = 0, lastStart = 0;
    Binding binding;
    Component* owner = nullptr;
    int busy = 0;
    bool pendingRelease = false;
    uint32_t self = 0;
    std::vector<Entry> entries;
    std::function<void()> onDone, onEachFrame, onGone;
    std::string id;
  };
  // Slots in fixed chunks: a slot never moves, so a reference to it survives
  // functions that make new tweens.
  template <class T>
  class Pool {
   public:
    T& operator[](uint32_t i) { return chunks_[i >> kShift][i & kMask]; }
    const T& operator[](uint32_t i) const { return chunks_[i >> kShift][i & kMask]; }
    uint32_t Size() const { return size_; }
    void GrowTo(uint32_t n) {
      while (size_ < n) {
        if ((size_ >> kShift) >= chunks_.size()) chunks_.push_back(std::make_unique<T[]>(kChunk));
        ++size_;
      }
    }

   private:
    static constexpr uint32_t kShift = 6, kChunk = 1u << kShift, kMask = kChunk - 1;
    std::vector<std::unique_ptr<T[]>> chunks_;
    uint32_t size_ = 0;
  };
  struct LiveItem {
    uint32_t index, generation;
    bool sequence;
  };
  struct PendingCall {
    Component* owner;
    std::function<void()> fn;
  };

  Tween Make(Kind kind, Access access, void* target, const float* end, float duration);
  uint32_t TakeTweenSlot();
  uint32_t TakeSequenceSlot();
  TweenSlot* TweenAt(const TweenRef& r);
  const TweenSlot* TweenAt(const TweenRef& r) const;
  SequenceSlot* SequenceAt(const TweenRef& r);
  const SequenceSlot* SequenceAt(const TweenRef& r) const;
  bool IsTopLevel(const LiveItem& it) const;

  void AdvanceTween(uint32_t i, uint32_t gen, float scaledDt, float realDt);
  void AdvanceSequence(uint32_t i, uint32_t gen, float scaledDt, float realDt);
  Result DriveTween(uint32_t i, float local);
  Result DriveTimeline(uint32_t q, float local);
  Result DriveSequence(uint32_t q, float t);
  Result DriveEntry(uint32_t q, size_t k, float local);
  void ResetRound(uint32_t q);
  void StartTween(TweenSlot& s);
  // False when the target's getter or setter threw (logged).
  bool Read(TweenSlot& s, float* out);
  bool Write(TweenSlot& s, const float* v);
  bool Apply(TweenSlot& s, float eased);
  template <class F>
  bool CallAccessor(TweenSlot& s, const char* what, F&& call);
  float TweenTotal(const TweenSlot& s) const;
  float SequenceTotal(const SequenceSlot& s) const;
  // Run a stored function of a slot; false once the slot was killed meanwhile.
  bool FireTween(uint32_t i, uint32_t gen, std::function<void()>& fn);
  bool FireSequence(uint32_t q, uint32_t gen, std::function<void()>& fn);
  void Reserve(int tweens, int sequences, bool announce);
  void FreeTween(uint32_t i, bool runGone);
  void FreeSequence(uint32_t q, bool runGone);
  void ReleaseTween(uint32_t i);
  void ReleaseSequence(uint32_t q);
  bool ChildStarted(const Entry& e) const;
  void RunPendingGone();

  Pool<TweenSlot> tweens_;
  Pool<TweenCold> tweenCold_;
  Pool<SequenceSlot> seqs_;
  std::vector<uint32_t> freeTweens_, freeSeqs_;
  std::vector<LiveItem> live_;  // top-level items, oldest first
  bool liveDirty_ = false;      // some item of live_ died or moved into a sequence
  std::vector<PendingCall> pendingGone_;
  bool runningGone_ = false;
  Ease defaultEase_ = Ease::Linear;
  bool defaultRealTime_ = false;
};

// ---- template and inline parts ----------------------------------------------

namespace tween_detail {
inline void Pack(float v, float* o) { o[0] = v; }
inline void Pack(Vector3 v, float* o) { o[0] = v.x; o[1] = v.y; o[2] = v.z; }
inline void Pack(Quaternion v, float* o) { o[0] = v.x; o[1] = v.y; o[2] = v.z; o[3] = v.w; }
inline void Pack(Color v, float* o) { o[0] = v.r; o[1] = v.g; o[2] = v.b; o[3] = v.a; }
template <class T>
T Unpack(const float* i) {
  if constexpr (std::is_same_v<T, float>) return i[0];
  else if constexpr (std::is_same_v<T, Vector3>) return Vector3{i[0], i[1], i[2]};
  else if constexpr (std::is_same_v<T, Quaternion>) return Quaternion{i[0], i[1], i[2], i[3]};
  else return Color{i[0], i[1], i[2], i[3]};
}
template <class T>
constexpr Tweens::Kind KindOf() {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion> ||
                    std::is_same_v<T, Color>,
                "tweens drive float, Vector3, Quaternion or Color");
  if constexpr (std::is_same_v<T, float>) return Tweens::kFloat;
  else if constexpr (std::is_same_v<T, Vector3>) return Tweens::kVector3;
  else if constexpr (std::is_same_v<T, Quaternion>) return Tweens::kQuaternion;
  else return Tweens::kColor;
}
}  // namespace tween_detail

template <class Self>
Self& TweenHandle<Self>::Curve(Ease ease) { if (module) module->SetEase(*this, ease); return self(); }
template <class Self>
Self& TweenHandle<Self>::Repeat(int count, Loop mode) { if (module) module->SetRepeat(*this, count, mode); return self(); }
template <class Self>
Self& TweenHandle<Self>::Id(std::string_view id) { if (module) module->SetId(*this, id); return self(); }
template <class Self>
Self& TweenHandle<Self>::RealTime(bool real) { if (module) module->SetRealTime(*this, real); return self(); }
template <class Self>
Self& TweenHandle<Self>::After(float seconds) { if (module) module->SetDelay(*this, seconds); return self(); }
template <class Self>
Self& TweenHandle<Self>::WhenDone(std::function<void()> fn) { if (module) module->SetDone(*this, std::move(fn)); return self(); }
template <class Self>
Self& TweenHandle<Self>::EachFrame(std::function<void()> fn) { if (module) module->SetEachFrame(*this, std::move(fn)); return self(); }
template <class Self>
Self& TweenHandle<Self>::WhenGone(std::function<void()> fn) { if (module) module->SetGone(*this, std::move(fn)); return self(); }
template <class Self>
Self& TweenHandle<Self>::Bind(const Object* target) { if (module) module->SetBind(*this, target); return self(); }
template <class Self>
void TweenHandle<Self>::Kill(bool complete) const { if (module) module->KillItem(*this, complete); }
template <class Self>
void TweenHandle<Self>::Pause() const { if (module) module->SetPaused(*this, true); }
template <class Self>
void TweenHandle<Self>::Resume() const { if (module) module->SetPaused(*this, false); }
template <class Self>
bool TweenHandle<Self>::Alive() const { return module && module->IsAlive(*this); }
template <class Self>
bool TweenHandle<Self>::Paused() const { return module && module->IsPaused(*this); }
template <class Self>
float TweenHandle<Self>::Elapsed() const { return module ? module->ElapsedOf(*this) : 0.0f; }
template <class Self>
const std::string& TweenHandle<Self>::GetId() const {
  static const std::string none;
  return module ? module->IdOf(*this) : none;
}

template <class T>
Tween Tweens::Drive(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set,
                    T end, float duration) {
  float e[4] = {};
  tween_detail::Pack(end, e);
  Tween t = Make(tween_detail::KindOf<T>(), Access::Accessor, nullptr, e, duration);
  TweenSlot& s = tweens_[t.index];
  if (get) s.cold->get = [g = std::move(get)](float* out) { tween_detail::Pack(g(), out); };
  if (set) s.cold->set = [f = std::move(set)](const float* in) { f(tween_detail::Unpack<T>(in)); };
  return t;
}

inline Tween& Tween::From(float v) { float f[4] = {v, 0, 0, 0}; if (module) module->SetFrom(*this, Tweens::kFloat, f); return *this; }
inline Tween& Tween::From(Vector3 v) { float f[4] = {}; tween_detail::Pack(v, f); if (module) module->SetFrom(*this, Tweens::kVector3, f); return *this; }
inline Tween& Tween::From(Quaternion v) { float f[4] = {}; tween_detail::Pack(v, f); if (module) module->SetFrom(*this, Tweens::kQuaternion, f); return *this; }
inline Tween& Tween::From(Color v) { float f[4] = {}; tween_detail::Pack(v, f); if (module) module->SetFrom(*this, Tweens::kColor, f); return *this; }
inline Tween& Tween::Relative(bool relative) { if (module) module->SetRelative(*this, relative); return *this; }

inline Sequence& Sequence::Then(const TweenRef& item) { if (module) module->Insert(*this, -1, item, false); return *this; }
inline Sequence& Sequence::With(const TweenRef& item) { if (module) module->Insert(*this, -1, item, true); return *this; }
inline Sequence& Sequence::At(float seconds, const TweenRef& item) {
  if (module) module->Insert(*this, seconds < 0 ? 0 : seconds, item, false);
  return *this;
}
inline Sequence& Sequence::Wait(float seconds) { if (module) module->AddWait(*this, seconds); return *this; }
inline Sequence& Sequence::Call(std::function<void()> fn) { if (module) module->AddCall(*this, 0, true, std::move(fn)); return *this; }
inline Sequence& Sequence::CallAt(float seconds, std::function<void()> fn) {
  if (module) module->AddCall(*this, seconds, false, std::move(fn));
  return *this;
}
inline float Sequence::Length() const { return module ? module->LengthOf(*this) : 0.0f; }

}  // namespace bl
