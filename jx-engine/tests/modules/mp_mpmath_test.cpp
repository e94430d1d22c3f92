// Differential test of the multi-precision module against Python's mpmath
// 1.3.0: the values it produced are committed in data/mp_mpmath.tsv
// (tools/gen/mp_mpmath_table.py). Each section compares within the tolerance
// its algorithm promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "jx/mp_fixed.h"
#include "jx/mpf_ops.h"
#include "jx/num.h"
#include "jx/text.h"
#include "modules/mp_test_util.h"

namespace jx {
namespace {

using namespace mptest;

// One table row: the columns are section, precision, name, args and expected, and line is the
// row's position in the file, used in failure traces.
struct Row {
  std::string section, name, args, expected;
  uint64_t prec = 53;
  int line = 0;
};

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(s);
  while (std::getline(in, cur, sep)) out.push_back(cur);
  if (!s.empty() && s.back() == sep) out.emplace_back();
  return out;
}

// Reads the data table once into rows; n counts every line handed over, comment lines included, so
// Row::line points at the line in the file.
std::vector<Row> load_rows() {
  std::vector<Row> rows;
  int n = 0;
  for_each_line("mp_mpmath.tsv", [&](const std::string& line) {
    ++n;
    if (line[0] == '#') return;
    std::vector<std::string> f;
    for (std::string_view field : split_tabs(line)) f.emplace_back(field);
    // Short lines are padded with empty fields, so a row without args yields an empty args string
    // and args_of passes no arguments.
    if (f.size() < 5) f.resize(5);
    // Columns 0 to 4 are section, precision, name, args and expected; the braces follow Row's
    // member order, which is why f[1] comes after the strings.
    rows.push_back({f[0], f[2], f[3], f[4], std::stoull(f[1]), n});
  });
  return rows;
}

// A function-local static: the file is parsed on first use and shared by every test below.
const std::vector<Row>& rows() {
  static const std::vector<Row> r = load_rows();
  return r;
}

double d(std::string_view text) {
  // The infinities are mapped here; every other text goes through parse_decimal_double, and a
  // failed parse ends in value().
  if (text == "inf") return HUGE_VAL;
  if (text == "-inf") return -HUGE_VAL;
  return parse_decimal_double(text).value();
}

// m:<sign><hex>p<exp> as an exact BigFloat.
BigFloat mpf_expected(std::string_view text) {
  // Drops the "m:" tag.
  text.remove_prefix(2);
  const bool neg = !text.empty() && text[0] == '-';
  if (neg) text.remove_prefix(1);
  const size_t p = text.find('p');
  mpz_class man(std::string(text.substr(0, p)), 16);
  const long e = std::stol(std::string(text.substr(p + 1)));
  // The mantissa's bit length, but at least 64 bits, so the mantissa is stored exactly; e.g.
  // "m:-3p-1" gives mantissa 3, exponent -1, and after the sign -1.5.
  BigFloat r(std::max<uint64_t>(mpz_sizeinbase(man.get_mpz_t(), 2), 64));
  mpfr_set_z_2exp(r.get(), man.get_mpz_t(), e, MPFR_RNDN);
  if (neg) mpfr_neg(r.get(), r.get(), MPFR_RNDN);
  return r;
}

// The functions the generator names (same formulas), built from the
// runtime's operators and the module so that mpf arguments stay mpf.
ScriptValue function_named(const std::string& name) {
  // These four go through mp1 so that the precision of the argument is kept: an mpf argument gives
  // an mpf result.
  if (name == "exp" || name == "sin" || name == "cos" || name == "log") {
    return fn([name](const ScriptValue& x) { return mp1(name, x); });
  }
  if (name == "x2") return fn([](const ScriptValue& x) { return op_mul(x, x); });
  if (name == "x3") {
    return fn([](const ScriptValue& x) -> ScriptResult { return op_mul(JX_TRY(op_mul(x, x)), x); });
  }
  if (name == "x3m") {
    return fn([](const ScriptValue& x) -> ScriptResult {
      return op_sub(JX_TRY(op_mul(JX_TRY(op_mul(x, x)), x)), F(0.5));
    });
  }
  if (name == "x2m2") {
    return fn([](const ScriptValue& x) -> ScriptResult { return op_sub(JX_TRY(op_mul(x, x)), I(2)); });
  }
  if (name == "cubic") {
    return fn([](const ScriptValue& x) -> ScriptResult {
      const ScriptValue x3 = JX_TRY(op_mul(JX_TRY(op_mul(x, x)), x));
      return op_sub(JX_TRY(op_sub(x3, x)), I(1));
    });
  }
  if (name == "expm3") {
    return fn([](const ScriptValue& x) -> ScriptResult { return op_sub(JX_TRY(mp1("exp", x)), I(3)); });
  }
  if (name == "exp_neg") {
    return fn([](const ScriptValue& x) -> ScriptResult { return mp1("exp", JX_TRY(op_neg(x))); });
  }
  if (name == "gauss") {
    return fn([](const ScriptValue& x) -> ScriptResult { return mp1("exp", JX_TRY(op_neg(JX_TRY(op_mul(x, x))))); });
  }
  if (name == "inv_sqrt") {
    return fn([](const ScriptValue& x) -> ScriptResult { return op_truediv(I(1), JX_TRY(mp1("sqrt", x))); });
  }
  if (name == "lorentz") {
    return fn([](const ScriptValue& x) -> ScriptResult {
      return op_truediv(I(1), JX_TRY(op_add(I(1), JX_TRY(op_mul(x, x)))));
    });
  }
  if (name == "xexp_neg") {
    return fn([](const ScriptValue& x) -> ScriptResult { return op_mul(x, JX_TRY(mp1("exp", JX_TRY(op_neg(x))))); });
  }
  // An unknown name records a failure and returns an empty value, so the row fails instead of the
  // run stopping.
  ADD_FAILURE() << "unknown function " << name;
  return ScriptValue();
}

// Turns one tagged argument into a value: d: double, i: integer, s: decimal text, fn: a function
// named above, c: a complex re,im, and L: a list.
ScriptValue arg_value(const std::string& a) {
  const std::string body = a.substr(a.find(':') + 1);
  if (a.rfind("d:", 0) == 0) return F(d(body));
  if (a.rfind("i:", 0) == 0) return I(std::stoll(body));
  // An s: argument becomes an mpf parsed at the working precision above 53 bits and a double
  // otherwise, so args_of must run after the row's precision is set, as for_rows does.
  if (a.rfind("s:", 0) == 0) return working_precision() > 53 ? mpf_new(S(body)).value() : F(d(body));
  if (a.rfind("fn:", 0) == 0) return function_named(body);
  if (a.rfind("c:", 0) == 0) {
    const auto parts = split(body, ',');
    return ScriptValue::from_complex(d(parts[0]), d(parts[1]));
  }
  if (a.rfind("L:", 0) == 0) {
    ValueVec items;
    // Items are d:/i:/c: (a complex has a comma of its own).
    const auto parts = split(body, ',');
    for (size_t i = 0; i < parts.size(); ++i) {
      if (parts[i].rfind("c:", 0) == 0) {
        // A complex item has been split at its own comma and is joined back with the next part:
        // "L:i:1,c:1,2,d:3" splits into i:1 | c:1 | 2 | d:3 and gives three items.
        items.push_back(arg_value(parts[i] + "," + parts[i + 1]));
        ++i;
      } else {
        items.push_back(arg_value(parts[i]));
      }
    }
    return new_list(std::move(items));
  }
  ADD_FAILURE() << "bad argument " << a;
  return ScriptValue();
}

ValueVec args_of(const Row& r) {
  ValueVec v;
  // An empty args column means a call with no arguments.
  if (r.args.empty()) return v;
  for (const auto& a : split(r.args, ';')) v.push_back(arg_value(a));
  return v;
}

// The value as a BigFloat at its own precision (floats exactly).
BigFloat as_big(const ScriptValue& v) { return value_to_bigfloat(v).value(); }

// Compares one result item with its expected text within `max_ulps` at the
// row's precision (a float result counts at 53 bits).
void expect_item(const ScriptValue& got, const std::string& exp, uint64_t prec, double max_ulps) {
  // Expected values are tagged: f: a double, m: an exact mpf in hex, and c: a complex compared
  // part by part.
  SCOPED_TRACE("got " + value_repr(got) + ", expected " + exp);
  if (exp.rfind("f:", 0) == 0) {
    ASSERT_TRUE(got.is_float());
    EXPECT_LE(ulps(got.as_float(), d(exp.substr(2))), max_ulps);
  } else if (exp.rfind("m:", 0) == 0) {
    // An m: value must come back as an mpf above 53 bits and as a double at 53.
    ASSERT_TRUE(prec > 53 ? got.is_mpf() : got.is_float());
    EXPECT_LE(ulps(as_big(got), mpf_expected(exp), prec), max_ulps);
  } else if (exp.rfind("c:", 0) == 0) {
    ASSERT_TRUE(got.is_complex());
    const auto parts = split(exp.substr(2), ',');
    EXPECT_LE(ulps(got.complex_re(), d(parts[0])), max_ulps);
    EXPECT_LE(ulps(got.complex_im(), d(parts[1])), max_ulps);
  } else {
    ADD_FAILURE() << "bad expected value";
  }
}

// Equal values, infinities included, count as 0 before the subtraction could give NaN; the 1e-300
// floor keeps a zero expectation from dividing by zero, so any nonzero result against 0 fails.
double relative_error(double got, double want) {
  if (got == want) return 0;
  return std::fabs(got - want) / std::max(std::fabs(want), 1e-300);
}

// Runs every row of a section through `check`.
template <class Check>
void for_rows(std::string_view section, Check check) {
  // Counts matching rows, so a section name missing from the table fails instead of passing with
  // no checks.
  int seen = 0;
  for (const auto& r : rows()) {
    if (r.section != section) continue;
    ++seen;
    SCOPED_TRACE("line " + std::to_string(r.line) + ": " + r.name + "(" + r.args + ") at " + std::to_string(r.prec));
    PrecisionGuard g;
    // Each row runs at its own precision, set before check, so args_of sees that precision.
    set_precision_bits(r.prec);
    check(r);
  }
  EXPECT_GT(seen, 0) << "no rows for " << section;
}

TEST(mp_mpmath_test, constants_are_correctly_rounded) {
  for_rows("const", [](const Row& r) {
    // Any name other than pi is computed as e.
    const BigFloat got = r.name == "pi" ? mp_pi(r.prec) : mp_e(r.prec);
    // Zero units: both constants must be correctly rounded at every precision in the table.
    EXPECT_EQ(ulps(got, mpf_expected(r.expected), r.prec), 0);
  });
}

// The fast fixed-point paths and MPFR's functions: mpmath rounds correctly,
// so do we within one unit (two for the functions built from two roundings).
TEST(mp_mpmath_test, elementary_functions) {
  for_rows("elem", [](const Row& r) {
    const ValueVec a = args_of(r);
    auto v = call_mpmath_function(r.name, a);
    ASSERT_TRUE(v) << error_of(v).message;
    // sec, csc and cot take two roundings, one for the function and one for the reciprocal, so
    // they are allowed two units.
    const bool composite = r.name == "sec" || r.name == "csc" || r.name == "cot";
    expect_item(*v, r.expected, r.prec, composite ? 2 : 1);
  });
}

TEST(mp_mpmath_test, mpf_arithmetic) {
  for_rows("arith", [](const Row& r) {
    const ValueVec a = args_of(r);
    // The row's name is an operator text; a[0] and a[1] are its two operands.
    auto v = mpf_binary_op(a[0], a[1], *arith_op_from_text(r.name));
    // Checks both that the operation succeeded and that it produced a value before the double
    // dereference below.
    ASSERT_TRUE(v && *v);
    expect_item(**v, r.expected, r.prec, 1);
  });
}

TEST(mp_mpmath_test, quad) {
  for_rows("quad", [](const Row& r) {
    const ValueVec a = args_of(r);
    auto v = mpmath_quad(a[0], a[1]);
    ASSERT_TRUE(v) << error_of(v).message;
    ASSERT_TRUE(v->is_float());
    // substr(2) drops the f: tag; the integral must agree to a relative 1e-15.
    EXPECT_LE(relative_error(v->as_float(), d(r.expected.substr(2))), 1e-15) << value_repr(*v);
  });
}

TEST(mp_mpmath_test, findroot_bisect) {
  for_rows("findroot", [](const Row& r) {
    const ValueVec a = args_of(r);
    auto v = mpmath_findroot(a[0], a[1]);
    ASSERT_TRUE(v) << error_of(v).message;
    // Compared at 53 bits whatever the row's precision, within two units.
    expect_item(*v, r.expected, 53, 2);
  });
}

TEST(mp_mpmath_test, polyroots) {
  for_rows("polyroots", [](const Row& r) {
    const ValueVec a = args_of(r);
    auto v = mpmath_polyroots(a[0]);
    // Rows tagged e: expect mpmath's failure to converge rather than roots.
    if (r.expected.rfind("e:", 0) == 0) {
      EXPECT_EQ(error_of(v), other_error("NoConvergence"));
      return;
    }
    ASSERT_TRUE(v) << error_of(v).message;
    // The expected roots are separated by '|'.
    const auto want = split(r.expected.substr(2), '|');
    const ValueVec& got = seq_of(*v);
    ASSERT_EQ(got.size(), want.size()) << value_repr(*v);
    for (size_t i = 0; i < got.size(); ++i) {
      // Which slot ends on which root of a conjugate pair depends on the
      // arithmetic: mpmath iterates at 63 bits where the double path has 53,
      // so there the two members of a pair may come in either order.
      size_t j = i;
      // The sign of the imaginary part differs from the expected root (a ",-" marks a negative
      // imaginary part); real roots come first and conjugates are adjacent. With one real root,
      // slots 1 and 2 form a pair: start is 1 for both, so i = 1 compares with want[2] and i = 2
      // with want[1].
      if (r.prec == 53 && got[i].is_complex() && (got[i].complex_im() < 0) != (want[i].find(",-") != std::string::npos)) {
        const size_t reals = static_cast<size_t>(std::count_if(got.begin(), got.end(), [](const ScriptValue& x) { return !x.is_complex(); }));
        const size_t start = reals + (i - reals) / 2 * 2;
        j = i == start ? i + 1 : start;
      }
      // Four units for each root, real or complex part.
      expect_item(got[i], want[j], r.prec, 4);
    }
  });
}

// Ridders' estimate in double precision is good to about 1e-12; the central
// difference above it to about 2^-100 relative at 113 bits.
TEST(mp_mpmath_test, diff) {
  for_rows("diff", [](const Row& r) {
    const ValueVec a = args_of(r);
    auto v = mpmath_diff(a);
    ASSERT_TRUE(v) << error_of(v).message;
    const BigFloat want = mpf_expected(r.expected);
    if (r.prec == 53) {
      ASSERT_TRUE(v->is_float());
      // At 53 bits the tolerance is 1e-11 times the magnitude of the result, but never less than
      // 1e-11 absolute.
      EXPECT_NEAR(v->as_float(), bigfloat_to_f64(want), 1e-11 * std::max(1.0, std::fabs(bigfloat_to_f64(want))));
    } else {
      ASSERT_TRUE(v->is_mpf());
      // Above 53 bits the result must be an mpf within one unit at the row's precision.
      EXPECT_LE(ulps(mpf_of(*v), want, r.prec), 1);
    }
  });
}

TEST(mp_mpmath_test, zeta) {
  for_rows("zeta", [](const Row& r) {
    auto v = mpmath_zeta(args_of(r));
    ASSERT_TRUE(v) << error_of(v).message;
    // Compared at 53 bits at any row precision, matching the double result the module gives for
    // zeta.
    expect_item(*v, r.expected, 53, 2);
  });
}

TEST(mp_mpmath_test, e1) {
  for_rows("e1", [](const Row& r) {
    auto v = mpmath_e1(args_of(r));
    // Rows above 300 bits expect e1's refusal instead of a value.
    if (r.prec > 300) {
      EXPECT_EQ(error_of(v), unsupported_error("mpmath.e1 above 300 bits"));
      return;
    }
    ASSERT_TRUE(v) << error_of(v).message;
    expect_item(*v, r.expected, r.prec, 2);
  });
}

TEST(mp_mpmath_test, gammainc) {
  for_rows("gammainc", [](const Row& r) {
    auto v = mpmath_gammainc(args_of(r));
    ASSERT_TRUE(v) << error_of(v).message;
    ASSERT_TRUE(v->is_float());
    const double want = d(r.expected.substr(2));
    // A zero expectation must be matched exactly, since relative_error divides by the 1e-300 floor
    // there.
    EXPECT_LE(relative_error(v->as_float(), want), want == 0 ? 0 : 1e-13) << value_repr(*v);
  });
}

TEST(mp_mpmath_test, besselj) {
  for_rows("besselj", [](const Row& r) {
    auto v = call_mpmath_function("besselj", args_of(r));
    ASSERT_TRUE(v) << error_of(v).message;
    const double want = d(r.expected.substr(2));
    // An absolute 1e-15 plus a relative 1e-13, so results near zero are judged absolutely.
    EXPECT_NEAR(v->as_float(), want, 1e-15 + 1e-13 * std::fabs(want));
  });
}

// Exact rationals rounded once: bit for bit.
TEST(mp_mpmath_test, orthogonal_polynomials) {
  for_rows("orth", [](const Row& r) {
    auto v = call_mpmath_function(r.name, args_of(r));
    ASSERT_TRUE(v) << error_of(v).message;
    // Zero units: each result must match mpmath bit for bit at 53 bits.
    expect_item(*v, r.expected, 53, 0);
  });
}

}  // namespace
}  // namespace jx
