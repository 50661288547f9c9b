// What the player reads on every screen of the menus, a chase level and a
// parking level: texts laid out as the window draws them never overlap one
// another, and stay clear of the banner placements (the top corners always,
// the bottom-left rectangle while a panel that shows it is up), and no
// button or picture hides part of one, on a full 1280x720 window and on a
// small one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gl/font.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/framework/framework.h"
#include "game/parking/parking.h"
#include "tests/game/chase/chase_fixture.h"

namespace bltest {
namespace {

struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o, float slack = 1) const {
    return x0 + slack < o.x1 && o.x0 + slack < x1 && y0 + slack < o.y1 && o.y0 + slack < y1;
  }
  bool Contains(const Box& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
};

struct Shown {
  std::string text;
  Box glyphs;
  bool partlyCovered = false;  // an opaque image drawn after it hides some of it
};

class LayoutTest : public ChaseTest {
 protected:
  void SetUp() override {
    ChaseTest::SetUp();
    std::string error;
    if (!font.Load(bl::gl::Font::kDefaultPath, error)) font.UseFallback();
  }
  void TearDown() override {
    bl::Screen::SetSize(bl::Screen::kDefaultWidth, bl::Screen::kDefaultHeight);
    ChaseTest::TearDown();
  }

  // The banners' places on a screen of this size (density 1, as the stand-in).
  static std::vector<Box> Banners(float w, float h, bool rectangle) {
    std::vector<Box> b = {{0, h - 50, 320, h}, {w - 320, h - 50, w, h}};
    if (rectangle) b.push_back({0, 0, 300, 250});
    return b;
  }

  // The texts a player can read now: laid out as the window lays them out,
  // less those under an opaque image drawn after them.
  std::vector<Shown> Readable() {
    bl::RenderFrame frame;
    bl::Runtime::Get<bl::UiSystem>()->CollectDraws(frame);
    std::vector<Shown> out;
    std::vector<bl::gl::GlyphQuad> quads;
    for (size_t i = 0; i < frame.ui.size(); ++i) {
      const bl::UiDraw& d = frame.ui[i];
      if (!d.screenSpace || d.kind != bl::UiDraw::Kind::Text || d.text.empty() || d.color.a < 0.05f) continue;
      float w = d.corners[3].x - d.corners[0].x, h = d.corners[1].y - d.corners[0].y;
      bl::gl::TextStyle style;
      style.size = d.fontSize * (d.size.x > 0 ? w / d.size.x : 1);
      style.alignX = static_cast<bl::gl::TextAlignX>(d.alignment % 3);
      style.alignY = static_cast<bl::gl::TextAlignY>(d.alignment / 3);
      style.shrinkToFit = true;
      bl::gl::LayoutText(font, d.text, {d.corners[0].x, d.corners[0].y, w, h}, style, quads);
      if (quads.empty()) continue;
      Box g{1e9f, 1e9f, -1e9f, -1e9f};
      for (const auto& q : quads) {
        g.x0 = std::min(g.x0, q.screen.x);
        g.y0 = std::min(g.y0, q.screen.y);
        g.x1 = std::max(g.x1, q.screen.x + q.screen.width);
        g.y1 = std::max(g.y1, q.screen.y + q.screen.height);
      }
      bool covered = false, partly = false;
      for (size_t k = i + 1; k < frame.ui.size() && !covered; ++k) {
        const bl::UiDraw& c = frame.ui[k];
        if (!c.screenSpace || c.kind != bl::UiDraw::Kind::Image || c.color.a < 0.9f) continue;
        Box cb{c.corners[0].x, c.corners[0].y, c.corners[2].x, c.corners[2].y};
        covered = cb.Contains(g);
        partly = partly || cb.Overlaps(g);
      }
      if (!covered) out.push_back({std::string(d.text), g, partly});
    }
    return out;
  }

  // Checks the screen as it is now, on both window sizes.
  void Check(const std::string& screen, bool rectangle = false) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 576}}) {
      SCOPED_TRACE(screen + " at " + std::to_string(w) + "x" + std::to_string(h));
      bl::Screen::SetSize(w, h);
      Step();
      std::vector<Box> banners = Banners(static_cast<float>(w), static_cast<float>(h), rectangle);
      std::vector<Shown> texts = Readable();
      for (size_t i = 0; i < texts.size(); ++i) {
        // The banners' own captions sit inside them.
        bool ad = false;
        for (const Box& b : banners) ad = ad || b.Contains(texts[i].glyphs);
        if (ad) continue;
        for (const Box& b : banners)
          EXPECT_FALSE(texts[i].glyphs.Overlaps(b)) << "\"" << texts[i].text << "\" is under a banner";
        EXPECT_FALSE(texts[i].partlyCovered) << "\"" << texts[i].text << "\" is partly hidden by an image";
        for (size_t k = i + 1; k < texts.size(); ++k)
          EXPECT_FALSE(texts[i].glyphs.Overlaps(texts[k].glyphs))
              << "\"" << texts[i].text << "\" overlaps \"" << texts[k].text << "\"";
      }
    }
    bl::Screen::SetSize(bl::Screen::kDefaultWidth, bl::Screen::kDefaultHeight);
    Step();
  }

  bl::gl::Font font;
};

TEST_F(LayoutTest, MenuScreens) {
  Start("Main");
  Step();
  Check("profile editor");
  ASSERT_TRUE(Click("First_Name"));
  Check("profile editor, typing");
  ASSERT_TRUE(Click("Profile_Save"));
  RunFor(5.5);
  Check("main menu");
  ASSERT_TRUE(Click("Setting_panel"));
  Check("settings", true);
  ASSERT_TRUE(Click("Setting_Save"));
  ASSERT_TRUE(Click("Exit_panel"));
  Check("exit", true);
  ASSERT_TRUE(Click("Exit_NO"));
  ASSERT_TRUE(Click("Play"));
  RunFor(6.5);
  Check("modes");
  ASSERT_TRUE(Click("M1_"));
  RunFor(6.5);
  Check("chase list");
  ASSERT_TRUE(Click("Levels_Back"));
  ASSERT_TRUE(Click("M2_"));
  RunFor(6.5);
  Check("parking list");
  // Every entry open: the marks go, the captions stay.
  for (int i = 0; i < 5; ++i) Store().SetInt("UnlockLevel_" + std::to_string(i), 1);
  Start("Main");
  Step();
  ASSERT_TRUE(Click("Play"));
  RunFor(6.5);
  ASSERT_TRUE(Click("M1_"));
  RunFor(6.5);
  Check("chase list, all open");
}

TEST_F(LayoutTest, ChaseScreens) {
  StartLevel(0);
  RunFor(5);
  Check("intro");
  ASSERT_TRUE(Click("btn_Skip_0"));
  RunFor(5.5);  // past the rewarded ad
  Check("on foot");
  Arrive();
  RunFor(6);
  ASSERT_TRUE(Click("EngStartUP_Data"));
  for (const char* scheme : {"touch", "tilt", "wheel"}) {
    ASSERT_TRUE(Click("Control_Changer"));
    Check(std::string("driving, ") + scheme);
  }
  ASSERT_TRUE(Click("Police_Siren_OFF"));
  Check("driving, siren off");
  ASSERT_TRUE(Click("Canvs_car/UI_Game/Game_Pause"));
  RunFor(6.5);
  Check("pause", true);
  ASSERT_TRUE(Click("Resume"));
  Gm()->Complete_Game();
  RunFor(6.5);
  Check("completed", true);
  StartLevel(1);
  Step();
  Gm()->fail_Game();
  RunFor(6.5);
  Check("failed", true);
}

TEST_F(LayoutTest, ParkingScreens) {
  Start("Game_Play_P_Parking");
  RunFor(1);
  for (const char* scheme : {"Touch", "tilt", "Steering"}) {
    ASSERT_TRUE(Click(scheme));
    Check(std::string("driving, ") + scheme);
  }
  ASSERT_TRUE(Click("Puase_Game"));
  RunFor(6.5);
  Check("pause", true);
  ASSERT_TRUE(Click("Resumme"));
  bl::GameObject::FindAny("GamePlay_PC")->GetComponent<GamePlay_PC>()->Complete();
  RunFor(6.5);
  Check("parked", true);
}

TEST_F(LayoutTest, ShooterScreens) {
  Korvel::ResetStatics();
  Start("Shooter_Menu");
  RunFor(0.7);
  Check("shooter menu");
  ASSERT_TRUE(Click("Canvas/Menu/Settings"));
  Check("shooter settings");
  ASSERT_TRUE(Click("Canvas/Settings/Back"));
  RunFor(0.7);
  ASSERT_TRUE(Click("Canvas/Menu/Play"));
  Check("weapon preview");
  ASSERT_TRUE(Click("Canvas/WeaponChoose/Play"));
  for (int i = 0; i < 2; ++i) {
    Check("location " + std::to_string(i));
    ASSERT_TRUE(Click("Canvas/LocationChoose/Next"));
  }
  ASSERT_TRUE(Click("Canvas/LocationChoose/Play"));
  Check("shooter loading");
  Start("Range_2");
  RunFor(0.5);
  Korvel::Events::GamePauseRequested.Call();
  Check("range pause");
  Korvel::Events::GameResumeRequested.Call();
  Korvel::Events::PlayerDied.Call();
  Check("range finished");
  ASSERT_TRUE(Click("Shooter_Panels/Finish/Replay"));
  Check("range loading");
  Korvel::ResetStatics();
}

}  // namespace
}  // namespace bltest
