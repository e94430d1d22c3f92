// Which texts the math-text tokenizer and grammar read, against CPython's
// parser: data/math_text_split.jsonl (tools/gen/math_text_split_table.py)
// holds CPython's verdict on each text; ours must agree, except on the rows
// whose note says how our grammar differs on purpose.
#include <fstream>

#include "jx/json.h"
#include "jx/utf8.h"
#include "sym_test_util.h"
#include "symbolic/math_text.h"

namespace jx {
namespace {

bool readable(std::string_view text) {
  auto tokens = mathtext::tokenize_math_text(str_to_chars(text));
  return tokens && mathtext::parse_math_tokens(*tokens).has_value();
}

TEST(math_text_split_test, agrees_with_cpython_except_where_noted) {
  std::ifstream in(JX_TEST_DATA_DIR "/math_text_split.jsonl");
  ASSERT_TRUE(in) << "missing math_text_split.jsonl";
  std::string line;
  size_t rows = 0, readable_rows = 0, noted = 0;
  while (std::getline(in, line)) {
    auto row = json::parse(line);
    ASSERT_TRUE(row.ok()) << line;
    const auto& f = row->items();
    ASSERT_EQ(f.size(), 3u) << line;
    const std::string& text = f[0].text();
    const bool cpython = f[1].text() == "readable";
    const bool differs = !f[2].text().empty();
    const bool ours = readable(text);
    EXPECT_EQ(ours, cpython != differs) << line << (ours ? "  (we read it)" : "  (we do not read it)");
    ++rows;
    readable_rows += ours;
    noted += differs;
  }
  EXPECT_GT(rows, 400u);
  EXPECT_GT(readable_rows, 150u);
  EXPECT_LT(noted * 6, rows);  // the grammars differ on a few corners only
}

}  // namespace
}  // namespace jx
