/*
 * Checks how application-wide services react to the outside world: pause and focus changes and
 * scene loads become event channels, tweens stop while the app is paused, and a component sets the
 * target frame rate. The fixture loads one of two scenes and subscribes handlers that append a
 * word to one shared list, so a test compares both what was raised and in which order. The fixture
 * doesn't create the manager, so a test that needs it first calls the auto loader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/framework.h"
#include "tests/game/framework/framework_fixture.h"

namespace {

using Korvel::Events;
using Korvel::Handler;
using Korvel::Core::ApplicationManager;
using Korvel::Core::AutoLoader;

class AppServicesTest : public bltest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    rt->SetBuildList({{"A", nullptr}, {"B", nullptr}});
    // Scene A is loaded before the subscriptions, so this first load leaves no entry in the list.
    rt->LoadNow(0);
    Events::ApplicationPaused += Handler<>::Of(onPaused);
    Events::ApplicationResumed += Handler<>::Of(onResumed);
    Events::SceneLoaded += Handler<>::Of(onLoaded);
  }
  // Looks the manager up afresh by name on each call, so comparing two results shows whether the
  // same component is still there; gives null when no such object exists.
  ApplicationManager* Manager() {
    bl::GameObject* o = bl::GameObject::Find("ApplicationManager");
    return o ? o->GetComponent<ApplicationManager>() : nullptr;
  }
  std::vector<std::string> raised;
  // These are members, not locals of SetUp, so they stay alive for each raise in a test body.
  std::function<void()> onPaused = [this] { raised.push_back("Paused"); };
  std::function<void()> onResumed = [this] { raised.push_back("Resumed"); };
  std::function<void()> onLoaded = [this] { raised.push_back("SceneLoaded"); };
};

TEST_F(AppServicesTest, StartUpCreatesOnePersistentManager) {
  AutoLoader::LoadAutoLoadableObjects();
  AutoLoader::LoadAutoLoadableObjects();  // each initialiser runs once per runtime
  ASSERT_NE(Manager(), nullptr);
  EXPECT_EQ(rt->PersistentScene().Roots().size(), 1u);
  ApplicationManager* first = Manager();

  bl::Scenes::Load("B");
  Step();
  EXPECT_EQ(Manager(), first);  // survived the load
  bl::Scenes::Load("A");
  Step();
  // Two entries for the two loads made here, in spite of the second auto-load call.
  EXPECT_EQ(raised, (std::vector<std::string>{"SceneLoaded", "SceneLoaded"}));
}

TEST_F(AppServicesTest, FocusAndPauseBecomeChannels) {
  struct Case {
    bool changeTimeScale;
    void (*notify)();
    const char* channel;
    float timeScale;  // starting from 0.5
  };
  // Starting from 0.5 tells the outcomes apart: 0.5 means the scale was left alone, while with the
  // flag set a resume gives 1, not the value from before the pause.
  const Case cases[] = {
      {false, [] { bl::App::NotifyFocus(false); }, "Paused", 0.5f},
      {false, [] { bl::App::NotifyFocus(true); }, "Resumed", 0.5f},
      {false, [] { bl::App::NotifyPause(true); }, "Paused", 0.5f},
      {false, [] { bl::App::NotifyPause(false); }, "Resumed", 0.5f},
      {true, [] { bl::App::NotifyFocus(false); }, "Paused", 0.0f},
      {true, [] { bl::App::NotifyFocus(true); }, "Resumed", 1.0f},
      {true, [] { bl::App::NotifyPause(true); }, "Paused", 0.0f},
      {true, [] { bl::App::NotifyPause(false); }, "Resumed", 1.0f},
  };
  AutoLoader::LoadAutoLoadableObjects();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + (c.changeTimeScale ? " with time scale" : ""));
    Manager()->isNeedToChangeTimeScale = c.changeTimeScale;
    bl::Time::SetTimeScale(0.5f);
    // The rows share one manager and one list, so the words of the row before must go first.
    raised.clear();
    c.notify();
    EXPECT_EQ(raised, std::vector<std::string>{c.channel});
    EXPECT_FLOAT_EQ(bl::Time::TimeScale(), c.timeScale);
  }
}

TEST_F(AppServicesTest, TweensStandStillWhileTheAppIsAway) {
  AutoLoader::LoadAutoLoadableObjects();
  bl::Tweens& tweens = bl::Tweens::Current();
  EXPECT_GE(tweens.TweenCapacity(), 500);
  EXPECT_GE(tweens.SequenceCapacity(), 100);

  float running = 0, pausedBefore = 0;
  tweens.To(&running, 1, 1);
  // Paused by hand, to show that resuming the app doesn't tell such a tween from the ones the
  // app's own pause stopped.
  bl::Tween held = tweens.To(&pausedBefore, 1, 1);
  held.Pause();
  Step(6);
  float before = running;
  EXPECT_GT(before, 0);

  bl::App::NotifyPause(true);
  Step(6);
  EXPECT_FLOAT_EQ(running, before);
  bl::App::NotifyPause(false);  // plays every tween, the one paused before too
  Step(6);
  EXPECT_GT(running, before);
  EXPECT_GT(pausedBefore, 0);
}

TEST_F(AppServicesTest, DesiredFrameRateSetsTheTarget) {
  bl::GameObject::Create("Default")->AddComponent<Brassfire::DesiredFrameRate>();
  EXPECT_EQ(bl::Time::TargetFrameRate(), 60);

  // Without the batch the component acts as soon as it is added, as the 60 above shows, and a
  // value assigned afterwards would come too late.
  rt->BeginBatch();  // editor value set before the component is created
  bl::GameObject::Create("Thirty")->AddComponent<Brassfire::DesiredFrameRate>()->frameRate = 30;
  rt->EndBatch();
  EXPECT_EQ(bl::Time::TargetFrameRate(), 30);
}

TEST(CustomExtensionsTest, WrapAngle) {
  struct Case {
    float in, out;
  };
  // The rule is one-sided: whole turns are dropped and only results above 180 move down by a turn.
  // So 190 becomes -170 and 540 becomes 180, but -190 stays as it is and -540 gives -180.
  for (Case c : {Case{190, -170}, Case{180, 180}, Case{-190, -190}, Case{540, 180}, Case{181, -179},
                 Case{-181, -181}, Case{0, 0}, Case{360, 0}, Case{721, 1}, Case{-540, -180}}) {
    EXPECT_FLOAT_EQ(Brassfire::CustomExtensions::WrapAngle(c.in), c.out) << c.in;
  }
}

TEST_F(AppServicesTest, AnulateRotationKeepsOnlyYaw) {
  bl::GameObject* o = bl::GameObject::Create("Body");
  o->transform.SetEulerAngles({20, 75, -30});
  Brassfire::CustomExtensions::AnulateRotationExceptY(o->transform);
  bl::Vector3 e = o->transform.EulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3);
  EXPECT_NEAR(e.y, 75, 1e-3);
  EXPECT_NEAR(e.z, 0, 1e-3);
  bl::Color c = Brassfire::CustomExtensions::SetAlpha({0.1f, 0.2f, 0.3f, 1}, 0.25f);
  EXPECT_EQ(c, bl::Color(0.1f, 0.2f, 0.3f, 0.25f));
}

}  // namespace
