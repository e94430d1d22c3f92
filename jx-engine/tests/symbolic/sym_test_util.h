// Short makers of symbolic expressions for the symbolic tests. Everything
// but `node` goes through the canonical constructors.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "jx/sym.h"
#include "jx/sym_module.h"

namespace jx::sym_test {

inline SymExpr num(int64_t n, uint64_t d = 1) { return SymExpr::number(Rational::from_ints(n, d)); }
inline SymExpr big(const char* decimal) { return SymExpr::number(Rational(mpz_class(decimal, 10))); }
inline SymExpr sym(const char* name) { return SymExpr::symbol(name); }
inline SymExpr pi() { return SymExpr::pi(); }
inline SymExpr E() { return SymExpr::e(); }
inline SymExpr zoo() { return SymExpr::complex_infinity(); }
inline SymExpr nan() { return SymExpr::nan(); }
inline SymExpr add(std::vector<SymExpr> t) { return sym_sum(std::move(t)); }
inline SymExpr mul(std::vector<SymExpr> f) { return sym_product(std::move(f)); }
inline SymExpr pw(SymExpr b, SymExpr e) { return sym_pow(std::move(b), std::move(e)); }
inline SymExpr fn(FunctionKind k, SymExpr x) { return sym_apply_function(k, std::move(x)); }
inline SymExpr div(SymExpr a, SymExpr b) { return sym_quotient(std::move(a), std::move(b)); }

// Math text read into an expression; a refusal fails the test and gives nan.
inline SymExpr read(std::string_view text) {
  auto r = parse_math_text(text);
  if (!r) {
    ADD_FAILURE() << "cannot read " << text << ": " << r.error();
    return SymExpr::nan();
  }
  return std::move(r).value();
}

inline std::string text(const SymExpr& e) { return sym_to_text(e); }

}  // namespace jx::sym_test
