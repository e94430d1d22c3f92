// The generic finishing step: the body's first result into a NativeResult,
// the self-check that runs the body a second time, and the "JX_DEBUG" lines.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>

#include "hvnc/procedure.h"
#include "jx/bridge.h"    // value_to_json
#include "jx/builtins.h"  // builtin_float, builtin_min_max
#include "jx/compare.h"
#include "jx/container.h"
#include "jx/methods.h"   // call_method
#include "jx/convert.h"
#include "jx/mpf.h"
#include "jx/quantity.h"  // plain_decimal_text
#include "jx/text.h"

namespace hvnc {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Looked up afresh each time: the step caches nothing.
bool debug_enabled() { return std::getenv("JX_DEBUG") != nullptr; }

// One whole line to standard error; concurrent computations never interleave
// their lines.
void debug_line(std::string_view prefix, std::string_view text) {
  static std::mutex* const lock = new std::mutex;  // never destroyed: workers may print at exit
  std::string line;
  line.reserve(prefix.size() + text.size() + 1);
  line += prefix;
  line += text;
  line += '\n';
  std::lock_guard<std::mutex> guard(*lock);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// The value stored under a key equal to `name` in a dict, or nullptr.
const jx::ScriptValue* dict_value(const jx::ScriptValue& dict, const jx::ScriptValue& name) {
  for (const auto& [k, v] : jx::dict_of(dict))
    if (jx::value_eq(k, name)) return &v;
  return nullptr;
}

// The body run a second time on fresh values of the same inputs.
jx::ScriptResult run_again(const ProcedureArm& arm, const jx::CoercedInputs& inputs) {
  jx::ScriptValue args[kMaxParams];
  const std::span<jx::ScriptValue> a(args, arm.params().size());
  // The dispatcher ran the first run only with every required input present,
  // so this cannot fail; if it did, the missing key is the second run's error.
  if (!arm_arguments(arm, inputs, a)) return jx::key_error("a required input");
  return arm.body(a);
}

// The residual: the largest relative difference of the second run's outputs
// from the first run's; an error when the check itself fails.
jx::Result<double> self_check(const jx::ScriptValue& first, const jx::CoercedInputs& inputs,
                              const ProcedureArm& arm) {
  jx::ScriptResult second = run_again(arm, inputs);
  if (!second) {
    if (second.error().kind == jx::ErrorKind::Unsupported) return second.take_error();
    return kInf;
  }
  if (!second->is_dict()) {
    // Only a dict lists its items: the method's error fails the check.
    JX_CHECK(jx::call_method(second.value(), "items", {}));
    return jx::unsupported_error("method .items");  // not reached
  }
  // A dict's pairs are walked in place, as its "items" would list them.
  jx::ScriptValue worst = jx::ScriptValue::from_float(0.0);
  for (const auto& [name, value] : jx::dict_of(second.value())) {
    const jx::ScriptValue* before = dict_value(first, name);
    if (!before) {
      worst = jx::ScriptValue::from_float(kInf);
      break;
    }
    // Computed before the array: a JX_TRY inside its initializer would skip
    // the destructor of the copy of worst already made when it returns.
    jx::ScriptValue d = JX_TRY(relative_difference(*before, value));
    const jx::ScriptValue terms[2] = {worst, std::move(d)};
    worst = JX_TRY(jx::builtin_min_max(terms, true));  // max(worst, d)
  }
  const jx::ScriptValue residual = JX_TRY(jx::builtin_float(worst));
  return residual.as_float();
}

// How an output fails to be a finite number: an infinity anywhere in it
// outranks a NaN anywhere in it. ORDER NonFinite: worse is greater.
enum class NonFinite : uint8_t { None, NaN, Infinite };

NonFinite classify(double x) {
  if (std::isinf(x)) return NonFinite::Infinite;
  return std::isnan(x) ? NonFinite::NaN : NonFinite::None;
}

NonFinite worse(NonFinite a, NonFinite b) { return a > b ? a : b; }

NonFinite non_finite_items(const jx::ValueVec& items);

// The worst number of an output, at any depth of its lists, by the double
// its JSON form is written from (a Fraction or an mpf beyond the double
// range counts as infinite). Texts, integers, None and values without a
// float form count as finite.
NonFinite non_finite_in(const jx::ScriptValue& v) {
  switch (v.tag()) {
    case jx::Tag::Float: return classify(v.as_float());
    case jx::Tag::Complex: return worse(classify(v.complex_re()), classify(v.complex_im()));
    case jx::Tag::Fraction: return classify(jx::fraction_of(v).to_double());
    case jx::Tag::Mpf: return classify(jx::bigfloat_to_f64(jx::mpf_of(v)));
    case jx::Tag::Expr: {
      const auto f = jx::builtin_float(v);
      return f ? classify(f->as_float()) : NonFinite::None;
    }
    case jx::Tag::List:
    case jx::Tag::Tuple: return non_finite_items(jx::seq_of(v));
    case jx::Tag::Set: return non_finite_items(jx::set_of(v));
    case jx::Tag::Dict: {
      NonFinite w = NonFinite::None;
      for (const auto& [k, x] : jx::dict_of(v)) w = worse(w, non_finite_in(x));
      return w;
    }
    default: return NonFinite::None;
  }
}

NonFinite non_finite_items(const jx::ValueVec& items) {
  NonFinite w = NonFinite::None;
  for (const auto& x : items) {
    w = worse(w, non_finite_in(x));
    if (w == NonFinite::Infinite) break;
  }
  return w;
}

}  // namespace

void finish_procedure(jx::NativeResult& result, jx::ScriptResult body_result, const jx::CoercedInputs& inputs,
                      const ProcedureArm& arm) {
  if (!body_result) {
    jx::ScriptError& e = body_result.error();
    // Checked before the refusals: a math domain error is a Value error, but
    // no body words a refusal that way.
    if (jx::is_arithmetic_error(e)) {
      if (debug_enabled()) debug_line("out of range: ", jx::error_debug_text(e));
      result.set_out_of_range();
      return;
    }
    if (e.kind == jx::ErrorKind::Value) {
      result.set_refused(std::move(e.message));
      return;
    }
    if (debug_enabled()) debug_line("internal error: ", jx::error_debug_text(e));
    result.set_not_handled();
    return;
  }
  const jx::ScriptValue& first = body_result.value();
  if (!first.is_dict()) {
    result.set_not_handled();
    return;
  }
  // A number that is not finite has no value to show (its JSON form would be
  // null): the first output holding an infinity is named, else the first
  // holding a NaN. There is nothing to check, so the body is not run again.
  const jx::ScriptValue* nan_name = nullptr;
  for (const auto& [k, v] : jx::dict_of(first)) {
    const NonFinite n = non_finite_in(v);
    if (n == NonFinite::Infinite) {
      result.set_not_finite(jx::value_str(k), true);
      return;
    }
    if (n == NonFinite::NaN && !nan_name) nan_name = &k;
  }
  if (nan_name) {
    result.set_not_finite(jx::value_str(*nan_name), false);
    return;
  }
  std::vector<std::pair<std::string, jx::json::Value>> outputs;
  outputs.reserve(jx::dict_of(first).size());
  for (const auto& [k, v] : jx::dict_of(first)) outputs.emplace_back(jx::value_str(k), jx::value_to_json(v));

  double residual = std::numeric_limits<double>::quiet_NaN();
  auto check = self_check(first, inputs, arm);
  if (check)
    residual = *check;
  else if (debug_enabled())
    debug_line("check error: ", jx::error_debug_text(check.error()));
  if (!(residual <= 1e-9) && debug_enabled()) debug_line("check failed: residual ", jx::plain_decimal_text(residual));
  result.set_solved(std::move(outputs), residual);
}

}  // namespace hvnc
