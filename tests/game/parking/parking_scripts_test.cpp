/*
 * Plays the small parking scene inside the test process and checks what GamePlay_PC and the
 * scripts on the car do with it. A test loads a level with Play, then moves the car into a trigger
 * volume or calls a button method directly, lets game time run, and reads objects, stored values
 * and the trace. Finish, pause and the leaving buttons share one rhythm: an overlay, an
 * interstitial 2 s later and the outcome 6 s after the overlay. The store and the trace carry over
 * from one Play to the next, so loops reset values and search from a noted time.
 */
#include <gtest/gtest.h>

#include "tests/game/parking/parking_fixture.h"

namespace {

using bltest::ParkingTest;

TEST_F(ParkingTest, StartPutsTheCarOnTheLevelsMarkerAndShowsOnlyThatLevel) {
  // Level 3 gives the rotation check something to find, with its yaw of 30 degrees; level 0's
  // marker is not turned at all.
  for (int level : {0, 3}) {
    Play(level);
    bl::GameObject* marker = bl::GameObject::Find("Pos_start_" + std::to_string(level));
    EXPECT_TRUE(Car()->ActiveInHierarchy());
    EXPECT_LT(bl::Vector3::Distance(Car()->transform.Position(), marker->transform.Position()), 1e-3f);
    EXPECT_LT(bl::Quaternion::Angle(Car()->transform.Rotation(), marker->transform.Rotation()), 0.01f);
    for (int i = 0; i < kLevels; ++i)
      EXPECT_EQ(bl::GameObject::FindAny("Levels__" + std::to_string(i))->ActiveSelf(), i == level) << i;
    EXPECT_EQ(bl::Time::TimeScale(), 1.0f);
  }
}

// A level number the scene has no level for is logged once and level 0 is
// played (and completed) instead of indexing past the arrays.
TEST_F(ParkingTest, UnknownLevelNumberPlaysLevelZeroWithOneErrorLine) {
  // Valid numbers are 0 to 4, so these are one below, one just past the end and one far out.
  for (int bad : {-1, 5, 1000}) {
    // The log outlives a Play, so without this the second round would count the first round's
    // error too.
    bl::Log::Clear();
    Play(bad);
    int errors = 0;
    for (const auto& l : bl::Log::Lines())
      if (l.level == bl::LogLevel::Error) {
        ++errors;
        EXPECT_NE(l.text.find("Parking level " + std::to_string(bad) + " is not in this scene"), std::string::npos)
            << l.text;
      }
    EXPECT_EQ(errors, 1) << bad;
    // The number itself is corrected, not just the level shown; the unlock key checked at the end
    // depends on that.
    EXPECT_EQ(LevelSelection_Police_CarParking::LevelNo, 0);
    EXPECT_TRUE(Level(0, "Finish")->ActiveInHierarchy()) << bad;
    // Level 0's marker has an offset of zero, so its position is the level's origin.
    EXPECT_LT(bl::Vector3::Distance(Car()->transform.Position(), LevelOrigin(0)), 1e-3f);
  }
  // Finishes the scene left by the last round, the one asked for level 1000. The progress must go
  // to level 0.
  MoveCar(LevelOrigin(0) + kBay);
  RunFor(5.1);
  EXPECT_EQ(Store().GetInt("UnlockLevel_PC0"), 1);
  EXPECT_EQ(Store().GetInt("UnlockLevel_PC1000"), 0);
}

// Finish: music, hidden controls and brakes at once; 5 s later the overlay
// and the stored values; the interstitial 2 s after that, the completion
// panel 4 s later still.
TEST_F(ParkingTest, FinishStoresProgressAndShowsTheCompletionPanelOnTime) {
  for (int level = 0; level < kLevels; ++level) {
    SCOPED_TRACE(level);
    // Set again for every level, so each round goes from 500 to 1500 whatever the round before
    // stored.
    Store().SetInt("TotalCash", 500);
    Store().SetInt("TotalCash2", 77);
    Store().SetInt("Blue", 0);
    Play(level);
    EXPECT_TRUE(gm->Music_bgGamePlay->IsPlaying());
    MoveCar(LevelOrigin(level) + kBay);
    // MoveCar has already stepped two frames, so the bay was entered slightly before `t`; the 0.05
    // s tolerances below absorb that.
    double t = Now();
    EXPECT_TRUE(gm->Music_Finish->IsPlaying());
    EXPECT_FALSE(gm->Music_bgGamePlay->IsPlaying());
    EXPECT_FALSE(Level(level, "Finish")->ActiveSelf());
    EXPECT_FLOAT_EQ(Body()->drag, 12.0f);
    EXPECT_FALSE(gm->Ui_Game->ActiveSelf());
    EXPECT_FALSE(gm->car_Cam_my->Enabled());
    // Child(0) is the "Parked_Sign" object, which the scene builds switched off.
    EXPECT_TRUE(Car()->transform.Child(0)->gameObject->ActiveSelf());
    EXPECT_FALSE(gm->Panels_[2]->ActiveSelf());

    // Looks just before and just after the 5 s mark: 4.8 s, then 5.1 s.
    RunFor(4.8);
    EXPECT_FALSE(gm->Panels_[2]->ActiveSelf());
    EXPECT_EQ(Store().GetInt("TotalCash"), 500);
    RunFor(0.3);
    EXPECT_TRUE(gm->Panels_[2]->ActiveSelf());
    EXPECT_EQ(Store().GetInt("UnlockLevel_PC" + std::to_string(level)), 1);
    EXPECT_EQ(Store().GetInt("TotalCash"), 1500);
    EXPECT_EQ(Store().GetInt("TotalCash2"), 77);
    EXPECT_EQ(Store().GetInt("Blue"), level == 4 ? 4 : 0);
    double complete = AdTime("ShowRectangleBannerBottomLeft", t);
    EXPECT_NEAR(complete - t, 5.0, 0.05);

    // 5.1 + 5.8 makes 10.9 s, just short of the completion panel at 11 s; the next 0.3 s passes
    // it.
    RunFor(5.8);
    EXPECT_NEAR(AdTime("ShowInterstitialAd", t) - t, 7.0, 0.05);
    EXPECT_FALSE(gm->Panels_[0]->ActiveSelf());
    RunFor(0.3);
    EXPECT_TRUE(gm->Panels_[0]->ActiveSelf());
    EXPECT_FALSE(gm->Panels_[2]->ActiveSelf());
    // The bay is gone, so driving about in it again awards nothing more.
    MoveCar({0, 50, -50});
    // Moving away first makes this a new entry into the bay. The 6 s wait outlasts the 5 s an
    // award takes.
    MoveCar(LevelOrigin(level) + kBay);
    RunFor(6);
    EXPECT_EQ(Store().GetInt("TotalCash"), 1500);
  }
}

TEST_F(ParkingTest, ParkedCarsAndBarriersReactWhileTheCarIsInside) {
  Play(2);
  bl::GameObject* parked = Level(2, "Parked_Car");
  auto* gate = Level(2, "Barrier/Gate")->GetComponent<bl::Animator>();
  auto* alarm = parked->GetComponent<bl::Animator>();
  ASSERT_FALSE(alarm->Enabled());
  MoveCar(LevelOrigin(2) + kParked);
  EXPECT_TRUE(alarm->Enabled());
  EXPECT_FALSE(gate->GetBool("stoper"));
  // One jump from volume to volume: the parked car must see the car leave and the barrier must see
  // it arrive.
  MoveCar(LevelOrigin(2) + kBarrier);
  EXPECT_FALSE(alarm->Enabled());
  EXPECT_TRUE(gate->GetBool("stoper"));
  // The flag changes at once, but the gate needs time to swing before it rests in "Up".
  RunFor(0.7);
  EXPECT_TRUE(gate->IsInState("Up"));
  // The level's origin lies between the two volumes and touches neither.
  MoveCar(LevelOrigin(2));
  EXPECT_FALSE(gate->GetBool("stoper"));
  RunFor(0.1);
  EXPECT_TRUE(gate->IsInState("Down"));
  // Another level's props stay as they are.
  EXPECT_FALSE(Level(3, "Parked_Car")->GetComponent<bl::Animator>()->Enabled());
}

// Pause brakes and hides the controls at once; the pause panel shows 6 s
// later even when play was resumed in between.
TEST_F(ParkingTest, PauseShowsItsPanelSixSecondsLaterEvenAfterAResume) {
  Play(1);
  RunFor(1);
  double t = Now();
  gm->Puase_Game();
  EXPECT_FALSE(gm->Ui_Game->ActiveSelf());
  EXPECT_FLOAT_EQ(Body()->drag, 12.0f);
  EXPECT_TRUE(gm->Panels_[2]->ActiveSelf());
  EXPECT_GE(AdTime("ShowRectangleBannerBottomLeft", t), 0);
  RunFor(1);
  gm->Resumme();
  EXPECT_TRUE(gm->Ui_Game->ActiveSelf());
  EXPECT_FLOAT_EQ(Body()->drag, 0.01f);
  EXPECT_FALSE(gm->Panels_[1]->ActiveSelf());
  EXPECT_GE(AdTime("HideBottomLeftBanner", t), 0);
  // With the second before the resume this makes 5.9 s since the pause, and the next 0.2 s crosses
  // the 6 s mark. Resuming does not cancel the panel.
  RunFor(4.9);
  EXPECT_FALSE(gm->Panels_[1]->ActiveSelf());
  RunFor(0.2);
  EXPECT_TRUE(gm->Panels_[1]->ActiveSelf());
  EXPECT_FALSE(gm->Panels_[2]->ActiveSelf());
  EXPECT_NEAR(AdTime("ShowInterstitialAd", t) - t, 2.0, 0.05);
  EXPECT_EQ(bl::Time::TimeScale(), 1.0f) << "the parking pause keeps time running";
}

TEST_F(ParkingTest, ReplayNextAndHomeLeaveSixSecondsAfterTheOverlay) {
  // Each row names a button, the scene it leads to and the level number afterwards. NExt on level
  // 4 goes to "Main" and leaves the number at 4.
  struct Case {
    int level;
    void (*op)(GamePlay_PC&);
    const char* scene;
    int levelAfter;
  } cases[] = {
      {2, [](GamePlay_PC& g) { g.NExt(); }, "Game_Play_P_Parking", 3},
      {4, [](GamePlay_PC& g) { g.NExt(); }, "Main", 4},
      {3, [](GamePlay_PC& g) { g.Replay(); }, "Game_Play_P_Parking", 3},
      {1, [](GamePlay_PC& g) { g.Home(); }, "Main", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Play(c.level);
    double t = Now();
    c.op(*gm);
    EXPECT_TRUE(gm->Panels_[2]->ActiveSelf());
    RunFor(5.9);
    EXPECT_EQ(bl::Scenes::ActiveName(), "Game_Play_P_Parking");
    EXPECT_NEAR(AdTime("ShowInterstitialAd", t) - t, 2.0, 0.05);
    RunFor(0.2);
    EXPECT_EQ(bl::Scenes::ActiveName(), c.scene);
    EXPECT_EQ(LevelSelection_Police_CarParking::LevelNo, c.levelAfter);
    if (std::string(c.scene) == "Game_Play_P_Parking") {
      // The new scene needs a frame to run its start, which puts the car on the marker. `gm` still
      // points into the old scene, so the car is found by name.
      Step();
      bl::GameObject* car = bl::GameObject::Find("Player_");
      bl::GameObject* marker = bl::GameObject::Find("Pos_start_" + std::to_string(c.levelAfter));
      EXPECT_LT(bl::Vector3::Distance(car->transform.Position(), marker->transform.Position()), 1e-3f);
    }
  }
}

TEST_F(ParkingTest, SchemeButtonsStoreTheChoiceAndSetTheCarMode) {
  Play(0);
  // The order helps: Touch stores 1 first, so the 0 expected from Steering has to be written and
  // cannot be the value read for a missing key.
  struct Case {
    void (*op)(GamePlay_PC&);
    int stored;
    bl::MobileController mode;
  } cases[] = {
      {[](GamePlay_PC& g) { g.Touch(); }, 1, bl::MobileController::TouchScreen},
      {[](GamePlay_PC& g) { g.Steering(); }, 0, bl::MobileController::SteeringWheel},
      {[](GamePlay_PC& g) { g.tilt(); }, 2, bl::MobileController::Gyro},
  };
  for (const Case& c : cases) {
    c.op(*gm);
    EXPECT_EQ(Store().GetInt("MyControl"), c.stored);
    EXPECT_EQ(bl::CarSettings::Mobile(), c.mode);
  }
}

}  // namespace
