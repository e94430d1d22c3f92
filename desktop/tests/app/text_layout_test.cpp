// Line breaking of long texts with a fixed-width made-up font that counts
// the characters it measures: the work stays linear in the text's length
// (a blank-free megabyte once took the window 30 s per frame), and the
// lines still cover the text, fit the width and break at blanks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text_layout.h"
#include "jx/utf8.h"

namespace zorvik {
namespace {

constexpr float kCharWidth = 7.0f;
constexpr float kWrap = 600.0f;  // 85 characters to a line

class CountingWidths final : public CharWidths {
 public:
  float advance(char32_t) const override {
    ++measured;
    return kCharWidth;
  }
  mutable size_t measured = 0;
};

std::string repeated(std::string_view piece, size_t bytes) {
  std::string s;
  s.reserve(bytes + piece.size());
  while (s.size() < bytes) s += piece;
  return s;
}

struct LongText {
  const char* name;
  std::string text;
  bool has_blanks;
};

std::vector<LongText> long_texts() {
  return {
      {"1 MB with blanks", repeated("lorem ipsum dolor sit amet 0.7529, ", 1'000'000), true},
      {"1 MB without blanks", std::string(1'000'000, '7'), false},
      {"200 kB without blanks", repeated("0123456789", 200'000), false},
      {"1 MB of a two-byte character", repeated("\u00e9", 1'000'000), false},
  };
}

bool is_blank(char c) { return c == ' '; }

TEST(text_layout_test, wrapping_is_linear_in_the_length) {
  for (const LongText& t : long_texts()) {
    SCOPED_TRACE(t.name);
    const size_t chars = jx::utf8_length(t.text);
    CountingWidths widths;
    std::vector<TextLine> lines;
    const float widest = wrap_text(widths, t.text, kWrap, lines);
    // Every character once, and the blank's width once.
    EXPECT_LE(widths.measured, chars + 1);
    EXPECT_LE(widest, kWrap);
    ASSERT_FALSE(lines.empty());
    // The lines cover the text in order; what lies between them is blanks.
    const char* at = t.text.data();
    for (const TextLine& l : lines) {
      ASSERT_LE(at, l.begin);
      for (const char* p = at; p < l.begin; ++p) ASSERT_TRUE(is_blank(*p));
      ASSERT_LE(l.begin, l.end);
      const float w = kCharWidth * static_cast<float>(jx::utf8_length({l.begin, l.end}));
      ASSERT_LE(w, kWrap);
      // A full line: nothing more would have fitted.
      if (&l != &lines.back()) {
        ASSERT_GT(w + (t.has_blanks ? 12 : 1) * kCharWidth, kWrap);
      }
      if (t.has_blanks) {
        // Words fit on a line, so none is cut.
        ASSERT_TRUE(l.end == t.text.data() + t.text.size() || is_blank(*l.end));
      }
      at = l.end;
    }
    for (const char* p = at; p < t.text.data() + t.text.size(); ++p) ASSERT_TRUE(is_blank(*p));
  }
}

TEST(text_layout_test, placing_runs_is_linear_in_the_length) {
  for (const LongText& t : long_texts()) {
    SCOPED_TRACE(t.name);
    const size_t chars = jx::utf8_length(t.text);
    CountingWidths widths;
    const std::string_view texts[] = {t.text};
    const CharWidths* measures[] = {&widths};
    std::vector<PlacedRun> runs;
    const float widest = place_runs(texts, measures, kWrap, runs);
    ASSERT_FALSE(runs.empty());
    const size_t lines = static_cast<size_t>(runs.back().line) + 1;
    // Every character once; the one that ends a cut line twice.
    EXPECT_LE(widths.measured, chars + lines);
    // A run's blanks may reach past the width (they are not seen); its
    // characters up to them never do.
    EXPECT_LE(widest, kWrap + kCharWidth);
    const char* at = t.text.data();
    float x = 0.0f;
    int line = 0;
    for (const PlacedRun& r : runs) {
      ASSERT_EQ(r.begin, at) << "runs follow each other without a gap";
      if (r.line != line) {
        ASSERT_EQ(r.line, line + 1);
        line = r.line;
        x = 0.0f;
      }
      ASSERT_EQ(r.x, x);
      ASSERT_EQ(r.width, kCharWidth * static_cast<float>(jx::utf8_length({r.begin, r.end})));
      x += r.width;
      at = r.end;
    }
    ASSERT_EQ(at, t.text.data() + t.text.size());
  }
}

// Short texts: where the lines break.
TEST(text_layout_test, where_lines_break) {
  struct Case {
    std::string_view text;
    float wrap;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 100.0f, {""}},
      {"one two", 100.0f, {"one two"}},
      {"one two", 7 * 6.0f, {"one", "two"}},
      {"one\ntwo", 100.0f, {"one", "two"}},
      {"one  \n\ntwo", 100.0f, {"one", "", "two"}},
      {"  indented", 100.0f, {"  indented"}},
      {"0.7529, t", 7 * 7.0f, {"0.7529,", "t"}},              // never after '.' or ','
      {"abcdefghij", 7 * 4.0f, {"abcd", "efgh", "ij"}},       // a word wider than a line
      {"ab abcdefghij", 7 * 4.0f, {"ab", "abcd", "efgh", "ij"}},
      {"\u00e9\u00e9\u00e9\u00e9\u00e9", 7 * 2.0f, {"\u00e9\u00e9", "\u00e9\u00e9", "\u00e9"}},
      {"abc", 1.0f, {"a", "b", "c"}},                          // one character at least
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.wrap));
    CountingWidths widths;
    std::vector<TextLine> lines;
    wrap_text(widths, c.text, c.wrap, lines);
    std::vector<std::string> got;
    for (const TextLine& l : lines) got.emplace_back(l.begin, l.end);
    EXPECT_EQ(got, c.lines);
  }
}

}  // namespace
}  // namespace zorvik
