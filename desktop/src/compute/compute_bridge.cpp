// The compute bridge: form -> request text -> solve -> answer text -> display
// record.
//
// [SECTION] The request
// [SECTION] The answer as the window shows it
// [SECTION] The road of one computation
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "jx/budget.h"
#include "jx/explain.h"
#include "jx/input_text.h"
#include "jx/num.h"
#include "jx/solve.h"
#include "zorvik/compute.h"
#include "zorvik/figures.h"

namespace zorvik {

namespace {

using jx::json::Value;

// Sets a member: a key already present keeps its place and takes the value.
void set_member(Value& object, std::string_view key, Value value) {
  for (auto& m : object.members()) {
    if (m.key == key) {
      m.value = std::move(value);
      return;
    }
  }
  object.add(std::string(key), std::move(value));
}

bool equals_ascii_case_insensitive(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

const std::string* string_member(const Value& object, std::string_view key) {
  const Value* v = object.find(key);
  return v && v->is_string() ? &v->text() : nullptr;
}

}  // namespace

// [SECTION] The request

Value typed_input_value(const FormRow& row, std::string_view v) {
  if (row.type == "boolean") {
    if (equals_ascii_case_insensitive(v, "true")) return Value::boolean(true);
    if (equals_ascii_case_insensitive(v, "false")) return Value::boolean(false);
  }
  const bool has_sign = !v.empty() && (v[0] == '+' || v[0] == '-');
  const std::string_view unsigned_part = has_sign ? v.substr(1) : v;
  // An integer keeps every digit: "007" is 7, a thirty-digit text stays exact.
  if (!unsigned_part.empty() &&
      std::all_of(unsigned_part.begin(), unsigned_part.end(), is_ascii_digit)) {
    const size_t first = unsigned_part.find_first_not_of('0');
    std::string text =
        first == std::string_view::npos ? "0" : std::string(unsigned_part.substr(first));
    if (v[0] == '-') text.insert(0, 1, '-');
    if (auto n = jx::json::parse(text); n && n->is_number()) return std::move(n).value();
  }
  // A decimal becomes the shortest text of its double ("2.50" is 2.5, "1e3"
  // is 1000.0); one that overflows stays text.
  const bool decimal_shape =
      !unsigned_part.empty() && (is_ascii_digit(unsigned_part[0]) || unsigned_part[0] == '.') &&
      unsigned_part.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
  if (decimal_shape) {
    if (auto x = jx::parse_decimal_double(v); x && std::isfinite(*x)) return Value::from_double(*x);
  }
  return Value::string(std::string(v));
}

namespace {

// What Compute sends of a row: its trimmed value and the unit that goes
// with it; nothing for the quantity to compute and for an empty field.
struct SentInput {
  std::string_view value;
  std::string_view unit;  // empty for none; a unit typed for a dimensionless input is not sent
};
std::optional<SentInput> sent_input(const CapabilityForm& form, const FormRow& row) {
  if (form.target && *form.target == row.symbol) return std::nullopt;
  const std::string_view v = jx::trim_white(row.value);
  if (v.empty()) return std::nullopt;
  const std::string_view u =
      row.si_unit.empty() || row.si_unit == "1" ? std::string_view() : jx::trim_white(row.unit);
  return SentInput{v, u};
}

}  // namespace

ComputeRequest build_compute_request(const CapabilityForm& form) {
  Value inputs = Value::object();
  Value explain_inputs = Value::object();
  for (const FormRow& row : form.rows) {
    const std::optional<SentInput> in = sent_input(form, row);
    if (!in) continue;
    std::string text(in->value);
    if (!in->unit.empty()) {
      text += ' ';
      text += in->unit;
    }
    set_member(inputs, row.symbol, Value::string(std::move(text)));
    Value typed = Value::object();
    typed.add("value", typed_input_value(row, in->value));
    typed.add("unit", Value::string(std::string(in->unit)));
    set_member(explain_inputs, row.symbol, std::move(typed));
  }
  ComputeRequest out;
  out.request = Value::object();
  out.request.add("key", Value::string(form.key));
  out.request.add("inputs", std::move(inputs));
  out.request.add("target", form.target ? Value::string(*form.target) : Value::null());
  out.request_json = jx::json::write(out.request);
  out.explain_inputs = std::move(explain_inputs);
  return out;
}

bool same_request(const CapabilityForm& a, const CapabilityForm& b) {
  if (a.key != b.key || a.target != b.target || a.rows.size() != b.rows.size()) return false;
  for (size_t i = 0; i < a.rows.size(); ++i) {
    if (a.rows[i].symbol != b.rows[i].symbol) return false;
    const std::optional<SentInput> x = sent_input(a, a.rows[i]);
    const std::optional<SentInput> y = sent_input(b, b.rows[i]);
    if (x.has_value() != y.has_value()) return false;
    if (x && (x->value != y->value || x->unit != y->unit)) return false;
  }
  return true;
}

// [SECTION] The answer as the window shows it

namespace {

struct AnswerEntry {
  std::string name;
  Value value;
  std::string unit;
};

// The computed quantities of a solved answer: its "values", else its single
// "value" named after the answer's target, the form's target or "value".
std::vector<AnswerEntry> answer_entries(const Value& answer, const CapabilityForm& form) {
  std::vector<AnswerEntry> entries;
  const Value* values = answer.find("values");
  if (values && values->is_array() && !values->items().empty()) {
    for (const Value& e : values->items()) {
      AnswerEntry& out = entries.emplace_back();
      if (!e.is_array()) continue;
      const auto& items = e.items();
      if (!items.empty() && items[0].is_string()) out.name = items[0].text();
      if (items.size() > 1) out.value = items[1];
      if (items.size() > 2 && items[2].is_string()) out.unit = items[2].text();
    }
    return entries;
  }
  const Value* value = answer.find("value");
  if (!value || value->is_null()) return entries;
  AnswerEntry& out = entries.emplace_back();
  if (const std::string* t = string_member(answer, "target")) {
    out.name = *t;
  } else {
    out.name = form.target ? *form.target : "value";
  }
  out.value = *value;
  if (const std::string* u = string_member(answer, "unit")) out.unit = *u;
  return entries;
}

std::string meaning_of(std::string_view name, const CapabilityForm& form, const CapData* cap) {
  // Form rows first: a quantity that is also an input reads as the form says.
  for (const FormRow& row : form.rows) {
    if (row.symbol == name) return row.meaning;
  }
  if (cap) {
    for (const Output& o : cap->outputs) {
      if (o.symbol == name) return o.meaning;
    }
  }
  return {};
}

OutputRow output_row(const AnswerEntry& e, const CapabilityForm& form, const CapData* cap) {
  OutputRow row;
  row.symbol = e.name;
  row.meaning = meaning_of(e.name, form, cap);
  if (e.value.is_null()) {
    row.value_text = "none";
  } else if (e.value.is_bool()) {
    row.value_text = e.value.as_bool() ? "true" : "false";
  } else if (auto shown = jx::explain_value_text(e.value)) {
    row.value_text = std::move(*shown);
  } else {
    row.value_text = jx::json::write(e.value);
  }
  row.full_text =
      e.value.is_number() || e.value.is_string() ? e.value.text() : jx::json::write(e.value);
  row.unit = e.unit == "1" ? std::string() : e.unit;
  return row;
}

std::optional<std::string> explanation(const Explain& templates, std::vector<AnswerEntry>& entries,
                                       Value explain_inputs) {
  Value outputs = Value::object();
  for (AnswerEntry& e : entries) {
    Value o = Value::object();
    o.add("value", std::move(e.value));  // the rows are built: the values are no longer needed
    o.add("unit", Value::string(e.unit));
    set_member(outputs, e.name, std::move(o));
  }
  Value context = Value::object();
  context.add("inputs", std::move(explain_inputs));
  context.add("outputs", std::move(outputs));
  // The paragraph, then the sentence, then the variants' in their order: the
  // first that fills completely.
  const auto fill = [&](const std::optional<std::string>& t) -> std::optional<std::string> {
    if (!t || t->empty()) return std::nullopt;
    return jx::fill_explanation(*t, context);
  };
  if (auto filled = fill(templates.standard)) return filled;
  if (auto filled = fill(templates.short_text)) return filled;
  for (const ExplainVariant& v : templates.variants) {
    if (auto filled = fill(v.standard)) return filled;
    if (auto filled = fill(v.short_text)) return filled;
  }
  return std::nullopt;
}

}  // namespace

ResultView read_answer_view(std::string_view answer_text, const CapabilityForm& form,
                            const ModelIndexEntry* entry, Value explain_inputs) {
  auto parsed = jx::json::parse(answer_text);
  const Value answer = parsed ? std::move(parsed).value() : Value::null();
  ResultView view;
  const std::string* outcome = string_member(answer, "outcome");
  view.outcome = outcome ? *outcome : std::string(jx::kInternalError);
  view.solved = view.outcome == jx::kSolved;
  if (const std::string* m = string_member(answer, "message")) view.message = *m;
  if (!view.solved) return view;

  const CapData* cap = entry ? entry->find_cap(form.key) : nullptr;
  std::vector<AnswerEntry> entries = answer_entries(answer, form);
  for (const AnswerEntry& e : entries) view.rows.push_back(output_row(e, form, cap));

  const std::string* name = string_member(answer, "name");
  const std::string* equation = string_member(answer, "equation");
  view.equation_line = name ? *name : std::string();
  if (equation && !equation->empty() && *equation != view.equation_line) {
    view.equation_line += ": ";
    view.equation_line += *equation;
  }
  if (const Value* a = answer.find("assumptions"); a && a->is_array()) {
    for (const Value& item : a->items()) {
      if (item.is_string()) view.assumptions.push_back(item.text());
    }
  }
  if (const Explain* templates = entry ? entry->find_explain(form.key) : nullptr) {
    view.explanation = explanation(*templates, entries, std::move(explain_inputs));
  }
  return view;
}

// [SECTION] The road of one computation

ComputeOutput compute_answer(const jx::Model& model, const ModelIndexEntry* entry,
                             const CapabilityForm& form) {
  using Clock = std::chrono::steady_clock;
  ComputeRequest req = build_compute_request(form);
  const Clock::time_point start = Clock::now();
  std::string answer_text;
  auto request = jx::json::parse(req.request_json);
  if (!request || !request->is_object()) {
    // The bridge's own request always reads back; any other text gets the
    // engine's answer for a request that is no JSON object.
    Value a = Value::object();
    a.add("outcome", Value::string("UNRECOGNIZED_FORMAT"));
    a.add("message",
          Value::string("not a JSON request: " +
                        (request ? std::string("expected an object") : request.error().text())));
    answer_text = jx::json::write(a);
  } else {
    const jx::SolveRequest solve_request = jx::solve_request_from_json(*request);
    const uint64_t steps_before = jx::work_budget().counter;
    const jx::Answer answer =
        jx::solve(model, solve_request.key, solve_request.inputs, solve_request.target);
    const uint64_t work_units = jx::work_budget().counter - steps_before;
    remember_answer_for_figures(*request, answer, work_units);
    answer_text = jx::answer_json_text(answer);
  }
  const Clock::duration took = std::max(Clock::now() - start, Clock::duration::zero());
  ComputeOutput out;
  out.view = read_answer_view(answer_text, form, entry, std::move(req.explain_inputs));
  out.view.elapsed_ms = std::chrono::duration<double, std::milli>(took).count();
  out.request_json = std::move(req.request_json);
  return out;
}

ComputeOutput compute_answer(const RegisteredModel& model, const CapabilityForm& form) {
  const jx::Model& m = model.model();
  return compute_answer(m, model_index_entry(model.id), form);
}

}  // namespace zorvik
