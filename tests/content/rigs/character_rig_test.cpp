/*
 * Builds character rigs and a barrier, drives their animators through parameters and triggers as
 * game code would, and checks the states, bone poses and clip events that come out. Most tests
 * build a rig, step once so that the animator settles, set parameters, and run for a time picked
 * to land inside or just past a clip. Layer 0 moves the whole body and layer 1 the upper body,
 * which rests in the state "Empty", so many checks read both layers. Timing matters throughout:
 * changing a clip's length or a transition's duration can move a check out of its window.
 */
#include <functional>
#include <string>
#include <vector>

#include "content/rigs/character_rig.h"
#include "content/rigs/prop_controllers.h"
#include "tests/support/fixture.h"

namespace {

using bl::Animator;
using bl::GameObject;

class CharacterRigTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Rigs need the animation module to move, so it is added before any test builds one.
    rt->AddModule<bl::Animation>();
  }
};

TEST_F(CharacterRigTest, GameParametersReachEveryPlayerState) {
  // Tests pass layer numbers directly, so the index is checked against the layer's name below.
  constexpr int kUpper = 1;
  struct Case {
    const char* state;
    int layer;
    std::function<void(Animator&)> set;
  };
  // Each row gives the parameters to set, and the state expected on one layer. Two rows show
  // precedence or chaining: WeaponMode -1 empties the upper layer even while aiming, and a throw
  // needs the StandGrenade and ThrowGrenade triggers together.
  const Case cases[] = {
      {"Walk", 0, [](Animator& a) { a.SetFloat("Forward", 1); }},
      {"Walk", 0, [](Animator& a) { a.SetFloat("Strafe", -1); }},
      {"Run", 0, [](Animator& a) { a.SetFloat("Forward", 1); a.SetBool("IsRun", true); }},
      {"Crouch", 0, [](Animator& a) { a.SetBool("IsCrouch", true); }},
      {"Aim", kUpper, [](Animator& a) { a.SetBool("IsAiming", true); }},
      {"Empty", kUpper, [](Animator& a) { a.SetBool("IsAiming", true); a.SetInt("WeaponMode", -1); }},
      {"Jump", 0, [](Animator& a) { a.SetBool("IsGrounded", false); }},
      {"Reload", kUpper, [](Animator& a) { a.SetTrigger("Reload"); }},
      {"ChangeWeapon", kUpper, [](Animator& a) { a.SetTrigger("ChangeWeapon"); }},
      {"Throw", kUpper, [](Animator& a) { a.SetTrigger("StandGrenade"); a.SetTrigger("ThrowGrenade"); }},
      {"Drive", 0, [](Animator& a) { a.SetBool("InVehicle", true); }},
      {"Die", 0, [](Animator& a) { a.SetTrigger("Died"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // A new player for each row keeps triggers and states left by one case out of the next.
    GameObject* player = GameObject::Create("Player");
    content::CharacterRig rig = content::BuildCharacterRig(*player);
    ASSERT_EQ(rig.animator->LayerIndex("UpperBody"), kUpper);
    Step();
    c.set(*rig.animator);
    Step(12);  // 0.2 s: through two-step paths, short of any clip's end
    EXPECT_TRUE(rig.animator->IsInState(c.state, c.layer)) << rig.animator->CurrentStateName(c.layer);
    GameObject::Destroy(player);
    Step();
  }
  EXPECT_FALSE(bl::Log::Contains(bl::LogLevel::Error, "")) << "controllers finalize";
  EXPECT_FALSE(bl::Log::Contains(bl::LogLevel::Warning, "missing bone"));
}

// Two walkers get the same parameters and differ only in the reload trigger, so comparing their
// bones at the same instant shows just what the reload changes, with no need to know the pose
// itself.
TEST_F(CharacterRigTest, PlayerReloadsOnTheUpperBodyWhileTheLegsKeepWalking) {
  struct Walker {
    content::CharacterRig rig;
    int steps = 0, reloads = 0;
  };
  Walker plain, reloading;
  for (Walker* w : {&plain, &reloading}) {
    w->rig = content::BuildCharacterRig(*GameObject::Create("Player"));
    // The callbacks hold a pointer to the local walker, which therefore has to outlive the frames
    // that are run.
    w->rig.animator->RegisterEvent("PlayFootstepSound", [w] { ++w->steps; });
    w->rig.animator->RegisterEvent("FinishedReloading", [w] { ++w->reloads; });
    w->rig.animator->SetFloat("Forward", 1);
    w->rig.animator->SetFloat("Strafe", 0.5f);
  }
  Step();
  reloading.rig.animator->SetTrigger("Reload");
  // Lands in the middle of the reload. The later 1.5 s bring the total to 2.2 s, by which time the
  // clip has ended and the upper layer is back in "Empty".
  RunFor(0.7);
  Animator* a = reloading.rig.animator;
  ASSERT_TRUE(a->IsInState("Reload", 1));
  EXPECT_TRUE(a->IsInState("Walk"));
  for (const char* leg : {"LeftUpLeg", "RightUpLeg", "LeftLeg", "RightFoot", "Hips"})
    EXPECT_LT(bl::Quaternion::Angle(a->Bone(leg)->LocalRotation(), plain.rig.animator->Bone(leg)->LocalRotation()),
              0.01f)
        << leg << " walks as if nothing happened";
  for (const char* arm : {"LeftUpperArm", "RightForearm"})
    EXPECT_GT(bl::Quaternion::Angle(a->Bone(arm)->LocalRotation(), plain.rig.animator->Bone(arm)->LocalRotation()),
              10.0f)
        << arm << " reloads";
  RunFor(1.5);
  EXPECT_EQ(reloading.reloads, 1);
  EXPECT_TRUE(a->IsInState("Empty", 1));
  // Equal counts show that the reload neither restarted the walk nor lost or doubled its
  // footsteps.
  EXPECT_EQ(reloading.steps, plain.steps);
  EXPECT_GE(plain.steps, 4);
}

// Turns the spine to a point after the frame's updates, as the player's spine IK does.
struct SpineAim : bl::Component {
  bl::Transform* spine = nullptr;
  bl::Vector3 target{};
  void OnAfterFrame() override { bl::AimAt(*spine, target); }
};

TEST_F(CharacterRigTest, HandIKAndSpineAimLandOnTheLayeredPose) {
  GameObject* player = GameObject::Create("Player");
  content::CharacterRig rig = content::BuildCharacterRig(*player);
  Animator* a = rig.animator;
  const bl::Vector3 grip{-0.1f, 1.3f, 0.35f};  // in reach of the left shoulder
  // The goal is set from inside the IK callback, and a weight of 1 takes the hand all the way to
  // the grip instead of blending with the clip.
  a->OnIK([&] {
    a->SetIKPosition(bl::IKGoal::LeftHand, grip);
    a->SetIKPositionWeight(bl::IKGoal::LeftHand, 1);
  });
  a->SetBool("IsAiming", true);  // the upper layer holds the weapon, spine included
  a->SetFloat("Forward", 1);
  RunFor(0.5);
  ASSERT_TRUE(a->IsInState("Aim", 1));
  EXPECT_LT(bl::Vector3::Distance(rig.leftHand->Position(), grip), 0.01f);

  // Added only once the hand has been checked, since turning the spine carries the arm away from
  // the grip. The spine must be set before the next step, because OnAfterFrame dereferences it
  // unchecked.
  auto* aim = player->AddComponent<SpineAim>();
  aim->spine = rig.spine;
  aim->target = {2, 1.2f, 3};
  Step(2);
  // 0.999 allows the spine to be about 2.6 degrees off the target.
  EXPECT_GT(bl::Vector3::Dot(rig.spine->Forward(), (aim->target - rig.spine->Position()).Normalized()), 0.999f);
}

TEST_F(CharacterRigTest, WalkingMovesTheLegsAndStepsTwiceASecond) {
  int parts = 0;
  content::RigOptions options;
  // The callback runs during the build, once for each part, and the count is later compared with
  // the part list for the same options.
  options.attachVisual = [&](GameObject& mesh, const content::RigPart& part) {
    ++parts;
    EXPECT_EQ(mesh.name, part.bone + "Mesh");
    EXPECT_EQ(mesh.transform.LocalScale(), part.size);
  };
  GameObject* player = GameObject::Create("Player");
  content::CharacterRig rig = content::BuildCharacterRig(*player, options);
  EXPECT_EQ(parts, static_cast<int>(content::RigParts(options).size()));
  ASSERT_NE(rig.weaponHand, nullptr);
  EXPECT_EQ(rig.weaponHand->Parent(), rig.rightHand);
  EXPECT_EQ(rig.animator->Bone("Spine"), rig.spine);

  int steps = 0;
  rig.animator->RegisterEvent("PlayFootstepSound", [&] { ++steps; });
  bl::Transform* leg = rig.animator->Bone("LeftUpLeg");
  rig.animator->SetFloat("Forward", 1);
  Step();
  bl::Vector3 footA = rig.animator->Bone("LeftFoot")->Position();
  // Two steps a second make a stride of one second, so half a second puts the foot at the opposite
  // phase; after a whole second it would be back near where it began.
  RunFor(0.5);
  bl::Vector3 footB = rig.animator->Bone("LeftFoot")->Position();
  EXPECT_GT(bl::Vector3::Distance(footA, footB), 0.2f) << "the stride is visible";
  EXPECT_GT(bl::Quaternion::Angle(leg->LocalRotation(), bl::Quaternion::Identity()), 5.0f);
  // Counting restarts with the walk already under way, so 2 s at two steps a second give exactly
  // 4.
  steps = 0;
  RunFor(2.0);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(player->transform.Position(), bl::Vector3()) << "root motion is off by default";
}

TEST_F(CharacterRigTest, SoldierAndZombieRigsFollowTheirParameters) {
  content::RigOptions options;
  options.kind = content::RigKind::Soldier;
  Animator* soldier = content::BuildCharacterRig(*GameObject::Create("Soldier"), options).animator;
  options.kind = content::RigKind::Zombie;
  Animator* zombie = content::BuildCharacterRig(*GameObject::Create("Zombie"), options).animator;
  int blows = 0;
  zombie->RegisterEvent("OnAttack", [&] { ++blows; });
  Step();
  soldier->SetFloat("Strafe", -1);
  zombie->SetBool("Walk", true);
  Step(2);
  EXPECT_TRUE(soldier->IsInState("Move"));
  // For the soldier, weight 1 belongs to forwards and weight 2 to strafing left. Forward 1 with
  // Strafe -1 therefore splits evenly, 0.5 each.
  ASSERT_EQ(soldier->MotionWeights().size(), 4u);
  EXPECT_FLOAT_EQ(soldier->MotionWeights()[2], 1) << "strafing left";
  EXPECT_TRUE(soldier->IsInState("Aim", 1)) << "the rifle stays up while strafing";
  soldier->SetFloat("Forward", 1);
  Step();
  EXPECT_NEAR(soldier->MotionWeights()[1], 0.5f, 1e-4f) << "forward and left share the diagonal";
  EXPECT_NEAR(soldier->MotionWeights()[2], 0.5f, 1e-4f);

  // The zombie breaks into a run over a quarter of a second.
  ASSERT_TRUE(zombie->IsInState("Move"));
  // The zombie's weight 0 is the walk and weight 1 the run.
  EXPECT_FLOAT_EQ(zombie->MotionWeights()[0], 1);
  zombie->SetBool("Run", true);
  RunFor(0.125);
  // Halfway through the quarter second the weight is 0.5. One frame at 60 a second moves it by
  // about 0.067, so the tolerance allows for one frame.
  EXPECT_NEAR(zombie->MotionWeights()[1], 0.5f, 0.07f);
  // The total is now 0.275 s, past the end of the blend, so the weight must be exactly 1.
  RunFor(0.15);
  EXPECT_FLOAT_EQ(zombie->MotionWeights()[1], 1);
  zombie->SetBool("Attack", true);
  RunFor(1.0);
  EXPECT_TRUE(zombie->IsInState("Attack"));
  EXPECT_EQ(blows, 1);
  soldier->SetTrigger("Die");
  zombie->SetTrigger("Death");
  Step();
  EXPECT_TRUE(soldier->IsInState("Die"));
  EXPECT_TRUE(soldier->IsInState("Empty", 1)) << "the death takes the arms too";
  EXPECT_TRUE(zombie->IsInState("Die"));
}

TEST_F(CharacterRigTest, BarrierArmLiftsOnStoper) {
  GameObject* barrier = GameObject::Create("Barrier");
  GameObject* arm = GameObject::Create("Arm", barrier);
  auto* a = barrier->AddComponent<Animator>();
  ASSERT_TRUE(content::BarrierController());
  a->SetController(content::BarrierController());
  Step();
  a->SetBool("stoper", true);
  RunFor(1);
  EXPECT_NEAR(arm->transform.LocalEulerAngles().z, 80, 0.5f);
  a->SetBool("stoper", false);
  RunFor(1);
  // Measured as an angle between rotations, because an Euler angle a hair below zero may read as
  // nearly 360.
  EXPECT_NEAR(bl::Quaternion::Angle(arm->transform.LocalRotation(), bl::Quaternion::Identity()), 0, 0.5f);
}

// The clip events the player's scripts count on, in the order they rely on.
TEST_F(CharacterRigTest, PlayerClipEventsComeInTheirOrderOncePerPlay) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> start, then;  // `then` 0.3 s later
    std::vector<std::string> expected;
  } cases[] = {
      {"weapon change", [](Animator& a) { a.SetTrigger("ChangeWeapon"); }, nullptr,
       {"StartChangingWeapon", "UnequipEvent", "FinishChangingWeapon"}},
      {"two reloads", [](Animator& a) { a.SetTrigger("Reload"); }, nullptr, {"FinishedReloading"}},
      {"jump", [](Animator& a) { a.SetBool("IsGrounded", false); },
       [](Animator& a) { a.SetBool("IsGrounded", true); }, {"StartJumping", "FinishedJumping", "LandSound"}},
  };
  // All seven events are recorded in every case, so an event that doesn't belong, a repeat or a
  // swapped order fails the comparison too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* player = GameObject::Create("Player");
    Animator* a = content::BuildCharacterRig(*player).animator;
    std::vector<std::string> raised;
    for (const char* e : {"StartChangingWeapon", "UnequipEvent", "FinishChangingWeapon", "FinishedReloading",
                          "StartJumping", "FinishedJumping", "LandSound"})
      a->RegisterEvent(e, [&raised, e] { raised.emplace_back(e); });
    Step();
    c.start(*a);
    RunFor(0.3);
    if (c.then) c.then(*a);
    RunFor(2);
    EXPECT_EQ(raised, c.expected);
    // The first reload is over after 2.3 s, so a second trigger must add exactly one more event.
    if (std::string(c.what) == "two reloads") {
      c.start(*a);
      RunFor(2);
      EXPECT_EQ(raised.size(), 2u) << "once per reload";
    }
    GameObject::Destroy(player);
    Step();
  }
}

}  // namespace
