// The steps every transition of the game's flow shares, from the privacy
// gate on: behind an overlay, an ad break, then the next panel or scene.
//
// AdBreak: waits 2 s (scaled), asks for an interstitial (no result is used;
// with no ad service nothing is asked), waits `after` s more, then runs
// `then`. Start it as the transition's own routine, or co_await it from one
// and take the next step after it (a frame later: the awaiting routine
// resumes on the frame after the break ends).
//
// NextLevelOrHome: Next on a completion panel. If a level follows `current`
// among `levelCount`, sets `levelNo` to it and reloads the active scene;
// after the last one, loads "Main" and leaves `levelNo` as it is.
#pragma once

#include <functional>

#include "engine/core/routine.h"

namespace app_flow {

bl::Routine AdBreak(double after = 4, std::function<void()> then = {});
void NextLevelOrHome(int& levelNo, int current, int levelCount);

}  // namespace app_flow
