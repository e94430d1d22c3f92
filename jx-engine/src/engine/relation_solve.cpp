// The relation path of solve: loose names, SI reading, defaults, the choice
// of the quantity to compute, the result checks and the answers.
//
// [SECTION] Working state and texts
// [SECTION] Reading the inputs
// [SECTION] Defaults and the target
// [SECTION] Answers
// [SECTION] solve_relation
#include <cmath>

#include <fmt/format.h>

#include "jx/float_cast.h"
#include "jx/input_text.h"  // trim_white
#include "jx/number_display.h"
#include "jx/quantity.h"
#include "jx/relation.h"
#include "jx/solve.h"
#include "jx/text.h"  // str_repr
#include "jx/units.h"

namespace jx {

namespace {

// [SECTION] Working state and texts

// What one call builds up; dropped at its end.
struct RelationCall {
  ExprBindings si_values;                                    // given and defaulted, SI
  std::unordered_map<std::string, std::string> given_texts;  // how each is shown
  std::vector<std::string> given_symbols;                    // in the order they got a value
  std::vector<std::string> assumptions;
};

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) out += ", ";
    out += texts[i];
  }
  return out;
}

// "v (speed/final, m/s), t (time, s)": every symbol with its kind, role and
// SI unit, for messages about names the relation does not have.
std::string quantity_list(const Relation& r, const Pack& pack) {
  std::vector<std::string> parts;
  parts.reserve(r.symbols.size());
  for (const RelationSymbol& s : r.symbols) {
    const auto kind = pack.kinds.find(s.kind);
    parts.push_back(fmt::format("{} ({}{}, {})", s.name, spaced_name(s.kind),
                                s.role == "plain" ? "" : "/" + s.role,
                                kind == pack.kinds.end() ? std::string() : kind->second.unit));
  }
  return joined(parts);
}

// The description, else the kind in words.
std::string phrase_of(const RelationSymbol& s) { return s.desc.empty() ? spaced_name(s.kind) : s.desc; }

void record(RelationCall& call, const std::string& symbol, double value) {
  if (call.si_values.insert_or_assign(symbol, value).second) call.given_symbols.push_back(symbol);
}

// [SECTION] Reading the inputs

// One input: resolved to its symbol and read into SI. Gives the failure
// answer, or nothing when it was recorded.
std::optional<Answer> read_input(const Model& model, const Relation& r, const NamedInput& in,
                                 RelationCall& call) {
  const Pack& pack = model.pack;
  const auto symbol = resolve_symbol_name(r.symbols, pack, in.symbol);
  if (!symbol) {
    return answer_failure(kInvalidInput, fmt::format("'{}' is not an input of {}. It takes: {}.",
                                                     in.symbol, r.key, quantity_list(r, pack)));
  }
  const RelationSymbol& rs = *find_relation_symbol(r.symbols, *symbol);
  const auto kind_it = pack.kinds.find(rs.kind);
  if (kind_it == pack.kinds.end()) {
    // A symbol whose kind the pack lacks is read as a pure number, as the
    // procedure path reads an input of an unknown kind.
    auto x = read_pure_number_input(in.symbol, in.value);
    if (!x) return std::move(x.error());
    record(call, *symbol, *x);
    call.given_texts.insert_or_assign(*symbol, format_sig(*x, 6));
    return std::nullopt;
  }
  auto q = read_si_quantity(in.symbol, in.value, kind_it->second);
  if (!q) return std::move(q.error());
  record(call, *symbol, q->si);
  const std::string shown = format_sig(q->number, 6) + " " + q->unit;
  call.given_texts.insert_or_assign(*symbol, std::string(trim_white(shown)));
  return std::nullopt;
}

// [SECTION] Defaults and the target

// Fills every symbol that has a default and no value (the target aside);
// a default whose unit does not parse is passed over silently.
void apply_defaults(const Relation& r, const std::optional<std::string>& target,
                    RelationCall& call) {
  call.assumptions = r.assumptions;
  for (const RelationSymbol& s : r.symbols) {
    if (call.si_values.count(s.name) || (target && *target == s.name) || !s.default_value) continue;
    const SymbolDefault& d = *s.default_value;
    const auto unit = units::parse_unit_text(d.unit);
    if (!unit) continue;
    record(call, s.name, d.value * unit->factor + unit->offset);
    call.given_texts.insert_or_assign(s.name, "default: " + d.assumption.value_or(""));
    call.assumptions.push_back(d.assumption ? *d.assumption : "default " + s.name);
  }
}

// [SECTION] Answers

// A failure answer that carries the target and the SI values.
Answer failure_with_context(std::string_view outcome, std::string message,
                            const std::string& target,
                            std::vector<std::pair<std::string, double>> si) {
  Answer a = answer_failure(outcome, std::move(message));
  a.solved_for = target;
  a.si = std::move(si);
  return a;
}

// The answer for a RelationFailure: its explanation, or the variant's short
// text when there is none (unless only the explanation may be used).
Answer relation_failure_answer(const Model& model, const Relation& r, const RelationFailure& f,
                               const RelationCall& call, const std::string& target,
                               std::vector<std::pair<std::string, double>> si,
                               bool explanation_only) {
  using Kind = RelationFailure::Kind;
  std::string_view outcome = kInvalidInput;
  if (f.kind == Kind::SeveralValues) outcome = kAmbiguous;
  if (f.kind == Kind::OutOfRange || f.kind == Kind::Unreliable) outcome = kOutOfScope;
  std::string text = explain_relation_failure(r.symbols, model.pack, f, call.given_texts);
  if (text.empty() && !explanation_only) {
    switch (f.kind) {
      case Kind::InputSign: {
        const RelationSymbol* s = find_relation_symbol(r.symbols, f.symbol);
        text = fmt::format("{} = {} violates '{}'.", f.symbol, format_sig(f.value, 6),
                           s ? s->sign : "");
        break;
      }
      case Kind::ResultSign:
      case Kind::NoRealValue:
      case Kind::OutOfRange:
      case Kind::OutOfRangeSign:
        text = fmt::format("no admissible real value for {}.", f.symbol);
        break;
      case Kind::SeveralValues:
        text = fmt::format("{} admissible values for {} ({}); the branch is not determined.",
                           f.values.size(), f.symbol, joined(format_values(f.values)));
        break;
      case Kind::Unreliable:
        text = fmt::format("{} cannot be computed reliably.", f.symbol);
        break;
    }
  }
  return failure_with_context(outcome, fmt::format("{}: {}", r.name, text), target, std::move(si));
}

// OUT_OF_SCOPE for a result that passed but whose relative error says only
// d digits are certain (nearly equal inputs cancelled).
Answer cancellation_answer(const Model& model, const Relation& r, const RelationSymbol& ts,
                           double v, double relative_error,
                           std::vector<std::pair<std::string, double>> si) {
  const std::string label = phrase_of(ts);
  const std::string unit = kind_si_unit(model.pack, ts.kind);
  const std::string suffix = unit.empty() || unit == "1" ? std::string() : " " + unit;
  // relative_error > 1e-5, so d lies in 0..4; clamped all the same.
  const double digits = std::fmin(std::fmax(std::floor(-log10_f64(relative_error)), 0.0), 17.0);
  const unsigned d = saturating_cast<unsigned>(digits);
  std::string m;
  if (d >= 2) {
    m = fmt::format(
        "{}: with these inputs only about {} significant digits of {} ({}) are certain (nearly "
        "equal quantities "
        "cancel in the formula): {} ≈ {}{}. Give the inputs with more significant digits, or check "
        "that they are "
        "not almost equal by mistake.",
        r.name, d, label, ts.name, label, format_sig(v, d), suffix);
  } else {
    m = fmt::format(
        "{}: with these inputs {} ({}) cannot be computed reliably: nearly equal quantities cancel "
        "in the formula. "
        "Give the inputs with more significant digits, or check that they are not almost equal by "
        "mistake.",
        r.name, label, ts.name);
  }
  return failure_with_context(kOutOfScope, std::move(m), ts.name, std::move(si));
}

}  // namespace

// [SECTION] solve_relation

Answer solve_relation(const Model& model, const Relation& relation,
                      const std::vector<NamedInput>& inputs,
                      const std::optional<std::string>& target_text) {
  const Pack& pack = model.pack;
  const Relation& r = relation;
  RelationCall call;
  for (const NamedInput& in : inputs)
    if (auto failure = read_input(model, r, in, call)) return std::move(*failure);

  std::optional<std::string> target;
  if (target_text) {
    target = resolve_symbol_name(r.symbols, pack, *target_text);
    if (!target) {
      return answer_failure(kInvalidInput,
                            fmt::format("target '{}' is not a quantity of {}. It has: {}.",
                                        *target_text, r.key, quantity_list(r, pack)));
    }
    if (call.si_values.count(*target))
      return answer_failure(kInvalidInput,
                            *target + " is given as an input and asked for as the target.");
  }
  apply_defaults(r, target, call);

  std::vector<std::string> unknowns;
  for (const RelationSymbol& s : r.symbols)
    if (!call.si_values.count(s.name)) unknowns.push_back(s.name);
  if (!target) {
    if (unknowns.size() == 1) {
      target = unknowns[0];
    } else {
      for (const std::string& u : unknowns)
        if (u == r.lhs) target = u;
    }
  }
  if (unknowns.empty()) {
    return answer_failure(kInvalidInput,
                          fmt::format("every quantity of {} is given; leave out the one to compute "
                                      "(or pass target=).",
                                      r.key));
  }
  const std::vector<std::string> others =
      texts_except(unknowns, target ? std::optional<std::string_view>(*target) : std::nullopt);
  if (!target || !others.empty()) {
    return answer_failure(
        kNeedsInput,
        fmt::format("{} needs {}. Example: solve({}, {}).", r.key,
                    joined(needed_input_list(others, r.symbols, pack)), str_repr(r.key),
                    joined(input_hints(r.symbols, target ? *target : r.lhs, pack))));
  }
  auto si = named_values(call.given_symbols, call.si_values);

  auto solved = solve_relation_target(r, *target, call.si_values);
  if (!solved)
    return relation_failure_answer(model, r, solved.error(), call, *target, std::move(si), false);
  const double v = solved->value, e = solved->bound;

  ExprBindings with_target = call.si_values;
  with_target.insert_or_assign(*target, v);
  const auto residual = relation_residual(r, with_target);
  if (!residual) {
    RelationFailure f;
    f.kind = RelationFailure::Kind::NoRealValue;
    f.symbol = *target;
    return relation_failure_answer(model, r, f, call, *target, std::move(si), true);
  }
  const bool passes = residual->residual <= 4.0 * residual->bound || residual->residual <= 1e-9;
  const double relative_error = v == 0.0 ? 0.0 : e / std::fabs(v);
  // The target came from the relation's own symbols (resolved or unknown).
  const RelationSymbol& ts = *find_relation_symbol(r.symbols, *target);
  if (passes && r.dimensions_consistent && relative_error > 1e-5)
    return cancellation_answer(model, r, ts, v, relative_error, std::move(si));

  const bool accepted = passes && r.dimensions_consistent;
  Answer a;
  a.outcome = accepted ? kSolved : kInternalError;
  if (accepted) a.value = v;
  a.unit = kind_si_unit(pack, ts.kind);
  a.solved_for = *target;
  a.target = *target;
  a.si = std::move(si);
  a.phrase = phrase_of(ts);
  a.assumptions = std::move(call.assumptions);
  if (!r.requires_.empty())
    a.assumptions.push_back("the situation is: " + joined(spaced_texts(r.requires_)));
  a.name = r.name;
  a.equation = r.equation;
  a.given =
      given_value_records(call.given_symbols, r.symbols, pack, call.si_values, call.given_texts);
  return a;
}

}  // namespace jx
