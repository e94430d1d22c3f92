// The sweep budget (points, work, 250 ms) with a scripted solver and a clock
// moved by hand; the changed input lists; the sweep range and values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "figure_fixture.h"

namespace {

using namespace jx::figures;
using figure_fixture::FakeClock;
using figure_fixture::FakeSolver;

// Every solve answers y = 1 and is charged `cost` work steps.
FakeSolver constant_solver(uint64_t cost) {
  return FakeSolver([](std::string_view, const auto&) { return figure_fixture::solved({figure_fixture::out("y", 1)}); },
                    cost);
}

// The budget is a count of points and ms a time budget. Either may be left out.
SweepState state_for(const FakeSolver& solver, const FakeClock& clock, std::optional<uint64_t> budget = std::nullopt,
                     std::optional<double> ms = std::nullopt) {
  return start_sweep_state(figure_fixture::model(), solver, clock, "f_bmi", std::nullopt, budget, ms);
}

TEST(figure_sweep_test, first_solve_measures_the_cost) {
  const FakeSolver solver = constant_solver(2000);
  const FakeClock clock;
  SweepState st = state_for(solver, clock);
  // A state with no point budget given defaults to 400 points.
  EXPECT_EQ(st.point_budget, 400u);
  ASSERT_TRUE(sweep_solve(st, {}));
  EXPECT_TRUE(st.cost_known);
  EXPECT_EQ(st.cost, 2000u);
  EXPECT_EQ(st.steps_used, 2000u);
  EXPECT_EQ(st.points, 1u);
  EXPECT_EQ(st.solves, 0u);  // the first solve is not a limited one
  // After the solve, the global work limit is back to unlimited.
  EXPECT_EQ(jx::work_budget().limit, ~uint64_t{0});

  const FakeSolver cheap = constant_solver(10);
  SweepState small = state_for(cheap, clock);
  ASSERT_TRUE(sweep_solve(small, {}));
  EXPECT_EQ(small.cost, 2000u);  // at least 2000
}

TEST(figure_sweep_test, work_budget_and_point_limit) {
  const FakeSolver solver = constant_solver(1);
  const FakeClock clock;
  SweepState st = state_for(solver, clock);
  // Setting the cost takes the same floor of 2000 and charges no steps.
  set_known_cost(st, 50);
  EXPECT_EQ(st.cost, 2000u);
  EXPECT_EQ(st.steps_used, 0u);
  // With the default 1,200,000-step work budget, L in the runaway test below is max(3000, 150000).
  EXPECT_EQ(sweep_work_budget(st), 1200000u);

  SweepState timed = state_for(solver, clock, std::nullopt, 4.5);
  set_known_cost(timed, 3000);
  EXPECT_EQ(sweep_work_budget(timed), 300000u);
  SweepState quick = state_for(solver, clock, std::nullopt, 0.5);
  set_known_cost(quick, 3000);
  EXPECT_EQ(sweep_work_budget(quick), 1200000u);  // 900 capped at 400

  SweepState costly = state_for(solver, clock, 10, 100.0);
  set_known_cost(costly, 25000);
  EXPECT_EQ(sweep_point_limit(costly), 400u);  // the time budget overrides the point budget
  SweepState plain = state_for(solver, clock, 10);
  set_known_cost(plain, 25000);
  EXPECT_EQ(sweep_point_limit(plain), 10u);

  // A point budget of 0 is raised to 1, and 1000 is cut to 400.
  EXPECT_EQ(state_for(solver, clock, 0).point_budget, 1u);
  EXPECT_EQ(state_for(solver, clock, 1000).point_budget, 400u);
  // A zero, negative or infinite time budget counts as none given, while any small positive value
  // counts.
  EXPECT_FALSE(state_for(solver, clock, std::nullopt, 0.0).time_budget_given);
  EXPECT_FALSE(state_for(solver, clock, std::nullopt, -5.0).time_budget_given);
  EXPECT_FALSE(state_for(solver, clock, std::nullopt, INFINITY).time_budget_given);
  EXPECT_TRUE(state_for(solver, clock, std::nullopt, 0.001).time_budget_given);

  // Points run out at the point budget.
  SweepState two = state_for(solver, clock, 2);
  EXPECT_TRUE(sweep_solve(two, {}));
  EXPECT_TRUE(sweep_solve(two, {}));
  // The third solve is refused before the solver is called, so the solver's call count stays at 2.
  EXPECT_FALSE(sweep_solve(two, {}));
  EXPECT_EQ(two.points, 2u);
  EXPECT_EQ(solver.calls, 2u);
}

TEST(figure_sweep_test, a_runaway_solve_hits_its_limit) {
  FakeSolver solver = constant_solver(2000);
  const FakeClock clock;
  SweepState st = state_for(solver, clock);
  ASSERT_TRUE(sweep_solve(st, {}));
  solver.cost = 1000000000;  // one value that never ends
  EXPECT_FALSE(sweep_solve(st, {}));
  EXPECT_TRUE(st.limit_hit);
  // L = max(cost * 1.5, W / 8) = 150000 steps, then the charge that fails.
  EXPECT_EQ(st.steps_used, 2000u + 150001u);
  // Only the failed solve's charge is measured, not the 2000 from the first solve.
  EXPECT_EQ(st.measured_steps, 150001u);
  // The limited solve is counted even though it failed.
  EXPECT_EQ(st.solves, 1u);
  EXPECT_EQ(jx::work_budget().limit, ~uint64_t{0});
  // The runaway solve leaves the global budget neither limited nor marked exhausted.
  EXPECT_FALSE(jx::work_budget().exhausted);
  // The next solve that finishes clears the flag.
  solver.cost = 2000;
  EXPECT_TRUE(sweep_solve(st, {}));
  EXPECT_FALSE(st.limit_hit);

  // A refused answer is no answer, and not a limit.
  const FakeSolver refusing([](std::string_view, const auto&) { return jx::answer_failure("INVALID_INPUT", "no"); });
  SweepState r = state_for(refusing, clock);
  // A failure answer uses up a point but does not set limit_hit.
  EXPECT_FALSE(sweep_solve(r, {}));
  EXPECT_FALSE(r.limit_hit);
  EXPECT_EQ(r.points, 1u);
}

TEST(figure_sweep_test, time_and_points_left) {
  const FakeSolver solver = constant_solver(2000);
  FakeClock clock;
  SweepState st = state_for(solver, clock);
  EXPECT_EQ(sweep_points_left(st), 400u);
  ASSERT_TRUE(sweep_solve(st, {}));
  EXPECT_EQ(sweep_points_left(st), 399u);  // no time has passed
  clock.now += 50000;                       // 50 ms for one point
  // 50 ms for one point leaves 250 - 50 = 200 ms, enough for 200 / 50 = 4 more points.
  EXPECT_EQ(sweep_points_left(st), 4u);     // 200 ms left
  ASSERT_TRUE(sweep_solve(st, {}));
  // Work: 1,200,000 steps, 4000 used, 2000 per limited solve.
  EXPECT_EQ(sweep_points_left(st), std::min<uint64_t>(398, 200000 / 25000));
  clock.now += 200000;  // 250 ms since the start
  EXPECT_EQ(sweep_points_left(st), 0u);
  const size_t calls = solver.calls;
  EXPECT_FALSE(sweep_solve(st, {}));
  // With no points left, the solve fails without calling the solver and without counting a point.
  EXPECT_EQ(solver.calls, calls);
  EXPECT_EQ(st.points, 2u);
  EXPECT_TRUE(sweep_budget_used_up(st));

  // A clock that reads earlier than the start counts as no time.
  FakeClock back;
  SweepState early = state_for(solver, back);
  back.now -= 1000;
  // Elapsed time is clamped at zero instead of wrapping around.
  EXPECT_EQ(sweep_elapsed_us(early), 0u);
}

TEST(figure_sweep_test, inputs_at_sweep_value) {
  using figure_fixture::text_in;
  // Two inputs share the name a. The other two have other names, so they should come through
  // untouched.
  const std::vector<jx::NamedInput> inputs = {text_in("a", "3 kg"), text_in("M", "1 2; 3 4"), text_in("t", "3 coins"),
                                              text_in("a", "again")};
  SweepAxis whole;
  whole.symbol = "a";
  whole.entered_unit = "kg";
  // Rewrites every input at v, then reads the text of the input at position i under its own
  // symbol.
  const auto at = [&](const SweepAxis& axis, double v, size_t i) {
    return figure_fixture::text_input({inputs_at_sweep_value(inputs, axis, v)[i]}, inputs[i].symbol);
  };
  EXPECT_EQ(at(whole, 2.5, 0), "2.5 kg");
  // Large values are written in exponent form, still followed by the entered unit.
  EXPECT_EQ(at(whole, 1e16, 0), "1e+16 kg");
  EXPECT_EQ(at(whole, 2.5, 3), "2.5 kg");  // every input of that name
  EXPECT_EQ(at(whole, 2.5, 1), "1 2; 3 4");
  whole.entered_unit = "";
  EXPECT_EQ(at(whole, 0.1, 0), "0.1");
  whole.integer = true;
  // Integer axes round half away from zero (2.5 gives 3, -2.5 gives -3), and NaN gives 0.
  EXPECT_EQ(at(whole, 2.5, 0), "3");
  EXPECT_EQ(at(whole, -2.5, 0), "-3");
  EXPECT_EQ(at(whole, NAN, 0), "0");

  // Entry 2 (counting from 0) of the values 1, 2, 3, 4 becomes 7. The matrix is rewritten from the
  // values list with one decimal place, and the columns setting decides its layout.
  SweepAxis entry;
  entry.kind = SweepAxis::Kind::entry;
  entry.symbol = "M";
  entry.entry = 2;
  entry.columns = 2;
  entry.values = {1, 2, 3, 4};
  EXPECT_EQ(at(entry, 7, 1), "1.0 2.0; 7.0 4.0");
  entry.columns = std::nullopt;
  EXPECT_EQ(at(entry, 7, 1), "1.0, 2.0, 7.0, 4.0");
  entry.columns = 0;  // read as one column
  EXPECT_EQ(at(entry, 7, 1), "1.0; 2.0; 7.0; 4.0");

  // Only the span from 0 to 1 of the text, the leading "3", is replaced. 5.6 rounds to 6, and "
  // coins" is kept.
  SweepAxis text;
  text.symbol = "t";
  text.integer = true;
  text.text = "3 coins";
  text.span_start = 0;
  text.span_end = 1;
  EXPECT_EQ(at(text, 5.6, 2), "6 coins");

  // Every input named a is replaced, and the others keep their text. An unknown name leaves the
  // list unchanged.
  const auto replaced = inputs_with_value(inputs, "a", "x");
  ASSERT_EQ(replaced.size(), 4u);
  EXPECT_EQ(replaced[0].value.as_text(), "x");
  EXPECT_EQ(replaced[3].value.as_text(), "x");
  EXPECT_EQ(replaced[1].value.as_text(), "1 2; 3 4");
  EXPECT_EQ(inputs_with_value(inputs, "none", "x")[0].value.as_text(), "3 kg");
}

// Builds an axis with only the value and the integer flag set, so every other field keeps its
// default.
SweepAxis axis_at(double v, bool integer = false) {
  SweepAxis a;
  a.value = v;
  a.integer = integer;
  return a;
}

TEST(figure_sweep_test, sweep_range) {
  struct Case {
    const char* what;
    SweepAxis axis;
    double lo, hi;
  };
  SweepAxis stepped = axis_at(1);
  stepped.step = 0.5;
  SweepAxis logged = axis_at(5);
  logged.log = true;
  SweepAxis log_neg = axis_at(-2);
  log_neg.log = true;
  SweepAxis wide0 = axis_at(0);
  wide0.wide = true;
  SweepAxis wide = axis_at(-2);
  wide.wide = true;
  SweepAxis capped = axis_at(50, true);
  capped.has_maximum = true;
  capped.maximum = 60;
  SweepAxis above = axis_at(2);
  above.has_minimum = true;
  above.minimum = 10;
  SweepAxis above_int = axis_at(2, true);
  above_int.has_minimum = true;
  above_int.minimum = 10;
  SweepAxis nan_bound = axis_at(2);
  nan_bound.has_minimum = true;
  nan_bound.minimum = NAN;
  // The table shows several patterns. A plain value v spans v/4 to 7v/4 (2 gives 0.5 to 3.5), and
  // 0 gives -1 to 1. A step of 0.5 at 1 reaches 8 steps each way (-3 to 5). log at 5 spans 5/10 to
  // 5 × 10. A maximum of 60 caps hi, and a minimum above hi moves the range up to start at it. A
  // NaN minimum is ignored.
  const Case cases[] = {
      {"step", stepped, -3, 5},
      {"log", logged, 0.5, 50},
      {"log below zero", log_neg, -3.5, -0.5},  // the log rule is skipped
      {"wide at 0", wide0, -3, 3},
      {"wide", wide, -6, 2},
      {"integer 12", axis_at(12, true), -8, 32},
      {"integer 3", axis_at(3, true), 0, 7},
      {"integer 0", axis_at(0, true), 0, 4},
      {"integer -3", axis_at(-3, true), -7, 1},
      {"integer 50 up to 60", capped, 30, 60},
      {"plain 2", axis_at(2), 0.5, 3.5},
      {"plain -2", axis_at(-2), -3.5, -0.5},
      {"plain 0", axis_at(0), -1, 1},
      {"minimum above hi", above, 10, 11},
      {"integer minimum above hi", above_int, 10, 14},
      {"NaN bound", nan_bound, 0.5, 3.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SweepRange r = sweep_range(c.axis);
    EXPECT_EQ(r.lo, c.lo);
    EXPECT_EQ(r.hi, c.hi);
  }
}

TEST(figure_sweep_test, sweep_values) {
  using V = std::vector<double>;
  // An integer range of 0 to 7 is shorter than 41 points, so every whole number in it is listed
  // once.
  EXPECT_EQ(sweep_values(axis_at(3, true), 41), (V{0, 1, 2, 3, 4, 5, 6, 7}));
  // Five points spread evenly over 0.5 to 3.5, 0.75 apart, and happen to hit the entered 2.
  EXPECT_EQ(sweep_values(axis_at(2), 5), (V{0.5, 1.25, 2, 2.75, 3.5}));
  // Four points 1 apart miss 2, so it is inserted in order, which makes five values.
  EXPECT_EQ(sweep_values(axis_at(2), 4), (V{0.5, 1.5, 2, 2.5, 3.5}));  // the entered value inserted
  EXPECT_EQ(sweep_values(axis_at(12, true), 5), (V{-8, 1, 10, 12, 19, 28}));  // step ceil(41 / 5) = 9

  SweepAxis stepped = axis_at(1);
  stepped.step = 0.5;
  // From -3 to 5 in steps of 0.5 there are 8 / 0.5 + 1 = 17 values.
  const V steps = sweep_values(stepped, 41);
  EXPECT_EQ(steps.size(), 17u);
  EXPECT_EQ(steps.front(), -3);
  EXPECT_EQ(steps.back(), 5);
  stepped.has_minimum = true;
  stepped.minimum = 0;
  EXPECT_EQ(sweep_values(stepped, 41).size(), 11u);  // a bound cuts the steps
  // With only 3 points, the steps are the ones nearest the entered 1.
  EXPECT_EQ(sweep_values(stepped, 3), (V{0.5, 1, 1.5}));

  SweepAxis logged = axis_at(5);
  logged.log = true;
  // The values are spaced geometrically, 0.5, 5, 50, each ten times the last.
  const V geo = sweep_values(logged, 3);
  ASSERT_EQ(geo.size(), 3u);
  EXPECT_EQ(geo[0], 0.5);
  EXPECT_NEAR(geo[1], 5, 1e-12);
  EXPECT_NEAR(geo[2], 50, 1e-12);

  SweepAxis listed = axis_at(7);
  listed.explicit_values = V{};
  for (int i = 0; i < 100; ++i) listed.explicit_values->push_back(100 - i);
  // The first 64 explicit values run from 100 down to 37. The entered 7 is added and the whole
  // list is sorted, so 37 follows 7.
  const V many = sweep_values(listed, 9);
  ASSERT_EQ(many.size(), 65u);  // the first 64, then 7, sorted
  EXPECT_EQ(many.front(), 7);
  EXPECT_EQ(many[1], 37);
  listed.explicit_values = V{9, NAN, 7, INFINITY, 8};
  EXPECT_EQ(sweep_values(listed, 9), (V{9, 7, 8}));  // 7 is there: the list keeps its order
  listed.explicit_values = V{NAN};
  // With no finite value in the list, only the entered value is left.
  EXPECT_EQ(sweep_values(listed, 9), (V{7}));
}

}  // namespace
