// The script language's math and cmath modules: functions of one argument
// over doubles (and exact paths for integers and Fractions), called by name,
// plus the two-argument hypotenuse.
//
// Results follow CPython's math and cmath on finite arguments bit for bit
// (same algorithms, same glibc kernels). Where they differ on purpose: a NaN
// argument is a domain error for the functions with a restricted domain
// ("log", "sqrt", "asin", ...), and every complex function except "phase",
// "polar", "isnan" and "isfinite" refuses a non-finite part outright.
//
// Errors (exact texts):
//   Value "math domain error"            argument outside the domain, a pole
//   Value "cannot convert float NaN to integer"   floor/ceil/trunc of NaN
//   Overflow (no text)                   a result too large; floor of ±inf
//   Unsupported "math.{name}" / "cmath.{name}"    unknown function name
//   Unsupported "cmath.{name} of an infinite or nan argument"
//   Type "unsupported operand for {name}"   cmath argument that is no number
//   math argument conversion errors pass up unchanged (to_float).
#pragma once

#include <string_view>

#include "jx/result.h"
#include "jx/value.h"

namespace jx {

// math.name(x). Names are matched as exact bytes. int, big int and Fraction
// keep exact "floor", "ceil" and "trunc"; a big int beyond the double range
// still has "log", "log2" and "log10". Everything else converts x with
// to_float first, so a conversion failure wins over an unknown name.
// Example: call_math_function("sqrt", 2.0) is the float 1.4142135623730951.
ScriptResult call_math_function(std::string_view name, const ScriptValue& x);

// cmath.name(z): a complex, or a float ("phase"), a bool ("isnan",
// "isfinite") or a tuple of two floats ("polar"). Real numbers count as
// complex with imaginary part 0.
// Example: call_cmath_function("sqrt", -4) is 2j.
ScriptResult call_cmath_function(std::string_view name, const ScriptValue& z);

// math.hypot(x, y) as a float: the accurate Euclidean norm; an infinite part
// gives infinity even beside a NaN; never an Overflow error. The arguments are
// converted left to right and the first failure is returned.
ScriptResult math_hypot(const ScriptValue& x, const ScriptValue& y);

// Γ(x) and ln|Γ(x)| of a double (Lanczos approximation, as math.gamma and
// math.lgamma): a pole, x = -inf for gamma: Value "math domain error"; a
// result too large for a double: Overflow. NaN gives NaN; gamma(inf) = inf,
// lgamma(±inf) = inf.
Result<double> math_gamma(double x);
Result<double> math_lgamma(double x);

}  // namespace jx
