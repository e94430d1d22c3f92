// The symbolic module by name: the function table, N, S, sign, prod and the
// module's error texts.
#include <cmath>

#include "jx/text.h"
#include "sym_test_util.h"

namespace jx {
namespace {

using namespace sym_test;

ScriptValue E_(const char* t) { return sym_value(read(t)); }
ScriptValue I(int64_t n) { return ScriptValue::from_int(n); }

// repr of the result, or "<Kind> message".
std::string call(std::string_view name, ValueVec args) {
  auto r = call_sym_function(name, args);
  if (!r) return "<" + std::string(error_kind_name(r.error().kind)) + "> " + r.error().message;
  return value_repr(*r);
}

TEST(sym_module_test, functions_by_name) {
  struct Case {
    const char* name;
    ValueVec args;
    const char* out;
  };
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
      {"prod", {new_list({I(2), new_str("a")})}, "<Type> cannot use str as an expression"},
      {"foo", {I(1)}, "<Unsupported> sympy.foo"},
      {"Sqrt", {I(1)}, "<Unsupported> sympy.Sqrt"},
      {"sqrt", {}, "<Type> sympy.sqrt() missing an argument"},
      {"N", {}, "<Type> sympy.N() missing an argument"},
      {"sin", {new_str("x")}, "<Type> cannot use str as an expression"},
      {"sin", {ScriptValue::from_float(HUGE_VAL)}, "<Type> cannot use float as an expression"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.out);
    EXPECT_EQ(call(c.name, c.args), c.out);
  }
  // S of a Poly is the same value.
  Poly p;
  p.gen = std::make_shared<const std::string>("x");
  p.coeffs = {Rational::from_int(1), Rational::from_int(2)};
  const ScriptValue pv = poly_value(p);
  EXPECT_TRUE(call_sym_function("S", ValueVec{pv})->same_payload(pv));
}

}  // namespace
}  // namespace jx
