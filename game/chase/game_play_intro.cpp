// Game_PLay: the intro cut-scene of each level, the skip buttons with their
// reward step, and the driving controls.
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/app/scene_refs.h"
#include "game/app/switches.h"
#include "game/chase/game_play.h"
#include "platform/vehicle/car_settings.h"

// ---- intro ----

void Game_PLay::OfficerTakesOver() {
  // The last step of the timed intros and skips of levels 0, 2, 3 and 4. Level 1 makes the same
  // two calls inline, with the camera switched off between them.
  app_flow::SetActive(Char_controller_Simple, true);
  app_flow::Play(BG_Music);
}

// Runs the intro on fixed waits. The level is read once, before the first wait, so the branch
// cannot change midway. In each branch the skip button appears after 4 or 5 s and goes before the
// hand-over. A level outside 0..4 gets just the two SetLevel calls.
bl::Routine Game_PLay::Delay_Anim() {
  const int l = L();
  SetLevel(Players_Game, "Players_Game", true);
  SetLevel(Levels_, "Levels_", true);
  if (l == 0) {
    co_await bl::Seconds(4);
    SetLevel(btn_Skip, "btn_Skip", true);
    // Counted from the moment the button appears, so the intro hands over 4 + 87.48 = 91.48 s
    // after it began.
    co_await bl::Seconds(87.48);
    SetLevel(btn_Skip, "btn_Skip", false);
    app_flow::SetEnabled(Cam_Shoot, false);
    SetPanel(2, false);
    SetOther(7, false);
    OfficerTakesOver();
  } else if (l == 1) {
    co_await bl::Seconds(5);
    SetLevel(btn_Skip, "btn_Skip", true);
    co_await bl::Seconds(85.3);
    SetLevel(btn_Skip, "btn_Skip", false);
    // The index is a literal 0, not the level number, and Skip_ALL_L1 uses the same entry.
    app_flow::SetActive(Levels_Cutscene, 0, false, "Levels_Cutscene");
    app_flow::SetActive(Char_controller_Simple, true);
    app_flow::SetEnabled(Cam_Shoot, false);
    app_flow::Play(BG_Music);
  } else if (l == 2) {
    SetOther(9, false);
    SetOther(10, false);
    co_await bl::Seconds(4);
    SetLevel(btn_Skip, "btn_Skip", true);
    co_await bl::Seconds(48.1);
    SetLevel(btn_Skip, "btn_Skip", false);
    app_flow::SetEnabled(Cam_Shoot, false);
    SetPanel(2, false);
    SetOther(11, false);
    OfficerTakesOver();
  } else if (l == 3 || l == 4) {
    co_await bl::Seconds(5);
    SetLevel(btn_Skip, "btn_Skip", true);
    // Level 3 reaches the overlay after 5 + 68.44 = 73.44 s, level 4 after 5 + 30.15 = 35.15 s;
    // the hand-over follows 2 s later.
    co_await bl::Seconds(l == 3 ? 68.44 : 30.15);
    SetLevel(btn_Skip, "btn_Skip", false);
    SetPanel(2, true);
    // Switched off while panel 2 is up; the camera stays enabled until the panel has closed.
    SetOther(l == 3 ? 16 : 17, false);
    co_await bl::Seconds(2);
    SetPanel(2, false);
    app_flow::SetEnabled(Cam_Shoot, false);
    OfficerTakesOver();
  }
}

// ---- skips ----
// A skip hands over at once; the reward step ends the intro 5 s later.

bl::Routine Game_PLay::Delay_Reward() {
  // No result of the ad is read here: the panel and the 5 s wait run the same way whatever the
  // call does.
  app_flow::WithAds([](AdManager& ads) { ads.ShowRewardedVideoAd(); });
  SetPanel(4, true);
  co_await bl::Seconds(5);
  SetPanel(4, false);
  // Ends a Delay_Anim that is still waiting, which would otherwise run its own hand-over later. It
  // stays last because it stops this routine too, and the panel must be closed by then.
  StopAllRoutines();
}

// Brings about the end state of Delay_Anim's level 0 branch without its waits, and also switches
// off entries 19 and 6. The branch and this skip need to change together.
void Game_PLay::Skip_ALL_L0() {
  StartRoutine(Delay_Reward());
  SetOther(19, false);
  SetLevel(btn_Skip, "btn_Skip", false);
  SetOther(6, false);
  app_flow::SetEnabled(Cam_Shoot, false);
  SetPanel(2, false);
  SetOther(7, false);
  OfficerTakesOver();
}

// Follows the level 1 branch: the cut-scene object goes off, and panel 2 is not touched.
void Game_PLay::Skip_ALL_L1() {
  SetOther(19, false);
  StartRoutine(Delay_Reward());
  SetLevel(btn_Skip, "btn_Skip", false);
  app_flow::SetActive(Levels_Cutscene, 0, false, "Levels_Cutscene");
  app_flow::SetActive(Char_controller_Simple, true);
  app_flow::SetEnabled(Cam_Shoot, false);
  app_flow::Play(BG_Music);
}

void Game_PLay::Skip_ALL_L2() {
  StartRoutine(Delay_Reward());
  SetOther(19, false);
  SetLevel(btn_Skip, "btn_Skip", false);
  app_flow::SetEnabled(Cam_Shoot, false);
  SetPanel(2, false);
  SetOther(11, false);
  // Delay_Anim switches 10 and 9 off at its start as well, so repeating it here changes nothing if
  // it has run.
  SetOther(10, false);
  SetOther(9, false);
  OfficerTakesOver();
}

void Game_PLay::Skip_ALL_L3() {
  StartRoutine(Delay_Reward());
  SetOther(19, false);
  SetLevel(btn_Skip, "btn_Skip", false);
  SetOther(16, false);
  // Closes panel 2 without opening it first, so the 2 s overlay of the timed ending is left out.
  SetPanel(2, false);
  app_flow::SetEnabled(Cam_Shoot, false);
  OfficerTakesOver();
}

void Game_PLay::Skip_ALL_L4() {
  StartRoutine(Delay_Reward());
  SetOther(19, false);
  SetLevel(btn_Skip, "btn_Skip", false);
  // The one difference from Skip_ALL_L3: level 4 uses entry 17 where level 3 uses 16.
  SetOther(17, false);
  SetPanel(2, false);
  app_flow::SetEnabled(Cam_Shoot, false);
  OfficerTakesOver();
}

// ---- driving controls ----

void Game_PLay::EngStartUP_Data() {
  app_flow::SetActive(UI_Game, true);
  SetLevel(Levels_Arrow, "Levels_Arrow", true);
  // Playback starts here, while Police_Siren_ONN and Police_Siren_OFF change just the volume and
  // so need the source to be playing already.
  app_flow::Play(Siren);
  app_flow::SetActive(CarChild(2), true);
  app_flow::SetVolume(Siren, 0.4f);
  SetOther(0, true);
}

void Game_PLay::Police_Siren_ONN() {
  app_flow::SetVolume(Siren, 0.4f);
  app_flow::SetActive(CarChild(2), true);
}

void Game_PLay::Police_Siren_OFF() {
  // Muted, not stopped: the source keeps its place and Police_Siren_ONN needs no new Play.
  app_flow::SetVolume(Siren, 0);
  app_flow::SetActive(CarChild(2), false);
}

void Game_PLay::BG_Music_ONN() { app_flow::SetVolume(BG_Music, 0.2f); }
void Game_PLay::BG_Music_OFF() { app_flow::SetVolume(BG_Music, 0); }
void Game_PLay::Head_lights_ON() { app_flow::SetActive(CarChild(1), true); }
void Game_PLay::Head_lights_OFF() { app_flow::SetActive(CarChild(1), false); }
void Game_PLay::Break_lights_ON() { SetLevel(Break_Lights22, "Break_Lights22", true); }
void Game_PLay::Break_lights_OFF() { SetLevel(Break_Lights22, "Break_Lights22", false); }

// Entry 0 in every level: in the other levels that car stands unused.
void Game_PLay::Drag_ON() { app_flow::SetDrag(app_flow::Entry(Players_Game, 0, "Players_Game"), 1); }
// A hundredth of the drag that Drag_ON sets, so a little resistance remains.
void Game_PLay::Drag_OFF() { app_flow::SetDrag(app_flow::Entry(Players_Game, 0, "Players_Game"), 0.01f); }

// `no` holds the mode to apply next, not the one in use. From 0, three calls apply 0, 1 and 2 and
// leave `no` at 1, 2 and 0; a value outside 0..2 also applies 2 and returns to 0.
void Game_PLay::Control_Changer() {
  if (no == 0) {
    bl::CarSettings::SetMobileController(0);
    no = 1;
  } else if (no == 1) {
    bl::CarSettings::SetMobileController(1);
    no = 2;
  } else {
    bl::CarSettings::SetMobileController(2);
    no = 0;
  }
}
