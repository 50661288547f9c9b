// "Game_Play": the chase. Five level roots, the level controller with every
// array its scripts index, the cameras, the officer on foot, the driving
// controls, the panels, and the fight after the catch.
#include <string>
#include <vector>

#include "content/build_list.h"
#include "content/kit/ads_kit.h"
#include "content/kit/icons_kit.h"
#include "content/kit/scene_kit.h"
#include "content/kit/sound_kit.h"
#include "content/kit/textures_kit.h"
#include "content/kit/ui_kit.h"
#include "content/scenes/driving_hud.h"
#include "content/scenes/game_play_level.h"
#include "content/scenes/game_play_props.h"
#include "content/scenes/game_play_fight.h"
#include "content/scenes/people_meshes.h"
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
using bl::PrimitiveMesh;
using bl::Vector3;

constexpr int kLevels = 5;
constexpr int kOthers = 20;
const Color kChasePanel = Color::Hex(0x10213f, 0.95f);

// The intro of each level: its length matches the controller's waits. Each
// line is shown over a shot of what it speaks of.
enum class Focus { Town, Getaway, PoliceCar };
struct IntroLine {
  const char* text;
  Focus focus = Focus::Town;
};
struct IntroPlan {
  double length;
  std::vector<IntroLine> lines;
};
const IntroPlan kIntros[kLevels] = {
    {91.48, {{"Dispatch: all units, armed robbery at the harbour bank."},
             {"Suspects fled in a red saloon.", Focus::Getaway},
             {"They are heading for the ring road."},
             {"Officer, get to your car!", Focus::PoliceCar}}},
    {90.3, {{"Downtown, rush hour."}, {"A black pickup just ran three red lights.", Focus::Getaway},
            {"The driver is wanted for smuggling."}, {"Pursue with care: the streets are busy.", Focus::PoliceCar}}},
    {52.1, {{"Old town market day."}, {"A bag snatcher escapes on a motorbike."},
            {"Catch him before he reaches the bridge.", Focus::PoliceCar}}},
    {75.44, {{"Riverside warehouses."}, {"A biker and a green 4x4 are leaving the scene.", Focus::Getaway},
             {"Stop the bike; the car will follow."}, {"Watch out for the river!"}}},
    {37.15, {{"Highway patrol."}, {"A stolen yellow sports car is racing out of town.", Focus::Getaway},
             {"End this chase.", Focus::PoliceCar}}},
};

// The canvases and screen groups the scene's parts hang their controls on.
struct Screens {
  GameObject* car = nullptr;      // Canvs_car: the driving controls
  GameObject* main = nullptr;     // the level's own: skip, panels, on-foot
  GameObject* shoot1 = nullptr;   // canv_1
  GameObject* shoot2 = nullptr;   // canv_2
  GameObject* introUi = nullptr;  // shown over the intro only
  bl::Text* subtitle = nullptr;   // the intro's lines, under its shots
  GameObject* onFoot = nullptr;   // shown while the officer walks
};

GameObject* Button(GameObject* parent, const std::string& name, const std::string& caption, bl::Vector2 anchor,
                   bl::Vector2 pos, bl::Vector2 size, std::function<void()> fn, Color color = Color::Hex(0x2d6cdf)) {
  return kit::MakeButton(parent, name, caption, anchor, pos, size, std::move(fn), color)->gameObject;
}

// Whether an object of a level shows while its level's intro plays.
bool OutDuringIntro(const GameObject* o, const GameObject* levelRoot) {
  for (const bl::Transform* t = &o->transform; t && t->gameObject != levelRoot; t = t->Parent())
    if (!t->gameObject->ActiveSelf()) return false;
  return true;
}

// A slow pass behind and above `at`, looking at it.
IntroCamera::Shot CloseShot(double start, const bl::Transform& at, const std::string& line) {
  Vector3 p = at.Position(), back = at.Forward() * -1.0f, side = at.Right();
  return {start, p + back * 14 + side * 6 + Vector3{0, 6, 0}, p + back * 8 + side * 2 + Vector3{0, 3, 0},
          p + Vector3{0, 0.8f, 0}, line};
}

// The intro's shots: the town from its corners, and close passes over the
// getaway car and the police car where the lines speak of them. The
// getaway car of the tour is a look-alike under the intro's content, where
// the real one will come out: it goes when the intro ends or is skipped.
void IntroShots(IntroCamera* rig, const ChaseLevelObjects& lv, const IntroPlan& plan) {
  const float w = lv.halfW, d = lv.halfD;
  const Vector3 corners[4] = {{-w, 0, -d}, {w, 0, -d}, {w, 0, d}, {-w, 0, d}};
  int shots = static_cast<int>(plan.lines.size());
  double each = plan.length / shots;
  for (int i = 0; i < shots; ++i) {
    const IntroLine& line = plan.lines[i];
    if (line.focus == Focus::Getaway && lv.getawayCar) {
      const bl::Transform* car = &lv.getawayCar->transform;
      if (!OutDuringIntro(lv.getawayCar, lv.root)) {
        GameObject* lookAlike = BuildGetawayModel(rig->gameObject, "Intro_Getaway", lv.getawayPaint, lv.getawayShape);
        lookAlike->transform.SetPositionAndRotation(lv.getawayStart, lv.policeCar->transform.Rotation());
        car = &lookAlike->transform;
      }
      rig->shots.push_back(CloseShot(each * i, *car, line.text));
      continue;
    }
    if (line.focus == Focus::PoliceCar) {
      rig->shots.push_back(CloseShot(each * i, lv.policeCar->transform, line.text));
      continue;
    }
    Vector3 a = corners[i % 4], b = corners[(i + 1) % 4];
    rig->shots.push_back({each * i, a + Vector3{0, 30, 0} - a * 0.3f, b + Vector3{0, 18, 0} - b * 0.3f,
                          (a + b) * 0.5f, line.text});
  }
}

Game_PLay* Controller() {
  GameObject* gmObject = GameObject::Create("Game_PLay");
  auto* gm = gmObject->AddComponent<Game_PLay>();
  gm->BG_Music = kit::Sound(gmObject, "BG_Music", "engine", true, 0.2f, false);
  gm->Siren = kit::Sound(gmObject, "Siren", "siren", true, 0.4f, false);
  return gm;
}

// Level roots with their content, into the controller's per-level arrays.
std::vector<ChaseLevelObjects> LevelRoots(Game_PLay* gm) {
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
  gm->Others_.assign(kOthers, nullptr);
  for (const auto& lv : levels)
    for (const auto& [i, o] : lv.others) gm->Others_[i] = o;
  for (auto* car : gm->Players_Game) car->GetComponent<Player_my>()->GM = gm;
  return levels;
}

// The intro and shooting camera on top, the driving camera under it (the
// officer's own view is under both).
void Cameras(Game_PLay* gm, const ChaseLevelObjects& cur) {
  GameObject* shootCam = GameObject::Create("Cam_Shoot");
  shootCam->tag = "MainCamera";
  gm->Cam_Shoot = shootCam->AddComponent<bl::Camera>();
  gm->Cam_Shoot->depth = 2;
  gm->Cam_Shoot->clearFlags = bl::CameraClear::Sky;
  shootCam->AddComponent<bl::AudioListener>();
  shootCam->transform.SetPosition(cur.policeCar->transform.Position() + Vector3{-20, 25, -30});
  shootCam->transform.LookAt(cur.policeCar->transform.Position());
  bl::CarCamera* carCam = bl::BuildCarCamera(nullptr, "cam_car", cur.policeCar->GetComponent<bl::CarController>());
  gm->cam_car = carCam->GetComponent<bl::Camera>();
  gm->cam_car->depth = 1;
  gm->cam_car->SetEnabled(false);
}

// The driving controls' canvas, the level's own, the shooting ones, and the
// group of everything shown over the intro (subtitles, title, letterbox
// caption): it shows only while the level's intro content is active, so
// nothing of it lingers once the intro ends or is skipped.
Screens Canvases(Game_PLay* gm) {
  Screens s;
  s.car = kit::Canvas("Canvs_car", 1);
  gm->Canvs_car = s.car->GetComponent<bl::Canvas>();
  s.main = kit::Canvas("Canvas", 5);
  s.shoot1 = kit::Canvas("canv_1", 3);
  s.shoot2 = kit::Canvas("canv_2", 4);
  gm->canv_1 = s.shoot1->GetComponent<bl::Canvas>();
  gm->canv_2 = s.shoot2->GetComponent<bl::Canvas>();
  gm->canv_1->SetEnabled(false);
  gm->canv_2->SetEnabled(false);
  s.introUi = kit::Panel(s.main, "Intro_UI", Color::Clear());
  s.introUi->SetActive(false);
  kit::Picture(s.introUi, "Subtitle_Band", "white", kit::kBottom, {0, 150}, {1140, 76}, Color(0, 0, 0, 0.6f))
      ->hitTest = false;
  s.subtitle = kit::Label(s.introUi, "Subtitles", "", kit::kBottom, {0, 150}, {1100, 60}, 32);
  return s;
}

// A camera tour per level (level 1's is Levels_Cutscene[0], the others Others_).
void IntroContent(Game_PLay* gm, const std::vector<ChaseLevelObjects>& levels, const Screens& s) {
  const int introIndex[kLevels] = {7, -1, 11, 16, 17};
  for (int l = 0; l < kLevels; ++l) {
    GameObject* intro = GameObject::Create(l == 1 ? "Levels_Cutscene_0" : "Others_" + std::to_string(introIndex[l]),
                                           levels[l].root);
    auto* rig = intro->AddComponent<IntroCamera>();
    rig->camera = gm->Cam_Shoot;
    rig->subtitle = s.subtitle;
    IntroShots(rig, levels[l], kIntros[l]);
    intro->AddComponent<EnableWhileActive>()->show = s.introUi;
    if (l == 1)
      gm->Levels_Cutscene.push_back(intro);
    else
      gm->Others_[introIndex[l]] = intro;
  }
}

// The officer on foot, beside the car, with a view from behind.
Char_Simple* Officer(Game_PLay* gm, const ChaseLevelObjects& cur) {
  GameObject* officer = GameObject::Create("Char_controller_Simple");
  officer->tag = std::string(Tags::TrigCar);
  officer->transform.SetPositionAndRotation(cur.officerStart, cur.officerFacing);
  auto* mover = officer->AddComponent<bl::CharacterMover>();
  mover->height = 1.8f;
  mover->radius = 0.35f;
  mover->center = {0, 0.9f, 0};
  GameObject* body = GameObject::Create("Officer", officer);
  bl::MeshObject(body, "Uniform", OfficerMesh(), {}, Color::White(), "uniform");
  GameObject* view = GameObject::Create("Officer_View", officer);
  view->transform.SetLocalPosition({0, 3.2f, -5.5f});
  view->transform.SetLocalRotation(bl::Quaternion::Euler(18, 0, 0));
  auto* viewCam = view->AddComponent<bl::Camera>();
  viewCam->depth = 0;
  viewCam->clearFlags = bl::CameraClear::Sky;
  auto* walker = officer->AddComponent<Char_Simple>();
  walker->view = &view->transform;
  officer->SetActive(false);
  gm->Char_controller_Simple = officer;
  return walker;
}

// On-foot controls, shown while the officer walks: a thumb stick and a hint.
void OnFootControls(Game_PLay* gm, Screens& s, Char_Simple* walker) {
  s.onFoot = kit::Panel(s.main, "On_Foot");
  s.onFoot->SetActive(false);
  walker->gameObject->AddComponent<EnableWhileActive>()->show = s.onFoot;
  GameObject* stick = kit::Rect(s.onFoot, "ui_char_simple", kit::kBottomLeft, {170, 170}, {240, 240});
  stick->AddComponent<bl::Image>()->color = Color(1, 1, 1, 0.18f);
  kit::Label(stick, "Hint", "Move", kit::kCentre, {0, 0}, {200, 40}, 26);
  walker->joystick = stick->AddComponent<SimpleJoystick>();
  gm->ui_char_simple = stick;
  // The officer can pause on foot too, where the driving display's button is not yet up.
  Button(s.onFoot, "Game_Pause", "II", kit::kTopLeft, {60, -120}, {80, 70}, [gm] { gm->Game_Pause(); });
}

// An on-screen entry of Others_.
GameObject* Other(Game_PLay* gm, int i, GameObject* parent, bool active) {
  GameObject* o = kit::Rect(parent, "Others_" + std::to_string(i), kit::kTop, {0, -40}, {10, 10});
  o->SetActive(active);
  gm->Others_[i] = o;
  return o;
}

// The captions and the start button among Others_ (18 is on the driving display).
void OthersOnScreen(Game_PLay* gm, const Screens& s, int level) {
  kit::Label(Other(gm, 1, s.car, true), "Text", "", kit::kCentre, {0, 0}, {10, 10});
  Other(gm, 2, s.main, false);  // not used
  kit::Label(Other(gm, 3, s.onFoot, true), "Text", "Walk to your police car (W A S D)", kit::kCentre, {0, -40},
             {700, 50}, 32);
  GameObject* start = Other(gm, 4, s.car, false);
  // The key turns once: the button goes, its panel stays as the level left it.
  GameObject* startButton = Button(start, "EngStartUP_Data", "START ENGINE", kit::kCentre, {0, -300}, {360, 100},
                                   [gm] { gm->EngStartUP_Data(); }, kit::kGreen);
  startButton->GetComponent<bl::Button>()->AddClick([startButton] { startButton->SetActive(false); });
  kit::Label(Other(gm, 5, s.car, true), "Text", "", kit::kCentre, {0, 0}, {10, 10});
  kit::Label(Other(gm, 6, s.introUi, level == 0), "Text", "POLICE CHASE", kit::kCentre, {0, -110}, {600, 60}, 44,
             Color::Hex(0x5ab0ff));
  for (int i : {9, 10}) kit::Label(Other(gm, i, s.main, true), "Text", "", kit::kCentre, {0, 0}, {10, 10});
  kit::Label(Other(gm, 19, s.introUi, true), "Text", "CUT-SCENE", kit::kCentre, {0, 0}, {300, 40}, 22,
             Color::Hex(0xaaaaaa));
}

// One driving switch as one icon button pair (see StateToggle).
void IconToggle(GameObject* parent, const std::string& name, const char* icon, bl::Vector2 pos, const char* onOp,
                std::function<void()> turnOn, const char* offOp, std::function<void()> turnOff,
                std::function<bool()> isOn) {
  GameObject* group = kit::Rect(parent, name, kit::kTopLeft, pos, {64, 64});
  auto make = [&](const char* op, std::function<void()> fn, bool lit) {
    GameObject* b = Button(group, op, "", kit::kCentre, {0, 0}, {64, 64}, std::move(fn),
                           lit ? Color::Hex(0x2d6cdf) : Color::Hex(0x1b2438, 0.85f));
    kit::Picture(b, "Icon", icon, kit::kCentre, {0, 0}, {44, 44}, lit ? Color::White() : Color(1, 1, 1, 0.45f))
        ->hitTest = false;
    if (!lit) kit::Picture(b, "Off", "icon_off", kit::kCentre, {0, 0}, {52, 52})->hitTest = false;
    return b;
  };
  auto* toggle = group->AddComponent<StateToggle>();
  toggle->onButton = make(onOp, std::move(turnOn), false);
  toggle->offButton = make(offOp, std::move(turnOff), true);
  toggle->isOn = std::move(isOn);
}

// Switches a player never needs to press: bound, but off the screen.
void HiddenSwitches(Game_PLay* gm, GameObject* ui) {
  GameObject* hidden = kit::Rect(ui, "Hidden_Switches", kit::kCentre, {0, 0}, {10, 10});
  hidden->SetActive(false);
  Button(hidden, "Break_lights_ON", "", kit::kCentre, {0, 0}, {10, 10}, [gm] { gm->Break_lights_ON(); });
  Button(hidden, "Break_lights_OFF", "", kit::kCentre, {0, 0}, {10, 10}, [gm] { gm->Break_lights_OFF(); });
  Button(hidden, "Drag_ON", "", kit::kCentre, {0, 0}, {10, 10}, [gm] { gm->Drag_ON(); });
  Button(hidden, "Drag_OFF", "", kit::kCentre, {0, 0}, {10, 10}, [gm] { gm->Drag_OFF(); });
}

// The suspects a level chases: its criminal car, and level 3's second one.
std::vector<bl::Ref<GameObject>> Suspects(const ChaseLevelObjects& lv) {
  std::vector<bl::Ref<GameObject>> out{lv.criminal};
  if (lv.secondCriminal) out.emplace_back(lv.secondCriminal);
  return out;
}

// The driving display and controls: speed and distance at the top, the
// minimap top right, the switches as icons top left, the car package's
// pedals and steering at the bottom.
void DrivingUi(Game_PLay* gm, const Screens& s, const ChaseLevelObjects& cur) {
  GameObject* ui = kit::Panel(s.car, "UI_Game");
  ui->SetActive(false);
  gm->UI_Game = ui;
  // Under the speed, clear of the pedals, the tilt hint and the top banners.
  kit::Label(Other(gm, 18, ui, true), "Text", "Chase the suspect!", kit::kCentre, {0, -190}, {460, 40}, 28);
  // The siren caption goes with the driving display and says what the siren does.
  bl::Text* siren = kit::Label(Other(gm, 0, ui, false), "Text", "", kit::kCentre, {0, -145}, {600, 40}, 26,
                               Color::Hex(0xff5a5a));
  auto* caption = siren->gameObject->AddComponent<TextWhileActive>();
  caption->text = siren;
  caption->watched = cur.policeCar->transform.Child(2)->gameObject;
  caption->on = "SIREN ON - CATCH THEM";
  caption->off = "SIREN OFF - CATCH THEM";
  auto* car = cur.policeCar->GetComponent<bl::CarController>();
  ui->AddComponent<EnableWhileActive>()->target = car;
  DressCarControls(bl::BuildCarControls(ui, car));

  auto* speed = ui->AddComponent<SpeedReadout>();
  speed->car = car;
  speed->text = kit::Label(ui, "Speed", SpeedReadout::Format(0), kit::kTop, {0, -78}, {300, 56}, 44);
  auto* distance = ui->AddComponent<DistanceReadout>();
  distance->from = &cur.policeCar->transform;
  distance->targets = Suspects(cur);
  distance->text = kit::Label(ui, "Distance", "", kit::kTop, {0, -126}, {300, 36}, 28, Color::Hex(0xffd21a));
  std::vector<Minimap::Street> streets;
  for (const auto& [a, b] : cur.streets) streets.push_back({a, b, cur.streetWidth});
  BuildMinimap(ui, kit::kTopRight, {-125, -175}, 210, &cur.policeCar->transform, streets, 320, Suspects(cur),
               Color::Hex(0xff3b3b));

  GameObject* car2 = cur.policeCar;
  IconToggle(ui, "Siren", "icon_siren", {150, -120}, "Police_Siren_ONN", [gm] { gm->Police_Siren_ONN(); },
             "Police_Siren_OFF", [gm] { gm->Police_Siren_OFF(); },
             [car2] { return car2->transform.Child(2)->gameObject->ActiveSelf(); });
  IconToggle(ui, "Lights", "icon_lights", {225, -120}, "Head_lights_ON", [gm] { gm->Head_lights_ON(); },
             "Head_lights_OFF", [gm] { gm->Head_lights_OFF(); },
             [car2] { return car2->transform.Child(1)->gameObject->ActiveSelf(); });
  IconToggle(ui, "Music", "icon_music", {300, -120}, "BG_Music_ONN", [gm] { gm->BG_Music_ONN(); }, "BG_Music_OFF",
             [gm] { gm->BG_Music_OFF(); }, [gm] { return gm->BG_Music && gm->BG_Music->volume > 0; });
  GameObject* scheme =
      Button(ui, "Control_Changer", "", kit::kTopLeft, {375, -120}, {64, 64}, [gm] { gm->Control_Changer(); },
             Color::Hex(0x2d6cdf));
  kit::Picture(scheme, "Icon", "icon_controls", kit::kCentre, {0, 0}, {44, 44})->hitTest = false;
  auto* schemeName = scheme->AddComponent<LiveText>();
  schemeName->text = kit::Label(scheme, "Scheme", "", kit::kBottom, {0, -16}, {90, 24}, 18);
  schemeName->line = [] { return std::string(SchemeName(bl::CarSettings::Mobile())); };
  HiddenSwitches(gm, ui);
  Button(ui, "Game_Pause", "II", kit::kTopLeft, {60, -120}, {80, 70}, [gm] { gm->Game_Pause(); });
}

// Level-specific entries of other levels are always built; keep the table whole.
void FillOthers(Game_PLay* gm) {
  for (int i = 0; i < kOthers; ++i)
    if (!gm->Others_[i]) {
      GameObject* o = GameObject::Create("Others_" + std::to_string(i));
      o->SetActive(false);
      gm->Others_[i] = o;
    }
  // Level 3's criminals stand in for its (unused) Eneny_Cars entry too.
  gm->Eneny_Cars[3] = gm->Others_[14];
}

void SkipButtons(Game_PLay* gm, const Screens& s) {
  void (Game_PLay::*skips[kLevels])() = {&Game_PLay::Skip_ALL_L0, &Game_PLay::Skip_ALL_L1, &Game_PLay::Skip_ALL_L2,
                                         &Game_PLay::Skip_ALL_L3, &Game_PLay::Skip_ALL_L4};
  for (int l = 0; l < kLevels; ++l) {
    auto fn = skips[l];
    GameObject* b = Button(s.main, "btn_Skip_" + std::to_string(l), "SKIP >>", kit::kBottomRight, {-120, 60}, {200, 70},
                           [gm, fn] { (gm->*fn)(); });
    b->SetActive(false);
    gm->btn_Skip.push_back(b);
  }
}

// One per level, over that level's police car, pointing at its criminal.
void DirectionArrows(Game_PLay* gm, const std::vector<ChaseLevelObjects>& levels) {
  for (int l = 0; l < kLevels; ++l) {
    GameObject* arrow =
        BuildGuideArrow("Levels_Arrow_" + std::to_string(l), &levels[l].policeCar->transform, Suspects(levels[l]));
    arrow->SetActive(false);
    gm->Levels_Arrow.push_back(arrow);
  }
}

// Failure, completion, transition overlay, pause, ad wait. What they hold
// stays above the bottom-left rectangle banner that shows with them, and
// under the top banners, on small windows too.
void Panels(Game_PLay* gm, const Screens& s) {
  const char* titles[5] = {"MISSION FAILED", "SUSPECT CAUGHT!", "", "PAUSED", "Please wait..."};
  for (int i = 0; i < 5; ++i) {
    GameObject* p = kit::Panel(s.main, "Panels_" + std::to_string(i), i == 2 ? Color(0, 0, 0, 0.85f) : kChasePanel);
    kit::Label(p, "Title", titles[i], kit::kCentre, {0, 200}, {900, 80}, 56);
    p->SetActive(false);
    gm->Panels.push_back(p);
  }
  GameObject* failed = gm->Panels[0];
  auto* why = failed->AddComponent<LiveText>();
  why->text = kit::Label(failed, "Reason", "", kit::kCentre, {0, 115}, {800, 50}, 36, Color::Hex(0xffb0b0));
  why->line = [gm] { return gm->failReason.empty() ? std::string("The suspect got away") : gm->failReason; };
  Button(failed, "Replay", "Replay", kit::kCentre, {-160, 10}, {260, 90}, [gm] { gm->Replay(); }, kit::kGreen);
  Button(failed, "Home", "Home", kit::kCentre, {160, 10}, {260, 90}, [gm] { gm->Home(); }, kit::kRed);
  GameObject* caught = gm->Panels[1];
  kit::RewardLine(caught, {{"coin_cash", "+1000 " + std::string(kit::kCashName)},
                      {"coin_star", "+300 " + std::string(kit::kStarName)}});
  Button(caught, "Next", "Next", kit::kCentre, {-300, 10}, {260, 90}, [gm] { gm->Next(); }, kit::kGreen);
  Button(caught, "Replay", "Replay", kit::kCentre, {0, 10}, {260, 90}, [gm] { gm->Replay(); });
  Button(caught, "Home", "Home", kit::kCentre, {300, 10}, {260, 90}, [gm] { gm->Home(); }, kit::kRed);
  // The overlay says which step it covers: the intro's end, the officer
  // getting in, or the catch.
  auto* step = gm->Panels[2]->AddComponent<LiveText>();
  step->text = kit::Label(gm->Panels[2], "Text", "", kit::kCentre, {0, 0}, {700, 60}, 40);
  step->line = [gm] {
    if (gm->Cam_Shoot && gm->Cam_Shoot->Enabled()) return std::string("Get to your car!");
    if (gm->Char_controller_Simple && gm->Char_controller_Simple->ActiveSelf()) return std::string("Getting in...");
    return std::string("Suspect stopped!");
  };
  GameObject* paused = gm->Panels[3];
  Button(paused, "Resume", "Resume", kit::kCentre, {-300, 10}, {260, 90}, [gm] { gm->Resume(); }, kit::kGreen);
  Button(paused, "Replay", "Replay", kit::kCentre, {0, 10}, {260, 90}, [gm] { gm->Replay(); });
  Button(paused, "Home", "Home", kit::kCentre, {300, 10}, {260, 90}, [gm] { gm->Home(); }, kit::kRed);
}

// Runs with --debug: a way to finish a level from a script.
void DebugButtons(Game_PLay* gm) {
  if (!DebugControls()) return;
  GameObject* canvas = kit::Canvas("Debug_Canvas", 50);
  Button(canvas, "Complete_Game", "", kit::kBottomLeft, {20, 20}, {30, 30}, [gm] { gm->Complete_Game(); },
         Color::Clear());
}

// Escape and P pause on foot and while driving; in the fight both are the
// shooter's own (its pause, its weapon choice). Escape leaves a panel
// through its Resume or Home, Return takes the panel's first choice.
void Keys() {
  const std::string pauses[] = {"Canvas/On_Foot/Game_Pause", "Canvs_car/UI_Game/Game_Pause"};
  kit::DesktopKeys({
      {{"Escape"}, {"Canvas/Panels_3/Resume", "Canvas/Panels_0/Home", "Canvas/Panels_1/Home", pauses[0], pauses[1]}},
      {{"P"}, {pauses[0], pauses[1]}},
      {{"Return"}, {"Canvas/Panels_3/Resume", "Canvas/Panels_1/Next", "Canvas/Panels_0/Replay"}},
  });
}

}  // namespace

void BuildGamePlay(bl::Scene& /*scene*/) {
  // Started straight into this scene (a test, QA), the ad service comes along.
  if (!AdManager::instance) kit::AdService(false);
  kit::RegisterGameTextures();
  int level = LevelSelection::LevelNo >= 0 && LevelSelection::LevelNo < kLevels ? LevelSelection::LevelNo : 0;

  Game_PLay* gm = Controller();
  GameObject::Create("Sun")->transform.SetRotation(bl::Quaternion::Euler(50, -30, 0));
  std::vector<ChaseLevelObjects> levels = LevelRoots(gm);
  const ChaseLevelObjects& cur = levels[level];
  Cameras(gm, cur);
  Screens screens = Canvases(gm);
  IntroContent(gm, levels, screens);
  OnFootControls(gm, screens, Officer(gm, cur));
  OthersOnScreen(gm, screens, level);
  DrivingUi(gm, screens, cur);
  FillOthers(gm);
  SkipButtons(gm, screens);
  DirectionArrows(gm, levels);
  Panels(gm, screens);
  BuildFight(gm, levels, screens.shoot1, screens.shoot2, level);
  DebugButtons(gm);
  Keys();
}

}  // namespace content
