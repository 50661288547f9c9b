// The in-game loading panel: bar, label and the label's ride along the bar
// over one second of game time, from replay or go-home on.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui.h"
#include "game/framework/framework.h"
#include "game/shooter/ui/downloading.h"
#include "tests/game/shooter/shooter_fixture.h"

namespace {

using Korvel::Events;

// Builds a loading panel by hand, starts it with each of its two events and compares bar, label
// and label holder as frames pass. All three are expected to follow one progress value that grows
// with game time. The panel has to be hidden between the two rounds, so that the second also
// starts from 0.
class LoadingPanelTest : public bltest::ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    bl::Canvas* canvas = MakeCanvas();
    bl::GameObject* panel = MakeRect(canvas->gameObject, "Downloading", 0, 0, 1280, 720);
    loading = panel->AddComponent<Brassfire::UI::Downloading>();
    loading->foreground = MakeImage(panel, "Bar", 365, 340, 550, 28);
    bl::GameObject* holder = MakeRect(panel, "Progress", 365, 380, 120, 40);
    loading->progressTextHolder = holder->AddComponent<Korvel::Core::Base>();
    label = holder->AddComponent<bl::Text>();
    loading->progressText = holder->AddComponent<Korvel::UI::BaseText>();
    canvas->gameObject->AddComponent<Korvel::UI::CanvasManager>();
    Step();
  }
  Brassfire::UI::Downloading* loading = nullptr;
  bl::Text* label = nullptr;
};

TEST_F(LoadingPanelTest, FillsLabelsAndSlidesOverOneSecond) {
  for (Korvel::Event<>* request : {&Events::GameReplay, &Events::GameLoadHomeScene}) {
    SCOPED_TRACE(request->name);
    loading->InstantHide();
    Step();
    request->Call();
    EXPECT_TRUE(loading->gameObject->ActiveSelf());
    EXPECT_EQ(label->text, "0%");
    EXPECT_FLOAT_EQ(loading->foreground->FillAmount(), 0);
    // Frames add up from row to row: 15, 30 and 57 frames at sixty a second give 0.25, 0.5 and
    // 0.95.
    const struct {
      int frames;
      float t;
    } rows[] = {{15, 0.25f}, {15, 0.5f}, {27, 0.95f}};
    for (const auto& r : rows) {
      Step(r.frames);
      float fill = loading->foreground->FillAmount();
      EXPECT_NEAR(fill, r.t, 1e-4f);
      // The expected text comes from the measured fill, because the cast drops the fraction: a
      // fill of 0.9499 reads 94%, not 95%.
      EXPECT_EQ(label->text, std::to_string(static_cast<int>(fill * 100)) + "%");
      // The bar is 550 wide, so half way puts the holder at 275.
      EXPECT_NEAR(loading->progressTextHolder->GetPosition().x, r.t * 550, 0.05f);
    }
    // Past one second it stands at its last value below 100 % and stays up.
    Step(60);
    EXPECT_LT(loading->foreground->FillAmount(), 1);
    EXPECT_NE(label->text, "100%");
    EXPECT_TRUE(loading->gameObject->ActiveSelf());
  }
}

}  // namespace
