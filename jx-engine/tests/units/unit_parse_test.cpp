// Unit texts: the table, prefixes, special symbols, expressions, exponents
// and every failure text.
#include <gtest/gtest.h>

#include <string>

#include "jx/units.h"

namespace {

using jx::units::dim_text;
using jx::units::lookup_unit_symbol;
using jx::units::parse_unit_text;
using jx::units::UnitLookup;

// Whole, case-sensitive lookups in the table.
struct SymbolCase {
  std::string_view text;
  double factor;
  UnitLookup state;
};
constexpr SymbolCase kSymbolCases[] = {
    {"hp", 745.6998715822702, UnitLookup::not_prefixable},
    {"kg", 1.0, UnitLookup::not_prefixable},
    {"g", 0.001, UnitLookup::prefixable},
    {"\u03A9", 1.0, UnitLookup::prefixable},
    {"mmHg", 133.322387415, UnitLookup::not_prefixable},
    {"rpm", 0.10471975511965977, UnitLookup::not_prefixable},
    {"Kg", 0.0, UnitLookup::not_found},  // case matters
    {"km", 0.0, UnitLookup::not_found},  // prefixes are not the table's business
    {"degC", 0.0, UnitLookup::not_found},
    {"", 0.0, UnitLookup::not_found},
};

TEST(unit_table_test, lookup) {
  for (const auto& c : kSymbolCases) {
    SCOPED_TRACE(std::string(c.text));
    auto e = lookup_unit_symbol(c.text);
    EXPECT_EQ(e.state, c.state);
    if (c.state != UnitLookup::not_found) {
      EXPECT_EQ(e.factor, c.factor);
    }
  }
}

// Texts that read: dimension, factor (compared exactly) and offset.
struct UnitCase {
  std::string_view text;
  std::string_view dim;
  double factor;
  double offset;
};
const UnitCase kUnitCases[] = {
    {"kg/(m^2*s)", "(1, -2, -1, 0, 0, 0, 0, 0)", 1.0, 0},
    {"J/(mol*K)", "(1, 2, -2, 0, -1, -1, 0, 0)", 1.0, 0},
    {"C^2/(N*m^2)", "(-1, -3, 4, 2, 0, 0, 0, 0)", 1.0, 0},
    {"km/h", "(0, 1, -1, 0, 0, 0, 0, 0)", 1000.0 / 3600.0, 0},
    {"ft^2", "(0, 2, 0, 0, 0, 0, 0, 0)", 0.09290304, 0},
    {"km", "(0, 1, 0, 0, 0, 0, 0, 0)", 1000, 0},
    {"cm", "(0, 1, 0, 0, 0, 0, 0, 0)", 0.01, 0},
    {"mm", "(0, 1, 0, 0, 0, 0, 0, 0)", 0.001, 0},
    {"um", "(0, 1, 0, 0, 0, 0, 0, 0)", 1e-6, 0},
    {"\u00B5m", "(0, 1, 0, 0, 0, 0, 0, 0)", 1e-6, 0},  // micro sign
    {"\u03BCm", "(0, 1, 0, 0, 0, 0, 0, 0)", 1e-6, 0},  // Greek mu
    {"mL", "(0, 3, 0, 0, 0, 0, 0, 0)", 1e-6, 0},
    {"kWh", "(1, 2, -2, 0, 0, 0, 0, 0)", 3.6e6, 0},
    {"kcal", "(1, 2, -2, 0, 0, 0, 0, 0)", 4184, 0},
    {"Cal", "(1, 2, -2, 0, 0, 0, 0, 0)", 4184, 0},
    {"meV", "(1, 2, -2, 0, 0, 0, 0, 0)", 1.6021766339999998e-22, 0},
    {"k\u03A9", "(1, 2, -3, -2, 0, 0, 0, 0)", 1000, 0},
    {"kohm", "(1, 2, -3, -2, 0, 0, 0, 0)", 1000, 0},
    {"mS", "(-1, -2, 3, 2, 0, 0, 0, 0)", 0.001, 0},
    {"kVA", "(1, 2, -3, 0, 0, 0, 0, 0)", 1000, 0},
    {"kg", "(1, 0, 0, 0, 0, 0, 0, 0)", 1.0, 0},
    {"Mg", "(1, 0, 0, 0, 0, 0, 0, 0)", 1000, 0},
    {"mg", "(1, 0, 0, 0, 0, 0, 0, 0)", 1e-6, 0},
    {"ms", "(0, 0, 1, 0, 0, 0, 0, 0)", 0.001, 0},
    {"mrad", "(0, 0, 0, 0, 0, 0, 0, 1)", 0.001, 0},
    {"mbar", "(1, -1, -2, 0, 0, 0, 0, 0)", 100, 0},
    {"kmol", "(0, 0, 0, 0, 0, 1, 0, 0)", 1000, 0},
    // The molar and its prefixes; "M" before another symbol is still mega.
    {"M", "(0, -3, 0, 0, 0, 1, 0, 0)", 1000, 0},
    {"mM", "(0, -3, 0, 0, 0, 1, 0, 0)", 1, 0},
    {"mmol/L", "(0, -3, 0, 0, 0, 1, 0, 0)", 1, 0},
    {"Mohm", "(1, 2, -3, -2, 0, 0, 0, 0)", 1e6, 0},
    {"min", "(0, 0, 1, 0, 0, 0, 0, 0)", 60, 0},  // the table wins over "m" + "in"
    {"mi", "(0, 1, 0, 0, 0, 0, 0, 0)", 1609.344, 0},
    {"cd", "(0, 0, 0, 0, 0, 0, 1, 0)", 1, 0},
    {"\u00B0", "(0, 0, 0, 0, 0, 0, 0, 1)", 0.017453292519943295, 0},
    {"deg", "(0, 0, 0, 0, 0, 0, 0, 1)", 0.017453292519943295, 0},
    {"rev", "(0, 0, 0, 0, 0, 0, 0, 1)", 6.283185307179586, 0},
    {"\u00B0C", "(0, 0, 0, 0, 1, 0, 0, 0)", 1, 273.15},
    {"degC", "(0, 0, 0, 0, 1, 0, 0, 0)", 1, 273.15},
    {"(\u00B0C)", "(0, 0, 0, 0, 1, 0, 0, 0)", 1, 273.15},  // a group keeps its offset
    {"K", "(0, 0, 0, 0, 1, 0, 0, 0)", 1, 0},
    {"%", "(0, 0, 0, 0, 0, 0, 0, 0)", 0.01, 0},
    {"rad", "(0, 0, 0, 0, 0, 0, 0, 1)", 1, 0},
    {"rpm", "(0, 0, -1, 0, 0, 0, 0, 1)", 0.10471975511965977, 0},
    {"m^-1", "(0, -1, 0, 0, 0, 0, 0, 0)", 1, 0},
    {"s^(-1/2)", "(0, 0, -1/2, 0, 0, 0, 0, 0)", 1, 0},
    {"m^1.5", "(0, 3/2, 0, 0, 0, 0, 0, 0)", 1, 0},
    {"m^(3 / 2)", "(0, 3/2, 0, 0, 0, 0, 0, 0)", 1, 0},
    {"m^( 3\t/ 2 )", "(0, 3/2, 0, 0, 0, 0, 0, 0)", 1, 0},
    {"1/K", "(0, 0, 0, 0, -1, 0, 0, 0)", 1, 0},
    {"1^2", "(0, 0, 0, 0, 0, 0, 0, 0)", 1, 0},
    {"1\u00B2", "(0, 0, 0, 0, 0, 0, 0, 0)", 1, 0},
    {"1", "(0, 0, 0, 0, 0, 0, 0, 0)", 1, 0},
    {"m\u00B2", "(0, 2, 0, 0, 0, 0, 0, 0)", 1, 0},
    {"m\u00B3", "(0, 3, 0, 0, 0, 0, 0, 0)", 1, 0},
    {"m**2", "(0, 2, 0, 0, 0, 0, 0, 0)", 1, 0},
    {"kg\u00B7m", "(1, 1, 0, 0, 0, 0, 0, 0)", 1, 0},
    {"kg\u22C5m", "(1, 1, 0, 0, 0, 0, 0, 0)", 1, 0},
    {"s^\u22121", "(0, 0, -1, 0, 0, 0, 0, 0)", 1, 0},
    {"J/mol/K", "(1, 2, -2, 0, -1, -1, 0, 0)", 1, 0},  // left to right
    {"m/s*kg", "(1, 1, -1, 0, 0, 0, 0, 0)", 1, 0},
    {"  m / s  ", "(0, 1, -1, 0, 0, 0, 0, 0)", 1, 0},
    {"\u3000m\u00A0", "(0, 1, 0, 0, 0, 0, 0, 0)", 1, 0},  // Unicode white space trims
    {"m^0", "(0, 0, 0, 0, 0, 0, 0, 0)", 1, 0},
    {"T*m/A", "(1, 1, -2, -2, 0, 0, 0, 0)", 1, 0},
};

TEST(unit_parse_test, reads) {
  for (const auto& c : kUnitCases) {
    SCOPED_TRACE(std::string(c.text));
    auto u = parse_unit_text(c.text);
    ASSERT_TRUE(u.ok()) << u.error();
    EXPECT_EQ(dim_text(u->dim), c.dim);
    EXPECT_EQ(u->factor, c.factor);
    EXPECT_EQ(u->offset, c.offset);
  }
}

// Every failure text, the placeholder as the caller gave the text.
struct FailCase {
  std::string_view text;
  std::string_view error;
};
const FailCase kFailCases[] = {
    {"kt", "unknown unit: kt"},  // "t" takes no prefix
    {"kmin", "unknown unit: kmin"},
    {"mhr", "unknown unit: mhr"},
    {"mdeg", "unknown unit: mdeg"},  // specials take no prefix
    {"k\u00B0C", "unknown unit: k\u00B0C"},
    {"kkm", "unknown unit: kkm"},  // one prefix only
    {"kNm", "unknown unit: kNm"},
    {"khp", "unknown unit: khp"},
    {"cmin", "unknown unit: cmin"},
    {"KG", "unknown unit: KG"},
    {"Kg", "unknown unit: Kg"},
    {"degF", "unknown unit: degF"},
    {"l", "unknown unit: l"},
    {"Tm", "unknown unit: Tm"},          // "T" is no prefix
    {"\u00B5", "unknown unit: \u00B5"},  // a prefix alone
    {"kg m", "not a unit: kg m"},
    {"10", "not a unit: 10"},
    {"1.5", "not a unit: 1.5"},
    {"1m", "not a unit: 1m"},
    {"1_m", "not a unit: 1_m"},
    {"m^(1/0)", "not a unit: m^(1/0)"},
    {"m^ 2", "not a unit: m^ 2"},
    {"m^2^3", "not a unit: m^2^3"},
    {"m^+2", "not a unit: m^+2"},
    {"m^x", "not a unit: m^x"},
    {"m^(1/-2)", "not a unit: m^(1/-2)"},
    {"m^2.", "not a unit: m^2."},
    {"m)", "not a unit: m)"},
    {"()", "not a unit: ()"},
    {"m/", "not a unit: m/"},
    {"*m", "not a unit: *m"},
    {"m-s", "not a unit: m-s"},
    {"m\u00B9", "not a unit: m\u00B9"},  // no other superscript is mapped
    {"\u00E9", "not a unit: \u00E9"},
    {" kg\u22C5m x", "not a unit:  kg\u22C5m x"},  // the text before normalising and trimming
    {"m***2", "not a unit: m***2"},
    {"(m", "unbalanced parenthesis"},
    {"((m)", "unbalanced parenthesis"},
    {"\u00B0C/s", "an offset unit cannot be combined with another unit"},
    {"s*\u00B0C", "an offset unit cannot be combined with another unit"},
    {"K*\u00B0C", "an offset unit cannot be combined with another unit"},
    {"degC*degC", "an offset unit cannot be combined with another unit"},
    {"\u00B0C^2", "an offset unit cannot be raised to a power"},
    {"(\u00B0C)^1", "an offset unit cannot be raised to a power"},
    {"\u00B0C^x", "not a unit: \u00B0C^x"},  // the exponent is read before the offset is judged
    {"", "empty or oversized unit"},
    {"   ", "empty or oversized unit"},
    {"\u2003\t", "empty or oversized unit"},
};

TEST(unit_parse_test, failures) {
  for (const auto& c : kFailCases) {
    SCOPED_TRACE(std::string(c.text));
    auto u = parse_unit_text(c.text);
    ASSERT_FALSE(u.ok());
    EXPECT_EQ(u.error(), c.error);
  }
}

// The limit counts characters after normalising and trimming: 60 pass, 61 do
// not, even when the text would read; multi-byte characters count once.
TEST(unit_parse_test, length_limit) {
  std::string sixty = "m";
  for (int i = 0; i < 28; ++i) sixty += "*m";
  sixty += "*kg";  // 60 characters
  ASSERT_EQ(sixty.size(), 60u);
  EXPECT_TRUE(parse_unit_text(sixty).ok());
  EXPECT_TRUE(parse_unit_text("  " + sixty + "  ").ok());
  EXPECT_EQ(parse_unit_text(sixty + "s").error(), "empty or oversized unit");

  std::string omegas;
  for (int i = 0; i < 30; ++i) omegas += i ? "*\u03A9" : "\u03A9";  // 59 characters, 89 bytes
  EXPECT_EQ(parse_unit_text(omegas + "*").error(), "not a unit: " + omegas + "*");
  EXPECT_TRUE(parse_unit_text(omegas + " ").ok());
  // "m²" grows by normalising: 30 of them are 90 characters.
  std::string squares;
  for (int i = 0; i < 20; ++i) squares += i ? "*m\u00B2" : "m\u00B2";
  EXPECT_EQ(parse_unit_text(squares).error(), "empty or oversized unit");
}

// Exponents a user types must not overflow the exact arithmetic: the text is
// refused as not a unit instead.
TEST(unit_parse_test, exponent_overflow) {
  const std::string_view cases[] = {
      "m^9223372036854775807*m",
      "m^-9223372036854775807/m^2",
      "m^9223372036854775808",  // beyond 64 bits
      "(m^3)^3074457345618258603",
      "(m^(1/9223372036854775807))^(1/2)",
      "m^(1/9223372036854775807)*m^(1/9223372036854775806)",
  };
  for (auto t : cases) {
    SCOPED_TRACE(std::string(t));
    auto u = parse_unit_text(t);
    ASSERT_FALSE(u.ok());
    EXPECT_EQ(u.error(), "not a unit: " + std::string(t));
  }
  // The last value that fits still reads.
  auto u = parse_unit_text("m^9223372036854775806*m");
  ASSERT_TRUE(u.ok()) << u.error();
  EXPECT_EQ(u->dim[1].num, INT64_MAX);
  auto v = parse_unit_text("(m^(1/4611686018427387904))^2");
  ASSERT_TRUE(v.ok()) << v.error();
  EXPECT_EQ(v->dim[1].den, 2305843009213693952);
}

}  // namespace

// A ratio of units whose factor is exactly 1 is told from one whose double
// quotient only comes near it: each table factor and prefix is the decimal
// it is written in, multiplied exactly.
TEST(unit_parse_test, factor_is_one_exactly) {
  struct Case {
    std::string_view text;
    bool one;
  };
  constexpr Case kCases[] = {
      {"mL/cm^3", true},    // 1e-6 / (0.01)^3: 1.0000000000000002 in doubles
      {"cm^3/mL", true},    //
      {"uL/mm^3", true},    //
      {"kg/(1000*g)", false},  // "1000" is no unit factor: not a unit at all
      {"g/g", true},        //
      {"mg/kg", false},     // 1e-6
      {"h/day", false},     // 1/24
      {"min/s", false},     //
      {"deg/deg", false},   // an angle's degree has no exact value
      {"m^(1/2)/m^(1/2)", false},  // nor has a fractional power
      {"%", false},         //
      {"", false},          // refused texts are never 1
      {"xyz", false},       //
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(jx::units::unit_factor_is_one(c.text), c.one);
  }
  // The doubles' own quotient is not 1, which is why the exact test exists.
  ASSERT_TRUE(parse_unit_text("mL/cm^3").ok());
  EXPECT_NE(parse_unit_text("mL/cm^3")->factor, 1.0);
}
