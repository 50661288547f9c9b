/*
 * Feeds key presses to a small screen with two buttons and a text field, then reads back which
 * click handlers ran. Presses and taps pass through the input system and whole frames, and each
 * handler appends its button's name to a shared list that the tests compare. The key bindings are
 * made once per screen, so a test changes the screen first and presses afterwards.
 */
#include "engine/ui/shortcut_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/ui_fixture.h"

namespace {

// Two buttons a key stands for, "Resume" first; a key press goes to the
// first that a tap would reach, or to none.
class ShortcutKeysTest : public bltest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The table test calls SetUp again on the same fixture object, so names from the case before
    // would otherwise remain.
    pressed.clear();
    canvas = MakeCanvas();
    resume = Button("Resume", 100);
    pause = Button("Pause", 400);
    field = MakeImage(canvas->gameObject, "Name", 700, 100, 200, 50)->gameObject->AddComponent<bl::InputField>();
    keys = bl::GameObject::Create("Keys")->AddComponent<bl::ShortcutKeys>();
    keys->Bind({bl::Key::Escape, bl::Key::P}, {resume, pause});
    keys->Bind({bl::Key::Return}, {resume}, true);
  }
  bl::Button* Button(const std::string& name, float x) {
    auto* b = MakeImage(canvas->gameObject, name, x, 100, 200, 80)->gameObject->AddComponent<bl::Button>();
    // The handler copies name, because the argument is a reference to a string that may be gone
    // when the click arrives.
    b->AddClick([this, name] { pressed.push_back(name); });
    return b;
  }
  // Down and up each get a frame of their own, so a second Press of the same key counts as a new
  // press and not as one held down.
  void Press(bl::Key k) {
    bl::Input::FeedKey(k, true);
    Step();
    bl::Input::FeedKey(k, false);
    Step();
  }

  bl::Canvas* canvas = nullptr;
  bl::Button *resume = nullptr, *pause = nullptr;
  bl::InputField* field = nullptr;
  bl::ShortcutKeys* keys = nullptr;
  std::vector<std::string> pressed;
};

TEST_F(ShortcutKeysTest, PressesTheFirstButtonATapWouldReach) {
  // The small panel spans 0 to 300 both ways, which covers Resume (x 100 to 300, y 100 to 180) but
  // leaves Pause, starting at x 400, in reach. The large one covers both.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bl::Key key;
    std::vector<std::string> pressed;
  } cases[] = {
      {"both up", [] {}, bl::Key::Escape, {"Resume"}},
      {"the other key", [] {}, bl::Key::P, {"Resume"}},
      {"first hidden", [this] { resume->gameObject->SetActive(false); }, bl::Key::Escape,
       {"Pause"}},
      {"first not interactable", [this] { resume->interactable = false; }, bl::Key::Escape,
       {"Pause"}},
      {"first under a panel",
       [this] { MakeImage(canvas->gameObject, "Overlay", 0, 0, 300, 300); }, bl::Key::Escape,
       {"Pause"}},
      {"everything under an overlay",
       [this] { MakeImage(canvas->gameObject, "Overlay", 0, 0, 1280, 720); }, bl::Key::Escape,
       {}},
      {"canvas off", [this] { canvas->SetEnabled(false); }, bl::Key::Escape, {}},
      {"a key it does not hold", [] {}, bl::Key::Space, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest has already run SetUp before the body and runs TearDown after it, so tearing down
    // first keeps the calls paired.
    TearDown();
    SetUp();
    c.arrange();
    Step();
    Press(c.key);
    EXPECT_EQ(pressed, c.pressed);
  }
}

// Return ends typing in a text field; it does not also confirm the dialog.
TEST_F(ShortcutKeysTest, ReturnWhileTypingOnlyEndsTheEdit) {
  Tap({710, 110});
  ASSERT_TRUE(field->Focused());
  bl::Input::FeedText("Ann");
  Step();
  Press(bl::Key::Return);  // the edit ends...
  EXPECT_FALSE(field->Focused());
  EXPECT_TRUE(pressed.empty());
  Press(bl::Key::Return);  // ...and the next Return confirms
  EXPECT_EQ(pressed, (std::vector<std::string>{"Resume"}));
}

}  // namespace
