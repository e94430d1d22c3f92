// format(value, spec): numbers written by a format spec of the language's
// mini-language ([[fill]align][sign][z][#][0][width][,|_][.precision][type]);
// the empty spec gives the value's plain text.
//
// Three engines: integers (format_int_spec), doubles (format_with_spec) and
// the exact fixed-point form of a Fraction (format_fraction_fixed). A spec
// that does not parse is never an error by itself: an integer then goes to
// the double engine, and the double engine reads what it can (its "direct
// form") and otherwise writes the repr.
//
// Deliberate departures from CPython 3.11, kept because outputs depend on
// them: a spec without a type writes 12 significant digits ('+' on 0.1 + 0.2
// gives '+0.3'; ',' groups those digits: 1234567.0 gives '1,234,567');
// 'E', 'F' and 'G' write lower case; '#' and 'z' do nothing for doubles;
// '_' groups integers only; a Fraction with '.Nf' is exact, ties to even
// (as in CPython 3.12). Texts have no printf-style '%' operator.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "jx/rational.h"
#include "jx/value.h"

namespace jx {

// The parsed spec. When the '0' flag is set and no align was given, fill is
// '0' and align '='.
struct FormatSpec {
  char32_t fill = U' ';
  char align = 0;        // '<', '=', '>', '^', or 0 for none
  char sign = '-';       // '-' (default), '+' or ' '
  bool alternate = false;  // '#'
  bool zero = false;       // '0'
  uint32_t width = 0;      // code points; at most kMaxFormatWidth
  char grouping = 0;       // ',', '_' or 0
  std::optional<uint64_t> precision;
  std::string type;  // at most one code point (UTF-8), possibly empty
};

constexpr uint32_t kMaxFormatWidth = 1048576;
// Precisions beyond these are clamped: no text of ours needs more digits.
constexpr uint64_t kMaxFixedPrecision = 65535;  // 'e', 'f', '%'
constexpr uint64_t kMaxSigDigits = 65536;       // 'g' and the empty type

// format(value, spec) as a new str.
// Errors: Value "Precision not allowed in integer format specifier",
// "Cannot specify ',' with 'x'.", "%c arg not in range(0x110000)", the
// 4300-digit limit of integer text; Overflow for a big int beyond the double
// range in a double presentation; Unsupported "format spec {spec} for this
// value" for a non-empty spec on a non-number.
// Example: format_value(0.30000000000000004, ".12g") is '0.3';
//          format_value(255, "#06x") is '0x00ff'.
ScriptResult format_value(const ScriptValue& v, std::string_view spec);

// The spec's fields, or nothing when it is invalid: a width above
// kMaxFormatWidth or beyond 64 bits, a '.' without digits, a precision beyond
// 64 bits, or more than one code point left for the type.
std::optional<FormatSpec> parse_format_spec(std::string_view spec);

// What the integer engine makes of a spec.
struct IntFormat {
  enum class Kind : uint8_t { Text, Failure, NoIntPresentation } kind = Kind::Text;
  std::string text;  // the result, or the failure's message
};
// v with an integer presentation (none, 'b', 'c', 'd', 'n', 'o', 'x', 'X');
// any other type or an invalid spec: NoIntPresentation, and the caller
// formats a double instead. Failures carry the Value error's message.
IntFormat format_int_spec(int64_t v, std::string_view spec);
IntFormat format_int_spec(const mpz_class& v, std::string_view spec);

// x written by spec; never fails. The empty spec gives float_repr(x).
// Example: format_with_spec(-3.14159, "010.3f") is "-00003.142".
std::string format_with_spec(double x, std::string_view spec);

// The exact form of q for the specs '.Nf' and '.+Nf' (N of 1 to 16 digit
// characters, value at most kMaxFixedPrecision): q rounded to N decimals,
// ties to even. Nothing for every other spec.
// Example: format_fraction_fixed(1/8, ".2f") is "0.12".
std::optional<std::string> format_fraction_fixed(const Rational& q, std::string_view spec);

// sign + prefix + body padded to the format's width with its fill, aligned by
// the format's align or else by default_align ('<', '=', '>', '^'); '=' puts
// the fill between the prefix and the body, '^' gives the odd fill to the
// right. Widths count code points.
std::string pad_formatted(const FormatSpec& spec, std::string_view sign, std::string_view prefix,
                          std::string_view body, char default_align);

// x with exactly `precision` digits after the point (no point for 0),
// correctly rounded, ties to even; "-0.00" for small negatives; "inf", "-inf",
// "nan" for non-finite x. Grouping puts ',' into the integer digits.
std::string format_fixed(double x, uint64_t precision, bool grouping);

// The leading run of digits of t (after a leading '-') with ',' between
// groups of three from the right; the rest unchanged: "-1234.5e+10" gives
// "-1,234.5e+10".
std::string group_thousands(std::string_view t);

// c written n times.
std::string repeat_char(char32_t c, size_t n);

}  // namespace jx
