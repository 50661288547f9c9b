#include "content/scenes/game_play_fight.h"

#include <string>

#include "content/kit/shooter_media.h"
#include "content/kit/ui_kit.h"
#include "content/rigs/shooter_player.h"
#include "content/rigs/shooter_weapons.h"
#include "content/rigs/soldier.h"
#include "content/rigs/zombie.h"
#include "content/scenes/range_1_hud.h"
#include "content/scenes/range_parts.h"
#include "engine/core/core.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/chase/chase.h"
#include "game/framework/framework.h"
#include "game/framework/store_keys.h"
#include "game/shooter/shooter.h"
#include "platform/waypoints/waypoint_follower.h"

namespace content {

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::AttackMotion;

constexpr int kLevels = 5;
// Boxes no taller than a kerb are walked over, not round.
constexpr float kStepOver = 0.35f;
// Beside the police car's driver's door, clear of its body.
const Vector3 kGetOut{-1.7f, 0.1f, -0.2f};

// One soldier of a level, in the frame of the level's Pos_EnMy_Car. The
// officer gets out some 10 m behind its origin; a shot is heard 30 m off,
// so the gang stands beyond that, looking down the road or across it for
// the car that is to pick them up: the officer can pick off the first of
// them unseen, and the fight starts in earnest when one turns and sees him.
struct Post {
  enum class Kind { Soldier, Zombie };
  const char* role;
  Vector3 at;
  float yaw;  // 0: down the road, away from the police car
  AttackMotion attack = AttackMotion::None;
  std::vector<SoldierStop> route = {};
  Kind kind = Kind::Soldier;  // zombies never count towards the kills
};

// Level 0, the harbour: the driver and his mate, one walking across the
// road beyond them, a lookout at the far end.
std::vector<Post> Harbour() {
  return {{"Driver", {-2, 0, 22}, 0},
          {"Mate", {3, 0, 26}, 30, AttackMotion::Strafe},
          {"Patrol", {-6, 0, 34}, 90, AttackMotion::Strafe, {{{-6, 0, 34}, 3}, {{6, 0, 34}, 3}}},
          {"Lookout", {0, 0, 42}, 0}};
}

// Level 1, downtown: a gang twice the size for its five kills.
std::vector<Post> Downtown() {
  return {{"Driver", {-2, 0, 22}, 0},
          {"Mate", {2.5f, 0, 24}, 340},
          {"Kerb_Left", {-5.5f, 0, 28}, 270},
          {"Kerb_Right", {5.5f, 0, 30}, 90, AttackMotion::Strafe},
          {"Patrol_Near", {-4, 0, 35}, 90, AttackMotion::None, {{{-4, 0, 35}, 2}, {{4, 0, 35}, 2}}},
          {"Patrol_Far", {4, 0, 41}, 270, AttackMotion::Strafe, {{{4, 0, 41}, 3}, {{-4, 0, 41}, 3}}},
          {"Lookout", {0, 0, 48}, 0}};
}

// Level 3, the riverside: the biker's friends spread across the road, and
// one of the warehouses' dead shambling along the far kerb.
std::vector<Post> Riverside() {
  return {{"Driver", {-2.5f, 0, 23}, 10},
          {"Kerb_Right", {5, 0, 27}, 90},
          {"Patrol", {5, 0, 34}, 270, AttackMotion::Strafe, {{{5, 0, 34}, 2}, {{-5, 0, 34}, 2}}},
          {"Lookout", {-3, 0, 42}, 0},
          {"Walker", {6, 0, 50}, 0, AttackMotion::None, {{{6, 0, 50}, 4}, {{6, 0, 60}, 4}}, Post::Kind::Zombie}};
}

// Level 4, the highway: a tight knot down the road.
std::vector<Post> Highway() {
  return {{"Driver", {-1.5f, 0, 22}, 0},
          {"Mate", {2, 0, 23}, 0},
          {"Bonnet", {0, 0, 30}, 0, AttackMotion::Strafe},
          {"Patrol", {-5, 0, 37}, 90, AttackMotion::None, {{{-5, 0, 37}, 1.5f}, {{5, 0, 37}, 1.5f}}}};
}

// Level 2 ends at its catch: no fight.
std::vector<Post> NoFight() { return {}; }

std::vector<Post> (*const kFights[kLevels])() = {Harbour, Downtown, NoFight, Riverside, Highway};

// A soldier at his post, under `enemies` (which stands at the origin while
// the scene is built), his route beside him; both are kept on the ground.
// `ahead`: where Pos_EnMy_Car stands from the criminal car, which the road
// is measured from.
void Station(GameObject* enemies, int level, const Post& post, Vector3 ahead) {
  const std::string name = std::string(post.role) + "_" + std::to_string(level);
  GameObject* root = nullptr;
  if (post.kind == Post::Kind::Zombie) {
    ZombiePlan plan{name, post.at, post.yaw, post.route};
    root = BuildZombie(plan).root;
    root->AddComponent<Brassfire::ZombieRadarableObject>()->RadarableImageTemplate =
        RadarMarker(kit::picture::RadarZombie);
  } else {
    SoldierPlan plan;
    plan.name = name;
    plan.feet = post.at;
    plan.yaw = post.yaw;
    plan.attack = post.attack;
    plan.route = post.route;
    plan.bullet = EnemyBulletTemplate();
    root = BuildSoldier(plan).root;
    root->AddComponent<Brassfire::EnemyRadarableObject>()->RadarableImageTemplate =
        RadarMarker(kit::picture::RadarEnemy);
  }
  root->transform.SetParent(&enemies->transform);
  auto* ground = enemies->GetComponent<FightGround>();
  ground->spots.push_back({&root->transform, post.at + ahead, post.yaw});
  if (GameObject* route = GameObject::Find("Route_" + name)) {
    route->transform.SetParent(&enemies->transform);
    for (size_t i = 0; i < post.route.size(); ++i)
      ground->spots.push_back({route->transform.Child(static_cast<int>(i)), post.route[i].at + ahead});
  }
}

void Enemies(Game_PLay* gm, const std::vector<ChaseLevelObjects>& levels, int level) {
  for (int l = 0; l < kLevels; ++l) {
    GameObject* enemies = GameObject::Create("Enemy_Shoot_" + std::to_string(l));
    enemies->AddComponent<FightGround>()->road = levels[l].criminal->GetComponent<bl::WaypointFollower>();
    // Only the level being played is peopled: the others never fight.
    if (l == level)
      for (const Post& post : kFights[l]()) Station(enemies, l, post, levels[l].enemyMarker->transform.LocalPosition());
    enemies->SetActive(false);
    gm->Enemy_Shoot.push_back(enemies);
  }
}

// The level's solid, unmoving boxes are the mesh's sources: the ground and
// anything low enough to step on are walked on, the rest stood round.
void NavSources(const ChaseLevelObjects& lv) {
  for (auto* box : lv.root->GetComponentsInChildren<bl::BoxCollider>(true)) {
    GameObject* o = box->gameObject;
    if (box->isTrigger || o->GetComponentInParent<bl::Rigidbody>(true)) continue;
    float height = box->size.y * o->transform.LossyScale().y;
    bool walkable = o->name == "Ground" || height <= kStepOver;
    bl::NavMeshSource::AddBox(
        *o, box->size, walkable ? bl::NavMeshSource::Kind::Walkable : bl::NavMeshSource::Kind::Obstacle, box->center);
  }
  // The ring and what stands along it; the fight is wherever the catch is.
  auto* arena = lv.root->AddComponent<FightArena>();
  arena->size = {2 * lv.halfW + 60, 2 * lv.halfD + 60};
}

// The officer and the camera over his shoulder, under Char_Main. The car's
// seat (its child 0, where the fight puts him) moves out beside the driver's
// door: he gets out to fight, not stuck in the car.
void Officer(Game_PLay* gm, GameObject* charMain, const ChaseLevelObjects& lv) {
  RegisterPlayerSounds();
  bl::Transform& door = *lv.policeCar->transform.Child(0);
  door.SetLocalPosition(kGetOut);
  ShooterPlayer officer = BuildShooterPlayer(door.Position(), door.EulerAngles().y, gm->Cam_Shoot);
  // The chase's car trigger and catch react to "Player": the officer on foot is not one.
  officer.player->gameObject->tag = "Untagged";
  ArmShooterPlayer(officer, {WeaponKind::Pistol, WeaponKind::Rifle}, WeaponKind::Rifle);
  GameObject* rig = officer.camera->gameObject;
  auto* lens = rig->AddComponent<FightLens>();
  lens->lens = gm->Cam_Shoot->transform;
  lens->container = officer.camera->cameraContainer;
  rig->transform.SetParent(&charMain->transform);
  officer.player->transform->SetParent(&charMain->transform);
  gm->Char_Main2 = officer.player->gameObject;
}

}  // namespace

void BuildFight(Game_PLay* gm, const std::vector<ChaseLevelObjects>& levels, GameObject* canv1, GameObject* canv2,
                int level) {
  Brassfire::ShooterLayers::Install();
  GameObject* charMain = GameObject::Create("Char_Main");
  charMain->SetActive(false);
  gm->Char_Main = charMain;
  charMain->AddComponent<Brassfire::GameManager>()->homeScene = std::string(SceneNames::Main);
  charMain->AddComponent<Brassfire::ControlScheme>()->touchCanvas = gm->canv_2;
  GameObject* desktop = GameObject::Create("DesktopInput", charMain);
  desktop->AddComponent<Brassfire::DesktopInput>();

  CombatHudPanels(canv1);
  BuildPauseAndLoadingPanels(canv1);
  canv1->AddComponent<Korvel::UI::CanvasManager>();
  RangeTouchPanels(canv2);
  BuildWeaponWheels();
  kit::DesktopKeys({{{"Return"}, {"canv_1/Pause/Resume"}}});
  // Touch panels first: the desktop controls put the input model at rest last.
  for (bl::Transform* panel : canv2->transform.Children()) gm->fightControls.push_back(panel->gameObject);
  gm->fightControls.push_back(desktop);

  if (level == 2) {
    Enemies(gm, levels, level);
    gm->Char_Main2 = GameObject::Create("Char_Main2", charMain);
    return;
  }
  Officer(gm, charMain, levels[level]);
  NavSources(levels[level]);
  Enemies(gm, levels, level);
}

}  // namespace content
