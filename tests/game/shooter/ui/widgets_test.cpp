// The stick, the touchpads and the held button, worked through the pointer system.
#include <gtest/gtest.h>

#include <cmath>

#include "content/kit/ui_kit.h"
#include "game/framework/save_load.h"
#include "tests/game/shooter/shooter_fixture.h"

namespace {

using bl::Vector2;
using Brassfire::InputController;
using Brassfire::Touchpad;
using Brassfire::VirtualJoystick;

// Centre of the stick on the canvas, measured from the bottom-left corner; presses start here and
// the finger offsets in the cases are added to it.
constexpr Vector2 kStickCentre{200, 200};
// The radius is half the background's width, so a finger 60 from the centre gives 60 / 120 = 0.5.
// Run cases mix both units: sideways offsets are in widths, heights in radii.
constexpr float kWidth = 240, kRadius = 120;

// Builds a stick by hand on a canvas of its own. Tests feed pointer events and read the values
// back, usually with no frame in between.
class JoystickTest : public bltest::ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    canvas = MakeCanvas();
    bl::GameObject* back = kit::Rect(canvas->gameObject, "Joystick", kit::kBottomLeft, kStickCentre, {kWidth, kWidth});
    auto* image = back->AddComponent<bl::Image>();
    stick = back->AddComponent<VirtualJoystick>();
    stick->_imgBackground = image;
    stick->_imgJoystick = kit::Picture(back, "Knob", "", kit::kCentre, {0, 0}, {80, 80});
    // The knob lies over the spot where the tests press, so it must not take pointers itself: the
    // press is meant for the background behind it.
    stick->_imgJoystick->hitTest = false;
  }
  // Local to the background's centre, so at rest it is zero and at full deflection it is one
  // radius long.
  bl::Vector3 Knob() const { return stick->_imgJoystick->transform->LocalPosition(); }
  bl::Canvas* canvas = nullptr;
  VirtualJoystick* stick = nullptr;
};

// Inside the rim a value is offset / radius: 108 / 120 = 0.9. Outside, the offset is scaled back
// to length 1: (96, 180) has length 204 and gives 0.47 and 0.88. Run depends on the finger and not
// on the clamped knob: at (-72, 144) the knob is only about 107 high, yet he runs, while 96 to the
// side is too far.
TEST_F(JoystickTest, ValuesFollowTheClampedFingerAndRunNeedsTheBandPastTheTopRim) {
  struct Case {
    const char* name;
    Vector2 finger;  // from the centre
    float h, v;
    bool run;
  } cases[] = {
      {"inside", {0, 0.9f * kRadius}, 0, 0.9f, false},
      {"past the top rim", {0, 1.5f * kRadius}, 0, 1, true},
      {"past the rim, out of the band", {0.4f * kWidth, 1.5f * kRadius},
       0.4f * kWidth / std::hypot(0.4f * kWidth, 1.5f * kRadius), 1.5f * kRadius / std::hypot(0.4f * kWidth, 1.5f * kRadius),
       false},
      {"past the rim, edge of the band", {-0.3f * kWidth, 1.2f * kRadius},
       -0.3f * kWidth / std::hypot(0.3f * kWidth, 1.2f * kRadius), 1.2f * kRadius / std::hypot(0.3f * kWidth, 1.2f * kRadius),
       true},
      {"right, at the rim's height", {1.5f * kRadius, 0}, 1, 0, false},
  };
  Step();
  for (const Case& c : cases) {
    // The press has to land on the background, which ends 120 from the centre. The move may then
    // leave it, as at height 180, and the stick must go on following that finger.
    bl::Input::FeedPointerDown(0, kStickCentre);
    bl::Input::FeedPointerMove(0, kStickCentre + c.finger);
    EXPECT_NEAR(stick->HorizontalValue(), c.h, 1e-4f) << c.name;
    EXPECT_NEAR(stick->VerticalValue(), c.v, 1e-4f) << c.name;
    EXPECT_EQ(stick->IsRun(), c.run) << c.name;
    EXPECT_NEAR(Knob().x, c.h * kRadius, 1e-3f) << c.name;
    EXPECT_NEAR(Knob().y, c.v * kRadius, 1e-3f) << c.name;
    // Released wherever it was: rest.
    bl::Input::FeedPointerUp(0, kStickCentre + c.finger);
    EXPECT_EQ(stick->HorizontalValue(), 0) << c.name;
    EXPECT_EQ(stick->VerticalValue(), 0) << c.name;
    EXPECT_FALSE(stick->IsRun()) << c.name;
    EXPECT_EQ(Knob(), bl::Vector3{}) << c.name;
  }
}

// The press lands 60 to the right of the centre, half the radius, and counts without any move.
TEST_F(JoystickTest, PressAloneMovesTheStickAndHidingItUnderTheFingerReleasesIt) {
  Step();
  bl::Input::FeedPointerDown(0, kStickCentre + Vector2{60, 0});
  EXPECT_NEAR(stick->HorizontalValue(), 0.5f, 1e-5f);
  // No pointer-up is fed here, so the return to zero has to come from hiding the stick.
  stick->gameObject->SetActive(false);
  stick->gameObject->SetActive(true);
  EXPECT_EQ(stick->HorizontalValue(), 0);
  EXPECT_EQ(Knob(), bl::Vector3{});
}

// The background is switched off before the first frame. Three frames follow, so a check repeated
// per frame would leave three lines instead of one.
TEST_F(JoystickTest, ABackgroundThatTakesNoPointersIsReportedOnce) {
  stick->_imgBackground->hitTest = false;
  Step(3);
  int lines = 0;
  // The whole text is compared, so new wording in the stick has to be matched here.
  for (const auto& l : bl::Log::Lines())
    if (l.text == "VirtualJoystick (ImgBackground): UI gameObject raycastTarger value has to be true.") ++lines;
  EXPECT_EQ(lines, 1);
}

class TouchpadTest : public bltest::ShooterTest {
 protected:
  // Places a 400 by 400 pad with its left edge at x; pads at 0 and 400 lie side by side without
  // overlap. The canvas is made by the first call and shared by later ones.
  Touchpad* MakePad(const std::string& name, float x, bool saveData = false) {
    if (!canvas) canvas = MakeCanvas();
    auto* img = MakeImage(canvas->gameObject, name, x, 0, 400, 400);
    img->color = bl::Color::Clear();
    bl::GameObject* o = img->gameObject;
    // The object is inactive while the pad is added, so that _saveData is already set when the pad
    // first becomes active. Added to an active object, it could start with the default instead.
    o->SetActive(false);
    auto* pad = o->AddComponent<Touchpad>();
    pad->_saveData = saveData;
    o->SetActive(true);
    return pad;
  }
  // Leaves the finger down at from + delta. The next move's delta counts from there, and the
  // caller feeds the pointer-up.
  void Drag(int id, Vector2 from, Vector2 delta) {
    bl::Input::FeedPointerDown(id, from);
    bl::Input::FeedPointerMove(id, from + delta);
  }
  bl::Canvas* canvas = nullptr;
};

TEST_F(TouchpadTest, EachDragDeltaIsHandedOutOnce) {
  Touchpad* pad = MakePad("Pad", 0);
  Drag(0, {100, 100}, {10, -4});
  EXPECT_TRUE(pad->IsPressed());
  EXPECT_FLOAT_EQ(pad->HorizontalValue(), 10 * 0.0061f * 20);
  EXPECT_FLOAT_EQ(pad->VerticalValue(), -4 * 0.0061f * 20);
  EXPECT_EQ(pad->HorizontalValue(), 0);
  EXPECT_EQ(pad->VerticalValue(), 0);
  // The same delta again is the same value: delivered as 0.
  bl::Input::FeedPointerMove(0, {120, 92});
  EXPECT_EQ(pad->HorizontalValue(), 0);
  // From (120, 92) the delta is 5, which differs from the 10 before it, so 0.61 is delivered.
  bl::Input::FeedPointerMove(0, {125, 92});
  EXPECT_FLOAT_EQ(pad->HorizontalValue(), 5 * 0.0061f * 20);
  bl::Input::FeedPointerUp(0, {125, 92});
  EXPECT_FALSE(pad->IsPressed());
}

// The ratios are aiming over normal sensitivity: 6 / 20 = 0.3 from code, 14 / 30 = 0.47 from the
// stored defaults.
TEST_F(TouchpadTest, AimingTurnsTheSensitivityDownWithCodeOrStoredDefaults) {
  struct Case {
    bool saveData;
    float ratio;
  } cases[] = {{false, 6.0f / 20}, {true, 14.0f / 30}};
  for (const Case& c : cases) {
    Touchpad* pad = MakePad(c.saveData ? "Saved" : "Code", c.saveData ? 400 : 0, c.saveData);
    float x = c.saveData ? 500 : 100;
    Drag(1, {x, 100}, {10, 0});
    float normal = pad->HorizontalValue();
    Korvel::Events::PlayerAimActivated.Call();
    // The finger moves by 10 each time, yet the values are not swallowed as repeats: the changed
    // sensitivity makes each differ from the one before.
    bl::Input::FeedPointerMove(1, {x + 20, 100});
    EXPECT_NEAR(pad->HorizontalValue() / normal, c.ratio, 1e-5f) << c.saveData;
    Korvel::Events::PlayerAimDeactivated.Call();
    bl::Input::FeedPointerMove(1, {x + 30, 100});
    EXPECT_FLOAT_EQ(pad->HorizontalValue(), normal) << c.saveData;
    bl::Input::FeedPointerUp(1, {x + 30, 100});
  }
}

TEST_F(TouchpadTest, StoredSensitivitiesAreReadWhenThePadIsCreated) {
  // Has to be stored before the pad is made. Only the normal sensitivity changes; aiming still
  // gives its default of 14.
  Brassfire::SaveLoad::SetTouchpadSensitivity(50);
  Touchpad* pad = MakePad("Pad", 0, true);
  EXPECT_FLOAT_EQ(pad->CurrentSensitivity(), 50);
  Korvel::Events::PlayerAimActivated.Call();
  EXPECT_FLOAT_EQ(pad->CurrentSensitivity(), 14);
}

TEST_F(TouchpadTest, DestroyedPadsLeaveNoSubscription) {
  Touchpad* pad = MakePad("Pad", 0);
  EXPECT_EQ(Korvel::Events::PlayerAimActivated.SubscriberCount(), 1);
  bl::GameObject::Destroy(pad->gameObject);
  Step();
  EXPECT_EQ(Korvel::Events::PlayerAimActivated.SubscriberCount(), 0);
  EXPECT_EQ(Korvel::Events::PlayerAimDeactivated.SubscriberCount(), 0);
}

TEST_F(TouchpadTest, TheFirstPressedPadInOrderTurnsTheCamera) {
  Brassfire::ControlScheme::Set(Brassfire::ControlScheme::Scheme::Touch);
  Touchpad* first = MakePad("First", 0);
  Touchpad* second = MakePad("Second", 400);
  auto* panel = canvas->gameObject->AddComponent<Brassfire::UI::PermanentMobileInput>();
  // This order decides which pad wins when two are pressed, not which was pressed first.
  panel->touchpads = {first, second};

  Drag(2, {500, 100}, {0, 10});
  Step();
  EXPECT_FLOAT_EQ(InputController::VerticalRotation, 10 * 0.0061f * 20);
  Drag(3, {100, 100}, {-8, 0});
  // Both pads are now held and the second has a fresh delta of 20, but the first comes earlier in
  // the list, so the vertical rotation must read 0.
  bl::Input::FeedPointerMove(2, {500, 130});
  Step();
  EXPECT_FLOAT_EQ(InputController::HorizontalRotation, -8 * 0.0061f * 20);
  EXPECT_EQ(InputController::VerticalRotation, 0);
  bl::Input::FeedPointerUp(3, {92, 100});
  bl::Input::FeedPointerUp(2, {500, 130});
  Step();
  EXPECT_EQ(InputController::HorizontalRotation, 0);
  EXPECT_EQ(InputController::VerticalRotation, 0);
  // Hidden (paused) between a drag and the next frame: the view stays put.
  Drag(2, {500, 100}, {0, 10});
  Step();
  bl::Input::FeedPointerMove(2, {500, 130});
  // No frame runs after this, so the rotation left by the last step must be cleared by the hiding
  // itself.
  panel->gameObject->SetActive(false);
  EXPECT_EQ(InputController::VerticalRotation, 0);
}

TEST_F(TouchpadTest, HeldButtonActsEveryFrameUntilReleasedOrHidden) {
  canvas = MakeCanvas();
  auto* img = MakeImage(canvas->gameObject, "Fire", 0, 0, 100, 100);
  auto* stay = img->gameObject->AddComponent<Brassfire::UI::PointerStay>();
  int calls = 0;
  stay->pointerStayEvent.push_back([&] { ++calls; });
  bl::Input::FeedPointerDown(0, {50, 50});
  Step(3);
  EXPECT_EQ(calls, 3);
  bl::Input::FeedPointerUp(0, {50, 50});
  Step(2);
  EXPECT_EQ(calls, 3);
  bl::Input::FeedPointerDown(0, {50, 50});
  Step();
  // Hidden after the fourth call. The release arrives while the button is inactive, so hiding must
  // already have ended the hold, or the two frames after showing it again would add calls.
  img->gameObject->SetActive(false);
  bl::Input::FeedPointerUp(0, {50, 50});
  img->gameObject->SetActive(true);
  Step(2);
  EXPECT_EQ(calls, 4);
}

}  // namespace
