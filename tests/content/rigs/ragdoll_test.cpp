// Ragdolls and bone hit zones of the humanoid rig, on the real animator and
// physics.
#include "content/rigs/ragdoll.h"

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace bltest {
namespace {

using bl::GameObject;
using bl::Transform;
using bl::Vector3;

// Hit zones have a layer of their own, so that a query can pick them out without meeting the
// character's capsule.
constexpr int kZoneLayer = 9;
constexpr int kCharacterLayer = 8;

// Carries its character forwards at a steady speed, as the game's movers do.
class Runner : public bl::Component {
 public:
  // Zero leaves the character standing; tests set the speed after Make.
  float speed = 0;
  void OnFrame() override { transform->Translate(Vector3{0, 0, speed * bl::Time::DeltaTime()}, true); }
};

// What a hit zone's owner looks like to a bullet.
class Owner : public bl::Component {};

// Puts a rigged character on a floor, with either jointed ragdoll bodies or plain bone colliders,
// and a Runner to move its root while the animator moves its bones.
class RagdollTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    rt->AddModule<bl::Animation>();
    Floor();
  }
  struct Character {
    GameObject* root;
    content::CharacterRig rig;
    content::BoneBodies bodies;
    Runner* runner;
  };
  // The rig has to exist before the bodies or colliders are added, since they go on its bones.
  Character Make(content::RigKind kind, bool ragdoll) {
    Character c;
    c.root = Object("Character", {0, 0, 0});
    c.root->layer = kCharacterLayer;
    c.root->AddComponent<Owner>();
    content::RigOptions options;
    options.kind = kind;
    c.rig = content::BuildCharacterRig(*c.root, options);
    c.bodies = ragdoll ? content::AddRagdoll(*c.root, kZoneLayer) : content::AddBoneColliders(*c.root, kZoneLayer);
    c.runner = c.root->AddComponent<Runner>();
    return c;
  }
  // The death of a ragdolled enemy: animator off, every body let go.
  static void LetGo(Character& c) {
    // The animator and the runner stop first; otherwise they would go on posing the bones and
    // moving the root against the simulation.
    c.rig.animator->SetEnabled(false);
    c.runner->SetEnabled(false);
    for (bl::Rigidbody* rb : c.root->GetComponentsInChildren<bl::Rigidbody>()) rb->isKinematic = false;
  }
};

TEST_F(RagdollTest, RunningRigFallsForwardsAndComesToRest) {
  Character c = Make(content::RigKind::Player, true);
  // Ten joints link eleven bodies into one tree: each body but the root one hangs from a joint.
  ASSERT_EQ(c.bodies.bodies.size(), 11u);
  ASSERT_EQ(c.bodies.joints.size(), 10u);
  c.rig.animator->SetFloat("Forward", 1);
  c.rig.animator->SetBool("IsRun", true);
  c.runner->speed = 5;
  Step(60);
  bl::Rigidbody* hips = c.rig.hips->gameObject->GetComponent<bl::Rigidbody>();
  EXPECT_NEAR(hips->Velocity().z, 5.0f, 0.5f) << "a kinematic body's velocity is what its pose moved";
  const Vector3 headAtFall = c.rig.head->Position();
  LetGo(c);
  // A single physics step, so the speed is read before the fall and the floor can change it much.
  StepPhysics(1);
  ASSERT_FALSE(hips->isKinematic);
  EXPECT_NEAR(hips->Velocity().z, 5.0f, 0.8f) << "let go with the speed it ran at";
  RunFor(3.0);
  const Vector3 head = c.rig.head->Position();
  EXPECT_GT(head.z, headAtFall.z + 0.5f) << "fell forwards";
  EXPECT_GT(head.z, c.rig.hips->Position().z) << "head first";
  EXPECT_LT(head.y, 0.4f) << "on the ground";
  EXPECT_GT(head.y, 0.0f) << "not through it";
  for (bl::Rigidbody* rb : c.bodies.bodies) {
    EXPECT_LT(rb->Velocity().Magnitude(), 0.1f) << rb->gameObject->name << " still moving";
    EXPECT_GT(rb->Position().y, -0.05f) << rb->gameObject->name;
  }
  for (bl::Joint* j : c.bodies.joints) EXPECT_FALSE(j->Broken()) << j->gameObject->name;
  // Limbs stay at their joints: the forearm hangs where the upper arm ends.
  Transform* upper = c.rig.leftHand->Parent()->Parent();
  // The upper arm ends 0.3 below its own origin, and that point must stay within 0.05 of the
  // forearm's origin.
  Vector3 elbow = upper->TransformPoint({0, -0.3f, 0});
  EXPECT_LT(Vector3::Distance(elbow, c.rig.leftHand->Parent()->Position()), 0.05f);
  EXPECT_FALSE(bl::Log::Contains(bl::LogLevel::Error, ""));
}

TEST_F(RagdollTest, LineCastsHitTheZonesOfAWalkingRigNotItsCapsule) {
  Character c = Make(content::RigKind::Soldier, false);
  auto* capsule = c.root->AddComponent<bl::CharacterMover>();
  capsule->center = {0, 1, 0};
  capsule->radius = 0.5f;
  c.rig.animator->SetFloat("Forward", 1);
  c.runner->speed = 1.6f;
  Step(60);  // a whole stride: the arms are swung furthest
  // Brings the colliders to the pose of the last frame, which the casts below are aimed at.
  bl::Physics::SyncTransforms();
  const uint32_t zones = 1u << kZoneLayer;
  Transform* forearm = c.rig.leftHand->Parent();
  // Targets are taken from the bones as posed now. The last two cases expect no zone: one point
  // lies inside the capsule but in front of the head, the other is where the forearm would be if
  // the arm weren't swinging.
  struct Case {
    const char* name;
    Vector3 target;
    const char* zone;  // null: nothing on the zone layer
  } cases[] = {
      {"head", c.rig.head->TransformPoint({0, 0.12f, 0}), "Head"},
      {"chest", c.rig.chest->TransformPoint({0, 0.12f, 0}), "Chest"},
      {"swinging forearm", forearm->TransformPoint({0, -0.13f, 0}), "LeftForearm"},
      {"inside the capsule beside the head", c.rig.head->TransformPoint({0, 0.12f, 0.3f}), nullptr},
      {"where the forearm hangs at rest", c.root->transform.TransformPoint({-0.23f, 1.11f, 0}), nullptr},
  };
  for (const Case& k : cases) {
    // From the character's left, level with the target.
    Vector3 from = k.target + Vector3{-3, 0, 0};
    bl::RaycastHit hit;
    // The line runs 0.05 past the target so that it doesn't stop short at a zone's surface.
    bool got = bl::Physics::Linecast(from, k.target + Vector3{0.05f, 0, 0}, &hit, zones);
    if (!k.zone) {
      EXPECT_FALSE(got) << k.name << " hit " << hit.gameObject->name;
      continue;
    }
    ASSERT_TRUE(got) << k.name;
    EXPECT_EQ(hit.gameObject->name, k.zone) << k.name;
    // A bullet finds whom it hit by climbing from the bone to the Owner on the root.
    EXPECT_EQ(hit.gameObject->GetComponentInParent<Owner>(), c.root->GetComponent<Owner>()) << k.name;
    // On every layer the capsule around the character comes first.
    ASSERT_TRUE(bl::Physics::Linecast(from, k.target, &hit));
    EXPECT_EQ(hit.collider, capsule) << k.name;
  }
}

// The paths are timed to cross. The car's front starts at x = -4 and reaches x = 0 after 0.5 s at
// speed 8; by then the soldier has walked to z = 0.8, inside the car's width of 0.7 to 2.5.
TEST_F(RagdollTest, ACarRunsOverAWalkingRigAndDrivesOn) {
  Character c = Make(content::RigKind::Soldier, false);
  c.root->AddComponent<bl::CharacterMover>()->center = {0, 1, 0};
  auto* soldierLog = c.root->AddComponent<CallbackLog>();
  c.rig.animator->SetFloat("Forward", 1);
  c.runner->speed = 1.6f;
  // From the soldier's left, across its path, at hip height.
  GameObject* car = Object("Car", {-6, 1, 1.6f});
  car->AddComponent<bl::BoxCollider>()->size = {4, 1.2f, 1.8f};
  bl::Rigidbody* body = Body(car, 1500, false);
  // Keeps the blow from spinning or tipping the car, so that its forward speed alone tells whether
  // it was held up.
  body->freezeRotation = true;
  body->SetVelocity({8, 0, 0});
  auto* carLog = car->AddComponent<CallbackLog>();
  RunFor(1.5);
  ASSERT_FALSE(soldierLog->events.empty());
  EXPECT_EQ(soldierLog->events[0], "ContactEnter:Car");
  ASSERT_FALSE(carLog->events.empty());
  EXPECT_EQ(carLog->events[0], "ContactEnter:Character");
  // Unhindered, the car covers 12 in 1.5 s and ends at x = 6; the speed check below allows a loss
  // of less than 0.1.
  EXPECT_GT(body->Position().x, 4.0f) << "drove on";
  EXPECT_GT(body->Velocity().x, 7.9f) << "neither the capsule nor the bones stopped it";
}

}  // namespace
}  // namespace bltest
