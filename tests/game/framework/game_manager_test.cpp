/*
 * Drives GameManager through its request channels and checks the paused and finished flags, the
 * time scale, the channels it raises in answer and the scene that loads afterwards. The table test
 * reaches a start state by raising earlier requests, attaches probes, raises one more request,
 * then runs a second of game time to see whether a load follows. The last three tests cover
 * unsubscribing on destroy, a load that fails and the choice of home scene. The channels are
 * static and shared by the tests, so the fixture resets them around each one.
 */
#include "game/framework/game_manager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/framework/events.h"
#include "tests/game/framework/framework_fixture.h"

namespace {

using Brassfire::GameManager;
using Korvel::Event;
using Korvel::Events;

// The count covers everything captured so far, including the load made in SetUp, so compare two
// readings rather than testing one.
int SceneLoadsTraced() {
  int n = 0;
  for (const auto& l : bl::Trace::Captured())
    if (l.find("\"ev\":\"scene\"") != std::string::npos) ++n;
  return n;
}

// Used as the builder for scenes, so a load brings a new manager with fresh subscriptions.
void BuildWithManager(bl::Scene&) { bl::GameObject::Create("GameManager")->AddComponent<GameManager>(); }

// Listens on one output channel and notes each raise in one shared list.
struct ChannelProbe {
  // Shared by the probes of one test, so it keeps the order of raises across different channels.
  std::vector<std::string>* raised;
  std::string name;
  float* timeScaleAtUnload;
  void On() {
    raised->push_back(name);
    if (name == "SceneUnload") *timeScaleAtUnload = bl::Time::TimeScale();
  }
};

enum Req { Pause, Resume, Died, Replay, Home };

// Home breaks out of the switch to the last return, so a reference comes back on every path.
Event<>& Channel(Req r) {
  switch (r) {
    case Pause: return Events::GamePauseRequested;
    case Resume: return Events::GameResumeRequested;
    case Died: return Events::PlayerDied;
    case Replay: return Events::GameReplayRequested;
    case Home: break;
  }
  return Events::GameLoadHomeSceneRequested;
}

struct Row {
  const char* name;
  std::vector<Req> before;  // requests that reach the start state
  Req request;
  bool paused, finished;  // flags right after the request
  float timeScale;
  // Exact names in the order raised. They are compared before any frame is stepped, so SceneUnload
  // has to come within the request call itself.
  std::vector<std::string> raised;
  int loadsIndex;  // build index loaded afterwards, -1 for none
};
// Names the row, so the test's name stays the same from build to build.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class GameManagerStateTable : public bltest::FrameworkTest, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    // The base set-up resets the framework statics, so it must run before the load whose manager
    // subscribes to them.
    FrameworkTest::SetUp();
    // "Home" is build index 0; the shooter scene "Arena" is active.
    rt->SetBuildList({{"Home", BuildWithManager}, {"Arena", BuildWithManager}});
    rt->LoadNow(1);
    Step();
  }
};

TEST_P(GameManagerStateTable, Request) {
  const Row& row = GetParam();
  // These run before the probes are attached, so what they raise stays out of the list.
  for (Req r : row.before) Channel(r).Call();

  std::vector<std::string> raised;
  // Starts at a value no row expects, so the later check for 1 also fails if SceneUnload was never
  // raised.
  float timeScaleAtUnload = -1;
  std::vector<ChannelProbe> probes;
  // Each binding keeps the address of a probe in this vector. Growth beyond the reserved room
  // would move the probes and leave those addresses dangling, so keep this at least as large as
  // the channel list below.
  probes.reserve(6);
  for (Event<>* e : {&Events::GamePaused, &Events::GameResumed, &Events::GameFinished, &Events::GameReplay,
                     &Events::GameLoadHomeScene, &Events::SceneUnload}) {
    probes.push_back({&raised, e->name, &timeScaleAtUnload});
    *e += Korvel::Bind<&ChannelProbe::On>(&probes.back());
  }
  int loadsBefore = SceneLoadsTraced();

  Channel(row.request).Call();
  EXPECT_EQ(GameManager::IsGamePaused(), row.paused);
  EXPECT_EQ(GameManager::IsGameFinished(), row.finished);
  EXPECT_FLOAT_EQ(bl::Time::TimeScale(), row.timeScale);
  EXPECT_EQ(raised, row.raised);

  // Long enough for the short wait and the load after it. For rows without a load it shows that
  // none comes late either.
  RunFor(1.0);
  if (row.loadsIndex < 0) {
    EXPECT_EQ(SceneLoadsTraced(), loadsBefore);
    return;
  }
  // Time scale 1 before the 0.1 s wait, so the wait ends even after a pause.
  EXPECT_FLOAT_EQ(timeScaleAtUnload, 1.0f);
  EXPECT_EQ(SceneLoadsTraced(), loadsBefore + 1);
  EXPECT_EQ(bl::Scenes::ActiveIndex(), row.loadsIndex);
  // The new scene's manager starts from (false, false) and is the only listener left.
  EXPECT_FALSE(GameManager::IsGamePaused());
  EXPECT_FALSE(GameManager::IsGameFinished());
  EXPECT_EQ(Events::GamePauseRequested.SubscriberCount(), 1);
}

// The two flags are independent. In ResumeWhenFinishedAndPaused, Pause sets paused and scale 0,
// Died adds finished and leaves the scale at 0, and Resume clears paused and restores scale 1
// while finished stays true. Replay and Home put the scale back to 1 but leave both flags as they
// were until the new scene's manager starts.
INSTANTIATE_TEST_SUITE_P(
    Rows, GameManagerStateTable,
    ::testing::Values(
        Row{"PauseWhilePlaying", {}, Pause, true, false, 0, {"GamePaused"}, -1},
        Row{"ResumeWhilePaused", {Pause}, Resume, false, false, 1, {"GameResumed"}, -1},
        Row{"PauseWhilePaused", {Pause}, Pause, true, false, 0, {}, -1},
        Row{"ResumeWhilePlaying", {}, Resume, false, false, 1, {}, -1},
        Row{"DeathWhilePlaying", {}, Died, false, true, 1, {"GameFinished"}, -1},
        Row{"DeathWhilePaused", {Pause}, Died, true, true, 0, {"GameFinished"}, -1},
        Row{"PauseWhenFinished", {Died}, Pause, false, true, 1, {}, -1},
        Row{"ResumeWhenFinishedAndPaused", {Pause, Died}, Resume, false, true, 1, {"GameResumed"}, -1},
        Row{"DeathWhenFinished", {Died}, Died, false, true, 1, {}, -1},
        Row{"ReplayWhilePlaying", {}, Replay, false, false, 1, {"GameReplay", "SceneUnload"}, 1},
        Row{"ReplayWhilePaused", {Pause}, Replay, true, false, 1, {"GameReplay", "SceneUnload"}, 1},
        Row{"ReplayWhenFinished", {Died}, Replay, false, true, 1, {"GameReplay", "SceneUnload"}, 1},
        Row{"HomeWhilePaused", {Pause}, Home, true, false, 1, {"GameLoadHomeScene", "SceneUnload"}, 0},
        Row{"HomeWhilePlaying", {}, Home, false, false, 1, {"GameLoadHomeScene", "SceneUnload"}, 0}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

class GameManagerTest : public bltest::FrameworkTest {};

TEST_F(GameManagerTest, DestroyedManagerRemovesItsFiveSubscriptions) {
  auto* object = bl::GameObject::Create("GameManager");
  object->AddComponent<GameManager>();
  for (Event<>* e : {&Events::GamePauseRequested, &Events::GameResumeRequested, &Events::GameReplayRequested,
                     &Events::GameLoadHomeSceneRequested, &Events::PlayerDied})
    EXPECT_EQ(e->SubscriberCount(), 1) << e->name;
  bl::GameObject::Destroy(object);
  Step();
  // Walks the whole channel list, so a subscription left on a channel outside the five above would
  // show up too.
  for (Korvel::IEvent* e : Events::All()) EXPECT_EQ(e->SubscriberCount(), 0) << e->name;
}

// Replay reloads the active scene by its build index, 1, which the shortened list no longer has.
// The error must be logged and the routine must end instead of waiting for a load that never
// comes.
TEST_F(GameManagerTest, LoadOfASceneMissingFromTheBuildListEndsTheSequence) {
  rt->SetBuildList({{"Home", nullptr}, {"Arena", BuildWithManager}});
  rt->LoadNow(1);
  rt->SetBuildList({{"Home", nullptr}});  // the active scene is no longer listed
  Events::GameReplayRequested.Call();
  RunFor(1.0);
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "build index 1"));
  // The failed load leaves the old scene in place, so its manager can still be found and asked.
  EXPECT_EQ(bl::GameObject::Find("GameManager")->GetComponent<GameManager>()->RoutineCount(), 0);
}

// A range names its home; an empty name keeps build index 0, and a name the
// build list lacks is logged and still leaves the level for index 0.
TEST_F(GameManagerTest, HomeIsTheNamedSceneOrBuildIndexZero) {
  struct Case {
    const char* homeScene;
    // Build index expected to be active after the request.
    int loads;
    bool logged;
  } cases[] = {{"", 0, false}, {"Menu", 1, false}, {"Nowhere", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.homeScene);
    bl::Log::Clear();
    rt->SetBuildList({{"Home", nullptr},
                      {"Menu", nullptr},
                      {"Arena", [&c](bl::Scene&) {
                         // The capture by reference holds because the cases array outlives the
                         // loop. The field is set after the component is added and before the home
                         // request reads it.
                         bl::GameObject::Create("GameManager")->AddComponent<GameManager>()->homeScene = c.homeScene;
                       }}});
    // Menu takes index 1 in this list, which moves Arena to 2.
    rt->LoadNow(2);
    Step();
    Events::GameLoadHomeSceneRequested.Call();
    RunFor(1.0);
    EXPECT_EQ(bl::Scenes::ActiveIndex(), c.loads);
    EXPECT_EQ(bl::Log::Contains(bl::LogLevel::Error, "home scene \"Nowhere\" is not in the build list"), c.logged);
  }
}

}  // namespace
