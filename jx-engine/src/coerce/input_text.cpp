// Structured input texts: number syntax, vector/matrix splitting, JSON list
// items and the edge text reader.
//
// The edge forms are matched by hand rather than through the pattern module:
// both forms are unambiguous (every group is a maximal run), so a scan gives
// exactly the matches a backtracking full match would, cannot fail, and keeps
// the per-keystroke path free of pattern caches.
#include "jx/input_text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>
#include <limits>

#include "jx/num.h"
#include "jx/utf8.h"

namespace jx {

namespace {

constexpr std::string_view kMinusSign = "\u2212";

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// [SECTION] White space and case

bool is_white_space(char32_t c) noexcept {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return u_isUWhiteSpace(static_cast<UChar32>(c));
}

std::string_view trim_white(std::string_view t) noexcept {
  // ASCII ends need no decoding.
  while (!t.empty() && static_cast<unsigned char>(t.front()) < 0x80 &&
         is_white_space(static_cast<unsigned char>(t.front()))) {
    t.remove_prefix(1);
  }
  while (!t.empty() && static_cast<unsigned char>(t.back()) < 0x80 &&
         is_white_space(static_cast<unsigned char>(t.back()))) {
    t.remove_suffix(1);
  }
  if (t.empty() ||
      (static_cast<unsigned char>(t.front()) < 0x80 && static_cast<unsigned char>(t.back()) < 0x80))
    return t;
  size_t first = t.size(), last_end = 0, i = 0;
  while (i < t.size()) {
    const size_t at = i;
    if (!is_white_space(utf8_next(t, i))) {
      if (first == t.size()) first = at;
      last_end = i;
    }
  }
  if (first == t.size()) return t.substr(0, 0);
  return t.substr(first, last_end - first);
}

std::string remove_whitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t at = i;
    if (!is_white_space(utf8_next(text, i))) out.append(text.data() + at, i - at);
  }
  return out;
}

std::string lower_case_text(std::string_view text) {
  bool ascii = true;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  std::string out;
  if (ascii) {
    out.assign(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  u.toLower(icu::Locale::getRoot());
  u.toUTF8String(out);
  return out;
}

// [SECTION] Numbers

std::optional<double> parse_float_text(std::string_view text) {
  std::string_view t = trim_white(text);
  double sign = 1.0;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    if (t[0] == '-') sign = -1.0;
    t.remove_prefix(1);
  }
  if (t.empty()) return std::nullopt;
  if (t.size() <= 8) {
    char low[8];
    for (size_t i = 0; i < t.size(); ++i) {
      const char c = t[i];
      low[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const std::string_view l(low, t.size());
    if (l == "inf" || l == "infinity") return sign * std::numeric_limits<double>::infinity();
    if (l == "nan") return std::numeric_limits<double>::quiet_NaN();
  }
  // Underscores stand only between two digits, and are then dropped.
  std::string plain;
  if (t.find('_') != std::string_view::npos) {
    plain.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] != '_') {
        plain += t[i];
        continue;
      }
      if (i == 0 || i + 1 >= t.size() || !is_ascii_digit(t[i - 1]) || !is_ascii_digit(t[i + 1])) {
        return std::nullopt;
      }
    }
    t = plain;
  }
  bool digit = false;
  for (char c : t) {
    if (is_ascii_digit(c)) {
      digit = true;
    } else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') {
      return std::nullopt;
    }
  }
  if (!digit || t[0] == 'e' || t[0] == 'E' || t[0] == '+' || t[0] == '-') return std::nullopt;
  // The literal form: digits[.digits?] or .digits, then [eE][+-]?digits.
  size_t i = 0;
  const size_t int_start = i;
  while (i < t.size() && is_ascii_digit(t[i])) ++i;
  size_t mantissa_digits = i - int_start;
  if (i < t.size() && t[i] == '.') {
    ++i;
    const size_t f = i;
    while (i < t.size() && is_ascii_digit(t[i])) ++i;
    mantissa_digits += i - f;
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (i < t.size()) {
    if (t[i] != 'e' && t[i] != 'E') return std::nullopt;
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const size_t e = i;
    while (i < t.size() && is_ascii_digit(t[i])) ++i;
    if (i == e || i != t.size()) return std::nullopt;
  }
  auto v = parse_decimal_double(t);
  if (!v) return std::nullopt;
  return sign * *v;
}

bool literal_is_nonzero(std::string_view literal) noexcept {
  for (char c : literal) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

namespace {

// The digits of a decimal literal as parse_float_text reads one, scanned
// once without building the number.
struct LiteralScan {
  int64_t digits = 0;          // digits of the mantissa, leading zeros included
  int64_t int_digits = 0;      // of them, before the point
  int64_t trailing_zeros = 0;  // zeros ending the mantissa
  int64_t exponent = 0;        // saturated far beyond any double's range
  bool nonzero = false;        // some digit 1 to 9

  // The mantissa without its trailing zeros ends in a digit 1 to 9: the
  // number is whole when that digit's place is the units' place or above.
  bool whole() const noexcept {
    return !nonzero || exponent - (digits - int_digits) + trailing_zeros >= 0;
  }
};

std::optional<LiteralScan> scan_literal(std::string_view literal) noexcept {
  std::string_view t = trim_white(literal);
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  LiteralScan s;
  bool point = false;
  size_t i = 0;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (is_ascii_digit(c)) {
      ++s.digits;
      if (!point) ++s.int_digits;
      if (c == '0') {
        ++s.trailing_zeros;
      } else {
        s.trailing_zeros = 0;
        s.nonzero = true;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else if (c != '_') {
      break;
    }
  }
  if (s.digits == 0) return std::nullopt;
  if (i == t.size()) return s;
  if (t[i] != 'e' && t[i] != 'E') return std::nullopt;
  ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  bool exponent_digit = false;
  for (; i < t.size(); ++i) {
    if (t[i] == '_') continue;
    if (!is_ascii_digit(t[i])) return std::nullopt;
    exponent_digit = true;
    if (s.exponent < 1'000'000'000'000) s.exponent = s.exponent * 10 + (t[i] - '0');
  }
  if (!exponent_digit) return std::nullopt;
  if (negative) s.exponent = -s.exponent;
  return s;
}

// The whole part of |literal| when it is below 2^53, from its leading
// digits; nothing when it is larger.
std::optional<uint64_t> literal_whole_part(std::string_view literal,
                                           const LiteralScan& s) noexcept {
  const int64_t whole_digits = s.int_digits + s.exponent;  // digits of weight 1 or more
  uint64_t part = 0;
  int64_t taken = 0;
  for (char c : literal) {
    if (taken >= whole_digits) break;
    if (c == 'e' || c == 'E') break;
    if (!is_ascii_digit(c)) continue;
    part = part * 10 + static_cast<uint64_t>(c - '0');
    if (part > (uint64_t{1} << 53)) return std::nullopt;
    ++taken;
  }
  // Fewer digits than whole places: the literal is whole, never asked here.
  return taken < whole_digits ? std::nullopt : std::optional<uint64_t>(part);
}

}  // namespace

std::optional<bool> literal_is_whole(std::string_view literal) noexcept {
  const auto s = scan_literal(literal);
  if (!s) return std::nullopt;
  return s->whole();
}

double as_written(double x, std::string_view literal) noexcept {
  if (x == 0.0) {
    if (!literal_is_nonzero(literal)) return x;
    return std::copysign(std::numeric_limits<double>::denorm_min(), x);
  }
  // Beyond 2^53 the literal's whole part is not needed: every double there,
  // and next to it, is whole.
  if (!std::isfinite(x) || x != std::trunc(x) || std::fabs(x) > 0x1p53) return x;
  const auto s = scan_literal(literal);
  if (!s || s->whole()) return x;
  const auto part = literal_whole_part(literal, *s);
  if (!part) return x;
  // |x| is the nearest whole number: the literal's whole part when the
  // literal lies above it, one more when it lies below.
  const bool literal_above = std::fabs(x) == static_cast<double>(*part);
  const double away = std::copysign(std::numeric_limits<double>::infinity(), x);
  const double next = std::nextafter(x, literal_above ? away : 0.0);
  // From 2^52 on the doubles are whole numbers: nothing to keep there.
  return next == std::trunc(next) ? x : next;
}

bool looks_like_integer(std::string_view text) {
  std::string_view t = trim_white(text);
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    t.remove_prefix(1);
  } else if (t.substr(0, kMinusSign.size()) == kMinusSign) {
    t.remove_prefix(kMinusSign.size());
  }
  if (t.empty() || !is_ascii_digit(t[0])) return false;
  for (char c : t) {
    if (!is_ascii_digit(c) && c != ',' && c != '_') return false;
  }
  return true;
}

std::string strip_digit_separators(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c != ',' && c != '_') s += c;
  }
  return s;
}

std::string replace_minus_sign(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(kMinusSign); at != std::string_view::npos;
       at = text.find(kMinusSign, from)) {
    s.append(text.substr(from, at - from)).push_back('-');
    from = at + kMinusSign.size();
  }
  s.append(text.substr(from));
  return s;
}

// [SECTION] Vectors and matrices

VectorEntries::VectorEntries(std::string_view text) : text_(trim_white(text)) {
  if (text_.size() >= 2 && text_.front() == '[' && text_.back() == ']')
    text_ = text_.substr(1, text_.size() - 2);
}

namespace {

// Whether the character at t[i] separates vector entries (",", ";" or white
// space); i moves past it either way.
bool next_is_separator(std::string_view t, size_t& i) {
  const unsigned char b = static_cast<unsigned char>(t[i]);
  if (b < 0x80) {
    ++i;
    return b == ',' || b == ';' || b == ' ' || (b >= 0x09 && b <= 0x0D);
  }
  return is_white_space(utf8_next(t, i));
}

}  // namespace

std::optional<std::string_view> VectorEntries::next() {
  while (at_ < text_.size()) {
    const size_t start = at_;
    if (!next_is_separator(text_, at_)) {
      for (size_t end = at_; at_ < text_.size(); end = at_) {
        if (next_is_separator(text_, at_)) return text_.substr(start, end - start);
      }
      return text_.substr(start);
    }
  }
  return std::nullopt;
}

size_t VectorEntries::count() {
  size_t n = 0;
  bool in_entry = false;
  while (at_ < text_.size()) {
    const bool separator = next_is_separator(text_, at_);
    n += !separator && !in_entry;
    in_entry = !separator;
  }
  return n;
}

std::vector<std::string> split_vector_text(std::string_view text) {
  std::vector<std::string> out;
  VectorEntries entries(text);
  while (auto e = entries.next()) out.emplace_back(*e);
  return out;
}

namespace {

// split_matrix_rows and split_bracket_rows as views into the text.
std::vector<std::string_view> matrix_row_views(std::string_view text) {
  std::vector<std::string_view> out;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(';', from);
    const std::string_view piece =
        text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
    if (!trim_white(piece).empty()) out.push_back(piece);
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return out;
}

// A row is the run of text from the start, or from the "[" that ended the
// row before it, to the next "]" that such a "[" follows, or to the end: one
// piece of the text, whatever it holds.
std::vector<std::string_view> bracket_row_views(std::string_view text) {
  std::vector<std::string_view> rows;
  auto skip_white = [&](size_t j) {
    while (j < text.size()) {
      size_t k = j;
      if (!is_white_space(utf8_next(text, k))) break;
      j = k;
    }
    return j;
  };
  auto keep = [&](std::string_view row) {
    if (!trim_white(row).empty()) rows.push_back(row);
  };
  size_t row = 0;
  for (size_t i = text.find(']'); i != std::string_view::npos; i = text.find(']', i + 1)) {
    size_t j = skip_white(i + 1);
    if (j < text.size() && text[j] == ',') j = skip_white(j + 1);
    if (j < text.size() && text[j] == '[') {
      keep(text.substr(row, i - row));
      row = j + 1;
      i = j;
    }
  }
  keep(text.substr(row));
  return rows;
}

}  // namespace

std::vector<std::string> split_matrix_rows(std::string_view text) {
  const std::vector<std::string_view> rows = matrix_row_views(text);
  return {rows.begin(), rows.end()};
}

std::string_view trim_brackets(std::string_view text) {
  while (!text.empty() && (text.front() == '[' || text.front() == ']')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '[' || text.back() == ']')) text.remove_suffix(1);
  return text;
}

std::vector<std::string> split_bracket_rows(std::string_view text) {
  const std::vector<std::string_view> rows = bracket_row_views(text);
  return {rows.begin(), rows.end()};
}

std::vector<std::string_view> matrix_text_rows(std::string_view text) {
  const std::string_view t = trim_white(text);
  if (t.size() >= 2 && t.substr(0, 2) == "[[") return bracket_row_views(trim_brackets(t));
  return matrix_row_views(t);
}

// [SECTION] JSON lists

bool needs_normalizing(const InputValue& raw) noexcept {
  return raw.is_json() && (raw.as_json().is_string() || raw.as_json().is_number());
}

std::optional<std::vector<InputValue>> json_list_items(const InputValue& v) {
  if (!v.is_json()) return std::nullopt;
  const json::Value& j = v.as_json();
  std::vector<InputValue> out;
  if (j.is_array()) {
    out.reserve(j.items().size());
    for (const json::Value& e : j.items()) out.push_back(input_value_from_json(e));
    return out;
  }
  if (j.is_object()) {
    out.reserve(j.members().size());
    for (const json::Member& m : j.members()) out.push_back(InputValue::text(m.key));
    return out;
  }
  return std::nullopt;
}

std::optional<std::vector<InputValue>> element_items(const InputValue& v) {
  if (v.is_text()) return text_char_items(v.as_text());
  return json_list_items(v);
}

std::vector<InputValue> text_char_items(std::string_view text) {
  std::vector<InputValue> out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t at = i;
    utf8_next(text, i);
    out.push_back(InputValue::text(std::string(text.substr(at, i - at))));
  }
  return out;
}

// [SECTION] Edges

namespace {

// One decoded character of a piece and where it starts.
struct PieceChar {
  char32_t c;
  size_t at;
};

bool is_dash(char32_t c) { return c == '-' || c == U'\u2013'; }  // hyphen-minus, en dash

bool is_decimal_digit(char32_t c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

// The weight: an optional "-", "+" or U+2212, one or more digits or points,
// then optionally "e"/"E", an optional "-" or "+" and one or more digits.
bool is_weight(const std::vector<PieceChar>& s, size_t b, size_t e) {
  size_t i = b;
  if (i < e && (s[i].c == '-' || s[i].c == '+' || s[i].c == U'\u2212')) ++i;
  const size_t m = i;
  while (i < e && (is_decimal_digit(s[i].c) || s[i].c == '.')) ++i;
  if (i == m) return false;
  if (i == e) return true;
  if (s[i].c != 'e' && s[i].c != 'E') return false;
  ++i;
  if (i < e && (s[i].c == '-' || s[i].c == '+')) ++i;
  const size_t d = i;
  while (i < e && is_decimal_digit(s[i].c)) ++i;
  return i > d && i == e;
}

class PieceMatcher {
 public:
  explicit PieceMatcher(std::string_view piece) : piece_(piece) {
    size_t i = 0;
    while (i < piece.size()) {
      const size_t at = i;
      chars_.push_back({utf8_next(piece, i), at});
    }
  }

  // One edge form: dashed, "u - v [w]" with node names the maximal runs of
  // neither white space nor dash; otherwise "u v [w]" with node names the
  // maximal runs of non-white characters and white space between them.
  bool edge_form(bool dashed, std::vector<std::string>& items) const {
    const size_t n = chars_.size();
    const auto name_char = [&](size_t k) { return !white(k) && !(dashed && is_dash(chars_[k].c)); };
    size_t i = skip_white(0);
    const size_t u0 = i;
    while (i < n && name_char(i)) ++i;
    if (i == u0) return false;
    const size_t u1 = i;
    i = skip_white(i);
    if (dashed) {
      if (i >= n || !is_dash(chars_[i].c)) return false;
      i = skip_white(i + 1);
    } else if (i == u1) {
      return false;  // at least one white space between
    }
    const size_t v0 = i;
    while (i < n && name_char(i)) ++i;
    if (i == v0) return false;
    const size_t v1 = i;
    std::optional<std::pair<size_t, size_t>> w;
    if (!rest_weight(v1, w)) return false;
    items = {text(u0, u1), text(v0, v1)};
    if (w) items.push_back(text(w->first, w->second));
    return true;
  }

 private:
  bool white(size_t i) const { return is_white_space(chars_[i].c); }
  size_t skip_white(size_t i) const {
    while (i < chars_.size() && white(i)) ++i;
    return i;
  }
  std::string text(size_t b, size_t e) const {
    const size_t from = chars_[b].at;
    const size_t to = e < chars_.size() ? chars_[e].at : piece_.size();
    return std::string(piece_.substr(from, to - from));
  }
  // What follows the second node: white space only (no weight), or white
  // space, a weight and white space.
  bool rest_weight(size_t i, std::optional<std::pair<size_t, size_t>>& w) const {
    const size_t n = chars_.size();
    const size_t k = skip_white(i);
    if (k == n) return true;
    if (k == i) return false;
    size_t m = k;
    while (m < n && !white(m)) ++m;
    if (skip_white(m) != n || !is_weight(chars_, k, m)) return false;
    w = std::make_pair(k, m);
    return true;
  }

  std::string_view piece_;
  std::vector<PieceChar> chars_;
};

}  // namespace

EdgeTextReading read_edge_text(std::string_view text) {
  EdgeTextReading r;
  const std::string_view t = trim_white(text);
  size_t from = 0;
  for (;;) {
    const size_t at = t.find_first_of(";,", from);
    const std::string_view piece =
        t.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
    const std::string_view trimmed = trim_white(piece);
    if (!trimmed.empty()) {
      PieceMatcher m(piece);
      std::vector<std::string> items;
      if (!m.edge_form(true, items) && !m.edge_form(false, items)) {
        r.bad_piece = std::string(trimmed);
        return r;
      }
      r.edges.push_back(std::move(items));
    }
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return r;
}

}  // namespace jx
