// Reading values out of question text: content ranges, units after numbers,
// lists, and the tolerant comparisons.
#include <gtest/gtest.h>

#include <fmt/format.h>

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

// The unit the question reader reads after a stated number: every unit a
// field reads, and the units people spell.
const UnitCase kStatedUnitCases[] = {
    {"0.1 1/day", 0, "1/day", 3},  // a reciprocal's 1 begins a unit
    {"1 1/mm", 0, "1/mm", 3},
    {"2 1/2", 0, nullptr, 0},  // another number does not: a fraction
    {"0.1 1 /day", 0, nullptr, 0},
    {"5 kg/(m^2*s)", 0, "kg/(m^2*s)", 9},
    {"2 kg*m/s^2*K*mol/s", 0, "kg*m/s^2*K*mol", 11},  // never more than 12 tokens
    {"4 m/s.", 0, "m/s", 3},
    {"6 hours", 0, "h", 1},
    {"5 days,", 0, "day", 1},
    {"30 seconds)", 0, "s", 1},
    {"0.3 per day", 0, "1/day", 2},
    {"0.25/day", 0, "1/day", 2},
    {"0.25/hour", 0, "1/h", 2},
    {"9.4 tesla", 0, "T", 1},
    {"2 per cent", 0, nullptr, 0},
    {"6 hours^2", 0, nullptr, 0},  // a spelled unit stands alone
    {"0.3 per days-old", 0, nullptr, 0},
    // A rate in words after its unit; after "a" only a unit of time.
    {"300 mg per day", 0, "mg/day", 3},
    {"0.5 g a day,", 0, "g/day", 3},
    {"2 milligrams per hour", 0, "mg/h", 3},
    {"2 mg per kg", 0, "mg/kg", 3},
    {"1 g a patient", 0, "g", 1},
    {"1 g a kg", 0, "g", 1},
    {"1 g per kg^2", 0, "g", 1},  // the unit after "per" stands alone
    {"0.3 per day per day", 0, "1/day", 2},
    {"12 h a day", 0, "h", 1},  // a share of the day, no rate
    {"1.54 MRayl", 0, "MPa*s/m", 1},
    {"430 rayl", 0, "Pa*s/m", 1},
};

// Each case as `read` reads the unit after its number: the unit's text and
// tokens, or no unit.
template <size_t N, class Read>
void expect_units(const UnitCase (&cases)[N], Read read) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto u = read(tokenize(c.text), c.number_at);
    if (!c.unit) {
      EXPECT_FALSE(u.has_value());
      continue;
    }
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->text, c.unit);
    EXPECT_EQ(u->tokens_used, c.tokens_used);
  }
}

TEST(question_values_test, read_stated_unit) {
  expect_units(kStatedUnitCases, jx::ask::read_stated_unit);
}

TEST(question_values_test, read_unit_after_number) {
  expect_units(kUnitCases, read_unit_after_number);
  auto c = read_unit_after_number(tokenize("20 \u00B0C"), 0);
  EXPECT_EQ(c->unit.offset, 273.15);
}

// The forms unreadable_numbers finds, as "text[first-last]" joined by " | ".
std::string unreadable(std::string_view question) {
  std::string out;
  for (const auto& u : jx::ask::unreadable_numbers(tokenize(question))) {
    if (!out.empty()) out += " | ";
    out += u.text + "[" + std::to_string(u.first) + "-" + std::to_string(u.last) + "]";
  }
  return out;
}

TEST(question_values_test, unreadable_numbers) {
  const std::pair<const char*, const char*> cases[] = {
      // Powers, with or without blanks, of any sign; the exponent of a word
      // ("x^2") or of a unit ("m^2") is no number of its own.
      {"TN = 10^400", "10^400[2-4]"},
      {"2^10 and 10 ^ 3", "2^10[0-2] | 10 ^ 3[4-6]"},
      {"10^-3 s, -2^2^3", "10^-3[0-3] | -2^2^3[6-10]"},
      {"x^2 = 5 m^2", ""},
      {"10^", "10^[0-1]"},
      // A power of ten after a number and a multiplication sign: the number
      // is the mantissa, no value of its own.
      {"45 x 10^3, 4.5 * 10^4, 4.5\u00B710^-4, 3 kg x 10^2",
       "45 x 10^3[0-4] | 4.5 * 10^4[6-10] | "
       "4.5*10^-4[12-17] | 10^2[22-24]"},
      // Digits run into letters or "_" that begin no unit; a unit run on is
      // the number's unit.
      {"FP = 0x1F, 0b101", "0x1F[2-3] | 0b101[5-6]"},
      {"FP = 1_0, 1_000_000", "1_0[2-3] | 1_000_000[5-6]"},
      {"3x 5e 2e3m 2nd", "3x[0-1] | 5e[2-3] | 2e3m[4-5]"},
      // An ordinal is its number, with the suffix English writes after its
      // digits; any other suffix, or a number that is not whole digits, is
      // no ordinal.
      {"1st 2nd 3rd 4th 11th 12th 13th 21st 102nd 111th 3RD", ""},
      {"3th 1nd 11st 2.5th -3rd 3rds",
       "3th[0-1] | 1nd[2-3] | 11st[4-5] | 2.5th[6-7] | -3rd[8-9] | 3rds[10-11]"},
      {"12kg 12 kg 4m/s 50% 20\u00B0C 1e3 2.5e-3 2E3", ""},
      {"12kgs", "12kgs[0-1]"},
      // Digits run into another number.
      {"1.2.3 and 5.", "1.2.3[0-1]"},
      // Two signs or more against the number.
      {"TN = --5, +-5, -+-5", "--5[2-4] | +-5[6-8] | -+-5[10-13]"},
      // One sign against the number is its sign; a dash between two numbers
      // is a range (the runs of the reader decide on it) and one after a
      // caret an exponent's.
      {"-5, 3-4, 3 - 4, m^-2, 3 - -4", ""},
      // A dash against a word or a closing mark makes a name ("IL-6", "5-FU"),
      // no sign: the number is none of the question's values, and the word
      // it joins is quoted with it.
      {"x-4, IL-6, (x)-4, of-65 mV, COVID-19, 5-FU, 45-ish",
       "x-4[0-2] | IL-6[4-6] | -4[11-12] | of-65[14-16] | COVID-19[19-21] | 5-FU[23-25] | "
       "45-ish[27-29]"},
      // Any other letter or mark against the number that is none of its own;
      // a clause mark, a bracket or a quote around it are its own.
      {"0.O5, 0.S, 0._5, 95*%, (95)%, 95(4)%, $45, 45#, f(3)",
       "0.O5[0-2] | 0.S[4-6] | 0._5[8-10] | 95*%[12-14] | (95)%[16-19] | 95(4)%[21-25] | "
       "$45[27-28] | "
       "45#[30-31] | f(3)[33-36]"},
      {"(45), [45 kg], \"45\", '45', 45., 45?, 45!, 45;, TP=45,FN=5, 12:30, 1/day", ""},
      // An invisible character in or against the number: the number shown
      // is not the number written. Quoted without it.
      {"7\u200B0 kg, \u202E45, -\u200B0.5, 4\u00AD5, 45\uFEFF",
       "70[0-2] | 45[5-6] | -0.5[8-10] | 45[12-14] | 45[16-17]"},
      // A sign that is not read with its number: apart from it, against it
      // after a symbol that ends no value, doubled apart, as a word, before
      // a parenthesis.
      {"-5, is - 5, - -5", "- 5[3-4] | - -5[6-7]"},
      {"- -5 --", "- -5[0-1]"},
      {"~-65 mV, (- 3), minus 0.5, negative 65, 3 minus 2",
       "-65[1-2] | - 3[6-7] | minus 0.5[10-11] | negative 65[13-14] | minus 2[17-18]"},
      {"-(0.5), - (2), +(1) kg", "-(0.5)[0-3] | - (2)[5-8] | +(1)[10-13]"},
      // A label, no sign.
      {"true negative 90, false negative 5, TN: negative 90", "negative 90[10-11]"},
      // A bound is not a value, whatever the number after it.
      {"<45, < 45, <= 45, >= -45, >45, =< 5, \u2266 5, \uFF1C5, > - 5",
       "<45[0-1] | < 45[3-4] | <= 45[6-8] | >= -45[10-12] | >45[14-15] | < 5[18-19] | \u2266 "
       "5[21-22] | "
       "\uFF1C5[24-25] | > - 5[27-29]"},
      {"45+, 45+ kg, 45+5, 5 +", "45+[0-1] | 45+[3-4]"},
      {"\u00B15, \u2213-5, 5 \u00B1 1, \u00B1 5", "\u00B15[0-1] | \u2213-5[3-5] | \u00B1 5[11-12]"},
      // Letters or a percent sign written against the number's start: the
      // word took the digits before the point.
      {"h = x1.75 m, TI = e3.53 s, e2500.5", "x1.75[2-3] | e3.53[8-9] | e2500.5[12-13]"},
      {"TP = %45, h = %1.75 m, 45%, 45 %, % 45", "%45[2-3] | %1.75[7-8]"},
      {"45%5", "45%5[0-2]"},
      // Digits of other scripts, superscripts and fractions against a number,
      // or with none: "4\uFF15" is no 4, and "\uFF14\uFF15" no number of this reader.
      {"TP = 4\uFF15, 0.\uFF15, 1.3\uFF13", "4\uFF15[2-3] | 0.\uFF15[5-7] | 1.3\uFF13[9-10]"},
      {"\u0664\u0665, \uFF14\uFF15, \u0966.5, \u0664 5",
       "\u0664\u0665[0-1] | \uFF14\uFF15[3-4] | \u0966.5[6-7] | \u0664[9-9]"},
      {"10\u2075 45\u00B2 45\u00BD 0.5\u00B2 10\u207B\u00B3",
       "10\u2075[0-1] | 45\u00B2[2-3] | 45\u00BD[4-5] | 0.5\u00B2[6-7] | 10\u207B\u00B3[8-10]"},
      {"5 m\u00B2, x\u00B2, 5. \u00BD", "\u00BD[7-7]"},
      // A unit is taken only whole: what is written against it must read
      // with it as one unit (a unit takes at most 12 tokens).
      {"36 mS/cm^2^2, 1.75 m^, 70 kg^99999999999999999999",
       "36 mS/cm^2^2[0-7] | 1.75 m^[9-11] | 70 kg^99999999999999999999[13-16]"},
      {"70 kg^1.0000000000000000001, 36 mS/cm^2x, 36 mS/cm^2^0",
       "70 kg^1.0000000000000000001[0-3] | 36 mS/cm^2x[5-11] | 36 mS/cm^2^0[13-20]"},
      {"12kg^2^2 and 0.1 h-1 and 5 kg/(m^2*s) and 20 mg%",
       "12kg^2^2[0-5] | 0.1 h-1[7-10] | 20 mg%[23-25]"},
      {"36 mS/cm^2, 0.1 h^-1, 4 m/s., (1.75 m), 20 \u00B0C, 50%, 12kg, 5 m^2. 3 kg m", ""},
      // A literal beyond every double; one below the smallest reads as 0.
      {"1e400 and 1e-400 and 0e-400 and 0.0", "1e400[0-0]"},
      {"4.9e-324", ""},
  };
  for (const auto& [q, want] : cases) {
    SCOPED_TRACE(q);
    EXPECT_EQ(unreadable(q), want);
  }
  EXPECT_EQ(jx::ask::unreadable_number_doubt("10^400"),
            "'10^400' is not a number this reader takes");
  using Why = jx::ask::UnreadableWhy;
  EXPECT_EQ(jx::ask::unreadable_number_doubt({0, 1, "- 0.5", Why::sign}),
            "'- 0.5' is not a number with a sign this reader takes");
  EXPECT_EQ(jx::ask::unreadable_number_doubt({0, 1, "< 45", Why::bound}),
            "'< 45' is a bound, not a stated value");
  EXPECT_EQ(jx::ask::unreadable_number_doubt({0, 2, "70", Why::hidden, 0x202E}),
            "'70' is written with an invisible character (U+202E) in or against it");
}

// The tokens the reader works on, each "text" or "text=value" for a number.
std::string written(const char* question) {
  std::string out;
  for (const auto& t :
       jx::ask::join_written_numbers(tokenize(jx::ask::question_reading_text(question)))) {
    if (!out.empty()) out += ' ';
    out += t.text;
    if (t.kind == jx::ask::TokenKind::Number) out += "=" + fmt::format("{}", t.value);
  }
  return out;
}

// Signs and sizes are joined to their numbers only where that leaves no
// doubt; every other sign stays a symbol of its own.
TEST(question_values_test, join_written_numbers) {
  const std::pair<const char*, const char*> cases[] = {
      // A sign after "=" or ":", apart from the number or as a word.
      {"V = - 65 mV", "V = -65=-65 mV"},
      {"x: + 2, y = minus 0.5, z = negative 3", "x : +2=2 , y = -0.5=-0.5 , z = -3=-3"},
      // Dashes of typography and invisible characters: the sign the user sees.
      {"a = \u20120.5, b = \u20101, c =\uFF0D2, d = \uFE633",
       "a = -0.5=-0.5 , b = -1=-1 , c = -2=-2 , d = -3=-3"},
      {"a = \u2013 1, b = \u2212 2", "a = -1=-1 , b = -2=-2"},
      {"t = \"-0.5\", u '-2'", "t = \" -0.5=-0.5 \" , u ' -2=-2 '"},
      // Invisible characters go, but those in or against a number: the
      // number the user sees is not the number written.
      {"half\u00ADlife, \u200BBMI", "halflife , BMI"},
      {"4\u200B5, a = -\u200B0.5, \u202E70",
       "4=4 \u200B 5=5 , a = - \u200B 0.5=0.5 , \u202E 70=70"},
      // Not joined: a second sign, a sign elsewhere, a range.
      {"x = - -5", "x = - -5=-5"},
      {"x is - 5, 3 - 4", "x is - 5=5 , 3=3 - 4=4"},
      {"x = -(5)", "x = - ( 5=5 )"},
      // Multiplier words, exactly.
      {"TP = 45 thousand, N = 1.6 thousand, M = 2 million, B = .5 billion",
       "TP = 45000=45000 , N = 1600=1600 , M = 2000000=2000000 , B = 500000000=500000000"},
      {"45 hundred, 0.25 trillion, 007 thousand",
       "4500=4500 , 250000000000=250000000000 , 7000=7000"},
      {"x = - 1.25 thousand mg, y = 2.5e3 million, z = 1.23456 thousand",
       "x = -1250=-1250 mg , y = 2.5e9=2500000000 , z = 1234.56=1234.56"},
      {"10^3 thousand, 45thousand, thousand 4",
       "10=10 ^ 3=3 thousand , 45=45 thousand , thousand 4=4"},
  };
  for (const auto& [q, want] : cases) {
    SCOPED_TRACE(q);
    EXPECT_EQ(written(q), want);
  }
}

// Values as written: wholeness from the digits, a percentage divided by 100
// once.
TEST(question_values_test, written_values) {
  auto number = [](const char* text) { return tokenize(text).at(0); };
  EXPECT_TRUE(jx::ask::written_whole(number("45")));
  EXPECT_TRUE(jx::ask::written_whole(number("4.5e1")));
  EXPECT_TRUE(jx::ask::written_whole(number("45.000")));
  EXPECT_FALSE(jx::ask::written_whole(number("45.0000000000000000001")));
  EXPECT_FALSE(jx::ask::written_whole(number("2.99999999999999999999")));
  EXPECT_FALSE(jx::ask::written_whole(number("2.5")));
  EXPECT_EQ(jx::ask::written_value(number("0.99999999999999999999")), std::nextafter(1.0, 0.0));
  EXPECT_EQ(jx::ask::written_value(number("0.5")), 0.5);
  EXPECT_EQ(jx::ask::written_percent(number("95")), 0.95);     // 95 * 0.01 is 0.9500000000000001
  EXPECT_EQ(jx::ask::written_percent(number("58.1")), 0.581);  // 58.1 / 100 is 0.5810000000000001
  EXPECT_EQ(jx::ask::written_percent(number("33.3")), 0.333);  // 33.3 / 100 is 0.33299999999999996
  EXPECT_EQ(jx::ask::written_percent(number("5e1")), 0.5);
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
      {"[1e999]", "[1e999]"},    // strict keeps the text
      {"[1e999,]", "-"},         // lenient refuses infinity
      {"[1e-400]", "[1e-400]"},  // strict keeps the text
      {"[1e-400,]", "[1e-400]"},  // lenient keeps a literal its double loses
      {"[+.99999999999999999999, 007.5, 2.e0,]", "[0.99999999999999999999,7.5,2.0]"},
      {"[-1.00000000000000000001E+2,]", "[-1.00000000000000000001e2]"},
      {"[0e-400,]", "[0.0]"},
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
