// "Game_Play": the chase. Five level roots, the level controller with every
// array its scripts index, the cameras, the officer on foot, the driving
// controls, the panels, and the shooting phase's stand-ins.
#include <string>
#include <vector>

#include "content/kit/ads_kit.h"
#include "content/kit/sound_kit.h"
#include "content/kit/ui_kit.h"
#include "content/scenes/game_play_level.h"
#include "content/scenes/game_play_props.h"
#include "content/scenes/scenes.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/ads/ads.h"
#include "game/app/app.h"
#include "game/chase/chase.h"
#include "game/framework/store_keys.h"
#include "platform/vehicle/vehicle.h"

namespace content {

namespace {

using bl::Color;
using bl::GameObject;
using bl::Vector3;

constexpr int kLevels = 5;
const Color kGreen = Color::Hex(0x2e9e5b);
const Color kRed = Color::Hex(0xb83a3a);
const Color kPanel = Color::Hex(0x10213f, 0.95f);

// The intro of each level: its length matches the controller's waits.
struct IntroPlan {
  double length;
  std::vector<std::string> lines;
};
const IntroPlan kIntros[kLevels] = {
    {91.48, {"Dispatch: all units, armed robbery at the harbour bank.", "Suspects fled in a red saloon.",
             "They are heading for the ring road.", "Officer, get to your car!"}},
    {90.3, {"Downtown, rush hour.", "A black car just ran three red lights.", "The driver is wanted for smuggling.",
            "Pursue with care: the streets are busy."}},
    {52.1, {"Old town market day.", "A bag snatcher escapes on a motorbike.", "Catch him before he reaches the bridge."}},
    {75.44, {"Riverside warehouses.", "A biker and a getaway car are leaving the scene.",
             "Stop the bike; the car will follow.", "Watch out for the river!"}},
    {37.15, {"Highway patrol.", "A stolen car is racing out of town.", "End this chase."}},
};

void IntroShots(IntroCamera* rig, const ChaseLevelObjects& lv, const IntroPlan& plan) {
  const float w = lv.halfW, d = lv.halfD;
  const Vector3 corners[4] = {{-w, 0, -d}, {w, 0, -d}, {w, 0, d}, {-w, 0, d}};
  int shots = static_cast<int>(plan.lines.size());
  double each = plan.length / shots;
  for (int i = 0; i < shots; ++i) {
    Vector3 a = corners[i % 4], b = corners[(i + 1) % 4];
    rig->shots.push_back({each * i, a + Vector3{0, 30, 0} - a * 0.3f, b + Vector3{0, 18, 0} - b * 0.3f,
                          (a + b) * 0.5f, plan.lines[i]});
  }
}

GameObject* Button(GameObject* parent, const std::string& name, const std::string& caption, bl::Vector2 anchor,
                   bl::Vector2 pos, bl::Vector2 size, std::function<void()> fn, Color color = Color::Hex(0x2d6cdf)) {
  return kit::MakeButton(parent, name, caption, anchor, pos, size, std::move(fn), color)->gameObject;
}

}  // namespace

void BuildGamePlay(bl::Scene& /*scene*/) {
  // Started straight into this scene (a test, QA), the ad service comes along.
  if (!AdManager::instance) kit::AdService(false);
  int level = LevelSelection::LevelNo >= 0 && LevelSelection::LevelNo < kLevels ? LevelSelection::LevelNo : 0;

  GameObject* gmObject = GameObject::Create("Game_PLay");
  auto* gm = gmObject->AddComponent<Game_PLay>();
  gm->BG_Music = kit::Sound(gmObject, "BG_Music", "engine", true, 0.2f, false);
  gm->Siren = kit::Sound(gmObject, "Siren", "siren", true, 0.4f, false);

  GameObject* sun = GameObject::Create("Sun");
  sun->transform.SetRotation(bl::Quaternion::Euler(50, -30, 0));

  // Level roots with their content.
  std::vector<ChaseLevelObjects> levels;
  for (int l = 0; l < kLevels; ++l) levels.push_back(BuildChaseLevel(l));
  for (const auto& lv : levels) {
    gm->Levels_.push_back(lv.root);
    gm->Players_Game.push_back(lv.policeCar);
    gm->Break_Lights22.push_back(lv.brakeLights);
    gm->Traffic_Lev.push_back(lv.traffic);
    gm->Eneny_Cars.push_back(lv.criminal);
    gm->Pos_EnMy_Car.push_back(lv.enemyMarker);
  }
  gm->Others_.assign(20, nullptr);
  for (const auto& lv : levels)
    for (const auto& [i, o] : lv.others) gm->Others_[i] = o;
  for (auto* car : gm->Players_Game) car->GetComponent<Player_my>()->GM = gm;
  const ChaseLevelObjects& cur = levels[level];

  // Cameras: the intro and shooting camera on top, the driving camera, and
  // the officer's own view under both.
  GameObject* shootCam = GameObject::Create("Cam_Shoot");
  shootCam->tag = "MainCamera";
  gm->Cam_Shoot = shootCam->AddComponent<bl::Camera>();
  gm->Cam_Shoot->depth = 2;
  shootCam->AddComponent<bl::AudioListener>();
  shootCam->transform.SetPosition(cur.policeCar->transform.Position() + Vector3{-20, 25, -30});
  shootCam->transform.LookAt(cur.policeCar->transform.Position());
  bl::CarCamera* carCam = bl::BuildCarCamera(nullptr, "cam_car", cur.policeCar->GetComponent<bl::CarController>());
  gm->cam_car = carCam->GetComponent<bl::Camera>();
  gm->cam_car->depth = 1;
  gm->cam_car->SetEnabled(false);

  // Canvases: the driving controls, the level's own, the shooting ones.
  GameObject* carCanvas = kit::Canvas("Canvs_car", 1);
  gm->Canvs_car = carCanvas->GetComponent<bl::Canvas>();
  GameObject* canvas = kit::Canvas("Canvas", 5);
  GameObject* canv1 = kit::Canvas("canv_1", 3);
  GameObject* canv2 = kit::Canvas("canv_2", 4);
  gm->canv_1 = canv1->GetComponent<bl::Canvas>();
  gm->canv_2 = canv2->GetComponent<bl::Canvas>();
  gm->canv_1->SetEnabled(false);
  gm->canv_2->SetEnabled(false);

  // Everything shown over the intro (subtitles, title, letterbox caption)
  // lives in one group that shows only while the level's intro content is
  // active, so nothing of it lingers once the intro ends or is skipped.
  GameObject* introUi = kit::Panel(canvas, "Intro_UI", Color::Clear());
  introUi->SetActive(false);
  bl::Text* subtitle = kit::Label(introUi, "Subtitles", "", kit::kBottom, {0, 150}, {1100, 60}, 32);

  // Intro content: a camera tour per level (level 1's is Levels_Cutscene[0]).
  const int introIndex[kLevels] = {7, -1, 11, 16, 17};
  for (int l = 0; l < kLevels; ++l) {
    GameObject* intro = GameObject::Create(l == 1 ? "Levels_Cutscene_0" : "Others_" + std::to_string(introIndex[l]),
                                           levels[l].root);
    auto* rig = intro->AddComponent<IntroCamera>();
    rig->camera = gm->Cam_Shoot;
    rig->subtitle = subtitle;
    IntroShots(rig, levels[l], kIntros[l]);
    intro->AddComponent<EnableWhileActive>()->show = introUi;
    if (l == 1)
      gm->Levels_Cutscene.push_back(intro);
    else
      gm->Others_[introIndex[l]] = intro;
  }

  // The officer on foot, beside the car, with a view from behind.
  GameObject* officer = GameObject::Create("Char_controller_Simple");
  officer->tag = std::string(Tags::TrigCar);
  officer->transform.SetPositionAndRotation(cur.officerStart, cur.officerFacing);
  auto* mover = officer->AddComponent<bl::CharacterMover>();
  mover->height = 1.8f;
  mover->radius = 0.35f;
  Vector3 up{0, 0.9f, 0};
  mover->center = up;
  GameObject* body = GameObject::Create("Officer", officer);
  GameObject* torso = GameObject::Create("Body", body);
  torso->transform.SetLocalPosition({0, 0.9f, 0});
  torso->transform.SetLocalScale({0.55f, 0.75f, 0.4f});
  auto* tr = torso->AddComponent<bl::MeshRenderer>();
  tr->mesh = bl::PrimitiveMesh::Capsule;
  tr->SetMaterial({"uniform", Color::Hex(0x1f3a93), ""});
  GameObject* head = GameObject::Create("Head", body);
  head->transform.SetLocalPosition({0, 1.72f, 0});
  head->transform.SetLocalScale({0.3f, 0.3f, 0.3f});
  auto* hr = head->AddComponent<bl::MeshRenderer>();
  hr->mesh = bl::PrimitiveMesh::Sphere;
  hr->SetMaterial({"skin", Color::Hex(0xd8a27a), ""});
  GameObject* view = GameObject::Create("Officer_View", officer);
  view->transform.SetLocalPosition({0, 3.2f, -5.5f});
  view->transform.SetLocalRotation(bl::Quaternion::Euler(18, 0, 0));
  view->AddComponent<bl::Camera>()->depth = 0;
  auto* walker = officer->AddComponent<Char_Simple>();
  walker->view = &view->transform;
  officer->SetActive(false);
  gm->Char_controller_Simple = officer;

  // On-foot controls, shown while the officer walks: a thumb stick and a hint.
  GameObject* onFootGroup = kit::Panel(canvas, "On_Foot");
  onFootGroup->SetActive(false);
  officer->AddComponent<EnableWhileActive>()->show = onFootGroup;
  GameObject* onFoot = kit::Rect(onFootGroup, "ui_char_simple", kit::kBottomLeft, {170, 170}, {240, 240});
  onFoot->AddComponent<bl::Image>()->color = Color(1, 1, 1, 0.18f);
  kit::Label(onFoot, "Hint", "Move", kit::kCentre, {0, 0}, {200, 40}, 26);
  walker->joystick = onFoot->AddComponent<SimpleJoystick>();
  gm->ui_char_simple = onFoot;

  // The rest of Others_.
  auto other = [&](int i, GameObject* parent, bool active) {
    GameObject* o = kit::Rect(parent, "Others_" + std::to_string(i), kit::kTop, {0, -40}, {10, 10});
    o->SetActive(active);
    gm->Others_[i] = o;
    return o;
  };
  kit::Label(other(0, carCanvas, false), "Text", "SIREN ON - CATCH THEM", kit::kCentre, {0, -80}, {600, 40}, 26,
             Color::Hex(0xff5a5a));
  kit::Label(other(1, carCanvas, true), "Text", "", kit::kCentre, {0, 0}, {10, 10});
  other(2, canvas, false);  // not used
  kit::Label(other(3, onFootGroup, true), "Text", "Walk to your police car (W A S D)", kit::kCentre, {0, -40}, {700, 50}, 32);
  GameObject* start = other(4, carCanvas, false);
  // The key turns once: the button goes, its panel stays as the level left it.
  GameObject* startButton = Button(start, "EngStartUP_Data", "START ENGINE", kit::kCentre, {0, -300}, {360, 100},
                                   [gm] { gm->EngStartUP_Data(); }, kGreen);
  startButton->GetComponent<bl::Button>()->AddClick([startButton] { startButton->SetActive(false); });
  kit::Label(other(5, carCanvas, true), "Text", "", kit::kCentre, {0, 0}, {10, 10});
  kit::Label(other(6, introUi, level == 0), "Text", "POLICE CHASE", kit::kCentre, {0, -110}, {600, 60}, 44,
             Color::Hex(0x5ab0ff));
  for (int i : {9, 10})
    kit::Label(other(i, canvas, true), "Text", i == 9 ? "" : "", kit::kCentre, {0, 0}, {10, 10});
  GameObject* bars = other(19, introUi, true);
  kit::Label(bars, "Text", "CUT-SCENE", kit::kCentre, {0, 0}, {300, 40}, 22, Color::Hex(0xaaaaaa));

  // The driving display and controls.
  GameObject* ui = kit::Panel(carCanvas, "UI_Game");
  ui->SetActive(false);
  gm->UI_Game = ui;
  // Low between the pedals, clear of the arrow over the car.
  kit::Label(other(18, ui, true), "Text", "Chase the suspect!", kit::kCentre, {0, -600}, {460, 40}, 28);
  auto* car = cur.policeCar->GetComponent<bl::CarController>();
  ui->AddComponent<EnableWhileActive>()->target = car;
  bl::BuildCarControls(ui, car);
  car->speedText = kit::Label(ui, "Speed", "0", kit::kTop, {0, -60}, {240, 60}, 48);
  struct Op {
    const char* name;
    const char* caption;
    void (Game_PLay::*fn)();
  };
  const Op ops[] = {{"Police_Siren_ONN", "Siren on", &Game_PLay::Police_Siren_ONN},
                    {"Police_Siren_OFF", "Siren off", &Game_PLay::Police_Siren_OFF},
                    {"Head_lights_ON", "Lights on", &Game_PLay::Head_lights_ON},
                    {"Head_lights_OFF", "Lights off", &Game_PLay::Head_lights_OFF},
                    {"Break_lights_ON", "Brake lt on", &Game_PLay::Break_lights_ON},
                    {"Break_lights_OFF", "Brake lt off", &Game_PLay::Break_lights_OFF},
                    {"BG_Music_ONN", "Music on", &Game_PLay::BG_Music_ONN},
                    {"BG_Music_OFF", "Music off", &Game_PLay::BG_Music_OFF},
                    {"Drag_ON", "Drag on", &Game_PLay::Drag_ON},
                    {"Drag_OFF", "Drag off", &Game_PLay::Drag_OFF},
                    {"Control_Changer", "Controls", &Game_PLay::Control_Changer}};
  int k = 0;
  for (const Op& op : ops) {
    auto fn = op.fn;
    Button(ui, op.name, op.caption, kit::kTopRight, {-90.0f - 170.0f * (k / 6), -50.0f - 62.0f * (k % 6)}, {160, 54},
           [gm, fn] { (gm->*fn)(); }, Color::Hex(0x33507f));
    ++k;
  }
  Button(ui, "Game_Pause", "II", kit::kTopLeft, {60, -50}, {80, 70}, [gm] { gm->Game_Pause(); });

  for (int i = 0; i < 20; ++i)
    if (!gm->Others_[i]) {  // level-specific entries of other levels are always built; keep the table whole
      GameObject* o = GameObject::Create("Others_" + std::to_string(i));
      o->SetActive(false);
      gm->Others_[i] = o;
    }
  // Level 3's criminals stand in for its (unused) Eneny_Cars entry too.
  gm->Eneny_Cars[3] = gm->Others_[14];

  // Skip buttons, one per level.
  void (Game_PLay::*skips[kLevels])() = {&Game_PLay::Skip_ALL_L0, &Game_PLay::Skip_ALL_L1, &Game_PLay::Skip_ALL_L2,
                                         &Game_PLay::Skip_ALL_L3, &Game_PLay::Skip_ALL_L4};
  for (int l = 0; l < kLevels; ++l) {
    auto fn = skips[l];
    GameObject* b = Button(canvas, "btn_Skip_" + std::to_string(l), "SKIP >>", kit::kBottomRight, {-120, 60}, {200, 70},
                           [gm, fn] { (gm->*fn)(); });
    b->SetActive(false);
    gm->btn_Skip.push_back(b);
  }

  // Direction arrows, one per level, over that level's police car.
  for (int l = 0; l < kLevels; ++l) {
    GameObject* arrow = GameObject::Create("Levels_Arrow_" + std::to_string(l));
    auto* r = arrow->AddComponent<bl::MeshRenderer>();
    r->mesh = bl::PrimitiveMesh::Cube;
    r->SetMaterial({"arrow", Color::Hex(0xffd21a), ""});
    GameObject* tip = GameObject::Create("Tip", arrow);
    tip->transform.SetLocalPosition({0, 0, 1.2f});
    tip->transform.SetLocalScale({1.2f, 0.3f, 0.8f});
    auto* tr2 = tip->AddComponent<bl::MeshRenderer>();
    tr2->SetMaterial({"arrow", Color::Hex(0xffd21a), ""});
    arrow->transform.SetLocalScale({0.4f, 0.25f, 1.6f});
    auto* point = arrow->AddComponent<DirectionArrow>();
    point->car = &levels[l].policeCar->transform;
    point->target = &levels[l].criminal->transform;
    arrow->SetActive(false);
    gm->Levels_Arrow.push_back(arrow);
  }

  // Panels: failure, completion, transition overlay, pause, ad wait.
  const char* titles[5] = {"MISSION FAILED", "SUSPECT CAUGHT!", "", "PAUSED", "Please wait..."};
  for (int i = 0; i < 5; ++i) {
    GameObject* p = kit::Panel(canvas, "Panels_" + std::to_string(i), i == 2 ? Color(0, 0, 0, 0.85f) : kPanel);
    kit::Label(p, "Title", titles[i], kit::kCentre, {0, 120}, {900, 80}, 56);
    p->SetActive(false);
    gm->Panels.push_back(p);
  }
  GameObject* p0 = gm->Panels[0];
  Button(p0, "Replay", "Replay", kit::kCentre, {-160, -60}, {260, 90}, [gm] { gm->Replay(); }, kGreen);
  Button(p0, "Home", "Home", kit::kCentre, {160, -60}, {260, 90}, [gm] { gm->Home(); }, kRed);
  GameObject* p1 = gm->Panels[1];
  kit::Label(p1, "Reward", "+1000  +300", kit::kCentre, {0, 50}, {600, 60}, 40, Color::Hex(0xffd34d));
  Button(p1, "Next", "Next", kit::kCentre, {-300, -50}, {260, 90}, [gm] { gm->Next(); }, kGreen);
  Button(p1, "Replay", "Replay", kit::kCentre, {0, -50}, {260, 90}, [gm] { gm->Replay(); });
  Button(p1, "Home", "Home", kit::kCentre, {300, -50}, {260, 90}, [gm] { gm->Home(); }, kRed);
  kit::Label(gm->Panels[2], "Text", "...", kit::kCentre, {0, 0}, {400, 60}, 40);
  GameObject* p3 = gm->Panels[3];
  Button(p3, "Resume", "Resume", kit::kCentre, {-300, -60}, {260, 90}, [gm] { gm->Resume(); }, kGreen);
  Button(p3, "Replay", "Replay", kit::kCentre, {0, -60}, {260, 90}, [gm] { gm->Replay(); });
  Button(p3, "Home", "Home", kit::kCentre, {300, -60}, {260, 90}, [gm] { gm->Home(); }, kRed);

  // The shooting phase's stand-ins until the shooter arrives.
  GameObject* charMain = GameObject::Create("Char_Main");
  charMain->SetActive(false);
  gm->Char_Main = charMain;
  GameObject* standing = GameObject::Create("Char_Main2");
  {
    // Posed on the car itself: the figure stands out by the driver's door.
    GameObject* t = GameObject::Create("Body", standing);
    t->transform.SetLocalPosition({-2.0f, 0.9f, 0.3f});
    t->transform.SetLocalScale({0.55f, 0.75f, 0.4f});
    auto* r = t->AddComponent<bl::MeshRenderer>();
    r->mesh = bl::PrimitiveMesh::Capsule;
    r->SetMaterial({"uniform", Color::Hex(0x1f3a93), ""});
  }
  standing->transform.SetPosition({0, -50, 0});
  gm->Char_Main2 = standing;
  auto* stand = charMain->AddComponent<ShootingStandIn>();
  stand->camera = gm->Cam_Shoot;
  stand->officer = &standing->transform;
  // Tapping the screen fires through that point; the dummies stand in for
  // the soldiers (level 1 needs five kills, the others two).
  GameObject* shootArea = kit::Panel(canv1, "Shoot_Area", Color(0, 0, 0, 0.01f));
  auto* practice = shootArea->AddComponent<TargetPractice>();
  practice->camera = gm->Cam_Shoot;
  for (int l = 0; l < kLevels; ++l) {
    GameObject* enemies = GameObject::Create("Enemy_Shoot_" + std::to_string(l));
    int dummies = l == 1 ? 5 : 3;
    for (int i = 0; i < dummies; ++i) {
      GameObject* dummy = GameObject::Create("Target_" + std::to_string(i), enemies);
      // A row across the road.
      dummy->transform.SetLocalPosition({1.6f * (i - (dummies - 1) * 0.5f), 0.9f, 0});
      dummy->transform.SetLocalScale({0.6f, 0.9f, 0.6f});
      auto* r = dummy->AddComponent<bl::MeshRenderer>();
      r->mesh = bl::PrimitiveMesh::Capsule;
      r->SetMaterial({"dummy", Color::Hex(0xc0392b), ""});
      dummy->AddComponent<bl::CapsuleCollider>();
      practice->targets.emplace_back(dummy);
    }
    enemies->SetActive(false);
    gm->Enemy_Shoot.push_back(enemies);
  }
  stand->targets = &gm->Enemy_Shoot[level]->transform;
  GameObject* hintBack = kit::Rect(canv1, "Hint_Back", kit::kTop, {0, -165}, {820, 110});
  auto* backImage = hintBack->AddComponent<bl::Image>();
  backImage->color = Color(0, 0, 0, 0.45f);
  backImage->hitTest = false;  // taps go through to the shooting area
  kit::Label(canv1, "Text", "Tap the red targets to shoot them", kit::kTop, {0, -140}, {800, 50}, 34);
  practice->hits = kit::Label(canv1, "Hits", "Hits: 0", kit::kTop, {0, -190}, {400, 44}, 30, Color::Hex(0xffd34d));
  Button(canv2, "Game_Pause", "II", kit::kTopLeft, {60, -50}, {80, 70}, [gm] { gm->Game_Pause(); });

  // Headless and debug runs: a way to finish a level from a script.
  bool debug = bl::App::Headless();
#ifndef NDEBUG
  debug = true;
#endif
  if (debug) {
    GameObject* dbg = kit::Canvas("Debug_Canvas", 50);
    GameObject* b = Button(dbg, "Complete_Game", "", kit::kBottomLeft, {20, 20}, {30, 30}, [gm] { gm->Complete_Game(); },
                           Color::Clear());
    (void)b;
  }
}

}  // namespace content
