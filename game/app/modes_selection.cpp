/*
 * Leaves for another scene at each choice. For a level list the request goes into the menu's
 * static first, as the menu that will read it starts only after the load.
 */
#include "game/app/modes_selection.h"

#include "engine/core/scene.h"
#include "game/app/main_menu.h"
#include "game/framework/store_keys.h"

void ModesSelection::Police_Chase() {
  Main_menu::OpenListAtStart(Main_menu::kChaseList);
  bl::Scenes::Load(SceneNames::Main);
}

void ModesSelection::Car_Parking() {
  Main_menu::OpenListAtStart(Main_menu::kParkingList);
  bl::Scenes::Load(SceneNames::Main);
}

void ModesSelection::Shooting_Range() { bl::Scenes::Load(SceneNames::ShooterMenu); }

void ModesSelection::Main_Menu() { bl::Scenes::Load(SceneNames::Main); }
