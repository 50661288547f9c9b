// The shooting range's screens in the whole game: the way in from the main
// menu, the shooter menu's chain of screens, the ranges' pause, end and
// loading panels, and the way home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/app.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/framework/events.h"
#include "game/shooter/shooter.h"
#include "tests/game/app/app_fixture.h"

namespace {

using Korvel::Events;

// Plays the shooter's menu and range scenes by clicking buttons, calling events and letting time
// run. Results are read from the active screens, label texts, stored values, the active scene's
// name and the times of recorded entries. Stored values are set before the scene starts, because
// the scenes are expected to open with them. Shared statics are reset around each test. Timing
// checks allow two frames, about 0.033 seconds, either way.
constexpr double kFrame = 1.0 / 60.0;

// Counts the menu's click-sound requests.
struct ClickCounter {
  int clicks = 0;
  void On() { ++clicks; }
  // Both branches build the same binding, which is how the removal finds what was added. The
  // binding holds a pointer to this counter, so it must be off before the counter is destroyed.
  void Listen(bool on) {
    if (on)
      Events::MenuClickSound += Korvel::Bind<&ClickCounter::On>(this);
    else
      Events::MenuClickSound -= Korvel::Bind<&ClickCounter::On>(this);
  }
};

class ShooterScreensTest : public bltest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Statics outlive a test within one process, so they are reset both here and in TearDown.
    Korvel::ResetStatics();
    Brassfire::ResetShooterStatics();
    sound.Listen(true);
  }
  void TearDown() override {
    // Must happen while the fixture still exists, since the event would otherwise keep a pointer
    // to a dead counter.
    sound.Listen(false);
    GameTest::TearDown();
    Korvel::ResetStatics();
    Brassfire::ResetShooterStatics();
  }
  // The shooter menu's start screen, its buttons scaled in and answering.
  void OpenShooterMenu() {
    Start("Shooter_Menu");
    // Gives the buttons time to scale in; the same wait is repeated wherever a test returns to the
    // menu and clicks there again.
    RunFor(0.7);
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(Active("Canvas/Menu"));
  }
  std::string TextOf(const std::string& path) {
    bl::GameObject* o = bl::GameObject::FindAny(path);
    auto* t = o ? o->GetComponent<bl::Text>() : nullptr;
    // A missing object or text yields a marker instead of a crash, so the caller's comparison
    // fails and prints it.
    return t ? t->text : "<missing>";
  }
  // Which of the menu's screens are up, in a fixed order.
  std::string Screens() {
    // Names are joined with a plus sign, so two screens at once would read "Menu+Settings".
    // Comparing with a single name therefore also proves that the others are hidden.
    std::string s;
    for (const char* p : {"Menu", "Settings", "WeaponChoose", "LocationChoose", "Downloading"})
      if (Active(std::string("Canvas/") + p)) s += std::string(s.empty() ? "" : "+") + p;
    return s;
  }
  // Which of a range's panels are up.
  std::string Panels() {
    // Works like Screens; an empty result means that no panel is up.
    std::string s;
    for (const char* p : {"Pause", "Finish", "Downloading"})
      if (Active(std::string("Shooter_Panels/") + p)) s += std::string(s.empty() ? "" : "+") + p;
    return s;
  }
  ClickCounter sound;
};

TEST_F(ShooterScreensTest, MainMenuModeChoiceLeadsToTheShooterMenuAfterAnAdBreak) {
  Store().SetInt("PP", 4);
  Store().SetInt("prof", 33);
  Start();
  RunUntil(17.2);
  ASSERT_TRUE(Click("Play"));
  RunFor(6.1);
  // Taken just before the click, since the delays are measured from it: the ad after 2 seconds,
  // the new scene after 6. The run of 6.2 seconds covers both.
  double t = Now();
  ASSERT_TRUE(Click("M3_"));
  EXPECT_TRUE(Active("Canvas/Panels_2")) << "the loading overlay";
  RunFor(6.2);
  EXPECT_NEAR(TimeOf("\"op\":\"ShowInterstitialAd\"", t), t + 2, 2 * kFrame);
  EXPECT_NEAR(TimeOf("\"name\":\"Shooter_Menu\"", t), t + 6, 2 * kFrame);
  EXPECT_EQ(Screens(), "Menu");

  // Its "Main menu" goes back the same way.
  RunFor(0.7);
  // Taken anew, so that the ad found below belongs to the way back and not to the way in.
  t = Now();
  ASSERT_TRUE(Click("Canvas/Menu/Main_Menu"));
  EXPECT_TRUE(Active("Overlay/Loading_Main"));
  RunFor(6.2);
  EXPECT_NEAR(TimeOf("\"op\":\"ShowInterstitialAd\"", t), t + 2, 2 * kFrame);
  EXPECT_EQ(bl::Scenes::ActiveName(), "Main");
  EXPECT_TRUE(Active("Canvas/Panels_0"));
}

TEST_F(ShooterScreensTest, ModesSelectionHasTheShootingRangeToo) {
  Start("Modes_Selection");
  Step();
  ASSERT_TRUE(Click("Shooting_Range"));
  Step();
  EXPECT_EQ(bl::Scenes::ActiveName(), "Shooter_Menu");
}

// Start -> weapons -> locations and back, each screen hiding as the next shows;
// both choosers wrap round; showing a weapon stores its tag.
TEST_F(ShooterScreensTest, MenuChainStepsWithWrapAroundAndStoresTheShownWeapon) {
  OpenShooterMenu();
  ASSERT_TRUE(Click("Canvas/Menu/Play"));
  Step();
  EXPECT_EQ(Screens(), "WeaponChoose");
  EXPECT_EQ(Store().GetString("Weapon"), "Pistol") << "showing the first weapon chooses it";
  EXPECT_TRUE(Active("Canvas/WeaponChoose/Preview_Pistol"));

  // The order is Pistol, Rifle, Sniper, Shotgun. Previous on the first wraps to Shotgun, and Next
  // on Shotgun wraps to Pistol.
  const struct {
    const char* button;
    const char* shown;
  } steps[] = {{"Previous", "Shotgun"}, {"Next", "Pistol"}, {"Next", "Rifle"},
               {"Next", "Sniper"},    {"Next", "Shotgun"}, {"Next", "Pistol"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.button) + " to " + s.shown);
    ASSERT_TRUE(Click(std::string("Canvas/WeaponChoose/") + s.button));
    // No frame is stepped after the click: label, stored tag and preview must all change within
    // it.
    EXPECT_EQ(TextOf("Canvas/WeaponChoose/Info"), s.shown);
    EXPECT_EQ(Store().GetString("Weapon"), s.shown);
    for (const char* w : {"Pistol", "Rifle", "Shotgun", "Sniper"})
      EXPECT_EQ(Active(std::string("Canvas/WeaponChoose/Preview_") + w), std::string(w) == s.shown) << w;
  }
  ASSERT_TRUE(Click("Canvas/WeaponChoose/Next"));  // Rifle
  ASSERT_TRUE(Click("Canvas/WeaponChoose/Back"));
  Step();
  EXPECT_EQ(Screens(), "Menu");
  EXPECT_EQ(Store().GetString("Weapon"), "Rifle") << "going back keeps the choice";

  RunFor(0.7);
  ASSERT_TRUE(Click("Canvas/Menu/Play"));
  Step();
  EXPECT_EQ(TextOf("Canvas/WeaponChoose/Info"), "Rifle") << "the index lives as long as the menu";
  ASSERT_TRUE(Click("Canvas/WeaponChoose/Play"));
  Step();
  EXPECT_EQ(Screens(), "LocationChoose");
  // The names are only compared with each other, so the texts themselves may change without
  // breaking the test.
  std::string first = TextOf("Canvas/LocationChoose/Info");
  ASSERT_TRUE(Click("Canvas/LocationChoose/Previous"));
  std::string last = TextOf("Canvas/LocationChoose/Info");
  EXPECT_NE(last, first);
  EXPECT_EQ(bl::GameObject::FindAny("Canvas/LocationChoose/Picture")->GetComponent<bl::Image>()->Sprite(),
            "location_range_2");
  ASSERT_TRUE(Click("Canvas/LocationChoose/Next"));
  EXPECT_EQ(TextOf("Canvas/LocationChoose/Info"), first) << "next on the last shows the first";
  ASSERT_TRUE(Click("Canvas/LocationChoose/Back"));
  Step();
  EXPECT_EQ(Screens(), "WeaponChoose");
  // Fourteen presses so far, each with one click sound.
  EXPECT_EQ(sound.clicks, 14);
}

TEST_F(ShooterScreensTest, SettingsShowTheStoredValuesAndStoreEachChange) {
  // Only this value is stored; the aiming value is left out so that its default shows.
  Store().SetFloat("TouchS", 42);
  OpenShooterMenu();
  ASSERT_TRUE(Click("Canvas/Menu/Settings"));
  Step();
  EXPECT_EQ(Screens(), "Settings");
  auto* toggle = bl::GameObject::FindAny("Canvas/Settings/AutoShoot")->GetComponent<bl::Toggle>();
  auto* speed = bl::GameObject::FindAny("Canvas/Settings/Sensitivity")->GetComponent<bl::Slider>();
  auto* aiming = bl::GameObject::FindAny("Canvas/Settings/AimingSensitivity")->GetComponent<bl::Slider>();
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FLOAT_EQ(speed->Value(), 42);
  EXPECT_FLOAT_EQ(aiming->Value(), 14) << "the stored default";
  EXPECT_EQ(sound.clicks, 1) << "only the Settings button; setting the controls is no change";

  ASSERT_TRUE(Click("Canvas/Settings/AutoShoot"));
  EXPECT_EQ(Store().GetInt("AutoShot"), 1);
  EXPECT_EQ(sound.clicks, 2);
  // The two sliders get different values, so that mixing up their keys would be noticed.
  aiming->SetValue(20);
  speed->SetValue(8);
  EXPECT_FLOAT_EQ(Store().GetFloat("TouchAS"), 20);
  EXPECT_FLOAT_EQ(Store().GetFloat("TouchS"), 8);
  EXPECT_EQ(sound.clicks, 2) << "the sliders make no sound";

  ASSERT_TRUE(Click("Canvas/Settings/Back"));
  Step();
  EXPECT_EQ(Screens(), "Menu");
}

TEST_F(ShooterScreensTest, ExitQuitsWithoutTheClickSound) {
  OpenShooterMenu();
  auto* source = bl::GameObject::FindAny("MenuSoundManager/Click_Sound")->GetComponent<bl::AudioSource>();
  ASSERT_TRUE(Click("Canvas/Menu/Settings"));
  EXPECT_TRUE(source->IsPlaying()) << "a button that clicks";
  // The sound is stopped by hand here and after Back, so that anything playing at the end could
  // only come from Exit.
  source->Stop();
  ASSERT_TRUE(Click("Canvas/Settings/Back"));
  source->Stop();
  RunFor(0.7);
  // Settings and Back have already been counted, so Exit is judged by the difference.
  int before = sound.clicks;
  ASSERT_TRUE(Click("Canvas/Menu/Exit"));
  EXPECT_TRUE(bl::App::QuitRequested());
  EXPECT_EQ(sound.clicks, before);
  EXPECT_FALSE(source->IsPlaying());
}

// The label counts whole percents from 0 while the range loads beside it;
// it never reaches 100, and the range replaces the menu.
TEST_F(ShooterScreensTest, LoadingScreenCountsUpWhileTheRangeLoads) {
  OpenShooterMenu();
  ASSERT_TRUE(Click("Canvas/Menu/Play"));
  ASSERT_TRUE(Click("Canvas/WeaponChoose/Play"));
  // One step on from the first location selects the second range, hence Range_2 at the end.
  ASSERT_TRUE(Click("Canvas/LocationChoose/Next"));
  ASSERT_TRUE(Click("Canvas/LocationChoose/Play"));
  std::vector<int> shown;
  // The time limit ends the loop if the range never comes; the check of the scene name after it
  // then fails.
  while (bl::Scenes::ActiveName() == "Shooter_Menu" && Now() < 10) {
    std::string label = TextOf("Canvas/Downloading/Progress");
    // Also catches a missing label, whose marker does not end in a percent sign, before stoi could
    // throw on it.
    ASSERT_EQ(label.back(), '%');
    int percent = std::stoi(label);
    auto* bar = bl::GameObject::FindAny("Canvas/Downloading/ProgressBar")->GetComponent<bl::Slider>();
    EXPECT_FLOAT_EQ(bar->Value(), static_cast<float>(percent));
    // A percent that stands for several frames is kept once, so the list can be required to rise
    // strictly. Skipped numbers are allowed.
    if (shown.empty() || shown.back() != percent) shown.push_back(percent);
    Step();
  }
  EXPECT_EQ(bl::Scenes::ActiveName(), "Range_2");
  // Has to be an ASSERT, as front and back must not be called on an empty vector.
  ASSERT_FALSE(shown.empty());
  EXPECT_LE(shown.front(), 1) << "0% as it shows, 1% by the end of that frame";
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
  EXPECT_LT(shown.back(), 100);
}

// The officer starts a range with the weapon the menu showed last, if he
// carries one of that tag; else with his own starting weapon.
TEST_F(ShooterScreensTest, RangeStartsWithTheStoredWeaponWhenASlotCarriesIt) {
  // Bazooka is a tag that none of his slots carries, so the Pistol he starts with stays in hand.
  const struct {
    const char* stored;
    const char* inHand;
  } rows[] = {{"Shotgun", "Shotgun"}, {"Sniper", "Sniper"}, {"", "Pistol"}, {"Bazooka", "Pistol"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string("stored \"") + r.stored + "\"");
    // Stored before the start, because the weapon is picked as the range begins.
    Store().SetString("Weapon", r.stored);
    Start("Range_2");
    RunFor(1.5);  // past the change clip
    Brassfire::PlayerWeapon* w = Brassfire::PlayerBehaviour::instance->CurrentWeaponBehaviour();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->gameObject->tag, r.inHand);
    EXPECT_TRUE(w->gameObject->ActiveSelf());
  }
}

// Pause, resume, replay and home from the pause menu; the loading panel
// over the reload and the way home to the shooter menu.
TEST_F(ShooterScreensTest, PausePanelChain) {
  Start("Range_2");
  RunFor(0.5);
  EXPECT_EQ(Panels(), "");
  Events::GamePauseRequested.Call();
  Step();
  EXPECT_EQ(Panels(), "Pause");
  // Game time stands still in the pause, yet the button and the Return key below must still work.
  EXPECT_FLOAT_EQ(bl::Time::TimeScale(), 0);
  ASSERT_TRUE(Click("Shooter_Panels/Pause/Resume"));
  Step();
  EXPECT_EQ(Panels(), "");
  EXPECT_FLOAT_EQ(bl::Time::TimeScale(), 1);
  Events::GamePauseRequested.Call();
  Step();
  bl::Input::FeedKey("Return", true);
  Step(2);
  bl::Input::FeedKey("Return", false);
  EXPECT_EQ(Panels(), "") << "Return resumes too";
  EXPECT_FLOAT_EQ(bl::Time::TimeScale(), 1);

  Events::GamePauseRequested.Call();
  Step();
  ASSERT_TRUE(Click("Shooter_Panels/Pause/Replay"));
  EXPECT_EQ(Panels(), "Downloading") << "the pause panel hides as the loading panel shows";
  double t = Now();
  RunFor(0.5);
  // Range_2 was already the active scene, so its name could not show a reload; an entry recorded
  // after the click does.
  EXPECT_GT(TimeOf("\"name\":\"Range_2\"", t), t) << "the range reloaded";
  EXPECT_EQ(Panels(), "") << "the new scene's panels start hidden";

  Events::GamePauseRequested.Call();
  Step();
  ASSERT_TRUE(Click("Shooter_Panels/Pause/Home"));
  EXPECT_EQ(Panels(), "Downloading");
  RunFor(0.5);
  EXPECT_EQ(bl::Scenes::ActiveName(), "Shooter_Menu");
  EXPECT_EQ(Screens(), "Menu");
}

TEST_F(ShooterScreensTest, FinishPanelChain) {
  // Each round starts the range afresh, because the first one ends with a finished game or in
  // another scene.
  for (const char* button : {"Replay", "Home"}) {
    SCOPED_TRACE(button);
    Start("Range_1");
    RunFor(0.5);
    Events::PlayerDied.Call();
    Step();
    EXPECT_EQ(Panels(), "Finish");
    // Asked for after the death, so the finish panel must stay and the pause panel must not join
    // it.
    Events::GamePauseRequested.Call();
    Step();
    EXPECT_EQ(Panels(), "Finish") << "a finished game does not pause";
    ASSERT_TRUE(Click(std::string("Shooter_Panels/Finish/") + button));
    EXPECT_EQ(Panels(), "Downloading");
    RunFor(0.5);
    // Home ends in the shooter menu, Replay in the same range again.
    EXPECT_EQ(bl::Scenes::ActiveName(), std::string(button) == "Home" ? "Shooter_Menu" : "Range_1");
  }
}

}  // namespace
