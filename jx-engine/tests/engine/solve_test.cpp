// The solve pipeline over a test pack and a scripted native entry: lookup,
// reading and converting inputs, coercion, required and whole-number checks,
// and the three answers of the procedure path.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "jx/coerce.h"  // coerced_value_text
#include "jx/solve.h"

namespace {

using jx::InputValue;

// The dim arrays have eight exponents each, and temperature and temperature_difference share a
// dimension, differing only by the difference flag. t_all is native, has only m required, and has
// one input per reading path: a unit kind, pure numbers, an absolute temperature and a difference,
// a kind the pack lacks, kind "integer" (not among the kinds), a choice and a vector. t_two has
// two required inputs and a structured example, and t_expr is not native and its output has no
// expression. The relation t_relation has one symbol and no forms.
constexpr const char* kTestPack = R"pack({
  "kinds": {
    "mass": {"dim": ["1","0","0","0","0","0","0","0"], "unit": "kg"},
    "length": {"dim": ["0","1","0","0","0","0","0","0"], "unit": "m"},
    "temperature": {"dim": ["0","0","0","0","1","0","0","0"], "unit": "K"},
    "temperature_difference": {"dim": ["0","0","0","0","1","0","0","0"], "unit": "K", "difference": true},
    "efficiency": {"dim": ["0","0","0","0","0","0","0","0"], "unit": "1"},
    "number": {"dim": ["0","0","0","0","0","0","0","0"], "unit": "1"}
  },
  "relations": [{"key": "t_relation", "name": "A relation", "symbols": {"V": {}}, "order": ["V"], "forms": {},
                 "residual_terms": [], "residual_bounded": []}],
  "procedures": [
    {"key": "t_all", "name": "All kinds", "method": "y = m + f", "primary": "y", "native": true,
     "inputs": [
       {"symbol": "m", "kind": "mass", "type": "number", "meaning": "mass"},
       {"symbol": "f", "kind": "number", "type": "number", "meaning": "fraction", "required": false},
       {"symbol": "T", "kind": "temperature", "type": "number", "meaning": "temperature", "required": false},
       {"symbol": "dT", "kind": "temperature_difference", "type": "number", "meaning": "rise", "required": false},
       {"symbol": "e", "kind": "efficiency", "type": "number", "meaning": "efficiency", "required": false},
       {"symbol": "q", "kind": "no_such_kind", "type": "", "meaning": "plain", "required": false},
       {"symbol": "n", "kind": "integer", "type": "number", "meaning": "count", "required": false},
       {"symbol": "sex", "kind": "", "type": "choice", "meaning": "sex", "choices": ["male", "female"], "required": false},
       {"symbol": "v", "kind": "number", "type": "vector", "meaning": "values", "required": false}
     ],
     "outputs": [{"symbol": "z", "kind": "length", "meaning": "first output"},
                 {"symbol": "y", "kind": "mass", "meaning": "primary output"},
                 {"symbol": "w", "kind": "number", "meaning": "pure"}],
     "assumptions": ["one", "two"], "structured_example": "solve('t_all', m='1 kg')"},
    {"key": "t_two", "name": "Two inputs", "method": "y = a b", "primary": "y", "native": true,
     "inputs": [
       {"symbol": "a", "kind": "mass", "type": "number", "meaning": "body mass"},
       {"symbol": "b", "kind": "length", "type": "number", "meaning": "height"}
     ],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y"}],
     "structured_example": "solve('t_two', a='70 kg', b='1.75 m')"},
    {"key": "t_expr", "name": "Expressions", "method": "y = x", "primary": "y", "native": false,
     "inputs": [
       {"symbol": "x", "kind": "number", "type": "number", "meaning": "x"},
       {"symbol": "v", "kind": "number", "type": "vector", "meaning": "v", "required": false}
     ],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y"}]}
  ]})pack";

// The scripted native entry: records what it was given, answers what the
// test set.
jx::NativeResult g_script;
// g_seen keeps the inputs of the latest body call and g_calls counts calls, so a test can prove
// the body never ran when an input fails earlier.
jx::CoercedInputs g_seen;
int g_calls = 0;

// Ignores the capability key and overwrites the result with the scripted one, whatever the inputs
// were.
void scripted_native(jx::NativeResult& result, std::string_view, const jx::CoercedInputs& inputs) {
  ++g_calls;
  g_seen = inputs;
  result = g_script;
}

// The scripted size rule: t_all's vector v takes at most three values.
std::optional<std::string> at_most_three(const jx::ListSize& size) {
  // Accepts up to three entries; any non-empty return becomes the refusal text.
  if (size.length <= 3) return std::nullopt;
  return "give at most three values";
}

jx::ListSizeRule scripted_size_rules(std::string_view key, std::string_view symbol) {
  // Only t_all's v has a rule; a null rule for every other key and symbol means no size limit.
  return key == "t_all" && symbol == "v" ? &at_most_three : nullptr;
}

const jx::Model& test_model() {
  // The model is built on first use and never deleted, so every test shares one parsed pack; a
  // pack that fails to read throws, failing the test that first asks for it.
  static const jx::Model* const m = [] {
    auto pack = jx::read_pack(kTestPack);
    if (!pack) throw std::runtime_error(pack.error());
    auto* model = new jx::Model;
    model->pack = std::move(pack).value();
    model->native = &scripted_native;
    model->size_rules = &scripted_size_rules;
    return model;
  }();
  return *m;
}

class SolveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Default script: a solved result with four outputs in order z, primary y, integer w and an
    // undeclared string "extra", with residual 0.0. Tests edit this state and loops call SetUp
    // again so each case starts from it.
    g_script.set_solved({{"z", jx::json::Value::number_text("2.5")},
                         {"y", jx::json::Value::number_text("7.0")},
                         {"w", jx::json::Value::from_int(3)},
                         {"extra", jx::json::Value::string("x")}},
                        0.0);
    // Clears what the previous run recorded so assertions see only the current run.
    g_seen.clear();
    g_calls = 0;
  }
  static jx::Answer run(std::string_view key, std::vector<jx::NamedInput> in,
                        std::optional<std::string> target = std::nullopt) {
    // Every call goes through the shared test model, so the scripted body and size rule are always
    // in effect.
    return jx::solve(test_model(), key, in, target);
  }
};

jx::NamedInput text(const char* s, const char* t) { return {s, InputValue::text(t)}; }

double seen_number(const std::string& symbol) {
  const auto it = g_seen.find(symbol);
  // Returns a sentinel instead of throwing when the symbol was not passed or is not a number, so
  // the expectation fails with a readable value.
  if (it == g_seen.end() || jx::coerced_kind(it->second) != jx::CoercedKind::Number) return -12345.0;
  // Alternative 0 of the coerced value holds the number.
  return std::get<0>(it->second);
}

// Each row: one input of t_all given with m = 1 kg; either the SI value the
// body receives, or the INVALID_INPUT message.
struct InputCase {
  const char* symbol;
  InputValue value;
  // SI value expected in the body, compared exactly.
  double si;            // when message is empty
  const char* message;  // "" when accepted
};

// Worked conversions: "500 g" is 0.5 kg, "5 degC" is 278.15 K for T but 5 K for the difference dT,
// and "90 %" or "90%" is 0.9. A boolean true reads as 1.0 for the pure number f but is refused for
// the mass m. The lacking kind of q reads a bare number but refuses any unit, a choice matches "
// Female " after trimming and ignoring case, and v refuses scalars and entries that are not
// numbers.
const InputCase kInputCases[] = {
    {"m", InputValue::text("70"), 70.0, ""},  // no unit: the kind's SI unit
    {"m", InputValue::integer(70), 70.0, ""},
    {"m", InputValue::real(0.5), 0.5, ""},
    {"m", InputValue::text("500 g"), 0.5, ""},
    {"m", InputValue::text("3 m"), 0, "m is a mass: its unit must be like kg, not 'm'."},
    {"m", InputValue::text("3 furlongs"), 0,
     "cannot read m='3 furlongs': give a number and a unit of mass (e.g. '3 kg')."},
    {"m", InputValue::text("heavy"), 0, "cannot read m='heavy': give a number and a unit of mass (e.g. '3 kg')."},
    {"m", InputValue::text(""), 0, "cannot read m='': give a number and a unit of mass (e.g. '3 kg')."},
    {"m", InputValue::json(jx::json::Value::boolean(true)), 0,
     "cannot read m=True: give a number and a unit of mass (e.g. '3 kg')."},
    {"T", InputValue::text("5 degC"), 278.15, ""},   // a temperature takes the offset
    {"dT", InputValue::text("5 degC"), 5.0, ""},     // a difference does not
    {"e", InputValue::text("90 %"), 0.9, ""},        // a dimensionless kind reads "%" as a unit
    {"f", InputValue::text("1/4"), 0.25, ""},
    {"f", InputValue::text("1 / 4"), 0.25, ""},
    {"f", InputValue::text("90%"), 0.9, ""},         // a pure number as a percentage
    {"f", InputValue::text("95 %"), 0.95, ""},
    {"f", InputValue::json(jx::json::Value::boolean(true)), 1.0, ""},
    {"f", InputValue::text("1/0"), 0, "f='1/0' is not a number."},
    {"f", InputValue::text("inf"), 0, "f='inf' is not a number."},
    {"f", InputValue::text("nan"), 0, "f='nan' is not a number."},
    {"f", InputValue::text("90 x"), 0, "f='90 x' is not a number."},
    {"f", InputValue(), 0, "f=None is not a number."},
    {"f", InputValue::json(jx::json::Value::array()), 0, "f=[] is not a number."},
    {"q", InputValue::text("2e3"), 2000.0, ""},       // a kind the pack lacks: a pure number
    {"q", InputValue::text("2 kg"), 0, "q='2 kg' is not a number."},
    {"sex", InputValue::text(" Female "), 0, ""},
    {"sex", InputValue::text("f"), 0, "sex: one of male, female; got 'f'."},
    {"v", InputValue::integer(3), 0, "v: expected a vector, got 3."},
    {"v", InputValue::real(2.5), 0, "v: expected a vector, got 2.5."},
    {"v", InputValue::json(jx::json::Value::boolean(false)), 0, "v: expected a vector, got False."},
    {"v", InputValue::text("1 x"), 0, "v: 'x' is not a number."},
};

TEST_F(SolveTest, one_input_each) {
  for (const auto& c : kInputCases) {
    SCOPED_TRACE(std::string(c.symbol) + "=" + jx::input_value_repr(c.value));
    SetUp();
    std::vector<jx::NamedInput> in;
    // m is required, so every row except m's own supplies a valid mass and only the row's input
    // can fail.
    if (std::string_view(c.symbol) != "m") in.push_back({"m", InputValue::text("1 kg")});
    in.push_back({c.symbol, c.value});
    const jx::Answer a = run("t_all", in);
    if (*c.message) {
      EXPECT_EQ(a.outcome, "INVALID_INPUT");
      EXPECT_EQ(a.message, c.message);
      // A failed reading is answered before any capability context is attached, so no solved_for
      // key appears.
      EXPECT_EQ(jx::answer_json_text(a).find("solved_for"), std::string::npos);  // no context
      EXPECT_EQ(g_calls, 0);
      continue;
    }
    EXPECT_EQ(a.outcome, "SOLVED") << a.message;
    if (std::string_view(c.symbol) == "sex") {
      // The body gets the choice in its declared spelling; the given entry carries that text with
      // a NaN value, as a choice has no number.
      EXPECT_EQ(std::get<2>(g_seen.at("sex")), "female");
      ASSERT_EQ(a.given.size(), 2u);
      EXPECT_EQ(a.given[1].symbol, "sex");
      EXPECT_EQ(a.given[1].text, "female");
      EXPECT_TRUE(std::isnan(a.given[1].value));
      continue;
    }
    // Number rows end here by checking the exact SI value the body received.
    EXPECT_EQ(seen_number(c.symbol), c.si);
  }
}

TEST_F(SolveTest, lookup) {
  jx::Answer a = run("t_nothing", {});
  EXPECT_EQ(jx::answer_json_text(a),
            R"({"outcome":"INVALID_INPUT","message":"unknown capability 't_nothing'","value":null,"unit":null})");
  // Keys are matched byte for byte: no case folding and no trimming.
  EXPECT_EQ(run("T_ALL", {}).message, "unknown capability 'T_ALL'");  // exact bytes
  EXPECT_EQ(run("t_all ", {}).message, "unknown capability 't_all '");
  // A relation key takes the relation path (its only symbol has no forms).
  a = run("t_relation", {});
  EXPECT_EQ(a.outcome, "INVALID_INPUT");
  // A relation key is answered by the relation path, which prefixes the relation's name to its
  // failure text; only the start is checked.
  EXPECT_EQ(a.message.rfind("A relation: with these inputs, no real value of ", 0), 0u) << a.message;
}

TEST_F(SolveTest, unknown_input_wins_over_a_missing_one) {
  // zz is reported although b is also missing, and the reply lists every input with its meaning in
  // declaration order.
  const jx::Answer a = run("t_two", {text("zz", "1"), text("a", "70 kg")});
  EXPECT_EQ(a.outcome, "INVALID_INPUT");
  EXPECT_EQ(a.message, "'zz' is not an input of t_two. It takes: a (body mass), b (height).");
  // Input names are case sensitive, and an empty name is treated like any other unknown one.
  EXPECT_EQ(run("t_two", {text("A", "1")}).message, "'A' is not an input of t_two. It takes: a (body mass), b (height).");
  EXPECT_EQ(run("t_two", {text("", "1")}).message, "'' is not an input of t_two. It takes: a (body mass), b (height).");
  EXPECT_EQ(g_calls, 0);
}

TEST_F(SolveTest, missing_inputs) {
  jx::Answer a = run("t_two", {});
  // NEEDS_INPUT names the missing inputs in declaration order, their meanings joined by "; ", then
  // the procedure's example.
  EXPECT_EQ(jx::answer_json_text(a),
            R"({"outcome":"NEEDS_INPUT","message":"t_two needs a, b (body mass; height). )"
            R"(Example: solve('t_two', a='70 kg', b='1.75 m').","value":null,"unit":null})");
  a = run("t_two", {text("b", "1.75 m")});
  EXPECT_EQ(a.message, "t_two needs a (body mass). Example: solve('t_two', a='70 kg', b='1.75 m').");
  // A bad input is reported before the missing one.
  a = run("t_two", {text("b", "tall")});
  EXPECT_EQ(a.outcome, "INVALID_INPUT");
  EXPECT_EQ(g_calls, 0);
}

TEST_F(SolveTest, repeated_input_later_value_first_position) {
  // The later a replaces the earlier one's value but keeps its first position, so si is a then b.
  const jx::Answer a = run("t_two", {text("a", "1 kg"), text("b", "2 m"), text("a", "3 kg")});
  EXPECT_EQ(a.outcome, "SOLVED");
  ASSERT_EQ(a.si.size(), 2u);
  EXPECT_EQ(a.si[0], (std::pair<std::string, double>{"a", 3.0}));
  EXPECT_EQ(a.si[1], (std::pair<std::string, double>{"b", 2.0}));
  EXPECT_EQ(seen_number("a"), 3.0);
}

TEST_F(SolveTest, whole_numbers) {
  struct Case {
    const char* n;
    const char* message;
  };
  // Exponent notation and negatives count as whole; 2.5, 1/3 and nan/1 do not.
  const Case cases[] = {
      {"3", ""},
      {"-4", ""},
      {"1e3", ""},
      {"2.5", "All kinds: n must be a whole number."},
      {"nan/1", "All kinds: n must be a whole number."},
      {"1/3", "All kinds: n must be a whole number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    SetUp();
    const jx::Answer a = run("t_all", {text("m", "1 kg"), text("n", c.n)});
    if (*c.message) {
      EXPECT_EQ(a.outcome, "INVALID_INPUT");
      EXPECT_EQ(a.message, c.message);
      // This check comes after reading, so the failure carries the context: solved_for and both SI
      // inputs m and n.
      EXPECT_EQ(a.solved_for, "y");
      EXPECT_EQ(a.si.size(), 2u);
      EXPECT_EQ(g_calls, 0);
    } else {
      EXPECT_EQ(a.outcome, "SOLVED");
    }
  }
}

TEST_F(SolveTest, solved_answer) {
  // The choice "MALE" is canonicalised to "male"; z is passed as the target.
  const jx::Answer a = run("t_all", {text("m", "2 kg"), text("sex", "MALE")}, "z");
  EXPECT_EQ(g_calls, 1);
  // si lists only number inputs, so the choice is absent; values keep the body's output order with
  // units from the declared kinds, empty for the number kind w and the undeclared "extra", and
  // value with unit is the primary y.
  EXPECT_EQ(jx::answer_json_text(a),
            R"({"outcome":"SOLVED","message":"","value":7.0,"unit":"kg","solved_for":"y","si":[["m",2.0]],)"
            R"("values":[["z",2.5,"m"],["y",7.0,"kg"],["w",3,""],["extra","x",""]],"target":"y",)"
            R"("phrase":"first output","assumptions":["one","two"],"name":"All kinds","equation":"y = m + f"})");
  ASSERT_EQ(a.given.size(), 2u);
  EXPECT_EQ(a.given[0].symbol, "m");
  EXPECT_EQ(a.given[0].unit, "kg");
  EXPECT_EQ(a.given[0].value, 2.0);
  EXPECT_EQ(a.given[0].text, "");
  EXPECT_EQ(a.given[1].text, "male");
}

TEST_F(SolveTest, residual_threshold) {
  // The smallest double above 1e-9, which the threshold must reject.
  const double just_above = std::nextafter(1e-9, 1.0);
  struct Case {
    double residual;
    bool solved;
  };
  const Case cases[] = {
      {0.0, true}, {1e-9, true}, {-1.0, true}, {just_above, false}, {1.0000001e-9, false},
      {std::numeric_limits<double>::infinity(), false}, {std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.residual);
    SetUp();
    g_script.residual = c.residual;
    const jx::Answer a = run("t_all", {text("m", "2 kg")});
    if (c.solved) {
      EXPECT_EQ(a.outcome, "SOLVED");
      continue;
    }
    // The rejected answer keeps unit, context and given inputs but has no value and no values
    // list.
    EXPECT_EQ(jx::answer_json_text(a),
              R"({"outcome":"INTERNAL_ERROR","message":"I computed a value but it did not pass the checks, )"
              R"(so I am not showing it.","value":null,"unit":"kg","solved_for":"y","si":[["m",2.0]],"target":"y",)"
              R"("phrase":"first output","assumptions":["one","two"],"name":"All kinds","equation":"y = m + f"})");
    EXPECT_EQ(a.given.size(), 1u);
  }
}

TEST_F(SolveTest, primary_value) {
  struct Case {
    const char* json;  // the primary output's value
    bool has_value;
  };
  // Only a finite number becomes the answer's value; an array, null, a string and 1e999, which no
  // finite double holds, leave it empty.
  const Case cases[] = {{"7.5", true}, {"[1.0, 2.0]", false}, {"null", false}, {"\"7\"", false}, {"1e999", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    SetUp();
    // Index 1 is y in the order SetUp writes.
    g_script.outputs[1].second = *jx::json::parse(c.json);
    const jx::Answer a = run("t_all", {text("m", "2 kg")});
    EXPECT_EQ(a.outcome, "SOLVED");
    EXPECT_EQ(a.value.has_value(), c.has_value);
    // Whatever the primary holds, the answer stays SOLVED and all four outputs are still listed.
    EXPECT_EQ(a.values.size(), 4u);
  }
  // No output of the primary's name: solved without a value.
  SetUp();
  // Drops y, the primary, leaving z, w and extra.
  g_script.outputs.erase(g_script.outputs.begin() + 1);
  EXPECT_FALSE(run("t_all", {text("m", "2 kg")}).value);
}

TEST_F(SolveTest, refused_and_not_handled) {
  g_script.set_refused("the mass must lie between 1 and 2 kg");
  jx::Answer a = run("t_all", {text("m", "5 kg"), text("f", "1")});
  // The refusal text is prefixed with the procedure name and ended with a period, and si lists the
  // given number inputs in order.
  EXPECT_EQ(jx::answer_json_text(a),
            R"({"outcome":"INVALID_INPUT","message":"All kinds: the mass must lie between 1 and 2 kg.",)"
            R"("value":null,"unit":null,"solved_for":"y","si":[["m",5.0],["f",1.0]]})");
  g_script.set_not_handled();
  a = run("t_all", {text("m", "5 kg")});
  // A body that does not handle the key yields the generic internal error with no capability
  // context.
  EXPECT_EQ(jx::answer_json_text(a),
            R"({"outcome":"INTERNAL_ERROR","message":"Internal error: this is a defect in the engine, not a )"
            R"(property of your question. Please report it with the question.","value":null,"unit":null})");
}

// A body stopped by an arithmetic error of the runtime: out of scope, the
// primary output named by its meaning, with the capability context of a
// refusal.
TEST_F(SolveTest, out_of_range) {
  g_script.set_out_of_range();
  const jx::Answer a = run("t_all", {text("m", "5 kg"), text("f", "1")});
  // The primary is named by its meaning and symbol, "primary output (y)".
  EXPECT_EQ(jx::answer_json_text(a),
            R"({"outcome":"OUT_OF_SCOPE","message":"All kinds: with these inputs, primary output (y) cannot be )"
            R"(computed: a quantity on the way to it goes beyond the range of numbers this program can represent. )"
            R"(Check each value and its unit.","value":null,"unit":null,"solved_for":"y","si":[["m",5.0],["f",1.0]]})");
}

// A list the body refuses for its size alone is not converted and the body
// does not run; the refusal comes where the body's would, after every input
// is read and after the required ones, and a later value of the symbol
// replaces it. The size is judged before the entries.
TEST_F(SolveTest, size_rules) {
  const std::string too_many = "All kinds: give at most three values.";
  const InputValue four = InputValue::json(*jx::json::parse("[1, 2, 3, 4]"));
  const struct {
    std::vector<jx::NamedInput> inputs;
    std::string message;  // "" when solved
    const char* seen_v;   // what the body receives, when it runs
  } cases[] = {
      {{text("m", "1 kg"), text("v", "1 2 3")}, "", "Vector [1.0, 2.0, 3.0]"},
      {{text("m", "1 kg"), text("v", "1 2 3 4")}, too_many, nullptr},
      {{text("m", "1 kg"), {"v", four}}, too_many, nullptr},
      {{text("m", "1 kg"), text("v", "[1 2 x 4]")}, too_many, nullptr},
      {{text("m", "1 kg"), text("v", "1 x")}, "v: 'x' is not a number.", nullptr},
      {{text("m", "1 kg"), {"v", InputValue::integer(3)}}, "v: expected a vector, got 3.", nullptr},
      {{text("v", "1 2 3 4")}, "t_all needs m (mass). Example: solve('t_all', m='1 kg').", nullptr},
      {{text("v", "1 2 3 4"), text("m", "1 kg"), text("sex", "x")},
       "sex: one of male, female; got 'x'.", nullptr},
      {{text("v", "1 2 3 4"), text("m", "1 kg"), text("f", "x")}, "f='x' is not a number.", nullptr},
      {{text("m", "1 kg"), text("v", "1 2 3 4"), text("v", "1 2")}, "", "Vector [1.0, 2.0]"},
      {{text("m", "1 kg"), text("v", "1 2"), text("v", "1 2 3 4")}, too_many, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    const jx::Answer a = run("t_all", c.inputs);
    EXPECT_EQ(a.message, c.message);
    // The body runs exactly when a list value is expected.
    EXPECT_EQ(g_calls, c.seen_v ? 1 : 0);
    if (c.seen_v) {
      // Renders the coerced vector, confirming the entries reached the body as numbers.
      EXPECT_EQ(jx::coerced_value_text(g_seen.at("v")), c.seen_v);
    }
  }
}

TEST_F(SolveTest, model_without_native_entry) {
  jx::Model bare;
  bare.pack = test_model().pack;
  // A bare model has no native entry, so the native t_two cannot run and gets the standard
  // internal error.
  const jx::Answer a = jx::solve(bare, "t_two", {text("a", "1"), text("b", "1")}, std::nullopt);
  EXPECT_EQ(a.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(a.message, jx::internal_error_answer().message);
}

TEST_F(SolveTest, non_native_procedure) {
  // Only number inputs are supported without a native entry.
  jx::Answer a = run("t_expr", {text("x", "1"), text("v", "1 2")});
  // The vector input is refused even though x is valid.
  EXPECT_EQ(a.message, "v: a vector input is not supported by this build.");
  // An output without an expression cannot be computed.
  a = run("t_expr", {text("x", "1")});
  // The output has no expression, so it cannot be computed without a body; the scripted body is
  // still never called.
  EXPECT_EQ(a.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(g_calls, 0);
}

TEST_F(SolveTest, builders) {
  const jx::Model& model = test_model();
  // Although both pack kinds have unit "1", number gives an empty text and efficiency gives "1";
  // an empty or unknown kind also gives "".
  EXPECT_EQ(jx::kind_unit_text(model, "number"), "");
  EXPECT_EQ(jx::kind_unit_text(model, ""), "");
  EXPECT_EQ(jx::kind_unit_text(model, "efficiency"), "1");
  EXPECT_EQ(jx::kind_unit_text(model, "mass"), "kg");
  EXPECT_EQ(jx::kind_unit_text(model, "no_such_kind"), "");
  const jx::Procedure& p = *jx::find_procedure(model.pack.procedures, "t_all");
  // A declared output takes its kind's unit; an output the procedure does not declare gets "".
  const auto v = jx::output_values({{"y", jx::json::Value::from_int(1)}, {"undeclared", jx::json::Value()}}, p, model);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].unit, "kg");
  EXPECT_EQ(v[1].unit, "");
  const auto r = jx::refusal_answer(p, {}, "no");
  // With no SI inputs, the refusal omits the si key but keeps solved_for.
  EXPECT_EQ(jx::answer_json_text(r),
            R"({"outcome":"INVALID_INPUT","message":"All kinds: no.","value":null,"unit":null,"solved_for":"y"})");
}

TEST_F(SolveTest, request_texts) {
  const jx::Model& model = test_model();
  // Text that is not JSON and JSON that is not an object are both UNRECOGNIZED_FORMAT, with the
  // parser's reason in the message.
  EXPECT_EQ(jx::solve_request_text(model, "not json"),
            R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: expected value at line 1 column 1",)"
            R"("value":null,"unit":null})");
  EXPECT_EQ(jx::solve_request_text(model, "[1]"),
            R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: the request must be a JSON object",)"
            R"("value":null,"unit":null})");
  // An object with no key asks for the empty capability name.
  EXPECT_EQ(jx::solve_request_text(model, "{}"),
            R"({"outcome":"INVALID_INPUT","message":"unknown capability ''","value":null,"unit":null})");
  const std::string deep(100000, '[');
  // Deeply nested input must come back as UNRECOGNIZED_FORMAT.
  EXPECT_NE(jx::solve_request_text(model, deep).find("UNRECOGNIZED_FORMAT"), std::string::npos);
  // A million digits read as infinity: out of range before the body runs.
  const std::string huge = R"({"key":"t_two","inputs":{"a":")" + std::string(1000000, '9') + R"( kg","b":"1 m"}})";
  EXPECT_NE(jx::solve_request_text(model, huge).find("\"outcome\":\"OUT_OF_SCOPE\""), std::string::npos);
  EXPECT_EQ(g_calls, 0);
}

// A number input that reads as infinite, as given or once in SI units, is
// beyond the range of doubles: no body sees it (one would refuse it as "not
// a positive number"). The largest double still passes.
TEST_F(SolveTest, infinite_inputs_are_out_of_range) {
  struct Case {
    const char* symbol;
    InputValue value;
    const char* shown;
  };
  // Worked case: 1e306 t is finite as written but is 1e309 kg in SI, beyond the double range;
  // inf/1 and -1e999 reach infinity as a fraction and as text, and the lacking kind q and the
  // integer kind n are checked the same way.
  const Case cases[] = {
      {"m", InputValue::text("1e400 kg"), "m='1e400 kg'"},
      {"m", InputValue::text("-1e400"), "m='-1e400'"},
      {"m", InputValue::text("1e306 t"), "m='1e306 t'"},  // 1e309 kg
      {"m", InputValue::real(std::numeric_limits<double>::infinity()), "m=inf"},
      {"f", InputValue::text("inf/1"), "f='inf/1'"},
      {"f", InputValue::text("-1e999"), "f='-1e999'"},
      {"q", InputValue::text("1e400"), "q='1e400'"},  // a kind the pack lacks
      {"n", InputValue::text("inf/1"), "n='inf/1'"},  // an integer kind
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    SetUp();
    std::vector<jx::NamedInput> in;
    if (std::string_view(c.symbol) != "m") in.push_back({"m", InputValue::text("1 kg")});
    in.push_back({c.symbol, c.value});
    const jx::Answer a = run("t_all", in);
    // Each reply quotes the input as written, in the form the tracing label shows, and carries no
    // solved_for or si.
    EXPECT_EQ(jx::answer_json_text(a),
              R"({"outcome":"OUT_OF_SCOPE","message":"All kinds: )" + std::string(c.shown) +
                  R"( is beyond the range of numbers this program can represent (magnitudes up to about 1e308 in )"
                  R"(SI units). Check the value and its unit.","value":null,"unit":null})");
    EXPECT_EQ(g_calls, 0);
  }
  // Read before a missing input is looked for, like any reading failure.
  EXPECT_EQ(run("t_two", {text("a", "1e400 kg")}).outcome, "OUT_OF_SCOPE");
  SetUp();
  // The largest finite double, already in SI, passes and reaches the body unchanged.
  EXPECT_EQ(run("t_all", {text("m", "1.7976931348623157e308 kg")}).outcome, "SOLVED");
  EXPECT_EQ(seen_number("m"), 1.7976931348623157e308);
}

}  // namespace
