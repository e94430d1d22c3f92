// Three capabilities of the model as scripted solvers for the figure tests:
// basal metabolic rate, the FitzHugh-Nagumo fixed point and the Reed-Frost
// final size, by the same formulas as the procedures and with outputs named
// and shaped as the pack records them (the fixture pack holds their inputs).
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "figure_fixture.h"
#include "jx/float_cast.h"

namespace figure_fixture {

// When the input's text contains "cm", the number is taken as centimetres; otherwise it is
// multiplied by scale_of_cm, so 1.8 with a scale of 100 gives 180.
inline double unit_number(const std::vector<jx::NamedInput>& in, std::string_view name, double scale_of_cm) {
  const std::string t = text_input(in, name);
  const double x = number_input(in, name);
  return t.find("cm") != std::string::npos ? x : x * scale_of_cm;
}

// Mifflin-St Jeor and the revised Harris-Benedict regressions.
inline jx::Answer bmr_answer(const std::vector<jx::NamedInput>& in) {
  const double m = number_input(in, "m"), h_cm = unit_number(in, "h", 100), age = number_input(in, "age");
  const std::string sex = text_input(in, "sex"), eq = text_input(in, "equation");
  // Written as !(...) so that NaN inputs are rejected too.
  if (!(m > 0 && h_cm > 0)) return jx::answer_failure("INVALID_INPUT", "the mass and the height must be a positive number");
  if (!(age >= 18 && age <= 120)) return jx::answer_failure("INVALID_INPUT", "age must be from 18 to 120 years");
  const bool male = sex == "male";
  if (!male && sex != "female") return jx::answer_failure("INVALID_INPUT", "sex must be male or female");
  double kcal;
  if (eq == "mifflin_st_jeor") {
    // For example, m = 70, h = 175, age 30, male: 700 + 1093.75 - 150 + 5 = 1648.75 kcal/day.
    kcal = 10 * m + 6.25 * h_cm - 5 * age + (male ? 5 : -161);
  } else if (eq == "harris_benedict_revised") {
    kcal = male ? 88.362 + 13.397 * m + 4.799 * h_cm - 5.677 * age : 447.593 + 9.247 * m + 3.098 * h_cm - 4.330 * age;
  } else {
    return jx::answer_failure("INVALID_INPUT", "unknown equation");
  }
  // 1 kcal is 4184 J and a day is 86400 s, so 1648.75 kcal/day is about 79.84 W and 6.898 MJ/day.
  return solved({out("BMR_kcal_day", kcal), out("BMR_W", kcal * 4184 / 86400, "W"),
                 out("BMR_MJ_day", kcal * 4.184 / 1000)});
}

// The fixed point of the FitzHugh-Nagumo model by bracketing and bisection.
inline jx::Answer fhn_answer(const std::vector<jx::NamedInput>& in) {
  const double a = number_input(in, "a"), b = number_input(in, "b"), eps = number_input(in, "eps"),
               I = number_input(in, "I");
  if (!(b > 0 && b < 1)) return jx::answer_failure("INVALID_INPUT", "this calculation needs 0 < b < 1");
  if (!(eps > 0)) return jx::answer_failure("INVALID_INPUT", "eps must be a positive number");
  // f is dv/dt after w is replaced by (v + a) / b. Its slope 1 - v^2 - 1/b is negative for 0 < b <
  // 1, so f has one root. The bracket is doubled until f(-r) > 0 > f(r), which the -v^3/3 term
  // ensures for a large r.
  const auto f = [&](double v) { return (v - v * v * v / 3.0) - (v + a) / b + I; };
  double r = 1;
  while (!(f(-r) > 0 && f(r) < 0)) r *= 2;
  double lo = -r, hi = r;
  // Bisection keeps f(lo) > 0 and f(hi) < 0. It stops once the midpoint equals an end, meaning the
  // ends are adjacent doubles, or after 200 halvings.
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    if (mid == lo || mid == hi) break;
    (f(mid) > 0 ? lo : hi) = mid;
  }
  // Trace of the Jacobian at the fixed point. The determinant is positive for eps > 0 and 0 < b <
  // 1, so the sign of the trace alone decides stability.
  const double v = (lo + hi) / 2, w = (v + a) / b, trace = (1 - v * v) - eps * b;
  return solved({out("v_star", v), out("w_star", w), out("trace", trace),
                 out("determinant", eps * ((1 - b) + b * v * v)),
                 jx::OutputValue{"stable", jx::json::Value::boolean(trace < 0), ""}});
}

// The Reed-Frost chain binomial: the distribution of the final size.
inline jx::Answer reed_frost_answer(const std::vector<jx::NamedInput>& in) {
  const double nd = number_input(in, "n"), md = number_input(in, "m"), p = number_input(in, "p");
  // n and m must be whole numbers from 1 to 30.
  if (!(nd >= 1 && nd <= 30 && nd == std::floor(nd))) return jx::answer_failure("INVALID_INPUT", "n");
  if (!(md >= 1 && md <= 30 && md == std::floor(md))) return jx::answer_failure("INVALID_INPUT", "m");
  if (!(p > 0 && p < 1)) return jx::answer_failure("INVALID_INPUT", "p must be a fraction between 0 and 1");
  const int n = jx::saturating_cast<int>(nd), m = jx::saturating_cast<int>(md);
  // Maps (susceptibles, infectives) to the probability of that state, starting with certainty at n
  // susceptibles and m infectives.
  std::map<std::pair<int, int>, double> states = {{{n, m}, 1.0}};
  std::vector<double> final_size(n + 1, 0.0);
  while (!states.empty()) {
    std::map<std::pair<int, int>, double> next;
    for (const auto& [key, pr] : states) {
      const auto [s, i] = key;
      // The chain ends when no infectives or no susceptibles remain. The final size is the number
      // of susceptibles infected, n - s.
      if (i == 0 || s == 0) {
        final_size[n - s] += pr;
        continue;
      }
      // A susceptible escapes all i infectives with probability (1-p)^i. The number of new
      // infections k is binomial over s, computed with tgamma factorials, and the k new cases are
      // the next generation's infectives.
      const double esc = std::pow(1 - p, i), inf = 1 - esc;
      for (int k = 0; k <= s; ++k) {
        const double w = pr * std::tgamma(s + 1) / (std::tgamma(k + 1) * std::tgamma(s - k + 1)) * std::pow(inf, k) *
                         std::pow(esc, s - k);
        // Zero weights are dropped. Each generation either lowers s or ends the chain, so states
        // eventually empties and the loop ends.
        if (w != 0) next[{s - k, k}] += w;
      }
    }
    states = std::move(next);
  }
  // The mean final size, with the distribution written as a JSON array of n + 1 probabilities.
  double mean = 0;
  std::string dist = "[";
  for (int j = 0; j <= n; ++j) {
    mean += j * final_size[j];
    dist += (j ? ", " : "") + jx::json::write(jx::json::Value::from_double(final_size[j]));
  }
  // P_no_spread is the probability that none of the n susceptibles is infected.
  return solved({out("mean_final", mean), out("P_no_spread", final_size[0]), out_json("distribution", dist + "]")});
}

}  // namespace figure_fixture
