#include "content/kit/menu_media.h"

#include <cmath>

#include "engine/render/textures.h"

namespace kit {

namespace {

using bl::Color;

bool In(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

// The yard from above: six ground strips, the cover, the ledge and the targets.
Color Range1(float x, float y) {
  const Color strips[6] = {Color::Hex(0x8c8c86), Color::Hex(0x6b4a2a), Color::Hex(0x3f7a35),
                           Color::Hex(0x2a2a2e), Color::Hex(0x9b7a4a), Color::Hex(0x6c7a88)};
  if (x < 0.03f || x > 0.97f || y < 0.04f || y > 0.96f) return Color::Hex(0x555049);  // walls
  if (In(x, y, 0.12f, 0.86f, 0.88f, 0.9f) && std::fmod(x * 6, 1) < 0.12f) return Color::Hex(0xd9b36c);  // targets
  if (In(x, y, 0.76f, 0.66f, 0.97f, 0.96f)) return Color::Hex(0xa8a8a0);  // ledge
  if (In(x, y, 0.84f, 0.42f, 0.92f, 0.66f)) return Color::Hex(0x7a5634);  // slope
  if (In(x, y, 0.44f, 0.5f, 0.52f, 0.66f)) return Color::Hex(0x4d6c8a);   // container
  for (int i = 0; i < 4; ++i)
    if (In(x, y, 0.16f + 0.133f * i, 0.32f, 0.2f + 0.133f * i + 0.02f, 0.35f)) return Color::Hex(0xb8b8b0);
  return strips[static_cast<int>(x * 5.999f)];
}

// The street block from above: road round a block of buildings, the car park in its corner.
Color Range2(float x, float y) {
  if (x < 0.1f || x > 0.9f || y < 0.12f || y > 0.88f) {
    bool dash = (std::fabs(y - 0.06f) < 0.008f || std::fabs(y - 0.94f) < 0.008f) && std::fmod(x * 12, 1) < 0.5f;
    return dash ? Color::Hex(0xe8e0c0) : Color::Hex(0x2c2c30);  // road with its centre line
  }
  if (x < 0.13f || x > 0.87f || y < 0.15f || y > 0.85f) return Color::Hex(0xb5ada0);  // pavement
  if (In(x, y, 0.52f, 0.15f, 0.87f, 0.5f)) {                                          // car park
    bool bay = std::fmod((x - 0.52f) * 20, 1) < 0.08f && (y < 0.26f || y > 0.39f);
    return bay ? Color::White() : Color::Hex(0x3a3a3e);
  }
  if (In(x, y, 0.16f, 0.18f, 0.46f, 0.5f)) return Color::Hex(0x8a5a44);  // shop
  if (In(x, y, 0.16f, 0.56f, 0.46f, 0.82f)) return Color::Hex(0x6f7e8c);  // flats
  if (In(x, y, 0.52f, 0.56f, 0.84f, 0.82f)) return Color::Hex(0x9c8f6c);  // warehouse
  return Color::Hex(0x4c7a3c);                                            // yard grass
}

// A rounded slot with a rim; lit, the rim and the face glow gold.
Color Slot(float x, float y, bool lit) {
  float dx = std::fabs(x - 0.5f) * 2, dy = std::fabs(y - 0.5f) * 2;
  const float r = 0.25f;  // corner radius, share of the half-size
  float ox = std::fmax(dx - (1 - r), 0), oy = std::fmax(dy - (1 - r), 0);
  float d = std::sqrt(ox * ox + oy * oy) / r;  // 1 on the outline
  if (d > 1) return Color::Clear();
  bool rim = d > 0.7f || dx > 0.93f || dy > 0.9f;
  if (lit) return rim ? Color::Hex(0xffd34d) : Color::Hex(0x3a3216, 0.85f);
  return rim ? Color(1, 1, 1, 0.55f) : Color::Hex(0x0b1628, 0.7f);
}

}  // namespace

void RegisterMenuMedia() {
  if (bl::Textures::Find(kLocationRange1)) return;
  bl::Textures::Register(bl::Textures::Paint(kLocationRange1, 256, 144, Range1));
  bl::Textures::Register(bl::Textures::Paint(kLocationRange2, 256, 144, Range2));
  bl::Textures::Register(bl::Textures::Paint(kWeaponSlot, 96, 72, [](float x, float y) { return Slot(x, y, false); }));
  bl::Textures::Register(
      bl::Textures::Paint(kWeaponSlotSelected, 96, 72, [](float x, float y) { return Slot(x, y, true); }));
}

}  // namespace kit
