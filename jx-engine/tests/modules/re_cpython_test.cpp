// Differential test against CPython's `re`: match/search/fullmatch with
// positions, successive matches, split and sub on fixed patterns and texts.
// The table (re_cpython.jsonl) was made by tools/gen/re_cpython_table.py with
// CPython 3.11 as the engine and our successive-match scan written out in
// Python; see the script for the row format.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "jx/json.h"
#include "re_test_util.h"
#include "test_support.h"

namespace jx {
namespace {

using re_test::outcome;
using re_test::pat;

ScriptValue span_tuple(std::pair<int64_t, int64_t> s) {
  return new_tuple({ScriptValue::from_int(s.first), ScriptValue::from_int(s.second)});
}

// What the table holds for a row: [spans of groups 0..n] and the groups.
std::string match_text(const ScriptResult& r) {
  if (!r.ok() || !r->is_match()) return outcome(r);
  const MatchData& m = match_of(r.value());
  ValueVec spans;
  for (uint32_t g = 0; g <= m.groups(); ++g) spans.push_back(span_tuple(match_span_chars(m, g)));
  return value_repr(
      new_tuple({new_list(std::move(spans)), match_method(r.value(), "groups", {}).value()}));
}

std::string captures_text(const CompiledPattern& p, const std::string& text) {
  auto r = re_captures_all(p, text);
  if (!r.ok()) return r.error().message;
  // Each record as a match over the same text, to count code points.
  const ScriptValue subject = new_str(text);
  ValueVec records;
  for (size_t i = 0; i < r->size(); ++i) {
    MatchData m;
    m.spans.assign((*r)[i].begin(), (*r)[i].end());
    m.text = subject;
    ValueVec spans;
    for (uint32_t g = 0; g <= m.groups(); ++g) spans.push_back(span_tuple(match_span_chars(m, g)));
    records.push_back(new_list(std::move(spans)));
  }
  return value_repr(new_list(std::move(records)));
}

TEST(re_cpython_test, table) {
  size_t differs = 0;
  const size_t rows = test::for_each_line("re_cpython.jsonl", [&](const std::string& line) {
    const json::Value row = test::parse_json_line(line);
    const auto& f = row.items();
    ASSERT_EQ(f.size(), 6u) << line;
    const std::string& op = f[0].text();
    const std::string& pattern = f[1].text();
    const std::string& text = f[2].text();
    const std::string& expected = f[4].text();
    SCOPED_TRACE(line);
    PatternRef p = pat(pattern);
    ASSERT_TRUE(p);
    std::string got;
    if (op == "search" || op == "match" || op == "fullmatch") {
      const int64_t pos = std::stoll(f[3].text());
      got = match_text(re_match(*p, std::string_view(op), new_str(text), pos));
    } else if (op == "captures") {
      got = captures_text(*p, text);
    } else if (op == "split") {
      got = outcome(re_split(*p, text, std::stoll(f[3].text())));
    } else if (op == "sub") {
      got = outcome(re_sub(*p, new_str(f[3].text()), new_str(text)));
    } else {
      FAIL() << "unknown op " << op;
    }
    EXPECT_EQ(got, expected);
    differs += f[5].text() == "cpython-differs";
  });
  EXPECT_GT(rows, 3000u);
  EXPECT_GT(differs, 0u);  // the empty-match rows are in the table
}

}  // namespace
}  // namespace jx
