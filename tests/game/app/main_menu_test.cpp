/*
 * Plays the main menu inside the whole game and checks open panels, stored values, delays and the
 * scenes it leads to. A test first writes the stored state it needs, then goes through the
 * start-up chain to reach the menu, since that also brings up the ad service. From there it clicks
 * objects by name, lets simulated time pass and looks at the result. Delays are measured by noting
 * the time before a click and searching the trace from that moment on.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "tests/game/app/app_fixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class MainMenuTest : public bltest::GameTest {
 protected:
  // The menu with the ad service alive, as after the startup chain.
  void OpenMenu() {
    // 4 is the value the privacy gate stores on acceptance, so the chain passes it without a click
    // and loads Main at about 17 s; 17.2 is just after that.
    Store().SetInt("PP", 4);
    Start();
    RunUntil(17.2);
    ASSERT_EQ(bl::Scenes::ActiveName(), "Main");
  }
  // With a profile: Play, then the parking mode.
  void OpenParkingList() {
    // 33 is what saving a profile stores; without it the menu opens on the profile editor instead
    // of the main panel.
    Store().SetInt("prof", 33);
    OpenMenu();
    ASSERT_TRUE(Click("Play"));
    RunFor(6.1);
    ASSERT_TRUE(Click("M2_"));
    RunFor(6.1);
    ASSERT_TRUE(Active("Canvas/Panels_6"));
  }
  // A missing object or text component yields a marker string, so the comparison fails with a
  // readable message instead of following a null pointer.
  std::string TextOf(const std::string& name) {
    bl::GameObject* o = bl::GameObject::FindAny(name);
    auto* t = o ? o->GetComponent<bl::Text>() : nullptr;
    return t ? t->text : "<missing>";
  }
};

TEST_F(MainMenuTest, FreshStoreOpensTheProfileEditorWithZeroCoins) {
  OpenMenu();
  EXPECT_FALSE(Active("Canvas/Panels_0"));
  EXPECT_TRUE(Active("Canvas/Panels_7"));
  for (const char* name : {"coin_Text_Main", "coin_Text_Main1_2", "coin_Text_Main1_3", "coin_Text_Main2",
                           "coin_Text_Main2_2", "coin_Text_Main2_3"})
    EXPECT_EQ(TextOf(name), "0") << name;
  Step();
  EXPECT_TRUE(Active("Glow_Falg_0"));
  // ActiveSelf ignores the parents, so it holds on a hidden page where Active() would be false.
  EXPECT_TRUE(bl::GameObject::FindAny("Glow_Avatars_0")->ActiveSelf()) << "on the avatar page, not shown yet";
  EXPECT_EQ(TextOf("Privw_Name"), " ") << "first name, a blank, and the empty last name";
}

TEST_F(MainMenuTest, ProfileSaveShowsMainPanelAfterFiveSecondsAndSticks) {
  OpenMenu();
  // The click puts the focus on the name field, so the text fed next lands there.
  ASSERT_TRUE(Click("First_Name"));
  bl::Input::FeedText("Kim");
  Step(2);
  EXPECT_EQ(Store().GetString("Name_Farst"), "Kim");
  Step();
  EXPECT_EQ(TextOf("Privw_Name"), "Kim ");
  ASSERT_TRUE(Click("Flages_3"));
  Step();
  EXPECT_EQ(Store().GetInt("Falg"), 3);
  EXPECT_TRUE(Active("Glow_Falg_3"));
  EXPECT_FALSE(Active("Glow_Falg_0"));

  // The start-up chain has already shown an interstitial at about 14 s. Searching from t, which is
  // past 17 s, skips that one and finds the one this click causes.
  double t = Now();
  ASSERT_TRUE(Click("Profile_Save"));
  EXPECT_EQ(Store().GetInt("prof"), 33);
  EXPECT_TRUE(Active("Canvas/Panels_2"));
  EXPECT_FALSE(Active("Canvas/Panels_7"));
  RunFor(5.2);
  EXPECT_NEAR(TimeOf("\"op\":\"ShowInterstitialAd\"", t), t + 2, 2 * kFrame);
  EXPECT_TRUE(Active("Canvas/Panels_0"));
  EXPECT_FALSE(Active("Canvas/Panels_2"));

  // Reloads the scene in the same runtime, so the store keeps the saved profile.
  bl::Scenes::Load("Main");
  Step(2);
  EXPECT_TRUE(Active("Canvas/Panels_0")) << "the next start opens on the main panel";
  EXPECT_FALSE(Active("Canvas/Panels_7"));
}

TEST_F(MainMenuTest, PlayModeAndLevelChoiceLoadTheChaseLevel) {
  Store().SetInt("prof", 33);
  Store().SetInt("TotalCash", 2500);
  OpenMenu();
  EXPECT_EQ(TextOf("coin_Text_Main"), "2500");
  double t = Now();
  ASSERT_TRUE(Click("Play"));
  EXPECT_TRUE(Active("Canvas/Panels_2"));
  RunFor(6.1);
  EXPECT_NEAR(TimeOf("\"op\":\"ShowInterstitialAd\"", t), t + 2, 2 * kFrame);
  EXPECT_TRUE(Active("Canvas/Panels_3"));
  ASSERT_TRUE(Click("M1_"));
  RunFor(6.1);
  ASSERT_TRUE(Active("Canvas/Panels_1"));
  // Names count from 0, so LevelSelect_1 is level 2. Click() returns false when the button is
  // found but does not react.
  EXPECT_FALSE(Click("LevelSelect_1")) << "level 2 is locked on a fresh store";
  t = Now();
  ASSERT_TRUE(Click("LevelSelect_0"));
  EXPECT_TRUE(Active("LoadingPanel"));
  // The banner comes with the click itself, within a frame, whereas the level scene follows 5 s
  // later.
  EXPECT_NEAR(TimeOf("\"op\":\"ShowRectangleBannerBottomLeft\"", t), t, kFrame);
  RunFor(5.2);
  EXPECT_EQ(bl::Scenes::ActiveName(), "Game_Play");
  EXPECT_NEAR(TimeOf("\"name\":\"Game_Play\"", t), t + 5, 2 * kFrame);
  EXPECT_EQ(LevelSelection::LevelNo, 0);
}

TEST_F(MainMenuTest, ParkingListLoadsItsSceneAtSevenSeconds) {
  OpenParkingList();
  EXPECT_EQ(Store().GetString("Level"), "0");
  // Any value other than the 0 chosen below would do: if the parking list wrote to the chase
  // number, the 3 would be lost.
  LevelSelection::LevelNo = 3;
  double t = Now();
  ASSERT_TRUE(Click("LevelSelect_0"));
  RunFor(7.2);
  EXPECT_NEAR(TimeOf("\"name\":\"Game_Play_P_Parking\"", t), t + 7, 2 * kFrame);
  EXPECT_EQ(LevelSelection_Police_CarParking::LevelNo, 0);
  EXPECT_EQ(LevelSelection::LevelNo, 3) << "the chase level is left alone";
}

// The parking list's Back leads to "Modes_Selection", and from there on to
// either list or back to the main panel.
TEST_F(MainMenuTest, ParkingBackLeadsThroughModeSelectionToEitherList) {
  OpenParkingList();
  ASSERT_TRUE(Click("Levels_Back"));
  Step();
  ASSERT_EQ(bl::Scenes::ActiveName(), "Modes_Selection");
  struct Case {
    const char* button;
    const char* opens;  // the one panel up in "Main"
  };
  const Case cases[] = {{"Police_Chase", "Canvas/Panels_1"}, {"Car_Parking", "Canvas/Panels_6"},
                        {"Main_Menu", "Canvas/Panels_0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each case ends in Main, so the next one has to return to the mode selection first.
    bl::Scenes::Load("Modes_Selection");
    Step(2);
    ASSERT_TRUE(Click(c.button));
    Step(2);
    ASSERT_EQ(bl::Scenes::ActiveName(), "Main");
    // Goes over all eight panels, so one left open beside the expected panel fails too.
    for (int i = 0; i < 8; ++i) {
      std::string panel = "Canvas/Panels_" + std::to_string(i);
      EXPECT_EQ(Active(panel), panel == c.opens) << panel;
    }
  }
  // Asked once: the next menu start is the plain one.
  bl::Scenes::Load("Main");
  Step(2);
  EXPECT_TRUE(Active("Canvas/Panels_0"));
}

TEST_F(MainMenuTest, StoredProgressOpensTheFollowingEntries) {
  Store().SetInt("prof", 33);
  // The lists leave out level 1, which has no lock, so entry n belongs to button n + 1: entry 1 is
  // "LevelSelect_2". Only entries 1 and 4 are expected open, so the value under "Blue1" opens none
  // here.
  Store().SetInt("UnlockLevel_1", 1);  // level 2 done: entry 1 is level 3
  Store().SetInt("UnlockLevel_4", 1);
  Store().SetInt("Blue1", 4);
  OpenMenu();
  bl::GameObject* panel = bl::GameObject::FindAny("Canvas/Panels_1");
  // Opened directly instead of through Play; the step after it gives the list a frame to apply the
  // stored progress.
  panel->SetActive(true);
  Step();
  auto* list = panel->GetComponent<LevelSelection>();
  ASSERT_NE(list, nullptr);
  struct Case {
    int entry;
    bool open;
  } cases[] = {{0, false}, {1, true}, {2, false}, {3, false}, {4, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(list->UnLockbtn[c.entry]->GetComponent<bl::Button>()->interactable, c.open) << c.entry;
    EXPECT_EQ(list->Lockbtn[c.entry]->ActiveSelf(), !c.open) << c.entry;
    EXPECT_EQ(list->UnLockbtn2[c.entry]->ActiveSelf(), !c.open) << c.entry;
  }
  EXPECT_EQ(list->UnLockbtn[1]->name, "LevelSelect_2");
}

TEST_F(MainMenuTest, SettingsExitAndControlSchemes) {
  Store().SetInt("prof", 33);
  OpenMenu();
  ASSERT_TRUE(Click("Setting_panel"));
  EXPECT_TRUE(Active("Canvas/Panels_5"));
  ASSERT_TRUE(Click("Steering"));
  EXPECT_EQ(bl::CarSettings::Mobile(), bl::MobileController::SteeringWheel);
  ASSERT_TRUE(Click("Sounds_OFF"));
  ASSERT_TRUE(Click("BG_Music_OFF"));
  EXPECT_EQ(bl::GameObject::FindAny("Click_Sound")->GetComponent<bl::AudioSource>()->volume, 0);
  EXPECT_EQ(bl::GameObject::FindAny("BG_Music")->GetComponent<bl::AudioSource>()->volume, 0);
  ASSERT_TRUE(Click("Setting_Save"));
  EXPECT_TRUE(Active("Canvas/Panels_0"));
  ASSERT_TRUE(Click("Exit_panel"));
  ASSERT_TRUE(Click("Exit_NO"));
  // Checked between the two answers, so a quit set by "No" cannot pass as the work of "Yes".
  EXPECT_FALSE(bl::App::QuitRequested());
  ASSERT_TRUE(Click("Exit_panel"));
  ASSERT_TRUE(Click("Exit_Yes"));
  EXPECT_TRUE(bl::App::QuitRequested());
}

TEST_F(MainMenuTest, DamagedStoredFlagFallsBackToZeroOnceAndKeepsTheValue) {
  Store().SetInt("Falg", 99);
  Store().SetInt("Avatar", -2);
  OpenMenu();
  // Several frames run so that a warning repeated on each frame would push the counts below past
  // 1.
  Step(5);
  EXPECT_EQ(bl::Log::Count("Stored flag 99 has no picture; showing flag 0"), 1);
  EXPECT_EQ(bl::Log::Count("Stored avatar -2 has no picture; showing avatar 0"), 1);
  EXPECT_TRUE(Active("Glow_Falg_0"));
  EXPECT_EQ(Store().GetInt("Falg"), 99);
}

}  // namespace
