// Multi-precision constants (pi, e) and decimal reading.
//
// MPFR keeps its own per-thread caches for pi, ln 2 and Euler's constant.
// Euler's number e has no MPFR constant: it is exp(1), kept per thread for the
// last few precisions asked (procedures ask the same precision repeatedly).
#include <array>
#include <cctype>

#include "jx/mpf.h"

namespace jx {

namespace {

struct ECache {
  struct Entry {
    uint64_t bits = 0;
    BigFloat value{MPFR_PREC_MIN};
  };
  std::array<Entry, 4> entries;
  size_t next = 0;
};

}  // namespace

BigFloat mp_pi(uint64_t p) {
  BigFloat r(p);
  mpfr_const_pi(r.get(), MPFR_RNDN);
  return r;
}

BigFloat mp_e(uint64_t p) {
  thread_local ECache cache;
  for (const auto& e : cache.entries) {
    if (e.bits == p) return e.value;
  }
  BigFloat r(p);
  mpfr_set_ui(r.get(), 1, MPFR_RNDN);
  mpfr_exp(r.get(), r.get(), MPFR_RNDN);
  auto& slot = cache.entries[cache.next];
  cache.next = (cache.next + 1) % cache.entries.size();
  slot.bits = p;
  slot.value = r;
  return r;
}

BigFloat parse_decimal_bigfloat(std::string_view text, uint64_t p) {
  BigFloat r(p);
  // mpfr_strtofr also accepts hexadecimal and "@inf@"-style forms with base 0
  // and skips leading white space; with base 10 and this shape check only the
  // decimal forms and the words inf/infinity/nan pass.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return r;
  for (char c : text) {
    if (c == '\0' || c == '@' || c == '(') return r;
  }
  std::string s(text);
  char* end = nullptr;
  mpfr_strtofr(r.get(), s.c_str(), &end, 10, MPFR_RNDN);
  if (end != s.c_str() + s.size()) mpfr_set_nan(r.get());
  return r;
}

BigFloat bigint_to_bigfloat(const mpz_class& n, uint64_t p) {
  if (bigint_fits_i64(n)) return BigFloat::from_i64(bigint_get_i64(n), std::max<uint64_t>(p, 64));
  return parse_decimal_bigfloat(bigint_decimal(n), p);
}

BigFloat mp_pow(const BigFloat& x, const BigFloat& y, uint64_t p) {
  BigFloat r(p);
  mpfr_pow(r.get(), x.get(), y.get(), MPFR_RNDN);
  return r;
}

}  // namespace jx
