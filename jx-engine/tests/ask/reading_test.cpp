// Readings and their AskResult: completeness, the reading and refusal
// shapes, the guarded solve of a complete reading, and the order and
// filters of reading lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "ask/ask_fixture.h"
#include "jx/budget.h"
#include "jx/reading.h"

namespace {

using namespace jx::ask;
using jx::InputValue;
using jx::NamedInput;

// Joins the member keys in their stored order, so a test checks the order of the members and not
// only which are present.
std::string keys_of(const jx::json::Value& object) {
  std::string out;
  for (const auto& m : object.members()) out += (out.empty() ? "" : " ") + m.key;
  return out;
}

// Writes the member as compact JSON, or "<absent>" when it is missing, so a missing member and a
// null one ("null") read differently.
std::string text(const jx::json::Value& object, std::string_view key) {
  const jx::json::Value* v = object.find(key);
  return v ? jx::json::write(*v) : "<absent>";
}

// Only the key and inputs are set; every other field keeps its default, which, as the completeness
// test shows, is a complete reading: no doubts, no needs, nothing unread.
Reading reading(std::string key, std::vector<NamedInput> inputs = {}) {
  Reading r;
  r.key = std::move(key);
  r.inputs = std::move(inputs);
  return r;
}

NamedInput text_input(const char* symbol, const char* value) {
  return {symbol, InputValue::text(value)};
}

// Each of doubts, unread and needs is set alone and cleared before the next, so each one is shown
// to make a reading incomplete by itself.
TEST(reading_test, completeness) {
  Reading r = reading("fix_bmi");
  EXPECT_TRUE(is_complete(r));  // no inputs, but nothing missing either
  r.doubts = {"a doubt"};
  EXPECT_FALSE(is_complete(r));
  r.doubts.clear();
  r.unread = 1;
  EXPECT_FALSE(is_complete(r));
  r.unread = 0;
  r.needs = {"m"};
  EXPECT_FALSE(is_complete(r));
}

TEST(reading_test, refusal_and_alternatives) {
  // A refusal always has the same five members in this order, with a null capability and target
  // and empty inputs.
  const auto r = refusal_result("UNRECOGNIZED_FORMAT",
                                "Type a question, e.g. one of the documented examples.");
  EXPECT_EQ(jx::json::write(r),
            R"({"outcome":"UNRECOGNIZED_FORMAT","capability":null,"inputs":{},"target":null,)"
            R"("message":"Type a question, e.g. one of the documented examples."})");
  const jx::Pack& pack = ask_fixture::model().pack;
  // Keys keep the order given; a key the pack does not know stays in the list with an empty name
  // instead of being dropped.
  EXPECT_EQ(
      jx::json::write(alternative_list(pack, {"fix_momentum", "no_such_key", "fix_square"})),
      R"([{"capability":"fix_momentum","name":"Momentum"},{"capability":"no_such_key","name":""},)"
      R"({"capability":"fix_square","name":"Area of a square"}])");
  EXPECT_EQ(jx::json::write(alternative_list(pack, {})), "[]");
}

TEST(reading_test, capability_name_and_kind) {
  const jx::Pack& pack = ask_fixture::model().pack;
  struct Case {
    const char* key;
    const char* name;
    const char* kind;
  };
  // An unknown key and the empty key both give an empty name and kind.
  const Case cases[] = {
      {"fix_bmi", "Body mass index", "procedure"},
      {"fix_square", "Area of a square", "formula"},
      // A relation and a procedure share this key: the relation wins.
      {"fix_velocity", "Velocity under uniform acceleration", "formula"},
      {"nothing", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const NameAndKind nk = capability_name_and_kind(pack, c.key);
    EXPECT_EQ(nk.name, c.name);
    EXPECT_EQ(nk.kind, c.kind);
  }
}

TEST(reading_test, complete_reading_is_solved) {
  const jx::Model& model = ask_fixture::model();
  Reading r = reading("fix_bmi", {text_input("m", "70 kg"), text_input("h", "1.75 m")});
  r.target = "BMI";
  // The form reading with no alternatives gives the full solved shape, with the answer as the last
  // member.
  const auto res = reading_result(model, r, kReadingForm, jx::json::Value::array());
  EXPECT_EQ(keys_of(res),
            "capability name kind inputs target request reading outcome message answer");
  EXPECT_EQ(text(res, "capability"), R"("fix_bmi")");
  EXPECT_EQ(text(res, "name"), R"("Body mass index")");
  EXPECT_EQ(text(res, "kind"), R"("procedure")");
  EXPECT_EQ(text(res, "inputs"), R"({"m":"70 kg","h":"1.75 m"})");
  // The reading's target is reported here even though the request below drops it for a procedure.
  EXPECT_EQ(text(res, "target"), R"("BMI")");
  // A procedure's request never names a target.
  EXPECT_EQ(text(res, "request"),
            R"({"key":"fix_bmi","inputs":{"m":"70 kg","h":"1.75 m"},"target":null})");
  EXPECT_EQ(text(res, "reading"), R"("form")");
  EXPECT_EQ(text(res, "outcome"), R"("SOLVED")");
  EXPECT_EQ(text(res, "message"), R"("Body mass index.")");
  const jx::json::Value* answer = res.find("answer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(text(*answer, "outcome"), R"("SOLVED")");
  // The answer is 70 / 1.75², that is 70 / 3.0625 = 22.857142857142854.
  EXPECT_EQ(text(*answer, "value"), "22.857142857142854");
}

TEST(reading_test, refused_solve_keeps_the_engines_message) {
  const jx::Model& model = ask_fixture::model();
  const Reading r =
      reading("fix_kinetic_energy", {text_input("m", "0 kg"), text_input("v", "3 m/s")});
  // The engine refuses m = 0; the result takes the engine's outcome and message, and the answer
  // still comes last.
  const auto res = reading_result(model, r, kReadingReader, jx::json::Value::array());
  EXPECT_EQ(text(res, "outcome"), R"("INVALID_INPUT")");
  EXPECT_EQ(text(res, "message"),
            R"("Kinetic energy: the condition m > 0 does not hold for these inputs.")");
  ASSERT_NE(res.find("answer"), nullptr);
  EXPECT_EQ(text(*res.find("answer"), "message"), text(res, "message"));
  EXPECT_EQ(res.members().back().key, "answer");
}

TEST(reading_test, incomplete_reading_lists_its_problems) {
  const jx::Model& model = ask_fixture::model();
  Reading r = reading("fix_bmi");
  r.needs = {"m", "h"};
  r.unread = 2;
  r.doubts = {"the word 'not' changes the meaning in a way this reader does not read"};
  auto alternatives = alternative_list(model.pack, {"fix_momentum"});
  // Without inputs nothing is solved: the members hold no answer but a needs list, and the given
  // alternatives sit right after the reading.
  const auto res = reading_result(model, r, kReadingReader, std::move(alternatives));
  EXPECT_EQ(
      keys_of(res),
      "capability name kind inputs target request reading alternatives outcome needs message");
  EXPECT_EQ(text(res, "inputs"), "{}");
  EXPECT_EQ(text(res, "target"), "null");
  EXPECT_EQ(text(res, "outcome"), R"("NEEDS_INPUT")");
  EXPECT_EQ(text(res, "needs"), R"(["m","h"])");
  // The message joins the needs, the count of unread values and each doubt with "; " inside one
  // pair of parentheses.
  EXPECT_EQ(res.find("message")->text(),
            "This looks like Body mass index, but the question could not be read completely (it "
            "needs: m, h; 2 "
            "stated value(s) could not be placed; the word 'not' changes the meaning in a way this "
            "reader does "
            "not read). Check the inputs and solve it from the form.");

  // Both inputs are read, but one doubt alone keeps the reading unsolved: needs is an empty array
  // and there is no answer.
  Reading doubt_only = reading("fix_bmi", {text_input("m", "70 kg"), text_input("h", "1.75 m")});
  doubt_only.doubts = {"h needs a unit of its kind"};
  const auto res2 = reading_result(model, doubt_only, kReadingReader, jx::json::Value::array());
  EXPECT_EQ(text(res2, "needs"), "[]");
  EXPECT_EQ(res2.find("message")->text(),
            "This looks like Body mass index, but the question could not be read completely (h "
            "needs a unit of "
            "its kind). Check the inputs and solve it from the form.");
  EXPECT_EQ(res2.find("answer"), nullptr);
}

TEST(reading_test, request_inputs) {
  const jx::Model& model = ask_fixture::model();
  // A symbol read twice keeps its first place and its last value; values
  // keep their JSON forms.
  Reading r =
      reading("fix_bmi", {{"m", InputValue::integer(70)},
                          {"h", InputValue::real(1.75)},
                          {"m", InputValue::text("71 kg")},
                          {"list", InputValue::json(*jx::json::parse("[1, 2]"))},
                          {"bad", InputValue::real(std::numeric_limits<double>::infinity())}});
  r.needs = {"x"};
  const auto res = reading_result(model, r, kReadingReader, jx::json::Value::array());
  // The second m replaces the first value in the first place; integer, real and JSON values keep
  // their JSON forms, and infinity is written as null.
  EXPECT_EQ(text(res, "inputs"), R"({"m":"71 kg","h":1.75,"list":[1,2],"bad":null})");
  // The request carries the very same inputs object as the result.
  EXPECT_EQ(text(*res.find("request"), "inputs"), text(res, "inputs"));
}

TEST(reading_test, formula_reading_passes_its_target) {
  const jx::Model& model = ask_fixture::model();
  Reading r = reading("fix_square", {text_input("s", "3 m")});
  r.target = "s";
  const auto res = reading_result(model, r, kReadingReader, jx::json::Value::array());
  EXPECT_EQ(text(res, "kind"), R"("formula")");
  // A formula's request passes the reading's target on, unlike a procedure's.
  EXPECT_EQ(text(res, "request"), R"({"key":"fix_square","inputs":{"s":"3 m"},"target":"s"})");
  // The solver saw the target: it refuses a target that is also given.
  EXPECT_EQ(text(res, "outcome"), R"("INVALID_INPUT")");
  EXPECT_EQ(text(res, "message"), R"("s is given as an input and asked for as the target.")");
  // With the target cleared, the same input solves.
  r.target.reset();
  EXPECT_EQ(text(reading_result(model, r, kReadingReader, jx::json::Value::array()), "outcome"),
            R"("SOLVED")");
}

TEST(reading_test, unknown_key) {
  const Reading r = reading("no_such_capability");
  // Even an unknown key goes through the solve, which refuses it, so an answer is present.
  const auto res =
      reading_result(ask_fixture::model(), r, kReadingReader, jx::json::Value::array());
  EXPECT_EQ(text(res, "name"), R"("")");
  EXPECT_EQ(text(res, "kind"), R"("")");
  EXPECT_EQ(text(res, "outcome"), R"("INVALID_INPUT")");
  ASSERT_NE(res.find("answer"), nullptr);
}

TEST(reading_test, result_members) {
  // Setting an existing member replaces it in place; setting a new one appends it; removing an
  // absent member changes nothing.
  auto r = refusal_result("OUT_OF_SCOPE", "m");
  set_result_member(r, "message", jx::json::Value::string("new"));
  set_result_member(r, "answer", jx::json::Value::null());
  EXPECT_EQ(keys_of(r), "outcome capability inputs target message answer");
  EXPECT_EQ(text(r, "message"), R"("new")");
  remove_result_member(r, "answer");
  remove_result_member(r, "absent");
  EXPECT_EQ(keys_of(r), "outcome capability inputs target message");
}

// [SECTION] The guarded solve

void throwing_native(jx::NativeResult&, std::string_view, const jx::CoercedInputs&) {
  // The exception leaves the native body; solve_reading must catch it and turn it into an
  // INTERNAL_ERROR answer.
  throw std::logic_error("a defect");
}

// Charges work until the limit stops it, then claims a result anyway.
void runaway_native(jx::NativeResult& r, std::string_view, const jx::CoercedInputs&) {
  // Stops as soon as charge_work reports the limit reached, then still sets a solved result, which
  // the guarded solve must not accept.
  for (int i = 0; i < 1'000'000; ++i) {
    if (!jx::charge_work()) break;
  }
  r.set_solved({{"y", jx::json::Value::from_double(1.0)}}, 0.0);
}

TEST(reading_test, solve_reading_survives_defects_and_runaways) {
  // Static, so each model is read once however often the test runs.
  static const jx::Model* const throwing = ask_fixture::read_model(&throwing_native);
  static const jx::Model* const runaway = ask_fixture::read_model(&runaway_native);
  const std::vector<NamedInput> x = {{"x", InputValue::integer(2)}};

  const jx::Answer a = solve_reading(*throwing, "fix_native", x, std::nullopt);
  EXPECT_EQ(a.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(a.message, "This computation stopped unexpectedly. Try other inputs.");
  const auto res =
      reading_result(*throwing, reading("fix_native", x), kReadingReader, jx::json::Value::array());
  EXPECT_EQ(text(res, "outcome"), R"("INTERNAL_ERROR")");
  EXPECT_EQ(text(res, "message"), R"("This computation stopped unexpectedly. Try other inputs.")");

  jx::WorkBudget& b = jx::work_budget();
  // Starts from the thread's unlimited budget, whatever an earlier test left.
  jx::clear_work_limit();
  // A limit of 1000 work units is reached inside the loop, so the claimed result is replaced by
  // INTERNAL_ERROR.
  const jx::Answer cut = solve_reading(*runaway, "fix_native", x, std::nullopt, 1000);
  EXPECT_EQ(cut.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(cut.message, "This computation stopped unexpectedly. Try other inputs.");
  // The thread's own (unlimited) budget is back.
  EXPECT_EQ(b.limit, ~uint64_t{0});
  EXPECT_FALSE(b.exhausted);
  // With room enough the same body's answer stands.
  EXPECT_EQ(solve_reading(*runaway, "fix_native", x, std::nullopt, 10'000'000).outcome, "SOLVED");

  // A tighter limit of the caller's own stays in force and stays reported.
  jx::set_work_allowance(500);
  // A caller's allowance of 500 is tighter than the 10'000'000 asked for, so it wins; it is kept
  // unchanged afterwards and its exhaustion stays visible.
  const uint64_t limit = b.limit;
  EXPECT_EQ(solve_reading(*runaway, "fix_native", x, std::nullopt, 10'000'000).outcome,
            "INTERNAL_ERROR");
  EXPECT_EQ(b.limit, limit);
  EXPECT_TRUE(b.exhausted);
  // Resets the thread's budget so later tests start unlimited again.
  jx::clear_work_limit();
  b.exhausted = false;
}

// [SECTION] Order and filters

TEST(reading_test, reading_order) {
  auto scored = [](const char* key, float score) {
    Reading r = reading(key);
    r.score = score;
    return r;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The expected order below shows the rules: higher score first, equal scores by key in byte
  // order ("hvnc" before "hvnc_x"), equal keys in their given order (B/first before B/second), and
  // NaN after every number, even 0.
  std::vector<Reading> list = {scored("B", 2.0f),      scored("C", 3.5f),    scored("A", 2.0f),
                               scored("hvnc_x", 1.0f), scored("hvnc", 1.0f), scored("N", nan),
                               scored("D", 0.0f)};
  list[0].target = "first";
  Reading twin = scored("B", 2.0f);
  twin.target = "second";
  list.push_back(twin);
  sort_readings(list);
  std::string got;
  for (const auto& r : list) got += r.key + (r.target ? "/" + *r.target : "") + " ";
  EXPECT_EQ(got, "C A B/first B/second hvnc hvnc_x D N ");
}

TEST(reading_test, close_readings) {
  // Builds a procedure with only a key and one output, whose meaning is what the closeness rule
  // compares.
  auto procedure = [](const char* key, const char* symbol, const char* meaning) {
    jx::Procedure p;
    p.key = key;
    p.outputs.push_back({symbol, "number", meaning, std::nullopt});
    return p;
  };
  const std::vector<jx::Procedure> procedures = {
      procedure("a", "X", "the kinetic energy"), procedure("b", "Y", "kinetic energies of a body"),
      procedure("c", "Z", "the momentum"), procedure("d", "W", "the values"),
      procedure("e", "V", "the values")};
  auto scored = [](const char* key, float score, std::optional<std::string> target) {
    Reading r = reading(key);
    r.score = score;
    r.target = std::move(target);
    return r;
  };
  // Every case is compared with this best reading: score 10, asking for X of "a".
  const Reading best = scored("a", 10.0f, "X");
  struct Case {
    Reading r;
    bool close;
  };
  // A score within a factor of 1.2 of the best is close whatever the target; a score within a
  // factor of 2 is close only when the target is the same symbol or its output meaning has the
  // same head words. For example, 8.0 × 2 = 16 ≥ 10 is close, but 4.9 × 2 = 9.8 is not.
  const Case cases[] = {
      {scored("c", 8.5f, "Z"), true},  // 8.5 x 1.2 = 10.2
      {scored("c", 8.5f, {}), true},
      {scored("c", 8.0f, "Z"), false},  // another quantity
      {scored("c", 8.0f, "X"), true},   // the same target symbol
      {scored("b", 8.0f, "Y"), true},   // the same head words: kinetic energy
      {scored("b", 4.9f, "Y"), false},  // 4.9 x 2 = 9.8
      {scored("c", 4.9f, "X"), false},
      {scored("b", 8.0f, {}), false},     // no target: only the factor 1.2
      {scored("zz", 8.0f, "X2"), false},  // no such procedure
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(is_close_reading(cases[i].r, best, procedures), cases[i].close);
  }
  // Meanings without head words do not ask for the same quantity.
  EXPECT_FALSE(is_close_reading(scored("d", 8.0f, "W"), scored("e", 10.0f, "V"), procedures));
  // "the values" has no head words. Below, "kinetic energies of a body" gives kinetic and energy,
  // and a target that is not an output, or no target, gives nothing.
  EXPECT_EQ(asked_output_words(procedures, scored("d", 1.0f, "W")), std::nullopt);
  EXPECT_EQ(asked_output_words(procedures, scored("b", 1.0f, "Y")),
            (std::vector<std::string>{"kinetic", "energy"}));
  EXPECT_EQ(asked_output_words(procedures, scored("b", 1.0f, "nope")), std::nullopt);
  EXPECT_EQ(asked_output_words(procedures, scored("b", 1.0f, {})), std::nullopt);

  std::vector<Reading> walked = {scored("c", 8.5f, "Z"), scored("c", 8.0f, "Z"),
                                 scored("b", 8.0f, "Y")};
  // The walk yields the close readings in list order, skipping c at 8.0 asking for Z, and keeps
  // returning nullptr once the list is used up.
  ReadingWalk walk(walked);
  std::string got;
  while (const Reading* r = next_close_reading(walk, best, procedures)) got += r->key;
  EXPECT_EQ(got, "cb");
  EXPECT_EQ(next_close_reading(walk, best, procedures), nullptr);
}

TEST(reading_test, retain_and_hit_keys) {
  const jx::Model& model = ask_fixture::model();
  std::vector<Reading> list = {reading("fix_bmi"), reading("fix_square"), reading("fix_velocity"),
                               reading("fix_square")};
  // Only readings whose key is a relation stay, in their order; the second fix_square also stays,
  // which is why three are left. An empty relation list drops them all.
  retain_readings_of(list, model.pack.relations);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].key, "fix_square");
  EXPECT_EQ(list[1].key, "fix_velocity");
  retain_readings_of(list, std::vector<jx::Relation>{});
  EXPECT_TRUE(list.empty());

  const auto index = get_search_index(model);
  // Each hit is an index entry number with a score; hit_keys maps hits in their given order to
  // entry keys, taking at most the given count.
  std::vector<ScoredEntry> hits = {{1, 3.0f}, {0, 2.0f}};
  const auto keys = hit_keys(hits, 4, *index);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], index->entries[1].key);
  EXPECT_EQ(keys[1], index->entries[0].key);
  EXPECT_EQ(hit_keys(hits, 1, *index).size(), 1u);
}

}  // namespace
