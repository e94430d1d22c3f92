// The truth-table figure: one computed result over every assignment of true
// and false to the variables that the user typed into a text input, either
// as an assignment ("p = 1, q = false") or as boolean formulas. Every cell is
// the engine's own answer: the input text is rewritten for the assignment and
// the capability solved again under the sweep budget; nothing is evaluated
// here. Up to four variables give a table, five or six a Karnaugh map.
#include <algorithm>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_charts.h"
#include "jx/number_display.h"

namespace jx::figures {

namespace {

// At most this many text inputs are read as formulas. Above kMaxTableVariables variables a
// Karnaugh map is drawn instead of a table.
constexpr size_t kMaxFormulaInputs = 3;
constexpr size_t kMaxTruthVariables = 6;
constexpr size_t kMaxTableVariables = 4;

struct TextValue {
  std::string symbol;
  std::string text;
};

// The entered inputs declared as text inputs, with their text.
std::vector<TextValue> text_inputs(const FigureContext& ctx) {
  // Entered order is kept. Inputs not declared as text, or whose value yields no text, are
  // skipped.
  std::vector<TextValue> out;
  for (const NamedInput& in : ctx.entered_inputs()) {
    const FigureInput* fi = ctx.input_for(in.symbol);
    if (fi == nullptr || fi->type != "text") continue;
    if (std::optional<std::string> t = input_value_text(in.value)) out.push_back(TextValue{in.symbol, std::move(*t)});
  }
  return out;
}

// A finite number, or a boolean as 1 or 0.
std::optional<double> numeric_reading(const json::Value& v) {
  // A boolean is checked before a number, so true reads as 1.
  if (v.is_bool()) return v.as_bool() ? 1.0 : 0.0;
  return json_finite_number(v);
}

// Only the first quantity with the name counts; later duplicates are ignored.
const ResultQuantity* first_named(const std::vector<ResultQuantity>& qs, std::string_view name) {
  for (const ResultQuantity& q : qs) {
    if (q.name == name) return &q;
  }
  return nullptr;
}

std::optional<double> reading_of(const std::vector<ResultQuantity>& qs, std::string_view name) {
  const ResultQuantity* q = first_named(qs, name);
  return q != nullptr ? numeric_reading(q->value) : std::nullopt;
}

// Empty when sweep_solve yields no answer. Otherwise the named quantity is read from the answer's
// result quantities.
std::optional<double> solved_reading(SweepState& state, const std::vector<NamedInput>& inputs, std::string_view name) {
  std::optional<Answer> answer = sweep_solve(state, inputs);
  if (!answer) return std::nullopt;
  return reading_of(result_quantities(*state.model, state.key, std::move(*answer)), name);
}

// The meaning is preferred, and the name is used when the meaning is empty.
std::string label_of(const ResultQuantity& q) { return q.meaning.empty() ? q.name : q.meaning; }

// k = 0 is the most significant of n bits. For example, row 6 with n = 3 gives 1, 1, 0.
bool bit_of(size_t row, size_t k, size_t n) { return (row >> (n - 1 - k)) & 1U; }

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool upper_letter(char c) { return c >= 'A' && c <= 'Z'; }

// The token for `value` in the style of the entered token.
std::string styled_token(std::string_view entered, bool value) {
  // "0" or "1" stay digits. Other tokens follow the entered length and case: one letter gives t or
  // f, longer gives true or false; all capitals stay capitals, and a leading capital stays
  // leading. For example, "T" becomes "F", "True" becomes "False" and "TRUE" becomes "FALSE".
  const std::string lower = ascii_lower(entered);
  std::string token;
  if (lower == "0" || lower == "1") return value ? "1" : "0";
  token = lower.size() == 1 ? (value ? "t" : "f") : (value ? "true" : "false");
  const bool all_upper = !entered.empty() && std::all_of(entered.begin(), entered.end(), upper_letter);
  if (all_upper) {
    for (char& c : token) c = static_cast<char>(c - 'a' + 'A');
  } else if (!entered.empty() && upper_letter(entered.front())) {
    token.front() = static_cast<char>(token.front() - 'a' + 'A');
  }
  return token;
}

std::optional<DrawnChart> assignment_form(SweepState& state, const FigureContext& ctx, const ResultQuantity& plotted,
                                          const TextValue& input, const std::vector<TruthPair>& pairs) {
  const size_t n = pairs.size();
  const size_t rows = size_t{1} << n;
  std::vector<std::string> variables;
  size_t entered_row = 0;
  for (const TruthPair& p : pairs) {
    variables.push_back(p.name);
    const std::string token = ascii_lower(std::string_view(input.text).substr(p.value_start, p.value_end - p.value_start));
    // The first pair is the most significant bit. For example, "p = 1, q = false" gives row 2
    // (binary 10).
    entered_row = (entered_row << 1) | (token == "true" || token == "1" || token == "t" ? 1U : 0U);
  }
  // The entered row is not solved again, so only rows - 1 sweep points are needed.
  if (sweep_points_left(state) + 1 < rows) return std::nullopt;

  BarSeries column{plotted.name, {}};
  // The entered row uses the answer already computed for the user's inputs rather than a new
  // solve.
  const std::optional<double> entered_value = reading_of(ctx.quantities, plotted.name);
  for (size_t r = 0; r < rows; ++r) {
    if (r == entered_row) {
      column.values.push_back(entered_value);
      continue;
    }
    const std::string text = rewrite_assignment_text(input.text, pairs, r);
    column.values.push_back(solved_reading(state, inputs_with_value(ctx.entered_inputs(), input.symbol, text), plotted.name));
  }
  const size_t present = static_cast<size_t>(
      std::count_if(column.values.begin(), column.values.end(), [](const auto& v) { return v.has_value(); }));
  // With fewer than two values there is no table worth drawing.
  if (present < 2) return std::nullopt;
  const size_t nonzero = static_cast<size_t>(
      std::count_if(column.values.begin(), column.values.end(), [](const auto& v) { return v && *v != 0; }));

  const bool map = n > kMaxTableVariables;
  DrawnChart chart;
  chart.body = map ? draw_karnaugh_map(variables, column.values, true, entered_row, ctx.summary)
                   : draw_truth_grid(variables, {column}, true, entered_row, ctx.summary);
  const std::string names = detail::join(variables, ", ");
  chart.title = "Truth table: " + plotted.name + " for every value of " + truncate_with_ellipsis(names, 40);
  chart.caption = capitalize_first(strip_parenthetical(label_of(plotted))) + " for each of the " +
                  std::to_string(rows) + " assignments of 0 and 1 to " + names +
                  (map ? " (cells ordered as a Karnaugh map)" : "") + ", each computed with that assignment as " +
                  input.symbol + " and your other inputs as entered; " + std::to_string(nonzero) + " of " +
                  std::to_string(rows) + " give a nonzero value. " + (map ? "Ringed cell" : "Ringed row") +
                  ": your " + input.symbol + " (" + truncate_with_ellipsis(input.text, 40) + ") gives " +
                  plotted.name + " = " + (entered_value ? format_sig(*entered_value, 4) : std::string()) + ".";
  return chart;
}

struct FormulaInput {
  TextValue input;
  FormulaReading reading;
};

// The row that an answer quantity names as an object of the variables'
// truth values, if any.
std::optional<size_t> reported_row(const std::vector<ResultQuantity>& qs, const std::vector<std::string>& variables,
                                   std::string* source) {
  // The first object quantity qualifies only if every key is one of the variables and every value
  // is a boolean or a finite number. Nonzero values set their variable's bit, and absent variables
  // count as 0. For example, with variables a, b, c, {"a": true, "c": 1} gives row 5.
  for (const ResultQuantity& q : qs) {
    if (!q.value.is_object()) continue;
    const json::Object& members = q.value.members();
    if (members.empty() || members.size() > variables.size()) continue;
    size_t row = 0;
    bool usable = true;
    for (const json::Member& m : members) {
      const auto at = std::find(variables.begin(), variables.end(), m.key);
      const std::optional<double> x = m.value.is_bool() ? std::optional<double>(m.value.as_bool() ? 1.0 : 0.0)
                                                         : json_finite_number(m.value);
      if (at == variables.end() || !x) {
        usable = false;
        break;
      }
      if (*x != 0) row |= size_t{1} << (variables.size() - 1 - static_cast<size_t>(at - variables.begin()));
    }
    if (!usable) continue;
    *source = q.name;
    return row;
  }
  return std::nullopt;
}

std::optional<DrawnChart> formula_form(SweepState& state, const FigureContext& ctx,
                                       const std::vector<TextValue>& texts) {
  // The primary quantity is used if it is boolean, otherwise the first boolean quantity.
  const ResultQuantity* boolean = first_named(ctx.quantities, ctx.primary);
  if (boolean == nullptr || !boolean->value.is_bool()) {
    boolean = nullptr;
    for (const ResultQuantity& q : ctx.quantities) {
      if (q.value.is_bool()) {
        boolean = &q;
        break;
      }
    }
  }
  if (boolean == nullptr) return std::nullopt;

  std::vector<FormulaInput> formulas;
  for (const TextValue& t : texts) {
    // Texts that do not read as formulas are skipped and do not count toward the limit.
    if (formulas.size() == kMaxFormulaInputs) break;
    if (std::optional<FormulaReading> r = read_boolean_formula(t.text)) formulas.push_back(FormulaInput{t, std::move(*r)});
  }
  if (formulas.empty()) return std::nullopt;
  std::vector<std::string> variables;
  for (const FormulaInput& f : formulas) {
    for (const FormulaOccurrence& o : f.reading.occurrences) variables.push_back(o.name);
  }
  // Variables from all formulas are sorted and deduplicated, and this sorted order fixes the bit
  // order of every row.
  std::sort(variables.begin(), variables.end());
  variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
  const size_t count = variables.size();
  if (count > kMaxTruthVariables) return std::nullopt;
  const size_t rows = size_t{1} << count;
  // Each row costs one solve for the answer column, plus one for the reference.
  if (sweep_points_left(state) < rows + 1) return std::nullopt;

  const auto with_texts = [&](const std::vector<NamedInput>& base, auto&& text_of) {
    std::vector<NamedInput> in = base;
    for (const FormulaInput& f : formulas) in = inputs_with_value(in, f.input.symbol, text_of(f));
    return in;
  };
  // The reference is the answer with every formula replaced by "1". If that does not solve, "true"
  // and "false" are tried, and the working pair then becomes the tokens used in every later
  // substitution.
  std::string true_text = "1", false_text = "0";
  std::optional<double> reference =
      solved_reading(state, with_texts(ctx.entered_inputs(), [](const FormulaInput&) { return "1"; }), boolean->name);
  if (!reference) {
    true_text = "true";
    false_text = "false";
    reference = solved_reading(state, with_texts(ctx.entered_inputs(), [](const FormulaInput&) { return "true"; }),
                               boolean->name);
  }
  if (!reference) return std::nullopt;
  const std::vector<NamedInput> all_true =
      with_texts(ctx.entered_inputs(), [&](const FormulaInput&) { return true_text; });

  // Bits of row r for the variables, in their order.
  const auto bits_of = [&](size_t r) {
    std::vector<bool> bits(count);
    for (size_t k = 0; k < count; ++k) bits[k] = bit_of(r, k, count);
    return bits;
  };
  const auto replaced = [&](const FormulaInput& f, size_t r) {
    return replace_formula_variables(f.input.text, f.reading.occurrences, variables, bits_of(r), true_text,
                                     false_text);
  };

  // A formula is influential when setting it alone to false, with the others true, changes the
  // answer.
  std::vector<const FormulaInput*> influential;
  for (const FormulaInput& f : formulas) {
    const uint64_t left = sweep_points_left(state);
    // This keeps room for a full column for each influential formula so far, this one and the
    // answer column. For example, rows 8 with two already chosen needs at least 33 points left.
    if (std::max<uint64_t>(left, 1) - 1 < (influential.size() + 2) * rows) continue;
    const std::optional<double> x =
        solved_reading(state, inputs_with_value(all_true, f.input.symbol, false_text), boolean->name);
    if (x && *x != *reference) influential.push_back(&f);
  }

  std::vector<BarSeries> columns;
  for (const FormulaInput* f : influential) {
    BarSeries col{f->input.symbol, {}};
    for (size_t r = 0; r < rows; ++r) {
      const std::optional<double> x =
          solved_reading(state, inputs_with_value(all_true, f->input.symbol, replaced(*f, r)), boolean->name);
      // A cell is 1 when the answer equals the all-true reference. With the other formulas held
      // true, that is the formula's own truth value in the row.
      col.values.push_back(x ? std::optional<double>(*x == *reference ? 1.0 : 0.0) : std::nullopt);
    }
    columns.push_back(std::move(col));
  }
  // With one formula that is influential, its own column already is the answer, so the combined
  // column is omitted. If the only formula is not influential, only this column is drawn.
  if (!(formulas.size() == 1 && influential.size() == 1)) {
    BarSeries col{boolean->name, {}};
    for (size_t r = 0; r < rows; ++r) {
      col.values.push_back(solved_reading(
          state, with_texts(ctx.entered_inputs(), [&](const FormulaInput& f) { return replaced(f, r); }),
          boolean->name));
    }
    columns.push_back(std::move(col));
  }
  const auto present = [](const BarSeries& c) {
    return std::count_if(c.values.begin(), c.values.end(), [](const auto& v) { return v.has_value(); });
  };
  // The chart is drawn only if at least one column has two or more values.
  if (std::none_of(columns.begin(), columns.end(), [&](const BarSeries& c) { return present(c) >= 2; })) {
    return std::nullopt;
  }
  // The last column is the one counted for the caption and the only one a Karnaugh map shows.
  const BarSeries& last = columns.back();
  const size_t k = static_cast<size_t>(
      std::count_if(last.values.begin(), last.values.end(), [](const auto& v) { return v && *v != 0; }));
  std::string ring_source;
  // The ring comes from a row reported in the answer, not from the entered text; without one,
  // nothing is ringed.
  const std::optional<size_t> ring = reported_row(ctx.quantities, variables, &ring_source);

  const bool map = count > kMaxTableVariables;
  std::vector<std::string> symbols;
  for (const FormulaInput& f : formulas) symbols.push_back(f.input.symbol);
  DrawnChart chart;
  chart.body = map ? draw_karnaugh_map(variables, last.values, ring.has_value(), ring.value_or(0), ctx.summary)
                   : draw_truth_grid(variables, columns, ring.has_value(), ring.value_or(0), ctx.summary);
  chart.title = "Truth table of " + truncate_with_ellipsis(detail::join(symbols, " and "), 30) + " over " +
                truncate_with_ellipsis(detail::join(variables, ", "), 30);

  std::string caption = "Every assignment of true (1) and false (0) to " + detail::join(variables, ", ") + " (" +
                        std::to_string(rows) + " " + (map ? "cells, ordered as a Karnaugh map" : "rows") +
                        "), each computed with the variables of " + detail::join(symbols, " and ") +
                        " replaced by those values. ";
  std::vector<std::string> names;
  for (const BarSeries& c : columns) {
    if (c.name != boolean->name) names.push_back(c.name);
  }
  // This is the single influential formula with no answer column.
  if (names.size() == 1 && last.name != boolean->name) {
    caption += "Column " + names.front() + ": the formula's value in that row; " + std::to_string(k) + " of " +
               std::to_string(rows) + " rows make it true.";
  } else {
    // A map shows only the answer column, so formula columns are not described there.
    if (!map && !names.empty())
      caption += "Columns " + detail::join(names, ", ") + ": each formula's value in that row; ";
    caption += "column " + boolean->name + " (" + decapitalize_phrase(label_of(*boolean)) +
               "): the answer for that row's values alone; " + std::to_string(k) + " of " + std::to_string(rows) +
               " rows give true.";
  }
  if (ring) {
    std::vector<std::string> pairs;
    for (size_t v = 0; v < count; ++v) pairs.push_back(variables[v] + " = " + (bit_of(*ring, v, count) ? "1" : "0"));
    caption += " Ringed: " + ring_source + " (" + detail::join(pairs, ", ") + ").";
  }
  chart.caption = std::move(caption);
  return chart;
}

}  // namespace

// Pairs must be in text order with spans that do not overlap. Text between spans is copied, and
// each value is restyled for its bit. For example, "p = 1, q = false" at row 1 becomes "p = 0, q =
// true".
std::string rewrite_assignment_text(std::string_view text, const std::vector<TruthPair>& assignment, size_t row) {
  std::string out;
  size_t at = 0;
  const size_t n = assignment.size();
  for (size_t k = 0; k < n; ++k) {
    const TruthPair& p = assignment[k];
    out.append(text.substr(at, p.value_start - at));
    out += styled_token(text.substr(p.value_start, p.value_end - p.value_start), bit_of(row, k, n));
    at = p.value_end;
  }
  out.append(text.substr(at));
  return out;
}

// Occurrences must be in text order. An occurrence whose name is not among the variables becomes
// false_text.
std::string replace_formula_variables(std::string_view text, const std::vector<FormulaOccurrence>& occurrences,
                                      const std::vector<std::string>& variables, const std::vector<bool>& values,
                                      std::string_view true_text, std::string_view false_text) {
  std::string out;
  size_t at = 0;
  for (const FormulaOccurrence& o : occurrences) {
    out.append(text.substr(at, o.start - at));
    const auto v = std::find(variables.begin(), variables.end(), o.name);
    const bool value = v != variables.end() && values[static_cast<size_t>(v - variables.begin())];
    out += value ? true_text : false_text;
    at = o.end;
  }
  out.append(text.substr(at));
  return out;
}

std::optional<DrawnChart> draw_truth_table(SweepState& state, const FigureContext& context) {
  const std::vector<TextValue> texts = text_inputs(context);
  if (texts.empty()) return std::nullopt;
  // The primary quantity is plotted if it reads as a number (booleans count), otherwise the first
  // quantity that does.
  const ResultQuantity* plotted = first_named(context.quantities, context.primary);
  if (plotted == nullptr || !numeric_reading(plotted->value)) {
    plotted = nullptr;
    for (const ResultQuantity& q : context.quantities) {
      if (numeric_reading(q.value)) {
        plotted = &q;
        break;
      }
    }
  }
  if (plotted == nullptr) return std::nullopt;
  // The first text that reads as an assignment decides the form, even if that form then yields
  // nothing. Formulas are read only when no text is an assignment.
  for (const TextValue& t : texts) {
    if (std::optional<std::vector<TruthPair>> pairs = read_truth_assignment(t.text)) {
      return assignment_form(state, context, *plotted, t, *pairs);
    }
  }
  return formula_form(state, context, texts);
}

}  // namespace jx::figures
