#include "content/kit/textures_kit.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "content/kit/icons_kit.h"
#include "engine/render/textures.h"

namespace kit {

namespace {

const char* kCountries[8] = {"AURELIA", "BORVIA", "CALDER", "DUNMORE", "ESTRIA", "FALKMAR", "GRANHOLT", "HOLLIN"};

// 5x7 capitals, one byte a row, top row first, bit 4 the left column.
const uint8_t kGlyphs[26][7] = {
    {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
    {30, 17, 17, 17, 17, 17, 30}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
    {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
    {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
    {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
    {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
    {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},       {17, 17, 17, 17, 17, 17, 14},
    {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
    {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31},
};

bl::Texture NamePicture(const std::string& name, const char* text) {
  constexpr int kScale = 2, kPad = 2;
  int letters = 0;
  while (text[letters]) ++letters;
  bl::Texture t;
  t.name = name;
  t.width = (letters * 6 + kPad * 2) * kScale;
  t.height = (7 + kPad * 2) * kScale;
  t.rgba.assign(static_cast<size_t>(t.width) * t.height * 4, 0);
  auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    size_t i = (static_cast<size_t>(y) * t.width + x) * 4;
    t.rgba[i] = r;
    t.rgba[i + 1] = g;
    t.rgba[i + 2] = b;
    t.rgba[i + 3] = 255;
  };
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) put(x, y, 20, 40, 80);
  for (int l = 0; l < letters; ++l) {
    char c = text[l];
    if (c < 'A' || c > 'Z') continue;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col) {
        if (!(kGlyphs[c - 'A'][row] & (16 >> col))) continue;
        int px = (kPad + l * 6 + col) * kScale;
        int py = (kPad + 6 - row) * kScale;  // row 0 of the texture is the bottom
        for (int dy = 0; dy < kScale; ++dy)
          for (int dx = 0; dx < kScale; ++dx) put(px + dx, py + dy, 255, 255, 255);
      }
  }
  return t;
}

// ---- façades: one painter per style, x and y in bays and rows ----

using bl::Color;

const char* kFacadeNames[3] = {"facade_flats", "facade_shops", "facade_offices"};

// 0..1, fixed per cell: which window has its curtains drawn, which is lit.
float CellDice(int a, int b) {
  uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffff) / 65535.0f;
}

bool Inside(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

const Color kWall{0.94f, 0.93f, 0.91f, 1};
const Color kFrame{0.97f, 0.97f, 0.96f, 1};
const Color kSillStone{0.80f, 0.79f, 0.76f, 1};
const Color kDoorWood = Color::Hex(0x5a3a26);

// The glass of a pane at (u, v) within it: sky reflected at the top, a
// diagonal glint, and what is behind it (a drawn curtain, blinds, a lit room).
Color Glass(float u, float v, float dice) {
  Color c = Color::Lerp(Color::Hex(0x1f2d40), Color::Hex(0x4d6a8a), v * 0.8f);
  float glint = std::fabs(u - v + 0.2f);
  if (glint < 0.08f) c = Color::Lerp(c, Color::Hex(0x9fb6cc), 0.6f * (1 - glint / 0.08f));
  if (dice < 0.06f && v > 0.15f) return Color::Lerp(Color::Hex(0xc8b47a), Color::Hex(0x9c7c48), v);  // a lit room
  if (dice < 0.3f && (u < 0.26f || u > 0.74f)) return dice < 0.18f ? Color::Hex(0x9a4038) : Color::Hex(0xd0c2a2);
  if (dice > 0.85f && v > 0.35f && std::fmod(v * 10, 1.0f) < 0.55f) return Color::Hex(0xc8c6be);  // blinds
  return c;
}

// A framed window with a sill, (x0, y0)-(x1, y1) within the cell; split by
// a mullion down its middle when `mullion`.
bool Window(float x, float y, float x0, float y0, float x1, float y1, float dice, bool mullion, Color& out) {
  const float f = 0.035f;
  if (Inside(x, y, x0 - 0.04f, y0 - 0.06f, x1 + 0.04f, y0)) return out = kSillStone, true;
  if (!Inside(x, y, x0, y0, x1, y1)) return false;
  float mid = (x0 + x1) / 2;
  if (x < x0 + f || x > x1 - f || y < y0 + f || y > y1 - f || (mullion && std::fabs(x - mid) < f / 2))
    return out = kFrame, true;
  out = Glass((x - x0) / (x1 - x0), (y - y0) / (y1 - y0), dice);
  return true;
}

// Brick courses: a faint line every 8th of a storey, the joints staggered.
Color Brick(float x, float y, int bay, int row) {
  float course = y * 10;
  int c = static_cast<int>(course);
  float along = x * 4 + (c % 2 ? 0.5f : 0);
  bool joint = std::fmod(course, 1.0f) < 0.1f || std::fmod(along, 1.0f) < 0.04f;
  float tone = 0.96f + 0.04f * CellDice(bay * 31 + static_cast<int>(along), row * 17 + c);
  Color w{kWall.r * tone, kWall.g * tone, kWall.b * tone, 1};
  return joint ? Color::Lerp(w, Color::Hex(0xb8b2a8), 0.5f) : w;
}

Color CorniceOr(float y, Color c) {
  if (y > 0.94f) return Color::Hex(0xd6d2ca);
  if (y < 0.03f) return Color::Hex(0xc4bfb6);
  return c;
}

Color FlatsCell(float x, float y, int bay, int row) {
  Color out;
  float dice = CellDice(bay, row);
  if (row == 0) {
    if (y < 0.1f) return Color::Hex(0x9d978c);  // the plinth
    if (bay == 1) {  // the front door, panelled, with a light over it
      if (Inside(x, y, 0.3f, 0.1f, 0.7f, 0.78f)) {
        if (Inside(x, y, 0.33f, 0.66f, 0.67f, 0.76f)) return Glass((x - 0.33f) / 0.34f, 0.5f, 0.9f);
        bool panel = Inside(x, y, 0.36f, 0.16f, 0.48f, 0.6f) || Inside(x, y, 0.52f, 0.16f, 0.64f, 0.6f);
        return panel ? Color::Hex(0x4a2e1e) : kDoorWood;
      }
      if (Inside(x, y, 0.26f, 0.78f, 0.74f, 0.84f)) return kSillStone;
      return Brick(x, y, bay, row);
    }
    if (Window(x, y, 0.28f, 0.3f, 0.72f, 0.8f, dice, true, out)) return out;
    return Brick(x, y, bay, row);
  }
  if (Window(x, y, 0.27f, 0.3f, 0.73f, 0.84f, dice, true, out)) return out;
  return CorniceOr(y, Brick(x, y, bay, row));
}

Color ShopsCell(float x, float y, int bay, int row) {
  Color out;
  float dice = CellDice(bay + 7, row);
  if (row == 0) {
    if (y > 0.8f) return y > 0.96f ? Color::Hex(0xc4bfb6) : Color::Hex(0xe8e4da);  // the fascia for the sign
    if (x < 0.06f || x > 0.94f) return Color::Hex(0xcfcac0);                      // piers between the shops
    if (y < 0.08f) return Color::Hex(0x6d6860);                                   // the stall riser
    if (Inside(x, y, 0.06f, 0.08f, 0.94f, 0.8f)) {
      if (x < 0.09f || x > 0.91f || y > 0.77f || y < 0.11f) return Color::Hex(0x3b3d40);  // the shop frame
      if (bay == 2 && Inside(x, y, 0.38f, 0.11f, 0.62f, 0.74f))  // the glass door
        return x < 0.4f || x > 0.6f ? Color::Hex(0x3b3d40) : Glass((x - 0.38f) / 0.24f, y, 0.5f);
      // Goods on show behind the glass: a shelf of coloured boxes.
      if (y < 0.4f && y > 0.14f) {
        int item = static_cast<int>(x * 9);
        float d = CellDice(bay * 9 + item, 5);
        if (std::fmod(x * 9, 1.0f) > 0.2f && y < 0.18f + 0.2f * d)
          return Color::Lerp(Color::Hex(0xc84a3a), Color::Hex(0x3a8ac8), d);
      }
      return Glass(x, y, 0.5f);
    }
    return Color::Hex(0xcfcac0);
  }
  // Tall windows with a painted surround over the shops.
  if (Inside(x, y, 0.22f, 0.22f, 0.78f, 0.9f) && !Inside(x, y, 0.26f, 0.26f, 0.74f, 0.86f))
    return Color::Hex(0xe2ddd2);
  if (Window(x, y, 0.26f, 0.26f, 0.74f, 0.86f, dice, false, out)) return out;
  return CorniceOr(y, kWall);
}

Color OfficesCell(float x, float y, int bay, int row) {
  float dice = CellDice(bay + 3, row + 11);
  auto mullion = [&](float u) { return std::fmod(u, 0.5f) < 0.03f || std::fmod(u, 0.5f) > 0.47f; };
  if (row == 0) {
    if (y > 0.86f) return Color::Hex(0xb9bcbf);  // the canopy band
    if (y < 0.04f) return Color::Hex(0x7d7f82);
    if (mullion(x)) return Color::Hex(0x55595e);
    if ((bay == 1 || bay == 2) && Inside(x, y, 0.1f, 0.04f, 0.9f, 0.7f))  // the lobby doors
      return std::fabs(std::fmod(x, 0.5f) - 0.25f) < 0.01f ? Color::Hex(0x55595e) : Glass(x, y * 0.8f, 0.1f);
    return Glass(x, y, 0.5f);
  }
  // A band of glass in a grey frame over a spandrel panel.
  if (y < 0.22f) return Color::Hex(0xc9ccce);
  if (y > 0.95f) return Color::Hex(0xa9acaf);
  if (mullion(x) || y < 0.25f || y > 0.92f) return Color::Hex(0x55595e);
  return Glass(std::fmod(x, 0.5f) * 2, (y - 0.25f) / 0.67f, dice);
}

bl::Texture FacadePicture(int style) {
  constexpr int kCell = 64;
  auto cell = style == 1 ? ShopsCell : style == 2 ? OfficesCell : FlatsCell;
  return bl::Textures::Paint(kFacadeNames[style], kFacadeBays * kCell, kFacadeRows * kCell, [cell](float x, float y) {
    float bx = x * kFacadeBays, ry = y * kFacadeRows;
    int bay = static_cast<int>(bx), row = static_cast<int>(ry);
    return cell(bx - static_cast<float>(bay), ry - static_cast<float>(row), bay, row);
  });
}

}  // namespace

const char* FacadeTexture(int style) { return kFacadeNames[style >= 0 && style < 3 ? style : 0]; }

const char* CountryName(int flag) { return flag >= 0 && flag < 8 ? kCountries[flag] : ""; }

void RegisterGameTextures() {
  RegisterHudIcons();
  for (int i = 0; i < 8; ++i)
    if (!bl::Textures::Find("country_" + std::to_string(i)))
      bl::Textures::Register(NamePicture("country_" + std::to_string(i), kCountries[i]));
  for (int style = 0; style < 3; ++style)
    if (!bl::Textures::Find(kFacadeNames[style])) bl::Textures::Register(FacadePicture(style));
}

}  // namespace kit
