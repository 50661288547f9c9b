// Tree edits made by callbacks while a parent is being destroyed: a soldier
// dies holding a gun, and a script moves the gun, creates under it, toggles
// it or destroys it from an OnDisable, an OnDestroy or a sibling's OnFrame.
// Run under AddressSanitizer, a freed object still in the tree shows here.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "tests/support/fixture.h"

using namespace bl;

namespace {

// MoveOut takes the gun away from the dying soldier, while MoveIn puts an unrelated object under
// the dying gun. The numeric values appear in the test's trace messages.
enum class Edit { MoveOut, MoveIn, CreateChild, SetActive, Destroy, DestroyComponent };
// Also decides who carries the Actor: the gun itself, the soldier above it, or the hand beside it.
enum class When { OwnOnDisable, ParentOnDestroy, SiblingOnFrame };

struct Counts {
  int create = 0, enable = 0, disable = 0, destroy = 0;
};
// Points at the running fixture's map, because the runtime creates and destroys probes that have
// no other way to reach it.
std::map<std::string, Counts>* g_counts = nullptr;

// Counts its callbacks under its object's name.
class Probe : public Component {
 public:
  void OnCreate() override { Get().create++; }
  void OnEnable() override { Get().enable++; }
  void OnDisable() override { Get().disable++; }
  void OnDestroy() override { Get().destroy++; }

 private:
  // Keyed by object name, so objects of the same name share one entry.
  Counts& Get() { return (*g_counts)[gameObject->name]; }
};

// Makes one edit to the gun at one moment of the soldier's death.
class Actor : public Component {
 public:
  Edit edit = Edit::MoveOut;
  When when = When::OwnOnDisable;
  GameObject* gun = nullptr;
  GameObject* world = nullptr;
  GameObject* loose = nullptr;

  void OnDisable() override {
    if (when == When::OwnOnDisable) Act();
  }
  void OnDestroy() override {
    if (when == When::ParentOnDestroy) Act();
  }
  void OnFrame() override {
    // Frames also run before the soldier is destroyed. The check holds the edit back until the
    // hand is itself marked as dying through its parent.
    if (when == When::SiblingOnFrame && gameObject->IsDestroying()) Act();
  }

 private:
  void Act() {
    if (done_) return;
    // Set before the edit because the edit can call back into this component: switching the gun
    // off and on runs its OnDisable again, which would repeat the edit from within itself.
    done_ = true;
    switch (edit) {
      case Edit::MoveOut: gun->transform.SetParent(&world->transform); break;
      case Edit::MoveIn: loose->transform.SetParent(&gun->transform); break;
      case Edit::CreateChild: GameObject::Create("Shell", gun)->AddComponent<Probe>(); break;
      case Edit::SetActive:
        gun->SetActive(false);
        gun->SetActive(true);
        break;
      case Edit::Destroy: GameObject::Destroy(gun); break;
      case Edit::DestroyComponent: GameObject::Destroy(gun->GetComponent<Probe>()); break;
    }
  }
  bool done_ = false;
};

class DyingTreeTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_counts = &counts;
  }
  void TearDown() override {
    // The base goes first, so callbacks that run while it tears down still find the map.
    RuntimeTest::TearDown();
    g_counts = nullptr;
  }
  static int Errors() {
    int n = 0;
    for (const auto& l : Log::Lines()) n += l.level == LogLevel::Error ? 1 : 0;
    return n;
  }
  std::map<std::string, Counts> counts;
};

// Runs all 18 pairs of edit and moment, each in a fresh runtime. The gun survives only when moved
// out; a newcomer is refused, and the other edits must not stop the gun from dying with the
// soldier.
TEST_F(DyingTreeTest, EditsWhileAParentDiesNeverLeaveAFreedObjectInTheTree) {
  const Edit edits[] = {Edit::MoveOut, Edit::MoveIn, Edit::CreateChild, Edit::SetActive, Edit::Destroy,
                        Edit::DestroyComponent};
  const When whens[] = {When::OwnOnDisable, When::ParentOnDestroy, When::SiblingOnFrame};
  for (Edit edit : edits)
    for (When when : whens) {
      SCOPED_TRACE("edit " + std::to_string(static_cast<int>(edit)) + ", moment " +
                   std::to_string(static_cast<int>(when)));
      // The old runtime goes before the counts are cleared, so callbacks from its destruction do
      // not land in the new case's numbers.
      rt.reset();
      Log::Clear();
      counts.clear();
      rt = std::make_unique<Runtime>();

      GameObject* world = GameObject::Create("World");
      GameObject* loose = GameObject::Create("Loose");
      loose->AddComponent<Probe>();
      GameObject* soldier = GameObject::Create("Soldier");
      GameObject* gun = GameObject::Create("Gun", soldier);
      GameObject* hand = GameObject::Create("Hand", soldier);
      GameObject* host = when == When::OwnOnDisable ? gun : (when == When::ParentOnDestroy ? soldier : hand);
      auto* actor = host->AddComponent<Actor>();
      actor->edit = edit;
      actor->when = when;
      actor->gun = gun;
      actor->world = world;
      actor->loose = loose;
      gun->AddComponent<Probe>();
      // Gives the components a frame of normal life, so the death starts from a running scene.
      Step();

      // These turn false once their object is gone. The plain gun pointer may be followed
      // afterwards only where gunRef has been checked.
      Ref<GameObject> gunRef(gun), soldierRef(soldier), looseRef(loose);
      GameObject::Destroy(soldier);
      Step(2);

      EXPECT_FALSE(soldierRef);
      EXPECT_TRUE(GameObject::FindAny("World"));
      ASSERT_TRUE(looseRef) << "an object moved under a dying parent is refused and lives";
      EXPECT_EQ(loose->transform.Parent(), nullptr);
      // Only moving an object under the dying gun is an error; the other edits must go through
      // quietly.
      EXPECT_EQ(Errors(), edit == Edit::MoveIn ? 1 : 0);
      if (edit == Edit::MoveIn) {
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Loose under Soldier/Gun: it is being destroyed"));
      }
      EXPECT_FALSE(GameObject::FindAny("Shell")) << "a child created under a dying parent dies with it";

      if (edit == Edit::MoveOut) {
        ASSERT_TRUE(gunRef) << "a child moved out of a dying parent is saved";
        EXPECT_EQ(gun->transform.Parent(), &world->transform);
        EXPECT_FALSE(gun->IsDestroying());
        Probe* probe = gun->GetComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_TRUE(probe->IsActiveAndEnabled()) << "switched on again once saved";
        EXPECT_EQ(counts["Gun"].destroy, 0);
        // One more enable than disable means the probe ended switched on, however often it was
        // toggled on the way.
        EXPECT_EQ(counts["Gun"].enable, counts["Gun"].disable + 1);
      } else {
        EXPECT_FALSE(gunRef);
      }
      // Whatever died had every enable matched by a disable and one destroy per create.
      for (const auto& [name, c] : counts) {
        // Loose always survives, and so does a gun that was moved out, so their counts are not
        // expected to balance.
        if (name == "Loose" || (name == "Gun" && edit == Edit::MoveOut)) continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(c.enable, c.disable);
        EXPECT_EQ(c.create, c.destroy);
        EXPECT_LE(c.destroy, 1);
      }
      Step();
    }
}

// The counterpart to the rescue above: being moved out saves a child that dies only because of its
// parent, but not one that was itself passed to Destroy.
TEST_F(DyingTreeTest, DestroyAskedForTheChildItselfHoldsWhenItIsMovedOut) {
  GameObject* world = GameObject::Create("World");
  GameObject* soldier = GameObject::Create("Soldier");
  GameObject* gun = GameObject::Create("Gun", soldier);
  GameObject* scope = GameObject::Create("Scope", gun);
  Ref<GameObject> gunRef(gun), scopeRef(scope);
  GameObject::Destroy(gun);
  GameObject::Destroy(soldier);
  // Both destructions are still pending here, so the move succeeds but must not clear the gun's
  // own mark. Scope was never named, yet goes with the gun as its child.
  gun->transform.SetParent(&world->transform);
  EXPECT_TRUE(gun->IsDestroying());
  EXPECT_TRUE(scope->IsDestroying()) << "still below an object on its way out";
  Step();
  EXPECT_FALSE(gunRef);
  EXPECT_FALSE(scopeRef);
  EXPECT_EQ(world->transform.ChildCount(), 0);
}

// Drops its object out of the parent when switched off, as a soldier's gun
// falls when the soldier goes; optionally keeps it across loads.
class Dropper : public Component {
 public:
  bool keep = false;
  void OnDisable() override {
    if (done_) return;
    // Set first, since saving the object switches it on again and a later OnDisable must not
    // repeat the drop.
    done_ = true;
    if (keep)
      GameObject::KeepAcrossLoads(gameObject);
    else
      transform->SetParent(nullptr);
  }

 private:
  bool done_ = false;
};

// Unloading Yard switches the gun off, and Dropper reacts by freeing it from the soldier. Becoming
// a root is not enough, as the gun still belongs to the scene being unloaded; only KeepAcrossLoads
// moves it to the persistent scene.
TEST_F(DyingTreeTest, ASceneUnloadTakesDroppedChildrenAlongUnlessKept) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept across loads" : "dropped");
    rt.reset();
    counts.clear();
    rt = std::make_unique<Runtime>();
    rt->SetBuildList({{"Yard",
                       [keep](Scene&) {
                         GameObject* gun = GameObject::Create("Gun", GameObject::Create("Soldier"));
                         gun->AddComponent<Probe>();  // switched off before the drop
                         gun->AddComponent<Dropper>()->keep = keep;
                       }},
                      {"Street", [](Scene&) {}}});
    rt->LoadNow(0);
    Step();
    rt->LoadNow(1);
    // Looked up by name again, because the object built by the scene may already have been
    // destroyed.
    GameObject* gun = GameObject::FindAny("Gun");
    const Counts& c = counts["Gun"];
    if (keep) {
      ASSERT_NE(gun, nullptr);
      EXPECT_EQ(gun->GetScene(), &rt->PersistentScene());
      EXPECT_TRUE(gun->GetComponent<Probe>()->IsActiveAndEnabled());
      EXPECT_EQ(c.enable, c.disable + 1);
      EXPECT_EQ(c.destroy, 0);
    } else {
      EXPECT_EQ(gun, nullptr);
      EXPECT_EQ(c.enable, 1) << "not switched on again in a scene on its way out";
      EXPECT_EQ(c.disable, 1);
      EXPECT_EQ(c.destroy, 1);
    }
  }
}

}  // namespace
