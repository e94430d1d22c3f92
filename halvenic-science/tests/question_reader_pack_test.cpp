// The question reader over the model's own pack: every documented question
// of every form, and every check of a form, reads as its own capability with
// its own values (a check that changes a value the form's wording keeps
// fixed, through the candidate stage, with the values it can place); the
// worked solves fit the reader's work allowance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "hvnc/model.h"
#include "jx/ask.h"
#include "jx/budget.h"
#include "jx/documented.h"
#include "jx/question_values.h"
#include "jx/reading.h"
#include "jx/units.h"
#include "jx/wording.h"

namespace {

const jx::json::Value* member(const jx::json::Value& object, std::string_view key) {
  return object.find(key);
}

std::string text_of(const jx::json::Value& object, std::string_view key) {
  const jx::json::Value* v = object.find(key);
  return v && v->is_string() ? v->text() : std::string();
}

// The values read agree with the inputs the form (or check) records.
void expect_inputs(const jx::json::Value& result, const jx::json::Value& want) {
  const jx::json::Value* got = member(result, "inputs");
  ASSERT_TRUE(got && got->is_object());
  ASSERT_EQ(got->members().size(), want.members().size()) << jx::json::write(*got);
  for (const auto& m : want.members()) {
    const jx::json::Value* v = got->find(m.key);
    ASSERT_NE(v, nullptr) << m.key;
    EXPECT_TRUE(jx::ask::input_values_agree(*v, m.value, false))
        << m.key << ": " << jx::json::write(*v) << " vs " << jx::json::write(m.value);
  }
}

// Whether the check changes a value that the form's documented question
// keeps fixed: a value with no slot ("0.38 1/cm", whose unit begins with a
// number; a unit the reader does not know, "30 MRayl"; a text without a unit
// for a number, N "16"; a number that stands twice, "30 ms" beside "30
// deg"). The form's own wording cannot read such a check; the candidate
// stage of the reader does.
bool changes_a_fixed_value(const jx::json::Value& form, const jx::json::Value& check) {
  const auto record = jx::ask::read_documented_question(hvnc::get_model().pack, form);
  const jx::json::Value* form_inputs = member(form, "inputs");
  const jx::json::Value* check_inputs = member(check, "inputs");
  if (!record || !form_inputs || !check_inputs) return false;
  for (const jx::ask::DocumentedValue& v : record->values) {
    const jx::json::Value* a = form_inputs->find(v.name);
    const jx::json::Value* b = check_inputs->find(v.name);
    const bool changed = !a || !b || !jx::ask::input_values_agree(*a, *b, false);
    if (changed && !std::holds_alternative<jx::ask::Slot>(v.source)) return true;
  }
  return false;
}

// A value the candidate stage can place: a number, or a text that is a
// number followed by a unit the reader reads after a number in a question
// ("2 1/mm" is not: a unit may not begin with a number).
bool placeable(const jx::json::Value& v) {
  if (!v.is_string()) return true;
  const auto tokens = jx::ask::tokenize(v.text());
  if (tokens.empty() || tokens[0].kind != jx::ask::TokenKind::Number) return false;
  if (tokens.size() == 1) return true;
  auto unit = jx::ask::read_unit_after_number(tokens, 0);
  if (!unit && tokens[1].kind == jx::ask::TokenKind::Word)
    unit = jx::ask::read_stated_unit(tokens, 0);
  return unit && unit->tokens_used + 1 == tokens.size();
}

// A number and its unit in SI: "1.63 MPa*s/m" and "1630000.0 kg/(m^2*s)"
// are one quantity.
std::optional<std::pair<jx::units::Dim, double>> quantity(const jx::json::Value& v) {
  if (!v.is_string()) return std::nullopt;
  const auto tokens = jx::ask::tokenize(v.text());
  if (tokens.size() < 2 || tokens[0].kind != jx::ask::TokenKind::Number) return std::nullopt;
  const auto unit = jx::ask::read_stated_unit(tokens, 0);
  if (!unit || unit->tokens_used + 1 != tokens.size() || unit->unit.offset != 0.0)
    return std::nullopt;
  return std::pair{unit->unit.dim, tokens[0].value * unit->unit.factor};
}

// The rows read for a matrix that the check writes as text, its rows
// separated by semicolons: [[10, 21], [8, 12]] for "10, 21; 8, 12".
bool rows_agree(const jx::json::Value& got, const std::string& text) {
  if (!got.is_array() || text.find(';') == std::string::npos) return false;
  std::vector<std::string> rows(1);
  for (char c : text) {
    if (c == ';')
      rows.emplace_back();
    else
      rows.back() += c;
  }
  if (rows.size() != got.items().size()) return false;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!jx::ask::input_values_agree(got.items()[i], jx::json::Value::string(rows[i]), false))
      return false;
  }
  return true;
}

// A number read for a text the check writes as that number ("17" for N),
// or the rows of a matrix text.
bool agrees(const jx::json::Value& got, const jx::json::Value& want) {
  if (jx::ask::input_values_agree(got, want, false)) return true;
  if (want.is_string() && rows_agree(got, want.text())) return true;
  const auto a = quantity(got), b = quantity(want);
  if (a && b) return a->first == b->first && jx::ask::values_close(a->second, b->second);
  if (!got.is_number() || !want.is_string()) return false;
  const auto t = jx::ask::tokenize(want.text());
  const auto g = jx::ask::tokenize(jx::json::write(got));
  return t.size() == 1 && g.size() == 1 && jx::ask::values_close(t[0].value, g[0].value);
}

// The candidate stage's reading of a check: every value it placed agrees
// with the check's, and a value it left out is one it cannot place.
void expect_read_inputs(const jx::json::Value& result, const jx::json::Value& want) {
  const jx::json::Value* got = member(result, "inputs");
  ASSERT_TRUE(got && got->is_object());
  EXPECT_LE(got->members().size(), want.members().size()) << jx::json::write(*got);
  for (const auto& m : want.members()) {
    const jx::json::Value* v = got->find(m.key);
    if (!v) {
      EXPECT_FALSE(placeable(m.value)) << m.key << " not read: " << jx::json::write(m.value);
      continue;
    }
    EXPECT_TRUE(agrees(*v, m.value))
        << m.key << ": " << jx::json::write(*v) << " vs " << jx::json::write(m.value);
  }
}

TEST(question_reader_pack_test, body_mass_index_in_centimetres) {
  const auto r =
      jx::ask::read_question(hvnc::get_model(), "Body mass index: m = 90 kg, h = 180 cm");
  EXPECT_EQ(text_of(r, "capability"), "hvnc_bmi");
  EXPECT_EQ(jx::json::write(*member(r, "inputs")), R"({"h":"180 cm","m":"90 kg"})");
  EXPECT_EQ(text_of(r, "reading"), "form");
  EXPECT_EQ(text_of(r, "outcome"), "SOLVED");
  const jx::json::Value* answer = member(r, "answer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(text_of(*answer, "solved_for"), "BMI");
  EXPECT_EQ(jx::json::write(*member(*answer, "value")), "27.7777777778");
}

// Pharmacokinetic questions with other values than their documented ones:
// the documented wording reads the values at its places, rates written in
// h^-1 included, and the capability computes them. Before these
// capabilities had documented questions the search read an IV bolus
// question as the non-compartmental analysis.
TEST(question_reader_pack_test, pharmacokinetic_questions_with_other_values) {
  struct Case {
    const char* question;
    const char* capability;
    const char* inputs;  // as read
    const char* solved_for;
    const char* value;  // SI
  };
  const Case cases[] = {
      {"IV bolus concentration: D = 300 mg, V = 30 L, k = 0.2 h^-1, t = 3 h",
       "hvnc_pk_iv_bolus_concentration", R"({"D":"300 mg","V":"30 L","k":"0.2 h^-1","t":"3 h"})",
       "C", "0.00548811636094"},
      {"What is the concentration 2 h after an IV bolus of D = 300 mg with V = 30 L and k = 0.3 "
       "h^-1?",
       "hvnc_pk_iv_bolus_concentration", R"({"D":"300 mg","V":"30 L","k":"0.3 h^-1","t":"2 h"})",
       "C", "0.00548811636094"},
      {"Michaelis-Menten steady state: R0 = 20 mg/h, Vmax = 30 mg/h, Km = 6 mg/L",
       "hvnc_pk_michaelis_menten_steady_state",
       R"({"Km":"6 mg/L","R0":"20 mg/h","Vmax":"30 mg/h"})", "C_ss", "0.012"},
      {"Time to steady state: CL = 5 L/h, V = 40 L, f = 50%",
       "hvnc_pk_time_to_steady_state_fraction", R"({"CL":"5 L/h","V":"40 L","f":0.5})", "t",
       "19962.6388001"},  // one half-life, ln 2 V/CL
      // The worked example's form keeps n_terminal = 4 fixed (4 also stands in both of its
      // lists) and reads other lists of any length at their places.
      {"Non-compartmental analysis: D = 250 mg, t = [0, 1, 2, 4, 8, 12], C = [12.5, 9.8, 7.9, 5.1, "
       "2.2, "
       "0.95], n_terminal = 4",
       "hvnc_pk_nca_iv_bolus",
       R"({"C":"[12.5, 9.8, 7.9, 5.1, 2.2, 0.95]","D":"250 mg","n_terminal":"4","t":"[0, 1, 2, 4, 8, 12]"})",
       "CL", "4.2812941509"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    const auto r = jx::ask::read_question(hvnc::get_model(), c.question);
    EXPECT_EQ(text_of(r, "capability"), c.capability);
    EXPECT_EQ(text_of(r, "reading"), "form");
    EXPECT_EQ(jx::json::write(*member(r, "inputs")), c.inputs);
    ASSERT_EQ(text_of(r, "outcome"), "SOLVED") << text_of(r, "message");
    const jx::json::Value* answer = member(r, "answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(text_of(*answer, "solved_for"), c.solved_for);
    EXPECT_EQ(jx::json::write(*member(*answer, "value")), c.value);
  }
}

// Iterates the pack as it stands: capabilities and forms are added over time.
TEST(question_reader_pack_test, every_form_and_check_reads_as_its_own_capability) {
  const jx::Model& model = hvnc::get_model();
  size_t solved_forms = 0, checks = 0, free_form_checks = 0;
  for (const jx::json::Value& form : model.pack.forms) {
    const std::string q = text_of(form, "q");
    SCOPED_TRACE(q);
    const std::string outcome = text_of(form, "outcome");
    const auto r = jx::ask::read_question(model, q);
    if (outcome != "SOLVED") {
      // Its own words match it, so a documented question decides, alone or
      // with another one that the same words follow.
      EXPECT_EQ(text_of(r, "reading"), "form");
      const std::string got = text_of(r, "outcome");
      EXPECT_TRUE(got == (outcome.empty() ? "UNRECOGNIZED_FORMAT" : outcome) || got == "AMBIGUOUS")
          << got;
      continue;
    }
    ++solved_forms;
    const std::string key = text_of(form, "key");
    EXPECT_EQ(text_of(r, "capability"), key);
    EXPECT_EQ(text_of(r, "outcome"), "SOLVED") << text_of(r, "message");
    if (const jx::json::Value* inputs = member(form, "inputs")) expect_inputs(r, *inputs);
    const jx::json::Value* list = member(form, "checks");
    if (!list || !list->is_array()) continue;
    for (const jx::json::Value& check : list->items()) {
      const std::string cq = text_of(check, "q");
      SCOPED_TRACE(cq);
      ++checks;
      const auto cr = jx::ask::read_question(model, cq);
      if (changes_a_fixed_value(form, check)) {
        // Not read by this form's wording: another form's, or the candidate
        // stage, reads it as its own capability with the values it can place.
        ++free_form_checks;
        EXPECT_EQ(text_of(cr, "capability"), key) << jx::json::write(cr);
        if (const jx::json::Value* inputs = member(check, "inputs"))
          expect_read_inputs(cr, *inputs);
        continue;
      }
      EXPECT_EQ(text_of(cr, "capability"), key) << jx::json::write(cr);
      if (const jx::json::Value* inputs = member(check, "inputs")) expect_inputs(cr, *inputs);
    }
  }
  EXPECT_GT(solved_forms, 0u);
  EXPECT_GT(checks, free_form_checks);
}

// A worked solve takes a small part of the allowance the reader gives it on
// the window's thread; a capability that needs more would be cut short there.
TEST(question_reader_pack_test, worked_solves_fit_the_reading_allowance) {
  const jx::Model& model = hvnc::get_model();
  for (const jx::json::Value& form : model.pack.forms) {
    if (text_of(form, "outcome") != "SOLVED") continue;
    const jx::json::Value* inputs = member(form, "inputs");
    if (!inputs || !inputs->is_object()) continue;
    SCOPED_TRACE(text_of(form, "q"));
    std::vector<jx::NamedInput> named;
    for (const auto& m : inputs->members())
      named.push_back({m.key, jx::input_value_from_json(m.value)});
    const uint64_t before = jx::work_budget().counter;
    const jx::Answer a = jx::ask::solve_reading(model, text_of(form, "key"), named, std::nullopt);
    EXPECT_EQ(a.outcome, "SOLVED") << a.message;
    EXPECT_LT(jx::work_budget().counter - before, jx::ask::kReadingSolveWorkSteps / 10);
  }
  // A heavier solve than its allowance is stopped, not answered.
  const std::vector<jx::NamedInput> bmi = {{"m", jx::InputValue::text("70 kg")},
                                           {"h", jx::InputValue::text("1.75 m")}};
  EXPECT_EQ(jx::ask::solve_reading(model, "hvnc_bmi", bmi, std::nullopt, 0).outcome,
            "INTERNAL_ERROR");
}

// Free-form questions: no documented question follows them, so the
// candidate stage reads them against the capabilities the search proposes.
TEST(question_reader_pack_test, free_form_questions) {
  const jx::Model& model = hvnc::get_model();
  const auto r = jx::ask::read_question(model,
                                        "What is the susceptible fraction at the end of an SIR "
                                        "epidemic with R0 = 2.5, s0 = 0.99, i0 = 0.01?");
  EXPECT_EQ(text_of(r, "capability"), "hvnc_epi_sir_final_size") << jx::json::write(r);
  EXPECT_EQ(text_of(r, "target"), "s_inf");
  EXPECT_EQ(text_of(r, "reading"), "reader");
  EXPECT_EQ(jx::json::write(*member(r, "inputs")), R"({"R0":2.5,"s0":0.99,"i0":0.01})");
  EXPECT_EQ(text_of(r, "outcome"), "SOLVED") << text_of(r, "message");

  const auto bmi =
      jx::ask::read_question(model, "What is the body mass index with m = 90 kg and h = 180 cm?");
  EXPECT_EQ(text_of(bmi, "capability"), "hvnc_bmi");
  EXPECT_EQ(text_of(bmi, "target"), "BMI");
  EXPECT_EQ(text_of(bmi, "outcome"), "SOLVED");
}

// The model's own wording tables, read although no relation uses them yet.
TEST(question_reader_pack_test, wording_tables) {
  const jx::Pack& pack = hvnc::get_model().pack;
  auto tags = [&](std::string_view q) {
    const auto w = jx::ask::analyse_wording(pack, jx::ask::tokenize(q));
    std::vector<std::string> out(w.tags.begin(), w.tags.end());
    std::sort(out.begin(), out.end());
    return out;
  };
  using Words = std::vector<std::string>;
  EXPECT_EQ(tags("A 12 N force pulls it."), Words({"force_stated"}));
  EXPECT_EQ(tags("A force of 12 pulls it."), Words());
  EXPECT_EQ(tags("It was dropped from rest."), Words({"free_fall", "from_rest"}));
  EXPECT_EQ(tags("It orbits two moons."), Words());
  const auto w =
      jx::ask::analyse_wording(pack, jx::ask::tokenize("The car decelerates. How many periods?"));
  EXPECT_EQ(w.notes, Words({"the wording 'decelerat' is not read by this reader",
                            "the wording 'period' is not read by this reader"}));
  const auto a = jx::ask::analyse_wording(pack, jx::ask::tokenize("What is the initial speed?"));
  ASSERT_TRUE(a.asked_label.has_value());
  EXPECT_EQ(a.asked_label->kind + "/" + a.asked_label->role, "speed/initial");
}

// With JX_ASK_DEBUG=1 one trace line per reading, at most 8: a question
// that more than 8 capabilities read.
TEST(question_reader_pack_test, debug_trace_of_many_readings) {
  const jx::Model& model = hvnc::get_model();
  const std::string q =
      "What is the concentration 2 h after an IV bolus of 500 mg with volume 40 L and elimination "
      "rate "
      "constant 0.1 1/h?";
  const auto index = jx::ask::get_search_index(model);
  const auto tokens = jx::ask::tokenize(q);
  const auto hits =
      jx::ask::score_index_entries(*index, jx::ask::query_words(tokens, 0, tokens.size()));
  size_t readings = 0;
  for (size_t i = 0; i < hits.size() && i < jx::ask::kMaxSearchHitsRead; ++i) {
    if (hits[i].score < hits[0].score * jx::ask::kCandidateCut) break;
    ++readings;
  }
  ASSERT_GT(readings, jx::ask::kMaxTraceLines);
  setenv("JX_ASK_DEBUG", "1", 1);
  testing::internal::CaptureStderr();
  (void)jx::ask::read_question(model, q);
  const std::string trace = testing::internal::GetCapturedStderr();
  unsetenv("JX_ASK_DEBUG");
  size_t lines = 0;
  for (char c : trace) lines += c == '\n';
  EXPECT_EQ(lines, jx::ask::kMaxTraceLines) << trace;
}

}  // namespace
