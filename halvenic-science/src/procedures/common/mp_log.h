// The natural logarithm of an MPFR number at a working precision of up to
// 110 bits, correctly rounded to nearest: the value mpfr_log gives, in a
// small part of its time.
//
// Example:
//   if (!hvnc::log_rounded_to_nearest(r, x)) mpfr_log(r, x, MPFR_RNDN);
#pragma once

#include <mpfr.h>

namespace hvnc {

// Sets r to log(x) rounded to nearest at r's precision and returns true; or
// leaves r unchanged and returns false, and the caller asks mpfr_log. False
// for x not a positive regular number, x == 1, a precision of x above 116
// bits or of r above 110 bits, |log2 x| of 2^20 or more, and the rare x whose
// logarithm lies too close to a rounding boundary for the approximation to
// decide (about one in 10^10). Thread-safe; allocates nothing after its
// tables are built on first use.
bool log_rounded_to_nearest(mpfr_ptr r, mpfr_srcptr x);

}  // namespace hvnc
