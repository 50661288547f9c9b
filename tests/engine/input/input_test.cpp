/*
 * Feeds raw keyboard, mouse, touch, text and tilt events and checks what a frame reports after the
 * next step. Feeding alone changes nothing the tests read as frame state: Step gathers the events,
 * so those fed between two steps belong to the same frame. Pressed and released edges, the mouse
 * delta and typed text last for that one frame, while held keys and the pointer position carry
 * over.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/support/fixture.h"

namespace {

class InputTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    rt->AddModule<bl::InputSystem>();
  }
};

// Feeds before a frame; what that frame and the next one see.
TEST_F(InputTest, KeyEdgesLastOneFrame) {
  struct Frame {
    int feed;  // 1 down, -1 up, 2 down and up, 0 nothing
    bool held, down, up;
  };
  const Frame frames[] = {
      {0, false, false, false}, {1, true, true, false},  {0, true, false, false},
      {0, true, false, false},  {-1, false, false, true}, {0, false, false, false},
      {2, false, true, true},   {0, false, false, false},
  };
  for (size_t i = 0; i < std::size(frames); ++i) {
    const Frame& f = frames[i];
    if (f.feed == 1 || f.feed == 2) bl::Input::FeedKey("Left Shift", true);
    // Released under another spelling than it was pressed with, so names must match regardless of
    // case. With feed 2 both edges fall into one frame: down and up are true, held is false.
    if (f.feed == -1 || f.feed == 2) bl::Input::FeedKey("left shift", false);
    Step();
    EXPECT_EQ(bl::Input::GetKey(bl::Key::LeftShift), f.held) << "frame " << i;
    EXPECT_EQ(bl::Input::GetKeyDown("Left Shift"), f.down) << "frame " << i;
    EXPECT_EQ(bl::Input::GetKeyUp(bl::Key::LeftShift), f.up) << "frame " << i;
  }
}

TEST_F(InputTest, MouseButtonsAndDeltaAreFrameScoped) {
  bl::Input::FeedMouseMove({100, 100});
  Step();
  EXPECT_EQ(bl::Input::MouseDelta(), (bl::Vector2{0, 0})) << "the first position is no move from the corner";
  bl::Input::FeedMouseButton(1, true);
  bl::Input::FeedMouseMove({110, 95});
  bl::Input::FeedMouseMove({120, 90});
  Step();
  EXPECT_TRUE(bl::Input::GetMouseButtonDown(1));
  // Both moves add up: from (100, 100) by way of (110, 95) to (120, 90) gives (20, -10).
  EXPECT_EQ(bl::Input::MouseDelta(), (bl::Vector2{20, -10}));
  // The mouse axes are a tenth of the delta, so 20 gives 2.0 and -10 gives -1.0.
  EXPECT_FLOAT_EQ(bl::Input::GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(bl::Input::GetAxis("Mouse Y"), -1.0f);
  Step();
  EXPECT_TRUE(bl::Input::GetMouseButton(1));
  EXPECT_FALSE(bl::Input::GetMouseButtonDown(1));
  EXPECT_EQ(bl::Input::MouseDelta(), (bl::Vector2{0, 0}));
  EXPECT_EQ(bl::Input::MousePosition(), (bl::Vector2{120, 90}));
}

TEST_F(InputTest, AxesMoveTowardsThePressedSideAndSnapBack) {
  bl::Input::FeedKey(bl::Key::D, true);
  float last = 0;
  for (int i = 1; i <= 10; ++i) {
    Step();
    last = bl::Input::GetAxis("Horizontal");
    // The axis moves 3 units per second, or 0.05 per frame at 60 frames per second, which makes
    // 0.5 after the tenth step.
    EXPECT_NEAR(last, 3.0f * i / 60.0f, 1e-4f);
  }
  Step(30);
  // Thirty more steps would add 1.5, but the value stops at 1.
  EXPECT_FLOAT_EQ(bl::Input::GetAxis("Horizontal"), 1.0f);
  // Reversing goes through zero at once, then moves at the same rate.
  bl::Input::FeedKey(bl::Key::D, false);
  bl::Input::FeedKey(bl::Key::Left, true);
  Step();
  // One frame takes the axis from 1.0 to zero and a first step of 0.05 to the other side.
  EXPECT_NEAR(bl::Input::GetAxis("Horizontal"), -0.05f, 1e-4f);
  // The raw axis skips the ramp and shows the pressed side at once.
  EXPECT_FLOAT_EQ(bl::Input::GetAxisRaw("Horizontal"), -1.0f);
  bl::Input::FeedKey(bl::Key::Left, false);
  Step();
  EXPECT_FLOAT_EQ(bl::Input::GetAxis("Horizontal"), 0.0f);
  // Both sides held cancel out.
  bl::Input::FeedKey(bl::Key::W, true);
  bl::Input::FeedKey(bl::Key::Down, true);
  Step();
  EXPECT_FLOAT_EQ(bl::Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, UnknownNamesAreReportedNotFed) {
  EXPECT_FALSE(bl::Input::FeedKey("Hyper", true));
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "Unknown key name \"Hyper\""));
  EXPECT_FLOAT_EQ(bl::Input::GetAxis("Jump"), 0);
  EXPECT_FLOAT_EQ(bl::Input::GetAxis("Jump"), 0);
  // The axis was read twice, but an unknown name is reported only once.
  EXPECT_EQ(bl::Log::Count("Unknown input axis \"Jump\""), 1);
  EXPECT_EQ(bl::KeyFromName("F12"), bl::Key::F12);
  EXPECT_EQ(bl::KeyFromName("0"), bl::DigitKey(0));
  EXPECT_EQ(bl::KeyName(bl::Key::Escape), "Escape");
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
  // Pointer 4 is just an id; the touch list is indexed from zero, whatever id was fed.
  bl::Input::FeedPointerDown(4, {10, 10});
  Step();
  auto t = bl::Input::Touches();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, bl::TouchPhase::Began);
  bl::Input::FeedPointerMove(4, {15, 12});
  Step();
  t = bl::Input::Touches();
  EXPECT_EQ(t[0].phase, bl::TouchPhase::Moved);
  // The delta is measured from the previous frame's position: 15 - 10 and 12 - 10.
  EXPECT_EQ(t[0].delta, (bl::Vector2{5, 2}));
  // Without a new event the touch stays in the list and turns Stationary.
  Step();
  EXPECT_EQ(bl::Input::Touches()[0].phase, bl::TouchPhase::Stationary);
  bl::Input::FeedPointerUp(4, {15, 12});
  Step();
  EXPECT_EQ(bl::Input::Touches()[0].phase, bl::TouchPhase::Ended);
  // An ended touch is listed for one frame and then dropped.
  Step();
  EXPECT_EQ(bl::Input::TouchCount(), 0);
}

TEST_F(InputTest, LosingFocusReleasesEverythingHeld) {
  bl::Input::FeedKey(bl::Key::W, true);
  bl::Input::FeedMouseButton(0, true);
  bl::Input::FeedPointerDown(1, {5, 5});
  Step();
  // No release is fed for the key, the button or the touch; losing focus ends them, and the key
  // still reports its up edge.
  bl::Input::FeedFocus(false);
  Step();
  EXPECT_FALSE(bl::Input::GetKey(bl::Key::W));
  EXPECT_TRUE(bl::Input::GetKeyUp(bl::Key::W));
  EXPECT_FALSE(bl::Input::GetMouseButton(0));
  EXPECT_EQ(bl::Input::Touches()[0].phase, bl::TouchPhase::Ended);
}

TEST_F(InputTest, TypedTextBackspaceAndReturnShareTheFrameString) {
  bl::Input::FeedText("ab");
  bl::Input::FeedKey(bl::Key::Backspace, true);
  bl::Input::FeedKey(bl::Key::Return, true);
  Step();
  // The two keys add their control characters after the typed text, in the order they were fed,
  // with Return written as a newline.
  EXPECT_EQ(bl::Input::InputString(), "ab\b\n");
  Step();
  EXPECT_EQ(bl::Input::InputString(), "");
}

TEST_F(InputTest, CursorAndTiltKeepWhatTheyAreGiven) {
  EXPECT_TRUE(bl::Input::CursorVisible());
  bl::Input::SetCursorLocked(true);
  bl::Input::SetCursorVisible(false);
  bl::Input::FeedTilt({0.3f, 0, -0.9f});
  EXPECT_TRUE(bl::Input::CursorLocked());
  EXPECT_FALSE(bl::Input::CursorVisible());
  EXPECT_EQ(bl::Input::Tilt(), (bl::Vector3{0.3f, 0, -0.9f}));
}

}  // namespace
