// The exactly rounded sum of non-negative doubles, as math.fsum gives it,
// without its list of partial sums: for the sums of many small terms on hot
// paths (the Poisson distribution function inside a bisection).
//
// Example:
//   const double terms[] = {1.0, 0x1p-53, 0x1p-60};
//   hvnc::nonnegative_fsum(terms);  // 1.0000000000000002, as math.fsum
#pragma once

#include <optional>
#include <span>

namespace hvnc {

// The sum, correctly rounded (half to even); nothing when an item is
// negative (-0.0 counts as 0.0), not finite, or 2^40 or more, or when there
// are more than 2^20 items: math_fsum then answers.
std::optional<double> nonnegative_fsum(std::span<const double> xs);

}  // namespace hvnc
