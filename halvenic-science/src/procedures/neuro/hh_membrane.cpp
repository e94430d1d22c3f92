// The Hodgkin-Huxley membrane as script functions: the steady-state current
// _hh_iv with its argument binding, the two function values built over the
// model's parameters (the zero-current target and the right-hand side of the
// four equations), the zero-current search, and the stability test of a
// steady state by its linearisation.
//
// [SECTION] Steady-state current
// [SECTION] Function values
// [SECTION] Zero-current search
// [SECTION] Stability of a steady state
#include <string>
#include <vector>

#include "hvnc/helpers.h"
#include "procedures/neuro/neuro.h"

namespace hvnc {

namespace {

// The potentials and conductances in the rate functions' units, as the
// tuples (gNa, gK, gL) in mS/cm^2 and (ENa, EK, EL) in mV.
struct MembraneParams {
  Num gs, es;
};

jx::Result<MembraneParams> membrane_params(const Num& gNa, const Num& gK, const Num& gL, const Num& ENa,
                                           const Num& EK, const Num& EL) {
  const Num gna = CALC(gNa / 10.0);
  const Num gk = CALC(gK / 10.0);
  const Num gl = CALC(gL / 10.0);
  const Num ena = CALC(ENa * 1000.0);
  const Num ek = CALC(EK * 1000.0);
  const Num el = CALC(EL * 1000.0);
  return MembraneParams{jx::new_tuple({gna, gk, gl}), jx::new_tuple({ena, ek, el})};
}

jx::ScriptValue arg0(jx::ArgSpan args) { return args.empty() ? jx::ScriptValue::none() : args[0]; }

}  // namespace

// [SECTION] Steady-state current

jx::ScriptResult hh_iv(const jx::ScriptValue& v_in, const jx::ScriptValue& gna_in, const jx::ScriptValue& gk_in,
                       const jx::ScriptValue& gl_in, const jx::ScriptValue& ena_in, const jx::ScriptValue& ek_in,
                       const jx::ScriptValue& el_in, const jx::ScriptValue& mpow_in) {
  const Num v = v_in, gna = gna_in, gk = gk_in, gl = gl_in, ena = ena_in, ek = ek_in, el = el_in, mpow = mpow_in;
  const GateRates r = JX_TRY(gate_rates(v));
  const Num m = CALC(r.am / (r.am + r.bm));
  const Num h = CALC(r.ah / (r.ah + r.bh));
  const Num n = CALC(r.an / (r.an + r.bn));
  return calc(gna * pow(m, mpow) * h * (v - ena) + gk * pow(n, 4) * (v - ek) + gl * (v - el));
}

jx::ScriptResult call_hh_iv(jx::ArgSpan positional, std::span<const KeywordArg> keywords) {
  constexpr size_t kParams = 8;
  constexpr std::string_view kNames[kParams] = {"v", "gna", "gk", "gl", "ena", "ek", "el", "mpow"};
  jx::ScriptValue bound[kParams];
  std::vector<bool> used(keywords.size(), false);
  for (size_t p = 0; p < kParams; ++p) {
    if (p < positional.size()) {
      bound[p] = positional[p];
      continue;
    }
    size_t k = 0;
    while (k < keywords.size() && (used[k] || keywords[k].name != kNames[p])) ++k;
    if (k < keywords.size()) {
      bound[p] = keywords[k].value;
      used[k] = true;
    } else if (p + 1 < kParams) {
      return jx::type_error("_hh_iv() missing argument " + std::string(kNames[p]));
    } else {
      bound[p] = jx::ScriptValue::from_int(3);
    }
  }
  if (positional.size() > kParams) return jx::type_error("_hh_iv() takes fewer positional arguments");
  for (size_t k = 0; k < keywords.size(); ++k)
    if (!used[k]) return jx::type_error("_hh_iv() got an unexpected keyword argument");
  return hh_iv(bound[0], bound[1], bound[2], bound[3], bound[4], bound[5], bound[6], bound[7]);
}

// [SECTION] Function values

jx::ScriptValue hh_iv_target(const jx::ScriptValue& gs, const jx::ScriptValue& es, const jx::ScriptValue& mpow) {
  return jx::new_function([gs, es, mpow](jx::ArgSpan args) -> jx::ScriptResult {
    // hh_iv_bind_args: _hh_iv(v, *gs, *es, mpow=mpow).
    jx::ValueVec positional{arg0(args)};
    for (const jx::ScriptValue* triple : {&gs, &es}) {
      jx::ValueVec items = JX_TRY(jx::iterable_items(*triple));
      positional.insert(positional.end(), items.begin(), items.end());
    }
    const KeywordArg keywords[] = {{"mpow", mpow}};
    return call_hh_iv(positional, keywords);
  });
}

jx::ScriptValue hh_closure_body(const jx::ScriptValue& gs_in, const jx::ScriptValue& es_in) {
  return jx::new_function([gs = Num(gs_in), es = Num(es_in)](jx::ArgSpan args) -> jx::ScriptResult {
    const auto [V, m, h, n] = JX_TRY(unpack<4>(arg0(args)));
    const GateRates r = JX_TRY(gate_rates(V));
    // The ionic current with the cubic sodium gate whatever exponent the
    // search uses; no injected current, C = 1 uF/cm^2.
    const Num ionic = CALC(item(gs, 0) * pow(m, 3) * h * (V - item(es, 0)) +
                           item(gs, 1) * pow(n, 4) * (V - item(es, 1)) + item(gs, 2) * (V - item(es, 2)));
    const Num dV = CALC(-ionic);
    const Num dm = CALC(r.am * (1 - m) - r.bm * m);
    const Num dh = CALC(r.ah * (1 - h) - r.bh * h);
    const Num dn = CALC(r.an * (1 - n) - r.bn * n);
    return jx::new_list({dV, dm, dh, dn});
  });
}

// [SECTION] Zero-current search

jx::ScriptResult hh_zero_current_potential(const jx::ScriptValue& gNa, const jx::ScriptValue& gK,
                                           const jx::ScriptValue& gL, const jx::ScriptValue& ENa,
                                           const jx::ScriptValue& EK, const jx::ScriptValue& EL,
                                           const jx::ScriptValue& mpow) {
  const MembraneParams p = JX_TRY(membrane_params(gNa, gK, gL, ENa, EK, EL));
  const Num f = hh_iv_target(p.gs, p.es, mpow);

  // -120 mV to +60 mV in steps of 0.25 mV.
  constexpr int kGrid = 721;
  std::vector<Num> grid, currents;
  grid.reserve(kGrid);
  currents.reserve(kGrid);
  for (int i = 0; i < kGrid; ++i) {
    const Num v = CALC(-120.0 + 0.25 * Num(i));
    currents.push_back(CALC(call(f, v)));
    grid.push_back(v);
  }

  // Neighbours whose currents lie on opposite sides of 0 (0 < current
  // decides the side), or whose left current is exactly 0.
  std::vector<size_t> brackets;
  for (size_t i = 0; i + 1 < grid.size(); ++i) {
    const Num& fa = currents[i];
    const Num& fb = currents[i + 1];
    const bool above_a = CALC(0 < fa);
    const bool above_b = CALC(0 < fb);
    if (above_a != above_b || CALC(fa == 0)) brackets.push_back(i);
  }
  JX_CHECK(require(brackets.size() == 1, "the zero-current steady state is not unique between -120 and +60 mV"));

  const Num v_mV = JX_TRY(bisect(f, grid[brackets[0]], grid[brackets[0] + 1]));
  return calc(v_mV / 1000.0);
}

// [SECTION] Stability of a steady state

jx::Result<Matrix4> hh_jacobian(const jx::ScriptValue& F, std::span<const Num, 4> y0) {
  Matrix4 J;
  for (int j = 0; j < 4; ++j) {
    const Num s = j == 0 ? 1.0 : 0.01;
    const Num h = CALC(1e-06 * s);
    jx::ValueVec yp(y0.begin(), y0.end()), ym(y0.begin(), y0.end());
    yp[j] = CALC(yp[j] + h);
    ym[j] = CALC(ym[j] - h);
    const Num fp = CALC(call(F, jx::new_list(std::move(yp))));
    const Num fm = CALC(call(F, jx::new_list(std::move(ym))));
    for (int i = 0; i < 4; ++i) J[i][j] = CALC((item(fp, i) - item(fm, i)) / (2 * h));
  }
  return J;
}

jx::Result<std::array<Num, 5>> characteristic_coefficients(const Matrix4& J) {
  std::array<Num, 5> c{Num(1.0)};
  Matrix4 M, AM;
  for (int k = 1; k <= 4; ++k) {
    if (k == 1) {
      AM = J;  // J times the identity
    } else {
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
          jx::ValueVec products;
          products.reserve(4);
          for (int l = 0; l < 4; ++l) products.push_back(CALC(J[i][l] * M[l][j]));
          AM[i][j] = JX_TRY(jx::builtin_sum(jx::new_list(std::move(products))));
        }
    }
    const Num trace = JX_TRY(jx::builtin_sum(jx::new_list({AM[0][0], AM[1][1], AM[2][2], AM[3][3]})));
    c[k] = CALC(-trace / Num(k));
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) M[i][j] = i == j ? CALC(AM[i][j] + c[k]) : CALC(AM[i][j] + 0.0);
  }
  return c;
}

jx::Result<bool> routh_hurwitz_stable(const std::array<Num, 5>& c) {
  const Num &a1 = c[1], &a2 = c[2], &a3 = c[3], &a4 = c[4];
  return calc(0 < a1 && 0 < a2 && 0 < a3 && 0 < a4 && a3 < a1 * a2 &&
              a3 * a3 + a1 * a1 * a4 < a1 * a2 * a3);
}

jx::Result<bool> hh_zero_current_stable(const jx::ScriptValue& v, const jx::ScriptValue& gNa,
                                        const jx::ScriptValue& gK, const jx::ScriptValue& gL,
                                        const jx::ScriptValue& ENa, const jx::ScriptValue& EK,
                                        const jx::ScriptValue& EL) {
  const MembraneParams p = JX_TRY(membrane_params(gNa, gK, gL, ENa, EK, EL));
  const Num F = hh_closure_body(p.gs, p.es);
  const GateRates r = JX_TRY(gate_rates(v));
  // The gates one per line: CALC may return, and inside a braced initializer
  // GCC would skip the destructors of the elements already built.
  Num m = CALC(r.am / (r.am + r.bm));
  Num h = CALC(r.ah / (r.ah + r.bh));
  Num n = CALC(r.an / (r.an + r.bn));
  const std::array<Num, 4> y0{Num(v), std::move(m), std::move(h), std::move(n)};
  const Matrix4 J = JX_TRY(hh_jacobian(F, y0));
  const std::array<Num, 5> c = JX_TRY(characteristic_coefficients(J));
  return routh_hurwitz_stable(c);
}

}  // namespace hvnc
