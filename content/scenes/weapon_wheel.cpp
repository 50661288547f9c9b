#include <cmath>
#include <string>

// The weapon wheels of a shooting range.
#include "content/kit/menu_media.h"
#include "content/kit/shooter_media.h"
#include "content/kit/ui_kit.h"
#include "content/rigs/shooter_weapons.h"
#include "content/scenes/range_parts.h"
#include "content/scenes/scheme_canvas.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/framework/framework.h"
#include "game/shooter/player/player_settings.h"
#include "game/shooter/ui/weapon_choose.h"
#include "game/shooter/ui/weapon_choose_button.h"
#include "game/shooter/ui/weapon_icons.h"

namespace content {

namespace {

using bl::GameObject;

// Each weapon's tag with its kind's icon.
const Brassfire::WeaponIcons& Icons() {
  static const Brassfire::WeaponIcons icons = [] {
    Brassfire::WeaponIcons out;
    for (const WeaponFigures& w : kWeapons)
      out.weaponIconInfos.push_back({kit::picture::WeaponIcon(w.sound), std::string(w.tag)});
    return out;
  }();
  return icons;
}

// Slot i on a ring round the screen's centre, slot 0 at the top, clockwise.
// The ring keeps clear of the touch controls round the edges: the weapon
// button above it must stay free to close the wheel again.
bl::Vector2 WheelPlace(int i, int slots) {
  const bl::Vector2 radius{230, 185};
  float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(slots);
  return {radius.x * std::sin(a), radius.y * std::cos(a)};
}

template <class Button>
Button* Slot(GameObject* wheel, int i, int slots) {
  const bl::Vector2 size{150, 100};
  GameObject* o = kit::Rect(wheel, "Slot_" + std::to_string(i), kit::kCentre, WheelPlace(i, slots), size);
  o->AddComponent<bl::Image>()->SetSprite(kit::kWeaponSlot);
  auto* b = o->AddComponent<Button>();
  b->spriteButton = kit::kWeaponSlot;
  b->spriteButtonSelected = kit::kWeaponSlotSelected;
  b->imageWeapon = kit::Picture(o, "Icon", "", kit::kCentre, {0, 10}, {104, 52});
  b->imageWeapon->hitTest = false;
  b->textInfo = kit::Label(o, "Rounds", "", kit::kBottom, {0, 17}, {130, 26}, 22);
  kit::Label(o, "Key", std::to_string((i + 1) % 10), kit::kTopLeft, {18, -16}, {26, 24}, 18, bl::Color(1, 1, 1, 0.6f));
  return b;
}

template <class Panel, class Button>
void Wheel(const std::string& canvasName, Brassfire::ControlScheme::Scheme scheme, const std::string& hint) {
  GameObject* canvas = kit::Canvas(canvasName, 15);
  auto* draw = canvas->AddComponent<SchemeCanvas>();
  draw->scheme = scheme;
  draw->canvas = canvas->GetComponent<bl::Canvas>();
  // The shade takes no pointers: the controls under it keep working.
  GameObject* panel = kit::Panel(canvas, "WeaponChoose", bl::Color(0, 0, 0, 0.35f));
  panel->GetComponent<bl::Image>()->hitTest = false;
  auto* choose = panel->AddComponent<Panel>();
  draw->panel = choose;
  choose->weaponIcons = &Icons();
  kit::Label(panel, "Hint", hint, kit::kCentre, {0, 0}, {300, 60}, 24);
  const int slots = Brassfire::PlayerWeaponSettings::kSlots;
  for (int i = 0; i < slots; ++i) choose->buttons.push_back(Slot<Button>(panel, i, slots));
  canvas->AddComponent<Korvel::UI::CanvasManager>();
}

}  // namespace

void BuildWeaponWheels() {
  kit::RegisterMenuMedia();
  using Brassfire::ControlScheme;
  Wheel<Brassfire::UI::WeaponChooseDesktop, Brassfire::UI::WeaponChooseButton>(
      "Weapon_Choice", ControlScheme::Scheme::Desktop, "Let go over a weapon");
  Wheel<Brassfire::UI::WeaponChooseMobile, Brassfire::UI::WeaponChooseButtonMobile>(
      "Weapon_Choice_Touch", ControlScheme::Scheme::Touch, "Tap to take, hold to drop");
}

}  // namespace content
