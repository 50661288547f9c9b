// The officer's grenade: taken in hand, the arc, the throw, the blast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/kit/shooter_media.h"
#include "content/rigs/player_grenade.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/graphic.h"
#include "game/framework/events.h"
#include "game/shooter/player/player_grenade.h"
#include "game/shooter/player/player_grenade_projectile.h"
#include "game/shooter/enemies/enemy_behaviour.h"
#include "tests/game/shooter/player_fixture.h"
#include "tests/game/shooter/soldier_fixture.h"
#include "tests/game/shooter/vehicles/vehicle_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::PlayerGrenade;
using Brassfire::PlayerGrenadeProjectile;
using Korvel::Events;

class GrenadeTest : public bltest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    kit::RegisterShooterMedia();
  }
  PlayerGrenade* Held() const { return dynamic_cast<PlayerGrenade*>(player->CurrentGrenade()); }
  bl::LineRenderer* Arc() const { return GameObject::Find("Grenade_Arc")->GetComponent<bl::LineRenderer>(); }
  // A loose wooden crate standing on the floor.
  bl::Rigidbody* Crate(const std::string& name, Vector3 base) {
    GameObject* o = Box(name, base + Vector3{0, 0.4f, 0}, {0.8f, 0.8f, 0.8f});
    auto* body = o->AddComponent<bl::Rigidbody>();
    body->mass = 5;
    return body;
  }
  int TraceCount(const std::string& part) const {
    int n = 0;
    for (const std::string& l : bl::Trace::Captured()) n += l.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(GrenadeTest, CountdownReadsWholeSecondsLeftRoundedUp) {
  struct Row {
    float left;
    const char* text;
  } rows[] = {{5, "05s"}, {4.01f, "05s"}, {4, "04s"}, {0.99f, "01s"}, {0.01f, "01s"}, {0, "00s"}, {-0.01f, "00s"}};
  for (const Row& r : rows) EXPECT_EQ(PlayerGrenade::CountdownText(r.left), r.text) << r.left;
}

// Taken in hand: the fuse starts, the countdown shows 05s, the arc is drawn
// from the hand; a second request while holding changes nothing.
TEST_F(GrenadeTest, TakenInHandTheFuseRunsAndTheArcShows) {
  Spawn();
  Events::GrenadeStartThrowRequest.Call();
  ASSERT_TRUE(player->IsThrowingGrenade);
  PlayerGrenade* g = Held();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->isInHand);
  Step();
  EXPECT_EQ(g->infoText->text, "05s");
  RunFor(0.3);  // the arm up in the holding pose
  EXPECT_GT(Arc()->PositionCount(), 2);
  EXPECT_LT((Arc()->GetPosition(0) - player->grenadeSettings.GrenadePosition->Position()).Magnitude(), 1e-3f)
      << "starts at the hand";

  Events::GrenadeStartThrowRequest.Call();
  EXPECT_EQ(Held(), g) << "a second request while holding is ignored";
  EXPECT_EQ(TraceCount("\"ev\":\"grenade\""), 0);

  RunFor(3.8);
  EXPECT_EQ(g->infoText->text, "01s");
  EXPECT_NEAR(g->fillImage->FillAmount(), g->currentDelay / 5, 0.005f);
  EXPECT_TRUE(g->isInHand);
  EXPECT_EQ(g->transform->Parent(), player->grenadeSettings.GrenadeArmParent) << "still held";
}

// Held for the whole fuse it goes off in the hand and kills him; the
// release that follows finds no grenade and only hides the arc.
TEST_F(GrenadeTest, HeldTooLongItExplodesInTheHandAndKillsHim) {
  Spawn();
  Events::GrenadeStartThrowRequest.Call();
  RunFor(5.1);
  EXPECT_EQ(player->CurrentGrenade(), nullptr);
  EXPECT_EQ(TraceCount("\"in_hand\":true"), 1);
  EXPECT_EQ(bl::GameObject::FindAny("PlayerGrenade"), nullptr);
  EXPECT_FALSE(player->IsAlive) << "within 2 m of the blast";
  RunFor(1);
  EXPECT_EQ(Arc()->PositionCount(), 0);
  EXPECT_EQ(TraceCount("\"on\":\"throw\""), 0);
}

// Killed with a grenade in hand, he still throws it as he falls.
TEST_F(GrenadeTest, DyingWithAGrenadeInHandLetsItGo) {
  Spawn();
  Events::GrenadeStartThrowRequest.Call();
  RunFor(0.5);
  PlayerGrenade* g = Held();
  ASSERT_NE(g, nullptr);
  player->Die();
  RunFor(0.6);
  EXPECT_FALSE(g->isInHand);
  EXPECT_EQ(Arc()->PositionCount(), 0);
}

// Outright death within 2 m, nothing at all from 2 m on.
TEST_F(GrenadeTest, ABlastKillsThePlayerWithinTwoMetres) {
  struct Row {
    float distance;
    bool dies;
  } rows[] = {{1.9f, true}, {2.0f, false}, {4.5f, false}};
  for (const Row& r : rows) {
    Spawn({0, 0, 0});
    RunFor(0.2);
    GameObject* g =
        GameObject::Spawn(content::PlayerGrenadeTemplate(), player->transform->Position() + Vector3{r.distance, 0, 0},
                          bl::Quaternion::Identity());
    g->GetComponent<bl::Rigidbody>()->isKinematic = true;
    g->GetComponent<PlayerGrenade>()->Explode();
    EXPECT_EQ(!player->IsAlive, r.dies) << r.distance;
    EXPECT_EQ(player->hp, Brassfire::PlayerBehaviour::MaxHP) << "no partial damage";
    GameObject::Destroy(player->gameObject);
    GameObject::Destroy(camera->gameObject);
    GameObject::Destroy(GameObject::Find("Grenade_Arc"));
    Step();
  }
}

// Looking straight ahead the throw is (0, 7, 10).
TEST_F(GrenadeTest, ThrowVelocityIsTheViewTimesTenPlusSevenUp) {
  Spawn();
  bl::Transform* lens = bl::Camera::Main()->transform;
  lens->SetRotation(bl::Quaternion::Identity());
  Vector3 v = player->GetGreandeVelocity();
  EXPECT_NEAR(v.x, 0, 1e-5f);
  EXPECT_NEAR(v.y, 7, 1e-5f);
  EXPECT_NEAR(v.z, 10, 1e-5f);
  lens->SetRotation(bl::Quaternion::Euler(0, 90, 0));
  v = player->GetGreandeVelocity();
  EXPECT_NEAR(v.x, 10, 1e-4f);
  EXPECT_NEAR(v.y, 7, 1e-4f);
}

// The release plays the throw clip: at its release point the grenade leaves
// the hand with the throw velocity and the arc goes; at its end the officer
// can throw again.
TEST_F(GrenadeTest, ReleasedTheGrenadeFliesAndTheArcGoes) {
  Spawn();
  Events::GrenadeStartThrowRequest.Call();
  RunFor(0.5);
  PlayerGrenade* g = Held();
  ASSERT_NE(g, nullptr);
  Events::GrenadeFinishThrowRequest.Call();
  double released = -1;
  for (int i = 0; i < 120 && released < 0; ++i) {
    Step();
    if (!g->isInHand) released = Now();
  }
  ASSERT_GT(released, 0) << "the throw clip's release event came";
  EXPECT_EQ(g->transform->Parent(), nullptr);
  EXPECT_EQ(Arc()->PositionCount(), 0);
  EXPECT_TRUE(player->IsThrowingGrenade) << "until the clip ends";
  auto* body = g->GetComponent<bl::Rigidbody>();
  EXPECT_FALSE(body->isKinematic);
  Vector3 start = g->transform->Position();
  RunFor(0.5);
  EXPECT_GT(g->transform->Position().z - start.z, 3.0f) << "flying forward";
  EXPECT_FALSE(player->IsThrowingGrenade);
  EXPECT_NE(player->CurrentGrenade(), nullptr) << "in flight, not gone off";
}

// The arc ends where the parabola first meets a shooting layer (the hit
// point); one that meets nothing ends after 5 s of flight.
TEST_F(GrenadeTest, ArcEndsAtTheFirstColliderOrAfterFiveSeconds) {
  Box("Wall", {0, 2, 8}, {10, 4, 0.5f});
  const Vector3 start{0, 1.5f, 0}, v{0, 7, 10};
  std::vector<Vector3> hit =
      PlayerGrenadeProjectile::CalculateGrenadePositions(start, v, Brassfire::ShooterLayers::GrenadeArc);
  ASSERT_GE(hit.size(), 3u);
  EXPECT_EQ(hit.front(), start);
  EXPECT_NEAR(hit.back().z, 7.75f, 0.01f) << "on the wall's near face";
  for (size_t i = 0; i + 1 < hit.size(); ++i) EXPECT_LT(hit[i].z, 7.75f);
  EXPECT_NEAR(hit[1].z, 0.6f, 1e-5f) << "0.06 s steps";

  std::vector<Vector3> open =
      PlayerGrenadeProjectile::CalculateGrenadePositions(start, v, Brassfire::LayerBit(Brassfire::ShooterLayers::HitZone));
  ASSERT_EQ(open.size(), 84u) << "the start and 83 steps of 0.06 s";
  const float t = 83 * 0.06f;
  EXPECT_NEAR(open.back().z, 10 * t, 1e-3f);
  EXPECT_NEAR(open.back().y, 1.5f + 7 * t - 0.5f * 9.81f * t * t, 1e-2f);
}

// The blast pushes loose bodies in reach away from it and leaves those
// beyond it; the grenade is gone after.
TEST_F(GrenadeTest, TheBlastPushesBodiesInReach) {
  Spawn({0, 0, -20});
  bl::Rigidbody* near = Crate("Crate_Near", {2, 0, 0});
  bl::Rigidbody* far = Crate("Crate_Far", {-7, 0, 0});
  RunFor(0.5);
  GameObject* g = GameObject::Spawn(content::PlayerGrenadeTemplate(), {0, 0.1f, 0}, bl::Quaternion::Identity());
  auto* grenade = g->GetComponent<PlayerGrenade>();
  grenade->delay = 0.2f;
  grenade->OnReady();
  RunFor(0.5);
  EXPECT_EQ(TraceCount("\"on\":\"explode\""), 1);
  EXPECT_GT(near->Velocity().x, 0.5f) << "pushed away from the blast";
  EXPECT_NEAR(far->Velocity().Magnitude(), 0, 1e-3f);
  EXPECT_EQ(GameObject::Find("PlayerGrenade"), nullptr);
  EXPECT_NE(GameObject::Find("Explosion"), nullptr) << "the effect outlives the grenade";
  RunFor(2.5);
  EXPECT_EQ(GameObject::Find("Explosion"), nullptr);
}

using GrenadeCarTest = bltest::VehicleTest;

// A car in reach explodes and is shoved away; the officer, far off, is not
// touched.
TEST_F(GrenadeCarTest, ABlastExplodesACarInReachAndShovesIt) {
  SpawnWithCar({0, 0, -20});
  RunFor(1);
  auto* body = car->GetComponent<bl::Rigidbody>();
  GameObject* g = GameObject::Spawn(content::PlayerGrenadeTemplate(), car->transform->Position() + Vector3{2.5f, -0.4f, 0},
                                    bl::Quaternion::Identity());
  g->GetComponent<bl::Rigidbody>()->isKinematic = true;
  g->GetComponent<PlayerGrenade>()->Explode();
  EXPECT_TRUE(hp->WasExplode);
  Step(2);
  EXPECT_LT(body->Velocity().x, -0.005f) << "nudged away from the blast (a car is heavy)";
  EXPECT_TRUE(player->IsAlive);
}

using GrenadeSoldierTest = bltest::SoldierTest;

// A soldier in reach is killed by the blast (whatever his hit points); one
// beyond it is not.
TEST_F(GrenadeSoldierTest, ABlastKillsTheSoldiersInReach) {
  BuildNav();
  Spawn({0, 0, -20});
  content::Soldier nearBy = MakeSoldier({3, 0, 0}, 0), farOff = MakeSoldier({-9, 0, 0}, 0);
  RunFor(0.5);
  GameObject* g = GameObject::Spawn(content::PlayerGrenadeTemplate(), {0, 0.3f, 0}, bl::Quaternion::Identity());
  g->GetComponent<bl::Rigidbody>()->isKinematic = true;
  g->GetComponent<PlayerGrenade>()->Explode();
  EXPECT_FALSE(nearBy.enemy->IsAlive());
  EXPECT_TRUE(farOff.enemy->IsAlive());
  EXPECT_TRUE(player->IsAlive);
}

}  // namespace
