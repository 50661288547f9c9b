// The humanoid clips and the player's, soldier's and zombie's controllers.
// Rotations are Euler degrees on top of the rest pose: +x swings a hanging
// limb backwards, -x forwards.
#include <cmath>

#include "content/rigs/character_rig.h"
#include "engine/core/log.h"

namespace content {

using bl::AnimationClip;
using bl::AnimatorController;
using bl::Vector3;

namespace {

// Two-key swing that returns to its start: a, b, a over the clip length.
std::vector<std::pair<float, Vector3>> Swing(float len, Vector3 a, Vector3 b) {
  return {{0, a}, {len * 0.5f, b}, {len, a}};
}

// One walking stride towards `dir` (x right, y forward, unit length): hips
// pitch forwards and back with the forward part and open sideways with the
// side part (the leading leg further), knees lift in turn, arms swing
// against the legs. Forward is the plain walk; the eight compass points make
// the locomotion blend tree.
AnimationClip Stride(const char* name, bl::Vector2 dir) {
  AnimationClip clip(name, 1, true);
  clip.rootVelocity = Vector3(dir.x, 0, dir.y) * 1.6f;
  const float side = std::fabs(dir.x);
  const float leftOut = side * (dir.x < 0 ? 18.0f : 8.0f), rightOut = side * (dir.x > 0 ? 18.0f : 8.0f);
  std::vector<std::pair<float, Vector3>> leftHip, rightHip, leftArm, rightArm;
  for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    const float swing = std::cos(2 * bl::kPi * t);  // 1, 0, -1, 0, 1
    const float open = (1 + swing) / 2;             // legs apart, together, apart
    leftHip.push_back({t, {-25 * swing * dir.y, 0, -leftOut * open}});
    rightHip.push_back({t, {25 * swing * dir.y, 0, rightOut * open}});
    leftArm.push_back({t, {20 * swing * dir.y, 0, -4}});
    rightArm.push_back({t, {-20 * swing * dir.y, 0, 4}});
  }
  clip.Rotate("LeftUpLeg", leftHip)
      .Rotate("RightUpLeg", rightHip)
      .Rotate("LeftLeg", {{0, {5, 0, 0}}, {0.25f, {35, 0, 0}}, {0.5f, {5, 0, 0}}, {1, {5, 0, 0}}})
      .Rotate("RightLeg", {{0, {5, 0, 0}}, {0.5f, {5, 0, 0}}, {0.75f, {35, 0, 0}}, {1, {5, 0, 0}}})
      .Rotate("LeftUpperArm", leftArm)
      .Rotate("RightUpperArm", rightArm)
      .Event(0, "PlayFootstepSound")
      .Event(0.5f, "PlayFootstepSound");
  return clip;
}

struct Compass {
  const char* clip;
  float x, y;  // Strafe, Forward
};
constexpr float kDiag = 0.70710678f;
constexpr Compass kStrides[] = {
    {"walk", 0, 1},
    {"walk_forward_right", 1, 1},
    {"strafe_right", 1, 0},
    {"walk_back_right", 1, -1},
    {"walk_back", 0, -1},
    {"walk_back_left", -1, -1},
    {"strafe_left", -1, 0},
    {"walk_forward_left", -1, 1},
};

void AddStrides(AnimatorController& c) {
  for (const Compass& d : kStrides) {
    const float k = d.x != 0 && d.y != 0 ? kDiag : 1.0f;
    c.AddClip(Stride(d.clip, {d.x * k, d.y * k}));
  }
}

void AddClips(AnimatorController& c) {
  c.AddClip(AnimationClip("idle", 2, true)
                .Rotate("Spine", Swing(2, {0, 0, 0}, {3, 0, 0}))
                .Rotate("LeftUpperArm", Swing(2, {0, 0, -4}, {0, 0, -7}))
                .Rotate("RightUpperArm", Swing(2, {0, 0, 4}, {0, 0, 7})));
  AddStrides(c);
  AnimationClip run("run", 0.6f, true);
  run.rootVelocity = {0, 0, 4.5f};
  run.Rotate("Spine", {{0, {12, 0, 0}}})
      .Rotate("LeftUpLeg", Swing(0.6f, {-45, 0, 0}, {40, 0, 0}))
      .Rotate("RightUpLeg", Swing(0.6f, {40, 0, 0}, {-45, 0, 0}))
      .Rotate("LeftLeg", {{0, {10, 0, 0}}, {0.15f, {75, 0, 0}}, {0.3f, {10, 0, 0}}, {0.6f, {10, 0, 0}}})
      .Rotate("RightLeg", {{0, {10, 0, 0}}, {0.3f, {10, 0, 0}}, {0.45f, {75, 0, 0}}, {0.6f, {10, 0, 0}}})
      .Rotate("LeftUpperArm", Swing(0.6f, {40, 0, -5}, {-40, 0, -5}))
      .Rotate("RightUpperArm", Swing(0.6f, {-40, 0, 5}, {40, 0, 5}))
      .Rotate("LeftForearm", {{0, {-70, 0, 0}}})
      .Rotate("RightForearm", {{0, {-70, 0, 0}}})
      .Event(0, "PlayFootstepSound")
      .Event(0.3f, "PlayFootstepSound");
  c.AddClip(run);
  c.AddClip(AnimationClip("crouch", 1.2f, true)
                .Move("Hips", {{0, {0, 0.62f, 0}}})
                .Rotate("Spine", Swing(1.2f, {22, 0, 0}, {25, 0, 0}))
                .Rotate("LeftUpLeg", {{0, {-85, 0, -5}}})
                .Rotate("RightUpLeg", {{0, {-70, 0, 5}}})
                .Rotate("LeftLeg", {{0, {105, 0, 0}}})
                .Rotate("RightLeg", {{0, {110, 0, 0}}})
                .Rotate("LeftFoot", {{0, {-20, 0, 0}}})
                .Rotate("RightFoot", {{0, {-40, 0, 0}}}));
  c.AddClip(AnimationClip("jump", 0.8f, false)
                .Rotate("LeftUpLeg", {{0, {0, 0, 0}}, {0.3f, {-50, 0, 0}}, {0.7f, {-10, 0, 0}}})
                .Rotate("RightUpLeg", {{0, {0, 0, 0}}, {0.3f, {-35, 0, 0}}, {0.7f, {-5, 0, 0}}})
                .Rotate("LeftLeg", {{0, {0, 0, 0}}, {0.3f, {80, 0, 0}}, {0.7f, {10, 0, 0}}})
                .Rotate("RightLeg", {{0, {0, 0, 0}}, {0.3f, {70, 0, 0}}, {0.7f, {10, 0, 0}}})
                .Rotate("LeftUpperArm", {{0, {0, 0, 0}}, {0.3f, {-140, 0, -20}}, {0.7f, {-20, 0, 0}}})
                .Rotate("RightUpperArm", {{0, {0, 0, 0}}, {0.3f, {-140, 0, 20}}, {0.7f, {-20, 0, 0}}})
                .Event(0, "StartJumping")
                .Event(0.6f, "FinishedJumping")
                .Event(0.7f, "LandSound"));
  c.AddClip(AnimationClip("aim", 1.5f, true)
                .Rotate("Spine", Swing(1.5f, {0, 0, 0}, {2, 0, 0}))
                .Rotate("RightUpperArm", {{0, {-85, 0, 0}}})
                .Rotate("RightForearm", {{0, {-5, 0, 0}}})
                .Rotate("LeftUpperArm", {{0, {-75, 0, 35}}})
                .Rotate("LeftForearm", {{0, {-40, 0, 0}}}));
  c.AddClip(AnimationClip("reload", 1.5f, false)
                .Rotate("RightUpperArm", {{0, {-60, 0, 0}}})
                .Rotate("RightForearm", {{0, {-30, 0, 0}}})
                .Rotate("LeftUpperArm", {{0, {-40, 0, 20}}, {0.5f, {10, 0, 10}}, {1.0f, {-40, 0, 20}}})
                .Rotate("LeftForearm", {{0, {-60, 0, 0}}, {0.5f, {-20, 0, 0}}, {1.0f, {-80, 0, 0}}})
                .Event(1.5f, "FinishedReloading"));
  c.AddClip(AnimationClip("change_weapon", 1, false)
                .Rotate("RightUpperArm", {{0, {-60, 0, 0}}, {0.5f, {35, 0, 15}}, {1, {-60, 0, 0}}})
                .Rotate("RightForearm", {{0, {-20, 0, 0}}, {0.5f, {-70, 0, 0}}, {1, {-20, 0, 0}}})
                .Event(0.05f, "StartChangingWeapon")
                .Event(0.5f, "UnequipEvent")
                .Event(0.95f, "FinishChangingWeapon"));
  // The grenade held by the ear, ready to throw overarm.
  c.AddClip(AnimationClip("grenade_hold", 1, true)
                .Rotate("RightUpperArm", {{0, {-85, 0, 30}}})
                .Rotate("RightForearm", {{0, {-100, 0, 0}}})
                .Rotate("LeftUpperArm", {{0, {-70, 0, -10}}}));
  c.AddClip(AnimationClip("throw", 0.8f, false)
                .Rotate("Spine", {{0, {-10, 0, 0}}, {0.35f, {20, 0, 0}}, {0.8f, {0, 0, 0}}})
                .Rotate("RightUpperArm", {{0, {-85, 0, 30}}, {0.35f, {-70, 0, 0}}, {0.8f, {0, 0, 5}}})
                .Rotate("RightForearm", {{0, {-100, 0, 0}}, {0.35f, {0, 0, 0}}})
                .Event(0.35f, "GrenadeStartFlying")
                .Event(0.8f, "GrenadeThrown"));
  c.AddClip(AnimationClip("die", 1.2f, false)
                .Move("Hips", {{0, {0, 0.95f, 0}}, {0.8f, {0, 0.2f, -0.4f}}})
                .Rotate("Hips", {{0, {0, 0, 0}}, {0.8f, {-85, 0, 0}}})
                .Rotate("LeftUpperArm", {{0, {0, 0, 0}}, {0.8f, {-30, 0, -60}}})
                .Rotate("RightUpperArm", {{0, {0, 0, 0}}, {0.8f, {-30, 0, 60}}})
                .Rotate("Head", {{0, {0, 0, 0}}, {0.8f, {-20, 25, 0}}}));
  c.AddClip(AnimationClip("drive", 1, true)
                .Move("Hips", {{0, {0, 0.55f, 0}}})
                .Rotate("LeftUpLeg", {{0, {-85, 0, 0}}})
                .Rotate("RightUpLeg", {{0, {-85, 0, 0}}})
                .Rotate("LeftLeg", {{0, {80, 0, 0}}})
                .Rotate("RightLeg", {{0, {80, 0, 0}}})
                .Rotate("LeftUpperArm", {{0, {-55, 0, 10}}})
                .Rotate("RightUpperArm", {{0, {-55, 0, -10}}}));
  // Hunched, arms half raised, the head hanging to one side, swaying.
  c.AddClip(AnimationClip("zombie_idle", 2.4f, true)
                .Rotate("Spine", {{0, {16, 0, 0}}, {1.2f, {20, 4, 0}}, {2.4f, {16, 0, 0}}})
                .Rotate("LeftUpperArm", {{0, {-55, 0, -8}}, {1.2f, {-62, 0, -8}}, {2.4f, {-55, 0, -8}}})
                .Rotate("RightUpperArm", {{0, {-62, 0, 8}}, {1.2f, {-55, 0, 8}}, {2.4f, {-62, 0, 8}}})
                .Rotate("Head", {{0, {20, 0, 18}}}));
  AnimationClip shamble("zombie_walk", 1.4f, true);
  shamble.rootVelocity = {0, 0, 1.0f};
  shamble.Rotate("LeftUpLeg", Swing(1.4f, {-18, 0, 0}, {15, 0, 0}))
      .Rotate("RightUpLeg", Swing(1.4f, {15, 0, 0}, {-18, 0, 0}))
      .Rotate("LeftUpperArm", Swing(1.4f, {-80, 0, 0}, {-90, 0, 0}))
      .Rotate("RightUpperArm", Swing(1.4f, {-90, 0, 0}, {-80, 0, 0}))
      .Rotate("Head", {{0, {15, 0, 10}}});
  c.AddClip(shamble);
  AnimationClip lurch("zombie_run", 0.8f, true);
  lurch.rootVelocity = {0, 0, 3.0f};
  lurch.Rotate("Spine", {{0, {18, 0, 0}}})
      .Rotate("LeftUpLeg", Swing(0.8f, {-40, 0, 0}, {30, 0, 0}))
      .Rotate("RightUpLeg", Swing(0.8f, {30, 0, 0}, {-40, 0, 0}))
      .Rotate("LeftLeg", {{0, {10, 0, 0}}, {0.2f, {60, 0, 0}}, {0.4f, {10, 0, 0}}, {0.8f, {10, 0, 0}}})
      .Rotate("RightLeg", {{0, {10, 0, 0}}, {0.4f, {10, 0, 0}}, {0.6f, {60, 0, 0}}, {0.8f, {10, 0, 0}}})
      .Rotate("LeftUpperArm", Swing(0.8f, {-100, 0, -10}, {-70, 0, -10}))
      .Rotate("RightUpperArm", Swing(0.8f, {-70, 0, 10}, {-100, 0, 10}))
      .Rotate("Head", {{0, {25, 0, -10}}});
  c.AddClip(lurch);
  c.AddClip(AnimationClip("zombie_attack", 1, true)
                .Rotate("Spine", {{0, {0, 0, 0}}, {0.45f, {20, 0, 0}}, {1, {0, 0, 0}}})
                .Rotate("LeftUpperArm", {{0, {-150, 0, 0}}, {0.5f, {-40, 0, 0}}, {1, {-150, 0, 0}}})
                .Rotate("RightUpperArm", {{0, {-150, 0, 0}}, {0.5f, {-40, 0, 0}}, {1, {-150, 0, 0}}})
                .Event(0.5f, "OnAttack"));
}

std::shared_ptr<AnimatorController> Finish(std::shared_ptr<AnimatorController> c) {
  std::string problem = c->Finalize();
  if (!problem.empty()) bl::Log::Error("Controller " + c->name + " is broken: " + problem);
  return c;
}

// Everything from the spine up: arms, chest and head play over the legs.
bl::AnimatorLayer& UpperBody(AnimatorController& c) { return c.AddLayer("UpperBody", {"Spine"}); }

}  // namespace

// Base layer: locomotion. Walking is one 2D tree over (Strafe, Forward):
// standing in the middle, a stride at each of the eight compass points.
// Upper-body layer: the weapon held ready, reload, weapon change and the
// grenade, played over whatever the legs do; empty otherwise, so the arms
// swing with the walk.
std::shared_ptr<AnimatorController> PlayerController() {
  static const std::shared_ptr<AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Player";
    c->Float("Forward").Float("Strafe").Bool("IsRun").Int("WeaponMode").Trigger("ChangeWeapon");
    c->Bool("IsAiming").Trigger("Reload").Bool("IsJumping").Bool("IsGrounded", true).Bool("IsCrouch");
    c->Trigger("StandGrenade").Trigger("ThrowGrenade").Bool("InVehicle").Trigger("Died");
    AddClips(*c);
    c->AddState("Idle", "idle");
    bl::AnimatorState& walk = c->AddState("Walk").Blend2D("Strafe", "Forward").Motion("idle", 0, 0);
    for (const Compass& d : kStrides) walk.Motion(d.clip, d.x, d.y);
    for (auto [state, clip] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Run", "run"}, {"Crouch", "crouch"}, {"Jump", "jump"}, {"Die", "die"}, {"Drive", "drive"}})
      c->AddState(state, clip);
    for (const char* s : {"Idle", "Walk", "Run", "Crouch"})
      c->AddTransition(s, "Jump").IfNot("IsGrounded").Duration(0.05f);
    c->AddTransition("Idle", "Walk").Greater("Forward", 0.1f);
    c->AddTransition("Idle", "Walk").Less("Forward", -0.1f);
    c->AddTransition("Idle", "Walk").Greater("Strafe", 0.1f);
    c->AddTransition("Idle", "Walk").Less("Strafe", -0.1f);
    c->AddTransition("Idle", "Run").If("IsRun");
    c->AddTransition("Idle", "Crouch").If("IsCrouch");
    c->AddTransition("Walk", "Run").If("IsRun");
    c->AddTransition("Walk", "Crouch").If("IsCrouch");
    c->AddTransition("Walk", "Idle")
        .Less("Forward", 0.1f).Greater("Forward", -0.1f).Less("Strafe", 0.1f).Greater("Strafe", -0.1f);
    c->AddTransition("Run", "Walk").IfNot("IsRun");
    c->AddTransition("Crouch", "Idle").IfNot("IsCrouch");
    // Past the landing sound at 0.7 s of the 0.8 s clip, so every jump plays it.
    c->AddTransition("Jump", "Idle").If("IsGrounded").ExitTime(0.9f);
    c->AddTransition("Drive", "Idle").IfNot("InVehicle");
    c->AddTransition("Any", "Drive").If("InVehicle");
    c->AddTransition("Any", "Die").If("Died");

    bl::AnimatorLayer& upper = UpperBody(*c);
    for (auto [state, clip] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Empty", ""}, {"Aim", "aim"}, {"Reload", "reload"}, {"ChangeWeapon", "change_weapon"},
             {"GrenadeHold", "grenade_hold"}, {"Throw", "throw"}})
      upper.AddState(state, clip);
    // "IsAiming" means a weapon held ready; weapon mode -1 is unarmed.
    upper.AddTransition("Empty", "Aim").If("IsAiming").NotEqual("WeaponMode", -1);
    upper.AddTransition("Aim", "Empty").IfNot("IsAiming");
    upper.AddTransition("Aim", "Empty").Equals("WeaponMode", -1);
    for (const char* s : {"Empty", "Aim"}) {
      upper.AddTransition(s, "Reload").If("Reload").IfNot("InVehicle");
      upper.AddTransition(s, "ChangeWeapon").If("ChangeWeapon").IfNot("InVehicle");
      upper.AddTransition(s, "GrenadeHold").If("StandGrenade").IfNot("InVehicle");
    }
    upper.AddTransition("GrenadeHold", "Throw").If("ThrowGrenade");
    for (const char* s : {"Reload", "ChangeWeapon", "Throw"}) {
      upper.AddTransition(s, "Aim").ExitTime(1).If("IsAiming").NotEqual("WeaponMode", -1);
      upper.AddTransition(s, "Empty").ExitTime(1);
    }
    // Driving and dying take the whole body; a grenade in hand is still
    // thrown as he falls, so it leaves the hand and its arc goes.
    upper.AddTransition("Any", "Empty").If("InVehicle");
    for (const char* s : {"Aim", "Reload", "ChangeWeapon"}) upper.AddTransition(s, "Empty").If("Died");
    return Finish(c);
  }();
  return shared;
}

// Base layer: standing, walking forward and strafing either way in one 2D
// tree over (Strafe, Forward). Upper-body layer: the rifle held ready,
// walking or not, until death.
std::shared_ptr<AnimatorController> SoldierController() {
  static const std::shared_ptr<AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Soldier";
    c->Float("Forward").Float("Strafe").Trigger("Die");
    AddClips(*c);
    c->AddState("Move")
        .Blend2D("Strafe", "Forward")
        .Motion("idle", 0, 0)
        .Motion("walk", 0, 1)
        .Motion("strafe_left", -1, 0)
        .Motion("strafe_right", 1, 0);
    c->AddState("Die", "die");
    c->AddTransition("Any", "Die").If("Die");
    bl::AnimatorLayer& upper = UpperBody(*c);
    upper.AddState("Aim", "aim");
    upper.AddState("Empty");
    upper.AddTransition("Any", "Empty").If("Die");
    return Finish(c);
  }();
  return shared;
}

// Walking and running are one 1D tree over the "Run" bool, which the tree
// follows over a quarter of a second, so a zombie breaks into a run.
std::shared_ptr<AnimatorController> ZombieController() {
  static const std::shared_ptr<AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Zombie";
    c->Bool("Walk").Bool("Run").Bool("Attack").Trigger("Death");
    AddClips(*c);
    c->AddState("Idle", "zombie_idle");
    c->AddState("Move").Blend1D("Run").Motion("zombie_walk", 0).Motion("zombie_run", 1).FollowRate(4);
    c->AddState("Attack", "zombie_attack");
    c->AddState("Die", "die");
    for (const char* s : {"Idle", "Move"}) c->AddTransition(s, "Attack").If("Attack");
    c->AddTransition("Idle", "Move").If("Walk");
    c->AddTransition("Idle", "Move").If("Run");
    c->AddTransition("Move", "Idle").IfNot("Walk").IfNot("Run");
    c->AddTransition("Attack", "Idle").IfNot("Attack");
    c->AddTransition("Any", "Die").If("Death");
    return Finish(c);
  }();
  return shared;
}

}  // namespace content
