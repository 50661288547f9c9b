/*
 * Places UI rectangles on a 1280x720 screen and checks both directions of the layout maths:
 * anchors, pivot and size to world corners, and screen points back to local ones. The fixture
 * builds the canvas, and Step runs a frame so that a canvas can refit after the screen size
 * changes. The conversion reports success through its return value and writes the point to an out
 * parameter, so the tests cover solvable cases as well as a flattened rectangle, one with no
 * canvas and a world canvas the camera cannot see.
 */
#include <gtest/gtest.h>

#include "tests/support/ui_fixture.h"

namespace {

using bl::Vector2;

class RectTest : public bltest::UiTest {};

TEST_F(RectTest, AnchorsPivotAndSizePlaceTheRectangle) {
  auto* canvas = MakeCanvas();
  auto* o = bl::GameObject::Create("Panel", canvas->gameObject);
  auto* r = o->AddComponent<bl::UiRect>();
  r->SetAnchors({1, 1}, {1, 1});  // top-right corner of the screen
  r->SetPivot({1, 1});
  r->SetSizeDelta({200, 100});
  r->SetAnchoredPosition({-10, -20});
  bl::Vector3 c[4];
  r->GetWorldCorners(c);
  // Both anchors sit at (1280, 720) and the pivot is the rectangle's own top-right corner, so that
  // corner lands at (1270, 700). The size then extends left and down, which puts corner 0, the
  // bottom left, at (1070, 600).
  EXPECT_FLOAT_EQ(c[0].x, 1280 - 10 - 200);
  EXPECT_FLOAT_EQ(c[0].y, 720 - 20 - 100);
  EXPECT_FLOAT_EQ(c[2].x, 1270);
  EXPECT_FLOAT_EQ(c[2].y, 700);

  // Stretched anchors follow the parent; sizeDelta is then an inset.
  r->SetAnchors({0, 0}, {1, 0.5f});
  // With the anchors apart, the size is their span plus sizeDelta: 1280 - 40 = 1240 wide and 0.5 *
  // 720 + 0 = 360 high.
  r->SetSizeDelta({-40, 0});
  EXPECT_FLOAT_EQ(r->Size().x, 1240);
  EXPECT_FLOAT_EQ(r->Size().y, 360);
  EXPECT_EQ(r->AnchoredPosition(), (Vector2{-10, -20}));
}

TEST_F(RectTest, CanvasScalesFromReferenceAndKeepsAnchoredPositionsOnResize) {
  auto* canvas = MakeCanvas();
  canvas->scaleWithScreen = true;
  canvas->referenceResolution = {1920, 1080};
  canvas->match = 0;
  canvas->Refresh();
  // Width and height give the same ratio here, 2/3, so the canvas measures 1280 / (2/3) = 1920
  // units across.
  EXPECT_NEAR(canvas->ScaleFactor(), 1280.0f / 1920.0f, 1e-5f);
  EXPECT_NEAR(canvas->Rect()->Size().x, 1920, 1e-2f);

  auto* o = bl::GameObject::Create("Corner", canvas->gameObject);
  auto* r = o->AddComponent<bl::UiRect>();
  r->SetAnchors({1, 0}, {1, 0});
  r->SetAnchoredPosition({-100, 100});
  // At the reference size the scale becomes 1, so 100 units from the corner are now 100 pixels and
  // the centre lies at (1820, 100).
  bl::Screen::SetSize(1920, 1080);
  Step();  // the UI system refits canvases each frame
  EXPECT_NEAR(canvas->ScaleFactor(), 1.0f, 1e-5f);
  EXPECT_NEAR(r->AnchoredPosition().x, -100, 1e-3f);
  Vector2 centre;
  ASSERT_TRUE(bl::Ui::ScreenCenter(r, centre));
  EXPECT_NEAR(centre.x, 1920 - 100, 1e-2f);
  EXPECT_NEAR(centre.y, 100, 1e-2f);
}

struct LocalCase {
  const char* name;
  Vector2 screen;
  bool ok;
  Vector2 local;
};

// GoogleTest finds this overload through the argument's namespace and prints the name instead of
// the raw bytes of the struct.
void PrintTo(const LocalCase& c, std::ostream* os) { *os << c.name; }

class LocalPointTest : public bltest::UiTest, public ::testing::WithParamInterface<LocalCase> {};

// A 200x200 rect centred at (400, 300) on a parent scaled by 2 and rotated 90 degrees.
TEST_P(LocalPointTest, ScreenPointToLocal) {
  const LocalCase& c = GetParam();
  auto* canvas = MakeCanvas();
  auto* holder = MakeRect(canvas->gameObject, "Holder", 400, 300, 0, 0);
  holder->transform.SetLocalScale({2, 2, 1});
  holder->transform.SetLocalEulerAngles({0, 0, 90});
  auto* o = bl::GameObject::Create("Stick", holder);
  auto* r = o->AddComponent<bl::UiRect>();
  r->SetSizeDelta({100, 100});
  Vector2 local;
  EXPECT_EQ(bl::Ui::ScreenPointToLocal(r, c.screen, nullptr, local), c.ok) << c.name;
  if (c.ok) {
    EXPECT_NEAR(local.x, c.local.x, 1e-3f) << c.name;
    EXPECT_NEAR(local.y, c.local.y, 1e-3f) << c.name;
  }
}

// Take the offset from (400, 300), turn it back by 90 degrees, which maps (x, y) to (y, -x), then
// halve it. For (300, 700) the offset is (-100, 400), which turns to (400, 100) and halves to
// (200, 50). Test names use the index because GoogleTest does not accept spaces in them.
INSTANTIATE_TEST_SUITE_P(Cases, LocalPointTest,
                         ::testing::Values(LocalCase{"centre", {400, 300}, true, {0, 0}},
                                           // +90 about z turns local +x to screen +y.
                                           LocalCase{"rotated and scaled", {400, 400}, true, {50, 0}},
                                           LocalCase{"outside still converts", {300, 700}, true, {200, 50}}),
                         [](const ::testing::TestParamInfo<LocalCase>& i) { return "Case" + std::to_string(i.index); });

TEST_F(RectTest, LocalPointConversionFailsWhenItCannot) {
  auto* canvas = MakeCanvas();
  auto* img = MakeImage(canvas->gameObject, "Knob", 0, 0, 100, 100);
  Vector2 local{7, 7};
  // A zero x scale has no inverse, so no local x can be worked out from a screen point.
  img->transform->SetLocalScale({0, 1, 1});
  EXPECT_FALSE(bl::Ui::ScreenPointToLocal(img->Rect(), {10, 10}, nullptr, local));

  auto* loose = bl::GameObject::Create("NoCanvas");
  auto* r = loose->AddComponent<bl::UiRect>();
  EXPECT_FALSE(bl::Ui::ScreenPointToLocal(r, {10, 10}, nullptr, local));

  // World canvas: needs a camera whose ray meets the plane.
  auto* world = MakeCanvas("World");
  world->mode = bl::Canvas::Mode::World;
  auto* wr = world->Rect();
  world->transform->SetLocalScale({1, 1, 1});
  // The canvas plane stands at z = 10, and (640, 360) is the middle of the screen, so the ray from
  // the camera runs straight along z and hits the canvas centre, local (0, 0).
  world->transform->SetLocalPosition({0, 0, 10});
  EXPECT_FALSE(bl::Ui::ScreenPointToLocal(wr, {640, 360}, nullptr, local));  // no camera
  auto* camObj = bl::GameObject::Create("Cam");
  camObj->tag = "MainCamera";
  camObj->AddComponent<bl::Camera>();
  ASSERT_TRUE(bl::Ui::ScreenPointToLocal(wr, {640, 360}, nullptr, local));
  EXPECT_NEAR(local.x, 0, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  camObj->transform.SetEulerAngles({0, 180, 0});  // looking away
  EXPECT_FALSE(bl::Ui::ScreenPointToLocal(wr, {640, 360}, nullptr, local));
  EXPECT_EQ(local, (Vector2{0, 0}));
}

}  // namespace
