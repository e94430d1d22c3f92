// The symbolic module by name and the methods of expressions and
// polynomials: the function table, N, S, diff, Poly, sign, prod, the methods
// through call_method, and every error text of the module.
#include <cmath>

#include "jx/convert.h"
#include "jx/methods.h"
#include "jx/text.h"
#include "sym_test_util.h"

namespace jx {
namespace {

using namespace sym_test;

// Checks the symbolic module from outside, through two entry points: call_sym_function for module
// functions looked up by name, and call_method for methods on expression and Poly values. The
// helpers call and method turn each outcome into one comparable string. On success that string is
// the value's repr; on failure it is the error kind in angle brackets followed by the message, so
// each row pins both. E_ reads math text into an expression value and S_ makes a plain string used
// as a variable name. P_ builds a Poly through the module's own Poly and unwraps it with value(),
// so it is only given inputs that Poly accepts.
ScriptValue E_(const char* t) { return sym_value(read(t)); }
ScriptValue I(int64_t n) { return ScriptValue::from_int(n); }

// repr of the result, or "<Kind> message".
std::string call(std::string_view name, ValueVec args) {
  auto r = call_sym_function(name, args);
  // The kind is printed through error_kind_name, so a row fails when a message stays the same but
  // its kind changes, for example Type against Unsupported.
  if (!r) return "<" + std::string(error_kind_name(r.error().kind)) + "> " + r.error().message;
  return value_repr(*r);
}

// Each row names a function, its arguments and the expected text. The rows cover exact folding:
// sqrt(9/8) gives 3/(2*sqrt(2)) and sqrt(x**2) gives Abs(x). They also cover N giving nan or
// complex nan for values with free symbols or undefined parts, S reading text, sign, and prod over
// lists. A name the module does not have, including the case-changed Sqrt, is reported as
// sympy.<name>.
TEST(sym_module_test, functions_by_name) {
  struct Case {
    const char* name;
    ValueVec args;
    const char* out;
  };
  // Plain values are converted before use: the float 0.5 reaches exp as the exact 1/2 and the bool
  // False acts as 0 in tanh. The float HUGE_VAL is refused with a Type error naming float.
  const Case cases[] = {
      {"sqrt", {fraction_value(Rational::from_ints(9, 8))}, "3/(2*sqrt(2))"},
      {"sqrt", {E_("x**2")}, "Abs(x)"},
      {"sin", {E_("pi/6")}, "1/2"},
      {"cos", {E_("1 - x")}, "cos(x - 1)"},
      {"Abs", {I(-3)}, "3"},
      {"Abs", {E_("-2*x")}, "Abs(2*x)"},
      {"log", {I(1)}, "0"},
      {"exp", {ScriptValue::from_float(0.5)}, "exp(1/2)"},
      {"tanh", {ScriptValue::from_bool(false)}, "0"},
      {"N", {E_("2*pi")}, "6.283185307179586"},
      {"N", {I(3)}, "3.0"},
      {"N", {fraction_value(Rational::from_ints(1, 3))}, "0.3333333333333333"},
      {"N", {E_("x")}, "nan"},
      {"N", {sym_value(zoo())}, "nan"},
      {"N", {E_("log(-2)")}, "(nan+nanj)"},
      {"N", {E_("sqrt(-2)")}, "(nan+nanj)"},
      {"N", {E_("1/x")}, "nan"},
      {"S", {new_str("2*x + 3*x")}, "5*x"},
      {"S", {I(3)}, "3"},
      {"S", {new_str("sin x")}, "<Value> cannot read the expression 'sin x'"},
      {"sign", {fraction_value(Rational::from_ints(-3, 4))}, "-1"},
      {"sign", {E_("pi")}, "1"},
      {"sign", {E_("pi - 4")}, "-1"},
      {"sign", {I(0)}, "0"},
      {"sign", {E_("x")}, "<Unsupported> sign"},
      {"sign", {new_str("a")}, "<Type> sign() of this value"},
      {"prod", {new_list({})}, "1"},
      {"prod", {new_list({I(2), I(3)})}, "6"},
      {"prod", {new_list({I(2), E_("x"), E_("x")})}, "2*x**2"},
      {"prod", {I(3)}, "<Type> object is not iterable"},
      {"prod", {new_list({I(2), new_str("a")})}, "<Type> unsupported operand for *"},
      {"foo", {I(1)}, "<Unsupported> sympy.foo"},
      {"Sqrt", {I(1)}, "<Unsupported> sympy.Sqrt"},
      {"sqrt", {}, "<Type> sympy.sqrt() missing an argument"},
      {"N", {}, "<Type> sympy.N() missing an argument"},
      {"sin", {new_str("x")}, "<Type> cannot use str as an expression"},
      {"sin", {ScriptValue::from_float(HUGE_VAL)}, "<Type> cannot use float as an expression"},
  };
  for (const auto& c : cases) {
    // Rows have no id of their own and several share a function name, so the trace adds the
    // expected text to identify a failure.
    SCOPED_TRACE(std::string(c.name) + " " + c.out);
    EXPECT_EQ(call(c.name, c.args), c.out);
  }
  // S of a Poly is the same value.
  Poly p;
  // Fields are filled by hand: gen is a shared name and coeffs runs from the constant term up, so
  // {1, 2} stands for 1 + 2*x.
  p.gen = std::make_shared<const std::string>("x");
  p.coeffs = {Rational::from_int(1), Rational::from_int(2)};
  const ScriptValue pv = poly_value(p);
  // same_payload is checked rather than the repr, so S must hand back the Poly's own payload and
  // not only something that prints alike.
  EXPECT_TRUE(call_sym_function("S", ValueVec{pv})->same_payload(pv));
}

// 2**70 does not fit in 64 bits; as a diff order it is refused with the same Type error as a bool.
ScriptValue test_big() { return int_from_bigint(mpz_class(1) << 70); }
ScriptValue S_(const char* t) { return new_str(t); }
// Going through Poly, rather than filling fields, gives the form that keeps a coefficient such as
// y of x*y in x as an expression.
ScriptValue P_(const char* t, const char* g) { return call_sym_function("Poly", ValueVec{E_(t), S_(g)}).value(); }

// An expression is followed by variables, each optionally followed by an order. An order of 0 or
// -1 returns the input unchanged, and a nan order does too. The float 2.9 acts as 2, so x**3 gives
// 6*x, and 1e300 reduces x**3 to 0. Orders above 100 are refused. A bool or a big integer where an
// order may stand is reported as not a variable.
TEST(sym_module_test, derivatives) {
  struct Case {
    ValueVec args;
    const char* out;
  };
  // Variables apply in turn: for x**2*y**2, x then y gives 2*x*2*y = 4*x*y, and order 2 in each
  // gives 2*2 = 4.
  const Case cases[] = {
      {{E_("x**3"), S_("x")}, "3*x**2"},
      {{E_("x**3"), E_("x"), I(2)}, "6*x"},
      {{E_("x**3"), S_("x"), I(0)}, "x**3"},
      {{E_("x**3"), S_("x"), I(-1)}, "x**3"},
      {{E_("x**3"), S_("x"), ScriptValue::from_float(2.9)}, "6*x"},
      {{E_("x**3"), S_("x"), ScriptValue::from_float(NAN)}, "x**3"},
      {{E_("x**3"), S_("x"), ScriptValue::from_float(1e300)}, "0"},
      {{E_("x**2*y**2"), S_("x"), S_("y")}, "4*x*y"},
      {{E_("x**2*y**2"), S_("x"), I(2), S_("y"), I(2)}, "4"},
      {{E_("x**3*sin(x)"), S_("x")}, "x**3*cos(x) + 3*x**2*sin(x)"},
      {{I(5), S_("x")}, "0"},
      {{P_("x**2 + 1", "x"), S_("x")}, "2*x"},  // an Expr, even from a Poly
      {{E_("exp(x)"), S_("x"), I(100)}, "exp(x)"},
      {{E_("exp(x)"), S_("x"), I(101)}, "<Value> diff() orders are limited to 100"},
      {{E_("x**x"), S_("x"), I(40)}, "<Unsupported> the derivative is too complex"},
      {{E_("x**3")}, "<Type> diff() needs a variable"},
      {{E_("x**3"), I(3)}, "<Type> a variable is expected"},
      {{E_("x**3"), E_("2*x")}, "<Type> a variable is expected"},
      {{E_("x**3"), S_("x"), ScriptValue::from_bool(true)}, "<Type> a variable is expected"},
      {{E_("x**3"), S_("x"), test_big()}, "<Type> a variable is expected"},
      {{S_("x"), S_("x")}, "<Type> cannot use str as an expression"},
      {{}, "<Type> sympy.diff() missing an argument"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(call("diff", c.args), c.out);
  }
}

// The generator may be a string or a symbol, and the result prints with domain='QQ'. Terms in
// other symbols become coefficients, so x**2*y in y prints as y*x**2. A Poly passed again is
// relabelled to the new generator when its coefficients are rational. sin(x), or a power of 513,
// gives PolynomialError.
TEST(sym_module_test, polynomials) {
  struct Case {
    ValueVec args;
    const char* out;
  };
  const Case cases[] = {
      {{E_("x**2 + 2*x"), S_("x")}, "Poly(x**2 + 2*x, x, domain='QQ')"},
      {{E_("x**2 + 2*x"), E_("x")}, "Poly(x**2 + 2*x, x, domain='QQ')"},
      {{E_("x**2*y"), S_("y")}, "Poly(y*x**2, y, domain='QQ')"},
      {{E_("0"), S_("x")}, "Poly(0, x, domain='QQ')"},
      {{I(3), S_("t")}, "Poly(3, t, domain='QQ')"},
      {{E_("x*y"), S_("x")}, "Poly(x*y, x, domain='QQ')"},
      {{P_("x + 1", "x"), S_("y")}, "Poly(y + 1, y, domain='QQ')"},  // relabelled
      {{P_("x*y", "x"), S_("y")}, "<Unsupported> method .Poly of a polynomial with irrational coefficients"},
      {{E_("sin(x)"), S_("x")}, "<Other> PolynomialError"},
      {{sym_value(sym_pow(read("x"), num(513))), S_("x")}, "<Other> PolynomialError"},
      {{E_("x")}, "<Unsupported> Poly without a generator"},
      {{E_("x"), I(1)}, "<Type> a variable is expected"},
      {{S_("x"), S_("x")}, "<Type> cannot use str as an expression"},
      {{}, "<Type> sympy.Poly() missing an argument"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(call("Poly", c.args), c.out);
  }
  const ScriptValue p = P_("x*y", "x");
  ASSERT_TRUE(p.is_poly());
  // With x*y in x the coefficient y is not rational, so this form stores its coefficients as
  // expressions in exprs, constant term first, and leaves coeffs empty.
  ASSERT_TRUE(poly_of(p).exprs);
  EXPECT_EQ(poly_of(p).exprs->size(), 2u);  // [0, y]
  EXPECT_TRUE(poly_of(p).coeffs.empty());
  // The zero term x**2*0 is gone by the time Poly sees the expression, so the printed result
  // matches Poly(x*y, x).
  EXPECT_EQ(call("Poly", {E_("x*y + x**2*0"), S_("x")}), "Poly(x*y, x, domain='QQ')");
}

// receiver.name(*args) through the runtime's method call.
std::string method(const ScriptValue& receiver, const char* name, ValueVec args) {
  // call_method picks the code by receiver type: diff on an expression returns an expression,
  // while diff on a Poly returns a Poly.
  auto r = call_method(receiver, name, args);
  if (!r) return "<" + std::string(error_kind_name(r.error().kind)) + "> " + r.error().message;
  return value_repr(*r);
}

// has is True as soon as one argument occurs in the expression. A string argument, or no argument
// at all, gives False.
TEST(sym_module_test, expression_methods) {
  const ScriptValue e = E_("x**2 + 1");
  EXPECT_EQ(method(e, "has", {E_("x")}), "True");
  EXPECT_EQ(method(E_("x + 1"), "has", {E_("y")}), "False");
  EXPECT_EQ(method(E_("x + 1"), "has", {S_("x")}), "False");
  EXPECT_EQ(method(E_("x + 1"), "has", {}), "False");
  // Of 7, y and 1, only 1 appears in x + 1, and that is enough for True.
  EXPECT_EQ(method(E_("x + 1"), "has", {I(7), E_("y"), E_("1")}), "True");
  EXPECT_EQ(method(e, "subs", {new_dict({{E_("x"), I(2)}})}), "5");
  EXPECT_EQ(method(E_("x + 1"), "subs", {E_("x"), I(2)}), "3");
  // A string key stands for the variable of that name, as with the dict key 'y' in the next row.
  EXPECT_EQ(method(E_("x + 1"), "subs", {S_("x"), E_("y"), I(9)}), "y + 1");
  EXPECT_EQ(method(E_("x + y"), "subs", {new_dict({{E_("x"), I(1)}, {S_("y"), I(2)}})}), "3");
  // Both pairs apply at once: swapping x and y gives x + y back. One after the other would give
  // 2*x or 2*y.
  EXPECT_EQ(method(E_("x + y"), "subs", {new_dict({{E_("x"), E_("y")}, {E_("y"), E_("x")}})}), "x + y");
  // A lone non-dict argument is refused. So is a key that is not a variable, a value that cannot
  // become an expression, and a Poly whose coefficients stay expressions.
  EXPECT_EQ(method(E_("x + 1"), "subs", {I(5)}), "<Type> subs() arguments");
  EXPECT_EQ(method(E_("x + 1"), "subs", {}), "<Type> .subs() missing an argument");
  EXPECT_EQ(method(E_("x + 1"), "subs", {new_dict({{I(1), I(2)}})}), "<Type> a variable is expected");
  EXPECT_EQ(method(E_("x + 1"), "subs", {new_dict({{E_("x"), S_("a")}})}), "<Type> cannot use str as an expression");
  EXPECT_EQ(method(E_("x + 1"), "subs", {E_("x"), P_("x*y", "x")}),
            "<Unsupported> method .as_expr of a polynomial with irrational coefficients");
  EXPECT_EQ(method(E_("x**2"), "diff", {E_("x")}), "2*x");
  EXPECT_EQ(method(E_("x**3"), "diff", {S_("x"), I(2)}), "6*x");
  EXPECT_EQ(method(E_("x**2"), "diff", {}), "<Type> diff() needs a variable");
  // The requested 30 digits do not change the text: the result prints the same double as N(2*pi).
  EXPECT_EQ(method(E_("2*pi"), "evalf", {I(30)}), "6.283185307179586");
  EXPECT_EQ(method(E_("x"), "evalf", {}), "nan");
  EXPECT_EQ(method(E_("log(-2)"), "evalf", {}), "(nan+nanj)");
  EXPECT_EQ(method(E_("(x + 1)**2"), "expand", {}), "x**2 + 2*x + 1");
  // (x + 1)**65 is returned unexpanded, while the five-term sum to the 64th power below is refused
  // as too large.
  EXPECT_EQ(method(sym_value(sym_pow(read("x + 1"), num(65))), "expand", {}), "(x + 1)**65");
  EXPECT_EQ(method(E_("((x + 1)*(x - 1))"), "expand", {}), "x**2 - 1");
  // expand also reaches into function arguments, so the sin's argument is multiplied out.
  EXPECT_EQ(method(E_("sin((x + 1)**2)"), "expand", {}), "sin(x**2 + 2*x + 1)");
  EXPECT_EQ(method(E_("(x + y + z + t + 1)**64"), "expand", {}), "<Unsupported> the expansion is too large");
  EXPECT_EQ(method(E_("x"), "simplify", {}), "<Unsupported> expression method .simplify");
}

// For p = x**2 + 1, eval keeps the kind of the point. The int 2 gives the exact 5, 1/2 gives 1/4 +
// 1 = 5/4, 1/3 gives 10/9, and True counts as 1, giving 2. The float 2.0 gives 5.0, and pi gives
// the float pi**2 + 1. A symbol point cannot become a float, and a string is not a number. The
// zero Poly has degree -inf, and a constant has degree 0.
TEST(sym_module_test, polynomial_methods) {
  const ScriptValue p = P_("x**2 + 1", "x");
  EXPECT_EQ(method(p, "degree", {}), "2");
  EXPECT_EQ(method(P_("0", "x"), "degree", {}), "-inf");
  EXPECT_EQ(method(P_("5", "x"), "degree", {}), "0");
  EXPECT_EQ(method(p, "eval", {I(2)}), "5");
  // Although it prints as 5, the exact result is an expression value.
  EXPECT_TRUE(call_method(p, "eval", ValueVec{I(2)})->is_expr());
  EXPECT_EQ(method(p, "eval", {ScriptValue::from_float(2.0)}), "5.0");
  EXPECT_EQ(method(p, "eval", {fraction_value(Rational::from_ints(1, 2))}), "5/4");
  EXPECT_EQ(method(p, "eval", {ScriptValue::from_bool(true)}), "2");
  EXPECT_EQ(method(p, "eval", {E_("1/3")}), "10/9");
  EXPECT_EQ(method(p, "eval", {E_("pi")}), "10.869604401089358");
  EXPECT_EQ(method(p, "eval", {E_("x")}), "<Type> Cannot convert expression to float");
  EXPECT_EQ(method(p, "eval", {S_("a")}), "<Type> a number is required");
  EXPECT_EQ(method(p, "eval", {}), "<Type> eval() needs a point");
  EXPECT_EQ(method(P_("0", "x"), "eval", {I(3)}), "0");
  EXPECT_EQ(method(P_("0", "x"), "eval", {ScriptValue::from_float(3)}), "0.0");
  // diff and monic return a Poly: monic divides by the leading coefficient, so 2*x + 4 becomes x +
  // 2.
  EXPECT_EQ(method(p, "diff", {}), "Poly(2*x, x, domain='QQ')");
  EXPECT_EQ(method(P_("2*x + 4", "x"), "monic", {}), "Poly(x + 2, x, domain='QQ')");
  EXPECT_EQ(method(p, "factor", {}), "<Unsupported> polynomial method .factor");
  // Irrational coefficients: degree only.
  const ScriptValue q = P_("x*y", "x");
  // Only degree works for this form. Even factor, unsupported for every Poly, reports the
  // irrational-coefficient error, so that check comes before the method lookup.
  EXPECT_EQ(method(q, "degree", {}), "1");
  for (const char* name : {"monic", "eval", "diff", "factor"}) {
    EXPECT_EQ(method(q, name, {I(1)}),
              "<Unsupported> method ." + std::string(name) + " of a polynomial with irrational coefficients");
  }
}

// The module's error texts, each with its kind.
TEST(sym_module_test, error_texts) {
  const ScriptValue q = P_("x*y", "x");
  // One row per message of the module, so any change to a text or kind shows up here.
  const std::pair<std::string, std::string> cases[] = {
      {call("foo", {I(1)}), "<Unsupported> sympy.foo"},
      {call("sin", {}), "<Type> sympy.sin() missing an argument"},
      {call("diff", {E_("x"), I(1)}), "<Type> a variable is expected"},
      {call("diff", {E_("x")}), "<Type> diff() needs a variable"},
      {call("Poly", {E_("x")}), "<Unsupported> Poly without a generator"},
      {call("Poly", {E_("sin(x)"), S_("x")}), "<Other> PolynomialError"},
      {call("sign", {S_("a")}), "<Type> sign() of this value"},
      {call("sign", {E_("x")}), "<Unsupported> sign"},
      {method(E_("x"), "subs", {}), "<Type> .subs() missing an argument"},
      {method(E_("x"), "subs", {I(3)}), "<Type> subs() arguments"},
      {method(P_("x", "x"), "eval", {}), "<Type> eval() needs a point"},
      {method(E_("x"), "simplify", {}), "<Unsupported> expression method .simplify"},
      {method(P_("x", "x"), "simplify", {}), "<Unsupported> polynomial method .simplify"},
      {method(q, "monic", {}), "<Unsupported> method .monic of a polynomial with irrational coefficients"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace jx
