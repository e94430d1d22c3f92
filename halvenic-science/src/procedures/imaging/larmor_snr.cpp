// The Larmor frequency of nuclear spins in a field, and the signal-to-noise
// ratio gained by averaging acquisitions with independent noise.
#include "procedures/imaging/imaging.h"

namespace hvnc {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr std::string_view kTooManyAverages = "the target needs more than 10 million averages";

}  // namespace

jx::ScriptResult module_proton_gamma_bar() {
  // Made on the thread's first read, released when the thread ends; each
  // read hands out a clone.
  thread_local const jx::ScriptValue slot = jx::ScriptValue::from_float(42.577478461);
  return slot;
}

jx::ScriptResult procedure_hvnc_larmor_frequency(Num B, Num gamma_bar) {
  JX_CHECK(require_positive("the magnetic field", {B}));
  // The proton unless a ratio is given (an identity test, so 0.0 is a given
  // ratio, refused below).
  const Num g = gamma_bar.is_none() ? Num(JX_TRY(module_proton_gamma_bar())) : gamma_bar;
  // Any sign is accepted; only the magnitude counts.
  bool in_range = JX_TRY(is_finite_number(g)).as_bool();
  if (in_range) {
    const Num magnitude = CALC(abs(g));
    in_range = CALC(0 < magnitude && magnitude <= 100);
  }
  JX_CHECK(require(in_range, "the reduced gyromagnetic ratio must be given in MHz/T (|gamma/2 pi| <= 100)"));
  const Num f = CALC(abs(g) * 1000000.0 * B);
  const Num f_MHz = CALC(f / 1000000.0);
  const Num omega = CALC(2 * Num(kPi) * f);
  return make_result({{"f", f}, {"f_MHz", f_MHz}, {"omega", omega}});
}

jx::ScriptResult procedure_hvnc_snr_averaging(Num SNR1, Num N, Num SNR_target) {
  JX_CHECK(require_positive("the single-acquisition SNR", {SNR1}));
  JX_CHECK(require(N.is_none() != SNR_target.is_none(), "give the number of averages N or a target SNR (one of them)"));
  Num averages;
  if (!N.is_none()) {
    // A bool counts as a whole number, as in the script.
    const bool whole = N.is_integer() || N.is_bool();
    JX_CHECK(require(whole && 1 <= N && N <= pow(Num(10), 7), "N must be a whole number from 1 to 10 million"));
    averages = N;
  } else {
    JX_CHECK(require_positive("the target SNR", {SNR_target}));
    // Every ratio above 3163 needs more than 10 million averages (3163^2 >
    // 10^7); refusing it before squaring keeps a huge ratio from overflowing
    // the square. The exact limit is on the count itself, below.
    JX_CHECK(require(SNR_target / SNR1 <= 3163, kTooManyAverages));
    // A square at most a relative 1e-12 above a whole number counts as that
    // number (16.000000000000004 needs 16); a square that underflows to 0
    // still needs one acquisition.
    averages = CALC(max(1, ceil(pow(SNR_target / SNR1, 2) * (Num(1) - 1e-12))));
    JX_CHECK(require(averages <= pow(Num(10), 7), kTooManyAverages));
  }
  const Num SNR = CALC(SNR1 * sqrt(averages));
  const Num gain = CALC(sqrt(averages));
  const Num N_out = JX_TRY(jx::builtin_float(averages));
  return make_result({{"SNR", SNR}, {"gain", gain}, {"N", N_out}});
}

}  // namespace hvnc
