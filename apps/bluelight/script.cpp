/*
 * Turns the text of a script into a list of actions ordered by time. ParseScript takes the text
 * line by line, parses each as one JSON object and copies only the fields its action uses into a
 * ScriptAction, with small helpers that check presence and type. The first bad line ends the
 * parsing with its file name and line number, so a faulty script is refused before the run starts.
 * Nothing is carried out here, and keys that an action does not use are ignored. Target names are
 * not looked up either, since the objects exist only once the run is going.
 */
#include "apps/bluelight/script.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/parse.h"

namespace app {

namespace {

using bl::Quoted;

// The parser's own words without its "[json.exception...] " tag, cut short:
// its "last read" part can echo a whole line.
std::string ParserMessage(const nlohmann::json::exception& e) {
  std::string m = e.what();
  if (!m.empty() && m[0] == '[') {
    size_t close = m.find("] ");
    if (close != std::string::npos) m.erase(0, close + 2);
  }
  constexpr size_t kMax = 200;
  if (m.size() > kMax) m = m.substr(0, kMax) + "...";
  return m;
}

// An empty string counts as missing, so callers need one check for a key that is absent, of
// another type or empty.
bool GetString(const nlohmann::json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return !out.empty();
}
// Whole numbers and fractions are both accepted. A number written as a string, such as "5", is
// not.
bool GetNumber(const nlohmann::json& j, const char* key, double& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return false;
  out = it->get<double>();
  return std::isfinite(out);
}

// A screen point from two keys: "" when read or absent (both absent), else why not.
std::string GetPoint(const nlohmann::json& j, const char* kx, const char* ky, float& x, float& y, bool& has) {
  // One key is enough to set `has`, so a lone "x" reaches the error below and is not taken for an
  // absent point. The outputs are written only when both numbers were read.
  has = j.contains(kx) || j.contains(ky);
  if (!has) return "";
  double vx = 0, vy = 0;
  if (!GetNumber(j, kx, vx) || !GetNumber(j, ky, vy))
    return std::string("needs numbers \"") + kx + "\" and \"" + ky + "\"";
  x = static_cast<float>(vx);
  y = static_cast<float>(vy);
  return "";
}

// The position in this list is the button number stored in ScriptAction::button (left 0, right 1,
// middle 2), so the order must not change.
constexpr const char* kMouseButtons[] = {"left", "right", "middle"};
}  // namespace

// Actions are appended to `out` as their lines pass, so after a failure it holds the earlier ones,
// not yet sorted.
bool ParseScript(const std::string& text, const std::string& fileName, const KeyNameCheck& knownKey,
                 std::vector<ScriptAction>& out, std::string& error) {
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    // Without another newline the position goes one past the size, which ends the loop. For "a\n",
    // of size 2, the position becomes 2 and gives one more, empty line, which is skipped.
    pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
    // Counted before blank lines and # comments are skipped, so messages and traces show the line
    // number an editor shows.
    ++lineNo;
    auto fail = [&](const std::string& why) {
      error = fileName + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    };
    std::string trimmed = line;
    // On a line of nothing but blanks the search returns npos, and erasing that many characters
    // empties the string. A carriage return at the end of a line is left in place, as JSON treats
    // it as white space.
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r"));
    if (trimmed.empty() || trimmed[0] == '#') continue;
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(trimmed);
    } catch (const nlohmann::json::exception& e) {
      return fail(ParserMessage(e));
    }
    if (!j.is_object()) return fail("not a JSON object");
    ScriptAction a;
    a.line = lineNo;
    if (!GetNumber(j, "at", a.at) || a.at < 0) return fail("\"at\" must be a number of seconds of at least 0");
    if (!GetString(j, "do", a.action)) return fail("\"do\" must name an action");
    const std::string& d = a.action;
    if (d == "click") {
      if (!GetString(j, "target", a.target)) return fail("click needs a \"target\"");
    } else if (d == "key_down" || d == "key_up") {
      if (!GetString(j, "key", a.key)) return fail(d + " needs a \"key\"");
      // An empty check accepts any name; RunSetup::Start passes the input layer's, so a misspelt
      // key fails before the run.
      if (knownKey && !knownKey(a.key)) return fail("unknown key name " + Quoted(a.key));
    } else if (d == "pointer_down" || d == "pointer_up" || d == "drag") {
      double x = 0, y = 0, id = 0;
      if (!GetNumber(j, "x", x) || !GetNumber(j, "y", y)) return fail(d + " needs numbers \"x\" and \"y\"");
      // "id" is optional and defaults to 0. The floor test refuses 1.5 but lets 3.0 through, which
      // makes the cast below exact.
      if (j.contains("id") && (!GetNumber(j, "id", id) || id < 0 || id > 31 || id != std::floor(id)))
        return fail("\"id\" must be a whole number from 0 to 31");
      a.x = static_cast<float>(x);
      a.y = static_cast<float>(y);
      a.pointerId = static_cast<int>(id);
    } else if (d == "mouse_move") {
      bool byDelta = false, toPoint = false;
      float dx = 0, dy = 0;
      if (std::string why = GetPoint(j, "dx", "dy", dx, dy, byDelta); !why.empty()) return fail(d + " " + why);
      if (std::string why = GetPoint(j, "x", "y", a.x, a.y, toPoint); !why.empty()) return fail(d + " " + why);
      // Equal flags mean that both forms were given or neither was; both cases are refused, since
      // a move is either a motion or a position.
      if (byDelta == toPoint)
        return fail("mouse_move needs either \"dx\" and \"dy\" (a motion) or \"x\" and \"y\" (a position)");
      if (byDelta) {
        // A motion shares x and y with a position, so this flag is what tells the reader of the
        // action which of the two they hold.
        a.relative = true;
        a.x = dx;
        a.y = dy;
      }
      if (j.contains("over") && (!GetNumber(j, "over", a.over) || a.over < 0))
        return fail("\"over\" must be a number of seconds of at least 0");
    } else if (d == "mouse_down" || d == "mouse_up") {
      std::string name;
      // The result is not needed: a missing or non-string "button" leaves the name empty, which
      // matches no entry and fails below.
      GetString(j, "button", name);
      auto* found = std::find(std::begin(kMouseButtons), std::end(kMouseButtons), name);
      if (found == std::end(kMouseButtons)) return fail(d + " needs \"button\": left, right or middle");
      a.button = static_cast<int>(found - std::begin(kMouseButtons));
      // The position is optional here, and hasPosition records whether one was given, so that 0,0
      // can still be a real point.
      if (std::string why = GetPoint(j, "x", "y", a.x, a.y, a.hasPosition); !why.empty()) return fail(d + " " + why);
    } else if (d == "tilt") {
      double x = 0, y = 0, z = 0;
      if (!GetNumber(j, "x", x) || !GetNumber(j, "y", y) || !GetNumber(j, "z", z))
        return fail("tilt needs numbers \"x\", \"y\" and \"z\"");
      a.x = static_cast<float>(x);
      a.y = static_cast<float>(y);
      a.z = static_cast<float>(z);
    } else if (d == "app") {
      if (!GetString(j, "event", a.event) ||
          (a.event != "background" && a.event != "foreground" && a.event != "focus_lost" &&
           a.event != "focus_gained"))
        return fail("app needs \"event\": background, foreground, focus_lost or focus_gained");
    } else if (d == "place") {
      if (!GetString(j, "target", a.target) || !GetString(j, "at_object", a.atObject))
        return fail("place needs \"target\" and \"at_object\"");
    } else if (d == "dump") {
      if (!GetString(j, "file", a.file)) return fail("dump needs a \"file\"");
    } else if (d == "quit") {
    } else {
      return fail("unknown action " + Quoted(d));
    }
    out.push_back(std::move(a));
  }
  // Lines may stand in any order in the file, while ScriptPlayer only walks forward. The sort is
  // stable, so actions with the same time keep their file order: a key_down written above a
  // key_up, both at 2, stays first.
  std::stable_sort(out.begin(), out.end(), [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
  return true;
}

}  // namespace app
