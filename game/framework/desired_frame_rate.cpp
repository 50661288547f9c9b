/*
 * Passes frameRate to the engine once, on creation; later edits are not reapplied.
 */
#include "game/framework/desired_frame_rate.h"

#include "engine/core/time.h"

namespace Brassfire {

void DesiredFrameRate::OnCreate() { bl::Time::SetTargetFrameRate(frameRate); }

}  // namespace Brassfire
