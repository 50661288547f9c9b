/*
 * Tests how pointer input finds its object and which events that object hears. Fed presses, moves
 * and releases go through the hit test to a handler, and the recorder in the fixture writes them
 * down as strings, so one comparison checks order, target and drag distance. A table of cases then
 * asks the raycast directly which of several overlapping graphics is on top. The last test builds
 * a runtime by hand to check the order in which modules are added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ui_fixture.h"

namespace {

using bl::Vector2;

class PointerTest : public bltest::UiTest {
 protected:
  // Records every pointer event of an object as "name:event".
  bl::PointerCallbacks* Record(bl::GameObject* o, uint32_t mask = 63) {
    // Only the callbacks named in the mask are set, so a test sees just the events it asks about.
    // The expected lists are compared whole, and one extra event would fail them.
    auto* cb = o->AddComponent<bl::PointerCallbacks>();
    // A copy of the name, which each callback then keeps for itself. Renaming the object
    // afterwards does not change what is recorded.
    std::string n = o->name;
    // Makes a callback for one event word. It keeps the bare pointer to that word, which is fine
    // for the string literals passed below.
    auto rec = [this, n](const char* what) { return [this, n, what](const bl::PointerEvent&) { events.push_back(n + ":" + what); }; };
    if (mask & bl::kPointerDown) cb->onDown = rec("down");
    if (mask & bl::kPointerUp) cb->onUp = rec("up");
    if (mask & bl::kPointerClick) cb->onClick = rec("click");
    if (mask & bl::kPointerEnter) cb->onEnter = rec("enter");
    if (mask & bl::kPointerExit) cb->onExit = rec("exit");
    if (mask & bl::kPointerDrag)
      cb->onDrag = [this, n](const bl::PointerEvent& e) {
        // The casts drop any fraction, so the expected strings can hold whole numbers.
        events.push_back(n + ":drag " + std::to_string(static_cast<int>(e.delta.x)) + "," +
                         std::to_string(static_cast<int>(e.delta.y)));
      };
    return cb;
  }
  std::vector<std::string> events;
};

TEST_F(PointerTest, DownDragUpClickInOrderWithEnterAndExit) {
  auto* canvas = MakeCanvas();
  auto* img = MakeImage(canvas->gameObject, "Pad", 100, 100, 200, 200);
  Record(img->gameObject);

  // Each drag reports the distance from the previous position, not from the press: (170, 140) -
  // (150, 150) = (20, -10), then (175, 150) - (170, 140) = (5, 10). For such a pointer the exit
  // follows the release, because it is gone once lifted.
  bl::Input::FeedPointerDown(3, {150, 150});
  bl::Input::FeedPointerMove(3, {170, 140});
  bl::Input::FeedPointerMove(3, {175, 150});
  bl::Input::FeedPointerUp(3, {175, 150});
  EXPECT_EQ(events, (std::vector<std::string>{"Pad:enter", "Pad:down", "Pad:drag 20,-10", "Pad:drag 5,10", "Pad:up",
                                              "Pad:click", "Pad:exit"}));
}

TEST_F(PointerTest, ClickNeedsDownAndUpOnTheSameTarget) {
  auto* canvas = MakeCanvas();
  Record(MakeImage(canvas->gameObject, "A", 0, 0, 100, 100)->gameObject, bl::kPointerClick | bl::kPointerUp);
  Record(MakeImage(canvas->gameObject, "B", 200, 0, 100, 100)->gameObject, bl::kPointerClick | bl::kPointerUp);

  bl::Input::FeedPointerDown(0, {50, 50});
  bl::Input::FeedPointerUp(0, {250, 50});  // released over B: A hears the up, nobody clicks
  EXPECT_EQ(events, (std::vector<std::string>{"A:up"}));
}

TEST_F(PointerTest, EventsBubbleToTheNearestHandlerAndDragStaysWithThePress) {
  auto* canvas = MakeCanvas();
  auto* button = MakeImage(canvas->gameObject, "Button", 0, 0, 300, 300);
  auto* label = MakeImage(button->gameObject, "Label", 0, 0, 100, 100);
  // The label gets no callbacks of its own, so a press on it has to climb to its parent.
  Record(button->gameObject, bl::kPointerDown | bl::kPointerDrag | bl::kPointerUp);
  (void)label;

  bl::Input::FeedPointerDown(1, {50, 50});        // on the label, handled by the button
  bl::Input::FeedPointerMove(1, {1000, 600});     // far outside: the drag still goes to the press
  bl::Input::FeedPointerUp(1, {1000, 600});
  EXPECT_EQ(events, (std::vector<std::string>{"Button:down", "Button:drag 950,550", "Button:up"}));
}

TEST_F(PointerTest, SeveralPointersKeepTheirOwnPress) {
  auto* canvas = MakeCanvas();
  Record(MakeImage(canvas->gameObject, "Left", 0, 0, 100, 100)->gameObject, bl::kPointerDrag | bl::kPointerUp);
  Record(MakeImage(canvas->gameObject, "Right", 500, 0, 100, 100)->gameObject, bl::kPointerDrag | bl::kPointerUp);

  // Both presses are open at the same time and the moves come in the opposite order. A press kept
  // only once, and not per pointer id, would mix up the targets or the distances.
  bl::Input::FeedPointerDown(0, {50, 50});
  bl::Input::FeedPointerDown(1, {550, 50});
  bl::Input::FeedPointerMove(1, {560, 50});
  bl::Input::FeedPointerMove(0, {40, 50});
  bl::Input::FeedPointerUp(0, {40, 50});
  bl::Input::FeedPointerUp(1, {560, 50});
  EXPECT_EQ(events,
            (std::vector<std::string>{"Right:drag 10,0", "Left:drag -10,0", "Left:up", "Right:up"}));
}

TEST_F(PointerTest, ASecondDownWithoutUpEndsTheFirstPressWithoutAClick) {
  auto* canvas = MakeCanvas();
  Record(MakeImage(canvas->gameObject, "A", 0, 0, 100, 100)->gameObject, bl::kPointerDown | bl::kPointerUp | bl::kPointerClick);
  bl::Input::FeedPointerDown(0, {50, 50});
  // The same pointer goes down again without a release. The first press is closed with an up but
  // no click; the second is a normal one and ends with a click.
  bl::Input::FeedPointerDown(0, {60, 50});
  bl::Input::FeedPointerUp(0, {60, 50});
  EXPECT_EQ(events, (std::vector<std::string>{"A:down", "A:up", "A:down", "A:up", "A:click"}));
}

TEST_F(PointerTest, MouseIsAPointerToo) {
  auto* canvas = MakeCanvas();
  Record(MakeImage(canvas->gameObject, "A", 0, 0, 100, 100)->gameObject);
  // Unlike a lifted touch, the mouse enters by hovering before any press and stays after the
  // release. The exit comes only when it moves off the image.
  bl::Input::FeedMouseMove({50, 50});
  bl::Input::FeedMouseButton(0, true);
  bl::Input::FeedMouseButton(0, false);
  bl::Input::FeedMouseMove({500, 500});
  EXPECT_EQ(events, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));
}

TEST_F(PointerTest, LockedCursorPressesNothingButReleasesAPressMadeFree) {
  auto* canvas = MakeCanvas();
  Record(MakeImage(canvas->gameObject, "A", 0, 0, 100, 100)->gameObject, bl::kPointerDown | bl::kPointerUp | bl::kPointerClick);
  bl::Input::FeedMouseMove({50, 50});
  bl::Input::SetCursorLocked(true);
  // With the cursor locked, a press reaches no object, even though the mouse was last over the
  // image.
  bl::Input::FeedMouseButton(0, true);
  bl::Input::FeedMouseButton(0, false);
  EXPECT_TRUE(events.empty());

  bl::Input::SetCursorLocked(false);
  bl::Input::FeedMouseButton(0, true);
  // The lock comes in the middle of a press. The release still goes to the image and completes the
  // click, so no object is left held down.
  bl::Input::SetCursorLocked(true);
  bl::Input::FeedMouseButton(0, false);
  EXPECT_EQ(events, (std::vector<std::string>{"A:down", "A:up", "A:click"}));
}

TEST_F(PointerTest, HandlerThatThrowsIsLoggedAndTheRestGoOn) {
  auto* canvas = MakeCanvas();
  auto* img = MakeImage(canvas->gameObject, "Bad", 0, 0, 100, 100);
  auto* cb = img->gameObject->AddComponent<bl::PointerCallbacks>();
  // The exception from the down handler is logged, and the press stays valid, so the click still
  // follows on release.
  cb->onDown = [](const bl::PointerEvent&) { throw std::runtime_error("boom"); };
  cb->onClick = [this](const bl::PointerEvent&) { events.push_back("click"); };
  Tap({10, 10});
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "boom"));
  EXPECT_EQ(events, (std::vector<std::string>{"click"}));
}

// Two overlapping images, Under first and Over second; which one a tap hits.
struct HitCase {
  const char* name;
  // Changes the standard layout before the raycast; null leaves it as it is. A plain function
  // pointer is enough because the lambdas below capture nothing.
  void (*setup)(bl::Image* under, bl::Image* over, bl::Canvas* canvas, bl::Canvas* second);
  Vector2 point;
  const char* expected;  // object name, "" for nothing
};

// GoogleTest looks this function up to print a parameter, so a failing case shows its name and not
// its raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitTest : public bltest::UiTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, TopMostHitTestableWins) {
  const HitCase& c = GetParam();
  // Under covers 0 to 200 and Over 100 to 300 on both axes, so (150, 150) lies in both and (50,
  // 50) only in Under. The second canvas has the higher sort order, but its one image starts at x
  // = 600, away from those points.
  auto* canvas = MakeCanvas("Canvas", 0);
  auto* second = MakeCanvas("Second", 1);
  auto* under = MakeImage(canvas->gameObject, "Under", 0, 0, 200, 200);
  auto* over = MakeImage(canvas->gameObject, "Over", 100, 100, 200, 200);
  MakeImage(second->gameObject, "OnSecond", 600, 0, 100, 100);
  if (c.setup) c.setup(under, over, canvas, second);
  bl::Graphic* hit = Ui().Raycast(c.point);
  // A miss returns null, which is compared as an empty name.
  EXPECT_EQ(hit ? hit->gameObject->name : std::string(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(
        HitCase{"later sibling is on top", nullptr, {150, 150}, "Over"},
        HitCase{"only the under one there", nullptr, {50, 50}, "Under"},
        HitCase{"nothing there", nullptr, {900, 600}, ""},
        HitCase{"hit-test flag off lets through", [](bl::Image*, bl::Image* o, bl::Canvas*, bl::Canvas*) { o->hitTest = false; },
                {150, 150}, "Under"},
        HitCase{"inactive object lets through",
                [](bl::Image*, bl::Image* o, bl::Canvas*, bl::Canvas*) { o->gameObject->SetActive(false); }, {150, 150},
                "Under"},
        HitCase{"disabled graphic lets through", [](bl::Image*, bl::Image* o, bl::Canvas*, bl::Canvas*) { o->SetEnabled(false); },
                {150, 150}, "Under"},
        HitCase{"a child draws over its parent",
                [](bl::Image* u, bl::Image* o, bl::Canvas*, bl::Canvas*) { o->transform->SetParent(u->transform, true); },
                {150, 150}, "Over"},
        HitCase{"an earlier sibling is under",
                [](bl::Image* u, bl::Image*, bl::Canvas*, bl::Canvas*) { u->transform->SetSiblingIndex(1); }, {150, 150},
                "Under"},
        HitCase{"alpha group that does not block",
                [](bl::Image*, bl::Image* o, bl::Canvas*, bl::Canvas*) {
                  // The group is added to Over itself, so it covers that image but not its sibling
                  // beneath.
                  o->gameObject->AddComponent<bl::AlphaGroup>()->blocksHits = false;
                },
                {150, 150}, "Under"},
        HitCase{"higher sort order canvas is on top",
                [](bl::Image*, bl::Image*, bl::Canvas*, bl::Canvas* s) {
                  auto* o = bl::GameObject::Create("Cover", s->gameObject);
                  auto* r = o->AddComponent<bl::UiRect>();
                  // Anchors at opposite corners with no extra size stretch the cover over the
                  // whole second canvas, so it also lies over the test point.
                  r->SetAnchors({0, 0}, {1, 1});
                  r->SetSizeDelta({0, 0});
                  o->AddComponent<bl::Image>();
                },
                {150, 150}, "Cover"},
        HitCase{"lower sort order canvas is beneath",
                [](bl::Image*, bl::Image*, bl::Canvas*, bl::Canvas* s) {
                  // Below the first canvas's 0, the same full-size cover loses to Over. Sort order
                  // decides before the order of creation.
                  s->sortOrder = -1;
                  auto* o = bl::GameObject::Create("Cover", s->gameObject);
                  auto* r = o->AddComponent<bl::UiRect>();
                  r->SetAnchors({0, 0}, {1, 1});
                  r->SetSizeDelta({0, 0});
                  o->AddComponent<bl::Image>();
                },
                {150, 150}, "Over"},
        HitCase{"disabled canvas is not hit",
                [](bl::Image*, bl::Image*, bl::Canvas*, bl::Canvas* s) { s->SetEnabled(false); }, {650, 50}, ""},
        HitCase{"scaled to nothing is not hit",
                [](bl::Image*, bl::Image* o, bl::Canvas*, bl::Canvas*) { o->transform->SetLocalScale({0, 0, 0}); }, {150, 150},
                "Under"}),
    [](const ::testing::TestParamInfo<HitCase>& i) { return "Case" + std::to_string(i.index); });

}  // namespace

// The UI module is added before the two modules it works with, so it has to link to each of them
// when they arrive later. No frame is stepped between the setup and the checks.
TEST(PointerLinkTest, UiAddedBeforeInputAndRenderHearsPointersAndDrawsAtOnce) {
  // The quiet flag is set through a static call and outlives this runtime, so it is switched back
  // at the end for the tests that follow.
  bl::Log::SetQuiet(true);
  bl::Runtime rt;
  rt.AddModule<bl::UiSystem>();
  rt.AddModule<bl::InputSystem>();
  auto& render = rt.AddModule<bl::RenderSystem>();
  bl::GameObject* o = bl::GameObject::Create("Canvas");
  o->layer = bl::Layers::kUI;
  o->AddComponent<bl::UiRect>();
  auto* canvas = o->AddComponent<bl::Canvas>();
  // Screen scaling is turned off before the refresh, so the pad's 100 x 100 size can be compared
  // directly with the pointer at (50, 50).
  canvas->scaleWithScreen = false;
  canvas->Refresh();
  auto* pad = bl::Ui::CreateRect("Pad", o, {0, 0}, {100, 100});
  pad->AddComponent<bl::Image>();
  int clicks = 0;
  // The counter is captured by reference and is declared after the runtime, so the handler must
  // not run once the test body has ended.
  pad->AddComponent<bl::PointerCallbacks>()->onClick = [&](const bl::PointerEvent&) { ++clicks; };

  bl::Input::FeedPointerDown(0, {50, 50});
  bl::Input::FeedPointerUp(0, {50, 50});
  EXPECT_EQ(clicks, 1) << "linked when the input module arrived, before any frame";
  EXPECT_FALSE(render.BuildFrame().ui.empty());
  bl::Log::SetQuiet(false);
}
