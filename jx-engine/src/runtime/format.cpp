// format() and the format-spec mini-language.
//
// [SECTION] Spec parsing, padding, small text helpers
// [SECTION] Integers
// [SECTION] Doubles
// [SECTION] Fractions
// [SECTION] format_value
#include "jx/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "jx/number_display.h"  // format_sig
#include "jx/num.h"             // float_repr, parse_u64
#include "jx/text.h"            // value_str, bigint_to_decimal
#include "jx/utf8.h"

namespace jx {

namespace {

// The digit test is ASCII-only, so Unicode digits never count toward a width or precision.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The four align characters. In pad_formatted, '=' puts the fill between the sign or prefix and
// the digits.
bool is_align(char32_t c) { return c == U'<' || c == U'=' || c == U'>' || c == U'^'; }

// Reads a run of ASCII digits at s[i..] as an unsigned 64-bit number and
// advances i past it; nothing on overflow (i still advances).
std::optional<uint64_t> read_digits(std::string_view s, size_t& i) {
  uint64_t v = 0;
  bool overflow = false;
  for (; i < s.size() && is_digit(s[i]); ++i) {
    // Both checks keep running after the first overflow, so the loop still consumes every digit.
    // With no digits at all, v stays 0, which is how an absent width reads as 0.
    overflow |= __builtin_mul_overflow(v, 10u, &v);
    overflow |= __builtin_add_overflow(v, static_cast<uint64_t>(s[i] - '0'), &v);
  }
  if (overflow) return std::nullopt;
  return v;
}

}  // namespace

// [SECTION] Spec parsing, padding, small text helpers

std::optional<FormatSpec> parse_format_spec(std::string_view s) {
  // Fields are read in fixed order:
  // [[fill]align][sign][z][#][0][width][grouping][.precision][type]. Whatever is left after that
  // order becomes the type part, and a type longer than one code point refuses the whole spec.
  FormatSpec f;
  size_t i = 0;
  if (!s.empty()) {
    size_t j = 0;
    // The fill may be any code point, so the first one is decoded in full. A fill and an align are
    // taken together when the second code point is an align: "<<5" gives fill '<' and align '<'.
    // Otherwise a leading align stands alone.
    const char32_t c0 = utf8_next(s, j);
    size_t k = j;
    // An align is ASCII, so a second code point that starts with a byte of
    // 0x80 or more is none.
    if (j < s.size() && static_cast<unsigned char>(s[j]) < 0x80 && is_align(utf8_next(s, k))) {
      f.fill = c0;
      f.align = s[j];
      i = k;
    } else if (is_align(c0)) {
      f.align = static_cast<char>(c0);
      i = j;
    }
  }
  if (i < s.size() && (s[i] == ' ' || s[i] == '+' || s[i] == '-')) f.sign = s[i++];
  if (i < s.size() && s[i] == 'z') ++i;  // accepted, no effect
  if (i < s.size() && s[i] == '#') {
    f.alternate = true;
    ++i;
  }
  if (i < s.size() && s[i] == '0') {
    f.zero = true;
    ++i;
  }
  const auto width = read_digits(s, i);
  // A missing width reads as 0, meaning no padding. An overflowing width, or one above
  // kMaxFormatWidth, refuses the spec instead of being clamped.
  if (!width || *width > kMaxFormatWidth) return std::nullopt;
  f.width = static_cast<uint32_t>(*width);
  if (i < s.size() && (s[i] == ',' || s[i] == '_')) f.grouping = s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    // A '.' must be followed by at least one digit, so ".f" is refused. An overflowing precision
    // is refused too.
    if (i >= s.size() || !is_digit(s[i])) return std::nullopt;
    f.precision = read_digits(s, i);
    if (!f.precision) return std::nullopt;
  }
  if (i < s.size()) {
    size_t j = i;
    // utf8_next steps over one code point, so reaching the end means the rest is a single type
    // character, possibly multi-byte.
    utf8_next(s, j);
    if (j != s.size()) return std::nullopt;  // more than one code point
    f.type.assign(s.substr(i));
  }
  // The '0' flag means fill '0' with '=' alignment only when no align was given. "<05" keeps '<'
  // and the default fill.
  if (f.zero && !f.align) {
    f.fill = U'0';
    f.align = '=';
  }
  return f;
}

// Encodes c once and repeats its bytes n times. A single-byte encoding takes the assign fast path.
std::string repeat_char(char32_t c, size_t n) {
  std::string one;
  utf8_append(one, c);
  std::string out;
  if (one.size() == 1) {
    out.assign(n, one[0]);
    return out;
  }
  out.reserve(one.size() * n);
  for (size_t k = 0; k < n; ++k) out += one;
  return out;
}

std::string pad_formatted(const FormatSpec& spec, std::string_view sign, std::string_view prefix,
                          std::string_view body, char default_align) {
  // Width counts code points, not bytes, and a sign counts as one. Text that already reaches the
  // width is returned unpadded.
  const size_t n = utf8_length(body) + utf8_length(prefix) + (sign.empty() ? 0 : 1);
  std::string out;
  if (n >= spec.width) {
    out.reserve(sign.size() + prefix.size() + body.size());
    out.append(sign).append(prefix).append(body);
    return out;
  }
  // Example: sign "-", body "42", width 6 gives n = 3 and d = 3. '>' yields "   -42", and '=' with
  // fill '0' yields "-00042". '^' puts d/2 = 1 fill before and 2 after.
  const size_t d = spec.width - n;
  // The caller's default_align applies when the spec has none. Any align other than '<', '=' and
  // '^' pads on the left.
  switch (spec.align ? spec.align : default_align) {
    case '<': out.append(sign).append(prefix).append(body).append(repeat_char(spec.fill, d)); break;
    case '=': out.append(sign).append(prefix).append(repeat_char(spec.fill, d)).append(body); break;
    case '^':
      out.append(repeat_char(spec.fill, d / 2)).append(sign).append(prefix).append(body);
      out.append(repeat_char(spec.fill, d - d / 2));
      break;
    default: out.append(repeat_char(spec.fill, d)).append(sign).append(prefix).append(body); break;
  }
  return out;
}

std::string group_thousands(std::string_view t) {
  // Only the digit run after an optional leading '-' is grouped, so a decimal part or exponent
  // passes through. For "-1234567.5", n = 7 and commas go before k = 1 and k = 4, giving
  // "-1,234,567.5".
  const size_t start = !t.empty() && t[0] == '-' ? 1 : 0;
  size_t end = start;
  while (end < t.size() && is_digit(t[end])) ++end;
  const size_t n = end - start;
  if (n <= 3) return std::string(t);
  std::string out;
  out.reserve(t.size() + n / 3);
  out.append(t.substr(0, start));
  for (size_t k = 0; k < n; ++k) {
    if (k > 0 && (n - k) % 3 == 0) out += ',';
    out += t[start + k];
  }
  out.append(t.substr(end));
  return out;
}

namespace {

// [SECTION] Integers

// Inserts `sep` between groups of `size` digits counted from the right.
std::string group_digits(std::string_view digits, char sep, size_t size) {
  // Example: "11111" with '_' and size 4 becomes "1_1111".
  const size_t n = digits.size();
  std::string out;
  out.reserve(n + n / size);
  for (size_t k = 0; k < n; ++k) {
    if (k > 0 && (n - k) % size == 0) out += sep;
    out += digits[k];
  }
  return out;
}

// The integer engine once the magnitude's digits can be asked for: digits(base)
// gives the magnitude in that base (lower case) or the digit-limit failure;
// code_point() gives v when it is a valid 'c' argument.
template <class Digits, class CodePoint>
IntFormat format_int_impl(bool negative, std::string_view spec_text, Digits&& digits, CodePoint&& code_point) {
  using K = IntFormat::Kind;
  // A spec that does not parse, or whose type is a multi-byte code point, is reported as
  // NoIntPresentation. format_small_int and format_big_int then format the value as a double
  // instead.
  const auto parsed = parse_format_spec(spec_text);
  if (!parsed || parsed->type.size() > 1) return {K::NoIntPresentation, {}};
  const FormatSpec& spec = *parsed;
  const char type = spec.type.empty() ? 0 : spec.type[0];
  int base;
  switch (type) {
    case 0:
    case 'd':
    case 'n': base = 10; break;
    case 'b': base = 2; break;
    case 'o': base = 8; break;
    case 'x':
    case 'X': base = 16; break;
    case 'c': base = 0; break;
    default: return {K::NoIntPresentation, {}};
  }
  // For 'c' the value becomes one code point; sign, '#', precision and grouping are not looked at.
  // It pads left-aligned by default.
  if (type == 'c') {
    const std::optional<char32_t> c = code_point();
    if (!c) return {K::Failure, "%c arg not in range(0x110000)"};
    std::string body;
    utf8_append(body, *c);
    return {K::Text, pad_formatted(spec, "", "", body, '<')};
  }
  if (spec.precision) return {K::Failure, "Precision not allowed in integer format specifier"};
  // '_' is allowed with any base, grouping by four outside decimal. ',' is allowed only with
  // decimal types.
  if (spec.grouping == ',' && base != 10) return {K::Failure, std::string("Cannot specify ',' with '") + type + "'."};
  // Digits come from the caller's callback, so the small and big integer paths share the sign,
  // prefix and padding logic. A digit-limit error passes through as Failure.
  Result<std::string> d = digits(base);
  if (!d) return {K::Failure, std::move(d.error().message)};
  std::string body = std::move(d).value();
  // Only a to f are upper-cased; the digit sources give lower-case letters.
  if (type == 'X') std::transform(body.begin(), body.end(), body.begin(), [](char ch) { return ch >= 'a' && ch <= 'f' ? static_cast<char>(ch - 'a' + 'A') : ch; });
  if (spec.grouping) body = group_digits(body, spec.grouping, base == 10 ? 3 : 4);
  // A negative value always shows '-'. The '+' and ' ' flags only affect zero and positive values,
  // and the '-' flag adds nothing.
  const std::string_view sign = negative ? "-" : spec.sign == ' ' ? " " : spec.sign == '+' ? "+" : "";
  std::string_view prefix;
  if (spec.alternate) {
    // '#' adds a prefix only for b, o, x and X. Under '=' the fill goes between this prefix and
    // the digits.
    prefix = type == 'b' ? "0b" : type == 'o' ? "0o" : type == 'x' ? "0x" : type == 'X' ? "0X" : "";
  }
  return {K::Text, pad_formatted(spec, sign, prefix, body, '>')};
}

}  // namespace

IntFormat format_int_spec(int64_t v, std::string_view spec) {
  const bool negative = v < 0;
  // Negating in unsigned arithmetic keeps INT64_MIN defined: its magnitude 2^63 fits in uint64_t.
  const uint64_t mag = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  return format_int_impl(
      negative, spec,
      [mag](int base) -> Result<std::string> {
        // 72 bytes hold the 64 binary digits of the widest magnitude.
        char buf[72];
        auto r = std::to_chars(buf, buf + sizeof buf, mag, base);
        return std::string(buf, r.ptr);
      },
      [v]() -> std::optional<char32_t> {
        // Surrogates and values past U+10FFFF are not valid code points, so 'c' fails for them.
        if (v < 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return std::nullopt;
        return static_cast<char32_t>(v);
      });
}

IntFormat format_int_spec(const mpz_class& v, std::string_view spec) {
  // Values that fit in 64 bits take the small path, the only one where 'c' can succeed. Every
  // larger value lies beyond U+10FFFF.
  if (bigint_fits_i64(v)) return format_int_spec(bigint_get_i64(v), spec);
  return format_int_impl(
      sgn(v) < 0, spec,
      [&v](int base) -> Result<std::string> {
        const mpz_class mag = abs(v);
        // Decimal text is bounded by the integer-text digit limit.
        if (base == 10) return bigint_to_decimal(mag);
        return mag.get_str(base);
      },
      []() -> std::optional<char32_t> { return std::nullopt; });
}

// [SECTION] Doubles

namespace {

// Clamps a requested precision to kMaxSigDigits before it reaches format_sig.
unsigned sig_digits(uint64_t p) { return static_cast<unsigned>(std::min<uint64_t>(p, kMaxSigDigits)); }

// x in exponent form with m digits after the point: 1.234500e+03.
std::string format_exponent(double x, uint64_t m) {
  // Infinities and NaN skip to_chars and use format_sig's text.
  if (!std::isfinite(x)) return format_sig(x, 6);
  // Precision is clamped before narrowing to int. Up to 64 decimals the stack buffer suffices;
  // beyond that the buffer is p plus room for sign, lead digit, point and exponent.
  const int p = static_cast<int>(std::min(m, kMaxFixedPrecision));
  char small[96];
  if (p <= 64) {
    auto r = std::to_chars(small, small + sizeof small, x, std::chars_format::scientific, p);
    return std::string(small, r.ptr);
  }
  std::string buf(static_cast<size_t>(p) + 32, '\0');
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific, p);
  buf.resize(static_cast<size_t>(r.ptr - buf.data()));
  return buf;
}

// The reading of a spec that parse_format_spec did not pad: an optional
// '+', an optional ',', a precision part, then the type part from the first
// '%' or ASCII letter on. What does not read as ".digits" is ignored.
std::string direct_form(double x, std::string_view s) {
  // Example: "+,.2f" reads plus and grouping, then precision part ".2" and type 'f', so 1234.5
  // becomes "+1,234.50". "5.2f" has a precision part that does not start with '.', so 'f' uses 6.
  size_t i = 0;
  const bool plus = i < s.size() && s[i] == '+';
  if (plus) ++i;
  const bool grouping = i < s.size() && s[i] == ',';
  if (grouping) ++i;
  size_t t = i;
  while (t < s.size() && s[t] != '%' && !is_ascii_letter(s[t])) ++t;
  const std::string_view prec_part = s.substr(i, t - i);
  const std::string_view type_part = s.substr(t);
  std::optional<uint64_t> precision;
  if (prec_part.size() >= 2 && prec_part[0] == '.') precision = parse_u64(prec_part.substr(1));

  std::string text;
  if (type_part.empty()) {
    // With no type part, 12 significant digits are the default.
    text = format_sig(x, sig_digits(precision.value_or(12)));
    if (grouping) text = group_thousands(text);
  } else if (type_part.size() == 1) {
    const uint64_t m = precision.value_or(6);
    switch (type_part[0]) {
      case 'e':
      case 'E': text = format_exponent(x, m); break;
      case 'f':
      case 'F': text = format_fixed(x, m, grouping); break;
      case 'g':
      case 'G':
        text = format_sig(x, sig_digits(m));
        if (grouping) text = group_thousands(text);
        break;
      case '%':
        text = format_fixed(100.0 * x, m, grouping);
        text += '%';
        break;
      // Any other single character falls back to the repr text, as does a type part of two or more
      // characters.
      default: text = float_repr(x); break;
    }
  } else {
    text = float_repr(x);
  }
  // '+' is prefixed to any text that does not already begin with '-'.
  if (plus && (text.empty() || text[0] != '-')) text.insert(text.begin(), '+');
  return text;
}

}  // namespace

std::string format_fixed(double x, uint64_t precision, bool grouping) {
  if (!std::isfinite(x)) return format_sig(x, 6);
  // Precision over kMaxFixedPrecision is clamped. Above 64 decimals the string is sized p + 320 to
  // hold the integer digits, sign and point as well.
  const int p = static_cast<int>(std::min(precision, kMaxFixedPrecision));
  std::string text;
  // 309 integer digits, a sign and a point at most, besides the decimals.
  char small[400];
  if (p <= 64) {
    auto r = std::to_chars(small, small + sizeof small, x, std::chars_format::fixed, p);
    text.assign(small, r.ptr);
  } else {
    text.resize(static_cast<size_t>(p) + 320);
    auto r = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed, p);
    text.resize(static_cast<size_t>(r.ptr - text.data()));
  }
  if (grouping) text = group_thousands(text);
  return text;
}

std::string format_with_spec(double x, std::string_view spec) {
  if (spec.empty()) return float_repr(x);
  const auto parsed = parse_format_spec(spec);
  // Specs with no width, no align and no ' ' sign need no padding and go straight to direct_form.
  // So do specs that parse_format_spec refuses.
  if (!parsed || (parsed->width == 0 && !parsed->align && parsed->sign != ' ')) return direct_form(x, spec);

  // Padded form: the format without its fill, align, width and flags is written
  // by the direct form, then its sign is split off and the rest padded.
  const FormatSpec& p = *parsed;
  // Example: "*^10.2f" for 3.14159 rebuilds inner as ".2f", and direct_form gives "3.14". Padding
  // to 10 with '^' then gives "***3.14***". '#' and a '-' sign are not carried into inner.
  std::string inner;
  if (p.sign == '+') inner += '+';
  if (p.grouping) inner += p.grouping;
  if (p.precision) {
    inner += '.';
    inner += std::to_string(*p.precision);
  }
  inner += p.type;
  // A spec holding only fill, align, width or sign flags leaves inner empty, so the repr text is
  // padded.
  const std::string text = inner.empty() ? float_repr(x) : direct_form(x, inner);
  std::string_view sign, body = text;
  // The sign is split off so '=' can put the fill between it and the digits. ' ' adds a space only
  // when the text carries no sign of its own.
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    sign = body.substr(0, 1);
    body.remove_prefix(1);
  } else if (p.sign == ' ') {
    sign = " ";
  }
  return pad_formatted(p, sign, "", body, '>');
}

// [SECTION] Fractions

std::optional<std::string> format_fraction_fixed(const Rational& q, std::string_view spec) {
  // '.', an optional '+', 1 to 16 digit characters, 'f'.
  if (spec.size() < 3 || spec[0] != '.' || spec.back() != 'f') return std::nullopt;
  std::string_view digits = spec.substr(1, spec.size() - 2);
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  // At most 16 digit characters keep n within uint64_t while it is accumulated.
  if (digits.empty() || digits.size() > 16) return std::nullopt;
  uint64_t n = 0;
  for (char c : digits) {
    if (!is_digit(c)) return std::nullopt;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  // 10^N is built exactly; beyond this the double path answers.
  if (n > kMaxFixedPrecision) return std::nullopt;

  // k = round(q * 10^N), ties to even, from floor and the exact remainder.
  mpz_class scaled, k, rem;
  // Example: q = 1/8 and N = 2 give scaled = 100, floor 12 and remainder 4. Twice 4 equals the
  // denominator 8, a tie, and 12 is even, so k stays 12. For -1/8 the floor is -13 with remainder
  // 4, and the odd -13 rounds to -12.
  mpz_ui_pow_ui(scaled.get_mpz_t(), 10, static_cast<unsigned long>(n));
  scaled *= q.num();
  mpz_fdiv_qr(k.get_mpz_t(), rem.get_mpz_t(), scaled.get_mpz_t(), q.den_ptr());
  const int half = cmp(mpz_class(rem * 2), q.den());
  if (half > 0 || (half == 0 && mpz_odd_p(k.get_mpz_t()))) ++k;

  std::string d = mpz_class(abs(k)).get_str(10);
  // Zero-padding to N + 1 digits guarantees a digit before the point: k = 12 with N = 2 becomes
  // "012", then "0.12".
  if (d.size() < n + 1) d.insert(0, n + 1 - d.size(), '0');
  if (n > 0) d.insert(d.size() - n, 1, '.');
  // A negative value that rounds to zero keeps its sign, giving for example "-0.00".
  if (sgn(k) < 0 || (sgn(k) == 0 && q.sign() < 0)) d.insert(d.begin(), '-');
  return d;
}

// [SECTION] format_value

namespace {

// Failure becomes a ValueError and Text becomes a str. Both callers deal with NoIntPresentation
// before calling this.
ScriptResult int_result(IntFormat f) {
  if (f.kind == IntFormat::Kind::Failure) return value_error(std::move(f.text));
  return new_str(std::move(f.text));
}

ScriptResult format_small_int(int64_t v, std::string_view spec) {
  IntFormat f = format_int_spec(v, spec);
  // Specs with no integer reading, such as 'f' or '%', format the value as a double.
  if (f.kind == IntFormat::Kind::NoIntPresentation) return new_str(format_with_spec(static_cast<double>(v), spec));
  return int_result(std::move(f));
}

ScriptResult format_big_int(const mpz_class& n, std::string_view spec) {
  // Plain and comma-grouped decimal specs bypass spec parsing. A digit-limit error from
  // bigint_to_decimal propagates through JX_TRY.
  if (spec.empty() || spec == "d") return new_str(JX_TRY(bigint_to_decimal(n)));
  if (spec == "," || spec == ",d") return new_str(group_thousands(JX_TRY(bigint_to_decimal(n))));
  IntFormat f = format_int_spec(n, spec);
  if (f.kind != IntFormat::Kind::NoIntPresentation) return int_result(std::move(f));
  // The float fallback works only while the value fits a double. An infinite conversion is
  // reported as an overflow error.
  const double x = bigint_to_double(n);
  if (std::isinf(x)) return overflow_error();
  return new_str(format_with_spec(x, spec));
}

ScriptError spec_refused(std::string_view spec) {
  return unsupported_error("format spec " + std::string(spec) + " for this value");
}

}  // namespace

ScriptResult format_value(const ScriptValue& v, std::string_view spec) {
  switch (v.tag()) {
    case Tag::Bool:
      // An empty spec gives True or False; any other spec formats the bool as 0 or 1.
      if (spec.empty()) return new_str(v.as_bool() ? "True" : "False");
      return format_small_int(v.as_bool() ? 1 : 0, spec);
    case Tag::Int:
      if (spec.empty()) return new_str(std::to_string(v.as_int()));
      return format_small_int(v.as_int(), spec);
    case Tag::BigInt: return format_big_int(bigint_of(v), spec);
    case Tag::Float:
      if (spec.empty()) return new_str(float_repr(v.as_float()));
      return new_str(format_with_spec(v.as_float(), spec));
    case Tag::Complex: {
      if (spec.empty()) return new_str(value_str(v));
      // Both parts use the same spec. A '+' joins them unless the imaginary text starts with its
      // own sign, so 1-2j stays "1-2j".
      std::string text = format_with_spec(v.complex_re(), spec);
      const std::string im = format_with_spec(v.complex_im(), spec);
      if (im.empty() || (im[0] != '-' && im[0] != '+')) text += '+';
      text += im;
      text += 'j';
      return new_str(std::move(text));
    }
    case Tag::Fraction: {
      if (spec.empty()) return new_str(value_str(v));
      const Rational& q = fraction_of(v);
      // The exact path handles only ".Nf" with N up to kMaxFixedPrecision. Every other spec
      // formats the nearest double.
      if (auto t = format_fraction_fixed(q, spec)) return new_str(std::move(*t));
      return new_str(format_with_spec(q.to_double(), spec));
    }
    case Tag::Str:
      if (spec.empty()) return v;  // strs never change: the same text serves
      // A str accepts only the empty spec here.
      return spec_refused(spec);
    default:
      if (spec.empty()) return new_str(value_str(v));
      return spec_refused(spec);
  }
}

}  // namespace jx
