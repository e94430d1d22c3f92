// The compute bridge: the request text built from a form, the typed values of
// the explanation, the rows of a solved answer with their shown and full
// texts, and the filling of the explanation.
#include <gtest/gtest.h>

#include "hvnc/model.h"
#include "zorvik/compute.h"

namespace zorvik {
namespace {

using jx::json::Value;

FormRow row(std::string symbol, std::string value, std::string unit, std::string si_unit,
            std::string type = "number") {
  FormRow r;
  r.symbol = std::move(symbol);
  r.meaning = "meaning of " + r.symbol;
  r.value = std::move(value);
  r.unit = std::move(unit);
  r.si_unit = std::move(si_unit);
  r.type = std::move(type);
  return r;
}

CapabilityForm form_of(std::string key, std::vector<FormRow> rows,
                       std::optional<std::string> target = {}) {
  CapabilityForm f;
  f.key = std::move(key);
  f.rows = std::move(rows);
  f.target = std::move(target);
  return f;
}

TEST(compute_bridge_test, request_of_the_worked_example) {
  auto form = build_capability_form("hvnc_bmi");
  ASSERT_TRUE(form);
  const ComputeRequest req = build_compute_request(*form);
  EXPECT_EQ(req.request_json,
            R"({"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"1.75 m"},"target":null})");
  EXPECT_EQ(jx::json::write(req.explain_inputs),
            R"({"m":{"value":70,"unit":"kg"},"h":{"value":1.75,"unit":"m"}})");
}

TEST(compute_bridge_test, request_rows) {
  const CapabilityForm form =
      form_of("hvnc_x",
              {row("a", " \u00a0 ", "kg", "kg"),      // white space only (U+00A0 too): left out
               row("f", " 0.9 ", "%", "1"),           // dimensionless: the typed unit is not sent
               row("s", "3", "mg", ""),               // unknown kind: no unit
               row("t", "8", "h", "s"),               // the quantity to compute: not sent
               row("m", "\t2.5 ", "\u2003g ", "kg"),  // trimmed, unit included
               row("f", "0.5", "", "1")},             // a repeated symbol keeps its first place
              "t");
  const ComputeRequest req = build_compute_request(form);
  EXPECT_EQ(req.request_json,
            R"({"key":"hvnc_x","inputs":{"f":"0.5","s":"3","m":"2.5 g"},"target":"t"})");
  EXPECT_EQ(
      jx::json::write(req.explain_inputs),
      R"({"f":{"value":0.5,"unit":""},"s":{"value":3,"unit":""},"m":{"value":2.5,"unit":"g"}})");
}

TEST(compute_bridge_test, typed_input_values) {
  struct Case {
    std::string text, type, json;
  };
  const Case cases[] = {
      {"007", "number", "7"},
      {"-0012", "number", "-12"},
      {"+5", "number", "5"},
      {"000", "number", "0"},
      {"-000", "number", "-0"},
      {"123456789012345678901234567890", "number", "123456789012345678901234567890"},
      {"1e3", "number", "1000.0"},
      {"2.50", "number", "2.5"},
      {".5", "number", "0.5"},
      {"-.5e-3", "number", "-0.0005"},
      {"0.30000000000000004", "number", "0.30000000000000004"},
      {"1-2", "number", "\"1-2\""},
      {"1e999", "number", "\"1e999\""},
      {"e5", "number", "\"e5\""},
      {"1,5", "number", "\"1,5\""},
      {"+", "number", "\"+\""},
      {"inf", "number", "\"inf\""},
      {"TRUE", "boolean", "true"},
      {"False", "boolean", "false"},
      {"TRUE", "number", "\"TRUE\""},
      {"yes", "boolean", "\"yes\""},
      {"1", "boolean", "1"},
      {"mifflin_st_jeor", "choice", "\"mifflin_st_jeor\""},
      {"0, 2, 4", "vector", "\"0, 2, 4\""},
      {"40 10; 5 45", "matrix", "\"40 10; 5 45\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " as " + c.type);
    EXPECT_EQ(jx::json::write(typed_input_value(row("x", "", "", "1", c.type), c.text)), c.json);
  }
}

// Explanation templates and output meanings of a made-up capability "hvnc_t".
ModelIndexEntry entry_with(std::optional<std::string> standard,
                           std::optional<std::string> short_text,
                           std::vector<ExplainVariant> variants = {}) {
  ModelIndexEntry e;
  CapData cap;
  cap.outputs = {{"y", "y from the description", ""}, {"x", "x from the description", ""}};
  e.caps["hvnc_t"] = cap;
  e.explain["hvnc_t"] = Explain{std::move(standard), std::move(short_text), std::move(variants)};
  return e;
}

ResultView view_of(const std::string& answer, const ModelIndexEntry* entry = nullptr,
                   std::optional<std::string> target = {}) {
  const CapabilityForm form = form_of("hvnc_t", {row("x", "2", "", "1")}, std::move(target));
  return read_answer_view(answer, form, entry, build_compute_request(form).explain_inputs);
}

TEST(compute_bridge_test, answers_that_are_not_solved) {
  ResultView v =
      view_of(R"({"outcome":"INVALID_INPUT","message":"no","values":[["y",1,""]],"name":"N"})");
  EXPECT_EQ(v.outcome, "INVALID_INPUT");
  EXPECT_EQ(v.message, "no");
  EXPECT_FALSE(v.solved);
  EXPECT_TRUE(v.rows.empty());
  EXPECT_EQ(v.equation_line, "");
  EXPECT_FALSE(v.explanation);

  v = view_of(R"({"message":"m"})");  // no outcome string
  EXPECT_EQ(v.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(v.message, "m");
  v = view_of("");  // an answer text that does not read
  EXPECT_EQ(v.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(v.message, "");
  v = view_of(R"({"outcome":"","message":3})");  // copied as is, even empty
  EXPECT_EQ(v.outcome, "");
  EXPECT_EQ(v.message, "");
}

TEST(compute_bridge_test, rows_of_a_solved_answer) {
  const ModelIndexEntry entry = entry_with(std::nullopt, std::nullopt);
  const ResultView v = view_of(
      R"({"outcome":"SOLVED","message":"","values":[["y",0.30000000000000004,"kg"],["x",null,"1"],)"
      R"(["z",true,""],["w",[1,2.5],""],["s","1e3",""],[5],"bad",["c",{"re":1.5,"im":-2},""]],)"
      R"("assumptions":["a",3,"b"],"name":"N","equation":"y = x"})",
      &entry);
  ASSERT_TRUE(v.solved);
  struct Want {
    std::string symbol, meaning, shown, full, unit;
  };
  const std::vector<Want> want = {
      {"y", "y from the description", "0.3", "0.30000000000000004", "kg"},
      {"x", "meaning of x", "none", "null", ""},  // the form's meaning comes first
      {"z", "", "true", "true", ""},
      {"w", "", "[1, 2.5]", "[1,2.5]", ""},
      {"s", "", "1e3", "1e3", ""},   // a text is shown as it is
      {"", "", "none", "null", ""},  // an entry without name or value
      {"", "", "none", "null", ""},  // an entry that is no array
      {"c", "", "1.5 - 2i", R"({"re":1.5,"im":-2})", ""},
  };
  ASSERT_EQ(v.rows.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v.rows[i].symbol, want[i].symbol);
    EXPECT_EQ(v.rows[i].meaning, want[i].meaning);
    EXPECT_EQ(v.rows[i].value_text, want[i].shown);
    EXPECT_EQ(v.rows[i].full_text, want[i].full);
    EXPECT_EQ(v.rows[i].unit, want[i].unit);
  }
  EXPECT_EQ(v.equation_line, "N: y = x");
  EXPECT_EQ(v.assumptions, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(v.explanation);  // no template
}

TEST(compute_bridge_test, single_value_and_equation_line) {
  struct Case {
    std::string answer;
    std::optional<std::string> form_target;
    std::string name, equation_line;
    size_t rows;
  };
  const Case cases[] = {
      {R"({"outcome":"SOLVED","value":2.0,"unit":"m","target":"L","name":"N","equation":"N"})", "x",
       "L", "N", 1},
      {R"({"outcome":"SOLVED","value":2.0,"unit":"m","name":"N","equation":""})", "x", "x", "N", 1},
      {R"({"outcome":"SOLVED","value":2.0,"name":"N"})", std::nullopt, "value", "N", 1},
      {R"({"outcome":"SOLVED","value":2.0,"values":[],"target":""})", std::nullopt, "", "", 1},
      {R"({"outcome":"SOLVED","value":null,"values":[],"name":"N","equation":"E"})", std::nullopt,
       "", "N: E", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const ResultView v = view_of(c.answer, nullptr, c.form_target);
    ASSERT_EQ(v.rows.size(), c.rows);
    if (c.rows) {
      EXPECT_EQ(v.rows[0].symbol, c.name);
      EXPECT_EQ(v.rows[0].value_text, "2");
      EXPECT_EQ(v.rows[0].full_text, "2.0");
    }
    EXPECT_EQ(v.equation_line, c.equation_line);
  }
  // A target that is also an input reads as the form describes it.
  const ResultView v = view_of(R"({"outcome":"SOLVED","value":4.0,"target":"x"})", nullptr, "x");
  EXPECT_EQ(v.rows[0].meaning, "meaning of x");
}

TEST(compute_bridge_test, explanations) {
  const std::string answer = R"({"outcome":"SOLVED","values":[["y",21.123456,"kg"],["y",3,"kg"]]})";
  struct Case {
    std::optional<std::string> standard, short_text;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      // A repeated output keeps its place and takes the later value.
      {"In {in:x}, out {out:y}; unit {unit:y}, value {val:x}.", "short",
       "In 2, out 3 kg; unit kg, value 2."},
      {"Needs {out:nothing}.", "Short {out:y}.", "Short 3 kg."},  // the first that fills
      {"", "Short {in:x}.", "Short 2."},                          // an empty template is skipped
      {std::nullopt, "Only {val:zz}.", std::nullopt},             // neither fills
      {"Braces {like this} stay.", std::nullopt, "Braces {like this} stay."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.standard.value_or("(none)"));
    const ModelIndexEntry entry = entry_with(c.standard, c.short_text);
    EXPECT_EQ(view_of(answer, &entry).explanation, c.want);
  }
  // Variants come after the paragraph and the sentence, each its paragraph
  // first, in order: the first that fills.
  struct VariantCase {
    std::vector<ExplainVariant> variants;
    std::optional<std::string> want;
  };
  const VariantCase variant_cases[] = {
      {{{"V1 {out:none}", "v1 {in:x}"}, {"V2 {out:y}", std::nullopt}}, "v1 2"},
      {{{std::nullopt, ""}, {"V2 {out:y}", "v2"}}, "V2 3 kg"},
      {{{"V1 {out:none}", std::nullopt}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const VariantCase& c : variant_cases) {
    SCOPED_TRACE(c.want.value_or("(none)"));
    const ModelIndexEntry entry = entry_with("Needs {out:none}.", "Needs {in:none}.", c.variants);
    EXPECT_EQ(view_of(answer, &entry).explanation, c.want);
  }
  // The paragraph that fills wins over every variant.
  const ModelIndexEntry first = entry_with("P {in:x}.", std::nullopt, {{"V {in:x}", std::nullopt}});
  EXPECT_EQ(view_of(answer, &first).explanation, "P 2.");

  // Still filled when the answer has no rows.
  const ModelIndexEntry entry = entry_with("x was {in:x}.", std::nullopt);
  const ResultView v = view_of(R"({"outcome":"SOLVED","value":null,"values":[]})", &entry);
  EXPECT_TRUE(v.rows.empty());
  EXPECT_EQ(v.explanation, "x was 2.");
}

TEST(compute_bridge_test, computes_through_the_engine) {
  const RegisteredModel& reg = model_registry()[0];
  auto form = build_capability_form("hvnc_bmi");
  ASSERT_TRUE(form);
  ComputeOutput out = compute_answer(reg, *form);
  EXPECT_EQ(out.request_json,
            R"({"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"1.75 m"},"target":null})");
  const ResultView& v = out.view;
  ASSERT_TRUE(v.solved) << v.outcome << " " << v.message;
  ASSERT_EQ(v.rows.size(), 2u);
  EXPECT_EQ(v.rows[0].symbol, "BMI");
  EXPECT_EQ(v.rows[0].meaning, "body mass index in kg/m^2");
  EXPECT_EQ(v.rows[0].value_text, "22.8571");
  EXPECT_EQ(v.rows[0].full_text, "22.8571428571");
  EXPECT_EQ(v.rows[0].unit, "");
  EXPECT_EQ(v.rows[1].value_text, "0.914286");
  EXPECT_EQ(v.equation_line, "Body mass index (a calculation, not medical advice): BMI = m/h^2");
  EXPECT_EQ(v.assumptions.size(), 2u);
  ASSERT_TRUE(v.explanation);
  EXPECT_NE(v.explanation->find(
                "With an input mass of 70 kg and a height of 1.75 m, the resulting index is "
                "22.8571."),
            std::string::npos)
      << *v.explanation;
  EXPECT_GE(v.elapsed_ms, 0.0);

  // A refusal keeps only its outcome, message and time.
  form->rows[1].value = "5";
  out = compute_answer(reg, *form);
  EXPECT_EQ(out.view.outcome, "INVALID_INPUT");
  EXPECT_FALSE(out.view.message.empty());
  EXPECT_TRUE(out.view.rows.empty());
  EXPECT_TRUE(out.view.assumptions.empty());
  EXPECT_FALSE(out.view.explanation);

  // A capability without an explanation record never shows one.
  auto wave = build_capability_form("hvnc_ultrasound_wavelength");
  ASSERT_TRUE(wave);
  out = compute_answer(reg, *wave);
  EXPECT_TRUE(out.view.solved) << out.view.message;
  EXPECT_FALSE(out.view.explanation);

  // A fit over lists: unitless outputs fill the explanation as bare numbers.
  auto fit = build_capability_form("hvnc_pk_terminal_half_life_fit");
  ASSERT_TRUE(fit);
  out = compute_answer(reg, *fit);
  EXPECT_TRUE(out.view.solved) << out.view.message;
  EXPECT_EQ(out.view.rows[0].symbol, "k");
  EXPECT_EQ(out.view.rows[0].value_text, "0.174805");
  ASSERT_TRUE(out.view.explanation);
  EXPECT_NE(out.view.explanation->find(
                "an elimination rate constant of 0.174805 per unit of the sampling times"),
            std::string::npos)
      << *out.view.explanation;
}

// The FitzHugh-Nagumo explanation states the stability the answer computed:
// the applied current of the second worked example makes the rest point
// unstable, and the text must not call it stable.
TEST(compute_bridge_test, fitzhugh_nagumo_explanation_follows_the_answer) {
  const RegisteredModel& reg = model_registry()[0];
  auto form = build_capability_form("hvnc_fitzhugh_nagumo_fixed_point");
  ASSERT_TRUE(form);
  ComputeOutput out = compute_answer(reg, *form);
  ASSERT_TRUE(out.view.explanation);
  EXPECT_NE(out.view.explanation->find("The Jacobian's trace is -0.50258 and determinant is 0.108069."),
            std::string::npos)
      << *out.view.explanation;
  EXPECT_TRUE(out.view.explanation->ends_with("stable: yes.")) << *out.view.explanation;

  for (FormRow& r : form->rows)
    if (r.symbol == "I") r.value = "0.5";
  out = compute_answer(reg, *form);
  ASSERT_TRUE(out.view.explanation);
  EXPECT_NE(out.view.explanation->find("The Jacobian's trace is 0.28822 and determinant"), std::string::npos)
      << *out.view.explanation;
  EXPECT_TRUE(out.view.explanation->ends_with("stable: no.")) << *out.view.explanation;
  EXPECT_EQ(out.view.explanation->find("remains at rest"), std::string::npos);
}

// A placeholder writes its value with its unit: no explanation of a worked
// example names the unit a second time in words.
TEST(compute_bridge_test, explanations_name_each_unit_once) {
  const RegisteredModel& reg = model_registry()[0];
  const char* doubled[] = {" m meters", " rad radians", " s seconds", " 1/m per meter", " 1/s per unit time",
                           " W in watts", " Hz hertz", " Pa pascals"};
  size_t explained = 0;
  for (const auto& [key, cap] : model_index_entry("halvenic_science")->caps) {
    auto form = build_capability_form(key);
    ASSERT_TRUE(form) << key;
    const ComputeOutput out = compute_answer(reg, *form);
    if (!out.view.explanation) continue;
    ++explained;
    for (const char* d : doubled) EXPECT_EQ(out.view.explanation->find(d), std::string::npos) << key << ":" << d;
  }
  EXPECT_EQ(explained, 83u);
}

// Answers the two templates cannot describe take a variant: the
// two-element Windkessel (its worked example) leaves out the
// characteristic impedance the templates name, and a Kaplan-Meier median
// that is not reached is none.
TEST(compute_bridge_test, explanations_from_variants) {
  const RegisteredModel& reg = model_registry()[0];
  const auto set = [](CapabilityForm& form, std::string_view symbol, std::string value) {
    for (FormRow& r : form.rows)
      if (r.symbol == symbol) r.value = std::move(value);
  };
  auto wk = build_capability_form("hvnc_windkessel_input_impedance");
  ASSERT_TRUE(wk);
  ComputeOutput out = compute_answer(reg, *wk);
  ASSERT_TRUE(out.view.explanation) << out.view.outcome << " " << out.view.message;
  EXPECT_TRUE(out.view.explanation->starts_with(
      "This calculation determines the input impedance of the two-element arterial Windkessel model"))
      << *out.view.explanation;
  // With the characteristic impedance the record's own paragraph fills.
  set(*wk, "model", "three_element");
  set(*wk, "Zc", "6666119.37");
  out = compute_answer(reg, *wk);
  ASSERT_TRUE(out.view.explanation) << out.view.outcome << " " << out.view.message;
  EXPECT_NE(out.view.explanation->find("along with the characteristic impedance 6.66612e+06"), std::string::npos)
      << *out.view.explanation;

  auto km = build_capability_form("hvnc_km_survival_median");
  ASSERT_TRUE(km);
  out = compute_answer(reg, *km);
  ASSERT_TRUE(out.view.explanation);
  EXPECT_NE(out.view.explanation->find("is identified as 23."), std::string::npos) << *out.view.explanation;
  // One event among five subjects: the curve never falls to one half.
  set(*km, "times", "6, 7, 10, 13, 16");
  set(*km, "events", "1, 0, 0, 0, 0");
  set(*km, "t", "8");
  out = compute_answer(reg, *km);
  ASSERT_TRUE(out.view.solved) << out.view.message;
  ASSERT_TRUE(out.view.explanation);
  EXPECT_NE(out.view.explanation->find("a survival probability of 0.8. The median survival time, defined as the "
                                       "first time point where the survival curve drops to or below one half, is "
                                       "not reached"),
            std::string::npos)
      << *out.view.explanation;
}

}  // namespace
}  // namespace zorvik
