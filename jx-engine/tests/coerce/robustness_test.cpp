// Random texts that users could type, through every reader of this layer:
// each gives a value or one of its worded failures, never a crash. Fixed
// seed; a failing input is printed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "jx/coerce.h"
#include "jx/input_text.h"
#include "jx/units.h"

namespace {

// Pieces that matter to the readers: digits, signs, separators, brackets,
// unit symbols and prefixes, exponents, Unicode signs, spaces and dashes.
const std::vector<std::string> kPieces = {
    "0",
    "1",
    "2",
    "9",
    "5.",
    ".5",
    "e",
    "E",
    "+",
    "-",
    "\u2212",
    "_",
    ",",
    ";",
    ".",
    " ",
    "\t",
    "\u00A0",
    "[",
    "]",
    "(",
    ")",
    "*",
    "/",
    "^",
    "**",
    "%",
    "m",
    "k",
    "g",
    "kg",
    "s",
    "h",
    "\u00B0",
    "C",
    "deg",
    "\u00B5",
    "\u03BC",
    "\u03A9",
    "\u00B2",
    "\u00B7",
    "\u2013",
    "A",
    "B",
    "inf",
    "nan",
    "x",
    "\u00E9",
    "9223372036854775807",
    "18446744073709551616",
    "1e400",
    "\xff",
    "\u0661",
};

std::string random_text(std::mt19937& rng) {
  std::uniform_int_distribution<size_t> count(0, 12), pick(0, kPieces.size() - 1);
  std::string s;
  for (size_t n = count(rng); n > 0; --n) s += kPieces[pick(rng)];
  return s;
}

bool starts_with(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }

TEST(robustness_test, unit_texts) {
  std::mt19937 rng(20240607);
  for (int i = 0; i < 20000; ++i) {
    const std::string t = random_text(rng);
    auto u = jx::units::parse_unit_text(t);
    if (u) continue;
    const std::string& e = u.error();
    EXPECT_TRUE(starts_with(e, "not a unit: ") || starts_with(e, "unknown unit: ") ||
                e == "empty or oversized unit" || e == "unbalanced parenthesis" ||
                e == "an offset unit cannot be combined with another unit" ||
                e == "an offset unit cannot be raised to a power")
        << "input: " << t << " error: " << e;
  }
}

TEST(robustness_test, coercion) {
  std::mt19937 rng(7);
  const char* types[] = {"text", "choice", "boolean", "integer", "vector", "matrix", "edges"};
  jx::InputSpec spec;
  spec.symbol = "q";
  spec.choices = {"A", "b"};
  spec.min = jx::Bound{-5, "-5"};
  spec.max = jx::Bound{1e6, "1000000"};
  spec.max_length = 20;
  for (int i = 0; i < 20000; ++i) {
    const std::string t = random_text(rng);
    (void)jx::parse_float_text(t);
    (void)jx::looks_like_integer(t);
    for (const char* type : types) {
      spec.type = type;
      auto r = jx::coerce_input(spec, jx::InputValue::text(t));
      if (!r && !r.error().is_unreadable()) {
        EXPECT_TRUE(starts_with(r.error().message, "q: ")) << "input: " << t << " type " << type;
      }
    }
  }
}

}  // namespace
