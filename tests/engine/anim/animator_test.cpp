/*
 * Drives the animator frame by frame and checks the states, events, poses and log lines that come
 * out. Most tests build an AnimatorController in code or from JSON, hand it to an Animator on a
 * small object tree, set parameters, step the runtime, then read the state back. The controller
 * has to be complete before it is handed over, and a parameter change shows only after a later
 * step. The IK tests replace the rig with a two-bone arm and use callbacks that run during the
 * frame.
 */
#include <functional>
#include <map>

#include "engine/anim/anim.h"
#include "tests/support/fixture.h"

namespace {

using bl::AnimationClip;
using bl::Animator;
using bl::AnimatorController;
using bl::GameObject;
using bl::Quaternion;
using bl::Vector3;

// The hash works at compile time and gives a literal and a string_view the same value, so a hash
// can stand in for the name in calls such as SetFloat. The next line pins that case matters.
static_assert(Animator::Hash("Speed") == Animator::Hash(std::string_view("Speed")));
static_assert(Animator::Hash("Speed") != Animator::Hash("speed"));

class AnimatorTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    rt->AddModule<bl::Animation>();
  }
  // Builds a fresh Rig with one child named Arm, the bone the pose test's clips address by name.
  // The objects belong to the scene, so the returned pointer is good only until its object is
  // destroyed. Each call also points arm at the newest rig.
  Animator* Make(std::shared_ptr<AnimatorController> c) {
    GameObject* o = GameObject::Create("Rig");
    arm = GameObject::Create("Arm", o);
    auto* a = o->AddComponent<Animator>();
    a->SetController(std::move(c));
    return a;
  }
  GameObject* arm = nullptr;
};

// One state per parameter kind, each entered from Idle and left back to it.
std::shared_ptr<AnimatorController> KindsController() {
  auto c = std::make_shared<AnimatorController>();
  c->Float("Speed").Int("Mode").Bool("Crouch").Trigger("Jump");
  c->AddClip(AnimationClip("loop", 1, true));
  // All five states share one looping 1 s clip, so they differ only in their transitions.
  for (const char* s : {"Idle", "Run", "Armed", "Crouched", "Jumping"}) c->AddState(s, "loop");
  // Both comparisons are strict, so a Speed of exactly 0.5 neither starts nor ends Run.
  c->AddTransition("Idle", "Run").Greater("Speed", 0.5f);
  c->AddTransition("Run", "Idle").Less("Speed", 0.5f);
  c->AddTransition("Idle", "Armed").Equals("Mode", 2);
  c->AddTransition("Armed", "Idle").NotEqual("Mode", 2);
  c->AddTransition("Idle", "Crouched").If("Crouch");
  c->AddTransition("Crouched", "Idle").IfNot("Crouch");
  c->AddTransition("Idle", "Jumping").If("Jump");
  // Jumping has no parameter to undo it. An exit time of 1.0 is one full pass, so with the 1 s
  // clip it falls back to Idle after a second.
  c->AddTransition("Jumping", "Idle").ExitTime(1.0f);
  return c;
}

TEST_F(AnimatorTest, TransitionsOnEachParameterKind) {
  struct Case {
    const char* name;
    std::function<void(Animator&)> set, unset;
    const char* state;
  };
  const Case cases[] = {
      {"float", [](Animator& a) { a.SetFloat("Speed", 0.8f); }, [](Animator& a) { a.SetFloat("Speed", 0.1f); }, "Run"},
      {"float by hash", [](Animator& a) { a.SetFloat(Animator::Hash("Speed"), 0.8f); },
       [](Animator& a) { a.SetFloat(Animator::Hash("Speed"), 0.1f); }, "Run"},
      {"int", [](Animator& a) { a.SetInt("Mode", 2); }, [](Animator& a) { a.SetInt("Mode", 0); }, "Armed"},
      {"bool", [](Animator& a) { a.SetBool("Crouch", true); }, [](Animator& a) { a.SetBool("Crouch", false); },
       "Crouched"},
      {"trigger", [](Animator& a) { a.SetTrigger("Jump"); }, [](Animator&) {}, "Jumping"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Animator* a = Make(KindsController());
    // Lets the new animator settle in Idle, the state added first, before anything is set.
    Step(2);
    ASSERT_TRUE(a->IsInState("Idle"));
    c.set(*a);
    Step();
    EXPECT_TRUE(a->IsInState(c.state)) << a->CurrentStateName();
    c.unset(*a);
    // Longer than the 1 s clip, so Jumping gets past its exit time. The other states leave as soon
    // as their condition is unset.
    RunFor(1.2);
    EXPECT_TRUE(a->IsInState("Idle")) << a->CurrentStateName();
    // Destroy only marks the object; the step that follows carries it out, so one case's rig does
    // not run alongside the next.
    GameObject::Destroy(a->gameObject);
    Step();
  }
  // Near misses do nothing.
  Animator* a = Make(KindsController());
  // 0.5 is not greater than 0.5, and 3 is not equal to 2, so no transition out of Idle may fire.
  a->SetFloat("Speed", 0.5f);
  a->SetInt("Mode", 3);
  Step(3);
  EXPECT_TRUE(a->IsInState("Idle"));
}

// Follows one trigger through its life: set, cleared by the transition that tests it, or left
// pending while the current state has no use for it. "Any" as the source makes a transition
// available from whichever state is current.
TEST_F(AnimatorTest, TriggerIsConsumedOnceByTheTransitionThatUsesIt) {
  auto c = KindsController();
  c->Trigger("Die");
  c->AddState("Dead", "loop");
  c->AddTransition("Any", "Dead").If("Die");
  Animator* a = Make(c);
  Step();
  a->SetTrigger("Jump");
  Step();
  EXPECT_TRUE(a->IsInState("Jumping"));
  // GetBool on a trigger tells whether it is still pending.
  EXPECT_FALSE(a->GetBool("Jump")) << "cleared by the transition";
  // Takes Jumping past its exit time. Were Jump still set, Idle would go straight back into
  // Jumping during the steps below.
  RunFor(1.2);
  EXPECT_TRUE(a->IsInState("Idle")) << "no second jump from the same trigger";
  Step(10);
  EXPECT_TRUE(a->IsInState("Idle"));

  // A trigger no transition of the current state tests waits until one does.
  a->SetTrigger("Die");
  Step();
  EXPECT_TRUE(a->IsInState("Dead"));
  a->SetTrigger("Jump");
  Step(5);
  EXPECT_TRUE(a->GetBool("Jump")) << "kept: Dead has no way out on Jump";
  // An any-state transition does not re-enter its own target.
  a->SetTrigger("Die");
  // Dead has been playing for several frames, so re-entering it would throw the time back to the
  // start. A time that only grows shows the state kept running, and Die stays set because no
  // transition used it up.
  float before = a->NormalizedTime();
  Step();
  EXPECT_GT(a->NormalizedTime(), before);
  EXPECT_TRUE(a->GetBool("Die"));
}

// The same misspelt name is used twice but logged once, and the call of the wrong kind leaves the
// float at its default of 0.
TEST_F(AnimatorTest, WrongNamesAndKindsAreLoggedOnceAndIgnored) {
  Animator* a = Make(KindsController());
  a->SetFloat("Sped", 1);
  a->SetFloat("Sped", 1);
  a->SetBool("Speed", true);
  EXPECT_EQ(bl::Log::Count("parameter 'Sped' does not exist"), 1);
  EXPECT_EQ(bl::Log::Count("parameter 'Speed' is a float, not a bool"), 1);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0);
}

// Records every event call with the clip time it was raised at.
struct Recorder : bl::Component {
  // Calls per event name. Reading a name that was never raised adds it with 0, which is why the
  // tests can compare against 0 directly.
  std::map<std::string, int> calls;
  void Listen(Animator& a, std::initializer_list<const char*> names) {
    // The lambda keeps the bare pointer n, so the names must outlive the registration, as string
    // literals do. Passing this ties the handler to the component, so that it is dropped when the
    // recorder is destroyed.
    for (const char* n : names) a.RegisterEvent(n, [this, n] { ++calls[n]; }, this);
  }
};

TEST_F(AnimatorTest, ClipEventsFireOncePerPassAlsoWhenAFrameSkipsThem) {
  auto c = std::make_shared<AnimatorController>();
  c->AddClip(AnimationClip("walk", 1, true).Event(0, "Start").Event(0.25f, "StepL").Event(0.75f, "StepR"));
  c->AddState("Walk", "walk");
  Animator* a = Make(c);
  auto* rec = a->gameObject->AddComponent<Recorder>();
  rec->Listen(*a, {"Start", "StepL", "StepR"});

  rt->Step(0.2);  // enters at 0: Start fires
  EXPECT_EQ(rec->calls["Start"], 1);
  EXPECT_EQ(rec->calls["StepL"], 0);
  rt->Step(0.3);  // 0.2 -> 0.5 jumps over 0.25
  EXPECT_EQ(rec->calls["StepL"], 1);
  for (int i = 0; i < 5; ++i) rt->Step(0.1);  // -> 1.0: second Start at the loop point
  EXPECT_EQ(rec->calls["StepR"], 1);
  EXPECT_EQ(rec->calls["Start"], 2);
  rt->Step(0.3);  // -> 1.3
  EXPECT_EQ(rec->calls["StepL"], 2) << "looping repeats events";

  // Fast playback: one frame covers three loops and raises each event three times.
  a->speed = 10;
  rt->Step(0.3);  // 1.3 -> 4.3
  // Ten times speed turns 0.3 s into 3 s of clip. StepL is crossed at 2.25, 3.25 and 4.25 (2 + 3 =
  // 5), StepR at 1.75, 2.75 and 3.75 (1 + 3 = 4), and Start at 2, 3 and 4 (2 + 3 = 5).
  EXPECT_EQ(rec->calls["StepL"], 5);
  EXPECT_EQ(rec->calls["StepR"], 4);
  EXPECT_EQ(rec->calls["Start"], 5);
}

TEST_F(AnimatorTest, HeldClipRaisesItsEndEventOnceAndLostReceiversAreDropped) {
  auto c = std::make_shared<AnimatorController>();
  // The first event sits exactly on the clip's end. The clip does not loop, so it holds there, and
  // the event must be raised on arrival but not again on each held frame.
  c->AddClip(AnimationClip("reload", 0.5f, false).Event(0.5f, "FinishedReloading").Event(0.1f, "Nobody"));
  c->AddState("Reload", "reload");
  Animator* a = Make(c);
  auto* rec = a->gameObject->AddComponent<Recorder>();
  rec->Listen(*a, {"FinishedReloading"});
  RunFor(2);
  EXPECT_EQ(rec->calls["FinishedReloading"], 1);
  EXPECT_EQ(bl::Log::Count("event 'Nobody' has no receiver"), 1);

  // A handler whose component is gone is not called, and nothing breaks.
  a->Play("Reload");
  bl::GameObject::Destroy(rec);
  RunFor(1);
  EXPECT_EQ(bl::Log::Count("event 'FinishedReloading' has no receiver"), 1);
}

TEST_F(AnimatorTest, ClipPosesBonesAndCrossFades) {
  auto c = std::make_shared<AnimatorController>();
  c->Bool("Raise");
  // A single key at zero holds the arm at its rest rotation. The clip after it holds -90 degrees
  // about x while y climbs from 1 to 2, so rotation shows the fade and height shows the playback
  // time.
  c->AddClip(AnimationClip("down", 1, true).Rotate("Arm", {{0, {0, 0, 0}}}));
  c->AddClip(AnimationClip("up", 1, true).Rotate("Arm", {{0, {-90, 0, 0}}, {1, {-90, 0, 0}}})
                 .Move("Arm", {{0, {0, 1, 0}}, {1, {0, 2, 0}}}));
  c->AddState("Down", "down");
  c->AddState("Up", "up");
  c->AddTransition("Down", "Up").If("Raise").Duration(0.5f);
  Animator* a = Make(c);
  Step();
  a->SetBool("Raise", true);
  Step();  // transition taken, fade starts
  rt->Step(0.25);  // half-way through the fade
  EXPECT_TRUE(a->IsInTransition());
  float half = Quaternion::Angle(arm->transform.LocalRotation(), Quaternion::Identity());
  // Half of a 90 degree turn is 45. The slack covers the frame that took the transition: 1/60 s of
  // a 0.5 s fade is 1/30 of it, or 3 degrees.
  EXPECT_NEAR(half, 45.0f, 6.0f);
  RunFor(0.5);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_NEAR(Quaternion::Angle(arm->transform.LocalRotation(), Quaternion::Euler(-90, 0, 0)), 0.0f, 0.1f);
  // Normalized time counts whole loops too, so only its fraction gives the place within the clip.
  // At a fraction of 0.4 the arm should be at y = 1.4.
  float t = a->NormalizedTime() - std::floor(a->NormalizedTime());
  EXPECT_NEAR(arm->transform.LocalPosition().y, 1 + t, 0.02f);
}

// Runs a controller parsed from text through the same cycle as one built in code: the trigger
// enters Shoot from any state, the event delivers its integer, and the exit time leads back to
// Idle.
TEST_F(AnimatorTest, ControllerFromJsonRuns) {
  const char* good = R"({
    "parameters": [{"name": "Speed", "type": "float"}, {"name": "Fire", "type": "trigger"}],
    "clips": [{"name": "idle", "length": 1, "loop": true},
              {"name": "shoot", "length": 0.2, "events": [{"time": 0.1, "name": "Bang", "int": 3}]}],
    "states": [{"name": "Idle", "clip": "idle"}, {"name": "Shoot", "clip": "shoot"}],
    "transitions": [{"from": "Any", "to": "Shoot", "conditions": [{"param": "Fire", "op": "if"}]},
                    {"from": "Shoot", "to": "Idle", "exitTime": 1}]})";
  std::string error;
  auto c = AnimatorController::FromJson(good, &error);
  ASSERT_TRUE(c) << error;
  Animator* a = Make(c);
  int bangArg = 0;
  // Naming the std::function type selects the RegisterEvent form whose handler receives the event,
  // rather than the one without arguments used by Recorder.
  a->RegisterEvent("Bang", std::function<void(const bl::ClipEvent&)>([&](const bl::ClipEvent& e) {
    bangArg = e.intParameter;
  }));
  Step();
  a->SetTrigger("Fire");
  Step();
  EXPECT_TRUE(a->IsInState("Shoot"));
  // Covers the whole 0.2 s clip, so both the event at 0.1 s and the exit at its end have happened.
  RunFor(0.5);
  EXPECT_EQ(bangArg, 3);
  EXPECT_TRUE(a->IsInState("Idle"));
}

// Each broken input must give a null controller and an error containing the listed fragment. Only
// the fragment is compared, so the rest of the wording can change freely.
TEST_F(AnimatorTest, BadControllerJsonIsReported) {
  struct Bad {
    const char* json;
    const char* says;
  };
  const Bad bad[] = {
      {"{", "controller"},
      {R"({"states": []})", "no states"},
      {R"({"states": [{"name": "A", "clip": "nope"}]})", "unknown clip 'nope'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})", "unknown state 'B'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "needs a condition or an exit time"},
      {R"({"parameters": [{"name": "P", "type": "float"}], "states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "P", "op": "if"}]}]})",
       "cannot be tested that way"},
      {R"({"parameters": [{"name": "P", "type": "colour"}], "states": [{"name": "A"}]})", "parameter 'P'"},
  };
  for (const Bad& b : bad) {
    std::string e;
    EXPECT_FALSE(AnimatorController::FromJson(b.json, &e)) << b.json;
    EXPECT_NE(e.find(b.says), std::string::npos) << e;
  }
}

// Shoulder at the origin, elbow 1 m along +x, hand 1 m further.
class IKTest : public AnimatorTest {
 protected:
  void SetUp() override {
    AnimatorTest::SetUp();
    auto c = std::make_shared<AnimatorController>();
    // Keeps the elbow bent by 20 degrees, so the solver starts from an animated pose and not from
    // a straight arm.
    c->AddClip(AnimationClip("hold", 1, true).Rotate("Elbow", {{0, {0, 20, 0}}}));
    c->AddState("Hold", "hold");
    root = GameObject::Create("Character");
    shoulder = GameObject::Create("Shoulder", root);
    elbow = GameObject::Create("Elbow", shoulder);
    elbow->transform.SetLocalPosition({1, 0, 0});
    hand = GameObject::Create("Hand", elbow);
    hand->transform.SetLocalPosition({1, 0, 0});
    anim = root->AddComponent<Animator>();
    anim->SetController(c);
    anim->SetIKBones(bl::IKGoal::LeftHand, &shoulder->transform, &elbow->transform, &hand->transform);
  }
  GameObject *root = nullptr, *shoulder = nullptr, *elbow = nullptr, *hand = nullptr;
  Animator* anim = nullptr;
};

TEST_F(IKTest, LeftHandGoalWeightsAreApplied) {
  // About 1.12 m from the shoulder, well within the 2 m reach, so a full position weight can put
  // the hand exactly on it.
  const Vector3 goal{0.5f, 0.8f, 0.6f};
  const Quaternion grip = Quaternion::Euler(10, 70, 0);
  float posWeight = 0, rotWeight = 0;
  // The weights are captured by reference, so the loop below changes them without registering
  // another callback.
  anim->OnIK([&] {
    anim->SetIKPosition(bl::IKGoal::LeftHand, goal);
    anim->SetIKRotation(bl::IKGoal::LeftHand, grip);
    anim->SetIKPositionWeight(bl::IKGoal::LeftHand, posWeight);
    anim->SetIKRotationWeight(bl::IKGoal::LeftHand, rotWeight);
  });
  // Both weights are still 0 here, which makes the resulting pose the baseline that later cases
  // blend from.
  Step();
  const Vector3 animated = hand->transform.Position();
  const Quaternion animatedRot = hand->transform.Rotation();
  EXPECT_GT(Vector3::Distance(animated, goal), 0.5f);

  struct Case {
    float pos, rot;
  };
  // The 0, 0 case comes right after the full one on purpose: the hand must return to the animated
  // pose, so nothing solved in one frame may leak into the next.
  for (Case c : {Case{1, 1}, Case{0, 0}, Case{0.5f, 0}, Case{1, 0}}) {
    SCOPED_TRACE(testing::Message() << "weights " << c.pos << " " << c.rot);
    posWeight = c.pos;
    rotWeight = c.rot;
    Step();
    Vector3 want = Vector3::Lerp(animated, goal, c.pos);
    EXPECT_LT(Vector3::Distance(hand->transform.Position(), want), 0.01f);
    Quaternion wantRot = c.rot > 0 ? grip : hand->transform.Rotation();
    EXPECT_LT(Quaternion::Angle(hand->transform.Rotation(), wantRot), 0.5f);
    if (c.pos == 0) {
      EXPECT_LT(Quaternion::Angle(hand->transform.Rotation(), animatedRot), 0.1f);
    }
    // Bone lengths survive.
    EXPECT_NEAR(Vector3::Distance(elbow->transform.Position(), shoulder->transform.Position()), 1.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(elbow->transform.Position(), hand->transform.Position()), 1.0f, 1e-3f);
  }
  // Out of reach: the arm stretches towards it.
  posWeight = 1;
  anim->OnIK([&] { anim->SetIKPosition(bl::IKGoal::LeftHand, {0, 5, 0}); });
  Step();
  // The arm is 2 m long and the goal is 5 m straight up, so the hand ends just short of y = 2.
  EXPECT_GT(hand->transform.Position().y, 1.95f);
}

// Aims its spine after the frame's updates, the way a shooter's torso follows the crosshair.
struct SpineAim : bl::Component {
  Vector3 target{};
  Vector3 correction{};
  void OnAfterFrame() override {
    // Bone returns null for a name it cannot find, and the aim is then skipped for that frame.
    if (bl::Transform* spine = GetComponent<Animator>()->Bone("Spine")) bl::AimAt(*spine, target, correction);
  }
};

TEST_F(IKTest, SpineAimsAtAPointOverTheAnimatedPose) {
  GameObject* spine = GameObject::Create("Spine", root);
  spine->transform.SetLocalPosition({0, 1.2f, 0});
  auto* aim = root->AddComponent<SpineAim>();
  // Same height as the spine, so the wanted direction is level along (1, 0, 1). The 30 degree
  // correction about y later must turn the spine away from it by just that angle.
  aim->target = {3, 1.2f, 3};
  Step(2);
  Vector3 f = spine->transform.Forward();
  EXPECT_GT(Vector3::Dot(f, Vector3(1, 0, 1).Normalized()), 0.999f);
  aim->correction = {0, 30, 0};
  Step();
  EXPECT_NEAR(Vector3::Angle(spine->transform.Forward(), Vector3(1, 0, 1)), 30.0f, 0.5f);
  EXPECT_EQ(anim->Bone("Spine"), &spine->transform);
  EXPECT_EQ(anim->Bone("Nobody"), nullptr);
}

}  // namespace
