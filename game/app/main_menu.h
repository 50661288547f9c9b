#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace bl {
class AudioSource;
class Text;
}  // namespace bl

// "Main": switches the menu's panels by fixed index, shows both coin
// balances, sets sound volumes and the car control scheme, and leads through
// mode selection to the level lists behind a loading overlay.
//
// Panels: 0 main, 1 first mode's levels, 2 loading overlay, 3 mode selection,
// 4 exit confirmation, 5 settings, 6 second mode's levels, 7 profile creation.
class Main_menu : public bl::Component {
 public:
  std::vector<bl::GameObject*> Panels;
  bl::AudioSource* BG_Music = nullptr;
  bl::AudioSource* Click_Sound = nullptr;
  bl::Text* coin_Text_Main = nullptr;
  bl::Text* coin_Text_Main1_2 = nullptr;
  bl::Text* coin_Text_Main1_3 = nullptr;
  bl::Text* coin_Text_Main2 = nullptr;
  bl::Text* coin_Text_Main2_2 = nullptr;
  bl::Text* coin_Text_Main2_3 = nullptr;
  // The store page RateUs opens: this prefix followed by the app identifier.
  std::string storePagePrefix = "https://apps.bluelight.example/details?id=";

  // The level-list panels, which "Modes_Selection" can ask for.
  static constexpr int kChaseList = 1;
  static constexpr int kParkingList = 6;
  // The next menu start opens this level list instead of the main panel
  // (when a profile exists); asked for once, forgotten at that start.
  static void OpenListAtStart(int panel);
  static void ResetStatics();

  void OnStart() override;

  void Profile_Save();
  // Back to the profile editor from the main panel (hide 0, show 7); saving
  // there returns as after the first save.
  void Profile_Edit();
  void Click_Play();
  void Sounds_OFF();
  void Sounds_ONN();
  void BG_Music_OFF();
  void BG_Music_ONN();
  void RateUs();
  void Open_Link(const std::string& link);
  void Setting_panel();
  void Setting_Save();
  void Exit_panel();
  void Exit_NO();
  void Exit_Yes();
  void Play();
  void Mode_Back();
  void M1_();
  void M2_();
  // The shooting range: behind the overlay and an ad break, the shooter's menu.
  void M3_();
  void Levels_Back();
  void Steering();
  void Tilt();
  void Buttons();

 private:
  void Panel(int index, bool active);
  static inline int listAtStart_ = 0;
  bl::Routine delay_prof();
  // Delay_Play, Delay_M1 and Delay_M2: overlay, interstitial at 2 s, panel at 6 s.
  bl::Routine DelayToPanel(int panel);
};
