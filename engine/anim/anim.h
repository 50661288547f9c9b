// engine/anim: animators, clips with events, IK.
//
//   AnimationClip       length, loop flag, events at times, keyframed local
//                       rotations / positions of bones (child objects)
//   AnimatorController  data: parameters (float, int, bool, trigger), layers
//                       (a base layer, then override or additive layers with
//                       a bone mask and a weight), each with states playing
//                       clips or blend trees, transitions on conditions with
//                       exit times and cross-fades, any-state transitions;
//                       built in C++ or read from JSON (FromJson)
//   BlendTree           1D and 2D motion weights (locomotion from a few clips)
//   Animator            the component: parameters by name or by
//                       Animator::Hash("Speed"), current state per layer,
//                       layer weights, speed, root-motion flag; clip events
//                       of every layer call handlers that components
//                       register by name (RegisterEvent); IK goals with
//                       weights for hands and feet (OnIK)
//   Animation           the module: at the animate stage every enabled
//                       animator advances (transitions, events, pose), then
//                       the IK pass runs the OnIK handlers and solves goals
//   AimAt               turns a bone (the spine) towards a point; call it
//                       from OnAfterFrame so it lands on the frame's pose
//
// Events fire exactly once each time the clip's time passes them, also when
// one frame jumps over several; looping clips raise them again every loop;
// a blend tree raises those of its heaviest motion. Triggers stay set until
// a transition that tests them is taken. IK runs on the pose of all layers.
#pragma once

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/blend_tree.h"
#include "engine/anim/ik.h"
