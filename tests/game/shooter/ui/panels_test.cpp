// The four touch panels as the first range wires them: what each button
// raises or writes, when each panel shows, and that nothing stays subscribed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/scenes.h"
#include "engine/ui/ui.h"
#include "game/framework/events.h"
#include "tests/game/shooter/shooter_fixture.h"

namespace {

using Brassfire::ControlScheme;
using Brassfire::InputController;
using Korvel::Events;

// Loads the first range with its touch panels and plays them through fed pointers and game events.
// Results are read from the request log, the static InputController values and the panels' active
// flags. Touch buttons answer only under the touch scheme, so tests that press them set it first.
// The empty scene is what a test loads to leave the range, which lets subscriber counts be
// compared with those taken before the range was loaded.
void EmptyScene(bl::Scene&) {}

class RangePanelsTest : public bltest::ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    Korvel::Core::AutoLoader::LoadAutoLoadableObjects();
    log = std::make_unique<bltest::RequestLog>();
    // Counted after the autoloaded objects and the log exist but before the range loads, so any
    // later difference belongs to the range.
    baseline = Counts();
    rt->SetBuildList({{"Range_1", content::BuildRange1}, {"Empty", EmptyScene}});
    rt->LoadNow(0);
    Step();
  }
  // Counts keep the order of Events::All, so two results can be compared place by place.
  static std::vector<int> Counts() {
    std::vector<int> n;
    for (Korvel::IEvent* e : Events::All()) n.push_back(e->SubscriberCount());
    return n;
  }
  // A missing object is recorded as a failure and a default point is returned, so the test goes on
  // instead of following a null pointer.
  bl::Vector2 Centre(const std::string& path) {
    bl::GameObject* o = bl::GameObject::FindAny(path);
    EXPECT_TRUE(o) << path;
    bl::Vector2 c;
    if (o) {
      EXPECT_TRUE(bl::Ui::ScreenCenter(bl::UiRect::Of(o), c)) << path;
    }
    return c;
  }
  // Press and Release share pointer 7, so that they form one touch.
  void Press(const std::string& path) { bl::Input::FeedPointerDown(7, Centre(path)); }
  void Release(const std::string& path) { bl::Input::FeedPointerUp(7, Centre(path)); }
  void Tap(const std::string& path) {
    Press(path);
    Release(path);
  }
  bool Shown(const char* panel) { return bl::GameObject::FindAny(std::string("Mobile_Input/") + panel)->ActiveSelf(); }
  // One digit a panel in the order listed: "1001" means the permanent and vehicle panels are up
  // and the two player panels are down.
  std::string Visible() {
    std::string s;
    for (const char* p : {"PermanentMobileInput", "PlayerMobileInput", "PlayerWeaponMobileInput", "VehicleMobileInput"})
      s += Shown(p) ? "1" : "0";
    return s;
  }
  // The range's officer starts unarmed; a weapon taken in hand shows the weapon panel.
  void Arm() {
    // The flag is cleared before the event, so whoever hears the event already finds the player
    // armed.
    Brassfire::PlayerBehaviour::instance->IsUnarmedMode = false;
    Events::PlayerShowWeapon.Call();
    Step();
  }
  std::vector<int> baseline;
  std::unique_ptr<bltest::RequestLog> log;
};

TEST_F(RangePanelsTest, EveryButtonRaisesItsRequestOnlyWhileTouchPlays) {
  // Pause has to stay the last row, since it leaves the game paused for whatever follows.
  struct Case {
    const char* button;
    bool hold;  // pressed over three frames rather than tapped
    std::vector<std::string> raised;
  } cases[] = {
      {"PlayerMobileInput/Jump", false, {"JumpRequested"}},
      {"PlayerMobileInput/Crouch", false, {"CrouchRequested"}},
      {"PlayerMobileInput/Grenade", true, {"GrenadeStartThrowRequest", "GrenadeFinishThrowRequest"}},
      {"PlayerMobileInput/Weapons", false, {"WeaponChooseStartRequest"}},
      {"PlayerWeaponMobileInput/Fire", true, {"FireRequested", "FireRequested", "FireRequested"}},
      {"PlayerWeaponMobileInput/Reload", false, {"ReloadRequested"}},
      {"PlayerWeaponMobileInput/Aim", false, {"AimActivateRequested"}},
      {"PermanentMobileInput/Pause", false, {"GamePauseRequested"}},
  };
  // Fire, Reload and Aim sit on the weapon panel, which shows only with a weapon in hand.
  Arm();
  // Desktop runs first because its taps must raise nothing, and so cannot leave the game paused
  // for the touch round.
  for (ControlScheme::Scheme scheme : {ControlScheme::Scheme::Desktop, ControlScheme::Scheme::Touch}) {
    ControlScheme::Set(scheme);
    Step();
    for (const Case& c : cases) {
      log->Clear();
      std::string path = std::string("Mobile_Input/") + c.button;
      if (c.hold) {
        Press(path);
        // Three held frames give Fire its three requests, while Grenade starts on the press and
        // finishes on the release.
        Step(3);
        Release(path);
      } else {
        Tap(path);
      }
      Step();
      EXPECT_EQ(log->Raised(), scheme == ControlScheme::Scheme::Touch ? c.raised : std::vector<std::string>{})
          << c.button << (scheme == ControlScheme::Scheme::Touch ? " (touch)" : " (desktop)");
      // The weapon button opened the wheel; a second tap closes it.
      if (bl::GameObject::FindAny("Weapon_Choice_Touch/WeaponChoose")->ActiveSelf()) {
        Tap(path);
        Step();
      }
    }
  }
  // Paused by the last tap: the pause panel's Resume asks to go on.
  log->Clear();
  Tap("Shooter_Panels/Pause/Resume");
  EXPECT_EQ(log->Raised(), std::vector<std::string>{"GameResumeRequested"});
  EXPECT_FALSE(Brassfire::GameManager::IsGamePaused());
}

TEST_F(RangePanelsTest, StickAndDriveButtonsWriteTheInputModel) {
  ControlScheme::Set(ControlScheme::Scheme::Touch);
  Step();
  bl::Vector2 stick = Centre("Mobile_Input/PlayerMobileInput/Joystick");
  bl::Input::FeedPointerDown(3, stick);
  // A pull of 200 straight up is enough for full forward movement, and it also switches running
  // on.
  bl::Input::FeedPointerMove(3, stick + bl::Vector2{0, 200});
  Step();
  EXPECT_FLOAT_EQ(InputController::VerticalMovement, 1);
  EXPECT_TRUE(InputController::IsRun);
  bl::Input::FeedPointerUp(3, stick + bl::Vector2{0, 200});
  Step();
  EXPECT_EQ(InputController::VerticalMovement, 0);
  EXPECT_FALSE(InputController::IsRun);

  Events::PlayerGetInVehicle.Call();
  Step(2);
  struct Case {
    const char* button;
    float vertical, horizontal;
    bool brake;
  } cases[] = {
      {"Vehicle_Fwd", 1, 0, false}, {"Vehicle_Bwd", -1, 0, false},  {"Vehicle_Right", 0, 1, false},
      {"Vehicle_Left", 0, -1, false}, {"Brake", 0, 0, true},
  };
  // Each row ends with the model back at rest, so a value seen in the next row comes from its own
  // button.
  for (const Case& c : cases) {
    std::string path = std::string("Mobile_Input/VehicleMobileInput/") + c.button;
    Press(path);
    Step();
    EXPECT_EQ(InputController::VerticalMovement, c.vertical) << c.button;
    EXPECT_EQ(InputController::HorizontalMovement, c.horizontal) << c.button;
    EXPECT_EQ(InputController::IsBrakePressed, c.brake) << c.button;
    Release(path);
    Step();
    EXPECT_EQ(InputController::VerticalMovement, 0) << c.button;
    EXPECT_EQ(InputController::HorizontalMovement, 0) << c.button;
    EXPECT_FALSE(InputController::IsBrakePressed) << c.button;
  }
  // Held as the panel goes (getting out): the car is not left driving.
  Press("Mobile_Input/VehicleMobileInput/Vehicle_Fwd");
  Step();
  // The pointer is still down, so the zero below must come from the panel being hidden, not from a
  // release.
  Events::PlayerGetOutVehicle.Call();
  Step(2);
  EXPECT_EQ(InputController::VerticalMovement, 0);
}

TEST_F(RangePanelsTest, PanelsShowAndHideOnTheGamesEvents) {
  // Permanent, player, weapon, vehicle; the player is on foot, his pistol in hand.
  EXPECT_EQ(Visible(), "1110") << "after the scene loaded";
  // This local type hides the fixture's Step, hence the qualified calls below. The rows build on
  // each other: getting out while paused gives "0110", and the permanent panel returns only with
  // the resume that follows.
  struct Step {
    Korvel::Event<>* event;
    const char* name;
    const char* visible;
  } steps[] = {
      {&Events::GamePaused, "GamePaused", "0000"},
      {&Events::GameResumed, "GameResumed", "1110"},
      {&Events::PlayerGetInVehicle, "PlayerGetInVehicle", "1001"},
      {&Events::GamePaused, "GamePaused", "0000"},
      {&Events::PlayerGetOutVehicle, "PlayerGetOutVehicle", "0110"},
      {&Events::GameResumed, "GameResumed", "1110"},
      {&Events::PlayerHideWeapon, "PlayerHideWeapon", "1100"},
      {&Events::PlayerShowWeapon, "PlayerShowWeapon", "1110"},
      {&Events::GameFinished, "GameFinished", "0000"},
  };
  for (const auto& s : steps) {
    s.event->Call();
    RangePanelsTest::Step(2);
    EXPECT_EQ(Visible(), s.visible) << s.name;
  }
  // Brings the panels back after the finish, so that the drop has a weapon panel to hide. The drop
  // event takes an argument and so does not fit the table of Event<> pointers.
  Events::GameResumed.Call();
  RangePanelsTest::Step(2);
  Events::PlayerDropWeapon.Call(nullptr);
  RangePanelsTest::Step(2);
  EXPECT_EQ(Visible(), "1100") << "PlayerDropWeapon";
}

TEST_F(RangePanelsTest, LeavingTheRangeTakesBackEverySubscription) {
  // Shows that the range did subscribe; without this the equality below could hold for a scene
  // that never listened.
  EXPECT_NE(Counts(), baseline);
  rt->LoadNow(1);
  Step();
  EXPECT_EQ(Counts(), baseline);
}

TEST_F(RangePanelsTest, SwitchKeyTogglesTheSchemeDrawsTheTouchCanvasAndRestsTheModel) {
  auto* touch = bl::GameObject::FindAny("Mobile_Input")->GetComponent<bl::Canvas>();
  EXPECT_TRUE(ControlScheme::IsDesktop());
  EXPECT_FALSE(touch->Enabled());
  EXPECT_TRUE(bl::Input::CursorLocked());
  // W is held from here to the end of the test, so the later zero cannot come from letting it go.
  bl::Input::FeedKey(bl::Key::W, true);
  Step(10);
  EXPECT_GT(InputController::VerticalMovement, 0);

  bl::Input::FeedKey(bl::Key::F2, true);
  Step();
  bl::Input::FeedKey(bl::Key::F2, false);
  Step();
  EXPECT_TRUE(ControlScheme::IsTouch());
  EXPECT_TRUE(touch->Enabled());
  EXPECT_FALSE(bl::Input::CursorLocked());
  EXPECT_EQ(InputController::VerticalMovement, 0) << "W is still held, but the keyboard no longer plays";
  EXPECT_TRUE(bl::Log::Contains("Controls: touch panels"));

  bl::Input::FeedKey(bl::Key::F2, true);
  // The key stays down for two frames but toggles once; a toggle on each held frame would end on
  // touch again.
  Step(2);
  EXPECT_TRUE(ControlScheme::IsDesktop());
  EXPECT_FALSE(touch->Enabled());
  EXPECT_TRUE(bl::Input::CursorLocked());
}

}  // namespace
