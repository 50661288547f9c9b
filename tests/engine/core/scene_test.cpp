/*
 * Switches between two small scenes and checks when the change takes effect and what survives it.
 * The fixture registers A and B and loads A at once; a load requested later is carried out by the
 * next step. Marker counts its own destruction, which shows whether the old scene's objects were
 * removed or kept.
 */
#include <gtest/gtest.h>

#include "tests/support/fixture.h"

using namespace bl;

namespace {

class Marker : public Component {
 public:
  // Static so that the count outlives the markers; SetUp resets it because the tests share it.
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

class Loader : public Component {
 public:
  std::shared_ptr<AsyncLoad> op;
  bool afterRequest = false;
  Routine LoadThenContinue() {
    Scenes::Load("B");
    afterRequest = true;  // runs: the switch happens at the end of the frame
    co_await NextFrame();
  }
};

class SceneTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Marker::destroyed = 0;
    rt->SetBuildList({{"A", [](Scene&) { GameObject::Create("InA")->AddComponent<Marker>(); }},
                      {"B", [](Scene&) { GameObject::Create("InB"); }}});
    rt->LoadNow(0);
  }
};

TEST_F(SceneTest, LoadHappensAtEndOfFrameAndReplacesObjects) {
  auto* l = GameObject::Find("InA")->AddComponent<Loader>();
  l->StartRoutine(l->LoadThenContinue());
  // StartRoutine has already run the routine to its first wait, so the load is requested but A is
  // still active.
  EXPECT_TRUE(l->afterRequest);
  EXPECT_EQ(Scenes::ActiveName(), "A");
  Step();
  EXPECT_EQ(Scenes::ActiveName(), "B");
  EXPECT_EQ(Scenes::ActiveIndex(), 1);
  EXPECT_EQ(GameObject::Find("InA"), nullptr);
  EXPECT_NE(GameObject::Find("InB"), nullptr);
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_TRUE(TraceHas("\"ev\":\"scene\",\"name\":\"B\",\"index\":1"));
}

TEST_F(SceneTest, SurvivorsKeepAcrossLoads) {
  GameObject* keep = GameObject::Find("InA");
  GameObject::KeepAcrossLoads(keep);
  Scenes::Load(1);
  Step();
  EXPECT_EQ(GameObject::Find("InA"), keep);
  EXPECT_EQ(Marker::destroyed, 0);
}

TEST_F(SceneTest, UnknownSceneLogsAndChangesNothing) {
  EXPECT_FALSE(Scenes::Load("Nope"));
  EXPECT_FALSE(Scenes::Load(7));
  auto op = Scenes::LoadAsync("Nope");
  // An unknown name still returns an operation, marked as failed, so the caller can read it
  // without a null check.
  EXPECT_TRUE(op->failed);
  Step(3);
  EXPECT_EQ(Scenes::ActiveName(), "A");
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Scene \"Nope\" is not in the build list"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "build index 7"));
}

TEST_F(SceneTest, AsyncLoadHoldsUntilActivationAllowed) {
  auto op = Scenes::LoadAsync("B");
  op->allowSceneActivation = false;
  Step(20);
  // Progress stops at 0.9 while activation is held back, even after 20 steps; the last part
  // belongs to the switch.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(Scenes::ActiveName(), "A");
  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(Scenes::ActiveName(), "B");
}

TEST_F(SceneTest, LoadedListenersHearEveryLoad) {
  int heard = 0;
  GameObject* keep = GameObject::Create("Keeper");
  GameObject::KeepAcrossLoads(keep);
  Scenes::AddLoadedListener(keep, [&](Scene& s) { heard += s.buildIndex + 1; });
  Scenes::Load(1);
  Step();
  Scenes::Load(0);
  Step();
  // Scene B adds 1 + 1 and scene A adds 0 + 1, so only hearing both loads once gives 3. The keeper
  // must survive the first switch to hear the second.
  EXPECT_EQ(heard, 3);
}

}  // namespace
