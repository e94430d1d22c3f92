// coerce_input by type: accepted forms, every message, limits side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "jx/coerce.h"
#include "jx/input_text.h"  // as_written, literal_is_whole
#include "jx/num.h"         // float_repr

namespace {

using jx::InputValue;

// Wraps a string as a text input, the form a typed field arrives in, as opposed to the JSON,
// integer and real forms built below.
InputValue text(std::string_view s) { return InputValue::text(std::string(s)); }
// The literal must be valid JSON, because the parse result is dereferenced without a check; the
// parsed value, not its text, becomes the input.
InputValue json(std::string_view s) { return InputValue::json(*jx::json::parse(s)); }
InputValue integer(int64_t n) { return InputValue::integer(n); }
InputValue real(double x) { return InputValue::real(x); }

// Only the symbol and type are set, so every limit (length, bounds, choices) starts at its default
// and each test sets the ones it checks before running cases.
jx::InputSpec spec(std::string symbol, std::string type) {
  jx::InputSpec s;
  s.symbol = std::move(symbol);
  s.type = std::move(type);
  return s;
}

// The coerced value's text, "Message: ..." or "Unreadable".
std::string coerce(const jx::InputSpec& s, const InputValue& raw,
                   jx::ItemReading entries = jx::ItemReading::real) {
  // A success is printed as kind and value (for example "Integer 3"). A failure is split by kind:
  // an unreadable input collapses to the bare word, and any other error shows its message. Tests
  // can then tell "wrong shape entirely" from "right shape, bad content".
  auto r = jx::coerce_input(s, raw, entries);
  if (r) return jx::coerced_value_text(*r);
  if (r.error().is_unreadable()) return "Unreadable";
  return "Message: " + r.error().message;
}

// One input and the exact string coerce should give for it under the spec passed to run.
struct Case {
  InputValue raw;
  std::string want;
};

// Runs every case against one spec; the trace pairs the type with the input's repr, so a failing
// expectation names which of many similar inputs broke.
void run(const jx::InputSpec& s, const std::vector<Case>& cases,
         jx::ItemReading entries = jx::ItemReading::real) {
  for (const auto& c : cases) {
    SCOPED_TRACE(s.type + " " + jx::input_value_repr(c.raw));
    EXPECT_EQ(coerce(s, c.raw, entries), c.want);
  }
}

// Whole-number reading of list entries, used by the lists of counts below; real reading is the
// default parameter.
constexpr jx::ItemReading kWhole = jx::ItemReading::whole;

// An unrecognised type is reported by message, not as unreadable, and the type is quoted. For
// example "number" gives "x: unknown input type 'number'", and the empty type shows as '' so the
// message never ends in a bare space.
TEST(coerce_test, unknown_types) {
  for (std::string_view t : {"number", "string", "", "Vector"}) {
    SCOPED_TRACE(std::string(t));
    EXPECT_EQ(coerce(spec("x", std::string(t)), text("1")),
              "Message: x: unknown input type " +
                  std::string(t.empty() ? "''" : "'" + std::string(t) + "'"));
  }
}

// max_length counts characters, not bytes: the three accented letters take six bytes in UTF-8 yet
// pass a limit of 3. Leading spaces are kept and counted.
TEST(coerce_test, text) {
  jx::InputSpec s = spec("name", "text");
  s.max_length = 3;
  run(s, {
             {text("abc"), "Text 'abc'"},
             {text(" ab"), "Text ' ab'"},                                // not trimmed, counted
             {text("\u00E9\u00E8\u00EA"), "Text '\u00E9\u00E8\u00EA'"},  // characters, not bytes
             {text("abcd"), "Message: name: allows at most 3 entries, got 4"},
             {integer(3), "Message: name: expected text, got 3"},
             {real(2.5), "Message: name: expected text, got 2.5"},
             {json("null"), "Message: name: expected text, got None"},
             {json("\"abc\""), "Text 'abc'"},  // a JSON string is read as the request reader would
         });
  // The upper limit is cleared first so that only the lower one can trigger; an empty text then
  // fails with "got 0" and a single letter passes.
  s.max_length.reset();
  s.min_length = 1;
  run(s, {{text(""), "Message: name: needs at least 1 entries, got 0"}, {text("a"), "Text 'a'"}});
}

// A choice is matched after trimming and ignoring case, and the value returned is the listed
// spelling: " Female " comes back as "female".
TEST(coerce_test, choice) {
  jx::InputSpec s = spec("sex", "choice");
  s.choices = {"male", "female"};
  run(s, {
             {text(" Female "), "Text 'female'"},
             {text("FEMALE"), "Text 'female'"},
             {text("male"), "Text 'male'"},
             {text("f"), "Message: sex: one of male, female; got 'f'"},
             {integer(1), "Message: sex: one of male, female; got 1"},
             {json("[\"male\"]"), "Message: sex: one of male, female; got ['male']"},
         });
  // The result takes its case from the choices list, not from the input: "mifflin" yields
  // "Mifflin".
  jx::InputSpec t = spec("eq", "choice");
  t.choices = {"Mifflin", "HB"};
  run(t, {{text("mifflin"), "Text 'Mifflin'"}, {text("hb"), "Text 'HB'"}});
  // An integer 2 matches the choice "2", but a real 2.0 is compared as "2.0" and so is refused.
  jx::InputSpec n = spec("k", "choice");
  n.choices = {"1", "2"};
  run(n, {{integer(2), "Text '2'"}, {real(2.0), "Message: k: one of 1, 2; got 2.0"}});
  // A spec with no choices refuses every input, and its message lists nothing between "one of" and
  // the semicolon.
  run(spec("e", "choice"),
      {{text(""), "Message: e: one of ; got ''"}});  // an empty list accepts nothing
}

// Booleans come from yes/no and true/false words in any case, from the texts "0" and "1", from
// integers 0 and 1, and from JSON booleans. A real 1.0, the integer 2 and a single letter "y" are
// all refused.
TEST(coerce_test, boolean) {
  run(spec("b", "boolean"), {
                                {text("YES"), "Boolean True"},
                                {text(" true "), "Boolean True"},
                                {text("0"), "Boolean False"},
                                {text("No"), "Boolean False"},
                                {integer(1), "Boolean True"},
                                {integer(0), "Boolean False"},
                                {json("true"), "Boolean True"},
                                {json("false"), "Boolean False"},
                                {real(1.0), "Message: b: expected true or false, got 1.0"},
                                {integer(2), "Message: b: expected true or false, got 2"},
                                {text("y"), "Message: b: expected true or false, got 'y'"},
                                {json("null"), "Message: b: expected true or false, got None"},
                            });
}

// Whole numbers in text are read from their digits, so 9007199254740993 (2^53 + 1, which no double
// holds) stays exact. The range is that of int64: 2^63 - 1 and -2^63 pass, 2^63 is refused.
// Underscores and commas are digit separators, and a Unicode minus is a sign. "3.0" and "1e3" are
// whole as written. A real input passes only while it is exactly a whole double: 2^53 passes, but
// 2^53 + 2 and 1e17 are refused.
TEST(coerce_test, integer) {
  run(spec("n", "integer"),
      {
          {text("1_000"), "Integer 1000"},
          {text("1,000"), "Integer 1000"},
          {text("+7"), "Integer 7"},
          {text("\u221212"), "Integer -12"},
          {text("9007199254740993"), "Integer 9007199254740993"},  // exact in digits
          {text("9223372036854775807"), "Integer 9223372036854775807"},
          {text("-9223372036854775808"), "Integer -9223372036854775808"},
          {text("9223372036854775808"),
           "Message: n: expected a whole number written exactly, got '9223372036854775808'"},
          {text("12345678901234567890"),
           "Message: n: expected a whole number written exactly, got '12345678901234567890'"},
          {text("3.0"), "Integer 3"},
          {text("1e3"), "Integer 1000"},
          {text("2.5"), "Message: n: expected a whole number written exactly, got '2.5'"},
          {text("abc"), "Message: n: 'abc' is not a number"},
          {text("inf"), "Message: n: 'inf' is not a finite number"},
          {real(3.0), "Integer 3"},
          {real(9007199254740992.0), "Integer 9007199254740992"},  // 2^53 passes
          {real(9007199254740994.0),
           "Message: n: expected a whole number written exactly, got 9007199254740994.0"},
          {real(1e17), "Message: n: expected a whole number written exactly, got 1e+17"},
          {real(-0.0), "Integer 0"},
          {real(NAN), "Message: n: nan is not a finite number"},
          {integer(-5), "Integer -5"},
          {json("true"), "Message: n: expected a whole number, got True"},
          {json("null"), "Message: n: None is not a number"},
          {json("[1]"), "Message: n: [1] is not a number"},
      });
  // A Bound holds a value and the text used in its message. Out-of-range values are reported with
  // the value as the message formats it, which shows 1000000 as 1e+06.
  jx::InputSpec s = spec("k", "integer");
  s.min = jx::Bound{1, "1"};
  s.max = jx::Bound{1000, "1000"};
  run(s, {
             {integer(0), "Message: k: must be at least 1, got 0"},
             {integer(1), "Integer 1"},
             {integer(1000), "Integer 1000"},
             {integer(1001), "Message: k: must be at most 1000, got 1001"},
             {integer(1000000), "Message: k: must be at most 1000, got 1e+06"},
             {text("-3"), "Message: k: must be at least 1, got -3"},
         });
  // A fractional lower bound compares against the true value: with a minimum of 2.5, 2 fails and 3
  // is the first integer that passes.
  jx::InputSpec f = spec("k", "integer");
  f.min = jx::Bound{2.5, "2.5"};
  run(f, {{integer(2), "Message: k: must be at least 2.5, got 2"}, {integer(3), "Integer 3"}});
}

// A vector accepts bracketed, space-separated or semicolon-separated text, and JSON lists whose
// entries may be numbers or numeric strings. A JSON object gives its keys as entries and ignores
// its values. A scalar, null or boolean is unreadable rather than a message. A JSON 1e999 is
// reported as nan, while the text "1e400" is reported by its literal.
TEST(coerce_test, vector) {
  jx::InputSpec s = spec("v", "vector");
  run(s, {
             {text("[6, 6, 7]"), "Vector [6.0, 6.0, 7.0]"},
             {text("6 6 7"), "Vector [6.0, 6.0, 7.0]"},
             {text("6;6;7"), "Vector [6.0, 6.0, 7.0]"},
             {json("[6, 6, 7]"), "Vector [6.0, 6.0, 7.0]"},
             {json("[6, \"6\", 7.0]"), "Vector [6.0, 6.0, 7.0]"},
             {json("[\"1,000\"]"), "Vector [1000.0]"},
             {json("{\"1\": null, \"2.5\": 0}"), "Vector [1.0, 2.5]"},
             {text("\u22121.5"), "Vector [-1.5]"},
             {text(""), "Vector []"},
             {text("[]"), "Vector []"},
             {text("abc"), "Message: v: 'abc' is not a number"},
             {text("1 inf"), "Message: v: 'inf' is not a finite number"},
             {text("1e400"), "Message: v: '1e400' is not a finite number"},
             {text("[[1, 2]]"), "Message: v: '[1' is not a number"},
             {json("[1, true]"), "Message: v: expected a number, got True"},
             {json("[1, null]"), "Message: v: None is not a number"},
             {json("[[1]]"), "Message: v: [1] is not a number"},
             {json("[1e999]"), "Message: v: nan is not a finite number"},
             {integer(5), "Unreadable"},
             {real(5), "Unreadable"},
             {json("null"), "Unreadable"},
             {json("true"), "Unreadable"},
         });
  // With limits of two to three entries, "1 2 3 x" fails on its count of 4 before the 'x' is
  // reached; "1 2 x" is the right size and so fails on the entry.
  s.min_length = 2;
  s.max_length = 3;
  run(s, {
             {text(""), "Message: v: needs at least 2 entries, got 0"},
             {text("1"), "Message: v: needs at least 2 entries, got 1"},
             {text("1 2"), "Vector [1.0, 2.0]"},
             {text("1 2 3"), "Vector [1.0, 2.0, 3.0]"},
             {text("1 2 3 4"), "Message: v: allows at most 3 entries, got 4"},
             // The size is judged before any entry is read.
             {text("1 2 3 x"), "Message: v: allows at most 3 entries, got 4"},
             {text("1 2 x"), "Message: v: 'x' is not a number"},
         });
}

// A limit of 200 entries passes 200 and refuses 201, however long the text. The trailing ", "
// after the last entry adds no empty entry.
TEST(coerce_test, vector_size_limit) {
  // 200 entries pass, 201 do not; the text itself may be long.
  jx::InputSpec s = spec("t", "vector");
  s.max_length = 200;
  std::string t;
  for (int i = 0; i < 200; ++i) t += std::to_string(i) + ", ";
  // Only the opening of the printed vector is compared, because the whole line for 200 entries is
  // long and its start already shows the text was accepted.
  EXPECT_EQ(coerce(s, text(t)).substr(0, 16), "Vector [0.0, 1.0");
  EXPECT_EQ(coerce(s, text(t + "200")), "Message: t: allows at most 200 entries, got 201");
}

// Rows may be split by semicolons or by brackets, and cells by commas or spaces. A JSON list of
// strings is read one character per cell, so "12" becomes the row [1.0, 2.0]. Empty input and
// ragged rows both fail the rectangular check. A JSON row that is not a list makes the whole
// matrix unreadable.
TEST(coerce_test, matrix) {
  const std::string two = "Matrix [[40.0, 10.0], [5.0, 45.0]]";
  run(spec("M", "matrix"),
      {
          {text("40, 10; 5, 45"), two},
          {text("[[40, 10], [5, 45]]"), two},
          {text("[40, 10]; [5, 45]"), two},
          {text(" [[40 10] [5 45]] "), two},
          {text("[[40, 10][5, 45]]"), two},
          {json("[[40, 10], [5, 45]]"), two},
          {json("[[\"40\", \"10\"], [5, 45]]"), two},
          {json("[\"12\", \"34\"]"), "Matrix [[1.0, 2.0], [3.0, 4.0]]"},  // texts as characters
          {text("1 2; 3"), "Message: M: expected a rectangular matrix (rows of equal length)"},
          {text("[]"), "Message: M: expected a rectangular matrix (rows of equal length)"},
          {text(""), "Message: M: expected a rectangular matrix (rows of equal length)"},
          {json("[]"), "Message: M: expected a rectangular matrix (rows of equal length)"},
          {json("[[]]"), "Message: M: expected a rectangular matrix (rows of equal length)"},
          {text("[[1, 2], ]"), "Message: M: '2]' is not a number"},
          {text("1 x; 3 4"), "Message: M: 'x' is not a number"},
          {json("[[1, 2], 3]"), "Unreadable"},
          {json("[[1, 2], null]"), "Unreadable"},
          {json("[[1, true]]"), "Message: M: expected a number, got True"},
          {integer(1), "Unreadable"},
          {json("null"), "Unreadable"},
      });
}

// An edge is two node names with an optional weight, written "A-B 4" or "A B 4". Either every edge
// has a weight or none does. In JSON an edge is a list of two or three items, or a string split
// into characters: "AB" is A-B, and "ABCD" is four nodes and refused. An object's keys are read as
// edges. Node names are trimmed, so a blank name is refused.
TEST(coerce_test, edges) {
  jx::InputSpec s = spec("g", "edges");
  run(s, {
             {text("A-B 4; B-C 2"), "Edges [A-B 4.0, B-C 2.0]"},
             {text("A - B, B C"), "Edges [A-B, B-C]"},
             {text("x-y \u22121.5e-3"), "Edges [x-y -0.0015]"},
             {text("A-B 4, B-C"), "Message: g: give a weight for every edge or for none"},
             {text("A-B-C"), "Message: g: cannot read the edge 'A-B-C'; write 'A-B 4' or 'A B 4'"},
             {text("A-B 4;  A B C ;"),
              "Message: g: cannot read the edge 'A B C'; write 'A-B 4' or 'A B 4'"},
             {text("A-B 1.2.3"), "Message: g: '1.2.3' is not a number"},
             {text(""), "Edges []"},
             {json("[[\"A\", \"B\", 2], [\"B\", \"C\", 1.5]]"), "Edges [A-B 2.0, B-C 1.5]"},
             {json("[\"AB\", \"BC\"]"), "Edges [A-B, B-C]"},
             {json("[[1, 2]]"), "Edges [1-2]"},
             {json("[[\" A \", \"B\"]]"), "Edges [A-B]"},
             {json("{\"AB\": 1}"), "Edges [A-B]"},
             {json("[[\"A\"]]"), "Message: g: each edge is (u, v) or (u, v, weight); got ['A']"},
             {json("[\"ABCD\"]"),
              "Message: g: each edge is (u, v) or (u, v, weight); got ['A', 'B', 'C', 'D']"},
             {json("[[\"A\", \" \"]]"), "Message: g: an edge needs two node names; got ['A', ' ']"},
             {json("[[\"A\", \"B\", \"x\"]]"), "Message: g: 'x' is not a number"},
             {json("[[\"A\", \"B\", true]]"), "Message: g: expected a number, got True"},
             {json("[5]"), "Unreadable"},
             {json("[[\"A\", \"B\"], null]"), "Unreadable"},
             {integer(5), "Unreadable"},
             {json("false"), "Unreadable"},
         });
  // max_length counts edges, so two edges exceed a limit of one.
  s.max_length = 1;
  run(s, {{text("A-B"), "Edges [A-B]"},
          {text("A-B; B-C"), "Message: g: allows at most 1 entries, got 2"}});
}

// A lone number item gives either a double or an error text prefixed by the symbol. Commas are
// dropped as thousands separators, so "1,5" reads as 15, not 1.5.
TEST(coerce_test, number_items) {
  struct Case {
    InputValue raw;
    std::string want;
  };
  const Case cases[] = {
      {integer(3), "3.0"},
      {real(2.5), "2.5"},
      {text("1,000"), "1000.0"},
      {text("1,5"), "15.0"},
      {text("\u22122"), "-2.0"},
      {text(" 1e3 "), "1000.0"},
      {text("abc"), "x: 'abc' is not a number"},
      {text("inf"), "x: 'inf' is not a finite number"},
      {text("nan"), "x: 'nan' is not a finite number"},
      {real(INFINITY), "x: inf is not a finite number"},
      {json("false"), "x: expected a number, got False"},
      {json("{}"), "x: {} is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(jx::input_value_repr(c.raw));
    auto r = jx::coerce_number_item(c.raw, "x");
    // A success is printed with float_repr and a failure by its error text, so both kinds of
    // result compare against a single string column.
    EXPECT_EQ(r ? jx::float_repr(*r) : r.error(), c.want);
  }
}

// A literal below the smallest double is 0 in a list of real numbers, as it
// is alone and as its nearest double is. In a list of whole numbers (and in
// an integer) the literal decides: one that is not 0 reads as the smallest
// double of its sign, never 0, so a count or an indicator written that way
// is refused as 0.5 is. A literal 0 stays 0, and 4.9e-324 (the smallest
// double itself) is read as before.
TEST(coerce_test, nonzero_literals_below_the_smallest_double) {
  // For an integer, a nonzero literal smaller than any double is not whole and is refused like
  // "0.5", even though its nearest double is 0. Zero literals such as "0e-400" and "-0" pass as 0.
  // A JSON number from a request keeps its text, so it is judged by its literal as well.
  run(spec("TP", "integer"),
      {
          {text("1e-400"), "Message: TP: expected a whole number written exactly, got '1e-400'"},
          {text("0.5"), "Message: TP: expected a whole number written exactly, got '0.5'"},
          {text("-1e-400"), "Message: TP: expected a whole number written exactly, got '-1e-400'"},
          {text("1,0e-400"),
           "Message: TP: expected a whole number written exactly, got '1,0e-400'"},
          {json("\"1e-400\""),
           "Message: TP: expected a whole number written exactly, got '1e-400'"},
          // A JSON number in a request, as the request reader hands it over.
          {jx::input_value_from_json(*jx::json::parse("1e-400")),
           "Message: TP: expected a whole number written exactly, got '1e-400'"},
          {text("0e-400"), "Integer 0"},
          {text("0.000e5"), "Integer 0"},
          {text("-0"), "Integer 0"},
      });
  // Read as reals, entries take their nearest double. Anything below half of 4.9e-324 becomes zero
  // with its sign kept, so 2.4e-324 gives 0.0 while 2.5e-324 rounds up to 5e-324.
  const std::vector<Case> real_vectors = {
      {text("1 0 1e-400"), "Vector [1.0, 0.0, 0.0]"},
      {text("1 0 -1e-400"), "Vector [1.0, 0.0, -0.0]"},
      {json("[1, 0, 1e-400]"), "Vector [1.0, 0.0, 0.0]"},
      {json("[1, 0, -1e-400]"), "Vector [1.0, 0.0, -0.0]"},
      {json("[\"1e-400\"]"), "Vector [0.0]"},
      {json("[0e-400, 0.0, 4.9e-324, 2.5e-324, 2.4e-324]"),
       "Vector [0.0, 0.0, 5e-324, 5e-324, 0.0]"},
      {json("{\"1e-400\": 1}"), "Vector [0.0]"},
  };
  run(spec("times", "vector"), real_vectors);
  // Read as whole numbers, the same inputs keep every nonzero literal nonzero: 1e-400 and 2.4e-324
  // both become 5e-324, the smallest double of their sign. A literal zero stays 0.0.
  run(spec("events", "vector"),
      {
          {text("1 0 1e-400"), "Vector [1.0, 0.0, 5e-324]"},
          {text("1 0 -1e-400"), "Vector [1.0, 0.0, -5e-324]"},
          {json("[1, 0, 1e-400]"), "Vector [1.0, 0.0, 5e-324]"},
          {json("[1, 0, -1e-400]"), "Vector [1.0, 0.0, -5e-324]"},
          {json("[\"1e-400\"]"), "Vector [5e-324]"},
          {json("[0e-400, 0.0, 4.9e-324, 2.5e-324, 2.4e-324]"),
           "Vector [0.0, 0.0, 5e-324, 5e-324, 5e-324]"},
          {json("{\"1e-400\": 1}"), "Vector [5e-324]"},
      },
      kWhole);
  // The same counts matrix read as reals, where the tiny cell becomes 0.0; the next run reads it
  // as whole numbers.
  run(spec("counts", "matrix"),
      {
          {json("[[1e-400, 10], [5, 45]]"), "Matrix [[0.0, 10.0], [5.0, 45.0]]"},
          {text("1e-400, 10; 5, 45"), "Matrix [[0.0, 10.0], [5.0, 45.0]]"},
      });
  run(spec("counts", "matrix"),
      {
          {json("[[1e-400, 10], [5, 45]]"), "Matrix [[5e-324, 10.0], [5.0, 45.0]]"},
          {text("1e-400, 10; 5, 45"), "Matrix [[5e-324, 10.0], [5.0, 45.0]]"},
          {text("[[1e-400, 10], [5, 45]]"), "Matrix [[5e-324, 10.0], [5.0, 45.0]]"},
      },
      kWhole);
  // An edge's weight is a real number, whatever the list around it.
  for (jx::ItemReading entries : {jx::ItemReading::real, kWhole}) {
    // An edge weight never takes the whole-number reading, so 1e-400 is 0.0 under both settings.
    run(spec("g", "edges"),
        {{json("[[\"A\", \"B\", 1e-400]]"), "Edges [A-B 0.0]"},
         {text("A-B 1e-400"), "Edges [A-B 0.0]"}},
        entries);
  }
  // as_written takes a parsed double and its literal. For nonzero literals it lifts a zero to
  // denorm_min of the literal's sign, a signed zero literal stays a signed zero, and ordinary
  // values pass through unchanged.
  EXPECT_EQ(jx::as_written(0.0, "1e-400"), std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(jx::as_written(-0.0, "-1e-400"), -std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(std::signbit(jx::as_written(-0.0, "-0e-400")));
  EXPECT_EQ(jx::as_written(0.0, "0.0"), 0.0);
  EXPECT_EQ(jx::as_written(2.5, "2.5"), 2.5);
}

// Wholeness is read from the digits written, never from the nearest double:
// "2.99999999999999999999" is no whole number though it reads as 3.0.
TEST(coerce_test, literal_is_whole) {
  // Three outcomes: whole, not whole, and "not a literal", which is encoded as -1.
  struct Case {
    const char* literal;
    int whole;  // 1 whole, 0 not, -1 not a literal
  };
  // Wholeness is exact decimal arithmetic on the written digits. "4500e-2" is 45 and so whole,
  // while "4501e-2" is not. An exponent too large for any integer, such as
  // 1e999999999999999999999, still counts as whole. Underscores may appear even in the exponent.
  const Case cases[] = {
      {"45", 1},
      {"45.0", 1},
      {"4.5e1", 1},
      {"1e3", 1},
      {"-0", 1},
      {"0.000e-99", 1},
      {"+1_000.000", 1},
      {"4500e-2", 1},
      {" 12.50e1 ", 1},
      {"1e1_0", 1},
      {"0.5", 0},
      {"4501e-2", 0},
      {"2.99999999999999999999", 0},
      {"45.0000000000000000001", 0},
      {"1e-400", 0},
      {"4.55e1", 0},
      {"9007199254740993.5", 0},
      {"1e999999999999999999999", 1},
      {"1e-999999999999999999999", 0},
      {"", -1},
      {"e5", -1},
      {"1e", -1},
      {"x1", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    // The result is an optional flag; an empty result means the text is not a number literal at
    // all.
    const auto w = jx::literal_is_whole(c.literal);
    EXPECT_EQ(w ? int(*w) : -1, c.whole);
  }
}

// The nearest double of a literal that is not whole, when that double is
// whole, moves one place toward the literal; every other value stays its
// nearest double.
TEST(coerce_test, as_written_keeps_a_fraction_the_literal_has) {
  // A literal that is not whole, but whose nearest double is whole, is moved one step toward the
  // literal. 2.999... becomes the double just below 3. From 2^52 upward every double is whole, so
  // 4503599627370496.0001 cannot move and stays at 2^52.
  struct Case {
    const char* literal;
    double want;
  };
  const Case cases[] = {
      {"2.99999999999999999999", std::nextafter(3.0, 0.0)},
      {"45.0000000000000000001", std::nextafter(45.0, 100.0)},
      {"-2.99999999999999999999", std::nextafter(-3.0, 0.0)},
      {"-0.99999999999999999999", std::nextafter(-1.0, 0.0)},
      {"0.99999999999999999999e1", std::nextafter(10.0, 0.0)},
      {"1.00000000000000000001", std::nextafter(1.0, 2.0)},
      {"0000000044.9999999999999999999", std::nextafter(45.0, 0.0)},
      {"4503599627370495.9999", std::nextafter(4503599627370496.0, 0.0)},  // 2^52 - 0.0001
      {"4503599627370496.0001", 4503599627370496.0},  // from 2^52 on every double is whole
      {"3", 3.0},
      {"3.0", 3.0},
      {"2.5", 2.5},
      {"0.1", 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    // Every literal in the table must parse, since the result is dereferenced without a check.
    const double x = *jx::parse_float_text(c.literal);
    EXPECT_EQ(jx::as_written(x, c.literal), c.want);
  }
  // The same reading for every whole-number input: a typed text, a JSON
  // number of a request (kept as its text) and a list entry.
  run(spec("n", "integer"),
      {
          {text("2.99999999999999999999"),
           "Message: n: expected a whole number written exactly, got '2.99999999999999999999'"},
          {jx::input_value_from_json(*jx::json::parse("2.99999999999999999999")),
           "Message: n: expected a whole number written exactly, got '2.99999999999999999999'"},
          {jx::input_value_from_json(*jx::json::parse("45.0000000000000000001")),
           "Message: n: expected a whole number written exactly, got '45.0000000000000000001'"},
          {jx::input_value_from_json(*jx::json::parse("4.5e1")), "Integer 45"},
          {jx::input_value_from_json(*jx::json::parse("45.000")), "Integer 45"},
          {text("1e3"), "Integer 1000"},
      });
  // Read as whole numbers, 0.99999999999999999999 becomes the double just below 1 rather than 1.0,
  // so it does not pass as a count of one.
  run(spec("events", "vector"),
      {
          {json("[1, 0, 0.99999999999999999999]"), "Vector [1.0, 0.0, 0.9999999999999999]"},
          {text("1 0 0.99999999999999999999"), "Vector [1.0, 0.0, 0.9999999999999999]"},
      },
      kWhole);
  // A matrix cell read as a whole number keeps its fraction in the same way:
  // 45.0000000000000000001 becomes the double just above 45.
  run(spec("counts", "matrix"),
      {{json("[[45.0000000000000000001, 15], [25, 15]]"),
        "Matrix [[45.00000000000001, 15.0], [25.0, 15.0]]"}},
      kWhole);
}

// A real number is its literal's nearest double wherever it is written: a
// list entry, a matrix cell, an edge's weight and a number item alone, as a
// text, a JSON number or a JSON string, read the same literal as the same
// double (so ties in a list are the ties of the doubles).
TEST(coerce_test, real_numbers_are_their_nearest_double) {
  // Each literal with the double every real reading must give. 2.5000000000000001 lies next to
  // 2.5, and nearest rounding gives 2.5, not the double after it.
  struct Literal {
    const char* text;
    double want;
  };
  const Literal literals[] = {
      {"2.99999999999999999999", 3.0},
      {"45.0000000000000000001", 45.0},
      {"0.99999999999999999999", 1.0},
      {"-1.99999999999999999999", -2.0},
      {"1e-400", 0.0},
      {"0.1", 0.1},
      {"2.5000000000000001", 2.5},  // a tie's neighbour: the nearest, not the next
  };
  for (const Literal& l : literals) {
    SCOPED_TRACE(l.text);
    const std::string t = l.text;
    const std::string x = jx::float_repr(l.want);
    // The same literal as plain text, as a JSON number (kept as its text) and as a JSON string;
    // all three must give the same double.
    const InputValue forms[] = {text(t), jx::input_value_from_json(*jx::json::parse(t)),
                                json("\"" + t + "\"")};
    for (const InputValue& raw : forms) {
      auto item = jx::coerce_number_item(raw, "x");
      ASSERT_TRUE(item) << item.error();
      EXPECT_EQ(*item, l.want);
    }
    // In a real-valued vector, matrix or edge weight the literal becomes exactly its nearest
    // double. No nudging happens here, unlike the whole-number reading above.
    run(spec("times", "vector"), {{text("1 " + t + " 4"), "Vector [1.0, " + x + ", 4.0]"},
                                  {json("[1, " + t + ", 4]"), "Vector [1.0, " + x + ", 4.0]"},
                                  {json("[1, \"" + t + "\", 4]"), "Vector [1.0, " + x + ", 4.0]"}});
    run(spec("m", "matrix"),
        {{text("1, " + t + "; 3, 4"), "Matrix [[1.0, " + x + "], [3.0, 4.0]]"},
         {json("[[1, " + t + "], [3, 4]]"), "Matrix [[1.0, " + x + "], [3.0, 4.0]]"}});
    run(spec("g", "edges"), {{text("A-B " + t), "Edges [A-B " + x + "]"},
                             {json("[[\"A\", \"B\", " + t + "]]"), "Edges [A-B " + x + "]"}});
  }
}

// Inserting into the coerced map returns nothing for a new key. For an existing key it replaces
// the value and returns the old one: here the Integer 1 comes back and "a" now maps to the text.
TEST(coerce_test, inputs_map) {
  jx::CoercedInputs m;
  EXPECT_FALSE(
      jx::coerced_inputs_insert(m, "a", jx::coerced_value<jx::CoercedKind::Integer>(int64_t{1})));
  auto old =
      jx::coerced_inputs_insert(m, "a", jx::coerced_value<jx::CoercedKind::Text>(std::string("x")));
  ASSERT_TRUE(old);
  EXPECT_EQ(jx::coerced_value_text(*old), "Integer 1");
  EXPECT_EQ(jx::coerced_value_text(m.at("a")), "Text 'x'");
}

}  // namespace
