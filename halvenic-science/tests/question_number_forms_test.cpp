// Numbers written in forms the question reader does not take whole, over the
// model's own pack: no part of such a form is placed and no reading built on
// it is computed; the forms it does take place as they are written.
#include <gtest/gtest.h>

#include <string>

#include "hvnc/model.h"
#include "jx/ask.h"
#include "jx/json.h"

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

}  // namespace
