// The chart kinds beyond sweeps and bars: shaded grids (a table of numbers,
// the answer's label over two inputs), list plots, truth tables and Karnaugh
// maps, networks, points and vectors in the plane, complex roots, genotype
// charts, the planner's own figures (bars over the choices of an input,
// letter shifts, a matrix result's grid, the result over prefixes of text
// inputs) and the small text-input helpers they stand on.
//
// Like every drawer, each returns a DrawnChart or nothing: data of another
// shape, values that do not fit the limits and inputs that do not coerce are
// never errors. Those that solve spend the request's SweepState.
//
// Example:
//   std::string body = jx::figures::draw_heat_grid({{1, -2}, {3, 4}}, {"1", "2"}, {"1", "2"}, "x = 1");
//   std::optional<jx::figures::DrawnChart> c = jx::figures::draw_list_plot(context);
//
// [SECTION] Heat grid and two-input grid
// [SECTION] List plots
// [SECTION] Text inputs and prefix labels
// [SECTION] JSON matrices, points and vectors in the plane
// [SECTION] Truth tables and Karnaugh maps
// [SECTION] Network figure
// [SECTION] Complex roots
// [SECTION] Genotype charts
// [SECTION] The planner's own figures
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jx/figure_data.h"
#include "jx/figure_svg.h"

namespace jx::figures {

// [SECTION] Heat grid and two-input grid

// A table of numbers as shaded square cells with their values (3 significant
// digits; only up to 144 cells) and row and column labels; a non-finite value
// is an empty outline. Callers pass at least one row; the layout takes its
// column count from the first row.
std::string draw_heat_grid(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& row_labels,
                           const std::vector<std::string>& column_labels, std::string_view value_text);
// The answer's short label (yes/no, a category) over a grid of two inputs
// around the entered values: a along the columns, b along the rows, cells
// coloured by a's label quantity. At most 121 solves; none below a side of 5.
std::optional<DrawnChart> draw_input_grid(SweepState& state, const FigureContext& context, const SweepAxis& a,
                                          const SweepAxis& b);
// count values spread over the list, first and last kept, order kept; the
// whole list when it is not longer than count (count >= 2).
std::vector<double> pick_spread_values(const std::vector<double>& values, size_t count);
// short_value_label of the first quantity named `name`; none without a name
// or a match.
std::optional<std::string> quantity_value_label(const std::vector<ResultQuantity>& quantities,
                                                const std::optional<std::string>& name);

// [SECTION] List plots

// The answer's lists of numbers: one strictly increasing list against which
// up to three lists of non-whole values are plotted, else every entry of the
// first list (with up to two companions of its kind) as bars, or as curves
// over the entry number beyond 40 entries. Solves nothing.
std::optional<DrawnChart> draw_list_plot(const FigureContext& context);

// [SECTION] Text inputs and prefix labels

// A text input whose value is 3 to 400 letters and spaces.
struct TextInput {
  std::string symbol;
  std::string text;
};

// Walks the entered inputs in request order and yields at most `limit`
// qualifying text inputs.
struct TextInputCursor {
  size_t position = 0;
  size_t yielded = 0;
  size_t limit = 2;
};
std::optional<TextInput> next_text_input(const FigureContext& context, TextInputCursor& cursor);

// Prefix lengths 1..n spread over count values, increasing, first 1 and last
// n, no repeats: (10, 4) gives 1, 4, 7, 10; (7, 1) gives 7.
std::vector<size_t> spread_indices(size_t n, size_t count);
// The first k characters of the text for each length k, cut from the front
// to 6 characters ("..defg").
std::vector<std::string> row_prefix_labels(const std::vector<size_t>& lengths, std::string_view text);
std::vector<std::string> column_prefix_labels(const std::vector<size_t>& lengths, std::string_view text);

// [SECTION] JSON matrices, points and vectors in the plane

// A JSON array of 1 to 40 rows, each an array of 1 to 40 finite numbers, all
// of one length; else none.
std::optional<std::vector<std::vector<double>>> json_matrix(const json::Value& value);
// A two-column matrix input of 3 to 400 rows as points (coloured by labels,
// further point sets as squares, input vectors as stars, the line
// w.x + b = 0); else the two-entry vectors of the inputs and the answer as
// arrows from the origin (at least one from the answer). Nothing when an
// input is a graph.
std::optional<DrawnChart> draw_matrix_figures(const FigureContext& context);

// [SECTION] Truth tables and Karnaugh maps

// One result over every assignment of 0 and 1 to the variables of a text
// input: a truth assignment ("p = 1, q = F") or, failing that, up to three
// boolean formulas. Each cell is a solve with the text rewritten; 1 to 4
// variables give a table, 5 or 6 a Karnaugh map.
std::optional<DrawnChart> draw_truth_table(SweepState& state, const FigureContext& context);
// The text with each value token rewritten for `row` (the first variable the
// most significant bit), in the style of the token it replaces: "P = True,
// q = 0" for row 1 gives "P = False, q = 1".
std::string rewrite_assignment_text(std::string_view text, const std::vector<TruthPair>& assignment, size_t row);
// The text with every variable occurrence replaced by the true or the false
// text of its variable (values[k] belongs to variables[k]).
std::string replace_formula_variables(std::string_view text, const std::vector<FormulaOccurrence>& occurrences,
                                      const std::vector<std::string>& variables, const std::vector<bool>& values,
                                      std::string_view true_text, std::string_view false_text);
// A table: a header row and one row per assignment of up to four variables,
// the value columns after the variables; `ringed` outlined when `ring`.
std::string draw_truth_grid(const std::vector<std::string>& variables, const std::vector<BarSeries>& columns,
                            bool ring, size_t ringed, std::string_view value_text);
// A Karnaugh map of one column over five or six variables: the first half
// (rounded down) index the rows, the rest the columns, both in Gray order.
std::string draw_karnaugh_map(const std::vector<std::string>& variables,
                              const std::vector<std::optional<double>>& cells, bool ring, size_t ringed,
                              std::string_view value_text);

// [SECTION] Network figure

// The edges of an edges input (else the edge lists of the answer) as a
// graph of at most 60 edges and 32 nodes, on a circle or at the coordinates
// of a two-column matrix input.
std::optional<DrawnChart> draw_network(const FigureContext& context);

// [SECTION] Complex roots

// The answer's complex results ({"re", "im"}) in the complex plane, traced
// along the axis's sweep when one is given.
std::optional<DrawnChart> draw_complex_roots(SweepState& state, const FigureContext& context,
                                             const std::optional<SweepAxis>& axis);

// [SECTION] Genotype charts

// A text input holding a genotype: 1 to 8 genes, each two letters of one
// letter in either case ("AaBb").
struct GenotypeInput {
  std::string name;
  std::string text;                // trimmed
  std::vector<std::string> genes;  // "Aa", "Bb"
};

// The next genotype input of the entered inputs from `position` on.
std::optional<GenotypeInput> next_genotype_input(const FigureContext& context, size_t& position);
// The first letter of each gene, lower-cased: "ab" for AaBb.
std::string gene_letters(const GenotypeInput& input);
// The three genotypes of a gene: "AA", the heterozygote ("Aa", or the
// entered pair when it is "aA"), "aa".
std::vector<std::string> gene_genotypes(std::string_view pair);
// The genes written pair after pair with the one at `position` replaced.
std::string genotype_with_gene(const std::vector<std::string>& genes, size_t position, std::string_view replacement);
// Up to two charts: bars for every genotype of every gene of the last
// genotype input, and a grid over the first gene of the first two.
std::vector<DrawnChart> draw_genotype_charts(SweepState& state, const FigureContext& context);

// [SECTION] The planner's own figures

// The main quantity (the first series entry) for every choice of the first
// choice or boolean input whose choices change it; needs series.
std::optional<DrawnChart> draw_choice_bars(SweepState& state, const FigureContext& context);
// The first matrix-valued result (name without "edge", more than one entry).
std::optional<DrawnChart> draw_matrix_heat_grid(const FigureContext& context);
// How far each letter of a text input moved in a text result of as many
// letters (2 to 400): the first 40 positions.
std::optional<DrawnChart> draw_letter_shifts(const FigureContext& context);
// The main quantity over growing prefixes of one text input (a curve), or
// over the prefixes of two (a grid). Needs a whole first series entry.
std::optional<DrawnChart> draw_prefix_charts(SweepState& state, const FigureContext& context);

}  // namespace jx::figures
