// Units: the dimension of a quantity with exact rational exponents, the unit
// table, and the reader of unit texts ("kg/(m^2*s)", "J/(mol*K)", "mg/L").
//
// Every function here is pure: it reads its arguments, keeps no state and may
// run on any thread. Failures are texts returned in place of the value.
//
// Example:
//   auto u = jx::units::parse_unit_text("km/h");
//   // u->factor == 1000.0 / 3600.0, u->dim[1] == {1, 1}, u->dim[2] == {-1, 1}
//   auto bad = jx::units::parse_unit_text("kg m");
//   // bad.error() == "not a unit: kg m"
//
// [SECTION] Exact exponents   Ratio64, parse_exact_rational
// [SECTION] Dimensions        Dim, scale_dim, add_dims
// [SECTION] The unit table    UnitEntry, lookup_unit_symbol, normalize_unit_char
// [SECTION] Unit texts        Unit, UnitToken, parse_unit_text and its readers
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jx/result.h"

// The unit type is jx::units::Unit: jx::Unit is already the empty success
// value of Result<Unit>. Dim and Ratio64 are also visible as jx::Dim and
// jx::Ratio64.
namespace jx::units {

// [SECTION] Exact exponents

// An exact fraction of two signed 64-bit integers: den > 0, gcd(num, den) == 1,
// zero is 0/1. Equality is field equality because the form is canonical.
struct Ratio64 {
  int64_t num = 0;
  int64_t den = 1;
  friend bool operator==(const Ratio64&, const Ratio64&) = default;
};

// num/den reduced, with the sign on the numerator; nothing when den is 0 or
// the reduced fraction does not fit 64 bits (only -2^63 can fail to negate).
std::optional<Ratio64> make_ratio(int64_t num, int64_t den);

// Reads "3", "-2", " 3 ", "1/2", "2/4", "1/-2", "2.5", "-0.5", ".5", "3.";
// nothing for "", "+", "1.2.3", "1.5/2", "1/0", "1/2/3", letters, or any
// integer beyond 64 bits. It words no failure: each caller does.
std::optional<Ratio64> parse_exact_rational(std::string_view text);

// [SECTION] Dimensions

// ORDER Dim: mass, length, time, current, temperature, amount, luminous
// intensity, angle. Angle is a base dimension, so "rad" is not dimensionless.
constexpr size_t kDimCount = 8;
using Dim = std::array<Ratio64, kDimCount>;

// All eight exponents 0/1.
inline Dim dimensionless() { return Dim{}; }
bool dim_is_dimensionless(const Dim& d);

// Every exponent a/b of d becomes (a*p)/(b*q), reduced. Nothing when an
// exponent does not fit 64 bits: users can type exponents such as
// m^9223372036854775807, and the caller refuses those texts.
std::optional<Dim> scale_dim(const Dim& d, Ratio64 p);
// Exponent-wise sum (sign +1, for "*") or difference (sign -1, for "/"),
// reduced; nothing on a 64-bit overflow of a result.
std::optional<Dim> add_dims(const Dim& a, const Dim& b, int sign);

// "(0, 1, -2, 0, 0, 0, 0, 0)", a fraction written "1/2"; for tests and probes.
std::string dim_text(const Dim& d);

// [SECTION] The unit table

enum class UnitLookup : uint8_t { prefixable, not_prefixable, not_found };

// One row of the unit table: integer exponents in Dim order and the factor to
// coherent SI.
struct UnitEntry {
  std::array<int8_t, kDimCount> exponents{};
  double factor = 0.0;
  UnitLookup state = UnitLookup::not_found;
};

// Whole, case-sensitive lookup of a symbol in the 49-row table; any other
// text is not_found. Compares lengths first, allocates nothing.
UnitEntry lookup_unit_symbol(std::string_view symbol) noexcept;

// The normal text of one character of a unit text: superscript two and three
// become "^2" and "^3", the middle dot and the dot operator "*", the minus
// sign U+2212 "-"; any other character is written back unchanged (as UTF-8).
void normalize_unit_char(char32_t c, std::string& out);

// [SECTION] Unit texts

// A parsed unit: a value v in the unit is v * factor + offset in SI. Only the
// degree Celsius has an offset (273.15); a difference quantity leaves it out.
struct Unit {
  Dim dim{};
  double factor = 1.0;
  double offset = 0.0;
};

// Longest unit text accepted, in characters after normalising and trimming.
constexpr size_t kMaxUnitChars = 60;

// One token of a unit text: a symbol (or "%"), "1", "(", ")", "*", "/", or an
// exponent piece beginning with "^". The text views the normalised unit text.
struct UnitToken {
  std::string_view text;
};
using UnitTokens = std::vector<UnitToken>;

// Reads a unit text. The failures, as whole texts:
//   "empty or oversized unit"          nothing left after trimming, or > 60 chars
//   "not a unit: {text}"               bad characters, missing or misplaced
//                                      factors, unreadable exponents, leftovers,
//                                      exponents beyond 64-bit fractions
//   "unknown unit: {symbol}"           a symbol neither in the table, special
//                                      nor a valid prefixed symbol
//   "unbalanced parenthesis"           "(" not closed
//   "an offset unit cannot be combined with another unit"
//   "an offset unit cannot be raised to a power"
// {text} is the text exactly as passed in, before normalising and trimming.
Result<Unit, std::string> parse_unit_text(std::string_view text);
// The factor of the unit text is exactly 1, each table factor and prefix
// taken as the decimal it is written in and multiplied exactly: "mL/cm^3"
// and "cm^3/mL" are (their doubles' quotient is not 1.0), "h/day" is not.
// False for a text parse_unit_text refuses and for a factor with no exact
// value (an angle's degree, a fractional power).
bool unit_factor_is_one(std::string_view text);

// A product of factors joined by "*" and "/", left to right, from tokens[pos];
// advances pos past what it read. `given` is the caller's text for messages.
Result<Unit, std::string> parse_unit_product(const UnitTokens& tokens, size_t& pos,
                                             std::string_view given);
// One factor (symbol, "1" or a parenthesised product) with an optional
// exponent piece.
Result<Unit, std::string> parse_unit_factor(const UnitTokens& tokens, size_t& pos,
                                            std::string_view given);

}  // namespace jx::units

namespace jx {
using units::Dim;
using units::Ratio64;
}  // namespace jx
