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

#include <span>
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

// Γ(x) and ln|Γ(x)| of a double (Lanczos approximation, as math.gamma and
// math.lgamma): a pole, x = -inf for gamma: Value "math domain error"; a
// result too large for a double: Overflow. NaN gives NaN; gamma(inf) = inf,
// lgamma(±inf) = inf.
Result<double> math_gamma(double x);
Result<double> math_lgamma(double x);

// [SECTION] Functions of several arguments (math_multi_arg.cpp)

// math.comb(n, k): the binomial coefficient as an int or big int; k > n
// gives 0. Arguments: bool or int (a big int: Unsupported "an integer beyond
// 64 bits"; others: Type "an integer is required"); negative: Value "n must
// be a non-negative integer" / "k must be a non-negative integer". A result
// beyond 2^22 bits: Unsupported "an integer beyond 64 bits".
ScriptResult math_comb(const ScriptValue& n, const ScriptValue& k);

// math.fsum(iterable): the correctly rounded float sum of the items (each
// through to_float). Infinities and NaNs are summed apart, so fsum([inf,
// 1.0]) is inf and fsum([inf, -inf]) is nan; a sum of finite items that
// overflows on the way is an Overflow error. [] gives 0.0.
ScriptResult math_fsum(const ScriptValue& iterable);

// math.atan2(y, x) as a float; y is converted first.
ScriptResult math_atan2(const ScriptValue& y, const ScriptValue& x);

// math.hypot(x, y) as a float: the accurate Euclidean norm; an infinite part
// gives infinity even beside a NaN; never an Overflow error. The arguments are
// converted left to right and the first failure is returned.
ScriptResult math_hypot(const ScriptValue& x, const ScriptValue& y);

// The accurate Euclidean norm of non-negative finite
// components whose largest value is `largest`: infinity when largest is
// infinite, else NaN when found_nan, else largest when it is 0 or there is
// at most one component. Sums the squares in double-length arithmetic and
// corrects the square root once; subnormal inputs are scaled up first.
// Example: vector_norm({3, 4}, 4, false) is exactly 5.0.
double vector_norm(std::span<const double> components, double largest, bool found_nan);

}  // namespace jx
