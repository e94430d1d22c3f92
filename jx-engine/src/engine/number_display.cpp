// Number display with significant digits.
#include "jx/number_display.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace jx {

std::string format_sig(double x, unsigned digits) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  const std::string sign = std::signbit(x) ? "-" : "";
  if (x == 0) return sign + "0";
  const unsigned n = digits == 0 ? 1 : digits > 65536 ? 65536 : digits;
  // to_chars with a precision rounds the exact binary value correctly, an
  // exact tie going to the even digit.
  std::vector<char> buf(n + 32);
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x), std::chars_format::scientific,
                           static_cast<int>(n - 1));
  std::string digits_text;
  digits_text.reserve(n);
  const char* p = buf.data();
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p != '.') digits_text += *p;
  }
  int e = 0;
  if (p < res.ptr) {
    ++p;
    const bool neg = *p == '-';
    ++p;
    for (; p < res.ptr; ++p) e = e * 10 + (*p - '0');
    if (neg) e = -e;
  }
  auto trimmed = [](std::string s) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
  };
  std::string out = sign;
  if (e < -4 || e >= static_cast<int>(n)) {
    out += digits_text[0];
    std::string rest = trimmed(digits_text.substr(1));
    if (!rest.empty()) {
      out += '.';
      out += rest;
    }
    out += 'e';
    out += e < 0 ? '-' : '+';
    const int a = std::abs(e);
    if (a < 10) out += '0';
    out += std::to_string(a);
  } else if (e < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-e - 1), '0');
    out += trimmed(digits_text);
  } else {
    out.append(digits_text, 0, static_cast<size_t>(e + 1));
    std::string frac = trimmed(digits_text.substr(static_cast<size_t>(e + 1)));
    if (!frac.empty()) {
      out += '.';
      out += frac;
    }
  }
  return out;
}

std::string value_with_unit_text(double x, std::string_view unit) {
  std::string s = format_sig(x, 4);
  if (!unit.empty()) {
    s += ' ';
    s += unit;
  }
  return s;
}

std::vector<std::string> format_values(const std::vector<double>& xs) {
  std::vector<std::string> out;
  out.reserve(xs.size());
  for (double x : xs) out.push_back(format_sig(x, 6));
  return out;
}

// glibc's log10 and log1p handle zeros, subnormals, negatives and infinities
// as wanted, and match CPython's math module on this machine bit for bit.
double log10_f64(double x) { return std::log10(x); }
double log1p_f64(double x) { return std::log1p(x); }

}  // namespace jx
