/*
 * Builds the combat HUD from small builders, each putting one panel component on the canvas and
 * handing it the pictures, label, buttons or template it works with. What these show during play
 * is left to the components. Range1Hud makes the canvas, has CombatHudPanels fill it, adds the
 * manager, then walks the scene's roots to give soldiers and zombies their radar markers, so they
 * must exist by then. CombatHudPanels can also fill a canvas made elsewhere.
 */
#include "content/scenes/range_1_hud.h"

#include <string>

#include "content/kit/scene_kit.h"
#include "content/kit/shooter_media.h"
#include "content/kit/ui_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/framework/base.h"
#include "game/framework/canvas_manager.h"
#include "game/shooter/enemies/enemy_behaviour.h"
#include "game/shooter/enemies/zombie_behaviour.h"
#include "game/shooter/ui/enemy_headshot.h"
#include "game/shooter/ui/enemy_radarable_object.h"
#include "game/shooter/ui/player_bullets_count.h"
#include "game/shooter/ui/player_crosshair.h"
#include "game/shooter/ui/player_hit_marker.h"
#include "game/shooter/ui/player_hp.h"
#include "game/shooter/ui/radar.h"
#include "game/shooter/ui/vehicle_detection.h"
#include "game/shooter/ui/zombie_radarable_object.h"

namespace content {

namespace {

using bl::Color;
using bl::GameObject;
using bl::Vector2;
namespace picture = kit::picture;

const Color kBack = Color(0, 0, 0, 0.45f);
const Color kHealth = Color::Hex(0xd63a3a);
// Where each panel sits on the 1280 x 720 reference screen: clear of one
// another and of the touch buttons (pause top right, stick bottom left,
// fire and its neighbours bottom right).
constexpr Vector2 kHpAt{150, -40}, kHpSize{240, 24};
constexpr Vector2 kRadarAt{110, -170}, kRadarSize{180, 180};
// Offsets run from the panel's anchor with y upwards, so -260 from the right edge is x = 1020 of
// 1280, which leaves the corner to the pause button.
constexpr Vector2 kAmmoAt{-260, -50}, kAmmoSize{170, 56};
constexpr Vector2 kHeadshotAt{0, 150}, kHeadshotSize{380, 64};
// Anchored at the bottom right: x = 1280 - 280 = 1000, and 530 up from the bottom edge.
constexpr Vector2 kVehicleAt{-280, 530}, kVehicleSize{110, 110};
constexpr float kCrosshair = 44, kMarkerReach = 90, kMarker = 34;

// Returns the component rather than its object, so that a builder can fill the panel's fields and
// still reach the object through gameObject.
template <class Panel>
Panel* HudPanel(GameObject* canvas, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
  return kit::Rect(canvas, name, anchor, pos, size)->AddComponent<Panel>();
}

void Crosshair(GameObject* canvas) {
  auto* c = HudPanel<Brassfire::UI::PlayerCrosshair>(canvas, "Crosshair", kit::kCentre, {0, 0},
                                                      {kCrosshair, kCrosshair});
  c->peacefulCrosshair = kit::Picture(c->gameObject, "Peaceful", picture::CrosshairPeaceful, kit::kCentre, {0, 0},
                                      {kCrosshair, kCrosshair});
  c->enemyCrosshair = kit::Picture(c->gameObject, "Enemy", picture::CrosshairEnemy, kit::kCentre, {0, 0},
                                   {kCrosshair, kCrosshair});
  // Both pictures lie on the same spot, so the enemy one starts disabled and the peaceful one
  // shows first.
  c->enemyCrosshair->SetEnabled(false);
  // Without this the pictures could catch touches meant for whatever lies under the screen's
  // centre.
  for (bl::Image* i : {c->peacefulCrosshair, c->enemyCrosshair}) i->hitTest = false;
}

// An arrow pointing up, kMarkerReach above the crosshair; the panel turns it.
void HitMarker(GameObject* canvas) {
  auto* m = HudPanel<Brassfire::UI::PlayerHitMarker>(canvas, "HitMarker", kit::kCentre, {0, 0}, {0, 0});
  // The lambda captures nothing, so the template can still be run after this function has
  // returned.
  m->marker = {"Hit_Marker", [](GameObject& root) {
                 bl::UiRect* r = bl::Ui::EnsureRect(&root);
                 // The root is a bare point at the centre and the arrow hangs off it, so turning
                 // the root by 90 degrees carries the arrow to 90 units beside the crosshair,
                 // still pointing outwards.
                 r->SetSize({0, 0});
                 root.layer = bl::Layers::kUI;
                 kit::Picture(&root, "Arrow", picture::HitMarker, kit::kCentre, {0, kMarkerReach},
                              {kMarker, kMarker}, Color(1, 0.25f, 0.2f, 0.9f))
                     ->hitTest = false;
               }};
}

void BulletsCount(GameObject* canvas) {
  auto* b = HudPanel<Brassfire::UI::PlayerBulletsCount>(canvas, "BulletsCount", kit::kTopRight, kAmmoAt, kAmmoSize);
  b->gameObject->AddComponent<bl::Image>()->color = kBack;
  b->bulletsCountText = kit::Label(b->gameObject, "Count", "", kit::kCentre, {0, 0}, kAmmoSize, 32);
}

void Health(GameObject* canvas) {
  auto* hp = HudPanel<Brassfire::UI::PlayerHP>(canvas, "HP", kit::kTopLeft, kHpAt, kHpSize);
  auto* back = hp->gameObject->AddComponent<bl::Image>();
  back->SetSprite(picture::HealthBar);
  back->color = kBack;
  hp->healthBar = kit::Picture(hp->gameObject, "Fill", picture::HealthBar, kit::kCentre, {0, 0}, kHpSize, kHealth);
  // The fill shortens the bar without resizing or squashing its picture: at one half, 120 of the
  // 240 units are drawn and the dark back shows through the rest.
  hp->healthBar->fill = bl::Image::Fill::Horizontal;
}

void Headshot(GameObject* canvas) {
  auto* h = HudPanel<Brassfire::UI::EnemyHeadshot>(canvas, "Headshot", kit::kCentre, kHeadshotAt, kHeadshotSize);
  bl::Text* label =
      kit::Label(h->gameObject, "Info", "HEADSHOT!", kit::kCentre, {0, 0}, kHeadshotSize, 44, kit::kGoldText);
  // The Base goes on the label's object, not the panel's, so hiding it would leave the object that
  // carries EnemyHeadshot alone.
  h->info = label->gameObject->AddComponent<Korvel::Core::Base>();
}

void VehicleButtons(GameObject* canvas) {
  auto* v = HudPanel<Brassfire::UI::VehicleDetection>(canvas, "VehicleDetection", kit::kBottomRight, kVehicleAt,
                                                       kVehicleSize);
  // One handler serves both buttons. It copies the pointer v because it runs long after this
  // function ends; the buttons are children of v's object.
  auto use = [v] { v->OnUseVehicleClick(); };
  // Get_In and Get_Out share one place and size, so they cover each other whenever both are shown.
  v->getInVehichleUI =
      kit::MakeButton(v->gameObject, "Get_In", "Get in", kit::kCentre, {0, 0}, kVehicleSize, use, kit::kGreen)
          ->gameObject;
  v->getOutVehicleUI =
      kit::MakeButton(v->gameObject, "Get_Out", "Get out", kit::kCentre, {0, 0}, kVehicleSize, use, kit::kRed)
          ->gameObject;
}

void RadarDisc(GameObject* canvas) {
  auto* r = HudPanel<Brassfire::UI::Radar>(canvas, "Radar", kit::kTopLeft, kRadarAt, kRadarSize);
  r->radarImg = kit::Picture(r->gameObject, "Disc", picture::RadarDisc, kit::kCentre, {0, 0}, kRadarSize,
                             Color(1, 1, 1, 0.85f));
  // A child of the disc, not of the panel, so it stays at the disc's centre and moves with it.
  kit::Picture(r->radarImg->gameObject, "Player", picture::RadarPlayer, kit::kCentre, {0, 0}, {18, 18});
}

}  // namespace

// Every soldier and zombie of the scene on the radar.
void EnemyMarkers(const bl::Scene& scene) {
  // Only root objects are looked at: a soldier parented under another object gets no marker. Each
  // call adds components afresh, so call it once per scene.
  for (GameObject* root : scene.Roots()) {
    if (root->GetComponent<Brassfire::EnemyBehaviour>())
      root->AddComponent<Brassfire::EnemyRadarableObject>()->RadarableImageTemplate = RadarMarker(picture::RadarEnemy);
    if (root->GetComponent<Brassfire::ZombieBehaviour>())
      root->AddComponent<Brassfire::ZombieRadarableObject>()->RadarableImageTemplate = RadarMarker(picture::RadarZombie);
  }
}

bl::ObjectTemplate RadarMarker(const std::string& sprite) {
  // The sprite name is captured by value, since the caller's string may be gone when a marker is
  // made.
  return {"Radar_Marker", [sprite](GameObject& root) {
            root.layer = bl::Layers::kUI;
            bl::Ui::EnsureRect(&root)->SetSize({12, 12});
            auto* image = root.AddComponent<bl::Image>();
            image->SetSprite(sprite);
            image->hitTest = false;
          }};
}

GameObject* Range1Hud() {
  GameObject* canvas = kit::Canvas("Shooter_HUD", 4);
  CombatHudPanels(canvas);
  canvas->AddComponent<Korvel::UI::CanvasManager>();
  // The scene is taken from the canvas, so the markers go to the enemies that share it.
  EnemyMarkers(*canvas->GetScene());
  return canvas;
}

void CombatHudPanels(GameObject* canvas) {
  // Done here and not in Range1Hud, so a scene that brings its own canvas has the media too,
  // before any builder names a picture.
  kit::RegisterShooterMedia();
  Crosshair(canvas);
  HitMarker(canvas);
  BulletsCount(canvas);
  Health(canvas);
  Headshot(canvas);
  VehicleButtons(canvas);
  RadarDisc(canvas);
}

}  // namespace content
