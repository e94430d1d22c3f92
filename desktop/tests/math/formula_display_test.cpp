// Measuring formulas, and breaking a capability's formula into lines: the
// segments between break spaces, greedy filling, shrinking to fit.
#include <gtest/gtest.h>

#include "math/fake_fonts.h"
#include "math/math_box.h"

namespace zorvik::math {
namespace {

using testing::FakeFonts;
using testing::parse;
using testing::texts_of;

TEST(formula_display_test, measure) {
  const FakeFonts fonts;
  auto measure = [&](const char* tree, float size) { return measure_formula(fonts, parse(tree), size); };
  const auto x = measure(R"~(["i","x"])~", 21);
  ASSERT_TRUE(std::holds_alternative<FormulaSize>(x));
  EXPECT_GT(std::get<FormulaSize>(x).width, 0.0f);
  EXPECT_FLOAT_EQ(std::get<FormulaSize>(x).height, 11.34f);
  EXPECT_FLOAT_EQ(std::get<FormulaSize>(x).depth, 0.42f);

  struct Case {
    const char* tree;
    const char* message;
  };
  const Case refused[] = {
      {R"~(["g",[]])~", "empty or not finite: 0 x 0+0"},
      {R"~(["x"])~", "unknown node x with 0 arguments"},
      {R"~(["g",[["i"]]])~", "i: text"},
      {R"~(["s",-1])~", "empty or not finite: -21 x 0+0"},
      {R"~(["s",1e999])~", "empty or not finite: inf x 0+0"},
      {R"~(["g",[["s",0.1]]])~", nullptr},
      {R"~(["g",[["s",0.1],["s",-0.1]]])~", "empty or not finite: 0 x 0+0"},
      {R"~(["g",[["n","1"],["s",1e999],["s",-1e999]]])~", "empty or not finite: NaN x 15.54+0.42"},
      {R"~(["r",""])~", "empty or not finite: 0 x 11.34+0.42"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.tree);
    const auto r = measure(c.tree, 21);
    if (c.message == nullptr) {
      EXPECT_TRUE(std::holds_alternative<FormulaSize>(r));
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(r));
      EXPECT_EQ(std::get<std::string>(r), c.message);
    }
  }
  // Conditions are measured at their own size.
  EXPECT_FLOAT_EQ(std::get<FormulaSize>(measure(R"~(["i","x"])~", 15.5f)).height, 0.54f * 15.5f);
}

class LinesTest : public ::testing::Test {
 protected:
  LinesTest() {
    fonts_.widths_at_21 = {{"A", 150}, {"B", 200}, {"C", 120}, {"W", 500}, {"V", 800}, {"X", 79}};
  }
  std::vector<MathBox> lines(const char* tree, float available) {
    tree_ = parse(tree);
    return formula_lines(tree_, MathContext{fonts_, 1, 1}, available);
  }
  static std::vector<float> widths(const std::vector<MathBox>& ls) {
    std::vector<float> w;
    for (const MathBox& b : ls) w.push_back(b.width);
    return w;
  }
  FakeFonts fonts_;
  jx::json::Value tree_;
};

constexpr const char* kThree = R"~(["g",[["r","A"],["s",1.0],["r","B"],["s",1.5],["r","C"]]])~";

TEST_F(LinesTest, one_line_when_it_fits) {
  EXPECT_EQ(widths(lines(kThree, 600)), (std::vector<float>{150 + 21 + 200 + 31.5f + 120}));
  EXPECT_EQ(widths(lines(kThree, 522.5f)), (std::vector<float>{522.5f}));
}

TEST_F(LinesTest, segments_fill_lines_greedily) {
  // 21 + 150 + 200 and 21 + 200 + 120 both exceed 300: three lines.
  EXPECT_EQ(widths(lines(kThree, 300)), (std::vector<float>{150, 200, 120}));
  // At 400 the first two share a line, joined by a 1-em space (the 1.5-em
  // break space between the others is dropped).
  EXPECT_EQ(widths(lines(kThree, 400)), (std::vector<float>{371, 120}));
  const auto two = lines(kThree, 400);
  ASSERT_EQ(texts_of(two[0]).size(), 2u);
  EXPECT_FLOAT_EQ(texts_of(two[0])[1]->pos.x, 171.0f);
  EXPECT_FLOAT_EQ(texts_of(two[1])[0]->pos.x, 0.0f);
  EXPECT_FLOAT_EQ(texts_of(two[1])[0]->size, 21.0f);
}

TEST_F(LinesTest, a_break_space_first_stays_in_the_first_segment) {
  const auto ls = lines(R"~(["g",[["s",1.0],["r","A"],["s",1.0],["r","B"]]])~", 300);
  EXPECT_EQ(widths(ls), (std::vector<float>{171, 200}));
  // Two break spaces in a row: the second opens the next segment.
  EXPECT_EQ(widths(lines(R"~(["g",[["r","A"],["s",1.0],["s",2.0],["r","B"]]])~", 300)),
            (std::vector<float>{150, 242}));
  // Spaces under 0.99 em never break.
  EXPECT_EQ(lines(R"~(["g",[["r","A"],["s",0.98],["r","B"]]])~", 300).size(), 1u);
}

TEST_F(LinesTest, lines_too_wide_shrink_but_not_below_0_7) {
  // 1.25 x A wide, no break space: one line at 0.8 x 21.
  const auto a = lines(R"~(["g",[["r","W"]]])~", 400);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_FLOAT_EQ(texts_of(a[0])[0]->size, 16.8f);
  EXPECT_FLOAT_EQ(a[0].width, 400.0f);
  // 2 x A wide: 0.7 x 21, and what exceeds A is left to the clip.
  const auto b = lines(R"~(["g",[["r","V"]]])~", 400);
  EXPECT_FLOAT_EQ(texts_of(b[0])[0]->size, 14.7f);
  EXPECT_FLOAT_EQ(b[0].width, 560.0f);
  // A formula that is no row is one segment.
  const auto c = lines(R"~(["f",["r","W"],["n","1"]])~", 400);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_LT(texts_of(c[0])[0]->size, 21.0f);
  // A segment alone on its line shrinks too; the others keep their size.
  const auto d = lines(R"~(["g",[["r","A"],["s",1.0],["r","W"]]])~", 400);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_FLOAT_EQ(texts_of(d[0])[0]->size, 21.0f);
  EXPECT_FLOAT_EQ(texts_of(d[1])[0]->size, 16.8f);
}

TEST_F(LinesTest, a_width_under_80_counts_as_80) {
  EXPECT_EQ(widths(lines(R"~(["g",[["r","X"]]])~", 40)), (std::vector<float>{79}));
  EXPECT_EQ(widths(lines(R"~(["g",[["r","X"]]])~", -5)), (std::vector<float>{79}));
}

TEST_F(LinesTest, conditions_shrink_to_11_625) {
  const MathContext ctx{fonts_, 1, 1};
  const jx::json::Value wide = parse(R"~(["g",[["r","W"]]])~");  // 369.05 wide at 15.5
  EXPECT_FLOAT_EQ(texts_of(condition_line(wide, ctx, 400))[0]->size, 15.5f);
  const MathBox shrunk = condition_line(wide, ctx, 300);
  EXPECT_FLOAT_EQ(texts_of(shrunk)[0]->size, 15.5f * 300 / (500 * 15.5f / 21));
  EXPECT_FLOAT_EQ(texts_of(condition_line(wide, ctx, 100))[0]->size, 11.625f);
  // Conditions are laid out in text style: a fraction's parts are smaller.
  const MathBox frac = condition_line(parse(R"~(["f",["i","a"],["i","b"]])~"), ctx, 400);
  EXPECT_FLOAT_EQ(texts_of(frac)[0]->size, script_size(15.5f, 15.5f));
}

}  // namespace
}  // namespace zorvik::math
