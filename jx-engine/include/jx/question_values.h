// Reading values out of question text: the content range of a question, the
// unit written after a number, lists of numbers, and the tolerant equality of
// numbers and lists read from questions.
//
// Everything here is pure and never fails: what cannot be read gives an
// empty range, nothing, or false, so that callers fall back to other readings.
//
// Example:
//   auto toks = jx::ask::tokenize("A 3 kg object moves at 4 m/s.");
//   auto u = jx::ask::read_unit_after_number(toks, 6);   // "m/s", 3 tokens
//   auto l = jx::ask::read_list_value("(1, 2, 3)");      // [1,2,3]
//   jx::ask::values_close(1.0, 1.0 + 1e-12);             // true
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/json.h"
#include "jx/tokens.h"
#include "jx/units.h"

namespace jx::ask {

// Polite lead-ins skipped at the start of a question, tried in this order.
struct LeadInPhrase {
  std::array<std::string_view, 2> words;  // the second empty for one word
  size_t count;
};
extern const std::array<LeadInPhrase, 19> LEAD_IN_PHRASES;

// The half-open range [start, end) of a question's content: lead-ins skipped
// (never the last remaining token), then end marks (".", "?", "!") dropped.
std::pair<size_t, size_t> trim_question_tokens(const std::vector<Token>& tokens);

// The unit written right after the number at position p.
struct UnitReading {
  std::string text;        // the tokens' texts joined: "m/s", "°C"
  units::Unit unit;        // parse_unit_text of text
  size_t tokens_used = 0;  // 1 to 12
};

// The longest run of up to 7 tokens after p (only the first may stand apart
// from the number) whose joined text reads as a unit; nothing when none does.
// The token at p is not examined. What the documented questions read.
std::optional<UnitReading> read_unit_after_number(const std::vector<Token>& tokens, size_t p);
// The unit the question reader reads after a stated number: every unit a
// field reads, as read_unit_after_number finds it but up to 12 tokens
// ("kg/(m^2*s)") and beginning with the "1" of a reciprocal ("0.31 1/day",
// never another number), or else a unit as people spell it: a time unit's
// name or plural ("6 hours", "5 days": h, day), "per" or "/" before a unit
// ("0.3 per day", "0.25/day": 1/day), "tesla", "litres", "ml", "MRayl"
// (MPa*s/m). Either may go on with a rate in words: "per" and a unit
// ("300 mg per day": mg/day), or "a" and a unit of time that does not
// make it a share ("0.5 g a day": g/day; "12 h a day" stays h). The unit
// text is the one the unit reader takes ("1/day", "h").
std::optional<UnitReading> read_stated_unit(const std::vector<Token>& tokens, size_t p);

// The text the question reader tokenizes: the question without the
// characters that show nothing (Unicode's Default_Ignorable_Code_Point:
// zero-width spaces and joiners, the word joiner, soft hyphens, direction
// marks, variation selectors, Hangul fillers), except one written in or
// against a number: "7\u200B0", "-\u200B0.5" and "7\u31640" keep it, so that
// the number the user sees, which is not the number the text holds, is not
// read (unreadable_numbers). The other dashes and minus signs of typography
// (U+2010 hyphen, U+2011, U+2012 figure dash, U+2015, U+FE58, U+FE63,
// U+FF0D, U+02D7, U+2796) written "-" and the other plus signs (U+FE62,
// U+FF0B) written "+", as the tokenizer already writes en and em dashes and
// U+2212. So a sign copied from a typeset text is a sign: "‒0.5" reads as
// -0.5, as "−0.5" does.
std::string question_reading_text(std::string_view question);

// The question's tokens with the numbers whose sign or size is written in
// words or apart joined into one number token each, where that leaves no
// doubt:
// - a sign standing apart after "=" or ":" ("V = - 65 mV", "x: + 2"), also
//   as a word ("= minus 0.5", "= negative 65 mV"), is the number's sign;
// - a sign against the number inside an opening quote ('t = "-0.5"');
// - "hundred", "thousand", "million", "billion" or "trillion" (short scale)
//   after a number multiplies it exactly (the decimal point moves: "1.6
//   thousand" is 1600, "45 million" 45000000);
// - a mantissa times a power of ten ("4.5 × 10³", "4.5·10^3", "45 x 10^-3",
//   "4500 * 10⁻²": whole exponents of up to 4 digits, nothing written
//   against the exponent) is that number ("4.5e3");
// - a point and an exponent written against digits ("12.e2", "4.e1"),
//   which the tokenizer leaves apart, are the number's ("12e2").
// Every other sign before a number stays where it is, for
// unreadable_numbers to refuse.
std::vector<Token> join_written_numbers(std::vector<Token> tokens);
// A sign written as a word: "minus", "negative" (any case).
bool is_sign_word(const Token& t);

// Why a number is not taken.
enum class UnreadableWhy : uint8_t {
  form,           // "10^400", "4５", "x1.75", "--5": not a number this reader takes
  unit_tail,      // "36 mS/cm^2^2": the unit does not read whole
  sign,           // "is - 0.5", "minus 0.5", "-(0.5)": a sign not read with the number
  bound,          // "<45", "≤ 45", "> 45", "less than 45": a bound, not a value
  negation,       // "not 45", "except 45", "≠ 45", "~= 45": no stated value
  approximation,  // "about 45", "~45": no value to place
  run,            // "10 000", "160/2", "12 h 30 min": numbers written as one run
  hidden,         // "7\u200B0", "\u202E70": an invisible character in or against it
};

// A number written in a form this reader does not take whole, with the
// tokens it spans.
struct UnreadableNumber {
  size_t first = 0;  // the first token of the form (a sign of "--5")
  size_t last = 0;   // its last token, inclusive
  std::string text;  // as written: the tokens' texts, a blank where one stands
  UnreadableWhy why = UnreadableWhy::form;
  char32_t hidden = 0;  // the invisible character of a `hidden` form
};

// The numbers of a question written in forms this reader cannot take whole,
// in question order:
// - a power ("10^400", "2 ^ 10", "10^-3");
// - digits run into letters or "_" that begin no unit ("0x1F", "0b101",
//   "1_000", "3x", "5e"; "12kg" is 12 kg, and an ordinal is its number:
//   "3rd" reads as "3 rd" does, "3th" is no ordinal);
// - letters or a percent sign written before the number ("x1.75", "e3.53",
//   "%45");
// - digits run into another number ("1.2.3");
// - a digit of another script, a superscript or a fraction against the
//   number ("4５", "0.５", "10⁵", "10⁻³", "45½"), or such digits with no
//   number ("４５");
// - a doubled sign ("--5", "+-5", "±5", "- -5");
// - a sign that is not read with its number (join_written_numbers joins the
//   ones that leave no doubt): apart from it ("V is - 65 mV", ", - 3"),
//   against it after a symbol that ends no value ("~-65"), as a word
//   ("minus 0.5", "negative 65") or before a parenthesis ("-(0.5)"). A dash
//   between two numbers ("3 - 4", "3-4") is a range and a dash against a
//   word a compound ("IL-6"): neither is a sign;
// - a bound written before the number ("<45", "< 45", "<= 45", ">45",
//   ">= 45", "≦ 45"...) or a plus sign after it ("45+"): a bound is not a
//   value;
// - a power of ten after a number and a multiplication sign that
//   join_written_numbers did not join ("4.5 x 10^1.5", "4.5·10^4^2"), as a
//   power alone is;
// - a literal beyond every double ("1e400" reads as infinity; "1e-400" is
//   0, as anywhere else);
// - a letter or mark written against the number that is none of its own
//   (its sign, exponent, percent or per-mille mark, unit, a bracket or
//   quote around it, an end of clause or sentence): "of-65", "COVID-19",
//   "5-FU", "45-ish", "0.O5", "95*%", "(95)%", "95(4)", "$45", "sqrt(45)";
//   the word the mark joins is quoted with it. A mark between two numbers
//   ("3-4", "160/2", "12:30", "1,000") is left to the runs of the reader;
// - an invisible character in or against the number ("7\u200B0", "\u202E70",
//   "7\u31640"):
//   the number shown is not the number written;
// - a number whose unit has more written against it than reads as a unit
//   ("36 mS/cm^2^2", "1.75 m^", "70 kg^99999999999999999999", "0.1 h-1"):
//   the whole run of tokens written against the unit's first word must be
//   the unit read_stated_unit reads, so a unit of more than 12 tokens is
//   not taken either.
// Taking a part of such a form would place a value the question does not
// write, so readers place none of it: each form is a stated value they could
// not place, with the doubt unreadable_number_doubt.
std::vector<UnreadableNumber> unreadable_numbers(const std::vector<Token>& tokens);

// "'10^400' is not a number this reader takes"
std::string unreadable_number_doubt(std::string_view written);
// The doubt for the form: as above; for a unit that does not read whole
// "'36 mS/cm^2^2' is not a number with a unit this reader takes"; for a
// sign "'- 0.5' is not a number with a sign this reader takes"; for a bound
// "'< 45' is a bound, not a stated value"; for a negation "'not 45' is not a
// stated value"; for an approximation "'about 45' is an approximate value,
// not a stated one"; for a run "'10 000' is not one number this reader
// takes"; for a hidden character, quoted without it, "'70' is written with
// an invisible character (U+200B) in or against it".
std::string unreadable_number_doubt(const UnreadableNumber& form);

// The tokens first..last as the question writes them: a blank where one
// stood before a token ("10 000", "less than 45").
std::string written_text(const std::vector<Token>& tokens, size_t first, size_t last);

// The word is "st", "nd", "rd" or "th" as English writes it after the
// number's digits: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 102nd.
bool is_ordinal_suffix(const Token& number, const Token& word);

// The word is "e" and digits ("e3", as the tokenizer reads "E3" too): the
// power of ten of a mantissa written apart from it.
bool is_exponent_word(const Token& t);

// The double a number token stands for where a whole number is judged: its
// literal's nearest double, kept as_written (never 0 or whole when the
// literal is not). A real number is the token's value, its nearest double.
double written_value(const Token& number);
// A number of a list, as a JSON number: the double when it keeps what the
// literal writes, otherwise the literal itself in JSON's number grammar
// ("2.99999999999999999999", "1e-400"), so that the engine reads it as it
// reads that literal in a request: its nearest double for a real number,
// judged on its digits for a count or an indicator.
json::Value written_json_number(double x, std::string_view literal);
// The number token is a whole number as written ("45", "45.0", "4.5e1"; not
// "2.99999999999999999999", whose double is 3).
bool written_whole(const Token& number);
// The number token divided by 100, rounded once ("95" gives 0.95).
double written_percent(const Token& number);

// A list of numbers written in text ("[1, 2, 3]", "(1, 2, 3)", "[[1, 2], [3, 4]]")
// as a JSON array of numbers and arrays (at most three levels, 2000 entries a
// level); nothing when the text writes no such list. A strict JSON reading
// keeps the numbers' texts ("1"); the lenient fallback writes doubles ("1.0").
std::optional<json::Value> read_list_value(std::string_view text);

// The lenient list reader: reads "[" ... "]" from chars at pos (advanced past
// what was read) at nesting depth; nothing on any failure.
std::optional<json::Value> read_number_list(const std::vector<char32_t>& chars, size_t& pos, int depth);

// A JSON number, or an array of at most 2000 entries passing at level + 1,
// for levels up to 1 (three levels of lists in all).
bool is_number_list(const json::Value& v, int level);

// Both finite and |a - b| <= 1e-9 * max(|a|, |b|, 1e-300).
bool values_close(double a, double b) noexcept;

// Two numbers that are values_close, or two arrays of equal length whose
// entries agree pairwise; nothing else agrees.
bool json_lists_agree(const json::Value& a, const json::Value& b);

}  // namespace jx::ask
