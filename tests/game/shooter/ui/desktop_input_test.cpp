// Keyboard and mouse: the bindings, the cursor, and the pause.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/framework/events.h"
#include "tests/game/shooter/shooter_fixture.h"

namespace {

using bl::Key;
using Brassfire::DesktopInput;
using Brassfire::InputController;
using Korvel::Events;

// Feeds raw key, button and mouse states into the engine and checks three results: the requests
// caught by the log, the static InputController values and the cursor lock. Fed input is read when
// a frame is stepped, so a test feeds, steps and then looks. Events called directly are expected
// to move the cursor at once, with no frame between. Each test starts from a GameManager and a
// DesktopInput that have already run one frame.
class DesktopInputTest : public bltest::ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    log = std::make_unique<bltest::RequestLog>();
    bl::GameObject::Create("GameManager")->AddComponent<Brassfire::GameManager>();
    desktop = bl::GameObject::Create("DesktopInput")->AddComponent<DesktopInput>();
    Step();
  }
  // One frame with the key down, one with it up.
  void Press(Key k) {
    // Down and up need a frame each, so that both edges are seen: G must raise its start request
    // on one and its finish request on the other.
    bl::Input::FeedKey(k, true);
    Step();
    bl::Input::FeedKey(k, false);
    Step();
  }
  DesktopInput* desktop = nullptr;
  std::unique_ptr<bltest::RequestLog> log;
};

TEST_F(DesktopInputTest, EachBindingRaisesItsRequest) {
  // Digit keys ask for the slot one below their number: Digit1 for 0, Digit9 for 8, and Digit0 for
  // -1.
  struct Case {
    Key key;
    std::vector<std::string> raised;
  } cases[] = {
      {Key::Space, {"JumpRequested"}},
      {Key::C, {"CrouchRequested"}},
      {Key::R, {"ReloadRequested"}},
      {Key::K, {"DropWeaponRequested(-1)"}},  // no weapon in hand yet
      {Key::G, {"GrenadeStartThrowRequest", "GrenadeFinishThrowRequest"}},
      {Key::F, {"UseVehicleRequested"}},
      {Key::P, {"WeaponChooseStartRequest", "WeaponChooseFinishRequest"}},
      {Key::Digit0, {"SwapWeaponRequested(-1)"}},
      {Key::Digit1, {"SwapWeaponRequested(0)"}},
      {Key::Digit9, {"SwapWeaponRequested(8)"}},
  };
  for (const Case& c : cases) {
    log->Clear();
    Press(c.key);
    EXPECT_EQ(log->Raised(), c.raised) << bl::KeyName(c.key);
  }
  log->Clear();
  // The fire button repeats its request on each of the three held frames, while aim is raised
  // once. Fire leads within the first frame although the aim button was fed first.
  bl::Input::FeedMouseButton(1, true);
  bl::Input::FeedMouseButton(0, true);
  Step(3);
  bl::Input::FeedMouseButton(0, false);
  bl::Input::FeedMouseButton(1, false);
  Step();
  EXPECT_EQ(log->Raised(), (std::vector<std::string>{"FireRequested", "AimActivateRequested", "FireRequested",
                                                     "FireRequested"}));
}

TEST_F(DesktopInputTest, HeldKeysWriteTheModel) {
  bl::Input::FeedKey(Key::W, true);
  bl::Input::FeedKey(Key::D, true);
  bl::Input::FeedKey(Key::LeftShift, true);
  bl::Input::FeedKey(Key::Space, true);
  Step(30);
  EXPECT_FLOAT_EQ(InputController::VerticalMovement, 1);
  EXPECT_FLOAT_EQ(InputController::HorizontalMovement, 1);
  EXPECT_TRUE(InputController::IsRun);
  EXPECT_TRUE(InputController::IsBrakePressed);
  bl::Input::FeedMouseDelta({10, -5});
  Step();
  // A movement of 10 gives 10 * 0.1 * 4 = 4, and -5 gives -2.
  EXPECT_FLOAT_EQ(InputController::HorizontalRotation, 10 * 0.1f * 4);
  EXPECT_FLOAT_EQ(InputController::VerticalRotation, -5 * 0.1f * 4);
  // Choosing a weapon: the mouse picks, the camera stays.
  bl::Input::FeedKey(Key::P, true);
  // The same movement as before, so the zero rotation can only come from P being held.
  bl::Input::FeedMouseDelta({10, -5});
  Step();
  EXPECT_EQ(InputController::HorizontalRotation, 0);
  EXPECT_FALSE(bl::Input::CursorLocked());
}

TEST_F(DesktopInputTest, PauseWhileChoosingAWeaponEndsTheChoiceAndTheCameraTurnsAfterResume) {
  bl::Input::FeedKey(Key::P, true);
  Step();
  log->Clear();
  Press(Key::Escape);
  // P is still down here, so it is the pause that ends the choice, after the pause request itself.
  EXPECT_EQ(log->Raised(), (std::vector<std::string>{"GamePauseRequested", "WeaponChooseFinishRequest"}));
  EXPECT_TRUE(Brassfire::GameManager::IsGamePaused());
  EXPECT_FALSE(bl::Input::CursorLocked());

  // Paused: nothing but resting rotations, whatever is pressed.
  log->Clear();
  // Letting go of P now must not finish the choice a second time.
  bl::Input::FeedKey(Key::P, false);
  bl::Input::FeedMouseDelta({10, 0});
  Step();
  Press(Key::Space);
  EXPECT_TRUE(log->Raised().empty());
  EXPECT_EQ(InputController::HorizontalRotation, 0);

  Events::GameResumeRequested.Call();
  EXPECT_TRUE(bl::Input::CursorLocked());
  bl::Input::FeedMouseDelta({10, 0});
  Step();
  EXPECT_FLOAT_EQ(InputController::HorizontalRotation, 4);
}

TEST_F(DesktopInputTest, CursorIsLockedWhilePlayingAndFreedOnPauseAndDeath) {
  EXPECT_TRUE(bl::Input::CursorLocked());
  EXPECT_FALSE(bl::Input::CursorVisible());
  Events::GamePauseRequested.Call();
  EXPECT_FALSE(bl::Input::CursorLocked());
  EXPECT_TRUE(bl::Input::CursorVisible());
  Events::GameResumeRequested.Call();
  EXPECT_TRUE(bl::Input::CursorLocked());
  // The resume above has locked the cursor again, so the freeing seen here is due to the death
  // alone.
  Events::PlayerDied.Call();
  EXPECT_FALSE(bl::Input::CursorLocked());
}

TEST_F(DesktopInputTest, UnlockedSettingLeavesTheCursorAloneButTheWeaponKeyStillFreesIt) {
  // The fixture's own component goes first, or it would lock the cursor this test wants left
  // alone.
  bl::GameObject::Destroy(desktop->gameObject);
  Step();
  bl::Input::SetCursorLocked(false);
  bl::GameObject* o = bl::GameObject::Create("Free");
  // The object stays inactive while the component is added, so the setting is in place before the
  // component is switched on.
  o->SetActive(false);
  o->AddComponent<DesktopInput>()->isCursorLocked = false;
  o->SetActive(true);
  Step();
  EXPECT_FALSE(bl::Input::CursorLocked());
  Events::GameResumed.Call();
  EXPECT_FALSE(bl::Input::CursorLocked());
  bl::Input::FeedKey(Key::P, true);
  Step();
  bl::Input::FeedKey(Key::P, false);
  Step();
  // Letting go of the weapon key locks the cursor even with the setting off.
  EXPECT_TRUE(bl::Input::CursorLocked());
}

TEST_F(DesktopInputTest, TouchSchemeSilencesTheKeyboardAndFreesTheCursor) {
  bl::Input::FeedKey(Key::P, true);
  Step();
  log->Clear();
  Brassfire::ControlScheme::Set(Brassfire::ControlScheme::Scheme::Touch);
  Step();
  // P is never released: the change of scheme has to close the open choice, and just once.
  EXPECT_EQ(log->Raised(), std::vector<std::string>{"WeaponChooseFinishRequest"});
  EXPECT_FALSE(bl::Input::CursorLocked());
  log->Clear();
  Press(Key::Space);
  Press(Key::Escape);
  Events::GamePaused.Call();
  Events::GameResumed.Call();
  EXPECT_TRUE(log->Raised().empty());
  EXPECT_FALSE(bl::Input::CursorLocked());
}

TEST_F(DesktopInputTest, DestroyedDesktopInputLeavesNoSubscription) {
  bl::GameObject::Destroy(desktop->gameObject);
  // The manager goes too, so that no subscription of its own can enter the counts.
  bl::GameObject::Destroy(bl::GameObject::Find("GameManager"));
  Step();
  EXPECT_EQ(Events::GamePaused.SubscriberCount(), 0);
  EXPECT_EQ(Events::GameResumed.SubscriberCount(), 0);
  EXPECT_EQ(Events::PlayerDied.SubscriberCount(), 0);
}

}  // namespace
