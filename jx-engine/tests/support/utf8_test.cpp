// UTF-8 validation: where the first ill-formed byte is.
#include <gtest/gtest.h>

#include <string>

#include "jx/utf8.h"

namespace jx {
namespace {

TEST(utf8_test, invalid_at) {
  struct Case {
    std::string text;
    size_t at;  // text.size() when well formed
  };
  const std::string ascii(19, 'a');  // past the eight-byte steps
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xC3\xA9t\xC3\xA9", 5},
      {"\xF4\x8F\xBF\xBF", 4},      // U+10FFFF, the last code point
      {"\xF4\x90\x80\x80", 0},      // past it
      {"\xED\x9F\xBF", 3},          // U+D7FF
      {"\xED\xA0\x80", 0},          // a surrogate
      {"\xE0\xA0\x80", 3},          // U+0800, the first three-byte form
      {"\xE0\x9F\xBF", 0},          // overlong
      {"\xC2\x80", 2},              // U+0080
      {"\xC1\xBF", 0},              // overlong
      {"a\x80", 1},                 // a stray continuation byte
      {"ab\xE2\x82", 2},            // cut short
      {ascii + "\xFF", 19},
      {ascii + "\xE2\x82\xAC" + ascii, 41},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8_invalid_at(c.text), c.at);
  }
}

}  // namespace
}  // namespace jx
