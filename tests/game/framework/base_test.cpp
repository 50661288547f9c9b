/*
 * Exercises the base component that game objects share: named sequences, delayed actions, fades
 * and colours, and positions. Each test attaches a bare subclass to a new object, starts tweens
 * through it, steps frames and reads the values they drive. The object's layer matters, since
 * sequences on the UI layer ignore the time scale. What the object carries matters too, since an
 * image, a text or a UI rectangle changes what the same call acts on.
 */
#include "game/framework/base.h"

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "tests/game/framework/framework_fixture.h"

namespace {

using Korvel::Core::Base;

// Adds nothing to Base; it only gives the tests a concrete component to attach.
class Thing : public Base {};

class BaseTest : public bltest::FrameworkTest {
 protected:
  // The layer is set before the component is added, so the component never sees the object on a
  // different layer.
  Thing* Make(const std::string& name, int layer = bl::Layers::kDefault) {
    bl::GameObject* o = bl::GameObject::Create(name);
    o->layer = layer;
    return o->AddComponent<Thing>();
  }
  bl::Tweens& tweens() { return bl::Tweens::Current(); }
};

TEST_F(BaseTest, KillSequenceByIdLeavesOtherIdsRunning) {
  Thing* t = Make("Soldier");
  float a = 0, b = 0, c = 0;
  bl::Sequence crouch1 = t->Sequence({tweens().To(&a, 1, 1)}).Id("crouch");
  bl::Sequence patrol = t->Sequence({tweens().To(&b, 1, 1)}).Id("patrol");
  // Shares its id with the first sequence, so one kill by id has to end both.
  bl::Sequence crouch2 = t->Sequence({tweens().To(&c, 1, 1)}).Id("crouch");
  EXPECT_TRUE(t->ContainsSequence("crouch"));

  t->KillSequence("crouch", false);
  EXPECT_FALSE(crouch1.Alive());
  EXPECT_FALSE(crouch2.Alive());
  EXPECT_TRUE(patrol.Alive());
  EXPECT_FALSE(t->ContainsSequence("crouch"));
  EXPECT_TRUE(t->ContainsSequence("patrol"));

  // Completing jumps to the end.
  t->KillSequence("patrol", true);
  // No frame has been stepped, so b reaches 1 only through completion; a stays at 0 because its
  // sequences were killed without completing.
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_FLOAT_EQ(a, 0.0f);
}

TEST_F(BaseTest, FinishedSequencesLeaveTheRegistry) {
  Thing* t = Make("Soldier");
  float a = 0;
  t->Sequence({tweens().To(&a, 1, 0.1f)}).Id("fireSh");
  EXPECT_TRUE(t->ContainsSequence("fireSh"));
  RunFor(0.3);
  EXPECT_FALSE(t->ContainsSequence("fireSh"));
}

TEST_F(BaseTest, DisablingKillsEverySequenceWithoutCompleting) {
  Thing* t = Make("Soldier");
  float a = 0;
  bool called = false;
  bl::Sequence s = t->Sequence({tweens().To(&a, 1, 1), t->OnFinish([&] { called = true; })});
  // Six frames are about a tenth of the one-second tween, so the sequence is under way but far
  // from its final callback when the component is disabled.
  Step(6);
  t->SetEnabled(false);
  EXPECT_FALSE(s.Alive());
  EXPECT_FALSE(called);
  EXPECT_LT(a, 1.0f);
}

TEST_F(BaseTest, SequencesOfUiObjectsRunInRealTime) {
  Thing* ui = Make("Panel", bl::Layers::kUI);
  Thing* world = Make("Helicopter");
  bool uiDone = false, worldDone = false;
  ui->Sequence({ui->Delay(0.2f), ui->OnFinish([&] { uiDone = true; })});
  world->Sequence({world->Delay(0.2f), world->OnFinish([&] { worldDone = true; })});
  bl::Time::SetTimeScale(0);
  RunFor(0.5);
  EXPECT_TRUE(uiDone);
  EXPECT_FALSE(worldDone);
  // The world sequence was held, not lost: once the scale is back at 1, its 0.2 s delay runs out
  // within the next half second.
  bl::Time::SetTimeScale(1);
  RunFor(0.5);
  EXPECT_TRUE(worldDone);
}

TEST_F(BaseTest, DelayActionTimers) {
  // Worked example at 60 frames a second: 0.11 s needs seven deductions, as six still leave 0.01.
  // The first is made during the call and one more in each frame, and the value is tested before
  // deducting, so frame 7 is the first to find it below zero. A delay of 0 is not below zero at
  // the call, so it runs in frame 1. With a scale of 0 a scaled timer never shrinks.
  struct Case {
    float delay;
    bool timeIndependent;
    float timeScale;
    int framesToRun;  // -1: never within a second
  };
  // The first check is made at once (taking the previous frame's time); the
  // action runs on the first frame at which the remaining time is below zero.
  for (Case c : {Case{0, false, 1, 1}, Case{0, true, 0, 1}, Case{0.11f, false, 1, 7}, Case{0.11f, true, 0, 7},
                 Case{0.1f, false, 0, -1}}) {
    SCOPED_TRACE(testing::Message() << c.delay << (c.timeIndependent ? " real" : " scaled") << " at "
                                    << c.timeScale);
    Thing* t = Make("Timer");
    bl::Time::SetTimeScale(c.timeScale);
    // The first check uses the previous frame's time, so one frame has to pass under the new scale
    // before the timer starts.
    Step();
    int ran = -1, frame = 0;
    // The callback captures the loop counter by reference, so it stores the number of the frame in
    // which it ran; the loop below ends as soon as that is set.
    t->DelayAction(c.delay, [&] { ran = frame; }, c.timeIndependent);
    EXPECT_EQ(ran, -1);  // never inside the call
    for (frame = 1; frame <= 60 && ran < 0; ++frame) Step();
    EXPECT_EQ(ran, c.framesToRun);
    // The callback refers to locals of this loop body, so the timer's object is destroyed before
    // they go out of scope.
    bl::GameObject::Destroy(t->gameObject);
    Step();
  }
}

TEST_F(BaseTest, FadeAndColourUseTheImageElseTheText) {
  Thing* withImage = Make("Icon", bl::Layers::kUI);
  auto* image = withImage->gameObject->AddComponent<bl::Image>();
  withImage->gameObject->AddComponent<bl::Text>();  // the image wins
  Thing* withText = Make("Label", bl::Layers::kUI);
  auto* text = withText->gameObject->AddComponent<bl::Text>();

  withImage->SetFade(0.25f);
  EXPECT_FLOAT_EQ(image->color.a, 0.25f);
  EXPECT_FLOAT_EQ(withImage->GetFade(), 0.25f);
  withText->Fade(0, 0.2f);
  withText->Color({1, 0, 0, 1}, 0.2f);  // the later tween wins the alpha
  RunFor(0.5);
  EXPECT_EQ(text->color, bl::Color(1, 0, 0, 1));
  EXPECT_EQ(withText->GetColor(), bl::Color(1, 0, 0, 1));
  // Each object had an image or a text to act on, so no error was logged.
  EXPECT_TRUE(bl::Log::Lines().empty());
}

TEST_F(BaseTest, FadeOnAnObjectWithoutImageOrTextLogsAndDoesNothing) {
  Thing* t = Make("Bare");
  // The result is a tween that is not alive rather than a failure, which is what lets callers pass
  // it straight into a sequence, as done below.
  bl::Tween fade = t->Fade(0, 1);
  EXPECT_FALSE(fade.Alive());
  t->SetFade(0.5f);
  EXPECT_FLOAT_EQ(t->GetFade(), 0.0f);
  EXPECT_EQ(t->GetColor(), bl::Color::Clear());
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "Fade on Bare/"));
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "neither an image nor a text"));
  // Usable inside a sequence: the rest of it still plays.
  bool finished = false;
  t->Sequence({t->Fade(1, 0.1f), t->OnFinish([&] { finished = true; })});
  RunFor(0.3);
  EXPECT_TRUE(finished);
}

TEST_F(BaseTest, PositionIsAnchoredForUiRectanglesAndWorldOtherwise) {
  Thing* panel = Make("Panel", bl::Layers::kUI);
  auto* rect = panel->gameObject->AddComponent<bl::UiRect>();
  Thing* body = Make("Body");

  panel->SetPosition({10, 20, 30});
  EXPECT_EQ(rect->AnchoredPosition(), bl::Vector2(10, 20));
  // An anchored position has only x and y, so the 30 is dropped and z reads back as 0.
  EXPECT_EQ(panel->GetPosition(), bl::Vector3(10, 20, 0));
  // Only x changes; y keeps its 20, and the world object below keeps both y and z.
  panel->SetPositionX(-5);
  EXPECT_EQ(rect->AnchoredPosition(), bl::Vector2(-5, 20));

  body->SetPosition({1, 2, 3});
  body->SetPositionX(7);
  EXPECT_EQ(body->transform->Position(), bl::Vector3(7, 2, 3));

  panel->Move({100, 0, 0}, 0.2f);
  body->Move({0, 0, 10}, 0.2f);
  body->Rotate(bl::Vector3{0, 90, 0}, 0.2f);
  RunFor(0.5);
  EXPECT_NEAR(rect->AnchoredPosition().x, 100, 1e-3);
  EXPECT_NEAR(body->transform->Position().z, 10, 1e-3);
  EXPECT_NEAR(body->transform->EulerAngles().y, 90, 1e-2);
}

}  // namespace
