// Explanation templates: placeholders, value texts, all-or-nothing filling.
#include <gtest/gtest.h>

#include "jx/explain.h"

namespace {

// Parses a JSON literal of the test tables. A text that fails to parse records a failure naming
// that text and yields a default-constructed Value, so the loops go on and report the remaining
// rows.
jx::json::Value parse(const std::string& text) {
  auto r = jx::json::parse(text);
  EXPECT_TRUE(r) << text;
  // Calls value() on an rvalue result so the parsed value is moved out.
  return r ? std::move(r).value() : jx::json::Value();
}

// One row for explain_value_text: a JSON literal and the text it must give.
struct ValueCase {
  const char* json;
  const char* text;  // nullptr: no text
};

// The rows fix the rules. Booleans read yes or no, and integers keep every digit, with -0 giving
// 0. Other numbers get six significant digits: 0.1234567 gives 0.123457 and -0.0 gives -0. Strings
// stay verbatim, and lists and objects are written recursively. An object of exactly re and im
// numbers, in either order, reads as a complex number whose sign follows im, so im -0.0 gives "1 -
// 0i". A string im gives no text. A null in any shown position leaves the whole value without
// text.
constexpr ValueCase kValueCases[] = {
    {"null", nullptr},
    {"true", "yes"},
    {"false", "no"},
    {"12345678901", "12345678901"},  // integers keep every digit
    {"123456789012345678901234567890", "123456789012345678901234567890"},
    {"-0", "0"},
    {"-7", "-7"},
    {"0.1234567", "0.123457"},
    {"1e-7", "1e-07"},
    {"2.50", "2.5"},
    {"1E3", "1000"},
    {"-0.0", "-0"},
    {"1e999", "inf"},
    {R"("1.50")", "1.50"},          // a text stays as it is
    {R"("")", ""},
    {"[1, 2.5, true]", "[1, 2.5, yes]"},
    {"[]", "[]"},
    {"[1, null]", nullptr},
    {"[[1, 2], [3]]", "[[1, 2], [3]]"},
    {R"({"re": 1.5, "im": -2})", "1.5 - 2i"},
    {R"({"re": 1, "im": 0})", "1 + 0i"},
    {R"({"re": 1, "im": -0.0})", "1 - 0i"},
    {R"({"im": 2, "re": 1})", "1 + 2i"},
    {R"({"re": 1, "im": "2"})", nullptr},
    {R"({"re": 1, "im": 2, "x": 3})", "{re: 1, im: 2, x: 3}"},
    {R"({"a": [1, "b"], "c": {}})", "{a: [1, b], c: {}}"},
    {R"({"a": null})", nullptr},
};

// SCOPED_TRACE tags each failure with its JSON. A wrong presence stops the test at ASSERT_EQ
// before *t is read.
TEST(explain_test, explain_value_text) {
  for (const auto& c : kValueCases) {
    SCOPED_TRACE(c.json);
    const auto t = jx::explain_value_text(parse(c.json));
    ASSERT_EQ(t.has_value(), c.text != nullptr);
    if (c.text) { EXPECT_EQ(*t, c.text); }
  }
}

// A row for parse_placeholder. `rest` is the text just after an opening brace. On a match, length
// counts every character consumed up to and including the closing brace, so "in:m} rest" gives 5.
struct PlaceholderCase {
  const char* rest;
  const char* space;  // nullptr: no placeholder
  const char* name;
  size_t length;
};

// The spaces in, out, val and unit are accepted; foo and upper-case In are refused. A name may
// hold letters, digits and underscores but cannot start with a digit, be empty, follow a blank
// after the colon, or hold a hyphen. A missing closing brace refuses the placeholder.
constexpr PlaceholderCase kPlaceholderCases[] = {
    {"in:m} rest", "in", "m", 5},
    {"out:BMI_prime}", "out", "BMI_prime", 14},
    {"val:_x2}", "val", "_x2", 8},
    {"unit:t}", "unit", "t", 7},
    {"ratio}", nullptr, nullptr, 0},
    {"foo:m}", nullptr, nullptr, 0},
    {"in: m}", nullptr, nullptr, 0},
    {"in:}", nullptr, nullptr, 0},
    {"in:2x}", nullptr, nullptr, 0},
    {"in:m", nullptr, nullptr, 0},
    {"In:m}", nullptr, nullptr, 0},
    {"in:m-n}", nullptr, nullptr, 0},
    {"", nullptr, nullptr, 0},
};

TEST(explain_test, parse_placeholder) {
  for (const auto& c : kPlaceholderCases) {
    SCOPED_TRACE(c.rest);
    const auto p = jx::parse_placeholder(c.rest);
    ASSERT_EQ(p.has_value(), c.space != nullptr);
    // Refused rows hold no placeholder, so their fields are not checked.
    if (!c.space) continue;
    EXPECT_EQ(p->space, c.space);
    EXPECT_EQ(p->name, c.name);
    EXPECT_EQ(p->length, c.length);
  }
}

// Inputs and outputs map names to entries with a value and an optional unit. The entries cover a
// text value, an absent, null or numeric unit, the unit "1", a name t in both maps, a null value,
// a missing value and a non-object entry.
constexpr const char* kContext = R"({
  "inputs": {"m": {"value": "70", "unit": "kg"}, "h": {"value": 1.75, "unit": "m"},
             "t": {"value": 2, "unit": "s"}, "level": {"value": 0.95, "unit": "1"},
             "n": {"value": 3}, "u": {"value": 1, "unit": null}, "w": {"value": 1, "unit": 5},
             "bad": 7},
  "outputs": {"BMI": {"value": 22.857142857, "unit": "kg/m^2"}, "t": {"value": 9, "unit": "h"},
              "none": {"value": null}, "novalue": {"unit": "m"}}})";

struct FillCase {
  const char* tpl;
  const char* filled;  // nullptr: unfillable
};

// Filling is all-or-nothing: one unresolved placeholder makes the whole result absent, as the
// {out:BMI} and {in:zz} row shows. Text that is no valid placeholder is copied unchanged. An extra
// brace stays literal, so "{{in:m}}" gives "{70 kg}". in and out add the unit after a space, and a
// numeric unit is written as its value text ("1 5").
constexpr FillCase kFillCases[] = {
    {"BMI {out:BMI}", "BMI 22.8571 kg/m^2"},
    {"With an input mass of {in:m} and a height of {in:h}.", "With an input mass of 70 kg and a height of 1.75 m."},
    {"{val:level}", "0.95"},
    {"{val:level}%", "0.95%"},
    {"{unit:level}", nullptr},        // "1" is no unit
    {"{val:t} vs {in:t}", "9 h vs 2 s"},  // val looks among the outputs first
    {"{unit:t}", "h"},
    {"{in:n} {in:u} {in:w}", "3 1 1 5"},  // absent, null, and a non-text unit
    {"{in:BMI}", nullptr},            // in looks only among the inputs
    {"{out:m}", nullptr},
    {"{out:BMI} and {in:zz}", nullptr},
    {"{out:none}", nullptr},
    {"{out:novalue}", nullptr},
    {"{in:bad}", nullptr},            // an entry that is not an object
    {"a { b {ratio} {foo:m} {in: m} {in:} {in:2x} }", "a { b {ratio} {foo:m} {in: m} {in:} {in:2x} }"},
    {"{{in:m}}", "{70 kg}"},
    {"", ""},
    {"no placeholders", "no placeholders"},
    {"{", "{"},
};

TEST(explain_test, fill_explanation) {
  // Parsed once; every row reads the same context.
  const auto ctx = parse(kContext);
  for (const auto& c : kFillCases) {
    SCOPED_TRACE(c.tpl);
    const auto t = jx::fill_explanation(c.tpl, ctx);
    ASSERT_EQ(t.has_value(), c.filled != nullptr);
    if (c.filled) { EXPECT_EQ(*t, c.filled); }
  }
}

// A template without placeholders fills even over a null context. A non-object inputs member
// refuses {in:m}, and a list value is written in list form.
TEST(explain_test, missing_context_members) {
  EXPECT_EQ(jx::fill_explanation("plain", parse("null")), "plain");
  EXPECT_EQ(jx::fill_explanation("{in:m}", parse(R"({"inputs": 3})")), std::nullopt);
  EXPECT_EQ(jx::fill_explanation("{out:x}", parse(R"({"outputs": {"x": {"value": [1, 2]}}})")), "[1, 2]");
}

// Only JSON numbers give a double; a 20-digit integer becomes its nearest double. A numeric string
// or null gives nothing.
TEST(explain_test, json_number_value) {
  EXPECT_EQ(jx::json_number_value(parse("2.5")), 2.5);
  EXPECT_EQ(jx::json_number_value(parse("12345678901234567890")), 12345678901234567890.0);
  EXPECT_EQ(jx::json_number_value(parse(R"("2.5")")), std::nullopt);
  EXPECT_EQ(jx::json_number_value(parse("null")), std::nullopt);
}

}  // namespace
