#include "engine/render/gl/font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using bl::Rect;
using bl::gl::Font;
using bl::gl::GlyphQuad;
using bl::gl::TextAlignX;
using bl::gl::TextAlignY;
using bl::gl::TextStyle;

bool HaveSystemFont() { return std::ifstream(Font::kDefaultPath).good(); }

// Lines of laid-out glyph quads, told apart by the tops of their glyphs.
int LineCount(const std::vector<GlyphQuad>& quads, float lineHeight) {
  std::vector<float> tops;
  for (const GlyphQuad& q : quads) {
    float top = q.screen.y + q.screen.height;
    bool known = false;
    for (float t : tops) known = known || std::fabs(t - top) < lineHeight * 0.5f;
    if (!known) tops.push_back(top);
  }
  return static_cast<int>(tops.size());
}

TEST(FontTest, MissingOrBrokenFileKeepsTheBitmapFallback) {
  std::string path = ::testing::TempDir() + "not_a_font.ttf";
  std::ofstream(path) << "plain text, no tables";
  for (const std::string& p : {std::string("/nonexistent/font.ttf"), path}) {
    Font font;
    std::string error;
    EXPECT_FALSE(font.Load(p, error));
    EXPECT_NE(error.find(p), std::string::npos) << error;
    EXPECT_TRUE(font.IsFallback());
    std::vector<GlyphQuad> quads;
    bl::gl::LayoutText(font, "Play", {0, 0, 200, 40}, TextStyle{}, quads);
    EXPECT_EQ(quads.size(), 4u);
  }
}

TEST(FontTest, SystemFontBakesOneAtlasPerSize) {
  if (!HaveSystemFont()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  Font font;
  std::string error;
  ASSERT_TRUE(font.Load(Font::kDefaultPath, error)) << error;
  float scale = 0;
  const auto& a20 = font.AtlasFor(20, scale);
  EXPECT_FLOAT_EQ(scale, 1.0f);
  EXPECT_EQ(&font.AtlasFor(20.2f, scale), &a20);
  EXPECT_NE(&font.AtlasFor(30, scale), &a20);
  // Past the largest baked size the biggest atlas is scaled up.
  font.AtlasFor(400, scale);
  EXPECT_GT(scale, 2.0f);
  const bl::gl::Glyph* euro = a20.Find(0x20AC);
  ASSERT_NE(euro, nullptr);
  EXPECT_GT(euro->advance, 0);
  EXPECT_GT(a20.Find('W')->advance, a20.Find('i')->advance);
}

TEST(FontTest, LayoutWrapsAtWordsAndAligns) {
  Font font;  // the fallback: 6 px advance at size 9, so widths are exact
  std::vector<GlyphQuad> quads;
  TextStyle style;
  style.size = 9;
  // "aaa bbb ccc" is 66 px; a 45 px box holds "aaa bbb" (42 px).
  bl::gl::LayoutText(font, "aaa bbb ccc", {0, 0, 45, 100}, style, quads);
  EXPECT_EQ(quads.size(), 9u);
  EXPECT_EQ(LineCount(quads, 10), 2);
  style.wrap = false;
  bl::gl::LayoutText(font, "aaa bbb ccc", {0, 0, 45, 100}, style, quads);
  EXPECT_EQ(LineCount(quads, 10), 1);
  // A word longer than the box breaks between letters.
  style.wrap = true;
  bl::gl::LayoutText(font, "abcdefghij", {0, 0, 30, 100}, style, quads);
  EXPECT_EQ(LineCount(quads, 10), 2);
  bl::gl::LayoutText(font, "one\ntwo\n\nfour", {0, 0, 300, 100}, style, quads);
  EXPECT_EQ(LineCount(quads, 10), 3);  // the empty line has no glyphs

  struct Case {
    TextAlignX x;
    TextAlignY y;
    float left, top;  // of the first glyph quad
  } cases[] = {
      {TextAlignX::Left, TextAlignY::Top, 10, 110},
      {TextAlignX::Right, TextAlignY::Top, 110 - 12, 110},
      {TextAlignX::Center, TextAlignY::Middle, 60 - 6, 60 + 4.5f},
      {TextAlignX::Left, TextAlignY::Bottom, 10, 10 + 9},
  };
  for (const Case& c : cases) {
    style.alignX = c.x;
    style.alignY = c.y;
    bl::gl::LayoutText(font, "AA", {10, 10, 100, 100}, style, quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].screen.x, c.left, 1.0f) << static_cast<int>(c.x) << static_cast<int>(c.y);
    EXPECT_NEAR(quads[0].screen.y + quads[0].screen.height, c.top, 1.0f)
        << static_cast<int>(c.x) << static_cast<int>(c.y);
  }
}

// What does not fit is drawn smaller, never broken inside a word or spilled
// out of its box; what fits keeps its size.
TEST(FontTest, ShrinkToFitKeepsWordsWholeInsideTheBox) {
  Font font;  // the fallback: 6 px advance at size 9
  TextStyle style;
  style.size = 9;
  style.shrinkToFit = true;
  style.alignX = TextAlignX::Center;
  style.alignY = TextAlignY::Middle;
  struct Case {
    const char* text;
    Rect box;
    int lines;
    bool shrinks;
  } cases[] = {
      {"Level 1", {0, 0, 24, 40}, 2, true},         // "Level" (30 px) is wider than the box
      {"Level 1", {0, 0, 60, 40}, 1, false},        // fits as it is
      {"aaa bbb ccc ddd", {0, 0, 45, 12}, 2, true},  // four lines would not fit: two, smaller
      {"aaa bbb", {0, 0, 45, 40}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<GlyphQuad> quads;
    bl::gl::LayoutText(font, c.text, c.box, style, quads);
    float size = bl::gl::FittedSize(font, c.text, c.box, style);
    EXPECT_EQ(size < style.size, c.shrinks);
    EXPECT_EQ(LineCount(quads, size), c.lines);
    for (const GlyphQuad& q : quads) {
      EXPECT_GE(q.screen.x, c.box.x - 0.5f);
      EXPECT_LE(q.screen.x + q.screen.width, c.box.x + c.box.width + 0.5f);
      EXPECT_GE(q.screen.y, c.box.y - 0.5f);
      EXPECT_LE(q.screen.y + q.screen.height, c.box.y + c.box.height + 0.5f);
    }
  }
}

TEST(FontTest, Utf8DecodingSurvivesBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<uint32_t> codepoints;
  } cases[] = {
      {"A\xC3\xA9", {'A', 0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},           // cut short
      {"\x80x", {0xFFFD, 'x'}},     // stray continuation byte
      {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // the bad lead byte does not eat the "("
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    for (size_t i = 0; i < c.text.size();) got.push_back(bl::gl::NextCodepoint(c.text, i));
    EXPECT_EQ(got, c.codepoints) << c.text;
  }
  // Characters a font lacks draw as '?', not as nothing.
  Font font;
  std::vector<GlyphQuad> quads;
  bl::gl::LayoutText(font, "\xE2\x98\x83!", {0, 0, 100, 20}, TextStyle{}, quads);
  EXPECT_EQ(quads.size(), 2u);
}

}  // namespace
