/*
 * Runs coroutines on a component and checks the frame or time at which each one resumes. Seq's
 * routines call Mark between their waits, which stores the name with the unscaled time and the
 * frame number; the tests advance the runtime and read those marks back. A routine runs to its
 * first wait inside StartRoutine, so marks can exist before any step. Delayed calls by name are
 * tested on the same component.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "tests/support/fixture.h"

using namespace bl;

namespace {

class Seq : public Component {
 public:
  std::vector<std::pair<std::string, double>> marks;
  // Holds the latest frame for each name, since a repeated mark overwrites it, while marks keeps
  // the full history in order.
  std::map<std::string, int64_t> frameOf;
  void Mark(const std::string& what) {
    marks.push_back({what, Time::UnscaledNow()});
    frameOf[what] = Time::FrameCount();
  }

  Routine Scaled(double s) {
    Mark("begin");
    co_await Seconds(s);
    Mark("after");
  }
  Routine Real(double s) {
    co_await RealSeconds(s);
    Mark("real");
  }
  Routine Frames() {
    co_await NextFrame();
    Mark("next");
    co_await EndOfFrame();
    Mark("eof");
  }
  Routine StopsItself() {
    Mark("before");
    // Stopping does not unwind the step that is running: the next Mark still executes, and the
    // routine ends at the co_await after it.
    StopAllRoutines();
    Mark("same step still runs");
    co_await NextFrame();
    Mark("never");
  }
  Routine Child() {
    co_await Seconds(1);
    Mark("child");
  }
  Routine Parent() {
    co_await Child();
    Mark("parent");
  }
  // An ad break: two waits inside a routine that another one awaits.
  Routine Break() {
    co_await Seconds(2);
    co_await Seconds(4);
    Mark("inner");
  }
  Routine AtEndOfFrame() {
    co_await NextFrame();
    co_await EndOfFrame();
    Mark("inner");
  }
  Routine Middle() {
    co_await Break();
    Mark("middle");
  }
  // The callable is taken by value so that it lives in the coroutine's own frame and stays valid
  // across the wait.
  Routine Awaits(std::function<Routine()> inner) {
    co_await inner();
    Mark("outer");
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("bad step");
  }
  Routine FailsLater() {
    co_await Seconds(1);
    // Marked before the throw, so the test knows in which frame the inner routine ended.
    Mark("inner");
    throw std::runtime_error("inner step");
  }
  bool flag = false;
  Routine WaitsFlag() {
    co_await Until([this] { return flag; });
    Mark("flag");
  }
};

class RoutineTest : public bltest::RuntimeTest {
 protected:
  Seq* seq = nullptr;
  void SetUp() override {
    RuntimeTest::SetUp();
    seq = GameObject::Create("S")->AddComponent<Seq>();
  }
  bool Has(const std::string& what) const {
    for (auto& m : seq->marks)
      if (m.first == what) return true;
    return false;
  }
};

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenWaitsScaledSeconds) {
  seq->StartRoutine(seq->Scaled(2));
  EXPECT_TRUE(Has("begin"));
  RunUntil(1.95);
  EXPECT_FALSE(Has("after"));
  RunUntil(2.05);
  EXPECT_TRUE(Has("after"));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsNotRealOnes) {
  seq->StartRoutine(seq->Scaled(1));
  seq->StartRoutine(seq->Real(1));
  Time::SetTimeScale(0);
  RunUntil(3);
  EXPECT_FALSE(Has("after"));
  EXPECT_TRUE(Has("real"));
  Time::SetTimeScale(1);
  // No scaled time passed during the freeze, so the full second is still to run.
  RunFor(1.05);
  EXPECT_TRUE(Has("after"));
  EXPECT_TRUE(TraceHas("\"ev\":\"timescale\",\"value\":0"));
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
  seq->StartRoutine(seq->Frames());
  // One step serves both waits: the routine resumes during the frame and again at its end.
  Step();
  ASSERT_EQ(seq->marks.size(), 2u);
  EXPECT_EQ(seq->marks[0].first, "next");
  EXPECT_EQ(seq->marks[1].first, "eof");
}

TEST_F(RoutineTest, DeactivatingOrDestroyingStopsRoutines) {
  seq->StartRoutine(seq->Scaled(1));
  seq->gameObject->SetActive(false);
  EXPECT_EQ(seq->RoutineCount(), 0);
  // Activating again does not bring back the routine that was dropped, so "after" never appears.
  seq->gameObject->SetActive(true);
  RunUntil(2);
  EXPECT_FALSE(Has("after"));

  seq->StartRoutine(seq->Scaled(1));
  GameObject::Destroy(seq->gameObject);
  RunUntil(4);  // must not resume into a freed component
  // Asks the runtime because the component, and with it seq, has been destroyed.
  EXPECT_EQ(rt->RoutineCountAll(), 0);
}

TEST_F(RoutineTest, StoppingItselfFinishesTheCurrentStepOnly) {
  seq->StartRoutine(seq->StopsItself());
  Step(3);
  EXPECT_TRUE(Has("same step still runs"));
  EXPECT_FALSE(Has("never"));
  EXPECT_EQ(rt->RoutineCountAll(), 0);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
  seq->gameObject->SetActive(false);
  EXPECT_FALSE(seq->StartRoutine(seq->Scaled(1)));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Routine not started: S/Seq is not active"));
}

TEST_F(RoutineTest, NestedRoutineAndConditionAndFailure) {
  seq->StartRoutine(seq->Parent());
  seq->StartRoutine(seq->WaitsFlag());
  seq->StartRoutine(seq->Throws());
  // Three routines share the component: the nested pair finishes after one second, the flag wait
  // stays open, and the one that throws fails without disturbing the other two.
  RunUntil(1.1);
  EXPECT_TRUE(Has("child"));
  EXPECT_TRUE(Has("parent"));
  EXPECT_FALSE(Has("flag"));
  seq->flag = true;
  Step();
  EXPECT_TRUE(Has("flag"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Routine failed in S/Seq: bad step"));
}

// The outer routine goes on in the very frame the awaited one ends, however
// the inner one ends and however deep the nesting.
TEST_F(RoutineTest, AwaitingARoutineGoesOnInTheFrameItEnds) {
  struct Case {
    const char* name;
    std::function<Routine(Seq*)> inner;
    double innerEnds;  // seconds after the start
  };
  const Case cases[] = {
      {"timed waits", [](Seq* s) { return s->Break(); }, 6.0},
      {"end of frame", [](Seq* s) { return s->AtEndOfFrame(); }, 1.0 / 60},
      {"two deep", [](Seq* s) { return s->Middle(); }, 6.0},
      {"failed", [](Seq* s) { return s->FailsLater(); }, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seq->marks.clear();
    seq->frameOf.clear();
    double t0 = Now();
    // The lambda refers to c and is called at once, since the outer routine runs up to its first
    // wait here.
    seq->StartRoutine(seq->Awaits([&] { return c.inner(seq); }));
    // The extra half second lets an outer routine that resumes late still leave its mark, so
    // lateness shows up as a frame mismatch below.
    RunFor(c.innerEnds + 0.5);
    ASSERT_TRUE(Has("inner"));
    ASSERT_TRUE(Has("outer"));
    EXPECT_EQ(seq->frameOf["outer"], seq->frameOf["inner"]);
    // Only the "two deep" case goes through Middle and leaves this mark.
    if (Has("middle")) {
      EXPECT_EQ(seq->frameOf["middle"], seq->frameOf["inner"]);
    }
    // The last mark is the outer one. For "timed waits" it must come 2 + 4 = 6 seconds after t0,
    // within far less than one frame.
    EXPECT_NEAR(seq->marks.back().second - t0, c.innerEnds, 1e-6);
    EXPECT_EQ(seq->RoutineCount(), 0);
  }
}

// Routines of one component end in any order, over and over, and the
// component keeps an exact count of the running ones.
TEST_F(RoutineTest, RoutinesOfOneComponentEndInAnyOrder) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    seq->StartRoutine(seq->Scaled(2));
    seq->StartRoutine(seq->Scaled(1));
    seq->StartRoutine(seq->Scaled(3));
    EXPECT_EQ(seq->RoutineCount(), 3);
    // The waits are 2, 1 and 3 seconds: at 1.5 the second routine has ended, at 2.5 the first as
    // well, and the third is stopped by hand.
    RunFor(1.5);  // the middle one started ends first
    EXPECT_EQ(seq->RoutineCount(), 2);
    RunFor(1.0);
    EXPECT_EQ(seq->RoutineCount(), 1);
    seq->StopAllRoutines();
    EXPECT_EQ(seq->RoutineCount(), 0);
    Step();
  }
  EXPECT_EQ(Runtime::Current().RoutineCountAll(), 0);
}

TEST_F(RoutineTest, DelayedCallsByNameCancel) {
  int a = 0, b = 0;
  seq->CallLater("Load", 1.0, [&] { ++a; });
  seq->CallLater("Load", 2.0, [&] { ++a; });
  // The last argument makes this call count real time, so it fires at time scale 0 while the two
  // "Load" calls stay pending.
  seq->CallLater("Other", 1.0, [&] { ++b; }, true);
  Time::SetTimeScale(0);
  RunUntil(1.5);
  EXPECT_EQ(b, 1) << "real-time calls run at time scale 0";
  EXPECT_EQ(a, 0);
  EXPECT_TRUE(seq->IsCallPending("Load"));
  // One cancel removes both calls of that name. Running to 4 would be long enough for either to
  // fire if it were still waiting.
  seq->CancelCalls("Load");
  Time::SetTimeScale(1);
  RunUntil(4);
  EXPECT_EQ(a, 0);
}

}  // namespace
