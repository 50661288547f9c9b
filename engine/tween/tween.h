// engine/tween: values that move over time.
//
//   Tweens     the module (add with rt.AddModule<bl::Tweens>(); reach it with
//              Tweens::Current()). It advances every tween in the tween stage
//              of the frame, each by scaled time or, when asked, real time,
//              so real-time tweens go on at time scale 0.
//   Tween      one value from its current value to an end value:
//                To(&f, 1, 0.3)            a float / Vector3 / Quaternion / Color
//                Drive<float>(get, set, 60, 0.1)   anything behind get/set
//                Move / MoveLocal / Rotate / RotateLocal / Scale (transforms)
//              Quaternions turn the short way round.
//   Sequence   a timeline: Then (after the rest), With (beside the last one),
//              At (at a time), Wait, Call; sequences nest.
//   Settings   .Curve(Ease::SineOut) .Repeat(n | -1, Loop::Restart |
//              Loop::BackAndForth) .Id("crouch") .RealTime() .After(delay)
//              .WhenDone(fn) .EachFrame(fn) .WhenGone(fn) .Bind(object)
//              tweens also .From(v) .Relative()
//   Control    handle.Kill(complete) / Pause / Resume / Alive;
//              Tweens::Kill(id, complete), IsRunning(id), KillAll,
//              PauseAll / ResumeAll, Reserve(tweens, sequences)
//   Ease       Linear and Sine, Quad, Cubic, Quart, Expo, Circ, Back, Elastic,
//              Bounce each In / Out / InOut; Eased(ease, t).
//
// A tween bound to an object (the transform helpers bind themselves) is
// killed once that object is destroyed, before it touches the target, and
// none of its functions run. The same goes for a sequence holding it.
// Slots come from pools reserved up front (growing with one info line when
// exceeded): advancing allocates nothing.
#pragma once

#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
