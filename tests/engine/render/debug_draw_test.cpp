/*
 * Queues shapes and labels through the static DebugDraw calls, steps frames and compares what
 * DebugDraw still holds with what reached the null renderer. An item is kept only while the view
 * is on, and lasts for one frame or for the seconds it was given. The last test adds a module that
 * outlines trigger colliders by itself, with no draw call from the test.
 */
#include "engine/render/debug_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/physics/physics.h"
#include "engine/physics/trigger_view.h"
#include "engine/render/render.h"
#include "tests/support/fixture.h"

namespace {

using bl::Color;
using bl::DebugDraw;
using bl::Vector3;

class DebugDrawTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    render = &rt->AddModule<bl::RenderSystem>();
  }
  // What the last frame handed to the renderer; LineCount and LabelCount tell what is still held
  // for later frames.
  const bl::NullRenderer& Drawn() const { return render->Null(); }
  bl::RenderSystem* render = nullptr;
};

TEST_F(DebugDrawTest, OffByDefaultKeepsNothing) {
  EXPECT_FALSE(DebugDraw::Enabled());
  // Five seconds would outlast the step below, so a count of zero means the line was refused, not
  // expired.
  DebugDraw::Line({}, {1, 0, 0}, Color::Red(), 5);
  DebugDraw::Label({}, "seen", Color::White(), 5);
  Step();
  EXPECT_EQ(DebugDraw::LineCount(), 0u);
  EXPECT_EQ(Drawn().debugLines.size(), 0u);
  EXPECT_EQ(Drawn().lastDebugLabels, 0u);
}

TEST_F(DebugDrawTest, EachShapeIsItsOutlineOfLines) {
  DebugDraw::SetEnabled(true);
  EXPECT_EQ(bl::Log::Lines().back().text, "Debug view on");
  struct Case {
    const char* shape;
    std::function<void()> draw;
    size_t lines;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A path gives one line fewer than its points: four give 3, one gives none. A NaN end drops the
  // whole line.
  const Case cases[] = {
      {"line", [] { DebugDraw::Line({0, 0, 0}, {1, 2, 3}, Color::Red()); }, 1},
      {"ray", [] { DebugDraw::Ray({0, 1, 0}, {0, 0, 5}, Color::Green()); }, 1},
      {"box", [] { DebugDraw::Box({}, {2, 1, 4}, bl::Quaternion::Euler(0, 30, 0), Color::Blue()); }, 12},
      {"sphere", [] { DebugDraw::Sphere({1, 1, 1}, 2, Color::White()); }, 72},
      {"path", [] { DebugDraw::Path({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {2, 0, 1}}, Color::Yellow()); }, 3},
      {"path of one point", [] { DebugDraw::Path({{0, 0, 0}}, Color::Yellow()); }, 0},
      {"line to nowhere", [nan] { DebugDraw::Line({0, 0, 0}, {nan, 0, 0}, Color::Red()); }, 0},
  };
  for (const Case& c : cases) {
    c.draw();
    EXPECT_EQ(DebugDraw::LineCount(), c.lines) << c.shape;
    // The frame also empties the list, so the next case counts from zero.
    Step();
    EXPECT_EQ(Drawn().debugLines.size(), c.lines) << c.shape;
    EXPECT_EQ(DebugDraw::LineCount(), 0u) << c.shape << ": a frame-only item goes after its frame";
  }
  // The box's corners are where its size and turn put them.
  DebugDraw::Box({0, 5, 0}, {2, 2, 2}, bl::Quaternion::Identity(), Color::Blue());
  float top = 0;
  // Reads the pending list, as no frame has run since Box: centre 5 plus half the height of 2
  // gives 6.
  for (const bl::DebugLine& l : render->debug.lines) top = std::fmax(top, std::fmax(l.from.y, l.to.y));
  EXPECT_FLOAT_EQ(top, 6);
  DebugDraw::Label({0, 2, 0}, "Search", Color::White());
  DebugDraw::Label({0, 2, 0}, "", Color::White());  // nothing to say: not kept
  Step();
  EXPECT_EQ(Drawn().lastDebugLabels, 1u);
}

TEST_F(DebugDrawTest, TimedItemsLastTheirRealSecondsAndOffForgetsThem) {
  DebugDraw::SetEnabled(true);
  DebugDraw::Line({}, {0, 1, 0}, Color::Red(), 0.5f);
  DebugDraw::Label({}, "half a second", Color::White(), 0.5f);
  rt->time.timeScale = 0;  // a paused game still lets them go
  // Just short of the 0.5 s lifetime; the 0.1 s run below takes the total to 0.55 and past it.
  RunFor(0.45);
  EXPECT_EQ(Drawn().debugLines.size(), 1u);
  EXPECT_EQ(Drawn().lastDebugLabels, 1u);
  RunFor(0.1);
  EXPECT_EQ(Drawn().debugLines.size(), 0u);
  EXPECT_EQ(DebugDraw::LabelCount(), 0u);

  // Ten seconds, so that only switching off can remove it.
  DebugDraw::Line({}, {0, 1, 0}, Color::Red(), 10);
  DebugDraw::Toggle();
  EXPECT_FALSE(DebugDraw::Enabled());
  EXPECT_EQ(bl::Log::Lines().back().text, "Debug view off");
  // Back on before the frame, since an empty frame with the view off would prove nothing about the
  // line.
  DebugDraw::Toggle();
  Step();
  EXPECT_EQ(Drawn().debugLines.size(), 0u) << "switching off forgot the line";
}

TEST_F(DebugDrawTest, TriggerVolumesAreOutlinedInTheirTagsColour) {
  rt->AddModule<bl::Physics>();
  auto& view = rt->AddModule<bl::TriggerVolumeView>();
  view.tagColors["fail"] = Color::Red();
  auto* fail = bl::GameObject::Create("Fail_Zone");
  fail->tag = "fail";
  fail->transform.SetPosition({0, 1, 10});
  fail->transform.SetLocalScale({2, 1, 1});
  auto* box = fail->AddComponent<bl::BoxCollider>();
  box->isTrigger = true;
  box->size = {4, 2, 6};
  auto* zone = bl::GameObject::Create("Pickup_Zone")->AddComponent<bl::SphereCollider>();
  zone->isTrigger = true;
  bl::GameObject::Create("Wall")->AddComponent<bl::BoxCollider>();  // solid: not a volume
  Step();
  EXPECT_EQ(Drawn().debugLines.size(), 0u) << "the debug view is off";
  DebugDraw::SetEnabled(true);
  Step();
  // One box and one sphere; the solid wall adds nothing.
  ASSERT_EQ(Drawn().debugLines.size(), 12u + 72u);
  float widest = 0;
  int red = 0;
  for (const bl::DebugLine& l : Drawn().debugLines) {
    if (l.color == Color::Red()) {
      ++red;
      // One end of each line is enough: the box is centred on x = 0, so every corner lies at half
      // of 4 * 2, which is 4.
      widest = std::fmax(widest, std::fabs(l.from.x));
    }
  }
  EXPECT_EQ(red, 12);
  EXPECT_FLOAT_EQ(widest, 4) << "the box is scaled with its object";
  // An inactive object loses its outline: 84 lines less the sphere's 72 leaves 12.
  zone->gameObject->SetActive(false);
  Step(2);
  EXPECT_EQ(Drawn().debugLines.size(), 12u);
}

}  // namespace
