// The Larmor frequency and signal averaging: the worked examples, the
// refusals in check order, the target direction up to 10 million averages
// (a target needing between 9 and 10 million averages is answered), and the
// optional inputs seen alike by the body and by its self-check.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "procedures/imaging/imaging.h"
#include "test_support.h"

namespace {

using hvnc_test::b;
using hvnc_test::f;
using hvnc_test::i;

constexpr const char* kLarmor = "hvnc_larmor_frequency";
constexpr const char* kSnr = "hvnc_snr_averaging";

const hvnc_test::AnswerCase kLarmorCases[] = {
    {R"({"B":"1.5 T"})", "SOLVED f=63866217.6915 Hz, f_MHz=63.8662176915, omega=401283280.624 rad/s"},
    {R"({"B":"2.16 T"})", "SOLVED f=91967353.4758 Hz, f_MHz=91.9673534758, omega=577847924.099 rad/s"},
    // The proton's ratio given explicitly is the same as left out.
    {R"({"B":"1.5 T","gamma_bar":42.577478461})",
     "SOLVED f=63866217.6915 Hz, f_MHz=63.8662176915, omega=401283280.624 rad/s"},
    {R"({"B":"3 T","gamma_bar":17.235})", "SOLVED f=51705000.0 Hz, f_MHz=51.705, omega=324872096.308 rad/s"},
    {R"({"B":"3 T","gamma_bar":23.712})", "SOLVED f=71136000.0 Hz, f_MHz=71.136, omega=446960670.012 rad/s"},
    // 100 is the last magnitude accepted, of either sign.
    {R"({"B":"1.5 T","gamma_bar":100})", "SOLVED f=150000000.0 Hz, f_MHz=150.0, omega=942477796.077 rad/s"},
    {R"({"B":"1.5 T","gamma_bar":-100})", "SOLVED f=150000000.0 Hz, f_MHz=150.0, omega=942477796.077 rad/s"},
    {R"({"B":"1.5 T","gamma_bar":100.5})",
     "INVALID_INPUT the reduced gyromagnetic ratio must be given in MHz/T (|gamma/2 pi| <= 100)"},
    {R"({"B":"1.5 T","gamma_bar":0})",
     "INVALID_INPUT the reduced gyromagnetic ratio must be given in MHz/T (|gamma/2 pi| <= 100)"},
    {R"({"B":"-3 T"})", "INVALID_INPUT the magnetic field must be a positive number"},
    // The field is checked before the ratio.
    {R"({"B":"0 T","gamma_bar":1000})", "INVALID_INPUT the magnetic field must be a positive number"},
};

TEST(imaging_larmor_snr_test, larmor_answers) { hvnc_test::expect_answers(kLarmor, kLarmorCases); }

TEST(imaging_larmor_snr_test, larmor_body) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const jx::ScriptValue& g : {f(nan), f(INFINITY), f(-INFINITY)}) {
    EXPECT_EQ(hvnc_test::body_text(kLarmor, {f(1.5), g}),
              "Value: the reduced gyromagnetic ratio must be given in MHz/T (|gamma/2 pi| <= 100)");
  }
  EXPECT_EQ(hvnc_test::body_text(kLarmor, {f(1.5), jx::ScriptValue()}),
            "{'f': 63866217.6915, 'f_MHz': 63.8662176915, 'omega': 401283280.624}");
  const auto g = hvnc::module_proton_gamma_bar();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->as_float(), 42.577478461);
}

const hvnc_test::AnswerCase kSnrCases[] = {
    {R"({"SNR1":10,"N":16})", "SOLVED SNR=40.0, gain=4.0, N=16.0"},
    {R"({"SNR1":11,"N":16})", "SOLVED SNR=44.0, gain=4.0, N=16.0"},
    {R"({"SNR1":10,"N":17})", "SOLVED SNR=41.2310562562, gain=4.12310562562, N=17.0"},
    {R"({"SNR1":10,"N":10000000})", "SOLVED SNR=31622.7766017, gain=3162.27766017, N=10000000.0"},
    // 16.0 times 0.999999999999 has the ceiling 16, not 17.
    {R"({"SNR1":5,"SNR_target":20})", "SOLVED SNR=20.0, gain=4.0, N=16.0"},
    {R"({"SNR1":6,"SNR_target":20})", "SOLVED SNR=20.7846096908, gain=3.46410161514, N=12.0"},
    {R"({"SNR1":5,"SNR_target":21})", "SOLVED SNR=21.2132034356, gain=4.24264068712, N=18.0"},
    {R"({"SNR1":10,"SNR_target":5})", "SOLVED SNR=10.0, gain=1.0, N=1.0"},
    {R"({"SNR1":10,"SNR_target":30000})", "SOLVED SNR=30000.0, gain=3000.0, N=9000000.0"},
    // A target ratio above 3000 whose averages stay within 10 million is
    // answered, up to exactly 10 million (sqrt(10^7) as a double squares to
    // 10000000.000000002).
    {R"({"SNR1":10,"SNR_target":30001})", "SOLVED SNR=30001.0016499, gain=3000.10016499, N=9000601.0"},
    {R"({"SNR1":1,"SNR_target":3162.2776601683795})",
     "SOLVED SNR=3162.27766017, gain=3162.27766017, N=10000000.0"},
    {R"({"SNR1":1,"SNR_target":3162.2777})", "INVALID_INPUT the target needs more than 10 million averages"},
    {R"({"SNR1":1,"SNR_target":3163})", "INVALID_INPUT the target needs more than 10 million averages"},
    // A huge ratio is refused before it is squared.
    {R"({"SNR1":1e-300,"SNR_target":1e300})", "INVALID_INPUT the target needs more than 10 million averages"},
    {R"({"SNR1":1e300,"SNR_target":1e-300})", "SOLVED SNR=1e+300, gain=1.0, N=1.0"},
    {R"({"SNR1":10,"N":16,"SNR_target":50})",
     "INVALID_INPUT give the number of averages N or a target SNR (one of them)"},
    {R"({"SNR1":10})", "INVALID_INPUT give the number of averages N or a target SNR (one of them)"},
    // The single-acquisition SNR comes first.
    {R"({"SNR1":0,"N":16,"SNR_target":50})", "INVALID_INPUT the single-acquisition SNR must be a positive number"},
    {R"({"SNR1":10,"SNR_target":0})", "INVALID_INPUT the target SNR must be a positive number"},
    // The record's bounds on N apply before the body runs.
    {R"({"SNR1":10,"N":0})", "INVALID_INPUT N: must be at least 1, got 0."},
    {R"({"N":16})",
     "NEEDS_INPUT hvnc_snr_averaging needs SNR1 (signal-to-noise ratio of one acquisition). Example: "
     "solve('hvnc_snr_averaging', SNR1=10, N=16)."},
};

TEST(imaging_larmor_snr_test, snr_answers) { hvnc_test::expect_answers(kSnr, kSnrCases); }

// What the body decides on N itself: whole numbers from 1 to 10 million, a
// bool counting as one; a float is no whole number.
TEST(imaging_larmor_snr_test, snr_body) {
  const jx::ScriptValue none;
  constexpr const char* kRange = "Value: N must be a whole number from 1 to 10 million";
  EXPECT_EQ(hvnc_test::body_text(kSnr, {f(10), i(0), none}), kRange);
  EXPECT_EQ(hvnc_test::body_text(kSnr, {f(10), i(10000001), none}), kRange);
  EXPECT_EQ(hvnc_test::body_text(kSnr, {f(10), f(16.0), none}), kRange);
  EXPECT_EQ(hvnc_test::body_text(kSnr, {f(10), i(1), none}), "{'SNR': 10.0, 'gain': 1.0, 'N': 1.0}");
  EXPECT_EQ(hvnc_test::body_text(kSnr, {f(10), b(true), none}), "{'SNR': 10.0, 'gain': 1.0, 'N': 1.0}");
  EXPECT_EQ(hvnc_test::body_text(kSnr, {f(10), none, f(INFINITY)}), "Value: the target SNR must be a positive number");
}

// An optional input left out reaches both runs of the body as the same
// value (its default, or None for the body's own default): the answer equals
// the one with that value given, and the self-check agrees exactly.
TEST(imaging_larmor_snr_test, optional_inputs_in_both_runs) {
  struct Pair {
    const char* key;
    jx::CoercedInputs without, with;
  };
  const Pair pairs[] = {
      {"hvnc_hounsfield_units", {{"mu", 20.0}, {"mu_water", 19.0}}, {{"mu", 20.0}, {"mu_water", 19.0}, {"mu_air", 0.0}}},
      {"hvnc_ultrasound_wavelength", {{"f", 5e6}}, {{"f", 5e6}, {"c", 1540.0}}},
      {"hvnc_larmor_frequency", {{"B", 1.5}}, {{"B", 1.5}, {"gamma_bar", 42.577478461}}},
      // Either direction, the other input None in both runs: 16 averages.
      {"hvnc_snr_averaging", {{"SNR1", 5.0}, {"SNR_target", 20.0}}, {{"SNR1", 5.0}, {"N", int64_t{16}}}},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.key);
    jx::NativeResult a, c;
    hvnc::dispatch_procedure(a, p.key, p.without);
    hvnc::dispatch_procedure(c, p.key, p.with);
    ASSERT_TRUE(a.is_solved()) << a.message;
    ASSERT_TRUE(c.is_solved()) << c.message;
    EXPECT_EQ(a.residual, 0.0);
    EXPECT_EQ(c.residual, 0.0);
    EXPECT_EQ(a.outputs, c.outputs);
  }
}

}  // namespace
