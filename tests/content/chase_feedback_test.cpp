// What the chase tells the player at each step: the transition overlay says
// what it covers, and the completion panel what was earned.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui.h"
#include "tests/game/chase/chase_fixture.h"

namespace bltest {
namespace {

std::string Said(bl::GameObject* o) { return o ? o->GetComponent<bl::Text>()->text : "(missing)"; }

TEST_F(ChaseTest, TheTransitionOverlaySaysWhatItCovers) {
  struct Row {
    int level;
    const char* step;
  };
  auto overlay = [&] { return Said(Obj("Canvas/Panels_2/Text")); };
  // Level 3's intro ends under the overlay.
  StartLevel(3);
  RunFor(73.5);
  ASSERT_TRUE(Active("Panels_2"));
  EXPECT_EQ(overlay(), "Get to your car!");
  // The officer reaches the car, then the catch.
  StartLevel(0);
  RunFor(5);
  ASSERT_TRUE(Click("btn_Skip_0"));
  Arrive();
  RunFor(0.2);
  ASSERT_TRUE(Active("Panels_2"));
  EXPECT_EQ(overlay(), "Getting in...");
  RunFor(6);
  ASSERT_TRUE(Click("EngStartUP_Data"));
  Touch<enemy_Chase_Scritp>("Eneny_Cars_0");
  Step();
  ASSERT_TRUE(Active("Panels_2"));
  EXPECT_EQ(overlay(), "Suspect stopped!");
}

TEST_F(ChaseTest, TheCompletionPanelNamesWhatWasEarned) {
  StartLevel(2);
  Step();
  Gm()->Complete_Game();
  RunFor(6.5);
  ASSERT_TRUE(Active("Panels_1"));
  const std::pair<const char*, const char*> rewards[] = {{"+1000 Cash", "coin_cash"}, {"+300 Stars", "coin_star"}};
  for (int i = 0; i < 2; ++i) {
    std::string row = "Canvas/Panels_1/Reward_" + std::to_string(i);
    EXPECT_EQ(Said(Obj(row + "/Text")), rewards[i].first);
    EXPECT_EQ(Obj(row + "/Icon")->GetComponent<bl::Image>()->Sprite(), rewards[i].second);
  }
}

}  // namespace
}  // namespace bltest
