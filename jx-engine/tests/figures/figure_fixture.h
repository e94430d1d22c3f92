// A fixture for the figure tests: a small pack, a solver the test scripts
// (it charges the thread's work budget like a procedure), a clock the test
// moves by hand, and a drawer's world made of them.
#pragma once

#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/budget.h"
#include "jx/figures.h"

namespace figure_fixture {

// The pack that model() reads: a few kinds with dimension vectors and units, one relation, and
// procedures whose input types, bounds, choices and meanings are what the figure code reads. f_all
// carries one input of each type plus one whose kind is not declared. The tests key their scripted
// solvers to these procedure keys. The reed-frost "distribution" meaning ("0, 1, ..., n") is the
// wording the list plot treats as counting from 0.
constexpr const char* kFigurePack = R"pack({
  "kinds": {
    "mass": {"dim": ["1","0","0","0","0","0","0","0"], "unit": "kg"},
    "length": {"dim": ["0","1","0","0","0","0","0","0"], "unit": "m"},
    "time": {"dim": ["0","0","1","0","0","0","0","0"], "unit": "s"},
    "power": {"dim": ["1","2","-3","0","0","0","0","0"], "unit": "W"},
    "number": {"dim": ["0","0","0","0","0","0","0","0"], "unit": "1"}
  },
  "relations": [{"key": "f_rel", "name": "A relation", "order": ["V", "W"],
                 "symbols": {"V": {"kind": "length", "sign": "positive", "desc": "the volume"},
                             "W": {"kind": "mass", "desc": "weight"}},
                 "forms": {}, "residual_terms": [], "residual_bounded": []}],
  "procedures": [
    {"key": "f_bmi", "name": "Body mass index", "method": "BMI = m/h^2", "primary": "BMI", "native": true,
     "inputs": [{"symbol": "m", "kind": "mass", "type": "number", "meaning": "body mass"},
                {"symbol": "h", "kind": "length", "type": "number", "meaning": "height"}],
     "outputs": [{"symbol": "BMI", "kind": "number", "meaning": "body mass index"},
                 {"symbol": "BMI_prime", "kind": "number", "meaning": "BMI/25"}]},
    {"key": "f_all", "name": "Every input type", "method": "-", "primary": "y", "native": true,
     "inputs": [{"symbol": "x", "kind": "mass", "type": "number", "meaning": "the mass", "min": 0},
                {"symbol": "n", "kind": "number", "type": "integer", "meaning": "Count of steps", "min": 1, "max": 60},
                {"symbol": "s", "kind": "number", "type": "choice", "meaning": "shape", "choices": ["A", "B", "C"]},
                {"symbol": "b", "kind": "number", "type": "boolean", "meaning": "flag"},
                {"symbol": "txt", "kind": "number", "type": "text", "meaning": "a text"},
                {"symbol": "v", "kind": "time", "type": "vector", "meaning": "times"},
                {"symbol": "M", "kind": "number", "type": "matrix", "meaning": "table"},
                {"symbol": "g", "kind": "number", "type": "edges", "meaning": "graph"},
                {"symbol": "k", "kind": "no_such_kind", "type": "", "meaning": ""}],
     "outputs": [{"symbol": "y", "kind": "mass", "meaning": "the result"},
                 {"symbol": "y2", "kind": "mass", "meaning": "second result"},
                 {"symbol": "ok", "kind": "number", "meaning": "Within the range"}]},
    {"key": "f_grid", "name": "Two numbers and a class", "method": "-", "primary": "z", "native": true,
     "inputs": [{"symbol": "x", "kind": "number", "type": "number", "meaning": "first number"},
                {"symbol": "y", "kind": "number", "type": "number", "meaning": "second number"},
                {"symbol": "w", "kind": "number", "type": "text", "meaning": "a word"},
                {"symbol": "u", "kind": "number", "type": "text", "meaning": "another word"}],
     "outputs": [{"symbol": "z", "kind": "number", "meaning": "the score"},
                 {"symbol": "cls", "kind": "number", "meaning": "class of the point"},
                 {"symbol": "code", "kind": "number", "meaning": "the coded word"}]},
    {"key": "f_logic", "name": "Logic texts", "method": "-", "primary": "y", "native": true,
     "inputs": [{"symbol": "A", "kind": "number", "type": "text", "meaning": "truth values"},
                {"symbol": "F", "kind": "number", "type": "text", "meaning": "a formula"},
                {"symbol": "G", "kind": "number", "type": "text", "meaning": "another formula"},
                {"symbol": "H", "kind": "number", "type": "text", "meaning": "a third formula"}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "the count (per run)"},
                 {"symbol": "holds", "kind": "number", "meaning": "Whether it holds"},
                 {"symbol": "model", "kind": "number", "meaning": "a satisfying assignment"}]},
    {"key": "f_cross", "name": "A cross", "method": "-", "primary": "frac", "native": true,
     "inputs": [{"symbol": "P1", "kind": "number", "type": "text", "meaning": "first parent"},
                {"symbol": "P2", "kind": "number", "type": "text", "meaning": "second parent"}],
     "outputs": [{"symbol": "frac", "kind": "number", "meaning": "Fraction showing both dominant traits"}]},
    {"key": "f_net", "name": "A graph", "method": "-", "primary": "d", "native": true,
     "inputs": [{"symbol": "G", "kind": "number", "type": "edges", "meaning": "the graph"},
                {"symbol": "XY", "kind": "number", "type": "matrix", "meaning": "node coordinates"},
                {"symbol": "src", "kind": "number", "type": "text", "meaning": "start nodes"},
                {"symbol": "k", "kind": "number", "type": "number", "meaning": "a node number"}],
     "outputs": [{"symbol": "d", "kind": "number", "meaning": "the distance"}]},
    {"key": "f_plane", "name": "Points and a line", "method": "-", "primary": "acc", "native": true,
     "inputs": [{"symbol": "X", "kind": "number", "type": "matrix", "meaning": "the points"},
                {"symbol": "w", "kind": "length", "type": "vector", "meaning": "weights"},
                {"symbol": "b", "kind": "number", "type": "number", "meaning": "bias"},
                {"symbol": "S", "kind": "number", "type": "matrix", "meaning": "support points"},
                {"symbol": "q", "kind": "length", "type": "vector", "meaning": "a query point"},
                {"symbol": "y", "kind": "length", "type": "vector", "meaning": "labels"}],
     "outputs": [{"symbol": "acc", "kind": "number", "meaning": "accuracy"}]},
    {"key": "f_roots", "name": "Roots of a quadratic", "method": "-", "primary": "z1", "native": true,
     "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "coefficient a"},
                {"symbol": "b", "kind": "number", "type": "number", "meaning": "coefficient b"},
                {"symbol": "c", "kind": "number", "type": "number", "meaning": "coefficient c"}],
     "outputs": [{"symbol": "z1", "kind": "number", "meaning": "first root"},
                 {"symbol": "z2", "kind": "number", "meaning": "second root"}]},
    {"key": "hvnc_bmr", "name": "Basal metabolic rate", "method": "-", "primary": "BMR_kcal_day", "native": true,
     "inputs": [{"symbol": "m", "kind": "mass", "type": "number", "meaning": "body mass"},
                {"symbol": "h", "kind": "length", "type": "number", "meaning": "height"},
                {"symbol": "age", "kind": "number", "type": "number", "meaning": "age in years (adults)"},
                {"symbol": "sex", "kind": "number", "type": "choice",
                 "meaning": "sex (the equations have a male and a female form)", "choices": ["male", "female"]},
                {"symbol": "equation", "kind": "number", "type": "choice",
                 "meaning": "regression: mifflin_st_jeor or harris_benedict_revised",
                 "choices": ["mifflin_st_jeor", "harris_benedict_revised"]}],
     "outputs": [{"symbol": "BMR_kcal_day", "kind": "number", "meaning": "basal metabolic rate in kcal/day"},
                 {"symbol": "BMR_W", "kind": "power", "meaning": "basal metabolic rate (W)"},
                 {"symbol": "BMR_MJ_day", "kind": "number", "meaning": "basal metabolic rate in MJ/day"}]},
    {"key": "hvnc_fitzhugh_nagumo_fixed_point", "name": "FitzHugh-Nagumo neuron model: fixed point and its stability",
     "method": "-", "primary": "v_star", "native": true,
     "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "parameter a"},
                {"symbol": "b", "kind": "number", "type": "number", "meaning": "parameter b (0 < b < 1)"},
                {"symbol": "eps", "kind": "number", "type": "number", "meaning": "time-scale ratio eps (> 0)"},
                {"symbol": "I", "kind": "number", "type": "number", "meaning": "applied current (dimensionless)"}],
     "outputs": [{"symbol": "v_star", "kind": "number", "meaning": "fixed-point v"},
                 {"symbol": "w_star", "kind": "number", "meaning": "fixed-point w"},
                 {"symbol": "trace", "kind": "number", "meaning": "trace of the Jacobian"},
                 {"symbol": "determinant", "kind": "number", "meaning": "determinant of the Jacobian"},
                 {"symbol": "stable", "kind": "number", "meaning": "true when the fixed point is stable"}]},
    {"key": "hvnc_epi_reed_frost_final_size",
     "name": "Reed-Frost chain-binomial epidemic: distribution and mean of the final size", "method": "-",
     "primary": "mean_final", "native": true,
     "inputs": [{"symbol": "n", "kind": "number", "type": "integer",
                 "meaning": "initial number of susceptibles (1 to 30)", "min": 1, "max": 30},
                {"symbol": "m", "kind": "number", "type": "integer",
                 "meaning": "initial number of infectives (1 to 30)", "min": 1, "max": 30},
                {"symbol": "p", "kind": "number", "type": "number",
                 "meaning": "probability that one infective infects one given susceptible in a generation (0 < p < 1)"}],
     "outputs": [{"symbol": "mean_final", "kind": "number", "meaning": "expected number of susceptibles infected"},
                 {"symbol": "P_no_spread", "kind": "number", "meaning": "probability that no susceptible is infected"},
                 {"symbol": "distribution", "kind": "number",
                  "meaning": "probabilities of 0, 1, ..., n susceptibles infected"}]}
  ]})pack";

inline const jx::Model& model() {
  // Built once, on the first call, as a function-local static whose initialisation C++ runs only
  // once even across threads. It is never freed, so the returned reference stays valid for the
  // whole test run.
  static const jx::Model* const m = [] {
    auto* built = new jx::Model;
    // The pack text must read: the result is unwrapped with value() without a check, so a broken
    // pack stops every test that asks for the model.
    built->pack = std::move(jx::read_pack(kFigurePack)).value();
    return built;
  }();
  return *m;
}

// A clock that only moves when the test says so.
class FakeClock final : public jx::figures::FigureClock {
 public:
  // Returns the field as it stands; a test moves time only by assigning to `now`.
  uint64_t now_us() const override { return now; }
  // In microseconds, so the clock starts at five seconds.
  uint64_t now = 5000000;
};

// Answers by the test's function; every solve first charges `cost` work
// steps (a solve stopped by the work limit answers INTERNAL_ERROR, as the
// engine does).
class FakeSolver final : public jx::figures::FigureSolver {
 public:
  using Fn = std::function<jx::Answer(std::string_view key, const std::vector<jx::NamedInput>& inputs)>;
  // The default cost of 2000 steps is the same figure World passes to set_known_cost, so a sweep's
  // estimate of one solve matches what each solve actually charges.
  explicit FakeSolver(Fn fn, uint64_t cost = 2000) : fn_(std::move(fn)), cost(cost) {}
  // The third argument is ignored; only the key and the inputs reach the test's function.
  jx::Answer solve(std::string_view key, const std::vector<jx::NamedInput>& inputs,
                   const std::optional<std::string>&) const override {
    // Counted before any work is charged, so a solve cut short by the work limit still counts as a
    // call in World::solves().
    ++calls;
    // One charge per step. The first refused charge ends the solve with a failure, and fn_ is
    // never reached. A thread with fewer than `cost` steps left therefore gets INTERNAL_ERROR
    // whatever the function would have said.
    for (uint64_t i = 0; i < cost; ++i) {
      if (!jx::charge_work()) return jx::answer_failure(jx::kInternalError, "work limit");
    }
    // Reached only when all `cost` steps were charged.
    return fn_(key, inputs);
  }
  Fn fn_;
  uint64_t cost;
  // Mutable because solve() is const; tests read it to count solves.
  mutable size_t calls = 0;
};

// A SOLVED answer with these outputs (name, JSON value, unit).
inline jx::Answer solved(std::vector<jx::OutputValue> values, std::string solved_for = "") {
  // Only outcome, values and, optionally, solved_for are set; every other field keeps the default
  // of a fresh jx::Answer.
  jx::Answer a;
  a.outcome = "SOLVED";
  a.values = std::move(values);
  // An empty name leaves solved_for unset rather than set to an empty string.
  if (!solved_for.empty()) a.solved_for = std::move(solved_for);
  return a;
}

inline jx::OutputValue out(std::string name, double x, std::string unit = "") {
  // The number goes in as a JSON double, even when it is whole, e.g. out("d", 5).
  return jx::OutputValue{std::move(name), jx::json::Value::from_double(x), std::move(unit)};
}

inline jx::OutputValue out_json(std::string name, std::string_view json, std::string unit = "") {
  // The text must be valid JSON: the parse result is dereferenced without a check. A JSON string
  // therefore needs its own quotes, as in "\"b\"".
  return jx::OutputValue{std::move(name), *jx::json::parse(json), std::move(unit)};
}

// The number at the start of an input's text (Int and Float as they are).
inline double number_input(const std::vector<jx::NamedInput>& inputs, std::string_view name) {
  // Only inputs named `name` are looked at, in order. One that gives no number is passed over, so
  // a later input of the same name can still answer.
  for (const jx::NamedInput& in : inputs) {
    if (in.symbol != name) continue;
    if (in.value.is_int()) return static_cast<double>(in.value.as_int());
    if (in.value.is_float()) return in.value.as_float();
    // Text inputs, which is how text_in enters every value, give the number split from their text;
    // a text such as "1.75 m" yields 1.75.
    if (auto t = jx::figures::input_value_text(in.value)) {
      if (auto nu = jx::figures::split_number_unit(*t)) return nu->number;
    }
  }
  // No matching input with a number: NaN, which then flows through any arithmetic the scripted
  // solver does, e.g. x * y in a grid solver.
  return NAN;
}

inline std::string text_input(const std::vector<jx::NamedInput>& inputs, std::string_view name) {
  for (const jx::NamedInput& in : inputs) {
    // Only the first input of that name counts. An input with no text form gives "", so an absent
    // input and an empty one look the same; a solver measuring u.size() sees 0 for both.
    if (in.symbol == name) return jx::figures::input_value_text(in.value).value_or("");
  }
  return "";
}

inline jx::NamedInput text_in(std::string name, std::string text) {
  // Every fixture input is entered as text, numbers included, so number_input reads them through
  // split_number_unit.
  return jx::NamedInput{std::move(name), jx::InputValue::text(std::move(text))};
}

// How many times `what` stands in s, overlapping ones counted.
inline size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  // Searching again from at + 1, not from at + what.size(), is what lets matches overlap: "aaa"
  // holds "aa" twice.
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// Every match of a regex's first group.
inline std::vector<std::string> all(const std::string& text, const std::string& pattern) {
  std::vector<std::string> out;
  // Compiled on every call, in the default ECMAScript grammar.
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    // Group 1 of each match, so the pattern is expected to have a capturing group.
    out.push_back((*it)[1]);
  }
  return out;
}

// A drawer's world: the answer of `solver` at the entered inputs of `key`, its
// context, and a sweep state (on a clock of its own) with the cost known and
// `budget` points. solves() counts the solver's calls since the world was made.
struct World {
  // Members are set in declaration order (clock, entered, ctx, state, calls_at_start, solver_),
  // not in the order of this list. clock therefore exists before start_sweep_state gets it, and
  // entered is filled before the context borrows it. The solve for the context runs before
  // calls_at_start is taken, as do any calls made while the sweep state starts, so solves() leaves
  // all of them out.
  World(const FakeSolver& solver, std::string key, std::vector<jx::NamedInput> in, uint64_t budget = 400)
      : entered(std::move(in)),
        ctx(jx::figures::build_figure_context(
            model(), key, jx::figures::result_quantities(model(), key, solver.solve(key, entered, std::nullopt)),
            std::nullopt, entered)),
        state(jx::figures::start_sweep_state(model(), solver, clock, key, std::nullopt, budget, std::nullopt)),
        calls_at_start(solver.calls),
        solver_(solver) {
    // Set after the state is built; 2000 matches FakeSolver's default cost per solve.
    jx::figures::set_known_cost(state, 2000);
  }
  // Calls made since construction only, so a test sees just the solves its drawer made.
  size_t solves() const { return solver_.calls - calls_at_start; }

  // Declared first because state is built against it and members are set in declaration order;
  // moving it below state would hand an unbuilt clock to start_sweep_state.
  FakeClock clock;
  std::vector<jx::NamedInput> entered;  // the context borrows them
  jx::figures::FigureContext ctx;
  jx::figures::SweepState state;
  size_t calls_at_start;
  // A reference: the solver must outlive the World.
  const FakeSolver& solver_;
};

}  // namespace figure_fixture
