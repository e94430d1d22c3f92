// What the procedure path needs of the expression evaluator: a tree's complex
// value over the SI values, the modulus of a complex value, and the decimal
// magnitude of a tree that may underflow a double.
//
// FIXME: expression evaluation comes with its own change; until then these
// are defined in relation_stub.cpp and fail (eval_complex) or know nothing
// (log10_magnitude), so a condition or a non-native output cannot be computed.
#pragma once

#include <complex>
#include <optional>
#include <string>

#include "jx/expr.h"
#include "jx/result.h"
#include "jx/solve.h"  // SiValues

namespace jx {

// The value of the tree as a complex number, or a failure text.
Result<std::complex<double>, std::string> eval_complex(const ExprNode& node, const SiValues& bindings);
// |z| without undue overflow or underflow.
double expr_abs(std::complex<double> z);
// log10 of the tree's magnitude when it can be settled, else nothing.
std::optional<double> log10_magnitude(const ExprNode& node, const SiValues& bindings);

}  // namespace jx
