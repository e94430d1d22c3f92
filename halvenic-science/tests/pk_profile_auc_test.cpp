// Areas of measured concentration-time profiles (AUC by linear or
// linear-up/log-down trapezoids, bioavailability from two profiles):
// answers end to end, refusals in check order, and the segments that stay
// linear under the log-down rule.
#include <gtest/gtest.h>

#include "procedures/pk/pk.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

using hvnc_test::Case;

constexpr const char* kAuc = "hvnc_pk_auc_trapezoid";
constexpr const char* kBio = "hvnc_pk_bioavailability_from_profiles";

const Case kCases[] = {
    // The worked example by both rules: three rising segments stay linear,
    // the four falling ones are logarithmic.
    {kAuc, R"({"t":[0, 0.5, 1, 2, 4, 6, 8, 12],"C":[0, 4.2, 6.8, 7.9, 6.1, 4.3, 3.0, 1.5],"method":"linear"})",
     "SOLVED AUC=51.85"},
    {kAuc,
     R"({"t":[0, 0.5, 1, 2, 4, 6, 8, 12],"C":[0, 4.2, 6.8, 7.9, 6.1, 4.3, 3.0, 1.5],"method":"linear_up_log_down"})",
     "SOLVED AUC=51.2461627577"},
    // A segment that falls to 0 and a flat one stay linear: no logarithm of
    // 0 or of 1.
    {kAuc, R"({"t":[0, 1, 2, 3],"C":[4, 2, 0, 0],"method":"linear_up_log_down"})", "SOLVED AUC=3.88539008178"},
    {kAuc, R"({"t":[0, 1, 2, 3],"C":[4, 2, 0, 0],"method":"linear"})", "SOLVED AUC=4.0"},
    {kAuc, R"({"t":[0, 1, 2],"C":[3, 3, 3],"method":"linear_up_log_down"})", "SOLVED AUC=6.0"},
    // Two samples are one interval.
    {kAuc, R"({"t":[0, 2],"C":[1, 3],"method":"linear"})", "SOLVED AUC=4.0"},
    {kAuc, R"({"t":[0, 2, 1],"C":[0, 4, 3],"method":"linear"})", "INVALID_INPUT the times must increase strictly"},
    {kAuc, R"({"t":[0, 1, 1],"C":[0, 4, 3],"method":"linear"})", "INVALID_INPUT the times must increase strictly"},
    {kAuc, R"({"t":[0, 1, 2],"C":[0, 4],"method":"linear"})",
     "INVALID_INPUT give at least two times and as many concentrations"},
    {kAuc, R"({"t":[0, 1, 2],"C":[0, -4, 3],"method":"linear"})", "INVALID_INPUT concentrations cannot be negative"},
    // Times before concentrations.
    {kAuc, R"({"t":[0, 2, 1],"C":[0, -4, 3],"method":"linear"})", "INVALID_INPUT the times must increase strictly"},

    // Bioavailability: the worked example; a zero oral profile gives F 0.0;
    // profiles of other sampling times; a zero IV profile has no area.
    {kBio,
     R"({"D_iv":"100 mg","t_iv":[0, 1, 2, 4, 8, 12],"C_iv":[10, 8.2, 6.7, 4.5, 2.0, 0.9],)"
     R"("D_oral":"200 mg","t_oral":[0, 1, 2, 4, 8, 12],"C_oral":[0, 6.1, 8.0, 7.2, 3.9, 1.8]})",
     "SOLVED AUC_iv=46.55, AUC_oral=58.9, F=0.632653061224"},
    {kBio,
     R"({"D_iv":"100 mg","t_iv":[0, 1, 2, 4, 8, 12],"C_iv":[10, 8.2, 6.7, 4.5, 2.0, 0.9],)"
     R"("D_oral":"200 mg","t_oral":[0, 1, 2],"C_oral":[0, 0, 0]})",
     "SOLVED AUC_iv=46.55, AUC_oral=0.0, F=0.0"},
    {kBio,
     R"({"D_iv":"100 mg","t_iv":[0, 1, 2, 4, 8, 12],"C_iv":[10, 8.2, 6.7, 4.5, 2.0, 0.9],)"
     R"("D_oral":"200 mg","t_oral":[0, 0.5, 3],"C_oral":[0, 6.1, 1.8]})",
     "SOLVED AUC_iv=46.55, AUC_oral=11.4, F=0.122448979592"},
    {kBio,
     R"({"D_iv":"100 mg","t_iv":[0, 1, 2],"C_iv":[0, 0, 0],)"
     R"("D_oral":"200 mg","t_oral":[0, 1, 2, 4, 8, 12],"C_oral":[0, 6.1, 8.0, 7.2, 3.9, 1.8]})",
     "INVALID_INPUT the IV profile has no area"},
    // The doses before either profile; the IV profile before the oral one.
    {kBio,
     R"({"D_iv":"100 mg","t_iv":[0, 2, 1],"C_iv":[10, 8.2, 6.7],)"
     R"("D_oral":"0 mg","t_oral":[0, 1, 2],"C_oral":[0, 6.1, 8.0]})",
     "INVALID_INPUT the doses must be a positive number"},
    {kBio,
     R"({"D_iv":"100 mg","t_iv":[0, 1, 2],"C_iv":[10, -8.2, 6.7],)"
     R"("D_oral":"200 mg","t_oral":[0, 2, 1],"C_oral":[0, 6.1]})",
     "INVALID_INPUT IV profile: concentrations cannot be negative"},
    {kBio,
     R"({"D_iv":"100 mg","t_iv":[0, 1, 2],"C_iv":[10, 8.2],)"
     R"("D_oral":"200 mg","t_oral":[0, 1, 2],"C_oral":[0, 6.1, 8.0]})",
     "INVALID_INPUT IV profile: give at least two times and as many concentrations"},
    {kBio,
     R"({"D_iv":"100 mg","t_iv":[0, 1, 2],"C_iv":[10, 8.2, 6.7],)"
     R"("D_oral":"200 mg","t_oral":[0, 2, 1],"C_oral":[0, 6.1, 8.0]})",
     "INVALID_INPUT oral profile: the times must increase strictly"},
    {kBio,
     R"({"D_iv":"100 mg","t_iv":[0, 1, 2],"C_iv":[10, 8.2, 6.7],)"
     R"("D_oral":"200 mg","t_oral":[0, 1, 2],"C_oral":[0, 6.1, -8.0]})",
     "INVALID_INPUT oral profile: concentrations cannot be negative"},
};

TEST(pk_profile_auc_test, answers) {
  hvnc_test::expect_answers(kCases);
}

std::string auc(const ScriptValue& t, const ScriptValue& C, const ScriptValue& method) {
  return hvnc_test::result_text(hvnc::procedure_hvnc_pk_auc_trapezoid(t, C, method));
}

using hvnc_test::floats;

// The body repeats the checks that the coercion makes before it, in its own
// words: one sample, and a method that is not one of the two.
TEST(pk_profile_auc_test, body_checks) {
  EXPECT_EQ(auc(floats({0}), floats({1}), jx::new_str("linear")),
            "Value: give at least two times and as many concentrations");
  EXPECT_EQ(auc(floats({0, 1}), floats({1, 2}), jx::new_str("log")), "Value: method is linear or linear_up_log_down");
  EXPECT_EQ(auc(floats({0, 1}), floats({1, 2}), ScriptValue::none()), "Value: method is linear or linear_up_log_down");
  // The concentrations are checked before the method.
  EXPECT_EQ(auc(floats({0, 1}), floats({1, -2}), jx::new_str("log")), "Value: concentrations cannot be negative");
  EXPECT_EQ(auc(floats({0, 1}), floats({2, 1}), jx::new_str("linear_up_log_down")), "{'AUC': 1.44269504089}");
}

}  // namespace
