// Scripted runs: timed actions read from JSON Lines.
//
//   {"at": 13.0, "do": "click", "target": "Accept"}
//   {"at": 2, "do": "key_down", "key": "W"}          also key_up
//   {"at": 2, "do": "pointer_down", "x": 100, "y": 200, "id": 0}   also pointer_up, drag
//   {"at": 3, "do": "tilt", "x": 0.3, "y": 0, "z": -1}  device gravity (gyro steering)
//   {"at": 5, "do": "app", "event": "background"}     foreground, focus_lost, focus_gained
//   {"at": 9, "do": "place", "target": "A", "at_object": "B"}
//   {"at": 9, "do": "dump", "file": "tree.jsonl"}
//   {"at": 20, "do": "quit"}
// A target is an object path, a unique object name, or "tag:NAME".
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
  int line = 0;
};

// Key names are checked by the input layer; null accepts any name.
using KeyNameCheck = std::function<bool(std::string_view)>;

// Parses the whole text; on the first bad line returns false with
// "FILE:LINE: reason".
bool ParseScript(const std::string& text, const std::string& fileName, const KeyNameCheck& knownKey,
                 std::vector<ScriptAction>& out, std::string& error);

}  // namespace app
