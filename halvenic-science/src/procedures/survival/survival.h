// The survival-analysis bodies and the survival-data routines they share.
// Each body takes its inputs as script values in the pack's input order
// (vectors as lists of floats, "number" inputs as floats) and returns the
// output dict through make_result, or a Value error carrying its refusal.
// Their rows of the dispatch table are in arms.h beside this header.
//
// A survival sample is two parallel lists in subject order: the follow-up
// times and the event indicators (1 = the event was observed at that time,
// 0 = censored then). A subject censored at an event time is at risk at that
// time: censorings at a time count as happening after its events.
//
// [SECTION] Survival-data routines (survival_data.cpp)
// [SECTION] Kaplan-Meier, Nelson-Aalen, restricted mean (kaplan_meier.cpp)
// [SECTION] Log-rank test (logrank.cpp)
// [SECTION] Exponential model (exponential.cpp)
// [SECTION] Cox regression (cox.cpp)
#pragma once

#include "hvnc/num.h"

namespace hvnc {

// [SECTION] Survival-data routines

// The checked sample as the tuple (times as floats, indicators as ints 0 or
// 1), new lists in subject order; nothing is sorted or merged. Refusals, in
// this order: "give one event indicator per time (" + label + ")" (lengths
// differ, or both lists are empty), "times must be finite and >= 0" (the
// first such time), "event indicators are 1 (event) or 0 (censored)" (the
// first indicator not equal to 0 or 1; 1.0 and True pass). Lists without a
// length, and times that are no numbers, fail with the runtime's errors.
// Example: ([6, 6, 7], [1, 0, 1.0], "times") gives ([6.0, 6.0, 7.0], [1, 0, 1]).
jx::ScriptResult check_survival_data(const jx::ScriptValue& times, const jx::ScriptValue& events,
                                     const jx::ScriptValue& label);

// The event-time risk table: a new list of tuples (u, n, d), one per
// distinct time u that carries an indicator equal to 1, ascending: u as it
// stands in `times` (its first occurrence), n the number of times >= u
// (censorings at u included), d the events at u; 1 <= d <= n. No events give
// []. Charges the work budget as the written-out counts do: one comparison
// per (event time, subject) and one addition per one counted.
// Example: ([6, 6, 6, 7], [1, 1, 1, 1]) gives [(6.0, 4, 3), (7.0, 1, 1)].
jx::ScriptResult event_risk_table(const jx::ScriptValue& times, const jx::ScriptValue& events);

// The maximum-likelihood rate of an exponential model: the number of events
// over the exactly rounded total follow-up time. Refuses "at least one event
// is needed", then "times must be positive" (a time 0).
// Example: ([6, 7, 10], [1, 0, 1]) gives 2/23.
jx::ScriptResult exponential_hazard(const jx::ScriptValue& times, const jx::ScriptValue& events);

// A new exact Fraction 1/2 (the Kaplan-Meier median's threshold).
jx::ScriptResult one_half();

// [SECTION] Kaplan-Meier, Nelson-Aalen, restricted mean
//
// Inputs: times, events (lists, 1 to 200 entries) and the time t, the level
// or the horizon tau, all in one time unit.

// hvnc_km_survival_median: S_t, the product of (n - d)/n over the event
// times u <= t in exact fractions, rounded once; median, the first event
// time whose product is at most 1/2 (exactly), or None.
jx::ScriptResult procedure_hvnc_km_survival_median(Num times, Num events, Num t);
// hvnc_km_confidence_interval: S_t in doubles with the log(-log) limits
// S^exp(+-z sqrt(V)/|ln S|), V Greenwood's sum. Refuses an estimate that
// reaches 0 by t and a t before the first event time.
jx::ScriptResult procedure_hvnc_km_confidence_interval(Num times, Num events, Num t, Num level);
// hvnc_nelson_aalen_hazard: H_t, the exactly rounded sum of d/n over the
// event times u <= t.
jx::ScriptResult procedure_hvnc_nelson_aalen_hazard(Num times, Num events, Num t);
// hvnc_restricted_mean_survival_time: RMST, the exact area under the
// Kaplan-Meier steps from 0 to tau (tau > 0), carried flat beyond the last
// time.
jx::ScriptResult procedure_hvnc_restricted_mean_survival_time(Num times, Num events, Num tau);

// [SECTION] Log-rank test

// hvnc_logrank_test: chi_square = (O1 - E1)^2 / V over the event times of
// both groups (hypergeometric V), and its p-value on one degree of freedom.
// Refuses "the log-rank variance is zero (no informative event times)".
jx::ScriptResult procedure_hvnc_logrank_test(Num times1, Num events1, Num times2, Num events2);

// [SECTION] Exponential model

// hvnc_exponential_survival_fit: hazard (events per unit time), mean 1 /
// hazard and median ln 2 / hazard.
jx::ScriptResult procedure_hvnc_exponential_survival_fit(Num times, Num events);
// hvnc_exponential_hazard_ratio: HR = hazard 1 / hazard 2 with the Wald
// limits HR exp(-+z sqrt(1/d1 + 1/d2)). Group 1 is checked before group 2,
// both before the level.
jx::ScriptResult procedure_hvnc_exponential_hazard_ratio(Num times1, Num events1, Num times2,
                                                         Num events2, Num level);

// [SECTION] Cox regression

// Efron's partial log-likelihood of one covariate at beta, with its first
// derivative and the observed information (minus the second), as the tuple
// (ll, score, info) of floats. T, E and X are lists of numbers of one length
// (times, indicators, covariate), beta a number; an item that is no number
// fails with to_float's Type error. Refuses nothing: "exp" of beta x may
// overflow (Overflow) and "log" of a non-positive risk sum fails with "math
// domain error". Without tied event times it is Cox's partial likelihood.
jx::ScriptResult cox_efron_likelihood(const jx::ScriptValue& T, const jx::ScriptValue& E,
                                      const jx::ScriptValue& X, const jx::ScriptValue& beta);

// hvnc_cox_hazard_ratio: beta, HR = exp(beta), se and the Wald limits of HR,
// by Newton-Raphson with step halving on the centred covariate. Refusals
// after the sample's: "give one covariate value per subject", "every
// covariate value must be a finite number", "at least two events are
// needed", "the covariate does not vary", the level's, then "the partial
// likelihood is flat: the hazard ratio is not estimable" and "the estimate
// diverges (monotone likelihood): the hazard ratio is not finite".
jx::ScriptResult procedure_hvnc_cox_hazard_ratio(Num times, Num events, Num x, Num level);

}  // namespace hvnc
