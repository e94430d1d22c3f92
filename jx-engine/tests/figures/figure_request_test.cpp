// The figure request, the per-thread answer cache and the planner's picks
// (series, default label, summary, inputs tail), on the fixture pack with a
// scripted solver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figure_fixture.h"

namespace {

using namespace jx::figures;
using figure_fixture::FakeClock;
using figure_fixture::FakeSolver;
using figure_fixture::out;
using figure_fixture::out_json;
using figure_fixture::solved;
using jx::json::Value;

// Checks how read_figure_request turns request text into a request. Malformed or trailing text
// yields nothing. Any well-formed JSON value yields a request, with inputs taken from either an
// object or a list of pairs.
TEST(figure_request_test, reading_the_request) {
  // A truncated document and one with text after the closing brace both yield no request, so the
  // whole text must be a single JSON value.
  EXPECT_FALSE(read_figure_request("{\"key\": "));
  EXPECT_FALSE(read_figure_request("{} x"));
  // An extra member such as "x" is accepted. The cache key is the array of key, inputs and target,
  // with the inputs written back in their given order.
  const auto plain = read_figure_request(R"({"key":"f_bmi","inputs":{"m":"70 kg","h":1.75},"target":"BMI","x":1})");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->key, "f_bmi");
  EXPECT_EQ(plain->target, "BMI");
  ASSERT_EQ(plain->inputs.size(), 2u);
  EXPECT_EQ(plain->inputs[1].symbol, "h");
  // 1.75 stays a JSON float while "70 kg" stays text, and the cache key below keeps both in their
  // source form.
  EXPECT_TRUE(plain->inputs[1].value.is_float());
  EXPECT_EQ(plain->budget, std::nullopt);
  EXPECT_EQ(plain->cache_key, R"(["f_bmi",{"m":"70 kg","h":1.75},"BMI"])");

  // In pair form each element is [symbol, value]. An element that is not an array gives an unnamed
  // null input, and a one-element array gives a named null, so the count stays 4.
  const auto pairs = read_figure_request(R"({"key":"f_bmi","inputs":[["m","70 kg"],["h",1.75],7,["z"]]})");
  ASSERT_TRUE(pairs);
  ASSERT_EQ(pairs->inputs.size(), 4u);
  EXPECT_EQ(pairs->inputs[0].symbol, "m");
  // Both input forms must give equal values for the same symbol; only the cache key tells them
  // apart.
  EXPECT_EQ(pairs->inputs[0].value, plain->inputs[0].value);
  EXPECT_EQ(pairs->inputs[1].value, plain->inputs[1].value);
  EXPECT_EQ(pairs->inputs[2].symbol, "");  // not an array: no name, null
  EXPECT_TRUE(pairs->inputs[2].value.is_json() && pairs->inputs[2].value.as_json().is_null());
  EXPECT_EQ(pairs->inputs[3].symbol, "z");
  EXPECT_TRUE(pairs->inputs[3].value.as_json().is_null());
  // With no target member the target is empty and the third slot of the cache key is null.
  EXPECT_EQ(pairs->target, std::nullopt);
  EXPECT_EQ(pairs->cache_key, R"(["f_bmi",[["m","70 kg"],["h",1.75],7,["z"]],null])");

  // Builds an object of 70 inputs, i0 to i69, each with the value 1.
  std::string seventy = R"({"inputs":{)";
  for (int i = 0; i < 70; ++i) seventy += (i ? ",\"i" : "\"i") + std::to_string(i) + "\":1";
  const auto many = read_figure_request(seventy + "}}");
  ASSERT_TRUE(many);
  // Only the first 64 inputs are kept, in order, so the last one kept is i63 and the read still
  // succeeds.
  EXPECT_EQ(many->inputs.size(), 64u);
  EXPECT_EQ(many->inputs.back().symbol, "i63");

  // A valid value that is not an object still reads: the key is empty, there are no inputs, and
  // all three cache-key slots are null.
  const auto not_object = read_figure_request("[1, 2]");
  ASSERT_TRUE(not_object);
  EXPECT_EQ(not_object->key, "");
  EXPECT_TRUE(not_object->inputs.empty());
  EXPECT_EQ(not_object->cache_key, "[null,null,null]");

  struct Budget {
    const char* text;
    std::optional<uint64_t> budget;
  };
  // 18446744073709551616 is 2^64, one past the largest uint64_t, so it is rejected. Fractions,
  // negatives, exponent forms and quoted numbers are rejected too.
  for (const Budget& b : {Budget{"0", 0}, Budget{"1000", 1000}, Budget{"2.5", std::nullopt},
                          Budget{"-3", std::nullopt}, Budget{"1e2", std::nullopt},
                          Budget{"18446744073709551616", std::nullopt}, Budget{"\"7\"", std::nullopt}}) {
    SCOPED_TRACE(b.text);
    EXPECT_EQ(read_figure_request(std::string(R"({"budget":)") + b.text + "}")->budget, b.budget);
  }
  struct Ms {
    const char* text;
    std::optional<double> ms;
  };
  // ms must be finite and above zero. So 0, -5 and 1e999 (which overflows to infinity) are
  // rejected, while the smallest subnormal 4.9e-324 is kept exactly.
  for (const Ms& m : {Ms{"0", std::nullopt}, Ms{"-5", std::nullopt}, Ms{"1e999", std::nullopt},
                      Ms{"0.001", 0.001}, Ms{"4.9e-324", 4.9e-324}, Ms{"250", 250.0}}) {
    SCOPED_TRACE(m.text);
    EXPECT_EQ(read_figure_request(std::string(R"({"ms":)") + m.text + "}")->ms, m.ms);
  }
}

// request_cache_key depends only on key, inputs and target. Budget and ms leave it unchanged, but
// the member order inside inputs changes it.
TEST(figure_request_test, cache_keys_and_slot) {
  const auto key = [](std::string_view t) { return request_cache_key(*jx::json::parse(t)); };
  EXPECT_EQ(key(R"({"key":"k","inputs":{"a":1},"budget":3})"), key(R"({"key":"k","inputs":{"a":1},"ms":9})"));
  EXPECT_NE(key(R"({"key":"k","inputs":{"a":1,"b":2}})"), key(R"({"key":"k","inputs":{"b":2,"a":1}})"));
  // An empty inputs object keeps its braces, and a missing target still fills the third slot with
  // null.
  EXPECT_EQ(key(R"({"key":"k","inputs":{}})"), R"(["k",{},null])");

  const Value req = *jx::json::parse(R"({"key":"k","inputs":{}})");
  const Value other = *jx::json::parse(R"({"key":"k2","inputs":{}})");
  // The cache belongs to the thread, not the test, so it is cleared before the lookup that expects
  // a miss.
  clear_answer_cache();
  EXPECT_FALSE(find_cached_answer(key(R"({"key":"k","inputs":{}})")));
  // Stores the answer with its step count under the key computed from the request value.
  remember_answer(req, solved({out("y", 1)}), 123);
  const auto hit = find_cached_answer(request_cache_key(req));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->steps, 123u);
  EXPECT_EQ(hit->answer.values[0].symbol, "y");
  EXPECT_TRUE(find_cached_answer(request_cache_key(req)));  // reading leaves it
  // The cache has one slot: remembering another request's answer replaces the first.
  remember_answer(other, solved({out("y", 2)}), 5);         // only the last solve remains
  EXPECT_FALSE(find_cached_answer(request_cache_key(req)));
  EXPECT_TRUE(find_cached_answer(request_cache_key(other)));
  // Once a failure is remembered for a key, a lookup for that key misses, even though a success
  // was stored there before.
  remember_answer(other, jx::answer_failure("INVALID_INPUT", "no"), 5);
  EXPECT_FALSE(find_cached_answer(request_cache_key(other)));
}

// The figures of a request reuse the answer the bridge cached for the same
// text on this thread; anything else is solved once inside the budget.
TEST(figure_request_test, the_entry_uses_the_cached_answer) {
  // The solver fails every call and counts them, so calls shows when the cache was bypassed.
  const FakeSolver refusing([](std::string_view, const auto&) { return jx::answer_failure("INVALID_INPUT", "no"); });
  const FakeClock clock;
  const std::string text = R"({"key":"f_bmi","inputs":{"m":"70 kg","h":"1.75 m"},"target":null})";
  clear_answer_cache();
  // Unreadable text gives an empty array without calling the solver.
  EXPECT_EQ(figures_json_for_request(figure_fixture::model(), refusing, clock, "not json"), "[]");
  EXPECT_EQ(refusing.calls, 0u);
  // With nothing cached the request is solved once, and the failure leaves no figures.
  EXPECT_EQ(figures_json_for_request(figure_fixture::model(), refusing, clock, text), "[]");
  EXPECT_EQ(refusing.calls, 1u);

  // Caches a success under the same text, so the next call reads it instead of solving.
  remember_answer(*jx::json::parse(text), solved({out("BMI", 22.86), out("BMI_prime", 0.9143)}), 100);
  const std::string figs = figures_json_for_request(figure_fixture::model(), refusing, clock, text);
  const Value parsed = *jx::json::parse(figs);
  ASSERT_EQ(parsed.items().size(), 1u);  // the answer's own bars: every sweep point is refused
  const Value& f = parsed.items()[0];
  // The figure object's members come in a fixed order: slug, title, svg, caption.
  ASSERT_EQ(f.members().size(), 4u);
  EXPECT_EQ(f.members()[0].key, "slug");
  EXPECT_EQ(f.members()[1].key, "title");
  EXPECT_EQ(f.members()[2].key, "svg");
  EXPECT_EQ(f.members()[3].key, "caption");
  EXPECT_EQ(f.find("slug")->text(), "f-bmi-live-1");
  EXPECT_EQ(f.find("title")->text(), "The computed values side by side");
  // The caption gives each answer as symbol (meaning) = value, then the inputs tail with the
  // values as entered.
  EXPECT_EQ(f.find("caption")->text(),
            "Every answer of one unit for your inputs: BMI (body mass index) = 22.86; BMI_prime (BMI/25) = 0.9143. "
            "Your inputs: m = 70 kg, h = 1.75 m.");
  // The same inputs in another order are another request: solved again.
  const size_t calls = refusing.calls;
  // Reordering the inputs changes the cache key, so this misses and the solver runs exactly once
  // more.
  EXPECT_EQ(figures_json_for_request(figure_fixture::model(), refusing, clock,
                                     R"({"key":"f_bmi","inputs":{"h":"1.75 m","m":"70 kg"},"target":null})"),
            "[]");
  EXPECT_EQ(refusing.calls, calls + 1);
  // Clears the slot so later tests on this thread start without this answer.
  clear_answer_cache();
}

// A cached failure handed straight to plan_figures is ignored: the planner solves once itself and
// draws from that answer.
TEST(figure_request_test, a_cached_failure_is_not_used) {
  const FakeSolver solver([](std::string_view, const auto&) { return solved({out("BMI", 20)}); });
  const FakeClock clock;
  CachedAnswer cached{jx::answer_failure("INVALID_INPUT", "no"), 10};
  const auto figs = plan_figures(figure_fixture::model(), solver, clock, "f_bmi", {}, std::nullopt, std::nullopt,
                                 std::nullopt, cached);
  EXPECT_EQ(solver.calls, 1u);
  ASSERT_EQ(figs.size(), 1u);
  // With a single answer the title names the computed quantity, and the caption has no inputs tail
  // because no inputs were given.
  EXPECT_EQ(figs[0].title, "The computed body mass index");
  EXPECT_EQ(figs[0].caption, "The answer for your inputs: BMI (body mass index) = 20.");
}

// Uses formula "f_none", so the picks depend only on the quantities and inputs passed in.
FigureContext context(std::vector<ResultQuantity> qs, const std::string& primary,
                      const std::vector<jx::NamedInput>& entered) {
  return build_figure_context(figure_fixture::model(), "f_none", std::move(qs), primary, entered);
}

// A numeric result quantity whose unit and meaning default to empty.
ResultQuantity number(std::string name, double x, std::string unit = "", std::string meaning = "") {
  return {std::move(name), std::move(unit), std::move(meaning), Value::from_double(x)};
}

// A quantity whose value is parsed from JSON text, with no unit or meaning.
ResultQuantity json_q(std::string name, std::string_view json) {
  return {std::move(name), "", "", *jx::json::parse(json)};
}

using Refs = std::vector<QuantityRef>;

TEST(figure_request_test, series_label_and_summary) {
  // In the kg case below, with p = 1: a = 25 and c = 0.5 lie within a factor of 30, while b = 40
  // does not and e has another unit. d = 2 also qualifies but comes after the two already taken,
  // so the series is p, a, c.
  const std::vector<jx::NamedInput> none;
  // The main quantity's unit "1" keeps the series to it alone.
  EXPECT_EQ(context({number("a", 1, "1"), number("p", 2, "1")}, "p", none).series, (Refs{{"p", std::nullopt}}));
  // Others of the main unit within a factor of 30 join, at most two.
  EXPECT_EQ(context({number("p", 1, "kg"), number("a", 25, "kg"), number("b", 40, "kg"), number("c", 0.5, "kg"),
                     number("d", 2, "kg"), number("e", 2, "s")},
                    "p", none)
                .series,
            (Refs{{"p", std::nullopt}, {"a", std::nullopt}, {"c", std::nullopt}}));
  // With p = 0, no other kg value counts as within a factor of 30, so the series is p alone.
  EXPECT_EQ(context({number("p", 0, "kg"), number("a", 1, "kg")}, "p", none).series, (Refs{{"p", std::nullopt}}));
  // No number: the first entries of a short list, the primary's first.
  EXPECT_EQ(context({json_q("w", "[1, 2]"), json_q("p", "[1, 2, 3, 4, 5]")}, "p", none).series,
            (Refs{{"p", 0}, {"p", 1}, {"p", 2}, {"p", 3}}));
  // Above, the primary's five entries are cut to the first four, indices 0 to 3, and w is left
  // out. Here there is no p and the only list has seven entries, so no series is made.
  EXPECT_TRUE(context({json_q("w", "[1, 2, 3, 4, 5, 6, 7]"), json_q("t", "\"x\"")}, "p", none).series.empty());

  const FigureContext labels = context(
      {json_q("z_exact", "\"a text\""), json_q("formula", "\"x\""), json_q("inform_b", "true"), json_q("ok", "false")},
      "p", none);
  // Of the four quantities only "ok", whose value is false, becomes the label.
  EXPECT_EQ(labels.label, "ok");

  // Summaries: the primary with the next quantity when both are short.
  EXPECT_EQ(context({number("p", 2, "kg"), number("q", 3)}, "p", none).summary, "p = 2 kg;  q = 3");
  // The two names are 21 and 30 characters long, so their pieces are 25 and 34 characters.
  const std::string long_name(21, 'n');  // "{21} = 1" is 25 characters, "{30} = 2" 34
  // Pieces are joined by a semicolon and two spaces. Here the pair does not fit, so the primary
  // stands alone with no separator.
  EXPECT_EQ(context({number(long_name + std::string(9, 'x'), 1), number(long_name, 2)}, long_name + std::string(9, 'x'),
                    none)
                .summary,
            long_name + std::string(9, 'x') + " = 1");  // 34 + 25 > 55
  // A text answer takes the first number after it, or before it when long.
  EXPECT_EQ(context({json_q("p", "\"yes\""), number("q", 3)}, "p", none).summary, "p = yes;  q = 3");
  // The 48-character text makes "p = ..." 52 characters and the number piece 12, so the number
  // goes first and the line is cut to 64 characters.
  EXPECT_EQ(context({json_q("p", "\"" + std::string(48, 'a') + "\""), number("qqqqqqqq", 3)}, "p", none).summary,
            truncate_with_ellipsis("qqqqqqqq = 3;  p = " + std::string(48, 'a'), 64));  // 52 + 12 > 60
  // An object answer with no number anywhere gives an empty summary.
  EXPECT_EQ(context({json_q("p", "{\"a\": 1}")}, "p", none).summary, "");

  // figure_name turns each underscore into a hyphen.
  EXPECT_EQ(figure_name("hvnc_pk_two"), "hvnc-pk-two");
  std::vector<jx::NamedInput> nine;
  for (int i = 0; i < 9; ++i) nine.push_back(figure_fixture::text_in("i" + std::to_string(i), std::to_string(i)));
  // A JSON list input is shown as "(list)".
  nine[1].value = jx::InputValue::json(*jx::json::parse("[1, 2]"));
  // A 40-character text is cut to its first 25 characters followed by "...".
  nine[2].value = jx::InputValue::text(std::string(40, 'x'));
  // Only i0 to i7 appear, so i8 is dropped. The tail starts with a space and ends with a period.
  EXPECT_EQ(inputs_tail(nine), " Your inputs: i0 = 0, i1 = (list), i2 = " + std::string(25, 'x') +
                                   "..., i3 = 3, i4 = 4, i5 = 5, i6 = 6, i7 = 7.");
  // No inputs give an empty tail with no leading space.
  EXPECT_EQ(inputs_tail({}), "");
}

// Checks the input descriptions build_figure_context reads from the fixture model, and the
// meanings and units result_quantities gives to answer values.
TEST(figure_request_test, figure_inputs) {
  const std::vector<jx::NamedInput> none;
  const FigureContext all =
      build_figure_context(figure_fixture::model(), "f_all", {number("y", 1, "kg")}, std::nullopt, none);
  ASSERT_EQ(all.inputs.size(), 9u);
  EXPECT_EQ(all.primary, "y");
  EXPECT_EQ(all.inputs[0].unit, "kg");
  EXPECT_EQ(all.inputs[0].min, 0.0);
  EXPECT_EQ(all.inputs[1].max, 60.0);
  // This input carries no unit even though input 0 does.
  EXPECT_EQ(all.inputs[1].unit, "");  // kind "number"
  EXPECT_EQ(all.inputs[3].choices, (std::vector<std::string>{"true", "false"}));
  EXPECT_EQ(all.inputs[2].choices, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(all.inputs[8].type, "number");
  EXPECT_EQ(all.inputs[8].unit, "");
  EXPECT_EQ(display_name(all.inputs[8]), "k");
  // input_for matches names exactly, so the upper-case "X" finds nothing.
  EXPECT_EQ(all.input_for("X"), nullptr);  // names are exact

  const FigureContext rel = build_figure_context(figure_fixture::model(), "f_rel", {number("V", 1)}, "V", none);
  EXPECT_EQ(rel.primary, "V");
  ASSERT_EQ(rel.inputs.size(), 2u);
  EXPECT_EQ(rel.inputs[0].meaning, "the volume");
  EXPECT_EQ(rel.inputs[0].min, 0.0);
  EXPECT_EQ(rel.inputs[1].min, std::nullopt);
  EXPECT_FALSE(rel.inputs[0].spec);

  // A single-value answer becomes one quantity named after solved_for, with its meaning matching
  // the model's entry for V.
  jx::Answer a;
  a.outcome = "SOLVED";
  a.value = 2.5;
  a.unit = "m";
  a.solved_for = "V";
  const auto qs = result_quantities(figure_fixture::model(), "f_rel", a);
  ASSERT_EQ(qs.size(), 1u);
  EXPECT_EQ(qs[0].meaning, "the volume");
  EXPECT_EQ(qs[0].unit, "m");
  EXPECT_EQ(json_finite_number(qs[0].value), 2.5);
  // Without a value the answer yields no quantities, even though solved_for is still set.
  a.value.reset();
  EXPECT_TRUE(result_quantities(figure_fixture::model(), "f_rel", a).empty());
  // A symbol the model knows, y2, gets its meaning, while the unknown zz gets an empty one.
  const auto proc = result_quantities(figure_fixture::model(), "f_all", solved({out("y2", 1), out("zz", 2)}));
  EXPECT_EQ(proc[0].meaning, "second result");
  EXPECT_EQ(proc[1].meaning, "");
}

}  // namespace
