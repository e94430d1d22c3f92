// Fractions, roots, scripts and primes, big operators and accents at the
// design values, against made-up metrics (each character half an em wide,
// baselines 0.8 em below the top of a run).
#include <gtest/gtest.h>

#include <cmath>

#include "math/fake_fonts.h"
#include "math/math_box.h"

namespace zorvik::math {
namespace {

using testing::FakeFonts;
using testing::items_of;
using testing::parse;
using testing::texts_of;

const FakeFonts& fake() {
  static const FakeFonts fonts;
  return fonts;
}

MathBox lay(const char* tree, float size, bool display = true, const MathFonts& fonts = fake()) {
  const MathContext ctx{fonts, 0xffffffffu, 0xffffffffu};
  return layout_math(parse(tree), ctx, MathStyle{size, size, display});
}

// The text item holding `text`.
const TextItem& text_item(const MathBox& box, std::string_view text) {
  for (const TextItem* t : texts_of(box)) {
    if (t->text == text) return *t;
  }
  throw std::runtime_error("no text item " + std::string(text));
}

// The baseline (y) of a text item laid out by the fake fonts.
float baseline_of(const TextItem& t) { return t.pos.y + 0.8f * t.size; }

TEST(math_constructs_test, script_size) {
  EXPECT_FLOAT_EQ(script_size(21, 21), 14.91f);
  EXPECT_FLOAT_EQ(script_size(14.91f, 21), 10.5861f);
  EXPECT_FLOAT_EQ(script_size(10, 21), 10.5f);  // never below half the base size
  EXPECT_FLOAT_EQ(script_size(10, NAN), 7.1f);
}

TEST(math_constructs_test, fractions) {
  // Display style keeps the parts at full size; a fraction inside one is at
  // the script size.
  const MathBox f = lay(R"~(["f",["i","a"],["i","b"]])~", 21);
  EXPECT_FLOAT_EQ(text_item(f, "a").size, 21.0f);
  const MathBox nested = lay(R"~(["f",["f",["i","a"],["i","b"]],["n","1"]])~", 21);
  EXPECT_FLOAT_EQ(text_item(nested, "a").size, 14.91f);
  EXPECT_FLOAT_EQ(text_item(nested, "1").size, 21.0f);
  EXPECT_FLOAT_EQ(text_item(lay(R"~(["f",["i","a"],["i","b"]])~", 21, false), "a").size, 14.91f);

  // The geometry at 20 in display style: margins 2.4, axis 6, half bar
  // 0.55, gap 3.2.
  const MathBox g = lay(R"~(["f",["i","a"],["i","b"]])~", 20);
  EXPECT_FLOAT_EQ(g.width, 14.8f);
  auto bars = items_of<FilledRect>(g);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_FLOAT_EQ(bars[0]->min.x, 1.2f);
  EXPECT_FLOAT_EQ(bars[0]->max.x, 13.6f);
  EXPECT_FLOAT_EQ(bars[0]->min.y, -6.55f);
  EXPECT_FLOAT_EQ(bars[0]->max.y, -5.45f);
  EXPECT_FLOAT_EQ(baseline_of(text_item(g, "a")), -10.15f);
  EXPECT_FLOAT_EQ(baseline_of(text_item(g, "b")), 12.55f);  // b is tall: 14.8 above its baseline
  EXPECT_FLOAT_EQ(text_item(g, "a").pos.x, 2.4f);
  EXPECT_FLOAT_EQ(g.height, 20.95f);
  EXPECT_FLOAT_EQ(g.depth, 12.95f);
  // Text style: parts at the script size, gap 2.
  EXPECT_FLOAT_EQ(baseline_of(text_item(lay(R"~(["f",["i","a"],["i","b"]])~", 20, false), "a")),
                  -(6 + 0.55f + 2 + 0.284f));

  // The bar is 1 point thick at least.
  EXPECT_FLOAT_EQ(items_of<FilledRect>(lay(R"~(["f",["i","a"],["i","b"]])~", 10))[0]->max.y -
                      items_of<FilledRect>(lay(R"~(["f",["i","a"],["i","b"]])~", 10))[0]->min.y,
                  1.0f);
  const MathBox wide = lay(R"~(["f",["i","a"],["i","b"]])~", 40);
  EXPECT_FLOAT_EQ(items_of<FilledRect>(wide)[0]->max.y - items_of<FilledRect>(wide)[0]->min.y, 2.2f);

  // A third argument that is the integer 0 removes the bar.
  EXPECT_TRUE(items_of<FilledRect>(lay(R"~(["f",["i","a"],["i","b"],0])~", 20)).empty());
  EXPECT_EQ(items_of<FilledRect>(lay(R"~(["f",["i","a"],["i","b"],1])~", 20)).size(), 1u);
  EXPECT_EQ(items_of<FilledRect>(lay(R"~(["f",["i","a"],["i","b"],0.0])~", 20)).size(), 1u);
  EXPECT_EQ(items_of<FilledRect>(lay(R"~(["f",["i","a"],["i","b"],"0"])~", 20)).size(), 1u);
}

TEST(math_constructs_test, roots) {
  // At 20: sign 12.4 wide, overline 14 above the baseline, lowest point 1.2 below.
  const MathBox r = lay(R"~(["q",["i","x"]])~", 20);
  auto signs = items_of<Polyline>(r);
  ASSERT_EQ(signs.size(), 1u);
  ASSERT_EQ(signs[0]->points.size(), 5u);
  EXPECT_FLOAT_EQ(signs[0]->points[0].x, 0.0f);
  EXPECT_FLOAT_EQ(signs[0]->points[0].y, -4.2f);
  EXPECT_FLOAT_EQ(signs[0]->points[2].y, 1.2f);
  EXPECT_FLOAT_EQ(signs[0]->points[3].x, 12.4f);
  EXPECT_FLOAT_EQ(signs[0]->points[4].x, 12.4f + 10 + 2);
  EXPECT_FLOAT_EQ(signs[0]->points[4].y, -14.0f);
  EXPECT_FLOAT_EQ(signs[0]->stroke, 1.2f);
  EXPECT_FLOAT_EQ(text_item(r, "x").pos.x, 13.4f);
  EXPECT_FLOAT_EQ(r.width, 25.6f);
  EXPECT_FLOAT_EQ(r.height, 15.2f);
  EXPECT_FLOAT_EQ(r.depth, 1.2f);

  // An index at the script size taken twice; one narrower than 0.35 of the
  // sign leaves the sign where it was, a wider one moves it right.
  FakeFonts narrow;
  narrow.widths_at_21["1"] = 4.0f;  // 1.92 at 10.082 points
  const MathBox n = lay(R"~(["q",["i","x"],["n","1"]])~", 20, true, narrow);
  EXPECT_FLOAT_EQ(items_of<Polyline>(n)[0]->points[0].x, 0.0f);
  EXPECT_FLOAT_EQ(text_item(n, "1").size, 10.082f);
  const MathBox w = lay(R"~(["q",["i","x"],["n","123"]])~", 20);
  EXPECT_FLOAT_EQ(items_of<Polyline>(w)[0]->points[0].x, 1.5f * 10.082f - 0.35f * 12.4f);
  EXPECT_EQ(text_item(w, "123").pos.x, 0.0f);
}

TEST(math_constructs_test, scripts) {
  // The superscript starts 0.06 em after a single italic letter (its
  // slant), 0.02 em after anything else.
  EXPECT_FLOAT_EQ(text_item(lay(R"~(["^",["i","x"],["g",[["n","2"]]]])~", 20), "2").pos.x, 11.2f);
  EXPECT_FLOAT_EQ(text_item(lay(R"~(["^",["r","x"],["g",[["n","2"]]]])~", 20), "2").pos.x, 10.4f);
  EXPECT_FLOAT_EQ(text_item(lay(R"~(["^",["i","xy"],["g",[["n","2"]]]])~", 20), "2").pos.x, 20.4f);
  const MathBox sq = lay(R"~(["^",["i","x"],["g",[["n","2"]]]])~", 20);
  EXPECT_FLOAT_EQ(sq.width, 10 + 1.2f + 7.1f + 0.8f);
  EXPECT_FLOAT_EQ(baseline_of(text_item(sq, "2")), -8.4f);
  EXPECT_FLOAT_EQ(text_item(sq, "2").size, 14.2f);
  EXPECT_FALSE(sq.single_letter);

  const MathBox sub = lay(R"~(["_",["i","x"],["g",[["i","i"]]]])~", 20);
  EXPECT_FLOAT_EQ(text_item(sub, "i").pos.x, 10.4f);
  EXPECT_FLOAT_EQ(baseline_of(text_item(sub, "i")), 3.6f);

  // Both scripts on one base, at least 0.12 em apart.
  const MathBox both = lay(R"~(["^_",["i","T"],["g",[["n","2"]]],["g",[["r","∗"]]]])~", 20);
  const float up = -baseline_of(text_item(both, "∗"));
  const float down = baseline_of(text_item(both, "2"));
  EXPECT_FLOAT_EQ(up, 8.8f);
  EXPECT_FLOAT_EQ(down, 5.0f);
  const float gap = (up - 0.02f * 14.2f) - (0.74f * 14.2f - down);
  EXPECT_GE(gap, 0.12f * 20);
  // A tall subscript under a deep superscript is pushed down to the gap.
  const MathBox tight =
      lay(R"~(["^_",["i","x"],["g",[["f",["n","1"],["n","2"]]]],["g",[["i","y"]]]])~", 20);
  const MathBox frac = lay(R"~(["f",["n","1"],["n","2"]])~", 14.2f, false);
  const float tight_up = -baseline_of(text_item(tight, "y"));
  // The fraction's bar lies 0.3 em + half its thickness (0.5) above its baseline.
  const float tight_down = items_of<FilledRect>(tight)[0]->min.y + (0.3f * 14.2f + 0.5f);
  EXPECT_FLOAT_EQ(tight_up, 8.4f);
  EXPECT_NEAR((tight_up - 0.22f * 14.2f) - (frac.height - tight_down), 0.12f * 20, 1e-4f);
}

TEST(math_constructs_test, primes) {
  // A lone prime joins the base at 0.92 em, 0.17 em after a single letter.
  const MathBox f1 = lay(R"~(["^",["i","f"],["r","′"]])~", 20);
  ASSERT_EQ(texts_of(f1).size(), 2u);
  EXPECT_FLOAT_EQ(text_item(f1, "′").pos.x, 13.4f);
  EXPECT_FLOAT_EQ(text_item(f1, "′").size, 18.4f);
  EXPECT_FLOAT_EQ(baseline_of(text_item(f1, "′")), -1.2f);
  EXPECT_FLOAT_EQ(f1.width, 13.4f + 9.2f);
  EXPECT_FALSE(f1.single_letter);
  EXPECT_FLOAT_EQ(text_item(lay(R"~(["^",["i","fg"],["r","″"]])~", 20), "″").pos.x, 20.8f);
  // What follows the prime in a superscript row is an ordinary superscript
  // after it, 0.02 em on.
  const MathBox f2 = lay(R"~(["^",["i","f"],["g",[["r","′"],["n","2"]]]])~", 20);
  ASSERT_EQ(texts_of(f2).size(), 3u);
  EXPECT_FLOAT_EQ(text_item(f2, "2").pos.x, 22.6f + 0.4f);
  EXPECT_FLOAT_EQ(text_item(f2, "2").size, 14.2f);
  // A prime row alone, and a prime with a subscript.
  EXPECT_FLOAT_EQ(lay(R"~(["^",["i","f"],["g",[["r","‴"]]]])~", 20).width, 22.6f);
  const MathBox f3 = lay(R"~(["^_",["i","f"],["g",[["n","0"]]],["r","′"]])~", 20);
  EXPECT_FLOAT_EQ(text_item(f3, "0").pos.x, 22.6f + 0.4f);
  // Not a prime: an apostrophe is an ordinary superscript.
  EXPECT_FLOAT_EQ(text_item(lay(R"~(["^",["i","f"],["r","'"]])~", 20), "'").size, 14.2f);
}

TEST(math_constructs_test, big_operators) {
  // Scripts on a big operator are its limits.
  const MathBox a = lay(R"~(["_",["L","∑",null,null],["i","x"]])~", 20);
  const MathBox b = lay(R"~(["L","∑",["i","x"],null])~", 20);
  EXPECT_FLOAT_EQ(a.width, b.width);
  EXPECT_FLOAT_EQ(text_item(a, "x").pos.y, text_item(b, "x").pos.y);
  EXPECT_FLOAT_EQ(lay(R"~(["^_",["L","∑",["i","q"],["i","r"]],["i","x"],["i","y"]])~", 20).width,
                  lay(R"~(["L","∑",["i","x"],["i","y"]])~", 20).width);

  // Display: a sign at 1.45 em centred on the axis, limits above and below.
  const MathBox d = lay(R"~(["L","∑",["i","x"],["i","y"]])~", 20);
  const TextItem& sign = text_item(d, "∑");
  EXPECT_FLOAT_EQ(sign.size, 29.0f);
  EXPECT_NEAR(baseline_of(sign), 1.54f, 1e-5f);
  EXPECT_FLOAT_EQ(text_item(d, "x").pos.x, 3.7f);
  EXPECT_FLOAT_EQ(text_item(d, "y").pos.x, 3.7f);
  EXPECT_NEAR(baseline_of(text_item(d, "x")), 8.79f + 2.4f + 7.668f, 1e-4f);
  EXPECT_NEAR(baseline_of(text_item(d, "y")), -(20.79f + 2.4f + 3.124f), 1e-4f);
  EXPECT_FLOAT_EQ(d.width, 16.5f);

  // Text style: a smaller sign, limits beside it.
  const MathBox t = lay(R"~(["L","∑",["i","x"],["i","y"]])~", 20, false);
  EXPECT_FLOAT_EQ(text_item(t, "∑").size, 22.0f);
  EXPECT_FLOAT_EQ(text_item(t, "y").pos.x, 11.8f);
  EXPECT_FLOAT_EQ(text_item(t, "x").pos.x, 11.0f);
  EXPECT_FLOAT_EQ(t.width, 11 + 7.1f + 2.4f);

  // Integrals always take their limits beside, the lower one tucked 0.18 em
  // under the sign.
  const MathBox i = lay(R"~(["L","∫",["n","0"],["r","∞"]])~", 20);
  EXPECT_FLOAT_EQ(text_item(i, "∫").size, 35.0f);
  EXPECT_FLOAT_EQ(text_item(i, "∞").pos.x, 17.5f);
  EXPECT_FLOAT_EQ(text_item(i, "0").pos.x, 17.5f - 3.6f);
  EXPECT_FLOAT_EQ(text_item(lay(R"~(["L","∫",null,null])~", 20, false), "∫").size, 25.0f);

  // A word takes its limits below even in text style.
  const MathBox m = lay(R"~(["L","max",["i","x"],null])~", 20, false);
  EXPECT_FLOAT_EQ(text_item(m, "max").size, 20.0f);
  EXPECT_FLOAT_EQ(text_item(m, "x").pos.x, 11.45f);
  EXPECT_GT(baseline_of(text_item(m, "x")), 0.0f);
  EXPECT_FLOAT_EQ(m.width, 32.0f);
}

TEST(math_constructs_test, accents) {
  // Centred over a row; over a single italic letter 0.08 em further right.
  const MathBox row = lay(R"~(["a","hat",["g",[["i","p"]]]])~", 20);
  const MathBox letter = lay(R"~(["a","hat",["i","p"]])~", 20);
  ASSERT_EQ(items_of<Polyline>(row).size(), 1u);
  EXPECT_FLOAT_EQ(items_of<Polyline>(row)[0]->points[1].x, 5.0f);
  EXPECT_FLOAT_EQ(items_of<Polyline>(letter)[0]->points[1].x, 6.6f);
  EXPECT_FLOAT_EQ(items_of<Polyline>(letter)[0]->points[0].x, 2.1f);  // half width 4.5
  EXPECT_FLOAT_EQ(items_of<Polyline>(letter)[0]->points[1].y, -12.8f - 3.2f);
  EXPECT_FLOAT_EQ(letter.height, 17.2f);
  EXPECT_FLOAT_EQ(letter.depth, 4.4f);
  EXPECT_FLOAT_EQ(letter.width, 10.0f);
  EXPECT_FALSE(letter.single_letter);

  struct Marks {
    const char* name;
    size_t polylines, rects, discs, rings;
  };
  const Marks marks[] = {{"hat", 1, 0, 0, 0}, {"bar", 0, 1, 0, 0},  {"vec", 2, 0, 0, 0},
                         {"dot", 0, 0, 1, 0}, {"ddot", 0, 0, 2, 0}, {"ring", 0, 0, 0, 1},
                         {"tilde", 1, 0, 0, 0}, {"anything else at all", 1, 0, 0, 0}};
  for (const Marks& m : marks) {
    SCOPED_TRACE(m.name);
    const std::string tree = std::string(R"~(["a",")~") + m.name + R"~(",["i","x"]])~";
    const MathBox box = lay(tree.c_str(), 20);
    EXPECT_EQ(items_of<Polyline>(box).size(), m.polylines);
    EXPECT_EQ(items_of<FilledRect>(box).size(), m.rects);
    EXPECT_EQ(items_of<Disc>(box).size(), m.discs);
    EXPECT_EQ(items_of<Ring>(box).size(), m.rings);
  }
  // The wave has 13 vertices and rises first.
  const auto wave = items_of<Polyline>(lay(R"~(["a","tilde",["i","x"]])~", 20))[0]->points;
  ASSERT_EQ(wave.size(), 13u);
  EXPECT_LT(wave[1].y, wave[0].y);
  EXPECT_FLOAT_EQ(wave[12].x - wave[0].x, 9.0f);
  // The half width is kept between 0.18 and 2 em.
  EXPECT_FLOAT_EQ(items_of<Polyline>(lay(R"~(["a","hat",["r",""]])~", 20))[0]->points[0].x, -3.6f);
  const MathBox long_body = lay(R"~(["a","bar",["r","abcdefghijklmnopqrstuvwxyz"]])~", 20);
  EXPECT_FLOAT_EQ(items_of<FilledRect>(long_body)[0]->max.x - items_of<FilledRect>(long_body)[0]->min.x,
                  80.0f);
}

}  // namespace
}  // namespace zorvik::math
