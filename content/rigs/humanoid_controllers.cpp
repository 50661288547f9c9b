// The humanoid clips and the player's, soldier's and zombie's controllers.
// Rotations are Euler degrees on top of the rest pose: +x swings a hanging
// limb backwards, -x forwards.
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

void AddClips(AnimatorController& c) {
  c.AddClip(AnimationClip("idle", 2, true)
                .Rotate("Spine", Swing(2, {0, 0, 0}, {3, 0, 0}))
                .Rotate("LeftUpperArm", Swing(2, {0, 0, -4}, {0, 0, -7}))
                .Rotate("RightUpperArm", Swing(2, {0, 0, 4}, {0, 0, 7})));
  AnimationClip walk("walk", 1, true);
  walk.rootVelocity = {0, 0, 1.6f};
  walk.Rotate("LeftUpLeg", Swing(1, {-25, 0, 0}, {25, 0, 0}))
      .Rotate("RightUpLeg", Swing(1, {25, 0, 0}, {-25, 0, 0}))
      .Rotate("LeftLeg", {{0, {5, 0, 0}}, {0.25f, {35, 0, 0}}, {0.5f, {5, 0, 0}}, {1, {5, 0, 0}}})
      .Rotate("RightLeg", {{0, {5, 0, 0}}, {0.5f, {5, 0, 0}}, {0.75f, {35, 0, 0}}, {1, {5, 0, 0}}})
      .Rotate("LeftUpperArm", Swing(1, {20, 0, -4}, {-20, 0, -4}))
      .Rotate("RightUpperArm", Swing(1, {-20, 0, 4}, {20, 0, 4}))
      .Event(0, "PlayFootstepSound")
      .Event(0.5f, "PlayFootstepSound");
  c.AddClip(walk);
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
  c.AddClip(AnimationClip("strafe", 0.8f, true)
                .Rotate("LeftUpLeg", Swing(0.8f, {0, 0, -20}, {0, 0, 5}))
                .Rotate("RightUpLeg", Swing(0.8f, {0, 0, 5}, {0, 0, 20}))
                .Rotate("RightUpperArm", {{0, {-85, 0, 0}}})
                .Rotate("LeftUpperArm", {{0, {-75, 0, 35}}})
                .Event(0, "PlayFootstepSound")
                .Event(0.4f, "PlayFootstepSound"));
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
  c.AddClip(AnimationClip("grenade_hold", 1, true)
                .Rotate("RightUpperArm", {{0, {-150, 0, 10}}})
                .Rotate("RightForearm", {{0, {-60, 0, 0}}})
                .Rotate("LeftUpperArm", {{0, {-70, 0, -10}}}));
  c.AddClip(AnimationClip("throw", 0.8f, false)
                .Rotate("Spine", {{0, {-10, 0, 0}}, {0.35f, {20, 0, 0}}, {0.8f, {0, 0, 0}}})
                .Rotate("RightUpperArm", {{0, {-150, 0, 10}}, {0.35f, {-70, 0, 0}}, {0.8f, {0, 0, 5}}})
                .Rotate("RightForearm", {{0, {-60, 0, 0}}, {0.35f, {0, 0, 0}}})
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
  AnimationClip shamble("zombie_walk", 1.4f, true);
  shamble.rootVelocity = {0, 0, 1.0f};
  shamble.Rotate("LeftUpLeg", Swing(1.4f, {-18, 0, 0}, {15, 0, 0}))
      .Rotate("RightUpLeg", Swing(1.4f, {15, 0, 0}, {-18, 0, 0}))
      .Rotate("LeftUpperArm", Swing(1.4f, {-80, 0, 0}, {-90, 0, 0}))
      .Rotate("RightUpperArm", Swing(1.4f, {-90, 0, 0}, {-80, 0, 0}))
      .Rotate("Head", {{0, {15, 0, 10}}});
  c.AddClip(shamble);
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

}  // namespace

std::shared_ptr<AnimatorController> PlayerController() {
  static const std::shared_ptr<AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Player";
    c->Float("Forward").Float("Strafe").Bool("IsRun").Int("WeaponMode").Trigger("ChangeWeapon");
    c->Bool("IsAiming").Trigger("Reload").Bool("IsJumping").Bool("IsGrounded", true).Bool("IsCrouch");
    c->Trigger("StandGrenade").Trigger("ThrowGrenade").Bool("InVehicle").Trigger("Died");
    AddClips(*c);
    for (auto [state, clip] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Idle", "idle"}, {"Walk", "walk"}, {"Run", "run"}, {"Crouch", "crouch"}, {"Aim", "aim"},
             {"Jump", "jump"}, {"Reload", "reload"}, {"ChangeWeapon", "change_weapon"},
             {"GrenadeHold", "grenade_hold"}, {"Throw", "throw"}, {"Die", "die"}, {"Drive", "drive"}})
      c->AddState(state, clip);
    auto moving = [&](const char* from, const char* to) {
      c->AddTransition(from, to).Greater("Forward", 0.1f);
      c->AddTransition(from, to).Less("Forward", -0.1f);
      c->AddTransition(from, to).Greater("Strafe", 0.1f);
      c->AddTransition(from, to).Less("Strafe", -0.1f);
    };
    const char* onFeet[] = {"Idle", "Walk", "Run", "Crouch", "Aim"};
    for (const char* s : onFeet) {
      c->AddTransition(s, "Jump").IfNot("IsGrounded").Duration(0.05f);
      c->AddTransition(s, "Reload").If("Reload");
      c->AddTransition(s, "ChangeWeapon").If("ChangeWeapon");
      c->AddTransition(s, "GrenadeHold").If("StandGrenade");
    }
    moving("Idle", "Walk");
    c->AddTransition("Idle", "Run").If("IsRun");
    c->AddTransition("Idle", "Crouch").If("IsCrouch");
    c->AddTransition("Idle", "Aim").If("IsAiming").NotEqual("WeaponMode", -1);
    c->AddTransition("Walk", "Run").If("IsRun");
    c->AddTransition("Walk", "Crouch").If("IsCrouch");
    c->AddTransition("Walk", "Idle")
        .Less("Forward", 0.1f).Greater("Forward", -0.1f).Less("Strafe", 0.1f).Greater("Strafe", -0.1f);
    c->AddTransition("Run", "Walk").IfNot("IsRun");
    c->AddTransition("Crouch", "Idle").IfNot("IsCrouch");
    c->AddTransition("Aim", "Idle").IfNot("IsAiming");
    moving("Aim", "Walk");
    c->AddTransition("Jump", "Idle").If("IsGrounded").ExitTime(0.75f);
    c->AddTransition("Reload", "Idle").ExitTime(1);
    c->AddTransition("ChangeWeapon", "Idle").ExitTime(1);
    c->AddTransition("GrenadeHold", "Throw").If("ThrowGrenade");
    c->AddTransition("Throw", "Idle").ExitTime(1);
    c->AddTransition("Drive", "Idle").IfNot("InVehicle");
    c->AddTransition("Any", "Drive").If("InVehicle");
    c->AddTransition("Any", "Die").If("Died");
    return Finish(c);
  }();
  return shared;
}

std::shared_ptr<AnimatorController> SoldierController() {
  static const std::shared_ptr<AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Soldier";
    c->Float("Forward").Float("Strafe").Trigger("Die");
    AddClips(*c);
    c->AddState("Idle", "aim");
    c->AddState("Walk", "walk");
    c->AddState("StrafeLeft", "strafe");
    c->AddState("StrafeRight", "strafe");
    c->AddState("Die", "die");
    c->AddTransition("Idle", "Walk").Greater("Forward", 0.5f);
    c->AddTransition("Walk", "Idle").Less("Forward", 0.5f);
    c->AddTransition("Idle", "StrafeRight").Greater("Strafe", 0.5f);
    c->AddTransition("Idle", "StrafeLeft").Less("Strafe", -0.5f);
    c->AddTransition("StrafeRight", "Idle").Less("Strafe", 0.5f);
    c->AddTransition("StrafeLeft", "Idle").Greater("Strafe", -0.5f);
    c->AddTransition("Any", "Die").If("Die");
    return Finish(c);
  }();
  return shared;
}

std::shared_ptr<AnimatorController> ZombieController() {
  static const std::shared_ptr<AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Zombie";
    c->Bool("Walk").Bool("Run").Bool("Attack").Trigger("Death");
    AddClips(*c);
    c->AddState("Idle", "idle");
    c->AddState("Walk", "zombie_walk");
    c->AddState("Run", "zombie_walk", 2);
    c->AddState("Attack", "zombie_attack");
    c->AddState("Die", "die");
    for (const char* s : {"Idle", "Walk", "Run"}) c->AddTransition(s, "Attack").If("Attack");
    for (const char* s : {"Idle", "Walk"}) c->AddTransition(s, "Run").If("Run");
    c->AddTransition("Idle", "Walk").If("Walk");
    c->AddTransition("Walk", "Idle").IfNot("Walk");
    c->AddTransition("Run", "Idle").IfNot("Run");
    c->AddTransition("Attack", "Idle").IfNot("Attack");
    c->AddTransition("Any", "Die").If("Death");
    return Finish(c);
  }();
  return shared;
}

}  // namespace content
