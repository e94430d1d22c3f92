// Canonical powers (exact rational powers and roots, zoo and nan, powers of
// powers, products, exp and Abs) and canonical function application.

#include "sym_test_util.h"

namespace jx {
namespace {

using namespace sym_test;
using FK = FunctionKind;

// Checks canonical powers and function application by building expressions with the sym_test
// helpers and comparing their printed text. Case pairs a label, an expression and the expected
// text, and check_all runs a list of them with the label as trace. Beyond the tables,
// extract_root, which splits an integer into a q-th power part and a remainder, is compared on
// random inputs with a version that tries every candidate. Other tests cover the bounds past which
// exact powers stay unevaluated, and the sign helpers that decide how odd and even functions fold
// a minus sign.
struct Case {
  const char* what;
  SymExpr e;
  const char* text;
};

void check_all(std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(text(c.e), c.text);
  }
}

TEST(sym_pow_test, special_bases_and_exponents) {
  const SymExpr x = sym("x");
  // 0**x stays unevaluated. 0 to a positive number is 0, to a negative number zoo, and 0**0 is 1.
  // zoo to a symbol is nan, but zoo**-1 is 0.
  check_all({
      {"0**-1", pw(num(0), num(-1)), "zoo"},
      {"0**(1/2)", pw(num(0), num(1, 2)), "0"},
      {"0**(-1/2)", pw(num(0), num(-1, 2)), "zoo"},
      {"0**x stays", pw(num(0), x), "0**x"},
      {"0**0", pw(num(0), num(0)), "1"},
      {"x**0", pw(x, num(0)), "1"},
      {"zoo**0", pw(zoo(), num(0)), "1"},
      {"zoo**2", pw(zoo(), num(2)), "zoo"},
      {"zoo**-1", pw(zoo(), num(-1)), "0"},
      {"zoo**x", pw(zoo(), x), "nan"},
      {"nan**0", pw(nan(), num(0)), "nan"},
      {"x**nan", pw(x, nan()), "nan"},
      {"1**x", pw(num(1), x), "1"},
      {"E**x", pw(E(), x), "exp(x)"},
      {"E**1", pw(E(), num(1)), "E"},
      {"x**1", pw(x, num(1)), "x"},
  });
}

TEST(sym_pow_test, rational_powers_and_roots) {
  // Perfect roots fold to integers; otherwise the largest perfect power is taken out. 12**(1/2) =
  // sqrt(4*3) = 2*sqrt(3), and (9/8)**(1/2) is sqrt(9)/sqrt(8) = 3/(2*sqrt(2)). 2**(-5/3) splits
  // as 2**-2 * 2**(1/3) = 2**(1/3)/4. A negative base with a fractional exponent stays as written.
  check_all({
      {"4**(1/2)", pw(num(4), num(1, 2)), "2"},
      {"8**(1/3)", pw(num(8), num(1, 3)), "2"},
      {"8**(2/3)", pw(num(8), num(2, 3)), "4"},
      {"2**(1/2) stays", pw(num(2), num(1, 2)), "sqrt(2)"},
      {"-8**(1/3) stays", pw(num(-8), num(1, 3)), "(-8)**(1/3)"},
      {"(2/3)**-2", pw(num(2, 3), num(-2)), "9/4"},
      {"12**(1/2)", pw(num(12), num(1, 2)), "2*sqrt(3)"},
      {"2**(-1/2)", pw(num(2), num(-1, 2)), "sqrt(2)/2"},
      {"(1/4)**(1/2)", pw(num(1, 4), num(1, 2)), "1/2"},
      {"(1/2)**(1/2)", pw(num(1, 2), num(1, 2)), "1/sqrt(2)"},
      {"(9/8)**(1/2)", pw(num(9, 8), num(1, 2)), "3/(2*sqrt(2))"},
      {"(2/3)**(1/2)", pw(num(2, 3), num(1, 2)), "sqrt(2)/sqrt(3)"},
      {"2**(3/2)", pw(num(2), num(3, 2)), "2*sqrt(2)"},
      {"2**(-5/3)", pw(num(2), num(-5, 3)), "2**(1/3)/4"},
      {"(-2)**3", pw(num(-2), num(3)), "-8"},
      {"(-1)**(2**62 + 1)", pw(num(-1), big("4611686018427387905")), "-1"},
      {"(1/2)**-3", pw(num(1, 2), num(-3)), "8"},
  });
  // 10**200: every factor 2 and 5 is taken out at once.
  const SymExpr googol_sq = SymExpr::number(Rational(mpz_class("1" + std::string(200, '0'), 10)));
  // sqrt(10**200) is 10**100, which prints as 1 followed by 100 zeros.
  EXPECT_EQ(text(sym_sqrt(googol_sq)), "1" + std::string(100, '0'));
  // 72 = 6**2 * 2: r**q times s gives back the input, and s keeps no further square factor.
  const auto [r, s] = extract_root(mpz_class(72), 2);
  EXPECT_EQ(r, 6);
  EXPECT_EQ(s, 2);
  // 100003 is a prime beyond the candidates: its square stays in S.
  const auto [r2, s2] = extract_root(mpz_class(100003) * 100003 * 4, 2);
  EXPECT_EQ(r2, 2);
  EXPECT_EQ(s2, mpz_class(100003) * 100003);
}

// extract_root tries only primes; the plain rule tries every c = 2, 3, 4, ...
// while c*c <= S and c < 100000, dividing by c**q while it divides.
TEST(sym_pow_test, extract_root_agrees_with_trying_every_candidate) {
  auto plain = [](mpz_class s, unsigned long q) {
    mpz_class r = 1, cq;
    mpz_class root = sqrt(s);  // c*c <= s is c <= isqrt(s)
    for (unsigned long c = 2; c < 100000 && root >= c; ++c) {
      if (!mpz_divisible_ui_p(s.get_mpz_t(), c)) continue;  // then c**q does not divide either
      mpz_ui_pow_ui(cq.get_mpz_t(), c, q);
      // Every copy of c**q is divided out, and root is recomputed after each division so the loop
      // bound follows the shrinking s.
      while (mpz_divisible_p(s.get_mpz_t(), cq.get_mpz_t())) {
        s /= cq;
        r *= c;
        root = sqrt(s);
      }
    }
    return std::make_pair(r, s);
  };
  // A fixed seed gives the same 200 inputs on each run, so a traced failure can be reproduced.
  gmp_randclass rng(gmp_randinit_default);
  rng.seed(20240612);
  for (int i = 0; i < 200; ++i) {
    // Products of small prime powers and a random cofactor.
    mpz_class n = rng.get_z_bits(8 + i % 40) + 1;
    const unsigned long small[] = {2, 3, 5, 7, 99991, 65521};
    for (unsigned long p : small) {
      // get_z_range(3) is 0 one time in three, and then a fourth power of that number is
      // multiplied in, so q from 2 to 4 finds a power to take out.
      if (rng.get_z_range(3) == 0) n *= mpz_class(p) * p * p * p;
    }
    // Exponents 2 to 5 are each compared, with n and q in the trace.
    for (unsigned long q : {2ul, 3ul, 4ul, 5ul}) {
      SCOPED_TRACE(n.get_str() + " q=" + std::to_string(q));
      EXPECT_EQ(extract_root(n, q), plain(n, q));
    }
  }
}

TEST(sym_pow_test, exponents_beyond_the_limits_stay_unevaluated) {
  const mpz_class two63 = mpz_class(1) << 63;
  // 2**63 = 9223372036854775808, one past the largest signed 64-bit value.
  const SymExpr beyond = SymExpr::number(Rational(two63));  // 2**63, outside 64 bits
  // Only zero bases fold here: 0 to a huge positive exponent is 0, and to a huge negative one zoo.
  // (2**65 + 1)/2 is printed as 36893488147419103233/2.
  check_all({
      {"2**(2**63)", pw(num(2), beyond), "2**9223372036854775808"},
      {"0**(2**63)", pw(num(0), beyond), "0"},
      {"0**(-2**63 - 1)", pw(num(0), SymExpr::number(Rational(mpz_class(-two63 - 1)))), "zoo"},
      {"2**(1/2**32): denominator too large",
       pw(num(2), SymExpr::number(Rational(mpz_class(1), mpz_class(1) << 32))), "2**(1/4294967296)"},
      {"2**(1/(2**32 - 1)): still folded (nothing to take out)",
       pw(num(2), SymExpr::number(Rational(mpz_class(1), (mpz_class(1) << 32) - 1))), "2**(1/4294967295)"},
      {"2**(2**64 + 1/2): integer part too large",
       pw(num(2), SymExpr::number(Rational((mpz_class(1) << 65) + 1, mpz_class(2)))),
       "2**(36893488147419103233/2)"},
  });
}

// Regression: an exact power that would be astronomically large (2**(2**62))
// must not be computed; it stays a power (computed, it would never end).
TEST(sym_pow_test, astronomical_exact_powers_are_not_computed) {
  const SymExpr huge = SymExpr::number(Rational(mpz_class(mpz_class(1) << 62)));
  // 2**62 = 4611686018427387904 as an exponent stays a power, and the negative exponent of 3/7 is
  // kept rather than flipping the base.
  EXPECT_EQ(text(pw(num(2), huge)), "2**4611686018427387904");
  EXPECT_EQ(text(pw(num(3, 7), sym_neg(huge))), "(3/7)**(-4611686018427387904)");
  // 2**62 + 1/2 = (2**63 + 1)/2 = 9223372036854775809/2, kept as one rational exponent.
  EXPECT_EQ(text(pw(num(2), add({huge, num(1, 2)}))), "2**(9223372036854775809/2)");
  // The product keeps 2 apart from the huge power instead of merging exponents.
  EXPECT_EQ(text(mul({pw(num(2), huge), num(2)})), "2*2**4611686018427387904");
  // The power is spread over the product's factors, and 2 to the huge exponent stays unevaluated.
  EXPECT_EQ(text(pw(mul({num(2), sym("x")}), huge)), "2**4611686018427387904*x**4611686018427387904");
  // A root with a huge denominator never builds c**q.
  EXPECT_EQ(text(pw(num(1000), SymExpr::number(Rational(mpz_class(1), mpz_class(4000000000u))))),
            "1000**(1/4000000000)");
  // Right at the bound the power is exact; one step beyond it is not.
  const SymExpr at = SymExpr::number(Rational(bigint_from_u64(kMaxExactPowerBits)));
  const SymExpr after = SymExpr::number(Rational(bigint_from_u64(kMaxExactPowerBits + 1)));
  EXPECT_TRUE(pw(num(2), at).is_number());
  EXPECT_EQ(pw(num(2), after).kind(), SymKind::Pow);
}

TEST(sym_pow_test, powers_of_powers_products_exp_and_abs) {
  const SymExpr x = sym("x"), y = sym("y");
  // sqrt(x**2) becomes Abs(x) and sqrt(x**4) becomes x**2, while sqrt(pi**2) and (x**2)**(3/2)
  // stay. An even power of Abs drops the Abs, a power of exp moves into its exponent, and
  // (x/y)**-1 flips to y/x.
  check_all({
      {"sqrt(x**2)", pw(pw(x, num(2)), num(1, 2)), "Abs(x)"},
      {"sqrt(x**4)", pw(pw(x, num(4)), num(1, 2)), "x**2"},
      {"sqrt(pi**2) stays", pw(pw(pi(), num(2)), num(1, 2)), "sqrt(pi**2)"},
      {"sqrt(x)**2", pw(sym_sqrt(x), num(2)), "x"},
      {"(2x)**2", pw(mul({num(2), x}), num(2)), "4*x**2"},
      {"(x/y)**-1", pw(div(x, y), num(-1)), "y/x"},
      {"exp(x)**2", pw(fn(FK::Exp, x), num(2)), "exp(2*x)"},
      {"Abs(x)**2", pw(fn(FK::Abs, x), num(2)), "x**2"},
      {"Abs(x)**-2", pw(fn(FK::Abs, x), num(-2)), "x**(-2)"},
      {"Abs(x)**3 stays", pw(fn(FK::Abs, x), num(3)), "Abs(x)**3"},
      {"(x**y)**2", pw(pw(x, y), num(2)), "x**(2*y)"},
      {"(x**2)**(3/2) stays", pw(pw(x, num(2)), num(3, 2)), "(x**2)**(3/2)"},
      {"2**x", pw(num(2), x), "2**x"},
      {"x**y", pw(x, y), "x**y"},
      {"x**(1/3)", pw(x, num(1, 3)), "x**(1/3)"},
      {"(-1)**(1/2)", pw(num(-1), num(1, 2)), "sqrt(-1)"},
  });
}

TEST(sym_pow_test, trigonometric_values) {
  const SymExpr x = sym("x");
  // at(p, q) builds p/q*pi.
  auto at = [](int64_t p, uint64_t q) { return mul({num(p, q), pi()}); };
  // Odd functions pull a leading minus out and even ones drop it. Exact values come at multiples
  // of pi, reduced modulo 2: 13/3 - 4 = 1/3, so sin(13pi/3) = sin(pi/3). pi/5 stays.
  check_all({
      {"sin(0)", fn(FK::Sin, num(0)), "0"},
      {"cos(0)", fn(FK::Cos, num(0)), "1"},
      {"tan(0)", fn(FK::Tan, num(0)), "0"},
      {"sec(0)", fn(FK::Sec, num(0)), "1"},
      {"csc(0)", fn(FK::Csc, num(0)), "zoo"},
      {"cot(0)", fn(FK::Cot, num(0)), "zoo"},
      {"sin(pi/6)", fn(FK::Sin, at(1, 6)), "1/2"},
      {"sin(5pi/6)", fn(FK::Sin, at(5, 6)), "1/2"},
      {"sin(7pi/6)", fn(FK::Sin, at(7, 6)), "-1/2"},
      {"sin(-pi/4)", fn(FK::Sin, at(-1, 4)), "-sqrt(2)/2"},
      {"cos(pi/3)", fn(FK::Cos, at(1, 3)), "1/2"},
      {"cos(pi)", fn(FK::Cos, pi()), "-1"},
      {"sin(pi/3)", fn(FK::Sin, at(1, 3)), "sqrt(3)/2"},
      {"tan(pi/2)", fn(FK::Tan, at(1, 2)), "zoo"},
      {"tan(pi/4)", fn(FK::Tan, at(1, 4)), "1"},
      {"tan(pi/3)", fn(FK::Tan, at(1, 3)), "sqrt(3)"},
      {"sec(pi/4)", fn(FK::Sec, at(1, 4)), "sqrt(2)"},
      {"cot(pi/6)", fn(FK::Cot, at(1, 6)), "sqrt(3)"},
      {"csc(pi)", fn(FK::Csc, pi()), "zoo"},
      {"sin(13pi/3): reduced modulo 2", fn(FK::Sin, at(13, 3)), "sqrt(3)/2"},
      {"sin(pi/5) stays", fn(FK::Sin, at(1, 5)), "sin(pi/5)"},
      {"sin(-x)", fn(FK::Sin, sym_neg(x)), "-sin(x)"},
      {"cos(-x)", fn(FK::Cos, sym_neg(x)), "cos(x)"},
      {"cos(1 - x)", fn(FK::Cos, sym_sub(num(1), x)), "cos(x - 1)"},
      {"tan(-2x)", fn(FK::Tan, mul({num(-2), x})), "-tan(2*x)"},
      {"cosh(-x)", fn(FK::Cosh, sym_neg(x)), "cosh(x)"},
      {"tanh(-x)", fn(FK::Tanh, sym_neg(x)), "-tanh(x)"},
      {"acos(-x) stays", fn(FK::Acos, sym_neg(x)), "acos(-x)"},
      {"sinh(0)", fn(FK::Sinh, num(0)), "0"},
      {"cosh(0)", fn(FK::Cosh, num(0)), "1"},
  });
}

TEST(sym_pow_test, inverse_exp_log_abs_and_undefined_arguments) {
  const SymExpr x = sym("x");
  // asin(-1/2) pulls the sign out although asin(1/2) itself stays. exp and log cancel in both
  // orders. Abs drops a sign factor and a nested Abs, and Abs(x**2) is x**2 while Abs(x**3) stays.
  check_all({
      {"asin(1)", fn(FK::Asin, num(1)), "pi/2"},
      {"asin(-1)", fn(FK::Asin, num(-1)), "-pi/2"},
      {"asin(1/2) stays", fn(FK::Asin, num(1, 2)), "asin(1/2)"},
      {"asin(-1/2)", fn(FK::Asin, num(-1, 2)), "-asin(1/2)"},
      {"acos(-1)", fn(FK::Acos, num(-1)), "pi"},
      {"acos(0)", fn(FK::Acos, num(0)), "pi/2"},
      {"acos(1)", fn(FK::Acos, num(1)), "0"},
      {"atan(-1)", fn(FK::Atan, num(-1)), "-pi/4"},
      {"exp(log(x))", fn(FK::Exp, fn(FK::Log, x)), "x"},
      {"log(exp(x))", fn(FK::Log, fn(FK::Exp, x)), "x"},
      {"exp(0)", fn(FK::Exp, num(0)), "1"},
      {"exp(1)", fn(FK::Exp, num(1)), "E"},
      {"log(E)", fn(FK::Log, E()), "1"},
      {"log(1)", fn(FK::Log, num(1)), "0"},
      {"log(0)", fn(FK::Log, num(0)), "zoo"},
      {"exp(zoo)", fn(FK::Exp, zoo()), "nan"},
      {"log(zoo)", fn(FK::Log, zoo()), "zoo"},
      {"Abs(zoo)", fn(FK::Abs, zoo()), "zoo"},
      {"sin(zoo)", fn(FK::Sin, zoo()), "nan"},
      {"sin(nan)", fn(FK::Sin, nan()), "nan"},
      {"Abs(-3/2)", fn(FK::Abs, num(-3, 2)), "3/2"},
      {"Abs(-x)", fn(FK::Abs, sym_neg(x)), "Abs(x)"},
      {"Abs(-2x)", fn(FK::Abs, mul({num(-2), x})), "Abs(2*x)"},
      {"Abs(Abs(x))", fn(FK::Abs, fn(FK::Abs, x)), "Abs(x)"},
      {"Abs(x**2)", fn(FK::Abs, pw(x, num(2))), "x**2"},
      {"Abs(x**3) stays", fn(FK::Abs, pw(x, num(3))), "Abs(x**3)"},
  });
}

TEST(sym_pow_test, signs_of_arguments) {
  const SymExpr x = sym("x"), y = sym("y");
  EXPECT_TRUE(looks_negative(num(-2)));
  EXPECT_TRUE(looks_negative(mul({num(-2), x})));
  EXPECT_TRUE(looks_negative(sym_sub(num(1), x)));   // -x + 1: the first non-number term
  EXPECT_FALSE(looks_negative(sym_sub(x, num(1))));  // x - 1
  EXPECT_FALSE(looks_negative(sym_sub(x, y)));
  EXPECT_FALSE(looks_negative(x));
  // The negated form exists only when the argument looks negative; 1 - x gives x - 1 and x - 1
  // gives nothing.
  EXPECT_EQ(text(*negated_argument(sym_sub(num(1), x))), "x - 1");
  EXPECT_FALSE(negated_argument(sym_sub(x, num(1))));
  // Both a and -a look negative: one of them is picked, and the other maps to it.
  const SymExpr a = add({mul({num(-2), x}), mul({num(3), y})});  // -2x + 3y, stored in that order
  const SymExpr b = sym_neg(a);                                  // -3y + 2x
  EXPECT_TRUE(looks_negative(a));
  EXPECT_TRUE(looks_negative(b));
  // Exactly one of a and -a has a negated form, so cos of either ends in the same expression.
  EXPECT_NE(negated_argument(a).has_value(), negated_argument(b).has_value());
  EXPECT_EQ(fn(FK::Cos, a), fn(FK::Cos, b));
  // -5/4 is the multiple of pi, and sin(-5pi/4) = sqrt(2)/2.
  EXPECT_EQ(text(exact_sin_pi(Rational::from_ints(-5, 4)).value()), "sqrt(2)/2");
  // No exact value for 1/5, matching sin(pi/5) staying unevaluated.
  EXPECT_FALSE(exact_sin_pi(Rational::from_ints(1, 5)));
  // pi + sqrt(2) has no symbols, while sin(x) contains x.
  EXPECT_TRUE(is_free_of_symbols(add({pi(), sym_sqrt(num(2))})));
  EXPECT_FALSE(is_free_of_symbols(fn(FK::Sin, x)));
}

}  // namespace
}  // namespace jx
