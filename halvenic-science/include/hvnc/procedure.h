// The procedure framework: how a capability's body is called (its arm of the
// dispatch table), the generic finishing step that runs every body a second
// time as its self-check, and the relative difference that the check
// measures.
//
// A body takes one script value per input, in the pack's input order, owns
// them, and returns a dict of outputs (through make_result), a Value error
// whose message is its refusal in words, or any other error when it cannot
// compute.
//
// Example (the rows of a topic's table, src/procedures/<topic>/arms.h):
//   inline constexpr hvnc::ProcedureArm kBiomechanicsArms[] = {
//       HVNC_ARM(hvnc_bmi, "m", "h"),
//   };
//
// [SECTION] Arms of the dispatch table
// [SECTION] The finishing step
// [SECTION] Runtime services of procedure code
// [SECTION] Relative difference
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "jx/coerced.h"
#include "jx/model.h"
#include "jx/mpf.h"  // set_precision_bits
#include "jx/value.h"

namespace hvnc {

// [SECTION] Arms of the dispatch table

// What a parameter gets when the coerced inputs lack it: nothing (the input
// is required and the body does not run), None, or a fixed float.
enum class Fallback : uint8_t { Required, None, Float };

// One input of a body: its symbol and what it gets when missing. A bare
// symbol ("m") is a required input; or_none and or_default make optional ones.
struct ProcedureParam {
  std::string_view symbol;
  Fallback fallback = Fallback::Required;
  double value = 0.0;  // the float default, for Fallback::Float
  // A list of whole numbers (counts, table cells, 0/1 indicators) that the
  // body refuses when an entry is not whole: its entries are read on their
  // literals, so "0.99999999999999999999" is refused as 0.5 is.
  bool whole_entries = false;

  constexpr ProcedureParam() = default;
  constexpr ProcedureParam(const char* required_symbol) : symbol(required_symbol) {}  // NOLINT
  constexpr ProcedureParam(std::string_view s, Fallback f, double v) : symbol(s), fallback(f), value(v) {}
};

// An optional input that is None when missing.
constexpr ProcedureParam or_none(std::string_view symbol) { return {symbol, Fallback::None, 0.0}; }
// An optional input that is the float `value` when missing.
constexpr ProcedureParam or_default(std::string_view symbol, double value) {
  return {symbol, Fallback::Float, value};
}

// A required list input of whole numbers (ProcedureParam::whole_entries).
//   HVNC_ARM(hvnc_km_survival_median, "times", whole_entries("events"), "t")
constexpr ProcedureParam whole_entries(std::string_view symbol) {
  ProcedureParam p{symbol, Fallback::Required, 0.0};
  p.whole_entries = true;
  return p;
}

// The most parameters a body takes (the pack's longest input list has 10).
constexpr size_t kMaxParams = 12;

// Calls a body with its arguments, moved out of the span.
using ProcedureBody = jx::ScriptResult (*)(std::span<jx::ScriptValue> args);

// One row of the dispatch table: the capability key, its body, and the
// pack's input list of the capability (same symbols, same order), held in
// the row itself so that a row is one line of its topic's table.
struct ProcedureArm {
  std::string_view key;
  ProcedureBody body = nullptr;
  std::array<ProcedureParam, kMaxParams> param_list{};
  size_t param_count = 0;
  // The body's first check on the size alone of one list input, `sized`
  // (jx::ListSizeRule): the engine asks it before converting that input, so
  // a table refused for its size is never read into numbers. Most bodies
  // have none.
  std::string_view sized{};
  jx::ListSizeRule size_rule = nullptr;

  constexpr std::span<const ProcedureParam> params() const { return {param_list.data(), param_count}; }
};

namespace detail {
template <class F>
struct BodyArity;
template <class... A>
struct BodyArity<jx::ScriptResult (*)(A...)> {
  static constexpr size_t value = sizeof...(A);
};
template <auto F, size_t... I>
jx::ScriptResult call_body(std::span<jx::ScriptValue> args, std::index_sequence<I...>) {
  return F(std::move(args[I])...);
}
template <auto F>
jx::ScriptResult call_body(std::span<jx::ScriptValue> args) {
  return call_body<F>(args, std::make_index_sequence<BodyArity<decltype(F)>::value>{});
}
}  // namespace detail

// The arm of a body taking one value per parameter; the parameter list and
// the body's arity must agree.
template <auto F, size_t N>
constexpr ProcedureArm procedure_arm(std::string_view key, const ProcedureParam (&params)[N]) {
  static_assert(detail::BodyArity<decltype(F)>::value == N, "the body takes one argument per parameter");
  static_assert(N <= kMaxParams, "raise kMaxParams");
  ProcedureArm arm{key, &detail::call_body<F>, {}, N};
  for (size_t i = 0; i < N; ++i) arm.param_list[i] = params[i];
  return arm;
}

// The arm with the body's size rule for its list input `symbol`; the rule
// must give exactly the refusal that the body's first check gives.
//   with_size_rule(HVNC_ARM(hvnc_cohens_kappa, "counts"), "counts", &size_rule_hvnc_cohens_kappa)
constexpr ProcedureArm with_size_rule(ProcedureArm arm, std::string_view symbol, jx::ListSizeRule rule) {
  arm.sized = symbol;
  arm.size_rule = rule;
  return arm;
}

// A row of a topic's table: the capability key once (the body is
// procedure_<key>), then its inputs in the pack's order.
//   HVNC_ARM(hvnc_bmi, "m", "h")
//   HVNC_ARM(hvnc_ultrasound_wavelength, "f", or_default("c", 1540.0))
#define HVNC_ARM(key, ...) ::hvnc::procedure_arm<procedure_##key>(#key, {__VA_ARGS__})

// Every arm of the model's dispatch table, sorted by key (the pack's
// procedure order).
std::span<const ProcedureArm> procedure_arms();

// The arm of exactly this key (bytes compared; no case folding, no
// trimming), or nullptr. A binary search: allocates nothing.
const ProcedureArm* find_procedure_arm(std::string_view key);

// The size rule of the input `symbol` of the capability `key`, or nullptr:
// the model's NativeSizeRules.
jx::ListSizeRule procedure_size_rule(std::string_view key, std::string_view symbol);

// Whether the input `symbol` of the capability `key` is declared
// whole_entries: the model's NativeWholeEntries.
bool procedure_whole_entries(std::string_view key, std::string_view symbol);

// Fresh script values of the arm's parameters from the coerced inputs (each
// made anew with input_to_value; a missing optional one gets its fallback),
// written to args[0 .. params().size()). False when a required one is missing.
bool arm_arguments(const ProcedureArm& arm, const jx::CoercedInputs& inputs, std::span<jx::ScriptValue> args);

// [SECTION] The finishing step

// Turns the body's first result into the NativeResult:
//   an arithmetic error      OutOfRange (is_arithmetic_error: ZeroDivision,
//                            Overflow, Value "math domain error"): the body
//                            accepted its inputs, but a quantity on the way
//                            left the range of doubles; "out of range:
//                            {debug}" when JX_DEBUG is set
//   another Value error      Refused with its message; nothing printed
//   any other error          NotHandled; "internal error: {debug}" when
//                            JX_DEBUG is set
//   a value that is no dict  NotHandled
//   a dict holding a number that is not finite (at any depth of a list)
//                            NotFinite naming the first output with an
//                            infinity, else the first with a NaN; the body
//                            is not run again
//   any other dict           Solved with (str of key, JSON of value) per
//                            entry and the residual of the self-check: the
//                            body runs again on fresh inputs and the largest
//                            relative difference of its outputs is the
//                            residual (+inf when the second run fails other
//                            than Unsupported or adds a name; NaN when the
//                            check itself fails, "check error: {debug}").
// With JX_DEBUG set (any value, looked up each time), a residual not at most
// 1e-9 prints "check failed: residual {plain decimal}". Lines go to standard
// error whole, one at a time. Never fails.
void finish_procedure(jx::NativeResult& result, jx::ScriptResult body_result, const jx::CoercedInputs& inputs,
                      const ProcedureArm& arm);

// [SECTION] Runtime services of procedure code
//
// Loops over script values use jx::iter_value and ValueIter::next (a list is
// walked in place, so items appended meanwhile are visited).

// Puts the calling thread's working precision back to `bits` at the end of a
// scope that raised it (jx::PrecisionRestore does it on every way out).
inline void restore_working_precision(uint64_t bits) { jx::set_precision_bits(bits); }

// [SECTION] Relative difference

// How far two values that should agree lie apart, as a float: 0.0, +inf, or a
// number in (0, 2]. Sequences pairwise (the largest term); bool, str and None
// by equality; numbers through float(), with +inf for values without one
// and for any value that is not finite (two infinities are no agreement);
// then |a - b| / max(|a|, |b|), 0.0 when equal or both below 1e-15.
// Charges the work budget; errors other than a missing float form pass up
// (Overflow of a huge int, "work limit").
jx::ScriptResult relative_difference(const jx::ScriptValue& a, const jx::ScriptValue& b);

}  // namespace hvnc
