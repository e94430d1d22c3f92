// Reading quantity values and pure numbers; plain decimal texts; the list
// routines of the relation path.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "jx/quantity.h"

namespace {

using jx::InputValue;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct QuantityCase {
  const char* text;
  bool reads;
  double number;
  const char* unit;
};

// A number, then the unit; the default unit when none follows.
constexpr QuantityCase kQuantityCases[] = {
    {"1.75", true, 1.75, "m"},
    {"70 kg", true, 70, "kg"},
    {"70kg", true, 70, "kg"},
    {" 70 kg ", true, 70, "kg"},
    {"-3.5e2 m/s", true, -350, "m/s"},
    {"+.5 s", true, 0.5, "s"},
    {"5.", true, 5, "m"},
    {"5.kg", true, 5, "kg"},
    {"5e", true, 5, "e"},               // "e" without digits is the unit
    {"2 em", true, 2, "em"},
    {"5e+", true, 5, "e+"},
    {"1e-3 g", true, 1e-3, "g"},
    {"9.81 m / s^2", true, 9.81, "m / s^2"},  // inner spaces stay
    {"1/2 m", true, 1, "/2 m"},          // the unit then fails to parse
    {"1e5000 m", true, kInf, "m"},
    {"1e-5000 m", true, 0.0, "m"},
    {"\u00a070\u2003kg\u3000", true, 70, "kg"},  // Unicode white space
    {"", false, 0, ""},
    {"   ", false, 0, ""},
    {".", false, 0, ""},
    {"-.", false, 0, ""},
    {".e5", false, 0, ""},
    {"kg 5", false, 0, ""},
    {"abc", false, 0, ""},
    {"--5", false, 0, ""},
    {"+-5", false, 0, ""},
    {"inf m", false, 0, ""},
};

TEST(quantity_test, read_quantity_value_texts) {
  for (const auto& c : kQuantityCases) {
    SCOPED_TRACE(c.text);
    const auto q = jx::read_quantity_value(InputValue::text(c.text), "m");
    ASSERT_EQ(q.has_value(), c.reads);
    if (!c.reads) continue;
    EXPECT_EQ(q->number, c.number);
    EXPECT_EQ(q->unit, c.unit);
  }
}

TEST(quantity_test, read_quantity_value_other_raw_values) {
  auto q = jx::read_quantity_value(InputValue::integer(3), "kg");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->number, 3.0);
  EXPECT_EQ(q->unit, "kg");
  q = jx::read_quantity_value(InputValue::real(2.5), "s");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->number, 2.5);
  EXPECT_EQ(q->unit, "s");
  EXPECT_FALSE(jx::read_quantity_value(InputValue::json(jx::json::Value::boolean(true)), "kg"));
  EXPECT_FALSE(jx::read_quantity_value(InputValue::json(jx::json::Value::array()), "kg"));
  EXPECT_FALSE(jx::read_quantity_value(InputValue(), "kg"));
}

TEST(quantity_test, read_quantity_value_long_texts) {
  // A million digits and a long unit: linear work, no failure of its own.
  const std::string digits(1000000, '7');
  const auto q = jx::read_quantity_value(InputValue::text(digits + " kg"), "m");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->number, kInf);
  EXPECT_EQ(q->unit, "kg");
  const auto u = jx::read_quantity_value(InputValue::text("1 " + std::string(100000, 'k')), "m");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->unit.size(), 100000u);
}

struct PlainCase {
  const char* text;
  bool reads;
  double value;
};

constexpr PlainCase kPlainCases[] = {
    {"0.25", true, 0.25},
    {"1/4", true, 0.25},
    {"1 / 4", true, 0.25},        // white space anywhere is removed
    {" 1\u00a0/\u20034 ", true, 0.25},
    {"-1/4", true, -0.25},
    {"1/-4", true, -0.25},
    {"inf/1", true, kInf},        // each side of a quotient accepts the words
    {"-Infinity/2", true, -kInf},
    {"1/inf", true, 0.0},
    {"3e2", true, 300},
    {"+7", true, 7},
    {"1e400", true, kInf},        // beyond the range: an infinity (the body judges it)
    {"1/0", false, 0},
    {"1/-0", false, 0},
    {"1/0.0", false, 0},
    {"1/", false, 0},
    {"/4", false, 0},
    {"1/2/3", false, 0},
    {"inf", false, 0},            // letters other than e are refused
    {"nan", false, 0},
    {"Infinity", false, 0},
    {"5 kg", false, 0},
    {"1,000", false, 0},
    {"1_000", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {"e", false, 0},
    {"\u00e95", false, 0},        // an alphabetic character beyond ASCII
    // Percentages: a pure number written as a percentage, as the messages of
    // fraction inputs invite ("90% or 0.9", "0.95 (or 95%)").
    {"90%", true, 0.9},
    {"95 %", true, 0.95},
    {"1.1%", true, 0.011},        // exactly the double of 0.011 (1.1 / 100 is not)
    {"0.5e1%", true, 0.05},
    {"1e-400%", true, 0.0},
    {"100%", true, 1.0},
    {"-5%", true, -0.05},
    {"1/4%", true, 0.0025},
    {"%", false, 0},
    {"90%%", false, 0},
    {"%90", false, 0},
    {"inf%", false, 0},
    {"9 0 %", true, 0.9},
    // A blank inside one side of a quotient is a mixed number ("2 1/2"),
    // never the quotient of its digits run together (21/2); blanks that
    // group digits, or stand only around the "/", are removed.
    {"3 1/2", false, 0},
    {"2 1/2", false, 0},
    {"0.5 1/2", false, 0},
    {"2\u00a01/2", false, 0},
    {"2\u20031/2", false, 0},
    {" 2 1 / 2 ", false, 0},
    {"1/2 3", false, 0},
    {"2 1/2%", false, 0},
    {"6 7", true, 67},
    {"1/2", true, 0.5},
    {" 1 / 2 ", true, 0.5},
    {"3/ 4", true, 0.75},
    {"3 /4", true, 0.75},
    {"1/2 %", true, 0.005},
};

TEST(quantity_test, read_plain_number_texts) {
  for (const auto& c : kPlainCases) {
    SCOPED_TRACE(c.text);
    const auto x = jx::read_plain_number(InputValue::text(c.text));
    ASSERT_EQ(x.has_value(), c.reads);
    if (c.reads) { EXPECT_EQ(*x, c.value); }
  }
}

TEST(quantity_test, read_plain_number_other_raw_values) {
  EXPECT_EQ(jx::read_plain_number(InputValue::integer(-3)), -3.0);
  EXPECT_EQ(jx::read_plain_number(InputValue::real(2.5)), 2.5);
  EXPECT_TRUE(std::isnan(*jx::read_plain_number(InputValue::real(kNaN))));
  EXPECT_EQ(jx::read_plain_number(InputValue::json(jx::json::Value::boolean(true))), 1.0);
  EXPECT_EQ(jx::read_plain_number(InputValue::json(jx::json::Value::boolean(false))), 0.0);
  EXPECT_FALSE(jx::read_plain_number(InputValue()));
  EXPECT_FALSE(jx::read_plain_number(InputValue::json(jx::json::Value::array())));
  EXPECT_FALSE(jx::read_plain_number(InputValue::json(jx::json::Value::object())));
  // A NaN word reads on either side of a quotient, like the other number words.
  EXPECT_TRUE(std::isnan(*jx::read_plain_number(InputValue::text("nan/1"))));
}

struct PlainTextCase {
  double x;
  const char* text;
};

constexpr PlainTextCase kPlainTextCases[] = {
    {2.5e-7, "0.00000025"},
    {3.0, "3"},
    {-350.0, "-350"},
    {0.1, "0.1"},
    {1e-9, "0.000000001"},
    {1.0000000000000003e-9, "0.0000000010000000000000003"},
    {123.456, "123.456"},
    {1e21, "1000000000000000000000"},
    {0.0, "0"},
    {-0.0, "-0"},
    {kInf, "inf"},
    {-kInf, "-inf"},
    {kNaN, "NaN"},
};

TEST(quantity_test, plain_decimal_text) {
  for (const auto& c : kPlainTextCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(jx::plain_decimal_text(c.x), c.text);
  }
  EXPECT_EQ(jx::plain_decimal_text(1e300), "1" + std::string(300, '0'));
  EXPECT_EQ(jx::plain_decimal_text(5e-324), "0." + std::string(323, '0') + "5");
}

TEST(quantity_test, list_routines) {
  using Texts = std::vector<std::string>;
  EXPECT_EQ(jx::texts_except({"a", "b", "a"}, "a"), Texts{"b"});
  EXPECT_EQ(jx::texts_except({"a", "b", "a"}, std::nullopt), (Texts{"a", "b", "a"}));

  const std::unordered_map<std::string, double> si = {{"x", 2.0}, {"y", 3.0}};
  const auto nv = jx::named_values({"y", "x"}, si);
  ASSERT_EQ(nv.size(), 2u);
  EXPECT_EQ(nv[0], (std::pair<std::string, double>{"y", 3.0}));
  EXPECT_EQ(nv[1], (std::pair<std::string, double>{"x", 2.0}));

  jx::Pack pack;
  pack.kinds["length"] = jx::Kind{"length", {}, "m", false};
  std::vector<jx::RelationSymbol> symbols(2);
  symbols[0].name = "x";
  symbols[0].kind = "length";
  symbols[1].name = "y";
  symbols[1].kind = "no_such_kind";
  const std::unordered_map<std::string, std::string> texts = {{"x", "2 m"}};
  const auto g = jx::given_value_records({"x", "y", "z"}, symbols, pack, si, texts);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].symbol, "x");
  EXPECT_EQ(g[0].unit, "m");
  EXPECT_EQ(g[0].value, 2.0);
  EXPECT_EQ(g[0].text, "2 m");
  EXPECT_EQ(g[1].unit, "");  // a kind the pack lacks
  EXPECT_EQ(g[1].text, "");
  EXPECT_EQ(g[2].unit, "");  // not a relation symbol
  EXPECT_EQ(jx::kind_si_unit(pack, "length"), "m");
  EXPECT_EQ(jx::kind_si_unit(pack, "mass"), "");
}

}  // namespace
