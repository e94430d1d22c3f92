// Symbolic expressions and polynomials: the node types, their total order,
// the canonical constructors, printing and evaluation in doubles.
//
// [SECTION] Nodes: SymKind, FunctionKind, SymExpr, sym_cmp, split_coefficient
// [SECTION] Work of symbolic operations (sym_work.cpp)
// [SECTION] Canonical constructors (sym_build.cpp, sym_pow.cpp)
// [SECTION] Evaluation in doubles (sym_eval.cpp)
// [SECTION] Printing (sym_print.cpp)
// [SECTION] Substitution, expansion, differentiation (sym_rewrite.cpp)
// [SECTION] Polynomials and script values (poly.cpp)
// [SECTION] Symbolic operators (sym_ops.cpp)
// [SECTION] Methods of expressions and polynomials (sym_methods.cpp)
// [SECTION] Expressions as functions (sym_function.cpp)
// [SECTION] Taylor series and derivatives at a point (sym_taylor.cpp,
//           sym_partial.cpp)
//
// A SymExpr is an immutable node whose children are shared; copying one
// copies a number or bumps the counts of its children. Every sum, product,
// power and function application that leaves this subsystem is built by the
// canonical constructors, so two expressions that differ only in order or
// grouping are equal trees. The node factories build exactly what they are
// given: only the constructors and tests use them.
//
// Canonical form (what the constructors guarantee):
//  - an Add holds no Add; at most one Number, non-zero and first; no two terms
//    with the same non-numeric part; terms ascending by sym_cmp; no zoo or nan;
//  - a Mul holds no Mul; at most one Number, neither 0 nor 1, first; no two
//    factors with the same base (x**a counts by x, exp(a) by E); no zoo; the
//    rest ascending by sym_cmp, except that a folded root of a fraction lists
//    the numerator's power before the denominator's;
//  - a Pow never has exponent 0 or 1, base E (that is exp) or base 1.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "jx/arith_op.h"
#include "jx/rational.h"
#include "jx/value.h"

namespace jx {

// [SECTION] Nodes

// ORDER SymKind: the first key of sym_cmp.
enum class SymKind : uint8_t { Number, Pi, E, Symbol, Add, Mul, Pow, Function, ComplexInfinity, NaN };

// ORDER FunctionKind
enum class FunctionKind : uint8_t {
  Sin, Cos, Tan, Sec, Csc, Cot, Asin, Acos, Atan, Sinh, Cosh, Tanh, Exp, Log, Abs
};
std::string_view function_kind_name(FunctionKind k);

class SymExpr {
 public:
  SymExpr() = default;  // the number 0

  static SymExpr number(Rational r);
  static SymExpr pi();
  static SymExpr e();
  static SymExpr symbol(std::string name);
  static SymExpr symbol(std::shared_ptr<const std::string> name);
  // Node factories: the list/operands are taken as given (no canonicalising).
  static SymExpr add_node(std::vector<SymExpr> terms);
  static SymExpr mul_node(std::vector<SymExpr> factors);
  static SymExpr pow_node(SymExpr base, SymExpr exponent);
  static SymExpr function_node(FunctionKind k, SymExpr arg);
  static SymExpr complex_infinity();
  static SymExpr nan();

  SymKind kind() const noexcept { return kind_; }
  bool is_number() const noexcept { return kind_ == SymKind::Number; }
  const Rational& number_value() const noexcept { return num_; }
  const std::string& name() const noexcept { return *name_; }
  const std::shared_ptr<const std::string>& shared_name() const noexcept { return name_; }
  // Add terms / Mul factors.
  const std::vector<SymExpr>& items() const noexcept { return *list_; }
  const SymExpr& base() const noexcept { return (*list_)[0]; }
  const SymExpr& exponent() const noexcept { return (*list_)[1]; }
  FunctionKind function() const noexcept { return fn_; }
  const SymExpr& arg() const noexcept { return (*list_)[0]; }
  // Whether two nodes share their children list (equal without comparing).
  bool shares_children(const SymExpr& o) const noexcept { return list_ && list_ == o.list_; }

 private:
  SymKind kind_ = SymKind::Number;
  FunctionKind fn_ = FunctionKind::Sin;
  Rational num_;
  std::shared_ptr<const std::string> name_;
  // Add: terms; Mul: factors; Pow: {base, exponent}; Function: {argument}.
  std::shared_ptr<const std::vector<SymExpr>> list_;
};

inline SymExpr clone_sym_expr(const SymExpr& e) { return e; }

// The total order of expressions (kind, then contents).
std::strong_ordering sym_cmp(const SymExpr& a, const SymExpr& b);
bool operator==(const SymExpr& a, const SymExpr& b);

// (coefficient, rest) of a term: 3*x*y gives (3, x*y), 5 gives (5, 1).
std::pair<Rational, SymExpr> split_coefficient(const SymExpr& term);

// Appends the distinct symbol names of e not yet in `names`, depth first.
void collect_symbols(const SymExpr& e, std::vector<std::shared_ptr<const std::string>>& names);

// [SECTION] Work of symbolic operations (sym_work.cpp)
//
// One symbolic operation is not one step of work: multiplying out sums of n
// and m terms forms n*m products and collects them, sorting and collecting
// compare whole subtrees, a product of two polynomials multiplies every
// coefficient of one by every coefficient of the other, and big
// coefficients cost by their size. The canonical constructors, the order of
// expressions and the polynomial arithmetic count that work on the calling
// thread, in steps of the thread's work budget, each step about as much work
// as one arithmetic operation of the runtime:
//   - kStepsPerTerm for every term or factor a canonical sum or product
//     takes in (after flattening);
//   - kStepsPerComparison for every pair of children sym_cmp compares
//     inside two sums, products or powers;
//   - kStepsPerCoefficient for every coefficient product of polynomial
//     arithmetic, and one more for every kWordsPerStep 64-bit words of its
//     two factors.
// Every entry of the symbolic module (its functions by name, the methods of
// expressions and polynomials, the operators) charges what was counted to
// the thread's budget, so a thread with an allowance stops with "work
// limit" once the work it caused passes it, not only the products it formed.
// An operation that repeats such steps within one call (expand, prod, Poly of
// an expression, the Poly operators) checks as it goes and also stops at
// kMaxSymbolicWork steps of its own, so that at the default limits it ends,
// or is refused ("the expansion is too large"), well within a second.
inline constexpr uint64_t kStepsPerTerm = 16;
inline constexpr uint64_t kStepsPerComparison = 3;
inline constexpr uint64_t kStepsPerCoefficient = 4;
inline constexpr uint64_t kWordsPerStep = 16;
inline constexpr uint64_t kMaxSymbolicWork = 24'000'000;

// Steps counted on this thread, and how many of them are charged to its
// work budget; both only grow.
struct SymWorkCount {
  uint64_t counted = 0;
  uint64_t charged = 0;
};
inline thread_local SymWorkCount tl_sym_work;

inline void count_sym_work(uint64_t steps) noexcept { tl_sym_work.counted += steps; }
// Steps counted on this thread so far (for tests and benchmarks).
inline uint64_t sym_work_counted() noexcept { return tl_sym_work.counted; }
// Charges the thread's budget with the steps counted since the last charge:
// the Unsupported error "work limit" once they pass its limit.
Result<Unit> charge_sym_work();
// The result of a symbolic call, after charging the work it counted: the
// charge's error in place of a value once the budget cannot pay.
ScriptResult with_sym_work_charged(ScriptResult result);

// The work of one call that may repeat steps without end. Before a step of
// known least cost, room_for tells whether it keeps the call within its
// bounds; check() after a step charges what was counted.
class SymWorkScope {
 public:
  SymWorkScope() noexcept : start_(tl_sym_work.counted) {}
  // Whether `more` further steps keep this call within kMaxSymbolicWork and
  // the thread's budget within its limit; once not, the call has stopped.
  bool room_for(uint64_t more) noexcept;
  bool stopped() const noexcept { return stopped_; }
  // The error of a call that stopped: "work limit" when the thread's budget
  // is what cannot pay (charged, so that its flag is set), else the
  // Unsupported error `too_large` ("the expansion is too large").
  ScriptError stop(std::string_view too_large);
  // After a step: the error of stop() once the call is past a bound, else
  // what charge_sym_work gives.
  Result<Unit> check(std::string_view too_large);

 private:
  uint64_t start_;
  uint64_t wanted_ = 0;  // the steps room_for refused
  bool stopped_ = false;
};

// [SECTION] Canonical constructors (sym_build.cpp, sym_pow.cpp)
//
// None of them fails: an infinite result is zoo and an undefined one nan.
// Inputs are consumed; children are shared, never deep-copied.

// The canonical sum: nested sums flattened, numbers folded into one constant
// (first), like terms collected (2*x + 3*x is 5*x), vanishing terms dropped,
// the rest sorted. nan anywhere gives nan; one zoo gives zoo, two give nan.
// No term gives 0; one term gives that term itself.
SymExpr sym_sum(std::vector<SymExpr> terms);
// The canonical product: nested products flattened, numbers folded into one
// constant, like bases combined through sym_pow (x*x is x**2, exp(a)*exp(b)
// is exp(a + b)), the rest sorted. nan anywhere gives nan; zoo gives zoo,
// or nan with a factor 0; a factor 0 gives 0. A constant times a single sum
// is distributed: 2*(x + 1) is 2*x + 2.
SymExpr sym_product(std::vector<SymExpr> factors);
SymExpr sym_add(SymExpr a, SymExpr b);
SymExpr sym_sub(SymExpr a, SymExpr b);
SymExpr sym_mul(SymExpr a, SymExpr b);
// (-1)*x.
SymExpr sym_neg(SymExpr x);
// a * b**(-1): x/0 is zoo and 0/0 is nan.
SymExpr sym_quotient(SymExpr a, SymExpr b);
// c*x for an x whose canonical form needs no second look (a key of a sum:
// no numeric factor); c = 0 gives 0, x = 1 gives c, c = 1 gives x.
SymExpr scale_term(const Rational& c, SymExpr x);
// The term c*g**k of a polynomial; nothing for c = 0.
std::optional<SymExpr> poly_term(uint64_t k, const Rational& c, const SymExpr& g);

// The canonical power base**exponent: exact powers and roots of rationals
// folded (8**(2/3) is 4, 12**(1/2) is 2*sqrt(3)), E**x made exp(x), powers of
// powers, products, exp and Abs simplified where that is exact, else a Pow.
// An exact power whose result would exceed kMaxExactPowerBits stays a Pow.
SymExpr sym_pow(SymExpr base, SymExpr exponent);
SymExpr sym_sqrt(SymExpr x);  // x**(1/2)
// Above this many bits (estimated from below) an exact power of a rational is
// not computed: 2**(2**62) stays a Pow instead of exhausting memory. The
// runtime's exact integer powers stop at the same size.
inline constexpr uint64_t kMaxExactPowerBits = uint64_t{1} << 22;
// a**b as an exact SymExpr (b neither 0 nor 1), or nothing when it is not
// folded: a negative base under a fractional exponent, an exponent beyond
// 64 bits or with a denominator of 2**32 or more, a result too large.
std::optional<SymExpr> fold_rational_power(const Rational& a, const Rational& b);
// (R, S) with n = R**q * S, S free of q-th powers of numbers below 100000
// (n > 0, q >= 2).
std::pair<mpz_class, mpz_class> extract_root(const mpz_class& n, uint64_t q);
bool is_free_of_symbols(const SymExpr& x);

// The canonical application f(x): exact values folded (trigonometric
// functions at multiples of pi/6 and pi/4, inverse functions at 0 and +-1,
// exp and log of each other and at 0, 1 and E, Abs of numbers), minus signs
// pulled out of odd and even functions (sin(-x) is -sin(x), cos(-x) is
// cos(x)), poles zoo, zoo arguments nan or zoo by kind.
SymExpr sym_apply_function(FunctionKind k, SymExpr x);
// sin(r*pi) exactly, or nothing: r reduced modulo 2 must be a multiple of
// 1/6 or 1/4.
std::optional<SymExpr> exact_sin_pi(const Rational& r);
// Whether x's leading coefficient is negative (for a sum: that of its first
// non-numeric term).
bool looks_negative(const SymExpr& x);
// -x when x looks negative and -x is the representative of the pair {x, -x}
// that f(x) is written with; nothing otherwise.
std::optional<SymExpr> negated_argument(const SymExpr& x);

// [SECTION] Evaluation in doubles (sym_eval.cpp)

// A symbol's value, or nothing when the lookup does not know the symbol.
using SymbolLookup = std::function<std::optional<double>(const std::string&)>;

// Why sym_eval_f64 has no value. Overflow is for callers that expand integer
// powers themselves; sym_eval_f64 never gives it.
enum class EvalFailure : uint8_t { Undefined, Unbound, NotReal, Overflow };
// The value in doubles, symbols from `lookup` (an empty lookup knows none).
// Infinities and NaN arising inside pass through as values; failures: a pole
// (Undefined), a symbol the lookup does not know, zoo or nan (Unbound), a
// value that is not real (NotReal). An integer exponent is used exactly, its
// parity included: (-1)**(2**40) is 1.0 and (-1)**(2**70 + 1) is -1.0.
Result<double, EvalFailure> sym_eval_f64(const SymExpr& e, const SymbolLookup& lookup);

// Why sym_to_f64 has no value: Undefined (a pole, a symbol without a value,
// zoo, nan, a non-finite value anywhere, an integer exponent outside 32 bits)
// or NotReal (an even root or a logarithm of a negative number, asin or acos
// outside [-1, 1]).
enum class F64Failure : uint8_t { Undefined, NotReal };
// The finite value in doubles; every node's value must be finite, so exp(1000)
// fails even under a factor 0.
Result<double, F64Failure> sym_to_f64(const SymExpr& e, const SymbolLookup& lookup);
// The same with the lookup that knows no symbol; any failure gives nothing.
std::optional<double> sym_to_f64(const SymExpr& e);

// [SECTION] Printing (sym_print.cpp)

// The text of an expression in expression syntax: 'x**2 + 2*x + 1',
// '-3*x/(4*y**2)', 'sqrt(x + 1)'. A sum prints its terms by falling degree,
// numbers last; never changes the expression.
std::string sym_to_text(const SymExpr& e);

// [SECTION] Substitution, expansion, differentiation (sym_rewrite.cpp)
//
// Each rebuilds the tree bottom-up through the canonical constructors, so the
// result is canonical; none fails.

// One binding of a substitution: the symbol named `name` becomes `value`.
struct Substitution {
  std::shared_ptr<const std::string> name;
  SymExpr value;
};
// e with its symbols replaced, all at once: a value put in is not substituted
// again ([x -> y, y -> x] swaps them), and the first binding of a name wins.
// Subtrees without a bound symbol are shared, not rebuilt.
SymExpr sym_subs(const SymExpr& e, const std::vector<Substitution>& bindings);
// The sum of the products of every term of a with every term of b (a sum's
// terms, or the expression itself): (x + 1)*(x - 1) gives x**2 - 1.
SymExpr expand_product(const SymExpr& a, const SymExpr& b);
// Products multiplied out and whole powers 1..kMaxExpandExponent of sums
// expanded, everywhere in e (inside functions too); other powers keep their
// exponent: ((x + 1)**2).expand() is x**2 + 2*x + 1, (x + 1)**65 stays.
// Nothing once the next product of two sums would take the work past the
// bounds of the scope (the caller's, else its own): (x + y + z + t + 1)**64
// has 814385 terms, and (x + y + z + t)**30 forms 163680 products on the way.
std::optional<SymExpr> sym_expand(const SymExpr& e, SymWorkScope* scope = nullptr);
inline constexpr uint32_t kMaxExpandExponent = 64;
// Whether target is e or a node inside it (bases and exponents, function
// arguments, terms, factors), structurally.
bool sym_contains(const SymExpr& e, const SymExpr& target);
// d e / d x for the symbol named x; zoo and nan give nan. Not simplified
// beyond what the constructors do: d/dx x**x is x**x*(log(x) + 1).
SymExpr sym_diff(const SymExpr& e, std::string_view x);
// The order-th derivative, stopping once the expression is free of x (every
// further derivative is then 0, or nan for zoo and nan). Derivatives can grow
// fast (the 20th of x**x would have millions of nodes), so it fails when the
// order exceeds kMaxDiffOrder and the derivative of that order still holds x
// (Order), or when a derivative has more than kMaxDiffNodes nodes, shared
// subtrees counted each time they occur (Size).
enum class DiffLimit : uint8_t { Order, Size };
Result<SymExpr, DiffLimit> sym_diff_n(const SymExpr& e, std::string_view x, uint64_t order);
inline constexpr uint64_t kMaxDiffOrder = 100;
inline constexpr uint64_t kMaxDiffNodes = 20000;
// Whether e has more than `limit` nodes, shared subtrees counted each time
// they occur; stops counting past the limit.
bool sym_size_exceeds(const SymExpr& e, uint64_t limit);

// [SECTION] Polynomials and script values (poly.cpp)

// A polynomial: ascending exact coefficients in one generator (the last not
// 0; none for the zero polynomial). A polynomial whose coefficients are not
// all numbers (Poly(x*y, x)) keeps them as expressions in `exprs`, the last
// not 0, and has no `coeffs`: it answers degree, prints, and refuses every
// other operation (poly_refusal) rather than act as the zero polynomial.
struct Poly {
  std::vector<Rational> coeffs;
  std::shared_ptr<const std::string> gen;
  std::shared_ptr<const std::vector<SymExpr>> exprs;  // optional
};
bool operator==(const Poly& a, const Poly& b);

// The canonical sum of the terms c_k*gen**k (with the expression coefficients
// of a Poly that has them); the zero polynomial gives 0.
SymExpr poly_to_expr(const Poly& p);
// The Unsupported error "method .{} of a polynomial with irrational
// coefficients" with `method` in the braces.
ScriptError poly_refusal(std::string_view method);

// Powers of the generator above this are not polynomials, and no power of a
// Poly reaches a higher degree.
inline constexpr uint32_t kMaxPolyDegree = 512;

// A Poly of these coefficients, trailing zeros removed.
Poly make_poly(std::shared_ptr<const std::string> gen, std::vector<Rational> coeffs);
// Whether a symbol named `name` occurs in e.
bool contains_symbol(const SymExpr& e, const std::string& name);
// The coefficients of e as a polynomial in the generator, ascending
// (x**2*y + 3 in x is [3, 0, y]; sin(y) in x is [sin(y)]), or nothing when e
// is not one: a function of the generator, or a power of it whose exponent
// is not a whole number from 0 to kMaxPolyDegree or whose exact coefficients
// would exceed the size of the runtime's exact powers; nothing too once the
// reading would take the work past the bounds of the scope (the caller's,
// else its own; scope->stopped() tells).
std::optional<std::vector<SymExpr>> poly_coefficients(const SymExpr& e, const std::string& gen,
                                                      SymWorkScope* scope = nullptr);
// The coefficient list of the product of two polynomials (both non-empty).
std::vector<SymExpr> coefficient_product(const std::vector<SymExpr>& a, const std::vector<SymExpr>& b);

// How an expression reads as a polynomial in a generator; TooLarge when the
// reading stopped at the bounds of the work (poly_coefficients).
enum class PolyRead : uint8_t { Exact, NotRational, NotPolynomial, TooLarge };
struct PolyFromExpr {
  PolyRead read = PolyRead::NotPolynomial;
  Poly poly;                          // Exact: the polynomial
  std::vector<SymExpr> coefficients;  // NotRational: poly_coefficients
};
PolyFromExpr poly_from_expr(const SymExpr& e, std::shared_ptr<const std::string> gen,
                            SymWorkScope* scope = nullptr);
// An operand of Poly arithmetic as a Poly: a Poly itself (with its own
// generator), or a number or Expr that is a polynomial in gen with exact
// coefficients; nothing otherwise (scope->stopped() tells a reading that
// stopped at the bounds of the work).
std::optional<Poly> as_poly(const ScriptValue& v, const std::shared_ptr<const std::string>& gen,
                            SymWorkScope* scope = nullptr);

// Exact coefficient arithmetic; results take the first operand's generator.
Poly poly_add(const Poly& a, const Poly& b);
Poly poly_neg(const Poly& p);
Poly poly_mul(const Poly& a, const Poly& b);
// The steps poly_mul(a, b) counts.
uint64_t poly_mul_steps(const Poly& a, const Poly& b);
// a**n by n products, the running one first; nothing once the next would take
// the work past the bounds of the scope (the caller's, else its own).
std::optional<Poly> poly_pow(const Poly& a, uint32_t n, SymWorkScope* scope = nullptr);
Poly poly_diff(const Poly& a);
// Divided by the leading coefficient; the zero polynomial as it is.
Poly poly_monic(const Poly& a);
// Whether a**n keeps a degree of at most kMaxPolyDegree and coefficients
// within the size of the runtime's exact powers (kMaxExactPowerBits).
bool poly_pow_fits(const Poly& a, uint64_t n);

struct ExprObj final : PayloadOf<Tag::Expr> {
  SymExpr e;
  explicit ExprObj(SymExpr x) : e(std::move(x)) {}
};
struct PolyObj final : PayloadOf<Tag::Poly> {
  Poly p;
  explicit PolyObj(Poly x) : p(std::move(x)) {}
};
inline const SymExpr& expr_of(const ScriptValue& v) { return v.payload<ExprObj>().e; }
inline const Poly& poly_of(const ScriptValue& v) { return v.payload<PolyObj>().p; }

// sym_value / poly_value: new Expr / Poly values.
ScriptValue sym_value(SymExpr e);
ScriptValue poly_value(Poly p);

// [SECTION] Symbolic operators (sym_ops.cpp)

// Numbers and Exprs as symbolic expressions (a float exactly); nothing for
// the rest. (Defined with the numeric conversions, convert.cpp.)
std::optional<SymExpr> value_to_sym(const ScriptValue& v);
// A Poly through poly_to_expr, numbers and Exprs through value_to_sym; any
// other value fails with Type "cannot use {} as an expression" naming its
// type, a Poly with irrational coefficients with poly_refusal("as_expr").
Result<SymExpr> to_sym_expr(const ScriptValue& v);
// a op b for op Add, Sub, Mul, TrueDiv or Pow when a or b is an Expr or a
// Poly (nothing otherwise, and for Or).
//  - With a Poly: +, - and * of two polynomials in one generator give a Poly
//    (2 - Poly(x, x) is Poly(-x + 2, x)), and so does a Poly ** a whole n
//    up to a degree of kMaxPolyDegree; everything else, two generators
//    among them, gives an Expr. An operand that is no number, Expr or Poly
//    fails as to_sym_expr does; a Poly with irrational coefficients is
//    refused (poly_refusal with the operator's method name, "__add__").
//  - Otherwise a canonical Expr; an operand that is no number or Expr fails
//    with Type "unsupported operand for {}" naming the operator.
// An exact division by zero gives complex infinity (nan for 0/0). The work
// is charged to the thread's budget ("work limit"); a Poly product or power,
// or an expression read as a Poly operand, past kMaxSymbolicWork steps is
// refused with Unsupported "the polynomial is too large".
std::optional<ScriptResult> sym_binary_op(const ScriptValue& a, const ScriptValue& b, ArithOp op);

// [SECTION] Methods of expressions and polynomials (sym_methods.cpp)

// receiver.name(*args) for an Expr or Poly receiver; call_method (methods.h)
// routes both kinds here. Unknown names: Unsupported "expression method .{}"
// / "polynomial method .{}"; on a Poly with irrational coefficients every
// name but "degree" fails with "method .{} of a polynomial with irrational
// coefficients". expand past kMaxSymbolicWork steps: Unsupported "the
// expansion is too large". The work is charged to the thread's budget
// ("work limit").
ScriptResult call_sym_method(const ScriptValue& receiver, std::string_view name, ArgSpan args);

// [SECTION] Expressions as functions (sym_function.cpp)

// Variable names in the caller's order, shared texts.
using VariableNames = std::vector<std::shared_ptr<const std::string>>;

// A function value that evaluates e with its i-th argument as the i-th
// variable. It keeps the thread's working precision of the moment: called
// above 53 bits it converts its arguments to BigFloats (Type "a number is
// required" for one that is not a number) and evaluates with
// sym_eval_bigfloat, numeric literals rounded to the kept precision, giving
// an mpf; otherwise it converts them with to_float (errors unchanged) and
// evaluates in doubles, giving a float. Every argument is converted, surplus
// ones too. Failures of the evaluation are Value errors: "the expression is
// not real there", or "the expression is not defined there ({})" with
// ZeroDivisionError (a pole), OverflowError or ValueError (a variable without
// an argument).
// Made only when every symbol of e is a variable (else Value "unexpected
// variable {}" with the first missing name) and e holds no zoo or nan (Value
// "cannot evaluate ComplexInfinity" / "cannot evaluate NaN"). The function is
// recorded in this thread's registry of expression functions, pruned of
// functions that no longer live, unless kMaxExprFunctions live ones are
// recorded already: it then works but lookup_expr_function does not know it.
// Example: expr_as_function(x*y, [y, x]) called with (2, 3) gives 6.0.
ScriptResult expr_as_function(const SymExpr& e, const VariableNames& names);
inline constexpr size_t kMaxExprFunctions = 4096;

// The expression and variables of a function value made by expr_as_function
// (by identity of its payload), while it lives and is recorded; nothing for
// any other value.
struct ExprFunctionEntry {
  SymExpr expr;
  VariableNames names;
};
std::optional<ExprFunctionEntry> lookup_expr_function(const ScriptValue& f);

// [SECTION] Taylor series and derivatives at a point (sym_taylor.cpp,
//           sym_partial.cpp)
//
// Derivatives in doubles without a step size: every symbol s runs along the
// line v_s + d_s*t and the expression is evaluated on power series in t
// truncated after t**R. Coefficient k is the k-th derivative along the
// direction divided by k!. No coefficient is checked for being finite.

// c_0 .. c_R.
using Series = std::vector<double>;
// A symbol's (value, direction), or nothing when the symbol is not known.
using SeriesLookup = std::function<std::optional<std::pair<double, double>>(const std::string&)>;

// The series of order R of e. Failures: Undefined (a zero where a
// reciprocal, a real power or a logarithm needs a non-zero constant term),
// Overflow (an integer exponent of 2**32 or more), Unbound (a symbol the
// lookup does not know, zoo, nan, Abs at zero), NotReal (a negative base
// under a fractional or symbolic exponent, a logarithm of a negative number,
// asin or acos at |x| >= 1).
// Example: exp(x) at x = (0, 1), R = 3 gives [1, 1, 0.5, 0.16666666666666666].
Result<Series, EvalFailure> taylor_series(const SymExpr& e, const SeriesLookup& lookup, size_t order);

// The n-th derivative of e at `values` along `directions` (the i-th of each
// for the i-th variable): c_n * n!. Failures as script errors: Undefined is
// ZeroDivision (no text), NotReal Value "the expression is not real there",
// Overflow and Unbound Value "the expression is not defined there ({})" with
// OverflowError or ValueError.
Result<double> directional_derivative(const SymExpr& e, const VariableNames& names, std::span<const double> values,
                                      std::span<const double> directions, size_t n);

// The partial derivative of e at `point` with orders[i] for the i-th variable
// (all zero: the value), in doubles, failures worded as by
// directional_derivative. One variable of non-zero order is a directional
// derivative; a mixed derivative is the least-squares fit of the directional
// derivatives of total order U along the directions with components -2..2
// (the first positive): 2*5**(k-1) series for k variables. Where those
// directions cannot tell the partial derivatives apart (two variables from a
// total order of 7 on, three from 7), Value "cannot compute a mixed partial
// derivative of total order {} in {} variables".
// Example: x**3*y with orders (2, 1) at (1, 1) gives 6 (within rounding).
Result<double> eval_sym_at(const SymExpr& e, const VariableNames& names, std::span<const double> point,
                           std::span<const uint64_t> orders);

// The lists of k non-negative integers with sum U, the first component
// rising from 0 to U, each followed by the compositions of the rest:
// compositions(2, 2) is (0, 2), (1, 1), (2, 0).
std::vector<std::vector<uint64_t>> compositions(size_t k, uint64_t U);

}  // namespace jx
