/*
 * Drives the framework's buttons and text component with simulated pointer input on a canvas. A
 * button has its own image, which receives the pointer, and a child image as press target; the
 * variants respond to a press by scale, colour or sprite. Tests press or tap at the button's
 * centre, let time pass for the animation and then read the images.
 */
#include <gtest/gtest.h>

#include "engine/tween/tween.h"
#include "game/framework/base_text.h"
#include "game/framework/button_color.h"
#include "game/framework/button_image.h"
#include "game/framework/button_scale.h"
#include "game/framework/custom_extensions.h"
#include "game/framework/framework.h"
#include "tests/support/ui_fixture.h"

namespace {

using Korvel::UI::BaseButton;
using Korvel::UI::BaseText;
using Korvel::UI::ButtonColor;
using Korvel::UI::ButtonImage;
using Korvel::UI::ButtonScale;

class ButtonTest : public bltest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Press and show animations are tweens, so the module has to be there before a button is made.
    rt->AddModule<bl::Tweens>();
    // Framework statics outlive a single runtime, so they are reset both before and after each
    // test.
    Korvel::ResetStatics();
    canvas = MakeCanvas();
  }
  void TearDown() override {
    UiTest::TearDown();
    Korvel::ResetStatics();
  }
  // A 100x50 button at (100, 100) with a child image as its press target.
  template <class B>
  B* MakeButton(const std::function<void(B&)>& editor = nullptr) {
    // Within the batch the target and the editor's values are in place before the component
    // starts; the colour and image variants take their normal look from those values.
    rt->BeginBatch();
    bl::Image* own = MakeImage(canvas->gameObject, "Play", 100, 100, 100, 50);
    bl::Image* target = MakeImage(own->gameObject, "Face", 0, 0, 100, 50);
    auto* b = own->gameObject->AddComponent<B>();
    b->target = target;
    if (editor) editor(*b);
    rt->EndBatch();
    return b;
  }
  bl::Canvas* canvas = nullptr;
  // Middle of the button: 100 + 100 / 2 = 150 and 100 + 50 / 2 = 125.
  const bl::Vector2 centre{150, 125};
};

TEST_F(ButtonTest, ClickRunsTheActionsAndOnlyTheOwnImageTakesPointers) {
  int clicks = 0;
  auto* b = MakeButton<ButtonScale>([&](ButtonScale& s) {
    s.onClick.push_back([&] { ++clicks; });
    // Adding 10 here and 1 above makes 11 the proof that both actions ran exactly once.
    s.onClick.push_back([&] { clicks += 10; });
  });
  EXPECT_TRUE(b->image->hitTest);
  EXPECT_FALSE(b->target->hitTest);
  Tap(centre);
  Step();
  EXPECT_EQ(clicks, 11);

  b->SetIsInteractable(false);
  EXPECT_FALSE(b->IsInteractable());
  Tap(centre);
  Step();
  EXPECT_EQ(clicks, 11);
}

TEST_F(ButtonTest, ScalePressAndRelease) {
  auto* b = MakeButton<ButtonScale>();
  bl::Input::FeedPointerDown(0, centre);
  RunFor(0.3);
  EXPECT_NEAR(b->target->transform->LocalScale().x, 0.8f, 1e-4);
  bl::Input::FeedPointerUp(0, centre);
  RunFor(0.3);
  EXPECT_NEAR(b->target->transform->LocalScale().x, 1.0f, 1e-4);
}

TEST_F(ButtonTest, ColourPressTintsAndReleaseRestoresEvenWhilePaused) {
  // The editor callback colours the button's own image, which the button then takes as its normal
  // colour. The tint is read from that image too, not from the target.
  auto* b = MakeButton<ButtonColor>([](ButtonColor& c) { c.GetComponent<bl::Image>()->color = {0.5f, 0.6f, 0.7f, 1}; });
  EXPECT_EQ(b->normalColor, bl::Color(0.5f, 0.6f, 0.7f, 1));
  bl::Time::SetTimeScale(0);  // UI sequences run in real time
  bl::Input::FeedPointerDown(0, centre);
  RunFor(0.4);
  EXPECT_EQ(b->image->color, b->pressedColor);
  bl::Input::FeedPointerUp(0, centre);
  RunFor(0.4);
  EXPECT_EQ(b->image->color, b->normalColor);
}

TEST_F(ButtonTest, ImagePressSwapsTheTargetSprite) {
  auto* b = MakeButton<ButtonImage>([](ButtonImage& i) {
    i.normalImage = "white";
    i.pressedImage = "gray";
  });
  EXPECT_EQ(b->target->Sprite(), "white");
  bl::Input::FeedPointerDown(0, centre);
  Step();
  EXPECT_EQ(b->target->Sprite(), "gray");
  bl::Input::FeedPointerUp(0, centre);
  Step();
  EXPECT_EQ(b->target->Sprite(), "white");
}

TEST_F(ButtonTest, ShowAnimationsHoldTheButtonUntilTheyEnd) {
  auto* b = MakeButton<ButtonScale>();
  // The two times add up to 0.3 s, so the button is still held after 0.2 s and free after 0.4 s.
  // The target turns transparent at once, before the wait.
  b->AnimateFadeShow(0.1f, 0.2f);
  EXPECT_FLOAT_EQ(b->target->color.a, 0.0f);
  EXPECT_FALSE(b->IsInteractable());
  RunFor(0.2);
  EXPECT_FALSE(b->IsInteractable());
  RunFor(0.2);
  EXPECT_TRUE(b->IsInteractable());
  EXPECT_FLOAT_EQ(b->target->color.a, 1.0f);

  b->AnimateScaleShow(0, 0.2f);
  EXPECT_FLOAT_EQ(b->target->transform->LocalScale().x, 0.0f);
  RunFor(0.3);
  EXPECT_TRUE(b->IsInteractable());
  EXPECT_NEAR(b->target->transform->LocalScale().x, 1.0f, 1e-4);
}

TEST_F(ButtonTest, TextSetAndTweens) {
  bl::GameObject* o = MakeRect(canvas->gameObject, "Count", 0, 0, 100, 30);
  auto* label = o->AddComponent<bl::Text>();
  auto* t = o->AddComponent<BaseText>();
  ASSERT_EQ(t->GetTextComponent(), label);
  t->SetText(42);
  EXPECT_EQ(label->text, "42");

  t->TweenText("Wave 3", 0.6f);  // six characters, one per 0.1 s
  // Three steps of 0.1 s have passed; the extra 0.01 keeps the check off the edge between two
  // characters.
  RunFor(0.31);
  EXPECT_EQ(label->text, "Wav");
  RunFor(0.4);
  EXPECT_EQ(label->text, "Wave 3");

  // Three characters but five bytes in UTF-8: after 0.11 s one character is due, and a cut after
  // one byte would split it.
  t->TweenText("Ünï", 0.3f);  // never cuts a character in half
  RunFor(0.11);
  EXPECT_EQ(label->text, "Ü");

  t->TweenFade(0.0f, 0.2f);
  RunFor(0.3);
  EXPECT_FLOAT_EQ(label->color.a, 0.0f);
  Brassfire::CustomExtensions::SetFade(*label, 0.5f);
  EXPECT_EQ(label->color, bl::Color(1, 1, 1, 0.5f));
}

}  // namespace
