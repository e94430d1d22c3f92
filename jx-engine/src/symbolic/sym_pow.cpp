// The canonical power and the canonical function application, with the exact
// folding of rational powers and roots and the exact values of the functions.
//
// [SECTION] Rational powers and roots
// [SECTION] sym_pow
// [SECTION] Signs of arguments
// [SECTION] sym_apply_function
#include <algorithm>

#include "sym_util.h"

namespace jx {

using symu::is_function;
using symu::is_num;
using symu::is_one;
using symu::is_zero;
using symu::num;

// [SECTION] Rational powers and roots

namespace {

// floor(log2 |n|) for n != 0.
uint64_t floor_log2(mpz_srcptr n) { return mpz_sizeinbase(n, 2) - 1; }

// Whether a**n, |n| = magnitude, stays within kMaxExactPowerBits. The estimate
// |n| * (floor(log2 num) + floor(log2 den)) is a lower bound of the result's
// size, so everything refused is at least that large.
bool exact_power_fits(const Rational& a, uint64_t magnitude) {
  const uint64_t per_unit = floor_log2(a.num_ptr()) + floor_log2(a.den_ptr());
  return per_unit == 0 || magnitude <= kMaxExactPowerBits / per_unit;
}

// a**n exactly for a != 0, n a 64-bit integer that exact_power_fits allows.
Rational rational_int_power(const Rational& a, int64_t n) {
  // The magnitude of INT64_MIN does not fit int64_t: work in uint64_t.
  const uint64_t m = n < 0 ? uint64_t{0} - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  if (mpz_cmpabs_ui(a.num_ptr(), 1) == 0 && a.is_integer()) {
    // +-1: the parity decides; no need to square 1 sixty times.
    return (a.sign() < 0 && (m & 1)) ? Rational::from_int(-1) : Rational::from_int(1);
  }
  return n < 0 ? a.reciprocal().pow(m) : a.pow(m);
}

}  // namespace

namespace {

// The candidates of extract_root are 2 .. 99999, but only primes can change
// anything: once every prime factor p of a composite c has been taken out q
// times as often as possible, p divides s fewer than q times, so c**q cannot
// divide s. Trying the 9592 primes alone gives the same (R, S).
const std::vector<uint32_t>& root_candidate_primes() {
  static const std::vector<uint32_t> primes = [] {
    constexpr uint32_t kLimit = 100000;
    std::vector<bool> composite(kLimit, false);
    std::vector<uint32_t> p;
    for (uint32_t i = 2; i < kLimit; ++i) {
      if (composite[i]) continue;
      p.push_back(i);
      for (uint64_t j = uint64_t{i} * i; j < kLimit; j += i) composite[j] = true;
    }
    return p;
  }();
  return primes;
}

}  // namespace

std::pair<mpz_class, mpz_class> extract_root(const mpz_class& n, uint64_t q) {
  mpz_class r = 1, s = n, rest, cq;
  const auto& primes = root_candidate_primes();
  for (size_t i = 0; i < primes.size();) {
    // One pass over s for up to three candidates at once: their product fits
    // a limb, and s mod (c1*c2*c3) tells which of them divide s.
    const size_t group = std::min<size_t>(3, primes.size() - i);
    unsigned long product = 1;
    for (size_t k = 0; k < group; ++k) product *= primes[i + k];
    const unsigned long residue = mpz_fdiv_ui(s.get_mpz_t(), product);
    for (size_t k = 0; k < group; ++k, ++i) {
      const unsigned long c = primes[i];
      if (mpz_cmp_ui(s.get_mpz_t(), c * c) < 0) return {r, s};
      // Once c**q exceeds s no larger candidate divides it either; stopping
      // here keeps a huge q from building a huge c**q.
      const uint64_t c_log2 = 63 - static_cast<uint64_t>(__builtin_clzl(c));
      if (q * c_log2 >= mpz_sizeinbase(s.get_mpz_t(), 2)) return {r, s};
      if (residue % c != 0) continue;
      // Removing every factor c at once is the same as dividing by c**q while
      // it divides, and stays linear in the size of s.
      const uint64_t count = mpz_remove(rest.get_mpz_t(), s.get_mpz_t(), mpz_class(c).get_mpz_t());
      if (count < q) continue;
      const uint64_t whole = count / q;
      mpz_ui_pow_ui(cq.get_mpz_t(), c, count - whole * q);
      s = rest * cq;
      mpz_ui_pow_ui(cq.get_mpz_t(), c, whole);
      r *= cq;
    }
  }
  return {r, s};
}

std::optional<SymExpr> fold_rational_power(const Rational& a, const Rational& b) {
  if (b.is_integer()) {
    const mpz_class n = b.num();
    if (!bigint_fits_i64(n)) return std::nullopt;
    const int64_t k = bigint_get_i64(n);
    if (k == 0) return num(1);
    if (a.is_zero()) return k >= 1 ? SymExpr() : SymExpr::complex_infinity();
    const uint64_t m = k < 0 ? uint64_t{0} - static_cast<uint64_t>(k) : static_cast<uint64_t>(k);
    if (!exact_power_fits(a, m)) return std::nullopt;
    return SymExpr::number(rational_int_power(a, k));
  }
  if (a.is_zero()) return b.sign() < 0 ? SymExpr::complex_infinity() : SymExpr();
  if (a.sign() < 0) return std::nullopt;
  const mpz_class q = b.den();
  if (mpz_sizeinbase(q.get_mpz_t(), 2) > 32) return std::nullopt;  // q >= 2**32
  const uint64_t qq = mpz_get_ui(q.get_mpz_t());
  // a**(p/q) = a**k * a**(r/q) with k = floor(p/q), 0 < r < q.
  const mpz_class k = b.floor();
  if (!bigint_fits_i64(k)) return std::nullopt;
  const int64_t kk = bigint_get_i64(k);
  const uint64_t km = kk < 0 ? uint64_t{0} - static_cast<uint64_t>(kk) : static_cast<uint64_t>(kk);
  if (!exact_power_fits(a, km)) return std::nullopt;
  const mpz_class r = b.num() - k * q;
  const uint64_t rr = mpz_get_ui(r.get_mpz_t());
  auto [rn, sn] = extract_root(a.num(), qq);
  auto [rd, sd] = extract_root(a.den(), qq);
  const Rational coefficient = rational_int_power(a, kk) * Rational(rn, rd).pow(rr);
  std::vector<SymExpr> irrational;
  if (sn != 1) irrational.push_back(SymExpr::pow_node(num(sn), SymExpr::number(Rational(r, q))));
  if (sd != 1) irrational.push_back(SymExpr::pow_node(num(sd), SymExpr::number(Rational(mpz_class(-r), q))));
  if (irrational.empty()) return SymExpr::number(coefficient);
  if (irrational.size() == 1) return scale_term(coefficient, std::move(irrational[0]));
  // The numerator's root stays before the denominator's, whichever is smaller.
  return scale_term(coefficient, SymExpr::mul_node(std::move(irrational)));
}

bool is_free_of_symbols(const SymExpr& x) {
  switch (x.kind()) {
    case SymKind::Symbol:
      return false;
    case SymKind::Add:
    case SymKind::Mul:
    case SymKind::Pow:
    case SymKind::Function:
      for (const auto& c : x.items()) {
        if (!is_free_of_symbols(c)) return false;
      }
      return true;
    default:
      return true;
  }
}

// [SECTION] sym_pow

SymExpr sym_pow(SymExpr base, SymExpr exponent) {
  if (base.kind() == SymKind::NaN || exponent.kind() == SymKind::NaN) return SymExpr::nan();
  if (is_zero(exponent)) return num(1);
  if (is_one(exponent)) return base;
  if (base.kind() == SymKind::E) return sym_apply_function(FunctionKind::Exp, std::move(exponent));
  if (base.kind() == SymKind::ComplexInfinity) {
    if (!exponent.is_number()) return SymExpr::nan();
    return exponent.number_value().sign() > 0 ? SymExpr::complex_infinity() : SymExpr();
  }
  if (is_one(base)) return num(1);
  if (exponent.is_number()) {
    const Rational& e = exponent.number_value();
    const bool integer = e.is_integer();
    // |u|**(2m) is u**(2m).
    if (is_function(base, FunctionKind::Abs) && integer && mpz_even_p(e.num_ptr())) {
      return sym_pow(base.arg(), std::move(exponent));
    }
    if (base.is_number()) {
      if (auto v = fold_rational_power(base.number_value(), e)) return std::move(*v);
      if (base.number_value().is_zero()) return e.sign() < 0 ? SymExpr::complex_infinity() : SymExpr();
    }
    // sqrt(b**(2m)) is Abs(b)**m when b holds a symbol: sqrt(x**2) is Abs(x).
    if (base.kind() == SymKind::Pow && is_num(exponent, 1, 2) && symu::is_integer_number(base.exponent()) &&
        base.exponent().number_value().sign() > 0 && mpz_even_p(base.exponent().number_value().num_ptr()) &&
        !is_free_of_symbols(base.base())) {
      mpz_class m = base.exponent().number_value().num() / 2;
      return sym_pow(sym_apply_function(FunctionKind::Abs, base.base()), num(m));
    }
    if (integer) {
      switch (base.kind()) {
        case SymKind::Pow:
          return sym_pow(base.base(), sym_mul(base.exponent(), std::move(exponent)));
        case SymKind::Mul: {
          std::vector<SymExpr> f;
          f.reserve(base.items().size());
          for (const auto& x : base.items()) f.push_back(sym_pow(x, exponent));
          return sym_product(std::move(f));
        }
        case SymKind::Function:
          if (base.function() == FunctionKind::Exp) {
            return sym_apply_function(FunctionKind::Exp, sym_mul(base.arg(), std::move(exponent)));
          }
          break;
        default:
          break;
      }
    }
  }
  return SymExpr::pow_node(std::move(base), std::move(exponent));
}

SymExpr sym_sqrt(SymExpr x) { return sym_pow(std::move(x), num(1, 2)); }

// [SECTION] Signs of arguments

bool looks_negative(const SymExpr& x) {
  if (x.is_number()) return x.number_value().sign() < 0;
  if (x.kind() == SymKind::Mul) return x.items().front().is_number() && x.items().front().number_value().sign() < 0;
  if (x.kind() == SymKind::Add) {
    for (const auto& t : x.items()) {
      if (!t.is_number()) return split_coefficient(t).first.sign() < 0;
    }
  }
  return false;
}

std::optional<SymExpr> negated_argument(const SymExpr& x) {
  if (!looks_negative(x)) return std::nullopt;
  SymExpr y = sym_neg(x);
  if (looks_negative(y) && sym_cmp(y, x) > 0) return std::nullopt;
  return y;
}

// [SECTION] sym_apply_function

std::optional<SymExpr> exact_sin_pi(const Rational& r0) {
  // r modulo 2, in [0, 2).
  const Rational two = Rational::from_int(2);
  Rational r = r0 - two * Rational((r0 / two).floor());
  int sign = 1;
  if (r >= Rational::from_int(1)) {
    r = r - Rational::from_int(1);
    sign = -1;
  }
  const Rational half = Rational::from_ints(1, 2);
  if (r > half) r = Rational::from_int(1) - r;
  SymExpr value;
  if (r.is_zero()) {
    value = num(0);
  } else if (r == Rational::from_ints(1, 6)) {
    value = num(1, 2);
  } else if (r == Rational::from_ints(1, 4)) {
    value = sym_mul(sym_pow(num(2), num(1, 2)), sym_pow(num(2), num(-1)));
  } else if (r == Rational::from_ints(1, 3)) {
    value = sym_mul(sym_pow(num(3), num(1, 2)), sym_pow(num(2), num(-1)));
  } else if (r == half) {
    value = num(1);
  } else {
    return std::nullopt;
  }
  return sym_mul(num(sign), std::move(value));
}

namespace {

// r when x is r*pi (x = pi gives 1, x = 0 gives 0).
std::optional<Rational> pi_multiple(const SymExpr& x) {
  if (x.kind() == SymKind::Pi) return Rational::from_int(1);
  if (is_zero(x)) return Rational();
  if (x.kind() == SymKind::Mul && x.items().size() == 2 && x.items()[0].is_number() &&
      x.items()[1].kind() == SymKind::Pi) {
    return x.items()[0].number_value();
  }
  return std::nullopt;
}

SymExpr node(FunctionKind k, SymExpr x) { return SymExpr::function_node(k, std::move(x)); }

// f(x) = -f(-x) for an odd f, picking the representative argument.
SymExpr odd(FunctionKind k, SymExpr x) {
  if (auto y = negated_argument(x)) return sym_neg(sym_apply_function(k, std::move(*y)));
  return node(k, std::move(x));
}

// f(x) = f(-x) for an even f.
SymExpr even(FunctionKind k, SymExpr x) {
  if (auto y = negated_argument(x)) return sym_apply_function(k, std::move(*y));
  return node(k, std::move(x));
}

SymExpr trigonometric(FunctionKind k, SymExpr x) {
  if (auto r = pi_multiple(x)) {
    auto s = exact_sin_pi(*r);
    auto c = exact_sin_pi(*r + Rational::from_ints(1, 2));
    if (s && c) {
      const bool s0 = is_zero(*s), c0 = is_zero(*c);
      switch (k) {
        case FunctionKind::Sin: return std::move(*s);
        case FunctionKind::Cos: return std::move(*c);
        case FunctionKind::Tan: return c0 ? SymExpr::complex_infinity() : sym_quotient(std::move(*s), std::move(*c));
        case FunctionKind::Sec: return c0 ? SymExpr::complex_infinity() : sym_quotient(num(1), std::move(*c));
        case FunctionKind::Csc: return s0 ? SymExpr::complex_infinity() : sym_quotient(num(1), std::move(*s));
        case FunctionKind::Cot: return s0 ? SymExpr::complex_infinity() : sym_quotient(std::move(*c), std::move(*s));
        default: break;
      }
    }
  }
  if (k == FunctionKind::Cos || k == FunctionKind::Sec) return even(k, std::move(x));
  return odd(k, std::move(x));
}

}  // namespace

SymExpr sym_apply_function(FunctionKind k, SymExpr x) {
  if (x.kind() == SymKind::ComplexInfinity) {
    return k == FunctionKind::Log || k == FunctionKind::Abs ? SymExpr::complex_infinity() : SymExpr::nan();
  }
  if (x.kind() == SymKind::NaN) return SymExpr::nan();
  const SymExpr pi = SymExpr::pi();
  switch (k) {
    case FunctionKind::Sin:
    case FunctionKind::Cos:
    case FunctionKind::Tan:
    case FunctionKind::Sec:
    case FunctionKind::Csc:
    case FunctionKind::Cot:
      return trigonometric(k, std::move(x));
    case FunctionKind::Asin:
      if (is_zero(x)) return num(0);
      if (is_num(x, 1)) return sym_quotient(pi, num(2));
      if (is_num(x, -1)) return sym_neg(sym_quotient(pi, num(2)));
      return odd(k, std::move(x));
    case FunctionKind::Atan:
      if (is_zero(x)) return num(0);
      if (is_num(x, 1)) return sym_quotient(pi, num(4));
      if (is_num(x, -1)) return sym_neg(sym_quotient(pi, num(4)));
      return odd(k, std::move(x));
    case FunctionKind::Sinh:
    case FunctionKind::Tanh:
      if (is_zero(x)) return num(0);
      return odd(k, std::move(x));
    case FunctionKind::Acos:
      if (is_zero(x)) return sym_quotient(pi, num(2));
      if (is_num(x, 1)) return num(0);
      if (is_num(x, -1)) return pi;
      return node(k, std::move(x));
    case FunctionKind::Cosh:
      if (is_zero(x)) return num(1);
      return even(k, std::move(x));
    case FunctionKind::Exp:
      if (is_zero(x)) return num(1);
      if (is_num(x, 1)) return SymExpr::e();
      if (is_function(x, FunctionKind::Log)) return x.arg();
      return node(k, std::move(x));
    case FunctionKind::Log:
      if (is_num(x, 1)) return num(0);
      if (is_zero(x)) return SymExpr::complex_infinity();
      if (x.kind() == SymKind::E) return num(1);
      if (is_function(x, FunctionKind::Exp)) return x.arg();
      return node(k, std::move(x));
    case FunctionKind::Abs:
      if (x.is_number()) return SymExpr::number(x.number_value().abs());
      if (auto y = negated_argument(x)) return sym_apply_function(k, std::move(*y));
      if (x.kind() == SymKind::Pow && symu::is_integer_number(x.exponent()) &&
          mpz_even_p(x.exponent().number_value().num_ptr())) {
        return x;
      }
      if (is_function(x, FunctionKind::Abs)) return x;
      return node(k, std::move(x));
  }
  return node(k, std::move(x));
}

}  // namespace jx
