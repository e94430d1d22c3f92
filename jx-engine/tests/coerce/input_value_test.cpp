// Raw input values from JSON and the display texts that messages quote.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "jx/input_value.h"

namespace {

// The parse result is dereferenced unchecked, so only valid JSON texts may be passed.
jx::json::Value parse(std::string_view text) { return *jx::json::parse(text); }

TEST(input_value_test, from_json) {
  struct Case {
    std::string_view json;
    jx::InputValue::Kind kind;
    std::string_view repr;
  };
  // Integers within int64 stay Int (with -0 as 0) and 2^63 becomes Float; any point or exponent
  // makes a Float; overflow gives nan, not infinity; strings are Text; null, booleans, arrays and
  // objects stay Json.
  const Case cases[] = {
      {"3", jx::InputValue::Kind::Int, "3"},
      {"-0", jx::InputValue::Kind::Int, "0"},
      {"9223372036854775807", jx::InputValue::Kind::Int, "9223372036854775807"},
      {"9223372036854775808", jx::InputValue::Kind::Float, "9.223372036854776e+18"},  // 2^63
      {"3.0", jx::InputValue::Kind::Float, "3.0"},
      {"1e3", jx::InputValue::Kind::Float, "1000.0"},
      {"1e999", jx::InputValue::Kind::Float, "nan"},
      // Not 0, below the smallest double: kept as written (coercion reads it
      // as the text); a literal 0 stays a number.
      {"1e-400", jx::InputValue::Kind::Text, "'1e-400'"},
      {"-2.5E-999", jx::InputValue::Kind::Text, "'-2.5E-999'"},
      {"0e-400", jx::InputValue::Kind::Float, "0.0"},
      {"-0.000e-5", jx::InputValue::Kind::Float, "-0.0"},
      {"\"70 kg\"", jx::InputValue::Kind::Text, "'70 kg'"},
      {"null", jx::InputValue::Kind::Json, "None"},
      {"true", jx::InputValue::Kind::Json, "True"},
      {"[1, 2]", jx::InputValue::Kind::Json, "[1, 2]"},
      {"{\"a\": 1}", jx::InputValue::Kind::Json, "{'a': 1}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.json));
    const jx::json::Value j = parse(c.json);
    const jx::InputValue v = jx::input_value_from_json(j);
    EXPECT_EQ(v.kind(), c.kind);
    EXPECT_EQ(jx::input_value_repr(v), c.repr);
    // Passing a temporary takes the by-value path, which must give the same kind and display as
    // the copy above.
    const jx::InputValue moved = jx::input_value_from_json(parse(c.json));  // handed over
    EXPECT_EQ(moved.kind(), c.kind);
    EXPECT_EQ(jx::input_value_repr(moved), c.repr);
  }
  // Negative overflow also reads as nan, not negative infinity.
  EXPECT_TRUE(std::isnan(jx::input_value_from_json(parse("-1e999")).as_float()));
}

TEST(input_value_test, json_value_repr) {
  struct Case {
    std::string_view json;
    std::string_view repr;
  };
  // Display follows a Python-like style: True, False and None; floats keep ".0"; exponent form
  // from 1e16 up and below 1e-4; single quotes unless the text holds a single quote and no double;
  // object keys keep their order.
  const Case cases[] = {
      {"3", "3"},
      {"3.0", "3.0"},
      {"2.50", "2.5"},
      {"1e3", "1000.0"},
      {"-0", "0"},
      {"-0.0", "-0.0"},
      {"1e400", "nan"},
      {"12345678901234567890", "1.2345678901234567e+19"},
      {"1e16", "1e+16"},
      {"0.0001", "0.0001"},
      {"0.00001", "1e-05"},
      {"true", "True"},
      {"false", "False"},
      {"null", "None"},
      {R"("ab")", "'ab'"},
      {R"("it's")", "\"it's\""},
      {R"("a'b\"c")", R"('a\'b"c')"},
      {R"("tab\there")", R"('tab\there')"},
      {R"([1, "x", [true]])", "[1, 'x', [True]]"},
      {R"({"a": 1, "b": null})", "{'a': 1, 'b': None}"},
      {R"({"b": 1, "a": 2})", "{'b': 1, 'a': 2}"},
      {"[]", "[]"},
      {"{}", "{}"},
      {R"([[[[]]]])", "[[[[]]]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.json));
    EXPECT_EQ(jx::json_value_repr(parse(c.json)), c.repr);
  }
  EXPECT_EQ(jx::json_entry_repr("k", parse("[1.5]")), "'k': [1.5]");
}

TEST(input_value_test, plain_text_and_lists) {
  // Texts come back unquoted and untrimmed, numbers in display form, infinity as "inf"; list
  // display quotes each text, the empty one too.
  EXPECT_EQ(jx::input_plain_text(jx::InputValue::text(" abc ")), " abc ");
  EXPECT_EQ(jx::input_plain_text(jx::InputValue::integer(-4)), "-4");
  EXPECT_EQ(jx::input_plain_text(jx::InputValue::real(1.0)), "1.0");
  EXPECT_EQ(jx::input_plain_text(jx::InputValue::real(INFINITY)), "inf");
  EXPECT_EQ(jx::input_plain_text(jx::InputValue::json(parse("false"))), "False");
  EXPECT_EQ(jx::input_list_repr({jx::InputValue::text("A"), jx::InputValue::text("")}),
            "['A', '']");
  EXPECT_EQ(jx::input_list_repr({}), "[]");
  EXPECT_EQ(jx::input_list_repr({jx::InputValue::integer(1), jx::InputValue::json(parse("null"))}),
            "[1, None]");
}

}  // namespace
