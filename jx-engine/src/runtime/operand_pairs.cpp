// The operand pairings that the arithmetic ladders share: each decides
// whether a pair of operands belongs to a rung and converts both for it. A
// pairing that does not apply gives nothing.
#include "jx/ops.h"

namespace jx {

namespace {

// bool, int or big int as a big integer.
bool integer_operand(const ScriptValue& v, mpz_class& out) {
  switch (v.tag()) {
    case Tag::Bool: out = v.as_bool() ? 1 : 0; return true;
    case Tag::Int: out = bigint_from_i64(v.as_int()); return true;
    case Tag::BigInt: out = bigint_of(v); return true;
    default: return false;
  }
}

}  // namespace

std::optional<std::pair<mpz_class, mpz_class>> bigint_pair(const ScriptValue& a, const ScriptValue& b) {
  if (!a.is_bigint() && !b.is_bigint()) return std::nullopt;
  std::pair<mpz_class, mpz_class> p;
  if (!integer_operand(a, p.first) || !integer_operand(b, p.second)) return std::nullopt;
  return p;
}

ScriptValue int_sub_exact(int64_t a, int64_t b) {
  return int_from_i128(static_cast<__int128>(a) - b);
}

std::optional<std::pair<Complex, Complex>> complex_pair(const ScriptValue& a, const ScriptValue& b) {
  if (!a.is_complex() && !b.is_complex()) return std::nullopt;
  auto x = to_complex(a);
  if (!x) return std::nullopt;
  auto y = to_complex(b);
  if (!y) return std::nullopt;
  return std::make_pair(*x, *y);
}

std::optional<std::pair<Rational, Rational>> rational_pair(const ScriptValue& a, const ScriptValue& b) {
  if (!a.is_fraction() && !b.is_fraction()) return std::nullopt;
  auto x = to_rational(a);
  if (!x) return std::nullopt;
  auto y = to_rational(b);
  if (!y) return std::nullopt;
  return std::make_pair(std::move(*x), std::move(*y));
}

std::optional<std::pair<ScriptValue, ScriptValue>> fraction_float_pair(const ScriptValue& a, const ScriptValue& b) {
  if (!((a.is_fraction() && b.is_float()) || (a.is_float() && b.is_fraction()))) return std::nullopt;
  auto x = to_float(a);
  if (!x) return std::nullopt;
  auto y = to_float(b);
  if (!y) return std::nullopt;
  return std::make_pair(ScriptValue::from_float(*x), ScriptValue::from_float(*y));
}

}  // namespace jx
