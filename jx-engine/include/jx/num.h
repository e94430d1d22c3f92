// Number texts shared by the whole engine: the shortest round-trip digits of
// a double, the language's float repr, the JSON writer's float text, and
// locale-free reading of decimal texts.
//
// Every number text that users or JSON see goes through here: never through
// printf("%g") or strtod, whose output depends on the C locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jx {

// The shortest decimal digits d1..dn that read back as x (x finite, non-zero),
// with the exponent E such that |x| = d1.d2...dn * 10^E.
struct ShortestDigits {
  char digits[20];  // no terminator; digits[0] is never '0'
  int count;        // n, 1..17
  int exp10;        // E
  bool negative;
};
ShortestDigits shortest_digits(double x);

// The script language's repr of a double: "0.1", "1e+16", "1e-05", "-0.0",
// "inf", "nan".
std::string float_repr(double x);

// The JSON writer's text for a finite double: "0.0", "0.001", "123.0",
// "1e+16", "1e-7". Plain notation for exponents -5..15, at least one digit
// after the point. -0.0 is written as "-0.0"; callers that want "0.0" clear
// the sign first.
std::string json_float_text(double x);

// Reads a decimal floating-point text (digits, optional point, optional
// exponent, optional leading sign including "+") rounded to nearest. Overflow
// gives an infinity and underflow a zero of the right sign. No white space,
// no "inf"/"nan" words, no "_". Returns nothing when the text is not such a
// number.
std::optional<double> parse_decimal_double(std::string_view text);

// The text is not empty and holds ASCII digits only.
bool all_ascii_digits(std::string_view text) noexcept;

// A decimal text with its exponent raised by k, written "e" and the sum: the
// number times 10^k, exactly ("1.1" and -2 give "1.1e-2", "2.5e3" and 6 give
// "2.5e9"). Nothing when its exponent lies beyond 2^62 either way (the
// number is then 0 or infinite as a double, and so is its product).
std::optional<std::string> with_exponent_raised(std::string_view text, int64_t k);

// The decimal text as parse_decimal_double reads it, divided by 100 and
// rounded once: its exponent is lowered by 2, so "1.1" gives the double of
// "0.011" (1.1 / 100 rounds twice and is not that double), and "95" gives
// 0.95 where 95 * 0.01 gives 0.9500000000000001. Nothing when the text is
// not such a number.
std::optional<double> parse_decimal_percent(std::string_view text);

// Reads an optional sign followed by decimal digits only, within the signed
// 64-bit range.
std::optional<int64_t> parse_i64(std::string_view text);

// Reads decimal digits only (an optional leading "+"), within the unsigned
// 64-bit range.
std::optional<uint64_t> parse_u64(std::string_view text);

}  // namespace jx
