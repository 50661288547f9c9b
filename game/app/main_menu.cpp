/*
 * Drives the main menu by hiding one panel and showing another, with the stored profile deciding
 * whether a start leads to the menu or to the profile editor. Slower moves put up the loading
 * overlay, run an ad break as a routine and change panel or scene when it ends. A static holds the
 * level list another scene has asked for, because it must survive the scene load.
 */
#include "game/app/main_menu.h"

#include <string>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "game/app/scene_refs.h"
#include "game/app/scene_transitions.h"
#include "game/app/switches.h"
#include "game/framework/store_keys.h"
#include "platform/vehicle/car_settings.h"

namespace {
void SetCoins(bl::Text* t, std::string_view key) {
  if (t) t->text = std::to_string(bl::Store::Instance().GetInt(key));
}
}  // namespace

void Main_menu::Panel(int index, bool active) { app_flow::SetActive(Panels, index, active, "Panels"); }

void Main_menu::OpenListAtStart(int panel) {
  // Only the two list panels can be asked for. A 3, for example, is logged and becomes 0, which
  // OnStart reads as no request.
  if (panel != kChaseList && panel != kParkingList) {
    bl::Log::Error("Main menu: panel " + std::to_string(panel) + " is not a level list; opening the main panel");
    panel = 0;
  }
  listAtStart_ = panel;
}

void Main_menu::ResetStatics() { listAtStart_ = 0; }

void Main_menu::OnStart() {
  bl::Time::SetTimeScale(1);
  // Reads and clears the request in one step, before the profile check, so it is spent even when
  // the editor opens instead.
  const int list = std::exchange(listAtStart_, 0);
  if (bl::Store::Instance().GetInt(StoreKeys::Profile) == StoreKeys::ProfileSaved) {
    // With list 6, panel 0 is hidden and 6 shown; with list 0, panel 0 itself is shown. The editor
    // is hidden either way.
    Panel(0, list == 0);
    if (list != 0) Panel(list, true);
    Panel(7, false);
  } else {
    Panel(0, false);
    Panel(7, true);
  }
  for (bl::Text* t : {coin_Text_Main, coin_Text_Main1_2, coin_Text_Main1_3}) SetCoins(t, StoreKeys::TotalCash);
  for (bl::Text* t : {coin_Text_Main2, coin_Text_Main2_2, coin_Text_Main2_3}) SetCoins(t, StoreKeys::TotalCash2);
  app_flow::WithAds([](AdManager& ads) { ads.HideBottomLeftBanner(); });
}

void Main_menu::Profile_Save() {
  Panel(2, true);
  // Stored before the ad break, so a menu that starts again during the break already finds the
  // profile.
  bl::Store::Instance().SetInt(StoreKeys::Profile, StoreKeys::ProfileSaved);
  StartRoutine(delay_prof());
}

bl::Routine Main_menu::delay_prof() {
  return app_flow::AdBreak(3, [this] {
    Panel(2, false);
    Panel(0, true);
  });
}

void Main_menu::Click_Play() {
  if (Click_Sound) Click_Sound->Play();
}
void Main_menu::Sounds_OFF() { app_flow::SetVolume(Click_Sound, 0); }
void Main_menu::Sounds_ONN() { app_flow::SetVolume(Click_Sound, 0.5f); }
void Main_menu::BG_Music_OFF() { app_flow::SetVolume(BG_Music, 0); }
void Main_menu::BG_Music_ONN() { app_flow::SetVolume(BG_Music, 0.5f); }
void Main_menu::RateUs() { bl::App::OpenUrl(storePagePrefix + bl::App::Identifier()); }
void Main_menu::Open_Link(const std::string& link) { bl::App::OpenUrl(link); }

void Main_menu::Profile_Edit() {
  Panel(0, false);
  Panel(7, true);
}

void Main_menu::Setting_panel() {
  Panel(0, false);
  Panel(5, true);
  app_flow::WithAds([](AdManager& ads) { ads.ShowRectangleBannerBottomLeft(); });
}
void Main_menu::Setting_Save() {
  Panel(0, true);
  Panel(5, false);
  app_flow::WithAds([](AdManager& ads) { ads.HideBottomLeftBanner(); });
}
void Main_menu::Exit_panel() {
  Panel(0, false);
  Panel(4, true);
  app_flow::WithAds([](AdManager& ads) { ads.ShowRectangleBannerBottomLeft(); });
}
void Main_menu::Exit_NO() {
  Panel(0, true);
  Panel(4, false);
  app_flow::WithAds([](AdManager& ads) { ads.HideBottomLeftBanner(); });
}
void Main_menu::Exit_Yes() { bl::App::Quit(); }

// Goes from panel 0 to overlay 2 and, after the break, to panel 3. M1_ and M2_ take the same way
// from 3 to 1 and 6.
void Main_menu::Play() {
  Panel(0, false);
  Panel(2, true);
  StartRoutine(DelayToPanel(3));
}
void Main_menu::Mode_Back() {
  Panel(0, true);
  Panel(3, false);
}
void Main_menu::M1_() {
  Panel(3, false);
  Panel(2, true);
  StartRoutine(DelayToPanel(1));
}
void Main_menu::M2_() {
  Panel(3, false);
  Panel(2, true);
  StartRoutine(DelayToPanel(6));
}
void Main_menu::M3_() {
  Panel(3, false);
  Panel(2, true);
  StartRoutine(app_flow::AdBreak(4, [] { bl::Scenes::Load(SceneNames::ShooterMenu); }));
}
// Both level lists come back through here, so both are hidden, whichever was open.
void Main_menu::Levels_Back() {
  Panel(3, true);
  Panel(1, false);
  Panel(6, false);
}

bl::Routine Main_menu::DelayToPanel(int panel) {
  return app_flow::AdBreak(4, [this, panel] {
    // The target appears before the overlay goes, so there is no moment with neither of them
    // active.
    Panel(panel, true);
    Panel(2, false);
  });
}

void Main_menu::Steering() { bl::CarSettings::SetMobileController(2); }
void Main_menu::Tilt() { bl::CarSettings::SetMobileController(1); }
void Main_menu::Buttons() { bl::CarSettings::SetMobileController(0); }
