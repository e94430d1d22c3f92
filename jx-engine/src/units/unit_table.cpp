// The unit table: 50 symbols with their exponents, factors to SI and whether
// a decimal prefix may stand before them; and the character normalisation of
// unit texts.
#include <string_view>

#include "jx/units.h"
#include "jx/utf8.h"

namespace jx::units {

namespace {

struct Row {
  std::string_view symbol;
  // ORDER Dim: mass, length, time, current, temperature, amount, luminous, angle.
  std::array<int8_t, kDimCount> exponents;
  double factor;
  bool prefixable;
};

constexpr bool yes = true;
constexpr bool no = false;

// Factors are the doubles written in their shortest round-trip form; never
// recompute them ("rpm" is 2 pi / 60, "yr" the Julian year).
constexpr Row kUnitTable[] = {
    {"%", {0, 0, 0, 0, 0, 0, 0, 0}, 0.01, no},
    {"A", {0, 0, 0, 1, 0, 0, 0, 0}, 1.0, yes},
    {"C", {0, 0, 1, 1, 0, 0, 0, 0}, 1.0, yes},  // the coulomb, never a temperature
    {"F", {-1, -2, 4, 2, 0, 0, 0, 0}, 1.0, yes},
    {"H", {1, 2, -2, -2, 0, 0, 0, 0}, 1.0, yes},
    {"J", {1, 2, -2, 0, 0, 0, 0, 0}, 1.0, yes},
    {"K", {0, 0, 0, 0, 1, 0, 0, 0}, 1.0, yes},
    {"L", {0, 3, 0, 0, 0, 0, 0, 0}, 0.001, yes},  // no lower-case litre
    {"N", {1, 1, -2, 0, 0, 0, 0, 0}, 1.0, yes},
    {"S", {-1, -2, 3, 2, 0, 0, 0, 0}, 1.0, yes},
    {"T", {1, 0, -2, -1, 0, 0, 0, 0}, 1.0, yes},
    {"V", {1, 2, -3, -1, 0, 0, 0, 0}, 1.0, yes},
    {"W", {1, 2, -3, 0, 0, 0, 0, 0}, 1.0, yes},
    {"g", {1, 0, 0, 0, 0, 0, 0, 0}, 0.001, yes},
    {"h", {0, 0, 1, 0, 0, 0, 0, 0}, 3600.0, no},
    {"m", {0, 1, 0, 0, 0, 0, 0, 0}, 1.0, yes},
    {"s", {0, 0, 1, 0, 0, 0, 0, 0}, 1.0, yes},
    {"t", {1, 0, 0, 0, 0, 0, 0, 0}, 1000.0, no},
    {"kg", {1, 0, 0, 0, 0, 0, 0, 0}, 1.0, no},  // its own row: not "k" + "g"
    {"cd", {0, 0, 0, 0, 0, 0, 1, 0}, 1.0, no},
    {"hr", {0, 0, 1, 0, 0, 0, 0, 0}, 3600.0, no},
    {"Pa", {1, -1, -2, 0, 0, 0, 0, 0}, 1.0, yes},
    {"Hz", {0, 0, -1, 0, 0, 0, 0, 0}, 1.0, yes},
    {"\u03A9", {1, 2, -3, -2, 0, 0, 0, 0}, 1.0, yes},  // Greek capital omega
    {"Wb", {1, 2, -2, -1, 0, 0, 0, 0}, 1.0, yes},
    {"eV", {1, 2, -2, 0, 0, 0, 0, 0}, 1.602176634e-19, yes},
    {"Wh", {1, 2, -2, 0, 0, 0, 0, 0}, 3600.0, yes},
    {"Nm", {1, 2, -2, 0, 0, 0, 0, 0}, 1.0, no},
    {"ft", {0, 1, 0, 0, 0, 0, 0, 0}, 0.3048, no},
    {"mi", {0, 1, 0, 0, 0, 0, 0, 0}, 1609.344, no},
    {"yd", {0, 1, 0, 0, 0, 0, 0, 0}, 0.9144, no},
    {"hp", {1, 2, -3, 0, 0, 0, 0, 0}, 745.6998715822702, no},
    {"yr", {0, 0, 1, 0, 0, 0, 0, 0}, 31557600.0, no},
    {"VA", {1, 2, -3, 0, 0, 0, 0, 0}, 1.0, yes},
    {"mol", {0, 0, 0, 0, 0, 1, 0, 0}, 1.0, yes},
    {"rad", {0, 0, 0, 0, 0, 0, 0, 1}, 1.0, yes},
    {"min", {0, 0, 1, 0, 0, 0, 0, 0}, 60.0, no},
    {"day", {0, 0, 1, 0, 0, 0, 0, 0}, 86400.0, no},
    {"atm", {1, -1, -2, 0, 0, 0, 0, 0}, 101325.0, no},
    {"bar", {1, -1, -2, 0, 0, 0, 0, 0}, 100000.0, yes},
    {"ohm", {1, 2, -3, -2, 0, 0, 0, 0}, 1.0, yes},
    {"mph", {0, 1, -1, 0, 0, 0, 0, 0}, 0.44704, no},
    {"cal", {1, 2, -2, 0, 0, 0, 0, 0}, 4.184, yes},
    {"Cal", {1, 2, -2, 0, 0, 0, 0, 0}, 4184.0, no},
    {"rpm", {0, 0, -1, 0, 0, 0, 0, 1}, 0.10471975511965977, no},
    {"var", {1, 2, -3, 0, 0, 0, 0, 0}, 1.0, yes},
    {"VAr", {1, 2, -3, 0, 0, 0, 0, 0}, 1.0, yes},
    {"mho", {-1, -2, 3, 2, 0, 0, 0, 0}, 1.0, no},
    {"mmHg", {1, -1, -2, 0, 0, 0, 0, 0}, 133.322387415, no},
    // The molar, mol/L, so that concentrations read as chemists write them
    // ("20 mM" is 20 mol/m^3). Before the prefix rule as every row is, so
    // "Mohm" stays the megaohm and "mM" is the millimolar.
    {"M", {0, -3, 0, 0, 0, 1, 0, 0}, 1000.0, yes},
};
static_assert(std::size(kUnitTable) == 50, "the unit table has 50 symbols");

}  // namespace

UnitEntry lookup_unit_symbol(std::string_view symbol) noexcept {
  for (const Row& r : kUnitTable) {
    if (r.symbol.size() == symbol.size() && r.symbol == symbol) {
      return {r.exponents, r.factor,
              r.prefixable ? UnitLookup::prefixable : UnitLookup::not_prefixable};
    }
  }
  return {};
}

void normalize_unit_char(char32_t c, std::string& out) {
  switch (c) {
    case U'\u00B2':
      out += "^2";
      return;
    case U'\u00B3':
      out += "^3";
      return;
    case U'\u00B7':
    case U'\u22C5':
      out += '*';
      return;
    case U'\u2212':
      out += '-';
      return;
    default:
      utf8_append(out, c);
      return;
  }
}

}  // namespace jx::units
