// engine/core: what every script takes from the runtime.
//
//   GameObject, Transform, Component  scene tree, lifecycle, find, templates
//   Routine + Seconds/RealSeconds/NextFrame/EndOfFrame/Until   timed sequences
//   Time     scaled / unscaled frame time, time scale, target frame rate
//   Scenes   build list, load by name or index, async loads, survivors
//   App      quit, open web address, identifier, focus and pause
//   Log      info / warning / error lines that tests read
//   Trace    JSON Lines of what happened in a scripted run
//   Layers   32 named layers and masks
//   Random   one seeded generator for the run; RandomStream, a small one of one's own
//   Runtime  the frame loop and its modules
#pragma once

#include "engine/core/app.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
