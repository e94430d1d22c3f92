// A real number written twice in one request is one value, its nearest
// double, wherever it stands: alone or in a list, sent as a JSON number, a
// JSON string or a text, or written in a question. Counts and 0/1
// indicators still judge the literal: one that is not whole is refused as
// 0.5 is. A mixed number in a field text is refused, never read as the
// quotient of its digits run together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hvnc/model.h"
#include "jx/ask.h"
#include "jx/json.h"
#include "jx/text.h"  // str_repr
#include "test_support.h"

namespace {

// One input of a row: a list (entries) or a scalar (one entry). "L" stands
// for the literal the row is read with.
struct Input {
  const char* symbol;
  bool list;
  std::vector<std::string> entries;
};

// The request's inputs in one of the forms a caller sends.
enum class Form { json_numbers, json_strings, texts };

std::string with_literal(const std::string& entry, const std::string& literal) {
  return entry == "L" ? literal : entry;
}

std::string inputs_json(const std::vector<Input>& inputs, Form form, const std::string& literal) {
  std::string s = "{";
  for (size_t k = 0; k < inputs.size(); ++k) {
    const Input& in = inputs[k];
    s += (k ? ", \"" : "\"") + std::string(in.symbol) + "\": ";
    std::string value;
    for (size_t j = 0; j < in.entries.size(); ++j) {
      const std::string e = with_literal(in.entries[j], literal);
      if (form == Form::texts) {
        value += (j ? " " : "") + e;
      } else {
        value += (j ? ", " : "") + (form == Form::json_strings ? "\"" + e + "\"" : e);
      }
    }
    if (form == Form::texts)
      value = "\"" + value + "\"";
    else if (in.list)
      value = "[" + value + "]";
    s += value;
  }
  return s + "}";
}

// How a question writes its lists: as JSON ("[1, 2, 3]"), in a form only
// the lenient list reader takes ("[1, 2, 3,]"), or as a run of numbers
// ("1, 2, 3"; lists of three or more).
enum class Lists { json, lenient, run };

std::string question(const char* words, const std::vector<Input>& inputs,
                     const std::string& literal, Lists lists = Lists::json) {
  std::string q = words;
  for (size_t k = 0; k < inputs.size(); ++k) {
    const Input& in = inputs[k];
    q += (k ? ", " : " ") + std::string(in.symbol) + " = ";
    std::string value;
    for (size_t j = 0; j < in.entries.size(); ++j)
      value += (j ? ", " : "") + with_literal(in.entries[j], literal);
    if (!in.list || (lists == Lists::run && in.entries.size() >= 3))
      q += value;
    else
      q += "[" + value + (lists == Lists::lenient ? ",]" : "]");
  }
  return q;
}

constexpr Lists kAllLists[] = {Lists::json, Lists::lenient, Lists::run};

// summary() of the answer a question gets, or its outcome and message when
// it has none.
std::string ask_question(const char* key, const std::string& q) {
  const jx::json::Value r = jx::ask::read_question(hvnc::get_model(), q);
  if (const jx::json::Value* answer = r.find("answer"))
    return hvnc_test::summary(key, jx::json::write(*answer));
  return r.find("outcome")->text() + " " + r.find("message")->text();
}

struct Row {
  const char* key;
  const char* words;  // the question's words before its inputs
  std::vector<Input> inputs;
  std::vector<std::string> literals;
  const char* answer;
};

const std::vector<std::string> kOne6 = {"1", "1", "1", "1", "1", "1"};
const std::vector<std::string> kOne8 = {"1", "1", "1", "1", "1", "1", "1", "1"};

#define KM \
  "hvnc_km_survival_median", "Kaplan-Meier survival estimate at a time and median survival:"
#define KM_CI "hvnc_km_confidence_interval", "Kaplan-Meier survival with confidence interval:"
#define CUTOFF \
  "hvnc_dx_threshold_sensitivity_specificity", "Sensitivity and specificity at a cut-off:"

// The rows once answered with a time or a score in a list apart from the
// same literal alone (3.0000000000000000001 in times a neighbour of 3, t
// exactly 3; 1e-400 the smallest double in times, 0 as t).
const Row kRows[] = {
    {KM,
     {{"times", true, {"1", "2", "3", "L", "4", "5"}},
      {"events", true, kOne6},
      {"t", false, {"L"}}},
     {"3.0000000000000000001", "2.99999999999999999999"},
     "SOLVED S_t=0.333333333333, median=3.0"},
    {KM_CI,
     {{"times", true, {"1", "2", "3", "L", "4", "5", "6", "7"}},
      {"events", true, kOne8},
      {"t", false, {"L"}},
      {"level", false, {"0.95"}}},
     {"3.0000000000000000001", "2.99999999999999999999"},
     "SOLVED S_t=0.5, lower=0.152035890299, upper=0.774865012067"},
    {CUTOFF,
     {{"scores_pos", true, {"L"}}, {"scores_neg", true, {"0"}}, {"threshold", false, {"L"}}},
     {"1.99999999999999999999", "2.99999999999999999999"},
     "SOLVED sensitivity=1.0, specificity=1.0, TP=1, FN=0, TN=1, FP=0"},
    {KM,
     {{"times", true, {"L", "1", "2"}}, {"events", true, {"1", "1", "1"}}, {"t", false, {"L"}}},
     {"1e-400"},
     "SOLVED S_t=0.666666666667, median=1.0"},
};

TEST(written_numbers_test, a_literal_is_one_value_on_every_path) {
  for (const Row& row : kRows) {
    for (const std::string& literal : row.literals) {
      for (Form form : {Form::json_numbers, Form::json_strings, Form::texts}) {
        const std::string inputs = inputs_json(row.inputs, form, literal);
        SCOPED_TRACE(std::string(row.key) + " " + inputs);
        EXPECT_EQ(hvnc_test::ask(row.key, inputs), row.answer);
      }
      for (Lists lists : kAllLists) {
        const std::string q = question(row.words, row.inputs, literal, lists);
        SCOPED_TRACE(q);
        EXPECT_EQ(ask_question(row.key, q), row.answer);
      }
    }
  }
}

// The same literals as 0/1 indicators: refused as 0.5 is, in the same
// words, on every path.
TEST(written_numbers_test, indicators_judge_the_literal) {
  for (const Row& row : kRows) {
    std::vector<Input> odd = row.inputs;
    Input* events = nullptr;
    for (Input& in : odd)
      if (std::string(in.symbol) == "events") events = &in;
    if (!events) continue;
    events->entries[1] = "L";
    std::vector<Input> half = odd;
    for (Input& in : half)
      for (std::string& e : in.entries)
        if (e == "L") e = in.symbol == std::string("events") ? "0.5" : "3";
    for (const std::string& literal : row.literals) {
      for (Form form : {Form::json_numbers, Form::json_strings, Form::texts}) {
        const std::string inputs = inputs_json(odd, form, literal);
        SCOPED_TRACE(std::string(row.key) + " " + inputs);
        const std::string refused = hvnc_test::ask(row.key, inputs);
        EXPECT_EQ(refused, "INVALID_INPUT event indicators are 1 (event) or 0 (censored)");
        EXPECT_EQ(refused, hvnc_test::ask(row.key, inputs_json(half, form, literal)));
      }
      for (Lists lists : kAllLists) {
        const std::string q = question(row.words, odd, literal, lists);
        SCOPED_TRACE(q);
        const std::string refused = ask_question(row.key, q);
        EXPECT_EQ(refused.rfind("INVALID_INPUT ", 0), 0u) << refused;
        EXPECT_EQ(refused, ask_question(row.key, question(row.words, half, literal, lists)));
      }
    }
  }
  // A count and an integer input too.
  EXPECT_EQ(hvnc_test::ask("hvnc_cohens_kappa", R"({"counts":"2.99999999999999999999 10; 5 45"})"),
            hvnc_test::ask("hvnc_cohens_kappa", R"({"counts":"2.5 10; 5 45"})"));
  EXPECT_EQ(hvnc_test::ask("hvnc_dx_sensitivity_specificity_ci",
                           R"({"TP":2.99999999999999999999,"FN":5,"TN":90,"FP":10})"),
            "INVALID_INPUT TP: expected a whole number written exactly, got "
            "'2.99999999999999999999'.");
}

// The first entry of a list (a matrix's rows flattened) written as a whole
// number w >= 1, or nullptr.
jx::json::Value* first_whole_entry(jx::json::Value& list) {
  for (jx::json::Value& e : list.items()) {
    if (e.is_array()) {
      if (jx::json::Value* inner = first_whole_entry(e)) return inner;
    } else if (e.is_number() && e.text().find_first_not_of("0123456789") == std::string::npos &&
               e.text() != "0") {
      return &e;
    }
  }
  return nullptr;
}

// Over every capability's worked example: a whole entry w of a list written
// "(w-1).99999999999999999999" (whose nearest double is w) leaves the answer
// as it was in a list of real numbers, and is refused in a list declared
// whole_entries, as w - 0.5 is there. So the declarations name exactly the
// lists whose bodies take whole numbers only, as far as the examples show.
TEST(written_numbers_test, whole_entries_are_the_lists_of_whole_numbers) {
  int real_lists = 0, whole_lists = 0;
  for (const jx::Procedure& p : hvnc_test::model().pack.procedures) {
    const std::string request = hvnc_test::example_request(p.structured_example);
    const std::string as_given = hvnc_test::summary(p.key, hvnc_test::solve_text(request));
    for (const jx::InputSpec& spec : p.inputs) {
      if (spec.type != "vector" && spec.type != "matrix") continue;
      auto edited = jx::json::parse(request);
      jx::json::Value* list = edited->find_last("inputs")->find_last(spec.symbol);
      jx::json::Value* entry = list && list->is_array() ? first_whole_entry(*list) : nullptr;
      if (!entry) continue;
      const int64_t w = std::stoll(entry->text());
      SCOPED_TRACE(p.key + " " + spec.symbol + " " + entry->text());
      *entry = jx::json::Value::number_text(std::to_string(w - 1) + ".99999999999999999999");
      const std::string odd =
          hvnc_test::summary(p.key, hvnc_test::solve_text(jx::json::write(*edited)));
      if (hvnc::procedure_whole_entries(p.key, spec.symbol)) {
        ++whole_lists;
        *entry = jx::json::Value::number_text(std::to_string(w - 1) + ".5");
        EXPECT_EQ(odd.rfind("INVALID_INPUT ", 0), 0u) << odd;
        EXPECT_EQ(odd, hvnc_test::summary(p.key, hvnc_test::solve_text(jx::json::write(*edited))));
      } else {
        ++real_lists;
        EXPECT_EQ(odd, as_given);
      }
    }
  }
  EXPECT_EQ(whole_lists, 12);  // 10 lists of event indicators, 2 tables of counts
  EXPECT_GT(real_lists, 20);
}

// A field text of a plain number: a blank inside one side of a quotient
// makes a mixed number, refused in the words of any text that is not a
// number; blanks that group digits or stand around the "/" are removed.
TEST(written_numbers_test, mixed_numbers_in_field_texts) {
  struct Case {
    const char* r0;
    const char* same_as;  // the R0 it reads as, or nullptr when refused
  };
  const Case cases[] = {
      {"2 1/2", nullptr},      {"3 1/2", nullptr},        {"0.5 1/2", nullptr}, {"1 1/2", nullptr},
      {"2\u00a01/2", nullptr}, {"2\u202f1 / 2", nullptr}, {"5/2 1", nullptr},   {"5/2", "2.5"},
      {" 5 / 2 ", "2.5"},      {"5/ 2", "2.5"},           {"5\u00a0/2", "2.5"}, {"2 5", "25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r0);
    for (const char* key : {"hvnc_epi_seir_growth_rate", "hvnc_epi_sir_final_size"}) {
      const std::string rest = std::string(key) == "hvnc_epi_sir_final_size"
                                   ? R"(, "s0": 0.99, "i0": 0.01})"
                                   : R"(, "sigma": "0.2 s^-1", "gamma": "0.1 s^-1"})";
      const std::string got = hvnc_test::ask(key, std::string(R"({"R0": ")") + c.r0 + "\"" + rest);
      if (c.same_as) {
        EXPECT_EQ(got, hvnc_test::ask(key, std::string(R"({"R0": )") + c.same_as + rest));
        EXPECT_EQ(got.rfind("SOLVED", 0), 0u) << got;
      } else {
        EXPECT_EQ(got, "INVALID_INPUT R0=" + jx::str_repr(c.r0) + " is not a number.");
      }
    }
  }
}

}  // namespace
