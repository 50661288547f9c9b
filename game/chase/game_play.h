#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace bl {
class AudioSource;
class Camera;
class Canvas;
}  // namespace bl

// Game_PLay: runs one chase level of "Game_Play". Entry L of each per-level
// array belongs to level L = LevelSelection::LevelNo.
//
// Panels: 0 failure, 1 completion, 2 transition overlay, 3 pause, 4 ad wait.
// Others_: 0 shown at car start-up, hidden for shooting; 1 and 5 hidden for
// shooting; 3 hidden and 4 shown when the officer reaches the car; 6 and 19
// hidden by skips; 7, 11, 16, 17 the intro content of levels 0, 2, 3, 4;
// 8 level 0's criminal side; 9, 10 hidden when level 2 starts; 12, 13 level
// 2's catch scenery; 14, 15 level 3's two criminal cars; 18 hidden on every
// catch; 2 unused.
//
// A level: the intro (Delay_Anim, skippable), the officer walks to the car,
// the drive, the catch, shooting (not in level 2), then the completion or
// failure panel 6 s after Complete_Game / fail_Game; the first of those two
// ends the level for good. Every transition shows the ad wait overlay, asks
// for an interstitial at 2 s and moves on at 6 s.
class Game_PLay : public bl::Component {
 public:
  static Game_PLay* instanceGM;

  std::vector<bl::GameObject*> Players_Game;
  std::vector<bl::GameObject*> Traffic_Lev;
  std::vector<bl::GameObject*> Break_Lights22;
  std::vector<bl::GameObject*> Panels;
  std::vector<bl::GameObject*> Levels_Arrow;
  std::vector<bl::GameObject*> btn_Skip;
  std::vector<bl::GameObject*> Eneny_Cars;
  std::vector<bl::GameObject*> Enemy_Shoot;
  std::vector<bl::GameObject*> Pos_EnMy_Car;
  std::vector<bl::GameObject*> Levels_;
  std::vector<bl::GameObject*> Levels_Cutscene;
  std::vector<bl::GameObject*> Others_;
  bl::AudioSource* BG_Music = nullptr;
  bl::AudioSource* Siren = nullptr;
  bl::Camera* cam_car = nullptr;
  bl::Camera* Cam_Shoot = nullptr;
  bl::GameObject* UI_Game = nullptr;
  bl::GameObject* Char_Main = nullptr;
  bl::GameObject* Char_Main2 = nullptr;
  bl::GameObject* Char_controller_Simple = nullptr;
  bl::GameObject* ui_char_simple = nullptr;
  bl::Canvas* canv_1 = nullptr;
  bl::Canvas* canv_2 = nullptr;
  bl::Canvas* Canvs_car = nullptr;
  int count = 0;
  int no = 0;
  // The shooter's controls of the fight: switched off when the level ends,
  // and the cursor freed, so the chase's panels can be clicked.
  std::vector<bl::GameObject*> fightControls;
  // What the failure panel says. fail_Game() takes no argument: whoever
  // fails the level sets this just before calling it.
  std::string failReason;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // The current level, always a valid index of the level arrays.
  int L() const;

  // Outcomes and hand-over.
  void ON_Chase();
  void Complete_Game();
  void fail_Game();

  // Pause and navigation (buttons).
  void Game_Pause();
  void Resume();
  void Replay();
  void Next();
  void Home();

  // Switches.
  void Game_Data_OFF();
  void Game_Data_ON();
  void Shooting_Data_ON();
  void Shooting_Data_OFF();

  // Intro skips, one per level (buttons).
  void Skip_ALL_L0();
  void Skip_ALL_L1();
  void Skip_ALL_L2();
  void Skip_ALL_L3();
  void Skip_ALL_L4();

  // Driving controls (buttons).
  void EngStartUP_Data();
  void Police_Siren_ONN();
  void Police_Siren_OFF();
  void BG_Music_ONN();
  void BG_Music_OFF();
  void Head_lights_ON();
  void Head_lights_OFF();
  void Break_lights_ON();
  void Break_lights_OFF();
  void Drag_ON();
  void Drag_OFF();
  void Control_Changer();

  // Scene references by array and index; a missing one is logged, not fatal.
  bl::GameObject* Panel(int i) const;
  bl::GameObject* Other(int i) const;
  bl::GameObject* Level(const std::vector<bl::GameObject*>& list, const char* field) const;
  void SetPanel(int i, bool active) const;
  void SetOther(int i, bool active) const;
  void SetLevel(const std::vector<bl::GameObject*>& list, const char* field, bool active) const;
  // Child `i` of the level's police car, or null (logged).
  bl::GameObject* CarChild(int i) const;

 private:
  bl::Routine Delay_Anim();
  bl::Routine Delay_Reward();
  bl::Routine delay_Pause();
  bl::Routine Delay_Replay();
  bl::Routine delay_Next();
  bl::Routine delay_Home();
  bl::Routine delay_Complete();
  bl::Routine delay_Fail();
  // What Complete_Game and fail_Game share once the outcome is known: the
  // ad wait overlay, driving and shooting switched off, the driving camera
  // on, `delay` started and the rectangle banner shown.
  void EndLevel(bl::Routine delay);
  // True for the level's first ending; a later one is logged and ignored,
  // so a level never pays twice or shows both panels.
  bool FirstEnding(const char* op);
  // The end of level 0's and level 2's intros and their skips share these.
  void OfficerTakesOver();
  int LevelCount() const;
  bool duplicate_ = false;
  bool ended_ = false;
};
