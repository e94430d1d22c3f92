// Relation failure texts: a RelationFailure in the words of its quantity,
// and the lists that name missing inputs and hint at a structured call.
#include <cmath>

#include <fmt/format.h>

#include "jx/number_display.h"
#include "jx/quantity.h"  // kind_si_unit
#include "jx/relation.h"

namespace jx {

namespace {

// Closing sentence for the failures where no single input is wrong but the inputs together cannot
// hold: ResultSign, NoRealValue and OutOfRangeSign.
constexpr std::string_view kCannotAllHold =
    "These inputs cannot all hold at once: check each value and its unit.";

// The texts a failure is worded with, for one symbol.
struct SymbolWords {
  std::string display;  // description, else the kind with spaces
  std::string unit;     // "" for an absent kind, an empty unit and "1"
  // Always points at one of the string literals chosen in words_of, so it stays valid as long as
  // the SymbolWords does.
  std::string_view requirement;

  std::string value_text(double v) const { return value_with_unit_text(v, unit); }
  // Puts a leading space before a non-empty unit so it can follow a number directly, for example
  // "1e310" then " m"; a dimensionless symbol gets nothing.
  std::string unit_suffix() const { return unit.empty() ? std::string() : " " + unit; }
};

// Prefers the symbol's description over its spaced kind name, and clears a unit of "1" so
// dimensionless values print bare; any sign other than "nonnegative" or "positive" is worded as
// "valid".
SymbolWords words_of(const RelationSymbol& s, const Pack& pack) {
  SymbolWords w;
  w.display = s.desc.empty() ? spaced_name(s.kind) : s.desc;
  w.unit = kind_si_unit(pack, s.kind);
  if (w.unit == "1") w.unit.clear();
  w.requirement = s.sign == "nonnegative" ? "zero or more"
                  : s.sign == "positive"  ? "greater than zero"
                                          : "valid";
  return w;
}

// An exponent already whole, written without decimals (310, -321).
std::string whole_text(double x) { return fmt::format("{:.0f}", std::floor(x)); }

}  // namespace

// Returns an empty string when the failure names a symbol not in `symbols`, and for the
// value-carrying kinds when they carry no values, so callers must treat empty as no explanation.
std::string explain_relation_failure(
    const std::vector<RelationSymbol>& symbols, const Pack& pack, const RelationFailure& failure,
    const std::unordered_map<std::string, std::string>& given_texts) {
  using Kind = RelationFailure::Kind;
  const RelationSymbol* s = find_relation_symbol(symbols, failure.symbol);
  if (!s) return {};
  const SymbolWords w = words_of(*s, pack);
  const std::string& sym = s->name;
  switch (failure.kind) {
    case Kind::InputSign: {
      // Echoes the input as the caller wrote it when that text is known; otherwise it falls back
      // to the converted SI value with the SI unit.
      const auto given = given_texts.find(sym);
      const std::string shown =
          given != given_texts.end() ? given->second : w.value_text(failure.value);
      return fmt::format("{} ({}) must be {}, but it was given as {}. Check this input.", w.display,
                         sym, w.requirement, shown);
    }
    case Kind::ResultSign:
      // Only the first computed value is reported, even if several were produced.
      if (failure.values.empty()) return {};
      return fmt::format(
          "with these inputs, {} ({}) would come out as {}, which is impossible: it must be {}. {}",
          w.display, sym, w.value_text(failure.values[0]), w.requirement, kCannotAllHold);
    case Kind::NoRealValue:
      return fmt::format(
          "with these inputs, no real value of {} ({}) satisfies the formula (it would need, for "
          "example, the "
          "square root or logarithm of a negative number, or a division by zero). {}",
          w.display, sym, kCannotAllHold);
    case Kind::SeveralValues: {
      if (failure.values.empty()) return {};
      std::string listed;
      // The values are joined with ", " in the order given, and the count printed is the vector's
      // size.
      for (size_t i = 0; i < failure.values.size(); ++i) {
        if (i) listed += ", ";
        listed += w.value_text(failure.values[i]);
      }
      return fmt::format(
          "these inputs allow {} values of {} ({}): {}. The formula alone cannot choose between "
          "them; use a "
          "capability or a condition that tells them apart.",
          failure.values.size(), w.display, sym, listed);
    }
    case Kind::OutOfRange:
      // A non-negative exponent means overflow, a negative one underflow; whole_text floors it, so
      // an exponent of 310.4 prints as "1e310" and -321.2 as "1e-322".
      if (failure.exponent >= 0.0) {
        return fmt::format(
            "with these inputs, {} ({}) comes out at about 1e{}{}, larger than the largest number "
            "this program "
            "can represent (about 1e308).",
            w.display, sym, whole_text(failure.exponent), w.unit_suffix());
      }
      return fmt::format(
          "with these inputs, {} ({}) comes out at about 1e{}{}, smaller than the smallest number "
          "this program "
          "can represent (about 1e-308): it is effectively zero.",
          w.display, sym, whole_text(failure.exponent), w.unit_suffix());
    case Kind::Unreliable:
      return fmt::format(
          "with these inputs {} ({}) cannot be computed reliably: nearly equal quantities cancel "
          "in the formula "
          "and no digit of the result survives in double precision. Check each value and its unit.",
          w.display, sym);
    // Only the sign of `failure.sign` is used, so -1 with exponent 400 and unit "m" reads "-1e400
    // m".
    case Kind::OutOfRangeSign:
      return fmt::format(
          "with these inputs, {} ({}) would come out at about {}1e{}{}, which is impossible: it "
          "must "
          "be {}. {}",
          w.display, sym, failure.sign < 0.0 ? "-" : "", whole_text(failure.exponent),
          w.unit_suffix(), w.requirement, kCannotAllHold);
  }
  // Reached only for a kind value outside the listed enumerators.
  return {};
}

// Each entry reads "name (meaning, unit)". The kind is shown raw, not spaced, and a unit of "1" is
// kept, unlike in words_of. A name with no matching symbol still gets an entry, with both fields
// empty, as in "x (, )".
std::vector<std::string> needed_input_list(const std::vector<std::string>& needed,
                                           const std::vector<RelationSymbol>& symbols,
                                           const Pack& pack) {
  std::vector<std::string> out;
  out.reserve(needed.size());
  for (const std::string& n : needed) {
    const RelationSymbol* s = find_relation_symbol(symbols, n);
    const std::string_view what = !s                ? std::string_view()
                                  : s->desc.empty() ? std::string_view(s->kind)
                                                    : s->desc;
    out.push_back(
        fmt::format("{} ({}, {})", n, what, s ? kind_si_unit(pack, s->kind) : std::string()));
  }
  return out;
}

// Gives one hint for every symbol except the target, each in the form name='... unit'. The result
// is empty when the target is the only symbol.
std::vector<std::string> input_hints(const std::vector<RelationSymbol>& symbols,
                                     std::string_view target, const Pack& pack) {
  std::vector<std::string> out;
  out.reserve(symbols.size());
  for (const RelationSymbol& s : symbols)
    if (s.name != target)
      out.push_back(fmt::format("{}='... {}'", s.name, kind_si_unit(pack, s.kind)));
  return out;
}

}  // namespace jx
