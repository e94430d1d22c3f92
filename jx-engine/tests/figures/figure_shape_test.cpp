// Figures of the answer's own shape and of structured inputs: networks,
// points and vectors in the plane, complex roots, genotype charts, and the
// planner steps that collect them, on the fixture pack with scripted solvers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "figure_fixture.h"
#include "figure_solvers.h"
#include "jx/figure_charts.h"

namespace {

using namespace jx::figures;
using figure_fixture::count;
using figure_fixture::FakeClock;
using figure_fixture::FakeSolver;
using figure_fixture::number_input;
using figure_fixture::out;
using figure_fixture::out_json;
using figure_fixture::solved;
using figure_fixture::text_in;
using figure_fixture::cross;
using figure_fixture::quadratic;
using figure_fixture::text_input;
using figure_fixture::World;

// The context of `key` with these entered inputs and answer outputs.
struct Scene {
  // Nothing is solved here. The outputs are wrapped as a solved answer, turned into the key's
  // result quantities by the fixture model, and handed to build_figure_context together with the
  // entered inputs. The fourth argument is left empty in every scene.
  Scene(std::string key, std::vector<jx::NamedInput> in, std::vector<jx::OutputValue> outs)
      : entered(std::move(in)) {
    jx::Answer a = solved(std::move(outs));
    ctx = build_figure_context(figure_fixture::model(), key, result_quantities(figure_fixture::model(), key, a),
                               std::nullopt, entered);
  }
  // The constructor body reads this member, not the parameter `in`, which has already been moved
  // into it by the time the context is built.
  std::vector<jx::NamedInput> entered;
  FigureContext ctx;
};

// [SECTION] Network

TEST(figure_shape_test, network_on_a_circle) {
  // Three edges close a triangle on the nodes a, b and c, so each node appears twice in the edge
  // list but is counted once in the title.
  const Scene s("f_net", {text_in("G", "a-b; b-c; c-a")}, {out("d", 1)});
  const auto net = draw_network(s.ctx);
  ASSERT_TRUE(net);
  EXPECT_EQ(net->title, "The network of G (3 nodes, 3 edges)");
  EXPECT_EQ(net->caption, "The 3 edges as given, drawn with the nodes on a circle.");
  // The first node, a, sits at the top of the circle at x 300. This edge runs from a down to the
  // right, where b lands at x 418.
  EXPECT_NE(net->body.find("<line class=\"jxp-k\" x1=\"300.0\" y1=\"56.0\" x2=\"418.0\" y2=\"219.5\"/>"),
            std::string::npos);
  // Each node is a radius-13 circle followed by its name, centred on the node and set 4.5 below
  // its centre: cy 56 gives a text y of 60.5.
  EXPECT_NE(net->body.find("<circle class=\"jxp-d4\" cx=\"300.0\" cy=\"56.0\" r=\"13\"/>"
                           "<text class=\"jxp-bt\" x=\"300.0\" y=\"60.5\" text-anchor=\"middle\">a</text>"),
            std::string::npos);
  // Node c mirrors b across the vertical through a: 300 - 118 = 182, at b's height of 219.5.
  EXPECT_NE(net->body.find("cx=\"182.0\" cy=\"219.5\""), std::string::npos);

  // Weights are written up to 30 edges; names are cut to 4 characters.
  const Scene w("f_net", {text_in("G", "alpha-b 2; b-c 3.5")}, {out("d", 1)});
  // "alpha" does not fit and comes out as "a...", while b and c are short enough to stay whole.
  const auto weighted = draw_network(w.ctx);
  ASSERT_TRUE(weighted);
  EXPECT_EQ(weighted->caption, "The 2 edges as given (weights written on them), drawn with the nodes on a circle.");
  // There is one weight label per edge, 2 here, both in the value-text class jxp-vt.
  EXPECT_EQ(count(weighted->body, "<text class=\"jxp-vt\""), 2u);
  EXPECT_NE(weighted->body.find(">a...</text>"), std::string::npos);
  std::string forty;
  // Edge i joins n(i mod 20) to n((i+1) mod 20), so edges i and i+20 repeat the same pair. This
  // gives 40 weighted edges over only 20 nodes, past the 30 edges that still get weights written.
  for (int i = 0; i < 40; ++i) forty += (i ? "; " : "") + std::string("n") + std::to_string(i % 20) + "-n" + std::to_string((i + 1) % 20) + " 1";
  const Scene many("f_net", {text_in("G", forty)}, {out("d", 1)});
  const auto heavy = draw_network(many.ctx);
  ASSERT_TRUE(heavy);
  EXPECT_EQ(count(heavy->body, "jxp-vt"), 0u);
  EXPECT_EQ(heavy->caption, "The 40 edges as given, drawn with the nodes on a circle.");
  EXPECT_NE(heavy->body.find(" r=\"9\"/>"), std::string::npos);  // 20 nodes: the smaller radius

  // Limits: 61 edges, or 33 nodes, give no figure (a shorter answer list does not stand in).
  std::string sixty_one, thirty_three;
  // Sixty-one copies of the same x-y edge use only two nodes, so the edge count alone is over the
  // limit.
  for (int i = 0; i < 61; ++i) sixty_one += (i ? "; " : "") + std::string("x-y");
  // For i below 13 the edge is i-(i+20), otherwise i-5. The nodes are 0 to 19 plus 20 to 32, which
  // makes 33 nodes on only 20 edges, so the node limit is reached with few edges.
  for (int i = 0; i < 20; ++i) thirty_three += (i ? "; " : "") + std::to_string(i) + "-" + std::to_string(i < 13 ? i + 20 : 5);
  // The answer carries a valid one-edge list, yet the over-limit input still yields no figure.
  EXPECT_FALSE(draw_network(Scene("f_net", {text_in("G", sixty_one)}, {out_json("edges", R"([["a","b"]])")}).ctx));
  EXPECT_FALSE(draw_network(Scene("f_net", {text_in("G", thirty_three)}, {out("d", 1)}).ctx));
}

TEST(figure_shape_test, network_marks_and_coordinates) {
  // Coordinates from a matrix input whose rows the nodes name.
  const Scene xy("f_net", {text_in("G", "0-1; 1-2"), text_in("XY", "0 0; 1 0; 1 1")}, {out("d", 1)});
  // The nodes are named 0, 1 and 2, and each name picks the row of XY with that index as its
  // position.
  const auto placed = draw_network(xy.ctx);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->caption, "The 2 edges as given, drawn at the given coordinates.");
  // Equal scale: span 1, h 0.58; x window 0.5 -/+ 1.0113, y window 0.5 -/+ 0.58 (201.7 units each way).
  for (const char* at : {"cx=\"199.1\" cy=\"261.9\"", "cx=\"400.9\" cy=\"261.9\"", "cx=\"400.9\" cy=\"60.1\""}) {
    EXPECT_NE(placed->body.find(at), std::string::npos) << at;
  }
  // Node 3 has no row among the three rows of XY (rows 0 to 2), so the given coordinates are
  // dropped and the nodes go back to the circle.
  const Scene bad("f_net", {text_in("G", "0-1; 1-3"), text_in("XY", "0 0; 1 0; 1 1")}, {out("d", 1)});
  EXPECT_EQ(draw_network(bad.ctx)->caption, "The 2 edges as given, drawn with the nodes on a circle.");

  // Filled by an answer list and by named quantities (twice), ringed by a text input.
  const Scene marks("f_net", {text_in("G", "a-b; b-c; c-d"), text_in("src", "a;b")},
                    {out_json("visit", R"(["a", "c"])"), out_json("best", "\"c\""), out_json("farthest", "\"c\"")});
  // The caption lists every node named by the answer, repeats included: a and c from visit, then c
  // from best and again from farthest.
  const auto m = draw_network(marks.ctx);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->caption,
            "The 3 edges as given, drawn with the nodes on a circle. Filled: nodes named by the answer (a, c, c, c). "
            "Ringed: nodes named in the inputs (a, b).");
  // The jxp-k circles are the rings, one for each of the two nodes named in src. Filled nodes add
  // none of these.
  EXPECT_EQ(count(m->body, "<circle class=\"jxp-k\""), 2u);
  // The ring around a shares a's centre (300, 56) and has radius 18.0, wider than the node's 13.
  EXPECT_NE(m->body.find("<circle class=\"jxp-k\" cx=\"300.0\" cy=\"56.0\" r=\"18.0\"/>"), std::string::npos);
  // A list of whole numbers over every node: values under the nodes, nothing filled.
  const Scene values("f_net", {text_in("G", "a-b; b-c; c-d"), text_in("src", "a b c d")},
                     {out_json("deg", "[1, 2, 2, 1]")});
  // deg holds four whole numbers for the four nodes, so they are written as values under the
  // nodes. The caption then carries neither a Filled part nor a Ringed part.
  const auto v = draw_network(values.ctx);
  EXPECT_EQ(v->caption, "The 3 edges as given, drawn with the nodes on a circle. Under each node: its deg.");
  EXPECT_EQ(count(v->body, "<text class=\"jxp-vt\""), 4u);

  // No edges input: the answer's edge lists; an item of one entry gives no figure.
  const Scene computed("f_net", {text_in("k", "7")}, {out_json("tree_edges", R"([["a", "b"], [2, true]])")});
  const auto c = draw_network(computed.ctx);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->title, "The computed tree_edges as a graph");
  EXPECT_EQ(c->caption, "The 2 edges as given, drawn with the nodes on a circle.");
  EXPECT_NE(c->body.find(">true</text>"), std::string::npos);
  // One malformed item, the single-entry ["c"], rejects the whole list even though the item before
  // it is a valid pair.
  EXPECT_FALSE(draw_network(Scene("f_net", {}, {out_json("edges", R"([["a", "b"], ["c"]])")}).ctx));
}

// [SECTION] Plane

TEST(figure_shape_test, points_and_lines) {
  // Two rows are too few for a figure of points. Three columns are not a point in the plane.
  const Scene two("f_plane", {text_in("X", "0 0; 1 1")}, {out("acc", 1)});
  EXPECT_FALSE(draw_matrix_figures(two.ctx));
  const Scene wide("f_plane", {text_in("X", "0 0 1; 1 1 1; 2 2 2")}, {out("acc", 1)});
  EXPECT_FALSE(draw_matrix_figures(wide.ctx));

  // X holds the four corners of a square. w = (1, -1) and b = 0 draw the dashed line x - y = 0
  // through it, and q is drawn as a star (the jxp-m path).
  const Scene line("f_plane",
                   {text_in("X", "-1 -1; 1 1; -1 1; 1 -1"), text_in("w", "1, -1"), text_in("b", "0"),
                    text_in("q", "0.5, 0.25")},
                   {out("acc", 1)});
  const auto pts = draw_matrix_figures(line.ctx);
  ASSERT_TRUE(pts);
  EXPECT_EQ(pts->title, "The points of X in the plane");
  EXPECT_EQ(pts->caption,
            "The 4 rows of X as points (first column across, second up). Star: q = (0.5, 0.25). Line: where w.x + b = 0.");
  EXPECT_NE(pts->body.find("<line class=\"jxp-c4\" stroke-dasharray=\"6 4\" x1="), std::string::npos);
  EXPECT_EQ(count(pts->body, "<circle class=\"jxp-d\" "), 4u);
  EXPECT_NE(pts->body.find("<path class=\"jxp-m\" d=\"M"), std::string::npos);
  // A zero w gives no line, and with no q there is no star, so the caption keeps only the points
  // sentence.
  const Scene flat("f_plane", {text_in("X", "-1 -1; 1 1; -1 1"), text_in("w", "0, 0"), text_in("b", "1")},
                   {out("acc", 1)});
  EXPECT_EQ(draw_matrix_figures(flat.ctx)->caption, "The 3 rows of X as points (first column across, second up).");

  // Labels from the answer: six different ones reuse the classes, no legend; four give a legend.
  const Scene six("f_plane", {text_in("X", "0 0; 1 0; 2 0; 3 0; 4 0; 5 0")},
                  {out_json("cluster", "[1, 2, 3, 4, 5, 6]")});
  // Six different labels come from the answer's cluster list. The colour classes repeat over the
  // points, and no legend text (jxp-lt) is drawn.
  const auto coloured = draw_matrix_figures(six.ctx);
  ASSERT_TRUE(coloured);
  EXPECT_EQ(count(coloured->body, "<circle class=\"jxp-d\" "), 2u);
  EXPECT_EQ(count(coloured->body, "<circle class=\"jxp-d2\" "), 2u);
  EXPECT_EQ(count(coloured->body, "jxp-lt"), 0u);
  EXPECT_NE(coloured->caption.find(", coloured by cluster."), std::string::npos);
  // The labels here come from an input, y. Its three different values give three legend entries,
  // each written as the input's name followed by the value.
  const Scene four("f_plane", {text_in("X", "0 0; 1 0; 2 0; 3 0"), text_in("y", "1, 1, 2, 3")}, {out("acc", 1)});
  const auto legend = draw_matrix_figures(four.ctx);
  EXPECT_EQ(count(legend->body, "jxp-lt"), 3u);
  EXPECT_NE(legend->body.find(">y 1</text>"), std::string::npos);

  // A second matrix input of 20 rows is drawn as squares, of 25 rows not.
  std::string twenty, twenty_five;
  // Each row is "i 1", and only the first 20 rows go into twenty.
  for (int i = 0; i < 25; ++i) {
    const std::string row = (i ? "; " : "") + std::to_string(i) + " 1";
    if (i < 20) twenty += row;
    twenty_five += row;
  }
  const Scene sq("f_plane", {text_in("X", "0 0; 1 0; 2 0"), text_in("S", twenty)}, {out("acc", 1)});
  // Each row of the 20-row second matrix S becomes one jxp-k square.
  EXPECT_EQ(count(draw_matrix_figures(sq.ctx)->body, "<rect class=\"jxp-k\""), 20u);
  const Scene no_sq("f_plane", {text_in("X", "0 0; 1 0; 2 0"), text_in("S", twenty_five)}, {out("acc", 1)});
  EXPECT_EQ(count(draw_matrix_figures(no_sq.ctx)->body, "<rect class=\"jxp-k\""), 0u);

  // An edges input: no figure of the plane at all.
  EXPECT_FALSE(draw_matrix_figures(Scene("f_net", {text_in("G", "a-b"), text_in("XY", "0 0; 1 0; 1 1")}, {}).ctx));
}

TEST(figure_shape_test, vectors_from_the_origin) {
  // Two input vectors in m and an answer vector in s: the inputs are dropped, too few remain.
  EXPECT_FALSE(draw_matrix_figures(
      Scene("f_plane", {text_in("w", "1, 2"), text_in("q", "3, 1")}, {out_json("u", "[1, 1]", "s")}).ctx));
  // All three vectors are now in m. The inputs w and q are drawn along with the answer u, and the
  // zero answer z is only named in the caption.
  const Scene both("f_plane", {text_in("w", "1, 2"), text_in("q", "3, 1")},
                   {out_json("u", "[1, -1]", "m"), out_json("z", "[0, 0]", "m")});
  const auto v = draw_matrix_figures(both.ctx);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->title, "The vectors in the plane");
  EXPECT_EQ(v->caption,
            "Each vector drawn from the origin: w = (1, 2), q = (3, 1), u = (1, -1) (answers drawn bold). "
            "Zero (not drawn): z.");
  // The two input vectors are drawn in class jxp-c4.
  EXPECT_EQ(count(v->body, "<line class=\"jxp-c4\""), 2u);
  EXPECT_EQ(count(v->body, "<line class=\"jxp-c3\""), 1u);  // the third drawn vector, from the answer
  std::vector<jx::OutputValue> six;
  // v1 to v6 are six answer vectors (i, 1). k is a number, not a vector.
  for (int i = 1; i <= 6; ++i) six.push_back(out_json("v" + std::to_string(i), "[" + std::to_string(i) + ", 1]"));
  const auto five = draw_matrix_figures(Scene("f_plane", {text_in("k", "1")}, six).ctx);
  ASSERT_TRUE(five);
  // Only five vectors are drawn, and the caption leaves out the sixth.
  EXPECT_EQ(count(five->body, "<line class=\"jxp-c"), 5u);
  EXPECT_EQ(five->caption.find("v6"), std::string::npos);

  // The JSON matrix reader.
  for (const char* bad : {"[]", "[[1, 2], [3]]", "[[1, \"a\"]]", "[1, 2]", "[[]]"}) {
    EXPECT_FALSE(json_matrix(*jx::json::parse(bad))) << bad;
  }
  // Forty-one rows of one number each pass every other check, so only the row count rejects this
  // matrix.
  std::string rows41 = "[";
  for (int i = 0; i < 41; ++i) rows41 += (i ? ",[1]" : "[1]");
  EXPECT_FALSE(json_matrix(*jx::json::parse(rows41 + "]")));
  // Entries are read as doubles, and 4.5 stays 4.5.
  EXPECT_EQ(json_matrix(*jx::json::parse("[[1, 2], [3, 4.5]]"))->back().back(), 4.5);
}

// [SECTION] Complex roots

struct Roots {
  // This stays empty when no chart is drawn.
  std::optional<DrawnChart> chart;
  // The number of solves the world made while drawing.
  size_t solves = 0;
};

// The fake solver answers with the roots of a x^2 + b x + c. When with_axis is set, c is swept
// starting from its entered value. The budget is the sweep's point budget.
Roots roots_of(std::vector<jx::NamedInput> entered, bool with_axis, uint64_t budget = 400) {
  const FakeSolver solver([](std::string_view, const auto& in) { return quadratic(in); });
  World w(solver, "f_roots", std::move(entered), budget);
  std::optional<SweepAxis> axis;
  if (with_axis) {
    axis.emplace();
    axis->symbol = "c";
    axis->label = "coefficient c";
    axis->value = number_input(w.entered, "c");
  }
  // The chart is drawn first, and only then is the solve count read from the world, so it covers
  // every sweep solve.
  Roots r{draw_complex_roots(w.state, w.ctx, axis), 0};
  r.solves = w.solves();
  return r;
}

TEST(figure_shape_test, complex_roots) {
  // With a = b = c = 1, the discriminant is 1 - 4 = -3. That gives re = -1/2 = -0.5 and im =
  // sqrt(3)/2 ≈ 0.866. The sweep runs from 0.25 to 1.75, a quarter and seven quarters of the
  // entered c.
  const Roots traced = roots_of({text_in("a", "1"), text_in("b", "1"), text_in("c", "1")}, true);
  ASSERT_TRUE(traced.chart);
  EXPECT_EQ(traced.chart->title, "The roots in the complex plane as c varies");
  EXPECT_EQ(traced.chart->caption,
            "Your inputs give z1 = -0.5 + 0.866i, z2 = -0.5 - 0.866i. The lines trace each root as c runs from 0.25 "
            "to 1.75 (the other inputs as entered).");
  EXPECT_EQ(traced.solves, 31u);  // 400 points left: 31 values (the entered one among them)
  // Each of the two roots traces one path, and each path has its own class.
  EXPECT_EQ(count(traced.chart->body, "<path class=\"jxp-c\""), 1u);
  EXPECT_EQ(count(traced.chart->body, "<path class=\"jxp-c2\""), 1u);
  // The traces are grouped first, so the markers for the entered inputs are drawn over them.
  EXPECT_LT(traced.chart->body.find("</g>"), traced.chart->body.find("<circle class=\"jxp-m\""));
  // A budget of 5 points caps the sweep at exactly 5 solves.
  EXPECT_EQ(roots_of({text_in("a", "1"), text_in("b", "1"), text_in("c", "1")}, true, 5).solves, 5u);

  // A single root 3 + 4i, no sweep, no circle.
  auto single = [](std::vector<jx::OutputValue> outs) {
    const Scene s("f_roots", {}, std::move(outs));
    // This solver returns an empty answer, so every root comes from the scene's outputs and no
    // sweep runs.
    const FakeSolver solver([](std::string_view, const auto&) { return solved({}); });
    const FakeClock clock;
    SweepState st = start_sweep_state(figure_fixture::model(), solver, clock, "f_roots", std::nullopt, 400, std::nullopt);
    return draw_complex_roots(st, s.ctx, std::nullopt);
  };
  const auto one = single({out_json("z1", R"({"re": 3, "im": 4})")});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->title, "The roots in the complex plane");
  EXPECT_EQ(one->caption, "Your inputs give z1 = 3 + 4i.");
  // The label sits 9 right of and 8 above its marker: 375.6 + 9 = 384.6 and 60.1 - 8 = 52.1.
  EXPECT_NE(one->body.find("<circle class=\"jxp-m\" cx=\"375.6\" cy=\"60.1\" r=\"6\"/>"
                           "<text class=\"jxp-mt\" x=\"384.6\" y=\"52.1\">z1 = 3 + 4i</text>"),
            std::string::npos);
  EXPECT_EQ(one->body.find("<path"), std::string::npos);

  // Five complex results: four drawn; a value that does not read has no marker; a plain number is none.
  const auto many = single({out_json("a", R"({"re": 1, "im": 1})"), out_json("b", R"({"re": 1, "im": "x"})"),
                            out("n", 2), out_json("c", R"({"re": 2, "im": 2})"), out_json("d", R"({"re": 3, "im": 1})"),
                            out_json("e", R"({"re": 4, "im": 1})")});
  ASSERT_TRUE(many);
  // Only roots that read get a marker and a place in the caption. b's im of "x" does not read, e
  // is the fifth complex result, and n is a plain number.
  EXPECT_EQ(many->caption, "Your inputs give a = 1 + 1i, c = 2 + 2i, d = 3 + 1i.");
  // Radius: by name, or by a lower-case meaning; two roots at one point stack their labels.
  const auto circle = single({out_json("z1", R"({"re": 0.5, "im": 0})"), out_json("z2", R"({"re": 0.5, "im": 0})"),
                              out("radius", 0.5)});
  // An output named radius brings in the dashed unit circle, and the caption says so.
  ASSERT_TRUE(circle);
  EXPECT_TRUE(circle->caption.ends_with(" Dashed: the unit circle."));
  EXPECT_NE(circle->body.find("<circle class=\"jxp-c4\" stroke-dasharray=\"5 4\""), std::string::npos);
  // The search starts past the first </g>, which skips any text inside the group, and finds the
  // label of each of the two equal roots.
  const size_t first = circle->body.find("<text class=\"jxp-mt\" x=\"", circle->body.find("</g>"));  // past the value text
  const size_t second = circle->body.find("<text class=\"jxp-mt\" x=\"", first + 1);
  const double y1 = std::stod(circle->body.substr(circle->body.find("y=\"", first) + 3));
  const double y2 = std::stod(circle->body.substr(circle->body.find("y=\"", second) + 3));
  // Two roots at the same point stack their labels 16 units apart instead of drawing them on top
  // of each other.
  EXPECT_DOUBLE_EQ(y2 - y1, 16);
  // A plain number alone is no complex root, so there is no chart.
  EXPECT_FALSE(single({out("z", 1)}));
  // A re given as the string "1" does not read. The chart is still returned, but with a caption
  // saying no value could be read.
  const auto none = single({out_json("z1", R"({"re": "1", "im": 0})")});
  ASSERT_TRUE(none);
  EXPECT_EQ(none->caption, "Your inputs give no complex value that can be read.");
}

// [SECTION] Genotype charts

struct Charts {
  // The charts drawn, in order; this may be empty.
  std::vector<DrawnChart> charts;
  size_t solves = 0;
};

// The fake solver gives the fraction of offspring dominant in every gene for the parents P1 and
// P2. The budget is the sweep's point budget.
Charts genotype(std::vector<jx::NamedInput> entered, uint64_t budget = 400) {
  const FakeSolver solver([](std::string_view, const auto& in) { return cross(in); });
  World w(solver, "f_cross", std::move(entered), budget);
  Charts c{draw_genotype_charts(w.state, w.ctx), 0};
  c.solves = w.solves();
  return c;
}

TEST(figure_shape_test, genotype_readers) {
  // The three genotypes of a gene are the double upper-case letter, the mixed pair and the double
  // lower-case letter. A mixed pair keeps the order it was written in ("aA"), and a double pair is
  // given as upper then lower ("Bb").
  EXPECT_EQ(gene_genotypes("Aa"), (std::vector<std::string>{"AA", "Aa", "aa"}));
  EXPECT_EQ(gene_genotypes("aA"), (std::vector<std::string>{"AA", "aA", "aa"}));
  EXPECT_EQ(gene_genotypes("BB"), (std::vector<std::string>{"BB", "Bb", "bb"}));
  EXPECT_EQ(gene_genotypes("bb"), (std::vector<std::string>{"BB", "Bb", "bb"}));
  // The gene at index 1, the second letter pair, is replaced by "bb", and the first gene is left
  // as it was.
  EXPECT_EQ(genotype_with_gene({"Aa", "Bb"}, 1, "bb"), "Aabb");
  // Of the P2 texts, only "aaBB" is read. "Aab" has odd length, "A1" has a digit, "Ab" pairs two
  // different letters, and the 18 a's are not taken either. P1's surrounding spaces are dropped.
  std::vector<jx::NamedInput> entered = {text_in("P1", " AaBb "), text_in("P2", "Aab"), text_in("P2", "A1"),
                                         text_in("P2", "Ab"),      text_in("P2", std::string(18, 'a')),
                                         text_in("P2", "aaBB")};
  FigureContext ctx = build_figure_context(figure_fixture::model(), "f_cross", {}, std::nullopt, entered);
  size_t at = 0;
  std::vector<std::string> got;
  while (auto g = next_genotype_input(ctx, at)) got.push_back(g->name + "=" + g->text + ":" + gene_letters(*g));
  EXPECT_EQ(got, (std::vector<std::string>{"P1=AaBb:ab", "P2=aaBB:ab"}));
}

TEST(figure_shape_test, genotype_charts) {
  // For AaBb crossed with aabb, each gene is recessive with probability 1/2 × 1 = 1/2. The frac is
  // therefore (1 - 1/2) × (1 - 1/2) = 0.25, which is the value both captions quote.
  const Charts c = genotype({text_in("P1", "AaBb"), text_in("P2", "aabb")});
  ASSERT_EQ(c.charts.size(), 2u);
  // The counts match the bars' four genotypes other than the entered aa and bb, plus the eight
  // cells of the 3 by 3 grid other than the entered Aa and aa.
  EXPECT_EQ(c.solves, 4u + 8u);
  const DrawnChart& bars = c.charts[0];
  EXPECT_EQ(bars.title, "Fraction showing both dominant traits for each genotype of each gene of P2");
  EXPECT_EQ(bars.caption,
            "Each bar: fraction showing both dominant traits with one gene of P2 changed to the genotype "
            "under it, every other gene and input as you entered them. Highlighted: your P2 = aabb, which gives frac "
            "= 0.25.");
  for (const char* label : {">AA<", ">Aa<", ">aa<", ">BB<", ">Bb<", ">bb<"}) EXPECT_NE(bars.body.find(label), std::string::npos);
  // The bars for the entered genotypes, aa and bb, are highlighted, and the other four are drawn
  // plainly.
  EXPECT_EQ(count(bars.body, "<rect class=\"jxp-b\" x="), 2u);  // aa and bb highlighted
  EXPECT_EQ(count(bars.body, "<rect class=\"jxp-b4\" x="), 4u);
  const DrawnChart& grid = c.charts[1];
  EXPECT_EQ(grid.title, "Fraction showing both dominant traits for every genotype of the first gene of P1 and P2");
  EXPECT_EQ(grid.caption,
            "Each cell: fraction showing both dominant traits with the first gene of P1 (row) and of P2 "
            "(column) as labelled, every other gene and input as you entered them (your P1 = AaBb, P2 = aabb; frac "
            "= 0.25).");
  for (const char* label : {">P1 AA<", ">P1 Aa<", ">P1 aa<", ">P2 AA<", ">P2 aa<"}) {
    EXPECT_NE(grid.body.find(label), std::string::npos) << label;
  }

  // Gene letters differ, or a single genotype input: none.
  EXPECT_TRUE(genotype({text_in("P1", "AaBb"), text_in("P2", "AaCc")}).charts.empty());
  EXPECT_TRUE(genotype({text_in("P1", "AaBb")}).charts.empty());
  // Three genes: 5 points give neither chart, 7 the bars only.
  EXPECT_TRUE(genotype({text_in("P1", "AaBbCc"), text_in("P2", "aabbcc")}, 5).charts.empty());
  const Charts seven = genotype({text_in("P1", "AaBbCc"), text_in("P2", "aabbcc")}, 7);
  ASSERT_EQ(seven.charts.size(), 1u);
  EXPECT_TRUE(seven.charts[0].title.find("each gene of P2") != std::string::npos);
}

// [SECTION] The planner's collected figures

TEST(figure_shape_test, planner_collects_two_of_the_answers_shapes) {
  // Network (computed edges), points (a matrix input) and a list: only the first two.
  const FakeSolver solver([](std::string_view, const auto&) {
    // One answer carries a number, an edge list and a list of numbers, while the input supplies a
    // three-row point matrix.
    return solved({out("acc", 0.75), out_json("edges", R"([["a", "b"], ["b", "c"]])"),
                   out_json("scores", "[1.5, 2.5, 3.25]")});
  });
  const FakeClock clock;
  const std::vector<jx::NamedInput> in = {text_in("X", "0 0; 1 0; 2 1")};
  const auto figs = plan_figures(figure_fixture::model(), solver, clock, "f_plane", in, std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt);
  // Only the network and the points are collected, in that order, and the list of scores adds
  // none.
  ASSERT_EQ(figs.size(), 2u);
  EXPECT_EQ(figs[0].title, "The computed edges as a graph");
  EXPECT_EQ(figs[1].title, "The points of X in the plane");

  // An empty plan: the roots without traces.
  const FakeSolver fixed([](std::string_view, const auto&) {
    // The answer holds fixed complex roots -1 ± 2i whatever the inputs.
    return solved({out_json("z1", R"({"re": -1, "im": 2})"), out_json("z2", R"({"re": -1, "im": -2})")});
  });
  const auto roots = plan_figures(figure_fixture::model(), fixed, clock, "f_roots",
                                  {text_in("a", "1"), text_in("b", "2"), text_in("c", "5")}, std::nullopt,
                                  std::nullopt, std::nullopt, std::nullopt);
  ASSERT_FALSE(roots.empty());
  // With nothing to sweep, the roots chart keeps the plain title without "as c varies".
  EXPECT_EQ(roots[0].title, "The roots in the complex plane");

  // A truth table and genotype charts reach the planner's list in their steps.
  const FakeSolver crosses([](std::string_view, const auto& in) { return cross(in); });
  const auto genes = plan_figures(figure_fixture::model(), crosses, clock, "f_cross",
                                  {text_in("P1", "AaBb"), text_in("P2", "aabb")}, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt);
  // The genotype charts come first in the planner's list, bars before grid.
  ASSERT_GE(genes.size(), 2u);
  EXPECT_TRUE(genes[0].title.ends_with("for each genotype of each gene of P2"));
  EXPECT_TRUE(genes[1].title.ends_with("for every genotype of the first gene of P1 and P2"));
}

}  // namespace
