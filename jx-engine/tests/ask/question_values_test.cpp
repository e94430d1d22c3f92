// Reading values out of question text: content ranges, units after numbers,
// lists, and the tolerant comparisons.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "jx/json.h"
#include "jx/question_values.h"

namespace {

using jx::ask::json_lists_agree;
using jx::ask::read_list_value;
using jx::ask::read_unit_after_number;
using jx::ask::tokenize;
using jx::ask::trim_question_tokens;

// The kept tokens' texts joined by spaces.
std::string kept(const char* question) {
  auto t = tokenize(question);
  auto [start, end] = trim_question_tokens(t);
  std::string out;
  for (size_t i = start; i < end; ++i) {
    if (!out.empty()) out += ' ';
    out += t[i].text;
  }
  return out;
}

TEST(question_values_test, trim_question_tokens) {
  EXPECT_EQ(trim_question_tokens({}), (std::pair<size_t, size_t>{0, 0}));
  const std::pair<const char*, const char*> cases[] = {
      {"Please compute BMI.", "BMI"},
      {"What is the BMI?", "BMI"},
      {"What's the BMI", "BMI"},
      {"Can you find the BMI?", "BMI"},
      {"find the", "the"},  // a lead-in never takes the last token
      {"please?", ""},
      {"BMI??", "BMI"},
      {"BMI?)", "BMI ? )"},
      {"PLEASE find x", "x"},
      {"Please, what is the BMI?", ", what is the BMI"},
      {"tell me the work out", "work out"},  // "work out" would use up every token
  };
  for (const auto& [q, want] : cases) {
    SCOPED_TRACE(q);
    EXPECT_EQ(kept(q), want);
  }
}

struct UnitCase {
  const char* text;
  size_t number_at;
  const char* unit;  // nullptr: no unit
  size_t tokens_used;
};
const UnitCase kUnitCases[] = {
    {"4 m/s.", 0, "m/s", 3},
    {"70 kg, h", 0, "kg", 1},
    {"5 m^2", 0, "m^2", 3},
    {"20 \u00B0C", 0, "\u00B0C", 2},
    {"3 kg m", 0, "kg", 1},      // the second word stands apart
    {"0.1 1/day", 0, nullptr, 0},  // a number right after the number
    {"12", 0, nullptr, 0},
    {"12 (kg)", 0, nullptr, 0},
    {"50 % of", 0, "%", 1},
    {"2 kg*m/s^2", 0, "kg*m/s^2", 7},
    {"2 kg*m/s^2*K", 0, "kg*m/s^2", 7},  // never more than 7 tokens
    {"2 kg*m^2/s^2", 0, "kg*m^2/s", 7},
    {"9 mg/L)", 0, "mg/L", 3},
    {"7 foo", 0, nullptr, 0},
};

TEST(question_values_test, read_unit_after_number) {
  for (const auto& c : kUnitCases) {
    SCOPED_TRACE(c.text);
    auto u = read_unit_after_number(tokenize(c.text), c.number_at);
    if (!c.unit) {
      EXPECT_FALSE(u.has_value());
      continue;
    }
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->text, c.unit);
    EXPECT_EQ(u->tokens_used, c.tokens_used);
  }
  auto c = read_unit_after_number(tokenize("20 \u00B0C"), 0);
  EXPECT_EQ(c->unit.offset, 273.15);
}

// The list read from a text as compact JSON, or "-" when none.
std::string list_json(std::string_view text) {
  auto v = read_list_value(text);
  return v ? jx::json::write(*v) : "-";
}

TEST(question_values_test, read_list_value) {
  const std::pair<std::string, std::string> cases[] = {
      {"(1, 2, 3)", "[1,2,3]"},
      {"[1, 2, 3]", "[1,2,3]"},
      {" [1,2] ", "[1,2]"},
      {"[1, 2,]", "[1.0,2.0]"},  // lenient: numbers as doubles
      {"[.5]", "[0.5]"},
      {"[]", "[]"},
      {"[1e999]", "[1e999]"},  // strict keeps the text
      {"[1e999,]", "-"},       // lenient refuses infinity
      {"[1 2 3]", "-"},
      {"5", "-"},
      {"[1, 2] kg", "-"},
      {"[1, \"a\"]", "-"},
      {"[1,,2]", "-"},
      {"[[1, 2], [3, 4]]", "[[1,2],[3,4]]"},
      {"[[[1]]]", "[[[1]]]"},
      {"[[[[1]]]]", "-"},
      {"[[40, 10], [5, 45],]", "[[40.0,10.0],[5.0,45.0]]"},
      {"[1,\u00A02,]", "[1.0,2.0]"},  // Unicode white space in the lenient reader
      {"[\uFF11]", "-"},
      {"(1)", "[1]"},
  };
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(list_json(text), want);
  }
  std::string n2000 = "[", n2001;
  for (int i = 0; i < 2000; ++i) n2000 += i ? ",1" : "1";
  n2001 = n2000 + ",1]";
  n2000 += "]";
  EXPECT_NE(list_json(n2000), "-");
  EXPECT_EQ(list_json(n2001), "-");
}

jx::json::Value J(const char* text) { return *jx::json::parse(text); }

TEST(question_values_test, tolerant_equality) {
  EXPECT_TRUE(jx::ask::values_close(1.0, 1.0 + 1e-12));
  EXPECT_FALSE(jx::ask::values_close(1.0, 1.0 + 1e-8));
  EXPECT_TRUE(jx::ask::values_close(0.0, 0.0));
  EXPECT_FALSE(jx::ask::values_close(INFINITY, INFINITY));
  EXPECT_FALSE(jx::ask::values_close(NAN, NAN));
  EXPECT_FALSE(jx::ask::values_close(1.7e308, -1.7e308));

  EXPECT_TRUE(json_lists_agree(J("[1, 2]"), J("[1.0000000001, 2]")));
  EXPECT_TRUE(json_lists_agree(J("[]"), J("[]")));
  EXPECT_TRUE(json_lists_agree(J("[[1], 2]"), J("[[1.0], 2.0]")));
  EXPECT_FALSE(json_lists_agree(J("[1, 2]"), J("[1, 2, 3]")));
  EXPECT_FALSE(json_lists_agree(J("1"), J("[1]")));
  EXPECT_FALSE(json_lists_agree(J("\"a\""), J("\"a\"")));
  EXPECT_FALSE(json_lists_agree(J("[1e999]"), J("[1e999]")));
}

}  // namespace
