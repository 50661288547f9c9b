// A frame of the fight: N enemies, half soldiers and half zombies, on a
// navigation mesh round the officer, who fires without a break (heard 30 m
// round), so every one of them sees or hears him and chases, shoots or
// strikes; 200 of the officer's bullets are kept in flight over their heads.
// A medic keeps the officer alive, so nobody stops for his death.
//
// Reported: simulated time per frame and its split, measured inside the
// frame by stopwatches at the runtime's stages:
//   ai       the enemies' frame (states, sight lines, their movers, guns)
//   bullets  the bullets' flight and hits, with the delayed calls after them
//   nav      the navigation module (crowd, paths)
//   anim     the animators and IK
//   physics  the fixed steps (the physics world)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/rigs/shooter_player.h"
#include "content/rigs/shooter_weapons.h"
#include "content/rigs/soldier.h"
#include "content/rigs/zombie.h"
#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/framework/framework.h"
#include "game/shooter/enemies/enemies.h"
#include "game/shooter/shooter.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kBullets = 200;

using bl::GameObject;
using bl::Vector3;
using Clock = std::chrono::steady_clock;

// Where the time of a frame goes, in seconds summed over the timed frames.
struct Split {
  double ai = 0, bullets = 0, nav = 0, anim = 0, physics = 0;
  Clock::time_point mark;
  bool timing = false;
};
Split g_split;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Added first and last, so each stage's time is what lies between the two.
class StageClock : public bl::Module {
 public:
  explicit StageClock(bool first) : first_(first) {}
  void OnStage(bl::Stage stage) override {
    if (!g_split.timing) return;
    using bl::Stage;
    // A frame without a fixed step has its frame callbacks start after the input.
    if (stage == Stage::Input && !first_) frameCallbacksFrom_ = Clock::now();
    if (stage != Stage::FixedStep && stage != Stage::Navigation && stage != Stage::Animate && stage != Stage::Tween)
      return;
    if (first_) {
      // The frame callbacks ran between the last fixed step and the tweens.
      if (stage == Stage::Tween) g_split.bullets += Since(g_split.mark);
      start_ = Clock::now();
      return;
    }
    double spent = Since(start_);
    if (stage == Stage::FixedStep) g_split.physics += spent;
    if (stage == Stage::Navigation) g_split.nav += spent;
    if (stage == Stage::Animate) g_split.anim += spent;
    if (stage == Stage::FixedStep) frameCallbacksFrom_ = Clock::now();
  }
  static inline Clock::time_point frameCallbacksFrom_;

 private:
  bool first_;
  static inline Clock::time_point start_;
};

// Its frame runs after every enemy's and before every bullet's (bullets are
// made after it): what lies before it is the enemies'.
class AiMark : public bl::Component {
 public:
  void OnFrame() override {
    if (!g_split.timing) return;
    g_split.ai += Since(StageClock::frameCallbacksFrom_);
    g_split.mark = Clock::now();
  }
};

// Keeps kBullets of the officer's rounds flying across the arena 6 m up,
// and the officer firing and alive.
class BulletRain : public bl::Component {
 public:
  Brassfire::PlayerBehaviour* player = nullptr;
  void OnFrame() override {
    player->IsFire = true;
    player->IncreaseHP(1000);
    for (auto it = live_.begin(); it != live_.end();) it = *it ? it + 1 : live_.erase(it);
    while (live_.size() < kBullets) {
      float a = static_cast<float>(next_++) * 2.39996f;  // golden angle: evenly spread
      Vector3 from{std::cos(a) * 45, 6, std::sin(a) * 45};
      live_.push_back(GameObject::Spawn(tpl_, from, bl::Quaternion::LookRotation(Vector3{0, 6, 0} - from)));
    }
  }

 private:
  bl::ObjectTemplate tpl_ = content::PlayerBulletTemplate(content::WeaponKind::Rifle);
  std::vector<bl::Ref<GameObject>> live_;
  int next_ = 0;
};

struct Fight {
  std::unique_ptr<bl::Runtime> rt;
  int soldiers = 0, zombies = 0;
  std::vector<bl::Ref<Brassfire::EnemyBehaviour>> soldierList;
  std::vector<bl::Ref<Brassfire::ZombieBehaviour>> zombieList;
  // Those now searching, chasing or attacking, of each kind.
  int Engaged() const {
    auto busy = [](const char* state) {
      std::string s = state;
      return s == "search" || s == "chase" || s == "attack" || s == "strafe attack";
    };
    int n = 0;
    for (const auto& e : soldierList) n += e && busy(e->CurrentState()->Name());
    for (const auto& z : zombieList) n += z && busy(z->CurrentState()->Name());
    return n;
  }
};

Fight StartFight(int enemies) {
  bl::Log::SetQuiet(true);
  Korvel::ResetStatics();
  Brassfire::ResetShooterStatics();
  Fight f;
  f.rt = std::make_unique<bl::Runtime>();
  bl::Runtime& rt = *f.rt;
  rt.AddModule<StageClock>(true);
  rt.AddModule<bl::InputSystem>();
  rt.AddModule<bl::RenderSystem>();
  rt.AddModule<bl::UiSystem>();
  rt.AddModule<bl::Tweens>();
  rt.AddModule<bl::Store>();
  rt.AddModule<bl::Physics>();
  rt.AddModule<bl::Animation>();
  auto& nav = rt.AddModule<bl::Navigation>();
  rt.AddModule<StageClock>(false);
  Brassfire::ShooterLayers::Install();
  content::RegisterPlayerSounds();

  GameObject* floor = GameObject::Create("Floor");
  floor->transform.SetPosition({0, -0.5f, 0});
  floor->AddComponent<bl::BoxCollider>()->size = {100, 1, 100};
  bl::NavMeshSource::AddBox(*floor, {100, 1, 100}, bl::NavMeshSource::Kind::Walkable);
  // Four walls to go round.
  for (int i = 0; i < 4; ++i) {
    float a = static_cast<float>(i) * bl::kPi / 2 + 0.4f;
    GameObject* wall = GameObject::Create("Wall_" + std::to_string(i));
    wall->transform.SetPosition({std::cos(a) * 12, 1.5f, std::sin(a) * 12});
    wall->transform.SetRotation(bl::Quaternion::Euler(0, -a * bl::kRad2Deg, 0));
    wall->AddComponent<bl::BoxCollider>()->size = {1, 3, 6};
    bl::NavMeshSource::AddBox(*wall, {1, 3, 6}, bl::NavMeshSource::Kind::Obstacle);
  }
  nav.Build();

  rt.BeginBatch();
  content::ShooterPlayer officer = content::BuildShooterPlayer({0, 0, 0}, 0);
  for (int i = 0; i < enemies; ++i) {
    float a = static_cast<float>(i) * 2 * bl::kPi / static_cast<float>(enemies);
    float r = 15 + static_cast<float>(i % 3) * 5;
    Vector3 feet{std::cos(a) * r, 0, std::sin(a) * r};
    float yaw = std::atan2(-feet.x, -feet.z) * bl::kRad2Deg;  // facing the officer
    if (i % 2 == 0) {
      content::SoldierPlan p;
      p.name = "S" + std::to_string(i);
      p.feet = feet;
      p.yaw = yaw;
      p.ragdoll = false;
      p.bullet = content::EnemyBulletTemplate();
      f.soldierList.push_back(content::BuildSoldier(p).enemy);
      ++f.soldiers;
    } else {
      content::ZombiePlan p;
      p.name = "Z" + std::to_string(i);
      p.feet = feet;
      p.yaw = yaw;
      f.zombieList.push_back(content::BuildZombie(p).zombie);
      ++f.zombies;
    }
  }
  rt.EndBatch();
  rt.Run(2, kDt);
  GameObject::Create("AiMark")->AddComponent<AiMark>();
  rt.Run(1, kDt);
  GameObject::Create("BulletRain")->AddComponent<BulletRain>()->player = officer.player;
  rt.Run(120, kDt);  // everyone on the move, the rain full
  return f;
}

void BM_EnemiesFrame(benchmark::State& state) {
  Fight f = StartFight(static_cast<int>(state.range(0)));
  g_split = {};
  g_split.timing = true;
  for (auto _ : state) f.rt->Step(kDt);
  g_split.timing = false;
  const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  auto ms = [&](double s) { return s * 1e3 / frames; };
  state.counters["ai_ms"] = ms(g_split.ai);
  state.counters["bullets_ms"] = ms(g_split.bullets);
  state.counters["nav_ms"] = ms(g_split.nav);
  state.counters["anim_ms"] = ms(g_split.anim);
  state.counters["physics_ms"] = ms(g_split.physics);
  state.counters["soldiers"] = f.soldiers;
  state.counters["zombies"] = f.zombies;
  state.counters["objects"] = bl::Scenes::Active().ObjectCount();
  state.counters["engaged"] = f.Engaged();
  f.rt.reset();
  Korvel::ResetStatics();
  Brassfire::ResetShooterStatics();
  bl::Log::SetQuiet(false);
}
BENCHMARK(BM_EnemiesFrame)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
