// "Range_1"'s weapons and what to shoot at: the officer carries the pistol
// (in hand) and the rifle; the sniper rifle and the shotgun lie near his
// start; boards of every surface stand ahead of him (each on the radar),
// and a row of loose crates of every surface that the bullets push.
#pragma once

namespace bl {
class GameObject;
}

namespace content {

struct ShooterPlayer;

void Range1Weapons(const ShooterPlayer& officer, bl::GameObject* range);

}  // namespace content
