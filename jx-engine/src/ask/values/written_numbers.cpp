// Numbers as the question writes them: the text the reader tokenizes (no
// invisible characters, one dash for every minus), signs and multiplier
// words joined to their numbers where that leaves no doubt, and the value a
// number token stands for.
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "jx/input_text.h"  // as_written, literal_is_whole
#include "jx/num.h"         // parse_decimal_double, parse_decimal_percent, with_exponent_raised
#include "jx/capability_reading.h"  // EVERYDAY_WORDS
#include "jx/question_values.h"
#include "jx/utf8.h"

namespace jx::ask {

namespace {

// Dashes and minus signs of typography that the tokenizer does not already
// write "-" (it maps U+2013, U+2014 and U+2212).
bool is_other_dash(char32_t c) {
  switch (c) {
    case 0x2010:  // hyphen
    case 0x2011:  // non-breaking hyphen
    case 0x2012:  // figure dash
    case 0x2015:  // horizontal bar
    case 0xFE58:  // small em dash
    case 0xFE63:  // small hyphen-minus
    case 0xFF0D:  // full-width hyphen-minus
    case 0x02D7:  // modifier letter minus sign
    case 0x2796:  // heavy minus sign
      return true;
    default:
      return false;
  }
}

bool is_other_plus(char32_t c) { return c == 0xFE62 || c == 0xFF0B; }

// A number token written without a sign of its own.
bool is_unsigned_number(const Token& t) {
  return t.kind == TokenKind::Number && !t.text.empty() && t.text[0] != '-' && t.text[0] != '+';
}

bool is_quote(const Token& t) { return is_symbol(t, "\"") || is_symbol(t, "'"); }

bool assigns(const Token& t) { return is_symbol(t, "=") || is_symbol(t, ":"); }

// The power of ten a multiplier word stands for (short scale), or 0.
int multiplier_exponent(const Token& t) {
  if (t.kind != TokenKind::Word) return 0;
  if (t.lower == "hundred") return 2;
  if (t.lower == "thousand") return 3;
  if (t.lower == "million") return 6;
  if (t.lower == "billion") return 9;
  if (t.lower == "trillion") return 12;
  return 0;
}

// The number's literal times 10^k, written exactly: the point moves k places
// (an exponent grows by k). "1.6" and 3 give "1600", ".5" and 3 give "500",
// "2.5e3" and 6 give "2.5e9".
std::string shifted_literal(std::string_view literal, int k) {
  // An exponent far out has made the number 0 or infinite already; it stays
  // as written.
  if (literal.find_first_of("eE") != std::string_view::npos)
    return with_exponent_raised(literal, k).value_or(std::string(literal));
  std::string sign;
  if (!literal.empty() && (literal[0] == '-' || literal[0] == '+')) {
    sign = literal.substr(0, 1);
    literal.remove_prefix(1);
  }
  const size_t point = literal.find('.');
  std::string whole(literal.substr(0, point));
  std::string fraction =
      point == std::string_view::npos ? std::string() : std::string(literal.substr(point + 1));
  const size_t moved = std::min<size_t>(static_cast<size_t>(k), fraction.size());
  whole += fraction.substr(0, moved);
  fraction.erase(0, moved);
  whole.append(static_cast<size_t>(k) - moved, '0');
  const size_t lead = whole.find_first_not_of('0');
  whole.erase(0, lead == std::string::npos ? whole.size() - 1 : lead);
  if (whole.empty()) whole = "0";
  return sign + whole + (fraction.empty() ? "" : "." + fraction);
}

Token number_token(std::string text, bool space_before) {
  Token t;
  t.kind = TokenKind::Number;
  t.lower = text;
  for (char& c : t.lower) {
    if (c == 'E') c = 'e';
  }
  t.value = parse_decimal_double(text).value_or(NAN);
  t.text = std::move(text);
  t.space_before = space_before;
  return t;
}

// The sign at i belongs to the number at i + 1 without doubt: the number
// is unsigned and the sign follows "=" or ":" (apart from the number or not,
// as a symbol or a word), or it stands against the number inside an opening
// quote.
bool sign_joins(const std::vector<Token>& out, const std::vector<Token>& tokens, size_t i) {
  if (i + 1 >= tokens.size() || !is_unsigned_number(tokens[i + 1]) || out.empty()) return false;
  const Token& sign = tokens[i];
  if (!is_sign_symbol(sign) && !is_sign_word(sign)) return false;
  if (assigns(out.back())) return true;
  if (!is_sign_symbol(sign) || sign.space_before || tokens[i + 1].space_before ||
      !is_quote(out.back()))
    return false;
  // The quote opens a value: it follows a blank, the start, "=" or ":".
  const Token& quote = out.back();
  return quote.space_before || out.size() == 1 || assigns(out[out.size() - 2]);
}

// A number of digits alone, then "." and "e2" (or "E-2"... as the tokenizer
// reads "e2") written against it.
bool is_exponent_after_point(const Token& number, const Token& point, const Token& word) {
  if (!is_symbol(point, ".") || point.space_before || word.space_before) return false;
  if (!is_exponent_word(word)) return false;
  std::string_view n = number.text;
  if (!n.empty() && (n[0] == '-' || n[0] == '+')) n.remove_prefix(1);
  return all_ascii_digits(n);
}

// The digit a superscript character writes, or -1.
int superscript_digit(const Token& t) {
  if (t.kind != TokenKind::Symbol) return -1;
  static constexpr std::string_view kDigits[] = {"\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074",
                                                 "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  for (int d = 0; d < 10; ++d) {
    if (t.text == kDigits[d]) return d;
  }
  return -1;
}

struct PowerOfTen {
  int64_t exponent = 0;
  size_t last = 0;  // the exponent's last token
};

// A multiplication sign ("*", which the tokenizer writes for "×" and "·",
// or the word "x"), 10 and its exponent, from p on: "× 10³", "·10^3",
// "x 10^-3", "* 10⁻³". The exponent is a whole number of at most 4 digits
// and nothing is written against its end.
std::optional<PowerOfTen> power_of_ten_after(const std::vector<Token>& tokens, size_t p) {
  const size_t n = tokens.size();
  if (p + 2 >= n) return std::nullopt;
  if (!is_symbol(tokens[p], "*") && !is_word(tokens[p], "x"))
    return std::nullopt;
  if (tokens[p + 1].kind != TokenKind::Number || tokens[p + 1].text != "10") return std::nullopt;
  size_t k = p + 2;
  bool negative = false;
  std::string digits;
  if (is_symbol(tokens[k], "^")) {
    ++k;
    if (k < n && !tokens[k].space_before &&
        (is_symbol(tokens[k], "-") || is_symbol(tokens[k], "+"))) {
      negative = tokens[k].text == "-";
      ++k;
    }
    if (k >= n || tokens[k].kind != TokenKind::Number || tokens[k].space_before)
      return std::nullopt;
    std::string_view text = tokens[k].text;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
      if (negative || is_symbol(tokens[k - 1], "+")) return std::nullopt;
      negative = text[0] == '-';
      text.remove_prefix(1);
    }
    digits = std::string(text);
    ++k;
  } else {
    if (tokens[k].space_before) return std::nullopt;
    if (is_symbol(tokens[k], "\u207B") || is_symbol(tokens[k], "\u207A")) {
      negative = tokens[k].text == "\u207B";
      ++k;
    }
    while (k < n && !tokens[k].space_before && superscript_digit(tokens[k]) >= 0) {
      digits += static_cast<char>('0' + superscript_digit(tokens[k]));
      ++k;
    }
  }
  if (digits.size() > 4 || !all_ascii_digits(digits))
    return std::nullopt;
  // "10^3x", "10³5": more is written against the exponent.
  if (k < n && !tokens[k].space_before) {
    const Token& next = tokens[k];
    if (next.kind == TokenKind::Word || next.kind == TokenKind::Number || is_symbol(next, "^") ||
        (next.kind == TokenKind::Symbol && static_cast<unsigned char>(next.text[0]) >= 0x80) ||
        (is_symbol(next, ".") && k + 1 < n && !tokens[k + 1].space_before))
      return std::nullopt;
  }
  const int64_t e = std::stoll(digits);
  return PowerOfTen{negative ? -e : e, k - 1};
}

}  // namespace

bool is_exponent_word(const Token& t) {
  return t.kind == TokenKind::Word && t.lower.size() >= 2 && t.lower[0] == 'e' &&
         all_ascii_digits(std::string_view(t.lower).substr(1));
}

bool is_sign_word(const Token& t) {
  return t.kind == TokenKind::Word && (t.lower == "minus" || t.lower == "negative");
}

namespace {

bool is_ignorable(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

// From the character at i, in direction step (+1 or -1) past the characters
// that show nothing: a digit, or a sign, point or comma written against one.
bool digit_beside(const std::vector<char32_t>& c, size_t i, int step) {
  auto next = [&](size_t j) -> size_t {
    do {
      j += static_cast<size_t>(step);
    } while (j < c.size() && is_ignorable(c[j]));
    return j;  // c.size() or more (unsigned wrap) when there is none
  };
  size_t j = next(i);
  if (j >= c.size()) return false;
  if (is_ascii_digit(c[j])) return true;
  if (c[j] != '-' && c[j] != '+' && c[j] != '.' && c[j] != ',') return false;
  j = next(j);
  return j < c.size() && is_ascii_digit(c[j]);
}

}  // namespace

std::string question_reading_text(std::string_view question) {
  // Whether a character that shows nothing stays depends on what stands
  // beside it.
  std::vector<char32_t> chars;
  std::vector<size_t> starts;
  chars.reserve(question.size());
  for (size_t i = 0; i < question.size();) {
    starts.push_back(i);
    chars.push_back(utf8_next(question, i));
  }
  starts.push_back(question.size());
  std::string out;
  out.reserve(question.size());
  for (size_t k = 0; k < chars.size(); ++k) {
    const char32_t c = chars[k];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (is_ignorable(c)) {
      if (digit_beside(chars, k, -1) || digit_beside(chars, k, 1))
        out.append(question, starts[k], starts[k + 1] - starts[k]);
    } else if (is_other_dash(c)) {
      out += '-';
    } else if (is_other_plus(c)) {
      out += '+';
    } else {
      out.append(question, starts[k], starts[k + 1] - starts[k]);
    }
  }
  return out;
}

namespace {

// Each piece of the word (between hyphens) is a unit or an everyday word
// of a value: "year-old", "mg", "day".
bool words_a_number_joins(std::string_view word) {
  size_t i = 0;
  while (i <= word.size()) {
    size_t dash = word.find('-', i);
    if (dash == std::string_view::npos) dash = word.size();
    const std::string_view piece = word.substr(i, dash - i);
    if (piece.empty()) return false;
    const bool everyday = std::any_of(EVERYDAY_WORDS.begin(), EVERYDAY_WORDS.end(),
                                      [piece](const EverydayWord& e) { return e.word == piece; });
    if (!everyday && !units::parse_unit_text(piece)) return false;
    i = dash + 1;
  }
  return true;
}

}  // namespace

std::vector<Token> join_written_numbers(std::vector<Token> tokens) {
  std::vector<Token> out;
  out.reserve(tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (sign_joins(out, tokens, i)) {
      const bool minus = is_symbol(tokens[i], "-") || is_sign_word(tokens[i]);
      out.push_back(number_token((minus ? "-" : "+") + tokens[i + 1].text, tokens[i].space_before));
      ++i;
    } else {
      out.push_back(std::move(tokens[i]));
    }
    // "52-year-old", "10-mg": a dash that joins a number to its unit or to
    // an everyday word of a value is a blank.
    if (out.back().kind == TokenKind::Number && i + 2 < tokens.size() &&
        is_symbol(tokens[i + 1], "-") && !tokens[i + 1].space_before &&
        tokens[i + 2].kind == TokenKind::Word && !tokens[i + 2].space_before &&
        (i + 3 >= tokens.size() || tokens[i + 3].space_before ||
         tokens[i + 3].kind == TokenKind::Symbol) &&
        words_a_number_joins(tokens[i + 2].lower)) {
      out.push_back(std::move(tokens[i + 2]));
      out.back().space_before = true;
      i += 2;
      continue;
    }
    // "45 thousand": a number (not an exponent) and the word after it.
    Token& number = out.back();
    if (number.kind != TokenKind::Number || i + 1 >= tokens.size()) continue;
    if (out.size() >= 2 && is_symbol(out[out.size() - 2], "^")) continue;
    // "12.e2": a point and an exponent written against digits, which the
    // tokenizer leaves apart. The number is 12e2.
    if (i + 2 < tokens.size() && is_exponent_after_point(number, tokens[i + 1], tokens[i + 2])) {
      number = number_token(number.text + tokens[i + 2].lower, number.space_before);
      i += 2;
      continue;
    }
    // "4.5 × 10³", "4.5·10^3", "4.5 x 10^-3": a mantissa and its power of
    // ten are one number.
    if (const auto power = power_of_ten_after(tokens, i + 1)) {
      if (auto raised = with_exponent_raised(number.text, power->exponent)) {
        number = number_token(std::move(*raised), number.space_before);
        i = power->last;
        continue;
      }
    }
    if (const int k = multiplier_exponent(tokens[i + 1]); k != 0 && tokens[i + 1].space_before) {
      number = number_token(shifted_literal(number.text, k), number.space_before);
      ++i;
    }
  }
  return out;
}

double written_value(const Token& number) { return as_written(number.value, number.text); }

namespace {

// A decimal literal ([+-]digits[.digits][e[+-]digits], as the reader's
// numbers are written) in JSON's number grammar: no "+", no leading zeros,
// no point without digits after it (".5" is "0.5", "5." is "5").
std::string json_number_grammar(std::string_view literal) {
  std::string out;
  size_t i = 0;
  if (i < literal.size() && (literal[i] == '+' || literal[i] == '-')) {
    if (literal[i] == '-') out += '-';
    ++i;
  }
  size_t digits = i;
  while (digits < literal.size() && literal[digits] >= '0' && literal[digits] <= '9') ++digits;
  size_t lead = i;
  while (lead + 1 < digits && literal[lead] == '0') ++lead;
  out += lead < digits ? literal.substr(lead, digits - lead) : std::string_view("0");
  i = digits;
  if (i < literal.size() && literal[i] == '.') {
    size_t end = ++i;
    while (end < literal.size() && literal[end] >= '0' && literal[end] <= '9') ++end;
    if (end > i) {
      out += '.';
      out += literal.substr(i, end - i);
    }
    i = end;
  }
  if (i < literal.size() && (literal[i] == 'e' || literal[i] == 'E')) {
    out += 'e';
    ++i;
    if (i < literal.size() && (literal[i] == '+' || literal[i] == '-')) {
      if (literal[i] == '-') out += '-';
      ++i;
    }
    out += literal.substr(i);
  }
  return out;
}

}  // namespace

json::Value written_json_number(double x, std::string_view literal) {
  if (as_written(x, literal) == x) return json::Value::from_double(x);
  std::string text = json_number_grammar(literal);
  // Only a literal of the form above is kept; anything else goes as its
  // double, as before.
  if (parse_decimal_double(text) != x) return json::Value::from_double(x);
  return json::Value::number_text(std::move(text));
}

bool written_whole(const Token& number) {
  if (!std::isfinite(number.value) || number.value != std::trunc(number.value)) return false;
  return literal_is_whole(number.text).value_or(false);
}

double written_percent(const Token& number) {
  return parse_decimal_percent(number.text).value_or(number.value / 100.0);
}

}  // namespace jx::ask
