// Fonts: DejaVu Sans through stb_truetype, or a built-in bitmap font when the
// file is missing. Glyphs are baked into one atlas per pixel size on first
// use; laying out text afterwards allocates nothing but the caller's buffer.
//
//   Font font; font.Load(Font::DefaultPath(), error)  // or font.UseFallback()
//   LayoutText(font, "Play", box, style, quads)        // screen-space glyph quads
// Positions are pixels with the origin at the bottom-left, y up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace bl::gl {

struct Glyph {
  uint32_t codepoint = 0;
  // Quad relative to the pen on the baseline, pixels, y down (as the font says).
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas, v down from the top row
  float advance = 0;
};

// One baked size: an 8-bit coverage image and its glyphs.
struct FontAtlas {
  int pixelSize = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row 0 at the top
  float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
  bool nearest = false;  // the bitmap fallback is sampled without filtering
  std::vector<Glyph> glyphs;  // sorted by codepoint
  // Glyphs 0..255 by index into `glyphs`, -1 when absent.
  int16_t direct[256];
  // Set by the renderer when it uploads the atlas.
  unsigned texture = 0;

  const Glyph* Find(uint32_t codepoint) const;
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Loads a TrueType file; on failure keeps the fallback and sets `error`.
  bool Load(const std::string& path, std::string& error);
  void UseFallback();
  bool IsFallback() const { return ttf_.empty(); }

  // The atlas to draw `pixelSize` text with, and the scale from atlas pixels
  // to screen pixels. Bakes on first use of a size.
  const FontAtlas& AtlasFor(float pixelSize, float& scale);
  // Every atlas baked so far (the renderer uploads new ones).
  const std::vector<std::unique_ptr<FontAtlas>>& Atlases() const { return atlases_; }

 private:
  FontAtlas* Bake(int pixelSize);
  std::vector<unsigned char> ttf_;
  struct Info;
  std::unique_ptr<Info> info_;
  std::vector<std::unique_ptr<FontAtlas>> atlases_;
  FontAtlas* bySize_[257] = {};
  FontAtlas* fallback_ = nullptr;
};

// Builds the bitmap fallback atlas (5 x 7 glyphs, ASCII).
std::unique_ptr<FontAtlas> BuildFallbackAtlas();

enum class TextAlignX { Left, Center, Right };
enum class TextAlignY { Top, Middle, Bottom };

struct TextStyle {
  float size = 14;  // pixels
  Color color = Color::White();
  TextAlignX alignX = TextAlignX::Left;
  TextAlignY alignY = TextAlignY::Top;
  bool wrap = true;
  float lineSpacing = 1;
  // Text that does not fit the box (a word wider than it, or more lines than
  // it is tall) is drawn smaller until it does, down to a third of `size`.
  bool shrinkToFit = false;
};

struct GlyphQuad {
  Rect screen;       // pixels, origin bottom-left
  Rect uv;           // atlas, v down: uv.y is the top edge
  const FontAtlas* atlas = nullptr;
};

// Decodes the next UTF-8 codepoint at `i`; malformed bytes give U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i);

// Width in pixels of one line of text at `size` (no wrapping, '\n' ends it).
float MeasureLine(Font& font, std::string_view text, float size);

// The size `text` is drawn at in `box`: style.size, or smaller with shrinkToFit.
float FittedSize(Font& font, std::string_view text, Rect box, const TextStyle& style);

// Lays `text` out in `box`, appending one quad per visible glyph to `out`
// (cleared first). Lines break at '\n' and, with wrap, between words that do
// not fit; a word longer than the box (at the smallest size shrinkToFit
// allows) is broken between letters.
void LayoutText(Font& font, std::string_view text, Rect box, const TextStyle& style, std::vector<GlyphQuad>& out);

}  // namespace bl::gl
