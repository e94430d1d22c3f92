// The sweep plan (candidates, probing windows, order), the one-input sweep
// chart (walk and value modes, refinement, labels, captions) and the
// planner's road, on the fixture pack with scripted solvers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "figure_fixture.h"
#include "jx/float_cast.h"

namespace {

using namespace jx::figures;
using figure_fixture::FakeClock;
using figure_fixture::FakeSolver;
using figure_fixture::number_input;
using figure_fixture::out;
using figure_fixture::solved;
using figure_fixture::text_in;
using figure_fixture::text_input;

// The numbers written in a text, summed: every entered number moves it.
double numbers_in(const std::string& text) {
  double sum = 0;
  const std::regex re("[0-9]+(\\.[0-9]+)?");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    sum += std::stod(it->str());
  }
  return sum;
}

// y grows with every number of every input, with its own weight per input.
jx::Answer sum_answer(const std::vector<jx::NamedInput>& inputs) {
  double y = 0, w = 1;
  for (const jx::NamedInput& in : inputs) {
    y += w * numbers_in(text_input({in}, in.symbol));
    w *= 1.7;
  }
  return solved({out("y", y, "kg")});
}

struct Plan {
  std::vector<SweepAxis> axes;
  size_t probes = 0;
};

// The plan of these entered inputs of f_all, from the solver's answer at
// them, with `budget` points and the cost already known (a cached answer).
Plan plan_of(const FakeSolver& solver, std::vector<jx::NamedInput> entered, uint64_t budget = 400) {
  figure_fixture::World w(solver, "f_all", std::move(entered), budget);
  Plan p{build_sweep_plan(w.state, w.ctx), w.solves()};
  return p;
}

std::vector<std::string> labels(const Plan& p) {
  std::vector<std::string> out;
  for (const SweepAxis& a : p.axes) out.push_back(a.label);
  std::sort(out.begin(), out.end());
  return out;
}

using Labels = std::vector<std::string>;

TEST(figure_plan_test, candidates) {
  const FakeSolver solver([](std::string_view, const auto& in) { return sum_answer(in); });
  const Plan mixed = plan_of(solver, {text_in("x", "2.5 kg"), text_in("n", "3 apples"),
                                      text_in("txt", "12 and 3.75 and 1234567"),
                                      text_in("v", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10"), text_in("M", "1 2; 3 4"),
                                      text_in("k", "7"), text_in("X", "5")});
  EXPECT_EQ(labels(mixed), (Labels{"k", "the mass", "the number 12 in txt (12 and 3.75 and 1234567)", "times, entry 1",
                                   "times, entry 2", "times, entry 3", "times, entry 4", "times, entry 5",
                                   "times, entry 6"}));
  for (const SweepAxis& a : mixed.axes) {
    if (a.symbol == "x") {
      EXPECT_EQ(a.value, 2.5);
      EXPECT_EQ(a.entered_unit, "kg");
      EXPECT_EQ(a.unit, "kg");
      EXPECT_EQ(a.minimum, 0.0);
      EXPECT_TRUE(a.has_minimum);
    }
    if (a.symbol == "v") {
      EXPECT_EQ(a.unit, "s");
      EXPECT_EQ(a.values.size(), 10u);
    }
    if (a.symbol == "txt") {
      EXPECT_EQ(a.span_start, 0u);
      EXPECT_EQ(a.span_end, 2u);
      EXPECT_TRUE(a.integer);
    }
  }

  const Plan bare = plan_of(solver, {text_in("x", "2.5"), text_in("n", "3")});
  ASSERT_EQ(bare.axes.size(), 2u);
  for (const SweepAxis& a : bare.axes) {
    if (a.symbol == "x") {
      EXPECT_EQ(a.entered_unit, "");
      EXPECT_EQ(a.unit, "kg");
    } else {
      EXPECT_TRUE(a.integer);
      EXPECT_EQ(a.label, "Count of steps");
      EXPECT_EQ(a.unit, "");
    }
  }
  EXPECT_EQ(labels(plan_of(solver, {text_in("txt", "x1y2z3")})),
            (Labels{"the number 1 in txt (x1y2z3)", "the number 2 in txt (x1y2z3)"}));
  EXPECT_TRUE(plan_of(solver, {text_in("txt", "p and q or 1")}).axes.empty());  // a formula
  std::string long_list;
  for (int i = 0; i < 65; ++i) long_list += std::to_string(i + 1) + " ";
  EXPECT_TRUE(plan_of(solver, {text_in("v", long_list)}).axes.empty());
  EXPECT_EQ(labels(plan_of(solver, {text_in("M", "1 2 3; 4 5 6"), text_in("s", "A")})),
            (Labels{"table, row 1 column 1", "table, row 1 column 2", "table, row 1 column 3",
                    "table, row 2 column 1"}));
  EXPECT_TRUE(plan_of(solver, {text_in("X", "2")}).axes.empty());  // the name is not the symbol

  // Twelve number inputs: the first ten, and no list entry.
  std::vector<jx::NamedInput> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back(text_in("x", std::to_string(i + 1)));
  twelve.push_back(text_in("v", "1, 2"));
  const Plan ten = plan_of(solver, twelve);
  EXPECT_LE(ten.axes.size(), 10u);
  for (const SweepAxis& a : ten.axes) EXPECT_EQ(a.symbol, "x");

  // A number that names a node of the entered graph is not swept.
  EXPECT_EQ(labels(plan_of(solver, {text_in("g", "1-2, 2-3"), text_in("x", "2"), text_in("k", "4")})), Labels{"k"});
}

TEST(figure_plan_test, budget_limits) {
  const FakeSolver solver([](std::string_view, const auto& in) { return sum_answer(in); });
  std::vector<jx::NamedInput> five;
  for (const char* v : {"1", "2", "3", "4", "5"}) five.push_back(text_in("x", v));
  for (size_t i = 0; i < five.size(); ++i) five[i].symbol = i == 0 ? "x" : "k";
  const Plan three = plan_of(solver, five, 35);  // one candidate per 10 points left
  EXPECT_EQ(three.axes.size(), 3u);

  const Plan unprobed = plan_of(solver, five, 9);
  EXPECT_EQ(unprobed.probes, 0u);
  ASSERT_EQ(unprobed.axes.size(), 1u);
  EXPECT_EQ(unprobed.axes[0].symbol, "x");
  EXPECT_EQ(unprobed.axes[0].series, (std::vector<QuantityRef>{{"y", std::nullopt}}));
  EXPECT_EQ(unprobed.axes[0].explicit_values, std::nullopt);

  const Plan five_left = plan_of(solver, {text_in("x", "2.5")}, 5);
  EXPECT_EQ(five_left.axes[0].explicit_values, (std::vector<double>{0.7 * 2.5, 1.3 * 2.5}));

  const Plan two_left = plan_of(solver, {text_in("n", "40")}, 2);
  ASSERT_EQ(two_left.axes.size(), 1u);
  EXPECT_EQ(two_left.axes[0].explicit_values, (std::vector<double>{20, 10, 30, 5, 15, 3, 35, 1}));
  EXPECT_TRUE(two_left.axes[0].log);
}

TEST(figure_plan_test, probing_windows) {
  // Only far away: a non-integer at 2 that changes the answer outside [0, 3].
  const FakeSolver step([](std::string_view, const auto& in) {
    const double x = number_input(in, "x");
    return solved({out("y", x < 0 || x > 3 ? 5 : 1, "kg")});
  });
  const Plan wide = plan_of(step, {text_in("x", "2")});
  ASSERT_EQ(wide.axes.size(), 1u);
  EXPECT_TRUE(wide.axes[0].wide);
  EXPECT_FALSE(wide.axes[0].step);
  EXPECT_EQ(wide.axes[0].series, (std::vector<QuantityRef>{{"y", std::nullopt}}));
  EXPECT_EQ(wide.probes, 12u);  // 2 + 2 + 2 + 2 + 2, then the wide window

  // An integer at 12 that changes only above 30: no window reaches it.
  const FakeSolver far([](std::string_view, const auto& in) {
    return solved({out("y", number_input(in, "n") > 30 ? 2 : 1, "kg")});
  });
  const Plan dropped = plan_of(far, {text_in("n", "12")});
  EXPECT_TRUE(dropped.axes.empty());
  EXPECT_EQ(dropped.probes, 12u + 8u);  // six windows of two, then eight answered walk probes

  // Around an integer whose near values have no answer, the walk goes on
  // until eight probes answered, and finds a change at 5.
  const FakeSolver walk([](std::string_view, const auto& in) {
    const double n = number_input(in, "n");
    if (n >= 6 && n <= 18 && n != 12) return jx::answer_failure("INVALID_INPUT", "no");
    return solved({out("y", n <= 5 ? 2 : 1, "kg")});
  });
  const Plan walked = plan_of(walk, {text_in("n", "12")});
  ASSERT_EQ(walked.axes.size(), 1u);
  EXPECT_TRUE(walked.axes[0].walk);

  // A half step shows the effect: the axis keeps that step.
  const FakeSolver half([](std::string_view, const auto& in) {
    return solved({out("y", number_input(in, "x") == 2.5 ? 3 : 1, "kg")});
  });
  const Plan stepped = plan_of(half, {text_in("x", "2")});
  ASSERT_EQ(stepped.axes.size(), 1u);
  EXPECT_EQ(stepped.axes[0].step, 0.5);

  // Scores order the plan; equal scores keep the input order.
  const FakeSolver weighted([](std::string_view, const auto& in) {
    return solved({out("y", number_input(in, "x") + 10 * number_input(in, "k"), "kg")});
  });
  const Plan ordered = plan_of(weighted, {text_in("x", "1"), text_in("k", "1")});
  ASSERT_EQ(ordered.axes.size(), 2u);
  EXPECT_EQ(ordered.axes[0].symbol, "k");
  const FakeSolver even([](std::string_view, const auto& in) {
    return solved({out("y", number_input(in, "x") + number_input(in, "k"), "kg")});
  });
  const Plan tie = plan_of(even, {text_in("x", "1"), text_in("k", "1")});
  ASSERT_EQ(tie.axes.size(), 2u);
  EXPECT_EQ(tie.axes[0].symbol, "x");

  // Only a label changes: the label quantity is recorded, and no series.
  const FakeSolver labelled([](std::string_view, const auto& in) {
    jx::Answer a = solved({out("y", 1, "kg")});
    a.values.push_back(jx::OutputValue{"ok", jx::json::Value::boolean(number_input(in, "x") < 2.5), ""});
    return a;
  });
  const Plan marked = plan_of(labelled, {text_in("x", "2")});
  ASSERT_EQ(marked.axes.size(), 1u);
  EXPECT_EQ(marked.axes[0].label_quantity, "ok");
  EXPECT_TRUE(marked.axes[0].series.empty());
}

// A sweep chart run over f_all with the context of the solver's answer at
// the entered inputs.
struct ChartRun {
  std::optional<DrawnChart> chart;
  std::vector<double> tried;  // the swept values the solver saw, in order
  size_t solves = 0;
};

ChartRun chart_of(const FakeSolver::Fn& fn, std::vector<jx::NamedInput> entered, const SweepAxis& axis, size_t n,
                  uint64_t budget = 400) {
  ChartRun run;
  const FakeSolver solver(
      [&](std::string_view key, const std::vector<jx::NamedInput>& in) {
        run.tried.push_back(number_input(in, axis.symbol));
        return fn(key, in);
      },
      10);
  const FakeClock clock;
  const jx::Model& model = figure_fixture::model();
  const FigureContext ctx = build_figure_context(
      model, "f_all", result_quantities(model, "f_all", fn("f_all", entered)), std::nullopt, entered);
  SweepState st = start_sweep_state(model, solver, clock, "f_all", std::nullopt, budget, std::nullopt);
  set_known_cost(st, 2000);
  run.chart = draw_sweep_chart(st, ctx, axis, n);
  run.solves = solver.calls;
  return run;
}

SweepAxis whole_axis(std::string symbol, double v, bool integer, std::vector<QuantityRef> series = {{"y", {}}}) {
  SweepAxis a;
  a.symbol = std::move(symbol);
  a.value = v;
  a.integer = integer;
  a.series = std::move(series);
  a.label = a.symbol == "n" ? "Count of steps" : "the mass";
  a.unit = a.symbol == "n" ? "" : "kg";
  a.entered_unit = a.unit;
  return a;
}

jx::Answer y_of(const std::vector<jx::NamedInput>& in, const char* symbol) {
  return solved({out("y", number_input(in, symbol), "kg")});
}

TEST(figure_plan_test, walk_mode) {
  SweepAxis axis = whole_axis("n", 12, true);
  axis.walk = true;
  const auto answer = [](std::string_view, const auto& in) { return y_of(in, "n"); };
  const ChartRun free = chart_of(answer, {text_in("n", "12")}, axis, 9);
  // The entered point comes from the answer; 15 solves make 16 useful points.
  EXPECT_EQ(free.tried, (std::vector<double>{11, 13, 10, 14, 9, 15, 8, 16, 7, 17, 6, 18, 5, 19, 4}));
  ASSERT_TRUE(free.chart);
  EXPECT_NE(free.chart->caption.find("(16 solutions)"), std::string::npos);

  axis.has_minimum = true;
  axis.minimum = 10;
  const ChartRun bounded = chart_of(answer, {text_in("n", "12")}, axis, 9);
  ASSERT_GE(bounded.tried.size(), 6u);
  EXPECT_EQ(std::vector<double>(bounded.tried.begin(), bounded.tried.begin() + 6),
            (std::vector<double>{11, 13, 10, 14, 15, 16}));
  EXPECT_EQ(*std::min_element(bounded.tried.begin(), bounded.tried.end()), 10);
}

TEST(figure_plan_test, value_mode_and_refinement) {
  SweepAxis axis = whole_axis("x", 2, false);
  // Answers only near the entered value: most of the first range gives none.
  const auto near = [](std::string_view, const auto& in) {
    const double x = number_input(in, "x");
    if (std::fabs(x - 2) > 0.3) return jx::answer_failure("INVALID_INPUT", "out of range");
    return y_of(in, "x");
  };
  const auto solves = [&](uint64_t budget) { return chart_of(near, {text_in("x", "2 kg")}, axis, 9, budget).solves; };
  EXPECT_EQ(solves(108), 8u + 24u);  // 100 points left: d = 25
  EXPECT_EQ(solves(17), 8u + 6u);    // 9 left: d = 8, and 2 of the 7 values is the entered point
  EXPECT_EQ(solves(15), 8u);         // 7 left: no second pass
  const ChartRun refined = chart_of(near, {text_in("x", "2 kg")}, axis, 9, 108);
  EXPECT_EQ(std::count(refined.tried.begin() + 1, refined.tried.end(), 2.0), 0);  // the entered point is not solved
  ASSERT_TRUE(refined.chart);
  EXPECT_EQ(refined.chart->title, "The result as the mass varies");
  EXPECT_EQ(refined.chart->caption,
            "The result as x runs from 1.715 to 2.285 kg, every other input as you entered it (21 solutions). "
            "Marked: your x = 2 kg gives y = 2.");

  // Two useful points draw an integer input, not a continuous one.
  const auto pair = [](std::string_view, const auto& in) {
    const double x = number_input(in, in.front().symbol);
    if (x != 3 && x != 4) return jx::answer_failure("INVALID_INPUT", "no");
    return solved({out("y", x, "kg")});
  };
  EXPECT_TRUE(chart_of(pair, {text_in("n", "3")}, whole_axis("n", 3, true), 41).chart);
  EXPECT_FALSE(chart_of(pair, {text_in("x", "3")}, whole_axis("x", 3, false), 41, 12).chart);
}

TEST(figure_plan_test, flat_answers_and_labels) {
  const FakeSolver::Fn labelled = [](std::string_view, const auto& in) {
    jx::Answer a = solved({out("y", 1, "kg")});
    a.values.push_back(jx::OutputValue{"ok", jx::json::Value::boolean(number_input(in, "x") < 2.5), ""});
    return a;
  };
  SweepAxis axis = whole_axis("x", 2, false);
  EXPECT_FALSE(chart_of(labelled, {text_in("x", "2")}, axis, 9).chart);  // flat, no label quantity
  axis.label_quantity = "ok";
  const ChartRun bands = chart_of(labelled, {text_in("x", "2")}, axis, 9);
  ASSERT_TRUE(bands.chart);
  EXPECT_EQ(bands.chart->title, "Within the range as the mass varies");
  EXPECT_EQ(bands.chart->caption,
            "Within the range as x runs from 0.5 to 3.5 kg, every other input as you entered it (9 solutions). "
            "Shaded by within the range: yes, no.");
  EXPECT_EQ(bands.chart->body.find("<path"), std::string::npos);
  EXPECT_EQ(bands.chart->body.find("jxp-m\""), std::string::npos);
  EXPECT_EQ(bands.chart->body.find("rotate(-90)"), std::string::npos);  // no y title
  EXPECT_NE(bands.chart->body.find("<rect class=\"jxp-s2\""), std::string::npos);

  const FakeSolver::Fn five = [](std::string_view, const auto& in) {
    jx::Answer a = solved({out("y", 1, "kg")});
    const int k = jx::saturating_cast<int>(2 * number_input(in, "x"));
    a.values.push_back(jx::OutputValue{"ok", jx::json::Value::string("c" + std::to_string(k)), ""});
    return a;
  };
  EXPECT_FALSE(chart_of(five, {text_in("x", "2")}, axis, 9).chart);  // five texts do not vary
}

TEST(figure_plan_test, titles_and_sentences) {
  // Two curves of one unit: "Value (kg)"; one quantity with a long label:
  // its name and unit.
  const FakeSolver::Fn two = [](std::string_view, const auto& in) {
    const double x = number_input(in, "x");
    return solved({out("y", x, "kg"), out("y2", 2 * x, "kg")});
  };
  SweepAxis axis = whole_axis("x", 2, false, {{"y", {}}, {"y2", {}}});
  const ChartRun both = chart_of(two, {text_in("x", "2")}, axis, 9);
  ASSERT_TRUE(both.chart);
  EXPECT_NE(both.chart->body.find(">Value (kg)</text>"), std::string::npos);
  EXPECT_NE(both.chart->body.find(">y2</text>"), std::string::npos);  // the legend

  // Values that hit the work limit are counted as too long; values without
  // an answer inside the range are counted; beyond the useful range dropped.
  const FakeSolver::Fn patchy = [](std::string_view, const auto& in) {
    const double x = number_input(in, "x");
    if (x == 0.875 || x == 1.25 || x == 1.625) {
      while (jx::charge_work()) {
      }
      return jx::answer_failure(jx::kInternalError, "work limit");
    }
    if (x > 3) return jx::answer_failure("INVALID_INPUT", "too big");
    if (x == 2.375) return jx::answer_failure("INVALID_INPUT", "a hole");
    return y_of(in, "x");
  };
  const ChartRun holes = chart_of(patchy, {text_in("x", "2")}, whole_axis("x", 2, false), 9);
  ASSERT_TRUE(holes.chart);
  EXPECT_EQ(holes.chart->caption,
            "The result as x runs from 0.5 to 2.75 kg, every other input as you entered it (3 solutions). "
            "Values in this range where the inputs admit no answer (1 of 4) are left out. "
            "3 values that would take too long to compute here are left out. "
            "Marked: your x = 2 kg gives y = 2.");

  // Without a value at the entered point there is no marked point.
  const FakeSolver::Fn unmarked = [](std::string_view, const auto& in) {
    const double x = number_input(in, "x");
    if (x == 2) return solved({out("z", 1)});
    return y_of(in, "x");
  };
  const ChartRun plain = chart_of(unmarked, {text_in("x", "2")}, whole_axis("x", 2, false), 9);
  ASSERT_TRUE(plain.chart);
  EXPECT_EQ(plain.chart->caption.find("Marked"), std::string::npos);
  EXPECT_EQ(plain.chart->body.find("jxp-m\""), std::string::npos);
}

TEST(figure_plan_test, planner_road) {
  // Both inputs move the answer: two sweep charts, the stronger input first.
  const FakeSolver bmi([](std::string_view, const auto& in) {
    const double m = number_input(in, "m"), h = number_input(in, "h");
    if (!(h > 0.3 && h < 2.8)) return jx::answer_failure("INVALID_INPUT", "the height must lie between 0.3 and 2.8 m");
    return solved({out("BMI", m / (h * h)), out("BMI_prime", m / (h * h) / 25)});
  });
  const FakeClock clock;
  const std::vector<jx::NamedInput> inputs = {text_in("m", "70 kg"), text_in("h", "1.75 m")};
  const auto figs = plan_figures(figure_fixture::model(), bmi, clock, "f_bmi", inputs, std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt);
  ASSERT_EQ(figs.size(), 2u);
  EXPECT_EQ(figs[0].title, "Body mass index as height varies");
  EXPECT_EQ(figs[1].title, "Body mass index as body mass varies");
  EXPECT_EQ(figs[0].slug, "f-bmi-live-1");
  EXPECT_NE(figs[0].caption.find(" Your inputs: m = 70 kg, h = 1.75 m."), std::string::npos);

  // Inputs that change nothing: no sweep chart, the answer's bars.
  const FakeSolver fixed([](std::string_view, const auto&) { return solved({out("BMI", 20), out("BMI_prime", 0.8)}); });
  const auto bars = plan_figures(figure_fixture::model(), fixed, clock, "f_bmi", inputs, std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].title, "The computed values side by side");

  // A budget of one point: the first solve only, then the answer's bars.
  const auto one = plan_figures(figure_fixture::model(), bmi, clock, "f_bmi", inputs, std::nullopt, 0, std::nullopt,
                                std::nullopt);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].title, "The computed values side by side");
}

}  // namespace
