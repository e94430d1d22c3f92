// The figure planner: studies the answer (numbers, lists, labels), builds the
// context every drawer reads, finds the inputs that change the answer, and
// runs the figure steps in their fixed order, keeping the first four charts.
//
// [SECTION] Context
// [SECTION] Figure steps
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_charts.h"
#include "jx/figures.h"
#include "jx/float_cast.h"
#include "jx/solve.h"  // kind_unit_text

namespace jx::figures {

// [SECTION] Context

const std::string& display_name(const FigureInput& input) {
  // Returns a reference into the input itself, so the name lives only as long as that FigureInput;
  // an empty meaning falls back to the symbol.
  return input.meaning.empty() ? input.symbol : input.meaning;
}

const FigureInput* FigureContext::input_for(std::string_view symbol) const {
  // A linear scan that returns the first input with this symbol, or nullptr when none matches.
  for (const FigureInput& fi : inputs) {
    if (fi.symbol == symbol) return &fi;
  }
  return nullptr;
}

namespace {

std::vector<FigureInput> figure_inputs(const Model& model, std::string_view key) {
  std::vector<FigureInput> out;
  // A procedure with this key wins outright: its inputs are returned even when there are none, and
  // the relations are never consulted.
  if (const Procedure* p = find_procedure(model.pack.procedures, key)) {
    for (const InputSpec& spec : p->inputs) {
      FigureInput fi;
      if (spec.min) fi.min = spec.min->value;
      if (spec.max) fi.max = spec.max->value;
      fi.spec = spec;
      fi.symbol = spec.symbol;
      fi.meaning = spec.meaning;
      // An input with no declared type is treated as a number.
      fi.type = spec.type.empty() ? "number" : spec.type;
      fi.unit = kind_unit_text(model, spec.kind);
      // A boolean input gets the two choices "true" and "false" in that order, whatever the spec
      // lists; other types keep the spec's choices.
      fi.choices = fi.type == "boolean" ? std::vector<std::string>{"true", "false"} : spec.choices;
      out.push_back(std::move(fi));
    }
    return out;
  }
  for (const Relation& r : model.pack.relations) {
    // Only the first relation with this key is used; the break below stops the scan after it.
    if (r.key != key) continue;
    for (const RelationSymbol& s : r.symbols) {
      FigureInput fi;
      // A positive or nonnegative symbol gets a lower bound of 0 and no upper bound.
      if (s.sign == "positive" || s.sign == "nonnegative") fi.min = 0.0;
      fi.symbol = s.name;
      fi.meaning = s.desc;
      fi.type = "number";
      fi.unit = kind_unit_text(model, s.kind);
      out.push_back(std::move(fi));
    }
    break;
  }
  return out;
}

const ResultQuantity* find_quantity(const std::vector<ResultQuantity>& qs, std::string_view name) {
  // The first quantity with this name, or nullptr when there is none.
  for (const ResultQuantity& q : qs) {
    if (q.name == name) return &q;
  }
  return nullptr;
}

// The quantities drawn together: the main number and up to two others of
// its unit within a factor of 30; or the first entries of a short list.
std::vector<QuantityRef> side_by_side_series(const std::vector<ResultQuantity>& qs, const std::string& primary) {
  std::vector<std::pair<const ResultQuantity*, double>> numeric;
  for (const ResultQuantity& q : qs) {
    // Only quantities whose value is a finite JSON number count here; strings and lists are
    // skipped.
    if (const std::optional<double> x = json_finite_number(q.value)) numeric.emplace_back(&q, *x);
  }
  std::vector<QuantityRef> series;
  if (!numeric.empty()) {
    auto main = std::find_if(numeric.begin(), numeric.end(), [&](const auto& n) { return n.first->name == primary; });
    // When the primary is missing or not numeric, the first numeric quantity stands in as the main
    // series.
    if (main == numeric.end()) main = numeric.begin();
    series.push_back(QuantityRef{main->first->name, std::nullopt});
    const std::string& unit = main->first->unit;
    // A quantity without a unit, or with the unit "1", is drawn alone.
    if (unit.empty() || unit == "1") return series;
    const double a = std::fabs(main->second);
    // The bound `size() <= 2` admits at most two partners, so three series in all. With a main
    // value of 10, a partner of 0.5 gives a ratio of 20 and is kept, while 0.2 gives 50 and is
    // dropped; a zero on either side never pairs.
    for (auto it = numeric.begin(); it != numeric.end() && series.size() <= 2; ++it) {
      if (it == main || it->first->unit != unit) continue;
      const double b = std::fabs(it->second);
      if (a > 0 && b > 0 && std::max(a / b, b / a) <= 30) series.push_back(QuantityRef{it->first->name, std::nullopt});
    }
    return series;
  }
  std::vector<const ResultQuantity*> order;
  for (const ResultQuantity& q : qs) {
    if (q.name == primary) order.push_back(&q);
  }
  for (const ResultQuantity& q : qs) {
    if (q.name != primary) order.push_back(&q);
  }
  for (const ResultQuantity* q : order) {
    // Only a list of one to six numbers qualifies. The first one found, taking the primary first
    // and then the others in their order, gives up to four entry series, one per index.
    if (!q->value.is_array() || q->value.items().empty() || q->value.items().size() > 6) continue;
    if (!json_numbers(q->value.items())) continue;
    for (size_t i = 0; i < q->value.items().size() && i < 4; ++i) series.push_back(QuantityRef{q->name, i});
    break;
  }
  return series;
}

std::string summary_text(const std::vector<ResultQuantity>& qs, const std::string& primary,
                         const std::vector<QuantityRef>& series) {
  const ResultQuantity* sq = nullptr;
  for (const ResultQuantity& q : qs) {
    // The primary is preferred only when it has value text. The fallback `qs.front()` needs `qs`
    // to be non-empty, which the caller checks before calling.
    if (q.name == primary && quantity_value_text(q)) {
      sq = &q;
      break;
    }
  }
  if (sq == nullptr && !series.empty() && !series.front().entry) sq = find_quantity(qs, series.front().name);
  if (sq == nullptr) sq = &qs.front();
  std::string summary = quantity_value_text(*sq).value_or("");
  // With a numeric main value, only the first other quantity that has text is tried. It is
  // appended when the summary has at most 34 characters and the pair together at most 55, for
  // example 30 + 20 = 50; either way the loop stops there.
  if (json_finite_number(sq->value)) {
    for (const ResultQuantity& q : qs) {
      if (q.name == sq->name) continue;
      const std::optional<std::string> other = quantity_value_text(q);
      if (!other) continue;
      const size_t s = detail::char_count(summary);
      if (s <= 34 && s + detail::char_count(*other) <= 55) summary += ";  " + *other;
      break;
    }
  } else {
    for (const ResultQuantity& q : qs) {
      // With a non-numeric main value, the first numeric other is taken. It is appended when the
      // two fit in 60 characters, and otherwise it is put in front, so the number is always kept.
      if (q.name == sq->name || !json_finite_number(q.value)) continue;
      const std::string other = quantity_value_text(q).value_or("");
      if (detail::char_count(summary) + detail::char_count(other) <= 60) {
        summary += ";  " + other;
      } else {
        summary = other + ";  " + summary;
      }
      break;
    }
  }
  // The summary is capped at 64 characters, with an ellipsis.
  return truncate_with_ellipsis(summary, 64);
}

}  // namespace

FigureContext build_figure_context(const Model& model, std::string_view key, std::vector<ResultQuantity> quantities,
                                   const std::optional<std::string>& solved_for,
                                   const std::vector<NamedInput>& entered) {
  FigureContext ctx;
  if (const Procedure* p = find_procedure(model.pack.procedures, key)) {
    // The primary comes from the procedure when there is one; otherwise it is the solved-for name,
    // or empty when that is unknown.
    ctx.primary = p->primary;
  } else {
    ctx.primary = solved_for.value_or("");
  }
  ctx.quantities = std::move(quantities);
  ctx.series = side_by_side_series(ctx.quantities, ctx.primary);
  for (const ResultQuantity& q : ctx.quantities) {
    // The label is the first quantity with a short value label whose name does not end in "_exact"
    // and does not contain "form".
    if (short_value_label(q.value) && !q.name.ends_with("_exact") && q.name.find("form") == std::string::npos) {
      ctx.label = q.name;
      break;
    }
  }
  if (!ctx.quantities.empty()) ctx.summary = summary_text(ctx.quantities, ctx.primary, ctx.series);
  ctx.inputs = figure_inputs(model, key);
  // Only a pointer to `entered` is stored, so the caller's vector must outlive the context.
  ctx.entered = &entered;
  return ctx;
}

std::string figure_name(std::string_view key) {
  std::string name(key);
  // For example, "ideal_gas" becomes "ideal-gas".
  std::replace(name.begin(), name.end(), '_', '-');
  return name;
}

std::string inputs_tail(const std::vector<NamedInput>& entered) {
  // Yields no tail at all without inputs. At most eight inputs are listed, for example " Your
  // inputs: a = 2, b = 3."; a value with no text is shown as "(list)".
  if (entered.empty()) return {};
  std::string tail = " Your inputs: ";
  for (size_t i = 0; i < entered.size() && i < 8; ++i) {
    if (i > 0) tail += ", ";
    tail += entered[i].symbol;
    tail += " = ";
    const std::optional<std::string> text = input_value_text(entered[i].value);
    tail += text ? truncate_with_ellipsis(*text, 28) : std::string("(list)");
  }
  tail += '.';
  return tail;
}

// [SECTION] Figure steps

namespace {

size_t main_sweep_count(uint64_t left) {
  // The count is max(min(left, 9), floor(0.4·left)), capped at 41. For example, left = 5 gives 5,
  // left = 50 gives 20, and left = 200 gives 41.
  const uint64_t n = std::max<uint64_t>(std::min<uint64_t>(left, 9),
                                        saturating_cast<uint64_t>(std::floor(0.4 * left)));
  return static_cast<size_t>(std::min<uint64_t>(41, n));
}

size_t second_sweep_count(uint64_t left) {
  // The same rule with 0.6 and a cap of 29. For example, left = 30 gives 18.
  const uint64_t n = std::max<uint64_t>(std::min<uint64_t>(left, 9),
                                        saturating_cast<uint64_t>(std::floor(0.6 * left)));
  return static_cast<size_t>(std::min<uint64_t>(29, n));
}

// What every figure step shares for one request.
struct Planner {
  // Every drawer takes this sweep state, so each chart drawn can spend the budget left for later
  // steps.
  SweepState& state;
  const FigureContext& ctx;
  const std::vector<SweepAxis>& plan;
  std::string name;
  std::string tail;
  std::vector<Figure> figures;

  // emit_figure ignores an empty chart and any chart beyond kMaxFigures, so steps can emit without
  // checking the count.
  void emit(std::optional<DrawnChart> chart) { emit_figure(tail, name, figures, std::move(chart)); }

  // The figures of the answer's own shape, collected without emitting; the
  // first two that exist are emitted in this order, the others dropped.
  void answer_shape_figures() {
    // Only the complex-roots drawer gets the first sweep axis.
    std::optional<SweepAxis> first;
    if (!plan.empty()) first = plan.front();
    // All seven drawers run, whether or not their results are kept.
    std::optional<DrawnChart> collected[] = {
        draw_network(ctx),          draw_matrix_figures(ctx),   draw_complex_roots(state, ctx, first),
        draw_list_plot(ctx),        draw_matrix_heat_grid(ctx), draw_output_bars(ctx, 2),
        draw_letter_shifts(ctx),
    };
    size_t emitted = 0;
    for (std::optional<DrawnChart>& c : collected) {
      // Emitted charts are counted, so empty results do not use up the two places.
      if (c && emitted < 2) {
        emit(std::move(c));
        ++emitted;
      }
    }
  }

  // The answer's label over the two inputs that move it most, when both are
  // whole inputs and the first has a label quantity.
  void two_input_grid() {
    if (plan.size() < 2) return;
    const auto whole = [](const SweepAxis& a) { return a.kind == SweepAxis::Kind::whole && !a.text; };
    // Both axes must be whole and have no text, and the first must carry a label quantity.
    if (!whole(plan[0]) || !whole(plan[1]) || !plan[0].label_quantity) return;
    emit(draw_input_grid(state, ctx, plan[0], plan[1]));
  }
};

}  // namespace

std::vector<Figure> plan_figures(const Model& model, const FigureSolver& solver, const FigureClock& clock,
                                 std::string_view key, const std::vector<NamedInput>& inputs,
                                 const std::optional<std::string>& target, std::optional<uint64_t> budget,
                                 std::optional<double> ms, const std::optional<CachedAnswer>& cached) {
  SweepState state = start_sweep_state(model, solver, clock, std::string(key), target, budget, ms);
  std::vector<ResultQuantity> quantities;
  std::optional<std::string> solved_for;
  // A cached solved answer is reused: its step cost is charged to the state and no new solve runs.
  if (cached && cached->answer.outcome == kSolved) {
    set_known_cost(state, cached->steps);
    quantities = result_quantities(model, key, cached->answer);
    solved_for = cached->answer.solved_for;
  } else {
    std::optional<Answer> answer = sweep_solve(state, inputs);
    // A failed solve yields no figures.
    if (!answer) return {};
    solved_for = answer->solved_for;
    quantities = result_quantities(model, key, std::move(*answer));
  }
  if (quantities.empty()) return {};

  const FigureContext ctx = build_figure_context(model, key, std::move(quantities), solved_for, inputs);
  std::vector<SweepAxis> plan = build_sweep_plan(state, ctx);
  // If building the plan used up the budget, no sweep chart is attempted.
  if (sweep_budget_used_up(state)) plan.clear();

  Planner p{state, ctx, plan, figure_name(key), inputs_tail(inputs), {}};

  // 1: the main sweep chart.
  size_t first_drawn = 0;
  if (!plan.empty() && !sweep_budget_used_up(state)) {
    std::optional<DrawnChart> chart = draw_sweep_chart(state, ctx, plan[0], main_sweep_count(sweep_points_left(state)));
    // first_drawn is 1 only when plan[0] produced a chart. When it did not, step 7 retries
    // plan[0].
    first_drawn = chart ? 1 : 0;
    p.emit(std::move(chart));
  }
  // 2: bars over the choices of a choice input.
  if (!ctx.series.empty()) p.emit(draw_choice_bars(state, ctx));
  // 3: the truth table. 4: the genotype charts.
  p.emit(draw_truth_table(state, ctx));
  // Every genotype chart is emitted in its order, subject to the cap in emit_figure.
  for (DrawnChart& c : draw_genotype_charts(state, ctx)) p.emit(std::move(c));
  // 5: figures of the answer's own shape. 6: the two-input grid. Both run
  // whatever the count so far; emit_figure drops what comes too late.
  p.answer_shape_figures();
  p.two_input_grid();

  // 7: a second sweep chart.
  if (p.figures.size() >= 3) return std::move(p.figures);
  // This point is reached only with fewer than three figures.
  if (plan.size() > first_drawn) {
    std::optional<DrawnChart> chart;
    // At most two axes are tried, starting at first_drawn, and the loop stops at the first chart.
    // The point count is recomputed before each try because a failed attempt may have spent
    // points, and fewer than five points ends the search.
    for (size_t i = first_drawn; i < plan.size() && i <= first_drawn + 1 && !chart; ++i) {
      const size_t n = second_sweep_count(sweep_points_left(state));
      if (n < 5) break;
      chart = draw_sweep_chart(state, ctx, plan[i], n);
    }
    p.emit(std::move(chart));
  }

  // 8: the main quantity over prefixes of text inputs.
  if (p.figures.size() >= 2) return std::move(p.figures);
  // This step is reached only with fewer than two figures. It runs only when the main series is a
  // whole quantity rather than a list entry.
  if (!ctx.series.empty() && !ctx.series.front().entry) p.emit(draw_prefix_charts(state, ctx));

  // 9 to 11: bar charts of the answer itself.
  if (p.figures.size() < 2) p.emit(draw_answer_bars(ctx, 2));
  // These last two steps are fallbacks that run only while nothing at all has been emitted.
  if (p.figures.empty()) p.emit(draw_output_bars(ctx, 1));
  if (p.figures.empty()) p.emit(draw_answer_bars(ctx, 1));
  return std::move(p.figures);
}

}  // namespace jx::figures
