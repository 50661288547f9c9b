// engine/input: keyboard, mouse, touches, axes, tilt and cursor state.
//
// Everything is fed through one API, used alike by the window front end
// (real events) and the script runner (timed actions), so a script plays the
// game the way a person does:
//   Input::FeedKey("Left Shift", true)     keys by name (see key.h) or Key
//   Input::FeedMouseButton(0, true)        0 left, 1 right, 2 middle
//   Input::FeedMouseMove(pos) / FeedMouseDelta(d) / FeedWheel(dy)
//   Input::FeedText("abc")                 typed characters (UTF-8)
//   Input::FeedPointerDown/Move/Up(id, pos)  touches, each with its own id
//   Input::FeedTilt(gravity) / FeedFocus(focused)
// Screen positions are pixels with the origin at the bottom-left corner and
// y up; the window converts its own coordinates before feeding.
//
// Reading, per frame: GetKey (held), GetKeyDown / GetKeyUp (this frame only),
// mouse buttons likewise, MousePosition, MouseDelta, Wheel, InputString
// (typed text this frame; Backspace adds '\b', Return adds '\n'), Touches,
// GetAxis("Horizontal" | "Vertical" | "Mouse X" | "Mouse Y"), Tilt, cursor
// lock and visibility. A feed made before or during a frame's input stage
// counts for that frame.
//
// Pointer listeners (the UI event system) hear every pointer down, move and
// up as it is fed; the mouse is the pointer Input::kMousePointer, and its
// left button presses nothing while the cursor is locked.
// Add InputSystem to the runtime (rt.AddModule<bl::InputSystem>()).
#pragma once

#include "engine/input/input_system.h"
#include "engine/input/key.h"
