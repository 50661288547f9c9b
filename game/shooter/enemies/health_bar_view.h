// What the soldier's and the zombie's bars do alike.
//
//   FillHealthBar    fill = hp / 100 (both start at 100), held to 0..1, so
//                    an enemy below 0 shows an empty bar
//   TurnBarToPlayer  the holder faces the player's object, yaw only, so the
//                    bar stands upright whatever the heights
#pragma once

namespace bl {
class GameObject;
class Image;
}  // namespace bl

namespace Brassfire {

void FillHealthBar(bl::Image* fillImage, float hp);
void TurnBarToPlayer(bl::GameObject* holder, const bl::GameObject* player);

}  // namespace Brassfire
