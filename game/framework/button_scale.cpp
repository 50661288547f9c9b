/*
 * Scales the target through registered sequences; a press first kills those still running, so an
 * unfinished release stops driving the same scale.
 */
#include "game/framework/button_scale.h"

#include "engine/ui/graphic.h"

namespace Korvel::UI {

void ButtonScale::AnimatePress() {
  KillSequences();
  if (target) Sequence({bl::Tweens::Current().Scale(*target->transform, {0.8f, 0.8f, 0.8f}, 0.1f)});
}

void ButtonScale::AnimateUnpress() {
  if (target) Sequence({bl::Tweens::Current().Scale(*target->transform, {1, 1, 1}, 0.1f)});
}

}  // namespace Korvel::UI
