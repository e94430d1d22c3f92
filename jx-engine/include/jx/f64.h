// Double-precision kernels: exp, expm1, log, log2, pow, sinh, cosh, tanh.
//
// glibc's libm implements exactly the table-driven methods we want (results
// within one ulp, C99 Annex F special values), and using it makes our math
// functions agree bit for bit with CPython on the same machine. The kernels
// never fail: infinities and NaN come back as values and each caller applies
// its own domain and range rules.
#pragma once

#include <cmath>

namespace jx {

inline double exp_f64(double x) { return std::exp(x); }
inline double expm1_f64(double x) { return std::expm1(x); }
inline double log_f64(double x) { return std::log(x); }
inline double log2_f64(double x) { return std::log2(x); }
inline double pow_f64(double x, double y) { return std::pow(x, y); }
inline double sinh_f64(double x) { return std::sinh(x); }
inline double cosh_f64(double x) { return std::cosh(x); }
inline double tanh_f64(double x) { return std::tanh(x); }

}  // namespace jx
