#include "apps/bluelight/bot/bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "apps/bluelight/bot/bot_driver.h"
#include "apps/bluelight/runner.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/app/app.h"
#include "game/chase/chase.h"
#include "game/parking/parking.h"
#include "game/shooter/enemies/enemies.h"
#include "game/shooter/layers_and_surfaces.h"
#include "game/shooter/player/player_behaviour.h"
#include "platform/vehicle/vehicle.h"
#include "platform/waypoints/waypoints.h"

namespace bot {

namespace {

constexpr double kTapPause = 0.6;      // seconds between two taps on buttons
constexpr double kGoalTimeLimit = 420;  // a level that takes longer has failed
constexpr double kFightTimeLimit = 60;  // seconds on foot without the level won
constexpr double kRangeTime = 150;     // seconds of fighting in the range
constexpr int kRangeKills = 5;
constexpr int kAttempts = 3;
constexpr float kClearAhead = 16;  // metres of straight road a suspect needs ahead of it to be caught  // the pointer id of the bot's taps on the fight

// A parking level's way into its bay: the points the car drives through,
// forwards or backing up, at a walking pace.
struct ParkingRoute {
  std::vector<bl::Vector3> points;
  bool reverse = false;
};
const ParkingRoute kParking[] = {
    {{{0, 0, 0}, {0, 0, 25}}},                                              // open lot: straight ahead
    {{{-10, 0, 13.5f}, {-6.5f, 0, 12.8f}, {-2.6f, 0, 14.2f}, {-0.4f, 0, 17}, {0, 0, 19}, {0, 0, 24}}},  // the gap
    {{{0, 0, 12}, {0, 0, -7}}, true},                                       // back into the bay
    {{{0, 0, 0}, {0, 0, 17}, {4, 0, 24}, {4, 0, 33}}},                      // through the barrier
    {{{0, 0, -2}, {0, 0, 34}, {1.5f, 0, 37.5f}, {4, 0, 39.5f}, {6, 0, 40}, {12, 0, 40}}},  // up the ramp
};

bl::GameObject* ActiveObject(const std::string& target) {
  std::string why;
  bl::GameObject* o = app::FindTarget(target, why);
  return o && o->ActiveInHierarchy() ? o : nullptr;
}

using Brassfire::EnemyBehaviour;
using Brassfire::ZombieBehaviour;


}  // namespace

std::string Goal::Name() const {
  switch (kind) {
    case Chase: return "chase " + std::to_string(level);
    case Parking: return "parking " + std::to_string(level);
    case Range: return "range Range_1";
  }
  return "";
}

std::vector<Goal> WholeGame() {
  std::vector<Goal> plan;
  for (int l = 0; l < 5; ++l) plan.push_back({Goal::Chase, l});
  for (int l = 0; l < 5; ++l) plan.push_back({Goal::Parking, l});
  plan.push_back({Goal::Range, 0});
  return plan;
}

std::vector<Goal> PlanFor(app::Options& o) {
  if (o.levelMode.empty()) return WholeGame();
  bool chase = o.levelMode == "chase";
  if (o.startScene.empty()) o.startScene = chase ? "Game_Play" : "Game_Play_P_Parking";
  return {{chase ? Goal::Chase : Goal::Parking, o.levelNumber}};
}

struct Bot::State {
  std::vector<Goal> plan;
  size_t next = 0;
  std::vector<Row> table;
  int attempts = 1;
  double goalStart = -1;  // when the current goal's level began
  double lastTap = -100;
  std::string scene;
  double sceneStart = 0;

  // Keys wanted this frame, and those held.
  std::set<std::string> want;
  std::set<std::string> held;
  KeyPulse gas, back, left, right;
  // Stuck on a wall or a car: back out for a moment.
  double slowSince = -1;
  double backOutUntil = -1;
  bool fireHeld = false;
  double lastShot = -100;
  // The range: soldiers seen alive, those down.
  std::map<const void*, bl::Ref<bl::GameObject>> alive;
  int kills = 0;
  double rangeStart = -1;
  bool recorded = false;  // this scene's level has its row
  bool standing = false;
  double fightStart = -1;
  double lastReport = -100;

  double Now() const { return bl::Runtime::Current().time.unscaledTime; }
  const Goal* Current() const { return next < plan.size() ? &plan[next] : nullptr; }

  // A tap on a button that shows and takes taps; false when it cannot be tapped yet.
  bool Tap(const std::string& target) {
    if (Now() - lastTap < kTapPause) return false;
    std::string why;
    bl::GameObject* o = app::FindTarget(target, why);
    if (!o || !app::WhyNoTap(o).empty()) return false;
    app::ScriptAction a;
    a.action = "click";
    a.target = o->Path();
    app::ApplyInputAction(a);
    lastTap = Now();
    return true;
  }

  // The row of the current goal; the plan moves on.
  void Record(const std::string& outcome, int rangeKills = -1) {
    const Goal* g = Current();
    if (!g) return;
    Row r;
    r.goal = g->Name();
    r.seconds = goalStart >= 0 ? Now() - goalStart : 0;
    r.outcome = outcome;
    r.kills = rangeKills;
    r.attempts = attempts;
    table.push_back(r);
    recorded = true;
    bl::Log::Info("Bot: " + r.goal + " " + outcome);
    ++next;
    attempts = 1;
    goalStart = -1;
  }

  void Axis(KeyPulse& plus, KeyPulse& minus, float value, const char* plusKey, const char* minusKey) {
    if (plus.Next(std::max(0.0f, value))) want.insert(plusKey);
    if (minus.Next(std::max(0.0f, -value))) want.insert(minusKey);
  }

  // Held keys follow the wanted ones: a key no step asked for this frame is let go.
  void ApplyKeys() {
    for (auto it = held.begin(); it != held.end();)
      if (!want.count(*it)) {
        Press(*it, false);
        it = held.erase(it);
      } else {
        ++it;
      }
    for (const std::string& k : want)
      if (held.insert(k).second) Press(k, true);
    want.clear();
  }
  static void Press(const std::string& key, bool down) {
    if (int b = bl::MouseButtonFromName(key); b >= 0)
      bl::Input::FeedMouseButton(b, down);
    else
      bl::Input::FeedKey(key, down);
  }

  // ---- the menus ----

  void Menu() {
    const Goal* g = Current();
    if (!g) return;
    if (Tap("Profile_Save") || Tap("Play")) return;
    const char* mode = g->kind == Goal::Chase ? "M1_" : g->kind == Goal::Parking ? "M2_" : "M3_";
    if (Tap(mode)) return;
    // On the other mode's list: back to the mode choice.
    bool chaseList = ActiveObject("Canvas/Panels_1") != nullptr;
    bool parkingList = ActiveObject("Canvas/Panels_6") != nullptr;
    if ((chaseList && g->kind != Goal::Chase) || (parkingList && g->kind != Goal::Parking)) {
      Tap("Levels_Back");
      return;
    }
    std::string entry = "LevelSelect_" + std::to_string(g->level);
    if (Tap(entry)) {
      goalStart = -1;
      return;
    }
    // The list shows but the entry stays locked: the level before it was never won.
    bl::GameObject* e = ActiveObject(entry);
    bl::Button* b = e ? e->GetComponent<bl::Button>() : nullptr;
    if (b && !b->IsInteractable() && Now() - sceneStart > 30) Record("failed (locked)");
  }

  void ShooterMenu() {
    if (Tap("Canvas/Menu/Play") || Tap("Canvas/WeaponChoose/Play")) return;
    Tap("Canvas/LocationChoose/Play");
  }

  // ---- a chase level ----

  void Walk(Game_PLay* gm, bl::GameObject* car) {
    bl::GameObject* officer = gm->Char_controller_Simple;
    bl::Transform* view = officer->transform.Find("Officer_View");
    bl::Vector3 facing = view ? view->Forward() : officer->transform.Forward();
    float angle = AngleTo(officer->transform.Position(), facing, car->transform.Position());
    float rad = angle * bl::kDeg2Rad;
    Axis(gas, back, std::cos(rad), "W", "S");
    Axis(right, left, std::sin(rad), "D", "A");
  }

  std::vector<bl::GameObject*> Suspects(Game_PLay* gm, int level) {
    std::vector<bl::GameObject*> out;
    if (level == 3) {
      for (int i : {14, 15})
        if (gm->Others_.size() > static_cast<size_t>(i) && gm->Others_[i]) out.push_back(gm->Others_[i]);
    } else if (level >= 0 && level < static_cast<int>(gm->Eneny_Cars.size()) && gm->Eneny_Cars[level]) {
      out.push_back(gm->Eneny_Cars[level]);
    }
    return out;
  }

  // Throttle and steer towards `target` at `speed`, and out of a wall when stuck.
  void Steer(bl::CarController* car, bl::Vector3 target, float speed, bool reverse) {
    bl::Transform& t = *car->transform;
    float v = car->ForwardSpeed();
    bl::Vector3 facing = reverse ? t.Forward() * -1.0f : t.Forward();
    float angle = AngleTo(t.Position(), facing, target);
    float steer = std::clamp(angle / 22.0f, -1.0f, 1.0f);
    float along = reverse ? -v : v;
    float throttle = std::clamp((speed - along) * 0.35f, -1.0f, 1.0f);
    if (reverse) throttle = -throttle;
    // Stood still for a while (a wall, a car that will not move off): back out.
    double now = Now();
    if (std::fabs(v) < 0.6f && now >= backOutUntil) {
      if (slowSince < 0) slowSince = now;
      if (now - slowSince > 2.5) {
        backOutUntil = now + 1.5;
        slowSince = -1;
      }
    } else if (std::fabs(v) >= 0.6f) {
      slowSince = -1;
    }
    if (now < backOutUntil) {
      throttle = reverse ? 1.0f : -1.0f;
      steer = -steer;
    }
    Axis(gas, back, throttle, "W", "S");
    Axis(right, left, steer, "D", "A");
  }

  // Whether the road 9 m ahead of a suspect, where its people get out, is
  // clear of walls (some buildings stand out into the road).
  static bool RoomAhead(bl::GameObject* suspect) {
    const bl::Transform& t = suspect->transform;
    for (float side : {-1.6f, 0.0f, 1.6f}) {
      bl::Vector3 at = t.Position() + t.Forward() * 9.0f + t.Right() * side + bl::Vector3{0, 1.2f, 0};
      for (bl::Collider* c : bl::Physics::OverlapSphere(at, 0.8f))
        if (!c->gameObject->GetComponentInParent<bl::Rigidbody>()) return false;
    }
    return true;
  }

  static std::vector<bl::Vector3> LaneOf(bl::GameObject* root, const char* name) {
    bl::Transform* t = root ? root->transform.Find(name) : nullptr;
    auto* path = t ? t->gameObject->GetComponent<bl::WaypointPath>() : nullptr;
    return path ? path->Points() : std::vector<bl::Vector3>{};
  }

  // The road's centre line, between its two lanes: the traffic keeps to the
  // lanes, so the centre is clear, and the police car's sensor, narrower
  // than the gap, does not stop the cars it passes.
  static Route CentreLine(bl::GameObject* root) {
    std::vector<bl::Vector3> inner = LaneOf(root, "Path_Inner"), outer = LaneOf(root, "Path_Outer");
    Route r{inner, true};
    if (inner.size() == outer.size())
      for (size_t i = 0; i < inner.size(); ++i) r.points[i] = (inner[i] + outer[i]) * 0.5f;
    return r;
  }

  void Drive(Game_PLay* gm, int level, bl::GameObject* carObject) {
    auto* car = carObject->GetComponent<bl::CarController>();
    bl::GameObject* root = level < static_cast<int>(gm->Levels_.size()) ? gm->Levels_[level] : nullptr;
    Route route = CentreLine(root);
    if (!car || route.points.size() < 2) return;
    bl::Vector3 p = car->transform->Position();
    bl::Vector3 facing = car->transform->Forward();
    float v = car->ForwardSpeed();
    RoutePlace place = Nearest(route, p);
    bl::Vector3 target = PointAhead(route, place, std::clamp(6 + 0.5f * v, 7.0f, 22.0f));
    float bend = DistanceToBend(route, place, 30, 200);
    float speed = std::min(27.0f, SpeedBefore(bend - 8, 8, 4));
    // Close behind a suspect: straight at it, a little faster than it goes.
    for (bl::GameObject* s : Suspects(gm, level)) {
      if (!s->ActiveInHierarchy()) continue;
      bl::Vector3 at = s->transform.Position();
      float d = bl::Vector3::Distance(p, at);
      float angle = std::fabs(AngleTo(p, facing, at));
      // Its people get out on the road ahead of it: caught just before a
      // bend they would stand in the buildings, so hang back until it is round.
      if (d < 28 && (DistanceToBend(route, Nearest(route, at), 30, 100) < kClearAhead || !RoomAhead(s))) {
        speed = std::min(speed, 11.0f);
        continue;
      }
      if ((d < 12 && angle < 90) || (d < 28 && angle < 40)) {
        target = at + s->transform.Forward() * std::min(4.0f, d * 0.2f);
        speed = std::clamp(speed + 2, 8.0f, 22.0f);
      }
    }
    Steer(car, target, speed, false);
    // Once a second, where the chase stands (the trace's "bot" lines).
    if (Now() - lastReport >= 1) {
      lastReport = Now();
      float nearest = 1e9f;
      for (bl::GameObject* s : Suspects(gm, level))
        if (s->ActiveInHierarchy()) nearest = std::min(nearest, bl::Vector3::Distance(p, s->transform.Position()));
      bl::Trace::Emit("bot", {{"drive", std::vector<bl::TraceScalar>{double{p.x}, double{p.z}}},
                              {"speed", v},
                              {"suspect", nearest < 1e8f ? nearest : -1.0f}});
    }
  }

  // The fight after the catch: aim at the soldiers and fire.
  void Fight() { AimAndFire(true); }

  void ChaseLevel() {
    Game_PLay* gm = Game_PLay::instanceGM;
    const Goal* g = Current();
    if (!gm || !g) return;
    int level = LevelSelection::LevelNo;
    if (goalStart < 0 && !recorded) goalStart = sceneStart;
    auto panel = [gm](size_t i) { return i < gm->Panels.size() && gm->Panels[i] && gm->Panels[i]->ActiveSelf(); };
    if (panel(1)) {
      if (!recorded && g->kind == Goal::Chase) Record("completed");
      const Goal* n = Current();
      Tap(n && n->kind == Goal::Chase && n->level == level + 1 ? "Canvas/Panels_1/Next" : "Canvas/Panels_1/Home");
      return;
    }
    if (panel(0)) {
      if (attempts < kAttempts && Tap("Canvas/Panels_0/Replay")) {
        ++attempts;
        goalStart = -1;
      } else if (attempts >= kAttempts) {
        if (!recorded) Record("failed");
        Tap("Canvas/Panels_0/Home");
      }
      return;
    }
    bool fighting = gm->canv_1 && gm->canv_1->IsActiveAndEnabled();
    if (fighting && fightStart < 0) fightStart = Now();
    if (!recorded && (Now() - goalStart > kGoalTimeLimit || (fighting && Now() - fightStart > kFightTimeLimit)))
      Record(fighting ? "failed (fight)" : "failed (time)");
    // Given up: home through the pause panel.
    if (recorded) {
      if (!Tap("Canvas/Panels_3/Home") && !panel(3) && !panel(4)) Tap(fighting ? "canv_2/Game_Pause" : "Game_Pause");
      return;
    }
    if (level < 0 || level >= static_cast<int>(gm->Players_Game.size())) return;
    bl::GameObject* car = gm->Players_Game[level];
    if (Tap("btn_Skip_" + std::to_string(level))) return;
    if (gm->Char_controller_Simple && gm->Char_controller_Simple->ActiveInHierarchy()) {
      Walk(gm, car);
      return;
    }
    if (Tap("EngStartUP_Data")) return;
    if (gm->UI_Game && gm->UI_Game->ActiveInHierarchy()) {
      Drive(gm, level, car);
      return;
    }
    if (gm->canv_1 && gm->canv_1->IsActiveAndEnabled()) Fight();
  }

  // ---- a parking level ----

  void ParkingLevel() {
    const Goal* g = Current();
    GamePlay_PC* gm = nullptr;
    for (bl::GameObject* r : bl::Scenes::Active().Roots())
      if (auto* c = r->GetComponent<GamePlay_PC>()) gm = c;
    if (!gm || !g) return;
    int level = gm->Level();
    if (goalStart < 0 && !recorded) goalStart = sceneStart;
    auto panel = [gm](size_t i) { return i < gm->Panels_.size() && gm->Panels_[i] && gm->Panels_[i]->ActiveSelf(); };
    if (panel(0)) {
      if (!recorded && g->kind == Goal::Parking) Record("completed");
      const Goal* n = Current();
      Tap(n && n->kind == Goal::Parking && n->level == level + 1 ? "Canvas/Panels__0/NExt" : "Canvas/Panels__0/Home");
      return;
    }
    if (recorded) return;
    if (Now() - goalStart > kGoalTimeLimit) {
      Record("failed (time)");
      return;
    }
    if (!gm->Ui_Game || !gm->Ui_Game->ActiveInHierarchy() || !gm->Player_) return;
    auto* car = gm->Player_->GetComponent<bl::CarController>();
    if (!car || level < 0 || level >= static_cast<int>(std::size(kParking))) return;
    const ParkingRoute& r = kParking[level];
    Route route{r.points, false};
    bl::Vector3 p = car->transform->Position();
    RoutePlace place = Nearest(route, p);
    bl::Vector3 target = PointAhead(route, place, 3.5f);
    float left = DistanceToBend(route, place, 179, 100);  // to the route's end
    float speed = std::clamp(left * 0.4f, 1.5f, r.reverse ? 3.0f : 4.5f);
    Steer(car, target, speed, r.reverse);
  }

  // ---- the range ----

  // Everyone who fights back: soldiers and zombies, alive, with where to aim.
  struct Foe {
    const void* who;
    bl::GameObject* object;
    bool alive;
  };
  static std::vector<Foe> Foes() {
    std::vector<Foe> out;
    for (bl::GameObject* r : bl::Scenes::Active().Roots()) {
      for (EnemyBehaviour* e : r->GetComponentsInChildren<EnemyBehaviour>()) out.push_back({e, e->gameObject, e->IsAlive()});
      for (ZombieBehaviour* z : r->GetComponentsInChildren<ZombieBehaviour>())
        out.push_back({z, z->gameObject, z->IsAlive()});
    }
    return out;
  }

  // Where to aim on a foe: the middle of his head (a head hit counts three
  // times), or head height when the rig has no head.
  static bl::Vector3 HeadOf(bl::GameObject* foe) {
    bl::Transform* head = foe->transform.Find("Hips/Spine/Chest/Head/HeadMesh");
    return head ? head->Position() : foe->transform.Position() + bl::Vector3{0, 1.7f, 0};
  }

  // Whether the lens sees `foe`'s head: the first thing a bullet would meet is him.
  static bool InSight(bl::Vector3 eye, bl::GameObject* foe) {
    bl::Vector3 to = HeadOf(foe);
    bl::RaycastHit hit;
    if (!bl::Physics::Raycast(eye, (to - eye).Normalized(), &hit, bl::Vector3::Distance(eye, to) + 1,
                              Brassfire::ShooterLayers::PlayerBullet))
      return false;
    return hit.gameObject && hit.gameObject->transform.IsChildOf(&foe->transform);
  }

  // Aims at the nearest foe in sight and fires once the crosshair is on his
  // head. With `search`, when nobody is in sight he walks on, stepping from
  // side to side every 2 s to find a line past what is in the way.
  void AimAndFire(bool search = false) {
    bl::Camera* cam = bl::Camera::Main();
    if (!cam) return;
    bl::GameObject* best = nullptr;
    float bestScore = 1e9f;
    bool bestSeen = false;
    bl::Vector3 eye = cam->transform->Position(), f = cam->transform->Forward();
    std::set<const void*> seen;
    for (const Foe& e : Foes()) {
      if (!e.alive || !e.object->ActiveInHierarchy()) continue;
      seen.insert(e.who);
      alive.emplace(e.who, bl::Ref<bl::GameObject>(e.object));
      bl::Vector3 at = HeadOf(e.object);
      bool inSight = InSight(eye, e.object);
      // The nearest in sight first: they hit hardest; then the one least far to turn.
      float score = bl::Vector3::Distance(eye, at) + std::fabs(AngleTo(eye, f, at)) * 0.1f;
      if ((inSight && !bestSeen) || (inSight == bestSeen && score < bestScore)) {
        bestScore = score;
        best = e.object;
        bestSeen = inSight;
      }
    }
    // Kills: those seen alive that are now dead or gone.
    for (auto it = alive.begin(); it != alive.end();) {
      if (!it->second.Get() || !seen.count(it->first)) {
        ++kills;
        it = alive.erase(it);
      } else {
        ++it;
      }
    }
    if (fireHeld) {
      bl::Input::FeedMouseButton(0, false);
      fireHeld = false;
    }
    if (search && !bestSeen) {
      want.insert("W");
      want.insert(static_cast<int>(Now() / 2) % 2 == 0 ? "D" : "A");
    }
    if (!best) return;
    bl::Vector3 at = HeadOf(best);
    float yaw = AngleTo(eye, f, at);
    bl::Vector3 d = at - eye;
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    float wantPitch = -std::atan2(d.y, flat) * bl::kRad2Deg;  // positive looks down
    float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * bl::kRad2Deg;
    float dx = std::clamp(yaw * 1.5f, -40.0f, 40.0f);
    float dy = std::clamp(-(wantPitch - pitch) * 1.5f, -30.0f, 30.0f);
    bl::Input::FeedMouseDelta({dx, dy});
    want.insert("Mouse 1");  // aim down the sights
    if (bestSeen && std::fabs(yaw) < 0.8f && std::fabs(wantPitch - pitch) < 0.8f && Now() - lastShot > 0.12) {
      bl::Input::FeedMouseButton(0, true);
      fireHeld = true;
      lastShot = Now();
    }
  }

  void RangeLevel() {
    const Goal* g = Current();
    if (!g || g->kind != Goal::Range) return;
    if (goalStart < 0) goalStart = sceneStart;
    if (rangeStart < 0) rangeStart = Now();
    // Give the scene a moment to stand its soldiers up.
    if (Now() - rangeStart < 1.0) return;
    AimAndFire();
    int total = kills + static_cast<int>(alive.size());
    auto* officer = Brassfire::PlayerBehaviour::instance;
    if (officer && !officer->IsAlive && kills < kRangeKills) {
      Record("failed (officer down)", kills);
      return;
    }
    bool allDown = total > 0 && alive.empty();
    if (kills >= kRangeKills || allDown || Now() - rangeStart > kRangeTime) {
      int need = std::min(kRangeKills, std::max(1, total));
      Record(kills >= need ? "completed" : "failed", kills);
    }
  }
};

Bot::Bot(std::vector<Goal> plan) : s_(std::make_unique<State>()) { s_->plan = std::move(plan); }
Bot::~Bot() = default;

void Bot::Stand(bool standing) { s_->standing = standing; }

bool Bot::Done() const { return s_->next >= s_->plan.size(); }
const std::vector<Row>& Bot::Table() const { return s_->table; }

bool Bot::AllCompleted() const {
  if (!Done() || s_->table.size() != s_->plan.size()) return false;
  return std::all_of(s_->table.begin(), s_->table.end(), [](const Row& r) { return r.outcome == "completed"; });
}

std::string Bot::TableText() const {
  std::string out = "level            time (s)  outcome          tries  kills\n";
  char line[160];
  for (const Row& r : s_->table) {
    std::string kills = r.kills >= 0 ? std::to_string(r.kills) : "";
    std::snprintf(line, sizeof line, "%-16s %8.1f  %-16s %5d  %s\n", r.goal.c_str(), r.seconds, r.outcome.c_str(),
                  r.attempts, kills.c_str());
    out += line;
  }
  for (size_t i = s_->table.size(); i < s_->plan.size(); ++i) {
    std::snprintf(line, sizeof line, "%-16s %8s  %-16s\n", s_->plan[i].Name().c_str(), "-", "not reached");
    out += line;
  }
  return out;
}

void Bot::OnSceneLoaded(bl::Scene& scene) {
  s_->scene = scene.name;
  s_->sceneStart = s_->Now();
  s_->slowSince = s_->backOutUntil = -1;
  s_->alive.clear();
  s_->kills = 0;  // counted per scene: the range's own, not the chase fights'
  s_->rangeStart = -1;
  s_->fightStart = -1;
  s_->recorded = false;
  s_->want.clear();
  s_->ApplyKeys();
}

void Bot::OnStage(bl::Stage stage) {
  if (stage != bl::Stage::Input) return;
  State& s = *s_;
  if (s.standing) {
    s.ApplyKeys();
    return;
  }
  if (Done()) {
    s.ApplyKeys();
    bl::App::Quit();
    return;
  }
  // A full-screen ad waits for its Close in the window (headless it closes by itself).
  if (s.Tap("AdClose")) {
    s.ApplyKeys();
    return;
  }
  const std::string& scene = s.scene;
  if (scene == "PP") {
    s.Tap("Accepted");
  } else if (scene == "Main") {
    s.Menu();
  } else if (scene == "Shooter_Menu") {
    s.ShooterMenu();
  } else if (scene == "Game_Play") {
    s.ChaseLevel();
  } else if (scene == "Game_Play_P_Parking") {
    s.ParkingLevel();
  } else if (scene == "Range_1") {
    s.RangeLevel();
  }
  s.ApplyKeys();
}

}  // namespace bot
