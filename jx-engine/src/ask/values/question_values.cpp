// Readers of question text: the content range, units after numbers, lists of
// numbers, and the tolerant comparisons of numbers and lists.
#include "jx/question_values.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "jx/input_text.h"  // is_white_space, trim_white
#include "jx/num.h"
#include "jx/utf8.h"

namespace jx::ask {

const std::array<LeadInPhrase, 19> LEAD_IN_PHRASES = {{
    {{"please", ""}, 1},  {{"can", "you"}, 2},    {{"could", "you"}, 2},  {{"what", "is"}, 2},
    {{"what", "are"}, 2}, {{"what's", ""}, 1},    {{"whats", ""}, 1},     {{"find", ""}, 1},
    {{"compute", ""}, 1}, {{"calculate", ""}, 1}, {{"determine", ""}, 1}, {{"evaluate", ""}, 1},
    {{"give", ""}, 1},    {{"get", ""}, 1},       {{"obtain", ""}, 1},    {{"tell", "me"}, 2},
    {{"work", "out"}, 2}, {{"me", ""}, 1},        {{"the", ""}, 1},
}};

namespace {

constexpr std::string_view kEndMarks = ".?!";
// The characters that may stand inside a unit, and those after which a unit
// text is not complete yet.
constexpr std::string_view kUnitSymbols = "/^*()\u00B0%-";
constexpr std::string_view kContinuation = "(*-/^";
constexpr size_t kMaxUnitTokens = 7;
// Long enough for every unit the pack's fields read ("kg/(m^2*s)" is 9).
constexpr size_t kMaxStatedUnitTokens = 12;
constexpr size_t kMaxListEntries = 2000;
constexpr int kMaxLenientDepth = 3;

bool contains(std::string_view hay, std::string_view needle) {
  return hay.find(needle) != std::string_view::npos;
}

bool phrase_fits(const LeadInPhrase& ph, const std::vector<Token>& tokens, size_t start) {
  if (ph.count >= tokens.size() - start) return false;
  for (size_t k = 0; k < ph.count; ++k) {
    const Token& t = tokens[start + k];
    if (t.kind != TokenKind::Word || t.lower != ph.words[k]) return false;
  }
  return true;
}

bool is_number_char(char32_t c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

void skip_white(const std::vector<char32_t>& c, size_t& pos) {
  while (pos < c.size() && is_white_space(c[pos])) ++pos;
}

// A JSON number's text read as a finite double.
std::optional<double> finite_number(const json::Value& v) {
  if (!v.is_number()) return std::nullopt;
  auto x = parse_decimal_double(v.text());
  if (!x || !std::isfinite(*x)) return std::nullopt;
  return x;
}

}  // namespace

std::pair<size_t, size_t> trim_question_tokens(const std::vector<Token>& tokens) {
  const size_t n = tokens.size();
  size_t start = 0;
  bool skipped = true;
  while (start < n && skipped) {
    skipped = false;
    for (const auto& ph : LEAD_IN_PHRASES) {
      if (phrase_fits(ph, tokens, start)) {
        start += ph.count;
        skipped = true;
        break;
      }
    }
  }
  size_t end = n;
  while (end > start && tokens[end - 1].kind == TokenKind::Symbol &&
         contains(kEndMarks, tokens[end - 1].text)) {
    --end;
  }
  return {start, end};
}

namespace {

// "1/day", "1/cm": a "1", a "/" and a word written against each other.
bool begins_reciprocal(const std::vector<Token>& tokens, size_t p) {
  return p + 2 < tokens.size() && tokens[p].text == "1" && is_symbol(tokens[p + 1], "/") &&
         !tokens[p + 1].space_before && tokens[p + 2].kind == TokenKind::Word &&
         !tokens[p + 2].space_before;
}

// Units as people spell them after a number, each with the unit text the
// unit reader takes: "6 hours" is 6 h, "0.3 per day" 0.3 1/day, and the
// rayl of acoustic impedance one Pa*s/m (kg/(m^2*s)).
constexpr std::pair<std::string_view, std::string_view> kSpelledUnits[] = {
    {"day", "day"},        {"days", "day"},        {"hour", "h"},         {"hours", "h"},
    {"hrs", "h"},          {"minute", "min"},      {"minutes", "min"},    {"mins", "min"},
    {"second", "s"},       {"seconds", "s"},       {"sec", "s"},          {"secs", "s"},
    {"millisecond", "ms"}, {"milliseconds", "ms"}, {"tesla", "T"},        {"litre", "L"},
    {"litres", "L"},       {"liter", "L"},         {"liters", "L"},       {"kelvin", "K"},
    {"degrees", "deg"},    {"degree", "deg"},      {"ohm", "ohm"},        {"ohms", "ohm"},
    {"kilohm", "kohm"},    {"kilohms", "kohm"},    {"megohm", "Mohm"},    {"megohms", "Mohm"},
    {"megaohm", "Mohm"},   {"megaohms", "Mohm"},   {"hertz", "Hz"},       {"kilohertz", "kHz"},
    {"megahertz", "MHz"},  {"newton", "N"},        {"newtons", "N"},      {"gram", "g"},
    {"grams", "g"},        {"milligram", "mg"},    {"milligrams", "mg"},  {"kilogram", "kg"},
    {"kilograms", "kg"},   {"metre", "m"},         {"metres", "m"},       {"meter", "m"},
    {"meters", "m"},       {"centimetre", "cm"},   {"centimetres", "cm"}, {"centimeter", "cm"},
    {"centimeters", "cm"}, {"millimetre", "mm"},   {"millimetres", "mm"}, {"millimeter", "mm"},
    {"millimeters", "mm"}, {"millivolt", "mV"},    {"millivolts", "mV"},  {"picoamp", "pA"},
    {"picoamps", "pA"},    {"milliliter", "mL"},   {"milliliters", "mL"}, {"millilitre", "mL"},
    {"millilitres", "mL"}, {"rayl", "Pa*s/m"},     {"rayls", "Pa*s/m"},
};

// Units spelled with a prefix letter whose case names the prefix: "mRayl"
// is a millirayl, "MRayl" a megarayl, "ml" a millilitre ("Ml" is none of
// these), "msec" a millisecond ("Msec" is none). The written first letter
// must be the table's; the rest is read in any case.
constexpr std::pair<std::string_view, std::string_view> kCasedUnits[] = {
    {"Mrayl", "MPa*s/m"},  {"Mrayls", "MPa*s/m"}, {"mrayl", "mPa*s/m"},
    {"mrayls", "mPa*s/m"}, {"ml", "mL"},          {"msec", "ms"},
};

// The unit text of a spelled unit written as the token is, or nothing.
std::optional<std::string_view> spelled_unit(const Token& t) {
  for (const auto& [spelled, unit] : kSpelledUnits) {
    if (t.lower == spelled) return unit;
  }
  for (const auto& [spelled, unit] : kCasedUnits) {
    if (t.text.empty() || t.text[0] != spelled[0]) continue;
    if (t.lower.size() == spelled.size() && t.lower.substr(1) == spelled.substr(1)) return unit;
  }
  return std::nullopt;
}

// The unit text of one word written as a unit: the word itself when the
// unit reader takes it, or its spelled form's unit text.
std::optional<std::string> unit_word(const Token& t) {
  if (t.kind != TokenKind::Word) return std::nullopt;
  if (units::parse_unit_text(t.text)) return t.text;
  if (const auto unit = spelled_unit(t)) return std::string(*unit);
  return std::nullopt;
}

std::optional<UnitReading> unit_reading(std::string text, size_t tokens_used) {
  auto u = units::parse_unit_text(text);
  if (!u) return std::nullopt;
  return UnitReading{std::move(text), *u, tokens_used};
}

// Nothing but a blank or a mark that ends a clause is written after the
// token at k: a spelled unit stands on its own ("hours^2" or "days-old" is
// no unit).
bool stands_alone(const std::vector<Token>& tokens, size_t k) {
  return k + 1 >= tokens.size() || tokens[k + 1].space_before ||
         std::string_view(",;:.?!)]").find(tokens[k + 1].text[0]) != std::string_view::npos;
}

// A unit spelled as people write it: "hours", "per day", "/day".
std::optional<UnitReading> spelled_unit_after(const std::vector<Token>& tokens, size_t p) {
  const size_t n = tokens.size();
  if (p + 1 >= n) return std::nullopt;
  const Token& t = tokens[p + 1];
  auto alone = [&](size_t k) { return stands_alone(tokens, k); };
  if (is_word(t, "per") && p + 2 < n && alone(p + 2)) {
    if (const auto unit = unit_word(tokens[p + 2])) return unit_reading("1/" + *unit, 2);
    return std::nullopt;
  }
  if (is_symbol(t, "/") && !t.space_before && p + 2 < n && !tokens[p + 2].space_before &&
      alone(p + 2)) {
    if (const auto unit = unit_word(tokens[p + 2])) return unit_reading("1/" + *unit, 2);
    return std::nullopt;
  }
  if (t.kind == TokenKind::Word && alone(p + 1)) {
    if (const auto unit = spelled_unit(t)) return unit_reading(std::string(*unit), 1);
  }
  // Spatial frequency as imaging writes it: "2 cycles/mm", "0.5 lp/mm".
  if ((is_word(t, "cycles") || is_word(t, "cycle") || is_word(t, "lp")) && p + 3 < n &&
      is_symbol(tokens[p + 2], "/") && !tokens[p + 2].space_before && !tokens[p + 3].space_before &&
      alone(p + 3)) {
    if (const auto unit = unit_word(tokens[p + 3])) return unit_reading("1/" + *unit, 3);
  }
  return std::nullopt;
}

}  // namespace

namespace {

// The longest run of at most `most` tokens after p that reads as a unit;
// a "1" written against "/" and a word begins one when `reciprocal`.
std::optional<UnitReading> read_unit(const std::vector<Token>& tokens, size_t p, size_t most,
                                     bool reciprocal) {
  std::optional<UnitReading> best;
  std::string buffer;
  for (size_t k = 1; k <= most; ++k) {
    if (p + k >= tokens.size()) break;
    const Token& t = tokens[p + k];
    if (k >= 2 && t.space_before) break;
    if (t.kind == TokenKind::List) break;
    if (t.kind == TokenKind::Symbol) {
      if (!contains(kUnitSymbols, t.text)) break;
      if (k == 1 && std::string_view(t.text) != "%" && std::string_view(t.text) != "\u00B0") break;
    }
    if (t.kind == TokenKind::Number && k == 1 && !(reciprocal && begins_reciprocal(tokens, p + 1)))
      break;
    buffer += t.text;
    if (!buffer.empty() && kContinuation.find(buffer.back()) != std::string_view::npos) continue;
    auto u = units::parse_unit_text(buffer);
    if (u) best = UnitReading{buffer, *u, k};
  }
  return best;
}

}  // namespace

std::optional<UnitReading> read_unit_after_number(const std::vector<Token>& tokens, size_t p) {
  return read_unit(tokens, p, kMaxUnitTokens, false);
}

namespace {

// A rate written in words after its unit: "300 mg per day", "0.5 g a day",
// "2 mg per kg". After "a" or "an" only a unit of time: "a day" is a rate,
// "a patient" is not.
std::optional<UnitReading> rate_in_words(const std::vector<Token>& tokens, const UnitReading& base,
                                         size_t last) {
  const size_t n = tokens.size();
  if (last + 2 >= n) return std::nullopt;
  const Token& link = tokens[last + 1];
  const bool per = is_word(link, "per");
  if (!link.space_before || !(per || is_word(link, "a") || is_word(link, "an")))
    return std::nullopt;
  const Token& u = tokens[last + 2];
  if (!u.space_before || !stands_alone(tokens, last + 2)) return std::nullopt;
  const auto word = unit_word(u);
  if (!word) return std::nullopt;
  if (!per && *word != "day" && *word != "h" && *word != "min" && *word != "s") return std::nullopt;
  auto rate = unit_reading(base.text + "/" + *word, base.tokens_used + 2);
  // "12 h a day" is a share of the day, not a rate: left to the words.
  if (rate && !per && units::dim_is_dimensionless(rate->unit.dim)) return std::nullopt;
  return rate;
}

std::optional<UnitReading> with_rate_in_words(const std::vector<Token>& tokens,
                                              std::optional<UnitReading> unit, size_t p) {
  if (unit && !unit->text.starts_with("1/")) {
    if (auto rate = rate_in_words(tokens, *unit, p + unit->tokens_used)) return rate;
  }
  return unit;
}

}  // namespace

std::optional<UnitReading> read_stated_unit(const std::vector<Token>& tokens, size_t p) {
  if (auto best = read_unit(tokens, p, kMaxStatedUnitTokens, true))
    return with_rate_in_words(tokens, std::move(best), p);
  return with_rate_in_words(tokens, spelled_unit_after(tokens, p), p);
}

namespace {

// "±" and "∓" each write two signs.
bool is_plus_minus(const Token& t) { return is_symbol(t, "\u00B1") || is_symbol(t, "\u2213"); }

// A word or number written against the token before it, with no blank.
bool runs_on(const Token& t) {
  return !t.space_before && (t.kind == TokenKind::Word || t.kind == TokenKind::Number);
}

// A symbol that writes a digit or a power of its own: a decimal digit of
// another script ("５", "٥", "५"), a superscript or subscript ("²", "⁵"), a
// vulgar fraction ("½") or another numeral; also the superscript and
// subscript signs ("⁻" of "10⁻³"). The tokenizer reads only ASCII digits as
// a number, so such a character stands beside a number as a symbol.
bool is_numeric_symbol(const Token& t) {
  if (t.kind != TokenKind::Symbol || static_cast<unsigned char>(t.text[0]) < 0x80) return false;
  size_t at = 0;
  const char32_t c = utf8_next(t.text, at);
  if (c == 0x207A || c == 0x207B || c == 0x208A || c == 0x208B) return true;
  const int8_t type = u_charType(static_cast<UChar32>(c));
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// The token, written against the one before it, would go on with a unit: a
// word, a number, a digit of another kind or one of the unit characters
// (a ")" only when it closes a "(" of the run; open counts them).
bool continues_unit(const Token& t, int& open) {
  if (t.space_before) return false;
  switch (t.kind) {
    case TokenKind::Word:
    case TokenKind::Number:
      return true;
    case TokenKind::List:
      return false;
    case TokenKind::Symbol:
      break;
  }
  if (std::string_view(t.text) == "(") {
    ++open;
    return true;
  }
  if (std::string_view(t.text) == ")") {
    if (open == 0) return false;
    --open;
    return true;
  }
  return is_numeric_symbol(t) || std::string_view(t.text) == "^" || std::string_view(t.text) == "*" || std::string_view(t.text) == "/" || std::string_view(t.text) == "-" ||
         std::string_view(t.text) == "%" || std::string_view(t.text) == "\u00B0";
}

// The last token of the number's unit when more is written against it than
// the unit reads ("36 mS/cm^2^2", "1.75 m^", "70 kg^99999999999999999999":
// a unit is taken only whole); 0 when the unit is read whole or there is none.
size_t unit_tail_end(const std::vector<Token>& tokens, size_t number) {
  const size_t n = tokens.size();
  const size_t unit = number + 1;
  if (unit >= n) return 0;
  // The run written against the unit's first token. Most units are one word
  // with nothing against it: then nothing is left over and the unit need
  // not be read here.
  // "n=20 m=1": a word written against "=" is the next pairing's name.
  if (unit + 1 < n && is_symbol(tokens[unit + 1], "=")) return 0;
  int open = 0;
  size_t end = unit;
  while (end + 1 < n && continues_unit(tokens[end + 1], open)) ++end;
  if (end == unit) return 0;
  auto u = read_stated_unit(tokens, number);
  if (!u || number + u->tokens_used >= end) return 0;
  return end;
}

// A symbol written before a number that makes it a bound: "<", ">" (the
// tokenizer writes "≤" and "≥" as "<=" and ">="), and the other
// inequality signs of typography.
bool is_bound_symbol(const Token& t) {
  if (t.kind != TokenKind::Symbol) return false;
  if (std::string_view(t.text) == "<" || std::string_view(t.text) == ">") return true;
  if (static_cast<unsigned char>(t.text[0]) < 0x80) return false;
  size_t at = 0;
  switch (utf8_next(t.text, at)) {
    case 0x2266:
    case 0x2267:  // ≦ ≧
    case 0x2A7D:
    case 0x2A7E:  // ⩽ ⩾
    case 0x2272:
    case 0x2273:  // ≲ ≳
    case 0x226A:
    case 0x226B:  // ≪ ≫
    case 0x226E:
    case 0x226F:  // ≮ ≯
    case 0x2270:
    case 0x2271:  // ≰ ≱
    case 0x22DC:
    case 0x22DD:  // ⋜ ⋝
    case 0xFE64:
    case 0xFE65:  // small < >
    case 0xFF1C:
    case 0xFF1E:  // full-width < >
      return true;
    default:
      return false;
  }
}

// The sign symbol at p stands where a number's sign stands, not between
// two values: at the start, or after anything but a number (a range "3 - 4",
// "3-4"), an exponent's caret ("m^-2") or a word or closing mark written
// against it (a compound "IL-6", "(x)-4", "5%-6").
bool in_sign_position(const std::vector<Token>& tokens, size_t p) {
  if (p == 0) return true;
  const Token& q = tokens[p - 1];
  if (q.kind == TokenKind::Number || is_symbol(q, "^")) return false;
  if (tokens[p].space_before) return true;
  if (q.kind == TokenKind::Word || q.kind == TokenKind::List) return false;
  return !(is_symbol(q, ")") || is_symbol(q, "]") || is_symbol(q, "}") || is_symbol(q, "%") ||
           is_symbol(q, "\u00B0"));
}

// The first token of a sign written before the number at i that is not
// read with it (join_written_numbers has joined those that are): a sign
// symbol in a sign position, apart from the number or not ("is - 65",
// "~-65"), a second sign before a signed number ("= - -5"), a sign word
// ("minus 0.5"), or either before a parenthesis around the number
// ("-(0.5)"); 0 and false when there is none.
std::pair<size_t, bool> sign_before(const std::vector<Token>& tokens, size_t i, size_t floor) {
  if (i == 0 || i - 1 < floor) return {0, false};
  size_t p = i - 1;
  if (is_symbol(tokens[p], "(") && p >= 1 && p - 1 >= floor) --p;
  const Token& s = tokens[p];
  // "true negative 90" names a count of a diagnostic table, no sign.
  if (is_sign_word(s)) {
    const bool label = s.lower == "negative" && p > 0 && tokens[p - 1].kind == TokenKind::Word &&
                       (tokens[p - 1].lower == "true" || tokens[p - 1].lower == "false");
    return {p, !label};
  }
  if (!is_sign_symbol(s) && !is_plus_minus(s)) return {0, false};
  // A number with a sign of its own after a sign: two signs, whatever
  // stands before them (but a range's dash: "3 - -4").
  const Token& t = tokens[i];
  const bool signed_number = t.kind == TokenKind::Number && (t.text[0] == '-' || t.text[0] == '+');
  if (signed_number && p == i - 1 && !(p > 0 && tokens[p - 1].kind == TokenKind::Number))
    return {p, true};
  return {p, in_sign_position(tokens, p)};
}

// A character that shows nothing (Unicode's Default_Ignorable_Code_Point:
// a format character, a variation selector, a Hangul filler), kept beside
// a number by question_reading_text; its code point, or 0.
char32_t invisible_char(const Token& t) {
  if (t.kind != TokenKind::Symbol || static_cast<unsigned char>(t.text[0]) < 0x80) return 0;
  size_t at = 0;
  const char32_t c = utf8_next(t.text, at);
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ? c : 0;
}

bool is_closing_bracket(const Token& t) {
  return is_symbol(t, ")") || is_symbol(t, "]") || is_symbol(t, "}");
}

// A token that may stand against the end of a clause mark: nothing, a
// blank, or another mark that ends something.
bool free_after(const std::vector<Token>& tokens, size_t p) {
  if (p >= tokens.size() || tokens[p].space_before) return true;
  const Token& t = tokens[p];
  return t.kind == TokenKind::Symbol && t.text.size() == 1 &&
         std::string_view(",;:.?!)]}\"'").find(t.text[0]) != std::string_view::npos;
}

// A mark that separates two numbers of one run: "3-4", "160/2", "12:30",
// "1,000", "1'000", "2*3".
bool is_run_mark(const Token& t) {
  return t.kind == TokenKind::Symbol && t.text.size() == 1 &&
         std::string_view("-+/:,.'*").find(t.text[0]) != std::string_view::npos;
}

// The symbol at p, written against the number after it, is none of the
// number's own: not "=" or ":", a bracket or quote that opens freely, a
// sign (another test reads those), a bound or approximation sign, nor a
// mark of a run between two numbers. "of-65", "$45", "f(45)", "95(4)".
bool foreign_before(const std::vector<Token>& tokens, size_t p) {
  const Token& b = tokens[p];
  if (b.kind != TokenKind::Symbol) return false;
  const bool after_number = p > 0 && !b.space_before && tokens[p - 1].kind == TokenKind::Number;
  if (after_number && is_run_mark(b)) return false;
  // Glued to a word or a closing mark: "of-65", "COVID-19", "f(45)", ")-4".
  const bool glued_on = p > 0 && !b.space_before &&
                        (tokens[p - 1].kind == TokenKind::Word ||
                         is_closing_bracket(tokens[p - 1]) || is_symbol(tokens[p - 1], "%"));
  if (b.text == "(" || b.text == "[" || b.text == "{" || b.text == "\"" || b.text == "'" ||
      b.text == "-" || b.text == "+")
    return glued_on || after_number;
  if (b.text == "=" || b.text == ":" || b.text == "~" || b.text == "<" || b.text == ">" ||
      b.text == "^" || b.text == "%")
    return false;
  if (static_cast<unsigned char>(b.text[0]) >= 0x80) {
    // Bounds, approximations, "±" and digits of other scripts have readers
    // of their own; every other sign of typography is foreign.
    size_t at = 0;
    const char32_t c = utf8_next(b.text, at);
    return !(is_bound_symbol(b) || is_plus_minus(b) || is_numeric_symbol(b) || c == 0x2248 ||
             c == 0x223C || c == 0x2243);
  }
  return true;
}

// The symbol at p, written against the number (or its unit) before it, is
// none of the number's own: not its percent or per-mille mark, an end of
// clause, sentence or bracket with nothing against it, a mark of a run
// before another number, nor "/" or "^" (a unit's, a run's, a power's).
// "5-FU", "45-ish", "0.O5", "95*%", "(95)%", "95(4)", "45#".
bool foreign_after(const std::vector<Token>& tokens, size_t p) {
  const Token& a = tokens[p];
  if (a.kind != TokenKind::Symbol) return false;
  const bool before_number = p + 1 < tokens.size() && !tokens[p + 1].space_before &&
                             tokens[p + 1].kind == TokenKind::Number;
  if (before_number && is_run_mark(a)) return false;
  if (a.text == "%" || a.text == "\u2030" || a.text == "/" || a.text == "^" || a.text == "+")
    return false;
  // A clause mark may run into the next word ("TP=45,FN=5"), not into a
  // percent sign ("95,%").
  if (a.text == "," || a.text == ";")
    return p + 1 < tokens.size() && !tokens[p + 1].space_before &&
           (is_symbol(tokens[p + 1], "%") || is_symbol(tokens[p + 1], "\u2030"));
  if (a.text == ":") return false;
  if (a.text.size() == 1 && std::string_view(".?!)]}\"'").find(a.text[0]) != std::string_view::npos)
    return !free_after(tokens, p + 1);
  if (static_cast<unsigned char>(a.text[0]) >= 0x80)
    return !(is_numeric_symbol(a) || is_plus_minus(a));
  return true;
}

// Widens [first, last] over what is written against it: words, numbers,
// brackets that close one of the span's own, and a percent sign.
void widen_to_what_is_joined(const std::vector<Token>& tokens, size_t floor, size_t& first,
                             size_t& last) {
  auto balance = [&] {
    int open = 0;
    for (size_t k = first; k <= last; ++k) {
      const Token& t = tokens[k];
      if (is_symbol(t, "(") || is_symbol(t, "[") || is_symbol(t, "{")) ++open;
      if (is_closing_bracket(t)) --open;
    }
    return open;
  };
  bool widened = true;
  while (widened) {
    widened = false;
    if (first > floor && !tokens[first].space_before) {
      const Token& b = tokens[first - 1];
      if (b.kind == TokenKind::Word ||
          ((is_symbol(b, "(") || is_symbol(b, "[") || is_symbol(b, "{")) && balance() < 0)) {
        --first;
        widened = true;
      }
    }
    if (last + 1 < tokens.size() && !tokens[last + 1].space_before) {
      const Token& a = tokens[last + 1];
      if (a.kind == TokenKind::Word || a.kind == TokenKind::Number || is_symbol(a, "%") ||
          is_symbol(a, "\u2030") || (is_closing_bracket(a) && balance() > 0)) {
        ++last;
        widened = true;
      }
    }
  }
}

// The literal names a value beyond every double (it reads as infinity). One
// below the smallest double reads as 0, as it does in a request; a count or
// an indicator is refused for it on its digits.
bool lost_in_double(const Token& number) { return !std::isfinite(number.value); }

}  // namespace

std::string written_text(const std::vector<Token>& tokens, size_t first, size_t last) {
  std::string s = tokens[first].text;
  for (size_t k = first + 1; k <= last; ++k) {
    if (tokens[k].space_before) s += ' ';
    s += tokens[k].text;
  }
  return s;
}

bool is_ordinal_suffix(const Token& number, const Token& word) {
  const std::string& d = number.text;
  if (word.kind != TokenKind::Word || d.empty()) return false;
  if (!all_ascii_digits(d)) return false;
  std::string_view suffix = "th";
  if (d.size() < 2 || d[d.size() - 2] != '1') {
    if (d.back() == '1') suffix = "st";
    if (d.back() == '2') suffix = "nd";
    if (d.back() == '3') suffix = "rd";
  }
  return word.lower == suffix;
}

namespace {

// The tokens of a number's written form [first, last], and whether and why
// the reader does not take it, as they are found step by step.
struct NumberForm {
  size_t first = 0, last = 0;
  bool unreadable = false;
  bool power = false;  // a power written after it ("10^3", "10³")
  UnreadableWhy why = UnreadableWhy::form;
  char32_t hidden = 0;
};

// What is written against the number at i before it: signs, an invisible
// character, letters or a percent sign.
void read_before(const std::vector<Token>& tokens, size_t i, size_t floor, NumberForm& f) {
  size_t& first = f.first;
  // Two or more signs run into the number: "--5", "+-5", "±5". One sign
  // there ("3-4", "x-4") is left to the words around it.
  size_t signs = 0;
  while (first > floor && !tokens[first].space_before &&
         (is_sign_symbol(tokens[first - 1]) || is_plus_minus(tokens[first - 1]))) {
    --first;
    signs += is_plus_minus(tokens[first]) ? 2 : 1;
  }
  // An invisible character before the number, with the signs it stands
  // among: "\u202E70", "-\u200B0.5".
  for (size_t k = first; k > floor && !tokens[k].space_before &&
                         (invisible_char(tokens[k - 1]) || is_sign_symbol(tokens[k - 1]));
       --k) {
    if (const char32_t c = invisible_char(tokens[k - 1])) {
      f.hidden = c;
      first = k - 1;
    }
  }
  if (f.hidden) {
    f.unreadable = true;
    f.why = UnreadableWhy::hidden;
    while (first > floor && !tokens[first].space_before && is_sign_symbol(tokens[first - 1]))
      --first;
  } else if (signs >= 2) {
    f.unreadable = true;
  } else {
    first = i;
    if (const auto [at, found] = sign_before(tokens, i, floor); found) {
      f.unreadable = true;
      f.why = UnreadableWhy::sign;
      first = at;
    }
  }
  // Letters ("x1.75", "e3.53": the word took the digits before the point)
  // or a percent sign ("%45") written against the number.
  if (first > floor && !tokens[first].space_before &&
      (tokens[first - 1].kind == TokenKind::Word || is_symbol(tokens[first - 1], "%"))) {
    f.unreadable = true;
    --first;
  }
}

// What runs on after the number at i: a power, an invisible character, a
// bound's "+", digits of another script, letters that are no unit.
void read_after(const std::vector<Token>& tokens, size_t i, NumberForm& f) {
  const size_t n = tokens.size();
  const Token& t = tokens[i];
  size_t& last = f.last;
  while (last + 1 < n) {
    const Token& next = tokens[last + 1];
    if (is_symbol(next, "^")) {
      // A power, with or without blanks: the caret, the exponent's signs
      // and the exponent.
      f.unreadable = f.power = true;
      ++last;
      size_t k = last + 1;
      while (k < n && is_sign_symbol(tokens[k])) ++k;
      if (k < n && (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::Word))
        last = k;
      continue;
    }
    if (next.space_before) break;
    // An invisible character in or against the number: "7\u200B0".
    if (const char32_t c = invisible_char(next)) {
      f.unreadable = true;
      f.why = UnreadableWhy::hidden;
      f.hidden = c;
      ++last;
      continue;
    }
    // "45+": at least 45, a bound (not "45+5", a sum, nor "45+x").
    if (is_symbol(next, "+") && t.kind == TokenKind::Number &&
        (last + 2 >= n || tokens[last + 2].space_before ||
         tokens[last + 2].kind == TokenKind::Symbol)) {
      f.unreadable = true;
      f.why = UnreadableWhy::bound;
      ++last;
      break;
    }
    // A digit of another script, a superscript or a fraction against the
    // number ("4５", "10⁵", "45½"), also after its point ("0.５").
    if (is_numeric_symbol(next)) {
      // "10³" is a power as "10^3" is.
      f.unreadable = f.power = true;
      ++last;
      continue;
    }
    if (is_symbol(next, ".") && last + 2 < n && !tokens[last + 2].space_before &&
        is_numeric_symbol(tokens[last + 2])) {
      f.unreadable = true;
      last += 2;
      continue;
    }
    if (!runs_on(next)) break;
    if (last == i && next.kind == TokenKind::Word && t.kind == TokenKind::Number) {
      // An ordinal is its number: "3rd" reads as "3 rd" does.
      if (is_ordinal_suffix(t, next)) break;
      // Letters against the number itself may be its unit: "12kg", "5m/s".
      if (read_stated_unit(tokens, i)) break;
    }
    f.unreadable = true;
    ++last;
  }
}

// A bound before the number, or before its sign: "<45", "< 45", "<= 45"
// ("≤ 45"), "> - 5". Whatever else is wrong with the number, it is not a
// value.
void read_bound_before(const std::vector<Token>& tokens, size_t floor, NumberForm& f) {
  if (f.first <= floor) return;
  const Token& before = tokens[f.first - 1];
  if (is_bound_symbol(before)) {
    f.unreadable = true;
    f.why = UnreadableWhy::bound;
    f.first -= 1;
  } else if (is_symbol(before, "=") && !before.space_before && f.first >= floor + 2 &&
             (is_symbol(tokens[f.first - 2], "<") || is_symbol(tokens[f.first - 2], ">"))) {
    f.unreadable = true;
    f.why = UnreadableWhy::bound;
    f.first -= 2;
  }
}

// A letter or mark against the number that is none of its own, and the
// word it joins: "of-65", "COVID-19", "5-FU", "0.O5", "(95)%".
void read_foreign_marks(const std::vector<Token>& tokens, size_t floor, NumberForm& f) {
  const size_t n = tokens.size();
  if (f.first > floor && !tokens[f.first].space_before && foreign_before(tokens, f.first - 1)) {
    f.unreadable = true;
    --f.first;
  } else if (const size_t p = f.last + 1; p < n) {
    const bool unit_first = tokens[p].kind == TokenKind::Word ||
                            (!tokens[p].space_before &&
                             (is_symbol(tokens[p], "%") || is_symbol(tokens[p], "\u00B0")));
    if (!unit_first) {
      if (!tokens[p].space_before && foreign_after(tokens, p)) {
        f.unreadable = true;
        f.last = p;
      }
    } else {
      // A unit reads the whole run written against its first token (a
      // longer one has a tail, refused above): the mark after the run is the
      // number's neighbour when the run is its unit.
      int open = 0;
      size_t end = p;
      while (end + 1 < n && continues_unit(tokens[end + 1], open)) ++end;
      if (end + 1 < n && !tokens[end + 1].space_before && foreign_after(tokens, end + 1) &&
          read_stated_unit(tokens, f.last)) {
        f.unreadable = true;
        f.last = end + 1;
      }
    }
  }
  // Quoted with what the mark joins: "of-65", "5-FU", "f(3)", "(95)%", "95(4)%".
  if (f.unreadable) widen_to_what_is_joined(tokens, floor, f.first, f.last);
}

}  // namespace

std::vector<UnreadableNumber> unreadable_numbers(const std::vector<Token>& tokens) {
  std::vector<UnreadableNumber> out;
  const size_t n = tokens.size();
  size_t floor = 0;  // tokens before this belong to an earlier form or none
  for (size_t i = 0; i < n; ++i) {
    const Token& t = tokens[i];
    // A number after a caret is the exponent of what stands before it: of a
    // number, inside that number's form; of a word or a unit ("m^2"), no value.
    if (i < floor || (i > 0 && is_symbol(tokens[i - 1], "^"))) continue;
    // A digit of another script or a superscript with no number before it
    // ("４５", "٥") is a number too, one this reader does not take.
    const bool numeric_symbol = is_numeric_symbol(t);
    if (t.kind != TokenKind::Number && !numeric_symbol) continue;
    NumberForm f;
    f.unreadable = numeric_symbol || lost_in_double(t);
    f.first = f.last = i;
    read_before(tokens, i, floor, f);
    read_after(tokens, i, f);
    // A power of ten written after a number and a multiplication sign
    // ("4.5 x 10^4", "4.5·10^4"): the number is its mantissa, no value of
    // its own.
    if (f.power && f.first == i && f.first >= floor + 2 &&
        tokens[f.first - 2].kind == TokenKind::Number &&
        (is_symbol(tokens[f.first - 1], "*") || is_word(tokens[f.first - 1], "x"))) {
      f.first -= 2;
    }
    if (!f.unreadable && t.kind == TokenKind::Number) {
      if (const size_t end = unit_tail_end(tokens, i)) {
        f.unreadable = true;
        f.why = UnreadableWhy::unit_tail;
        f.last = end;
      }
    }
    // "-(0.5)": the closing parenthesis belongs to the form.
    if (f.why == UnreadableWhy::sign && is_symbol(tokens[f.first + 1], "(") && f.last + 1 < n &&
        is_symbol(tokens[f.last + 1], ")")) {
      ++f.last;
    }
    read_bound_before(tokens, floor, f);
    if (!f.unreadable && t.kind == TokenKind::Number) read_foreign_marks(tokens, floor, f);
    if (!f.unreadable) continue;
    if (f.why == UnreadableWhy::hidden) {
      // Quoted as the user sees it, without the invisible characters.
      std::string shown;
      for (size_t k = f.first; k <= f.last; ++k) {
        if (invisible_char(tokens[k])) continue;
        if (tokens[k].space_before && !shown.empty()) shown += ' ';
        shown += tokens[k].text;
      }
      out.push_back({f.first, f.last, std::move(shown), f.why, f.hidden});
    } else {
      out.push_back({f.first, f.last, written_text(tokens, f.first, f.last), f.why});
    }
    floor = f.last + 1;
    i = f.last;
  }
  return out;
}

std::string unreadable_number_doubt(std::string_view written) {
  return unreadable_number_doubt(UnreadableNumber{0, 0, std::string(written), UnreadableWhy::form});
}

std::string unreadable_number_doubt(const UnreadableNumber& form) {
  std::string s = "'";
  s += form.text;
  switch (form.why) {
    case UnreadableWhy::form:
      s += "' is not a number this reader takes";
      break;
    case UnreadableWhy::unit_tail:
      s += "' is not a number with a unit this reader takes";
      break;
    case UnreadableWhy::sign:
      s += "' is not a number with a sign this reader takes";
      break;
    case UnreadableWhy::bound:
      s += "' is a bound, not a stated value";
      break;
    case UnreadableWhy::negation:
      s += "' is not a stated value";
      break;
    case UnreadableWhy::approximation:
      s += "' is an approximate value, not a stated one";
      break;
    case UnreadableWhy::run:
      s += "' is not one number this reader takes";
      break;
    case UnreadableWhy::hidden: {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(form.hidden));
      s += "' is written with an invisible character (";
      s += code;
      s += ") in or against it";
      break;
    }
  }
  return s;
}

std::optional<json::Value> read_number_list(const std::vector<char32_t>& c, size_t& pos,
                                            int depth) {
  if (depth > kMaxLenientDepth || pos >= c.size() || c[pos] != '[') return std::nullopt;
  ++pos;
  json::Value arr = json::Value::array();
  while (true) {
    if (pos >= c.size()) return std::nullopt;
    const char32_t ch = c[pos];
    if (is_white_space(ch)) {
      ++pos;
      continue;
    }
    if (ch == ']') {
      ++pos;
      return arr;
    }
    if (ch == '[') {
      auto inner = read_number_list(c, pos, depth + 1);
      if (!inner) return std::nullopt;
      arr.push(std::move(*inner));
    } else {
      std::string run;
      while (pos < c.size() && is_number_char(c[pos])) run.push_back(static_cast<char>(c[pos++]));
      // A literal beyond every double fails. One whose double loses what it
      // writes ("1e-400", "0.99999999999999999999") goes as written, so
      // that the engine reads it as in a request: 0 or 1 for a real
      // number, no 0/1 indicator.
      auto x = parse_decimal_double(run);
      if (!x || !std::isfinite(*x)) return std::nullopt;
      arr.push(written_json_number(*x, run));
    }
    if (arr.items().size() > kMaxListEntries) return std::nullopt;
    skip_white(c, pos);
    if (pos >= c.size()) return std::nullopt;
    if (c[pos] == ',') {
      ++pos;
    } else if (c[pos] != ']') {
      return std::nullopt;
    }
  }
}

bool is_number_list(const json::Value& v, int level) {
  if (v.is_number()) return true;
  if (!v.is_array() || level + 1 > 2 || v.items().size() > kMaxListEntries) return false;
  return std::all_of(v.items().begin(), v.items().end(),
                     [level](const json::Value& e) { return is_number_list(e, level + 1); });
}

std::optional<json::Value> read_list_value(std::string_view text) {
  const std::string_view t = trim_white(text);
  std::string bracketed;
  std::string_view to_read = text;
  if (t.size() > 1 && t.front() == '(' && t.back() == ')') {
    bracketed = "[";
    bracketed += t.substr(1, t.size() - 2);
    bracketed += "]";
    to_read = bracketed;
  }
  std::optional<json::Value> value;
  if (auto strict = json::parse(to_read)) {
    value = std::move(strict).value();
  } else {
    const std::vector<char32_t> chars = str_to_chars(trim_white(to_read));
    size_t pos = 0;
    auto lenient = read_number_list(chars, pos, 0);
    if (lenient && pos == chars.size()) value = std::move(lenient);
  }
  if (!value || !value->is_array() || value->items().size() > kMaxListEntries) return std::nullopt;
  for (const auto& e : value->items()) {
    if (!is_number_list(e, 0)) return std::nullopt;
  }
  return value;
}

bool values_close(double a, double b) noexcept {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  return std::fabs(a - b) <= 1e-9 * std::max({std::fabs(a), std::fabs(b), 1e-300});
}

bool json_lists_agree(const json::Value& a, const json::Value& b) {
  if (a.is_number() && b.is_number()) {
    auto x = finite_number(a), y = finite_number(b);
    return x && y && values_close(*x, *y);
  }
  if (a.is_array() && b.is_array()) {
    if (a.items().size() != b.items().size()) return false;
    for (size_t i = 0; i < a.items().size(); ++i) {
      if (!json_lists_agree(a.items()[i], b.items()[i])) return false;
    }
    return true;
  }
  return false;
}

}  // namespace jx::ask
