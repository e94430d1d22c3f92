// Numbers shown to people: a given count of significant digits, positional or
// scientific by the decimal exponent, trailing zeros removed. Explanations,
// coercion messages and relation messages use 6 digits, failure texts and
// chart ticks 4; the script runtime's 'g' format uses it too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jx {

// format_sig(1234.5, 6) == "1234.5", (1e6, 6) == "1e+06", (-0.0, 6) == "-0",
// (12345, 4) == "1.234e+04" (an exact tie goes to the even digit). A digit
// count of 0 counts as 1; counts above 65536 are treated as 65536.
std::string format_sig(double x, unsigned digits);
// format_sig(x, 4) followed by " " and the unit when the unit is not empty.
std::string value_with_unit_text(double x, std::string_view unit);
// format_sig(x, 6) of each value, in order.
std::vector<std::string> format_values(const std::vector<double>& xs);

// Base-10 logarithm and ln(1 + x) of doubles (never fail: NaN, infinities).
double log10_f64(double x);
double log1p_f64(double x);

}  // namespace jx
