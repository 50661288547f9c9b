// CustomExtensions: small value helpers of the shooter layer.
#pragma once

#include "engine/math/math.h"

namespace bl {
class Text;
class Transform;
}

namespace Brassfire {

class CustomExtensions {
 public:
  // Into (-180, 180] for angles up to 540 in size: the remainder keeps the
  // sign of `angle`, and only values above 180 are shifted. 190 -> -170,
  // 180 -> 180, -190 -> -190.
  static float WrapAngle(float angle);
  // Sets the alpha of the text's colour, keeping red, green and blue.
  static void SetFade(bl::Text& text, float value);
  // Keeps only the yaw of the object's world rotation.
  static void AnulateRotationExceptY(bl::Transform& transform);
  static bl::Color SetAlpha(bl::Color color, float alpha);
};

}  // namespace Brassfire
