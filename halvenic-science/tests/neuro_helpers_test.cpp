// The neuron models' shared routines: x / (1 - e^-x) with its 0/0 limit,
// the Hodgkin-Huxley rates (limits at -55 and -40 mV), the steady-state
// current _hh_iv with its argument binding, the right-hand side of the four
// equations, and the stability test: Jacobian, characteristic polynomial and
// the Routh-Hurwitz conditions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hvnc/helpers.h"
#include "procedures/neuro/neuro.h"
#include "test_support.h"

namespace {

using hvnc::Num;
using hvnc_test::f;
using hvnc_test::i;
using hvnc_test::result_text;
using jx::ScriptResult;
using jx::ScriptValue;

// A result as the answer shows it: every float rounded to 12 digits.
std::string shown(const ScriptResult& r) {
  if (!r) return result_text(r);
  return result_text(hvnc::clean_output(*r));
}

TEST(neuro_helpers_test, x_over_one_minus_exp) {
  struct Case {
    ScriptValue x;
    const char* want;
  };
  const Case cases[] = {
      {i(0), "1.0"},  {f(0.0), "1.0"},  {f(-0.0), "1.0"},  // the limit, exactly
      {f(1e-10), "1.00000000005"}, {f(-1e-10), "0.99999999995"}, {f(1.0), "1.58197670687"},
      {f(-9.5), "0.000711145614484"}, {f(15.5), "15.5000028759"},
      {f(-800.0), "Overflow: "},  // expm1(800) overflows
      {hvnc_test::s("x"), "Type: unsupported operand for unary -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(jx::value_repr(c.x));
    EXPECT_EQ(shown(hvnc::x_over_one_minus_exp(c.x)), c.want);
  }
  // The 0/0 point gives exactly 1.0, not a value rounded to it.
  EXPECT_EQ(hvnc::x_over_one_minus_exp(i(0))->as_float(), 1.0);
}

TEST(neuro_helpers_test, hh_rates) {
  struct Case {
    double V;
    const char* want;  // ((alpha_m, beta_m), (alpha_h, beta_h), (alpha_n, beta_n))
  };
  const Case cases[] = {
      {-65.0, "[[0.223563724585, 4.0], [0.07, 0.0474258731776], [0.0581976706869, 0.125]]"},
      {0.0, "[[4.07462944146, 0.108087223805], [0.00271419454822, 0.970687769249], "
            "[0.552256947921, 0.0554684137601]]"},
      // The ends of the bodies' range.
      {-150.0, "[[0.000183721777159, 449.671170462], [4.90737886427, 1.01299909809e-05], "
               "[7.11145614484e-05, 0.361699493021]]"},
      {100.0, "[[14.0000116414, 0.000417856575327], [1.82880990111e-05, 0.999998629043], "
              "[1.55000028759, 0.0158919666165]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.V);
    EXPECT_EQ(shown(hvnc::hh_rates(f(c.V))), c.want);
  }
  // The removable singularities take their limits exactly; the pairs come
  // as m, h, n although n is computed first.
  const hvnc::GateRates at55 = *hvnc::gate_rates(f(-55.0));
  EXPECT_EQ(at55.an.as_float(), 0.1);
  const hvnc::GateRates at40 = *hvnc::gate_rates(f(-40.0));
  EXPECT_EQ(at40.am.as_float(), 1.0);
  // An int potential still gives floats; a NaN gives NaN rates, no error.
  EXPECT_TRUE(hvnc::hh_rates(i(-65))->is_tuple());
  EXPECT_TRUE(std::isnan(hvnc::gate_rates(f(NAN))->bm.as_float()));
}

// The squid-axon parameters in the rate functions' units.
jx::ValueVec squid(double v) { return {f(v), f(120), f(36), f(0.3), f(50), f(-77), f(-54.387)}; }

TEST(neuro_helpers_test, hh_iv) {
  struct Case {
    double v;
    const char* want;
  };
  const Case cases[] = {
      {-65.0, "-0.0042237091825"}, {-120.0, "-19.6839003667"}, {60.0, "4541.4828425"},
      {0.0, "1891.14014168"},      {-40.0, "218.401449113"},  // alpha_m at its limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    const jx::ValueVec args = squid(c.v);
    EXPECT_EQ(shown(hvnc::call_hh_iv(args, {})), c.want);  // mpow defaults to 3
    const hvnc::KeywordArg three[] = {{"mpow", i(3)}};
    EXPECT_EQ(shown(hvnc::call_hh_iv(args, three)), c.want);
  }
  const hvnc::KeywordArg four[] = {{"mpow", i(4)}};
  EXPECT_EQ(shown(hvnc::call_hh_iv(squid(-65.0), four)), "1.15125280878");
}

TEST(neuro_helpers_test, hh_iv_binding) {
  const jx::ValueVec seven = squid(-65.0);
  const hvnc::KeywordArg extra[] = {{"mpow", i(3)}, {"q", i(1)}};
  EXPECT_EQ(shown(hvnc::call_hh_iv(seven, extra)), "Type: _hh_iv() got an unexpected keyword argument");
  jx::ValueVec nine = seven;
  nine.push_back(i(3));
  nine.push_back(i(3));
  EXPECT_EQ(shown(hvnc::call_hh_iv(nine, {})), "Type: _hh_iv() takes fewer positional arguments");
  const jx::ValueVec six(seven.begin(), seven.end() - 1);
  EXPECT_EQ(shown(hvnc::call_hh_iv(six, {})), "Type: _hh_iv() missing argument el");
  EXPECT_EQ(shown(hvnc::call_hh_iv({}, {})), "Type: _hh_iv() missing argument v");
  // Every parameter by keyword.
  const char* names[] = {"v", "gna", "gk", "gl", "ena", "ek", "el"};
  std::vector<hvnc::KeywordArg> by_name;
  for (size_t k = 0; k < 7; ++k) by_name.push_back({names[k], seven[k]});
  EXPECT_EQ(shown(hvnc::call_hh_iv({}, by_name)), "-0.0042237091825");
  // mpow given twice: by position and by keyword.
  jx::ValueVec eight = seven;
  eight.push_back(i(3));
  const hvnc::KeywordArg again[] = {{"mpow", i(3)}};
  EXPECT_EQ(shown(hvnc::call_hh_iv(eight, again)), "Type: _hh_iv() got an unexpected keyword argument");
}

// The function values of the resting-potential search and the stability test.
TEST(neuro_helpers_test, function_values) {
  const ScriptValue gs = jx::new_tuple({f(120), f(36), f(0.3)});
  const ScriptValue es = jx::new_tuple({f(50), f(-77), f(-54.387)});
  const ScriptValue target = hvnc::hh_iv_target(gs, es, i(3));
  const ScriptValue v = f(-65.0);
  EXPECT_EQ(shown(jx::call_function(target, jx::ArgSpan(&v, 1))), "-0.0042237091825");

  const ScriptValue F = hvnc::hh_closure_body(gs, es);
  const auto call = [&F](jx::ValueVec state) {
    const ScriptValue y = jx::new_list(std::move(state));
    return shown(jx::call_function(F, jx::ArgSpan(&y, 1)));
  };
  // At the gates' steady state only dV/dt remains: the negated current.
  const hvnc::GateRates r = *hvnc::gate_rates(f(-65.0));
  const Num m = *hvnc::calc(r.am / (r.am + r.bm));
  const Num h = *hvnc::calc(r.ah / (r.ah + r.bh));
  const Num n = *hvnc::calc(r.an / (r.an + r.bn));
  const std::string at_rest = call({f(-65.0), m, h, n});
  EXPECT_EQ(at_rest.substr(0, 18), "[0.0042237091825, ") << at_rest;
  // m = n = 0: the leak alone, and the gates move at alpha_m, -beta_h, alpha_n.
  EXPECT_EQ(call({f(0.0), f(0.0), f(1.0), f(0.0)}), "[-16.3161, 4.07462944146, -0.970687769249, 0.552256947921]");
  EXPECT_EQ(call({f(0.0), f(0.0), f(1.0)}), "Value: unpack");
  EXPECT_EQ(result_text(jx::call_function(F, {})), "Type: object is not iterable");
}

// The linearisation at the zero-current state of a parameter set (S/m^2 and V).
struct Linearised {
  hvnc::Matrix4 J;
  std::array<Num, 5> c;
  bool stable;
};

Linearised linearise(double ENa, double EL) {
  const ScriptValue gNa = f(1200), gK = f(360), gL = f(3), ena = f(ENa), ek = f(-0.077), el = f(EL);
  const Num V = *hvnc::hh_zero_current_potential(gNa, gK, gL, ena, ek, el, i(3));
  const Num v = f(V.as_float() * 1000.0);
  const ScriptValue gs = jx::new_tuple({f(120), f(36), f(0.3)});
  const ScriptValue es = jx::new_tuple({f(ENa * 1000.0), f(-77), f(EL * 1000.0)});
  const hvnc::GateRates r = *hvnc::gate_rates(v);
  const std::array<Num, 4> y0{v, *hvnc::calc(r.am / (r.am + r.bm)), *hvnc::calc(r.ah / (r.ah + r.bh)),
                              *hvnc::calc(r.an / (r.an + r.bn))};
  Linearised out;
  out.J = *hvnc::hh_jacobian(hvnc::hh_closure_body(gs, es), y0);
  out.c = *hvnc::characteristic_coefficients(out.J);
  out.stable = *hvnc::hh_zero_current_stable(v, gNa, gK, gL, ena, ek, el);
  return out;
}

void expect_near_rel(const Num& got, double want, double rel) {
  EXPECT_NEAR(got.as_float(), want, std::abs(want) * rel);
}

TEST(neuro_helpers_test, jacobian_and_stability) {
  // The squid axon at rest (-64.9964 mV): stable.
  const Linearised rest = linearise(0.05, -0.054387);
  const double row0[] = {-0.677521, 69.1901, 2.04922, -55.4446};
  for (int j = 0; j < 4; ++j) expect_near_rel(rest.J[0][j], row0[j], 1e-5);
  // Each gate depends on V and on itself alone.
  for (const auto& [row, col] : {std::pair{1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}})
    EXPECT_EQ(rest.J[row][col].as_float(), 0.0) << row << col;
  expect_near_rel(rest.J[1][1], -4.22282, 1e-5);  // -(alpha_m + beta_m)
  EXPECT_EQ(rest.c[0].as_float(), 1.0);
  const double a[] = {5.20097, 2.69562, 1.12985, 0.106010};
  for (int k = 0; k < 4; ++k) expect_near_rel(rest.c[k + 1], a[k], 1e-5);
  EXPECT_TRUE(rest.stable);

  // EL = -20 mV: all coefficients positive and a3 < a1 a2, but the last
  // condition fails by about 0.84.
  const Linearised fires = linearise(0.05, -0.02);
  const double b[] = {4.90797, 0.918721, 1.70989, 0.233635};
  for (int k = 0; k < 4; ++k) expect_near_rel(fires.c[k + 1], b[k], 1e-5);
  const auto& c = fires.c;
  const double lhs = c[3].as_float() * c[3].as_float() + c[1].as_float() * c[1].as_float() * c[4].as_float();
  EXPECT_NEAR(lhs - c[1].as_float() * c[2].as_float() * c[3].as_float(), 0.84, 0.01);
  EXPECT_FALSE(fires.stable);

  // ENa = 200 mV: a2 < 0.
  const Linearised high = linearise(0.2, -0.054387);
  expect_near_rel(high.c[2], -1.61287, 1e-5);
  EXPECT_FALSE(high.stable);
}

TEST(neuro_helpers_test, routh_hurwitz) {
  const auto rh = [](double a1, double a2, ScriptValue a3, ScriptValue a4) {
    const std::array<Num, 5> c{f(1.0), f(a1), f(a2), a3, a4};
    const jx::Result<bool> r = hvnc::routh_hurwitz_stable(c);
    return r ? std::string(*r ? "stable" : "unstable") : "error";
  };
  EXPECT_EQ(rh(4, 6, f(4), f(1)), "stable");    // (s + 1)^4
  EXPECT_EQ(rh(0, 6, f(4), f(1)), "unstable");  // a root pair on the imaginary axis
  EXPECT_EQ(rh(1, 1, f(1), f(0)), "unstable");  // a zero root
  EXPECT_EQ(rh(2, 3, f(6), f(1)), "unstable");  // a3 = a1 a2: strict
  // (s^2 + s + 1)(s^2 + 2s + 1) is stable; raising a4 past the last bound not.
  EXPECT_EQ(rh(3, 4, f(3), f(1)), "stable");
  EXPECT_EQ(rh(3, 4, f(3), f(4)), "unstable");
  EXPECT_EQ(rh(3, 4, f(3), f(NAN)), "unstable");
  // The conditions are tried in order and the first failure ends the test:
  // a coefficient that cannot be compared is never reached behind it.
  EXPECT_EQ(rh(1, -1, hvnc_test::s("x"), hvnc_test::s("x")), "unstable");
  EXPECT_EQ(rh(1, 1, hvnc_test::s("x"), f(1)), "error");
}

}  // namespace
