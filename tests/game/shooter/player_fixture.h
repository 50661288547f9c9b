// The officer and his camera as the range builds them, on a flat floor (its
// top at y = 0), with animation; a box helper for ledges and walls.
#pragma once

#include <string>

#include "content/rigs/shooter_player.h"
#include "engine/anim/anim.h"
#include "engine/physics/physics.h"
#include "tests/game/shooter/shooter_fixture.h"

namespace bltest {

class PlayerTest : public ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    rt->AddModule<bl::Animation>();
    Brassfire::ShooterLayers::Install();
    content::RegisterPlayerSounds();
    Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
  }

  // A static box of scenery with its centre at `centre`.
  bl::GameObject* Box(const std::string& name, bl::Vector3 centre, bl::Vector3 size) {
    bl::GameObject* o = bl::GameObject::Create(name);
    o->transform.SetPosition(centre);
    o->AddComponent<bl::BoxCollider>()->size = size;
    return o;
  }

  // Built as a scene builds it (created together at the end), then one frame.
  void Spawn(bl::Vector3 feet = {}, float yaw = 0) {
    rt->BeginBatch();
    built = content::BuildShooterPlayer(feet, yaw);
    rt->EndBatch();
    player = built.player;
    camera = built.camera;
    Step();
  }

  bl::Vector3 Feet() const { return player->transform->Position(); }

  content::ShooterPlayer built;
  Brassfire::PlayerBehaviour* player = nullptr;
  Brassfire::TPSCamera* camera = nullptr;
};

}  // namespace bltest
