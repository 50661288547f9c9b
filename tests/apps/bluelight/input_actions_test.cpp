#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/bluelight/runner.h"
#include "apps/bluelight/script.h"
#include "tests/support/ui_fixture.h"

namespace {

struct ClickCase {
  const char* name;
  void (*setup)(bl::GameObject* button, bl::Canvas* canvas);
  bool reacts;
  const char* logged;  // part of the warning, "" when none
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ScriptClickTest : public bltest::UiTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ScriptClickTest, ClickGoesThroughThePointerSystem) {
  const ClickCase& c = GetParam();
  auto* canvas = MakeCanvas("PP");
  auto* img = MakeImage(canvas->gameObject, "Accepted", 500, 300, 200, 80);
  MakeRect(img->gameObject, "Label", 0, 0, 200, 80)->AddComponent<bl::Text>()->text = "Accept";
  int clicks = 0;
  img->gameObject->AddComponent<bl::Button>()->AddClick([&] { ++clicks; });
  if (c.setup) c.setup(img->gameObject, canvas);

  app::ScriptAction a;
  a.action = "click";
  a.target = "Accepted";
  a.line = 7;
  app::ApplyInputAction(a);
  EXPECT_EQ(clicks, c.reacts ? 1 : 0) << c.name;
  EXPECT_TRUE(TraceHas("\"ev\":\"click\"")) << c.name;
  EXPECT_TRUE(TraceHas(c.reacts ? "\"reacted\":true" : "\"reacted\":false")) << c.name;
  if (*c.logged) {
    EXPECT_TRUE(bl::Log::Contains(std::string("Script line 7: click Accepted: ") + c.logged)) << c.name;
  } else {
    EXPECT_TRUE(bl::Log::Lines().empty()) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptClickTest,
    ::testing::Values(
        ClickCase{"visible", nullptr, true, ""},
        ClickCase{"hidden", [](bl::GameObject* b, bl::Canvas*) { b->SetActive(false); }, false, "it is hidden"},
        ClickCase{"hidden panel", [](bl::GameObject*, bl::Canvas* c) { c->gameObject->SetActive(false); }, false,
                  "it is hidden"},
        ClickCase{"not interactable",
                  [](bl::GameObject* b, bl::Canvas*) { b->GetComponent<bl::Button>()->interactable = false; }, false,
                  "it is not interactable"},
        ClickCase{"group not interactable",
                  [](bl::GameObject*, bl::Canvas* c) { c->gameObject->AddComponent<bl::AlphaGroup>()->interactable = false; },
                  false, "it is not interactable"},
        ClickCase{"hit-test off", [](bl::GameObject* b, bl::Canvas*) { b->GetComponent<bl::Image>()->hitTest = false; },
                  false, "it takes no pointers at its centre (hit-test flag off)"},
        ClickCase{"canvas disabled", [](bl::GameObject*, bl::Canvas* c) { c->SetEnabled(false); }, false,
                  "its canvas is disabled"},
        ClickCase{"covered",
                  [](bl::GameObject*, bl::Canvas* c) {
                    auto* o = bl::GameObject::Create("Popup", c->gameObject);
                    auto* r = o->AddComponent<bl::UiRect>();
                    r->SetAnchors({0, 0}, {1, 1});
                    r->SetSizeDelta({0, 0});
                    o->AddComponent<bl::Image>();
                  },
                  false, "it is covered by PP/Popup"}),
    [](const ::testing::TestParamInfo<ClickCase>& i) { return "Case" + std::to_string(i.index); });

class ScriptInputTest : public bltest::UiTest {};

TEST_F(ScriptInputTest, UnknownTargetIsAnError) {
  app::ScriptAction a;
  a.action = "click";
  a.target = "Nope";
  a.line = 3;
  app::ApplyInputAction(a);
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "Script line 3: click Nope: no object is named \"Nope\""));
}

TEST_F(ScriptInputTest, KeyAndPointerActionsFeedTheInputLayer) {
  auto act = [](const char* d, const char* key, float x = 0, float y = 0) {
    app::ScriptAction a;
    a.action = d;
    a.key = key;
    a.x = x;
    a.y = y;
    a.pointerId = 2;
    app::ApplyInputAction(a);
  };
  act("key_down", "W");
  act("key_down", "Mouse 1");
  act("pointer_down", "", 10, 20);
  act("drag", "", 30, 20);
  Step();
  EXPECT_TRUE(bl::Input::GetKeyDown(bl::Key::W));
  EXPECT_TRUE(bl::Input::GetMouseButtonDown(1));
  ASSERT_EQ(bl::Input::TouchCount(), 1);
  EXPECT_EQ(bl::Input::Touches()[0].position, (bl::Vector2{30, 20}));
  act("key_up", "W");
  act("pointer_up", "", 30, 20);
  Step();
  EXPECT_TRUE(bl::Input::GetKeyUp(bl::Key::W));
  EXPECT_EQ(bl::Input::Touches()[0].phase, bl::TouchPhase::Ended);
  app::ScriptAction tilt;
  tilt.action = "tilt";
  tilt.x = 0.4f;
  tilt.z = -0.9f;
  app::ApplyInputAction(tilt);
  Step();
  EXPECT_EQ(bl::Input::Tilt(), (bl::Vector3{0.4f, 0, -0.9f}));
}

TEST_F(ScriptInputTest, UnknownKeyFailsTheScriptWithItsLine) {
  std::vector<app::ScriptAction> out;
  std::string error;
  std::string text =
      "{\"at\": 1, \"do\": \"key_down\", \"key\": \"Left Shift\"}\n"
      "{\"at\": 2, \"do\": \"key_down\", \"key\": \"Mouse 0\"}\n"
      "{\"at\": 3, \"do\": \"key_down\", \"key\": \"Shfit\"}\n";
  EXPECT_FALSE(app::ParseScript(text, "run.jsonl", app::KnownKeyName(), out, error));
  EXPECT_NE(error.find("run.jsonl:3"), std::string::npos) << error;
  EXPECT_NE(error.find("Shfit"), std::string::npos) << error;
}

}  // namespace
