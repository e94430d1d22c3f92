// Mantel-Haenszel odds ratio pooled over strata of 2x2 tables, with the
// Robins-Breslow-Greenland variance of its logarithm.
#include <vector>

#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

namespace {

// One stratum's terms R = ad/n, S = bc/n, P = (a + d)/n, Q = (b + c)/n.
struct Terms {
  Num R, S, P, Q;
};

// Whether a cell is a count: 0 <= x, and float(x) == int(x) (an infinite
// cell fails in int() with Overflow).
jx::Result<bool> is_count(const Num& x) {
  if (!CALC(0 <= x)) return false;
  const Num as_float = JX_TRY(jx::builtin_float(x));
  const Num as_int = JX_TRY(jx::builtin_int(x));
  return jx::value_eq(as_float, as_int);
}

constexpr std::string_view kNotStrata = "give one row [a, b, c, d] per stratum";

}  // namespace

std::optional<std::string> size_rule_hvnc_mantel_haenszel_odds_ratio(const jx::ListSize& tables) {
  if (1 <= tables.length && tables.columns == 4) return std::nullopt;
  return std::string(kNotStrata);
}

jx::ScriptResult procedure_hvnc_mantel_haenszel_odds_ratio(Num tables, Num level) {
  // One row of four cells per stratum, at least one stratum; every row's
  // length is compared before the verdict.
  bool shape = CALC(1 <= len(tables));
  const Nums rows = shape ? JX_TRY(items_of(tables)) : Nums();
  for (const jx::ScriptValue& row : rows) shape &= CALC(len(row) == 4);
  JX_CHECK(require(shape, kNotStrata));
  for (const jx::ScriptValue& row : rows) {
    for (const jx::ScriptValue& x : JX_TRY(items_of(row)))
      JX_CHECK(require(JX_TRY(is_count(x)), "cell counts are whole numbers >= 0"));
    JX_CHECK(require(0 < JX_TRY(jx::builtin_sum(row)), "a stratum is empty"));
  }
  const Num z = JX_TRY(confidence_z(level));
  std::vector<Terms> terms;
  terms.reserve(rows.size());
  for (const jx::ScriptValue& row : rows) {
    const auto [a, b, c, d] = JX_TRY(unpack<4>(row));
    const Num n = CALC(a + b + c + d);
    // One term per line: CALC may return, and GCC skips the destructors of
    // the members already built inside a braced initializer when it does.
    Num R = CALC(a * d / n);
    Num S = CALC(b * c / n);
    Num P = CALC((a + d) / n);
    Num Q = CALC((b + c) / n);
    terms.push_back({std::move(R), std::move(S), std::move(P), std::move(Q)});
  }
  // Every pooled sum exactly rounded, so the order of the strata does not matter.
  Nums rs, ss, pr, ps_qr, qs;
  for (const Terms& t : terms) {
    rs.push_back(t.R);
    ss.push_back(t.S);
    pr.push_back(CALC(t.P * t.R));
    ps_qr.push_back(CALC(t.P * t.S + t.Q * t.R));
    qs.push_back(CALC(t.Q * t.S));
  }
  const Num R_sum = CALC(fsum(list_of(std::move(rs))));
  const Num S_sum = CALC(fsum(list_of(std::move(ss))));
  JX_CHECK(require(0 < R_sum && 0 < S_sum, "the pooled odds ratio is zero or infinite"));
  const Num V = CALC(fsum(list_of(std::move(pr))) / (2 * R_sum * R_sum) +
                     fsum(list_of(std::move(ps_qr))) / (2 * R_sum * S_sum) +
                     fsum(list_of(std::move(qs))) / (2 * S_sum * S_sum));
  const Num OR = CALC(R_sum / S_sum);
  const Num se = CALC(sqrt(V));
  const Num lower = CALC(OR * exp(-z * se));
  const Num upper = CALC(OR * exp(z * se));
  return make_result({{"OR_MH", OR}, {"lower", lower}, {"upper", upper}});
}

}  // namespace hvnc
