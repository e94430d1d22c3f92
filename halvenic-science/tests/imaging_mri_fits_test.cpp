// The MRI decay fits: T2 against echo times and the ADC against b-values,
// through their shared front; the worked examples, the refusals in check
// order (shape, positivity, distinct x, decay), and the ends of the range.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "procedures/imaging/imaging.h"
#include "test_support.h"

namespace {

using hvnc_test::floats;

constexpr const char* kT2 = "hvnc_mri_t2_fit";
constexpr const char* kAdc = "hvnc_mri_adc_fit";

const hvnc_test::AnswerCase kT2Cases[] = {
    {R"({"TE":[10, 30, 50, 80, 120],"S":[905, 740, 605, 445, 300]})", "SOLVED T2=99.4459180042, S0=999.810389132"},
    {R"({"TE":[20, 100],"S":[800, 260]})", "SOLVED T2=71.1788039472, S0=1059.54436656"},
    // Repeated echo times are fine while two differ.
    {R"({"TE":[10, 10, 20],"S":[100, 90, 80]})", "SOLVED T2=58.6636559434, S0=112.5"},
    {R"({"TE":[10, 20],"S":[100, 100]})", "INVALID_INPUT the signal does not decay with echo time"},
    {R"({"TE":[10, 20],"S":[100, 120]})", "INVALID_INPUT the signal does not decay with echo time"},
    {R"({"TE":[10, 20, 30],"S":[100, 0, 50]})", "INVALID_INPUT the signals must be positive (a logarithm is taken)"},
    {R"({"TE":[10, 10, 10],"S":[100, 90, 80]})", "INVALID_INPUT the times must not all be equal"},
    {R"({"TE":[10, 20, 30, 40, 50],"S":[100, 90, 80, 70]})",
     "INVALID_INPUT give at least two points and one signal per point"},
    // Check order: shape before sign, sign before equal times, equal times
    // before the decay.
    {R"({"TE":[10, 20, 30, 40, 50],"S":[100, 90, -80, 70]})",
     "INVALID_INPUT give at least two points and one signal per point"},
    {R"({"TE":[10, 10, 10],"S":[100, -90, 80]})", "INVALID_INPUT the signals must be positive (a logarithm is taken)"},
    {R"({"TE":[10, 10, 10],"S":[80, 90, 100]})", "INVALID_INPUT the times must not all be equal"},
    {R"({"TE":[10],"S":[100]})", "INVALID_INPUT TE: needs at least 2 entries, got 1."},
    // A decay so steep that exp of the intercept overflows.
    {R"({"TE":[1, 2],"S":[1e300, 1e-300]})",
     HVNC_OUT_OF_RANGE("transverse relaxation time, ms (T2)")},
};

TEST(imaging_mri_fits_test, t2_answers) { hvnc_test::expect_answers(kT2, kT2Cases); }

const hvnc_test::AnswerCase kAdcCases[] = {
    {R"({"b":[0, 1000],"S":[1200, 420]})", "SOLVED ADC=0.0010498221245, S0=1200.0"},
    {R"({"b":[0, 200, 500, 1000],"S":[980, 820, 620, 390]})", "SOLVED ADC=0.000923418473421, S0=983.024096897"},
    {R"({"b":[0, 1000],"S":[420, 1200]})", "INVALID_INPUT the signal does not decay with b"},
    {R"({"b":[0, 0],"S":[420, 1200]})", "INVALID_INPUT the times must not all be equal"},
    {R"({"b":[0, 1000],"S":[0, 1200]})", "INVALID_INPUT the signals must be positive (a logarithm is taken)"},
};

TEST(imaging_mri_fits_test, adc_answers) { hvnc_test::expect_answers(kAdc, kAdcCases); }

TEST(imaging_mri_fits_test, front) {
  // A single point reaches the front only from a caller that skips the
  // record's length limit.
  EXPECT_EQ(hvnc_test::result_text(hvnc::fit_signal_decay(floats({10}), floats({100}), "echo time")),
            "Value: give at least two points and one signal per point");
  EXPECT_EQ(hvnc_test::result_text(hvnc::fit_signal_decay(floats({1, 2}), floats({4, 2}), "b")),
            "(-0.6931471805599453, 2.0794415416798357)");
  EXPECT_EQ(hvnc_test::result_text(hvnc::fit_signal_decay(floats({1, 2}), floats({2, 4}), "b")),
            "Value: the signal does not decay with b");
}

// The sums are exactly rounded: the order of the points does not matter.
TEST(imaging_mri_fits_test, order_of_points) {
  std::vector<double> te = {10, 30, 50, 80, 120, 7, 200}, s = {905, 740, 605, 445, 300, 930.5, 131};
  const std::string expected = hvnc_test::body_text(kT2, {floats(te), floats(s)});
  std::vector<size_t> idx = {0, 1, 2, 3, 4, 5, 6};
  std::mt19937 rng(20);
  for (int round = 0; round < 10; ++round) {
    std::shuffle(idx.begin(), idx.end(), rng);
    std::vector<double> a, b;
    for (size_t k : idx) {
      a.push_back(te[k]);
      b.push_back(s[k]);
    }
    SCOPED_TRACE(round);
    EXPECT_EQ(hvnc_test::body_text(kT2, {floats(a), floats(b)}), expected);
  }
}

}  // namespace
