// The Fraction constructor and the reading of Fraction literals.
#include "jx/fraction.h"

#include <unicode/uchar.h>

#include "jx/num.h"
#include "jx/text.h"
#include "jx/utf8.h"

namespace jx {

namespace {

// A literal's exponent after the digits behind the point: 10^100000 is the
// largest power of ten a literal may ask for.
constexpr int64_t kMaxDecimalExponent = 100000;

// Empty text counts as all digits, so callers must reject empty parts themselves.
bool all_digits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The text without leading and trailing Unicode White_Space.
std::string_view trim_white_space(std::string_view t) {
  // first stays at t.size() until a non-space code point appears, and last_end moves past each
  // non-space one. Inner white space is kept, and all-white-space text gives an empty view.
  size_t first = t.size(), last_end = 0, i = 0;
  while (i < t.size()) {
    const size_t at = i;
    const char32_t c = utf8_next(t, i);
    if (!u_isUWhiteSpace(static_cast<UChar32>(c))) {
      if (first == t.size()) first = at;
      last_end = i;
    }
  }
  if (first == t.size()) return {};
  return t.substr(first, last_end - first);
}

mpz_class read_digits(std::string_view digits) {
  // Callers pass only ASCII digits. Empty text reads as 0.
  if (digits.empty()) return 0;
  mpz_class n;
  mpz_set_str(n.get_mpz_t(), std::string(digits).c_str(), 10);
  return n;
}

}  // namespace

// Accepts n/d with one optional sign in front, or a decimal with an optional point and exponent.
// White space around the literal is trimmed, but no space is accepted around '/'.
Result<Rational> fraction_from_text(std::string_view text) {
  auto invalid = [&] { return value_error("Invalid literal for Fraction: " + str_repr(text)); };
  std::string_view rest = trim_white_space(text);
  bool negative = false;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }

  if (const size_t slash = rest.find('/'); slash != std::string_view::npos) {
    const std::string_view n = rest.substr(0, slash), d = rest.substr(slash + 1);
    if (n.empty() || d.empty() || !all_digits(n) || !all_digits(d)) return invalid();
    const mpz_class den = read_digits(d);
    // A zero denominator raises a zero-division error, not an invalid-literal error.
    if (den == 0) return zero_division_error();
    mpz_class num = read_digits(n);
    if (negative) num = -num;
    return Rational(num, den);
  }

  std::string_view mantissa = rest, exponent_text;
  bool has_exponent = false;
  if (const size_t e = rest.find_first_of("eE"); e != std::string_view::npos) {
    mantissa = rest.substr(0, e);
    exponent_text = rest.substr(e + 1);
    has_exponent = true;
  }
  std::string_view int_digits = mantissa, frac_digits;
  if (const size_t point = mantissa.find('.'); point != std::string_view::npos) {
    int_digits = mantissa.substr(0, point);
    frac_digits = mantissa.substr(point + 1);
  }
  // Either side of the point may be empty but not both: "5." and ".5" pass, while "." does not.
  if (!all_digits(int_digits) || !all_digits(frac_digits) || (int_digits.empty() && frac_digits.empty())) {
    return invalid();
  }
  int64_t exponent = 0;
  if (has_exponent) {
    // An optional sign and at least one digit; parse_i64 also takes "+".
    std::string_view digits = exponent_text;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    if (digits.empty() || !all_digits(digits)) return invalid();
    auto e = parse_i64(exponent_text);
    if (!e) return invalid();  // beyond 64 bits
    exponent = *e;
  }

  std::string all(int_digits);
  all.append(frac_digits);
  mpz_class num = read_digits(all);
  // k is the net power of ten. "1.25e3" has digits 125, exponent 3 and two fraction digits, so k =
  // 1 and the value is 1250; "1.25" gives k = -2 and 125/100. __int128 keeps exponent minus digit
  // count from overflowing.
  const __int128 k = static_cast<__int128>(exponent) - static_cast<__int128>(frac_digits.size());
  if (k < -kMaxDecimalExponent || k > kMaxDecimalExponent) {
    return unsupported_error("a decimal exponent beyond 100000");
  }
  mpz_class scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(k < 0 ? -k : k));
  if (negative) num = -num;
  if (k >= 0) return Rational(mpz_class(num * scale));
  return Rational(num, scale);
}

ScriptResult fraction_new(ArgSpan args) {
  if (args.empty()) return type_error("Fraction() missing an argument");
  // Two or more arguments divide the first by the second as rationals, and further arguments are
  // not looked at.
  if (args.size() >= 2) {
    auto n = to_rational(args[0]);
    if (!n) return unsupported_operand("Fraction");
    auto d = to_rational(args[1]);
    if (!d) return unsupported_operand("Fraction");
    if (d->is_zero()) return zero_division_error();
    return fraction_value(*n / *d);
  }
  const ScriptValue& x = args[0];
  // Floats and strs have their own conversions; anything else must convert to a rational or raise
  // a TypeError.
  if (x.is_float()) return fraction_value(JX_TRY(fraction_from_float(x.as_float())));
  if (x.is_str()) return fraction_value(JX_TRY(fraction_from_text(str_of(x))));
  auto r = to_rational(x);
  if (!r) return type_error("argument should be a string or a Rational instance");
  return fraction_value(std::move(*r));
}

}  // namespace jx
