// Textures generated at start-up, by name. No image files are read.
//
// Built in: solid colours ("white", "black", "red", "green", "blue",
// "yellow", "orange", "gray", "clear"), "circle" and "ring" (discs for
// joysticks and the radar), "flag_0".."flag_7" (three-stripe flags),
// "avatar_0".."avatar_7" (a head on a coloured ground), "frame_0".."frame_3"
// (a coloured border). The table is process-wide and never changes while
// the game runs, except for textures a builder registers itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace bl {

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // row 0 is the bottom row
  Color Pixel(int x, int y) const;
};

class Textures {
 public:
  // Null for an unknown name (no log line).
  static const Texture* Find(std::string_view name);
  // Null and one error line naming `user` for an unknown name; "" is no texture.
  static const Texture* Resolve(std::string_view name, std::string_view user);
  static std::vector<std::string> Names();
  // Adds or replaces a texture.
  static void Register(Texture texture);

  // Generators the built-ins use, for builders that want their own.
  static Texture Solid(std::string name, Color c, int size = 4);
  // Equal stripes, left to right (vertical) or bottom to top.
  static Texture Stripes(std::string name, const std::vector<Color>& colors, bool vertical, int size = 64);
  static Texture Disc(std::string name, Color c, float innerRadius, int size = 64);
  static Texture Avatar(std::string name, Color ground, Color head, int size = 64);
  static Texture Frame(std::string name, Color border, float thickness, int size = 64);
  // Any picture: `paint` gives the colour at a point, x and y in 0..1 from
  // the bottom-left; each pixel averages 4 x 4 samples, so edges are smooth.
  using Painter = std::function<Color(float x, float y)>;
  static Texture Paint(std::string name, int width, int height, const Painter& paint);
};

}  // namespace bl
