// What the figure code knows of an answer and of one request: the readers of
// result values and entered inputs, the wording of labels and captions, the
// records the planner hands every drawer (FigureContext, FigureInput,
// SweepAxis), and the sweep budget through which every extra solve goes.
//
// Readers never fail: a value of another shape gives no value (std::nullopt)
// and the caller leaves that figure, series or text out. Lengths of texts are
// counted in characters (code points), never bytes.
//
// Every extra solve of a figure request goes through sweep_solve, under one
// SweepState: at most 400 points, a work budget derived from the cost of one
// solve, and 250 ms counted from the start of planning. The state reaches the
// engine through FigureSolver and reads time through FigureClock, so that
// tests can stand in a fixture solver and a clock they move by hand.
//
// Example:
//   jx::figures::ModelSolver solver(model);
//   jx::figures::SteadyClock clock;
//   jx::figures::SweepState st = jx::figures::start_sweep_state(
//       model, solver, clock, "hvnc_bmi", std::nullopt, std::nullopt, std::nullopt);
//   std::optional<jx::Answer> a = jx::figures::sweep_solve(st, inputs);  // measures the cost
//   uint64_t left = jx::figures::sweep_points_left(st);
//
// [SECTION] Result quantities and value readers
// [SECTION] Labels and caption text
// [SECTION] Truth assignments and boolean formulas
// [SECTION] Complex values and coarse-to-fine order
// [SECTION] Figure context and sweep axis
// [SECTION] Solver, clock and the sweep budget
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "jx/answer.h"
#include "jx/json.h"
#include "jx/model.h"
#include "jx/pack.h"

namespace jx::figures {

// [SECTION] Result quantities and value readers

// One named quantity of an answer as the figures see it.
struct ResultQuantity {
  std::string name;
  std::string unit;     // "" or "1" means no unit
  std::string meaning;  // the capability's words for this output; may be ""
  json::Value value;
};

// A whole quantity, or entry `entry` (from 0) of a list-valued one.
struct QuantityRef {
  std::string name;
  std::optional<size_t> entry;
  friend bool operator==(const QuantityRef&, const QuantityRef&) = default;
};

// A procedure's key: one quantity per entry of the answer's values, meaning
// from the first declared output of that name. Otherwise (a relation, or no
// capability): the answer's value alone, named by its solved-for name.
std::vector<ResultQuantity> result_quantities(const Model& model, std::string_view key, const Answer& answer);
// The same, taking the answer's values by move (a sweep point's answer is
// dropped afterwards: its JSON values need not be copied).
std::vector<ResultQuantity> result_quantities(const Model& model, std::string_view key, Answer&& answer);

// A JSON number whose text reads as a finite double.
std::optional<double> json_finite_number(const json::Value& v);
// The first quantity named ref.name (only that one): its value, or entry i of
// its array value, when that is a finite number.
std::optional<double> output_number(const std::vector<ResultQuantity>& quantities, const QuantityRef& ref);
// Every item a finite number, else none; an empty slice gives an empty list.
std::optional<std::vector<double>> json_numbers(std::span<const json::Value> items);
// true "yes", false "no", a string of 1 to 48 characters itself; else none.
std::optional<std::string> short_value_label(const json::Value& v);
// "v = 12.35 m/s", "z = 1 - 2i", "x = [1, 2, 3, 4, ...] s", "ok = yes".
std::optional<std::string> quantity_value_text(const ResultQuantity& q);
// Text as is, Int in decimal, Float as float_repr, JSON booleans and strings;
// null, arrays and objects none.
std::optional<std::string> input_value_text(const InputValue& v);

struct NumberAndUnit {
  double number = 0.0;
  std::string unit;  // trimmed; may be ""
};
// "−3.5e2 kg" gives (-350, "kg"), "2 e" gives (2, "e"), ".5" gives (0.5, "");
// "3 * x", "1.2.3 m" and "kg" give none.
std::optional<NumberAndUnit> split_number_unit(std::string_view text);

// [SECTION] Labels and caption text

// Longer than n characters: the first n - 3, trailing white space removed,
// then "...". (n >= 3.)
std::string truncate_with_ellipsis(std::string_view text, size_t n);
// First character by its full upper-case mapping ("ß..." gives "SS...").
std::string capitalize_first(std::string_view text);
// c by its full lower-case mapping, followed by rest.
std::string lowercase_first(char32_t c, std::string_view rest);
// Lower-cases the first character when the first word is a capitalised
// ordinary word ("Body mass index"), never an acronym or symbol (BMI, pH).
std::string decapitalize_phrase(std::string_view phrase);
// "Clearance (renal)" gives "Clearance"; "f(x)" is unchanged.
std::string strip_parenthetical(std::string_view text);
// "Body mass index (kg/m^2)", "Body mass index, entry 3 (kg/m^2)".
std::string quantity_label(const std::vector<ResultQuantity>& quantities, const QuantityRef& ref);

// [SECTION] Truth assignments and boolean formulas
//
// Recognisers only: nothing is evaluated. Positions are byte offsets; every
// character they accept as a name, value or keyword is ASCII.

// One pair of "p = 1, q: false; r = T".
struct TruthPair {
  std::string name;
  size_t value_start = 0;
  size_t value_end = 0;
};
// 1 to 6 pairs with distinct names and values true/false/t/f/1/0 (any case),
// in a text of at most 400 bytes; else none.
std::optional<std::vector<TruthPair>> read_truth_assignment(std::string_view text);

struct FormulaOccurrence {
  size_t start = 0;
  size_t end = 0;
  std::string name;
};
struct FormulaReading {
  std::vector<std::string> variables;          // 1 to 6, sorted by bytes
  std::vector<FormulaOccurrence> occurrences;  // every variable token, in text order
};
// A text of operators (symbols, ASCII arrows, keywords in any case),
// constants, parentheses and at most 6 variables; at least one operator.
std::optional<FormulaReading> read_boolean_formula(std::string_view text);

// [SECTION] Complex values and coarse-to-fine order

struct ComplexValue {
  double re = 0.0;
  double im = 0.0;
};
// A finite JSON number (re, 0) or an object with finite numbers "re" and "im".
std::optional<ComplexValue> json_complex(const json::Value& v);
// "0.5", "1 - 2i", "-0.5 + 0.866i".
std::string complex_label(double re, double im);
// 0..n-1, both ends first, then midpoints breadth-first: 9 gives
// 0, 8, 4, 2, 6, 1, 3, 5, 7.
std::vector<size_t> bisection_order(size_t n);

// [SECTION] Figure context and sweep axis

// One declared input of the capability.
struct FigureInput {
  std::optional<double> min;
  std::optional<double> max;
  std::optional<InputSpec> spec;  // absent for a relation variable
  std::string symbol;
  std::string meaning;
  std::string type;  // "number" when the pack gives ""
  std::string unit;  // the SI unit of the input's kind; "" for "number" or an unknown kind
  std::vector<std::string> choices;  // "true", "false" for a boolean
};

// Its meaning when not empty, else its symbol.
const std::string& display_name(const FigureInput& input);

// What the planner hands every drawer; drawers only read it.
struct FigureContext {
  std::string primary;
  std::vector<ResultQuantity> quantities;
  std::vector<QuantityRef> series;  // at most 3 whole quantities or 4 entries of one list
  std::string summary;              // at most 64 characters
  std::vector<FigureInput> inputs;  // declaration order
  std::optional<std::string> label;
  const std::vector<NamedInput>* entered = nullptr;  // borrowed from the request; never null once built

  const std::vector<NamedInput>& entered_inputs() const { return *entered; }
  // The first FigureInput with exactly this symbol, or nullptr.
  const FigureInput* input_for(std::string_view symbol) const;
};

// One input the figures may sweep: a whole input, one entry of a list or
// matrix input, or one number inside a text input.
struct SweepAxis {
  enum class Kind : uint8_t { whole, entry };
  Kind kind = Kind::whole;
  size_t entry = 0;  // matrix entries are counted row by row
  bool has_minimum = false;
  double minimum = 0.0;
  bool has_maximum = false;
  double maximum = 0.0;
  std::optional<double> step;
  std::optional<size_t> columns;  // a matrix entry
  std::string symbol;
  std::string entered_unit;  // the unit text that followed an entered number
  std::string label;
  std::string unit;
  std::vector<double> values;  // the whole list or matrix, for an entry
  std::vector<QuantityRef> series;
  std::optional<std::string> text;  // the whole text, for a number inside a text
  size_t span_start = 0;            // bytes of that number in the text
  size_t span_end = 0;
  std::optional<std::string> label_quantity;
  std::optional<std::vector<double>> explicit_values;
  double value = 0.0;
  bool integer = false;
  bool wide = false;
  bool log = false;
  bool walk = false;
};

// [SECTION] Solver, clock and the sweep budget

// How the figures reach the engine's solve. The engine's own is ModelSolver;
// tests give a fixture. A solver runs on the calling thread and charges that
// thread's work budget for its steps.
class FigureSolver {
 public:
  virtual ~FigureSolver() = default;
  virtual Answer solve(std::string_view key, const std::vector<NamedInput>& inputs,
                       const std::optional<std::string>& target) const = 0;
};

// jx::solve over one Model.
class ModelSolver final : public FigureSolver {
 public:
  explicit ModelSolver(const Model& model) : model_(model) {}
  Answer solve(std::string_view key, const std::vector<NamedInput>& inputs,
               const std::optional<std::string>& target) const override;

 private:
  const Model& model_;
};

// A monotonic clock in whole microseconds.
class FigureClock {
 public:
  virtual ~FigureClock() = default;
  virtual uint64_t now_us() const = 0;
};

class SteadyClock final : public FigureClock {
 public:
  uint64_t now_us() const override;
};

inline constexpr uint64_t kSweepPointCap = 400;
inline constexpr uint64_t kSweepTimeLimitUs = 250000;
inline constexpr uint64_t kMinSolveCost = 2000;

// The budget of one figure request, shared by all its figures. Only grows.
struct SweepState {
  bool time_budget_given = false;
  double ms = 0.0;
  bool cost_known = false;
  uint64_t cost = 0;
  uint64_t start_us = 0;
  const Model* model = nullptr;
  const FigureSolver* solver = nullptr;
  const FigureClock* clock = nullptr;
  std::string key;
  std::optional<std::string> target;
  uint64_t points = 0;
  uint64_t point_budget = kSweepPointCap;
  uint64_t measured_steps = 0;
  uint64_t solves = 0;
  uint64_t steps_used = 0;
  bool limit_hit = false;
};

// A fresh state started now: budget None is 400, 0 is 1, above 400 is 400;
// ms is taken only when finite and above 0.
SweepState start_sweep_state(const Model& model, const FigureSolver& solver, const FigureClock& clock,
                             std::string key, std::optional<std::string> target, std::optional<uint64_t> budget,
                             std::optional<double> ms);
// Records the cost of one solve measured elsewhere (the answer cache):
// max(steps, 2000), without spending anything.
void set_known_cost(SweepState& state, uint64_t steps);

// The work budget W (only meaningful once the cost is known).
uint64_t sweep_work_budget(const SweepState& state);
// 400 with a time budget and a cost of at least 20000 steps; else the point budget.
uint64_t sweep_point_limit(const SweepState& state);
// Microseconds since the start; 0 when the clock reads earlier.
uint64_t sweep_elapsed_us(const SweepState& state);
// The refusals sweep_solve makes before a solve: points at the limit, work
// spent, or 250 ms gone.
bool sweep_budget_used_up(const SweepState& state);

// Solves under the budget: a SOLVED answer, or nothing (refused by the
// budget, stopped by its work limit, or not solved). Afterwards limit_hit
// tells whether the solve ran into its work limit.
std::optional<Answer> sweep_solve(SweepState& state, const std::vector<NamedInput>& inputs);
// An upper bound on further points, by points, work and time.
uint64_t sweep_points_left(const SweepState& state);

// The inputs with the axis's input (its entry, or the number inside its
// text) set to value, as a text: "2.5 kg", "1.0 2.0; 7.0 4.0", "6 coins".
std::vector<NamedInput> inputs_at_sweep_value(const std::vector<NamedInput>& inputs, const SweepAxis& axis,
                                              double value);
// The inputs with every input named `name` replaced by Text(text).
std::vector<NamedInput> inputs_with_value(const std::vector<NamedInput>& inputs, std::string_view name,
                                          std::string_view text);

}  // namespace jx::figures
