// The menus show the state they stand for: the settings' pictures and lit
// buttons, the profile card, finished levels on the list tiles.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "tests/game/app/app_fixture.h"

namespace bltest {
namespace {

class MenuStateTest : public GameTest {
 protected:
  void OpenMain() {
    Store().SetInt("prof", 33);
    Start("Main");
    Step();
  }
  bool Shown(const std::string& path) { return Active("Canvas/" + path); }
  std::string SpriteOf(const std::string& path) {
    bl::GameObject* o = bl::GameObject::FindAny("Canvas/" + path);
    return o ? o->GetComponent<bl::Image>()->Sprite() : "(missing)";
  }
};

TEST_F(MenuStateTest, SettingsPicturesAndButtonsFollowWhatIsSet) {
  OpenMain();
  ASSERT_TRUE(Click("Setting_panel"));
  const std::string p5 = "Panels_5/";
  struct Row {
    const char* press;
    bool soundOn, musicOn;
    const char* scheme;  // the lit one of Steering, Tilt, Buttons
  };
  const Row rows[] = {{nullptr, true, true, "Buttons"},
                      {"Sounds_OFF", false, true, "Buttons"},
                      {"BG_Music_OFF", false, false, "Buttons"},
                      {"Steering", false, false, "Steering"},
                      {"Sounds_ONN", true, false, "Steering"},
                      {"Tilt", true, false, "Tilt"},
                      {"BG_Music_ONN", true, true, "Tilt"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.press ? r.press : "as opened");
    if (r.press) {
      ASSERT_TRUE(Click(r.press));
    }
    EXPECT_EQ(Shown(p5 + "Sound_State/Off"), !r.soundOn);
    EXPECT_EQ(Shown(p5 + "Music_State/Off"), !r.musicOn);
    EXPECT_EQ(Shown(p5 + "Sounds_ONN/Tick"), r.soundOn);
    EXPECT_EQ(Shown(p5 + "Sounds_OFF/Tick"), !r.soundOn);
    EXPECT_EQ(Shown(p5 + "BG_Music_ONN/Tick"), r.musicOn);
    EXPECT_EQ(Shown(p5 + "BG_Music_OFF/Tick"), !r.musicOn);
    for (const char* scheme : {"Steering", "Tilt", "Buttons"})
      EXPECT_EQ(Shown(p5 + scheme + "/Tick"), std::string(scheme) == r.scheme) << scheme;
  }
}

// The card shows the stored profile (a stored index with no picture shows
// picture 0, with no error), and its button reopens the editor, from which
// saving comes back.
TEST_F(MenuStateTest, TheProfileCardShowsTheProfileAndReopensTheEditor) {
  Store().SetInt("Avatar", 3);
  Store().SetInt("Frame", 2);
  Store().SetInt("Falg", 99);
  Store().SetString("Name_Farst", "Sam");
  OpenMain();
  const std::string card = "Panels_0/Profile_Card/";
  EXPECT_EQ(SpriteOf(card + "Avatar"), "avatar_3");
  EXPECT_EQ(SpriteOf(card + "Frame"), "frame_2");
  EXPECT_EQ(SpriteOf(card + "Flag"), "flag_0");
  EXPECT_EQ(bl::GameObject::FindAny("Canvas/" + card + "Name")->GetComponent<bl::Text>()->text, "Officer Sam");
  EXPECT_EQ(bl::Log::Count("error"), 0);

  ASSERT_TRUE(Click("Profile_Edit"));
  EXPECT_FALSE(Shown("Panels_0"));
  ASSERT_TRUE(Shown("Panels_7"));
  // The editor's preview wears the chosen frame, and follows a new choice.
  EXPECT_EQ(SpriteOf("Panels_7/Preview/Preview_Frame"), "frame_2");
  ASSERT_TRUE(Click("Slect_Btns_2"));
  ASSERT_TRUE(Click("Frame_Btns_1"));
  EXPECT_EQ(SpriteOf("Panels_7/Preview/Preview_Frame"), "frame_1");
  ASSERT_TRUE(Click("Profile_Save"));
  RunFor(5.1);
  EXPECT_TRUE(Shown("Panels_0"));
  EXPECT_FALSE(Shown("Panels_7"));
  EXPECT_EQ(SpriteOf(card + "Frame"), "frame_1");
}

// A tile is ticked once its own level has been finished, in either list.
TEST_F(MenuStateTest, FinishedLevelsAreTickedOnTheirTiles) {
  Store().SetInt("UnlockLevel_1", 1);
  Store().SetInt("UnlockLevel_PC3", 1);
  OpenMain();
  for (const char* list : {"Canvas/Panels_1", "Canvas/Panels_6"}) bl::GameObject::FindAny(list)->SetActive(true);
  Step();
  for (const auto& [list, finished] : {std::pair{"Panels_1/LevelPanel", 1}, std::pair{"Panels_6/LevelPanel_PC", 3}})
    for (int level = 0; level < 5; ++level)
      EXPECT_EQ(bl::GameObject::FindAny(std::string("Canvas/") + list + "/LevelSelect_" + std::to_string(level) +
                                        "/Finished")
                    ->ActiveSelf(),
                level == finished)
          << list << " " << level;
}

}  // namespace
}  // namespace bltest
