/*
 * Generates textures as RGBA bytes and keeps them in a registry by name. The first use of Registry
 * fills the table with the built-in set, and Find, Resolve, Names and Register all go through it.
 * The generators only return a Texture by value, so a new one can be found by name once it is
 * passed to Register. They write pixels through Put, which expects coordinates inside the texture.
 */
#include "engine/render/textures.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/log.h"

namespace bl {

namespace {

void Put(Texture& t, int x, int y, Color c) {
  // Four bytes per pixel, row by row: in a texture 4 wide, pixel (1, 2) starts at (2 * 4 + 1) * 4
  // = 36.
  uint8_t* p = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
  // Adding a half rounds to the nearest byte: 0.5 gives 128. Clamping first keeps the result in
  // 0..255.
  p[0] = static_cast<uint8_t>(Mathf::Clamp01(c.r) * 255.0f + 0.5f);
  p[1] = static_cast<uint8_t>(Mathf::Clamp01(c.g) * 255.0f + 0.5f);
  p[2] = static_cast<uint8_t>(Mathf::Clamp01(c.b) * 255.0f + 0.5f);
  p[3] = static_cast<uint8_t>(Mathf::Clamp01(c.a) * 255.0f + 0.5f);
}

Texture Blank(std::string name, int size) {
  Texture t;
  t.name = std::move(name);
  t.width = t.height = size;
  t.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  return t;
}

// Distance of a pixel centre from the texture centre, in radii.
float Radial(int x, int y, int size) {
  // At size 4, pixel 0 lies at (0.5 - 2) / 2 = -0.75, so the corner pixel is 1.06 radii out and
  // outside a disc.
  float h = size * 0.5f;
  float dx = (x + 0.5f - h) / h, dy = (y + 0.5f - h) / h;
  return std::sqrt(dx * dx + dy * dy);
}

using Table = std::map<std::string, std::shared_ptr<const Texture>, std::less<>>;

Table& Registry() {
  // Runs once, on the first call. Nothing called in here may look up or register a texture, as
  // that would enter this initialisation again.
  static Table table = [] {
    Table t;
    auto add = [&t](Texture tex) {
      // Copied first, because the texture that holds the name is moved from in the next line.
      std::string n = tex.name;
      t[n] = std::make_shared<const Texture>(std::move(tex));
    };
    const std::pair<const char*, Color> solids[] = {
        {"white", Color::White()},   {"black", Color::Black()},
        {"red", Color::Red()},       {"green", Color::Green()},
        {"blue", Color::Blue()},     {"yellow", Color::Yellow()},
        {"orange", Color::Hex(0xff8c00)}, {"gray", Color::Gray()},
        {"clear", Color::Clear()}};
    for (const auto& [n, c] : solids) add(Textures::Solid(n, c));
    add(Textures::Disc("circle", Color::White(), 0));
    add(Textures::Disc("ring", Color::White(), 0.8f));
    const std::vector<std::vector<Color>> flags = {
        {Color::Hex(0x1f4fa0), Color::White(), Color::Hex(0xd02030)},
        {Color::Black(), Color::Hex(0xd02030), Color::Hex(0xf0c020)},
        {Color::Hex(0x119944), Color::White(), Color::Hex(0xff8c00)},
        {Color::Hex(0xd02030), Color::White(), Color::Hex(0xd02030)},
        {Color::Hex(0x2a6ad0), Color::Hex(0xf0c020), Color::Hex(0x2a6ad0)},
        {Color::White(), Color::Hex(0x1f4fa0), Color::Hex(0xd02030)},
        {Color::Hex(0x119944), Color::Hex(0xf0c020), Color::Hex(0xd02030)},
        {Color::Hex(0x6a2a8a), Color::White(), Color::Hex(0x119944)}};
    for (size_t i = 0; i < flags.size(); ++i)
      add(Textures::Stripes("flag_" + std::to_string(i), flags[i], i % 2 == 0));
    const Color grounds[] = {Color::Hex(0x3a7bd5), Color::Hex(0xd53a3a), Color::Hex(0x3ad56b), Color::Hex(0xd5b33a),
                             Color::Hex(0x8a3ad5), Color::Hex(0x3ad5c8), Color::Hex(0xd53aa0), Color::Hex(0x707070)};
    const Color heads[] = {Color::Hex(0xf1c27d), Color::Hex(0xc68642), Color::Hex(0x8d5524), Color::Hex(0xffdbac)};
    for (int i = 0; i < 8; ++i) add(Textures::Avatar("avatar_" + std::to_string(i), grounds[i], heads[i % 4]));
    const Color borders[] = {Color::Hex(0xd4af37), Color::Hex(0xc0c0c0), Color::Hex(0xcd7f32), Color::Hex(0x1f4fa0)};
    for (int i = 0; i < 4; ++i) add(Textures::Frame("frame_" + std::to_string(i), borders[i], 0.12f));
    return t;
  }();
  return table;
}

}  // namespace

Color Texture::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

const Texture* Textures::Find(std::string_view name) {
  auto& t = Registry();
  auto it = t.find(name);
  return it == t.end() ? nullptr : it->second.get();
}

const Texture* Textures::Resolve(std::string_view name, std::string_view user) {
  // An empty name means no texture and stays silent; an unknown one is logged on each call.
  if (name.empty()) return nullptr;
  const Texture* t = Find(name);
  if (!t) Log::Error("Unknown sprite or texture \"" + std::string(name) + "\" on " + std::string(user));
  return t;
}

std::vector<std::string> Textures::Names() {
  std::vector<std::string> out;
  for (const auto& [n, _] : Registry()) out.push_back(n);
  return out;
}

void Textures::Register(Texture texture) {
  std::string n = texture.name;
  // Replaces an entry of the same name. Pointers from Find do not own their texture, so they do
  // not keep a replaced one alive.
  Registry()[n] = std::make_shared<const Texture>(std::move(texture));
}

Texture Textures::Solid(std::string name, Color c, int size) {
  Texture t = Blank(std::move(name), size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) Put(t, x, y, c);
  return t;
}

Texture Textures::Stripes(std::string name, const std::vector<Color>& colors, bool vertical, int size) {
  Texture t = Blank(std::move(name), size);
  int n = std::max(1, static_cast<int>(colors.size()));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int along = vertical ? x : y;
      // With 3 colours at size 64, 21 * 3 / 64 gives stripe 0 and 22 * 3 / 64 gives stripe 1;
      // multiplying before dividing spreads the remainder over the stripes.
      int i = std::min(n - 1, along * n / size);
      Put(t, x, y, colors.empty() ? Color::White() : colors[i]);
    }
  return t;
}

Texture Textures::Disc(std::string name, Color c, float innerRadius, int size) {
  Texture t = Blank(std::move(name), size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = Radial(x, y, size);
      Put(t, x, y, r <= 1.0f && r >= innerRadius ? c : Color::Clear());
    }
  return t;
}

Texture Textures::Avatar(std::string name, Color ground, Color head, int size) {
  Texture t = Blank(std::move(name), size);
  float s = static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float fx = (x + 0.5f) / s, fy = (y + 0.5f) / s;
      float hx = fx - 0.5f, hy = fy - 0.62f;
      float bx = fx - 0.5f, by = fy + 0.05f;
      bool inHead = hx * hx + hy * hy < 0.04f;
      // The ellipse is centred outside the texture at y = -0.05, so only its cap up to y = 0.35
      // shows. The head, a circle of radius 0.2, starts at 0.42, which leaves a strip of ground
      // between them.
      bool inBody = bx * bx / 0.12f + by * by / 0.16f < 1.0f;
      Put(t, x, y, inHead || inBody ? head : ground);
    }
  return t;
}

Texture Textures::Frame(std::string name, Color border, float thickness, int size) {
  Texture t = Blank(std::move(name), size);
  // Cut down to whole pixels, but at least 1: 0.12 at size 64 is 7.68 and gives 7, so pixels 0..6
  // and 57..63 form the border.
  int b = std::max(1, static_cast<int>(thickness * size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      bool edge = x < b || y < b || x >= size - b || y >= size - b;
      Put(t, x, y, edge ? border : Color::Clear());
    }
  return t;
}

Texture Textures::Paint(std::string name, int width, int height, const Painter& paint) {
  Texture t;
  t.name = std::move(name);
  t.width = std::max(1, width);
  t.height = std::max(1, height);
  t.rgba.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
  constexpr int kSub = 4;
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      // Colours are summed weighted by their cover, so a shape's rim does not darken.
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel each way, scaled to 0..1
          // across the texture.
          Color c = paint((static_cast<float>(x) + (sx + 0.5f) / kSub) / static_cast<float>(t.width),
                          (static_cast<float>(y) + (sy + 0.5f) / kSub) / static_cast<float>(t.height));
          float ca = Mathf::Clamp01(c.a);
          r += c.r * ca;
          g += c.g * ca;
          b += c.b * ca;
          a += ca;
        }
      // If 8 of the 16 samples are opaque white and the rest clear, the colour is 8 / 8, still
      // white, and alpha is 8 / 16 = 0.5. Without cover there is nothing to divide by.
      Color out = a > 0 ? Color(r / a, g / a, b / a, a / (kSub * kSub)) : Color::Clear();
      Put(t, x, y, out);
    }
  return t;
}

}  // namespace bl
