// Number texts: shortest digits, float repr, JSON float text, decimal reading.
#include "jx/num.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace jx {

ShortestDigits shortest_digits(double x) {
  // to_chars in scientific form gives the shortest round-trip digits, the
  // nearest string among equally short ones: "d.ddde+XX".
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
  ShortestDigits out{};
  out.negative = std::signbit(x);
  const char* p = buf;
  int n = 0;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') out.digits[n++] = *p;
  }
  // Trailing zeros cannot occur in a shortest form except for the single
  // digit case, but strip them defensively ("1.0e+00" is never produced).
  while (n > 1 && out.digits[n - 1] == '0') --n;
  out.count = n;
  int e = 0;
  if (p < res.ptr) {
    ++p;  // 'e'
    bool neg = false;
    if (*p == '+' || *p == '-') neg = (*p++ == '-');
    for (; p < res.ptr; ++p) e = e * 10 + (*p - '0');
    if (neg) e = -e;
  }
  out.exp10 = e;
  return out;
}

namespace {

// Writes the two-or-more-digit exponent of the repr's exponent form.
void append_exponent(std::string& s, int e, bool two_digits) {
  s += e < 0 ? '-' : '+';
  int a = e < 0 ? -e : e;
  if (two_digits && a < 10) s += '0';
  s += std::to_string(a);
}

}  // namespace

namespace {

// Shortest digits of a finite, non-zero x, positional for exponents from
// min_plain_exp to 15 and d.ddde[+-]XX otherwise; the exponent has at least
// two digits when two_digit_exp.
std::string shortest_text(double x, int min_plain_exp, bool two_digit_exp) {
  ShortestDigits d = shortest_digits(x);
  std::string s;
  if (d.negative) s += '-';
  const int n = d.count, e = d.exp10;
  if (e < min_plain_exp || e > 15) {
    s += d.digits[0];
    if (n > 1) {
      s += '.';
      s.append(d.digits + 1, n - 1);
    }
    s += 'e';
    append_exponent(s, e, two_digit_exp);
  } else if (e < 0) {
    s += "0.";
    s.append(static_cast<size_t>(-e - 1), '0');
    s.append(d.digits, n);
  } else if (e + 1 < n) {
    s.append(d.digits, e + 1);
    s += '.';
    s.append(d.digits + e + 1, n - e - 1);
  } else {
    s.append(d.digits, n);
    s.append(static_cast<size_t>(e + 1 - n), '0');
    s += ".0";
  }
  return s;
}

}  // namespace

std::string float_repr(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  if (x == 0) return std::signbit(x) ? "-0.0" : "0.0";
  return shortest_text(x, -4, true);
}

std::string json_float_text(double x) {
  if (x == 0) return std::signbit(x) ? "-0.0" : "0.0";
  return shortest_text(x, -5, false);
}

std::optional<double> parse_decimal_double(std::string_view text) {
  bool neg = false;
  std::string_view t = text;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    neg = t[0] == '-';
    t.remove_prefix(1);
  }
  // Validate the shape ourselves: from_chars would also accept "inf"/"nan"
  // and hexadecimal forms are not its business here.
  size_t i = 0, digits = 0;
  long first_sig = -1;  // decimal position of the first non-zero digit
  long point_pos = -1;
  long pos = 0;
  while (i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.')) {
    if (t[i] == '.') {
      if (point_pos >= 0) return std::nullopt;
      point_pos = pos;
    } else {
      if (t[i] != '0' && first_sig < 0) first_sig = pos;
      ++digits;
      ++pos;
    }
    ++i;
  }
  if (digits == 0) return std::nullopt;
  long exp_val = 0;
  if (i < t.size()) {
    if (t[i] != 'e' && t[i] != 'E') return std::nullopt;
    ++i;
    bool eneg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) eneg = t[i++] == '-';
    if (i >= t.size()) return std::nullopt;
    for (; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return std::nullopt;
      if (exp_val < 100000000) exp_val = exp_val * 10 + (t[i] - '0');
    }
    if (eneg) exp_val = -exp_val;
  }
  double v = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Decide between overflow and underflow from the position of the first
    // significant digit: from_chars leaves the value untouched here.
    if (first_sig < 0) {
      v = 0;
    } else {
      long int_digits = (point_pos < 0 ? pos : point_pos);
      long e10 = int_digits - first_sig - 1 + exp_val;
      v = e10 > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
  } else if (res.ec != std::errc() || res.ptr != t.data() + t.size()) {
    return std::nullopt;
  }
  return neg ? -v : v;
}

bool all_ascii_digits(std::string_view text) noexcept {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> with_exponent_raised(std::string_view text, int64_t k) {
  constexpr int64_t kLimit = int64_t{1} << 62;
  const size_t e = text.find_first_of("eE");
  int64_t exponent = 0;
  if (e != std::string_view::npos) {
    const auto given = parse_i64(text.substr(e + 1));
    if (!given || *given > kLimit || *given < -kLimit) return std::nullopt;
    exponent = *given;
  }
  std::string out(text.substr(0, e));
  out += 'e';
  out += std::to_string(exponent + k);
  return out;
}

std::optional<double> parse_decimal_percent(std::string_view text) {
  const auto x = parse_decimal_double(text);
  if (!x) return std::nullopt;
  // An exponent that far out has made x an infinity or a zero already.
  const auto shifted = with_exponent_raised(text, -2);
  return shifted ? parse_decimal_double(*shifted) : *x / 100.0;
}

std::optional<int64_t> parse_i64(std::string_view text) {
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') return std::nullopt;
  }
  if (text.empty() || text == "-") return std::nullopt;
  int64_t v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<uint64_t> parse_u64(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '-') return std::nullopt;
  uint64_t v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace jx
