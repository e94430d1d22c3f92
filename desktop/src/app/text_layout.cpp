// Line breaking of the panels' texts, in one pass over the text.
#include "app/text_layout.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace zorvik {

namespace {

// The code point at `p` and where the next one starts. Decoded as the
// toolkit decodes when it draws (a byte that starts no valid sequence is
// one replacement character).
struct Decoded {
  char32_t c;
  const char* next;
};
Decoded decode(const char* p, const char* end) {
  unsigned int c = 0;
  const int n = ImTextCharFromUtf8(&c, p, end);
  return Decoded{static_cast<char32_t>(c), p + std::max(n, 1)};
}

}  // namespace

FontWidths::FontWidths(const ImFont* font, float size) : font_(font), scale_(size / font->FontSize) {}

float FontWidths::advance(char32_t c) const {
  if (c == '\r') return 0.0f;
  const int i = static_cast<int>(c);
  return (i < font_->IndexAdvanceX.Size ? font_->IndexAdvanceX.Data[i] : font_->FallbackAdvanceX) *
         scale_;
}

float wrap_text(const CharWidths& widths, std::string_view text, float wrap,
                std::vector<TextLine>& lines) {
  float widest = 0.0f;
  const auto emit = [&](const char* b, const char* e, float w) {
    lines.push_back(TextLine{b, e});
    widest = std::max(widest, w);
  };
  const char* p = text.data();
  const char* const end = p + text.size();
  const float blank = widths.advance(' ');
  for (;;) {
    const char* const para_end = std::find(p, end, '\n');
    // The line under way is [line_b, cur), x wide; it is drawn up to the
    // end of its last whole word, line_e (line_w wide), since the blanks
    // before a break are not drawn. word_b is the word under way (null
    // among blanks), which began word_x from the line's start.
    const char* line_b = p;
    const char* line_e = p;
    float line_w = 0.0f;
    const char* word_b = nullptr;
    float word_x = 0.0f;
    float x = 0.0f;
    const char* cur = p;
    while (cur < para_end) {
      if (*cur == ' ') {
        if (word_b != nullptr) {
          line_e = cur;
          line_w = x;
          word_b = nullptr;
        }
        x += blank;
        ++cur;
        continue;
      }
      const Decoded d = decode(cur, para_end);
      if (word_b == nullptr) {
        word_b = cur;
        word_x = x;
      }
      const float a = widths.advance(d.c);
      if (x + a > wrap) {
        // The word goes to a line of its own, without the blanks before it.
        if (line_e > line_b) {
          emit(line_b, line_e, line_w);
          line_b = line_e = word_b;
          line_w = 0.0f;
          x -= word_x;
          word_x = 0.0f;
        }
        // Wider than a whole line: cut here.
        if (x + a > wrap && cur > line_b) {
          emit(line_b, cur, x);
          line_b = line_e = word_b = cur;
          line_w = x = word_x = 0.0f;
        }
      }
      x += a;
      cur = d.next;
    }
    if (word_b != nullptr) {
      line_e = cur;
      line_w = x;
    }
    emit(line_b, line_e, line_w);
    if (para_end == end) break;
    p = para_end + 1;
  }
  return widest;
}

float place_runs(std::span<const std::string_view> texts,
                 std::span<const CharWidths* const> widths, float wrap,
                 std::vector<PlacedRun>& runs) {
  float x = 0.0f;
  float widest = 0.0f;
  int line = 0;
  for (size_t si = 0; si < texts.size(); ++si) {
    const CharWidths& w = *widths[si];
    const char* p = texts[si].data();
    const char* const end = p + texts[si].size();
    while (p < end) {
      // A chunk: a word and the blanks after it, measured up to where it
      // would overflow a whole line (it is cut there, at least one
      // character kept).
      const char* q = p;
      float chunk = 0.0f;
      bool blanks = false;
      bool cut = false;
      while (q < end) {
        const Decoded d = decode(q, end);
        if (d.c == ' ') {
          blanks = true;
        } else if (blanks) {
          break;
        }
        const float a = w.advance(d.c);
        if (chunk + a > wrap && q > p) {
          cut = true;
          break;
        }
        chunk += a;
        q = d.next;
      }
      if (x > 0.0f && (cut || x + chunk > wrap)) {
        ++line;
        x = 0.0f;
      }
      runs.push_back(PlacedRun{static_cast<int>(si), p, q, x, chunk, line});
      x += chunk;
      widest = std::max(widest, x);
      p = q;
    }
  }
  return widest;
}

}  // namespace zorvik
