// Texts the panels compute: headings, times, grouped numbers, cut values.
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <fmt/format.h>
#include <charconv>

#include "app/panels.h"

namespace zorvik {

std::string_view outcome_heading(std::string_view code) {
  struct Heading {
    std::string_view code, text;
  };
  static constexpr Heading kHeadings[] = {
      {"SOLVED", "Answer"},
      {"NO_SOLUTION", "No admissible answer"},
      {"UNRECOGNIZED_FORMAT", "Not understood"},
      {"AMBIGUOUS", "More than one reading"},
      {"OUT_OF_SCOPE", "Outside this model"},
      {"MISSING_INPUT", "A value is missing"},
      {"INVALID_INPUT", "An input cannot be used"},
  };
  for (const Heading& h : kHeadings) {
    if (h.code == code) return h.text;
  }
  return "Not computed";
}

std::string elapsed_text(double ms) {
  if (ms < 1.0) return fmt::format("{:.2f} ms", ms);
  if (ms < 100.0) return fmt::format("{:.1f} ms", ms);
  // The shortest decimal that reads back as the same double, never in
  // exponent form: 150, 1234.5678.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, ms, std::chars_format::fixed);
  if (ec != std::errc()) return fmt::format("{:.1f} ms", ms);
  return std::string(buf, end) + " ms";
}

std::string group_thousands(uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The bytes of the first `n` characters (code points) of `text`: where the
// next one begins, or the whole size when it has no more than `n`. Reads no
// further than that character.
size_t bytes_of_first_chars(std::string_view text, size_t n) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (is_continuation(text[i])) continue;
    if (chars == n) return i;
    ++chars;
  }
  return text.size();
}

}  // namespace

std::string shown_value_text(std::string_view value) {
  constexpr size_t kMaxShown = 1500;  // characters (code points)
  const size_t shown = bytes_of_first_chars(value, kMaxShown);
  if (shown == value.size()) return std::string(value);
  return std::string(value.substr(0, shown)) + " \u2026";
}

std::string shortened_in_middle(std::string_view text) {
  // The engine's and the reader's own messages run to about 500 characters
  // (a list of missing inputs with an example, a reading's doubts); only a
  // text that repeats a long input runs to thousands.
  constexpr size_t kHalf = 1000;  // characters kept at each end
  // Only the ends are looked at, so a megabyte costs no more than a line.
  const size_t head = bytes_of_first_chars(text, kHalf);
  if (head + bytes_of_first_chars(text.substr(head), kHalf) == text.size()) return std::string(text);
  size_t tail = text.size();  // where the last kHalf characters begin
  for (size_t n = 0; n < kHalf;) {
    --tail;
    if (!is_continuation(text[tail])) ++n;
  }
  std::string out;
  out.reserve(head + 5 + (text.size() - tail));
  out.append(text.substr(0, head));
  out.append(" \u2026 ");
  out.append(text.substr(tail));
  return out;
}

std::string upper_case(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

}  // namespace zorvik
