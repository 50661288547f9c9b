#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "tests/support/fixture.h"

namespace bltest {
namespace {

std::vector<std::string> g_calls;

// Writes its name on every OnFrame; may switch other components on or off first.
class Ticker : public bl::Component {
 public:
  std::string name;
  std::vector<std::pair<bl::Component*, bool>> toggles;
  void OnFrame() override {
    g_calls.push_back(name);
    for (auto [c, on] : toggles) c->SetEnabled(on);
    toggles.clear();
  }
};
class Quiet : public bl::Component {};

class FrameDispatchTest : public RuntimeTest {
 protected:
  Ticker* Add(const std::string& name) {
    auto* t = bl::GameObject::Create(name)->AddComponent<Ticker>();
    t->name = name;
    return t;
  }
};

// Switched in the middle of the frame pass: a component later in creation
// order is called in that same pass exactly when it is on by its turn.
TEST_F(FrameDispatchTest, ComponentsSwitchedDuringThePassFollowCreationOrder) {
  g_calls.clear();
  Ticker* a = Add("A");
  Ticker* b = Add("B");
  Ticker* c = Add("C");
  Ticker* d = Add("D");
  bl::GameObject::Create("Q")->AddComponent<Quiet>();
  rt->Step(kDt);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B", "C", "D"}));

  b->SetEnabled(false);
  d->SetEnabled(false);
  rt->Step(kDt);
  g_calls.clear();
  c->toggles = {{a, false}, {b, true}, {d, true}};  // B is before C, D after it
  rt->Step(kDt);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "C", "D"}));
  g_calls.clear();
  rt->Step(kDt);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"B", "C", "D"}));

  g_calls.clear();
  b->toggles = {{c, false}, {c, true}, {d, false}};  // off and on again before its turn
  rt->Step(kDt);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"B", "C"}));
  g_calls.clear();
  bl::GameObject::Destroy(c->gameObject);
  rt->Step(kDt);
  g_calls.clear();
  rt->Step(kDt);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"B"}));
}

}  // namespace
}  // namespace bltest
