// Breaking text into lines for the panels: a text in one font wrapped at a
// width, and runs of several fonts placed on shared lines. Both walk the
// text once, measuring every character about once, so a text of a million
// characters without a blank costs what a million characters cost (the
// window lays its texts out again every frame).
//
// Widths come through CharWidths: the toolkit's font at a size in the
// window, made-up widths in tests.
//
// Example:
//   std::vector<zorvik::TextLine> lines;
//   zorvik::FontWidths widths(font, 14.5f);
//   float widest = zorvik::wrap_text(widths, "S_t = 0.7529, t = 12", 60.0f, lines);
#pragma once

#include <span>
#include <string_view>
#include <vector>

struct ImFont;

namespace zorvik {

// The advance width of one character (a code point) in points.
class CharWidths {
 public:
  virtual float advance(char32_t c) const = 0;

 protected:
  ~CharWidths() = default;
};

// A font of the toolkit at a size, measured as the toolkit lays it out:
// the sum of the characters' advances, without kerning; a carriage return
// is 0 wide.
class FontWidths final : public CharWidths {
 public:
  FontWidths(const ImFont* font, float size);
  float advance(char32_t c) const override;

 private:
  const ImFont* font_;
  float scale_;
};

// A line of a wrapped text: a range of the text.
struct TextLine {
  const char* begin;
  const char* end;
};

// Appends the lines of `text` wrapped at `wrap` points to `lines`. Lines
// break at blanks and line feeds only (never after '.' or ',', which would
// cut numbers such as 0.7529 in two); the blanks at a break are dropped; a
// word wider than a whole line is cut where the line ends, at least one
// character to a line. An empty text is one empty line. Gives the widest
// line's width.
float wrap_text(const CharWidths& widths, std::string_view text, float wrap,
                std::vector<TextLine>& lines);

// One run of a mixed text, placed: `section` indexes the texts given to
// place_runs; `x` is from the line's start.
struct PlacedRun {
  int section;
  const char* begin;
  const char* end;
  float x;
  float width;
  int line;
};

// Places `texts[i]`, measured by `widths[i]`, one after the other on lines
// of `wrap` points: each text is cut into chunks (a word and the blanks
// after it); a chunk that does not fit on the rest of the line starts a new
// line, and a chunk wider than a whole line is cut where the line ends.
// Appends the runs in order to `runs` and gives the widest line's width.
float place_runs(std::span<const std::string_view> texts,
                 std::span<const CharWidths* const> widths, float wrap,
                 std::vector<PlacedRun>& runs);

}  // namespace zorvik
