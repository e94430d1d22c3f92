// Text inputs whose prefixes the planner solves: which inputs qualify, which
// prefix lengths to solve, and the labels of prefixes in a grid.
#include <unicode/uchar.h>

#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_charts.h"
#include "jx/utf8.h"

namespace jx::figures {

namespace {

constexpr size_t kMinPrefixTextChars = 3;
constexpr size_t kMaxPrefixTextChars = 400;
constexpr size_t kPrefixLabelChars = 6;

// 3 to 400 characters, each a letter (ASCII or Unicode Alphabetic) or U+0020.
bool letters_and_spaces(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = utf8_next(text, i);
    const bool ok = c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                    (c >= 0x80 && u_isUAlphabetic(static_cast<UChar32>(c)));
    if (!ok || ++count > kMaxPrefixTextChars) return false;
  }
  return count >= kMinPrefixTextChars;
}

std::vector<std::string> prefix_labels(const std::vector<size_t>& lengths, std::string_view text) {
  std::vector<std::string> out;
  out.reserve(lengths.size());
  for (const size_t k : lengths) out.push_back(cut_label(detail::first_chars(text, k), kPrefixLabelChars));
  return out;
}

}  // namespace

std::optional<TextInput> next_text_input(const FigureContext& context, TextInputCursor& cursor) {
  const std::vector<NamedInput>& entered = context.entered_inputs();
  while (cursor.yielded < cursor.limit && cursor.position < entered.size()) {
    const NamedInput& in = entered[cursor.position++];
    const FigureInput* fi = context.input_for(in.symbol);
    if (fi == nullptr || fi->type != "text") continue;
    std::optional<std::string> text = input_value_text(in.value);
    if (!text || !letters_and_spaces(*text)) continue;
    ++cursor.yielded;
    return TextInput{in.symbol, std::move(*text)};
  }
  return std::nullopt;
}

std::vector<size_t> spread_indices(size_t n, size_t count) {
  std::vector<size_t> out;
  if (count >= n) {
    for (size_t k = 1; k <= n; ++k) out.push_back(k);
  } else if (count <= 1) {
    out.push_back(n);
  } else {
    // count < n, so consecutive values differ by at least one.
    for (size_t i = 0; i < count; ++i) out.push_back(i * (n - 1) / (count - 1) + 1);
  }
  return out;
}

std::vector<std::string> row_prefix_labels(const std::vector<size_t>& lengths, std::string_view text) {
  return prefix_labels(lengths, text);
}

std::vector<std::string> column_prefix_labels(const std::vector<size_t>& lengths, std::string_view text) {
  return prefix_labels(lengths, text);
}

}  // namespace jx::figures
