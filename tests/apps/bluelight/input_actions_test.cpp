/*
 * Tests scripted input from both ends: ParseScript accepting or refusing script lines, and
 * ApplyInputAction turning actions into clicks, keys, touches, mouse and tilt. The click cases
 * share one scene, which each case alters before the same click. The other tests apply actions,
 * call Step to run frames and then read bl::Input. Parsed links the two ends by making an action
 * out of one JSON line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/bluelight/runner.h"
#include "apps/bluelight/script.h"
#include "tests/support/ui_fixture.h"

namespace {

// One way of altering the scene and what must follow from it. setup may be null, and it is a plain
// function pointer, so the lambdas in the table cannot capture anything.
struct ClickCase {
  const char* name;
  void (*setup)(bl::GameObject* button, bl::Canvas* canvas);
  bool reacts;
  const char* logged;  // part of the warning, "" when none
};

// GoogleTest finds this through the namespace of ClickCase and prints the name instead of the
// struct's raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ScriptClickTest : public bltest::UiTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ScriptClickTest, ClickGoesThroughThePointerSystem) {
  const ClickCase& c = GetParam();
  auto* canvas = MakeCanvas("PP");
  auto* img = MakeImage(canvas->gameObject, "Accepted", 500, 300, 200, 80);
  // The label is as large as the button, so the visible case also shows that text on top does not
  // stop a click.
  MakeRect(img->gameObject, "Label", 0, 0, 200, 80)->AddComponent<bl::Text>()->text = "Accept";
  int clicks = 0;
  img->gameObject->AddComponent<bl::Button>()->AddClick([&] { ++clicks; });
  // Runs after the Button is added, because some cases look it up to change it.
  if (c.setup) c.setup(img->gameObject, canvas);

  app::ScriptAction a;
  a.action = "click";
  a.target = "Accepted";
  a.line = 7;
  app::ApplyInputAction(a);
  // Exactly one click is wanted, so a press counted twice fails as well.
  EXPECT_EQ(clicks, c.reacts ? 1 : 0) << c.name;
  EXPECT_TRUE(TraceHas("\"ev\":\"click\"")) << c.name;
  EXPECT_TRUE(TraceHas(c.reacts ? "\"reacted\":true" : "\"reacted\":false")) << c.name;
  // An empty string means that the click must leave no log line at all.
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
                    // Created after the button under the same canvas, the popup lies over it, and
                    // its path PP/Popup is what the warning has to name.
                    auto* o = bl::GameObject::Create("Popup", c->gameObject);
                    auto* r = o->AddComponent<bl::UiRect>();
                    // Anchors from corner to corner with no extra size stretch the popup over the
                    // whole canvas, and so over the button's centre.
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
  // Asks for the Error level, whereas the click cases above match the text alone.
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "Script line 3: click Nope: no object is named \"Nope\""));
}

TEST_F(ScriptInputTest, KeyAndPointerActionsFeedTheInputLayer) {
  auto act = [](const char* d, const char* key, float x = 0, float y = 0) {
    app::ScriptAction a;
    a.action = d;
    a.key = key;
    a.x = x;
    a.y = y;
    // The same id goes with each action, so the press, the drag and the release belong to one
    // touch.
    a.pointerId = 2;
    app::ApplyInputAction(a);
  };
  act("key_down", "W");
  // A mouse button can be given as a key name too; it arrives as button 1.
  act("key_down", "Mouse 1");
  act("pointer_down", "", 10, 20);
  act("drag", "", 30, 20);
  // Press and drag are both applied before this frame, so it must show a single touch, already at
  // the dragged spot (30, 20).
  Step();
  EXPECT_TRUE(bl::Input::GetKeyDown(bl::Key::W));
  EXPECT_TRUE(bl::Input::GetMouseButtonDown(1));
  ASSERT_EQ(bl::Input::TouchCount(), 1);
  EXPECT_EQ(bl::Input::Touches()[0].position, (bl::Vector2{30, 20}));
  act("key_up", "W");
  act("pointer_up", "", 30, 20);
  Step();
  EXPECT_TRUE(bl::Input::GetKeyUp(bl::Key::W));
  // A released touch is still listed in the frame in which it ends.
  EXPECT_EQ(bl::Input::Touches()[0].phase, bl::TouchPhase::Ended);
  app::ScriptAction tilt;
  tilt.action = "tilt";
  tilt.x = 0.4f;
  tilt.z = -0.9f;
  app::ApplyInputAction(tilt);
  Step();
  // y was never set on the action and must arrive as 0.
  EXPECT_EQ(bl::Input::Tilt(), (bl::Vector3{0.4f, 0, -0.9f}));
}

app::ScriptAction Parsed(const std::string& line) {
  std::vector<app::ScriptAction> out;
  std::string error;
  EXPECT_TRUE(app::ParseScript(line, "run.jsonl", app::KnownKeyName(), out, error)) << error;
  // A failed expectation does not stop the test, so an empty result gives a blank action instead
  // of reading past the end.
  return out.empty() ? app::ScriptAction{} : out[0];
}

// A motion feeds its share each frame, adding up to exactly the script's
// total; a position move glides the cursor and ends on the spot.
TEST_F(ScriptInputTest, MouseMovesSpreadOverTheirDuration) {
  app::ApplyInputAction(Parsed(R"({"at": 0, "do": "mouse_move", "x": 100, "y": 300})"));
  Step();
  EXPECT_EQ(bl::Input::MousePosition(), (bl::Vector2{100, 300})) << "no \"over\": at once";

  // At 60 frames a second, 60 over 0.5 s is 2 a frame for 30 frames, and 6 over 0.1 s is 1 a frame
  // for 6 frames. Hence the 3 expected while both run, and 66 in total.
  app::ApplyInputAction(Parsed(R"({"at": 0, "do": "mouse_move", "dx": 60, "dy": -30, "over": 0.5})"));
  app::ApplyInputAction(Parsed(R"({"at": 0, "do": "mouse_move", "dx": 6, "dy": 0, "over": 0.1})"));
  bl::Vector2 total;
  int moving = 0;
  // Forty frames outlast the longer motion, so the count below also shows that it stops.
  for (int i = 0; i < 40; ++i) {
    Step();
    bl::Vector2 d = bl::Input::MouseDelta();
    if (d.x != 0 || d.y != 0) ++moving;
    total += d;
    if (i == 1) {
      EXPECT_NEAR(d.x, 2 + 1, 1e-4) << "both motions add up while they overlap";
    }
  }
  EXPECT_EQ(moving, 30) << "0.5 s at 60 frames a second";
  EXPECT_NEAR(total.x, 66, 1e-3);
  EXPECT_NEAR(total.y, -30, 1e-3);
  EXPECT_EQ(bl::Input::MousePosition(), (bl::Vector2{100, 300})) << "a motion leaves the cursor where it is";

  // From (100, 300) to (400, 0) in 15 frames is 20 a frame on each axis, so five shares reach
  // (200, 200).
  app::ApplyInputAction(Parsed(R"({"at": 0, "do": "mouse_move", "x": 400, "y": 0, "over": 0.25})"));
  Step(6);  // a third of the way: five of fifteen frames
  EXPECT_NEAR(bl::Input::MousePosition().x, 200, 1e-3);
  EXPECT_NEAR(bl::Input::MousePosition().y, 200, 1e-3);
  EXPECT_NEAR(bl::Input::MouseDelta().x, 20, 1e-3) << "the glide is mouse motion too";
  // More frames than the glide still needs: it has to land exactly on the target and stay there.
  Step(20);
  EXPECT_EQ(bl::Input::MousePosition(), (bl::Vector2{400, 0}));
}

TEST_F(ScriptInputTest, MouseButtonsByName) {
  auto* canvas = MakeCanvas("HUD");
  auto* img = MakeImage(canvas->gameObject, "Fire", 500, 300, 100, 100);
  int clicks = 0;
  img->gameObject->AddComponent<bl::Button>()->AddClick([&] { ++clicks; });

  app::ApplyInputAction(Parsed(R"({"at": 0, "do": "mouse_down", "button": "right"})"));
  Step();
  EXPECT_TRUE(bl::Input::GetMouseButtonDown(1));
  app::ApplyInputAction(Parsed(R"({"at": 0, "do": "mouse_up", "button": "right"})"));
  // One button goes up as another goes down in the same frame, which checks that they are tracked
  // apart.
  app::ApplyInputAction(Parsed(R"({"at": 0, "do": "mouse_down", "button": "middle"})"));
  Step();
  EXPECT_TRUE(bl::Input::GetMouseButtonUp(1));
  EXPECT_TRUE(bl::Input::GetMouseButton(2));

  // The left button pressed at a spot works what lies there, as a finger.
  app::ApplyInputAction(Parsed(R"({"at": 0, "do": "mouse_down", "button": "left", "x": 550, "y": 350})"));
  Step();
  // No position is given, so the release happens where the cursor already is, inside the button,
  // and completes the click.
  app::ApplyInputAction(Parsed(R"({"at": 0, "do": "mouse_up", "button": "left"})"));
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(bl::Input::MousePosition(), (bl::Vector2{550, 350}));
}

TEST_F(ScriptInputTest, BadMouseLinesFailTheScriptWithTheirLine) {
  // Each line is paired with a part of the error it must cause. "Mouse 0" is refused here although
  // key_down takes it as a key name.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"at": 1, "do": "mouse_move"})", "either \"dx\" and \"dy\" (a motion) or \"x\" and \"y\""},
      {R"({"at": 1, "do": "mouse_move", "dx": 5, "dy": 0, "x": 1, "y": 1})", "either \"dx\""},
      {R"({"at": 1, "do": "mouse_move", "dx": 5})", "mouse_move needs numbers \"dx\" and \"dy\""},
      {R"({"at": 1, "do": "mouse_move", "x": "left", "y": 3})", "mouse_move needs numbers \"x\" and \"y\""},
      {R"({"at": 1, "do": "mouse_move", "dx": 5, "dy": 0, "over": -1})", "\"over\" must be a number of seconds"},
      {R"({"at": 1, "do": "mouse_move", "dx": 5, "dy": 0, "over": "1"})", "\"over\" must be a number of seconds"},
      {R"({"at": 1, "do": "mouse_down"})", "mouse_down needs \"button\": left, right or middle"},
      {R"({"at": 1, "do": "mouse_up", "button": "Mouse 0"})", "mouse_up needs \"button\": left, right or middle"},
      {R"({"at": 1, "do": "mouse_down", "button": "left", "x": 3})", "mouse_down needs numbers \"x\" and \"y\""},
  };
  for (auto [line, reason] : cases) {
    std::vector<app::ScriptAction> out;
    std::string error;
    // A good line comes first, so the error has to count lines and name the second.
    std::string text = std::string("{\"at\": 0, \"do\": \"quit\"}\n") + line + "\n";
    EXPECT_FALSE(app::ParseScript(text, "run.jsonl", app::KnownKeyName(), out, error)) << line;
    // Finding the text at position 0 means that the message starts with it.
    EXPECT_EQ(error.rfind("run.jsonl:2: ", 0), 0u) << error;
    EXPECT_NE(error.find(reason), std::string::npos) << line << " -> " << error;
  }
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
