// "Range_1" loaded as the game loads it, with animation, the officer's
// pistol drawn by the start-up change clip.
#pragma once

#include "content/scenes/scenes.h"
#include "engine/anim/anim.h"
#include "game/framework/auto_loader.h"
#include "game/shooter/shooter.h"
#include "tests/game/shooter/shooter_fixture.h"

namespace bltest {

class RangeTest : public ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    rt->AddModule<bl::Animation>();
    Korvel::Core::AutoLoader::LoadAutoLoadableObjects();
    rt->SetBuildList({{"Range_1", content::BuildRange1}});
    rt->LoadNow(0);
    Step();
    player = Brassfire::PlayerBehaviour::instance;
    RunFor(1.2);
  }

  Brassfire::PlayerBehaviour* player = nullptr;
};

}  // namespace bltest
