// The worked examples of the model's pack as the window would send them, and
// the compute bridge's road through them (solve, remember the answer), for
// the figure tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hvnc/model.h"
#include "jx/budget.h"
#include "jx/figures.h"
#include "jx/json.h"
#include "jx/solve.h"

namespace figure_test {

// The request of a structured example, every value as the text a form row
// holds: solve('k', a='1 kg', b=[1, 2.5], c=3) gives
// {"key":"k","inputs":{"a":"1 kg","b":"1, 2.5","c":"3"},"target":null}; a
// matrix [[1, 2], [3, 4]] gives "1, 2; 3, 4".
inline std::string example_request(std::string_view example) {
  const size_t open = example.find("('");
  const size_t key_end = example.find('\'', open + 2);
  jx::json::Value inputs = jx::json::Value::object();
  size_t i = key_end + 1;
  while (example.compare(i, 2, ", ") == 0) {
    i += 2;
    const size_t eq = example.find('=', i);
    const std::string name(example.substr(i, eq - i));
    i = eq + 1;
    size_t end;
    std::string text;
    if (example[i] == '\'') {
      end = example.find('\'', i + 1) + 1;
      text = std::string(example.substr(i + 1, end - i - 2));
    } else if (example[i] == '[') {
      // To the matching bracket; the rows of a matrix as "1, 2; 3, 4".
      int depth = 0;
      end = i;
      do depth += example[end] == '[' ? 1 : example[end] == ']' ? -1 : 0;
      while (++end < example.size() && depth > 0);
      for (size_t k = i + 1; k + 1 < end; ++k) {
        if (example.compare(k, 4, "], [") == 0) {
          text += "; ";
          k += 3;
        } else if (example[k] != '[' && example[k] != ']') {
          text += example[k];
        }
      }
    } else {
      end = example.find_first_of(",)", i);
      text = std::string(example.substr(i, end - i));
    }
    inputs.add(name, jx::json::Value::string(text));
    i = end;
  }
  jx::json::Value req = jx::json::Value::object();
  req.add("key", jx::json::Value::string(std::string(example.substr(open + 2, key_end - open - 2))));
  req.add("inputs", std::move(inputs));
  req.add("target", jx::json::Value::null());
  return jx::json::write(req);
}

struct WorkedExample {
  std::string key;
  std::string request;
};

inline std::vector<WorkedExample> worked_examples() {
  std::vector<WorkedExample> out;
  for (const jx::Procedure& p : hvnc::get_model().pack.procedures) {
    if (!p.structured_example.empty()) out.push_back({p.key, example_request(p.structured_example)});
  }
  return out;
}

// What the compute bridge does before it asks for figures: solve on this
// thread, measure the work steps, remember the answer.
inline jx::Answer solve_and_remember(std::string_view request_text) {
  const auto req = jx::json::parse(request_text);
  const jx::SolveRequest r = jx::solve_request_from_json(*req);
  const uint64_t c0 = jx::work_budget().counter;
  jx::Answer a = jx::solve(hvnc::get_model(), r.key, r.inputs, r.target);
  jx::figures::remember_answer(*req, a, jx::work_budget().counter - c0);
  return a;
}

// A sweep clock that does not move: only the point and work budgets bound
// the figures, which then depend on the request alone.
class StillClock final : public jx::figures::FigureClock {
 public:
  uint64_t now_us() const override { return 1000000; }
};

// The figure output JSON of a request with a still clock, from the answer
// this thread remembered for it (solve_and_remember) or else solved afresh;
// the thread's answer cache is empty afterwards.
inline jx::json::Value still_figures(std::string_view request_text) {
  const jx::figures::ModelSolver solver(hvnc::get_model());
  const StillClock clock;
  const std::string got = jx::figures::figures_json_for_request(hvnc::get_model(), solver, clock, request_text);
  jx::figures::clear_answer_cache();
  return *jx::json::parse(got);
}

}  // namespace figure_test
