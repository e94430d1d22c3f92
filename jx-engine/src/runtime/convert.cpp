// Conversions between the numeric kinds, the exact comparison and the
// iteration protocol.
#include "jx/convert.h"

#include <cmath>
#include <cstring>

#include "jx/mpf.h"
#include "jx/sym.h"
#include "jx/text.h"
#include "jx/utf8.h"

namespace jx {

// [SECTION] Numeric conversions

Result<int64_t> to_i64(const ScriptValue& v) {
  switch (v.tag()) {
    case Tag::Bool: return int64_t{v.as_bool() ? 1 : 0};
    case Tag::Int: return v.as_int();
    // A bigint is refused even when its value would fit in 64 bits; any float or other kind is a
    // type error.
    case Tag::BigInt: return unsupported_error("an integer beyond 64 bits");
    default: return type_error("an integer is required");
  }
}

Result<double> to_float(const ScriptValue& v) {
  switch (v.tag()) {
    case Tag::Bool: return v.as_bool() ? 1.0 : 0.0;
    case Tag::Int: return static_cast<double>(v.as_int());
    case Tag::BigInt: {
      double d = bigint_to_double(bigint_of(v));
      // A bigint too large for a double reports overflow rather than returning an infinity.
      if (std::isinf(d)) return overflow_error();
      return d;
    }
    case Tag::Float: return v.as_float();
    case Tag::Fraction: return fraction_of(v).to_double();
    case Tag::Expr: {
      auto d = sym_to_f64(expr_of(v));
      if (!d) return type_error("Cannot convert expression to float");
      return *d;
    }
    case Tag::Mpf: return bigfloat_to_f64(mpf_of(v));
    default: return type_error("a number is required");
  }
}

std::optional<Complex> to_complex(const ScriptValue& v) {
  switch (v.tag()) {
    case Tag::Complex: return Complex{v.complex_re(), v.complex_im()};
    case Tag::Bool:
    case Tag::Int:
    case Tag::BigInt:
    case Tag::Float:
    case Tag::Fraction:
    case Tag::Mpf:
    case Tag::Expr: {
      // Every real kind becomes a complex with a zero imaginary part. A failed float conversion,
      // such as a non-numeric expression or an oversized bigint, yields nullopt instead of an
      // error.
      auto d = to_float(v);
      if (!d) return std::nullopt;
      return Complex{*d, 0.0};
    }
    default: return std::nullopt;
  }
}

std::optional<Rational> to_rational(const ScriptValue& v) {
  // Floats, mpfs and expressions give nullopt here; exact_side handles floats separately.
  switch (v.tag()) {
    case Tag::Bool: return Rational::from_int(v.as_bool() ? 1 : 0);
    case Tag::Int: return Rational::from_int(v.as_int());
    case Tag::BigInt: return Rational(bigint_of(v));
    case Tag::Fraction: return fraction_of(v);
    default: return std::nullopt;
  }
}

Result<Rational> fraction_from_float(double x) {
  if (std::isnan(x)) return value_error("cannot convert NaN to integer ratio");
  if (std::isinf(x)) return overflow_error();
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  // e is the biased exponent and f the stored mantissa bits. A normal value equals (2^52 + f) *
  // 2^(e - 1075). For 1.0, e = 1023 and f = 0, so num = 2^52 and den = 2^52. For 0.5, e = 1022, so
  // den = 2^53.
  const int e = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t f = bits & ((uint64_t{1} << 52) - 1);
  mpz_class num;
  mpz_class den(1);
  if (e == 0) {
    // Zero and subnormals: f * 2^-1074.
    num = bigint_from_u64(f);
    mpz_mul_2exp(den.get_mpz_t(), den.get_mpz_t(), 1074);
  } else {
    num = bigint_from_u64(f + (uint64_t{1} << 52));
    if (e >= 1075) {
      mpz_mul_2exp(num.get_mpz_t(), num.get_mpz_t(), static_cast<mp_bitcnt_t>(e - 1075));
    } else {
      mpz_mul_2exp(den.get_mpz_t(), den.get_mpz_t(), static_cast<mp_bitcnt_t>(1075 - e));
    }
  }
  // The sign bit is applied last, so -0.0 gives a zero numerator.
  if (bits >> 63) num = -num;
  return Rational(num, den);
}

std::optional<SymExpr> value_to_sym(const ScriptValue& v) {
  switch (v.tag()) {
    case Tag::Bool:
    case Tag::Int:
    case Tag::BigInt:
    // Dereferencing is sound: to_rational returns a value for each of these four tags.
    case Tag::Fraction: return SymExpr::number(*to_rational(v));
    case Tag::Float: {
      auto r = fraction_from_float(v.as_float());
      // A NaN or infinite float has no exact value, so it has no symbolic form.
      if (!r) return std::nullopt;
      return SymExpr::number(std::move(r).value());
    }
    case Tag::Expr: return expr_of(v);
    default: return std::nullopt;
  }
}

ScriptValue int_from_bigint(mpz_class n) {
  // Results that fit in 64 bits go back to the small int kind, so one value always has one
  // representation.
  if (bigint_fits_i64(n)) return ScriptValue::from_int(bigint_get_i64(n));
  return new_bigint_raw(std::move(n));
}

std::optional<std::pair<int64_t, int64_t>> int_pair(const ScriptValue& a, const ScriptValue& b) {
  auto small = [](const ScriptValue& v, int64_t& out) {
    // The comma expression stores the value and then yields true.
    if (v.is_int()) return out = v.as_int(), true;
    if (v.is_bool()) return out = v.as_bool() ? 1 : 0, true;
    return false;
  };
  int64_t x, y;
  if (small(a, x) && small(b, y)) return std::make_pair(x, y);
  return std::nullopt;
}

namespace {

// One side of exact_cmp: an infinity decides, NaN is unordered, anything else
// becomes an exact rational.
enum class Side { Rational, PlusInf, MinusInf, NaN };

Result<Side> exact_side(const ScriptValue& v, Rational& out) {
  if (v.is_float()) {
    const double x = v.as_float();
    if (std::isnan(x)) return Side::NaN;
    if (std::isinf(x)) return x > 0 ? Side::PlusInf : Side::MinusInf;
    out = JX_TRY(fraction_from_float(x));
    return Side::Rational;
  }
  auto r = to_rational(v);
  // Any kind other than float, bool, int, bigint or fraction, including an mpf or an expression,
  // fails as an unsupported '<' operand.
  if (!r) return unsupported_operand("<");
  out = std::move(*r);
  return Side::Rational;
}

}  // namespace

Result<Ordering> exact_cmp(const ScriptValue& a, const ScriptValue& b) {
  // An infinite b decides the result before a is read: +inf makes the result Less and -inf makes
  // it Greater.
  if (b.is_float() && std::isinf(b.as_float())) return b.as_float() > 0 ? Ordering::Less : Ordering::Greater;
  Rational ra, rb;
  const Side sa = JX_TRY(exact_side(a, ra));
  if (sa == Side::PlusInf) return Ordering::Greater;
  if (sa == Side::MinusInf) return Ordering::Less;
  const Side sb = JX_TRY(exact_side(b, rb));
  // b is read before NaN is checked, so an unreadable b reports its error even when a is NaN.
  if (sa == Side::NaN || sb == Side::NaN) return Ordering::Unordered;
  const auto c = ra <=> rb;
  return c < 0 ? Ordering::Less : c > 0 ? Ordering::Greater : Ordering::Equal;
}

// [SECTION] Protocol pieces

std::optional<ScriptValue> next_char_value(std::string_view text, size_t& byte_pos) {
  if (byte_pos >= text.size()) return std::nullopt;
  const size_t start = byte_pos;
  utf8_next(text, byte_pos);
  return new_str(std::string(text.substr(start, byte_pos - start)));
}

Result<ValueVec> iterable_items(const ScriptValue& v) {
  switch (v.tag()) {
    case Tag::Str: {
      const std::string& s = str_of(v);
      ValueVec out;
      // The byte count is an upper bound on the number of code points.
      out.reserve(s.size());
      size_t pos = 0;
      while (auto c = next_char_value(s, pos)) out.push_back(std::move(*c));
      return out;
    }
    case Tag::List:
    // Lists and tuples are returned as a copy of their items.
    case Tag::Tuple: return seq_of(v);
    case Tag::Set: return set_of(v);
    case Tag::Dict: {
      ValueVec out;
      out.reserve(dict_of(v).size());
      // A dict iterates over its keys, in insertion order.
      for (const auto& p : dict_of(v)) out.push_back(p.first);
      return out;
    }
    default: return type_error("object is not iterable");
  }
}

Result<ValueIter> iter_value(const ScriptValue& v) {
  ValueIter it;
  if (v.is_list()) {
    // A list is held by reference and read live, while every other kind is copied into snapshot_
    // at the start.
    it.list_ = v;
  } else {
    it.snapshot_ = JX_TRY(iterable_items(v));
  }
  return it;
}

std::optional<ScriptValue> ValueIter::next() {
  if (list_.is_list()) {
    // The length is read at each step, so items appended by the loop body
    // are visited too.
    const ValueVec& items = seq_of(list_);
    if (pos_ >= items.size()) return std::nullopt;
    return items[pos_++];
  }
  if (pos_ >= snapshot_.size()) return std::nullopt;
  // Snapshot items are moved out, because each one is handed out only once.
  return std::move(snapshot_[pos_++]);
}

std::optional<ScriptValue> map_call_next(const ValueVec& items, size_t& cursor, const ScriptValue& f,
                                         std::optional<ScriptError>& error) {
  if (cursor >= items.size()) return std::nullopt;
  // The cursor moves past the item before the call, so a failing item is not retried.
  const ScriptValue& item = items[cursor++];
  ScriptResult r = call_function(f, ArgSpan(&item, 1));
  if (!r) {
    // A failure also returns nullopt, so the caller must check error to tell the end from a
    // failure.
    error = std::move(r.error());
    return std::nullopt;
  }
  return std::move(r).value();
}

std::optional<ScriptValue> take_kwarg(Kwargs& kwargs, std::string_view name) {
  for (auto it = kwargs.begin(); it != kwargs.end(); ++it) {
    if (it->first.is_str() && str_of(it->first) == name) {
      ScriptValue v = std::move(it->second);
      // Only the first matching str key is removed; any later duplicate stays in kwargs.
      kwargs.erase(it);
      return v;
    }
  }
  return std::nullopt;
}

Rational poly_eval_exact(const std::vector<Rational>& coeffs, const Rational& x) {
  Rational acc;
  // Horner's rule with coefficients stored lowest degree first. For [1, 2, 3] at x = 2, acc goes
  // 3, then 8, then 17, which is 1 + 2·2 + 3·4. An empty list returns a default-constructed
  // Rational.
  for (auto it = coeffs.rbegin(); it != coeffs.rend(); ++it) {
    acc *= x;
    acc += *it;
  }
  return acc;
}

}  // namespace jx
