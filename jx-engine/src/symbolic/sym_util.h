// Small helpers shared by the symbolic sources (not part of the public API).
#pragma once

#include "jx/sym.h"

namespace jx::symu {

inline SymExpr num(int64_t n, uint64_t d = 1) { return SymExpr::number(Rational::from_ints(n, d)); }
inline SymExpr num(const mpz_class& n) { return SymExpr::number(Rational(n)); }

inline bool is_zero(const SymExpr& e) { return e.is_number() && e.number_value().is_zero(); }
inline bool is_one(const SymExpr& e) { return e.is_number() && e.number_value().is_one(); }
// Whether e is the number n/d.
inline bool is_num(const SymExpr& e, int64_t n, uint64_t d = 1) {
  if (!e.is_number()) return false;
  const Rational& r = e.number_value();
  return mpz_cmp_si(r.num_ptr(), n) == 0 && mpz_cmp_ui(r.den_ptr(), d) == 0;
}
inline bool is_integer_number(const SymExpr& e) { return e.is_number() && e.number_value().is_integer(); }
inline bool is_function(const SymExpr& e, FunctionKind k) {
  return e.kind() == SymKind::Function && e.function() == k;
}
inline bool sym_less(const SymExpr& a, const SymExpr& b) { return sym_cmp(a, b) < 0; }

// A failure of taylor_series as the script error of directional_derivative
// (sym_taylor.cpp).
ScriptError series_failure_error(EvalFailure f);

}  // namespace jx::symu
