// The AskResult of a chosen reading (solved at once when complete), the
// refusal shape, the alternatives, and the guarded solve of a reading.
#include <exception>

#include "jx/budget.h"
#include "jx/documented.h"  // input_value_to_json
#include "jx/reading.h"
#include "jx/solve.h"

namespace jx::ask {

// A reading is complete only with no needs, no unplaced values and no doubts.
bool is_complete(const Reading& reading) noexcept {
  return reading.needs.empty() && reading.unread == 0 && reading.doubts.empty();
}

// True when the only problems are unit scalings: one unread value and one doubt per scaled input,
// and any needs are all scaled inputs. For example, scaled {x}, unread 1, doubts 1 and needs {x}
// gives true.
bool complete_but_units(const Reading& reading) noexcept {
  const std::vector<std::string>& scaled = reading.scaled_inputs;
  if (scaled.empty() || reading.unread != scaled.size() || reading.doubts.size() != scaled.size())
    return false;
  return std::all_of(reading.needs.begin(), reading.needs.end(), [&](const std::string& s) {
    return std::find(scaled.begin(), scaled.end(), s) != scaled.end();
  });
}

// Replaces the first member with this key in place, keeping the member order; otherwise appends.
void set_result_member(json::Value& object, std::string_view key, json::Value value) {
  for (json::Member& m : object.members()) {
    if (m.key == key) {
      m.value = std::move(value);
      return;
    }
  }
  object.add(std::string(key), std::move(value));
}

void remove_result_member(json::Value& object, std::string_view key) {
  std::erase_if(object.members(), [key](const json::Member& m) { return m.key == key; });
}

// The refusal shape has a null capability and target and an empty inputs object.
json::Value refusal_result(std::string_view outcome, std::string message) {
  json::Value r = json::Value::object();
  r.add("outcome", json::Value::string(std::string(outcome)));
  r.add("capability", json::Value::null());
  r.add("inputs", json::Value::object());
  r.add("target", json::Value::null());
  r.add("message", json::Value::string(std::move(message)));
  return r;
}

// Relations are searched before procedures. An unknown key gives a default NameAndKind.
NameAndKind capability_name_and_kind(const Pack& pack, std::string_view key) {
  for (const Relation& rel : pack.relations) {
    if (rel.key == key) return {rel.name, "formula"};
  }
  if (const Procedure* p = find_procedure(pack.procedures, key)) return {p->name, "procedure"};
  return {};
}

json::Value alternative_list(const Pack& pack, const std::vector<std::string>& keys) {
  json::Value list = json::Value::array();
  for (const std::string& key : keys) {
    json::Value alt = json::Value::object();
    alt.add("capability", json::Value::string(key));
    alt.add("name", json::Value::string(capability_name_and_kind(pack, key).name));
    list.push(std::move(alt));
  }
  return list;
}

namespace {

// The thread's work limit put back however the solve ends; the exhausted
// flag is kept only when the caller's own limit was the one reached.
class ReadingAllowance {
 public:
  // If counter + allowance wraps, the result is the maximum. For example, with counter 100 and
  // allowance 50, ours is 150. An outer limit of 120 is kept; an outer limit of 1000 becomes 150.
  // `exhausted` is cleared so that only this solve's exhaustion is seen.
  explicit ReadingAllowance(uint64_t allowance) : saved_(work_budget()) {
    WorkBudget& b = work_budget();
    const uint64_t ours = b.counter + allowance < b.counter ? ~uint64_t{0} : b.counter + allowance;
    outer_is_tighter_ = saved_.limit <= ours;
    b.limit = outer_is_tighter_ ? saved_.limit : ours;
    b.exhausted = false;
  }
  // The outer limit is restored. Exhaustion passes outward only when the outer limit was the one
  // in force.
  ~ReadingAllowance() {
    WorkBudget& b = work_budget();
    b.limit = saved_.limit;
    b.exhausted = saved_.exhausted || (outer_is_tighter_ && b.exhausted);
  }
  ReadingAllowance(const ReadingAllowance&) = delete;
  ReadingAllowance& operator=(const ReadingAllowance&) = delete;

 private:
  WorkBudget saved_;
  bool outer_is_tighter_ = false;
};

}  // namespace

// The guard lives for the whole call, so the limit is restored on the normal path and after a
// caught exception alike.
Answer solve_reading(const Model& model, std::string_view key,
                     const std::vector<NamedInput>& inputs,
                     const std::optional<std::string>& target, uint64_t allowance) {
  ReadingAllowance guard(allowance);
  try {
    Answer a = solve(model, key, inputs, target);
    // A solve cut short by the allowance has nothing trustworthy to show,
    // whatever its procedure made of the failed step.
    if (work_budget().exhausted)
      return answer_failure(kInternalError, std::string(kSolveStoppedMessage));
    return a;
  } catch (...) {
    // An internal defect of the engine or a procedure: the asking thread
    // (the window's) must survive it, as a compute worker does.
    return answer_failure(kInternalError, std::string(kSolveStoppedMessage));
  }
}

// Builds the result members first. Then an incomplete reading gets the needs shape, a complete one
// with `solve_complete` false gets an empty outcome and message, and otherwise the reading is
// solved.
json::Value reading_result(const Model& model, const Reading& reading,
                           std::string_view reading_kind, json::Value alternatives,
                           bool solve_complete) {
  NameAndKind nk = capability_name_and_kind(model.pack, reading.key);
  const bool formula = nk.kind == "formula";

  json::Value inputs = json::Value::object();
  // A symbol given twice keeps its last value at its first position.
  for (const NamedInput& in : reading.inputs) {
    set_result_member(inputs, in.symbol, input_value_to_json(in.value));
  }
  json::Value request = json::Value::object();
  request.add("key", json::Value::string(reading.key));
  // Copied, since `inputs` is moved into the result below.
  request.add("inputs", inputs);
  request.add("target", formula && reading.target ? json::Value::string(*reading.target)
                                                  : json::Value::null());

  json::Value r = json::Value::object();
  r.add("capability", json::Value::string(reading.key));
  r.add("name", json::Value::string(nk.name));
  r.add("kind", json::Value::string(std::string(nk.kind)));
  r.add("inputs", std::move(inputs));
  r.add("target", reading.target ? json::Value::string(*reading.target) : json::Value::null());
  r.add("request", std::move(request));
  r.add("reading", json::Value::string(std::string(reading_kind)));
  if (alternatives.is_array() && !alternatives.items().empty())
    r.add("alternatives", std::move(alternatives));

  // The problems are joined with "; " into the message, in this order: needs, unplaced count,
  // doubts.
  if (!is_complete(reading)) {
    std::string problems;
    auto add = [&problems](std::string_view item) {
      if (!problems.empty()) problems += "; ";
      problems += item;
    };
    if (!reading.needs.empty()) {
      std::string item = "it needs: ";
      for (size_t i = 0; i < reading.needs.size(); ++i) {
        if (i > 0) item += ", ";
        item += reading.needs[i];
      }
      add(item);
    }
    if (reading.unread != 0)
      add(std::to_string(reading.unread) + " stated value(s) could not be placed");
    for (const std::string& d : reading.doubts) add(d);
    json::Value needs = json::Value::array();
    for (const std::string& n : reading.needs) needs.push(json::Value::string(n));
    r.add("outcome", json::Value::string(std::string(kNeedsInput)));
    r.add("needs", std::move(needs));
    r.add("message",
          json::Value::string("This looks like " + nk.name +
                              ", but the question could not be read completely (" + problems +
                              "). Check the inputs and solve it from the form."));
    return r;
  }

  if (!solve_complete) {
    r.add("outcome", json::Value::string(""));
    r.add("message", json::Value::string(""));
    return r;
  }
  // Only a formula gets the target passed to the solve.
  const std::optional<std::string> target = formula ? reading.target : std::nullopt;
  const Answer answer = solve_reading(model, reading.key, reading.inputs, target);
  // The answer's own JSON writer gives its member order and number texts;
  // read back, it is always a valid object.
  auto answer_json = json::parse(answer_json_text(answer));
  r.add("outcome", json::Value::string(answer.outcome));
  // A solved answer's message is just the capability name, followed by a period.
  r.add("message", json::Value::string(answer.outcome == kSolved ? nk.name + "." : answer.message));
  r.add("answer", answer_json ? std::move(answer_json).value() : json::Value::null());
  return r;
}

}  // namespace jx::ask
