// The logarithm of the ratio of two positive rates (or time constants), as
// the peak times of two-exponential curves take it.
//
// Example:
//   const Num ln_rates = JX_TRY(hvnc::log_ratio(ka, k));  // ln(ka / k)
#pragma once

#include "hvnc/num.h"

namespace hvnc {

// ln(x / y) for positive floats x and y: log1p((x - y) / y) where x / y
// lies in [0.5, 2], so that two close values keep the digits of their
// difference (which is exact there); log(x / y) elsewhere, where log1p of a
// quotient next to -1 would lose them (x far below y). A ratio that
// underflows to 0 gives log's domain error. Charges the runtime's steps.
jx::ScriptResult log_ratio(const Num& x, const Num& y);

}  // namespace hvnc
