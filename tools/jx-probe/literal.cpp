// A small recursive-descent reader of script literals for jx-probe.
#include "literal.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "jx/convert.h"
#include "jx/math_module.h"
#include "jx/mpf.h"
#include "jx/mpmath.h"
#include "jx/num.h"
#include "jx/pow.h"
#include "jx/sym_module.h"
#include "jx/utf8.h"

namespace probe {

using jx::ScriptValue;

namespace {

// A cursor over the literal text. Each read method skips leading spaces and tabs, consumes its
// construct and advances i on success. Every failure goes through fail, which keeps only the first
// message.
struct Reader {
  std::string_view s;
  // Offset into s of the next unread character. Nested readers copy it and write it back only when
  // their attempt succeeds.
  size_t i = 0;
  // The first failure message, with the offset where it happened. Later fail calls leave it
  // unchanged, so an error from deep inside a nested value outlives the outer parser's generic
  // complaint.
  std::string err;
  // Nesting count of value calls in progress, capped at 200.
  int depth = 0;

  // Skips only spaces and tabs, so a newline inside the text is never treated as blank.
  void ws() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  // Skips blanks before testing, so callers need no separate ws call before punctuation. On a
  // mismatch only the blanks are consumed.
  bool eat(char c) {
    ws();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  // Matches w only when the next character is not a letter, digit or underscore. For example,
  // 'Nonex' is not read as None and 'settle' is not read as set.
  bool eat_word(std::string_view w) {
    ws();
    if (s.substr(i, w.size()) == w &&
        (i + w.size() >= s.size() || !(std::isalnum(static_cast<unsigned char>(s[i + w.size()])) || s[i + w.size()] == '_'))) {
      i += w.size();
      return true;
    }
    return false;
  }
  // Always returns false so callers can write return fail(...).
  bool fail(std::string m) {
    if (err.empty()) err = m + " at offset " + std::to_string(i);
    return false;
  }

  // The depth cap turns input such as 201 nested '[' into an error instead of unbounded recursion.
  // The decrement afterwards means sibling values do not add up.
  bool value(ScriptValue& out) {
    if (++depth > 200) return fail("too deeply nested");
    bool ok = value_inner(out);
    --depth;
    return ok;
  }

  // Dispatches on the first character, then on keywords. Anything else, including inf and nan, is
  // read as a number.
  bool value_inner(ScriptValue& out) {
    ws();
    if (i >= s.size()) return fail("unexpected end");
    const char c = s[i];
    if (c == '\'' || c == '"') return string(out);
    if (c == '[') return sequence(out, ']', true);
    if (c == '(') return paren(out);
    if (c == '{') return braces(out);
    if (eat_word("None")) return out = ScriptValue(), true;
    if (eat_word("True")) return out = ScriptValue::from_bool(true), true;
    if (eat_word("False")) return out = ScriptValue::from_bool(false), true;
    if (eat_word("set")) {
      if (!eat('(') || !eat(')')) return fail("set() expected");
      return out = jx::new_set({}), true;
    }
    if (eat_word("float")) return call_float(out);
    if (eat_word("complex")) return call_complex(out);
    if (eat_word("Fraction")) return call_fraction(out);
    if (eat_word("mpf")) return call_mpf(out);
    if (eat_word("fn")) return call_fn(out);
    if (eat_word("S")) return call_s(out);
    if (eat_word("Poly")) return call_poly(out);
    return number(out);
  }

  // Either quote character opens a string and only the same one closes it. An unknown escape such
  // as \d keeps both characters, so regex patterns can be written without doubling backslashes.
  bool string(ScriptValue& out) {
    const char q = s[i++];
    std::string t;
    while (i < s.size() && s[i] != q) {
      if (s[i] != '\\') {
        t += s[i++];
        continue;
      }
      if (++i >= s.size()) return fail("bad escape");
      const char e = s[i++];
      switch (e) {
        case 'n': t += '\n'; break;
        case 't': t += '\t'; break;
        case 'r': t += '\r'; break;
        case '0': t += '\0'; break;
        case '\\': t += '\\'; break;
        case '\'': t += '\''; break;
        case '"': t += '"'; break;
        case 'x':
        case 'u':
        case 'U': {
          const size_t n = e == 'x' ? 2 : e == 'u' ? 4 : 8;
          if (i + n > s.size()) return fail("bad escape");
          char32_t cp = 0;
          for (size_t k = 0; k < n; ++k) {
            const char h = s[i + k];
            if (!std::isxdigit(static_cast<unsigned char>(h))) return fail("bad escape");
            // Hex digit value: for example, 'B' lowers to 'b' and gives 11.
            cp = cp * 16 + static_cast<char32_t>(std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
          }
          i += n;
          jx::utf8_append(t, cp);
          break;
        }
        default: t += '\\'; t += e;
      }
    }
    // The loop stopped at the end of the input, not at the closing quote.
    if (i >= s.size()) return fail("unterminated string");
    ++i;
    out = jx::new_str(std::move(t));
    return true;
  }

  // Reads comma-separated values up to close. trailing_comma is set only when a comma comes right
  // before close: '(1,)' sets it, while '(1)' and '()' do not.
  bool items(char close, jx::ValueVec& v, bool& trailing_comma) {
    trailing_comma = false;
    if (eat(close)) return true;
    for (;;) {
      ScriptValue x;
      if (!value(x)) return false;
      v.push_back(std::move(x));
      if (eat(close)) return true;
      // The first message wins, so a value that failed inside already reported its own error.
      if (!eat(',')) return fail("',' expected");
      if (eat(close)) return trailing_comma = true, true;
    }
  }

  // Skips the opening character. The flag chooses a list or a tuple for the items read.
  bool sequence(ScriptValue& out, char close, bool list) {
    ++i;
    jx::ValueVec v;
    bool tc;
    if (!items(close, v, tc)) return false;
    out = list ? jx::new_list(std::move(v)) : jx::new_tuple(std::move(v));
    return true;
  }

  // (a, b) tuples, (x,) and (re+imj) complex displays.
  bool paren(ScriptValue& out) {
    // Kept so the failed complex attempt can rewind to just after '('.
    const size_t start = i;
    ++i;
    ws();
    // Try a complex display first: (number [+-] number j)
    {
      // A trial reader over the same text and depth. Its cursor and error are thrown away unless
      // the display parses, so a failed attempt leaves this reader's err empty.
      Reader r{s, i, {}, depth};
      double re, im;
      // '(1.5-2j)' gives re 1.5, then complex_tail reads '-', 2 and 'j' to give im -2. '(1+2j, 3)'
      // fails the ')' check and is read as a tuple.
      if (r.real_number(re) && r.complex_tail(im)) {
        r.ws();
        if (r.i < s.size() && s[r.i] == ')') {
          i = r.i + 1;
          out = ScriptValue::from_complex(re, im);
          return true;
        }
      }
    }
    i = start + 1;
    jx::ValueVec v;
    bool tc;
    if (!items(')', v, tc)) return false;
    // '(5)' is just 5, '(5,)' is a one-element tuple and '()' is an empty tuple.
    if (v.size() == 1 && !tc) {
      out = std::move(v[0]);  // plain parentheses
      return true;
    }
    out = jx::new_tuple(std::move(v));
    return true;
  }

  // After the real part of a complex display: [+-] number j
  bool complex_tail(double& im) {
    ws();
    if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return false;
    const bool neg = s[i++] == '-';
    ws();
    double x;
    if (!unsigned_real(x)) return false;
    if (i >= s.size() || (s[i] != 'j' && s[i] != 'J')) return false;
    ++i;
    im = neg ? -x : x;
    return true;
  }

  bool real_number(double& x) {
    ws();
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    if (!unsigned_real(x)) return false;
    if (neg) x = -x;
    return true;
  }

  // Only lowercase inf and nan are read here. The scan takes digits, '.', '_', 'e' and 'E', plus a
  // sign only right after an exponent letter. Underscores are dropped before parsing, so
  // '1_000.5e-3' becomes 1.0005. On a parse failure the cursor goes back to where it started.
  bool unsigned_real(double& x) {
    const size_t st = i;
    if (s.substr(i, 3) == "inf") {
      i += 3;
      x = HUGE_VAL;
      return true;
    }
    if (s.substr(i, 3) == "nan") {
      i += 3;
      x = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' || s[i] == '_' ||
                            ((s[i] == 'e' || s[i] == 'E')) ||
                            ((s[i] == '+' || s[i] == '-') && i > st && (s[i - 1] == 'e' || s[i - 1] == 'E')))) {
      ++i;
    }
    std::string t;
    for (char ch : s.substr(st, i - st)) {
      if (ch != '_') t += ch;
    }
    auto d = jx::parse_decimal_double(t);
    if (!d) {
      i = st;
      return false;
    }
    x = *d;
    return true;
  }

  // '{}' is an empty dict. After the first value, a ':' chooses dict and anything else chooses
  // set. Both forms allow a trailing comma.
  bool braces(ScriptValue& out) {
    ++i;
    if (eat('}')) return out = jx::new_dict({}), true;
    ScriptValue first;
    if (!value(first)) return false;
    if (eat(':')) {
      std::vector<jx::ValuePair> pairs;
      ScriptValue v;
      if (!value(v)) return false;
      pairs.emplace_back(std::move(first), std::move(v));
      while (eat(',')) {
        if (eat('}')) return out = jx::new_dict(std::move(pairs)), true;
        ScriptValue k, x;
        // Reports dict entry expected unless a nested value already recorded its own error.
        if (!value(k) || !eat(':') || !value(x)) return fail("dict entry expected");
        pairs.emplace_back(std::move(k), std::move(x));
      }
      if (!eat('}')) return fail("'}' expected");
      out = jx::new_dict(std::move(pairs));
      return true;
    }
    jx::ValueVec items{std::move(first)};
    bool closed = false;
    while (eat(',')) {
      if (eat('}')) {
        closed = true;
        break;
      }
      ScriptValue x;
      if (!value(x)) return false;
      items.push_back(std::move(x));
    }
    if (!closed && !eat('}')) return fail("'}' expected");
    out = jx::new_set(std::move(items));
    return true;
  }

  // The argument must be a str. The special names are matched without regard to case, so
  // 'Infinity' and '-NaN' are accepted. Any other text is parsed as written.
  bool call_float(ScriptValue& out) {
    ScriptValue a;
    if (!eat('(') || !value(a) || !eat(')') || !a.is_str()) return fail("float('...') expected");
    const std::string& t = jx::str_of(a);
    std::string lower;
    for (char ch : t) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower == "inf" || lower == "+inf" || lower == "infinity") return out = ScriptValue::from_float(HUGE_VAL), true;
    if (lower == "-inf" || lower == "-infinity") return out = ScriptValue::from_float(-HUGE_VAL), true;
    if (lower == "nan" || lower == "+nan") return out = ScriptValue::from_float(std::numeric_limits<double>::quiet_NaN()), true;
    // Negating the quiet NaN gives it a negative sign.
    if (lower == "-nan") return out = ScriptValue::from_float(-std::numeric_limits<double>::quiet_NaN()), true;
    auto d = jx::parse_decimal_double(t);
    if (!d) return fail("unreadable float text");
    out = ScriptValue::from_float(*d);
    return true;
  }

  bool call_complex(ScriptValue& out) {
    double re = 0, im = 0;
    ScriptValue a, b;
    if (!eat('(') || !value(a)) return fail("complex(re, im) expected");
    // When a comma is present but the second value fails, returning false keeps that value's own
    // error.
    if (eat(',') && !value(b)) return false;
    if (!eat(')')) return fail("')' expected");
    auto num = [](const ScriptValue& v, double& x) {
      auto r = jx::to_float(v);
      if (!r) return false;
      x = *r;
      return true;
    };
    // b is still None when no imaginary part was given, so complex(3) is 3+0j.
    if (!num(a, re) || (!b.is_none() && !num(b, im))) return fail("complex parts must be numbers");
    out = ScriptValue::from_complex(re, im);
    return true;
  }

  bool call_fraction(ScriptValue& out) {
    // The denominator defaults to 1, so Fraction(5) is 5/1.
    ScriptValue a, b = ScriptValue::from_int(1);
    if (!eat('(') || !value(a)) return fail("Fraction(a, b) expected");
    if (eat(',') && !value(b)) return false;
    if (!eat(')')) return fail("')' expected");
    auto ra = jx::to_rational(a), rb = jx::to_rational(b);
    // A zero denominator is rejected before the division.
    if (!ra || !rb || rb->is_zero()) return fail("Fraction parts must be integers, denominator not 0");
    out = jx::fraction_value(*ra / *rb);
    return true;
  }

  bool call_mpf(ScriptValue& out) {
    ScriptValue a;
    if (!eat('(') || !value(a) || !eat(')')) return fail("mpf('...') expected");
    // The working precision, raised to at least 64.
    const uint64_t p = std::max<uint64_t>(jx::working_precision(), 64);
    jx::BigFloat x = a.is_str() ? jx::parse_decimal_bigfloat(jx::str_of(a), p)
                                : jx::value_to_bigfloat(a).value_or(jx::BigFloat(p));
    out = jx::new_mpf(jx::round_bigfloat(std::move(x), p));
    return true;
  }

  // S('text'): the symbolic module's S, math text read into an expression.
  bool call_s(ScriptValue& out) {
    ScriptValue a;
    if (!eat('(') || !value(a) || !eat(')')) return fail("S('text') expected");
    // A span of one element over a, passed as the sole argument of S.
    auto r = jx::call_sym_function("S", std::span(&a, 1));
    if (!r) return fail("S: " + r.error().message);
    out = std::move(r).value();
    return true;
  }

  // Poly(S('x**2 + 1'), 'x'): the symbolic module's Poly.
  bool call_poly(ScriptValue& out) {
    // Exactly two arguments: the expression and the generator.
    jx::ValueVec args(2);
    if (!eat('(') || !value(args[0]) || !eat(',') || !value(args[1]) || !eat(')')) {
      return fail("Poly(expression, 'generator') expected");
    }
    auto r = jx::call_sym_function("Poly", args);
    if (!r) return fail("Poly: " + r.error().message);
    out = std::move(r).value();
    return true;
  }

  // fn('name', prefix...): a function value of one argument (see literal.h).
  bool call_fn(ScriptValue& out) {
    ScriptValue name;
    if (!eat('(') || !value(name) || !name.is_str()) return fail("fn('name', ...) expected");
    jx::ValueVec prefix;
    while (eat(',')) {
      ScriptValue v;
      if (!value(v)) return false;
      prefix.push_back(std::move(v));
    }
    if (!eat(')')) return fail("')' expected");
    std::string n = jx::str_of(name);
    auto strip = [&n](std::string_view module) {
      // rfind at position 0 tests only whether n starts with module.
      if (n.rfind(module, 0) != 0) return false;
      n.erase(0, module.size());
      return true;
    };
    jx::ScriptFunction f;
    if (strip("cmath.")) {
      // A call with no arguments passes None to the function.
      f = [n](jx::ArgSpan a) -> jx::ScriptResult { return jx::call_cmath_function(n, a.empty() ? ScriptValue() : a[0]); };
    } else if (strip("mpmath.")) {
      f = [n, prefix](jx::ArgSpan a) -> jx::ScriptResult {
        jx::ValueVec args = prefix;
        args.insert(args.end(), a.begin(), a.end());
        return jx::call_mpmath_function(n, args);
      };
    } else if (n == "pow") {
      if (prefix.size() != 1) return fail("fn('pow', n) expected");
      // The exponent is captured once: fn('pow', 2) applied to 3 computes op_pow(3, 2).
      f = [e = prefix[0]](jx::ArgSpan a) -> jx::ScriptResult { return jx::op_pow(a.empty() ? ScriptValue() : a[0], e); };
    } else {
      strip("math.");
      f = [n](jx::ArgSpan a) -> jx::ScriptResult { return jx::call_math_function(n, a.empty() ? ScriptValue() : a[0]); };
    }
    out = jx::new_function(std::move(f));
    return true;
  }

  // Integers (any size, optional **), floats and imaginary literals.
  bool number(ScriptValue& out) {
    ws();
    const size_t st = i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
      neg = s[i] == '-';
      ++i;
      ws();
      // A sign before something that is not a number, such as -x, still reads the operand so that
      // errors inside it are reported first. Only then is the literal rejected.
      if (i < s.size() && !std::isdigit(static_cast<unsigned char>(s[i])) && s[i] != '.' && s[i] != 'i' && s[i] != 'n') {
        // a signed non-number: -x
        ScriptValue inner;
        if (!value(inner)) return false;
        return fail("only numbers may be negated");
      }
    }
    size_t j = i;
    bool is_float = false;
    while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
    // A '.', an exponent letter or a 'j' after the digits sends '3j', '2.5' and '1e3' to the float
    // path.
    if (j < s.size() && (s[j] == '.' || s[j] == 'e' || s[j] == 'E' || s[j] == 'j' || s[j] == 'J')) is_float = true;
    if (j == i && !(j < s.size() && s[j] == '.')) {
      if (s.substr(i, 3) == "inf" || s.substr(i, 3) == "nan") is_float = true;
      else {
        // Rewinds to the sign so the error offset points at the start of the token.
        i = st;
        return fail("value expected");
      }
    }
    if (is_float) {
      double x;
      // Reparses from just after the sign, so '-2.5' gives 2.5 and is then negated.
      if (!unsigned_real(x)) return fail("bad number");
      if (neg) x = -x;
      if (i < s.size() && (s[i] == 'j' || s[i] == 'J')) {
        ++i;
        out = ScriptValue::from_complex(0.0, x);
      } else {
        out = ScriptValue::from_float(x);
      }
      return true;
    }
    std::string digits;
    for (size_t k = i; k < j; ++k) {
      if (s[k] != '_') digits += s[k];
    }
    i = j;
    // Here digits is never empty: with no digits, the '.', inf and nan cases have already taken
    // the float path.
    mpz_class n(digits, 10);
    ws();
    // '2**63 - 1' gives 2 to the power 63, then subtracts 1 to give 9223372036854775807. Exponent
    // digits take no underscores. Exponents above one million are rejected.
    if (s.substr(i, 2) == "**") {
      i += 2;
      ws();
      size_t e0 = i;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      if (e0 == i) return fail("exponent expected");
      auto e = jx::parse_u64(s.substr(e0, i - e0));
      if (!e || *e > 1000000) return fail("exponent too large");
      mpz_pow_ui(n.get_mpz_t(), n.get_mpz_t(), *e);
      ws();
      // a ** b - c and a ** b + c for one-off offsets such as 2**63 - 1
      if (i < s.size() && (s[i] == '-' || s[i] == '+') ) {
        const bool sub = s[i] == '-';
        size_t k = i + 1;
        while (k < s.size() && s[k] == ' ') ++k;
        size_t d0 = k;
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
        if (k > d0) {
          mpz_class off(std::string(s.substr(d0, k - d0)), 10);
          n = sub ? mpz_class(n - off) : mpz_class(n + off);
          i = k;
        }
      }
    }
    // The sign is applied after the power and the offset: '-2**63 - 1' gives -(2**63 - 1), not
    // -2**63 - 1.
    if (neg) n = -n;
    out = jx::int_from_bigint(std::move(n));
    return true;
  }
};

}  // namespace

// The whole text must be a single value. Trailing spaces and tabs are allowed.
jx::Result<ScriptValue, std::string> parse_literal(std::string_view text) {
  Reader r{text, 0, {}, 0};
  ScriptValue v;
  if (!r.value(v)) return r.err.empty() ? std::string("unreadable literal") : r.err;
  r.ws();
  // '1 2' reads 1, skips the blank and stops at offset 2, giving unexpected text at offset 2.
  if (r.i != text.size()) return "unexpected text at offset " + std::to_string(r.i);
  return v;
}

}  // namespace probe
