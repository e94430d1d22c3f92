// parse_unit_text: normalising, tokenizing and reading unit expressions.
//
// [SECTION] Symbols outside the table and prefixes
// [SECTION] Tokens
// [SECTION] Products and factors
#include <unicode/uchar.h>

#include <gmpxx.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "jx/input_text.h"  // is_white_space, trim_white
#include "jx/units.h"
#include "jx/utf8.h"

namespace jx::units {

namespace {

std::string not_a_unit(std::string_view given) {
  std::string s = "not a unit: ";
  s.append(given);
  return s;
}

Unit unit_from_entry(const UnitEntry& e) {
  Unit u;
  for (size_t k = 0; k < kDimCount; ++k) u.dim[k] = Ratio64{e.exponents[k], 1};
  u.factor = e.factor;
  return u;
}

// [SECTION] Symbols outside the table and prefixes

constexpr double kDegree = 0.017453292519943295;   // pi/180
constexpr double kRevolution = 6.283185307179586;  // 2 pi
constexpr double kCelsiusOffset = 273.15;
constexpr size_t kAngle = 7;
constexpr size_t kTemperature = 4;

// "°", "deg", "rev", "°C", "degC": never prefixed.
std::optional<Unit> special_symbol(std::string_view s) {
  Unit u;
  if (s == "\u00B0" || s == "deg") {
    u.dim[kAngle] = {1, 1};
    u.factor = kDegree;
  } else if (s == "rev") {
    u.dim[kAngle] = {1, 1};
    u.factor = kRevolution;
  } else if (s == "\u00B0C" || s == "degC") {
    u.dim[kTemperature] = {1, 1};
    u.factor = 1.0;
    u.offset = kCelsiusOffset;
  } else {
    return std::nullopt;
  }
  return u;
}

// The value of a decimal prefix and its length in bytes, or 0 when the text
// does not begin with one.
double prefix_value(std::string_view s, size_t& len) {
  len = 1;
  switch (s[0]) {
    case 'G':
      return 1e9;
    case 'M':
      return 1e6;
    case 'k':
      return 1000;
    case 'c':
      return 0.01;
    case 'm':
      return 0.001;
    case 'u':
      return 1e-6;
    case 'n':
      return 1e-9;
    case 'p':
      return 1e-12;
    case 'f':
      return 1e-15;
    default:
      break;
  }
  len = 2;
  if (s.substr(0, 2) == "\u00B5" || s.substr(0, 2) == "\u03BC")
    return 1e-6;  // micro sign, Greek mu
  len = 0;
  return 0.0;
}

// Exactly one prefix character before a prefixable table symbol.
std::optional<Unit> prefixed_symbol(std::string_view s) {
  size_t len = 0;
  const double value = prefix_value(s, len);
  if (len == 0 || s.size() <= len) return std::nullopt;  // at least two characters
  const UnitEntry e = lookup_unit_symbol(s.substr(len));
  if (e.state != UnitLookup::prefixable) return std::nullopt;
  Unit u = unit_from_entry(e);
  u.factor = value * e.factor;
  return u;
}

// [SECTION] Tokens

bool is_symbol_char(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == U'\u00B0' || c == U'\u00B5' ||
         c == U'\u03A9' || c == U'\u03BC';
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Alphanumeric in the Unicode sense: Alphabetic, or a number of the general
// categories Nd, Nl, No.
bool is_alphanumeric(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (u_isUAlphabetic(static_cast<UChar32>(c))) return true;
  const int8_t t = u_charType(static_cast<UChar32>(c));
  return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

size_t skip_white(std::string_view t, size_t i) {
  while (i < t.size()) {
    size_t j = i;
    if (!is_white_space(utf8_next(t, j))) break;
    i = j;
  }
  return i;
}

size_t skip_digits(std::string_view t, size_t i) {
  while (i < t.size() && is_ascii_digit(t[i])) ++i;
  return i;
}

// The end of an exponent piece starting at the "^" at i, or 0 when the text
// after the "^" is not an exponent.
size_t exponent_end(std::string_view t, size_t i) {
  size_t j = i + 1;
  if (j < t.size() && t[j] == '(') {
    // ^( ws -? digits [ws / ws digits] ws )
    j = skip_white(t, j + 1);
    if (j < t.size() && t[j] == '-') ++j;
    size_t k = skip_digits(t, j);
    if (k == j) return 0;
    j = skip_white(t, k);
    if (j < t.size() && t[j] == '/') {
      const size_t d = skip_white(t, j + 1);
      k = skip_digits(t, d);
      if (k == d) return 0;
      j = skip_white(t, k);
    }
    if (j < t.size() && t[j] == ')') return j + 1;
    return 0;
  }
  // ^ -? digits [. digits]
  if (j < t.size() && t[j] == '-') ++j;
  size_t k = skip_digits(t, j);
  if (k == j) return 0;
  if (k + 1 < t.size() && t[k] == '.' && is_ascii_digit(t[k + 1])) k = skip_digits(t, k + 1);
  return k;
}

// Splits the trimmed, normalised text into tokens; false when some character
// cannot start a token.
bool tokenize(std::string_view t, UnitTokens& out) {
  size_t i = 0;
  while (i < t.size()) {
    const size_t start = i;
    size_t next = i;
    const char32_t c = utf8_next(t, next);
    if (is_white_space(c)) {
      i = next;
      continue;
    }
    switch (c) {
      case '(':
      case ')':
      case '*':
      case '/':
      case '%':
        out.push_back({t.substr(start, 1)});
        i = next;
        continue;
      case '1': {
        if (next < t.size()) {
          size_t after = next;
          const char32_t d = utf8_next(t, after);
          if (d == '.' || d == '_' || is_alphanumeric(d)) return false;  // 10, 1.5, 1m
        }
        out.push_back({t.substr(start, 1)});
        i = next;
        continue;
      }
      case '^': {
        const size_t end = exponent_end(t, start);
        if (end == 0) return false;
        out.push_back({t.substr(start, end - start)});
        i = end;
        continue;
      }
      default:
        break;
    }
    if (!is_symbol_char(c)) return false;
    size_t end = next;
    while (end < t.size()) {
      size_t j = end;
      if (!is_symbol_char(utf8_next(t, j))) break;
      end = j;
    }
    out.push_back({t.substr(start, end - start)});
    i = end;
  }
  return true;
}

// The exponent piece's text after "^", without the spaces and parentheses
// around it and without any space inside.
std::string exponent_text(std::string_view piece) {
  std::string_view e = piece.substr(1);
  auto trim_char = [](char c) { return c == ' ' || c == '(' || c == ')'; };
  while (!e.empty() && trim_char(e.front())) e.remove_prefix(1);
  while (!e.empty() && trim_char(e.back())) e.remove_suffix(1);
  std::string s;
  s.reserve(e.size());
  for (char c : e) {
    if (c != ' ') s += c;
  }
  return s;
}

}  // namespace

// [SECTION] Products and factors

Result<Unit, std::string> parse_unit_factor(const UnitTokens& tokens, size_t& pos,
                                            std::string_view given) {
  if (pos >= tokens.size()) return not_a_unit(given);
  const std::string_view tok = tokens[pos++].text;
  Unit u;
  if (tok == "1") {
    // the dimensionless unit
  } else if (tok == "(") {
    u = JX_TRY(parse_unit_product(tokens, pos, given));
    if (pos >= tokens.size() || tokens[pos].text != ")")
      return std::string("unbalanced parenthesis");
    ++pos;  // the group keeps its offset
  } else if (tok[0] == ')' || tok[0] == '*' || tok[0] == '/' || tok[0] == '^') {
    return not_a_unit(given);
  } else if (const UnitEntry e = lookup_unit_symbol(tok); e.state != UnitLookup::not_found) {
    u = unit_from_entry(e);
  } else if (auto s = special_symbol(tok)) {
    u = *s;
  } else if (auto p = prefixed_symbol(tok)) {
    u = *p;
  } else {
    std::string msg = "unknown unit: ";
    msg.append(tok);
    return msg;
  }
  if (pos < tokens.size() && tokens[pos].text[0] == '^') {
    auto r = parse_exact_rational(exponent_text(tokens[pos].text));
    if (!r) return not_a_unit(given);
    ++pos;
    if (u.offset != 0) return std::string("an offset unit cannot be raised to a power");
    auto d = scale_dim(u.dim, *r);
    if (!d) return not_a_unit(given);
    u.dim = *d;
    u.factor = std::pow(u.factor, static_cast<double>(r->num) / static_cast<double>(r->den));
  }
  return u;
}

Result<Unit, std::string> parse_unit_product(const UnitTokens& tokens, size_t& pos,
                                             std::string_view given) {
  Unit u = JX_TRY(parse_unit_factor(tokens, pos, given));
  while (pos < tokens.size() && (tokens[pos].text == "*" || tokens[pos].text == "/")) {
    const bool times = tokens[pos].text == "*";
    ++pos;
    const Unit f = JX_TRY(parse_unit_factor(tokens, pos, given));
    if (u.offset != 0 || f.offset != 0)
      return std::string("an offset unit cannot be combined with another unit");
    auto d = add_dims(u.dim, f.dim, times ? 1 : -1);
    if (!d) return not_a_unit(given);
    u.dim = *d;
    u.factor = times ? u.factor * f.factor : u.factor / f.factor;
    u.offset = 0.0;
  }
  return u;
}

namespace {

// The normal text of a unit text, trimmed (in `norm`), and its tokens; false
// when it is empty, too long or holds a character no token starts with.
enum class UnitTextRead : uint8_t { ok, empty, bad };
UnitTextRead read_unit_tokens(std::string_view text, std::string& norm, UnitTokens& tokens) {
  // Normalise character by character; ASCII needs no decoding.
  bool ascii = true;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    norm.assign(text);
  } else {
    norm.reserve(text.size() + 4);
    size_t i = 0;
    while (i < text.size()) normalize_unit_char(utf8_next(text, i), norm);
  }
  if (size_t at = norm.find("**"); at != std::string::npos) {
    std::string joined;
    joined.reserve(norm.size());
    size_t from = 0;
    for (; at != std::string::npos; at = norm.find("**", from)) {
      joined.append(norm, from, at - from).push_back('^');
      from = at + 2;
    }
    joined.append(norm, from);
    norm.swap(joined);
  }
  const std::string_view t = trim_white(norm);
  if (t.empty() || utf8_length(t) > kMaxUnitChars) return UnitTextRead::empty;
  tokens.reserve(8);
  return tokenize(t, tokens) ? UnitTextRead::ok : UnitTextRead::bad;
}

// A factor of a table row or a prefix as the decimal it is written in: the
// shortest text that reads back as the double ("0.001" is 1/1000, not the
// double nearest it).
mpq_class written_decimal(double x) {
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
  std::string digits;
  long exponent = 0;
  bool negative = false, point = false;
  for (const char* c = buf; c < end; ++c) {
    if (*c == '-') {
      negative = true;
    } else if (*c == '.') {
      point = true;
    } else if (*c == 'e' || *c == 'E') {
      exponent += std::strtol(c + 1, nullptr, 10);
      break;
    } else {
      digits += *c;
      if (point) --exponent;
    }
  }
  mpq_class q{mpz_class(digits.empty() ? "0" : digits)};
  mpz_class ten;
  mpz_ui_pow_ui(ten.get_mpz_t(), 10,
                static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
  if (exponent < 0) {
    q /= ten;
  } else {
    q *= ten;
  }
  q.canonicalize();
  return negative ? mpq_class(-q) : q;
}

std::optional<mpq_class> exact_product(const UnitTokens& tokens, size_t& pos);

// One factor's exact value; nothing for a factor that has none (an angle's
// degree is pi/180) or a power that is no small integer.
std::optional<mpq_class> exact_factor(const UnitTokens& tokens, size_t& pos) {
  if (pos >= tokens.size()) return std::nullopt;
  const std::string_view tok = tokens[pos++].text;
  mpq_class q = 1;
  if (tok == "1") {
    // the dimensionless unit
  } else if (tok == "(") {
    auto inner = exact_product(tokens, pos);
    if (!inner || pos >= tokens.size() || tokens[pos].text != ")") return std::nullopt;
    ++pos;
    q = *inner;
  } else if (const UnitEntry e = lookup_unit_symbol(tok); e.state != UnitLookup::not_found) {
    q = written_decimal(e.factor);
  } else if (size_t len = 0; prefix_value(tok, len) != 0.0 && len < tok.size() &&
                             lookup_unit_symbol(tok.substr(len)).state == UnitLookup::prefixable) {
    q = written_decimal(prefix_value(tok, len)) *
        written_decimal(lookup_unit_symbol(tok.substr(len)).factor);
  } else {
    return std::nullopt;
  }
  if (pos < tokens.size() && tokens[pos].text[0] == '^') {
    const auto r = parse_exact_rational(exponent_text(tokens[pos].text));
    ++pos;
    if (!r || r->den != 1 || r->num > 64 || r->num < -64 || q == 0) return std::nullopt;
    mpz_class num, den;
    const unsigned long power = static_cast<unsigned long>(r->num < 0 ? -r->num : r->num);
    mpz_pow_ui(num.get_mpz_t(), q.get_num_mpz_t(), power);
    mpz_pow_ui(den.get_mpz_t(), q.get_den_mpz_t(), power);
    q = r->num < 0 ? mpq_class(den, num) : mpq_class(num, den);
    q.canonicalize();
  }
  return q;
}

std::optional<mpq_class> exact_product(const UnitTokens& tokens, size_t& pos) {
  auto q = exact_factor(tokens, pos);
  if (!q) return std::nullopt;
  while (pos < tokens.size() && (tokens[pos].text == "*" || tokens[pos].text == "/")) {
    const bool times = tokens[pos].text == "*";
    ++pos;
    const auto f = exact_factor(tokens, pos);
    if (!f || (!times && *f == 0)) return std::nullopt;
    *q = times ? mpq_class(*q * *f) : mpq_class(*q / *f);
  }
  return q;
}

}  // namespace

bool unit_factor_is_one(std::string_view text) {
  std::string norm;
  UnitTokens tokens;
  if (read_unit_tokens(text, norm, tokens) != UnitTextRead::ok) return false;
  size_t pos = 0;
  const auto q = exact_product(tokens, pos);
  return q && pos == tokens.size() && *q == 1;
}

Result<Unit, std::string> parse_unit_text(std::string_view text) {
  std::string norm;
  UnitTokens tokens;
  switch (read_unit_tokens(text, norm, tokens)) {
    case UnitTextRead::empty:
      return std::string("empty or oversized unit");
    case UnitTextRead::bad:
      return not_a_unit(text);
    case UnitTextRead::ok:
      break;
  }
  size_t pos = 0;
  Unit u = JX_TRY(parse_unit_product(tokens, pos, text));
  if (pos != tokens.size()) return not_a_unit(text);
  return u;
}

}  // namespace jx::units
