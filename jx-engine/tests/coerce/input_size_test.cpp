// The size of vector and matrix inputs measured without reading entries, and
// the coercion of lists whose size is known first.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "jx/coerce.h"
#include "jx/input_size.h"

namespace {

using jx::InputValue;

InputValue text(std::string_view s) { return InputValue::text(std::string(s)); }
InputValue json(std::string_view s) { return InputValue::json(*jx::json::parse(s)); }

jx::InputSpec spec(std::string type) {
  jx::InputSpec s;
  s.symbol = "x";
  s.type = std::move(type);
  return s;
}

// "none", or "{length}" for a vector, "{rows}x{columns}" (and " ragged") for a
// matrix.
std::string size_text(const jx::InputSpec& s, const InputValue& raw) {
  const auto size = jx::list_input_size(s, raw);
  if (!size) return "none";
  if (s.type == "vector") return std::to_string(size->length);
  return std::to_string(size->length) + "x" + std::to_string(size->columns) +
         (size->rectangular ? "" : " ragged");
}

struct SizeCase {
  InputValue raw;
  const char* want;
};

// The sizes are those of the coerced values (or of the lists coercion reads)
// and nothing is read as a number: 'abc' counts as an entry.
TEST(input_size_test, vectors) {
  const SizeCase cases[] = {
      {text("[6, 6, 7]"), "3"},
      {text(" 6;6 ,, 7 abc "), "4"},
      {text("1\u00A02\u30003"), "3"},  // white space of other scripts separates
      {text("[]"), "0"},
      {text(""), "0"},
      {text("[[1, 2]]"), "2"},
      {json("[1, \"x\", [2, 3], null]"), "4"},
      {json("{\"1\": 0, \"2\": 0}"), "2"},
      {json("\"1 2 3\""), "3"},  // a JSON string reads as a text
      {json("[]"), "0"},
      {InputValue::integer(5), "none"},
      {InputValue::real(5), "none"},
      {json("5"), "none"},
      {json("null"), "none"},
      {json("true"), "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(jx::input_value_repr(c.raw));
    EXPECT_EQ(size_text(spec("vector"), c.raw), c.want);
  }
}

TEST(input_size_test, matrices) {
  const SizeCase cases[] = {
      {text("40, 10; 5, 45"), "2x2"},
      {text("[[40, 10], [5, 45], [1, x]]"), "3x2"},
      {text("[40 10]; [5 45]"), "2x2"},
      {text("1 2 3; 4 5"), "2x3 ragged"},
      {text("; 1 2 ;"), "1x2"},
      {text("[[1, 2], ]"), "1x2"},  // the row '1, 2], ' has the entries '1' and '2]'
      {text(""), "0x0 ragged"},
      {text("[]"), "1x0 ragged"},  // one row without entries
      {json("[[1, 2], [3, 4]]"), "2x2"},
      {json("[\"12\", [3, 4], {\"5\": 0, \"6\": 0}]"), "3x2"},  // characters, elements, keys
      {json("[\"\u00E9\u00E8\", \"ab\"]"), "2x2"},             // characters, not bytes
      {json("{\"12\": 0, \"345\": 0}"), "2x2 ragged"},
      {json("[[1, 2], [3]]"), "2x2 ragged"},
      {json("[[], []]"), "2x0 ragged"},
      {json("[]"), "0x0 ragged"},
      {json("[[1, 2], 3]"), "none"},
      {json("[[1, 2], null]"), "none"},
      {json("[[1, 2], true]"), "none"},
      {InputValue::integer(1), "none"},
      {json("null"), "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(jx::input_value_repr(c.raw));
    EXPECT_EQ(size_text(spec("matrix"), c.raw), c.want);
  }
  EXPECT_EQ(size_text(spec("edges"), text("A-B")), "none");
}

// The size checks coercion makes on a size alone, with its words; a size
// that passes gives nothing.
TEST(input_size_test, size_failures) {
  jx::InputSpec v = spec("vector");
  v.min_length = 2;
  v.max_length = 200;
  struct Case {
    const jx::InputSpec& s;
    jx::ListSize size;
    const char* want;
  };
  const jx::InputSpec m = spec("matrix");
  const Case cases[] = {
      {v, {1, 0, true}, "x: needs at least 2 entries, got 1"},
      {v, {2, 0, true}, ""},
      {v, {200, 0, true}, ""},
      {v, {201, 0, true}, "x: allows at most 200 entries, got 201"},
      {v, {4000000, 0, true}, "x: allows at most 200 entries, got 4000000"},
      {m, {2000, 2000, true}, ""},  // a matrix has no count check
      {m, {2, 3, false}, "x: expected a rectangular matrix (rows of equal length)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    const auto f = jx::list_size_failure(c.s, c.size);
    EXPECT_EQ(f ? f->message : "", c.want);
  }
}

std::string coerced(const jx::Result<jx::CoercedValue, jx::CoercionFailure>& r) {
  if (r) return jx::coerced_value_text(*r);
  return r.error().is_unreadable() ? "Unreadable" : r.error().message;
}

// A list far over its limit is refused in the words of a short one, written
// as a text or as a JSON array, before any entry is read: whatever its
// entries hold. Within its limit, an entry that does not read is reported.
TEST(input_size_test, oversized_lists) {
  jx::InputSpec v = spec("vector");
  v.max_length = 200;
  std::string numbers, array = "[";
  for (int i = 0; i < 20000; ++i) {
    numbers += std::to_string(i % 97) + (i % 2 ? ", " : " ");
    array += std::to_string(i % 97) + ",";
  }
  const std::string last_bad = numbers + " q", first_bad = "q " + numbers;
  const struct {
    InputValue raw;
    std::string want;
  } cases[] = {
      {text(numbers), "x: allows at most 200 entries, got 20000"},
      {json(array + "1]"), "x: allows at most 200 entries, got 20001"},
      {json("{\"1\": 0, \"2\": 0, \"3\": 0}"), "Vector [1.0, 2.0, 3.0]"},
      {text(last_bad), "x: allows at most 200 entries, got 20001"},
      {text(first_bad), "x: allows at most 200 entries, got 20001"},
      {text(numbers + " inf"), "x: allows at most 200 entries, got 20001"},
      {json(array + "\"abc\"]"), "x: allows at most 200 entries, got 20001"},
      {json(array + "true]"), "x: allows at most 200 entries, got 20001"},
      {json(array + "[1]]"), "x: allows at most 200 entries, got 20001"},
      {text("1 2 q"), "x: 'q' is not a number"},
      {json("[1, true]"), "x: expected a number, got True"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(coerced(jx::coerce_input(v, c.raw)), c.want);
    // With the size measured first, the same answer.
    const auto size = jx::list_input_size(v, c.raw);
    ASSERT_TRUE(size);
    EXPECT_EQ(coerced(jx::coerce_list_input(v, c.raw, *size)), c.want);
  }
}

// Matrices: a ragged table is refused for its shape before any entry is
// read, however large; a rectangular one coerces row by row as before and
// reports its first unreadable entry.
TEST(input_size_test, large_matrices) {
  const jx::InputSpec m = spec("matrix");
  std::string rows, arrays = "[";
  for (int i = 0; i < 300; ++i) {
    std::string row;
    for (int j = 0; j < 300; ++j) row += std::to_string((i + j) % 10) + (j + 1 < 300 ? ", " : "");
    rows += row + "; ";
    arrays += "[" + row + "],";
  }
  const std::string ragged = rows + "1 2", ragged_bad = rows + "1 y";
  auto c = jx::coerce_input(m, text(rows));
  ASSERT_TRUE(c);
  const jx::Matrix& table = jx::coerced_as<jx::CoercedKind::Matrix>(*c);
  ASSERT_EQ(table.size(), 300u);
  EXPECT_EQ(table[299].size(), 300u);
  EXPECT_EQ(table[299][299], 8.0);
  EXPECT_EQ(coerced(jx::coerce_input(m, json(arrays + "[1, 2]]"))),
            "x: expected a rectangular matrix (rows of equal length)");
  EXPECT_EQ(coerced(jx::coerce_input(m, text(ragged))),
            "x: expected a rectangular matrix (rows of equal length)");
  EXPECT_EQ(coerced(jx::coerce_input(m, text(ragged_bad))),
            "x: expected a rectangular matrix (rows of equal length)");
  EXPECT_EQ(coerced(jx::coerce_input(m, json(arrays + "[1, null]]"))),
            "x: expected a rectangular matrix (rows of equal length)");
  EXPECT_EQ(coerced(jx::coerce_input(m, text("1 2; 3 y"))), "x: 'y' is not a number");
  EXPECT_EQ(coerced(jx::coerce_input(m, json(arrays + "[1, 2], 3]"))), "Unreadable");
}

}  // namespace
