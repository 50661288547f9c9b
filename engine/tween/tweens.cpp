/*
 * Moves values over time in the tween stage of each frame. Make and NewSequence take pooled slots
 * and list them in live_; Advance walks that list, moves each top-level clock and passes the time
 * to DriveTween or DriveSequence, which reaches nested items through DriveTimeline and DriveEntry.
 * Handles and entries name a slot by index and generation, so freeing the slot makes them stale.
 * Callbacks may kill or create tweens, so the code checks liveness after running one and empties a
 * slot only when none of its functions runs. Slot references are held across callbacks, so growing
 * a pool must not move its slots.
 */
#include "engine/tween/tweens.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace bl {
namespace {

// Total length of an endless item. Insert and KillItem set a finite round count before they ask
// for a total.
constexpr float kForever = std::numeric_limits<float>::infinity();

int Dims(Tweens::Kind k) { return k == Tweens::kFloat ? 1 : (k == Tweens::kVector3 ? 3 : 4); }

// Negative, NaN and infinite durations and delays count as none.
float CleanSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0f; }

// Runs a tween function as a callback of its owner: a failure is logged, the frame goes on.
void CallGuarded(Component* owner, const std::function<void()>& fn) {
  // With a runtime the call goes through it, under the owning component. Without one, exceptions
  // are caught right here, so a throwing callback cannot unwind through the drive functions and
  // leave a slot's busy count raised.
  if (Runtime::Exists()) {
    Runtime::Current().Call(owner, "Tween callback", fn);
    return;
  }
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween callback failed: ") + e.what());
  } catch (...) {
    Log::Error("Tween callback failed: unknown exception");
  }
}

}  // namespace

Tweens::Tweens() { Reserve(200, 50, false); }
Tweens::~Tweens() = default;

Tweens& Tweens::Current() {
  // Aborts instead of returning null, so callers can use the reference unchecked.
  Tweens* t = Runtime::Get<Tweens>();
  if (!t) {
    std::fprintf(stderr, "Tweens used without the tween module (add it with AddModule<bl::Tweens>())\n");
    std::abort();
  }
  return *t;
}

void Tweens::OnStage(Stage stage) {
  if (stage != Stage::Tween) return;
  const TimeState& t = Runtime::Current().time;
  Advance(t.deltaTime, t.unscaledDeltaTime);
}

// ---- pools --------------------------------------------------------------------

void Tweens::Reserve(int tweens, int sequences) { Reserve(tweens, sequences, false); }

// Grows the pools to at least the given sizes and never shrinks them; a count at or below the
// present size, or a negative one, changes nothing.
void Tweens::Reserve(int tweens, int sequences, bool announce) {
  uint32_t nt = tweens > 0 ? static_cast<uint32_t>(tweens) : 0;
  uint32_t ns = sequences > 0 ? static_cast<uint32_t>(sequences) : 0;
  if (nt > tweens_.Size()) {
    uint32_t old = tweens_.Size();
    tweens_.GrowTo(nt);
    tweenCold_.GrowTo(nt);
    for (uint32_t i = old; i < nt; ++i) {
      // The slot's own index and its cold half stay the same for good; ReleaseTween restores both
      // after wiping the slot.
      tweens_[i].self = i;
      tweens_[i].cold = &tweenCold_[i];
    }
    freeTweens_.reserve(nt);
    // Pushed from the top down, so pop_back hands out the lowest new index first: growing from 0
    // to 200 leaves slot 0 at the back.
    for (uint32_t i = nt; i-- > old;) freeTweens_.push_back(i);
    if (announce) Log::Info("Tweens: room for " + std::to_string(nt) + " tweens");
  }
  if (ns > seqs_.Size()) {
    uint32_t old = seqs_.Size();
    seqs_.GrowTo(ns);
    for (uint32_t q = old; q < ns; ++q) {
      seqs_[q].self = q;
      seqs_[q].entries.reserve(8);
    }
    freeSeqs_.reserve(ns);
    for (uint32_t q = ns; q-- > old;) freeSeqs_.push_back(q);
    if (announce) Log::Info("Tweens: room for " + std::to_string(ns) + " sequences");
  }
  live_.reserve(tweens_.Size() + seqs_.Size());
  pendingGone_.reserve(64);
}

uint32_t Tweens::TakeTweenSlot() {
  // Roughly doubles the pool: 200 slots become 408. The + 8 makes growth work from an empty pool,
  // and the 0 leaves the sequence pool alone.
  if (freeTweens_.empty()) Reserve(static_cast<int>(tweens_.Size() * 2 + 8), 0, true);
  uint32_t i = freeTweens_.back();
  freeTweens_.pop_back();
  return i;
}

uint32_t Tweens::TakeSequenceSlot() {
  if (freeSeqs_.empty()) Reserve(0, static_cast<int>(seqs_.Size() * 2 + 8), true);
  uint32_t q = freeSeqs_.back();
  freeSeqs_.pop_back();
  return q;
}

// Resolves a handle, or gives null if it belongs to another module, names a sequence or is stale.
// The setters go through here or SequenceAt, so calls on a finished tween quietly do nothing.
Tweens::TweenSlot* Tweens::TweenAt(const TweenRef& r) {
  if (r.module != this || r.sequence || r.index >= tweens_.Size()) return nullptr;
  TweenSlot& s = tweens_[r.index];
  return s.alive && s.generation == r.generation ? &s : nullptr;
}
const Tweens::TweenSlot* Tweens::TweenAt(const TweenRef& r) const {
  return const_cast<Tweens*>(this)->TweenAt(r);
}
Tweens::SequenceSlot* Tweens::SequenceAt(const TweenRef& r) {
  if (r.module != this || !r.sequence || r.index >= seqs_.Size()) return nullptr;
  SequenceSlot& s = seqs_[r.index];
  return s.alive && s.generation == r.generation ? &s : nullptr;
}
const Tweens::SequenceSlot* Tweens::SequenceAt(const TweenRef& r) const {
  return const_cast<Tweens*>(this)->SequenceAt(r);
}

// True for a live item that no sequence holds. An entry of live_ fails this after a free, a reuse
// of its slot or an Insert, and stays listed until Advance compacts the list.
bool Tweens::IsTopLevel(const LiveItem& it) const {
  if (it.sequence) {
    const SequenceSlot& s = seqs_[it.index];
    return s.alive && s.generation == it.generation && s.parent == kNone;
  }
  const TweenSlot& s = tweens_[it.index];
  return s.alive && s.generation == it.generation && s.parent == kNone;
}

// ---- making -------------------------------------------------------------------

Tween Tweens::Make(Kind kind, Access access, void* target, const float* end, float duration) {
  // Fields not set here rely on the defaults that ReleaseTween leaves. The start value is not read
  // yet: StartTween does that on the first drive past the delay, so a tween begins from the value
  // found at that time.
  uint32_t i = TakeTweenSlot();
  TweenSlot& s = tweens_[i];
  s.alive = true;
  s.kind = kind;
  s.access = access;
  s.target = target;
  s.ease = defaultEase_;
  s.realTime = defaultRealTime_;
  s.duration = CleanSeconds(duration);
  // With 0 in place of 1 / 0, the round count computed in AdvanceTween stays 0 for a zero-length
  // tween, which keeps it away from the division there.
  s.invDuration = s.duration > 0 ? 1 / s.duration : 0;
  // Copies the whole array, so `end` must point to four floats even for a single float value.
  std::memcpy(s.to, end, sizeof(s.to));
  live_.push_back({i, s.generation, false});
  Tween t;
  t.module = this;
  t.index = i;
  t.generation = s.generation;
  return t;
}

// The pointer is kept and written on each update. Nothing is bound here, so the float must outlive
// the tween, or Bind must name the object that holds it.
Tween Tweens::To(float* target, float end, float duration) {
  float e[4] = {end, 0, 0, 0};
  return Make(kFloat, Access::Pointer, target, e, duration);
}
Tween Tweens::To(Vector3* target, Vector3 end, float duration) {
  float e[4] = {};
  tween_detail::Pack(end, e);
  return Make(kVector3, Access::Pointer, target, e, duration);
}
Tween Tweens::To(Quaternion* target, Quaternion end, float duration) {
  float e[4] = {};
  tween_detail::Pack(end, e);
  return Make(kQuaternion, Access::Pointer, target, e, duration);
}
Tween Tweens::To(Color* target, Color end, float duration) {
  float e[4] = {};
  tween_detail::Pack(end, e);
  return Make(kColor, Access::Pointer, target, e, duration);
}

// The slot keeps `&t` as a raw pointer. The binding is what protects it: DriveTween tests it first
// and ends the tween before touching a destroyed transform.
Tween Tweens::Move(Transform& t, Vector3 end, float duration) {
  float e[4] = {};
  tween_detail::Pack(end, e);
  return Make(kVector3, Access::Position, &t, e, duration).Bind(t.gameObject);
}
Tween Tweens::MoveLocal(Transform& t, Vector3 end, float duration) {
  float e[4] = {};
  tween_detail::Pack(end, e);
  return Make(kVector3, Access::LocalPosition, &t, e, duration).Bind(t.gameObject);
}
Tween Tweens::Rotate(Transform& t, Quaternion end, float duration) {
  float e[4] = {};
  tween_detail::Pack(end, e);
  return Make(kQuaternion, Access::Rotation, &t, e, duration).Bind(t.gameObject);
}
Tween Tweens::RotateLocal(Transform& t, Quaternion end, float duration) {
  float e[4] = {};
  tween_detail::Pack(end, e);
  return Make(kQuaternion, Access::LocalRotation, &t, e, duration).Bind(t.gameObject);
}
Tween Tweens::Scale(Transform& t, Vector3 end, float duration) {
  float e[4] = {};
  tween_detail::Pack(end, e);
  return Make(kVector3, Access::LocalScale, &t, e, duration).Bind(t.gameObject);
}

Sequence Tweens::NewSequence() {
  uint32_t q = TakeSequenceSlot();
  SequenceSlot& s = seqs_[q];
  s.alive = true;
  // Sequences ignore defaultEase_: their ease bends the timeline itself, and the tweens inside
  // already carry their own.
  s.ease = Ease::Linear;
  s.realTime = defaultRealTime_;
  live_.push_back({q, s.generation, true});
  Sequence out;
  out.module = this;
  out.index = q;
  out.generation = s.generation;
  out.sequence = true;
  return out;
}

// ---- settings -----------------------------------------------------------------

void Tweens::SetEase(const TweenRef& r, Ease ease) {
  if (TweenSlot* s = TweenAt(r)) s->ease = ease;
  else if (SequenceSlot* q = SequenceAt(r)) q->ease = ease;
}

void Tweens::SetRepeat(const TweenRef& r, int count, Loop mode) {
  // Any negative count becomes -1 for endless and 0 is raised to 1, so loops is never 0 and loops
  // - 1 is a valid index of the last round.
  int loops = count < 0 ? -1 : (count == 0 ? 1 : count);
  if (TweenSlot* s = TweenAt(r)) {
    s->loops = loops;
    s->loopMode = mode;
  } else if (SequenceSlot* q = SequenceAt(r)) {
    q->loops = loops;
    q->loopMode = mode;
  }
}

void Tweens::SetId(const TweenRef& r, std::string_view id) {
  if (TweenSlot* s = TweenAt(r)) s->cold->id.assign(id);
  else if (SequenceSlot* q = SequenceAt(r)) q->id.assign(id);
}

void Tweens::SetRealTime(const TweenRef& r, bool real) {
  if (TweenSlot* s = TweenAt(r)) s->realTime = real;
  else if (SequenceSlot* q = SequenceAt(r)) q->realTime = real;
}

void Tweens::SetDelay(const TweenRef& r, float seconds) {
  if (TweenSlot* s = TweenAt(r)) s->delay = CleanSeconds(seconds);
  else if (SequenceSlot* q = SequenceAt(r)) q->delay = CleanSeconds(seconds);
}

void Tweens::SetDone(const TweenRef& r, std::function<void()> fn) {
  if (TweenSlot* s = TweenAt(r)) s->cold->onDone = std::move(fn);
  else if (SequenceSlot* q = SequenceAt(r)) q->onDone = std::move(fn);
}

void Tweens::SetEachFrame(const TweenRef& r, std::function<void()> fn) {
  if (TweenSlot* s = TweenAt(r)) {
    // Kept in the slot itself so that DriveTween need not read the cold half on each frame just to
    // find no function.
    s->hasEachFrame = static_cast<bool>(fn);
    s->cold->onEachFrame = std::move(fn);
  } else if (SequenceSlot* q = SequenceAt(r)) {
    q->onEachFrame = std::move(fn);
  }
}

void Tweens::SetGone(const TweenRef& r, std::function<void()> fn) {
  if (TweenSlot* s = TweenAt(r)) s->cold->onGone = std::move(fn);
  else if (SequenceSlot* q = SequenceAt(r)) q->onGone = std::move(fn);
}

// Ties the item's life to `target` through its token; null clears the binding. A target that is
// itself a component also becomes the owner its callbacks run under; otherwise the owner is null.
void Tweens::SetBind(const TweenRef& r, const Object* target) {
  Binding b;
  Component* owner = nullptr;
  if (target) {
    b.bound = true;
    b.token = target->Token();
    owner = dynamic_cast<Component*>(const_cast<Object*>(target));
  }
  if (TweenSlot* s = TweenAt(r)) {
    s->binding = std::move(b);
    s->cold->owner = owner;
  } else if (SequenceSlot* q = SequenceAt(r)) {
    q->binding = std::move(b);
    q->owner = owner;
  }
}

void Tweens::SetFrom(const TweenRef& r, int kind, const float* v) {
  TweenSlot* s = TweenAt(r);
  if (!s) return;
  if (s->kind != kind) {
    Log::Warning("Tweens: a start value of another kind than the tween's value was ignored");
    return;
  }
  std::memcpy(s->from, v, sizeof(s->from));
  s->hasFrom = true;
}

void Tweens::SetRelative(const TweenRef& r, bool relative) {
  // Only marks the tween; StartTween turns the offset into an end value once the start is known,
  // so the mark has no effect after that.
  if (TweenSlot* s = TweenAt(r)) s->relative = relative;
}

// ---- queries and control ---------------------------------------------------------

bool Tweens::IsAlive(const TweenRef& r) const { return TweenAt(r) || SequenceAt(r); }

bool Tweens::IsPaused(const TweenRef& r) const {
  if (const TweenSlot* s = TweenAt(r)) return s->paused;
  if (const SequenceSlot* q = SequenceAt(r)) return q->paused;
  return false;
}

// Time on the item's own clock, delay included. Endless items have pairs of rounds taken off it,
// and an item inside a sequence gets its time from the parent, so its own clock stands still.
float Tweens::ElapsedOf(const TweenRef& r) const {
  if (const TweenSlot* s = TweenAt(r)) return s->elapsed;
  if (const SequenceSlot* q = SequenceAt(r)) return q->elapsed;
  return 0;
}

// The reference points into the slot, so it is good only until the item is freed or given another
// id.
const std::string& Tweens::IdOf(const TweenRef& r) const {
  static const std::string none;
  if (const TweenSlot* s = TweenAt(r)) return s->cold->id;
  if (const SequenceSlot* q = SequenceAt(r)) return q->id;
  return none;
}

// One round of the timeline, without delay or repeats; a tween's handle gives 0.
float Tweens::LengthOf(const TweenRef& r) const {
  const SequenceSlot* q = SequenceAt(r);
  return q ? q->duration : 0.0f;
}

// The flag is read where top-level clocks advance, so pausing an item inside a sequence does not
// hold it still; the outermost sequence has to be paused.
void Tweens::SetPaused(const TweenRef& r, bool paused) {
  if (TweenSlot* s = TweenAt(r)) s->paused = paused;
  else if (SequenceSlot* q = SequenceAt(r)) q->paused = paused;
}

// With `complete` the item is first driven to its last moment, which applies the final value and
// runs its each-frame and done functions. Those may kill it themselves, so the handle is resolved
// again before the free. Gone functions come last, when the handle is already stale.
void Tweens::KillItem(const TweenRef& r, bool complete) {
  if (TweenSlot* s = TweenAt(r)) {
    if (complete) {
      // An endless tween completes its current round.
      if (s->loops < 0) s->loops = 1;
      DriveTween(r.index, TweenTotal(*s));
    }
    if (TweenAt(r)) FreeTween(r.index, true);
  } else if (SequenceSlot* q = SequenceAt(r)) {
    if (complete) {
      // Ending the round in progress means one more than those finished: with 3 done, loops
      // becomes 4 and the total is the delay plus 4 durations.
      if (q->loops < 0) q->loops = q->loopsDone + 1;
      DriveSequence(r.index, SequenceTotal(*q));
    }
    if (SequenceAt(r)) FreeSequence(r.index, true);
  }
  RunPendingGone();
}

int Tweens::Kill(std::string_view id, bool complete) {
  int killed = 0;
  // Walking down from the old end keeps the remaining indices valid while callbacks append to
  // live_, and items they create are not visited.
  for (size_t k = live_.size(); k-- > 0;) {
    LiveItem it = live_[k];
    if (!IsTopLevel(it)) continue;
    const std::string& own = it.sequence ? seqs_[it.index].id : tweens_[it.index].cold->id;
    if (own != id) continue;
    KillItem({this, it.index, it.generation, it.sequence}, complete);
    ++killed;
  }
  return killed;
}

void Tweens::KillAll(bool complete) {
  for (size_t k = live_.size(); k-- > 0;) {
    LiveItem it = live_[k];
    if (IsTopLevel(it)) KillItem({this, it.index, it.generation, it.sequence}, complete);
  }
}

bool Tweens::IsRunning(std::string_view id) const {
  for (const LiveItem& it : live_) {
    if (!IsTopLevel(it)) continue;
    const std::string& own = it.sequence ? seqs_[it.index].id : tweens_[it.index].cold->id;
    if (own == id) return true;
  }
  return false;
}

void Tweens::PauseAll() {
  for (const LiveItem& it : live_)
    if (IsTopLevel(it)) (it.sequence ? seqs_[it.index].paused : tweens_[it.index].paused) = true;
}

void Tweens::ResumeAll() {
  for (const LiveItem& it : live_)
    if (IsTopLevel(it)) (it.sequence ? seqs_[it.index].paused : tweens_[it.index].paused) = false;
}

int Tweens::Count() const {
  int n = 0;
  for (const LiveItem& it : live_) n += IsTopLevel(it) ? 1 : 0;
  return n;
}

// ---- sequences: building ------------------------------------------------------------

void Tweens::Insert(const TweenRef& seq, float at, const TweenRef& item, bool join) {
  // Once `started` is set the insert is refused, which also keeps `entries` from reallocating
  // while DriveTimeline holds references into it.
  SequenceSlot* s = SequenceAt(seq);
  if (!s) return;
  if (s->started) {
    Log::Warning("Tweens: a sequence that has started playing takes no more items");
    return;
  }
  float total = 0;
  if (TweenSlot* t = TweenAt(item)) {
    if (t->parent != kNone || t->started) {
      Log::Warning("Tweens: a tween that plays already (or sits in a sequence) cannot be added to a sequence");
      return;
    }
    // An endless item has an infinite total, which would push the end of the sequence out to
    // infinity.
    if (t->loops < 0) {
      Log::Warning("Tweens: an endless tween inside a sequence plays one round");
      t->loops = 1;
    }
    // From here the parent's clock drives the tween. Its live_ entry is skipped at once, as it is
    // no longer top-level, and is dropped at the next compaction.
    t->parent = seq.index;
    liveDirty_ = true;
    total = TweenTotal(*t);
  } else if (SequenceSlot* c = SequenceAt(item)) {
    bool cycle = item.index == seq.index;
    // Walks up from the receiving sequence. If the item were one of its ancestors, the nesting
    // would close into a loop and DriveSequence would recurse without end.
    for (uint32_t p = s->parent; p != kNone && !cycle; p = seqs_[p].parent) cycle = p == item.index;
    if (cycle || c->parent != kNone || c->started) {
      Log::Warning("Tweens: a sequence cannot be added to itself, twice, or once it plays");
      return;
    }
    if (c->loops < 0) {
      Log::Warning("Tweens: an endless sequence inside a sequence plays one round");
      c->loops = 1;
    }
    c->parent = seq.index;
    liveDirty_ = true;
    total = SequenceTotal(*c);
  } else {
    return;
  }
  // `join` takes the last item's start, a negative `at` appends, and any other `at` is the time
  // itself. Appending 0.3 s, joining 0.5 s and appending again gives starts 0, 0 and 0.5, because
  // the duration is the latest end, not the sum.
  float start = join ? s->lastStart : (at < 0 ? s->duration : CleanSeconds(at));
  Entry e;
  e.start = start;
  // Fixed at this moment: DriveEntry clamps to it, so a delay or repeat count changed after the
  // insert does not move the item's end.
  e.total = total;
  e.type = item.sequence ? EntryType::Sequence : EntryType::Tween;
  e.index = item.index;
  e.generation = item.generation;
  s->entries.push_back(std::move(e));
  s->lastStart = start;
  if (start + total > s->duration) s->duration = start + total;
}

void Tweens::AddWait(const TweenRef& seq, float seconds) {
  SequenceSlot* s = SequenceAt(seq);
  if (!s) return;
  if (s->started) {
    Log::Warning("Tweens: a sequence that has started playing takes no more items");
    return;
  }
  // Only the end moves. lastStart stays, so an item joined after a wait still starts beside the
  // last tween or sequence.
  s->duration += CleanSeconds(seconds);
}

void Tweens::AddCall(const TweenRef& seq, float at, bool append, std::function<void()> fn) {
  SequenceSlot* s = SequenceAt(seq);
  if (!s || !fn) return;
  if (s->started) {
    Log::Warning("Tweens: a sequence that has started playing takes no more items");
    return;
  }
  Entry e;
  e.start = append ? s->duration : CleanSeconds(at);
  e.type = EntryType::Call;
  e.fn = std::move(fn);
  // A call takes no time, but one placed past the end has to extend the timeline, or the clock
  // would never reach it.
  if (e.start > s->duration) s->duration = e.start;
  s->entries.push_back(std::move(e));
}

// ---- advancing ----------------------------------------------------------------------

void Tweens::Advance(float scaledDt, float realDt) {
  // Items made during this update wait for the next one.
  const size_t n = live_.size();
  for (size_t k = 0; k < n; ++k) {
    // A copy, because a callback may append to live_ and move its storage.
    const LiveItem it = live_[k];
    if (k + 4 < n && !live_[k + 4].sequence) {
      // A slot spans two cache lines: fetch a few ahead.
      const TweenSlot* ahead = &tweens_[live_[k + 4].index];
      __builtin_prefetch(ahead);
      __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
    }
    if (it.sequence) AdvanceSequence(it.index, it.generation, scaledDt, realDt);
    else AdvanceTween(it.index, it.generation, scaledDt, realDt);
    // Runs between items, when this walk is not driving a slot, so a gone function can make or
    // kill tweens without disturbing one in progress.
    if (!pendingGone_.empty()) RunPendingGone();
  }
  if (liveDirty_) {
    liveDirty_ = false;
    // Compacts in place and keeps the order. It waits until the walk is over, because removing
    // entries earlier would shift the others under the index k.
    size_t w = 0;
    for (size_t k = 0; k < live_.size(); ++k)
      if (IsTopLevel(live_[k])) live_[w++] = live_[k];
    live_.resize(w);
  }
}

void Tweens::AdvanceTween(uint32_t i, uint32_t gen, float scaledDt, float realDt) {
  TweenSlot& s = tweens_[i];
  if (!s.alive || s.generation != gen || s.parent != kNone || s.paused) return;
  s.elapsed += s.realTime ? realDt : scaledDt;
  // With a 0.5 s round, no delay and elapsed at 1.3, 2.6 rounds have passed: `two` is 1,
  // floor(1.3) takes off 1 and 0.3 remains, again 0.6 into an even round. A small clock keeps its
  // float precision.
  if (s.loops < 0 && (s.elapsed - s.delay) * s.invDuration >= 2) {
    // Keep an endless clock small (an even count of rounds keeps the direction).
    float two = 2 * s.duration;
    s.elapsed -= two * std::floor((s.elapsed - s.delay) / two);
  }
  Result r = DriveTween(i, s.elapsed);
  if (r == Result::Finished || r == Result::TargetGone) {
    if (s.alive && s.generation == gen) FreeTween(i, true);
  }
}

void Tweens::AdvanceSequence(uint32_t q, uint32_t gen, float scaledDt, float realDt) {
  SequenceSlot& s = seqs_[q];
  if (!s.alive || s.generation != gen || s.parent != kNone || s.paused) return;
  s.elapsed += s.realTime ? realDt : scaledDt;
  // Clock and round count must shrink together, as DriveSequence compares them. Taking off two
  // rounds keeps the back-and-forth direction.
  if (s.loops < 0 && s.duration > 0 && s.loopsDone >= 2) {
    s.elapsed -= 2 * s.duration;
    s.loopsDone -= 2;
  }
  Result r = DriveSequence(q, s.elapsed);
  if (r == Result::Finished || r == Result::TargetGone) {
    if (s.alive && s.generation == gen) FreeSequence(q, true);
  }
}

float Tweens::TweenTotal(const TweenSlot& s) const {
  return s.delay + (s.loops < 0 ? kForever : s.duration * static_cast<float>(s.loops));
}

float Tweens::SequenceTotal(const SequenceSlot& s) const {
  return s.delay + (s.loops < 0 ? kForever : s.duration * static_cast<float>(s.loops));
}

Tweens::Result Tweens::DriveTween(uint32_t i, float local) {
  // Puts the tween where it belongs at `local` on its own clock, delay included. Once started, the
  // value follows from `local` and not from the previous frame, so a sequence can drive it
  // forwards or backwards.
  TweenSlot& s = tweens_[i];
  if (s.binding.Gone()) return Result::TargetGone;
  // The common case first: a playing tween in the middle of a round.
  if (s.started && s.duration > 0 && local >= s.delay) {
    const float rounds = (local - s.delay) * s.invDuration;
    // Only a round still in progress passes, so this path never has to start the tween or run its
    // done function.
    if (s.loops < 0 || rounds < static_cast<float>(s.loops)) {
      const int round = static_cast<int>(rounds);  // rounds >= 0: truncation is floor
      float frac = rounds - static_cast<float>(round);
      if (s.loopMode == Loop::BackAndForth && (round & 1)) frac = 1 - frac;
      const float e = s.ease == Ease::Linear ? frac : Eased(s.ease, frac);
      if (s.kind == kFloat && s.access == Access::Pointer) {
        *static_cast<float*>(s.target) = s.from[0] + (s.to[0] - s.from[0]) * e;
      } else if (!Apply(s, e)) {
        return Result::TargetGone;
      }
      if (s.hasEachFrame && s.alive && !FireTween(i, s.generation, s.cold->onEachFrame)) return Result::Killed;
      return s.alive ? Result::Running : Result::Killed;
    }
  }
  // Saved because the getter, setter or callbacks may free this tween, and another may then take
  // the slot.
  const uint32_t gen = s.generation;
  if (local < s.delay) {
    if (!s.started) return Result::Running;
    local = s.delay;  // rewound by a sequence to before this tween
  }
  if (!s.started) {
    StartTween(s);
    if (!s.alive || s.generation != gen) return Result::Killed;
    if (!s.started) return Result::TargetGone;  // its getter failed
  }
  const float p = local - s.delay;
  bool finished = false;
  int round = 0;
  float frac = 1;
  if (s.duration <= 0) {
    // Without a length, the first drive goes straight to the end of the last round; an endless one
    // never finishes and applies the same value on each drive.
    finished = s.loops >= 0;
    round = s.loops > 0 ? s.loops - 1 : 0;
  } else if (s.loops >= 0 && p >= s.duration * static_cast<float>(s.loops)) {
    finished = true;
    // The last round decides where the value rests: two back-and-forth rounds give round 1, which
    // is odd, so frac turns from 1 to 0 and the value ends at its start.
    round = s.loops - 1;
  } else {
    float rounds = p / s.duration;
    float whole = std::floor(rounds);
    round = static_cast<int>(whole);
    frac = rounds - whole;
  }
  if (s.loopMode == Loop::BackAndForth && (round & 1)) frac = 1 - frac;
  if (!Apply(s, s.ease == Ease::Linear ? frac : Eased(s.ease, frac))) return Result::TargetGone;
  if (!s.alive || s.generation != gen) return Result::Killed;
  if (s.hasEachFrame && !FireTween(i, gen, s.cold->onEachFrame)) return Result::Killed;
  // Allows one done call per pass; ResetRound clears the flag when a parent sequence opens a new
  // round.
  if (finished && !s.completed) {
    s.completed = true;
    if (s.cold->onDone && !FireTween(i, gen, s.cold->onDone)) return Result::Killed;
  }
  return finished ? Result::Finished : Result::Running;
}

void Tweens::StartTween(TweenSlot& s) {
  // ResetRound leaves `started` set, so later rounds of a sequence replay from this same start
  // value instead of reading it anew.
  if (!s.hasFrom) {
    if (s.access == Access::Accessor && !s.cold->get) {
      std::memcpy(s.from, s.to, sizeof(s.from));  // nothing to read: stand at the end value
    } else if (!Read(s, s.from)) {
      return;
    }
  }
  // A start of 3 and an offset of 2 store 5 as the end. Rotations multiply instead, and the
  // product is normalized to stay a unit quaternion.
  if (s.relative) {
    if (s.kind == kQuaternion) {
      Quaternion r = Quaternion{s.from[0], s.from[1], s.from[2], s.from[3]} *
                     Quaternion{s.to[0], s.to[1], s.to[2], s.to[3]};
      tween_detail::Pack(r.Normalized(), s.to);
    } else {
      for (int k = 0; k < Dims(s.kind); ++k) s.to[k] += s.from[k];
    }
  }
  s.started = true;
}

// Runs a getter or setter of the target; a failure is logged and ends the tween.
template <class F>
bool Tweens::CallAccessor(TweenSlot& s, const char* what, F&& call) {
  bool ok = true;
  // While busy is raised, ReleaseTween cannot destroy the function that is running. If the call
  // kills its own tween, the release happens below, after it has returned.
  ++s.busy;
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween ") + what + " failed: " + e.what());
    ok = false;
  } catch (...) {
    Log::Error(std::string("Tween ") + what + " failed: unknown exception");
    ok = false;
  }
  if (--s.busy == 0 && s.pendingRelease) ReleaseTween(s.self);
  return ok;
}

bool Tweens::Read(TweenSlot& s, float* out) {
  switch (s.access) {
    case Access::Pointer:
      // Copies raw floats, so the pointed-to type must hold its components as consecutive floats
      // in the order Pack writes them.
      std::memcpy(out, s.target, sizeof(float) * Dims(s.kind));
      return true;
    case Access::Accessor:
      return CallAccessor(s, "getter", [&] { s.cold->get(out); });
    default:
      break;
  }
  const Transform* t = static_cast<const Transform*>(s.target);
  switch (s.access) {
    case Access::Position: tween_detail::Pack(t->Position(), out); break;
    case Access::LocalPosition: tween_detail::Pack(t->LocalPosition(), out); break;
    case Access::Rotation: tween_detail::Pack(t->Rotation(), out); break;
    case Access::LocalRotation: tween_detail::Pack(t->LocalRotation(), out); break;
    case Access::LocalScale: tween_detail::Pack(t->LocalScale(), out); break;
    default: break;
  }
  return true;
}

bool Tweens::Write(TweenSlot& s, const float* v) {
  switch (s.access) {
    case Access::Pointer:
      std::memcpy(s.target, v, sizeof(float) * Dims(s.kind));
      return true;
    case Access::Accessor:
      // A missing setter counts as success: the tween still runs its time and its callbacks.
      return !s.cold->set || CallAccessor(s, "setter", [&] { s.cold->set(v); });
    default:
      break;
  }
  Transform* t = static_cast<Transform*>(s.target);
  switch (s.access) {
    case Access::Position: t->SetPosition(tween_detail::Unpack<Vector3>(v)); break;
    case Access::LocalPosition: t->SetLocalPosition(tween_detail::Unpack<Vector3>(v)); break;
    case Access::Rotation: t->SetRotation(tween_detail::Unpack<Quaternion>(v)); break;
    case Access::LocalRotation: t->SetLocalRotation(tween_detail::Unpack<Quaternion>(v)); break;
    case Access::LocalScale: t->SetLocalScale(tween_detail::Unpack<Vector3>(v)); break;
    default: break;
  }
  return true;
}

bool Tweens::Apply(TweenSlot& s, float e) {
  // Blends start and end at `e`, which back and elastic curves push outside 0..1: from 2 to 10 at
  // 1.1 gives 10.8. For the same reason the rotation below uses the unclamped slerp.
  if (s.kind == kFloat && s.access == Access::Pointer) {
    *static_cast<float*>(s.target) = s.from[0] + (s.to[0] - s.from[0]) * e;
    return true;
  }
  float v[4];
  if (s.kind == kQuaternion) {
    // Slerp takes the shorter way round.
    Quaternion r = Quaternion::SlerpUnclamped(tween_detail::Unpack<Quaternion>(s.from),
                                              tween_detail::Unpack<Quaternion>(s.to), e);
    tween_detail::Pack(r, v);
  } else {
    for (int k = 0; k < 4; ++k) v[k] = s.from[k] + (s.to[k] - s.from[k]) * e;
  }
  return Write(s, v);
}

// Plays a sequence at time `t` of its own clock (delay and rounds included).
Tweens::Result Tweens::DriveSequence(uint32_t q, float t) {
  SequenceSlot& s = seqs_[q];
  const uint32_t gen = s.generation;
  // Testing alive is not enough: a callback can free this sequence and start another in the same
  // slot, so the generation is compared too.
  auto gone = [&] { return !s.alive || s.generation != gen; };
  if (s.binding.Gone()) return Result::TargetGone;
  if (t < s.delay) {
    if (!s.started) return Result::Running;
    t = s.delay;
  }
  // Set before anything is driven, which closes the sequence to Insert, AddWait and AddCall during
  // its own callbacks.
  s.started = true;
  const float p = t - s.delay, d = s.duration;
  bool finished = false;
  if (d <= 0) {
    // A timeline of calls only: each update plays one round (all of them when counted).
    int rounds = s.loops < 0 ? 1 : s.loops - s.loopsDone;
    for (int r = 0; r < rounds; ++r) {
      Result res = DriveTimeline(q, 0);
      if (res == Result::Killed || res == Result::TargetGone) return res;
      if (gone()) return Result::Killed;
      ++s.loopsDone;
      // There is no reset after the last counted round, so its calls stay marked as fired.
      if (s.loops < 0 || s.loopsDone < s.loops) ResetRound(q);
    }
    finished = s.loops >= 0;
  } else {
    int round;
    float local;
    if (s.loops >= 0 && p >= d * static_cast<float>(s.loops)) {
      finished = true;
      round = s.loops - 1;
      local = d;
    } else {
      // With a 2 s timeline and p = 5, whole is 2 and local is 1: one second into the third round.
      float whole = std::floor(p / d);
      round = static_cast<int>(whole);
      local = p - whole * d;
    }
    const bool backAndForth = s.loopMode == Loop::BackAndForth;
    // A long frame may jump over rounds. Each is still driven to its end, so its calls are not
    // lost: with round 2 and loopsDone 0 this runs twice.
    while (s.loopsDone < round) {
      // Close the round that was playing, then open the next.
      float end = backAndForth && (s.loopsDone & 1) ? 0 : d;
      Result res = DriveTimeline(q, s.ease == Ease::Linear ? end : Eased(s.ease, end / d) * d);
      if (res == Result::Killed || res == Result::TargetGone) return res;
      if (gone()) return Result::Killed;
      ++s.loopsDone;
      if (!(backAndForth && (s.loopsDone & 1))) ResetRound(q);  // calls fire on forward rounds only
    }
    // Odd rounds play the timeline from its end towards 0. Mirroring before the ease makes the way
    // back retrace the eased way out.
    if (backAndForth && (round & 1)) local = d - local;
    if (s.ease != Ease::Linear) local = Eased(s.ease, local / d) * d;
    Result res = DriveTimeline(q, local);
    if (res == Result::Killed || res == Result::TargetGone) return res;
    if (gone()) return Result::Killed;
  }
  if (s.onEachFrame && !FireSequence(q, gen, s.onEachFrame)) return Result::Killed;
  if (finished && !s.completed) {
    s.completed = true;
    if (s.onDone && !FireSequence(q, gen, s.onDone)) return Result::Killed;
  }
  return finished ? Result::Finished : Result::Running;
}

// Lets DriveTimeline leave items alone that have not played yet; driving one would make it read
// its start value too early.
bool Tweens::ChildStarted(const Entry& e) const {
  if (e.type == EntryType::Tween) {
    const TweenSlot& c = tweens_[e.index];
    return c.alive && c.generation == e.generation && c.started;
  }
  if (e.type == EntryType::Sequence) {
    const SequenceSlot& c = seqs_[e.index];
    return c.alive && c.generation == e.generation && c.started;
  }
  return false;
}

// Puts every item of one round of the timeline where it is at `local`.
Tweens::Result Tweens::DriveTimeline(uint32_t q, float local) {
  SequenceSlot& s = seqs_[q];
  const uint32_t gen = s.generation;
  const size_t n = s.entries.size();
  // Items that lie after `local` but have played (a new round, or going
  // back): back to their start, latest first, so earlier items win.
  for (size_t k = n; k-- > 0;) {
    // If A moves x from 0 to 1 in the first second and B from 1 to 2 in the next, a new round at
    // 0.5 first puts B back, writing 1, and then the forward pass lets A write 0.5.
    const Entry& e = s.entries[k];
    if (e.start <= local || e.type == EntryType::Call || !ChildStarted(e)) continue;
    Result r = DriveEntry(q, k, 0);
    if (r != Result::Running) return r;
  }
  for (size_t k = 0; k < n; ++k) {
    Entry& e = s.entries[k];
    if (e.start > local) continue;
    if (e.type == EntryType::Call) {
      if (e.fired) continue;
      // Marked before it runs, so the call cannot fire twice if it causes this sequence to be
      // driven again.
      e.fired = true;
      if (!FireSequence(q, gen, e.fn)) return Result::Killed;
      continue;
    }
    Result r = DriveEntry(q, k, local - e.start);
    if (r != Result::Running) return r;
  }
  return Result::Running;
}

// Running while sequence `q` plays on; Killed or TargetGone stop it.
Tweens::Result Tweens::DriveEntry(uint32_t q, size_t k, float local) {
  SequenceSlot& s = seqs_[q];
  const uint32_t gen = s.generation;
  const Entry& e = s.entries[k];
  // Copied out because a child's callback may kill this sequence, and ReleaseSequence then clears
  // the entries that `e` points into.
  const uint32_t child = e.index, childGen = e.generation;
  const float total = e.total;
  const bool isTween = e.type == EntryType::Tween;
  Result r = Result::Running;
  if (isTween) {
    TweenSlot& c = tweens_[child];
    if (!c.alive || c.generation != childGen) return Result::Running;  // killed on its own
    // A finished item is left alone, so it neither repeats its done function nor overwrites what
    // other items write to the same target.
    if (c.completed && local >= total) return Result::Running;
    // Clamping to the total lands the tween on its final value even when a frame jumps over its
    // end.
    r = DriveTween(child, local < total ? local : total);
  } else {
    SequenceSlot& c = seqs_[child];
    if (!c.alive || c.generation != childGen) return Result::Running;
    if (c.completed && local >= total) return Result::Running;
    r = DriveSequence(child, local < total ? local : total);
  }
  // A lost target ends the whole sequence. A killed child does not; what counts then is whether
  // this sequence itself is still alive.
  if (r == Result::TargetGone) return r;
  if (!s.alive || s.generation != gen) return Result::Killed;
  return Result::Running;
}

// Lets calls fire and done functions run again in the next round, down through nested sequences.
// Items killed on their own are passed over by their generation.
void Tweens::ResetRound(uint32_t q) {
  SequenceSlot& s = seqs_[q];
  for (Entry& e : s.entries) {
    e.fired = false;
    if (e.type == EntryType::Tween) {
      TweenSlot& c = tweens_[e.index];
      if (c.alive && c.generation == e.generation) c.completed = false;
    } else if (e.type == EntryType::Sequence) {
      SequenceSlot& c = seqs_[e.index];
      if (c.alive && c.generation == e.generation) {
        c.completed = false;
        c.loopsDone = 0;
        ResetRound(e.index);
      }
    }
  }
}

// ---- callbacks and freeing --------------------------------------------------------------

bool Tweens::FireTween(uint32_t i, uint32_t gen, std::function<void()>& fn) {
  TweenSlot& s = tweens_[i];
  if (s.binding.Gone()) return true;  // its target is gone: the next drive kills it
  // While busy is above 0 a free only sets pendingRelease, because wiping the slot would destroy
  // `fn` in mid-call. It is a count, not a flag, since calls on one slot can nest.
  ++s.busy;
  CallGuarded(s.cold->owner, fn);
  if (--s.busy == 0 && s.pendingRelease) ReleaseTween(i);
  return s.alive && s.generation == gen;
}

bool Tweens::FireSequence(uint32_t q, uint32_t gen, std::function<void()>& fn) {
  SequenceSlot& s = seqs_[q];
  if (s.binding.Gone()) return true;
  ++s.busy;
  CallGuarded(s.owner, fn);
  if (--s.busy == 0 && s.pendingRelease) ReleaseSequence(q);
  return s.alive && s.generation == gen;
}

void Tweens::FreeTween(uint32_t i, bool runGone) {
  TweenSlot& s = tweens_[i];
  if (!s.alive) return;
  // Moved out first, because releasing the slot wipes its functions. It is queued rather than run,
  // so user code does not run in the middle of a free; if the bound object is gone, the function
  // is dropped.
  if (runGone && s.cold->onGone && !s.binding.Gone())
    pendingGone_.push_back({s.cold->owner, std::move(s.cold->onGone)});
  s.alive = false;
  liveDirty_ = true;
  // Makes existing handles and live_ entries stale at once; 0 is skipped when the counter wraps.
  if (++s.generation == 0) s.generation = 1;
  if (s.busy == 0) ReleaseTween(i);
  else s.pendingRelease = true;
}

void Tweens::FreeSequence(uint32_t q, bool runGone) {
  SequenceSlot& s = seqs_[q];
  if (!s.alive) return;
  if (runGone && s.onGone && !s.binding.Gone()) pendingGone_.push_back({s.owner, std::move(s.onGone)});
  s.alive = false;
  liveDirty_ = true;
  if (++s.generation == 0) s.generation = 1;
  // Children go with their sequence. One that was killed earlier, or whose slot was reused, no
  // longer matches the entry's generation.
  for (const Entry& e : s.entries) {
    if (e.type == EntryType::Tween) {
      TweenSlot& c = tweens_[e.index];
      if (c.alive && c.generation == e.generation) FreeTween(e.index, runGone);
    } else if (e.type == EntryType::Sequence) {
      SequenceSlot& c = seqs_[e.index];
      if (c.alive && c.generation == e.generation) FreeSequence(e.index, runGone);
    }
  }
  if (s.busy == 0) ReleaseSequence(q);
  else s.pendingRelease = true;
}

// The slot goes back to the free list once none of its functions runs.
void Tweens::ReleaseTween(uint32_t i) {
  TweenSlot& s = tweens_[i];
  // Carried over the reset, or an old handle could match the next tween in this slot.
  const uint32_t gen = s.generation;
  TweenCold* cold = s.cold;
  *cold = TweenCold{};
  s = TweenSlot{};
  s.generation = gen;
  s.self = i;
  s.cold = cold;
  freeTweens_.push_back(i);
}

void Tweens::ReleaseSequence(uint32_t q) {
  SequenceSlot& s = seqs_[q];
  const uint32_t gen = s.generation;
  std::vector<Entry> entries = std::move(s.entries);
  entries.clear();  // keeps its room for the next sequence in this slot
  s = SequenceSlot{};
  s.generation = gen;
  s.self = q;
  s.entries = std::move(entries);
  freeSeqs_.push_back(q);
}

void Tweens::RunPendingGone() {
  // A gone function may kill more items and arrive here again. The nested call returns, and the
  // loop below picks up what was added, since it reads the size anew on each turn.
  if (runningGone_) return;
  runningGone_ = true;
  for (size_t k = 0; k < pendingGone_.size(); ++k) {
    // Moved out because the call may append to the list and reallocate it.
    PendingCall call = std::move(pendingGone_[k]);
    CallGuarded(call.owner, call.fn);
  }
  pendingGone_.clear();
  runningGone_ = false;
}

}  // namespace bl
