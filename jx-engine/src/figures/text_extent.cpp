// How wide figure texts are, and the placing that keeps them inside the
// figure: a text moved inwards from an edge, a title shortened at a word.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "figure_util.h"
#include "jx/figure_svg.h"
#include "jx/utf8.h"
#include "text_width_table.h"

namespace jx::figures {

namespace {

// The advance of one character in font units.
double advance_units(char32_t c, TextFace face) {
  using detail::kGlyphAdvances;
  if (c < 0x20 || c == 0x7F) return 0;
  const detail::GlyphAdvance* row = nullptr;
  if (c <= 0x7E) {
    row = &kGlyphAdvances[c - 0x20];
  } else {
    const detail::GlyphAdvance* end = kGlyphAdvances + detail::kGlyphAdvanceCount;
    const detail::GlyphAdvance* at =
        std::lower_bound(kGlyphAdvances, end, c, [](const detail::GlyphAdvance& g, char32_t x) { return g.code < x; });
    if (at != end && at->code == c) row = at;
  }
  if (row == nullptr) return detail::kFontUnitsPerEm;
  switch (face) {
    case TextFace::sans:
      return row->sans;
    case TextFace::sans_bold:
      return row->bold;
    case TextFace::mono:
      return row->mono;
  }
  return detail::kFontUnitsPerEm;
}

}  // namespace

// ORDER text classes: the font rules of kFigureStyleSheet.
TextStyle text_style(std::string_view css_class) {
  if (css_class == "jxp-t") return {TextFace::mono, 14};
  if (css_class == "jxp-l") return {TextFace::sans_bold, 15};
  if (css_class == "jxp-mt") return {TextFace::mono, 15};
  if (css_class == "jxp-bt") return {TextFace::sans_bold, 13};
  if (css_class == "jxp-lt") return {TextFace::sans, 13};
  if (css_class == "jxp-vt") return {TextFace::mono, 13};
  if (css_class == "jxp-ht") return {TextFace::mono, 12};
  return {TextFace::sans, 12};
}

double text_width(std::string_view text, TextStyle style) {
  double units = 0;
  for (size_t i = 0; i < text.size();) units += advance_units(utf8_next(text, i), style.face);
  return units / detail::kFontUnitsPerEm * style.size;
}

namespace detail {

bool labels_apart(const std::vector<double>& centres, const std::vector<double>& widths, size_t first, size_t step) {
  for (size_t i = first; i + step < centres.size(); i += step) {
    const size_t j = i + step;
    if (centres[j] - widths[j] / 2 - (centres[i] + widths[i] / 2) < kLabelGap) return false;
  }
  return true;
}

double fit_anchor_x(double x, double width, std::string_view anchor, double lo, double hi) {
  const double before = anchor == "middle" ? width / 2 : anchor == "end" ? width : 0;
  double left = x - before;
  if (left + width > hi) left = hi - width;
  if (left < lo) left = lo;
  return left + before;
}

std::string shorten_title(std::string_view title, TextStyle style, double max_width, size_t max_chars) {
  const auto fits = [&](std::string_view text) {
    return char_count(text) <= max_chars && text_width(text, style) <= max_width;
  };
  // The unit stays: the last parenthesised part at the end of the title.
  std::string_view head = title, unit;
  if (const size_t open = title.rfind(" ("); open != std::string_view::npos && title.ends_with(')')) {
    head = title.substr(0, open);
    unit = title.substr(open);
  }
  // A title cut earlier by characters ends in "..." after what may be part of
  // a word ("point-spread fu..."): that part goes too, even when the title
  // fits.
  const bool cut_before = head.ends_with("...");
  if (!cut_before && fits(title)) return std::string(title);
  if (cut_before) head.remove_suffix(3);
  std::vector<std::string_view> words;
  for (size_t i = 0; i < head.size();) {
    const size_t end = std::min(head.find(' ', i), head.size());
    if (end > i) words.push_back(head.substr(i, end - i));
    i = end + 1;
  }
  if (cut_before && words.size() > 1) words.pop_back();
  for (; !words.empty(); words.pop_back()) {
    std::string text;
    for (std::string_view w : words) {
      if (!text.empty()) text += ' ';
      text.append(w);
    }
    while (!text.empty() && (text.back() == ',' || text.back() == ';' || text.back() == ':')) text.pop_back();
    text += "...";
    text.append(unit);
    if (fits(text)) return text;
  }
  // Not even one word fits with the unit: cut by characters, the unit too.
  for (size_t n = std::min(char_count(title), max_chars); n > 3; --n) {
    std::string text = truncate_with_ellipsis(title, n);
    if (fits(text)) return text;
  }
  return "...";
}

}  // namespace detail

}  // namespace jx::figures
