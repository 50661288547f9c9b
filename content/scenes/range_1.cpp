// "Range_1": the first shooting range, where the shooter's parts come
// together one by one.
//
// A fenced yard 60 x 40 m. The ground is six strips side by side, one per
// surface; the back wall repeats them. Cover stands across the yard
// (concrete blocks, wooden crates, a metal container); on the right a dirt
// slope leads up to a concrete ledge, and left of it lies a terrain patch
// (a grassy mound with a dirt path and a concrete pad); loose crates behind
// the parked sedan are for grenades to throw about; a helicopter patrols
// overhead. The range has its GameManager, the four touch panels (F2) and
// the keyboard-and-mouse controls, the pause, end-of-game and loading
// panels, and the officer with his camera, at the foot of the slope. Home
// leads to the shooter's menu.
#include <cmath>
#include <functional>
#include <string>

#include "content/kit/range_kit.h"
#include "content/kit/scene_kit.h"
#include "content/kit/surface_kit.h"
#include "content/kit/ui_kit.h"
#include "content/rigs/shooter_player.h"
#include "content/scenes/range_1_grenades.h"
#include "content/scenes/range_1_helicopter.h"
#include "content/scenes/range_1_hud.h"
#include "content/scenes/range_1_soldiers.h"
#include "content/scenes/range_1_terrain.h"
#include "content/scenes/range_1_vehicles.h"
#include "content/scenes/range_1_weapons.h"
#include "content/scenes/range_1_zombies.h"
#include "content/scenes/range_parts.h"
#include "content/scenes/scenes.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/framework/framework.h"
#include "game/shooter/shooter.h"

namespace content {

namespace {

using Brassfire::SurfaceId;
using bl::Color;
using bl::GameObject;
using bl::Vector2;
using bl::Vector3;

constexpr float kHalfWidth = 30;
constexpr float kNear = -6, kFar = 34;
const Color kFace = Color(1, 1, 1, 0.35f);
// Facing the back wall, the slope up to the ledge straight ahead.
const Vector3 kPlayerStart{26, 0, 4};

GameObject* Solid(GameObject* parent, const std::string& name, SurfaceId id, Vector3 base, Vector3 size,
                  float yaw = 0) {
  return kit::SurfaceBlock(parent, name, id, base, size, yaw);
}

// The floor: one strip of each surface, left to right, 0.5 m thick under y = 0.
void Ground(GameObject* root) {
  float strip = 2 * kHalfWidth / static_cast<float>(Brassfire::kSurfaces.size());
  for (size_t i = 0; i < Brassfire::kSurfaces.size(); ++i) {
    float x = -kHalfWidth + strip * (static_cast<float>(i) + 0.5f);
    auto id = static_cast<SurfaceId>(i);
    Solid(root, "Ground_" + std::string(Brassfire::SurfaceOf(id).name), id, {x, -0.5f, (kNear + kFar) / 2},
          {strip, 0.5f, kFar - kNear});
  }
}

// The back wall repeats the strips; the sides and the front are concrete and wood.
void Walls(GameObject* root) {
  float strip = 2 * kHalfWidth / static_cast<float>(Brassfire::kSurfaces.size());
  for (size_t i = 0; i < Brassfire::kSurfaces.size(); ++i) {
    float x = -kHalfWidth + strip * (static_cast<float>(i) + 0.5f);
    auto id = static_cast<SurfaceId>(i);
    Solid(root, "Wall_" + std::string(Brassfire::SurfaceOf(id).name), id, {x, 0, kFar}, {strip, 4, 0.5f});
  }
  Solid(root, "Wall_Left", SurfaceId::Concrete, {-kHalfWidth, 0, (kNear + kFar) / 2}, {0.5f, 4, kFar - kNear});
  Solid(root, "Wall_Right", SurfaceId::Concrete, {kHalfWidth, 0, (kNear + kFar) / 2}, {0.5f, 4, kFar - kNear});
  Solid(root, "Wall_Front", SurfaceId::Wood, {0, 0, kNear}, {2 * kHalfWidth, 2.5f, 0.5f});
}

// Low cover to crouch behind, crates to stand behind, a container to walk round.
void Cover(GameObject* root) {
  for (int i = 0; i < 4; ++i)
    Solid(root, "Cover_Block_" + std::to_string(i), SurfaceId::Concrete, {-18.0f + 8.0f * static_cast<float>(i), 0, 8},
          {2.4f, 1.0f, 0.6f});
  Solid(root, "Cover_Crate_0", SurfaceId::Wood, {-12, 0, 16}, {1.2f, 1.2f, 1.2f}, 15);
  Solid(root, "Cover_Crate_1", SurfaceId::Wood, {-10.6f, 0, 16.4f}, {1.2f, 1.2f, 1.2f}, -10);
  Solid(root, "Cover_Crate_2", SurfaceId::Wood, {-11.3f, 1.2f, 16.2f}, {1.2f, 1.2f, 1.2f}, 40);
  Solid(root, "Cover_Container", SurfaceId::Metal, {-2, 0, 20}, {6, 2.6f, 2.4f}, 90);
}

// A concrete ledge 1.5 m up along the right wall, reached by a dirt slope.
void LedgeAndSlope(GameObject* root) {
  const float height = 1.5f, ledgeStart = 24, slopeStart = 12;
  Solid(root, "Ledge", SurfaceId::Concrete, {22, 0, (ledgeStart + kFar) / 2}, {16, height, kFar - ledgeStart});
  float run = ledgeStart - slopeStart;
  float length = std::sqrt(run * run + height * height);
  GameObject* slope =
      Solid(root, "Slope", SurfaceId::Dirt, {}, {4, 0.4f, length});
  bl::Quaternion tilt = bl::Quaternion::Euler(-std::atan2(height, run) * bl::kRad2Deg, 0, 0);
  slope->transform.SetLocalRotation(tilt);
  slope->transform.SetLocalPosition(Vector3{26, height / 2, (slopeStart + ledgeStart) / 2} +
                                    tilt * Vector3{0, -0.2f, 0});
}

// Target boards at the back, for the shooting to come.
void Targets(GameObject* root) {
  for (int i = 0; i < 5; ++i)
    Solid(root, "Target_" + std::to_string(i), SurfaceId::Wood, {-20.0f + 10.0f * static_cast<float>(i), 0, 30},
          {1.0f, 1.8f, 0.1f});
}

// --- touch controls ---

// A round touch button: its own image takes the finger, the face under
// `target` shrinks while pressed, the caption says what it does.
Korvel::UI::ButtonScale* TouchButton(GameObject* panel, const std::string& name, const std::string& caption,
                                     Vector2 anchor, Vector2 pos, float size) {
  GameObject* o = kit::Rect(panel, name, anchor, pos, {size, size});
  o->AddComponent<bl::Image>()->color = Color::Clear();
  auto* b = o->AddComponent<Korvel::UI::ButtonScale>();
  b->target = kit::Picture(o, "Face", "circle", kit::kCentre, {0, 0}, {size, size}, kFace);
  b->target->hitTest = false;
  kit::Label(o, "Caption", caption, kit::kCentre, {0, 0}, {size, size * 0.4f}, size * 0.22f);
  return b;
}

void OnClick(Korvel::UI::ButtonScale* b, std::function<void()> fn) { b->onClick.push_back(std::move(fn)); }

void OnHold(Korvel::UI::ButtonScale* b, std::function<void()> down, std::function<void()> up) {
  auto* cb = b->gameObject->AddComponent<bl::PointerCallbacks>();
  cb->onDown = [down](const bl::PointerEvent&) { down(); };
  cb->onUp = [up](const bl::PointerEvent&) { up(); };
}

template <class Panel>
Panel* TouchPanel(GameObject* canvas, const std::string& name) {
  return kit::Panel(canvas, name)->AddComponent<Panel>();
}

Brassfire::Touchpad* Pad(GameObject* panel, const std::string& name, Vector2 anchor, Vector2 size) {
  GameObject* o = kit::Rect(panel, name, anchor, {0, 0}, size);
  o->AddComponent<bl::Image>()->color = Color::Clear();
  auto* pad = o->AddComponent<Brassfire::Touchpad>();
  pad->_saveData = true;
  return pad;
}

// Camera touchpads (the right half, and the top of the left half) and pause.
void PermanentPanel(GameObject* canvas) {
  auto* panel = TouchPanel<Brassfire::UI::PermanentMobileInput>(canvas, "PermanentMobileInput");
  panel->touchpads.push_back(Pad(panel->gameObject, "Touchpad_Right", {0.75f, 0.5f}, {640, 720}));
  panel->touchpads.push_back(Pad(panel->gameObject, "Touchpad_Top", {0.25f, 1.0f}, {640, 440}));
  OnClick(TouchButton(panel->gameObject, "Pause", "II", kit::kTopRight, {-70, -60}, 90),
          [panel] { panel->OnPauseGameClick(); });
}

// The stick at the bottom left; jump, crouch, grenade and the weapon choice.
void PlayerPanel(GameObject* canvas) {
  auto* panel = TouchPanel<Brassfire::UI::PlayerMobileInput>(canvas, "PlayerMobileInput");
  GameObject* back = kit::Rect(panel->gameObject, "Joystick", kit::kBottomLeft, {200, 200}, {240, 240});
  auto* backImage = back->AddComponent<bl::Image>();
  backImage->SetSprite("ring");
  backImage->color = kFace;
  auto* stick = back->AddComponent<Brassfire::VirtualJoystick>();
  stick->_imgBackground = backImage;
  stick->_imgJoystick = kit::Picture(back, "Knob", "circle", kit::kCentre, {0, 0}, {100, 100}, Color(1, 1, 1, 0.6f));
  stick->_imgJoystick->hitTest = false;
  panel->joystick = stick;
  OnClick(TouchButton(panel->gameObject, "Jump", "Jump", kit::kBottomRight, {-120, 290}, 110),
          [panel] { panel->OnJumpClick(); });
  OnClick(TouchButton(panel->gameObject, "Crouch", "Crouch", kit::kBottomRight, {-280, 100}, 100),
          [panel] { panel->OnCrouchClick(); });
  OnHold(TouchButton(panel->gameObject, "Grenade", "Grenade", kit::kBottomRight, {-120, 430}, 100),
         [panel] { panel->OnGrenadeThrowDown(); }, [panel] { panel->OnGrenadeThrowUp(); });
  OnClick(TouchButton(panel->gameObject, "Weapons", "Weapons", kit::kTop, {0, -60}, 110),
          [panel] { panel->OnWeaponChooseRequest(); });
}

// Fire (held), reload and aim.
void WeaponPanel(GameObject* canvas) {
  auto* panel = TouchPanel<Brassfire::UI::PlayerWeaponMobileInput>(canvas, "PlayerWeaponMobileInput");
  auto* fire = TouchButton(panel->gameObject, "Fire", "Fire", kit::kBottomRight, {-120, 120}, 150);
  fire->gameObject->AddComponent<Brassfire::UI::PointerStay>()->pointerStayEvent.push_back(
      [panel] { panel->OnFireStay(); });
  OnClick(TouchButton(panel->gameObject, "Reload", "Reload", kit::kBottomRight, {-280, 240}, 100),
          [panel] { panel->OnReloadClick(); });
  OnClick(TouchButton(panel->gameObject, "Aim", "Aim", kit::kBottomRight, {-280, 380}, 100),
          [panel] { panel->OnAimActivateClick(); });
}

// Pedals on the right, steering on the left, the brake between.
void VehiclePanel(GameObject* canvas) {
  using Brassfire::UI::VehicleMobileInput;
  auto* panel = TouchPanel<VehicleMobileInput>(canvas, "VehicleMobileInput");
  struct Hold {
    const char* name;
    const char* caption;
    Vector2 anchor, pos;
    void (VehicleMobileInput::*down)();
    void (VehicleMobileInput::*up)();
  };
  const Hold holds[] = {
      {"Vehicle_Fwd", "Go", kit::kBottomRight, {-120, 260}, &VehicleMobileInput::OnVehicleFwdDown,
       &VehicleMobileInput::OnVehicleFwdUp},
      {"Vehicle_Bwd", "Back", kit::kBottomRight, {-120, 110}, &VehicleMobileInput::OnVehicleBwdDown,
       &VehicleMobileInput::OnVehicleBwdUp},
      {"Brake", "Brake", kit::kBottomRight, {-280, 110}, &VehicleMobileInput::OnBrakeDown,
       &VehicleMobileInput::OnBrakeUp},
      {"Vehicle_Left", "<", kit::kBottomLeft, {110, 140}, &VehicleMobileInput::OnVehicleLeftDown,
       &VehicleMobileInput::OnVehicleLeftUp},
      {"Vehicle_Right", ">", kit::kBottomLeft, {270, 140}, &VehicleMobileInput::OnVehicleRightDown,
       &VehicleMobileInput::OnVehicleRightUp},
  };
  for (const Hold& h : holds)
    OnHold(TouchButton(panel->gameObject, h.name, h.caption, h.anchor, h.pos, 120),
           [panel, down = h.down] { (panel->*down)(); }, [panel, up = h.up] { (panel->*up)(); });
}

// The four panels on one canvas, drawn only while the touch scheme plays.
bl::Canvas* TouchControls() {
  GameObject* canvas = kit::Canvas("Mobile_Input", 5);
  RangeTouchPanels(canvas);
  return canvas->GetComponent<bl::Canvas>();
}

}  // namespace

void RangeTouchPanels(GameObject* canvas) {
  PermanentPanel(canvas);
  PlayerPanel(canvas);
  WeaponPanel(canvas);
  VehiclePanel(canvas);
  canvas->AddComponent<Korvel::UI::CanvasManager>();
}

bl::Canvas* RangeTouchControls() { return TouchControls(); }

void BuildRange1(bl::Scene& /*scene*/) {
  Brassfire::ShooterLayers::Install();
  kit::RegisterSurfaceAssets();
  GameObject* range = GameObject::Create("Range");
  Ground(range);
  Walls(range);
  Cover(range);
  LedgeAndSlope(range);
  Targets(range);
  Range1Soldiers(range);
  Range1Zombies();
  BuildRange1Vehicles();
  Range1Helicopter(range);
  Range1Terrain(range);
  Range1LooseCrates(range);

  GameObject::Create("GameManager")->AddComponent<Brassfire::GameManager>()->homeScene = SceneNames::ShooterMenu;
  GameObject::Create("DesktopInput")->AddComponent<Brassfire::DesktopInput>();
  bl::Canvas* touch = TouchControls();
  GameObject::Create("ControlScheme")->AddComponent<Brassfire::ControlScheme>()->touchCanvas = touch;
  BuildShooterPanels();
  RegisterPlayerSounds();
  ShooterPlayer officer = BuildShooterPlayer(kPlayerStart, 0);
  officer.player->gameObject->AddComponent<Brassfire::PlayerMenuWeapon>();
  Range1Weapons(officer, range);
  Range1Hud();
}

}  // namespace content
