// Soldier waves: the next when the last one falls, hand-placed soldiers counted.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/framework/events.h"
#include "game/shooter/enemies/enemy_generator.h"
#include "tests/game/shooter/soldier_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::EnemyBehaviour;
using Brassfire::EnemyGenerator;
using Brassfire::GenerationWave;

// Runs the wave generator on soldiers built for the test and follows its count of the living and
// its wave index. Wave makes a template whose builder notes each new soldier under its wave
// number, MakeGenerator hands the waves over and runs the first frame, and Live and Kill pick
// soldiers and fell them one at a time. The generator counts kills whoever the dead soldier was,
// so hand-placed soldiers bring the next wave nearer. The player stands 80 m off to keep fights
// out of the count.
class EnemyGeneratorTest : public bltest::SoldierTest {
 protected:
  void SetUp() override {
    SoldierTest::SetUp();
    BuildNav();
    Spawn({0, 0, -80});  // far off: nobody fights
  }

  // A wave of real soldiers, one at each of `spots`, named Wave<index>.
  GenerationWave Wave(int index, std::vector<Vector3> spots) {
    GenerationWave w;
    std::string name = "Wave" + std::to_string(index);
    // The builder runs later, when the generator spawns the wave, so the name and index are
    // captured by value. It also holds the fixture, which has to outlive the generator.
    w.enemyTemplate = {name, [this, name, index](GameObject& root) {
                         content::SoldierPlan plan;
                         plan.name = name;
                         spawned_[index].push_back(content::BuildSoldierOn(root, plan).enemy);
                       }};
    for (Vector3 at : spots) {
      GameObject* p = GameObject::Create("Spawn");
      p->transform.SetPosition(at);
      w.spawnPoints.push_back(p);
    }
    return w;
  }

  EnemyGenerator* MakeGenerator(std::vector<GenerationWave> waves) {
    auto* g = GameObject::Create("EnemyGenerator")->AddComponent<EnemyGenerator>();
    g->generationWaves = std::move(waves);
    // The waves must be in place before this frame, in which the first one is spawned.
    Step();
    return g;
  }

  // The live soldiers spawned by wave `index`.
  std::vector<EnemyBehaviour*> Live(int index) {
    std::vector<EnemyBehaviour*> out;
    // The list keeps the fallen too and their pointers are read here, so call this only while the
    // bodies have not been cleared away.
    for (EnemyBehaviour* e : spawned_[index])
      if (e->IsAlive()) out.push_back(e);
    return out;
  }

  void Kill(EnemyBehaviour* e) {
    e->OnGrenadeHit(nullptr);
    Step();
  }

 private:
  std::map<int, std::vector<EnemyBehaviour*>> spawned_;
};

TEST_F(EnemyGeneratorTest, TheNextWaveComesWhenTheLastSoldierFallsHandPlacedOnesCounted) {
  content::Soldier byHand = MakeSoldier({-10, 0, 0}, 0);
  EnemyGenerator* g = MakeGenerator({Wave(0, {{0, 0, 0}, {3, 0, 0}}), Wave(1, {{0, 0, 10}, {3, 0, 10}, {6, 0, 10}})});
  ASSERT_EQ(Live(0).size(), 2u);
  EXPECT_EQ(g->AliveEnemies(), 2);
  EXPECT_LT(Vector3::Distance(Live(0)[0]->transform->Position(), {0, 0, 0}), 0.3f) << "at the spawn points, in order";
  EXPECT_LT(Vector3::Distance(Live(0)[1]->transform->Position(), {3, 0, 0}), 0.3f);

  // The count goes from 2 to 1 with this soldier and to 0 with the first of wave 0; that 0 brings
  // wave 1 and sets the count to 3.
  Kill(byHand.enemy);
  EXPECT_EQ(g->AliveEnemies(), 1) << "the hand-placed soldier counts";
  Kill(Live(0)[0]);
  EXPECT_EQ(g->CurrentWaveIndex(), 1) << "one of wave 0 still stands, but the count is out";
  EXPECT_EQ(Live(1).size(), 3u);
  EXPECT_EQ(g->AliveEnemies(), 3);

  // Live returns a copy, so the kills do not disturb the loop.
  for (EnemyBehaviour* e : Live(1)) Kill(e);
  EXPECT_EQ(g->CurrentWaveIndex(), 2) << "past the last wave";
  Kill(Live(0)[0]);
  EXPECT_EQ(g->AliveEnemies(), -1) << "after the last wave kills only count down";
  EXPECT_EQ(g->CurrentWaveIndex(), 2);
}

TEST_F(EnemyGeneratorTest, AWaveWithoutSpawnPointsWaitsForALaterKill) {
  content::Soldier a = MakeSoldier({-10, 0, 0}, 0);
  content::Soldier b = MakeSoldier({-14, 0, 0}, 0);
  EnemyGenerator* g = MakeGenerator({Wave(0, {{0, 0, 0}}), Wave(1, {}), Wave(2, {{0, 0, 10}})});
  Kill(Live(0)[0]);
  EXPECT_EQ(g->CurrentWaveIndex(), 1);
  EXPECT_EQ(g->AliveEnemies(), 0) << "the empty wave spawned nothing";
  // The next wave comes only when a kill brings the count from 1 to 0. The empty wave left it at
  // 0, so this kill makes it -1 and wave 2 stays out.
  Kill(a.enemy);
  EXPECT_EQ(g->AliveEnemies(), -1);
  EXPECT_TRUE(Live(2).empty()) << "the count never fell from 1 to 0";
  GameObject::Destroy(g->gameObject);
  // Lets the destruction take effect before the last kill. From here on g must not be read; the
  // test is that the kill runs without reaching it.
  Step();
  Kill(b.enemy);  // a destroyed generator no longer listens
}

TEST_F(EnemyGeneratorTest, NoWavesSpawnNothing) {
  EnemyGenerator* g = MakeGenerator({});
  content::Soldier s = MakeSoldier({-10, 0, 0}, 0);
  Kill(s.enemy);
  EXPECT_EQ(g->CurrentWaveIndex(), 0);
  // With no waves the count starts at 0, and the one kill takes it to -1.
  EXPECT_EQ(g->AliveEnemies(), -1);
}

}  // namespace
