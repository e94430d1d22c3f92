// Text forms of values: value_str, value_repr, str_repr, big-int decimals.
#include "jx/text.h"

#include <cmath>

#include "jx/mpf.h"
#include "jx/re.h"
#include "jx/sym.h"
#include "jx/utf8.h"

namespace jx {

namespace {

// Magnitudes of at most this many bits always have at most 4300 digits, and
// those of more than kBitsAlwaysOver always have more: only the four bit
// lengths between are converted before deciding.
constexpr size_t kBitsAlwaysWithin = 14284;
constexpr size_t kBitsAlwaysOver = 14288;

// Joins the reprs of the items with ", " and no trailing separator; an empty vector appends
// nothing, so an empty list becomes "[]".
void append_items(std::string& out, const ValueVec& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    append_repr(out, items[i]);
  }
}

}  // namespace

// mpz_sizeinbase in base 2 gives the exact bit length of the magnitude, so a value with too many
// bits fails before the costly decimal conversion. Only bit lengths in the narrow band between the
// two constants are converted and then counted.
Result<std::string> bigint_to_decimal(const mpz_class& n) {
  const size_t bits = mpz_sizeinbase(n.get_mpz_t(), 2);
  if (bits > kBitsAlwaysOver) {
    return value_error(
        "Exceeds the limit (4300 digits) for integer string conversion; use "
        "sys.set_int_max_str_digits() to increase the limit");
  }
  std::string s = bigint_decimal(n);
  if (bits > kBitsAlwaysWithin) {
    // The minus sign is not a digit, so a negative number is held to the same limit as its
    // magnitude.
    const size_t digits = s.size() - (s[0] == '-' ? 1 : 0);
    if (digits > kIntMaxStrDigits) {
      return value_error(
          "Exceeds the limit (4300 digits) for integer string conversion; use "
          "sys.set_int_max_str_digits() to increase the limit");
    }
  }
  return s;
}

// The bit count is of the magnitude, so n and -n give the same text.
std::string bigint_limit_text(const mpz_class& n) {
  return "<int of " + std::to_string(mpz_sizeinbase(n.get_mpz_t(), 2)) + " bits>";
}

// nan and the infinities are spelled out, and a trailing ".0" is dropped, so 2.0 becomes "2" and
// 1.5 stays "1.5".
std::string complex_part_text(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  std::string s = float_repr(x);
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

std::string complex_repr(double re, double im) {
  std::string imt = complex_part_text(im);
  // The imaginary part gets a "+" unless it already starts with "-", so "-1.5" keeps its sign and
  // "nan" becomes "+nan".
  if (imt.empty() || imt[0] != '-') imt = "+" + imt;
  // Only +0.0 drops the real part: re=0, im=2 gives "2j", while re=-0.0 keeps it, giving
  // "(-0+2j)". re=1, im=-2 gives "(1-2j)".
  const bool positive_zero = re == 0 && !std::signbit(re);
  if (positive_zero) return complex_part_text(im) + "j";
  return "(" + complex_part_text(re) + imt + "j)";
}

std::string str_repr(std::string_view t) {
  const bool has_single = t.find('\'') != std::string_view::npos;
  const bool has_double = t.find('"') != std::string_view::npos;
  // Double quotes are used only when the text has a single quote and no double quote, so "it's"
  // stays unescaped. Text with both kinds is single-quoted and its single quotes are escaped.
  const char quote = has_single && !has_double ? '"' : '\'';
  std::string s;
  s.reserve(t.size() + 2);
  s += quote;
  for (unsigned char c : t) {
    // Multi-byte UTF-8 sequences are copied byte by byte: non-ASCII is never
    // escaped, so there is no need to decode.
    switch (c) {
      case '\t': s += "\\t"; break;
      case '\n': s += "\\n"; break;
      case '\r': s += "\\r"; break;
      case '\\': s += "\\\\"; break;
      default:
        if (c == static_cast<unsigned char>(quote)) {
          s += '\\';
          s += quote;
        } else if (c < 32 || c == 127) {
          static const char hex[] = "0123456789abcdef";
          s += "\\x";
          s += hex[c >> 4];
          s += hex[c & 15];
        } else {
          s += static_cast<char>(c);
        }
    }
  }
  s += quote;
  return s;
}

// Appends to the caller's buffer rather than returning a string, so nested containers build one
// string through the recursive calls.
void append_repr(std::string& out, const ScriptValue& v) {
  switch (v.tag()) {
    case Tag::None: out += "None"; return;
    case Tag::Bool: out += v.as_bool() ? "True" : "False"; return;
    case Tag::Int: out += std::to_string(v.as_int()); return;
    case Tag::BigInt: {
      auto r = bigint_to_decimal(bigint_of(v));
      // An oversized big int does not fail the repr; it falls back to its bit-length text.
      out += r ? r.value() : bigint_limit_text(bigint_of(v));
      return;
    }
    case Tag::Float: out += float_repr(v.as_float()); return;
    case Tag::Complex: out += complex_repr(v.complex_re(), v.complex_im()); return;
    case Tag::Fraction: {
      const Rational& q = fraction_of(v);
      out += "Fraction(";
      // Fraction parts go through bigint_decimal directly, so they are not held to the digit
      // limit.
      out += bigint_decimal(q.num());
      out += ", ";
      out += bigint_decimal(q.den());
      out += ')';
      return;
    }
    case Tag::Str: out += str_repr(str_of(v)); return;
    case Tag::List:
      out += '[';
      append_items(out, seq_of(v));
      out += ']';
      return;
    case Tag::Tuple: {
      const ValueVec& items = seq_of(v);
      out += '(';
      append_items(out, items);
      // A one-item tuple gets a trailing comma, giving "(1,)"; an empty tuple gives "()".
      if (items.size() == 1) out += ',';
      out += ')';
      return;
    }
    case Tag::Dict: {
      out += '{';
      const auto& pairs = dict_of(v);
      for (size_t i = 0; i < pairs.size(); ++i) {
        if (i) out += ", ";
        append_repr(out, pairs[i].first);
        out += ": ";
        append_repr(out, pairs[i].second);
      }
      out += '}';
      return;
    }
    case Tag::Set: {
      const ValueVec& items = set_of(v);
      // An empty set is written "set()" because "{}" is the form of an empty dict.
      if (items.empty()) {
        out += "set()";
        return;
      }
      out += '{';
      append_items(out, items);
      out += '}';
      return;
    }
    case Tag::Function: out += "<function>"; return;
    case Tag::Pattern: out += pattern_repr(v); return;
    case Tag::Match: out += match_repr(v); return;
    case Tag::Expr: out += sym_to_text(expr_of(v)); return;
    case Tag::Poly: {
      const Poly& p = poly_of(v);
      out += "Poly(";
      out += sym_to_text(poly_to_expr(p));
      out += ", ";
      out += p.gen ? *p.gen : std::string();
      out += ", domain='QQ')";
      return;
    }
    case Tag::Mpf:
      out += "mpf('";
      // The mpf is converted to a double before formatting, so the text shows only double
      // precision.
      out += float_repr(bigfloat_to_f64(mpf_of(v)));
      out += "')";
      return;
  }
}

std::string value_repr(const ScriptValue& v) {
  std::string s;
  append_repr(s, v);
  return s;
}

// Strings come back raw and unquoted. Fractions are written as n/d, or as just n when whole, so
// 3/1 gives "3". Every other tag uses its repr.
std::string value_str(const ScriptValue& v) {
  switch (v.tag()) {
    case Tag::Str: return str_of(v);
    case Tag::Fraction: {
      const Rational& q = fraction_of(v);
      if (q.is_integer()) return bigint_decimal(q.num());
      return bigint_decimal(q.num()) + "/" + bigint_decimal(q.den());
    }
    default: return value_repr(v);
  }
}

std::vector<std::string> repr_items(const ScriptValue& v) {
  std::vector<std::string> out;
  // Only lists, tuples and sets give items; any other value gives an empty vector.
  const ValueVec* items = v.is_list() || v.is_tuple() ? &seq_of(v) : v.is_set() ? &set_of(v) : nullptr;
  if (!items) return out;
  out.reserve(items->size());
  for (const auto& x : *items) out.push_back(value_repr(x));
  return out;
}

// A value that is not a str gives an empty string rather than an error.
std::string str_value_text(const ScriptValue& v) { return v.is_str() ? str_of(v) : std::string(); }

}  // namespace jx
