// Formulas over script values: procedure code that reads like its formulas.
//
// A body writes C = D / V * exp(-k * t) as
//
//   const Num C = CALC(D / V * exp(-k * t));
//
// Num is a script value (it derives from jx::ScriptValue and converts to and
// from it for free). Operators and the functions below do not compute at
// once: they build a small formula on the stack, and CALC (or calc) evaluates
// it as the script would, each step by the runtime's own operation:
//   - left operand before right, every operand before its operator;
//   - the same results, the same work-budget charges, the same errors as the
//     jx::op_* and math calls written out one by one;
//   - the first error ends the formula: the rest is never evaluated, so it
//     charges nothing, exactly as a script stops at its first failing step.
// So the order of evaluation that C++ leaves open for two operands never
// matters, and a formula needs no named steps for it. Formulas allocate
// nothing of their own (they hold references and inline values); the only
// heap traffic is the runtime operations'.
//
// Operands: a Num or any jx::ScriptValue (by reference), a formula, a double
// literal (the float) or an integer literal (the int: 2 * x is the int 2
// times x, as in the script). Every operator needs a value or a formula on
// at least one side: between two C++ numbers the operator is C++'s own,
// folded while compiling and charged nothing, so the script's 1 + 1e-9 is
// written Num(1) + 1e-9. Two plain jx::ScriptValues (items of a Nums) meet
// inside namespace hvnc, where bodies live; elsewhere one side must be a Num.
//
// A formula computes in the order it is written. Where a method computes a
// part before the rest (both exponentials before their products), give that
// part a step of its own; so too a helper that returns a ScriptResult:
//   const Num fast = CALC(exp(-alpha * t));
//   const Num slow = CALC(exp(-beta * t));
//   const Num C = CALC(A * fast + B * slow);
//   const Num ln2 = JX_TRY(module_ln2());
//
//   a + b, a - b, a * b, a / b   jx::op_add, op_sub, op_mul, op_truediv (one work step each)
//   -a                           jx::op_neg (charges nothing)
//   pow(a, b)                    jx::op_pow: the script's a ** b, which C++ lacks (charges nothing)
//   a < b, a <= b                jx::op_lt, op_le (one work step each)
//   a > b, a >= b                op_lt(b, a), op_le(b, a): both operands still evaluated a first
//   a == b, a != b               jx::value_eq (never fails, charges nothing)
//   c && d, c || d, !c           the script's and, or, not on comparisons (and C++ bools):
//                                the right side is evaluated only when the left does not decide
//   exp log sqrt expm1 log1p log2 log10 sin cos tan asin acos atan sinh cosh tanh
//   asinh acosh atanh fabs erf erfc gamma lgamma floor ceil trunc
//                                math.name(x) through jx::call_math_function
//   atan2(y, x), hypot(x, y)     jx::math_atan2, jx::math_hypot
//   abs(x)                       jx::builtin_abs
//   min(a, b, ...), max(a, b, ...)   jx::builtin_min_max (one argument: its items)
//   len(x), fsum(xs), item(xs, i)    jx::builtin_len, jx::math_fsum, jx::get_item
//   contains(xs, x)              the script's x in xs (jx::op_contains), a truth value
//   call(f, args...)             jx::call_function of a function value
//
// A comparison is a formula of a truth value: CALC gives the bool, and
// require takes it as it is. It never converts to bool by itself, so an
// error in a comparison cannot pass as false:
//   if (CALC(t <= T_inf)) { ... }
//   JX_CHECK(require(T_inf < tau, "the infusion must be shorter than the dosing interval"));
//   JX_CHECK(require(whole && 1 <= n && n <= 200, "n (the dose number) is a whole number from 1 to 200"));
//
// A formula holds references to the Nums it names: evaluate it in the
// statement that builds it. Keeping one in a variable (auto f = a * b;) is
// refused by every operator and by calc unless moved, so that it can never be
// evaluated twice.
//
// Example:
//   jx::ScriptResult procedure_hvnc_pk_iv_bolus_concentration(Num D, Num V, Num k, Num t) {
//     JX_CHECK(require_positive("the dose D, the volume V and the rate constant k", {D, V, k}));
//     JX_CHECK(require_nonnegative("the time t", {t}));
//     const Num f = CALC(exp(-k * t));  // the fraction remaining
//     const Num C = CALC(D / V * f);
//     return make_result({{"C", C}, {"fraction_remaining", f}});
//   }
//
// [SECTION] Num
// [SECTION] Formula nodes
// [SECTION] Operators and functions
// [SECTION] Evaluation: calc, CALC, require
// [SECTION] Results and lists
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "hvnc/helpers.h"
#include "jx/builtins.h"
#include "jx/compare.h"
#include "jx/container.h"
#include "jx/convert.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "jx/pow.h"
#include "jx/value.h"

namespace hvnc {

// [SECTION] Num

// A script value that formulas can be written with. Body parameters are
// Nums; so are the values a body names.
class Num : public jx::ScriptValue {
 public:
  Num() noexcept = default;  // None
  Num(const jx::ScriptValue& v) noexcept : ScriptValue(v) {}             // NOLINT
  Num(jx::ScriptValue&& v) noexcept : ScriptValue(std::move(v)) {}       // NOLINT
  Num(double x) noexcept : ScriptValue(from_float(x)) {}                 // NOLINT: the float x
  template <std::signed_integral I>
  Num(I x) noexcept : ScriptValue(from_int(static_cast<int64_t>(x))) {}  // NOLINT: the int x
  Num(bool) = delete;  // write Num(jx::ScriptValue::from_bool(b)) for a script bool
};

// The items of a list, tuple, set, str or dict (keys), in order, as
// iterable_items gives them; values of the list can be operands.
using Nums = jx::ValueVec;

// [SECTION] Formula nodes
//
// Every node has kLeaf and kBool; a leaf gives its value by get(), any other
// node by eval(): a jx::ScriptResult for a number, a jx::Result<bool> for a
// truth value.

// The base of every formula node: being in namespace hvnc, it lets
// argument-dependent lookup find the operators and functions below for
// formulas written outside the namespace.
struct FormulaNode {};

namespace formula {

using Node = FormulaNode;

template <class T>
inline constexpr bool kIsNode = std::is_base_of_v<Node, T>;

// A value named by the formula, held by reference.
struct Ref : Node {
  static constexpr bool kLeaf = true, kBool = false;
  const jx::ScriptValue* p;
  const jx::ScriptValue& get() const noexcept { return *p; }
};

// A temporary or a literal, held by value.
struct Val : Node {
  static constexpr bool kLeaf = true, kBool = false;
  jx::ScriptValue v;
  const jx::ScriptValue& get() const noexcept { return v; }
};

// A C++ bool inside a condition.
struct Flag : Node {
  static constexpr bool kLeaf = false, kBool = true;
  bool b;
  jx::Result<bool> eval() const { return b; }
};

// The result type of evaluating node N.
template <class N>
using EvalResult = std::conditional_t<N::kBool, jx::Result<bool>, jx::ScriptResult>;

// Formulas are small trees of tiny functions: evaluation is forced inline so
// that a formula compiles to the same straight-line calls as the steps
// written out one by one.
#define HVNC_FORMULA_INLINE [[gnu::always_inline]] inline

template <class Op, class L, class R>
struct Binary : Node {
  static constexpr bool kLeaf = false, kBool = Op::kBool;
  L l;
  R r;
  HVNC_FORMULA_INLINE EvalResult<Binary> eval() const {
    if constexpr (L::kLeaf) {
      return with_left(l.get());
    } else {
      jx::ScriptResult a = l.eval();
      if (!a) return a.take_error();
      return with_left(a.value());
    }
  }
  HVNC_FORMULA_INLINE EvalResult<Binary> with_left(const jx::ScriptValue& a) const {
    if constexpr (R::kLeaf) {
      return Op::apply(a, r.get());
    } else {
      jx::ScriptResult b = r.eval();
      if (!b) return b.take_error();
      return Op::apply(a, b.value());
    }
  }
};

template <class Op, class A>
struct Unary : Node {
  static constexpr bool kLeaf = false, kBool = false;
  A a;
  HVNC_FORMULA_INLINE jx::ScriptResult eval() const {
    if constexpr (A::kLeaf) {
      return Op::apply(a.get());
    } else {
      jx::ScriptResult x = a.eval();
      if (!x) return x.take_error();
      return Op::apply(x.value());
    }
  }
};

// math.name(x).
template <class A>
struct MathCall : Node {
  static constexpr bool kLeaf = false, kBool = false;
  std::string_view name;
  A a;
  HVNC_FORMULA_INLINE jx::ScriptResult eval() const {
    if constexpr (A::kLeaf) {
      return jx::call_math_function(name, a.get());
    } else {
      jx::ScriptResult x = a.eval();
      if (!x) return x.take_error();
      return jx::call_math_function(name, x.value());
    }
  }
};

// Evaluates the numeric nodes of a tuple into vals, left to right; the first
// error is the result.
template <size_t I = 0, class Tuple, size_t N>
HVNC_FORMULA_INLINE jx::Result<jx::Unit> eval_all(const Tuple& nodes, std::array<jx::ScriptValue, N>& vals) {
  if constexpr (I == N) {
    return jx::Unit{};
  } else {
    const auto& n = std::get<I>(nodes);
    if constexpr (std::remove_cvref_t<decltype(n)>::kLeaf) {
      vals[I] = n.get();
    } else {
      jx::ScriptResult r = n.eval();
      if (!r) return r.take_error();
      vals[I] = std::move(r).value();
    }
    return eval_all<I + 1>(nodes, vals);
  }
}

// f(values of the arguments) for a runtime function of many arguments.
template <class Op, class... A>
struct Many : Node {
  static constexpr bool kLeaf = false, kBool = false;
  std::tuple<A...> args;
  HVNC_FORMULA_INLINE jx::ScriptResult eval() const {
    std::array<jx::ScriptValue, sizeof...(A)> vals;
    JX_CHECK(eval_all(args, vals));
    return Op::apply(std::span<const jx::ScriptValue>(vals));
  }
};

template <class L, class R>
struct And : Node {
  static constexpr bool kLeaf = false, kBool = true;
  L l;
  R r;
  HVNC_FORMULA_INLINE jx::Result<bool> eval() const {
    const bool left = JX_TRY(l.eval());
    if (!left) return false;
    return r.eval();
  }
};

template <class L, class R>
struct Or : Node {
  static constexpr bool kLeaf = false, kBool = true;
  L l;
  R r;
  HVNC_FORMULA_INLINE jx::Result<bool> eval() const {
    const bool left = JX_TRY(l.eval());
    if (left) return true;
    return r.eval();
  }
};

template <class A>
struct Not : Node {
  static constexpr bool kLeaf = false, kBool = true;
  A a;
  HVNC_FORMULA_INLINE jx::Result<bool> eval() const {
    const bool v = JX_TRY(a.eval());
    return !v;
  }
};

// The operations, each the runtime's own.
struct AddOp {
  static constexpr bool kBool = false;
  static jx::ScriptResult apply(const jx::ScriptValue& a, const jx::ScriptValue& b) { return jx::op_add(a, b); }
};
struct SubOp {
  static constexpr bool kBool = false;
  static jx::ScriptResult apply(const jx::ScriptValue& a, const jx::ScriptValue& b) { return jx::op_sub(a, b); }
};
struct MulOp {
  static constexpr bool kBool = false;
  static jx::ScriptResult apply(const jx::ScriptValue& a, const jx::ScriptValue& b) { return jx::op_mul(a, b); }
};
struct DivOp {
  static constexpr bool kBool = false;
  static jx::ScriptResult apply(const jx::ScriptValue& a, const jx::ScriptValue& b) {
    return jx::op_truediv(a, b);
  }
};
struct PowOp {
  static constexpr bool kBool = false;
  static jx::ScriptResult apply(const jx::ScriptValue& a, const jx::ScriptValue& b) { return jx::op_pow(a, b); }
};
struct Atan2Op {
  static constexpr bool kBool = false;
  static jx::ScriptResult apply(const jx::ScriptValue& y, const jx::ScriptValue& x) { return jx::math_atan2(y, x); }
};
struct HypotOp {
  static constexpr bool kBool = false;
  static jx::ScriptResult apply(const jx::ScriptValue& x, const jx::ScriptValue& y) { return jx::math_hypot(x, y); }
};
struct ItemOp {
  static constexpr bool kBool = false;
  static jx::ScriptResult apply(const jx::ScriptValue& xs, const jx::ScriptValue& i) { return jx::get_item(xs, i); }
};
struct LtOp {
  static constexpr bool kBool = true;
  static jx::Result<bool> apply(const jx::ScriptValue& a, const jx::ScriptValue& b) { return jx::op_lt(a, b); }
};
struct LeOp {
  static constexpr bool kBool = true;
  static jx::Result<bool> apply(const jx::ScriptValue& a, const jx::ScriptValue& b) { return jx::op_le(a, b); }
};
struct GtOp {
  static constexpr bool kBool = true;
  static jx::Result<bool> apply(const jx::ScriptValue& a, const jx::ScriptValue& b) { return jx::op_lt(b, a); }
};
struct GeOp {
  static constexpr bool kBool = true;
  static jx::Result<bool> apply(const jx::ScriptValue& a, const jx::ScriptValue& b) { return jx::op_le(b, a); }
};
struct ContainsOp {
  static constexpr bool kBool = true;
  static jx::Result<bool> apply(const jx::ScriptValue& xs, const jx::ScriptValue& x) {
    return jx::op_contains(xs, x);
  }
};
struct EqOp {
  static constexpr bool kBool = true;
  static jx::Result<bool> apply(const jx::ScriptValue& a, const jx::ScriptValue& b) { return jx::value_eq(a, b); }
};
struct NeOp {
  static constexpr bool kBool = true;
  static jx::Result<bool> apply(const jx::ScriptValue& a, const jx::ScriptValue& b) { return !jx::value_eq(a, b); }
};
struct NegOp {
  static jx::ScriptResult apply(const jx::ScriptValue& a) { return jx::op_neg(a); }
};
struct AbsOp {
  static jx::ScriptResult apply(const jx::ScriptValue& a) { return jx::builtin_abs(a); }
};
struct LenOp {
  static jx::ScriptResult apply(const jx::ScriptValue& a) { return jx::builtin_len(a); }
};
struct FsumOp {
  static jx::ScriptResult apply(const jx::ScriptValue& a) { return jx::math_fsum(a); }
};
struct MinOp {
  static jx::ScriptResult apply(jx::ArgSpan a) { return jx::builtin_min_max(a, false); }
};
struct MaxOp {
  static jx::ScriptResult apply(jx::ArgSpan a) { return jx::builtin_min_max(a, true); }
};
struct CallOp {
  static jx::ScriptResult apply(jx::ArgSpan a) { return jx::call_function(a[0], a.subspan(1)); }
};

// What may stand in a formula. A formula itself only as a temporary (see
// the header comment); a value by reference when it has a name.
template <class T>
concept NumberNode = kIsNode<std::remove_cvref_t<T>> && !std::remove_cvref_t<T>::kBool;
template <class T>
concept TruthNode = kIsNode<std::remove_cvref_t<T>> && std::remove_cvref_t<T>::kBool;
template <class T>
concept Value = std::is_base_of_v<jx::ScriptValue, std::remove_cvref_t<T>>;
template <class T>
concept Literal = std::floating_point<std::remove_cvref_t<T>> ||
                  (std::signed_integral<std::remove_cvref_t<T>> && !std::same_as<std::remove_cvref_t<T>, bool>);
// A side that makes an operator a formula's.
template <class T>
concept Side = (NumberNode<T> && !std::is_lvalue_reference_v<T>) || Value<T>;
template <class T>
concept Operand = Side<T> || Literal<T>;
template <class T>
concept Condition = (TruthNode<T> && !std::is_lvalue_reference_v<T>) || std::same_as<std::remove_cvref_t<T>, bool>;

// The node of an operand.
template <class T>
auto node(T&& x) {
  using U = std::remove_cvref_t<T>;
  if constexpr (kIsNode<U>) {
    return U(std::forward<T>(x));
  } else if constexpr (Value<T>) {
    if constexpr (std::is_lvalue_reference_v<T>)
      return Ref{{}, &static_cast<const jx::ScriptValue&>(x)};
    else
      return Val{{}, jx::ScriptValue(std::forward<T>(x))};
  } else if constexpr (std::floating_point<U>) {
    return Val{{}, jx::ScriptValue::from_float(static_cast<double>(x))};
  } else {
    return Val{{}, jx::ScriptValue::from_int(static_cast<int64_t>(x))};
  }
}

// The node of a condition: a truth formula, or a C++ bool.
template <class T>
auto condition(T&& x) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::same_as<U, bool>)
    return Flag{{}, x};
  else
    return U(std::forward<T>(x));
}

template <class T>
using NodeOf = decltype(node(std::declval<T>()));
template <class T>
using ConditionOf = decltype(condition(std::declval<T>()));

template <class Op, class A, class B>
auto binary(A&& a, B&& b) {
  return Binary<Op, NodeOf<A>, NodeOf<B>>{{}, node(std::forward<A>(a)), node(std::forward<B>(b))};
}

}  // namespace formula

// [SECTION] Operators and functions

#define HVNC_FORMULA_BINARY(sym, Op)                                                          \
  template <formula::Operand A, formula::Operand B>                                           \
    requires(formula::Side<A> || formula::Side<B>)                                            \
  auto operator sym(A&& a, B&& b) {                                                           \
    return formula::binary<formula::Op>(std::forward<A>(a), std::forward<B>(b));              \
  }
HVNC_FORMULA_BINARY(+, AddOp)
HVNC_FORMULA_BINARY(-, SubOp)
HVNC_FORMULA_BINARY(*, MulOp)
HVNC_FORMULA_BINARY(/, DivOp)
HVNC_FORMULA_BINARY(<, LtOp)
HVNC_FORMULA_BINARY(<=, LeOp)
HVNC_FORMULA_BINARY(>, GtOp)
HVNC_FORMULA_BINARY(>=, GeOp)
HVNC_FORMULA_BINARY(==, EqOp)
HVNC_FORMULA_BINARY(!=, NeOp)
#undef HVNC_FORMULA_BINARY

template <formula::Side A>
auto operator-(A&& a) {
  return formula::Unary<formula::NegOp, formula::NodeOf<A>>{{}, formula::node(std::forward<A>(a))};
}

template <formula::Condition A, formula::Condition B>
  requires(!std::same_as<std::remove_cvref_t<A>, bool> || !std::same_as<std::remove_cvref_t<B>, bool>)
auto operator&&(A&& a, B&& b) {
  return formula::And<formula::ConditionOf<A>, formula::ConditionOf<B>>{
      {}, formula::condition(std::forward<A>(a)), formula::condition(std::forward<B>(b))};
}

template <formula::Condition A, formula::Condition B>
  requires(!std::same_as<std::remove_cvref_t<A>, bool> || !std::same_as<std::remove_cvref_t<B>, bool>)
auto operator||(A&& a, B&& b) {
  return formula::Or<formula::ConditionOf<A>, formula::ConditionOf<B>>{
      {}, formula::condition(std::forward<A>(a)), formula::condition(std::forward<B>(b))};
}

template <formula::Condition A>
  requires(!std::same_as<std::remove_cvref_t<A>, bool>)
auto operator!(A&& a) {
  return formula::Not<formula::ConditionOf<A>>{{}, formula::condition(std::forward<A>(a))};
}

// a ** b.
template <formula::Operand A, formula::Operand B>
  requires(formula::Side<A> || formula::Side<B>)
auto pow(A&& a, B&& b) {
  return formula::binary<formula::PowOp>(std::forward<A>(a), std::forward<B>(b));
}

// math.atan2(y, x), math.hypot(x, y).
template <formula::Operand A, formula::Operand B>
  requires(formula::Side<A> || formula::Side<B>)
auto atan2(A&& y, B&& x) {
  return formula::binary<formula::Atan2Op>(std::forward<A>(y), std::forward<B>(x));
}
template <formula::Operand A, formula::Operand B>
  requires(formula::Side<A> || formula::Side<B>)
auto hypot(A&& x, B&& y) {
  return formula::binary<formula::HypotOp>(std::forward<A>(x), std::forward<B>(y));
}

// xs[i].
template <formula::Side A, formula::Operand B>
auto item(A&& xs, B&& i) {
  return formula::binary<formula::ItemOp>(std::forward<A>(xs), std::forward<B>(i));
}

// x in xs, a truth value: jx::op_contains (charges nothing).
template <formula::Side A, formula::Operand B>
auto contains(A&& xs, B&& x) {
  return formula::binary<formula::ContainsOp>(std::forward<A>(xs), std::forward<B>(x));
}

// The math module's functions of one argument, by name.
#define HVNC_FORMULA_MATH(fn)                                                                   \
  template <formula::Side A>                                                                    \
  auto fn(A&& x) {                                                                              \
    return formula::MathCall<formula::NodeOf<A>>{{}, #fn, formula::node(std::forward<A>(x))};   \
  }
HVNC_FORMULA_MATH(exp)
HVNC_FORMULA_MATH(expm1)
HVNC_FORMULA_MATH(log)
HVNC_FORMULA_MATH(log1p)
HVNC_FORMULA_MATH(log2)
HVNC_FORMULA_MATH(log10)
HVNC_FORMULA_MATH(sqrt)
HVNC_FORMULA_MATH(sin)
HVNC_FORMULA_MATH(cos)
HVNC_FORMULA_MATH(tan)
HVNC_FORMULA_MATH(asin)
HVNC_FORMULA_MATH(acos)
HVNC_FORMULA_MATH(atan)
HVNC_FORMULA_MATH(sinh)
HVNC_FORMULA_MATH(cosh)
HVNC_FORMULA_MATH(tanh)
HVNC_FORMULA_MATH(asinh)
HVNC_FORMULA_MATH(acosh)
HVNC_FORMULA_MATH(atanh)
HVNC_FORMULA_MATH(fabs)
HVNC_FORMULA_MATH(erf)
HVNC_FORMULA_MATH(erfc)
HVNC_FORMULA_MATH(gamma)
HVNC_FORMULA_MATH(lgamma)
HVNC_FORMULA_MATH(floor)
HVNC_FORMULA_MATH(ceil)
HVNC_FORMULA_MATH(trunc)
#undef HVNC_FORMULA_MATH

// abs(x), len(x), math.fsum(xs).
template <formula::Side A>
auto abs(A&& x) {
  return formula::Unary<formula::AbsOp, formula::NodeOf<A>>{{}, formula::node(std::forward<A>(x))};
}
template <formula::Side A>
auto len(A&& x) {
  return formula::Unary<formula::LenOp, formula::NodeOf<A>>{{}, formula::node(std::forward<A>(x))};
}
template <formula::Side A>
auto fsum(A&& xs) {
  return formula::Unary<formula::FsumOp, formula::NodeOf<A>>{{}, formula::node(std::forward<A>(xs))};
}

// min(a, b, ...) and max(a, b, ...): the first least (greatest) argument;
// with one argument, of its items.
template <formula::Operand... A>
  requires(sizeof...(A) >= 1 && (formula::Side<A> || ...))
auto min(A&&... a) {
  return formula::Many<formula::MinOp, formula::NodeOf<A>...>{{}, {formula::node(std::forward<A>(a))...}};
}
template <formula::Operand... A>
  requires(sizeof...(A) >= 1 && (formula::Side<A> || ...))
auto max(A&&... a) {
  return formula::Many<formula::MaxOp, formula::NodeOf<A>...>{{}, {formula::node(std::forward<A>(a))...}};
}

// f(args...) of a function value.
template <formula::Side F, formula::Operand... A>
auto call(F&& f, A&&... args) {
  return formula::Many<formula::CallOp, formula::NodeOf<F>, formula::NodeOf<A>...>{
      {}, {formula::node(std::forward<F>(f)), formula::node(std::forward<A>(args))...}};
}

// [SECTION] Evaluation: calc, CALC, require

// The value of a formula (a value stands for itself), or its first error.
template <formula::Side E>
HVNC_FORMULA_INLINE jx::ScriptResult calc(E&& e) {
  if constexpr (formula::kIsNode<std::remove_cvref_t<E>>)
    return e.eval();
  else
    return jx::ScriptValue(e);
}

// The truth of a comparison, or its first error.
template <formula::Condition E>
HVNC_FORMULA_INLINE jx::Result<bool> calc(E&& e) {
  return formula::condition(std::forward<E>(e)).eval();
}

// The value (a Num, or a bool for a comparison) of a formula; its first error
// returns from the enclosing function, as JX_TRY does.
#define CALC(formula) JX_TRY(::hvnc::calc(formula))

// None when the condition holds, else a Value error with the message; an
// error of the condition itself passes up unchanged.
template <formula::Condition E>
  requires(!std::same_as<std::remove_cvref_t<E>, bool>)
jx::ScriptResult require(E&& condition, std::string_view message) {
  const bool holds = JX_TRY(calc(std::forward<E>(condition)));
  return require(holds, message);
}

// [SECTION] Results and lists

// One output of a body's result: its symbol and its value.
struct Output {
  std::string_view symbol;
  const jx::ScriptValue& value;
};

// The result dict of the outputs in this order, each value through
// clean_output (the first error is the result), as make_result of the dict
// {symbol: value, ...} would give it, without building that dict.
// Example: return make_result({{"C", C}, {"fraction_remaining", f}});
jx::ScriptResult make_result(std::initializer_list<Output> outputs);

// The items of a list, tuple, set, str or dict (keys), in order: values that
// formulas can use (ts[i] - ts[i - 1]). Not iterable: Type "object is not
// iterable".
inline jx::Result<Nums> items_of(const jx::ScriptValue& iterable) { return jx::iterable_items(iterable); }

// The N items of a sequence of exactly N: const auto [a, b] = JX_TRY(unpack<2>(pair));
// any other length: Value "unpack".
template <size_t N>
jx::Result<std::array<Num, N>> unpack(const jx::ScriptValue& sequence) {
  Nums items = JX_TRY(jx::iterable_items(sequence));
  if (items.size() != N) return jx::value_error("unpack");
  std::array<Num, N> out;
  for (size_t i = 0; i < N; ++i) out[i] = std::move(items[i]);
  return out;
}

// A new list of the values (a list of floats: jx::new_float_list).
inline Num list_of(Nums values) { return jx::new_list(std::move(values)); }
inline Num float_list(std::span<const double> xs) { return jx::new_float_list(xs); }

}  // namespace hvnc
