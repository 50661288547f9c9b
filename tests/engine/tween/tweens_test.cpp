/*
 * Drives the tween module through whole frames and checks values, callbacks and lifetimes at
 * chosen times. A test starts tweens or sequences on local variables or object transforms, steps
 * the runtime, then compares the value with the one worked out for that moment. Callbacks append
 * names to a shared list, so their order is checked together with their number. The groups cover
 * values, sequences, killing, loops, time and pausing, destroyed targets, and pool growth with
 * stale handles.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/fixture.h"

namespace {

using bl::Ease;
using bl::Loop;
using bl::Quaternion;
using bl::Vector3;

class TweenTest : public bltest::RuntimeTest {
 protected:
  // The base SetUp runs first because the module is added to the runtime it provides.
  void SetUp() override {
    RuntimeTest::SetUp();
    tw = &rt->AddModule<bl::Tweens>();
  }
  // Steps whole frames for `seconds` of unscaled time.
  void Frames(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

  bl::Tweens* tw = nullptr;
  std::vector<std::string> calls;
  // Returns a callback that appends its own copy of the text to calls when it runs. It captures
  // this, so it must not outlive the fixture.
  auto Note(std::string what) {
    return [this, what] { calls.push_back(what); };
  }
};

// ---- values ------------------------------------------------------------------------

TEST_F(TweenTest, LinearTweensAreHalfWayAtHalfTime) {
  float f = 2;
  bl::Color c = bl::Color::Black();
  bl::GameObject* o = bl::GameObject::Create("Box");
  o->transform.SetPosition({0, 0, 0});
  float fov = 40;
  bl::Color tint = bl::Color::Clear();
  // The tweens write straight into these locals, which therefore have to outlive them. The check
  // at the end that no tween is left also shows that nothing points into this frame any more.
  tw->To(&f, 12, 1.0f);
  tw->Drive<bl::Color>([&] { return tint; }, [&](bl::Color v) { tint = v; }, bl::Color(1, 0, 0, 1), 1.0f);
  tw->To(&c, bl::Color::White(), 1.0f);
  tw->Move(o->transform, {10, 0, -4}, 1.0f);
  tw->Drive<float>([&] { return fov; }, [&](float v) { fov = v; }, 60.0f, 1.0f);

  Frames(0.5);
  // Half of the way from 2 to 12 is 2 + 10 / 2 = 7; in the same way fov goes from 40 to 50 and z
  // from 0 to -2.
  EXPECT_NEAR(f, 7, 1e-3);
  EXPECT_NEAR(c.g, 0.5f, 1e-3);
  EXPECT_NEAR(o->transform.Position().x, 5, 1e-3);
  EXPECT_NEAR(o->transform.Position().z, -2, 1e-3);
  EXPECT_NEAR(fov, 50, 1e-3);
  EXPECT_NEAR(tint.r, 0.5f, 1e-3);
  EXPECT_NEAR(tint.a, 0.5f, 1e-3);

  // 1.1 s have passed in all, so the one-second tweens are over. The end values are compared
  // exactly: the last step has to land on the target, not just near it.
  Frames(0.6);
  EXPECT_EQ(f, 12);
  EXPECT_EQ(fov, 60);
  EXPECT_EQ(tw->Count(), 0);
}

TEST_F(TweenTest, RotationsTurnTheShortWayRound) {
  bl::GameObject* o = bl::GameObject::Create("Turret");
  o->transform.SetRotation(Quaternion::Euler(0, 10, 0));
  tw->Rotate(o->transform, Quaternion::Euler(0, 350, 0), 1.0f);
  // The same through a getter and setter, with the end value's sign flipped.
  Quaternion q = Quaternion::Euler(0, 10, 0), end = Quaternion::Euler(0, 350, 0);
  // Negating all four parts gives the same rotation, but blending towards it without a sign check
  // would go the long way round.
  end = {-end.x, -end.y, -end.z, -end.w};
  tw->Drive<Quaternion>([&] { return q; }, [&](Quaternion v) { q = v; }, end, 1.0f);
  Frames(0.5);
  // Through 0 degrees, not through 180.
  EXPECT_LT(Quaternion::Angle(o->transform.Rotation(), Quaternion::Identity()), 0.05f);
  EXPECT_LT(Quaternion::Angle(q, Quaternion::Identity()), 0.05f);
  Frames(0.6);
  EXPECT_LT(Quaternion::Angle(o->transform.Rotation(), Quaternion::Euler(0, 350, 0)), 0.05f);
}

// The start value is taken at 0.5 s, not when the tween is created. At 0.75 s the tween is half
// done, so f is 4 + (10 - 4) / 2 = 7; a start value read at creation would give 5.
TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
  float f = 0;
  tw->NewSequence().Wait(0.5f).Then(tw->To(&f, 10, 0.5f));
  Frames(0.25);
  f = 4;  // moved by someone else before the tween's turn
  Frames(0.5);
  EXPECT_NEAR(f, 7, 1e-3);
}

TEST_F(TweenTest, FromAndRelativeAndDelay) {
  float a = 100, b = 1;
  tw->To(&a, 10, 1.0f).From(0.0f);
  // Relative adds the given value to the start, and After holds the tween back for 0.5 s, so it
  // ends at 1.5 s.
  tw->To(&b, 2, 1.0f).Relative().After(0.5f);
  Frames(0.25);
  EXPECT_NEAR(a, 2.5f, 1e-3);
  EXPECT_EQ(b, 1);  // still waiting
  Frames(1.25);
  EXPECT_EQ(a, 10);
  EXPECT_NEAR(b, 3, 1e-5);  // 1 + 2
}

// ---- sequences -----------------------------------------------------------------------

TEST_F(TweenTest, SequencePlaysStepsInOrderWithWaitsAndCalls) {
  float f = 0;
  bl::Sequence s = tw->NewSequence();
  s.Id("intro").Call(Note("a")).Wait(0.5f).Call(Note("b")).Then(tw->To(&f, 1, 0.5f)).Call(Note("c"));
  s.WhenDone(Note("done"));
  // Only the wait and the tween take time, 0.5 s each; the calls have no length.
  EXPECT_FLOAT_EQ(s.Length(), 1.0f);
  EXPECT_TRUE(tw->IsRunning("intro"));

  // One frame is enough for the call at time zero. It also shifts the later checks: 1 + 30 + 15 =
  // 46 frames are 0.7667 s, so the tween that began at 0.5 s is 0.2667 / 0.5 = 0.5333 done.
  Step(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  Frames(0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  Frames(0.25);
  EXPECT_NEAR(f, 0.5333f, 1e-3);  // 46 frames in
  Frames(0.3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "done"}));
  EXPECT_EQ(f, 1);
  EXPECT_FALSE(s.Alive());
  EXPECT_FALSE(tw->IsRunning("intro"));
}

TEST_F(TweenTest, WithAndAtPlaceItemsOnTheTimeline) {
  float a = 0, b = 0, c = 0;
  bl::Sequence s = tw->NewSequence();
  // With starts b together with a, at 0, and At puts c at an absolute 1.5 s. The length is the
  // latest end of the three: 1.5 + 0.5 = 2.
  s.Then(tw->To(&a, 1, 1.0f)).With(tw->To(&b, 1, 0.5f)).At(1.5f, tw->To(&c, 1, 0.5f));
  EXPECT_FLOAT_EQ(s.Length(), 2.0f);
  Frames(0.5);
  EXPECT_NEAR(a, 0.5f, 1e-3);
  EXPECT_NEAR(b, 1.0f, 1e-3);
  Frames(1.25);
  EXPECT_EQ(a, 1);
  EXPECT_NEAR(c, 0.5f, 1e-3);
}

TEST_F(TweenTest, NestedSequencesServeAsWaitAndCallSteps) {
  // The panel show pattern: a wait, the tween, then a call.
  float alpha = 0;
  // The outer steps run from 0 to 0.25 s, from 0.25 to 0.75 s, and at 0.75 s. The checks at 0.65 s
  // and 0.85 s therefore fall on either side of the call.
  tw->NewSequence()
      .Then(tw->NewSequence().Wait(0.25f))
      .Then(tw->To(&alpha, 1, 0.5f).Curve(Ease::SineIn))
      .Then(tw->NewSequence().Call(Note("interactable")));
  Frames(0.25);
  EXPECT_NEAR(alpha, 0, 1e-4);
  Frames(0.4);
  EXPECT_GT(alpha, 0);
  EXPECT_TRUE(calls.empty());
  Frames(0.2);
  EXPECT_EQ(alpha, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"interactable"}));
}

TEST_F(TweenTest, KillByIdLeavesOtherIdsAndKillsNewestFirst) {
  float f = 0, g = 0;
  tw->NewSequence().Id("crouch").Then(tw->To(&f, 1, 1.0f)).WhenGone(Note("crouch 1"));
  tw->NewSequence().Id("crouch").Then(tw->To(&f, 1, 1.0f)).WhenGone(Note("crouch 2"));
  bl::Sequence shake = tw->NewSequence().Id("fireSh").Then(tw->To(&g, 1, 1.0f));
  Frames(0.25);
  // Kill returns how many it ended. The later sequence reports first, and WhenGone runs although
  // neither sequence reached its end.
  EXPECT_EQ(tw->Kill("crouch"), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"crouch 2", "crouch 1"}));
  EXPECT_FALSE(tw->IsRunning("crouch"));
  EXPECT_TRUE(tw->IsRunning("fireSh"));
  // f must keep the value it had at the kill: a plain kill neither finishes the tween nor puts the
  // start value back.
  float frozen = f;
  Frames(0.25);
  EXPECT_EQ(f, frozen);
  EXPECT_NEAR(g, 0.5f, 1e-3);
  EXPECT_TRUE(shake.Alive());
  EXPECT_EQ(tw->Kill("nothing"), 0);
}

// ---- kill ----------------------------------------------------------------------------

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
  struct Case {
    bool complete;
    float value;
    std::vector<std::string> calls;
  };
  // Stopping leaves f at 10 * 0.25 = 2.5 and runs only WhenGone. Completing jumps to 10 and runs
  // WhenDone before WhenGone.
  for (const Case& c : {Case{false, 2.5f, {"gone"}}, Case{true, 10.0f, {"done", "gone"}}}) {
    SCOPED_TRACE(c.complete ? "complete" : "stop");
    calls.clear();
    float f = 0;
    bl::Tween t = tw->To(&f, 10, 1.0f).WhenDone(Note("done")).WhenGone(Note("gone"));
    Frames(0.25);
    t.Kill(c.complete);
    EXPECT_FALSE(t.Alive());
    EXPECT_NEAR(f, c.value, 1e-3);
    Frames(0.5);
    EXPECT_NEAR(f, c.value, 1e-3);
    EXPECT_EQ(calls, c.calls);
  }
}

// Killing with completion at 0.25 s plays the rest of the timeline in order: a jumps to its end,
// "half" runs, b jumps to its end, "end" runs, and WhenDone comes last.
TEST_F(TweenTest, CompletingASequenceRunsItsPendingSteps) {
  float a = 0, b = 0;
  tw->NewSequence()
      .Id("show")
      .Then(tw->To(&a, 1, 0.5f))
      .Call(Note("half"))
      .Then(tw->To(&b, 5, 0.5f))
      .Call(Note("end"))
      .WhenDone(Note("done"));
  Frames(0.25);
  EXPECT_EQ(tw->Kill("show", true), 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"half", "end", "done"}));
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnSequence) {
  float f = 0;
  bl::Sequence s = tw->NewSequence();
  // The lambda kills the sequence while that sequence is running its steps, so the call and the
  // tween after it must not run, even where they are due in the same frame.
  s.Call([&] { s.Kill(); calls.push_back("killer"); }).Call(Note("never")).Then(tw->To(&f, 1, 0.5f));
  Frames(0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
  EXPECT_EQ(f, 0);
  // KillAll from a callback while other tweens advance.
  float g = 0, h = 0;
  tw->To(&g, 1, 0.5f).WhenDone([&] { tw->KillAll(); });
  tw->To(&h, 1, 1.0f);
  Frames(1);
  EXPECT_EQ(g, 1);
  // h stops when g finishes at about 0.5 s, so it stays near 0.5. Without KillAll it would have
  // reached 1 within this second.
  EXPECT_LT(h, 0.6f);
  EXPECT_EQ(tw->Count(), 0);
}

// An exception in a callback is caught and logged, so g still advances to its end in the later
// frames.
TEST_F(TweenTest, FailingCallbackIsLoggedAndTheFrameGoesOn) {
  float f = 0, g = 0;
  tw->To(&f, 1, 0.1f).WhenDone([] { throw std::runtime_error("boom"); });
  tw->To(&g, 1, 0.5f);
  Frames(0.6);
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "boom"));
  EXPECT_EQ(g, 1);
}

// ---- loops ---------------------------------------------------------------------------

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  struct Case {
    Loop mode;
    float atQuarterPastOne, atEnd;
  };
  // Repeat(2) means two rounds in all. At 1.25 s a restarted tween is a quarter of the way up
  // again, 2.5, while one going back has come down from 10 to 7.5 and ends at 0. WhenDone runs
  // once, after the last round.
  for (const Case& c : {Case{Loop::Restart, 2.5f, 10}, Case{Loop::BackAndForth, 7.5f, 0}}) {
    SCOPED_TRACE(c.mode == Loop::Restart ? "restart" : "back and forth");
    calls.clear();
    float f = 0;
    bl::Tween t = tw->To(&f, 10, 1.0f).Repeat(2, c.mode).WhenDone(Note("done"));
    Frames(1.25);
    EXPECT_NEAR(f, c.atQuarterPastOne, 1e-3);
    Frames(1);
    EXPECT_EQ(f, c.atEnd);
    EXPECT_FALSE(t.Alive());
    EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
  }
}

TEST_F(TweenTest, EndlessLoopsNeverFinish) {
  float f = 0;
  bl::Tween t = tw->To(&f, 10, 1.0f).Repeat(-1).WhenDone(Note("done"));
  // After 20 full rounds the tween is a quarter into the next one, at 2.5.
  Frames(20.25);
  EXPECT_TRUE(t.Alive());
  EXPECT_NEAR(f, 2.5f, 1e-2);
  EXPECT_TRUE(calls.empty());
}

TEST_F(TweenTest, EndlessSequenceRunsItsFirstStepEveryRound) {
  // The strafe pattern: flip the direction, wait 0.8 s, again.
  int flips = 0;
  tw->NewSequence().Id("at").Call([&] { ++flips; }).Wait(0.8f).Repeat(-1);
  // The first flip comes in the first frame, and the next ones 48 frames (0.8 s) apart.
  Step(1);
  EXPECT_EQ(flips, 1);
  Frames(0.8);
  EXPECT_EQ(flips, 2);
  Frames(0.8);
  EXPECT_EQ(flips, 3);
  // 80 s hold 100 rounds of 0.8 s, which takes the count from 3 to 103. A drift of the round
  // length would show up here.
  Frames(80);
  EXPECT_EQ(flips, 103);
  tw->Kill("at");
  Frames(1);
  EXPECT_EQ(flips, 103);
}

TEST_F(TweenTest, RepeatedSequenceRewindsItsTweens) {
  // The camera shake: roll out and back, twice.
  float roll = 0;
  std::vector<float> seen;
  // Both tweens work on the same variable: the first reads its start as 0 and the second as 4. The
  // second round has to rise from 0 again.
  tw->NewSequence().Then(tw->To(&roll, 4, 0.5f)).Then(tw->To(&roll, 0, 0.5f)).Repeat(2);
  for (int i = 0; i < 4; ++i) {
    Frames(0.25);
    seen.push_back(roll);
  }
  Frames(0.25);
  EXPECT_NEAR(seen[0], 2, 1e-2);
  EXPECT_NEAR(seen[1], 4, 1e-2);
  EXPECT_NEAR(seen[2], 2, 1e-2);
  EXPECT_NEAR(seen[3], 0, 1e-2);
  EXPECT_NEAR(roll, 2, 1e-2);  // second round, rising again from 0
}

// ---- time and pausing -----------------------------------------------------------------

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensOnly) {
  float scaled = 0, real = 0;
  tw->To(&scaled, 1, 1.0f);
  tw->To(&real, 1, 1.0f).RealTime();
  Frames(0.25);
  bl::Time::SetTimeScale(0);
  Frames(0.5);
  // The scaled tween stands still during the 0.5 s at time scale zero, while the real one goes
  // from 0.25 to 0.75. The last 0.3 s bring them to 0.55 and past the end.
  EXPECT_NEAR(scaled, 0.25f, 1e-3);
  EXPECT_NEAR(real, 0.75f, 1e-3);
  bl::Time::SetTimeScale(1);
  Frames(0.3);
  EXPECT_NEAR(scaled, 0.55f, 1e-3);
  EXPECT_EQ(real, 1);
}

TEST_F(TweenTest, PauseAllAndResumeAll) {
  float a = 0, b = 0;
  bl::Tween ta = tw->To(&a, 1, 1.0f);
  bl::Sequence sb = tw->NewSequence().Then(tw->To(&b, 1, 1.0f));
  Frames(0.25);
  ta.Pause();  // paused before the app was
  tw->PauseAll();
  Frames(0.5);
  EXPECT_NEAR(a, 0.25f, 1e-3);
  EXPECT_NEAR(b, 0.25f, 1e-3);
  // PauseAll shows on the handle of a single sequence as well.
  EXPECT_TRUE(sb.Paused());
  tw->ResumeAll();  // plays every tween, the one paused on its own too
  Frames(0.25);
  EXPECT_NEAR(a, 0.5f, 1e-3);
  EXPECT_NEAR(b, 0.5f, 1e-3);
}

// ---- bound targets -----------------------------------------------------------------

class Lens : public bl::Component {
 public:
  float fov = 60;
};

TEST_F(TweenTest, DestroyedTargetKillsItsTweensUntouched) {
  bl::GameObject* box = bl::GameObject::Create("Box");
  bl::GameObject* cam = bl::GameObject::Create("Camera");
  Lens* lens = cam->AddComponent<Lens>();
  Step(1);
  bl::Tween move = tw->Move(box->transform, {10, 0, 0}, 1.0f).WhenDone(Note("move done")).EachFrame(Note("step"));
  // The getter and setter hold a bare pointer to the lens. Bind ties the tween to that component,
  // so neither of them runs once it is destroyed.
  bl::Tween zoom = tw->Drive<float>([lens] { return lens->fov; }, [lens](float v) { lens->fov = v; }, 30.0f, 1.0f)
                       .Bind(lens)
                       .WhenGone(Note("zoom gone"));
  bl::Sequence seq = tw->NewSequence()
                         .Then(tw->MoveLocal(box->transform, {0, 5, 0}, 0.5f))
                         .Call(Note("after box"))
                         .WhenGone(Note("seq gone"));
  Frames(0.25);
  // Clears the notes of the first 0.25 s; the second clear drops what the frame of the destruction
  // may still add.
  calls.clear();
  bl::GameObject::Destroy(box);
  bl::GameObject::Destroy(lens);
  Step(1);  // destroyed at the end of this frame
  calls.clear();
  Frames(1);
  EXPECT_FALSE(move.Alive());
  EXPECT_FALSE(zoom.Alive());
  EXPECT_FALSE(seq.Alive());
  // The unbound sequence reports going; the tweens of dead targets run nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"seq gone"}));
  EXPECT_EQ(tw->Count(), 0);
}

// ---- pools ---------------------------------------------------------------------------

TEST_F(TweenTest, PoolsGrowPastTheirCapacity) {
  int tweens = tw->TweenCapacity(), sequences = tw->SequenceCapacity();
  // The vector gets its full size up front because each tween keeps a pointer to its element;
  // growing it later would move the elements.
  std::vector<float> values(tweens + 3, 0.0f);
  // Three tweens and two sequences more than the pools hold force both to grow while earlier ones
  // are already running, and each of them still has to finish.
  for (float& v : values) tw->To(&v, 1, 0.5f);
  for (int i = 0; i < sequences + 2; ++i) tw->NewSequence().Wait(0.1f);
  EXPECT_GT(tw->TweenCapacity(), tweens);
  EXPECT_GT(tw->SequenceCapacity(), sequences);
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Info, "Tweens: room for"));
  Frames(0.6);
  for (float v : values) EXPECT_EQ(v, 1);
  EXPECT_EQ(tw->Count(), 0);
}

TEST_F(TweenTest, DeadHandlesDoNothing) {
  float f = 0;
  bl::Tween t = tw->To(&f, 1, 0.1f);
  Frames(0.2);
  EXPECT_FALSE(t.Alive());
  bl::Tween reused = tw->To(&f, 5, 1.0f);  // may take the same slot
  // The handle is dead, so this must not touch a newer tween that may sit in its old slot. The
  // chained setters below have to be harmless for the same reason.
  t.Kill(true);
  t.Curve(Ease::BounceOut).Repeat(3).Pause();
  EXPECT_TRUE(reused.Alive());
  EXPECT_FALSE(reused.Paused());
  bl::Tween none;
  none.Kill();
  EXPECT_FALSE(none.Alive());
}

TEST_F(TweenTest, BadDurationsAndMisuseAreHandled) {
  float f = 0, g = 0;
  // A duration that is NaN or negative counts as none: the tween reaches its end value in the
  // first frame.
  tw->To(&f, 3, std::nanf(""));
  tw->To(&g, 1, -2.0f);
  bl::Sequence s = tw->NewSequence().Wait(0.5f);
  s.Then(s);  // into itself
  Step(1);
  EXPECT_EQ(f, 3);
  EXPECT_EQ(g, 1);
  s.Then(tw->To(&f, 0, 0.1f));  // too late: it plays already
  // One message for adding the sequence to itself and one for adding to a sequence that already
  // plays. Neither attempt changes its length of 0.5 s.
  EXPECT_EQ(bl::Log::Count("Tweens: a sequence"), 2);
  Frames(0.2);
  EXPECT_EQ(f, 0);  // the refused tween played on its own
  EXPECT_TRUE(s.Alive());
  EXPECT_FLOAT_EQ(s.Length(), 0.5f);
  Frames(0.4);
  EXPECT_EQ(tw->Count(), 0);
}

}  // namespace
