// Genotype charts: when two or more text inputs hold genotypes written as
// allele letters (AaBb), the main quantity for every genotype of every gene
// of the last of them (bars), and over the genotypes of the first gene of the
// first two (a 3 x 3 heat grid). Every value is a solve with one or two
// genotype texts changed, under the request's budget.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_charts.h"
#include "jx/number_display.h"

namespace jx::figures {

namespace {

// A genotype text is one to eight genes of two letters each, so its trimmed length must be even
// and between these bounds.
constexpr size_t kMinGenotypeChars = 2;
constexpr size_t kMaxGenotypeChars = 16;
// The 3 x 3 grid needs eight solves, since its ninth cell is the entered one; it is dropped unless
// at least four of its nine cells come out finite.
constexpr size_t kMinGridPoints = 8;
constexpr size_t kMinFiniteGridCells = 4;

// ASCII only; every other byte passes unchanged, and letter() refuses it, so genes_of never
// accepts non-ASCII text.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Pairs of one letter in either case: "AaBb" gives "Aa", "Bb".
std::optional<std::vector<std::string>> genes_of(std::string_view text) {
  // The size checks come first so that text[i + 1] is always in range. Only the case-folded
  // letters of a pair must match: "AaBB" gives "Aa", "BB", while "Ab" refuses the whole text.
  if (text.size() % 2 != 0 || text.size() < kMinGenotypeChars || text.size() > kMaxGenotypeChars) return std::nullopt;
  std::vector<std::string> genes;
  for (size_t i = 0; i < text.size(); i += 2) {
    if (!letter(text[i]) || !letter(text[i + 1]) || lower(text[i]) != lower(text[i + 1])) return std::nullopt;
    genes.emplace_back(text.substr(i, 2));
  }
  return genes;
}

// One sweep solve with these inputs; none when sweep_solve gives no answer, else main's number
// read from that answer's quantities.
std::optional<double> main_value_at(SweepState& state, const QuantityRef& main, const std::vector<NamedInput>& inputs) {
  std::optional<Answer> answer = sweep_solve(state, inputs);
  if (!answer) return std::nullopt;
  return output_number(result_quantities(*state.model, state.key, std::move(*answer)), main);
}

// Shared by the bar chart and the grid, filled once from the entered answer. value_text is main's
// number to 4 significant digits, empty when there is none. stripped is label passed through
// strip_parenthetical.
struct Common {
  std::optional<double> entered;
  std::string quantity_name;
  std::string value_text;
  std::string label;
  std::string stripped;
};

std::optional<DrawnChart> genotype_bars(SweepState& state, const FigureContext& ctx, const QuantityRef& main,
                                        const Common& c, const GenotypeInput& g) {
  const size_t genes = g.genes.size();
  // Exactly one of a gene's three genotypes equals the entered gene and reuses c.entered, so each
  // gene costs two solves. Example: "AaBb" needs 4 points.
  if (sweep_points_left(state) < 2 * genes) return std::nullopt;
  std::vector<std::string> categories;
  BarSeries bars;
  std::vector<size_t> highlighted;
  for (size_t k = 0; k < genes; ++k) {
    for (const std::string& genotype : gene_genotypes(g.genes[k])) {
      categories.push_back(genotype);
      if (genotype == g.genes[k]) {
        // The index is taken before the push, so it is this bar's position.
        highlighted.push_back(bars.values.size());
        bars.values.push_back(c.entered);
      } else {
        // Only gene k is replaced; all other genes and inputs stay as entered.
        bars.values.push_back(main_value_at(
            state, main, inputs_with_value(ctx.entered_inputs(), g.name, genotype_with_gene(g.genes, k, genotype))));
      }
    }
  }
  // The entered bar counts here when c.entered has a value.
  if (std::count_if(bars.values.begin(), bars.values.end(), [](const auto& v) { return v.has_value(); }) < 2) {
    return std::nullopt;
  }
  DrawnChart chart;
  chart.body = draw_bars(categories, {bars}, highlighted, "Genotype of one gene of " + g.name, c.label, ctx.summary);
  chart.title = truncate_with_ellipsis(capitalize_first(c.stripped), 50) + " for each genotype of each gene of " + g.name;
  chart.caption = "Each bar: " + decapitalize_phrase(c.stripped) + " with one gene of " + g.name +
                  " changed to the genotype under it, every other gene and input as you entered them. Highlighted: "
                  "your " +
                  g.name + " = " + g.text + ", which gives " + c.quantity_name + " = " + c.value_text + ".";
  return chart;
}

std::optional<DrawnChart> genotype_grid(SweepState& state, const FigureContext& ctx, const QuantityRef& main,
                                        const Common& c, const GenotypeInput& p, const GenotypeInput& q) {
  if (sweep_points_left(state) < kMinGridPoints) return std::nullopt;
  const std::vector<std::string> rows = gene_genotypes(p.genes[0]);
  const std::vector<std::string> columns = gene_genotypes(q.genes[0]);
  // Cells left NaN are drawn by draw_heat_grid as empty cells.
  std::vector<std::vector<double>> cells(3, std::vector<double>(3, NAN));
  size_t finite = 0;
  for (size_t i = 0; i < 3; ++i) {
    for (size_t j = 0; j < 3; ++j) {
      std::optional<double> v;
      // The cell where both first genes are as entered takes the entered value without a solve.
      if (rows[i] == p.genes[0] && columns[j] == q.genes[0]) {
        v = c.entered;
      } else {
        // p's first gene is set first, then q's on top of those inputs.
        const std::vector<NamedInput> with_p =
            inputs_with_value(ctx.entered_inputs(), p.name, genotype_with_gene(p.genes, 0, rows[i]));
        v = main_value_at(state, main, inputs_with_value(with_p, q.name, genotype_with_gene(q.genes, 0, columns[j])));
      }
      // Missing or non-finite values stay NaN and do not count towards kMinFiniteGridCells.
      if (v && std::isfinite(*v)) {
        cells[i][j] = *v;
        ++finite;
      }
    }
  }
  if (finite < kMinFiniteGridCells) return std::nullopt;
  std::vector<std::string> row_labels, column_labels;
  for (const std::string& r : rows) row_labels.push_back(p.name + " " + r);
  for (const std::string& col : columns) column_labels.push_back(q.name + " " + col);
  DrawnChart chart;
  chart.body = draw_heat_grid(cells, row_labels, column_labels, ctx.summary);
  chart.title = truncate_with_ellipsis(capitalize_first(c.stripped), 40) + " for every genotype of the first gene of " +
                p.name + " and " + q.name;
  chart.caption = "Each cell: " + decapitalize_phrase(c.stripped) + " with the first gene of " + p.name +
                  " (row) and of " + q.name +
                  " (column) as labelled, every other gene and input as you entered them (your " + p.name + " = " +
                  p.text + ", " + q.name + " = " + q.text + "; " + c.quantity_name + " = " + c.value_text + ").";
  return chart;
}

}  // namespace

// position is advanced past every input examined, so repeated calls walk the entered inputs once,
// each resuming after the last hit. Only inputs declared as "text" whose trimmed value parses as
// genes qualify; the returned text is the trimmed one.
std::optional<GenotypeInput> next_genotype_input(const FigureContext& context, size_t& position) {
  const std::vector<NamedInput>& entered = context.entered_inputs();
  while (position < entered.size()) {
    const NamedInput& in = entered[position++];
    const FigureInput* fi = context.input_for(in.symbol);
    if (fi == nullptr || fi->type != "text") continue;
    const std::optional<std::string> raw = input_value_text(in.value);
    if (!raw) continue;
    const std::string_view text = detail::trim_white(*raw);
    std::optional<std::vector<std::string>> genes = genes_of(text);
    if (!genes) continue;
    return GenotypeInput{in.symbol, std::string(text), std::move(*genes)};
  }
  return std::nullopt;
}

// The lower-case first letter of each gene: "AaBb" gives "ab". draw_genotype_charts requires every
// genotype input to give the same letters.
std::string gene_letters(const GenotypeInput& input) {
  std::string out;
  for (const std::string& g : input.genes) out += lower(g[0]);
  return out;
}

// pair must have at least two characters. The mixed genotype keeps its written order when the
// letters differ in case ("aA" stays "aA"); otherwise it is upper then lower. Example: "bb" gives
// "BB", "Bb", "bb".
std::vector<std::string> gene_genotypes(std::string_view pair) {
  const char x = pair[0], y = pair[1];
  const std::string hetero = x == y ? std::string{upper(x), lower(x)} : std::string(pair.substr(0, 2));
  return {std::string{upper(x), upper(x)}, hetero, std::string{lower(x), lower(x)}};
}

// A position past the end returns the genes joined unchanged.
std::string genotype_with_gene(const std::vector<std::string>& genes, size_t position, std::string_view replacement) {
  std::string out;
  for (size_t k = 0; k < genes.size(); ++k) out += k == position ? std::string(replacement) : genes[k];
  return out;
}

// Needs at least two genotype inputs with the same gene letters. The bars use the last input, the
// grid the first two, and both draw on the same sweep state.
std::vector<DrawnChart> draw_genotype_charts(SweepState& state, const FigureContext& context) {
  std::vector<DrawnChart> charts;
  if (context.series.empty()) return charts;
  const QuantityRef& main = context.series.front();
  std::vector<GenotypeInput> inputs;
  size_t position = 0;
  while (std::optional<GenotypeInput> g = next_genotype_input(context, position)) inputs.push_back(std::move(*g));
  if (inputs.size() < 2) return charts;
  const std::string letters = gene_letters(inputs.front());
  if (std::any_of(inputs.begin(), inputs.end(), [&](const GenotypeInput& g) { return gene_letters(g) != letters; })) {
    return charts;
  }
  Common c;
  c.entered = output_number(context.quantities, main);
  c.quantity_name = indexed_name(main);
  c.value_text = c.entered ? format_sig(*c.entered, 4) : std::string();
  c.label = quantity_label(context.quantities, main);
  c.stripped = strip_parenthetical(c.label);
  // The bars are solved first, so they spend the state's points before the grid checks what is
  // left.
  if (std::optional<DrawnChart> bars = genotype_bars(state, context, main, c, inputs.back())) {
    charts.push_back(std::move(*bars));
  }
  if (std::optional<DrawnChart> grid = genotype_grid(state, context, main, c, inputs[0], inputs[1])) {
    charts.push_back(std::move(*grid));
  }
  return charts;
}

}  // namespace jx::figures
