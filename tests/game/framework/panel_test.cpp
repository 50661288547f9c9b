/*
 * Checks how a CanvasElement moves between shown and hidden, and how a CanvasManager subscribes
 * the panels below it. ProbePanel appends each hook to one list, and the tests compare that list
 * and the object's active flag before and after stepping frames. Start hooks run inside the Show
 * or Hide call, finish hooks come later from a timer, and the instant variants run both at once.
 * The manager tests build their hierarchy in a batch, so the manager starts with its panels
 * already in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/canvas_element.h"
#include "game/framework/canvas_manager.h"
#include "game/framework/events.h"
#include "tests/game/framework/framework_fixture.h"

namespace {

using Korvel::Events;
using Korvel::UI::CanvasElement;
using Korvel::UI::CanvasManager;

// A panel that notes its hooks; it shows on GamePaused and hides on GameResumed.
class ProbePanel : public CanvasElement {
 public:
  // Kept in call order: comparing the whole list checks the sequence, while Count checks only how
  // often a hook ran.
  std::vector<std::string> hooks;
  int Count(const std::string& h) const { return static_cast<int>(std::count(hooks.begin(), hooks.end(), h)); }
  void Subscribe() override {
    hooks.push_back("Subscribe");
    Events::GamePaused += Korvel::Bind<&CanvasElement::Show>(this);
    Events::GameResumed += Korvel::Bind<&CanvasElement::Hide>(this);
  }
  // Must mirror Subscribe with the same method and object, since that pair is what identifies the
  // binding to remove. A binding left behind would call into a destroyed panel.
  void Unsubscribe() override {
    hooks.push_back("Unsubscribe");
    Events::GamePaused -= Korvel::Bind<&CanvasElement::Show>(this);
    Events::GameResumed -= Korvel::Bind<&CanvasElement::Hide>(this);
  }
  void OnStartShowing() override { hooks.push_back("StartShowing"); }
  void OnFinishShowing() override { hooks.push_back("FinishShowing"); }
  void OnStartHiding() override { hooks.push_back("StartHiding"); }
  void OnFinishHiding() override { hooks.push_back("FinishHiding"); }
};

class PanelTest : public bltest::FrameworkTest {
 protected:
  // The times are set before the active flag, so an inactive panel is fully configured too.
  // Without a parent the object stands on its own.
  ProbePanel* MakePanel(const std::string& name, float showTime, float hideTime, bool active = true,
                        bl::GameObject* parent = nullptr) {
    bl::GameObject* o = bl::GameObject::Create(name, parent);
    o->layer = bl::Layers::kUI;
    auto* p = o->AddComponent<ProbePanel>();
    p->showTime = showTime;
    p->hideTime = hideTime;
    o->SetActive(active);
    return p;
  }
  // Frames stepped until `done` holds (at most 5 s).
  int FramesUntil(const std::function<bool()>& done) {
    // The condition is tested before the first step, so one that already holds gives 0. The cap
    // stops a transition that never ends from hanging the test: it returns 300, which fails the
    // callers' checks for about 0.3 s.
    int frames = 0;
    while (!done() && frames < 300) {
      Step();
      ++frames;
    }
    return frames;
  }
};

TEST_F(PanelTest, HideOnAnInactivePanelCallsNoHook) {
  ProbePanel* p = MakePanel("Panel", 0.2f, 0.2f, false);
  p->Hide();
  p->InstantHide();
  // Waits well past the 0.2 s hide time, so a hook fired late by a timer would be caught as well.
  Step(30);
  EXPECT_TRUE(p->hooks.empty());
  EXPECT_FALSE(p->gameObject->ActiveSelf());
}

// Transitions take real time, whatever the time scale.
TEST_F(PanelTest, TransitionsRunInRealTime) {
  // At scale 0 a timer on scaled time would never advance, so the second pass is the one that
  // proves real time.
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    ProbePanel* p = MakePanel("Panel", 0.3f, 0.3f, false);
    bl::Time::SetTimeScale(timeScale);
    Step();

    p->Show();
    EXPECT_TRUE(p->gameObject->ActiveSelf());
    EXPECT_EQ(p->hooks, std::vector<std::string>{"StartShowing"});
    int frames = FramesUntil([&] { return p->Count("FinishShowing") == 1; });
    // At 300 frames to 5 s, 0.3 s is 18 frames, and the tolerance accepts 16 to 20.
    EXPECT_NEAR(frames * kDt, 0.3, 2 * kDt);

    p->Hide();
    // The object has to stay active while it hides and is switched off only when the time is up.
    EXPECT_TRUE(p->gameObject->ActiveSelf());
    frames = FramesUntil([&] { return !p->gameObject->ActiveSelf(); });
    EXPECT_NEAR(frames * kDt, 0.3, 2 * kDt);
    EXPECT_EQ(p->hooks, (std::vector<std::string>{"StartShowing", "FinishShowing", "StartHiding", "FinishHiding"}));
  }
}

// A zero time still goes through the timer, so code that needs the end state within the same call
// must use the instant variants.
TEST_F(PanelTest, ZeroShowTimeFinishesOneFrameLater) {
  ProbePanel* p = MakePanel("Panel", 0, 0, false);
  Step();
  p->Show();
  EXPECT_EQ(p->Count("FinishShowing"), 0);
  Step();
  EXPECT_EQ(p->Count("FinishShowing"), 1);

  p->Hide();
  EXPECT_TRUE(p->gameObject->ActiveSelf());
  Step();
  EXPECT_FALSE(p->gameObject->ActiveSelf());
  EXPECT_EQ(p->Count("FinishHiding"), 1);
}

// The second Show arrives 3 frames in, with the first 0.2 s still running. The 60 frames that
// follow would leave room for two finishes, so a count of 1 shows that only one timer survived.
TEST_F(PanelTest, ShowTwiceRunsStartTwiceAndFinishOnce) {
  ProbePanel* p = MakePanel("Panel", 0.2f, 0, false);
  p->Show();
  Step(3);
  p->Show();
  Step(60);
  EXPECT_EQ(p->Count("StartShowing"), 2);
  EXPECT_EQ(p->Count("FinishShowing"), 1);
}

TEST_F(PanelTest, ShowDuringHidingCancelsTheHide) {
  ProbePanel* p = MakePanel("Panel", 0, 0.3f);
  p->Hide();
  Step(6);
  // Only 6 of the roughly 18 frames of hiding have passed, so Show interrupts a hide that is
  // really under way.
  EXPECT_TRUE(p->IsHideTimerRunning());
  p->Show();
  EXPECT_FALSE(p->IsHideTimerRunning());
  Step(60);
  EXPECT_TRUE(p->gameObject->ActiveSelf());
  EXPECT_EQ(p->Count("FinishHiding"), 0);
  EXPECT_EQ(p->Count("FinishShowing"), 1);
}

// No frame is stepped and both times are 5 s, so all four hooks must come from the two calls
// themselves.
TEST_F(PanelTest, InstantVariantsRunBothHooksAtOnce) {
  ProbePanel* p = MakePanel("Panel", 5, 5, false);
  p->InstantShow();
  EXPECT_TRUE(p->gameObject->ActiveSelf());
  p->InstantHide();
  EXPECT_FALSE(p->gameObject->ActiveSelf());
  EXPECT_EQ(p->hooks, (std::vector<std::string>{"StartShowing", "FinishShowing", "StartHiding", "FinishHiding"}));
}

TEST_F(PanelTest, HidingKillsThePanelsOwnSequences) {
  ProbePanel* p = MakePanel("Panel", 0, 0);
  float x = 0;
  // A 10 s tween that writes through a pointer to the local x. The hide must end it at once, with
  // no frame stepped.
  bl::Sequence s = p->Sequence({bl::Tweens::Current().To(&x, 1, 10)});
  p->InstantHide();
  EXPECT_FALSE(s.Alive());
  EXPECT_FALSE(p->ContainsSequence(""));
}

TEST_F(PanelTest, ManagerSubscribesEveryPanelAndStartsThemHidden) {
  rt->BeginBatch();  // as a scene builder does: wire first, create after
  bl::GameObject* canvas = bl::GameObject::Create("Canvas");
  ProbePanel* a = MakePanel("A", 0, 0, true, canvas);
  ProbePanel* b = MakePanel("B", 0, 0, false, canvas);  // inactive in the scene
  bl::GameObject* group = bl::GameObject::Create("Group", canvas);
  ProbePanel* c = MakePanel("C", 0, 0, true, group);
  auto* manager = canvas->AddComponent<CanvasManager>();
  rt->EndBatch();

  // Three means that the search goes below direct children, to C inside Group, and takes in the
  // inactive B.
  EXPECT_EQ(manager->canvasElements.size(), 3u);
  for (ProbePanel* p : {a, b, c}) {
    EXPECT_EQ(p->Count("Subscribe"), 1) << p->gameObject->name;
    EXPECT_FALSE(p->gameObject->ActiveSelf()) << p->gameObject->name;
  }
  // Subscribed while hidden: the channel shows them.
  Step();
  Events::GamePaused.Call();
  EXPECT_TRUE(b->gameObject->ActiveSelf());
  Events::GameResumed.Call();
  // Even a zero hide time needs one more frame before the object is switched off.
  Step();
  EXPECT_FALSE(b->gameObject->ActiveSelf());

  // The panels are hidden at this point, and destroying them must still remove their
  // subscriptions.
  bl::GameObject::Destroy(canvas);
  Step();
  EXPECT_EQ(Events::GamePaused.SubscriberCount(), 0);
  EXPECT_EQ(Events::GameResumed.SubscriberCount(), 0);
}

TEST_F(PanelTest, PanelDestroyedBeforeItsManagerTakesItsSubscriptionsBack) {
  rt->BeginBatch();
  bl::GameObject* canvas = bl::GameObject::Create("Canvas");
  ProbePanel* a = MakePanel("A", 0, 0, true, canvas);
  canvas->AddComponent<CanvasManager>();
  rt->EndBatch();
  // Makes sure there was a subscription to lose, otherwise the zero below would prove nothing.
  ASSERT_EQ(Events::GamePaused.SubscriberCount(), 1);

  bl::GameObject::Destroy(a->gameObject);
  Step();
  EXPECT_EQ(Events::GamePaused.SubscriberCount(), 0);
  Events::GamePaused.Call();  // nothing left to reach a freed panel

  // The manager now goes after its panel, and its own clean-up has to cope with an element that no
  // longer exists.
  bl::GameObject::Destroy(canvas);
  Step();
  EXPECT_EQ(Events::GamePaused.SubscriberCount(), 0);
}

}  // namespace
