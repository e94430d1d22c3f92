// The relation road of solve: a pack's Relation is one equation among its
// symbols, given in solved forms for each symbol that can be asked for. This
// header holds what solve_relation (jx/solve.h) is made of: finding a
// symbol by a loose name, computing the target from its forms with the
// result checks, and the worded failures.
//
// Pure functions over the read-only pack; any thread; no state.
//
// Example (a relation v = u + a t with symbols v, u, a, t):
//   jx::resolve_symbol_name(rel.symbols, pack, "velocity/initial");  // "u"
//   jx::ExprBindings si = {{"u", 1.0}, {"a", 2.0}, {"t", 3.0}};
//   auto r = jx::solve_relation_target(rel, "v", si);   // r->value == 7
//   // with {"t", -1.0} and t "nonnegative": r.error().kind == InputSign
//   jx::explain_relation_failure(rel.symbols, pack, r.error(), {});
//   // "elapsed time (t) must be zero or more, but it was given as -1 s. Check this input."
//
// [SECTION] Symbol names
// [SECTION] Target and result checks
// [SECTION] Failure texts
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "jx/expr_eval.h"
#include "jx/pack.h"
#include "jx/result.h"

namespace jx {

// [SECTION] Symbol names

// The symbol of the one RelationSymbol a name designates, tried in order:
// the exact symbol; "kind/role" (case-sensitive; "kind/" is the role
// "plain"; a name with "/" goes no further); the kind (the name trimmed,
// lower-cased, "_" and " " alike); a question phrase of the pack's labels
// (kind and role, else the kind alone); the description (lower-cased both
// sides). A stage that finds several symbols decides nothing, except the
// label stage, which then gives none. Nothing when no symbol is designated.
std::optional<std::string> resolve_symbol_name(const std::vector<RelationSymbol>& symbols,
                                               const Pack& pack, std::string_view name);
// The first symbol whose name equals `symbol` exactly, or nullptr.
const RelationSymbol* find_relation_symbol(const std::vector<RelationSymbol>& symbols,
                                           std::string_view symbol);
// Each text with every "_" replaced by a space.
std::vector<std::string> spaced_texts(const std::vector<std::string>& texts);

// [SECTION] Target and result checks

// Why a relation's target cannot be shown; put into words by
// explain_relation_failure.
struct RelationFailure {
  // ORDER RelationFailure
  enum class Kind : uint8_t {
    InputSign,       // a given value violates its symbol's sign: value, symbol
    ResultSign,      // every real result violates the target's sign: values
    NoRealValue,     // no form gives a real value satisfying the relation
    SeveralValues,   // more than one distinct value satisfies it: values
    OutOfRange,      // beyond the double range: exponent (decimal)
    Unreliable,      // cancellation leaves no certain digit
    OutOfRangeSign,  // beyond the range and of the wrong sign: sign, exponent
  };
  Kind kind = Kind::NoRealValue;
  std::string symbol;          // the target; for InputSign the given symbol
  double value = 0.0;          // InputSign
  std::vector<double> values;  // ResultSign, SeveralValues, in the order found
  double exponent = 0.0;       // OutOfRange, OutOfRangeSign
  double sign = 0.0;           // OutOfRangeSign: +1 or -1
};

// A solved target: its value and an absolute error bound (possibly +inf).
struct RelationSolution {
  double value = 0.0;
  double bound = 0.0;
};

// The relative residual of a full set of values and its relative bound.
struct RelativeResidual {
  double residual = 0.0;
  double bound = 0.0;
};

// How well `values` (every symbol bound) satisfy the relation: the modulus of
// the sum of the residual terms over the larger of the sum of their moduli
// and the sum of the moduli of the bounded terms, with the summed bounds over
// the same. (0, 0) when that divisor is 0; nothing when any term fails to
// evaluate or is not finite.
std::optional<RelativeResidual> relation_residual(const Relation& relation,
                                                  const ExprBindings& values);

// Computes `target` from the relation's forms for it over `values` (every
// given symbol, SI). Input signs are checked first; each form's value is
// chosen among its main expression, alt and variants (finite, then the
// smallest relative bound, then a certain magnitude), polished by Newton
// steps on the residual, and accepted when real (imaginary part within
// 1e-9), of the target's sign and satisfying the residual (relative 1e-9, or
// 4 times its bound). Values within 1e-6 relative of each other are one.
// Never fails other than by a RelationFailure.
Result<RelationSolution, RelationFailure> solve_relation_target(const Relation& relation,
                                                                std::string_view target,
                                                                const ExprBindings& values);

// [SECTION] Failure texts

// The failure in the words of its symbol (description, symbol, unit, the
// value given or the value that would come out), e.g. "with these inputs,
// no real value of speed (v) satisfies the formula (...). These inputs
// cannot all hold at once: check each value and its unit." `given_texts`
// holds what was given per symbol ("-3 J"). Empty when the failure's symbol
// is not among `symbols`, or when ResultSign or SeveralValues have no values.
std::string explain_relation_failure(
    const std::vector<RelationSymbol>& symbols, const Pack& pack, const RelationFailure& failure,
    const std::unordered_map<std::string, std::string>& given_texts);
// "{symbol} ({description or kind}, {unit})" per listed symbol, in order.
std::vector<std::string> needed_input_list(const std::vector<std::string>& needed,
                                           const std::vector<RelationSymbol>& symbols,
                                           const Pack& pack);
// "{symbol}='... {unit}'" per symbol other than `target`, in symbol order.
std::vector<std::string> input_hints(const std::vector<RelationSymbol>& symbols,
                                     std::string_view target, const Pack& pack);

}  // namespace jx
