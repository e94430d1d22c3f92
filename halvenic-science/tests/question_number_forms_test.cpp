// Numbers written in forms the question reader does not take whole, over the
// model's own pack: no part of such a form is placed and no reading built on
// it is computed; the forms it does take place as they are written.
#include <gtest/gtest.h>

#include <string>

#include "hvnc/model.h"
#include "jx/ask.h"
#include "jx/capability_reading.h"  // LINKING_WORDS
#include "jx/json.h"
#include "jx/num.h"
#include "test_support.h"

namespace {

struct Case {
  const char* question;
  const char* outcome;
  const char* inputs;  // the "inputs" object as the reader writes it
  const char* form;    // the form the reader's doubt quotes, or nullptr
};

#define SENS "Sensitivity and specificity intervals: TP = 45, FN = 5, "
// What the reader places of SENS when TN (or FP) is written in a form it
// does not take: everything else, never a part of the form.
#define WITHOUT_TN R"({"TP":45.0,"FN":5.0,"FP":10.0,"level":0.95})"
#define WITHOUT_FP R"({"TP":45.0,"FN":5.0,"TN":90.0,"level":0.95})"
#define CUTOFF                                                                          \
  "Sensitivity and specificity at a cut-off: scores_pos = [0.9, 0.8, 0.7, 0.55, 0.4], " \
  "scores_neg = [0.6, 0.45, 0.4, 0.3, 0.2, 0.1], "
#define CUTOFF_SCORES \
  R"({"scores_pos":[0.9,0.8,0.7,0.55,0.4],"scores_neg":[0.6,0.45,0.4,0.3,0.2,0.1]})"
#define CUTOFF_FORM_INPUTS(t)                                                                     \
  R"({"scores_neg":"[0.6, 0.45, 0.4, 0.3, 0.2, 0.1]","scores_pos":"[0.9, 0.8, 0.7, 0.55, 0.4]",)" \
  R"("threshold":)" t "}"
#define SPIN_ECHO(m0) "Spin-echo signal: " m0 ", TR = 500 ms, TE = 15 ms, T1 = 900 ms, T2 = 100 ms"
#define WITHOUT_M0 R"({"TR":"500 ms","TE":"15 ms","T1":"900 ms","T2":"100 ms"})"
#define HH(gk) \
  "Hodgkin-Huxley potassium conductance: " gk ", V_hold = -65 mV, V_step = 0 mV, t = 2 ms"
#define WITHOUT_GK R"({"V_hold":"-65 mV","V_step":"0 mV","t":"2 ms"})"

const Case kCases[] = {
    // Forms once read as TN = 10, FP = 0, FP = 1, TN = 5.
    {SENS "TN = 10^400, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "10^400"},
    {SENS "TN = 90, FP = 0x1F, level = 95%", "NEEDS_INPUT", WITHOUT_FP, "0x1F"},
    {SENS "TN = 90, FP = 1_0, level = 95%", "NEEDS_INPUT", WITHOUT_FP, "1_0"},
    {SENS "TN = --5, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "--5"},
    // Their neighbours.
    {SENS "TN = 10^3, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "10^3"},
    {SENS "TN = 2^10, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "2^10"},
    {SENS "TN = 10 ^ 3, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "10 ^ 3"},
    {SENS "TN = 0b101, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "0b101"},
    {SENS "TN = 1_000, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "1_000"},
    {SENS "TN = +-5, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "+-5"},
    {SENS "TN = \u00B15, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "\u00B15"},
    {SENS "TN = 5e, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "5e"},
    {SENS "TN = 1e400, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "1e400"},
    {SENS "TN = 3x, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "3x"},
    {SENS "TN = 1.2.3, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "1.2.3"},
    // "12kg" is 12 with its unit, as "12 kg" is: a mass, never a count.
    {SENS "TN = 12kg, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, nullptr},
    {SENS "TN = 12 kg, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, nullptr},
    {"Body mass index: m = 12kg, h = 1.75 m", "SOLVED", R"({"h":"1.75 m","m":"12 kg"})", nullptr},
    {"Body mass index: m = 12 kg, h = 1.75 m", "SOLVED", R"({"h":"1.75 m","m":"12 kg"})", nullptr},
    {"What is the body mass index with m = 12kg and h = 1.75 m?", "SOLVED",
     R"({"m":"12 kg","h":"1.75 m"})", nullptr},
    {"What is the body mass index with m = 10^3 kg and h = 1.75 m?", "NEEDS_INPUT",
     R"({"h":"1.75 m"})", "10^3"},
    // A form in a documented question's words: no part of it goes to m.
    {"Body mass index: m = 2^6 kg, h = 1.75 m", "NEEDS_INPUT", R"({"h":"1.75 m"})", "2^6"},
    // A digit of another script against the number, or a number written
    // wholly in one: once read as TN = 9 (or left out while the reading solved).
    {SENS "TN = 9\uFF10, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "9\uFF10"},
    {SENS "TN = \uFF19\uFF10, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "\uFF19\uFF10"},
    {SENS "TN = 9\u0660, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "9\u0660"},
    {CUTOFF "threshold = 0.\uFF15", "NEEDS_INPUT", CUTOFF_SCORES, "0.\uFF15"},
    {SPIN_ECHO("M0 = 1.3\uFF13"), "NEEDS_INPUT", WITHOUT_M0, "1.3\uFF13"},
    // Superscripts and fractions against the number: once read as 10, 90, 0.5.
    {SENS "TN = 10\u2075, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "10\u2075"},
    {SENS "TN = 90\u00B2, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "90\u00B2"},
    {SENS "TN = 90\u00BD, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "90\u00BD"},
    {SENS "TN = 10\u207B\u00B3, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "10\u207B\u00B3"},
    {CUTOFF "threshold = 0.5\u00B2", "NEEDS_INPUT", CUTOFF_SCORES, "0.5\u00B2"},
    // Letters before a number with a point: once read as .75 m, .53 s, 0.5.
    {"Body mass index: m = 70 kg, h = x1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})", "x1.75"},
    {"Inversion recovery: T1 = 250 ms, TR = 2000 ms, TI = e3.53 s", "NEEDS_INPUT",
     R"({"T1":"250 ms","TR":"2000 ms"})", "e3.53"},
    {"Incidence rate ratio: events1 = 30, time1 = e2500.5, events2 = 15, time2 = 1200, level = 95%",
     "NEEDS_INPUT", R"({"events1":30.0,"events2":15.0,"time2":1200.0,"level":0.95})", "e2500.5"},
    // A unit with more written against it than reads as a unit: once read
    // as its first part (36 mS/cm^2, 70 kg, 1.75 m).
    {HH("gK_max = 36 mS/cm^2^2"), "NEEDS_INPUT", WITHOUT_GK, "36 mS/cm^2^2"},
    {HH("gK_max = 36 mS/cm^2^0"), "NEEDS_INPUT", WITHOUT_GK, "36 mS/cm^2^0"},
    {HH("gK_max = 36 mS/cm^2x"), "NEEDS_INPUT", WITHOUT_GK, "36 mS/cm^2x"},
    {"Body mass index: m = 70 kg^99999999999999999999, h = 1.75 m", "NEEDS_INPUT",
     R"({"h":"1.75 m"})", "70 kg^99999999999999999999"},
    {"Body mass index: m = 70 kg^1.0000000000000000001, h = 1.75 m", "NEEDS_INPUT",
     R"({"h":"1.75 m"})", "70 kg^1.0000000000000000001"},
    {"Body mass index: m = 70 kg^2^2, h = 1.75 m", "NEEDS_INPUT", R"({"h":"1.75 m"})", "70 kg^2^2"},
    {"Body mass index: m = 70 kg, h = 1.75 m^", "NEEDS_INPUT", R"({"m":"70 kg"})", "1.75 m^"},
    // A stray percent sign before the number: once read as 90 and 1.75 m.
    {SENS "TN = %90, FP = 10, level = 95%", "NEEDS_INPUT", WITHOUT_TN, "%90"},
    {"Body mass index: m = 70 kg, h = %1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})", "%1.75"},
    // What the reader takes, placed as written.
    {SENS "TN = 1e3, FP = 10, level = 95%", "SOLVED",
     R"({"FN":5,"FP":10,"TN":1000,"TP":45,"level":0.95})", nullptr},
    {"GHK current density: P = 2.5e-3 m/s, z = 1, C_in = 140 mmol/L, C_out = 4 mmol/L, "
     "V = -20 mV, T = 310 K",
     "SOLVED",
     R"({"C_in":"140 mmol/L","C_out":"4 mmol/L","P":"2.5e-3 m/s","T":"310 K","V":"-20 mV","z":1})",
     nullptr},
    {"GHK current density: P = 1e-8 m/s, z = 1, C_in = 140 mmol/L, C_out = 4 mmol/L, "
     "V = -5 mV, T = 310 K",
     "SOLVED",
     R"({"C_in":"140 mmol/L","C_out":"4 mmol/L","P":"1e-8 m/s","T":"310 K","V":"-5 mV","z":1})",
     nullptr},
    {HH("gK_max = 36 mS/cm^2"), "SOLVED",
     R"({"V_hold":"-65 mV","V_step":"0 mV","gK_max":"36 mS/cm^2","t":"2 ms"})", nullptr},
    {SPIN_ECHO("M0 = 1.3"), "SOLVED",
     R"({"M0":1.3,"T1":"900 ms","T2":"100 ms","TE":"15 ms","TR":"500 ms"})", nullptr},
    // "m^1" is a unit written whole.
    {"Body mass index: m = 70 kg, h = 1.75 m^1", "SOLVED", R"({"m":"70 kg","h":"1.75 m^1"})",
     nullptr},
    // -5 is placed as written; the capability refuses a negative count.
    {SENS "TN = -5, FP = 10, level = 95%", "INVALID_INPUT",
     R"({"FN":5,"FP":10,"TN":-5,"TP":45,"level":0.95})", nullptr},
};

// The reading of the question, after checking its outcome and the inputs it
// placed (the "inputs" object as the reader writes it); its message.
std::string read_and_check(const char* question, const char* outcome, const char* inputs,
                           bool* answered = nullptr) {
  const jx::json::Value r = jx::ask::read_question(hvnc::get_model(), question);
  const jx::json::Value* o = r.find("outcome");
  const jx::json::Value* in = r.find("inputs");
  const jx::json::Value* message = r.find("message");
  if (!o || !in || !message) {
    ADD_FAILURE() << jx::json::write(r);
    return "";
  }
  EXPECT_EQ(o->text(), outcome) << message->text();
  EXPECT_EQ(jx::json::write(*in), inputs);
  if (answered) *answered = r.find("answer") != nullptr;
  return message->text();
}

TEST(question_number_forms_test, forms_are_read_whole_or_not_at_all) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.question);
    bool answered = false;
    const std::string message = read_and_check(c.question, c.outcome, c.inputs, &answered);
    const std::string doubt = "'" + std::string(c.form ? c.form : "") + "' is not a number";
    if (c.form) {
      // The window shows the form with the doubt and computes nothing.
      EXPECT_NE(message.find(doubt), std::string::npos) << message;
      EXPECT_NE(message.find("1 stated value(s) could not be placed"), std::string::npos)
          << message;
      EXPECT_FALSE(answered);
    } else {
      EXPECT_EQ(message.find("is not a number this reader takes"), std::string::npos) << message;
    }
  }
}

// Signs written apart or as other dashes, sizes written in words, bounds and
// whole numbers as written: each is read as the number it writes or not
// placed at all, with a doubt that says why. Never the bare number.
struct WrittenCase {
  const char* question;
  const char* outcome;
  const char* inputs;  // the "inputs" object as the reader writes it
  const char* doubt;   // a doubt the message must hold, or nullptr
};

#define HH_GATING "Hodgkin-Huxley gating steady state: V = "
#define SENS_TP "Sensitivity and specificity intervals: TP = "
#define SENS_REST ", FN = 5, TN = 90, FP = 10, level = 95%"
#define WITHOUT_TP R"({"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})"
#define NTH_DOSE(n)                                                                         \
  "Concentration after the nth dose: D = 500 mg, V = 40 L, k = 0.1 h^-1, tau = 8 h, n = " n \
  ", t = 2 h"

const WrittenCase kWrittenCases[] = {
    // A sign after "=" is the number's sign, however it is written: once
    // read as threshold = 0.5 (sensitivity 0.8 instead of 1.0) and V = 65 mV.
    {CUTOFF "threshold = - 0.5", "SOLVED", CUTOFF_FORM_INPUTS("-0.5"), nullptr},
    {CUTOFF "threshold = \u20120.5", "SOLVED", CUTOFF_FORM_INPUTS("-0.5"), nullptr},
    {CUTOFF "threshold = \u20100.5", "SOLVED", CUTOFF_FORM_INPUTS("-0.5"), nullptr},
    {CUTOFF "threshold = \u20110.5", "SOLVED", CUTOFF_FORM_INPUTS("-0.5"), nullptr},
    {CUTOFF "threshold = \uFE630.5", "SOLVED", CUTOFF_FORM_INPUTS("-0.5"), nullptr},
    {CUTOFF "threshold = \uFF0D0.5", "SOLVED", CUTOFF_FORM_INPUTS("-0.5"), nullptr},
    {CUTOFF "threshold = \u2013 0.5", "SOLVED", CUTOFF_FORM_INPUTS("-0.5"), nullptr},
    {CUTOFF "threshold = minus 0.5", "SOLVED", CUTOFF_FORM_INPUTS("-0.5"), nullptr},
    {CUTOFF "threshold = negative 0.5", "SOLVED", CUTOFF_FORM_INPUTS("-0.5"), nullptr},
    // An invisible character against the number: the number shown is not
    // the number written (once read as -0.5).
    {CUTOFF "threshold = -\u200B0.5", "NEEDS_INPUT", CUTOFF_SCORES,
     "'-0.5' is written with an invisible character (U+200B) in or against it"},
    {CUTOFF "threshold = \"-0.5\"", "SOLVED",
     R"({"scores_pos":[0.9,0.8,0.7,0.55,0.4],"scores_neg":[0.6,0.45,0.4,0.3,0.2,0.1],"threshold":-0.5})",
     nullptr},
    {HH_GATING "- 65 mV", "SOLVED", R"({"V":"-65 mV"})", nullptr},
    {HH_GATING "\u201265 mV", "SOLVED", R"({"V":"-65 mV"})", nullptr},
    // Elsewhere a sign not read with the number leaves it unplaced.
    {CUTOFF "threshold = -(0.5)", "NEEDS_INPUT", CUTOFF_SCORES,
     "'-(0.5)' is not a number with a sign this reader takes"},
    {CUTOFF "threshold = - -0.5", "NEEDS_INPUT", CUTOFF_SCORES,
     "'- -0.5' is not a number with a sign this reader takes"},
    {CUTOFF "and a threshold of - 0.5", "NEEDS_INPUT", CUTOFF_SCORES,
     "'- 0.5' is not a number with a sign this reader takes"},
    {"Hodgkin-Huxley gating steady state at V of minus 65 mV", "NEEDS_INPUT", "{}",
     "'minus 65' is not a number with a sign this reader takes"},
    // A range is two numbers for one input: neither is placed (its first
    // number once was).
    {CUTOFF "threshold = 0.5 - 0.6", "NEEDS_INPUT", CUTOFF_SCORES,
     "2 stated value(s) could not be placed; threshold is written as an expression this reader "
     "does not read"},
    // Multiplier words multiply exactly: once read as TP = 45 and N = 16.
    {SENS_TP "45 thousand" SENS_REST, "SOLVED",
     R"({"FN":5,"FP":10,"TN":90,"TP":45000,"level":0.95})", nullptr},
    {SENS_TP "1.6 thousand" SENS_REST, "SOLVED",
     R"({"FN":5,"FP":10,"TN":90,"TP":1600,"level":0.95})", nullptr},
    {SENS_TP "2 million" SENS_REST, "SOLVED",
     R"({"FN":5,"FP":10,"TN":90,"TP":2000000,"level":0.95})", nullptr},
    {SENS_TP "45 hundred" SENS_REST, "SOLVED", R"({"FN":5,"FP":10,"TN":90,"TP":4500,"level":0.95})",
     nullptr},
    // A mantissa and its power of ten are one number: once pre-filled as
    // TP = 45 and 4.5 (then left unplaced).
    {SENS_TP "45 x 10^3" SENS_REST, "SOLVED", R"({"FN":5,"FP":10,"TN":90,"TP":45000,"level":0.95})",
     nullptr},
    {SENS_TP "4.5 \u00D7 10^4" SENS_REST, "SOLVED",
     R"({"FN":5,"FP":10,"TN":90,"TP":45000,"level":0.95})", nullptr},
    {SENS_TP "0.045 \u00D7 10\u00B3" SENS_REST, "SOLVED",
     R"({"FN":5,"FP":10,"TN":90,"TP":45,"level":0.95})", nullptr},
    {SENS_TP "4.5\u00B710^1" SENS_REST, "SOLVED",
     R"({"FN":5,"FP":10,"TN":90,"TP":45,"level":0.95})", nullptr},
    {SENS_TP "4500 x 10\u207B\u00B2" SENS_REST, "SOLVED",
     R"({"FN":5,"FP":10,"TN":90,"TP":45,"level":0.95})", nullptr},
    // Its power written in a form the reader does not take stays unplaced.
    {SENS_TP "4.5 x 10^1.5" SENS_REST, "NEEDS_INPUT", WITHOUT_TP,
     "'4.5 x 10^1.5' is not a number this reader takes"},
    {SENS_TP "4.5 x 10^1^2" SENS_REST, "NEEDS_INPUT", WITHOUT_TP,
     "'4.5 x 10^1^2' is not a number this reader takes"},
    // A bound is not a value: once read as TP = 45.
    {SENS_TP "<45" SENS_REST, "NEEDS_INPUT", WITHOUT_TP, "'<45' is a bound, not a stated value"},
    {SENS_TP "< 45" SENS_REST, "NEEDS_INPUT", WITHOUT_TP, "'< 45' is a bound, not a stated value"},
    {SENS_TP ">45" SENS_REST, "NEEDS_INPUT", WITHOUT_TP, "'>45' is a bound, not a stated value"},
    {"Sensitivity and specificity intervals: TP \u2264 45" SENS_REST, "NEEDS_INPUT", WITHOUT_TP,
     "'<= 45' is a bound, not a stated value"},
    {SENS_TP "\u226545" SENS_REST, "NEEDS_INPUT", WITHOUT_TP,
     "'>=45' is a bound, not a stated value"},
    {SENS_TP "45+" SENS_REST, "NEEDS_INPUT", WITHOUT_TP, "'45+' is a bound, not a stated value"},
    // Whole numbers are whole as written: once read as n = 3 and TP = 45.
    {NTH_DOSE("2.99999999999999999999"), "INVALID_INPUT",
     R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1","n":"2.99999999999999999999","t":"2 h","tau":"8 h"})",
     "n: expected a whole number written exactly, got '2.99999999999999999999'."},
    {SENS_TP "45.0000000000000000001" SENS_REST, "INVALID_INPUT",
     R"({"FN":5,"FP":10,"TN":90,"TP":"45.0000000000000000001","level":0.95})",
     "TP: expected a whole number written exactly, got '45.0000000000000000001'."},
    {NTH_DOSE("3.0"), "SOLVED",
     R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1","n":3,"t":"2 h","tau":"8 h"})", nullptr},
    {NTH_DOSE("3e0"), "SOLVED",
     R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1","n":3,"t":"2 h","tau":"8 h"})", nullptr},
};

TEST(question_number_forms_test, signs_sizes_bounds_and_whole_numbers_as_written) {
  for (const WrittenCase& c : kWrittenCases) {
    SCOPED_TRACE(c.question);
    const std::string message = read_and_check(c.question, c.outcome, c.inputs);
    if (c.doubt) {
      EXPECT_NE(message.find(c.doubt), std::string::npos) << message;
    }
  }
}

// A value's place after "name =" is read whole: one number with its sign,
// exponent, multiplier word or percent mark, then at most its unit. Anything
// else leaves the name without a value, with a doubt that names it, and
// none of the place's numbers goes to another input. Each family beside its
// plain form, which reads as it always has.
#define IRR(t1, e2, t2, level)                                                        \
  "Incidence rate ratio: events1 = 30, time1 = " t1 ", events2 = " e2 ", time2 = " t2 \
  ", level = " level
#define IRR_READ(t1, t2) \
  R"({"events1":30.0,"time1":)" t1 R"(,"events2":15.0,"time2":)" t2 R"(,"level":0.95})"
#define IRR_PLAIN R"({"events1":30,"events2":15,"level":0.95,"time1":10000.0,"time2":1200.0})"
#define IRR_WITHOUT(sym, a, b) R"({"events1":30.0,)" a R"("events2":15.0,)" b R"("level":0.95})"
#define NO_TIME1 IRR_WITHOUT("time1", "", R"("time2":1200.0,)")
#define NO_TIME2 IRR_WITHOUT("time2", R"("time1":10000.0,)", "")
#define TIME1_DOUBT "time1 is written as an expression this reader does not read"
#define TIME2_DOUBT "time2 is written as an expression this reader does not read"
#define SEIR(r0) "SEIR growth rate: R0 = " r0 ", sigma = 0.2 1/day, gamma = 0.1 1/day"
#define SEIR_WITHOUT_R0 R"({"sigma":"0.2 1/day","gamma":"0.1 1/day"})"
#define SPIN_ECHO_TR(tr) \
  "Spin-echo signal: M0 = 1.3, TR " tr ", TE = 15 ms, T1 = 900 ms, T2 = 100 ms"
#define WITHOUT_TR R"({"M0":1.3,"TE":"15 ms","T1":"900 ms","T2":"100 ms"})"
#define BOLUS(t)                                                                               \
  "What is the concentration " t " after an IV bolus of D = 500 mg with V = 40 L and k = 0.1 " \
                                 "h^-1?"
#define BOLUS_WITHOUT_T R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1"})"

const WrittenCase kPlaceCases[] = {
    // Digit groups: once time1 = 10 (IRR 240 instead of 0.24).
    {IRR("10000", "15", "1200", "95%"), "SOLVED", IRR_PLAIN, nullptr},
    {IRR("10 000", "15", "1200", "95%"), "SOLVED", IRR_READ("10000.0", "1200.0"), nullptr},
    {IRR("10\u00A0000", "15", "1200", "95%"), "SOLVED", IRR_READ("10000.0", "1200.0"), nullptr},
    {IRR("10\u2009000", "15", "1200", "95%"), "SOLVED", IRR_READ("10000.0", "1200.0"), nullptr},
    {IRR("10\u202F000", "15", "1200", "95%"), "SOLVED", IRR_READ("10000.0", "1200.0"), nullptr},
    {IRR("10'000", "15", "1200", "95%"), "SOLVED", IRR_READ("10000.0", "1200.0"), nullptr},
    {IRR("10\u2019000", "15", "1200", "95%"), "SOLVED", IRR_READ("10000.0", "1200.0"), nullptr},
    {IRR("1 000 000", "15", "1200", "95%"), "SOLVED", IRR_READ("1000000.0", "1200.0"), nullptr},
    // A comma may be a decimal comma; groups that are not of three are no
    // number.
    {IRR("10,000", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1, TIME1_DOUBT},
    {IRR("10 00", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1, TIME1_DOUBT},
    {IRR("1000 000", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1, TIME1_DOUBT},
    // Bounds, negations, corrections, words and functions in the place: once
    // the bare number, SOLVED.
    {IRR("less than 1001", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1, TIME1_DOUBT},
    {IRR("more than 1001", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1, TIME1_DOUBT},
    {IRR("exceeding 1001", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1, TIME1_DOUBT},
    {IRR("over 1001", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1, TIME1_DOUBT},
    {IRR("up to 1001", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1, TIME1_DOUBT},
    {IRR("under 1001", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1, TIME1_DOUBT},
    {IRR("1001 or more", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1, TIME1_DOUBT},
    {IRR("1001 is wrong", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1, TIME1_DOUBT},
    {IRR("1 dozen", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1, TIME1_DOUBT},
    {IRR("10000", "sqrt(225)", "1200", "95%"), "NEEDS_INPUT",
     R"({"events1":30.0,"time1":10000.0,"time2":1200.0,"level":0.95})",
     "events2 is written as an expression this reader does not read"},
    // Runs: once their first number.
    {IRR("10000", "15", "2400/2", "95%"), "NEEDS_INPUT", NO_TIME2, TIME2_DOUBT},
    {IRR("10000", "15", "2026-12-15", "95%"), "NEEDS_INPUT", NO_TIME2, TIME2_DOUBT},
    {IRR("10000", "15", "12:30", "95%"), "NEEDS_INPUT", NO_TIME2, TIME2_DOUBT},
    {IRR("10000", "15", "12/15/2026", "95%"), "NEEDS_INPUT", NO_TIME2, TIME2_DOUBT},
    {IRR("10000", "15", "1.2 e3", "95%"), "NEEDS_INPUT", NO_TIME2, TIME2_DOUBT},
    {IRR("10000", "15", "1200 1/2", "95%"), "NEEDS_INPUT", NO_TIME2, TIME2_DOUBT},
    // A mantissa with its point and exponent written apart: once 12.
    {IRR("10000", "15", "12.e2", "95%"), "SOLVED", IRR_PLAIN, nullptr},
    {IRR("10000", "15", "1200", "95%"), "SOLVED", IRR_PLAIN, nullptr},
    // Approximations: a hedge holds the value.
    {IRR("about 10000", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1,
     "time1 is written as an approximate value"},
    {IRR("~10000", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1,
     "time1 is written as an approximate value"},
    {IRR("roughly 10000", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1,
     "time1 is written as an approximate value"},
    // Percent words are the percent sign; "‰" divides by 1000: once the bare
    // number (level = 95, M0 = 800).
    {IRR("10000", "15", "1200", "95 percent"), "SOLVED", IRR_READ("10000.0", "1200.0"), nullptr},
    {IRR("10000", "15", "1200", "95 per cent"), "SOLVED", IRR_READ("10000.0", "1200.0"), nullptr},
    {IRR("10000", "15", "1200", "95 pct"), "SOLVED", IRR_READ("10000.0", "1200.0"), nullptr},
    {IRR("10000", "15", "1200", "95 %"), "SOLVED", IRR_PLAIN, nullptr},
    {IRR("10000", "15", "1200", "950\u2030"), "SOLVED", IRR_READ("10000.0", "1200.0"), nullptr},
    // A mark written against the percent sign is no end of the place: once
    // level = 95.
    {IRR("10000", "15", "1200", "95,%"), "NEEDS_INPUT",
     R"({"events1":30.0,"time1":10000.0,"events2":15.0,"time2":1200.0})",
     "level is written as an expression this reader does not read"},
    {IRR("10000", "15", "1200", "95!%"), "NEEDS_INPUT",
     R"({"events1":30.0,"time1":10000.0,"events2":15.0,"time2":1200.0})",
     "level is written as an expression this reader does not read"},
    {IRR("]10000", "15", "1200", "95%"), "NEEDS_INPUT", NO_TIME1, TIME1_DOUBT},
    {CUTOFF "threshold = 50 per cent", "SOLVED",
     R"({"scores_pos":[0.9,0.8,0.7,0.55,0.4],"scores_neg":[0.6,0.45,0.4,0.3,0.2,0.1],"threshold":0.5})",
     nullptr},
    {SPIN_ECHO("M0 = 0.8"), "SOLVED",
     R"({"M0":0.8,"T1":"900 ms","T2":"100 ms","TE":"15 ms","TR":"500 ms"})", nullptr},
    {SPIN_ECHO("M0 = 800\u2030"), "SOLVED",
     R"({"M0":0.8,"TR":"500 ms","TE":"15 ms","T1":"900 ms","T2":"100 ms"})", nullptr},
    // A place that holds no number this reader takes: its neighbours'
    // numbers stay theirs (once R0 = 0.1, gamma's number).
    {SEIR("2.5"), "SOLVED", R"({"R0":2.5,"gamma":"0.1 1/day","sigma":"0.2 1/day"})", nullptr},
    {SEIR("unknown"), "NEEDS_INPUT", SEIR_WITHOUT_R0,
     "R0 is written as an expression this reader does not read"},
    {SEIR("zero"), "NEEDS_INPUT", SEIR_WITHOUT_R0,
     "R0 is written as an expression this reader does not read"},
    {SEIR("n/a"), "NEEDS_INPUT", SEIR_WITHOUT_R0,
     "R0 is written as an expression this reader does not read"},
    {SEIR("null"), "NEEDS_INPUT", SEIR_WITHOUT_R0,
     "R0 is written as an expression this reader does not read"},
    {SEIR("2 1/2"), "NEEDS_INPUT", SEIR_WITHOUT_R0,
     "R0 is written as an expression this reader does not read"},
    // A pairing mark that states no value, or states it only about.
    {SPIN_ECHO_TR("\u2260 500 ms"), "NEEDS_INPUT", WITHOUT_TR,
     "TR is written as an expression this reader does not read"},
    {SPIN_ECHO_TR("~= 500 ms"), "NEEDS_INPUT", WITHOUT_TR,
     "TR is written as an expression this reader does not read"},
    {SPIN_ECHO_TR("-= 500 ms"), "NEEDS_INPUT", WITHOUT_TR,
     "TR is written as an expression this reader does not read"},
    // "≈" in the place of the mark hedges the value: no value, as "about
    // 500 ms" without a name.
    {SPIN_ECHO_TR("\u2248 500 ms"), "NEEDS_INPUT", WITHOUT_TR,
     "'TR \u2248 500 ms' is an approximate value, not a stated one"},
    {SPIN_ECHO_TR("= 500 ms"), "SOLVED",
     R"({"M0":1.3,"T1":"900 ms","T2":"100 ms","TE":"15 ms","TR":"500 ms"})", nullptr},
    // Another capability's symbol with such a place is named too.
    {SPIN_ECHO_TR("= 500 ms") ", tau = exceeding 8 h", "NEEDS_INPUT",
     R"({"M0":1.3,"TR":"500 ms","TE":"15 ms","T1":"900 ms","T2":"100 ms"})",
     "tau is written as an expression this reader does not read"},
    // Left as they were: a name given twice takes the later value, "=-" is
    // the number's sign.
    {SENS_TP "45, FN = 5, TN = 90, FP = 10, TP = 46, level = 95%", "NEEDS_INPUT",
     R"({"TP":46.0,"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})", "TP is given twice"},
    {"Sensitivity and specificity intervals: TP =- 45" SENS_REST, "INVALID_INPUT",
     R"({"FN":5,"FP":10,"TN":90,"TP":-45,"level":0.95})", nullptr},
    // Outside a pairing a bound, a negation or an approximation next to a
    // number, or a run, leaves it unplaced with a doubt that quotes it.
    {BOLUS("6 h"), "SOLVED", R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1","t":"6 h"})", nullptr},
    {BOLUS("less than 6 h"), "NEEDS_INPUT", BOLUS_WITHOUT_T,
     "'less than 6 h' is a bound, not a stated value"},
    {BOLUS("at least 6 h"), "NEEDS_INPUT", BOLUS_WITHOUT_T,
     "'at least 6 h' is a bound, not a stated value"},
    {BOLUS("no more than 6 h"), "NEEDS_INPUT", BOLUS_WITHOUT_T,
     "'no more than 6 h' is a bound, not a stated value"},
    {BOLUS("6 h or more"), "NEEDS_INPUT", BOLUS_WITHOUT_T,
     "'6 h or more' is a bound, not a stated value"},
    {BOLUS("not 6 h"), "NEEDS_INPUT", BOLUS_WITHOUT_T, "'not 6 h' is not a stated value"},
    {BOLUS("about 6 h"), "NEEDS_INPUT", BOLUS_WITHOUT_T,
     "'about 6 h' is an approximate value, not a stated one"},
    {BOLUS("6 h at most"), "NEEDS_INPUT", BOLUS_WITHOUT_T,
     "'6 h at most' is a bound, not a stated value"},
    {BOLUS("5 h 30 min"), "NEEDS_INPUT", BOLUS_WITHOUT_T,
     "'5 h 30 min' is not one number this reader takes"},
    // A phrase after the value ends its place; the phrase's own number is
    // read as any free number is. The asked phrase ("the concentration") is
    // a clause of its own, and 6 h is of the one time input's kind.
    {"What is the concentration 6 h after an IV bolus of D = 500 mg with a volume of "
     "distribution of 40 L and k = 0.1 h^-1?",
     "SOLVED", R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1","t":"6 h"})", nullptr},
    {"What is the concentration 6 h after an IV bolus of D = 500 mg or more with a volume of "
     "distribution of 40 L and k = 0.1 h^-1?",
     "NEEDS_INPUT", R"({"V":"40 L","k":"0.1 h^-1","t":"6 h"})",
     "D is written as an expression this reader does not read"},
};

TEST(question_number_forms_test, a_place_holds_one_number_and_its_unit_or_nothing_is_placed) {
  for (const WrittenCase& c : kPlaceCases) {
    SCOPED_TRACE(c.question);
    const std::string message = read_and_check(c.question, c.outcome, c.inputs);
    if (c.doubt) {
      EXPECT_NE(message.find(c.doubt), std::string::npos) << message;
    }
  }
}

// Outside a pairing, a number is placed only where its clause is read
// whole: every other token of the clause is its unit or percent mark, a
// word of an input's meaning, a linking word or "=". A word no table holds,
// a second number, a mark or an invisible character against the number
// leave every number of the clause without value, and an input another
// clause gave a value that such a number could be is left empty too. Each
// family beside its plain form.
const WrittenCase kFreeCases[] = {
    // Bounds in words no table lists; the plain form first.
    {"Body mass index: m = 70 kg, a height of 1.75 m", "SOLVED", R"({"m":"70 kg","h":"1.75 m"})",
     nullptr},
    {"Body mass index: m = 70 kg, a height in excess of 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "'a height in excess of 1.75 m' is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height of as much as 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "'a height of as much as 1.75 m' is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height of just under 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height at or below 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height of a minimum of 1.75 m", "NEEDS_INPUT",
     R"({"m":"70 kg"})", "is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height smaller than 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height of 1.75 m max", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "'a height of 1.75 m max' is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height over 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "'a height over 1.75 m' is not read as a stated value"},
    {"Body mass index: h = 1.75 m, m = 70 kg and over", "NEEDS_INPUT", R"({"h":"1.75 m"})",
     "m is written as an expression this reader does not read"},
    {"Body mass index: m = 70 kg and up, h = 1.75 m", "NEEDS_INPUT", R"({"h":"1.75 m"})",
     "m is written as an expression this reader does not read"},
    {"Body mass index: m = 70 kg and h = 1.75 m", "SOLVED", R"({"m":"70 kg","h":"1.75 m"})",
     nullptr},
    // Hedges.
    {"Body mass index: m = 70 kg, a height of some 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height of 1.75 m or so", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height close to 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "is not read as a stated value"},
    {"Body mass index: m = 70 kg, an estimated height of 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height in the region of 1.75 m", "NEEDS_INPUT",
     R"({"m":"70 kg"})", "is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height of more or less 1.75 m", "NEEDS_INPUT",
     R"({"m":"70 kg"})", "is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height of 1.75 m approx.", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "is not read as a stated value"},
    {"Basal metabolic rate: m = 70 kg, h = 175 cm, an age of 45, sex = male, equation = "
     "mifflin_st_jeor",
     "NEEDS_INPUT",
     R"({"m":"70 kg","h":"175 cm","age":45.0,"sex":"male","equation":"mifflin_st_jeor"})", nullptr},
    {"Basal metabolic rate: m = 70 kg, h = 175 cm, an age of 45-ish, sex = male, equation = "
     "mifflin_st_jeor",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"175 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'45-ish' is not a number this reader takes"},
    {"Basal metabolic rate: m = 70 kg, h = 175 cm, an age of 20-odd, sex = male, equation = "
     "mifflin_st_jeor",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"175 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'20-odd' is not a number this reader takes"},
    {"Body mass index: m = 70 kg?, h = 1.75 m", "NEEDS_INPUT", R"({"h":"1.75 m"})",
     "m is written as an expression this reader does not read"},
    // Corrections: neither number stays.
    {"Sensitivity and specificity intervals: a true positives of 45, FN = 5, TN = 90, FP = 10, "
     "level = 95%",
     "SOLVED", R"({"TP":45,"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})", nullptr},
    {"Sensitivity and specificity intervals: a true positives of previously 90, FN = 5, TN = 90, "
     "FP = 10, level = 95%",
     "NEEDS_INPUT", R"({"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})",
     "'a true positives of previously 90' is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height of 1.80 m, corrected to 1.75 m", "NEEDS_INPUT",
     R"({"m":"70 kg"})", "'corrected to 1.75 m' may be another value of h"},
    {"Body mass index: m = 70 kg, h = 1.80 m, corrected to 1.75 m", "NEEDS_INPUT",
     R"({"m":"70 kg"})", "'corrected to 1.75 m' may be another value of h"},
    {"Body mass index: m = 70 kg, a height that was 1.80 m, now 1.75 m", "NEEDS_INPUT",
     R"({"m":"70 kg"})", "'now 1.75 m' is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height of 1.80 m -> 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height of 1.80 m (typo, should be 1.75 m)", "NEEDS_INPUT",
     R"({"m":"70 kg"})", "may be another value of h"},
    // Ranges, alternatives and spreads: no number of them stays.
    {"Body mass index: m = 70 kg, a height between 1.70 m and 1.80 m", "NEEDS_INPUT",
     R"({"m":"70 kg"})", "'a height between 1.70 m' is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height of 1.70 m to 1.80 m", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "is not read as a stated value"},
    {"Body mass index: m = 70 kg, a height of 1.70 m or 1.80 m", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "is not read as a stated value"},
    {"Basal metabolic rate: m = 70 kg, h = 175 cm, age = 30...60, sex = male, equation = "
     "mifflin_st_jeor",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"175 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "age is written as an expression this reader does not read"},
    {"Basal metabolic rate: m = 70 kg, h = 175 cm, an age of 65 \u00B1 20, sex = male, equation = "
     "mifflin_st_jeor",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"175 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'an age of 65 \u00B1 20' is not read as a stated value"},
    {"Basal metabolic rate: m = 70 kg, h = 175 cm, age = 65, an age of 65 \u00B1 20, sex = male, "
     "equation = mifflin_st_jeor",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"175 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'an age of 65 \u00B1 20' may be another value of age"},
    {"Basal metabolic rate: m = 70 kg, h = 175 cm, an age of 45 (SD 5), sex = male, equation = "
     "mifflin_st_jeor",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"175 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'SD 5' may be another value of age"},
    {"Basal metabolic rate: a 45 (SD 5) year old male, m = 70 kg, h = 175 cm, equation = "
     "mifflin_st_jeor",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"175 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'SD 5' is not read as a stated value"},
    // A sign written against the word before it is no sign: the number is part of a name.
    {"Hodgkin-Huxley potassium conductance: gK_max = 36 mS/cm^2, a holding potential of -65 mV, "
     "V_step = 0 mV, t = 2 ms",
     "SOLVED", R"({"gK_max":"36 mS/cm^2","V_hold":"-65 mV","V_step":"0 mV","t":"2 ms"})", nullptr},
    {"Hodgkin-Huxley potassium conductance: gK_max = 36 mS/cm^2, a holding potential of-65 mV, "
     "V_step = 0 mV, t = 2 ms",
     "NEEDS_INPUT", R"({"gK_max":"36 mS/cm^2","V_step":"0 mV","t":"2 ms"})",
     "'of-65' is not a number this reader takes"},
    {"Hodgkin-Huxley potassium conductance: gK_max = 36 mS/cm^2, a holding potential at-65 mV, "
     "V_step = 0 mV, t = 2 ms",
     "NEEDS_INPUT", R"({"gK_max":"36 mS/cm^2","V_step":"0 mV","t":"2 ms"})",
     "'at-65' is not a number this reader takes"},
    {"Hodgkin-Huxley potassium conductance: gK_max = 36 mS/cm^2, a holding potential of\u201365 "
     "mV, V_step = 0 mV, t = 2 ms",
     "NEEDS_INPUT", R"({"gK_max":"36 mS/cm^2","V_step":"0 mV","t":"2 ms"})",
     "'of-65' is not a number this reader takes"},
    {"Hodgkin-Huxley potassium conductance: gK_max = 36 mS/cm^2, a holding potential of\u221265 "
     "mV, V_step = 0 mV, t = 2 ms",
     "NEEDS_INPUT", R"({"gK_max":"36 mS/cm^2","V_step":"0 mV","t":"2 ms"})",
     "'of-65' is not a number this reader takes"},
    // Digits inside names are no values.
    {"Larmor frequency for COVID-19 scanners: B = 1.5 T", "NEEDS_INPUT", R"({"B":"1.5 T"})",
     "'COVID-19' is not a number this reader takes"},
    // A calendar year is no value at all.
    {"SNR averaging in 2019: SNR1 = 10, N = 16", "NEEDS_INPUT", R"({"SNR1":10.0,"N":16.0})",
     "the question mentions 'snr' of the optional input SNR_target"},
    {"SNR averaging: SNR1 = 10, N = 16, 5-FU", "NEEDS_INPUT", R"({"SNR1":10.0,"N":16.0})",
     "'5-FU' is not a number this reader takes"},
    {"Basal metabolic rate: m = 70 kg, h = 175 cm, age 2 = 30, sex = male, equation = "
     "mifflin_st_jeor",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"175 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'age 2 = 30' is not read as a stated value"},
    {"Basal metabolic rate: m = 70 kg, h = 175 cm, age (95% CI) = 30, sex = male, equation = "
     "mifflin_st_jeor",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"175 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'95% CI' is not read as a stated value"},
    {"Incidence rate ratio: 30 events in group 1, time1 = 1000, events2 = 15, time2 = 1200, level "
     "= 95%",
     "SOLVED", R"({"events1":30,"time1":1000.0,"events2":15.0,"time2":1200.0,"level":0.95})",
     nullptr},
    // Letters and marks against a number.
    {"Sensitivity and specificity at a cut-off: scores_pos = [0.9, 0.8, 0.7, 0.55, 0.4], "
     "scores_neg = [0.6, 0.45, 0.4, 0.3, 0.2, 0.1], a threshold of 0.5",
     "SOLVED",
     R"({"scores_pos":[0.9,0.8,0.7,0.55,0.4],"scores_neg":[0.6,0.45,0.4,0.3,0.2,0.1],"threshold":0.5})",
     nullptr},
    {"Sensitivity and specificity at a cut-off: scores_pos = [0.9, 0.8, 0.7, 0.55, 0.4], "
     "scores_neg = [0.6, 0.45, 0.4, 0.3, 0.2, 0.1], a threshold of 0.O5",
     "NEEDS_INPUT",
     R"({"scores_pos":[0.9,0.8,0.7,0.55,0.4],"scores_neg":[0.6,0.45,0.4,0.3,0.2,0.1]})",
     "'0.O5' is not a number this reader takes"},
    {"Sensitivity and specificity at a cut-off: scores_pos = [0.9, 0.8, 0.7, 0.55, 0.4], "
     "scores_neg = [0.6, 0.45, 0.4, 0.3, 0.2, 0.1], a threshold of 0.S",
     "NEEDS_INPUT",
     R"({"scores_pos":[0.9,0.8,0.7,0.55,0.4],"scores_neg":[0.6,0.45,0.4,0.3,0.2,0.1]})",
     "'0.S' is not a number this reader takes"},
    {"Sensitivity and specificity at a cut-off: scores_pos = [0.9, 0.8, 0.7, 0.55, 0.4], "
     "scores_neg = [0.6, 0.45, 0.4, 0.3, 0.2, 0.1], a threshold of 0.l",
     "NEEDS_INPUT",
     R"({"scores_pos":[0.9,0.8,0.7,0.55,0.4],"scores_neg":[0.6,0.45,0.4,0.3,0.2,0.1]})",
     "'0.l' is not a number this reader takes"},
    {"Sensitivity and specificity at a cut-off: scores_pos = [0.9, 0.8, 0.7, 0.55, 0.4], "
     "scores_neg = [0.6, 0.45, 0.4, 0.3, 0.2, 0.1], a threshold of 0._5",
     "NEEDS_INPUT",
     R"({"scores_pos":[0.9,0.8,0.7,0.55,0.4],"scores_neg":[0.6,0.45,0.4,0.3,0.2,0.1]})",
     "'0._5' is not a number this reader takes"},
    {"Sensitivity and specificity at a cut-off: scores_pos = [0.9, 0.8, 0.7, 0.55, 0.4], "
     "scores_neg = [0.6, 0.45, 0.4, 0.3, 0.2, 0.1], a threshold of 0.5 x2",
     "NEEDS_INPUT",
     R"({"scores_pos":[0.9,0.8,0.7,0.55,0.4],"scores_neg":[0.6,0.45,0.4,0.3,0.2,0.1]})",
     "'a threshold of 0.5 x2' is not read as a stated value"},
    {"Sensitivity and specificity intervals: TP = 45, FN = 5, TN = 90, FP = 10, a confidence level "
     "of 95%",
     "SOLVED", R"({"TP":45.0,"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})", nullptr},
    {"Sensitivity and specificity intervals: TP = 45, FN = 5, TN = 90, FP = 10, a confidence level "
     "of 95*%",
     "NEEDS_INPUT", R"({"TP":45.0,"FN":5.0,"TN":90.0,"FP":10.0})",
     "'95*%' is not a number this reader takes"},
    {"Sensitivity and specificity intervals: TP = 45, FN = 5, TN = 90, FP = 10, a confidence level "
     "of '95'%",
     "NEEDS_INPUT", R"({"TP":45.0,"FN":5.0,"TN":90.0,"FP":10.0})",
     "is not a number this reader takes"},
    {"Sensitivity and specificity intervals: TP = 45, FN = 5, TN = 90, FP = 10, a confidence level "
     "of (95)%",
     "NEEDS_INPUT", R"({"TP":45.0,"FN":5.0,"TN":90.0,"FP":10.0})",
     "'(95)%' is not a number this reader takes"},
    {"Sensitivity and specificity intervals: TP = 45, FN = 5, TN = 90, FP = 10, a confidence level "
     "of 95(4)%",
     "NEEDS_INPUT", R"({"TP":45.0,"FN":5.0,"TN":90.0,"FP":10.0})",
     "'95(4)%' is not a number this reader takes"},
    {"Sensitivity and specificity intervals: TP = 45, FN = 5, TN = 90, FP = 10, a confidence level "
     "of 95 \u00B1 5%",
     "NEEDS_INPUT", R"({"TP":45.0,"FN":5.0,"TN":90.0,"FP":10.0})",
     "'a confidence level of 95 \u00B1 5%' is not read as a stated value"},
    // Numbers split in two.
    {"Sensitivity and specificity intervals: TP = 45, FN = 5, TN = 90, FP = 10, level = 0.9",
     "SOLVED", R"({"FN":5,"FP":10,"TN":90,"TP":45,"level":0.9})", nullptr},
    {"Sensitivity and specificity intervals: TP = 45, FN = 5, TN = 90, FP = 10, level = 0. 9",
     "NEEDS_INPUT", R"({"TP":45.0,"FN":5.0,"TN":90.0,"FP":10.0})",
     "level is written as an expression this reader does not read"},
    {"Sensitivity and specificity intervals: TP = 45, FN = 5, TN = 90, FP = 10, a confidence level "
     "of 9 5%",
     "NEEDS_INPUT", R"({"TP":45.0,"FN":5.0,"TN":90.0,"FP":10.0})",
     "'9 5' is not one number this reader takes"},
    {"Basal metabolic rate: m = 70 kg, h = 175 cm, an age of 3,0, sex = male, equation = "
     "mifflin_st_jeor",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"175 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'an age of 3,0' is not read as a stated value"},
    {"Basal metabolic rate: m = 70 kg, h = 175 cm, an age in years of 30,5, sex = male, equation = "
     "mifflin_st_jeor",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"175 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'an age in years of 30,5' is not read as a stated value"},
    // A first group of zeros begins no grouped number.
    {"Sensitivity and specificity intervals: TP = 45 000, FN = 5, TN = 90, FP = 10, level = 95%",
     "SOLVED", R"({"TP":45000.0,"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})", nullptr},
    {"Sensitivity and specificity intervals: TP = -25 000, FN = 5, TN = 90, FP = 10, level = 95%",
     "INVALID_INPUT", R"({"TP":-25000.0,"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})", nullptr},
    {"Sensitivity and specificity intervals: TP = 0 450, FN = 5, TN = 90, FP = 10, level = 95%",
     "NEEDS_INPUT", R"({"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})",
     "TP is written as an expression this reader does not read"},
    {"Sensitivity and specificity intervals: TP = 0 045, FN = 5, TN = 90, FP = 10, level = 95%",
     "NEEDS_INPUT", R"({"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})",
     "TP is written as an expression this reader does not read"},
    {"Sensitivity and specificity intervals: TP = 00 045, FN = 5, TN = 90, FP = 10, level = 95%",
     "NEEDS_INPUT", R"({"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})",
     "TP is written as an expression this reader does not read"},
    {"Sensitivity and specificity intervals: TP = -0 450, FN = 5, TN = 90, FP = 10, level = 95%",
     "NEEDS_INPUT", R"({"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})",
     "TP is written as an expression this reader does not read"},
    {"What is the concentration 0 750 h after an IV bolus of D = 500 mg with V = 40 L and k = 0.1 "
     "h^-1?",
     "NEEDS_INPUT", R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1"})",
     "'0 750' is not one number this reader takes"},
    // Invisible characters in or against a number.
    {"Sensitivity and specificity intervals: TP = 4\u200B5, FN = 5, TN = 90, FP = 10, level = 95%",
     "NEEDS_INPUT", R"({"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})",
     "'45' is written with an invisible character (U+200B) in or against it"},
    {"Sensitivity and specificity intervals: TP = 4\u00AD5, FN = 5, TN = 90, FP = 10, level = 95%",
     "NEEDS_INPUT", R"({"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})",
     "'45' is written with an invisible character (U+00AD) in or against it"},
    {"Sensitivity and specificity intervals: TP = 45\uFEFF, FN = 5, TN = 90, FP = 10, level = 95%",
     "NEEDS_INPUT", R"({"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})",
     "'45' is written with an invisible character (U+FEFF) in or against it"},
    {"Sensitivity and specificity intervals: TP = \u202E45, FN = 5, TN = 90, FP = 10, level = 95%",
     "NEEDS_INPUT", R"({"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})",
     "'45' is written with an invisible character (U+202E) in or against it"},
    {"Body mass index: a body mass of 7\u200B0 kg, h = 1.75 m", "NEEDS_INPUT", R"({"h":"1.75 m"})",
     "'70' is written with an invisible character (U+200B) in or against it"},
    {"Body\u00AD mass index: m = 70 kg, h = 1.75 m", "SOLVED", R"({"h":"1.75 m","m":"70 kg"})",
     nullptr},
    // A colon after a value's place before a pairing ends the place.
    {"Infusion concentration at t = 6 h: R0 = 50 mg/h, CL = 5 L/h, V = 40 L", "SOLVED",
     R"({"R0":"50 mg/h","CL":"5 L/h","V":"40 L","t":"6 h"})", nullptr},
    // A unit written apart from its number writes no quantity: "70 height kg" is
    // no body mass (once a pure 70 for an input that takes one).
    {"Body mass index: a body mass of 70 height kg, h = 1.75 m", "NEEDS_INPUT", R"({"h":"1.75 m"})",
     "'a body mass of 70 height kg' is not read as a stated value"},
    // A name no input has keeps its number: no other input is emptied.
    {"Sensitivity and specificity intervals: TP = 45, FN = 5, TN = 90, FP = 10, level = 95%, zz = "
     "0",
     "NEEDS_INPUT", R"({"TP":45.0,"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})",
     "'zz = 0' is not read as a stated value"},
    // A pure number held without an input's words empties the value written last before it.
    {"Sensitivity and specificity intervals: TP = 45, FN = 5, a true negatives of 180, corrected "
     "to 90, FP = 10, level = 95%",
     "NEEDS_INPUT", R"({"TP":45.0,"FN":5.0,"FP":10.0,"level":0.95})",
     "'corrected to 90' may be another value of TN"},
    {"Time to steady state: CL = 5 L/h, V = 40 L, a fraction of steady state of 91 (SD 22.75)%",
     "NEEDS_INPUT", R"({"CL":"5 L/h","V":"40 L"})", "'22.75)%' may be another value of f"},
    // An input's words hold the 'and' or phrase word inside them: the clause is read whole, or held
    // whole.
    {"Forearm lever muscle force: W = 50 N, d_load = 35 cm, an estimated weight of the forearm and "
     "hand of 15 N, d_arm = 15 cm, d_muscle = 4 cm, theta = 80 deg",
     "NEEDS_INPUT",
     R"({"W":"50 N","d_load":"35 cm","d_arm":"15 cm","d_muscle":"4 cm","theta":"80 deg"})",
     "'an estimated weight of the forearm and hand of 15 N' is not read as a stated value"},
    {"Forearm lever muscle force: W = 50 N, d_load = 35 cm, a weight of the forearm and hand of 15 "
     "N, d_arm = 15 cm, d_muscle = 4 cm, theta = 80 deg",
     "SOLVED",
     R"({"W":"50 N","d_load":"35 cm","W_arm":"15 N","d_arm":"15 cm","d_muscle":"4 cm","theta":"80 deg"})",
     nullptr},
    // A colon before the next pairing ends a word's place too.
    {"AUC by trapezoids at method = linear: t = [0, 0.5, 1, 2, 4, 6, 8, 12], C = [0, 4.2, 10.2, "
     "7.9, 6.1, 4.3, 3.0, 1.5]",
     "SOLVED",
     R"({"t":[0,0.5,1,2,4,6,8,12],"C":[0,4.2,10.2,7.9,6.1,4.3,3.0,1.5],"method":"linear"})",
     nullptr},
    // A list is the whole of its place, and a place not read keeps its input empty.
    {"ROC AUC: scores_pos = [0.9, 0.8, 0.7, 0.55, 0.4], scores_neg = [0.6, 0.45, ] 0.4, 0.3, 0.2, "
     "0.1]",
     "NEEDS_INPUT", R"({"scores_pos":[0.9,0.8,0.7,0.55,0.4]})",
     "scores_neg is written as an expression this reader does not read"},
    {"ROC AUC: scores_pos = [0.9, 0.8], 0.7, 0.55, 0.4], scores_neg = [0.6, 0.45, 0.4, 0.3, 0.2, "
     "0.1]",
     "NEEDS_INPUT", R"({"scores_neg":[0.6,0.45,0.4,0.3,0.2,0.1]})",
     "scores_pos is written as an expression this reader does not read"},
    {"Indicator dilution cardiac output: m = 5 mg, t = [0, 2, 4, 6, 8, [ 10, 12, 14, 16], C = [0, "
     "0.5, 2.2, 3.1, 2.4, 1.4, 0.8, 0.4, 0.2]",
     "NEEDS_INPUT", R"({"m":"5 mg","C":[0,0.5,2.2,3.1,2.4,1.4,0.8,0.4,0.2]})",
     "t is written as an expression this reader does not read"},
    // The unit of another capability's symbol is read with its number: no '1' of 'h^-1' is left.
    {"Body mass index: m = 70 kg, h = 1.75 m, k = 0.1 h^-1", "NEEDS_INPUT",
     R"({"m":"70 kg","h":"1.75 m"})", nullptr},
};

TEST(question_number_forms_test, free_phrasing_places_a_number_only_in_a_clause_read_whole) {
  for (const WrittenCase& c : kFreeCases) {
    SCOPED_TRACE(c.question);
    const std::string message = read_and_check(c.question, c.outcome, c.inputs);
    if (c.doubt) {
      EXPECT_NE(message.find(c.doubt), std::string::npos) << message;
    }
  }
}

// Each linking word, beside the number in its clause, keeps the question
// solving with the number on its input.
TEST(question_number_forms_test, linking_words_keep_a_question_solving) {
  const jx::Model& model = hvnc::get_model();
  for (const auto& [word, role] : jx::ask::LINKING_WORDS) {
    // "what" opens the documented question that holds a free number.
    const std::string question =
        word == "what" ? std::string(BOLUS("6 h"))
                       : "Body mass index: m = 70 kg, a height of " + std::string(word) + " 1.75 m";
    SCOPED_TRACE(question);
    const jx::json::Value r = jx::ask::read_question(model, question);
    EXPECT_EQ(r.find("outcome")->text(), "SOLVED") << r.find("message")->text();
    const jx::json::Value* value = r.find("inputs")->find(word == "what" ? "t" : "h");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), word == "what" ? "6 h" : "1.75 m");
  }
  // "=" too, after words of an input's meaning.
  const jx::json::Value r =
      jx::ask::read_question(model, "Body mass index: m = 70 kg, height = 1.75 m");
  EXPECT_EQ(r.find("outcome")->text(), "SOLVED");
}

#define KM_TIMES "[6, 6, 6, 7, 10, 13, 16, 22, 23, 6, 9, 10, 11, 17, 19, 20, 25, 32, 32, 34, 35]"
#define KM_EVENTS "[1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]"

// A percentage is its number divided by 100, rounded once, on every path:
// the documented "level = 95%" forms read 0.95 (once 0.9500000000000001).
TEST(question_number_forms_test, percentages_are_divided_once) {
  const jx::Model& model = hvnc::get_model();
  const char* questions[] = {
      "Cox hazard ratio: times = " KM_TIMES ", events = " KM_EVENTS
      ", x = [1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1], level = 95%",
      "Kaplan-Meier confidence interval: times = " KM_TIMES ", events = " KM_EVENTS
      ", t = 12, level = 95%",
      SENS_TP "45" SENS_REST,
      SENS_TP "45, FN = 5, TN = 90, FP = 10, level = 58.1%",
  };
  const double want[] = {0.95, 0.95, 0.95, 0.581};
  for (size_t i = 0; i < std::size(questions); ++i) {
    SCOPED_TRACE(questions[i]);
    const jx::json::Value r = jx::ask::read_question(model, questions[i]);
    ASSERT_EQ(r.find("outcome")->text(), "SOLVED") << r.find("message")->text();
    const jx::json::Value* level = r.find("inputs")->find("level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(jx::parse_decimal_double(level->text()), want[i]);
    bool in_si = false;
    for (const jx::json::Value& row : r.find("answer")->find("si")->items()) {
      if (row.items()[0].text() != "level") continue;
      in_si = true;
      EXPECT_EQ(jx::parse_decimal_double(row.items()[1].text()), want[i]);
    }
    EXPECT_TRUE(in_si);
  }
}

// An ordinal is its number: "3rd" reads as "3 rd" does, whole, in the
// nth-dose wording and in a documented question's words.
TEST(question_number_forms_test, ordinals_read_as_their_number) {
  const jx::Model& model = hvnc::get_model();
  struct Ordinal {
    const char* question;  // with the ordinal written whole
    const char* apart;     // the same with the suffix apart
    const char* n;         // the value placed on n
  };
  const Ordinal cases[] = {
      {"Concentration after the 3rd dose: D = 500 mg, V = 40 L, k = 0.1 h^-1, tau = 8 h, t = 2 h",
       "Concentration after the 3 rd dose: D = 500 mg, V = 40 L, k = 0.1 h^-1, tau = 8 h, t = 2 h",
       "3"},
      {"Concentration after the nth dose: D = 500 mg, V = 40 L, k = 0.1 h^-1, tau = 8 h, n = 21st, "
       "t = 2 h",
       "Concentration after the nth dose: D = 500 mg, V = 40 L, k = 0.1 h^-1, tau = 8 h, n = 21 "
       "st, t = 2 h",
       "21.0"},
      {"Concentration after the nth dose: D = 500 mg, V = 40 L, k = 0.1 h^-1, tau = 8 h, n = 12th, "
       "t = 2 h",
       "Concentration after the nth dose: D = 500 mg, V = 40 L, k = 0.1 h^-1, tau = 8 h, n = 12 "
       "th, t = 2 h",
       "12.0"},
  };
  for (const Ordinal& c : cases) {
    SCOPED_TRACE(c.question);
    const jx::json::Value whole = jx::ask::read_question(model, c.question);
    const jx::json::Value apart = jx::ask::read_question(model, c.apart);
    EXPECT_EQ(jx::json::write(whole), jx::json::write(apart));
    const jx::json::Value* n = whole.find("inputs")->find("n");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(jx::json::write(*n), c.n);
  }
  // A suffix English does not write after these digits is no ordinal.
  const jx::json::Value r =
      jx::ask::read_question(model,
                             "Concentration after the nth dose: D = 500 mg, V = 40 L, k = 0.1 "
                             "h^-1, tau = 8 h, n = 3th, t = 2 h");
  EXPECT_EQ(r.find("inputs")->find("n"), nullptr);
  EXPECT_NE(r.find("message")->text().find("'3th' is not a number this reader takes"),
            std::string::npos);
}

// A count or a 0/1 indicator written as a literal that is not a whole number
// though its nearest double is one ("1e-400" reads as 0,
// "0.99999999999999999999" as 1) is no count: refused as 0.5 is, in the same
// words, whether the request comes from a form or from a question.
TEST(question_number_forms_test, counts_not_whole_as_written_are_refused_as_fractions) {
  struct Pair {
    const char* key;
    const char* inputs;  // with {} where the literal stands
  };
  const Pair solve_cases[] = {
      {"hvnc_dx_sensitivity_specificity_ci", R"({"TP":"{}","FN":5,"TN":90,"FP":10})"},
      {"hvnc_dx_sensitivity_specificity_ci", R"({"TP":45,"FN":5,"TN":90,"FP":"{}"})"},
      {"hvnc_cohens_kappa", R"({"counts":[[{}, 10], [5, 45]]})"},
      {"hvnc_cohens_kappa", R"({"counts":"{} 10; 5 45"})"},
      {"hvnc_km_survival_median", R"({"times":[2, 3, 3, 5],"events":[1, 0, {}, 1],"t":3})"},
      {"hvnc_km_survival_median", R"({"times":[2, 3, 3, 5],"events":"1 0 {} 1","t":3})"},
  };
  auto with = [](std::string text, std::string_view literal) {
    const size_t at = text.find("{}");
    return text.replace(at, 2, literal);
  };
  for (const char* literal : {"1e-400", "0.99999999999999999999", "45.0000000000000000001"}) {
    for (const Pair& c : solve_cases) {
      SCOPED_TRACE(std::string(c.key) + " " + c.inputs + " " + literal);
      const std::string odd = hvnc_test::ask(c.key, with(c.inputs, literal));
      const std::string half = hvnc_test::ask(c.key, with(c.inputs, "0.5"));
      EXPECT_EQ(odd.rfind("INVALID_INPUT ", 0), 0u) << odd;
      std::string expected = half;
      for (size_t at = expected.find("0.5"); at != std::string::npos;
           at = expected.find("0.5", at + std::string_view(literal).size()))
        expected.replace(at, 3, literal);
      EXPECT_EQ(odd, expected);
    }
  }
  for (const Pair& c : solve_cases) {
    // A negative one is refused as -0.5 is.
    const std::string negative = hvnc_test::ask(c.key, with(c.inputs, "-1e-400"));
    EXPECT_EQ(negative.rfind("INVALID_INPUT ", 0), 0u) << negative;
  }
  // A whole number in a request's JSON is judged on its digits too.
  EXPECT_EQ(hvnc_test::ask("hvnc_pk_nth_dose_iv",
                           R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1","tau":"8 h","t":"2 h",)"
                           R"("n":2.99999999999999999999})"),
            "INVALID_INPUT n: expected a whole number written exactly, got "
            "'2.99999999999999999999'.");
  EXPECT_EQ(hvnc_test::ask("hvnc_pk_nth_dose_iv",
                           R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1","tau":"8 h","t":"2 h",)"
                           R"("n":3.000})")
                .rfind("SOLVED", 0),
            0u);
  // Zero written with an exponent is still zero.
  EXPECT_EQ(hvnc_test::ask("hvnc_cohens_kappa", R"({"counts":[[0e-400, 10], [5, 45]]})")
                .rfind("SOLVED", 0),
            0u);

  const jx::Model& model = hvnc::get_model();
  const char* questions[][2] = {
      {"Cohen's kappa: counts = [[1e-400, 10], [5, 45]]",
       "Cohen's kappa: counts = [[0.5, 10], [5, 45]]"},
      {"Cohen's kappa: counts = [[45.0000000000000000001, 10], [5, 45]]",
       "Cohen's kappa: counts = [[45.5, 10], [5, 45]]"},
      {"Kaplan-Meier survival: times = [2, 3, 3, 5, 8, 9, 12, 15], events = [1, 0, 1, "
       "0.99999999999999999999, 0, 1, 1, 0], t = 6",
       "Kaplan-Meier survival: times = [2, 3, 3, 5, 8, 9, 12, 15], events = [1, 0, 1, 0.5, 0, 1, "
       "1, 0], t = 6"},
      {"Kaplan-Meier survival: times = [2, 3, 3, 5, 8, 9, 12, 15], events = [1, 0, 1, 1e-400, 0, "
       "1, 1, 0], t = 6",
       "Kaplan-Meier survival: times = [2, 3, 3, 5, 8, 9, 12, 15], events = [1, 0, 1, 0.5, 0, 1, "
       "1, 0], t = 6"},
  };
  for (const auto& [tiny, half] : questions) {
    SCOPED_TRACE(tiny);
    const jx::json::Value a = jx::ask::read_question(model, tiny);
    const jx::json::Value b = jx::ask::read_question(model, half);
    EXPECT_EQ(a.find("outcome")->text(), "INVALID_INPUT");
    EXPECT_EQ(a.find("outcome")->text(), b.find("outcome")->text());
    EXPECT_EQ(a.find("message")->text(), b.find("message")->text());
  }
}

}  // namespace
