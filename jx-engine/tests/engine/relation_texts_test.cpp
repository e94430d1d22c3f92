// Relation failure texts and the lists of needed inputs and input hints.
#include <gtest/gtest.h>

#include "jx/relation.h"

namespace {

using Kind = jx::RelationFailure::Kind;

// Fills every field of a symbol row; the texts below show desc, when non-empty, used as the
// symbol's phrase in place of its kind name, and the sign words "nonnegative", "positive" and
// "any" becoming "zero or more", "greater than zero" and "valid".
jx::RelationSymbol symbol(const char* name, const char* kind, const char* sign, const char* desc) {
  jx::RelationSymbol s;
  s.name = name;
  s.kind = kind;
  s.sign = sign;
  s.desc = desc;
  return s;
}

// Each row exercises one naming or unit path: E has its own desc, W falls back to its kind name,
// K's kind "kinetic_energy" is shown with a space in failure texts, f's kind has unit "1", and q
// names a kind that test_pack never defines.
const std::vector<jx::RelationSymbol> kSymbols = {
    symbol("E", "energy", "nonnegative", "kinetic energy"),
    symbol("W", "energy", "positive", ""),
    symbol("K", "kinetic_energy", "any", ""),
    symbol("f", "efficiency", "positive", "fraction"),
    symbol("x", "length", "any", ""),
    symbol("q", "no_such_kind", "any", "charge"),
};

// Defines kinds only, with their SI units; "no_such_kind" is left out on purpose so that q has no
// unit anywhere.
jx::Pack test_pack() {
  jx::Pack p;
  for (const auto& [name, unit] : std::initializer_list<std::pair<const char*, const char*>>{
           {"energy", "J"}, {"kinetic_energy", "J"}, {"efficiency", "1"}, {"length", "m"}}) {
    jx::Kind k;
    k.name = name;
    k.unit = unit;
    p.kinds[name] = k;
  }
  return p;
}

// Builds a failure with only what its kind uses: values holds computed results (ResultSign,
// SeveralValues), value the rejected input (InputSign), exponent the base-10 magnitude
// (OutOfRange, OutOfRangeSign) and sign the direction of that magnitude (OutOfRangeSign).
jx::RelationFailure failure(Kind kind, const char* symbol, std::vector<double> values = {},
                            double value = 0, double exponent = 0, double sign = 0) {
  jx::RelationFailure f;
  f.kind = kind;
  f.symbol = symbol;
  f.values = std::move(values);
  f.value = value;
  f.exponent = exponent;
  f.sign = sign;
  return f;
}

// Closing sentence appended to the ResultSign, NoRealValue and OutOfRangeSign texts below, but not
// to the others.
constexpr const char* kC = "These inputs cannot all hold at once: check each value and its unit.";

struct TextCase {
  jx::RelationFailure failure;
  std::string text;
};

TEST(relation_texts_test, explain_relation_failure) {
  const jx::Pack pack = test_pack();
  // Only E has given text, so E's row quotes "-3 J" from it, while W's row builds the same "-3 J"
  // from the value -3 and its kind's unit J.
  const std::unordered_map<std::string, std::string> given = {{"E", "-3 J"}};
  // Worked numbers: ResultSign shows values[0] -0.123456 as -0.1235 with four significant digits;
  // OutOfRange floors exponent 309.7 to 1e309 (above about 1e308: too large) and -320.2 to 1e-321
  // (below about 1e-308: effectively zero); OutOfRangeSign with sign -1 and exponent 400 gives
  // -1e400, and with sign 1 and 310.5 gives 1e310. The last three rows expect an empty text: an
  // unknown symbol, or a kind that needs values given none.
  const TextCase cases[] = {
      {failure(Kind::InputSign, "E", {}, -3),
       "kinetic energy (E) must be zero or more, but it was given as -3 J. Check this input."},
      {failure(Kind::InputSign, "W", {}, -3),  // no given text: the value with its unit
       "energy (W) must be greater than zero, but it was given as -3 J. Check this input."},
      {failure(Kind::InputSign, "K", {}, -3),
       "kinetic energy (K) must be valid, but it was given as -3 J. Check this input."},
      {failure(Kind::InputSign, "f", {}, 0.5),  // unit "1": no unit
       "fraction (f) must be greater than zero, but it was given as 0.5. Check this input."},
      {failure(Kind::InputSign, "q", {}, 2.5),  // a kind the pack lacks: no unit
       "charge (q) must be valid, but it was given as 2.5. Check this input."},
      {failure(Kind::ResultSign, "W", {-0.123456, 7}),
       std::string("with these inputs, energy (W) would come out as -0.1235 J, which is "
                   "impossible: it must be "
                   "greater than zero. ") +
           kC},
      {failure(Kind::NoRealValue, "x"),
       std::string(
           "with these inputs, no real value of length (x) satisfies the formula (it would need, "
           "for "
           "example, the square root or logarithm of a negative number, or a division by zero). ") +
           kC},
      {failure(Kind::SeveralValues, "x", {2, -2}),
       "these inputs allow 2 values of length (x): 2 m, -2 m. The formula alone cannot choose "
       "between them; use a "
       "capability or a condition that tells them apart."},
      {failure(Kind::OutOfRange, "x", {}, 0, 309.7),
       "with these inputs, length (x) comes out at about 1e309 m, larger than the largest number "
       "this program can "
       "represent (about 1e308)."},
      {failure(Kind::OutOfRange, "f", {}, 0, -320.2),
       "with these inputs, fraction (f) comes out at about 1e-321, smaller than the smallest "
       "number this program "
       "can represent (about 1e-308): it is effectively zero."},
      {failure(Kind::Unreliable, "K"),
       "with these inputs kinetic energy (K) cannot be computed reliably: nearly equal quantities "
       "cancel in the "
       "formula and no digit of the result survives in double precision. Check each value and its "
       "unit."},
      {failure(Kind::OutOfRangeSign, "W", {}, 0, 400, -1),
       std::string("with these inputs, energy (W) would come out at about -1e400 J, which is "
                   "impossible: it must be "
                   "greater than zero. ") +
           kC},
      {failure(Kind::OutOfRangeSign, "x", {}, 0, 310.5, 1),
       std::string("with these inputs, length (x) would come out at about 1e310 m, which is "
                   "impossible: it must be "
                   "valid. ") +
           kC},
      // Nothing to say: an unknown symbol, or no values.
      {failure(Kind::NoRealValue, "nope"), ""},
      {failure(Kind::SeveralValues, "x"), ""},
      {failure(Kind::ResultSign, "x"), ""},
  };
  for (const auto& c : cases) {
    // Labels any failing comparison with the expected text, so the broken row is identifiable
    // inside the loop.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(jx::explain_relation_failure(kSymbols, pack, c.failure, given), c.text);
  }
}

TEST(relation_texts_test, needed_inputs_and_hints) {
  const jx::Pack pack = test_pack();
  // Each entry is "symbol (phrase, unit)": unlike the failure texts, K keeps its raw kind name
  // with the underscore, f keeps the unit "1", and q's missing kind leaves the unit empty after
  // the comma.
  EXPECT_EQ(jx::needed_input_list({"E", "K", "f", "q"}, kSymbols, pack),
            (std::vector<std::string>{"E (kinetic energy, J)", "K (kinetic_energy, J)",
                                      "f (fraction, 1)", "q (charge, )"}));
  // Hints follow table order and leave out the target x; each is symbol='... unit', with nothing
  // after the space for q's unknown kind.
  EXPECT_EQ(
      jx::input_hints(kSymbols, "x", pack),
      (std::vector<std::string>{"E='... J'", "W='... J'", "K='... J'", "f='... 1'", "q='... '"}));
  // An empty target matches no symbol, so one hint is produced per symbol.
  EXPECT_EQ(jx::input_hints(kSymbols, "", pack).size(), kSymbols.size());
}

}  // namespace
