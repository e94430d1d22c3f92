// Reading quantity values ('70 kg', '-3.5e2 m/s', 1.75) into a number and a
// unit text, reading pure numbers ('1/4', '90%'), the plain decimal text of a
// double, and the small list routines that pair symbols with their SI values
// and given texts.
//
// Pure functions; any thread.
//
// Example:
//   jx::read_quantity_value(jx::InputValue::text(" 70kg "), "kg");  // (70, "kg")
//   jx::read_quantity_value(jx::InputValue::text("1.75"), "m");     // (1.75, "m")
//   jx::read_plain_number(jx::InputValue::text("90 %"));            // 0.9
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "jx/answer.h"  // GivenInput
#include "jx/input_value.h"
#include "jx/pack.h"

namespace jx {

// A number and the unit text that followed it.
struct QuantityReading {
  double number = 0.0;
  std::string unit;
};

// Splits a raw value into a number and a unit text. An Int or Float gives
// itself with `default_unit`; a JSON value gives nothing. A text: white space
// skipped, then an optional sign, a mantissa (digits with an optional point
// and digits, or a point and digits) and an exponent only when "e"/"E" is
// followed by digits (so "5e" is 5 with the unit "e"); the rest, trimmed, is
// the unit, `default_unit` when empty. Beyond the double range the number is
// an infinity ('1e5000 m'). Nothing for '', '.', '-.', 'kg 5', 'abc'.
std::optional<QuantityReading> read_quantity_value(const InputValue& raw, std::string_view default_unit);

// The number of a pure-number input (kind "number", or a kind the pack does
// not have). A text has all its white space removed; one trailing "%" makes
// the value a percentage (divided by 100: "90%" is 0.9, as messages that ask
// for "0.95 (or 95%)" promise); then a text with "/" is the quotient of the
// two sides of the first "/", each read as a double (inf and nan words
// allowed), the divisor not zero; any other text must hold no letter but
// "e"/"E" and read as a double whole. White space inside one side of a
// quotient, not only around its "/", makes a mixed number ("2 1/2"), which
// gives nothing: it is never the quotient of its digits run together
// (21/2); elsewhere white space only groups digits ("6 7" is 67). An Int or
// Float is itself; a JSON true or false is 1 or 0; anything else gives
// nothing.
std::optional<double> read_plain_number(const InputValue& raw);

// An input of a pack kind read into SI: the SI value, and the number and
// unit text as the user wrote them. The failure answers (INVALID_INPUT):
// unreadable_quantity_failure when the number or unit does not read, and
// "{symbol} is a {kind}: its unit must be like {SI unit}, not '{unit}'."
// for a unit of another dimension. A difference kind ignores the unit's
// offset (a temperature difference in degC is the same in K).
struct SiQuantity {
  double si = 0;
  double number = 0;
  std::string unit;
};
Result<SiQuantity, Answer> read_si_quantity(std::string_view symbol, const InputValue& raw, const Kind& kind);

// An input read as a pure number; the failure answer is INVALID_INPUT
// "{symbol}={repr of the raw value} is not a number."
Result<double, Answer> read_pure_number_input(std::string_view symbol, const InputValue& raw);

// The shortest digits that read back as x, in plain positional notation,
// never an exponent: 0.00000025, 3, -350, 1e300 in all its 301 digits; "0"
// and "-0" for the zeros; "inf", "-inf" and "NaN" for the rest.
std::string plain_decimal_text(double x);

// The SI unit text of the pack's kind of that name, or "" when there is none.
std::string kind_si_unit(const Pack& pack, std::string_view kind_name);

// One GivenInput per symbol, in list order: the SI unit text of the symbol's
// kind among `relation_symbols` ("" when not among them or the kind is not in
// the pack), its SI value (NaN if missing), its given text ("" if none).
std::vector<GivenInput> given_value_records(const std::vector<std::string>& symbols,
                                            const std::vector<RelationSymbol>& relation_symbols,
                                            const Pack& pack,
                                            const std::unordered_map<std::string, double>& si_values,
                                            const std::unordered_map<std::string, std::string>& given_texts);

// (symbol, SI value) per symbol, in list order (NaN if missing).
std::vector<std::pair<std::string, double>> named_values(const std::vector<std::string>& symbols,
                                                         const std::unordered_map<std::string, double>& si_values);

// The texts not equal to `except`, in order (all of them when absent).
std::vector<std::string> texts_except(const std::vector<std::string>& texts, std::optional<std::string_view> except);

}  // namespace jx
