// Scripted runs: timed actions read from JSON Lines.
//
//   {"at": 13.0, "do": "click", "target": "Accept"}
//   {"at": 2, "do": "key_down", "key": "W"}          also key_up
//   {"at": 2, "do": "pointer_down", "x": 100, "y": 200, "id": 0}   also pointer_up, drag
//   {"at": 2, "do": "mouse_move", "dx": 300, "dy": -40, "over": 0.5}  mouse motion (look)
//   {"at": 2, "do": "mouse_move", "x": 640, "y": 360, "over": 0.2}    the cursor glides there
//   {"at": 2, "do": "mouse_down", "button": "left"}   also mouse_up; right, middle; optional x, y
//   {"at": 3, "do": "tilt", "x": 0.3, "y": 0, "z": -1}  device gravity (gyro steering)
//   {"at": 5, "do": "app", "event": "background"}     foreground, focus_lost, focus_gained
//   {"at": 9, "do": "place", "target": "A", "at_object": "B"}
//   {"at": 9, "do": "dump", "file": "tree.jsonl"}
//   {"at": 20, "do": "quit"}
// A target is an object path, a unique object name, or "tag:NAME". Screen
// positions are pixels from the bottom left. A mouse move without "over"
// happens at once; with it, it is spread evenly over that many seconds.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptAction {
  double at = 0;
  std::string action;  // the "do" value
  std::string target;
  std::string atObject;
  std::string key;
  std::string event;
  std::string file;
  float x = 0, y = 0, z = 0;
  int pointerId = 0;
  bool relative = false;     // mouse_move by dx, dy (held in x, y)
  bool hasPosition = false;  // mouse_down/up at x, y
  double over = 0;           // mouse_move: seconds to spread it over
  int button = 0;            // mouse_down/up: 0 left, 1 right, 2 middle
  int line = 0;
};

// Key names are checked by the input layer; null accepts any name.
using KeyNameCheck = std::function<bool(std::string_view)>;

// Parses the whole text; on the first bad line returns false with
// "FILE:LINE: reason".
bool ParseScript(const std::string& text, const std::string& fileName, const KeyNameCheck& knownKey,
                 std::vector<ScriptAction>& out, std::string& error);

}  // namespace app
