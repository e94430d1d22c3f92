// Structured input texts: the readers that turn vector, matrix and edge texts
// (and JSON lists) into raw items, and the one number syntax of coerced
// inputs and of float().
//
// The readers never fail on their own except where stated: unreadable
// entries are left to the number reading of coercion, which words them.
//
// Example:
//   jx::split_vector_text("[6, 6, 7]");   // {"6", "6", "7"}
//   jx::parse_float_text("1_000.5");      // 1000.5
//   jx::parse_float_text("1__0");         // nothing
//
// [SECTION] White space and case
// [SECTION] Numbers
// [SECTION] Vectors and matrices
// [SECTION] JSON lists
// [SECTION] Edges
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jx/input_value.h"

namespace jx {

// [SECTION] White space and case

// The Unicode White_Space property: U+0009..U+000D, U+0020, U+0085, U+00A0,
// U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool is_white_space(char32_t c) noexcept;
// The text without white space at either end (a view into it).
std::string_view trim_white(std::string_view text) noexcept;
// The text without any white-space character, other bytes copied unchanged.
std::string remove_whitespace(std::string_view text);
// Full Unicode lower case of the root locale.
std::string lower_case_text(std::string_view text);

// [SECTION] Numbers

// The number syntax of coerced inputs and float(): trimmed; one leading "+"
// or "-"; "inf", "infinity", "nan" in any ASCII case; "_" only between two
// ASCII digits; digits with an optional point and exponent, read to the
// nearest double (overflow to infinity, underflow to zero). U+2212 is not a
// sign here: callers that accept it replace it first.
std::optional<double> parse_float_text(std::string_view text);

// A decimal literal ("1e-400", "0.5", "-0e9") writes a number other than 0:
// a digit 1 to 9 stands before its exponent mark.
bool literal_is_nonzero(std::string_view literal) noexcept;
// A decimal literal, as parse_float_text reads one (blanks, one sign and "_"
// between digits allowed), writes a whole number: "45", "45.0", "4.5e1",
// "1e3", "-0" are whole; "2.99999999999999999999", "45.0000000000000000001"
// and "1e-400" are not. Decided on the digits, never on the double, and
// without building the number (an exponent of a billion costs nothing).
// Nothing when the text is not such a literal.
std::optional<bool> literal_is_whole(std::string_view literal) noexcept;
// x as read from literal (its nearest double), except where the nearest
// double says something the literal does not:
// - a literal that is not 0 but lies below the smallest double ("1e-400",
//   which reads as 0) gives the smallest double of its sign;
// - a literal that is not whole but whose nearest double is
//   ("2.99999999999999999999" reads as 3) gives the double next to it on
//   the literal's side (2.9999999999999996), where that one is not whole
//   (up to 2^52 in magnitude).
// Only for inputs that hold whole numbers (integers, counts, table cells,
// 0/1 indicators), where the value serves only to be judged whole or not:
// such a literal is refused as 0.5 is, instead of being read as the whole
// number it is not. A real number is always its nearest double.
double as_written(double x, std::string_view literal) noexcept;

// Trimmed, one leading "+", "-" or U+2212 removed, the rest non-empty,
// beginning with an ASCII digit and holding only digits, "," and "_".
bool looks_like_integer(std::string_view text);
// The text without any "," or "_".
std::string strip_digit_separators(std::string_view text);
// The text with every U+2212 MINUS SIGN replaced by "-".
std::string replace_minus_sign(std::string_view text);

// [SECTION] Vectors and matrices

// Trimmed; one outer "[" ... "]" pair removed; split at runs of ",", ";" and
// white space, empty pieces dropped.
std::vector<std::string> split_vector_text(std::string_view text);

// The entries of split_vector_text one at a time, as views into the text,
// without making the list: a long text is walked once and nothing is
// copied. The text must outlive the reader.
//   jx::VectorEntries e("[6, 6, 7]");
//   while (auto s = e.next()) use(*s);   // "6", "6", "7"
class VectorEntries {
 public:
  explicit VectorEntries(std::string_view text);
  // The next entry, or nothing after the last.
  std::optional<std::string_view> next();
  // How many entries remain (reading them all).
  size_t count();

 private:
  std::string_view text_;  // trimmed, outer brackets removed
  size_t at_ = 0;
};
// Split at every ";", pieces empty after trimming dropped, others untrimmed.
std::vector<std::string> split_matrix_rows(std::string_view text);
// Every "[" and "]" removed from both ends.
std::string_view trim_brackets(std::string_view text);
// Rows between "]" and "[" (white space and one "," allowed between them);
// rows empty after trimming dropped.
std::vector<std::string> split_bracket_rows(std::string_view text);
// The row texts of a matrix text, as views into it: the text trimmed, then
// split_bracket_rows after trim_brackets when it begins with "[[", otherwise
// split_matrix_rows.
std::vector<std::string_view> matrix_text_rows(std::string_view text);

// [SECTION] JSON lists

// A Json raw value holding a string or a number: never made by a request
// reader, so coercion reads it as input_value_from_json would have made it.
bool needs_normalizing(const InputValue& raw) noexcept;
// A JSON array: its elements as input_value_from_json converts them (a
// number whose literal its double does not keep stays that literal, read
// as the same text typed); a JSON object: its keys as Text items; anything
// else: nothing.
std::optional<std::vector<InputValue>> json_list_items(const InputValue& v);
// One element of an edges or matrix list: a Text gives its characters, any
// other value its json_list_items.
std::optional<std::vector<InputValue>> element_items(const InputValue& v);
// Each character (code point) of the text as a one-character Text item.
std::vector<InputValue> text_char_items(std::string_view text);

// [SECTION] Edges

// What the edge text reader gives: the items [u, v] or [u, v, weight text] of
// each edge piece, in order; or, when a piece matches neither edge form, that
// piece trimmed (`bad_piece`, with `edges` holding the pieces read before it).
struct EdgeTextReading {
  std::vector<std::vector<std::string>> edges;
  std::optional<std::string> bad_piece;
};

// Pieces are separated by ";" or ","; each piece is "u-v [w]" (dash "-" or
// U+2013, node names without white space or dashes) or "u v [w]", where w is
// an optional "+", "-" or U+2212 sign, decimal digits and points, and an
// optional exponent. White-only pieces are skipped.
EdgeTextReading read_edge_text(std::string_view text);

}  // namespace jx
