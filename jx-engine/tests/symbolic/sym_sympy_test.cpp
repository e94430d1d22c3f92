// The differential table against python3-sympy (tools/gen/sym_sympy_table.py):
// every formula prints the text whose sympify equals sympy's own value; the
// rows marked "value" are deliberate differences of form, each with its note.
#include <fstream>
#include <sstream>

#include "sym_test_util.h"

namespace jx {
namespace {

TEST(sym_sympy_test, printed_texts_read_back_as_sympy_values) {
  std::ifstream in(JX_TEST_DATA_DIR "/sym_sympy.tsv");
  ASSERT_TRUE(in) << "missing sym_sympy.tsv";
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, '\t');) f.push_back(cell);
    if (line.back() == '\t') f.emplace_back();
    ASSERT_EQ(f.size(), 5u) << line;
    const std::string &input = f[0], &ours = f[1], &verdict = f[2], &note = f[4];
    SCOPED_TRACE(input);
    auto e = parse_math_text(input);
    ASSERT_TRUE(e) << e.error();
    EXPECT_EQ(sym_to_text(*e), ours);
    EXPECT_TRUE(verdict == "text" || verdict == "same" || verdict == "real" || verdict == "value") << verdict;
    if (verdict == "value") {
      EXPECT_FALSE(note.empty());
    }
    ++rows;
  }
  EXPECT_GE(rows, 200);
}

}  // namespace
}  // namespace jx
