// The generic finishing step: refusals, defects, the self-check residual and
// the "JX_DEBUG" lines on standard error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <thread>

#include "hvnc/procedure.h"
#include "jx/budget.h"
#include "jx/ops.h"
#include "jx/text.h"

namespace {

using jx::ScriptResult;
using jx::ScriptValue;

// Drives the generic finishing step with a body whose result each test scripts, and checks how it
// sorts what the body gave back: a refusal, a defect, an out-of-range stop, an output that is not
// finite, or a solved answer with its self-check residual. The helper finish installs the script,
// sets or clears JX_DEBUG, turns fixed inputs into arguments, runs the body once as the dispatcher
// would, then passes that result to hvnc::finish_procedure. When finish_procedure reruns the body
// through the arm, that rerun is run 2. The script and run counter are thread_local, so the
// threads test can drive them side by side; JX_DEBUG is process-wide and is left unset after each
// call.
constexpr double kInf = std::numeric_limits<double>::infinity();

// A body whose result the test scripts per run (1 = the dispatcher's run,
// 2 = the self-check).
thread_local std::function<ScriptResult(int run, const ScriptValue& x)> t_body;
// Counts calls to the scripted body; finish resets it to 0, so the dispatcher's run sees 1 and the
// self-check sees 2.
thread_local int t_runs = 0;

// The pre-increment hands the script the number of this run, starting at 1.
ScriptResult scripted_body(ScriptValue x) { return t_body(++t_runs, x); }

// "c" is absent from the inputs finish supplies, so its Float fallback of 1540.0 is what both runs
// receive, as the last test checks.
constexpr hvnc::ProcedureParam kParams[] = {{"x"}, {"c", hvnc::Fallback::Float, 1540.0}};
ScriptResult scripted_body2(ScriptValue x, ScriptValue c) {
  // Both arguments go to the script as one tuple, whose repr the defaults test records.
  return t_body(++t_runs, jx::new_tuple({std::move(x), std::move(c)}));
}
constexpr hvnc::ProcedureParam kOneParam[] = {{"x"}};
// The body is bound at compile time, so the self-check can call the same function again through
// the arm.
constexpr auto kArm = hvnc::procedure_arm<scripted_body>("t_scripted", kOneParam);
constexpr auto kArm2 = hvnc::procedure_arm<scripted_body2>("t_scripted2", kParams);

// Keys keep the order given, which the tests rely on: outputs[0] is "y", and the non-finite check
// names the first offending output in this order.
ScriptValue dict(std::vector<std::pair<const char*, ScriptValue>> items) {
  std::vector<jx::ValuePair> pairs;
  for (auto& [k, v] : items) pairs.emplace_back(jx::new_str(k), std::move(v));
  return jx::new_dict(std::move(pairs));
}

struct Finished {
  jx::NativeResult result;
  std::string stderr_text;
  int runs = 0;
};

// Runs the body once as the dispatcher would, then the finishing step, with
// JX_DEBUG set (to the empty value) or unset.
Finished finish(std::function<ScriptResult(int, const ScriptValue&)> body, bool debug,
                const hvnc::ProcedureArm& arm = kArm) {
  t_body = std::move(body);
  t_runs = 0;
  // An empty value still turns the debug lines on; the tests expect lines whenever JX_DEBUG is
  // set.
  if (debug)
    setenv("JX_DEBUG", "", 1);
  else
    unsetenv("JX_DEBUG");
  // "unused" matches no parameter, and the EXPECT_TRUE below shows arm_arguments still succeeds
  // with such an extra input.
  const jx::CoercedInputs inputs = {{"x", 2.0}, {"unused", std::string("t")}};
  ScriptValue args[2];
  EXPECT_TRUE(hvnc::arm_arguments(arm, inputs, std::span(args, arm.params().size())));
  Finished f;
  // Capture starts after argument setup and before the first run, so lines from both runs are
  // caught.
  testing::internal::CaptureStderr();
  jx::ScriptResult first = arm.body(std::span(args, arm.params().size()));
  // The same inputs and arm go in so the finishing step can rebuild the arguments for its second
  // run.
  hvnc::finish_procedure(f.result, std::move(first), inputs, arm);
  f.stderr_text = testing::internal::GetCapturedStderr();
  f.runs = t_runs;
  // Unset again so no later test inherits debug output.
  unsetenv("JX_DEBUG");
  return f;
}

TEST(finish_test, refusal_runs_once_and_prints_nothing) {
  const char* kText = "the height must lie between 0.3 and 2.8 m and the mass between 1 and 700 kg";
  // A plain Value error is a refusal: its text passes through unchanged, the body is not rerun,
  // and nothing is printed even with JX_DEBUG.
  const Finished f = finish([&](int, const ScriptValue&) -> ScriptResult { return jx::value_error(kText); }, true);
  EXPECT_TRUE(f.result.is_refused());
  EXPECT_EQ(f.result.message, kText);
  EXPECT_EQ(f.runs, 1);
  EXPECT_EQ(f.stderr_text, "");
}

TEST(finish_test, defects_are_not_handled) {
  struct Case {
    jx::ScriptError error;
    const char* line;  // with JX_DEBUG
  };
  const Case cases[] = {
      {jx::index_error(), "internal error: Index\n"},
      {jx::type_error("object is not iterable"), "internal error: Type(\"object is not iterable\")\n"},
      {jx::key_error("'x'"), "internal error: Key(\"'x'\")\n"},
      {jx::unsupported_error("work limit"), "internal error: Unsupported(\"work limit\")\n"},
      {jx::other_error("a\"b\\c\nd\re\tf\x01g\x7f\u0085h\u00e9"),
       "internal error: Other(\"a\\\"b\\\\c\\nd\\re\\tf\\u{1}g\\u{7f}\\u{85}h\u00e9\")\n"},
  };
  // Each defect must give "not handled" after one run, with its escaped description printed only
  // when JX_DEBUG is set; the last case expects quotes, backslashes and control characters escaped
  // but é kept as it is.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    for (bool debug : {true, false}) {
      const Finished f = finish([&](int, const ScriptValue&) -> ScriptResult { return c.error; }, debug);
      EXPECT_TRUE(f.result.is_not_handled());
      EXPECT_EQ(f.runs, 1);
      EXPECT_EQ(f.stderr_text, debug ? c.line : "");
    }
  }
}

// A body that stops on an arithmetic error of the runtime with inputs it
// accepted has no defect: a quantity on the way left the range of doubles.
// A Value error is a refusal unless it is the math modules' domain error.
TEST(finish_test, arithmetic_errors_are_out_of_range) {
  struct Case {
    jx::ScriptError error;
    const char* line;  // with JX_DEBUG
  };
  const Case cases[] = {
      {jx::zero_division_error(), "out of range: ZeroDivision\n"},
      {jx::overflow_error(), "out of range: Overflow\n"},
      {jx::math_domain_error(), "out of range: Value(\"math domain error\")\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    for (bool debug : {true, false}) {
      const Finished f = finish([&](int, const ScriptValue&) -> ScriptResult { return c.error; }, debug);
      EXPECT_TRUE(f.result.is_out_of_range());
      EXPECT_EQ(f.runs, 1);
      EXPECT_EQ(f.stderr_text, debug ? c.line : "");
    }
  }
  // Only the exact text "math domain error" counts as the domain error; a trailing period, a
  // capital or a prefix makes an ordinary refusal.
  for (const char* text : {"math domain error.", "Math domain error", "a math domain error"}) {
    SCOPED_TRACE(text);
    const Finished f = finish([&](int, const ScriptValue&) -> ScriptResult { return jx::value_error(text); }, true);
    EXPECT_TRUE(f.result.is_refused());
    EXPECT_EQ(f.result.message, text);
  }
}

TEST(finish_test, a_value_that_is_not_a_dict) {
  // A body result that is not a dict is a defect, yet unlike the errors above it prints nothing
  // even with JX_DEBUG.
  const Finished f = finish([](int, const ScriptValue&) -> ScriptResult { return jx::new_list({}); }, true);
  EXPECT_TRUE(f.result.is_not_handled());
  EXPECT_EQ(f.runs, 1);
  EXPECT_EQ(f.stderr_text, "");
}

TEST(finish_test, agreeing_runs) {
  const Finished f = finish(
      [](int, const ScriptValue& x) -> ScriptResult {
        // Mixed output types survive: 2.0 * 3 is written "6.0", the int stays "4", and None inside
        // a list becomes null.
        return dict({{"y", ScriptValue::from_float(x.as_float() * 3)}, {"n", ScriptValue::from_int(4)},
                     {"l", jx::new_list({ScriptValue(), jx::new_str("t")})}});
      },
      true);
  ASSERT_TRUE(f.result.is_solved());
  // Two identical runs give a residual of exactly 0.
  EXPECT_EQ(f.result.residual, 0.0);
  EXPECT_EQ(f.runs, 2);
  EXPECT_EQ(f.stderr_text, "");
  ASSERT_EQ(f.result.outputs.size(), 3u);
  EXPECT_EQ(f.result.outputs[0].first, "y");
  EXPECT_EQ(jx::json::write(f.result.outputs[0].second), "6.0");
  EXPECT_EQ(jx::json::write(f.result.outputs[1].second), "4");
  EXPECT_EQ(jx::json::write(f.result.outputs[2].second), "[null,\"t\"]");
}

TEST(finish_test, empty_dict) {
  const Finished f = finish([](int, const ScriptValue&) -> ScriptResult { return dict({}); }, true);
  ASSERT_TRUE(f.result.is_solved());
  EXPECT_TRUE(f.result.outputs.empty());
  EXPECT_EQ(f.result.residual, 0.0);
}

TEST(finish_test, residuals) {
  struct Case {
    const char* what;
    std::function<ScriptResult(int, const ScriptValue&)> body;
    double residual;    // NaN compared by isnan
    const char* lines;  // with JX_DEBUG
  };
  // Builds a body whose "y" is a on run 1 and b on run 2, so the residual comes only from that
  // difference.
  const auto second_differs = [](ScriptValue a, ScriptValue b) {
    return [a, b](int run, const ScriptValue&) -> ScriptResult { return dict({{"y", run == 1 ? a : b}}); };
  };
  // The residuals match the gap relative to the first value: (1e9 - (1e9-1)) / 1e9 = 1e-9, which
  // passes silently, while 2e-9 and (4-3)/4 = 0.25 are printed as failures.
  const Case cases[] = {
      {"exactly 1e-9 passes quietly", second_differs(ScriptValue::from_float(1e9), ScriptValue::from_float(1e9 - 1)),
       1e-9, ""},
      {"2e-9", second_differs(ScriptValue::from_float(1e9), ScriptValue::from_float(1e9 - 2)), 2e-9,
       "check failed: residual 0.000000002\n"},
      {"0.25", second_differs(ScriptValue::from_float(4.0), ScriptValue::from_float(3.0)), 0.25,
       "check failed: residual 0.25\n"},
      {"a second run that refuses", [](int run, const ScriptValue&) -> ScriptResult {
         if (run == 2) return jx::value_error("no");
         return dict({{"y", ScriptValue::from_int(1)}});
       }, kInf, "check failed: residual inf\n"},
      {"a second run that adds a name", [](int run, const ScriptValue&) -> ScriptResult {
         if (run == 2) return dict({{"y", ScriptValue::from_int(1)}, {"z", ScriptValue::from_int(1)}});
         return dict({{"y", ScriptValue::from_int(1)}});
       }, kInf, "check failed: residual inf\n"},
      {"a second run that omits a name", [](int run, const ScriptValue&) -> ScriptResult {
         // A name only in the second run gives inf, but one only in the first gives 0.0: the check
         // goes by the second run's names.
         if (run == 2) return dict({{"y", ScriptValue::from_int(1)}});
         return dict({{"y", ScriptValue::from_int(1)}, {"z", ScriptValue::from_int(1)}});
       }, 0.0, ""},
      {"a second run that gives no dict", [](int run, const ScriptValue&) -> ScriptResult {
         // The comparison calls .items on the second result, so a list there is a check error and
         // a NaN residual, though the answer stays solved.
         if (run == 2) return jx::new_list({});
         return dict({{"y", ScriptValue::from_int(1)}});
       }, NAN, "check error: Unsupported(\"method .items\")\ncheck failed: residual NaN\n"},
      {"a huge int cannot be compared", [](int, const ScriptValue&) -> ScriptResult {
         // 10^1000 cannot be turned into a double for the comparison, so the check reports
         // Overflow and NaN.
         return dict({{"y", jx::int_from_bigint(mpz_class("1" + std::string(1000, '0')))}});
       }, NAN, "check error: Overflow\ncheck failed: residual NaN\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool debug : {true, false}) {
      const Finished f = finish(c.body, debug);
      ASSERT_TRUE(f.result.is_solved());
      EXPECT_EQ(f.runs, 2);
      // NaN never equals itself, so NaN expectations need isnan.
      if (std::isnan(c.residual))
        EXPECT_TRUE(std::isnan(f.result.residual));
      else
        EXPECT_EQ(f.result.residual, c.residual);
      EXPECT_EQ(f.stderr_text, debug ? c.lines : "");
    }
  }
}

// An output that is not a finite number has no value to show: the
// step names the first output with an infinity (at any depth of its lists),
// else the first with a NaN, prints nothing and does not run the body again.
TEST(finish_test, outputs_that_are_not_finite) {
  const ScriptValue one = ScriptValue::from_float(1.0);
  const ScriptValue inf = ScriptValue::from_float(kInf);
  const ScriptValue nan = ScriptValue::from_float(NAN);
  struct Case {
    const char* what;
    ScriptValue outputs;
    const char* name;  // "" when solved
    bool infinite;
  };
  // An infinity anywhere outranks an earlier NaN; an mpf of 1e400 counts as infinite; None, the
  // text "inf" and an int of 2^2000 are not checked at all.
  const Case cases[] = {
      {"+inf", dict({{"a", one}, {"b", inf}}), "b", true},
      {"-inf", dict({{"a", ScriptValue::from_float(-kInf)}}), "a", true},
      {"NaN", dict({{"a", nan}, {"b", one}}), "a", false},
      {"an infinity outranks an earlier NaN", dict({{"a", nan}, {"b", inf}}), "b", true},
      {"deep in a list", dict({{"a", jx::new_list({one, jx::new_list({one, inf})})}}), "a", true},
      {"in a tuple", dict({{"a", jx::new_tuple({nan})}}), "a", false},
      {"a complex part", dict({{"a", ScriptValue::from_complex(1.0, kInf)}}), "a", true},
      {"an mpf beyond the double range",
       dict({{"a", jx::new_mpf(jx::parse_decimal_bigfloat("1e400", 64))}}), "a", true},
      {"the largest double is finite", dict({{"a", ScriptValue::from_float(1.7976931348623157e308)}}), "", false},
      {"None, texts and huge ints are no numbers",
       dict({{"a", ScriptValue()}, {"b", jx::new_str("inf")}, {"c", jx::int_from_bigint(mpz_class(1) << 2000)}}),
       "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Finished f = finish([&](int, const ScriptValue&) -> ScriptResult { return c.outputs; }, true);
    // An empty name marks a case that must come out solved.
    if (*c.name == '\0') {
      EXPECT_TRUE(f.result.is_solved());
      continue;
    }
    ASSERT_TRUE(f.result.is_not_finite());
    EXPECT_EQ(f.result.output, c.name);
    EXPECT_EQ(f.result.infinite, c.infinite);
    // A non-finite answer drops all outputs and is never rerun for the self-check.
    EXPECT_TRUE(f.result.outputs.empty());
    EXPECT_EQ(f.runs, 1);
    EXPECT_EQ(f.stderr_text, "");
  }
}

TEST(finish_test, second_run_out_of_work) {
  // The first run is made before the limit; the second runs out at once.
  const Finished f = finish(
      [](int run, const ScriptValue& x) -> ScriptResult {
        const ScriptValue y = JX_TRY(jx::op_add(x, x));
        // The first run finishes under no limit; a zero allowance then makes the self-check's
        // first addition run out of work.
        if (run == 1) jx::set_work_allowance(0);
        return dict({{"y", y}});
      },
      true);
  // Clearing here keeps the zero allowance from reaching later tests.
  jx::clear_work_limit();
  ASSERT_TRUE(f.result.is_solved());
  EXPECT_TRUE(std::isnan(f.result.residual));
  EXPECT_EQ(f.stderr_text, "check error: Unsupported(\"work limit\")\ncheck failed: residual NaN\n");
}

TEST(finish_test, the_second_run_sees_the_same_inputs_and_defaults) {
  std::vector<std::string> seen;
  const Finished f = finish(
      [&](int, const ScriptValue& args) -> ScriptResult {
        // Recording the repr on each run shows both runs got the same tuple, fallback included.
        seen.push_back(jx::value_repr(args));
        return dict({{"y", ScriptValue::from_int(1)}});
      },
      false, kArm2);
  EXPECT_EQ(seen, (std::vector<std::string>{"(2.0, 1540.0)", "(2.0, 1540.0)"}));
  EXPECT_EQ(f.result.residual, 0.0);
}

TEST(finish_test, lines_from_threads_stay_whole) {
  // Any JX_DEBUG value enables the lines; "1" is used here.
  setenv("JX_DEBUG", "1", 1);
  testing::internal::CaptureStderr();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      // Each thread installs its own script, since t_body is thread_local; 200 x's make a long
      // line that could tear if writes interleaved.
      t_body = [](int, const ScriptValue&) -> ScriptResult { return jx::type_error(std::string(200, 'x')); };
      const jx::CoercedInputs inputs = {{"x", 1.0}};
      for (int k = 0; k < 50; ++k) {
        t_runs = 0;
        jx::NativeResult r;
        // The result comes from calling the script directly with run 1; a Type error is a defect,
        // so no second run happens.
        hvnc::finish_procedure(r, t_body(1, ScriptValue()), inputs, kArm);
      }
    });
  }
  for (auto& th : threads) th.join();
  const std::string text = testing::internal::GetCapturedStderr();
  unsetenv("JX_DEBUG");
  const std::string line = "internal error: Type(\"" + std::string(200, 'x') + "\")\n";
  size_t count = 0;
  // Steps through the capture one line length at a time, requiring each slice to be the whole
  // line; 4 threads times 50 calls must leave exactly 200 intact lines.
  for (size_t pos = 0; pos < text.size(); pos += line.size(), ++count) ASSERT_EQ(text.compare(pos, line.size(), line), 0);
  EXPECT_EQ(count, 200u);
}

}  // namespace
