#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixture.h"

using namespace bl;

namespace {

std::vector<std::string>* g_events = nullptr;

class Recorder : public Component {
 public:
  std::string id = "r";
  void OnCreate() override { Add("create"); }
  void OnEnable() override { Add("enable"); }
  void OnStart() override { Add("start"); }
  void OnFrame() override {
    if (frames++ == 0) Add("frame");
  }
  void OnDisable() override { Add("disable"); }
  void OnDestroy() override { Add("destroy"); }
  int frames = 0;

 private:
  void Add(const std::string& what) {
    if (g_events) g_events->push_back(id + ":" + what);
  }
};

class Thrower : public Component {
 public:
  void OnFrame() override { throw std::runtime_error("boom"); }
};

class Counter : public Component {
 public:
  int frames = 0;
  void OnFrame() override { ++frames; }
};

class LifecycleTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_events = &events;
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    g_events = nullptr;
  }
  std::vector<std::string> events;
};

TEST_F(LifecycleTest, OrderFromCreateToDestroy) {
  GameObject* o = GameObject::Create("A");
  o->AddComponent<Recorder>();
  EXPECT_EQ(events, (std::vector<std::string>{"r:create", "r:enable"}));
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"r:create", "r:enable", "r:start", "r:frame"}));
  Ref<GameObject> ref(o);
  GameObject::Destroy(o);
  EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
  EXPECT_EQ(GameObject::Find("A"), nullptr) << "finds skip objects on their way out";
  events.clear();
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"r:disable", "r:destroy"}));
  EXPECT_EQ(GameObject::FindAny("A"), nullptr);
}

TEST_F(LifecycleTest, ComponentUnderInactiveParentIsCreatedOnFirstActivation) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", parent);
  auto* r = child->AddComponent<Recorder>();
  Step(3);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(r->Created());
  parent->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"r:create", "r:enable"}));
  Step();
  EXPECT_EQ(events.back(), "r:frame");
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(std::count(events.begin(), events.end(), "r:create"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "r:enable"), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "r:start"), 1);
}

TEST_F(LifecycleTest, BatchDefersCreationUntilTheBuildIsWired) {
  rt->BeginBatch();
  GameObject* o = GameObject::Create("A");
  auto* r = o->AddComponent<Recorder>();
  r->id = "wired";
  EXPECT_TRUE(events.empty());
  rt->EndBatch();
  EXPECT_EQ(events, (std::vector<std::string>{"wired:create", "wired:enable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotStarted) {
  GameObject* o = GameObject::Create("A");
  rt->BeginBatch();
  auto* r = o->AddComponent<Recorder>();
  r->SetEnabled(false);
  rt->EndBatch();
  Step(2);
  EXPECT_EQ(events, (std::vector<std::string>{"r:create"}));
  r->SetEnabled(true);
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"r:create", "r:enable", "r:start", "r:frame"}));
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndFrameGoesOn) {
  GameObject* o = GameObject::Create("Bad");
  o->AddComponent<Thrower>();
  auto* c = GameObject::Create("Good")->AddComponent<Counter>();
  Step(3);
  EXPECT_EQ(c->frames, 3);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "OnFrame failed in Bad/Thrower: boom"));
}

TEST_F(LifecycleTest, DestroyWithDelayAndSubtree) {
  GameObject* root = GameObject::Create("Root");
  GameObject* kid = GameObject::Create("Kid", root);
  kid->AddComponent<Recorder>();
  GameObject::Destroy(root, 1.0);
  RunUntil(0.9);
  EXPECT_NE(GameObject::Find("Root/Kid"), nullptr);
  RunUntil(1.1);
  EXPECT_EQ(GameObject::FindAny("Kid"), nullptr);
  EXPECT_EQ(events.back(), "r:destroy");
}

TEST_F(LifecycleTest, FindByNamePathAndTag) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a);
  b->tag = "Player";
  GameObject* hidden = GameObject::Create("Hidden", a);
  hidden->SetActive(false);
  EXPECT_EQ(GameObject::Find("A/B"), b);
  EXPECT_EQ(GameObject::Find("B"), b);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  EXPECT_EQ(GameObject::FindAny("Hidden"), hidden);
  EXPECT_EQ(GameObject::FindWithTag("Player"), b);
  EXPECT_EQ(a->transform.Find("B"), &b->transform);
  b->AddComponent<Counter>();
  EXPECT_NE(a->GetComponentInChildren<Counter>(), nullptr);
  EXPECT_NE(b->GetComponentInParent<Counter>(), nullptr);
  hidden->AddComponent<Recorder>();
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(a->GetComponentInChildren<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPose) {
  GameObject* p = GameObject::Create("P");
  p->transform.SetPosition({10, 0, 0});
  p->transform.SetEulerAngles({0, 90, 0});
  GameObject* c = GameObject::Create("C", p);
  c->transform.SetLocalPosition({0, 0, 1});
  Vector3 w = c->transform.Position();
  EXPECT_NEAR(w.x, 11, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  c->transform.SetParent(nullptr, true);
  EXPECT_NEAR(c->transform.Position().x, 11, 1e-4);
  EXPECT_NEAR(c->transform.EulerAngles().y, 90, 1e-2);
  c->transform.SetLocalPosition({std::nanf(""), 0, 0});
  EXPECT_NEAR(c->transform.Position().x, 11, 1e-4) << "a NaN position is rejected";
}

TEST_F(LifecycleTest, SpawnBuildsTemplateAtPose) {
  ObjectTemplate bullet{"Bullet", [](GameObject& root) {
                          GameObject::Create("Trail", &root);
                          root.AddComponent<Counter>();
                        }};
  GameObject* a = GameObject::Spawn(bullet, {1, 2, 3}, Quaternion::Identity());
  EXPECT_EQ(a->transform.Position(), (Vector3{1, 2, 3}));
  EXPECT_NE(a->transform.Find("Trail"), nullptr);
  Step();
  EXPECT_EQ(a->GetComponent<Counter>()->frames, 1);
}

}  // namespace
