/*
 * Synthesises the shooter's sounds and paints its pictures, then registers them by name. Sounds
 * are mixed from short noises, tones and glides; pictures come from painter functions that turn a
 * point in 0..1, with y running upward, into a colour. Both the registering code and the lists
 * from ShooterSounds and ShooterPictures go through the same naming functions and the kSurfaces
 * table, so a name is built in one place. RegisterShooterMedia is the entry point, and it skips a
 * group whose marker entry is already there.
 */
#include "content/kit/shooter_media.h"

#include <cmath>

#include "content/kit/grenade_and_rotor_media.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/textures.h"
#include "game/shooter/layers_and_surfaces.h"

namespace kit {

using bl::AudioClip;
using bl::AudioClips;
using bl::Color;
using bl::Textures;
using Brassfire::kSurfaces;
using Brassfire::Surface;

std::string sound::Shot(std::string_view weaponKind) { return "shot_" + std::string(weaponKind); }
// Lowers ASCII capitals only and keeps other characters, so "Metal" gives "hit_metal".
std::string sound::BulletHit(const Surface& surface) {
  std::string name = "hit_";
  for (char c : surface.name) name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return name;
}
std::string picture::WeaponIcon(std::string_view weaponKind) { return "icon_" + std::string(weaponKind); }

namespace {

// ---- sounds ---------------------------------------------------------------------

// How each weapon kind sounds: a crack of noise over a falling thump; bigger
// guns ring longer and lower.
struct ShotVoice {
  std::string_view kind;
  // The noise uses seconds, decay and smoothing as they stand; the thump is derived from them in
  // RegisterSounds.
  float seconds, decay, smoothing, thumpHz;
};
// Keep a row here for each entry of kWeaponKinds: ShooterSounds lists shot names from that table,
// while the clips are made from this one.
constexpr ShotVoice kShots[] = {
    {"pistol", 0.25f, 18, 0.30f, 180},
    {"rifle", 0.35f, 12, 0.20f, 140},
    {"shotgun", 0.60f, 7, 0.50f, 100},
    {"sniper", 0.90f, 5, 0.15f, 85},
};

// Per surface: bullet hit and footsteps. Metal rings, wood knocks, soft
// ground is a dull puff, hard ground a dry crack.
bool Soft(std::string_view surface) { return surface == "Dirt" || surface == "Grass"; }

// Surfaces are told apart by their exact, capitalised name. A name that matches none of the tests
// falls through to the hard-ground crack at the end.
AudioClip SurfaceHit(const std::string& name, std::string_view surface) {
  if (surface == "Metal")
    return AudioClips::Mix(name, {{AudioClips::Tone("", 1900, 0.35f, 0.4f, 12)},
                                  {AudioClips::Tone("", 2870, 0.25f, 0.25f, 18)},
                                  {AudioClips::Noise("", 0.05f, 60, 0.1f), 0.5f}});
  if (surface == "Wood")
    return AudioClips::Mix(name, {{AudioClips::Glide("", 420, 260, 0.12f, 0.6f, 25)},
                                  {AudioClips::Noise("", 0.1f, 40, 0.55f), 0.6f}});
  if (Soft(surface)) return AudioClips::Noise(name, surface == "Grass" ? 0.14f : 0.18f, 22, 0.85f, 0.9f);
  // Asphalt gets a slightly more smoothed crack than the other hard grounds.
  float crack = surface == "Asphalt" ? 0.4f : 0.3f;
  return AudioClips::Mix(name, {{AudioClips::Noise("", 0.14f, 32, crack)},
                                {AudioClips::Glide("", 300, 150, 0.08f, 0.3f, 30), 0.8f}});
}

// Step `k` of three: each a little longer and lower, so a walk does not repeat.
AudioClip Step(const std::string& name, std::string_view surface, int k) {
  // The three steps last 0.1, 0.115 and 0.13 seconds. On metal the tone drops from 950 to 890 to
  // 830 over the same steps.
  float f = static_cast<float>(k);
  float seconds = 0.1f + 0.015f * f;
  if (surface == "Metal")
    return AudioClips::Mix(name, {{AudioClips::Noise("", seconds, 45, 0.5f, 0.5f)},
                                  {AudioClips::Tone("", 950 - 60 * f, 0.15f, 0.2f, 30)}});
  if (surface == "Wood")
    return AudioClips::Mix(name, {{AudioClips::Noise("", seconds, 40, 0.7f, 0.5f)},
                                  {AudioClips::Glide("", 190 - 12 * f, 120, 0.1f, 0.35f, 25)}});
  // Soft ground has no tone under the noise. Its steps run 0.05 seconds longer, and the smoothing
  // rises from 0.88 to 0.92 over the three, which a much larger k would push to 1 and beyond.
  if (Soft(surface))
    return AudioClips::Noise(name, seconds + 0.05f, surface == "Grass" ? 30 : 25, 0.88f + 0.02f * f, 0.6f);
  return AudioClips::Mix(name, {{AudioClips::Noise("", seconds, 38, surface == "Asphalt" ? 0.5f : 0.6f, 0.55f)},
                                {AudioClips::Glide("", 140 - 10 * f, 90, 0.06f, 0.2f, 40)}});
}

void RegisterSounds() {
  // The thump falls to 0.35 of its starting pitch, lasts 0.6 of the shot and has half the noise's
  // decay. For the pistol that is 180 down to 63 Hz over 0.15 seconds, with a decay of 9 against
  // 18.
  for (const ShotVoice& v : kShots)
    AudioClips::Register(AudioClips::Mix(sound::Shot(v.kind),
                                         {{AudioClips::Noise("", v.seconds, v.decay, v.smoothing, 0.9f)},
                                          {AudioClips::Glide("", v.thumpHz, v.thumpHz * 0.35f, v.seconds * 0.6f,
                                                             0.7f, v.decay * 0.5f)}}));
  // Hit and step clips come from the surface table, so a new surface gets its sounds here without
  // a further entry, though SurfaceHit and Step treat an unfamiliar name as hard ground.
  for (const Surface& s : kSurfaces) {
    AudioClips::Register(SurfaceHit(sound::BulletHit(s), s.name));
    for (size_t k = 0; k < s.stepClips.size(); ++k)
      AudioClips::Register(Step(std::string(s.stepClips[k]), s.name, static_cast<int>(k)));
  }
  AudioClips::Register(AudioClips::Mix(sound::DryFire, {{AudioClips::Tone("", 2600, 0.04f, 0.5f, 90)},
                                                        {AudioClips::Noise("", 0.03f, 120, 0.1f, 0.4f)}}));
  AudioClips::Register(AudioClips::Mix(sound::WeaponChange, {{AudioClips::Noise("", 0.18f, 18, 0.65f, 0.5f)},
                                                             {AudioClips::Tone("", 1500, 0.04f, 0.4f, 80), 1, 0.12f}}));
  // The two zoom sounds are one glide run in opposite directions; change their pitches together to
  // keep them a pair.
  AudioClips::Register(AudioClips::Glide(sound::ZoomIn, 380, 900, 0.15f, 0.3f));
  AudioClips::Register(AudioClips::Glide(sound::ZoomOut, 900, 380, 0.15f, 0.3f));
  AudioClips::Register(AudioClips::Mix(sound::PlayerHit, {{AudioClips::Glide("", 240, 90, 0.22f, 0.6f, 8, 3)},
                                                          {AudioClips::Noise("", 0.12f, 30, 0.8f), 0.6f}}));
  AudioClips::Register(AudioClips::Mix(sound::Jump, {{AudioClips::Glide("", 180, 320, 0.14f, 0.35f, 10)},
                                                     {AudioClips::Noise("", 0.1f, 35, 0.8f, 0.4f)}}));
  AudioClips::Register(AudioClips::Mix(sound::Land, {{AudioClips::Glide("", 130, 50, 0.18f, 0.6f, 12)},
                                                     {AudioClips::Noise("", 0.15f, 28, 0.88f, 0.7f)}}));
  AudioClips::Register(AudioClips::Tone(sound::GrenadeBeep, 1450, 0.09f, 0.45f));
  AudioClips::Register(AudioClips::Mix(sound::GrenadeExplosion, {{AudioClips::Noise("", 1.8f, 2.6f, 0.88f, 1.0f)},
                                                                 {AudioClips::Glide("", 75, 30, 1.0f, 0.8f, 3)}}));
  // Longer and lower than the grenade: the noise runs 2.6 seconds against 1.8, and the glide
  // starts at 55 instead of 75.
  AudioClips::Register(AudioClips::Mix(sound::CarExplosion, {{AudioClips::Noise("", 2.6f, 1.7f, 0.9f, 1.0f)},
                                                             {AudioClips::Glide("", 55, 24, 1.6f, 0.8f, 2)},
                                                             {AudioClips::Noise("", 1.2f, 4, 0.4f, 0.5f), 0.6f, 0.3f}}));
  // A throaty moan that wavers: overtones of a falling pitch, beaten.
  AudioClips::Register(AudioClips::Tremolo(
      AudioClips::Mix(sound::ZombieGrowl, {{AudioClips::Glide("", 105, 78, 1.1f, 0.6f, 0.8f, 6)},
                                           {AudioClips::Noise("", 1.1f, 1.5f, 0.92f, 0.5f), 0.5f}}),
      7, 0.45f));
  AudioClips::Register(AudioClips::Mix(sound::ZombieBlow, {{AudioClips::Noise("", 0.25f, 14, 0.75f, 0.9f)},
                                                           {AudioClips::Glide("", 150, 55, 0.2f, 0.6f, 10)}}));
}

// ---- pictures -------------------------------------------------------------------

float Len(float x, float y) { return std::sqrt(x * x + y * y); }
bool InBox(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
// Inside the triangle a, b, c (either winding).
bool InTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  // The sign tells on which side of the line p-q the point lies; zero means it is on the line.
  auto side = [&](float px, float py, float qx, float qy) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
  float d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  // Inside, the three signs never disagree, whichever way the corners wind. Zeros count as inside,
  // so two triangles sharing an edge join without a gap.
  return !(neg && pos);
}
// Within `w` of the segment a-b.
bool OnSegment(float x, float y, float ax, float ay, float bx, float by, float w) {
  float dx = bx - ax, dy = by - ay;
  // Projects the point on the line and clamps to the ends, which gives the stroke round caps. The
  // 1e-9 floor avoids dividing by zero, so a segment of no length becomes a disc of radius w.
  float t = std::fmax(0.0f, std::fmin(1.0f, ((x - ax) * dx + (y - ay) * dy) / std::fmax(dx * dx + dy * dy, 1e-9f)));
  return Len(x - ax - dx * t, y - ay - dy * t) <= w;
}
// A rounded rectangle filling the picture but for `margin`, corners of radius r (all in 0..1 of the height).
bool InRounded(float x, float y, float aspect, float margin, float r) {
  // x is stretched by the aspect so that corners stay circular on a wide picture. The radius must
  // not exceed half the inner height: the health bar has 0.35 against 0.42.
  float px = x * aspect, w = aspect - margin * 2, h = 1 - margin * 2;
  // Measured from the core rectangle left after taking r off each side. Points in the core or up
  // to r away from it are inside; beyond a corner the distance is diagonal, which rounds it.
  float qx = std::fabs(px - aspect * 0.5f) - (w * 0.5f - r), qy = std::fabs(y - 0.5f) - (h * 0.5f - r);
  return Len(std::fmax(qx, 0.0f), std::fmax(qy, 0.0f)) + std::fmin(std::fmax(qx, qy), 0.0f) <= r;
}

constexpr Color kOutline{0, 0, 0, 0.55f};

// Four ticks round a gap and a dot, with a dark edge so it reads on sky and on walls.
Color Crosshair(float x, float y, Color c, bool ring) {
  float dx = x - 0.5f, dy = y - 0.5f, r = Len(dx, dy);
  // Grows all parts outward by the same amount, so one description serves both the shape and its
  // dark edge.
  auto shape = [&](float grow) {
    bool ticks = (std::fabs(dx) <= 0.035f + grow && std::fabs(dy) >= 0.13f - grow && std::fabs(dy) <= 0.44f + grow) ||
                 (std::fabs(dy) <= 0.035f + grow && std::fabs(dx) >= 0.13f - grow && std::fabs(dx) <= 0.44f + grow);
    bool dot = r <= 0.04f + grow;
    bool circle = ring && std::fabs(r - 0.3f) <= 0.03f + grow;
    return ticks || dot || circle;
  };
  // The plain shape is tested first, or the wider outline would cover it. With 0.03 of growth the
  // ticks end at 0.47, still inside the picture, and a clear gap from 0.07 to 0.10 remains between
  // dot and ticks.
  if (shape(0)) return c;
  return shape(0.03f) ? kOutline : Color::Clear();
}

Color HitMarker(float x, float y) {
  bool head = InTriangle(x, y, 0.5f, 0.96f, 0.16f, 0.56f, 0.84f, 0.56f);
  // The shaft reaches 0.57, just above the head's base at 0.56, so no seam shows between them.
  bool shaft = InBox(x, y, 0.38f, 0.08f, 0.62f, 0.57f);
  if (!head && !shaft) return Color::Clear();
  // Opacity follows height: about 0.98 at the tip and 0.49 at the tail.
  return {0.9f, 0.1f, 0.08f, 0.45f + 0.55f * y};  // fades toward the tail
}

Color RadarDisc(float x, float y) {
  // Moves the origin to the centre, with the picture's edge at 1. The round pictures below do the
  // same.
  float dx = x * 2 - 1, dy = y * 2 - 1, r = Len(dx, dy);
  if (r > 1) return Color::Clear();
  if (r > 0.94f) return {0.75f, 1, 0.8f, 0.9f};
  // Two range rings at a third and two thirds of the radius, plus a cross through the centre. On
  // 128 pixels the cross lines are about one pixel wide, so thinner ones could vanish.
  bool line = std::fabs(r - 0.33f) < 0.012f || std::fabs(r - 0.66f) < 0.012f || std::fabs(dx) < 0.008f ||
              std::fabs(dy) < 0.008f;
  return line ? Color{0.6f, 0.95f, 0.65f, 0.5f} : Color{0.05f, 0.2f, 0.1f, 0.55f};
}

Color Dot(float x, float y, Color c) {
  float r = Len(x * 2 - 1, y * 2 - 1);
  if (r > 1) return Color::Clear();
  // The dark rim takes the outer 28 percent of the radius and keeps a small blip readable against
  // the disc.
  return r > 0.72f ? Color{0.05f, 0.05f, 0.05f, 0.9f} : c;
}

Color JoystickRing(float x, float y) {
  float r = Len(x * 2 - 1, y * 2 - 1);
  if (r > 1) return Color::Clear();
  // The face stays faintly visible inside the rim, at 0.15 opacity.
  return r > 0.88f ? Color{1, 1, 1, 0.8f} : Color{1, 1, 1, 0.15f};
}

Color JoystickKnob(float x, float y) {
  float dx = x * 2 - 1, dy = y * 2 - 1, r = Len(dx, dy);
  if (r > 1) return Color::Clear();
  // Stays below 1 without a clamp: 0.875 at the centre, 0.85 at the top edge and 0.6 at the
  // bottom.
  float light = 0.75f + 0.25f * (dy * 0.5f + 0.5f) - 0.15f * r;  // lit from above
  return {light, light, light, 0.9f};
}

Color Touchpad(float x, float y) {
  if (!InRounded(x, y, 1, 0.02f, 0.12f)) return Color::Clear();
  // The second, smaller rectangle is the face. What lies between the two is a brighter rim, 0.04
  // wide along the straight sides.
  return InRounded(x, y, 1, 0.06f, 0.09f) ? Color{1, 1, 1, 0.08f} : Color{1, 1, 1, 0.35f};
}

// Weapon silhouettes on a 2:1 picture, muzzle to the right; x in 0..1, y in 0..1.
bool WeaponShape(std::string_view kind, float x, float y) {
  // The two grip triangles share an edge and form one slanted four-sided shape. Because x and y
  // both run 0..1 on a picture twice as wide as high, a stroke's width is twice as many pixels
  // across as up.
  if (kind == "pistol")
    return InBox(x, y, 0.25f, 0.56f, 0.78f, 0.78f) ||                       // slide
           InTriangle(x, y, 0.27f, 0.58f, 0.42f, 0.58f, 0.34f, 0.12f) ||    // grip
           InTriangle(x, y, 0.27f, 0.58f, 0.34f, 0.12f, 0.22f, 0.16f) ||
           OnSegment(x, y, 0.42f, 0.5f, 0.52f, 0.4f, 0.025f);               // trigger guard
  // Parts overlap or touch on purpose; moving one without its neighbours can open a gap in the
  // silhouette.
  if (kind == "rifle")
    return InBox(x, y, 0.22f, 0.5f, 0.72f, 0.68f) ||                        // receiver
           InBox(x, y, 0.72f, 0.58f, 0.97f, 0.64f) ||                       // barrel
           InTriangle(x, y, 0.03f, 0.36f, 0.24f, 0.52f, 0.24f, 0.66f) ||    // stock
           InBox(x, y, 0.03f, 0.36f, 0.08f, 0.62f) ||
           OnSegment(x, y, 0.5f, 0.5f, 0.56f, 0.18f, 0.05f) ||              // magazine
           OnSegment(x, y, 0.3f, 0.5f, 0.27f, 0.26f, 0.04f);                // grip
  if (kind == "shotgun")
    return InBox(x, y, 0.25f, 0.5f, 0.5f, 0.66f) ||                         // receiver
           InBox(x, y, 0.5f, 0.58f, 0.98f, 0.66f) ||                        // barrel
           InBox(x, y, 0.55f, 0.46f, 0.75f, 0.56f) ||                       // pump
           InTriangle(x, y, 0.02f, 0.34f, 0.27f, 0.5f, 0.27f, 0.64f) ||     // stock
           InBox(x, y, 0.02f, 0.34f, 0.07f, 0.58f);
  // The two small boxes are the scope's mounts, filling the space from the body's top at 0.58 to
  // the scope's underside at 0.66.
  if (kind == "sniper")
    return InBox(x, y, 0.2f, 0.44f, 0.6f, 0.58f) ||                         // body
           InBox(x, y, 0.6f, 0.49f, 0.99f, 0.54f) ||                        // long barrel
           InBox(x, y, 0.3f, 0.66f, 0.55f, 0.76f) ||                        // scope
           InBox(x, y, 0.38f, 0.58f, 0.42f, 0.66f) || InBox(x, y, 0.47f, 0.58f, 0.51f, 0.66f) ||
           InTriangle(x, y, 0.01f, 0.3f, 0.22f, 0.44f, 0.22f, 0.58f) ||     // stock
           OnSegment(x, y, 0.28f, 0.44f, 0.25f, 0.22f, 0.04f) ||            // grip
           OnSegment(x, y, 0.8f, 0.48f, 0.76f, 0.2f, 0.012f);               // bipod leg
  // A kind without a branch above gives a wholly clear icon, so a new entry in kWeaponKinds needs
  // its own shape here.
  return false;
}

Color WeaponIcon(std::string_view kind, float x, float y) {
  return WeaponShape(kind, x, y) ? Color::White() : Color::Clear();
}

Color GrenadeIcon(float x, float y) {
  // Dividing by the half-axes turns the ellipse into a unit circle. The body's top reaches 0.78,
  // overlapping the neck that starts at 0.74.
  bool body = Len((x - 0.5f) / 0.3f, (y - 0.42f) / 0.36f) <= 1;
  bool top = InBox(x, y, 0.4f, 0.74f, 0.6f, 0.86f);
  bool lever = OnSegment(x, y, 0.6f, 0.84f, 0.78f, 0.5f, 0.035f);
  // A ring: points within 0.02 of a circle of radius 0.07.
  bool pin = std::fabs(Len(x - 0.34f, y - 0.86f) - 0.07f) < 0.02f;
  return body || top || lever || pin ? Color::White() : Color::Clear();
}

// A bullet hole: dark centre, a surface-coloured rim, and the surface's own mark.
Color Decal(std::string_view surface, float x, float y) {
  // The angle a runs from -pi to pi and shapes the ragged marks below.
  float dx = x * 2 - 1, dy = y * 2 - 1, r = Len(dx, dy), a = std::atan2(dy, dx);
  // Tested before the surfaces, so all decals share the same dark hole.
  if (r < 0.16f) return {0.04f, 0.04f, 0.04f, 1};
  if (surface == "Metal") {
    if (r < 0.26f) return {0.82f, 0.84f, 0.88f, 1};  // bright bent rim
    // Fades from 1 at the rim to 0 at r = 0.76. Halfway, at 0.51, the opacity is 0.3.
    float scorch = 1 - (r - 0.26f) / 0.5f;
    return scorch > 0 ? Color{0.1f, 0.1f, 0.1f, 0.6f * scorch} : Color::Clear();
  }
  if (surface == "Wood") {
    // Splinters along the grain (horizontal).
    bool splinter = std::fabs(dy) < 0.05f + 0.04f * std::sin(a * 7) && std::fabs(dx) < 0.9f;
    // The round hole is opaque and the splinters a little lighter. Their half-height varies
    // between 0.01 and 0.09 with the angle.
    if (r < 0.3f || splinter) return {0.3f, 0.18f, 0.08f, r < 0.3f ? 1.0f : 0.85f};
    return Color::Clear();
  }
  if (Soft(surface)) {
    // A splash of thrown-up earth (greener on grass).
    float edge = 0.55f + 0.18f * std::sin(a * 5) + 0.1f * std::sin(a * 11 + 1);
    Color earth = surface == "Grass" ? Color{0.2f, 0.24f, 0.08f, 1} : Color{0.22f, 0.15f, 0.08f, 1};
    // Opacity falls from the centre to half its full value at the edge, 0.425, so the splash ends
    // in a visible border. The edge lies between 0.27 and 0.83: outside the hole and inside the
    // picture. Whole multiples of the angle make the outline close on itself at -pi and pi.
    earth.a = 0.85f * (1 - r / edge * 0.5f);
    return r < edge ? earth : Color::Clear();
  }
  // Concrete and asphalt: a crater with cracks running out.
  float grey = surface == "Asphalt" ? 0.18f : 0.35f;
  if (r < 0.4f) return {grey, grey, grey, 1};
  // Seven thin cracks, one wherever the sine crosses zero, bent into a slight spiral by the r * 2
  // term. The 3.5 still closes at -pi and pi because the absolute value repeats every half wave.
  bool crack = r < 0.95f && std::fabs(std::sin(a * 3.5f + r * 2)) < 0.08f;
  return crack ? Color{grey * 0.55f, grey * 0.55f, grey * 0.55f, 0.9f} : Color::Clear();
}

void Add(const char* name, int w, int h, const Textures::Painter& paint) {
  // Some callers pass c_str() of a temporary string, which dies when the call ends, so the pointer
  // must not be kept.
  Textures::Register(Textures::Paint(name, w, h, paint));
}

void RegisterPictures() {
  Add(picture::CrosshairPeaceful, 64, 64, [](float x, float y) { return Crosshair(x, y, Color::White(), false); });
  Add(picture::CrosshairEnemy, 64, 64,
      [](float x, float y) { return Crosshair(x, y, Color{1, 0.15f, 0.1f, 1}, true); });
  Add(picture::HitMarker, 64, 64, HitMarker);
  // White, so the image's colour tints it; brighter at the top edge.
  Add(picture::HealthBar, 128, 16, [](float x, float y) {
    // The aspect of 8 matches the 128 x 16 size; change them together or the corners turn oval.
    if (!InRounded(x, y, 8, 0.08f, 0.35f)) return Color::Clear();
    float l = 0.85f + 0.15f * y;
    return Color{l, l, l, 1};
  });
  Add(picture::RadarDisc, 128, 128, RadarDisc);
  Add(picture::RadarPlayer, 32, 32, [](float x, float y) {
    return InTriangle(x, y, 0.5f, 0.95f, 0.15f, 0.1f, 0.85f, 0.1f) ? Color::White() : Color::Clear();
  });
  Add(picture::RadarEnemy, 32, 32, [](float x, float y) { return Dot(x, y, {1, 0.15f, 0.1f, 1}); });
  Add(picture::RadarZombie, 32, 32, [](float x, float y) { return Dot(x, y, {0.55f, 0.9f, 0.1f, 1}); });
  Add(picture::JoystickRing, 128, 128, JoystickRing);
  Add(picture::JoystickKnob, 64, 64, JoystickKnob);
  Add(picture::Touchpad, 64, 64, Touchpad);
  for (std::string_view kind : kWeaponKinds)
    Add(picture::WeaponIcon(kind).c_str(), 128, 64, [kind](float x, float y) { return WeaponIcon(kind, x, y); });
  Add(picture::GrenadeIcon, 64, 64, GrenadeIcon);
  // The decal's file name and its look come from the same entry: s.decal names it, s.name picks
  // the branch in Decal.
  for (const Surface& s : kSurfaces)
    Add(std::string(s.decal).c_str(), 64, 64, [name = s.name](float x, float y) { return Decal(name, x, y); });
}

}  // namespace

std::vector<std::string> ShooterSounds() {
  // Names only, nothing is registered here. A fixed sound added to this file needs its name added
  // to this list by hand, while weapon and surface names follow their tables.
  std::vector<std::string> out = {sound::DryFire,     sound::Reload,       sound::WeaponChange,  sound::ZoomIn,
                                  sound::ZoomOut,     sound::PlayerHit,    sound::Jump,          sound::Land,
                                  sound::GrenadeBeep, sound::GrenadeExplosion, sound::ZombieGrowl, sound::ZombieBlow,
                                  sound::HelicopterRotor, sound::CarEngine, sound::CarExplosion};
  for (std::string_view k : kWeaponKinds) out.push_back(sound::Shot(k));
  for (const Surface& s : kSurfaces) {
    out.push_back(sound::BulletHit(s));
    // emplace_back, because a string_view does not convert to std::string implicitly and push_back
    // would not compile.
    for (std::string_view step : s.stepClips) out.emplace_back(step);
  }
  return out;
}

std::vector<std::string> ShooterPictures() {
  // As with the sounds, fixed pictures are listed by hand and must match what is registered.
  std::vector<std::string> out = {picture::CrosshairPeaceful, picture::CrosshairEnemy, picture::HitMarker,
                                  picture::HealthBar,         picture::RadarDisc,      picture::RadarPlayer,
                                  picture::RadarEnemy,        picture::RadarZombie,    picture::JoystickRing,
                                  picture::JoystickKnob,      picture::Touchpad,       picture::GrenadeIcon};
  for (std::string_view k : kWeaponKinds) out.push_back(picture::WeaponIcon(k));
  for (const Surface& s : kSurfaces) out.emplace_back(s.decal);
  return out;
}

void RegisterShooterMedia() {
  // Registered once: a replaced clip or picture would pull the data from under whoever plays or shows it.
  if (!AudioClips::Find(sound::DryFire)) RegisterSounds();
  // One name stands for the whole group, so a single missing picture is not painted again while
  // the peaceful crosshair exists. Sounds and pictures are checked separately.
  if (!Textures::Find(picture::CrosshairPeaceful)) RegisterPictures();
  // Runs on each call, outside both checks above, so it has to cope with being repeated.
  RegisterGrenadeAndRotorMedia();
}

}  // namespace kit
