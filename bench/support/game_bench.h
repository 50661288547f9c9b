// What the whole-game benchmarks share: a fresh runtime with every module of
// a run, and script actions applied as a script would.
#pragma once

#include <memory>

#include "apps/bluelight/runner.h"
#include "content/build_list.h"
#include "content/rigs/shooter_weapons.h"
#include "engine/core/core.h"
#include "game/ads/ads.h"
#include "game/app/app.h"
#include "game/chase/chase.h"
#include "game/shooter/shooter.h"

namespace blbench {

inline void Act(const char* action, const char* target, const char* at = "") {
  app::ScriptAction a;
  a.action = action;
  a.target = target;
  a.atObject = at;
  app::ApplyAction(a);
}

// The game's statics reset, then a runtime with the build list and every module
// `options` asks for (a fresh store unless the caller says otherwise).
inline std::unique_ptr<bl::Runtime> FreshGameRuntime(app::Options options = {}) {
  app_flow::ResetStatics();
  AdManager::ResetStatics();
  chase::ResetStatics();
  auto rt = std::make_unique<bl::Runtime>();
  rt->SetBuildList(content::BuildList());
  options.fresh = true;
  app::InstallModules(*rt, options);
  return rt;
}

// `count` rifle bullets in lanes across the yard of "Range_1" from its left
// wall, 3 to 3.8 m up, living just short of 10 frames of `dt`, so each
// volley is gone when the next comes.
inline void Volley(int count, double dt) {
  static const bl::ObjectTemplate bullet = [dt] {
    bl::ObjectTemplate t = content::PlayerBulletTemplate(content::WeaponKind::Rifle);
    t.build = [build = t.build, dt](bl::GameObject& root) {
      build(root);
      root.GetComponent<Brassfire::AbstractBullet>()->lifeTime = static_cast<float>(9.5 * dt);
    };
    return t;
  }();
  const bl::Quaternion along = bl::Quaternion::LookRotation(bl::Vector3::Right());
  for (int i = 0; i < count; ++i) {
    const float z = -4.0f + 34.0f * static_cast<float>(i % 40) / 40.0f;
    const float y = 3.0f + 0.2f * static_cast<float>(i / 40 % 5);
    bl::GameObject::Spawn(bullet, {-28, y, z}, along);
  }
}

}  // namespace blbench
