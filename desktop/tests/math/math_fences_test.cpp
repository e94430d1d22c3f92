// Fences with glyphs or drawn brackets, the drawn delimiters themselves,
// and matrices with their alignments and brackets.
#include <gtest/gtest.h>

#include "math/fake_fonts.h"
#include "math/math_box.h"

namespace zorvik::math {
namespace {

using testing::FakeFonts;
using testing::items_of;
using testing::parse;
using testing::texts_of;

const FakeFonts kFonts;
const MathContext kCtx{kFonts, 0xffffffffu, 0xffffffffu};

MathBox lay(const char* tree, float size) {
  return layout_math(parse(tree), kCtx, MathStyle{size, size, true});
}

const TextItem& text_item(const MathBox& box, std::string_view text) {
  for (const TextItem* t : texts_of(box)) {
    if (t->text == text) return *t;
  }
  throw std::runtime_error("no text item " + std::string(text));
}

TEST(math_fences_test, glyphs_around_a_line_drawn_brackets_around_more) {
  // One line: the glyphs, 0.04 em from the body.
  const MathBox line = lay(R"~(["d","(",")",["i","x"]])~", 20);
  EXPECT_TRUE(items_of<Polyline>(line).empty());
  EXPECT_FLOAT_EQ(text_item(line, "x").pos.x, 10.8f);
  EXPECT_FLOAT_EQ(text_item(line, ")").pos.x, 21.6f);
  EXPECT_FLOAT_EQ(line.width, 31.6f);
  EXPECT_FLOAT_EQ(line.height, 14.8f);  // the glyph "(" is tall and deep
  EXPECT_FLOAT_EQ(line.depth, 4.4f);

  // Around a fraction: 17-vertex arcs, 0.1 em from the body.
  const MathBox tall = lay(R"~(["d","(",")",["f",["i","a"],["i","b"]]])~", 20);
  const auto arcs = items_of<Polyline>(tall);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(arcs[0]->points.size(), 17u);
  EXPECT_EQ(arcs[1]->points.size(), 17u);
  EXPECT_FLOAT_EQ(text_item(tall, "a").pos.x, 9 + 2 + 2.4f);
  EXPECT_FLOAT_EQ(tall.width, 9 + 2 + 14.8f + 2 + 9);
  // The bracket reaches 0.08 em past the body: 20.95 + 1.6 above, 12.95 + 1.6 below.
  EXPECT_FLOAT_EQ(arcs[0]->points.front().y, -22.55f);
  EXPECT_FLOAT_EQ(arcs[0]->points.back().y, 14.55f);
  EXPECT_FLOAT_EQ(arcs[0]->stroke, 1.5f);
  EXPECT_FLOAT_EQ(arcs[0]->points.front().x, 0.7f * 9);
  EXPECT_FLOAT_EQ(arcs[0]->points[8].x, 0.25f * 9);  // the bulge, halfway
  EXPECT_FLOAT_EQ(arcs[1]->points[8].x, 9 + 2 + 14.8f + 2 + 0.75f * 9);

  // An empty delimiter leaves 0.05 em.
  const MathBox half = lay(R"~(["d","",")",["i","x"]])~", 20);
  EXPECT_FLOAT_EQ(text_item(half, "x").pos.x, 1.8f);
  EXPECT_FLOAT_EQ(half.width, 1 + 0.8f + 10 + 0.8f + 10);
}

TEST(math_fences_test, drawn_delimiters) {
  // W = 9 at size 20; from 20 above to 20 below the baseline.
  struct Case {
    const char* text;
    size_t paths, vertices;
  };
  const Case cases[] = {{"(", 1, 17}, {")", 1, 17}, {"[", 1, 4}, {"]", 1, 4}, {"⌈", 1, 3},
                        {"⌊", 1, 3},  {"⌉", 1, 3},  {"⌋", 1, 3}, {"{", 1, 49}, {"}", 1, 49},
                        {"|", 1, 2},  {"‖", 2, 2},  {"⟨", 1, 3}, {"⟩", 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MathBox d = stretched_delimiter(c.text, 20, 20, 20, kCtx);
    const auto paths = items_of<Polyline>(d);
    ASSERT_EQ(paths.size(), c.paths);
    EXPECT_EQ(paths[0]->points.size(), c.vertices);
    EXPECT_FLOAT_EQ(d.width, 9.0f);
    EXPECT_FLOAT_EQ(d.height, 20.0f);
    EXPECT_FLOAT_EQ(d.depth, 20.0f);
    EXPECT_TRUE(texts_of(d).empty());
  }
  // The brace: its point reaches 0.08 W in the middle, its arms 0.82 W at
  // the ends; the closing one mirrors it.
  const auto open = items_of<Polyline>(stretched_delimiter("{", 20, 20, 20, kCtx))[0]->points;
  EXPECT_NEAR(open[24].x, 0.08f * 9, 1e-5f);
  EXPECT_FLOAT_EQ(open[24].y, 0.0f);
  EXPECT_NEAR(open[0].x, 0.82f * 9, 1e-5f);
  EXPECT_NEAR(open[48].x, 0.82f * 9, 1e-5f);
  EXPECT_FLOAT_EQ(open[12].x, 0.45f * 9);  // a straight stem
  const auto close = items_of<Polyline>(stretched_delimiter("}", 20, 20, 20, kCtx))[0]->points;
  EXPECT_NEAR(close[24].x, 0.92f * 9, 1e-5f);
  EXPECT_NEAR(close[0].x, 0.18f * 9, 1e-5f);
  // The chevrons meet at the middle.
  const auto chevron = items_of<Polyline>(stretched_delimiter("⟨", 30, 10, 20, kCtx))[0]->points;
  EXPECT_FLOAT_EQ(chevron[1].x, 0.25f * 9);
  EXPECT_FLOAT_EQ(chevron[1].y, -10.0f);
  // The stroke is 0.075 em, at least 1.3.
  EXPECT_FLOAT_EQ(items_of<Polyline>(stretched_delimiter("|", 5, 5, 10, kCtx))[0]->stroke, 1.3f);

  // Texts without a drawing stay glyphs, unstretched, even around a tall body.
  for (const char* text : {"«", "||", "x"}) {
    SCOPED_TRACE(text);
    const MathBox d = stretched_delimiter(text, 40, 40, 20, kCtx);
    EXPECT_TRUE(items_of<Polyline>(d).empty());
    ASSERT_EQ(texts_of(d).size(), 1u);
    EXPECT_LT(d.height, 40.0f);
  }
  const MathBox g = lay(R"~(["d","«","»",["f",["i","a"],["i","b"]]])~", 20);
  EXPECT_TRUE(items_of<Polyline>(g).empty());
  EXPECT_EQ(texts_of(g).size(), 4u);
  const MathBox chevrons = lay(R"~(["d","⟨","⟩",["f",["i","a"],["i","b"]]])~", 20);
  EXPECT_EQ(items_of<Polyline>(chevrons).size(), 2u);
}

TEST(math_fences_test, matrices) {
  // A 2 x 2 grid of single letters at 21: rows at their minimum ascent 14.7
  // and descent 4.2, gap 5.88, total 43.68, centred on the axis.
  const char* cells = R"~([[["i","x"],["i","x"]],[["i","x"],["i","x"]]])~";
  const MathBox grid = lay((std::string(R"~(["m",)~") + cells + R"~(,"",""])~").c_str(), 21);
  EXPECT_FLOAT_EQ(grid.height, 28.14f);
  EXPECT_FLOAT_EQ(grid.depth, 15.54f);
  EXPECT_TRUE(items_of<Polyline>(grid).empty());
  const auto t = texts_of(grid);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_FLOAT_EQ(t[0]->pos.y + 0.8f * 21, -13.44f);  // first row's baseline
  EXPECT_FLOAT_EQ(t[2]->pos.y + 0.8f * 21, 11.34f);
  EXPECT_FLOAT_EQ(t[1]->pos.x, 10.5f + 0.8f * 21);  // centred columns, gap 0.8 em
  EXPECT_FLOAT_EQ(grid.width, 10.5f + 16.8f + 10.5f);

  // In parentheses: always drawn, 0.06 em past the grid, 0.18 em from it.
  const MathBox paren = lay((std::string(R"~(["m",)~") + cells + R"~(,"(",")"])~").c_str(), 21);
  const auto brackets = items_of<Polyline>(paren);
  ASSERT_EQ(brackets.size(), 2u);
  EXPECT_FLOAT_EQ(brackets[0]->points.front().y, -(28.14f + 1.26f));
  EXPECT_FLOAT_EQ(brackets[0]->points.back().y, 15.54f + 1.26f);
  EXPECT_FLOAT_EQ(paren.width, 9.45f + 3.78f + 37.8f + 3.78f + 9.45f);
  EXPECT_FLOAT_EQ(texts_of(paren)[0]->pos.x, 9.45f + 3.78f);
  // Even around one short row.
  EXPECT_EQ(items_of<Polyline>(lay(R"~(["m",[[["i","x"]]],"[","]"])~", 21)).size(), 2u);

  // A case distinction: rows of different lengths, left aligned, a column
  // gap of one em, no closing bracket but its gap.
  const MathBox cases =
      lay(R"~(["m",[[["i","x"],["i","yy"]],[["i","zzz"]]],"{","","l"])~", 20);
  ASSERT_EQ(items_of<Polyline>(cases).size(), 1u);
  EXPECT_EQ(items_of<Polyline>(cases)[0]->points.size(), 49u);
  EXPECT_FLOAT_EQ(text_item(cases, "x").pos.x, 9 + 3.6f);
  EXPECT_FLOAT_EQ(text_item(cases, "zzz").pos.x, 9 + 3.6f);
  EXPECT_FLOAT_EQ(text_item(cases, "yy").pos.x, 9 + 3.6f + 30 + 20);
  EXPECT_FLOAT_EQ(cases.width, 9 + 3.6f + 30 + 20 + 20 + 3.6f);

  // "rl": even columns right-aligned, odd ones left, gaps only after even ones.
  const MathBox rl =
      lay(R"~(["m",[[["i","x"],["i","yy"],["i","a"]],[["i","xyz"],["i","b"],["i","cc"]]],"","","rl"])~", 20);
  EXPECT_FLOAT_EQ(text_item(rl, "x").pos.x, 20.0f);
  EXPECT_FLOAT_EQ(text_item(rl, "xyz").pos.x, 0.0f);
  EXPECT_FLOAT_EQ(text_item(rl, "yy").pos.x, 30 + 20);
  EXPECT_FLOAT_EQ(text_item(rl, "b").pos.x, 30 + 20);
  EXPECT_FLOAT_EQ(text_item(rl, "a").pos.x, 30 + 20 + 20 + 10);  // right-aligned in its column
  EXPECT_FLOAT_EQ(text_item(rl, "cc").pos.x, 30 + 20 + 20);
  EXPECT_FLOAT_EQ(rl.width, 30 + 20 + 20 + 20);

  // Any other alignment centres; an element that is no row is an empty row.
  const MathBox odd = lay(R"~(["m",[[["i","x"]],5,[["i","xyz"]]],"","","zz"])~", 20);
  EXPECT_FLOAT_EQ(text_item(odd, "x").pos.x, 10.0f);
  EXPECT_FLOAT_EQ(odd.height + odd.depth, 3 * 18 + 0.4f + 2 * 5.6f);  // "y" descends 4.4

  // No rows: an empty grid 0.3 em high between two drawn parentheses.
  const MathBox empty = lay(R"~(["m",[],"(",")"])~", 20);
  EXPECT_EQ(items_of<Polyline>(empty).size(), 2u);
  EXPECT_FLOAT_EQ(empty.width, 9 + 3.6f + 3.6f + 9);
  EXPECT_FLOAT_EQ(items_of<Polyline>(empty)[0]->points.front().y, -(6 + 1.2f));
  EXPECT_FLOAT_EQ(items_of<Polyline>(empty)[0]->points.back().y, 1.2f);
  EXPECT_FLOAT_EQ(lay(R"~(["m",[],"",""])~", 20).height, 6.0f);
  EXPECT_FLOAT_EQ(lay(R"~(["m",5,"",""])~", 20).width, 0.0f);
}

}  // namespace
}  // namespace zorvik::math
