/*
 * Pins down the event channels that connect the game's parts: subscribing, removing, raising and
 * tracing. A raise walks the handler list from the newest entry to the oldest, and many tests
 * change that list from inside a running handler to fix what happens then. Listeners write their
 * ids to one shared recorder, so the expected vectors show the exact call order. Most tests use
 * the fixture's own channel; the others use the static registry, which is emptied after each test.
 */
#include "game/framework/event.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/framework/events.h"
#include "tests/support/fixture.h"

namespace {

using Korvel::Event;
using Korvel::Events;
using Korvel::Handler;

// One recorder serves several listeners, so the order between them can be seen.
struct Recorder {
  std::vector<std::string> calls;
};

// A listener whose one handler records its id; optional side effects run inside it.
struct Listener {
  Listener(Recorder& r, std::string id) : rec(&r), name(std::move(id)) {}
  Recorder* rec;
  std::string name;
  // Runs after the id is recorded, so a listener that throws or removes itself still shows up as
  // called.
  std::function<void()> during;
  void On() {
    rec->calls.push_back(name);
    if (during) during();
  }
  void Other() { rec->calls.push_back(name + ".Other"); }
  // Builds a new handler on each call; handlers are equal when object and method are, so a later
  // removal with another H() finds the first one.
  Handler<> H() { return Korvel::Bind<&Listener::On>(this); }
};

class EventTest : public bltest::RuntimeTest {
 protected:
  void TearDown() override {
    // The registry's channels are static and would otherwise keep handlers bound to listeners that
    // were locals of the finished test.
    Events::ResetAll();
    RuntimeTest::TearDown();
  }
  Recorder rec;
  Event<> channel{"Test"};
};

TEST_F(EventTest, RaiseCallsNewestFirst) {
  Listener a(rec, "A"), b(rec, "B"), c(rec, "C");
  channel + a.H();  // subscribing yields the same channel
  channel += b.H();
  channel += c.H();
  channel.Call();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(EventTest, HandlersCompareByObjectAndMethod) {
  Listener a(rec, "A"), b(rec, "B");
  channel += Handler<>(&a, &Listener::On);
  channel += Handler<>(&a, &Listener::Other);
  channel += Handler<>(&b, &Listener::On);
  EXPECT_FALSE(bl::Log::Contains("duplicate"));  // same method on another object, or another method: no duplicate

  // The run-time member pointer form equals the bound form of the same pair.
  EXPECT_TRUE(Handler<>(&a, &Listener::On) == a.H());
  channel -= Handler<>(&a, &Listener::On);  // removes exactly that pair
  channel.Call();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"B", "A.Other"}));
}

// The list is A, B, C and the raise runs from index 2 down. When B at index 1 removes itself, only
// C moves, and C has already run; A is still at index 0 and comes next.
TEST_F(EventTest, SelfRemovalDuringRaiseKeepsTheRest) {
  Listener a(rec, "A"), b(rec, "B"), c(rec, "C");
  b.during = [&] { channel -= b.H(); };
  channel += a.H();
  channel += b.H();
  channel += c.H();
  channel.Call();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"C", "B", "A"}));
  rec.calls.clear();
  channel.Call();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"C", "A"}));
}

// Here the removed entry lies above the running index, so the position of A doesn't change and A
// still runs once.
TEST_F(EventTest, RemovingAnAlreadyCalledHandlerDuringRaise) {
  Listener a(rec, "A"), b(rec, "B"), c(rec, "C");
  b.during = [&] { channel -= c.H(); };
  channel += a.H();
  channel += b.H();
  channel += c.H();
  channel.Call();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(EventTest, RemovingPendingHandlersNeverReadsPastTheEnd) {
  // The newest handler removes the two that have not run yet: the list is now
  // shorter than the running index, and the raise stops there.
  Listener a(rec, "A"), b(rec, "B"), c(rec, "C");
  c.during = [&] { channel -= a.H(); channel -= b.H(); };
  channel += a.H();
  channel += b.H();
  channel += c.H();
  channel.Call();
  // C ran at index 2. The next index is 1, which a list of one no longer has, so the raise ends
  // and C is not called a second time.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"C"}));
  EXPECT_EQ(channel.SubscriberCount(), 1);
}

TEST_F(EventTest, HandlerAddedDuringRaiseRunsFromTheNextRaise) {
  Listener a(rec, "A"), late(rec, "Late");
  a.during = [&] {
    // The new handler is appended above A's index, and the raise only moves down, so it isn't
    // reached this time. The check keeps the second raise from subscribing it twice.
    if (!channel.Contains(late.H())) channel += late.H();
  };
  channel += a.H();
  channel.Call();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"A"}));
  rec.calls.clear();
  channel.Call();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Late", "A"}));
}

TEST_F(EventTest, ThrowingHandlerEndsRaiseAndPropagates) {
  Listener a(rec, "A"), b(rec, "B"), c(rec, "C");
  b.during = [] { throw std::runtime_error("boom"); };
  channel += a.H();
  channel += b.H();
  channel += c.H();
  EXPECT_THROW(channel.Call(), std::runtime_error);
  // B is recorded because it writes its id before throwing; A, the oldest, is never reached.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"C", "B"}));
}

TEST_F(EventTest, DuplicateSubscriptionLogsAndStillSubscribes) {
  Listener a(rec, "A");
  Events::PlayerDied += a.H();
  Events::PlayerDied += a.H();
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "Event duplicate subscription detected: PlayerDied"));
  Events::PlayerDied.Call();
  EXPECT_EQ(rec.calls.size(), 2u);

  // One removal takes away one of the two equal entries, so one call remains; the second removal
  // empties the channel.
  Events::PlayerDied -= a.H();
  rec.calls.clear();
  Events::PlayerDied.Call();
  EXPECT_EQ(rec.calls.size(), 1u);
  Events::PlayerDied -= a.H();
  EXPECT_EQ(Events::PlayerDied.SubscriberCount(), 0);
}

TEST_F(EventTest, UnknownUnsubscribeAndEmptyRaiseDoNothing) {
  Listener a(rec, "A"), b(rec, "B");
  channel += a.H();
  channel -= b.H();
  channel -= Handler<>(&a, &Listener::Other);
  EXPECT_EQ(channel.SubscriberCount(), 1);
  Event<> empty("Empty");
  empty.Call();
  // Neither the unknown removals nor the empty raise count as errors, so nothing is logged.
  EXPECT_TRUE(bl::Log::Lines().empty());
}

TEST_F(EventTest, PayloadReachesEveryHandler) {
  std::vector<int> got;
  struct Slot {
    std::vector<int>* got;
    void OnSwap(int slot) { got->push_back(slot); }
  } s1{&got}, s2{&got};
  Events::SwapWeaponRequested += Korvel::Bind<&Slot::OnSwap>(&s1);
  // Both ways of naming a member function are used, compile-time and run-time, and both must pass
  // the argument on.
  Events::SwapWeaponRequested += Handler<int>(&s2, &Slot::OnSwap);
  Events::SwapWeaponRequested.Call(2);
  EXPECT_EQ(got, (std::vector<int>{2, 2}));

  Event<int, float, const char*> three("Three");
  std::string seen;
  auto lambda = [&](int a, float b, const char* c) { seen = std::to_string(a) + "/" + std::to_string(b) + "/" + c; };
  three += Handler<int, float, const char*>::Of(lambda);
  three.Call(1, 0.5f, "x");
  EXPECT_EQ(seen, "1/0.500000/x");
}

// A free function has no object to hold its count, so the count is global and the test sets it
// back to zero before use.
int g_freeCalls = 0;
void FreeHandler() { ++g_freeCalls; }

TEST_F(EventTest, LambdasAndFreeFunctionsHaveTheirOwnIdentity) {
  int first = 0, second = 0;
  auto l1 = [&] { ++first; };
  auto l2 = [&] { ++second; };
  g_freeCalls = 0;
  channel += Handler<>::Of(l1);
  channel += Handler<>::Of(l2);
  channel += &FreeHandler;
  EXPECT_FALSE(bl::Log::Contains("duplicate"));
  // Wrapping the same lambda object again gives an equal handler, so the removal finds it; the
  // second lambda is another object and stays subscribed.
  channel -= Handler<>::Of(l1);
  channel.Call();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(g_freeCalls, 1);
  channel -= &FreeHandler;
  channel.Call();
  EXPECT_EQ(g_freeCalls, 1);
}

TEST_F(EventTest, NestedRaiseOfTheSameChannel) {
  Listener a(rec, "A"), b(rec, "B");
  int depth = 0;
  b.during = [&] {
    // Only the first call raises again, or the recursion would never end. The outer B records and
    // starts the inner raise, which runs B and A; then the outer raise goes on to A, giving B, B,
    // A, A.
    if (depth++ == 0) channel.Call();
  };
  channel += a.H();
  channel += b.H();
  channel.Call();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"B", "B", "A", "A"}));
}

TEST_F(EventTest, RegistryHoldsEveryChannelUnderItsOwnName) {
  // Adding or removing a channel means changing both counts. The set has as many names as the list
  // has channels, so no two share a name.
  ASSERT_EQ(Events::All().size(), 58u);
  std::set<std::string> names;
  for (const Korvel::IEvent* e : Events::All()) names.insert(e->name);
  EXPECT_EQ(names.size(), 58u);
  // Names are compared letter for letter, so renaming a channel breaks these lines even when the
  // code still compiles.
  EXPECT_EQ(Events::PlayerDied.name, "PlayerDied");
  EXPECT_EQ(Events::ZobmieKilled.name, "ZobmieKilled");
  EXPECT_EQ(Events::PlayerFinishGreandeThrow.name, "PlayerFinishGreandeThrow");
  EXPECT_EQ(Events::All().front()->name, "ApplicationPaused");
  EXPECT_EQ(Events::All().back()->name, "ZombieHeadshot");
}

TEST_F(EventTest, ResetAllDropsEverySubscription) {
  Listener a(rec, "A");
  Events::GamePaused += a.H();
  Events::JumpRequested += a.H();
  Events::ResetAll();
  for (const Korvel::IEvent* e : Events::All()) EXPECT_EQ(e->SubscriberCount(), 0) << e->name;
}

}  // namespace

// Every raise writes one "bus" line before its handlers run; what a
// listener raises in turn follows it.
TEST_F(EventTest, EveryRaiseShowsInTheTraceWithItsArguments) {
  struct Marker : bl::Component {};
  bl::GameObject* range = bl::GameObject::Create("Range");
  // The quotes in the name check that the trace escapes them, and the parent checks that an object
  // is written as its path.
  bl::GameObject* enemy = bl::GameObject::Create("Enemy \"A\"", range);
  Marker* marker = enemy->AddComponent<Marker>();
  Event<Marker*> spotted("Spotted");
  Event<bl::GameObject*, bool> placed("Placed");
  Event<int, float, const char*> three("Three");
  // An enum value is written as its number, so Second appears as 1.
  enum class Slot { First, Second };
  Event<Slot, std::string> chosen("Chosen");

  Listener a(rec, "A");
  // Raises a second channel from inside a handler; its line must come after that of FireRequested,
  // which is written before the handlers run.
  a.during = [] { Events::PlayerFire.Call(); };
  Events::FireRequested += a.H();

  struct Raise {
    std::function<void()> call;
    std::vector<std::string> lines;  // the bus lines it writes, name and args
  } cases[] = {
      {[] { Events::PlayerDied.Call(); }, {R"({"name":"PlayerDied"})"}},
      {[] { Events::SwapWeaponRequested.Call(-1); }, {R"({"name":"SwapWeaponRequested","args":[-1]})"}},
      {[&] { three.Call(1, 0.5f, "x"); }, {R"({"name":"Three","args":[1,0.5,"x"]})"}},
      {[&] { chosen.Call(Slot::Second, "Rifle"); }, {R"({"name":"Chosen","args":[1,"Rifle"]})"}},
      {[&] { spotted.Call(marker); }, {R"({"name":"Spotted","args":["Range/Enemy \"A\""]})"}},
      {[&] { placed.Call(range, true); }, {R"({"name":"Placed","args":["Range",true]})"}},
      {[] { Events::EnemyKilled.Call(nullptr); }, {R"({"name":"EnemyKilled","args":[null]})"}},
      {[] { Events::FireRequested.Call(); }, {R"({"name":"FireRequested"})", R"({"name":"PlayerFire"})"}},
  };
  for (const Raise& c : cases) {
    // Drops what earlier rows and the setup wrote, so each row sees only its own lines.
    bl::Trace::Clear();
    c.call();
    std::vector<std::string> got;
    for (const std::string& line : bl::Trace::Captured()) {
      nlohmann::json j = nlohmann::json::parse(line);
      ASSERT_EQ(j["ev"], "bus") << line;
      EXPECT_TRUE(j.contains("t") && j.contains("frame")) << line;
      // These three keys are checked above and then removed, since time and frame are not part of
      // the expected text.
      j.erase("ev");
      j.erase("t");
      j.erase("frame");
      got.push_back(j.dump());
    }
    std::vector<std::string> want;
    // The expected text goes through the same parser and writer as the trace, so spacing and key
    // order can't cause a mismatch.
    for (const std::string& l : c.lines) want.push_back(nlohmann::json::parse(l).dump());
    EXPECT_EQ(got, want) << c.lines.front();
  }
  // Only the last row raises FireRequested, so the listener ran exactly once.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"A"}));
}
