/*
 * Paints the HUD's icons in code and registers them as textures. Each picture is a function from a
 * point to a colour: yes-or-no shapes are built from strokes, discs, boxes and rings and given one
 * colour by Shape, while pictures of several colours return theirs directly. RegisterHudIcons
 * passes each one to Draw, which samples it over the pixels.
 */
#include "content/kit/icons_kit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/render/textures.h"

namespace kit {

namespace {

using bl::Color;

// A point of the picture, both ways -1..1, y up.
struct P {
  float x, y;
};

// Projects p onto the line through a and b and clamps to the ends, so beyond an end the distance
// is to that end point and strokes get round caps. The floor of 1e-6 avoids dividing by zero when
// a equals b.
float SegmentDistance(P p, P a, P b) {
  float bx = b.x - a.x, by = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
  float t = std::clamp((px * bx + py * by) / std::max(1e-6f, bx * bx + by * by), 0.0f, 1.0f);
  float dx = px - bx * t, dy = py - by * t;
  return std::sqrt(dx * dx + dy * dy);
}
bool Stroke(P p, P a, P b, float width) { return SegmentDistance(p, a, b) < width / 2; }
bool Disc(P p, P c, float r) { return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) < r * r; }
bool Box(P p, float x0, float y0, float x1, float y1) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
bool Ring(P p, float r, float width) {
  float d = std::sqrt(p.x * p.x + p.y * p.y);
  return std::fabs(d - r) < width / 2;
}

// The colour a point takes, or clear; each pixel averages 4x4 samples so the
// edges stay smooth when the picture is drawn large.
using Shader = std::function<Color(P)>;

bl::Texture Draw(const std::string& name, int size, const Shader& shade) {
  bl::Texture t;
  t.name = name;
  t.width = t.height = size;
  t.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  constexpr int kSub = 4;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          // Samples sit at the centres of the pixel's 4x4 cells: at size 64 the first is (0 +
          // 0.125) / 64 * 2 - 1 = -0.996. Row 0 is the bottom of the picture, since y points up.
          P p{(x + (sx + 0.5f) / kSub) / size * 2 - 1, (y + (sy + 0.5f) / kSub) / size * 2 - 1};
          Color c = shade(p);
          // Colour is weighted by alpha so clear samples don't tint the edge: with 8 of 16 samples
          // white and the rest clear, the pixel stays full white with alpha 128.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      size_t i = (static_cast<size_t>(y) * size + x) * 4;
      auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      t.rgba[i] = byte(a > 0 ? r / a : 0);
      t.rgba[i + 1] = byte(a > 0 ? g / a : 0);
      t.rgba[i + 2] = byte(a > 0 ? b / a : 0);
      t.rgba[i + 3] = byte(a / (kSub * kSub));
    }
  return t;
}

// A one-colour shape.
Shader Shape(std::function<bool(P)> inside, Color c = Color::White()) {
  return [inside = std::move(inside), c](P p) { return inside(p) ? c : Color::Clear(); };
}

bool Siren(P p) {
  // The cut at the disc's centre leaves its upper half.
  bool dome = Disc(p, {0, -0.25f}, 0.5f) && p.y > -0.25f;
  bool base = Box(p, -0.7f, -0.5f, 0.7f, -0.28f);
  bool rays = Stroke(p, {0, 0.45f}, {0, 0.85f}, 0.13f) || Stroke(p, {0.5f, 0.3f}, {0.8f, 0.55f}, 0.13f) ||
              Stroke(p, {-0.5f, 0.3f}, {-0.8f, 0.55f}, 0.13f);
  return dome || base || rays;
}

bool Lights(P p) {
  bool lamp = Disc(p, {-0.2f, 0}, 0.5f) && p.x < -0.05f;
  bool beams = false;
  for (float y : {0.38f, 0.0f, -0.38f}) beams = beams || Stroke(p, {0.1f, y}, {0.85f, y - 0.12f}, 0.13f);
  return lamp || beams;
}

bool Speaker(P p) {
  bool box = Box(p, -0.75f, -0.25f, -0.4f, 0.25f);
  // The half height grows from 0.25 at the left end to about 0.81 at the right.
  bool cone = p.x >= -0.42f && p.x <= 0.05f && std::fabs(p.y) < 0.25f + (p.x + 0.42f) * 1.2f;
  float r = std::sqrt((p.x - 0.05f) * (p.x - 0.05f) + p.y * p.y);
  // Two arcs around the middle of the cone's right end; the limit on y keeps them within about 49
  // degrees of the axis.
  bool waves = p.x > 0.15f && (std::fabs(r - 0.4f) < 0.07f || std::fabs(r - 0.7f) < 0.07f) && std::fabs(p.y) < r * 0.75f;
  return box || cone || waves;
}

bool Music(P p) {
  return Disc(p, {-0.38f, -0.5f}, 0.22f) || Disc(p, {0.42f, -0.35f}, 0.22f) ||
         Stroke(p, {-0.2f, -0.5f}, {-0.2f, 0.6f}, 0.11f) || Stroke(p, {0.6f, -0.35f}, {0.6f, 0.75f}, 0.11f) ||
         Stroke(p, {-0.2f, 0.6f}, {0.6f, 0.75f}, 0.2f);
}

bool Wheel(P p) {
  return Ring(p, 0.72f, 0.18f) || Disc(p, {0, 0}, 0.2f) || Stroke(p, {-0.7f, 0.05f}, {0.7f, 0.05f}, 0.14f) ||
         Stroke(p, {0, 0}, {0, -0.7f}, 0.14f);
}

// The on-screen steering wheel: a dark rim with a marker at its top, so a turn shows.
Color SteerWheel(P p) {
  // Tested first because the marker lies over the rim, which spans radius 0.69 to 0.95.
  if (Disc(p, {0, 0.8f}, 0.12f)) return Color::Hex(0xffa31a);
  if (Ring(p, 0.82f, 0.26f)) return Color::Hex(0x2b2f36);
  if (Disc(p, {0, 0}, 0.24f)) return Color::Hex(0x3d434d);
  if (Stroke(p, {-0.75f, 0.05f}, {0.75f, 0.05f}, 0.16f) || Stroke(p, {0, 0}, {0, -0.75f}, 0.16f))
    return Color::Hex(0x50565f);
  return Color::Clear();
}

// A pedal: a plate with a rim and grooves across it.
Color Pedal(P p) {
  if (!Box(p, -0.9f, -0.95f, 0.9f, 0.95f)) return Color::Clear();
  if (!Box(p, -0.78f, -0.83f, 0.78f, 0.83f)) return Color::Hex(0x2b2f36);
  // Grooves 0.1 high, centred every 0.22 from -0.66 to 0.66, so they stay inside the rim.
  for (int i = -3; i <= 3; ++i)
    if (std::fabs(p.y - i * 0.22f) < 0.05f) return Color::Hex(0x5b616b);
  return Color::Hex(0xd8dbe0);
}

bool Chevron(P p) { return p.x > -0.55f && p.x < 0.65f && std::fabs(p.y) < (0.65f - p.x) * 0.75f; }

bool Arrow(P p) {
  // A triangle reaching almost 0.76 to each side at its base and closing to a point at y = 0.9.
  bool head = p.y > -0.05f && p.y < 0.9f && std::fabs(p.x) < (0.9f - p.y) * 0.8f;
  return head || Box(p, -0.24f, -0.9f, 0.24f, 0.0f);
}

Color CashCoin(P p) {
  if (!Disc(p, {0, 0}, 0.92f)) return Color::Clear();
  if (Ring(p, 0.68f, 0.12f)) return Color::Hex(0xc98a12);
  if (Box(p, -0.1f, -0.5f, 0.1f, 0.5f) || Box(p, -0.35f, -0.1f, 0.35f, 0.1f)) return Color::Hex(0xc98a12);
  return Color::Hex(0xffcc3d);
}

Color StarCoin(P p) {
  if (!Disc(p, {0, 0}, 0.92f)) return Color::Clear();
  float r = std::sqrt(p.x * p.x + p.y * p.y);
  float a = std::atan2(p.x, p.y);
  // Five points: the radius swings between the star's inner and outer corners.
  float k = std::fabs(std::fmod(a * 5 / (2 * bl::kPi) + 100.5f, 1.0f) - 0.5f) * 2;
  // k is 0 at a point of the star and 1 midway between two. Straight up, a = 0 gives fmod(100.5,
  // 1) = 0.5, so k = 0 and the radius is 0.7; 36 degrees on, k = 1 and it is 0.28. The added 100
  // keeps fmod's argument positive for negative angles.
  if (r < 0.28f + 0.42f * (1 - k)) return Color::White();
  return Color::Hex(0x2fbf63);
}

bool Check(P p) { return Stroke(p, {-0.65f, 0.0f}, {-0.18f, -0.5f}, 0.2f) || Stroke(p, {-0.18f, -0.5f}, {0.7f, 0.6f}, 0.2f); }

bool Slash(P p) { return Stroke(p, {-0.75f, -0.75f}, {0.75f, 0.75f}, 0.16f); }

}  // namespace

void RegisterHudIcons() {
  // One icon stands for the whole set, as they are registered together, so a later call draws
  // nothing again.
  if (bl::Textures::Find("icon_siren")) return;
  const struct {
    const char* name;
    int size;
    Shader shade;
  } icons[] = {
      {"icon_siren", 64, Shape(Siren)},
      {"icon_lights", 64, Shape(Lights)},
      {"icon_music", 64, Shape(Music)},
      {"icon_sound", 64, Shape(Speaker)},
      {"icon_controls", 64, Shape(Wheel)},
      {"icon_off", 64, Shape(Slash, Color::Hex(0xff4040))},
      {"pedal_gas", 64, Pedal},
      {"pedal_brake", 64, Pedal},
      {"steer_wheel", 128, SteerWheel},
      {"steer_left", 64, Shape([](P p) { return Chevron({-p.x, p.y}); })},
      {"steer_right", 64, Shape(Chevron)},
      {"arrow", 64, Shape(Arrow)},
      {"coin_cash", 64, CashCoin},
      {"coin_star", 64, StarCoin},
      {"check", 64, Shape(Check)},
  };
  for (const auto& icon : icons) bl::Textures::Register(Draw(icon.name, icon.size, icon.shade));
}

}  // namespace kit
