/*
 * Runs a particle system through simulated time and checks emission, stopping, direction and what
 * reaches the render frame. The render and effects modules are added in SetUp, before Make builds
 * an emitter of 60 particles per second that each live half a second.
 */
#include <gtest/gtest.h>

#include "engine/fx/fx.h"
#include "engine/render/render.h"
#include "tests/support/fixture.h"

namespace {

class ParticleTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    rt->AddModule<bl::RenderSystem>();
    rt->AddModule<bl::FxSystem>();
  }
  bl::ParticleSystem* Make(bool loop, float duration) {
    auto* o = bl::GameObject::Create("Smoke");
    // Inactive until the fields are set, so that play begins with these values and not the
    // defaults.
    o->SetActive(false);
    auto* p = o->AddComponent<bl::ParticleSystem>();
    p->loop = loop;
    p->duration = duration;
    p->emitter.rate = 60;
    p->emitter.lifetime = 0.5f;
    o->SetActive(true);
    return p;
  }
};

TEST_F(ParticleTest, OneShotPlaysForItsDurationThenUntilTheLastParticleDies) {
  auto* p = Make(false, 1.0f);
  EXPECT_TRUE(p->IsPlaying());
  RunFor(0.5);
  EXPECT_TRUE(p->IsEmitting());
  EXPECT_GT(p->ParticleCount(), 10);
  RunFor(0.6);  // past the duration: no new particles, old ones still alive
  EXPECT_FALSE(p->IsEmitting());
  EXPECT_TRUE(p->IsPlaying());
  // At 1.7 seconds: emission ended at 1.0 and the last particles lived until about 1.5.
  RunFor(0.6);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(ParticleTest, LoopKeepsGoingUntilStopped) {
  auto* p = Make(true, 0.2f);
  p->emitter.burst = 5;
  RunFor(1.0);
  EXPECT_TRUE(p->IsPlaying());
  p->Stop();
  EXPECT_FALSE(p->IsPlaying());
  int before = p->ParticleCount();
  Step();
  EXPECT_LE(p->ParticleCount(), before);
}

TEST_F(ParticleTest, ParticlesLeaveAlongTheConeAndAreDrawn) {
  auto* p = Make(true, 1.0f);
  p->emitter.coneAngle = 10;
  p->transform->SetEulerAngles({0, 90, 0});  // forward is +x
  RunFor(0.3);
  // Within 10 degrees of the axis the forward share of the speed is at least cos 10, about 0.985,
  // so 0.9 leaves some margin.
  for (const auto& q : p->Particles()) EXPECT_GT(q.velocity.x, 0.9f * p->emitter.speed);
  const bl::RenderFrame& f = rt->GetModule<bl::RenderSystem>()->BuildFrame();
  EXPECT_EQ(f.particles.size(), static_cast<size_t>(p->ParticleCount()));

  p->SetTexture("no_such_texture");
  // With a texture that cannot be found nothing is drawn, and the name is logged once.
  EXPECT_TRUE(rt->GetModule<bl::RenderSystem>()->BuildFrame().particles.empty());
  EXPECT_EQ(bl::Log::Count("no_such_texture"), 1);
}

TEST_F(ParticleTest, TimeScaleZeroFreezesParticles) {
  auto* p = Make(true, 1.0f);
  RunFor(0.2);
  int n = p->ParticleCount();
  bl::Time::SetTimeScale(0);
  RunFor(0.5);
  EXPECT_EQ(p->ParticleCount(), n);
}

}  // namespace
