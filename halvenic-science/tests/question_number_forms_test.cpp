// Numbers written in forms the question reader does not take whole, over the
// model's own pack: no part of such a form is placed and no reading built on
// it is computed; the forms it does take place as they are written.
#include <gtest/gtest.h>

#include <string>

#include "hvnc/model.h"
#include "jx/ask.h"
#include "jx/json.h"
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

TEST(question_number_forms_test, forms_are_read_whole_or_not_at_all) {
  const jx::Model& model = hvnc::get_model();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.question);
    const jx::json::Value r = jx::ask::read_question(model, c.question);
    const jx::json::Value* outcome = r.find("outcome");
    const jx::json::Value* inputs = r.find("inputs");
    const jx::json::Value* message = r.find("message");
    ASSERT_TRUE(outcome && inputs && message);
    EXPECT_EQ(outcome->text(), c.outcome) << message->text();
    EXPECT_EQ(jx::json::write(*inputs), c.inputs);
    const std::string doubt = "'" + std::string(c.form ? c.form : "") + "' is not a number";
    if (c.form) {
      // The window shows the form with the doubt and computes nothing.
      EXPECT_NE(message->text().find(doubt), std::string::npos) << message->text();
      EXPECT_NE(message->text().find("1 stated value(s) could not be placed"), std::string::npos)
          << message->text();
      EXPECT_EQ(r.find("answer"), nullptr);
    } else {
      EXPECT_EQ(message->text().find("is not a number this reader takes"), std::string::npos)
          << message->text();
    }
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

// A count or a 0/1 indicator written as a literal below the smallest double
// ("1e-400") is no count: refused as 0.5 is, in the same words, whether the
// request comes from a form or from a question.
TEST(question_number_forms_test, underflowing_counts_are_refused_as_fractions) {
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
  for (const Pair& c : solve_cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.inputs);
    const std::string tiny = hvnc_test::ask(c.key, with(c.inputs, "1e-400"));
    const std::string half = hvnc_test::ask(c.key, with(c.inputs, "0.5"));
    EXPECT_EQ(tiny.rfind("INVALID_INPUT ", 0), 0u) << tiny;
    std::string expected = half;
    for (size_t at = expected.find("0.5"); at != std::string::npos;
         at = expected.find("0.5", at + 6))
      expected.replace(at, 3, "1e-400");
    EXPECT_EQ(tiny, expected);
    // A negative one is refused as -0.5 is.
    const std::string negative = hvnc_test::ask(c.key, with(c.inputs, "-1e-400"));
    EXPECT_EQ(negative.rfind("INVALID_INPUT ", 0), 0u) << negative;
  }
  // Zero written with an exponent is still zero.
  EXPECT_EQ(hvnc_test::ask("hvnc_cohens_kappa", R"({"counts":[[0e-400, 10], [5, 45]]})")
                .rfind("SOLVED", 0),
            0u);

  const jx::Model& model = hvnc::get_model();
  const char* questions[][2] = {
      {"Cohen's kappa: counts = [[1e-400, 10], [5, 45]]",
       "Cohen's kappa: counts = [[0.5, 10], [5, 45]]"},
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
