// The figure request entry and the per-thread answer cache: the compute
// bridge leaves its solved answer here, and the figure request of the same
// text on the same thread takes it instead of solving again.
//
// [SECTION] Answer cache
// [SECTION] Figure request and output
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "jx/figures.h"
#include "jx/num.h"

namespace jx::figures {

// [SECTION] Answer cache

namespace {

struct CacheEntry {
  Answer answer;
  std::string key;
  uint64_t steps = 0;
};

// One entry per thread; workers never see each other's answers.
thread_local std::optional<CacheEntry> tl_answer_slot;

// The last member of that name: a request is read as a map would read it.
const json::Value* member(const json::Value& request, std::string_view name) {
  return request.is_object() ? request.find_last(name) : nullptr;
}

}  // namespace

std::string request_cache_key(const json::Value& request) {
  json::Value key = json::Value::array();
  for (const char* name : {"key", "inputs", "target"}) {
    const json::Value* m = member(request, name);
    key.push(m != nullptr ? *m : json::Value::null());
  }
  return json::write(key);
}

Answer clone_answer(const Answer& answer) { return answer; }

void store_answer(std::string key_text, const Answer& answer, uint64_t steps) {
  if (answer.outcome == kSolved) {
    tl_answer_slot = CacheEntry{clone_answer(answer), std::move(key_text), steps};
  } else {
    tl_answer_slot.reset();
  }
}

void remember_answer(const json::Value& request, const Answer& answer, uint64_t steps) {
  if (answer.outcome != kSolved) {
    tl_answer_slot.reset();
    return;
  }
  store_answer(request_cache_key(request), answer, steps);
}

void clear_answer_cache() { tl_answer_slot.reset(); }

std::optional<CachedAnswer> find_cached_answer(std::string_view key_text) {
  if (!tl_answer_slot || tl_answer_slot->key != key_text) return std::nullopt;
  return CachedAnswer{clone_answer(tl_answer_slot->answer), tl_answer_slot->steps};
}

// [SECTION] Figure request and output

namespace {

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

NamedInput pair_input(const json::Value& element) {
  NamedInput in;
  if (element.is_array()) {
    const json::Array& items = element.items();
    if (!items.empty() && items[0].is_string()) in.symbol = items[0].text();
    if (items.size() >= 2) in.value = input_value_from_json(items[1]);
  }
  return in;
}

}  // namespace

std::optional<FigureRequest> read_figure_request(std::string_view request_text) {
  const auto parsed = json::parse(request_text);
  if (!parsed) return std::nullopt;
  const json::Value& req = *parsed;
  FigureRequest r;
  r.cache_key = request_cache_key(req);
  if (const json::Value* k = member(req, "key"); k != nullptr && k->is_string()) r.key = k->text();
  if (const json::Value* t = member(req, "target"); t != nullptr && t->is_string()) r.target = t->text();
  if (const json::Value* in = member(req, "inputs")) {
    if (in->is_object()) {
      // A member named twice keeps its first place and its last value, as
      // a map reads it.
      for (const json::Member& m : in->members()) {
        auto seen = std::find_if(r.inputs.begin(), r.inputs.end(), [&](const NamedInput& n) { return n.symbol == m.key; });
        if (seen != r.inputs.end()) {
          seen->value = input_value_from_json(m.value);
        } else if (r.inputs.size() < kMaxFigureInputs) {
          r.inputs.push_back(NamedInput{m.key, input_value_from_json(m.value)});
        }
      }
    } else if (in->is_array()) {
      for (const json::Value& e : in->items()) {
        if (r.inputs.size() >= kMaxFigureInputs) break;
        r.inputs.push_back(pair_input(e));
      }
    }
  }
  if (const json::Value* b = member(req, "budget"); b != nullptr && b->is_number() && all_digits(b->text())) {
    r.budget = parse_u64(b->text());
  }
  if (const json::Value* m = member(req, "ms"); m != nullptr && m->is_number()) {
    const std::optional<double> x = parse_decimal_double(m->text());
    if (x && std::isfinite(*x) && *x > 0) r.ms = x;
  }
  return r;
}

std::string figure_output_json(const std::vector<Figure>& figures) {
  json::Value out = json::Value::array();
  for (const Figure& f : figures) {
    json::Value o = json::Value::object();
    o.add("slug", json::Value::string(f.slug));
    o.add("title", json::Value::string(f.title));
    o.add("svg", json::Value::string(f.svg));
    o.add("caption", json::Value::string(f.caption));
    out.push(std::move(o));
  }
  return json::write(out);
}

std::string figures_json_for_request(const Model& model, const FigureSolver& solver, const FigureClock& clock,
                                     std::string_view request_text) {
  const std::optional<FigureRequest> req = read_figure_request(request_text);
  if (!req) return "[]";
  const std::optional<CachedAnswer> cached = find_cached_answer(req->cache_key);
  return figure_output_json(
      plan_figures(model, solver, clock, req->key, req->inputs, req->target, req->budget, req->ms, cached));
}

std::string figures_json_for_request(const Model& model, std::string_view request_text) {
  const ModelSolver solver(model);
  const SteadyClock clock;
  return figures_json_for_request(model, solver, clock, request_text);
}

}  // namespace jx::figures
