// MRI signal equations: the spin echo, the spoiled gradient echo (Ernst
// equation), inversion recovery with its null point, and the Ernst angle.
// Times arrive in seconds, angles in radians.
#include "procedures/imaging/imaging.h"

namespace hvnc {

namespace {
constexpr double kPi = 3.141592653589793;
}  // namespace

jx::ScriptResult procedure_hvnc_mri_spin_echo_signal(Num M0, Num TR, Num TE, Num T1, Num T2) {
  JX_CHECK(require_positive("M0, TR, TE, T1 and T2", {M0, TR, TE, T1, T2}));
  JX_CHECK(require(TE < TR, "TE must be shorter than TR"));
  // 1 - exp(-TR/T1) as -expm1(-TR/T1): full relative precision when TR is
  // short against T1.
  const Num recovery = CALC(-expm1(-TR / T1));
  const Num S = CALC(M0 * recovery * exp(-TE / T2));
  return make_result({{"S", S}});
}

jx::ScriptResult procedure_hvnc_mri_spoiled_gradient_echo(Num M0, Num TR, Num TE, Num T1, Num T2star, Num alpha) {
  JX_CHECK(require_positive("M0, TR, TE, T1 and T2star", {M0, TR, TE, T1, T2star}));
  JX_CHECK(require(TE < TR, "TE must be shorter than TR"));
  // The bounds are radians: 0 excluded, pi/2 included; NaN and infinities fail.
  JX_CHECK(require(0 < alpha && alpha <= Num(kPi) / 2, "the flip angle must lie between 0 and 90 degrees"));
  // 1 - E1 through expm1, and 1 - cos(alpha) E1 as the sum (1 - E1) + E1 (1 -
  // cos alpha) with 1 - cos alpha = 2 sin^2(alpha/2): a TR far below T1 and
  // a small angle keep their digits (and no longer make 0/0). E1 itself is 1
  // less 1 - E1: where that rounding matters, E1 is small beside 1 - E1.
  const Num recovered = CALC(-expm1(-TR / T1));
  const Num E1 = CALC(1.0 - recovered);
  const Num half_sine = CALC(sin(alpha / 2.0));
  const Num S = CALC(M0 * sin(alpha) * recovered / (recovered + E1 * (2.0 * half_sine * half_sine)) *
                     exp(-TE / T2star));
  return make_result({{"S", S}});
}

jx::ScriptResult procedure_hvnc_mri_inversion_recovery(Num T1, Num TR, Num TI) {
  JX_CHECK(require_positive("T1, TR and TI", {T1, TR, TI}));
  JX_CHECK(require(TI < TR, "TI must be shorter than TR"));
  // 1 - 2 e^-a + e^-(a + c) with a = TI/T1, c = (TR - TI)/T1, written with
  // m(x) = 1 - e^-x (as -expm1) as m(a) m(c) + (e^-c - e^-a), and that
  // difference as e^-c m(a - c) for TI >= TR - TI, -e^-a m(c - a) below: the
  // first form never cancels, and a TR and TI far below T1 keep their digits
  // (1 - 2 e^-a + e^-b cancels to 0 there). a - c = (2 TI - TR)/T1 is formed
  // from differences that are exact where it is small.
  const Num rest = CALC(TR - TI);
  const Num a = CALC(TI / T1);
  const Num c = CALC(rest / T1);
  const Num both = CALC(-expm1(-a) * -expm1(-c));
  const Num Mz_ratio = CALC(rest <= TI) ? CALC(both + exp(-c) * -expm1(-((TI - rest) / T1)))
                                        : CALC(both - exp(-a) * -expm1(-((TR - 2.0 * TI) / T1)));
  // ln(2 / (1 + E)) with E = e^(-TR/T1) = 1 - m: log1p(m / (2 - m)), which
  // keeps the digits of a TR far below T1 (2 / (1 + E) is then next to 1).
  const Num recovered = CALC(-expm1(-TR / T1));
  const Num TI_null = CALC(T1 * log1p(recovered / (2.0 - recovered)));
  return make_result({{"Mz_ratio", Mz_ratio}, {"TI_null", TI_null}});
}

jx::ScriptResult procedure_hvnc_mri_ernst_angle(Num TR, Num T1) {
  JX_CHECK(require_positive("TR and T1", {TR, T1}));
  const Num recovered = CALC(-expm1(-TR / T1));  // 1 - E1
  const Num E1 = CALC(1.0 - recovered);
  // alpha = arccos(E1) as 2 arcsin(sqrt((1 - E1) / 2)), which keeps a small
  // angle (arccos of a value next to 1 keeps none of its digits).
  const Num half_sine = CALC(sqrt(recovered / 2.0));  // sin(alpha / 2)
  const Num alpha = CALC(2.0 * asin(half_sine));
  // The signal formula itself at alpha, not a simplified closed form, its
  // denominator 1 - E1 cos(alpha) as (1 - E1) + E1 2 sin^2(alpha/2), as for
  // the spoiled gradient echo.
  const Num S_rel = CALC(sin(alpha) * recovered / (recovered + E1 * (2.0 * half_sine * half_sine)));
  const Num alpha_deg = JX_TRY(jx::call_math_function("degrees", alpha));
  return make_result({{"alpha", alpha}, {"alpha_deg", alpha_deg}, {"S_rel", S_rel}});
}

}  // namespace hvnc
