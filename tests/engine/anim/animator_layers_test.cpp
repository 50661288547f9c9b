/*
 * Builds a small skeleton and plays hand-made clips on it to check how the animator stacks a
 * masked upper layer over a base layer and mixes clips in a blend tree. Expected angles and event
 * counts are worked out from the keys, so a changed key, clip length or step time changes the
 * numbers asserted. A test typically passes a controller to Make(), sets triggers or parameters,
 * steps the runtime and reads the bones through AngleX(). Layer 0 is the base and layer 1 the
 * upper one. Controllers read from JSON and requests for missing layers are covered last.
 */
#include <cmath>
#include <map>
#include <string>

#include "engine/anim/anim.h"
#include "tests/support/fixture.h"

namespace {

using bl::AnimationClip;
using bl::Animator;
using bl::AnimatorController;
using bl::GameObject;
using bl::LayerBlending;
using bl::Quaternion;
using bl::Vector3;

// Rig: Hips with a Leg, and a Spine with an Arm whose rest pose is rolled
// 10 degrees, so layers have to keep the rest pose under their clips.
class AnimatorLayersTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    rt->AddModule<bl::Animation>();
  }
  // Each call builds a new rig and points leg, spine and arm at it, so a test with several rigs
  // reads the newest. The arm is rolled before the Animator is added, so the animator cannot meet
  // it in any other rest pose.
  Animator* Make(std::shared_ptr<AnimatorController> c) {
    GameObject* o = GameObject::Create("Rig");
    GameObject* hips = GameObject::Create("Hips", o);
    leg = GameObject::Create("Leg", hips);
    spine = GameObject::Create("Spine", hips);
    arm = GameObject::Create("Arm", spine);
    arm->transform.SetLocalRotation(kArmRest);
    auto* a = o->AddComponent<Animator>();
    a->SetController(std::move(c));
    return a;
  }
  // Walk swings the leg and the arm; reload raises the arm and would kick the
  // leg sideways, but the upper layer's mask keeps it off the leg.
  static std::shared_ptr<AnimatorController> Controller(LayerBlending blending = LayerBlending::Override) {
    auto c = std::make_shared<AnimatorController>();
    c->Trigger("Reload").Trigger("Died");
    c->AddClip(AnimationClip("walk", 1, true)
                   .Rotate("Leg", {{0, {0, 0, 0}}, {0.5f, {40, 0, 0}}, {1, {0, 0, 0}}})
                   .Rotate("Arm", {{0, {0, 0, 0}}, {0.5f, {-60, 0, 0}}, {1, {0, 0, 0}}})
                   .Event(0.5f, "Step"));
    c->AddClip(AnimationClip("reload", 1, false)
                   .Rotate("Arm", {{0, {0, 0, 0}}, {0.5f, {90, 0, 0}}, {1, {0, 0, 0}}})
                   .Rotate("Leg", {{0, {0, 0, 30}}})
                   .Event(0.5f, "Half")
                   .Event(1, "FinishedReloading"));
    // With no tracks of its own this clip leaves the bones at rest, which the Died test uses to
    // see the arm return to kArmRest.
    c->AddClip(AnimationClip("dead", 1, false));
    c->AddState("Walk", "walk");
    c->AddState("Dead", "dead");
    c->AddTransition("Any", "Dead").If("Died").Duration(0);
    // The mask names only the Spine yet covers the Arm below it; the Leg hangs from the Hips and
    // stays outside.
    auto& upper = c->AddLayer("Upper", {"Spine"}, blending);
    upper.AddState("Empty");
    upper.AddState("Reload", "reload");
    upper.AddTransition("Empty", "Reload").If("Reload").Duration(0);
    // This must stay the layer's second transition: the cross-fade test reaches it as
    // transitions[1] to lengthen its fade.
    upper.AddTransition("Reload", "Empty").ExitTime(1).Duration(0);
    upper.AddTransition("Any", "Empty").If("Died").Duration(0);
    return c;
  }
  // The bone's turn about x on top of `rest`, in degrees.
  static float AngleX(const bl::Transform& t, Quaternion rest = Quaternion::Identity()) {
    // The rest is taken off first, leaving the clip's turn. q and -q are the same rotation, so the
    // sign is flipped to keep w from being negative: 20 degrees is x 0.174, w 0.985 and gives 2 x
    // 10 = 20, while the negated pair would give -340.
    Quaternion q = Quaternion::Inverse(rest) * t.LocalRotation();
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    EXPECT_NEAR(q.y, 0, 1e-4f) << "a turn about x only";
    EXPECT_NEAR(q.z, 0, 1e-4f) << "a turn about x only";
    return 2 * std::atan2(q.x, q.w) * bl::kRad2Deg;
  }
  // A quaternion holds half the angle: sin 5 degrees = 0.0871557 and cos 5 degrees = 0.9961947.
  static constexpr Quaternion kArmRest{0, 0, 0.0871557f, 0.9961947f};  // 10 degrees about z
  GameObject *leg = nullptr, *spine = nullptr, *arm = nullptr;
};

TEST_F(AnimatorLayersTest, LegsFromTheWalkArmsFromTheReload) {
  // Walk at 0.75 s: leg 20, arm -30 (half-way from the 0.5 s keys back to 0).
  // Reload at 0.5 s: arm 90.
  struct Case {
    const char* name;
    LayerBlending blending;
    float weight;
    float arm;
  };
  const Case cases[] = {
      {"override", LayerBlending::Override, 1, 90},
      {"half override", LayerBlending::Override, 0.5f, 30},  // half-way from -30 to 90
      {"additive", LayerBlending::Additive, 1, 60},         // -30 + 90
      {"half additive", LayerBlending::Additive, 0.5f, 15},  // -30 + 45
      {"weight 0", LayerBlending::Override, 0, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Animator* a = Make(Controller(c.blending));
    ASSERT_EQ(a->LayerCount(), 2);
    a->SetLayerWeight(a->LayerIndex("Upper"), c.weight);
    // The trigger is set after the first of three 0.25 s steps, so at the end the walk stands at
    // 0.75 s and the reload at 0.5 s, on its 90 degree key.
    rt->Step(0.25);
    a->SetTrigger("Reload");
    rt->Step(0.25);  // the upper layer enters Reload and plays its first 0.25 s
    ASSERT_TRUE(a->IsInState("Reload", 1));
    EXPECT_TRUE(a->IsInState("Walk"));
    rt->Step(0.25);
    EXPECT_NEAR(AngleX(leg->transform), 20, 0.05f) << "the mask keeps the reload off the leg";
    EXPECT_NEAR(AngleX(arm->transform, kArmRest), c.arm, 0.05f);
    EXPECT_EQ(spine->transform.LocalRotation(), Quaternion::Identity()) << "no clip moves the spine";
    GameObject::Destroy(a->gameObject);
    Step();
  }
}

TEST_F(AnimatorLayersTest, UpperLayerEventsFireOncePerPassWhileTheLegsKeepStepping) {
  Animator* a = Make(Controller());
  std::map<std::string, int> calls;
  for (const char* e : {"Step", "Half", "FinishedReloading"}) a->RegisterEvent(e, [&calls, e] { ++calls[e]; });
  Step();
  a->SetTrigger("Reload");
  RunFor(0.5);
  // Asked again while reloading: nothing in Reload tests the trigger, so it
  // waits and starts the second reload as soon as the first is over.
  a->SetTrigger("Reload");
  RunFor(0.2);
  EXPECT_TRUE(a->GetBool("Reload"));
  RunFor(1.0);
  // The first reload ends at about 1 s and the waiting trigger starts the second at once. At 1.7 s
  // the second has passed its middle but not its end: two Halfs, one finish. At 2.7 s it has
  // finished too, and the walk has passed 0.5, 1.5 and 2.5 s, three steps.
  EXPECT_EQ(calls["Half"], 2);
  EXPECT_EQ(calls["FinishedReloading"], 1);
  EXPECT_FALSE(a->GetBool("Reload"));
  RunFor(1.0);
  EXPECT_EQ(calls["FinishedReloading"], 2);
  EXPECT_TRUE(a->IsInState("Empty", 1));
  EXPECT_EQ(calls["Step"], 3) << "the base layer went on stepping once a second";

  // One fast frame over a whole reload still raises each event once.
  a->speed = 10;
  a->SetTrigger("Reload");
  Step();
  // At speed 10 this frame covers 0.2 x 10 = 2 s of clip time, more than the 1 s reload, so its
  // middle and its end both fall inside it.
  rt->Step(0.2);
  EXPECT_EQ(calls["Half"], 3);
  EXPECT_EQ(calls["FinishedReloading"], 3);
}

TEST_F(AnimatorLayersTest, OneTriggerMovesEveryLayerThatTestsIt) {
  Animator* a = Make(Controller());
  Step();
  a->SetTrigger("Reload");
  Step(2);
  ASSERT_TRUE(a->IsInState("Reload", 1));
  a->SetTrigger("Died");
  // Both layers have an Any transition on Died, and one step has to move both: a trigger cleared
  // by the first layer would leave the upper one in Reload.
  Step();
  EXPECT_TRUE(a->IsInState("Dead"));
  EXPECT_TRUE(a->IsInState("Empty", 1));
  EXPECT_FALSE(a->GetBool("Died")) << "consumed once both layers have looked";
  // An empty upper layer gives the arm back to the base layer: the dead clip's rest pose.
  Step();
  EXPECT_LT(Quaternion::Angle(arm->transform.LocalRotation(), kArmRest), 0.01f);
}

TEST_F(AnimatorLayersTest, CrossFadeOnTheUpperLayerHandsTheArmBackGradually) {
  auto c = Controller();
  c->layers[1].transitions[1].Duration(0.5f);  // Reload -> Empty fades out
  Animator* a = Make(c);
  rt->Step(0.25);
  a->Play("Reload", 1, 1);  // at its end: the arm back at rest
  rt->Step(0.25);
  rt->Step(0.25);  // leaves Reload and fades for 0.25 s of 0.5
  ASSERT_TRUE(a->IsInState("Empty", 1));
  ASSERT_TRUE(a->IsInTransition(1));
  // The walk has run 0.75 s, where its arm is at -30. With half the fade done, the mix is 0.5 x 0
  // + 0.5 x -30 = -15.
  EXPECT_NEAR(AngleX(arm->transform, kArmRest), -15, 0.05f) << "half-way from the reload's 0 to the walk's -30";
  rt->Step(0.25);
  rt->Step(0.25);  // the walk alone, at 0.25 s: -30
  EXPECT_FALSE(a->IsInTransition(1));
  EXPECT_NEAR(AngleX(arm->transform, kArmRest), -30, 0.05f);
}

TEST_F(AnimatorLayersTest, BlendTreeFollowsABoolAndPlaysItsMotionsInStep) {
  auto c = std::make_shared<AnimatorController>();
  c->Bool("Run");
  c->AddClip(AnimationClip("walk", 1, true).Rotate("Leg", {{0, {20, 0, 0}}}).Event(0.5f, "WalkStep"));
  c->AddClip(AnimationClip("run", 0.5f, true).Rotate("Leg", {{0, {40, 0, 0}}}).Event(0.25f, "RunStep"));
  // The bool blends as 0 or 1. FollowRate(2) moves the blend towards it at 2 units a second, so
  // walk to run takes 0.5 s: after 0.25 s the weights are a half each and the leg is at 0.5 x 20 +
  // 0.5 x 40 = 30.
  c->AddState("Move").Blend1D("Run").Motion("walk", 0).Motion("run", 1).FollowRate(2);
  Animator* a = Make(c);
  std::map<std::string, int> calls;
  for (const char* e : {"WalkStep", "RunStep"}) a->RegisterEvent(e, [&calls, e] { ++calls[e]; });
  RunFor(1.0);
  EXPECT_EQ(calls["WalkStep"], 1);
  ASSERT_EQ(a->MotionWeights().size(), 2u);

  a->SetBool("Run", true);
  RunFor(0.25);  // half-way at 2 units a second
  EXPECT_NEAR(a->MotionWeights()[1], 0.5f, 0.04f);
  EXPECT_NEAR(AngleX(leg->transform), 30, 1.5f) << "half of each pose";
  RunFor(0.3);
  EXPECT_FLOAT_EQ(a->MotionWeights()[1], 1);
  EXPECT_NEAR(AngleX(leg->transform), 40, 0.05f);

  // Running alone: the tree lasts the run's 0.5 s and only the run steps.
  const int walkSteps = calls["WalkStep"], runSteps = calls["RunStep"];
  const float before = a->NormalizedTime();
  RunFor(1.0);
  // NormalizedTime keeps counting past 1, so a second of the 0.5 s run adds 2.
  EXPECT_NEAR(a->NormalizedTime() - before, 2, 0.05f);
  EXPECT_EQ(calls["RunStep"] - runSteps, 2);
  EXPECT_EQ(calls["WalkStep"], walkSteps);
}

TEST_F(AnimatorLayersTest, ControllerWithLayersAndTreesFromJson) {
  const char* good = R"({
    "parameters": [{"name": "Forward", "type": "float"}, {"name": "Strafe", "type": "float"},
                   {"name": "Wave", "type": "bool"}],
    "clips": [{"name": "stand", "length": 1, "loop": true},
              {"name": "walk", "length": 1, "loop": true, "tracks": [{"bone": "Leg", "keys": [{"t": 0, "v": [30, 0, 0]}]}]},
              {"name": "side", "length": 1, "loop": true, "tracks": [{"bone": "Leg", "keys": [{"t": 0, "v": [0, 0, 30]}]}]},
              {"name": "wave", "length": 1, "loop": true, "tracks": [{"bone": "Arm", "keys": [{"t": 0, "v": [-50, 0, 0]}]}]}],
    "states": [{"name": "Move", "blend": {"type": "2d", "x": "Strafe", "y": "Forward",
                "motions": [{"clip": "stand", "at": [0, 0]}, {"clip": "walk", "at": [0, 1]}, {"clip": "side", "at": [1, 0]}]}}],
    "layers": [{"name": "Arms", "mask": ["Spine"], "blending": "additive", "weight": 1,
                "states": [{"name": "Empty"}, {"name": "Wave", "clip": "wave"}],
                "transitions": [{"from": "Empty", "to": "Wave", "duration": 0, "conditions": [{"param": "Wave", "op": "if"}]}]}]})";
  std::string error;
  auto c = AnimatorController::FromJson(good, &error);
  ASSERT_TRUE(c) << error;
  Animator* a = Make(c);
  // Forward 1 with Strafe untouched puts the blend on (0, 1), exactly at the walk's point, so the
  // leg gets the walk's full 30. No base clip moves the arm, so the additive -50 is all that is
  // seen there.
  a->SetFloat("Forward", 1);
  a->SetBool("Wave", true);
  Step(3);
  EXPECT_NEAR(AngleX(leg->transform), 30, 0.05f);
  EXPECT_NEAR(AngleX(arm->transform, kArmRest), -50, 0.05f);

  struct Bad {
    const char* json;
    const char* says;
  };
  // Each entry pairs JSON that has to be refused with a piece of the message expected, so the
  // wording around that piece may change freely.
  const Bad bad[] = {
      {R"({"clips": [{"name": "c"}], "states": [{"name": "A", "blend": {"type": "2d", "x": "X", "y": "Y",
           "motions": [{"clip": "c", "at": [0, 1]}]}}]})",
       "state 'A': blends by unknown parameter 'X'"},
      {R"({"parameters": [{"name": "T", "type": "trigger"}], "clips": [{"name": "c"}],
           "states": [{"name": "A", "blend": {"type": "1d", "x": "T", "motions": [{"clip": "c", "at": 0}]}}]})",
       "cannot blend by trigger 'T'"},
      {R"({"parameters": [{"name": "P", "type": "float"}],
           "states": [{"name": "A", "blend": {"type": "1d", "x": "P", "motions": [{"clip": "nope", "at": 0}]}}]})",
       "blends unknown clip 'nope'"},
      {R"({"states": [{"name": "A", "blend": {"type": "3d", "motions": []}}]})", "state 'A': unknown blend type"},
      {R"({"parameters": [{"name": "P", "type": "float"}], "clips": [{"name": "c"}],
           "states": [{"name": "A", "blend": {"type": "2d", "x": "P", "y": "P", "motions": [{"clip": "c", "at": 1}]}}]})",
       "motion 'c' needs"},
      {R"({"states": [{"name": "A"}], "layers": [{"name": "U", "states": [{"name": "B", "clip": "nope"}]}]})",
       "layer 'U': state 'B' plays unknown clip 'nope'"},
      {R"({"states": [{"name": "A"}], "layers": [{"name": "U", "states": []}]})", "layer 'U': the layer has no states"},
      {R"({"states": [{"name": "A"}], "layers": [{"name": "U", "weight": 2, "states": [{"name": "B"}]}]})",
       "layer 'U': weight must lie between 0 and 1"},
      {R"({"states": [{"name": "A"}], "layers": [{"name": "U", "blending": "multiply", "states": [{"name": "B"}]}]})",
       "layer 'U': unknown blending"},
      {R"({"states": [{"name": "A"}], "layers": [{"name": "U", "states": [{"name": "B"}],
           "transitions": [{"from": "B", "to": "C", "exitTime": 1}]}]})",
       "layer 'U': transition B -> C: unknown state 'C'"},
  };
  for (const Bad& b : bad) {
    // A fresh string each time, so a message left from the case before cannot satisfy the search.
    std::string e;
    EXPECT_FALSE(AnimatorController::FromJson(b.json, &e)) << b.json;
    EXPECT_NE(e.find(b.says), std::string::npos) << e;
  }
}

TEST_F(AnimatorLayersTest, MissingLayersAndMaskBonesAreLoggedNotFatal) {
  auto c = Controller();
  c->layers[1].mask.push_back("Tail");
  Animator* a = Make(c);
  Step();
  EXPECT_EQ(bl::Log::Count("layer 'Upper' masks missing bone 'Tail'"), 1);
  // The second call must not log again: the count asserted for both together is 1.
  a->SetLayerWeight(5, 1);
  a->SetLayerWeight(5, 0);
  a->Play("Reload", 0, -1);
  a->Play("Nope", 0, 1);
  EXPECT_EQ(bl::Log::Count("weight of layer 5, which does not exist"), 1);
  EXPECT_EQ(bl::Log::Count("play of layer -1, which does not exist"), 1);
  EXPECT_EQ(bl::Log::Count("no state 'Nope' in layer 'Upper'"), 1);
  // Reading from a layer that does not exist gives a neutral answer: false, 0 or an empty list; an
  // unknown layer name gives -1.
  EXPECT_FALSE(a->IsInState("Reload", 7));
  EXPECT_EQ(a->GetLayerWeight(7), 0);
  EXPECT_TRUE(a->MotionWeights(7).empty());
  EXPECT_EQ(a->LayerIndex("Nope"), -1);
  a->SetLayerWeight(0, 0);
  EXPECT_EQ(a->GetLayerWeight(0), 1) << "the base layer always counts";
  // After the refused calls the animator must still work, and Play reaches Reload without its
  // trigger.
  a->Play("Reload", 0, 1);
  Step();
  EXPECT_TRUE(a->IsInState("Reload", 1));
}

}  // namespace
