/*
 * Checks which callbacks a component gets from the runtime, in what order and how often. Recorder
 * and Checked append "id:callback" strings to the vector g_events points at, which is the
 * fixture's own events, so a test can step the runtime and compare the whole log. An unbatched
 * component on an active object is created inside AddComponent, so fields set afterwards come too
 * late for OnCreate; tests that need them earlier use a batch or an inactive object. The remaining
 * tests cover throwing callbacks, delayed destruction, lookups, world poses and spawning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixture.h"

using namespace bl;

namespace {

// Null between tests, so the recording components check it before they write.
std::vector<std::string>* g_events = nullptr;

class Recorder : public Component {
 public:
  std::string id = "r";
  void OnCreate() override { Add("create"); }
  void OnEnable() override { Add("enable"); }
  void OnStart() override { Add("start"); }
  void OnFrame() override {
    // Only the first frame is recorded, so the expected lists do not grow with the number of
    // steps.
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

// Checks its editor value as a component of the game does: corrects it and
// logs one line per correction.
class Checked : public Component {
 public:
  std::string id = "c";
  float range = 0;
  bool throwInCheck = false;
  void Validate() override {
    Add("validate");
    // Thrown after "validate" is recorded but before the range is corrected, so the event log
    // still shows that the check ran.
    if (throwInCheck) throw std::runtime_error("bad check");
    if (range < 0) {
      range = 0;
      Log::Error(id + ": range must be at least 0.");
    }
  }
  // Puts the value seen at creation into the event: a range of -5 that was corrected first gives
  // "create(range 0)". The cast drops the decimals that to_string would add to a float.
  void OnCreate() override { Add("create(range " + std::to_string(static_cast<int>(range)) + ")"); }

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
    // The base teardown goes first, while g_events still points at a live vector, so a callback
    // fired during it has somewhere to write.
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
  // The reference tests true while the object still exists, so it tells a pending destroy from a
  // finished one.
  Ref<GameObject> ref(o);
  GameObject::Destroy(o);
  EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
  EXPECT_EQ(GameObject::Find("A"), nullptr) << "finds skip objects on their way out";
  events.clear();
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"r:disable", "r:destroy"}));
  // FindAny also returns inactive objects, so null here means the object is gone and not merely
  // hidden.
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
  // Activating the parent runs create and enable inside this call; only start and frame wait for
  // the next step.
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
  // Set after AddComponent, yet the events below carry "wired". Without the batch they would
  // already have been recorded under the default id "r".
  r->id = "wired";
  EXPECT_TRUE(events.empty());
  rt->EndBatch();
  EXPECT_EQ(events, (std::vector<std::string>{"wired:create", "wired:enable"}));
}

// A batch's checks see the values wired after AddComponent, all run before
// any OnCreate of the batch, inactive objects included, and never again.
TEST_F(LifecycleTest, BatchEndValidatesEverythingItMadeBeforeCreating) {
  rt->BeginBatch();
  GameObject* level = GameObject::Create("Level");
  auto* a = level->AddComponent<Checked>();
  a->id = "a";
  a->range = -5;
  rt->BeginBatch();  // a template copied into the build
  GameObject* later = GameObject::Create("Later", level);
  // Being inactive does not spare b the check at the end of the batch; it only puts off its
  // creation until the activation further down.
  later->SetActive(false);
  auto* b = later->AddComponent<Checked>();
  b->id = "b";
  b->range = -1;
  // Closes the inner batch only. The outer one is still open, so a and b stay unchecked.
  rt->EndBatch();
  auto* gone = GameObject::Create("Gone", level)->AddComponent<Checked>();
  gone->id = "gone";
  // Destroyed before the outer batch ends, so it is neither validated nor created and is missing
  // from the expected list.
  GameObject::Destroy(gone);
  EXPECT_TRUE(events.empty()) << "nothing runs until the outermost batch ends";
  rt->EndBatch();
  EXPECT_EQ(events, (std::vector<std::string>{"a:validate", "b:validate", "a:create(range 0)"}));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "a: range must be at least 0."));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "b: range must be at least 0."));
  EXPECT_EQ(Log::Lines().size(), 2u) << "one line per correction";

  events.clear();
  later->SetActive(true);
  later->SetActive(false);
  later->SetActive(true);
  // Three switches leave a single event: the first activation creates b without a second check,
  // with the range already corrected from -1 to 0, and the second activation creates nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"b:create(range 0)"}));
}

// Made outside a batch: the check runs just before OnCreate (at once on an
// active object), once; a check that throws is logged and the component is
// still created.
TEST_F(LifecycleTest, UnbatchedComponentIsValidatedJustBeforeCreation) {
  GameObject* range = GameObject::Create("Range");
  // Keeps both components uncreated, so their fields can be set before the check reads them.
  range->SetActive(false);
  auto* c = range->AddComponent<Checked>();
  c->range = -2;
  auto* bad = range->AddComponent<Checked>();
  bad->id = "bad";
  bad->throwInCheck = true;
  EXPECT_TRUE(events.empty());
  range->SetActive(true);
  range->SetActive(false);
  range->SetActive(true);
  // Outside a batch each component is checked and then created before the next one is checked,
  // whereas a batch runs its checks first. The second activation adds nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"c:validate", "c:create(range 0)", "bad:validate", "bad:create(range 0)"}));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Validate failed in Range/Checked: bad check"));

  events.clear();
  GameObject::Create("Now")->AddComponent<Checked>();
  EXPECT_EQ(events, (std::vector<std::string>{"c:validate", "c:create(range 0)"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotStarted) {
  GameObject* o = GameObject::Create("A");
  // The batch lets SetEnabled(false) come before creation; otherwise "r:enable" would be recorded
  // inside AddComponent.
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
  // Created after the throwing object, so its turn in each frame comes after the exception. A
  // count of 3 after three steps shows that the pass went on.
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
  // The times 0.9 and 1.1 lie on either side of the one second delay, so the test does not depend
  // on the exact frame of the destroy.
  RunUntil(0.9);
  EXPECT_NE(GameObject::Find("Root/Kid"), nullptr);
  RunUntil(1.1);
  // Only the root was passed to Destroy; the child and its Recorder go with it.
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
  // The Counter sits on b itself, so the search upwards includes the object it starts from.
  EXPECT_NE(b->GetComponentInParent<Counter>(), nullptr);
  hidden->AddComponent<Recorder>();
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
  // The true argument lets the search enter inactive objects, which the call above skips.
  EXPECT_NE(a->GetComponentInChildren<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPose) {
  GameObject* p = GameObject::Create("P");
  p->transform.SetPosition({10, 0, 0});
  p->transform.SetEulerAngles({0, 90, 0});
  GameObject* c = GameObject::Create("C", p);
  c->transform.SetLocalPosition({0, 0, 1});
  // A yaw of 90 degrees turns the child's local +z into world +x, so (0, 0, 1) below a parent at
  // (10, 0, 0) lands at (11, 0, 0).
  Vector3 w = c->transform.Position();
  EXPECT_NEAR(w.x, 11, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  // Passing true keeps the world pose, so the child's local values must take over the parent's
  // offset and rotation.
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
  // The template's function receives the new root and adds the child and the Counter to it; the
  // pose comes from this call.
  GameObject* a = GameObject::Spawn(bullet, {1, 2, 3}, Quaternion::Identity());
  EXPECT_EQ(a->transform.Position(), (Vector3{1, 2, 3}));
  EXPECT_NE(a->transform.Find("Trail"), nullptr);
  Step();
  EXPECT_EQ(a->GetComponent<Counter>()->frames, 1);
}

}  // namespace
