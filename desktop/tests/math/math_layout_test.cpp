// Text runs and rows: letter-class metrics, the spacing of operators,
// punctuation and function names, and what a row skips.
#include <gtest/gtest.h>

#include <cmath>

#include "math/fake_fonts.h"
#include "math/math_box.h"

namespace zorvik::math {
namespace {

using testing::FakeFonts;
using testing::parse;
using testing::texts_of;

// Lays out a tree given as JSON text at one size, with one set of fake fonts shared by every call.
// A base of zero or less makes the base equal the size, which counts as full size, so only a
// caller that passes a larger base gets script spacing.
MathBox lay(const char* tree, float size, bool display = true, float base = 0) {
  static const FakeFonts fonts;
  // The first colour goes to math items and the second to prose text, as the families test below
  // expects.
  const MathContext ctx{fonts, 0xff0000ffu, 0xff00ff00u};
  return layout_math(parse(tree), ctx, MathStyle{size, base > 0 ? base : size, display});
}

// The x of each text item of a row.
std::vector<float> xs(const MathBox& box) {
  std::vector<float> out;
  // Positions come in the order texts_of yields the items, so index 0 is the row's first text
  // item.
  for (const TextItem* t : texts_of(box)) out.push_back(t->pos.x);
  return out;
}

// Letter classes give the heights and depths, never the fonts.
struct RunCase {
  const char* tree;
  float height_em, depth_em;
};
constexpr RunCase kRuns[] = {
    {R"~(["i","x"])~", 0.54f, 0.02f},  {R"~(["i","xy"])~", 0.54f, 0.22f},
    {R"~(["n","2"])~", 0.74f, 0.02f},  {R"~(["r","()"])~", 0.74f, 0.22f},
    {R"~(["i","Ω"])~", 0.74f, 0.02f},  {R"~(["i","β"])~", 0.54f, 0.22f},
    {R"~(["r","∑"])~", 0.74f, 0.02f},  {R"~(["i","t"])~", 0.74f, 0.02f},
    {R"~(["r",""])~", 0.54f, 0.02f},   {R"~(["p",","])~", 0.54f, 0.22f},
};

// Each case is in em and checked at size 20. For example, x gives height 0.54 × 20 = 10.8 and
// depth 0.4. A descending letter such as y or β gives depth 0.22 × 20 = 4.4. Digits, capitals, Ω,
// ∑ and t reach 0.74, and an empty run keeps the 0.54 and 0.02 of x.
TEST(math_layout_test, text_runs) {
  for (const RunCase& c : kRuns) {
    SCOPED_TRACE(c.tree);
    const MathBox b = lay(c.tree, 20);
    EXPECT_FLOAT_EQ(b.height, c.height_em * 20);
    EXPECT_FLOAT_EQ(b.depth, c.depth_em * 20);
  }
  // The run's baseline lies on the box's baseline; an empty run has none of
  // its own and sits 0.93 em up.
  const MathBox x = lay(R"~(["i","x"])~", 20);
  ASSERT_EQ(texts_of(x).size(), 1u);
  // The item's y is 0.8 of the size above the baseline (0.8 × 20 = 16), negative being up.
  EXPECT_FLOAT_EQ(texts_of(x)[0]->pos.y, -16.0f);
  // Each character of the fake fonts is half the size wide, so one letter is 10 at size 20.
  EXPECT_FLOAT_EQ(x.width, 10.0f);
  EXPECT_TRUE(x.single_letter);
  // single_letter needs one character in an italic run. Two letters or a roman run clear it, and θ
  // counts as one because characters, not bytes, are counted.
  EXPECT_FALSE(lay(R"~(["i","xy"])~", 20).single_letter);
  EXPECT_FALSE(lay(R"~(["r","x"])~", 20).single_letter);
  EXPECT_TRUE(lay(R"~(["i","θ"])~", 20).single_letter);  // one character, two bytes
  // The empty run still has an item, placed 0.93 × 20 = 18.6 up, while its width stays zero.
  EXPECT_FLOAT_EQ(texts_of(lay(R"~(["r",""])~", 20))[0]->pos.y, -0.93f * 20);
  EXPECT_FLOAT_EQ(lay(R"~(["r",""])~", 20).width, 0.0f);
}

TEST(math_layout_test, families_sizes_and_colours) {
  struct Case {
    const char* tree;
    MathFamily family;
    float size;
    uint32_t colour;
  };
  // Only the prose node t changes family, shrinks to 0.94 of the size (18.8 at 20) and takes the
  // second colour; k gives the bold family.
  const Case cases[] = {
      {R"~(["i","x"])~", MathFamily::math_it, 20, 0xff0000ffu},
      {R"~(["n","1"])~", MathFamily::math, 20, 0xff0000ffu},
      {R"~(["o","="])~", MathFamily::math, 20, 0xff0000ffu},
      {R"~(["p",","])~", MathFamily::math, 20, 0xff0000ffu},
      {R"~(["r","ln"])~", MathFamily::math, 20, 0xff0000ffu},
      {R"~(["k","F"])~", MathFamily::math_bf, 20, 0xff0000ffu},
      {R"~(["t","if"])~", MathFamily::prose, 0.94f * 20, 0xff00ff00u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tree);
    const MathBox box = lay(c.tree, 20);  // texts_of points into it
    const auto t = texts_of(box);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->family, c.family);
    EXPECT_FLOAT_EQ(t[0]->size, c.size);
    EXPECT_EQ(t[0]->colour, c.colour);
  }
}

// Row widths at size 20 (each character 10 wide): where the operator,
// punctuation and function-name spaces go.
struct RowCase {
  const char* tree;
  float width;
  const char* why;
};
constexpr RowCase kRows[] = {
    {R"~(["g",[["i","a"],["o","−"],["i","b"]]])~", 10 + 4.4f + 10 + 4.4f + 10, "binary minus"},
    {R"~(["g",[["o","−"],["i","b"]]])~", 20, "unary at the start"},
    {R"~(["g",[["r","("],["o","−"],["n","1"]]])~", 30, "unary after an opening bracket"},
    {R"~(["g",[["p",","],["o","−"]]])~", 10 + 3.4f + 10, "unary after punctuation"},
    {R"~(["g",[["s",0.17],["o","−"]]])~", 3.4f + 10, "unary after a space"},
    {R"~(["g",[["o","+"],["o","−"],["i","b"]]])~", 30, "unary after an operator"},
    {R"~(["g",[["r",")"],["o","−"],["n","1"]]])~", 10 + 4.4f + 10 + 4.4f + 10, "binary after a closing bracket"},
    {R"~(["g",[["zz","a"],["o","−"],["i","b"]]])~", 4.4f + 10 + 4.4f + 10, "an unknown node is an empty box and a neighbour"},
    {R"~(["g",[["o","="],["i","b"]]])~", 5.6f + 10 + 5.6f + 10, "a relation is spaced in any context"},
    {R"~(["g",[["i","a"],["o","≤="],["i","b"]]])~", 10 + 5.6f + 20 + 5.6f + 10, "two characters: 0.28 em"},
    {R"~(["g",[["i","a"],["o",""],["i","b"]]])~", 10 + 5.6f + 5.6f + 10, "no character: 0.28 em"},
    {R"~(["g",[["i","a"],["o","→"],["i","b"]]])~", 10 + 5.6f + 10 + 5.6f + 10, "an arrow is a relation"},
    {R"~(["g",[["i","x"],["r","sin"],["i","θ"]]])~", 10 + 4 + 30 + 4 + 10, "thin spaces around a function name"},
    {R"~(["g",[["r","ln"],["r","("]]])~", 20 + 10, "none before a bracket"},
    {R"~(["g",[["r","d"],["i","t"]]])~", 20, "one letter is no word"},
    {R"~(["g",[["r","Δ"],["i","t"]]])~", 20, "one Greek letter is no word"},
    {R"~(["g",[["s",0.17],["r","kcal"]]])~", 3.4f + 40, "no thin space after a space"},
    {R"~(["g",[["n","2"],["r","kg"]]])~", 10 + 4 + 20, "after a number"},
    {R"~(["g",[["r","exp"],["d","(",")",["i","x"]]]])~", 30 + 4 + 0.04f * 20 * 2 + 30, "before a fence"},
    {R"~(["g",[["r","x2"],["i","t"]]])~", 30, "a digit makes it no word"},
    {R"~(["g",[["i","a"],["p",","],["i","b"]]])~", 10 + 10 + 3.4f + 10, "punctuation space"},
    {R"~(["g",[5,[],["i","x"],"y",null]])~", 10, "what is no node is skipped"},
    {R"~(["g",[["s",1.0]]])~", 20, "a space of one em"},
    {R"~(["g",[]])~", 0, "empty row"},
};

TEST(math_layout_test, row_spacing) {
  for (const RowCase& c : kRows) {
    SCOPED_TRACE(c.why);
    // Totals are compared within 1e-4 because float sums of the spaces need not match the written
    // totals exactly.
    EXPECT_NEAR(lay(c.tree, 20).width, c.width, 1e-4f) << c.tree;
  }
  const MathBox minus = lay(R"~(["g",[["i","a"],["o","−"],["i","b"]]])~", 20);
  const std::vector<float> x = xs(minus);
  ASSERT_EQ(x.size(), 3u);
  // a ends at 10 and the minus starts after its 4.4 space, at 14.4. b starts after the minus's 10
  // and another 4.4, at 28.8.
  EXPECT_FLOAT_EQ(x[1], 14.4f);
  EXPECT_FLOAT_EQ(x[2], 28.8f);
}

// Only operator spaces shrink in scripts (by 0.6); thin and punctuation
// spaces keep their full multiple of the size.
TEST(math_layout_test, operator_spaces_shrink_off_full_size) {
  // s is 14.2, a script size against base 20. In text style the relation's 0.28 em per side
  // shrinks by 0.6 to 2.3856, so the total is 4.7712 + 7.1 = 11.8712.
  const float s = 0.71f * 20;
  EXPECT_NEAR(lay(R"~(["g",[["o","="]]])~", s, false, 20).width, 0.28f * 0.6f * s * 2 + 0.5f * s, 1e-4f);
  // Display style or a size near the base size keeps them full.
  EXPECT_NEAR(lay(R"~(["g",[["o","="]]])~", s, true, 20).width, 0.28f * s * 2 + 0.5f * s, 1e-4f);
  // A size of 19.9 against base 20 keeps the relation's full 0.28 em per side.
  EXPECT_NEAR(lay(R"~(["g",[["o","="]]])~", 19.9f, false, 20).width, 0.28f * 19.9f * 2 + 0.5f * 19.9f, 1e-4f);
  // A comma followed by a function name gets only the 0.17 em punctuation space, with no thin
  // space before ln, and the space does not shrink.
  EXPECT_NEAR(lay(R"~(["g",[["i","a"],["p",","],["r","ln"]]])~", s, false, 20).width,
              0.5f * s + 0.5f * s + 0.17f * s + s, 1e-4f);
  // The thin space between x and ln stays 0.2 × 14.2 = 2.84 in script style.
  EXPECT_NEAR(lay(R"~(["g",[["i","x"],["r","ln"]]])~", s, false, 20).width, 0.5f * s + 0.2f * s + s, 1e-4f);
}

TEST(math_layout_test, rows_take_the_largest_height_and_depth) {
  const MathBox b = lay(R"~(["g",[["i","x"],["n","2"],["i","y"]]])~", 20);
  // 14.8 is the digit's 0.74 × 20 and 4.4 is the y's 0.22 × 20; each is the largest of the three
  // children.
  EXPECT_FLOAT_EQ(b.height, 14.8f);
  EXPECT_FLOAT_EQ(b.depth, 4.4f);
  EXPECT_FALSE(b.single_letter);
  // A row never reports a single letter, even when its only child is one italic letter.
  EXPECT_FALSE(lay(R"~(["g",[["i","x"]]])~", 20).single_letter);
}

TEST(math_layout_test, spaces_and_empty_boxes) {
  const MathBox sp = lay(R"~(["s",1.0])~", 21);
  // A space node's argument is in em, so 1.0 at size 21 gives width 21 with no items and no
  // height.
  EXPECT_FLOAT_EQ(sp.width, 21.0f);
  EXPECT_TRUE(sp.items.empty());
  EXPECT_FLOAT_EQ(sp.height, 0.0f);
  EXPECT_FLOAT_EQ(lay(R"~(["s","1"])~", 21).width, 0.0f);  // not a number
  // A negative space is kept as it is, so -0.5 em at size 20 makes the width -10.
  EXPECT_FLOAT_EQ(lay(R"~(["s",-0.5])~", 20).width, -10.0f);
  // A row without a list, an unknown tag, a bare number, an empty array and an unknown script tag
  // all lay out as a box with no items and zero extent.
  for (const char* empty : {R"~(["g",[]])~", R"~(["g"])~", R"~(["zz",["i","x"]])~", R"~(5)~", R"~([])~", R"~(["^^",["i","x"],["n","2"]])~"}) {
    SCOPED_TRACE(empty);
    const MathBox b = lay(empty, 21);
    EXPECT_TRUE(b.items.empty());
    EXPECT_FLOAT_EQ(b.width, 0.0f);
    EXPECT_FLOAT_EQ(b.height, 0.0f);
    EXPECT_FLOAT_EQ(b.depth, 0.0f);
  }
}

TEST(math_layout_test, place_box_moves_items_and_grows_the_parent) {
  MathBox parent;
  parent.width = 7;
  MathBox child = lay(R"~(["i","x"])~", 20);  // height 10.8, depth 0.4
  place_box(parent, std::move(child), 3, -5);
  // place_box does not widen the parent, even though the child reaches x = 13.
  EXPECT_FLOAT_EQ(parent.width, 7.0f);
  // A negative y raises the child: its height 10.8 plus 5 gives 15.8, and its item moves from -16
  // to -21.
  EXPECT_FLOAT_EQ(parent.height, 15.8f);
  EXPECT_FLOAT_EQ(parent.depth, 0.0f);  // -4.6 below: the parent keeps 0
  ASSERT_EQ(texts_of(parent).size(), 1u);
  EXPECT_FLOAT_EQ(texts_of(parent)[0]->pos.x, 3.0f);
  EXPECT_FLOAT_EQ(texts_of(parent)[0]->pos.y, -21.0f);
  MathBox odd;
  odd.height = NAN;
  odd.depth = 2;
  // A NaN height loses the comparison and leaves the parent's height as it was. Depth 2 at y 0
  // exceeds the parent's 0 and is taken.
  place_box(parent, std::move(odd), 0, 0);
  EXPECT_FLOAT_EQ(parent.height, 15.8f);  // a NaN leaves it
  EXPECT_FLOAT_EQ(parent.depth, 2.0f);
}

}  // namespace
}  // namespace zorvik::math
