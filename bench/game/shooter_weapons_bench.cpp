// The armed officer and the bullets in flight, on every module of a run.
//
//   BM_PlayerFrame          one frame of the officer alone on a floor with
//                           his camera, firing the rifle at its rate at a
//                           wall 15 m ahead: animator, mover, IK, aim ray,
//                           bullets and their marks. Target: under 0.1 ms.
//   BM_BulletsInFlight/200  one frame of "Range_1" (its soldiers, cars and
//                           helicopter too) with 200 rifle bullets crossing
//                           the yard above the cover, each with its line
//                           cast; a fresh volley every 10 frames (out of the
//                           timing) so none reaches a wall. Target: under
//                           0.4 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/support/game_bench.h"
#include "content/kit/scene_kit.h"
#include "content/kit/surface_kit.h"
#include "content/rigs/shooter_player.h"
#include "content/rigs/shooter_weapons.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "game/framework/framework.h"
#include "game/shooter/shooter.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

void PlayerBenchScene(bl::Scene&) {
  Brassfire::ShooterLayers::Install();
  kit::RegisterSurfaceAssets();
  content::RegisterPlayerSounds();
  kit::Block(nullptr, "Floor", {0, -0.5f, 0}, {60, 0.5f, 60}, bl::Color::White());
  kit::Block(nullptr, "Wall", {0, 0, 15}, {30, 4, 0.5f}, bl::Color::White())->GetComponent<bl::BoxCollider>()->material =
      Brassfire::PhysicMaterialOf(Brassfire::SurfaceOf(Brassfire::SurfaceId::Concrete));
  content::ShooterPlayer officer = content::BuildShooterPlayer({0, 0, 0}, 0);
  content::ArmShooterPlayer(officer, {content::WeaponKind::Rifle}, content::WeaponKind::Rifle);
}

std::unique_ptr<bl::Runtime> Start(std::vector<bl::SceneEntry> scenes) {
  bl::Log::SetQuiet(true);
  Korvel::ResetStatics();
  Brassfire::ResetShooterStatics();
  auto rt = blbench::FreshGameRuntime();
  if (!scenes.empty()) rt->SetBuildList(std::move(scenes));
  return rt;
}

void End(std::unique_ptr<bl::Runtime> rt) {
  rt.reset();
  Korvel::ResetStatics();
  Brassfire::ResetShooterStatics();
  bl::Log::SetQuiet(false);
}

void BM_PlayerFrame(benchmark::State& state) {
  auto rt = Start({{"Player_Bench", PlayerBenchScene}});
  rt->LoadNow(0);
  rt->Run(90, kDt);  // the rifle drawn
  Brassfire::PlayerWeapon* rifle = Brassfire::PlayerBehaviour::instance->CurrentWeaponBehaviour();
  int shots = 0;
  for (auto _ : state) {
    // An endless magazine, so the timing never waits on a reload.
    rifle->BulletsInMag = rifle->MagCapacity;
    const int before = rifle->BulletsInMag;
    Korvel::Events::FireRequested.Call();
    shots += before - rifle->BulletsInMag;
    rt->Step(kDt);
  }
  state.counters["shots_per_frame"] = static_cast<double>(shots) / static_cast<double>(state.iterations());
  state.counters["objects"] = bl::Scenes::Active().ObjectCount();
  End(std::move(rt));
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

// Rifle bullets that live just short of 10 frames, so each volley is gone
// when the next comes.
bl::ObjectTemplate ShortLivedBullet() {
  bl::ObjectTemplate t = content::PlayerBulletTemplate(content::WeaponKind::Rifle);
  t.build = [build = t.build](bl::GameObject& root) {
    build(root);
    root.GetComponent<Brassfire::AbstractBullet>()->lifeTime = static_cast<float>(9.5 * kDt);
  };
  return t;
}

// `count` bullets in lanes across the yard from its left wall, 3 to 3.8 m up.
void Volley(int count) {
  static const bl::ObjectTemplate bullet = ShortLivedBullet();
  const bl::Quaternion along = bl::Quaternion::LookRotation(bl::Vector3::Right());
  for (int i = 0; i < count; ++i) {
    const float z = -4.0f + 34.0f * static_cast<float>(i % 40) / 40.0f;
    const float y = 3.0f + 0.2f * static_cast<float>(i / 40 % 5);
    bl::GameObject::Spawn(bullet, {-28, y, z}, along);
  }
}

void BM_BulletsInFlight(benchmark::State& state) {
  auto rt = Start({});
  rt->LoadNow(bl::Scenes::IndexOf("Range_1"));
  rt->Run(30, kDt);
  int frame = 0;
  double inFlight = 0;
  for (auto _ : state) {
    if (frame % 10 == 0) {
      state.PauseTiming();
      Volley(static_cast<int>(state.range(0)));
      rt->Step(kDt);  // created and placed
      state.ResumeTiming();
    }
    rt->Step(kDt);
    if (frame % 10 == 7) {
      state.PauseTiming();
      for (const bl::GameObject* root : bl::Scenes::Active().Roots())
        inFlight += root->name == "Bullet_Rifle" && !root->IsDestroying();
      state.ResumeTiming();
    }
    ++frame;
  }
  state.counters["bullets_flying"] = inFlight / std::max(1, frame / 10);
  End(std::move(rt));
}
BENCHMARK(BM_BulletsInFlight)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
