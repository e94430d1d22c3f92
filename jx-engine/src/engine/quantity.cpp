// Reading quantity values and pure numbers, and the symbol/value list
// routines of the relation path.
#include "jx/quantity.h"

#include <cmath>
#include <limits>

#include "jx/input_text.h"
#include "jx/units.h"
#include "jx/num.h"
#include "jx/utf8.h"  // utf8_next

namespace jx {

namespace {

// Stands for a missing value in given_value_records and named_values, and for the word nan read in
// read_standard_double.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `a` is lowered, so `b` must already be lower case; the callers pass only "inf", "infinity"
// and "nan".
bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != b[i]) return false;
  return true;
}

// The standard decimal reading of a double: an optional sign, then digits
// with an optional point and exponent, or one of the words inf, infinity and
// nan in any letter case. Beyond the range: an infinity.
std::optional<double> read_standard_double(std::string_view t) {
  std::string_view w = t;
  bool negative = false;
  if (!w.empty() && (w[0] == '+' || w[0] == '-')) {
    negative = w[0] == '-';
    w.remove_prefix(1);
  }
  if (equals_ignoring_case(w, "inf") || equals_ignoring_case(w, "infinity"))
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  // Negating the quiet NaN flips its sign bit, so "-nan" keeps its sign.
  if (equals_ignoring_case(w, "nan")) return negative ? -kNaN : kNaN;
  // The whole text `t`, sign included, goes on; only the word check works on the unsigned `w`.
  return parse_decimal_double(t);
}

// An 'e' or 'E' is let through for an exponent ("1e5"); any other ASCII letter refuses the text.
// So "inf" and "nan" read only as a side of a quotient, where read_standard_double takes them,
// never as a whole number.
bool has_letter_but_e(std::string_view t) {
  for (char c : t) {
    const bool ascii_letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (ascii_letter && c != 'e' && c != 'E') return true;
  }
  // Letters beyond ASCII cannot read as a double either: the whole-text
  // reading below refuses them, so they need no property lookup here.
  return false;
}

// A pure-number text without white space: a quotient "a/b" or a decimal
// number. A percentage divides a quotient by 100, and reads a decimal number
// with its exponent lowered by 2, so that "1.1%" is exactly the double of
// "0.011" (1.1 / 100 is not).
std::optional<double> read_number_text(std::string_view t, bool percent) {
  // Only the first "/" splits; each side is read on its own by read_standard_double.
  if (const size_t slash = t.find('/'); slash != std::string_view::npos) {
    const auto n = read_standard_double(t.substr(0, slash));
    if (!n) return std::nullopt;
    const auto d = read_standard_double(t.substr(slash + 1));
    // A zero denominator gives no number, so "1/0" is refused rather than read as an infinity.
    if (!d || *d == 0.0) return std::nullopt;
    // For example "1/4%" reads as (1 / 4) / 100 = 0.0025.
    return percent ? (*n / *d) / 100.0 : *n / *d;
  }
  if (t.empty() || has_letter_but_e(t)) return std::nullopt;
  return percent ? parse_decimal_percent(t) : parse_decimal_double(t);
}

// White space inside one side of a quotient, not only around its "/": "2
// 1/2" is a mixed number, and without its blank it would read as 21/2. A
// blank elsewhere ("6 7", " 1 / 2 ") only groups or spaces what it stands
// in.
bool blank_inside_quotient_side(std::string_view text) {
  // For example "2 1/2" has the left side "2 1", which holds a blank after trimming, so it is
  // refused; in " 1 / 2 " both sides trim to one digit each, so it passes.
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  auto blank_inside = [](std::string_view side) {
    const std::string_view t = trim_white(side);
    // utf8_next moves `i` past a whole code point, so white space that takes more than one byte is
    // found as well.
    for (size_t i = 0; i < t.size();)
      if (is_white_space(utf8_next(t, i))) return true;
    return false;
  };
  return blank_inside(text.substr(0, slash)) || blank_inside(text.substr(slash + 1));
}

}  // namespace

std::optional<QuantityReading> read_quantity_value(const InputValue& raw, std::string_view default_unit) {
  switch (raw.kind()) {
    // Numbers carry no unit, so they take the default unit; JSON values are never quantities.
    case InputValue::Kind::Int: return QuantityReading{static_cast<double>(raw.as_int()), std::string(default_unit)};
    case InputValue::Kind::Float: return QuantityReading{raw.as_float(), std::string(default_unit)};
    case InputValue::Kind::Json: return std::nullopt;
    case InputValue::Kind::Text: break;
  }
  const std::string_view t = trim_white(raw.as_text());
  if (t.empty()) return std::nullopt;
  // The leading number is scanned by hand so that the rest of the text can be split off as the
  // unit. For example, "12.5 km" gives the number "12.5" and the unit "km".
  size_t i = 0;
  if (t[i] == '+' || t[i] == '-') ++i;
  const size_t int_start = i;
  while (i < t.size() && is_digit(t[i])) ++i;
  const bool int_digits = i > int_start;
  if (int_digits) {
    if (i < t.size() && t[i] == '.') {
      ++i;
      while (i < t.size() && is_digit(t[i])) ++i;
    }
  } else {
    // Without integer digits, a point followed by a digit is required: ".5 m" reads, but ".m" and
    // a lone "-" do not.
    if (i + 1 >= t.size() || t[i] != '.' || !is_digit(t[i + 1])) return std::nullopt;
    ++i;
    while (i < t.size() && is_digit(t[i])) ++i;
  }
  // The exponent is taken only when at least one digit follows. For example, "3em" keeps `i` at 1,
  // so the number is 3 and the unit is "em".
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (j < t.size() && is_digit(t[j])) {
      while (j < t.size() && is_digit(t[j])) ++j;
      i = j;
    }
  }
  const auto number = parse_decimal_double(t.substr(0, i));
  if (!number) return std::nullopt;
  const std::string_view unit = trim_white(t.substr(i));
  // A text with no unit after the number falls back to the default unit.
  return QuantityReading{*number, std::string(unit.empty() ? default_unit : unit)};
}

std::optional<double> read_plain_number(const InputValue& raw) {
  switch (raw.kind()) {
    case InputValue::Kind::Int: return static_cast<double>(raw.as_int());
    case InputValue::Kind::Float: return raw.as_float();
    case InputValue::Kind::Json: {
      const json::Value& j = raw.as_json();
      // A JSON true or false reads as 1 or 0; any other JSON value is refused.
      if (j.is_bool()) return j.as_bool() ? 1.0 : 0.0;
      return std::nullopt;
    }
    case InputValue::Kind::Text: break;
  }
  std::string_view written = trim_white(raw.as_text());
  // The blank check works on the trimmed text without its trailing '%', so "95 %" is not refused
  // there.
  if (!written.empty() && written.back() == '%')
    written = trim_white(written.substr(0, written.size() - 1));
  if (blank_inside_quotient_side(written)) return std::nullopt;
  // Every blank is then dropped from the raw text, so " 1 / 2 " reads as "1/2" and "6 7" as 67.
  const std::string t = remove_whitespace(raw.as_text());
  std::string_view body = t;
  // A percentage: the messages of fraction inputs invite "95%".
  const bool percent = !body.empty() && body.back() == '%';
  if (percent) body.remove_suffix(1);
  return read_number_text(body, percent);
}

std::string plain_decimal_text(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  // The sign of zero is kept: -0.0 gives "-0".
  if (x == 0) return std::signbit(x) ? "-0" : "0";
  const ShortestDigits d = shortest_digits(x);
  std::string out;
  if (d.negative) out += '-';
  const int n = d.count;
  const int e = d.exp10;
  // The branches show that exp10 is the power of ten of the first digit. For example, digits "15"
  // give "0.0015" with exp10 -3, "1500" with 3, and "1.5" with 0.
  if (e < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-e - 1), '0');
    out.append(d.digits, static_cast<size_t>(n));
  } else if (e >= n - 1) {
    out.append(d.digits, static_cast<size_t>(n));
    out.append(static_cast<size_t>(e - (n - 1)), '0');
  } else {
    out.append(d.digits, static_cast<size_t>(e + 1));
    out += '.';
    out.append(d.digits + e + 1, static_cast<size_t>(n - e - 1));
  }
  return out;
}

std::string kind_si_unit(const Pack& pack, std::string_view kind_name) {
  const auto it = pack.kinds.find(std::string(kind_name));
  // An unknown kind gives an empty unit rather than a failure.
  return it == pack.kinds.end() ? std::string() : it->second.unit;
}

std::vector<GivenInput> given_value_records(const std::vector<std::string>& symbols,
                                            const std::vector<RelationSymbol>& relation_symbols,
                                            const Pack& pack,
                                            const std::unordered_map<std::string, double>& si_values,
                                            const std::unordered_map<std::string, std::string>& given_texts) {
  std::vector<GivenInput> out;
  out.reserve(symbols.size());
  // One record is made per symbol, in the given order. The unit comes from the first relation
  // symbol of that name; a symbol with no SI value gets NaN, and one with no given text keeps its
  // text unset.
  for (const std::string& s : symbols) {
    GivenInput g;
    g.symbol = s;
    for (const RelationSymbol& rs : relation_symbols) {
      if (rs.name == s) {
        g.unit = kind_si_unit(pack, rs.kind);
        break;
      }
    }
    const auto v = si_values.find(s);
    g.value = v == si_values.end() ? kNaN : v->second;
    if (const auto t = given_texts.find(s); t != given_texts.end()) g.text = t->second;
    out.push_back(std::move(g));
  }
  return out;
}

std::vector<std::pair<std::string, double>> named_values(const std::vector<std::string>& symbols,
                                                         const std::unordered_map<std::string, double>& si_values) {
  std::vector<std::pair<std::string, double>> out;
  out.reserve(symbols.size());
  for (const std::string& s : symbols) {
    const auto v = si_values.find(s);
    // As in given_value_records, a symbol without a value gets NaN, so the list always has one
    // entry per symbol.
    out.emplace_back(s, v == si_values.end() ? kNaN : v->second);
  }
  return out;
}

std::vector<std::string> texts_except(const std::vector<std::string>& texts, std::optional<std::string_view> except) {
  std::vector<std::string> out;
  out.reserve(texts.size());
  // Every entry equal to `except` is dropped, not only the first; with no `except`, all entries
  // are kept.
  for (const std::string& t : texts)
    if (!except || t != *except) out.push_back(t);
  return out;
}

Result<SiQuantity, Answer> read_si_quantity(std::string_view symbol, const InputValue& raw, const Kind& kind) {
  const auto q = read_quantity_value(raw, kind.unit);
  if (!q) return unreadable_quantity_failure(symbol, raw, kind);
  const auto unit = units::parse_unit_text(q->unit);
  if (!unit) return unreadable_quantity_failure(symbol, raw, kind);
  // A unit that parses but has another dimension is refused with a message that names the expected
  // unit of the kind.
  if (unit->dim != kind.dim) {
    std::string m(symbol);
    m += " is a ";
    m += spaced_name(kind.name);
    m += ": its unit must be like ";
    m += kind.unit;
    m += ", not '";
    m += q->unit;
    m += "'.";
    return answer_failure(kInvalidInput, std::move(m));
  }
  // A difference kind drops the unit's offset. For example, 10 in a unit with factor 1 and offset
  // 273.15 gives 283.15 for an absolute kind but 10 for a difference kind.
  const double offset = kind.difference ? 0.0 : unit->offset;
  // Besides the SI value, the number and unit text are kept as written, for showing the input
  // back.
  return SiQuantity{q->number * unit->factor + offset, q->number, q->unit};
}

Result<double, Answer> read_pure_number_input(std::string_view symbol, const InputValue& raw) {
  const auto x = read_plain_number(raw);
  // The message quotes the input as "symbol=value", using input_value_repr for the value.
  if (!x) {
    std::string m(symbol);
    m += '=';
    m += input_value_repr(raw);
    m += " is not a number.";
    return answer_failure(kInvalidInput, std::move(m));
  }
  return *x;
}

}  // namespace jx
