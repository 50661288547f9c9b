#include "content/kit/textures_kit.h"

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

}  // namespace

const char* CountryName(int flag) { return flag >= 0 && flag < 8 ? kCountries[flag] : ""; }

void RegisterGameTextures() {
  RegisterHudIcons();
  for (int i = 0; i < 8; ++i)
    if (!bl::Textures::Find("country_" + std::to_string(i)))
      bl::Textures::Register(NamePicture("country_" + std::to_string(i), kCountries[i]));
}

}  // namespace kit
