// The cmath module: edge cases by name, and CPython's results on finite
// arguments bit for bit (tools/gen/math_cpython_table.py).
#include <gtest/gtest.h>

#include <limits>

#include "jx/math_module.h"
#include "jx/text.h"
#include "modules/math_cpython_rows.h"
#include "test_support.h"

namespace jx {
namespace {

// The infinite and NaN parts make arguments that reach the "of an infinite or nan argument"
// refusals, as well as the polar, phase and isnan cases, which accept them.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using test::C;
using test::outcome;

// One call: the function name given to call_cmath_function, its single argument, and the text that
// test::outcome must produce for the result or the error.
struct Case {
  const char* name;
  ScriptValue arg;
  const char* expected;
};

TEST(cmath_module_test, edge_cases) {
  // The expected messages name the function that is reached, not the one called: sin and cos
  // report sinh and cosh, and log10 reports log. The acos pair shows that the sign of a zero
  // imaginary part picks the side of the branch cut. A string argument gives a Type error even for
  // an unknown name, while a complex one gives Unsupported.
  const Case cases[] = {
      {"sqrt", ScriptValue::from_int(-4), "2j"},
      {"sqrt", C(0.0, -0.0), "-0j"},
      {"sqrt", C(-0.0, 0.0), "0j"},
      {"sqrt", C(5e-324, 5e-324), "(2.4421097261308304e-162+1.0115549693666347e-162j)"},
      {"log", ScriptValue::from_int(0), "Value: math domain error"},
      {"log", C(-0.0, -0.0), "Value: math domain error"},
      {"log", C(-1, 0), "3.141592653589793j"},
      {"log10", C(100, 0), "(2+0j)"},
      {"log10", C(0, 0), "Value: math domain error"},
      {"exp", C(kInf, 0), "Unsupported: cmath.exp of an infinite or nan argument"},
      {"exp", C(710, 0), "Overflow"},
      {"exp", C(709, 1e-300), "(8.218407461554972e+307+82184074.61554973j)"},
      {"sin", C(0, kInf), "Unsupported: cmath.sinh of an infinite or nan argument"},
      {"cos", C(kNaN, 0), "Unsupported: cmath.cosh of an infinite or nan argument"},
      {"tan", C(kNaN, 0), "Unsupported: cmath.tanh of an infinite or nan argument"},
      {"asin", C(kNaN, 0), "Unsupported: cmath.asinh of an infinite or nan argument"},
      {"atan", C(kNaN, 0), "Unsupported: cmath.atanh of an infinite or nan argument"},
      {"log10", C(kInf, 0), "Unsupported: cmath.log of an infinite or nan argument"},
      {"sin", C(0, 720), "Overflow"},
      {"cosh", C(711, 0), "Overflow"},
      {"tanh", C(720, 1), "(1+0j)"},
      {"atanh", C(1, 0), "Value: math domain error"},
      {"atanh", C(-1, -0.0), "Value: math domain error"},
      {"atan", C(0, 1), "Value: math domain error"},
      {"atanh", C(1, 1e-200), "(230.60508288968455+0.7853981633974483j)"},
      {"acos", C(2, 0), "-1.3169578969248166j"},
      {"acos", C(2, -0.0), "1.3169578969248166j"},
      {"isinf", C(1, 0), "Unsupported: cmath.isinf"},
      {"nosuch", C(1, 0), "Unsupported: cmath.nosuch"},
      {"sqrt", new_str("a"), "Type: unsupported operand for sqrt"},
      {"nosuch", new_str("a"), "Type: unsupported operand for nosuch"},
      {"polar", ScriptValue::from_int(-1), "(1.0, 3.141592653589793)"},
      {"polar", C(kInf, kNaN), "(inf, nan)"},
      {"polar", C(kNaN, 1), "(nan, nan)"},
      {"polar", C(1.7976931348623157e308, 1.7976931348623157e308), "Overflow"},
      {"polar", C(1e308, 1e308), "(1.4142135623730951e+308, 0.7853981633974483)"},
      {"polar", C(-1.1563886773936112, -1.9072157675277568), "(2.230405065702335, -2.1158520836657044)"},  // libm's hypot is 1 ulp low
      {"phase", C(1e300, -1e-300), "-0.0"},  // CPython's cmath raises OverflowError on this underflow
      {"phase", C(-1, -0.0), "-3.141592653589793"},
      {"phase", C(kNaN, 0), "nan"},
      {"isnan", C(1, kNaN), "True"},
      {"isfinite", C(1, kInf), "False"},
      {"isfinite", ScriptValue::from_float(1), "True"},
  };
  for (const auto& c : cases) {
    // The loop keeps going after a failing EXPECT, so each failure is labelled with the call as
    // written, such as sqrt(...) with value_repr of the argument.
    SCOPED_TRACE(std::string(c.name) + "(" + value_repr(c.arg) + ")");
    EXPECT_EQ(outcome(call_cmath_function(c.name, c.arg)), c.expected);
  }
}

TEST(cmath_module_test, agrees_with_cpython) {
  // Each "cmath" row holds its arguments in the f:, i: or c: notation that arg_value decodes.
  // result_text writes the result as raw bit patterns, so the comparison is exact to the last bit
  // and keeps the signs of zeros.
  const auto rows = math_rows::load("cmath");
  // If the table failed to load or was cut short, the loop would run over nothing and failures
  // would stay 0; this floor stops that from passing.
  ASSERT_GT(rows.size(), 2000u);
  size_t failures = 0;
  for (const auto& r : rows) {
    const std::string text = math_rows::result_text(call_cmath_function(r.name, math_rows::arg_value(r.args)));
    // Only the first 20 mismatches are printed. Every mismatch is still counted, so the check
    // below reports the full number.
    if (text != r.expected && ++failures <= 20) {
      ADD_FAILURE() << r.name << "(" << r.args << "): got " << text << ", CPython " << r.expected;
    }
  }
  EXPECT_EQ(failures, 0u);
}

}  // namespace
}  // namespace jx
