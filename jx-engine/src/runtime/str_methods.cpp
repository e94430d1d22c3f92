// The methods of str values: searching, splitting and joining, trimming,
// case mapping and padding.
//
// [SECTION] Helpers: code points, white space, arguments
// [SECTION] Case mapping
// [SECTION] The methods
//
// Texts are UTF-8 and every position the methods take or give counts code
// points. A search turns its start position into a byte offset once, runs
// one byte-level substring search (a valid UTF-8 needle can only match at a
// character boundary), and turns the found offset back once.
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>

#include "jx/convert.h"
#include "jx/input_text.h"  // is_white_space, lower_case_text
#include "jx/methods.h"
#include "jx/utf8.h"

namespace jx {

// [SECTION] Helpers: code points, white space, arguments

namespace {

// A padded text larger than this is refused rather than left to end the
// process when its allocation fails ('a'.ljust(10**15)).
constexpr size_t kMaxPaddedBytes = size_t{1} << 31;

bool is_continuation(char b) { return (static_cast<unsigned char>(b) & 0xC0) == 0x80; }

bool is_ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The byte offset of code point k of s (s.size() when k is its length).
size_t byte_of_char(std::string_view s, size_t k) {
  if (k == 0) return 0;
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (!is_continuation(s[i]) && seen++ == k) return i;
  }
  return s.size();
}

// The code point at byte i, advancing i; ASCII without a call.
char32_t next_char(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  return utf8_next(s, i);
}

// The start of the code point that ends at byte `end` (end > 0).
size_t prev_char_start(std::string_view s, size_t end) {
  size_t k = end - 1;
  while (k > 0 && is_continuation(s[k])) --k;
  return k;
}

bool white(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return is_white_space(c);
}

Result<const std::string*> text_arg(const ScriptValue& v) {
  if (!v.is_str()) return type_error("a str is required");
  return &str_of(v);
}

ScriptError too_long() { return unsupported_error("a padded text beyond 2 GiB"); }

// The start position of find, index and count: absent or None is 0.
Result<int64_t> start_arg(ArgSpan args) {
  if (args.size() < 2 || args[1].is_none()) return int64_t{0};
  return to_i64(args[1]);
}

}  // namespace

// [SECTION] Case mapping

std::string text_upper(std::string_view text) {
  std::string out(text);
  if (is_ascii(text)) {
    for (char& c : out) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
  }
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  u.toUpper(icu::Locale::getRoot());
  out.clear();
  u.toUTF8String(out);
  return out;
}

namespace {

// One word of title(): the first character upper-cased (possibly into
// several), the rest lower-cased. The rest is taken from the lower-cased
// whole word, so a final sigma sees the letter before it ('ΑΣ' gives 'Ας').
void append_title_word(std::string& out, std::string_view word) {
  if (word.empty()) return;
  size_t i = 0;
  next_char(word, i);
  const std::string_view first = word.substr(0, i);
  if (is_ascii(word)) {
    out += text_upper(first);
    for (char c : word.substr(i)) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return;
  }
  out += text_upper(first);
  const std::string lower_word = lower_case_text(word);
  const std::string lower_first = lower_case_text(first);
  // A character's lower-case mapping depends on nothing after it, so the
  // first character's mapping starts the word's.
  if (lower_word.compare(0, lower_first.size(), lower_first) == 0) {
    out.append(lower_word, lower_first.size());
  } else {
    out += lower_case_text(word.substr(i));
  }
}

}  // namespace

std::string text_title(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  for (;;) {
    const size_t space = text.find(' ', start);
    append_title_word(out, text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
    if (space == std::string_view::npos) break;
    out += ' ';
    start = space + 1;
  }
  return out;
}

// [SECTION] The methods

namespace {

// ORDER StrMethod
enum class StrMethod : uint8_t {
  Find, Index, Count, Join, Split, Strip, Lstrip, Rstrip, Upper, Lower, Title, Zfill, Ljust, Rjust, Center, Unknown
};

StrMethod str_method_named(std::string_view name) {
  static constexpr std::string_view kNames[] = {"find",   "index",  "count", "join",  "split",
                                                "strip",  "lstrip", "rstrip", "upper", "lower",
                                                "title",  "zfill",  "ljust", "rjust", "center"};  // ORDER StrMethod
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i] == name) return static_cast<StrMethod>(i);
  }
  return StrMethod::Unknown;
}

// find / index / count (sub, start).
ScriptResult search(StrMethod m, const std::string& s, ArgSpan args) {
  if (args.empty()) return type_error("missing argument");
  const std::string& sub = *JX_TRY(text_arg(args[0]));
  int64_t start = JX_TRY(start_arg(args));
  const auto n = static_cast<int64_t>(utf8_length(s));
  if (start < 0) start = std::max<int64_t>(n + start, 0);
  if (start > n) {
    if (m == StrMethod::Index) return value_error("substring not found");
    return ScriptValue::from_int(m == StrMethod::Find ? -1 : 0);
  }
  const size_t from = byte_of_char(s, static_cast<size_t>(start));
  if (m == StrMethod::Count) {
    if (sub.empty()) return ScriptValue::from_int(n - start + 1);
    int64_t count = 0;
    for (size_t at = s.find(sub, from); at != std::string::npos; at = s.find(sub, at + sub.size())) ++count;
    return ScriptValue::from_int(count);
  }
  const size_t at = s.find(sub, from);
  if (at == std::string::npos) {
    if (m == StrMethod::Index) return value_error("substring not found");
    return ScriptValue::from_int(-1);
  }
  return ScriptValue::from_int(start + static_cast<int64_t>(utf8_length(std::string_view(s).substr(from, at - from))));
}

// Collects the pieces of a split into the list's vector.
class Pieces {
 public:
  explicit Pieces(size_t expected = 0) { v_.reserve(expected); }
  void add(std::string_view piece) {
    // Filled in place: new_str(std::string(piece)) would copy each piece
    // twice (into the argument, then into the payload).
    auto* obj = new StrObj(std::string());
    obj->s.assign(piece.data(), piece.size());
    v_.push_back(ScriptValue::adopt(Tag::Str, obj));
  }
  ScriptValue into_list() { return new_list(std::move(v_)); }

 private:
  ValueVec v_;
};

ScriptResult split_white(std::string_view s) {
  Pieces pieces;
  size_t i = 0;
  const size_t n = s.size();
  for (;;) {
    while (i < n) {
      size_t j = i;
      if (!white(next_char(s, j))) break;
      i = j;
    }
    if (i >= n) break;
    const size_t start = i;
    while (i < n) {
      size_t j = i;
      if (white(next_char(s, j))) break;
      i = j;
    }
    pieces.add(s.substr(start, i - start));
  }
  return pieces.into_list();
}

ScriptResult split_at(std::string_view s, std::string_view sep) {
  if (sep.empty()) {
    // Cuts between all characters, with an empty piece at both ends.
    Pieces pieces(s.size() + 2);
    pieces.add({});
    for (size_t i = 0; i < s.size();) {
      const size_t start = i;
      next_char(s, i);
      pieces.add(s.substr(start, i - start));
    }
    pieces.add({});
    return pieces.into_list();
  }
  // One pass to count the cuts (vectorised for a one-byte separator) keeps
  // the list from growing through ever larger allocations.
  size_t cuts = 0;
  if (sep.size() == 1) {
    cuts = static_cast<size_t>(std::count(s.begin(), s.end(), sep[0]));
  } else {
    for (size_t at = s.find(sep); at != std::string_view::npos; at = s.find(sep, at + sep.size())) ++cuts;
  }
  Pieces pieces(cuts + 1);
  size_t start = 0;
  if (sep.size() == 1) {
    for (size_t at = s.find(sep[0]); at != std::string_view::npos; at = s.find(sep[0], start)) {
      pieces.add(s.substr(start, at - start));
      start = at + 1;
    }
  } else {
    for (size_t at = s.find(sep); at != std::string_view::npos; at = s.find(sep, start)) {
      pieces.add(s.substr(start, at - start));
      start = at + sep.size();
    }
  }
  pieces.add(s.substr(start));
  return pieces.into_list();
}

ScriptResult join(const std::string& sep, const ScriptValue& iterable) {
  // Only strs are read, so a list or tuple is read in place.
  ValueVec storage;
  std::span<const ScriptValue> items;
  if (iterable.is_list() || iterable.is_tuple()) {
    items = seq_of(iterable);
  } else {
    storage = JX_TRY(iterable_items(iterable));
    items = storage;
  }
  size_t total = items.empty() ? 0 : sep.size() * (items.size() - 1);
  for (const auto& x : items) {
    if (!x.is_str()) return type_error("a str is required");
    total += str_of(x).size();
  }
  // Sized once and filled by copies: appending piece by piece would check
  // the capacity twice per item.
  std::string out(total, '\0');
  char* p = out.data();
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      std::memcpy(p, sep.data(), sep.size());
      p += sep.size();
    }
    const std::string& piece = str_of(items[i]);
    std::memcpy(p, piece.data(), piece.size());
    p += piece.size();
  }
  return new_str(std::move(out));
}

// strip / lstrip / rstrip: `chars` null means white space.
ScriptResult strip(StrMethod m, const ScriptValue& receiver, const std::string* chars) {
  const std::string_view s = str_of(receiver);
  std::vector<char32_t> set;
  if (chars) set = str_to_chars(*chars);
  auto removable = [&](char32_t c) {
    return chars ? std::find(set.begin(), set.end(), c) != set.end() : white(c);
  };
  size_t begin = 0, end = s.size();
  if (m != StrMethod::Rstrip) {
    while (begin < end) {
      size_t j = begin;
      if (!removable(next_char(s, j))) break;
      begin = j;
    }
  }
  if (m != StrMethod::Lstrip) {
    while (end > begin) {
      const size_t k = prev_char_start(s, end);
      size_t j = k;
      if (!removable(next_char(s, j))) break;
      end = k;
    }
  }
  if (begin == 0 && end == s.size()) return receiver;
  return new_str(s.substr(begin, end - begin));
}

// ljust / rjust / center (width, fill).
ScriptResult justify(StrMethod m, const ScriptValue& receiver, ArgSpan args) {
  if (args.empty()) return type_error("width");
  const int64_t width = JX_TRY(to_i64(args[0]));
  char32_t fill = ' ';
  if (args.size() > 1) {
    const std::string& f = *JX_TRY(text_arg(args[1]));
    if (!f.empty()) {
      size_t i = 0;
      fill = next_char(f, i);
    }
  }
  const std::string& s = str_of(receiver);
  const auto n = static_cast<int64_t>(utf8_length(s));
  if (width <= n) return receiver;
  const auto pad = static_cast<uint64_t>(width - n);
  std::string fill_text;
  utf8_append(fill_text, fill);
  if (pad > (kMaxPaddedBytes - s.size()) / fill_text.size()) return too_long();
  uint64_t left = 0;
  if (m == StrMethod::Rjust) left = pad;
  if (m == StrMethod::Center) left = pad / 2 + ((pad & static_cast<uint64_t>(width) & 1) ? 1 : 0);
  std::string out;
  out.reserve(s.size() + pad * fill_text.size());
  for (uint64_t k = 0; k < left; ++k) out += fill_text;
  out += s;
  for (uint64_t k = left; k < pad; ++k) out += fill_text;
  return new_str(std::move(out));
}

ScriptResult zfill(const ScriptValue& receiver, ArgSpan args) {
  if (args.empty()) return type_error("zfill");
  const int64_t width = JX_TRY(to_i64(args[0]));
  const std::string& s = str_of(receiver);
  const auto n = static_cast<int64_t>(utf8_length(s));
  if (width <= n) return receiver;
  const auto zeros = static_cast<uint64_t>(width - n);
  if (zeros > kMaxPaddedBytes - s.size()) return too_long();
  const size_t sign = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  std::string out;
  out.reserve(s.size() + zeros);
  out.append(s, 0, sign);
  out.append(zeros, '0');
  out.append(s, sign);
  return new_str(std::move(out));
}

}  // namespace

ScriptResult str_method(const ScriptValue& str, std::string_view name, ArgSpan args) {
  const std::string& s = str_of(str);
  const StrMethod m = str_method_named(name);
  switch (m) {
    case StrMethod::Find:
    case StrMethod::Index:
    case StrMethod::Count: return search(m, s, args);
    case StrMethod::Split:
      if (args.empty()) return split_white(s);
      return split_at(s, *JX_TRY(text_arg(args[0])));
    case StrMethod::Join:
      if (args.empty()) return type_error("join");
      return join(s, args[0]);
    case StrMethod::Strip:
    case StrMethod::Lstrip:
    case StrMethod::Rstrip: return strip(m, str, args.empty() ? nullptr : JX_TRY(text_arg(args[0])));
    case StrMethod::Upper: return new_str(text_upper(s));
    case StrMethod::Lower: return new_str(lower_case_text(s));
    case StrMethod::Title: return new_str(text_title(s));
    case StrMethod::Zfill: return zfill(str, args);
    case StrMethod::Ljust:
    case StrMethod::Rjust:
    case StrMethod::Center: return justify(m, str, args);
    case StrMethod::Unknown: break;
  }
  return unsupported_error("str." + std::string(name));
}

}  // namespace jx
