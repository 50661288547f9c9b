// The officer with weapons in his slots: a plain rifle-like weapon per
// call, built before he is created, as a scene builds them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/shooter/player/player_bullet.h"
#include "game/shooter/player/player_weapon.h"
#include "game/shooter/player/weapon_pick_up.h"
#include "tests/game/shooter/player_fixture.h"

namespace bltest {

class ArmedTest : public PlayerTest {
 protected:
  struct Gun {
    std::string tag = "Rifle";
    int mag = 30, inMag = 30, spare = 30;
    bool pickUp = true;
  };

  // A weapon object under `parent`: the PlayerWeapon, a muzzle 0.5 m ahead,
  // player bullets on the shooting layers, and a trigger to pick it up by.
  Brassfire::PlayerWeapon* MakeWeapon(bl::GameObject* parent, const Gun& g) {
    bl::GameObject* o = bl::GameObject::Create("Weapon_" + g.tag, parent);
    o->tag = g.tag;
    o->transform.SetLocalPosition({0.2f, 1.3f, 0.3f});
    auto* w = o->AddComponent<Brassfire::PlayerWeapon>();
    w->MagCapacity = g.mag;
    w->BulletsInMag = g.inMag;
    w->BulletsAmount = g.spare;
    w->ScopeSettings.IsFPS = false;
    w->BulletPosition = bl::GameObject::Create("Muzzle", o);
    w->BulletPosition->transform.SetLocalPosition({0, 0, 0.5f});
    w->BulletTemplate = {"Bullet", [](bl::GameObject& b) {
                           auto* pb = b.AddComponent<Brassfire::PlayerBullet>();
                           pb->hitLayers = Brassfire::ShooterLayers::PlayerBullet;
                         }};
    if (g.pickUp) {
      o->AddComponent<bl::BoxCollider>()->size = {0.2f, 0.2f, 0.8f};
      o->AddComponent<Brassfire::WeaponPickUp>()->parentBone = parent ? &parent->transform : nullptr;
    }
    return w;
  }

  // The officer with these weapons in slots 0.., the one tagged `inHand`
  // set in hand; then the change clip is played out.
  void SpawnArmed(const std::vector<Gun>& guns, const std::string& inHand = "", bl::Vector3 feet = {}) {
    rt->BeginBatch();
    built = content::BuildShooterPlayer(feet, 0);
    player = built.player;
    camera = built.camera;
    for (size_t i = 0; i < guns.size(); ++i) {
      auto* w = MakeWeapon(player->gameObject, guns[i]);
      player->weaponSettings.AllWeapons[i] = w;
      if (guns[i].tag == inHand) player->weaponSettings.CurrentWeapon = w;
    }
    rt->EndBatch();
    Step();
    RunFor(1.2);
  }

  Brassfire::PlayerWeapon* Slot(int i) const { return player->weaponSettings.AllWeapons[static_cast<size_t>(i)]; }
  // Raises of a bus channel so far, by the trace, with their times.
  std::vector<double> RaiseTimes(const std::string& channel) const {
    std::vector<double> out;
    for (const auto& l : bl::Trace::Captured()) {
      if (l.find("\"bus\"") == std::string::npos || l.find("\"name\":\"" + channel + "\"") == std::string::npos) continue;
      size_t t = l.find("\"t\":");
      out.push_back(t == std::string::npos ? 0 : std::stod(l.substr(t + 4)));
    }
    return out;
  }
  int Raised(const std::string& channel) const { return static_cast<int>(RaiseTimes(channel).size()); }
};

}  // namespace bltest
