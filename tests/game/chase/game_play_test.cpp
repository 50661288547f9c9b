// The chase level controller on the real scene: intro timings, skips,
// arrival at the car, catches, outcomes and navigation.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "engine/store/store.h"
#include "platform/waypoints/waypoints.h"
#include "tests/game/chase/chase_fixture.h"

namespace bltest {
namespace {

// Loads the real chase scene at a chosen level and drives its controller through button clicks,
// direct calls, placed objects and hand-made contacts, then checks which objects are active, what
// was stored and which ads were traced. Timings are mostly bracketed by one check just before the
// expected second and one just after. RunUntil takes an absolute time on the game clock, while
// RunFor counts from now, which suits the tests that load several levels in turn. A level runs in
// a fixed order of intro, walk to the car, drive and catch, and the helpers must follow that
// order.
TEST_F(ChaseTest, LevelZeroIntroShowsSkipAtFourAndHandsOverAt9148) {
  StartLevel(0);
  RunUntil(3.9);
  EXPECT_FALSE(Active("btn_Skip_0"));
  RunUntil(4.1);
  EXPECT_TRUE(Active("btn_Skip_0"));
  RunUntil(91.4);
  EXPECT_TRUE(Active("btn_Skip_0"));
  EXPECT_FALSE(Active("Char_controller_Simple"));
  RunUntil(91.55);
  EXPECT_FALSE(Active("btn_Skip_0"));
  EXPECT_TRUE(Active("Char_controller_Simple"));
  EXPECT_FALSE(Gm()->Cam_Shoot->Enabled());
  EXPECT_TRUE(Gm()->BG_Music->IsPlaying());
}

// Each hint shows in its own phase only: intro titles, walking, driving.
TEST_F(ChaseTest, HintsShowOnlyInTheirPhase) {
  struct Phase {
    const char* name;
    bool intro, walk, drive;
  };
  // Every call checks all five objects, so a hint left over from an earlier phase fails the test
  // as surely as one that is missing.
  auto expect = [&](const Phase& p) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(Active("Others_6"), p.intro);
    EXPECT_EQ(Active("Others_19"), p.intro);
    EXPECT_EQ(Active("Subtitles"), p.intro);
    EXPECT_EQ(Active("Others_3"), p.walk);
    EXPECT_EQ(Active("Others_18"), p.drive);
  };
  StartLevel(0);
  RunUntil(6);
  expect({"intro", true, false, false});
  RunUntil(91.55);  // the intro ends by itself
  expect({"walk", false, true, false});
  Arrive();
  // The arrival overlay lasts two seconds; the engine is started after it has gone.
  RunFor(2.2);
  Gm()->EngStartUP_Data();
  Step();
  expect({"drive", false, false, true});
}

TEST_F(ChaseTest, LevelThreeOverlayShowsFrom7344To7544) {
  StartLevel(3);
  RunUntil(73.4);
  EXPECT_FALSE(Active("Panels_2"));
  RunUntil(73.5);
  EXPECT_TRUE(Active("Panels_2"));
  // The officer is handed over when the overlay ends at 75.44 s, not when it appears.
  EXPECT_FALSE(Active("Char_controller_Simple"));
  RunUntil(75.5);
  EXPECT_FALSE(Active("Panels_2"));
  EXPECT_TRUE(Active("Char_controller_Simple"));
}

TEST_F(ChaseTest, SkipInLevelOneHandsOverAtOnceAndEndsTheIntro) {
  StartLevel(1);
  RunUntil(20);
  ASSERT_TRUE(Click("btn_Skip_1"));
  EXPECT_TRUE(TraceHas("\"op\":\"ShowRewardedVideoAd\""));
  EXPECT_TRUE(Active("Char_controller_Simple"));
  EXPECT_FALSE(Active("Levels_Cutscene_0"));
  EXPECT_TRUE(Active("Panels_4"));
  RunUntil(24.9);
  EXPECT_TRUE(Active("Panels_4"));
  RunUntil(25.1);
  EXPECT_FALSE(Active("Panels_4"));
  // Checked after the skip's own five-second wait has ended, so a routine still counted here would
  // be the intro, which otherwise runs until 90.3 s.
  EXPECT_EQ(Gm()->RoutineCount(), 0);  // the intro sequence is gone too
}

TEST_F(ChaseTest, EverySkipAsksForARewardedAd) {
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE(level);
    StartLevel(level);
    RunFor(6);
    // The trace keeps growing from level to level, so only lines added after this index count.
    // Otherwise the ad from level 0 would satisfy the later levels too.
    size_t before = bl::Trace::Captured().size();
    ASSERT_TRUE(Click("btn_Skip_" + std::to_string(level)));
    bool asked = false;
    for (size_t i = before; i < bl::Trace::Captured().size(); ++i)
      asked = asked || bl::Trace::Captured()[i].find("ShowRewardedVideoAd") != std::string::npos;
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Active("Char_controller_Simple"));
    EXPECT_FALSE(Active("btn_Skip_" + std::to_string(level)));
  }
}

TEST_F(ChaseTest, ReachingTheCarStartsTrafficAndBringsOutTheCriminals) {
  struct Case {
    int level;
    const char* criminal;  // "" in level 1: nothing comes out
  };
  for (Case c : {Case{0, "Others_8"}, Case{1, ""}, Case{2, "Eneny_Cars_2"}, Case{3, "Others_15"}, Case{4, "Eneny_Cars_4"}}) {
    SCOPED_TRACE(c.level);
    StartLevel(c.level);
    RunFor(6);
    ASSERT_TRUE(Click("btn_Skip_" + std::to_string(c.level)));
    // Lets the five-second panel raised by the skip go away before the officer arrives.
    RunFor(6);
    Arrive();
    // A moment into the two-second overlay: traffic is already running and the car camera is on,
    // but the criminals are still hidden.
    RunFor(0.2);
    std::string lvl = std::to_string(c.level);
    EXPECT_TRUE(Active("Traffic_Lev_" + lvl));
    EXPECT_TRUE(Active("Panels_2"));
    EXPECT_FALSE(Active("ui_char_simple"));
    EXPECT_TRUE(Gm()->cam_car->Enabled());
    if (*c.criminal) {
      EXPECT_FALSE(Active(c.criminal));
    }
    // Now 2.2 s after the arrival, so the overlay has ended, and with it the walking officer goes
    // and the criminals come out.
    RunFor(2);
    EXPECT_FALSE(Active("Panels_2"));
    EXPECT_TRUE(Active("Others_4"));
    EXPECT_FALSE(Active("Char_controller_Simple"));
    if (*c.criminal) {
      EXPECT_TRUE(Active(c.criminal));
    }
  }
}

TEST_F(ChaseTest, CatchHandsOverToShootingTwoSecondsLater) {
  StartLevel(0);
  RunFor(5);
  ASSERT_TRUE(Click("btn_Skip_0"));
  Arrive();
  RunFor(6);  // past the overlay and the skip's ad wait
  ASSERT_TRUE(Click("EngStartUP_Data"));
  EXPECT_TRUE(Active("UI_Game"));
  EXPECT_TRUE(Active("Levels_Arrow_0"));
  EXPECT_TRUE(Active("Players_Game_0/Siren_Lights"));
  // Calls the criminal's contact handler directly with the police car as the other body, so no
  // driving or physics is needed for the catch.
  Touch<enemy_Chase_Scritp>("Eneny_Cars_0");
  Step();
  EXPECT_FALSE(Active("Traffic_Lev_0"));
  EXPECT_FALSE(Active("Levels_Arrow_0"));
  EXPECT_FLOAT_EQ(Gm()->Siren->volume, 0);
  // Both are needed for the car to stand still: the kinematic body no longer answers to forces,
  // and the disabled follower no longer moves it along its path.
  EXPECT_TRUE(Obj("Eneny_Cars_0")->GetComponent<bl::Rigidbody>()->isKinematic);
  EXPECT_FALSE(Obj("Eneny_Cars_0")->GetComponent<bl::WaypointFollower>()->Enabled());
  EXPECT_TRUE(Active("Panels_2"));
  // The hand-over is due two seconds after the catch; together with the next wait, the checks fall
  // at about 1.9 and 2.1 s.
  RunFor(1.9);
  EXPECT_FALSE(Active("Char_Main"));
  RunFor(0.2);
  EXPECT_FALSE(Active("Panels_2"));
  EXPECT_TRUE(Active("Char_Main"));
  EXPECT_TRUE(Active("Enemy_Shoot_0"));
  EXPECT_TRUE(Gm()->Cam_Shoot->Enabled());
  EXPECT_FALSE(Gm()->cam_car->Enabled());
  EXPECT_FALSE(Active("UI_Game"));
  EXPECT_FLOAT_EQ(Gm()->Cam_Shoot->farClip, 150);
}

TEST_F(ChaseTest, LevelTwoCompletesTenSecondsAfterTheCatch) {
  StartLevel(2);
  RunFor(5);
  ASSERT_TRUE(Click("btn_Skip_2"));
  Arrive();
  // The bike comes out when the two-second arrival overlay ends, so the catch is made after that.
  RunFor(3);
  double t0 = Now();
  Touch<enemy_Chase_ScritpL3>("Eneny_Cars_2");
  RunFor(1.1);
  EXPECT_FALSE(Active("Others_12"));
  RunFor(1);
  EXPECT_TRUE(Active("Others_13"));
  // Level 2 has no shooting: the catch leads straight to completion ten seconds later.
  EXPECT_FALSE(Active("Char_Main"));
  RunUntil(t0 + 9.9);
  EXPECT_EQ(StoredInt("UnlockLevel_2"), 0);
  RunUntil(t0 + 10.1);
  EXPECT_EQ(StoredInt("UnlockLevel_2"), 1);
  EXPECT_EQ(StoredInt("TotalCash"), 1000);
  EXPECT_EQ(StoredInt("TotalCash2"), 300);
  RunUntil(t0 + 15.9);
  EXPECT_FALSE(Active("Panels_1"));
  RunUntil(t0 + 16.1);
  EXPECT_TRUE(Active("Panels_1"));
  EXPECT_FALSE(Active("Panels_4"));
  // The search starts at the completion, t0 + 10, so an earlier interstitial cannot be taken for
  // this one, which is due two seconds later.
  EXPECT_NEAR(TimeOf("\"op\":\"ShowInterstitialAd\"", t0 + 10), t0 + 12, 0.05);
}

TEST_F(ChaseTest, CompletingLevelFourStoresTheLastLevelCode) {
  StartLevel(4);
  Step();
  Gm()->Complete_Game();
  Step();
  EXPECT_EQ(StoredInt("UnlockLevel_4"), 1);
  // Finishing level 4 also writes its number under a second key, besides the unlock flag and the
  // cash.
  EXPECT_EQ(StoredInt("Blue1"), 4);
  EXPECT_EQ(StoredInt("TotalCash"), 1000);
  EXPECT_EQ(StoredInt("TotalCash2"), 300);
}

// Level 2 ends at the catch; the police car then touches the bike again and
// drives into the water, in either order. Only the first ending counts.
TEST_F(ChaseTest, TheFirstEndingOfALevelHolds) {
  struct Case {
    const char* name;
    bool failFirst;
    const char* panel;  // the one panel up at the end
    const char* notUp;
    int cash, cash2;
  };
  const Case cases[] = {{"caught first", false, "Panels_1", "Panels_0", 1000, 300},
                        {"failed first", true, "Panels_0", "Panels_1", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is emptied for each case because the last check counts the ignored endings.
    bl::Log::Clear();
    ToTheDrive(2);
    // Trace and store carry over from the first case to the second, so ads, cash writes and cash
    // are compared as differences from these starting values.
    int ads = TraceCount("\"op\":\"ShowInterstitialAd\"");
    int cashWrites = TraceCount("\"key\":\"TotalCash\"");
    int cash = StoredInt("TotalCash"), cash2 = StoredInt("TotalCash2");
    bl::GameObject* police = Obj("Players_Game_2");
    auto intoTheWater = [&] {
      Place("Players_Game_2", "Levels_2/Fail_Water");
      RunFor(1);
    };
    if (c.failFirst) intoTheWater();
    double caught = Now();
    Place("Players_Game_2", "Eneny_Cars_2");
    RunFor(3);
    // Lifting the car 30 m breaks the contact with the bike, so putting it back makes a new
    // contact rather than continuing the old one.
    police->transform.SetPosition(police->transform.Position() + bl::Vector3{0, 30, 0});
    RunFor(0.5);
    Place("Players_Game_2", "Eneny_Cars_2");  // the catch runs again
    // The first catch completes the level at 10 s, so in the caught-first case the water comes
    // after the ending.
    RunUntil(caught + 12);
    if (!c.failFirst) intoTheWater();
    // Long enough for the second catch to show any effect: made about 3.5 s after the first, it
    // would complete at 13.5 s and raise its panel at 19.5.
    RunUntil(caught + 22);
    EXPECT_TRUE(Active(c.panel));
    EXPECT_FALSE(Active(c.notUp));
    EXPECT_EQ(StoredInt("TotalCash") - cash, c.cash);
    EXPECT_EQ(StoredInt("TotalCash2") - cash2, c.cash2);
    EXPECT_EQ(TraceCount("\"key\":\"TotalCash\"") - cashWrites, c.failFirst ? 0 : 1);
    // One ad in either case, because a failure asks for an interstitial just as a completion does.
    EXPECT_EQ(TraceCount("\"op\":\"ShowInterstitialAd\"") - ads, 1);
    // Caught first, the water and the second catch's completion are refused; failed first, the
    // completions of both catches are.
    EXPECT_EQ(bl::Log::Count("ignored: chase level 2 has already ended"), 2);
  }
}

// The police car, sent level into each fail volume of each level: the
// level fails once, when the car's own body gets there (its sensor reaches
// metres ahead), and the failure panel shows 6 s later, saying why, with
// nothing stored.
TEST_F(ChaseTest, AFailVolumeFailsTheLevelOnceWhenTheCarsBodyGetsThere) {
  struct Case {
    const char* volume;
    bl::Vector3 heading;
    const char* reason;  // on the failure panel
  };
  const Case cases[] = {{"Fail_Water", {-1, 0, 0}, "You drove into the river"},
                        {"Fail_DeadEnd", {0, 0, 1}, "You drove into the roadworks"},
                        {"Fail_Fall", {-1, 0, 0}, "You drove off the edge of town"}};
  for (int level = 0; level < 5; ++level) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(level) + " " + c.volume);
      bl::Log::Clear();
      StartLevel(level);
      RunFor(1);
      auto* volume = Obj("Levels_" + std::to_string(level) + "/" + c.volume)->GetComponent<bl::BoxCollider>();
      // The half size is used along world axes, which fits headings that lie along x or z.
      bl::Vector3 centre = volume->transform->Position(), half = volume->size * 0.5f;
      bl::GameObject* police = Gm()->Players_Game[level];
      auto* body = police->GetComponent<bl::Rigidbody>();
      auto* box = police->GetComponent<bl::BoxCollider>();
      // The product picks out the half size along the heading, made positive for headings such as
      // -x. Adding 8 starts the car's position 8 m short of the volume's near face.
      float reach = std::fabs(bl::Vector3::Dot(half, c.heading)) + 8;
      police->transform.SetPositionAndRotation(centre - c.heading * reach - bl::Vector3{0, 0.8f, 0},
                                               bl::Quaternion::LookRotation(c.heading));
      // Without gravity the car keeps its height and crosses the gap in a straight line, whatever
      // ground lies below the start.
      body->useGravity = false;
      body->SetVelocity(c.heading * 10);
      int banners = TraceCount("\"op\":\"ShowRectangleBannerBottomLeft\"");
      // At 10 m/s the 8 m take at most 0.8 s, so three seconds without a failure means the volume
      // did not react.
      double end = Now() + 3;
      while (!Active("Panels_4") && Now() < end) Step();
      ASSERT_TRUE(Active("Panels_4")) << "no failure";
      // How far the nose is into the volume: within one step of its face.
      bl::Vector3 nose = police->transform.TransformPoint(box->center + bl::Vector3{0, 0, box->size.z / 2});
      // Taking the 8 m off again gives the near face, so this is the nose's depth past it. A
      // failure set off by the sensor ahead of the car would make it negative; one step at 10 m/s
      // adds about 0.17 m.
      float in = bl::Vector3::Dot(nose - (centre - c.heading * (reach - 8)), c.heading);
      EXPECT_GT(in, 0.0f);
      EXPECT_LT(in, 0.5f);
      double failed = Now();
      body->SetVelocity({});  // in, and no further (a bounce off the works fence would be a new entry)
      Step();
      // A repeated failure would be logged as an ending after the end, and the log was emptied at
      // the start of this case.
      EXPECT_EQ(bl::Log::Count("has already ended"), 0) << "failed twice";
      RunFor(5.9);
      EXPECT_FALSE(Active("Panels_0"));
      // The tiny margin keeps rounding in the clock from stopping the run one frame short of the
      // sixth second.
      RunUntil(failed + 6 + 1e-6);
      EXPECT_TRUE(Active("Panels_0"));
      EXPECT_EQ(Obj("Canvas/Panels_0/Reason")->GetComponent<bl::Text>()->text, c.reason);
      EXPECT_EQ(TraceCount("\"op\":\"ShowRectangleBannerBottomLeft\"") - banners, 1);
      EXPECT_EQ(StoredInt("UnlockLevel_" + std::to_string(level)), 0);
      EXPECT_EQ(StoredInt("TotalCash"), 0);
    }
  }
}

// Every ad break asks for the interstitial on the 2nd second and moves on
// on the 6th, to the frame at 60 frames a second.
TEST_F(ChaseTest, AdBreaksLandOnTheExactSeconds) {
  struct Case {
    const char* name;
    void (Game_PLay::*op)();
    const char* panel;  // shows at 6 s; none: Next has moved to level 2
  };
  const Case cases[] = {{"completion", &Game_PLay::Complete_Game, "Panels_1"},
                        {"failure", &Game_PLay::fail_Game, "Panels_0"},
                        {"pause", &Game_PLay::Game_Pause, "Panels_3"},
                        {"next", &Game_PLay::Next, ""}};
  // Next raises no panel, so its end is read from the level number, which goes from 1 to 2.
  auto movedOn = [&](const Case& c) { return *c.panel ? Active(c.panel) : LevelSelection::LevelNo == 2; };
  auto interstitials = [&] { return TraceCount("\"op\":\"ShowInterstitialAd\""); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartLevel(1);
    RunFor(1);
    // Earlier cases have left their own ad requests in the trace, so each case counts from here.
    int before = interstitials();
    (Gm()->*c.op)();
    // 119 steps and one more make 120, exactly two seconds at 60 frames a second; the 239 and one
    // below bring the total to 360, or six seconds. A shift of a single frame either way fails the
    // test.
    Step(119);
    EXPECT_EQ(interstitials(), before);
    Step();
    EXPECT_EQ(interstitials(), before + 1);
    Step(239);
    EXPECT_FALSE(movedOn(c));
    Step();
    EXPECT_TRUE(movedOn(c));
  }
}

TEST_F(ChaseTest, NavigationLoadsTheRightSceneAndLevel) {
  struct Case {
    int level;
    void (Game_PLay::*op)();
    const char* scene;
    int levelAfter;
  };
  // Next on level 4, the last, goes to the main scene and leaves the number at 4; on level 1 it
  // reloads the chase at 2. Replay and Home keep the number.
  const Case cases[] = {{4, &Game_PLay::Next, "Main", 4},
                        {1, &Game_PLay::Next, "Game_Play", 2},
                        {3, &Game_PLay::Replay, "Game_Play", 3},
                        {2, &Game_PLay::Home, "Main", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    StartLevel(c.level);
    Step();
    (Gm()->*c.op)();
    // Navigation waits out the six-second ad break, so the chase scene is still the active one at
    // 5.9 s.
    RunFor(5.9);
    EXPECT_EQ(bl::Scenes::ActiveName(), "Game_Play");
    RunFor(0.2);
    EXPECT_EQ(bl::Scenes::ActiveName(), c.scene);
    EXPECT_EQ(LevelSelection::LevelNo, c.levelAfter);
  }
}

TEST_F(ChaseTest, PauseBrakesTheCarAndShowsThePanelAfterTheAdWait) {
  StartLevel(0);
  Step();
  Gm()->Game_Pause();
  // Pausing holds the car by raising its drag to 12; resuming puts it back to 0.01.
  EXPECT_FLOAT_EQ(Gm()->Players_Game[0]->GetComponent<bl::Rigidbody>()->drag, 12);
  // Game time keeps running during a pause, which the ad wait relies on to reach its end.
  EXPECT_FLOAT_EQ(bl::Time::TimeScale(), 1);
  RunFor(1);
  Gm()->Resume();
  EXPECT_FLOAT_EQ(Gm()->Players_Game[0]->GetComponent<bl::Rigidbody>()->drag, 0.01f);
  // With the second before Resume this makes 6.2 s, just past the six-second ad wait.
  RunFor(5.2);
  EXPECT_TRUE(Active("Panels_3"));  // still shows when the sequence ends
}

TEST_F(ChaseTest, ALevelNumberOutsideTheArraysPlaysLevelZero) {
  // One number above the valid range of 0 to 4 and one below it.
  for (int bad : {7, -1}) {
    SCOPED_TRACE(bad);
    bl::Log::Clear();
    StartLevel(bad);
    Step();
    EXPECT_EQ(bl::Log::Count("is not in this scene"), 1);
    // The bad number is replaced in the shared static as well, so code that reads it later also
    // sees level 0.
    EXPECT_EQ(LevelSelection::LevelNo, 0);
    EXPECT_TRUE(Active("Levels_0"));
    EXPECT_TRUE(Active("Players_Game_0"));
  }
}

TEST_F(ChaseTest, ControlChangerCyclesTouchGyroWheelTouch) {
  StartLevel(0);
  Step();
  // The first press gives the touch screen and the fourth gives it again, which shows the cycle
  // wrapping after three modes.
  bl::MobileController expected[] = {bl::MobileController::TouchScreen, bl::MobileController::Gyro,
                                     bl::MobileController::SteeringWheel, bl::MobileController::TouchScreen};
  for (auto m : expected) {
    Gm()->Control_Changer();
    EXPECT_EQ(bl::CarSettings::Mobile(), m);
  }
}

TEST_F(ChaseTest, SirenSwitches) {
  StartLevel(0);
  Step();
  Gm()->Police_Siren_OFF();
  // Switching the siren off brings its volume to 0 and hides the lights; switching it on restores
  // 0.4 and shows them again.
  EXPECT_FLOAT_EQ(Gm()->Siren->volume, 0);
  EXPECT_FALSE(Active("Players_Game_0/Siren_Lights"));
  Gm()->Police_Siren_ONN();
  EXPECT_FLOAT_EQ(Gm()->Siren->volume, 0.4f);
  EXPECT_TRUE(Active("Players_Game_0/Siren_Lights"));
}

// The siren caption says what the siren does, and goes with the driving
// display (level 2's catch hides it without a shooting phase).
TEST_F(ChaseTest, SirenCaptionFollowsTheSirenAndLeavesWithTheDrivingDisplay) {
  StartLevel(2);
  RunFor(5);
  ASSERT_TRUE(Click("btn_Skip_2"));
  Arrive();
  RunFor(6);
  ASSERT_TRUE(Click("EngStartUP_Data"));
  // Looks the text up afresh on each call, so it reads what the caption says at that moment. The
  // text sits on the first child of Others_0.
  auto caption = [&] { return Obj("Others_0")->transform.Child(0)->gameObject->GetComponent<bl::Text>()->text; };
  EXPECT_EQ(caption(), "SIREN ON - CATCH THEM");
  ASSERT_TRUE(Click("Police_Siren_OFF"));
  EXPECT_EQ(caption(), "SIREN OFF - CATCH THEM");
  ASSERT_TRUE(Click("Police_Siren_ONN"));
  EXPECT_EQ(caption(), "SIREN ON - CATCH THEM");
  Touch<enemy_Chase_ScritpL3>("Eneny_Cars_2");
  RunFor(2.1);
  EXPECT_FALSE(Active("Others_0"));
}

// Whatever the level's steps switch, some camera draws every frame, from the
// intro through the drive, the catch and the fight to the completion panel.
TEST_F(ChaseTest, SomeCameraDrawsEveryFrameOfEveryLevel) {
  struct Row {
    int level;
    bool skip;  // false: the intro plays to its end
    std::string criminal;
    // Touch needs the catch script's type at compile time, so this flag chooses between the two
    // calls further down.
    bool l3Catch;
  };
  const Row rows[] = {{0, true, "Eneny_Cars_0", false},
                      {1, true, "Eneny_Cars_1", false},
                      {2, true, "Eneny_Cars_2", true},
                      {3, true, "Others_14", true},
                      {4, false, "Eneny_Cars_4", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    // Resets the chase statics and the level number by hand, so each level starts as it would in a
    // test of its own.
    TearDown();
    SetUp();
    StartLevel(row.level);
    // Stays at -1 while every frame has had a camera; otherwise it holds the time of the first
    // frame without one.
    double dark = -1;
    auto run = [&](double seconds) {
      double until = Now() + seconds;
      // The small margin keeps rounding in the summed frame times from adding an extra frame.
      while (Now() < until - 1e-9) {
        Step();
        if (dark < 0 && bl::Camera::AllCameras().empty()) dark = Now();
      }
    };
    run(5);
    if (row.skip)
      ASSERT_TRUE(Click("btn_Skip_" + std::to_string(row.level)));
    else
      run(33);  // level 4's intro ends at 37.15 s
    run(1);
    Arrive();
    run(6);
    ASSERT_TRUE(Click("EngStartUP_Data"));
    run(1);
    if (row.l3Catch)
      Touch<enemy_Chase_ScritpL3>(row.criminal);
    else
      Touch<enemy_Chase_Scritp>(row.criminal);
    run(3);
    if (row.level != 2) Gm()->Complete_Game();  // the level 2 catch completes it by itself
    // Level 2 completes 10 s after the catch and shows its panel at 16; the 3 s above and these 15
    // reach 18. Elsewhere the panel comes 6 s after the direct call, so 7 are enough.
    run(row.level == 2 ? 15 : 7);
    EXPECT_TRUE(Active("Panels_1"));
    EXPECT_LT(dark, 0) << "no camera on at " << dark << " s";
  }
}

}  // namespace
}  // namespace bltest
