/*
 * Small angle, alpha and rotation helpers; SetAlpha changes a by-value copy, so SetFade has to
 * store the result back into the text.
 */
#include "game/framework/custom_extensions.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/graphic.h"

namespace Brassfire {

float CustomExtensions::WrapAngle(float angle) {
  // 550 leaves 190, which the next line turns into -170; 730 leaves 10.
  float a = std::fmod(angle, 360.0f);
  return a > 180.0f ? a - 360.0f : a;
}

void CustomExtensions::SetFade(bl::Text& text, float value) { text.color = SetAlpha(text.color, value); }

void CustomExtensions::AnulateRotationExceptY(bl::Transform& transform) {
  transform.SetEulerAngles({0, transform.EulerAngles().y, 0});
}

bl::Color CustomExtensions::SetAlpha(bl::Color color, float alpha) {
  color.a = alpha;
  return color;
}

}  // namespace Brassfire
