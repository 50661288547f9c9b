// game/shooter/ui: the shooter's controls and what they write.
//
//   Brassfire::InputController          the input model: movement, look, run, brake
//   Brassfire::VirtualJoystick          on-screen stick with a run band past its top rim
//   Brassfire::Touchpad                 look area; each drag delta handed out once
//   Brassfire::UI::PointerStay          a button that acts every frame it is held
//   Brassfire::UI::PermanentMobileInput camera touchpads and pause
//   Brassfire::UI::PlayerMobileInput    stick, jump, crouch, grenade, weapon choice
//   Brassfire::UI::PlayerWeaponMobileInput  fire, reload, aim
//   Brassfire::UI::VehicleMobileInput   drive buttons
//   Brassfire::DesktopInput             keyboard and mouse, cursor lock
//   Brassfire::ControlScheme            which of the two schemes plays (F2 switches)
//   Brassfire::UI::Pause, Finish, Downloading   the in-game pause, end and loading panels
//   Brassfire::UI::Menu::...            the shooter menu's screens (menu/menus.h)
//   Brassfire::MenuSoundManager         the menu's click sound
//   Brassfire::PlayerMenuWeapon         the officer starts with the menu's weapon
//   Brassfire::UI::WeaponChooseMobile / WeaponChooseDesktop, WeaponChooseButton(Mobile),
//   Brassfire::WeaponIcons              the in-game weapon wheel and its icons
//   Brassfire::UI::PlayerCrosshair, PlayerHitMarker, PlayerBulletsCount, PlayerHP,
//     EnemyHeadshot, VehicleDetection   the combat HUD
//   Brassfire::UI::Radar, RadarableObject, Brassfire::EnemyRadarableObject
//                                       the radar disc and what has a marker on it
//
// The touch panels show and hide on the game's events; only the scheme in
// use writes the input model or raises requests.
#pragma once

#include "game/shooter/ui/control_scheme.h"
#include "game/shooter/ui/desktop_input.h"
#include "game/shooter/ui/downloading.h"
#include "game/shooter/ui/enemy_headshot.h"
#include "game/shooter/ui/enemy_radarable_object.h"
#include "game/shooter/ui/finish.h"
#include "game/shooter/ui/input_controller.h"
#include "game/shooter/ui/menu/menus.h"
#include "game/shooter/ui/menu_sound_manager.h"
#include "game/shooter/ui/pause.h"
#include "game/shooter/ui/permanent_mobile_input.h"
#include "game/shooter/ui/player_bullets_count.h"
#include "game/shooter/ui/player_crosshair.h"
#include "game/shooter/ui/player_hit_marker.h"
#include "game/shooter/ui/player_hp.h"
#include "game/shooter/ui/player_menu_weapon.h"
#include "game/shooter/ui/player_mobile_input.h"
#include "game/shooter/ui/player_weapon_mobile_input.h"
#include "game/shooter/ui/pointer_stay.h"
#include "game/shooter/ui/radar.h"
#include "game/shooter/ui/radarable_object.h"
#include "game/shooter/ui/touchpad.h"
#include "game/shooter/ui/vehicle_detection.h"
#include "game/shooter/ui/vehicle_mobile_input.h"
#include "game/shooter/ui/virtual_joystick.h"
#include "game/shooter/ui/weapon_choose.h"
#include "game/shooter/ui/weapon_choose_button.h"
#include "game/shooter/ui/weapon_icons.h"
#include "game/shooter/ui/zombie_radarable_object.h"
