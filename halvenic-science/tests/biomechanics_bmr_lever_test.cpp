// Basal metabolic rate and the forearm lever: the worked examples, the
// choices of the regression and of sex, the range ends side by side, the
// refusals in check order, and the lever's snap of a right angle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "jx/budget.h"
#include "procedures/biomechanics/biomechanics.h"
#include "test_support.h"

namespace {

using hvnc_test::f;
using hvnc_test::s;

constexpr const char* kBmr = "hvnc_bmr";
constexpr const char* kBmrRange =
    "INVALID_INPUT the height must lie between 0.5 and 2.8 m and the mass between 10 and 400 kg";
constexpr const char* kAdults = "INVALID_INPUT the equations are stated for adults: age 18 to 120 years";

const hvnc_test::AnswerCase kBmrCases[] = {
    // The documented questions, then each choice of sex and equation.
    {R"j({"m":"70 kg","h":"175 cm","age":30,"sex":"male","equation":"mifflin_st_jeor"})j",
     "SOLVED BMR_kcal_day=1648.75, BMR_W=79.8422453704 W, BMR_MJ_day=6.89837"},
    {R"j({"m":"60 kg","h":"165 cm","age":45,"sex":"female","equation":"harris_benedict_revised"})j",
     "SOLVED BMR_kcal_day=1318.733, BMR_W=63.8608665741 W, BMR_MJ_day=5.517578872"},
    {R"j({"m":"70 kg","h":"175 cm","age":30,"sex":"female","equation":"mifflin_st_jeor"})j",
     "SOLVED BMR_kcal_day=1482.75, BMR_W=71.8035416667 W, BMR_MJ_day=6.203826"},
    {R"j({"m":"70 kg","h":"175 cm","age":30,"sex":"male","equation":"harris_benedict_revised"})j",
     "SOLVED BMR_kcal_day=1695.667, BMR_W=82.114244537 W, BMR_MJ_day=7.094670728"},
    // Choices are read without regard to case.
    {R"j({"m":"70 kg","h":"1.75 m","age":30,"sex":"Male","equation":"mifflin_st_jeor"})j",
     "SOLVED BMR_kcal_day=1648.75, BMR_W=79.8422453704 W, BMR_MJ_day=6.89837"},
    // Age: the ends, and just outside them.
    {R"j({"m":"70 kg","h":"175 cm","age":18,"sex":"male","equation":"mifflin_st_jeor"})j",
     "SOLVED BMR_kcal_day=1708.75, BMR_W=82.7478009259 W, BMR_MJ_day=7.14941"},
    {R"j({"m":"70 kg","h":"175 cm","age":17.9,"sex":"male","equation":"mifflin_st_jeor"})j", kAdults},
    {R"j({"m":"70 kg","h":"175 cm","age":120,"sex":"male","equation":"mifflin_st_jeor"})j",
     "SOLVED BMR_kcal_day=1198.75, BMR_W=58.0505787037 W, BMR_MJ_day=5.01557"},
    {R"j({"m":"70 kg","h":"175 cm","age":120.5,"sex":"male","equation":"mifflin_st_jeor"})j", kAdults},
    {R"j({"m":"70 kg","h":"175 cm","age":10,"sex":"male","equation":"mifflin_st_jeor"})j", kAdults},
    {R"j({"m":"70 kg","h":"175 cm","age":1e999,"sex":"male","equation":"mifflin_st_jeor"})j", kAdults},
    // The lower ends of height and mass with the highest age: a negative
    // rate, returned as computed.
    {R"j({"m":"10 kg","h":"0.5 m","age":120,"sex":"female","equation":"mifflin_st_jeor"})j",
     "SOLVED BMR_kcal_day=-348.5, BMR_W=-16.8764351852 W, BMR_MJ_day=-1.458124"},
    {R"j({"m":"400 kg","h":"2.8 m","age":30,"sex":"male","equation":"mifflin_st_jeor"})j",
     "SOLVED BMR_kcal_day=5605.0, BMR_W=271.427314815 W, BMR_MJ_day=23.45132"},
    {R"j({"m":"70 kg","h":"0.49 m","age":30,"sex":"male","equation":"mifflin_st_jeor"})j", kBmrRange},
    {R"j({"m":"401 kg","h":"1.75 m","age":30,"sex":"male","equation":"mifflin_st_jeor"})j", kBmrRange},
    {R"j({"m":"9.99 kg","h":"2.81 m","age":10,"sex":"male","equation":"mifflin_st_jeor"})j", kBmrRange},
    {R"j({"m":"0 kg","h":"1.75 m","age":10,"sex":"male","equation":"mifflin_st_jeor"})j",
     "INVALID_INPUT the mass and the height must be a positive number"},
    // A choice outside the list never reaches the body.
    {R"j({"m":"70 kg","h":"1.75 m","age":30,"sex":"other","equation":"mifflin_st_jeor"})j",
     "INVALID_INPUT sex: one of male, female; got 'other'."},
};

TEST(biomechanics_bmr_lever_test, bmr_answers) { hvnc_test::expect_answers(kBmr, kBmrCases); }

TEST(biomechanics_bmr_lever_test, bmr_body) {
  // The texts the choices' coercion would stop: sex is checked before the
  // equation, both by exact text.
  EXPECT_EQ(hvnc_test::body_text(kBmr, {f(70), f(1.75), f(30), s("Male"), s("katch")}),
            "Value: sex must be male or female (the equations' two forms)");
  EXPECT_EQ(hvnc_test::body_text(kBmr, {f(70), f(1.75), f(30), s("female"), s("katch")}),
            "Value: equation must be mifflin_st_jeor or harris_benedict_revised");
  // Age must be a number: a bool is none, and an int is one.
  EXPECT_EQ(hvnc_test::body_text(kBmr, {f(70), f(1.75), hvnc_test::b(true), s("male"), s("mifflin_st_jeor")}),
            "Value: the equations are stated for adults: age 18 to 120 years");
  EXPECT_EQ(hvnc_test::body_text(kBmr, {f(70), f(1.75), hvnc_test::i(30), s("male"), s("mifflin_st_jeor")}),
            "{'BMR_kcal_day': 1648.75, 'BMR_W': 79.8422453704, 'BMR_MJ_day': 6.89837}");
}

TEST(biomechanics_bmr_lever_test, bmr_module_constants) {
  EXPECT_EQ(hvnc_test::result_text(hvnc::module_bmr_equations()), "('mifflin_st_jeor', 'harris_benedict_revised')");
  EXPECT_EQ(hvnc_test::result_text(hvnc::module_w_per_kcal_day()), "0.04842592592592593");
}

constexpr const char* kLever = "hvnc_elbow_lever_muscle_force";
constexpr const char* kAngle = "INVALID_INPUT the muscle angle must lie between 0 and 180 degrees";
const hvnc_test::AnswerCase kLeverCases[] = {
    {R"j({"W":"50 N","d_load":"35 cm","W_arm":"15 N","d_arm":"15 cm","d_muscle":"4 cm","theta":"80 deg"})j",
     "SOLVED F_muscle=501.366889619 N, R_x=87.0614467248 N, R_y=-428.75 N, R=437.50000915 N"},
    // A right angle: cos comes out about 6.1e-17 and R_x is snapped to 0.
    {R"j({"W":"100 N","d_load":"0.3 m","W_arm":"20 N","d_arm":"0.14 m","d_muscle":"0.05 m","theta":"90 deg"})j",
     "SOLVED F_muscle=656.0 N, R_x=0.0 N, R_y=-536.0 N, R=536.0 N"},
    // The structured example's angle is 80 degrees to six digits.
    {R"j({"W":"50 N","d_load":"0.35 m","W_arm":"15 N","d_arm":"0.15 m","d_muscle":"0.04 m","theta":"1.39626 rad"})j",
     "SOLVED F_muscle=501.367190338 N, R_x=87.0631784825 N, R_y=-428.75 N, R=437.500353768 N"},
    // Past a right angle the reaction points towards the elbow.
    {R"j({"W":"50 N","d_load":"35 cm","W_arm":"15 N","d_arm":"15 cm","d_muscle":"4 cm","theta":"120 deg"})j",
     "SOLVED F_muscle=570.133390825 N, R_x=-285.066695412 N, R_y=-428.75 N, R=514.868510722 N"},
    {R"j({"W":"0 N","d_load":"35 cm","W_arm":"20 N","d_arm":"15 cm","d_muscle":"4 cm","theta":"80 deg"})j",
     "SOLVED F_muscle=76.1569958914 N, R_x=13.2245235531 N, R_y=-55.0 N, R=56.5675527419 N"},
    {R"j({"W":"0 N","d_load":"35 cm","W_arm":"0 N","d_arm":"15 cm","d_muscle":"4 cm","theta":"80 deg"})j",
     "INVALID_INPUT there is no load"},
    // Negative weight first, before the distance of 0 and the missing load.
    {R"j({"W":"-1 N","d_load":"0 cm","W_arm":"0 N","d_arm":"15 cm","d_muscle":"4 cm","theta":"80 deg"})j",
     "INVALID_INPUT the weights W and W_arm must be zero or positive"},
    {R"j({"W":"0 N","d_load":"35 cm","W_arm":"0 N","d_arm":"15 cm","d_muscle":"0 cm","theta":"190 deg"})j",
     "INVALID_INPUT the distances d_load, d_arm and d_muscle must be a positive number"},
    // Both ends of the angle excluded; the largest double below pi is inside.
    {R"j({"W":"50 N","d_load":"35 cm","W_arm":"15 N","d_arm":"15 cm","d_muscle":"4 cm","theta":"0 deg"})j", kAngle},
    {R"j({"W":"50 N","d_load":"35 cm","W_arm":"15 N","d_arm":"15 cm","d_muscle":"4 cm","theta":"3.141592653589793 rad"})j",
     kAngle},
    {R"j({"W":"50 N","d_load":"35 cm","W_arm":"15 N","d_arm":"15 cm","d_muscle":"4 cm","theta":"3.1415926535897927 rad"})j",
     "SOLVED F_muscle=8.7149697305e+17 N, R_x=-8.7149697305e+17 N, R_y=-428.75 N, R=8.7149697305e+17 N"},
    {R"j({"W":"50 N","d_load":"35 cm","W_arm":"15 N","d_arm":"15 cm","d_muscle":"4 cm","theta":"190 deg"})j", kAngle},
    {R"j({"W":"50 N","d_load":"35 cm","W_arm":"15 N","d_arm":"15 cm","d_muscle":"4 cm","theta":"-80 deg"})j", kAngle},
    // The lever arm d_muscle sin(theta) underflows to 0: a division by zero.
    {R"j({"W":"50 N","d_load":"35 cm","W_arm":"15 N","d_arm":"15 cm","d_muscle":"4 cm","theta":"5e-324 rad"})j",
     HVNC_OUT_OF_RANGE("muscle force (F_muscle)")},
};

TEST(biomechanics_bmr_lever_test, lever_answers) { hvnc_test::expect_answers(kLever, kLeverCases); }

TEST(biomechanics_bmr_lever_test, lever_snap_is_relative) {
  // At 90 degrees the unsnapped R_x is F cos(pi/2), about 4e-14 N here; the
  // snap takes it to 0 for any load, and leaves a real component alone.
  for (double W : {1e-6, 1.0, 1e6}) {
    SCOPED_TRACE(W);
    const std::string r =
        hvnc_test::body_text(kLever, {f(W), f(0.3), f(0), f(0.14), f(0.05), f(std::acos(-1.0) / 2)});
    EXPECT_NE(r.find("'R_x': 0.0,"), std::string::npos) << r;
  }
  const std::string r = hvnc_test::body_text(kLever, {f(100), f(0.3), f(20), f(0.14), f(0.05), f(1.5707)});
  EXPECT_EQ(r.find("'R_x': 0.0,"), std::string::npos) << r;
}

}  // namespace
