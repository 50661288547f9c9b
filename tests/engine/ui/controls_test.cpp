/*
 * Tests the UI controls from input to visible result. Pointer, key and text input is fed into the
 * runtime, and the tests then read the control's value, the callbacks it ran and the text or
 * picture it shows. Some tests set values directly to check clamping and notification. The last
 * ones build a render frame and check which graphics it holds, in what order and with what alpha.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/ui_fixture.h"

namespace {

using bl::Vector2;

class ControlsTest : public bltest::UiTest {};

TEST_F(ControlsTest, ButtonRunsItsActionsOnlyWhenInteractable) {
  auto* canvas = MakeCanvas();
  auto* img = MakeImage(canvas->gameObject, "Accepted", 0, 0, 100, 50);
  auto* b = img->gameObject->AddComponent<bl::Button>();
  std::vector<std::string> ran;
  b->AddClick([&] { ran.push_back("first"); });
  // The throwing action stands between two good ones: it has to be logged without keeping the
  // third from running.
  b->AddClick([] { throw std::runtime_error("broken action"); });
  b->AddClick([&] { ran.push_back("third"); });

  Tap({10, 10});
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "broken action"));

  ran.clear();
  // Two separate ways to block a button: its own flag, then a group on an ancestor. The flag is
  // set back in between, so the second tap is stopped by the group alone.
  b->interactable = false;
  Tap({10, 10});
  b->interactable = true;
  canvas->gameObject->AddComponent<bl::AlphaGroup>()->interactable = false;
  Tap({10, 10});
  EXPECT_TRUE(ran.empty());
}

struct ClampCase {
  float min, max;
  bool whole;
  float in, expected;
};

TEST_F(ControlsTest, SliderClampsAndRoundsAndNotifiesChangesOnly) {
  // The columns are min, max, whole, in and expected. With whole numbers 3.6 rounds to 4 and 12 is
  // cut to 10; an empty range such as 5 to 5 leaves a single value, and NaN becomes the minimum.
  const ClampCase cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},  {0, 1, false, 7, 1},
      {0, 10, true, 3.6f, 4},      {0, 10, true, 12, 10}, {5, 5, false, 9, 5},
      {0, 1, false, std::numeric_limits<float>::quiet_NaN(), 0},
  };
  auto* o = bl::GameObject::Create("Slider");
  auto* s = o->AddComponent<bl::Slider>();
  int heard = 0;
  s->onValueChanged.push_back([&](float) { ++heard; });
  for (const auto& c : cases) {
    // One slider serves all cases, so the range and the rounding have to be set before the value
    // that is judged by them.
    s->minValue = c.min;
    s->maxValue = c.max;
    s->wholeNumbers = c.whole;
    s->SetValue(c.in);
    EXPECT_FLOAT_EQ(s->Value(), c.expected) << c.in;
  }
  heard = 0;
  // Setting the value it already has must not reach the listeners. The count was reset just
  // before, since the cases above raised it.
  s->SetValue(s->Value());
  EXPECT_EQ(heard, 0);
}

TEST_F(ControlsTest, ImageFillIsClamped) {
  auto* img = bl::GameObject::Create("Bar")->AddComponent<bl::Image>();
  // NaN gets its own case because it fails every ordinary comparison and could slip through a
  // plain clamp.
  const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-1, 0}, {2, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (auto [in, out] : cases) {
    img->SetFillAmount(in);
    EXPECT_FLOAT_EQ(img->FillAmount(), out) << in;
  }
}

TEST_F(ControlsTest, SliderFollowsThePointerAlongItsWidth) {
  auto* canvas = MakeCanvas();
  auto* img = MakeImage(canvas->gameObject, "Volume", 100, 0, 200, 20);
  auto* s = img->gameObject->AddComponent<bl::Slider>();
  // The slider spans x from 100 to 300, so a press at 150 gives (150 - 100) / 200 = 0.25. The
  // press alone sets the value, and the drag goes on outside the slider, where it is clamped to 1.
  bl::Input::FeedPointerDown(0, {150, 10});
  EXPECT_FLOAT_EQ(s->Value(), 0.25f);
  bl::Input::FeedPointerMove(0, {900, 10});
  EXPECT_FLOAT_EQ(s->Value(), 1.0f);
  bl::Input::FeedPointerUp(0, {900, 10});
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsMark) {
  auto* canvas = MakeCanvas();
  auto* img = MakeImage(canvas->gameObject, "Sound", 0, 0, 50, 50);
  auto* mark = MakeImage(img->gameObject, "Check", 0, 0, 50, 50);
  // The mark covers the whole toggle; with its hit test off, the taps land on the toggle's own
  // image.
  mark->hitTest = false;
  auto* t = img->gameObject->AddComponent<bl::Toggle>();
  t->checkmark = mark;
  // Fixes the starting state without a notification, so the first tap turns it on and the second
  // off, and the mark ends up hidden.
  t->SetIsOnWithoutNotify(false);
  std::vector<bool> heard;
  t->onValueChanged.push_back([&](bool v) { heard.push_back(v); });
  Tap({10, 10});
  Tap({10, 10});
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_FALSE(mark->Enabled());
}

TEST_F(ControlsTest, InputFieldTypesEditsAndSubmits) {
  auto* canvas = MakeCanvas();
  auto* img = MakeImage(canvas->gameObject, "Name", 0, 0, 300, 50);
  auto* label = MakeRect(img->gameObject, "Label", 0, 0, 300, 50)->AddComponent<bl::Text>();
  auto* f = img->gameObject->AddComponent<bl::InputField>();
  f->textComponent = label;
  f->characterLimit = 5;
  std::vector<std::string> submitted, ended;
  f->onSubmit.push_back([&](const std::string& s) { submitted.push_back(s); });
  f->onEndEdit.push_back([&](const std::string& s) { ended.push_back(s); });

  bl::Input::FeedText("ignored");  // not focused yet
  Step();
  EXPECT_EQ(f->GetText(), "");

  Tap({10, 10});
  EXPECT_TRUE(f->Focused());
  // The last character takes two bytes in UTF-8. One Backspace has to remove both and leave "Jo",
  // not half a character.
  bl::Input::FeedText("Jo\xc3\xa9");  // "Joé"
  Step();
  bl::Input::FeedKey(bl::Key::Backspace, true);
  Step();
  bl::Input::FeedKey(bl::Key::Backspace, false);
  // "Jo" and the six new letters would make eight characters; the limit keeps the first five.
  bl::Input::FeedText("hnnyyy");  // over the limit of 5
  Step();
  EXPECT_EQ(f->GetText(), "Johnn");
  EXPECT_EQ(label->text, "Johnn|");  // the caret, while focused
  // Return ends the edit and submits, and the caret leaves the label with the focus. Both the
  // submit and the end-edit listeners hear it.
  bl::Input::FeedKey(bl::Key::Return, true);
  Step();
  EXPECT_FALSE(f->Focused());
  EXPECT_EQ(label->text, "Johnn");
  EXPECT_EQ(submitted, (std::vector<std::string>{"Johnn"}));

  // A press elsewhere ends the edit without a submit.
  Tap({10, 10});
  Tap({900, 500});
  EXPECT_FALSE(f->Focused());
  // The text is there twice, once from Return and once from the press elsewhere, although the
  // second edit changed nothing.
  EXPECT_EQ(ended, (std::vector<std::string>{"Johnn", "Johnn"}));
  EXPECT_EQ(submitted.size(), 1u);
}

// A focused field shows where typing goes: its caret blinks (on 0.6 s of each
// second, from the focus and from each key) and its frame takes the focus colour.
TEST_F(ControlsTest, FocusedInputFieldShowsACaretAndItsFrame) {
  auto* canvas = MakeCanvas();
  auto* img = MakeImage(canvas->gameObject, "Name", 0, 0, 300, 50);
  bl::Color idle = img->color;
  auto* label = MakeRect(img->gameObject, "Label", 0, 0, 300, 50)->AddComponent<bl::Text>();
  auto* f = img->gameObject->AddComponent<bl::InputField>();
  f->textComponent = label;
  f->frame = img;
  f->SetText("Ann");
  Step();
  EXPECT_EQ(label->text, "Ann");
  Tap({10, 10});
  EXPECT_EQ(label->text, "Ann|");
  EXPECT_EQ(img->color, f->focusColor);
  // 0.7 s after the focus the caret is in its dark part (0.6 to 1.0). At 1.1 s it is lit again,
  // and at 1.7 s dark, so the key that follows really has to bring it back.
  RunFor(0.7);
  EXPECT_EQ(label->text, "Ann");
  RunFor(0.4);
  EXPECT_EQ(label->text, "Ann|");
  RunFor(0.6);
  bl::Input::FeedText("a");  // a key brings the caret back at once
  Step();
  EXPECT_EQ(label->text, "Anna|");
  Tap({900, 500});
  EXPECT_EQ(label->text, "Anna");
  // The frame gets back the colour it had before the focus, not a fixed one.
  EXPECT_EQ(img->color, idle);
}

TEST_F(ControlsTest, UnknownSpriteLogsOnceAndDrawsNothing) {
  auto* canvas = MakeCanvas();
  auto* good = MakeImage(canvas->gameObject, "Flag", 0, 0, 10, 10);
  good->SetSprite("flag_1");
  auto* bad = MakeImage(canvas->gameObject, "Avatar", 0, 0, 10, 10);
  bad->SetSprite("no_such_sprite");
  bad->SetSprite("no_such_sprite");  // scripts set their pictures every frame
  EXPECT_EQ(bl::Log::Count("no_such_sprite"), 1);
  const bl::RenderFrame& f = rt->GetModule<bl::RenderSystem>()->BuildFrame();
  ASSERT_EQ(f.ui.size(), 1u);  // the canvas has no graphic, the bad image draws nothing
  EXPECT_EQ(f.ui[0].texture, bl::Textures::Find("flag_1"));
}

TEST_F(ControlsTest, DrawListFollowsTreeOrderWithGroupAlpha) {
  auto* canvas = MakeCanvas();
  auto* panel = MakeImage(canvas->gameObject, "Panel", 0, 0, 100, 100);
  panel->gameObject->AddComponent<bl::AlphaGroup>()->alpha = 0.5f;
  auto* child = MakeImage(panel->gameObject, "Child", 10, 10, 10, 10);
  child->color = {1, 0, 0, 0.5f};
  auto* text = MakeRect(canvas->gameObject, "Caption", 0, 200, 100, 20)->AddComponent<bl::Text>();
  text->text = "Level 3";
  const bl::RenderFrame& f = rt->GetModule<bl::RenderSystem>()->BuildFrame();
  ASSERT_EQ(f.ui.size(), 3u);
  // The group's alpha applies to the panel itself (1 * 0.5) and to its child (0.5 * 0.5 = 0.25).
  // The caption stands outside the group and comes last, as the later sibling.
  EXPECT_FLOAT_EQ(f.ui[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(f.ui[1].color.a, 0.25f);
  EXPECT_FLOAT_EQ(f.ui[1].corners[0].x, 10);
  EXPECT_EQ(f.ui[2].kind, bl::UiDraw::Kind::Text);
  EXPECT_EQ(f.ui[2].text, "Level 3");
}

TEST_F(ControlsTest, UiLayerObjectsCountAsUi) {
  auto* canvas = MakeCanvas();
  EXPECT_TRUE(bl::IsUiObject(canvas->gameObject));
  EXPECT_FALSE(bl::IsUiObject(bl::GameObject::Create("Car")));
  // A null object is a valid question and gets the answer no.
  EXPECT_FALSE(bl::IsUiObject(nullptr));
}

}  // namespace
