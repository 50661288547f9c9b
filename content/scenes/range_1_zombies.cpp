// Zombies and waves of "Range_1", placed so that the officer still has the
// yard to himself for the first quarter of a minute.
//
//   Ledge_Near, Ledge_Far  on the ledge, looking at the back wall; after
//                          16 and 19 s they shamble towards the slope's
//                          top, see the officer's start below them and come
//                          down for him
//   EnemyGenerator         soldiers in three waves; the range's own four
//                          count with them:
//     wave 0  a lookout in the ledge's far corner, facing the wall, beyond
//             the reach of a shot's sound at the start
//     wave 1  two either side of the slope's top, facing the ledge, where
//             a grenade thrown from the start comes down
//     wave 2  two behind the concrete blocks, watching the yard
#include "content/scenes/range_1_zombies.h"

#include <memory>
#include <string>
#include <vector>

#include "content/rigs/shooter_weapons.h"
#include "content/rigs/soldier.h"
#include "content/rigs/zombie.h"
#include "game/shooter/enemies/enemy_generator.h"

namespace content {

namespace {

using bl::GameObject;
using bl::Vector3;

constexpr float kLedge = 1.5f;

struct Spot {
  Vector3 at;
  float yaw;
};

void LedgeZombie(const char* name, float x, float wait) {
  ZombiePlan p;
  p.name = name;
  p.feet = {x, kLedge, 31};
  p.route = {{{x, kLedge, 31}, wait}, {{x, kLedge, 25.5f}, 3}};
  BuildZombie(p);
}

// A soldier of the wave, named by the wave and his place in it.
bl::ObjectTemplate WaveSoldier(int wave) {
  auto made = std::make_shared<int>(0);
  std::string name = "Soldier_Wave" + std::to_string(wave);
  return {name, [name, made](GameObject& root) {
            root.name = name + "_" + std::to_string((*made)++);
            SoldierPlan plan;
            plan.name = root.name;
            plan.bullet = EnemyBulletTemplate();
            plan.search = Brassfire::SearchSettings::None;  // they hold their posts, as the range's own
            BuildSoldierOn(root, plan);
          }};
}

Brassfire::GenerationWave Wave(GameObject* generator, int index, const std::vector<Spot>& spots) {
  Brassfire::GenerationWave wave;
  wave.enemyTemplate = WaveSoldier(index);
  for (size_t i = 0; i < spots.size(); ++i) {
    GameObject* point =
        GameObject::Create("Wave" + std::to_string(index) + "_Spawn_" + std::to_string(i), generator);
    point->transform.SetPositionAndRotation(spots[i].at, bl::Quaternion::Euler(0, spots[i].yaw, 0));
    wave.spawnPoints.push_back(point);
  }
  return wave;
}

void Generator() {
  GameObject* o = GameObject::Create("EnemyGenerator");
  auto* generator = o->AddComponent<Brassfire::EnemyGenerator>();
  generator->generationWaves = {
      Wave(o, 0, {{{15.5f, kLedge, 33.4f}, 0}}),
      Wave(o, 1, {{{23, 0, 21.5f}, 10}, {{29, 0, 21}, -10}}),
      Wave(o, 2, {{{-14, 0, 9.2f}, 180}, {{-6, 0, 9.2f}, 180}}),
  };
}

}  // namespace

void Range1Zombies() {
  LedgeZombie("Ledge_Near", 26, 16);
  LedgeZombie("Ledge_Far", 22.5f, 19);
  Generator();
}

}  // namespace content
