// The epidemic-model and measure-of-association bodies and the helpers only
// they share. Each body takes its inputs as script values in the pack's input
// order (SI floats for "number" inputs, ints for "integer" ones, a list of
// rows for a matrix) and returns the output dict through make_result, or a
// Value error carrying its refusal. Their rows of the dispatch table are in
// arms.h beside this header.
//
// [SECTION] Epidemic models
// [SECTION] Measures of association
#pragma once

#include <optional>
#include <string>

#include "hvnc/num.h"
#include "jx/input_size.h"  // ListSize

namespace hvnc {

// [SECTION] Epidemic models

// The susceptible fraction s_inf left when an epidemic with reproduction
// number R0, initial susceptible fraction s0 and initial infected total j0
// has burnt out: the root of ln(s0/s) = R0 (s0 + j0 - s) in (0, min(s0,
// 1/R0)], found by bisection on ln s so that a root far below the double
// range of s still has a bracket (a root that underflows is 0.0). The
// callers have checked R0 > 0, 0 < s0 <= 1 and j0 > 0.
// Example: solve_final_size(2.5, 0.99, 0.01) is about 0.105894194336.
jx::ScriptResult solve_final_size(const jx::ScriptValue& R0, const jx::ScriptValue& s0,
                                  const jx::ScriptValue& j0);

// hvnc_epi_sir_final_size: s_inf and attack = s0 - s_inf.
jx::ScriptResult procedure_hvnc_epi_sir_final_size(Num R0, Num s0, Num i0);
// hvnc_epi_seir_final_size: the SIR final size with e0 + i0 infected at the start.
jx::ScriptResult procedure_hvnc_epi_seir_final_size(Num R0, Num s0, Num e0, Num i0);

// The time (s) at which the SIR susceptible fraction falls from s0 to 1/R0:
// the integral of ds / (beta s i(s)) by the multi-precision quadrature at 25
// digits, with breakpoints near s0. The thread's working precision is put
// back on every road out.
jx::ScriptResult sir_time_to_peak(const jx::ScriptValue& beta, const jx::ScriptValue& gamma,
                                  const jx::ScriptValue& s0, const jx::ScriptValue& i0);
// hvnc_epi_sir_peak: i_max from the first integral, t_peak by sir_time_to_peak.
jx::ScriptResult procedure_hvnc_epi_sir_peak(Num beta, Num gamma, Num s0, Num i0);

// The first maximum of i in the scaled SEIR system ds = -R0 s i, de = R0 s i
// - q e, di = q e - i (time in 1/gamma) by Taylor series of the given order:
// the tuple (tau_peak, s, e, i). Refuses "no epidemic peak: the infectious
// fraction never rises" when R0 s falls to 1 before i rises, and "the peak
// lies beyond the integration horizon (100000 infectious periods)" when the
// horizon or the step cap is reached first.
jx::ScriptResult seir_taylor_peak(const jx::ScriptValue& R0, const jx::ScriptValue& q,
                                  const jx::ScriptValue& s0, const jx::ScriptValue& e0,
                                  const jx::ScriptValue& i0, const jx::ScriptValue& order);
// hvnc_epi_seir_peak: t_peak, i_max, s_at_peak and e_at_peak.
jx::ScriptResult procedure_hvnc_epi_seir_peak(Num beta, Num sigma, Num gamma, Num s0, Num e0,
                                              Num i0);

// hvnc_epi_sis_prevalence: i(t) of di/dt = beta i (1 - i) - gamma i and the
// endemic level i_star = max(0, 1 - gamma/beta).
jx::ScriptResult procedure_hvnc_epi_sis_prevalence(Num beta, Num gamma, Num i0, Num t);
// hvnc_epi_seir_growth_rate: the largest root r of r^2 + (sigma + gamma) r -
// sigma gamma (R0 - 1) = 0.
jx::ScriptResult procedure_hvnc_epi_seir_growth_rate(Num R0, Num sigma, Num gamma);
// hvnc_epi_r_from_growth_rate: R = (1 + r theta)^k of a gamma-distributed
// generation interval; a value beyond the double range is refused in words.
jx::ScriptResult procedure_hvnc_epi_r_from_growth_rate(Num r, Num Tg_mean, Num Tg_sd);

// hvnc_epi_reed_frost_final_size: the exact final-size distribution of a
// Reed-Frost chain-binomial epidemic (n, m from 1 to 30), its mean and the
// chance of no spread.
jx::ScriptResult procedure_hvnc_epi_reed_frost_final_size(Num n, Num m, Num p);

// [SECTION] Measures of association

// None when each cell of a 2x2 table, a then b, c, d, is an int of at least
// 1; else the first refusal ("c must be a whole number of at least 1").
jx::ScriptResult check_two_by_two(const jx::ScriptValue& a, const jx::ScriptValue& b,
                                  const jx::ScriptValue& c, const jx::ScriptValue& d);
// hvnc_relative_risk_ci: RR with the log (Katz) interval.
jx::ScriptResult procedure_hvnc_relative_risk_ci(Num a, Num b, Num c, Num d, Num level);
// hvnc_odds_ratio_ci: OR with the Woolf (logit) interval.
jx::ScriptResult procedure_hvnc_odds_ratio_ci(Num a, Num b, Num c, Num d, Num level);
// hvnc_nnt_ci: ARR = pc - pt with its Wald interval, NNT = 1/ARR with the
// inverted interval (refused unless the ARR interval lies above zero).
jx::ScriptResult procedure_hvnc_nnt_ci(Num events_t, Num n_t, Num events_c, Num n_c, Num level);
// hvnc_mantel_haenszel_odds_ratio: the pooled odds ratio of rows [a, b, c,
// d] with the Robins-Breslow-Greenland interval.
jx::ScriptResult procedure_hvnc_mantel_haenszel_odds_ratio(Num tables, Num level);
// Its first refusal, "give one row [a, b, c, d] per stratum", from the
// table's size alone (a rectangular matrix).
std::optional<std::string> size_rule_hvnc_mantel_haenszel_odds_ratio(const jx::ListSize& tables);
// hvnc_smr_exact_ci: SMR = O/E with the exact (Garwood) Poisson limits, O at most 1000.
jx::ScriptResult procedure_hvnc_smr_exact_ci(Num observed, Num expected, Num level);
// hvnc_incidence_rate_ratio_ci: IRR = (e1/T1)/(e2/T2) with the log-Wald interval.
jx::ScriptResult procedure_hvnc_incidence_rate_ratio_ci(Num events1, Num time1, Num events2,
                                                        Num time2, Num level);

}  // namespace hvnc
