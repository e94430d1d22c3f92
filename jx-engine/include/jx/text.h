// Text forms of values: the language's str and repr, the quoted form of a
// text, and the decimal text of big integers under the 4300-digit limit.
//
// Nothing here changes a value; only bigint_to_decimal can fail.
#pragma once

#include <gmpxx.h>

#include <string>
#include <string_view>
#include <vector>

#include "jx/num.h"  // float_repr
#include "jx/value.h"

namespace jx {

// The str form: a str unquoted, a Fraction as "3/2" (or "2"), everything
// else as its repr.
std::string value_str(const ScriptValue& v);
// The repr form: "None", "[1, 'a']", "(5,)", "set()", "Fraction(3, 2)", ...
std::string value_repr(const ScriptValue& v);
void append_repr(std::string& out, const ScriptValue& v);

// The quoted, escaped form of a text: 'abc', "it's", '\t', '\x7f'.
std::string str_repr(std::string_view text);

// Decimal text of a big integer; beyond 4300 digits the Value error
// "Exceeds the limit (4300 digits) for integer string conversion; ...".
constexpr size_t kIntMaxStrDigits = 4300;
Result<std::string> bigint_to_decimal(const mpz_class& n);
// "<int of {} bits>" for a big int whose digits exceed the limit.
std::string bigint_limit_text(const mpz_class& n);

// One part of a complex number as its repr writes it: "1", "-0", "0.5", "nan".
std::string complex_part_text(double x);
// The repr of a complex value: 1j, (1+2j), (-0+1j), (1+nanj).
std::string complex_repr(double re, double im);

// value_repr of each item of a list, tuple or set.
std::vector<std::string> repr_items(const ScriptValue& v);

// The text of a str value (a copy); any other value gives "".
std::string str_value_text(const ScriptValue& v);

}  // namespace jx
