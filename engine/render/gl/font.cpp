/*
 * Turns text into textured quads in three stages. AtlasFor picks or bakes the glyph image for a
 * size and reports the scale from its pixels to screen pixels; BreakLines cuts the text into byte
 * ranges measured in atlas pixels; LayoutText walks those ranges and places a quad for each glyph
 * that has an area. Measuring and drawing share Lookup and Advance, so a line takes the width it
 * was measured at. Widths stay in atlas pixels until multiplied by the scale.
 */
#include "engine/render/gl/font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace bl::gl {

namespace {

constexpr int kMinBakedSize = 6;
constexpr int kMaxBakedSize = 128;

// Beyond Latin-1: what game texts use (currency, dashes, quotes, arrows, marks).
const int kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                                0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2713, 0x2715, 0xFFFD};

// Find depends on both results: its binary search needs the glyphs sorted, and `direct` holds
// positions in that sorted order. Call it after the last glyph is added.
void Index(FontAtlas& a) {
  std::sort(a.glyphs.begin(), a.glyphs.end(),
            [](const Glyph& x, const Glyph& y) { return x.codepoint < y.codepoint; });
  std::fill(std::begin(a.direct), std::end(a.direct), int16_t{-1});
  for (size_t i = 0; i < a.glyphs.size(); ++i)
    if (a.glyphs[i].codepoint < 256) a.direct[a.glyphs[i].codepoint] = static_cast<int16_t>(i);
}

}  // namespace

const Glyph* FontAtlas::Find(uint32_t cp) const {
  if (cp < 256) return direct[cp] < 0 ? nullptr : &glyphs[static_cast<size_t>(direct[cp])];
  auto it = std::lower_bound(glyphs.begin(), glyphs.end(), cp,
                             [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
  return it != glyphs.end() && it->codepoint == cp ? &*it : nullptr;
}

struct Font::Info {
  stbtt_fontinfo font;
};

Font::Font() { UseFallback(); }
Font::~Font() = default;

// Destroys every atlas, so references from AtlasFor and the atlas pointers in earlier GlyphQuads
// must not be used afterwards. The size table is cleared with them because it points into the same
// atlases.
void Font::UseFallback() {
  ttf_.clear();
  info_.reset();
  atlases_.clear();
  std::fill(std::begin(bySize_), std::end(bySize_), nullptr);
  atlases_.push_back(BuildFallbackAtlas());
  fallback_ = atlases_.back().get();
}

bool Font::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read font file " + path;
    return false;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto info = std::make_unique<Info>();
  int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info->font, bytes.data(), offset)) {
    error = "font file " + path + " is not a TrueType font";
    return false;
  }
  // Atlases of the previous font must go before the new one is used. This also empties ttf_ and
  // info_, so it has to come before they are set. The failures above return earlier and leave the
  // current font as it was.
  UseFallback();
  ttf_ = std::move(bytes);
  // stbtt keeps a pointer into the bytes; moving the vector keeps its buffer.
  info_ = std::move(info);
  info_->font.data = ttf_.data();
  return true;
}

// Sizes are rounded to whole pixels and the scale makes up the difference: 13.6 uses the 14 pixel
// atlas at about 0.97, and 200 uses the 128 pixel atlas at 1.5625. When baking fails, the bitmap
// fallback is scaled instead.
const FontAtlas& Font::AtlasFor(float pixelSize, float& scale) {
  if (!std::isfinite(pixelSize) || pixelSize <= 0) pixelSize = 1;
  if (IsFallback()) {
    scale = pixelSize / static_cast<float>(fallback_->pixelSize);
    return *fallback_;
  }
  int baked = std::clamp(static_cast<int>(std::lround(pixelSize)), kMinBakedSize, kMaxBakedSize);
  FontAtlas* a = bySize_[baked];
  if (!a) a = bySize_[baked] = Bake(baked);
  if (!a) {
    scale = pixelSize / static_cast<float>(fallback_->pixelSize);
    return *fallback_;
  }
  scale = pixelSize / static_cast<float>(baked);
  return *a;
}

// Packs three ranges, 32 to 126, 160 to 255 and the extra list, into one image and copies the
// results into Glyphs. Returns null when they do not fit at the greatest height; otherwise
// atlases_ owns the atlas and the returned pointer stays good until UseFallback.
FontAtlas* Font::Bake(int size) {
  auto atlas = std::make_unique<FontAtlas>();
  FontAtlas& a = *atlas;
  a.pixelSize = size;
  stbtt_packedchar ascii[95], latin[96], extra[std::size(kExtraCodepoints)];
  stbtt_pack_range ranges[3] = {};
  ranges[0].font_size = static_cast<float>(size);
  ranges[0].first_unicode_codepoint_in_range = 32;
  ranges[0].num_chars = 95;
  ranges[0].chardata_for_range = ascii;
  ranges[1] = ranges[0];
  ranges[1].first_unicode_codepoint_in_range = 160;
  ranges[1].num_chars = 96;
  ranges[1].chardata_for_range = latin;
  ranges[2] = ranges[0];
  ranges[2].first_unicode_codepoint_in_range = 0;
  ranges[2].array_of_unicode_codepoints = const_cast<int*>(kExtraCodepoints);
  ranges[2].num_chars = static_cast<int>(std::size(kExtraCodepoints));
  ranges[2].chardata_for_range = extra;
  int w = size <= 24 ? 512 : (size <= 64 ? 1024 : 2048);
  bool packed = false;
  // The width is fixed by the size and the height doubles until everything fits: a 20 pixel font
  // tries 512 x 128, then 512 x 256, and so on up to 4096. Each try starts again on a cleared
  // image.
  for (int h = w / 4; h <= 4096 && !packed; h *= 2) {
    a.width = w;
    a.height = h;
    a.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, a.pixels.data(), w, h, 0, 1, nullptr)) return nullptr;
    packed = stbtt_PackFontRanges(&pc, ttf_.data(), 0, ranges, 3) != 0;
    stbtt_PackEnd(&pc);
  }
  if (!packed) return nullptr;
  float fs = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(size));
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &asc, &desc, &gap);
  a.ascent = static_cast<float>(asc) * fs;
  a.descent = static_cast<float>(desc) * fs;
  a.lineGap = static_cast<float>(gap) * fs;
  auto add = [&](uint32_t cp, const stbtt_packedchar& c) {
    Glyph g;
    g.codepoint = cp;
    g.x0 = c.xoff;
    g.y0 = c.yoff;
    g.x1 = c.xoff2;
    g.y1 = c.yoff2;
    g.u0 = static_cast<float>(c.x0) / static_cast<float>(w);
    g.v0 = static_cast<float>(c.y0) / static_cast<float>(a.height);
    g.u1 = static_cast<float>(c.x1) / static_cast<float>(w);
    g.v1 = static_cast<float>(c.y1) / static_cast<float>(a.height);
    g.advance = c.xadvance;
    a.glyphs.push_back(g);
  };
  for (int i = 0; i < 95; ++i) add(static_cast<uint32_t>(32 + i), ascii[i]);
  for (int i = 0; i < 96; ++i) add(static_cast<uint32_t>(160 + i), latin[i]);
  // Extras the font lacks are left out, so that Lookup shows '?' for them.
  for (size_t i = 0; i < std::size(kExtraCodepoints); ++i)
    if (stbtt_FindGlyphIndex(&info_->font, kExtraCodepoints[i]) != 0)
      add(static_cast<uint32_t>(kExtraCodepoints[i]), extra[i]);
  Index(a);
  atlases_.push_back(std::move(atlas));
  return atlases_.back().get();
}

// Needs i < s.size() and moves `i` on by at least one byte, so loops over a text end. The euro
// sign, E2 82 AC, keeps 2 from its first byte, then becomes 0x82 and 0x20AC as six bits are added
// at a time. A byte that should continue a sequence but does not is left unread and starts the
// next codepoint.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 && c < 0xF8 ? 3 : (c >= 0xE0 ? 2 : (c >= 0xC0 ? 1 : -1));
  if (extra < 0) return 0xFFFD;
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

namespace {

// Missing characters become '?'. The result is still null for a missing tab, or when the atlas has
// no '?', and callers must check for it.
const Glyph* Lookup(const FontAtlas& a, uint32_t cp) {
  const Glyph* g = a.Find(cp);
  if (!g && cp != '\t') g = a.Find('?');
  return g;
}

float Advance(const FontAtlas& a, uint32_t cp) {
  // A tab is a fixed four spaces wide, wherever it stands in the line.
  if (cp == '\t') {
    const Glyph* space = a.Find(' ');
    return space ? space->advance * 4 : 0;
  }
  const Glyph* g = Lookup(a, cp);
  return g ? g->advance : 0;
}

struct LineSpan {
  size_t begin, end;
  float width;  // atlas pixels
};

// Splits text into lines of at most `maxWidth` atlas pixels (no limit when negative).
void BreakLines(const FontAtlas& a, std::string_view text, float maxWidth, std::vector<LineSpan>& lines) {
  lines.clear();
  size_t i = 0, lineStart = 0;
  float width = 0;
  // The last space of the current line: where it starts, where the text after it starts, and the
  // width before it. A wrapped line ends before that space, so the space counts in neither line.
  size_t breakAt = std::string_view::npos, resumeAt = 0;
  float widthAtBreak = 0;
  while (i < text.size()) {
    size_t at = i;
    uint32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      lines.push_back({lineStart, at, width});
      lineStart = i;
      width = 0;
      breakAt = std::string_view::npos;
      continue;
    }
    if (cp == '\r') continue;
    float adv = Advance(a, cp);
    // Spaces are never tested against the limit; they may hang over the edge without starting a
    // new line.
    if (cp == ' ') {
      breakAt = at;
      resumeAt = i;
      widthAtBreak = width;
      width += adv;
      continue;
    }
    // With a limit of 50 and every advance 10, "abc def" overflows at 'e': the line "abc" is
    // stored with width 30, and the new line starts at 'd' with width 10 before 'e' is added.
    // Without a space the word itself is cut here. The test on lineStart keeps at least one glyph
    // in a line, even one wider than the limit.
    if (maxWidth >= 0 && width + adv > maxWidth && at > lineStart) {
      if (breakAt != std::string_view::npos) {
        lines.push_back({lineStart, breakAt, widthAtBreak});
        lineStart = resumeAt;
        // Re-measure what moved to the new line.
        width = 0;
        for (size_t k = lineStart; k < at;) width += Advance(a, NextCodepoint(text, k));
      } else {
        lines.push_back({lineStart, at, width});
        lineStart = at;
        width = 0;
      }
      breakAt = std::string_view::npos;
    }
    width += adv;
  }
  // The last line is stored even when it is empty, so there is at least one and callers can
  // subtract 1 from the count.
  lines.push_back({lineStart, text.size(), width});
}

}  // namespace

float MeasureLine(Font& font, std::string_view text, float size) {
  float scale = 1;
  const FontAtlas& a = font.AtlasFor(size, scale);
  float width = 0;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodepoint(text, i);
    if (cp == '\n') break;
    width += Advance(a, cp);
  }
  return width * scale;
}

namespace {

// Width of the widest word, atlas pixels.
float WidestWord(const FontAtlas& a, std::string_view text) {
  float widest = 0, word = 0;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodepoint(text, i);
    if (cp == ' ' || cp == '\n' || cp == '\t') {
      word = 0;
      continue;
    }
    word += Advance(a, cp);
    widest = std::max(widest, word);
  }
  return widest;
}

bool Fits(Font& font, std::string_view text, Rect box, const TextStyle& style, float size) {
  float scale = 1;
  const FontAtlas& a = font.AtlasFor(size, scale);
  thread_local std::vector<LineSpan> lines;
  float maxWidth = style.wrap ? box.width / scale + 0.01f : -1.0f;
  // BreakLines would cut a long word and make it seem to fit, so this is tested first to have a
  // smaller size tried instead.
  if (style.wrap && WidestWord(a, text) > maxWidth) return false;
  BreakLines(a, text, maxWidth, lines);
  float lineHeight = (a.ascent - a.descent + a.lineGap) * scale * style.lineSpacing;
  // The last line needs no gap below it: with ascent 10, descent -3, gap 1 and no scaling, three
  // lines take 2 * 14 + 13 = 41 pixels.
  float blockHeight = static_cast<float>(lines.size() - 1) * lineHeight + (a.ascent - a.descent) * scale;
  if (blockHeight > box.height + 0.5f) return false;
  if (!style.wrap)
    for (const LineSpan& l : lines)
      if (l.width * scale > box.width + 0.5f) return false;
  return true;
}

}  // namespace

// Tries sizes in steps of 8 percent, for example 30, 27.6, 25.4, and returns the first that fits.
// The floor of a third is returned without a test, so the text may still overflow there. With a
// TrueType font each new whole size tried bakes an atlas.
float FittedSize(Font& font, std::string_view text, Rect box, const TextStyle& style) {
  if (!style.shrinkToFit || text.empty() || box.width <= 0 || box.height <= 0) return style.size;
  float smallest = style.size / 3;
  for (float size = style.size; size > smallest; size *= 0.92f)
    if (Fits(font, text, box, style, size)) return size;
  return smallest;
}

void LayoutText(Font& font, std::string_view text, Rect box, const TextStyle& style, std::vector<GlyphQuad>& out) {
  out.clear();
  if (text.empty()) return;
  float scale = 1;
  const FontAtlas& a = font.AtlasFor(FittedSize(font, text, box, style), scale);
  thread_local std::vector<LineSpan> lines;
  float maxWidth = style.wrap && box.width > 0 ? box.width / scale + 0.01f : -1.0f;
  BreakLines(a, text, maxWidth, lines);

  float lineHeight = (a.ascent - a.descent + a.lineGap) * scale * style.lineSpacing;
  float blockHeight = static_cast<float>(lines.size() - 1) * lineHeight + (a.ascent - a.descent) * scale;
  float top = box.y + box.height;
  if (style.alignY == TextAlignY::Middle) top = box.y + box.height * 0.5f + blockHeight * 0.5f;
  if (style.alignY == TextAlignY::Bottom) top = box.y + blockHeight;
  float baseline = top - a.ascent * scale;
  for (const LineSpan& line : lines) {
    float w = line.width * scale;
    float x = box.x;
    if (style.alignX == TextAlignX::Center) x = box.x + (box.width - w) * 0.5f;
    if (style.alignX == TextAlignX::Right) x = box.x + box.width - w;
    // Only the drawn position is rounded; `baseline` keeps its fraction, so rounding errors do not
    // add up from line to line.
    float y = std::round(baseline);
    x = std::round(x);
    for (size_t i = line.begin; i < line.end;) {
      uint32_t cp = NextCodepoint(text, i);
      if (cp == '\r') continue;
      if (cp == '\t' || cp == ' ') {
        x += Advance(a, cp) * scale;
        continue;
      }
      const Glyph* g = Lookup(a, cp);
      if (!g) continue;
      if (g->x1 > g->x0 && g->y1 > g->y0) {
        GlyphQuad q;
        // Glyphs drawn at their baked size land on whole pixels: one texel, one pixel, no blur.
        float left = x + g->x0 * scale;
        if (std::fabs(scale - 1) < 0.02f) left = std::round(left);
        // Glyph offsets run downwards and the screen upwards, so y1 gives the lower edge: with the
        // baseline at 100, y0 = -10 and y1 = 2 at scale 1, the quad starts at 98 and is 12 high.
        q.screen = {left, y - g->y1 * scale, (g->x1 - g->x0) * scale, (g->y1 - g->y0) * scale};
        q.uv = {g->u0, g->v0, g->u1 - g->u0, g->v1 - g->v0};
        q.atlas = &a;
        out.push_back(q);
      }
      x += g->advance * scale;
    }
    baseline -= lineHeight;
  }
}

}  // namespace bl::gl
