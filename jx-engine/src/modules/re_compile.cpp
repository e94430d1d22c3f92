// Compiling patterns: translation of the language's syntax into PCRE2's,
// the four regexes of a pattern, and the per-thread pattern cache.
//
// [SECTION] Translation
// [SECTION] Compiling
// [SECTION] The per-thread cache
#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>

#include "jx/utf8.h"
#include "re_engine.h"

namespace jx {

namespace {

// [SECTION] Translation

bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

// At a "{" outside a class (index i): copies a valid count "{m}", "{m,}",
// "{m,n}" or "{,n}" (as "{0,n}") and returns the index after its "}";
// anything else makes the "{" literal and returns the index after it, so
// the characters inside are translated as usual.
size_t translate_brace(const std::vector<char32_t>& cs, size_t i, std::string& out) {
  const auto close = std::find(cs.begin() + static_cast<ptrdiff_t>(i) + 1, cs.end(), U'}');
  const size_t end = static_cast<size_t>(close - cs.begin());
  if (close != cs.end()) {
    size_t k = i + 1;
    const size_t min_start = k;
    while (k < end && is_ascii_digit(cs[k])) ++k;
    const bool has_min = k > min_start;
    bool has_comma = false, has_max = false;
    if (k < end && cs[k] == ',') {
      has_comma = true;
      const size_t max_start = ++k;
      while (k < end && is_ascii_digit(cs[k])) ++k;
      has_max = k > max_start;
    }
    const bool valid = k == end && (has_min || (has_comma && has_max));
    if (valid) {
      out += '{';
      if (!has_min) out += '0';
      for (size_t j = i + 1; j < end; ++j) out += static_cast<char>(cs[j]);  // ASCII only
      out += '}';
      return end + 1;
    }
  }
  out += "\\{";
  return i + 1;
}

}  // namespace

Result<std::string> translate_pattern(std::string_view pattern) {
  const std::vector<char32_t> cs = str_to_chars(pattern);
  const size_t n = cs.size();
  std::string out;
  out.reserve(pattern.size() + 16);
  bool in_class = false;
  size_t i = 0;
  while (i < n) {
    const char32_t c = cs[i];
    if (c == '\\') {
      if (i + 1 >= n) return other_error("re.error: bad escape (end of pattern)");
      const char32_t d = cs[i + 1];
      if (!in_class && d == 'Z') {
        out += "\\z";
      } else {
        out += '\\';
        utf8_append(out, d);
      }
      i += 2;
      continue;
    }
    if (in_class) {
      // PCRE2 would read "[:", "[." and "[=" as POSIX classes; the language
      // has none, so "[" inside a class is always literal.
      if (c == '[') {
        out += "\\[";
      } else {
        utf8_append(out, c);
        if (c == ']') in_class = false;
      }
      ++i;
      continue;
    }
    switch (c) {
      case '$':
        // Only at the very end or before a final newline, whatever the flags.
        out += "(?:\\z|(?=\\n\\z))";
        ++i;
        break;
      case '[':
        out += '[';
        ++i;
        if (i < n && cs[i] == '^') {
          out += '^';
          ++i;
        }
        if (i < n && cs[i] == ']') {
          out += "\\]";
          ++i;
        }
        in_class = true;
        break;
      case '}':
        out += "\\}";
        ++i;
        break;
      case '{':
        i = translate_brace(cs, i, out);
        break;
      default:
        utf8_append(out, c);
        ++i;
        break;
    }
  }
  return out;
}

// [SECTION] Compiling

CompiledPattern::~CompiledPattern() {
  // pcre2_code_free accepts null.
  pcre2_code_free(search);
  pcre2_code_free(match);
  pcre2_code_free(fullmatch);
  pcre2_code_free(tail);
}

namespace re_detail {

ScriptError engine_error(int code) {
  PCRE2_UCHAR buf[256];
  const int n = pcre2_get_error_message(code, buf, sizeof buf);
  std::string text = n >= 0
                         ? std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(n))
                         : "regular expression engine error " + std::to_string(code);
  return other_error("re.error: " + text);
}

}  // namespace re_detail

namespace {

// Shared by every thread: a compile context is only read while compiling.
// Made once and never destroyed (workers may compile while the process exits).
pcre2_compile_context* compile_context() {
  static pcre2_compile_context* const ctx = [] {
    pcre2_compile_context* c = pcre2_compile_context_create(nullptr);
    // "." and "$" know only "\n" as a line end, whatever PCRE2's build default.
    pcre2_set_newline(c, PCRE2_NEWLINE_LF);
    return c;
  }();
  return ctx;
}

// \C would match a single byte of a UTF-8 sequence and break every
// code-point offset; the language has no such escape, so refuse it.
constexpr uint32_t kCompileOptions = PCRE2_UTF | PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C;

Result<pcre2_code*> compile_regex(const std::string& text) {
  int err = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                                   kCompileOptions, &err, &offset, compile_context());
  if (!code) return re_detail::engine_error(err);
  return code;
}

GroupNamesRef read_group_names(const pcre2_code* code) {
  uint32_t count = 0, entry_size = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &count);
  if (count == 0) return nullptr;
  pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
  pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
  auto names = std::make_shared<GroupNames>();
  names->reserve(count);
  for (uint32_t k = 0; k < count; ++k) {
    const PCRE2_UCHAR* e = table + static_cast<size_t>(k) * entry_size;
    // Each entry: the group number in two bytes, most significant first,
    // then the name, zero-terminated.
    const uint32_t number = (static_cast<uint32_t>(e[0]) << 8) | e[1];
    names->push_back({std::string(reinterpret_cast<const char*>(e + 2)), number});
  }
  // PCRE2 sorts the table by name; the language lists groups by number.
  std::sort(names->begin(), names->end(),
            [](const GroupName& a, const GroupName& b) { return a.number < b.number; });
  return names;
}

Result<PatternRef> compile_pattern(std::string_view pattern) {
  const std::string t = JX_TRY(translate_pattern(pattern));
  auto p = std::make_unique<CompiledPattern>();  // frees what was compiled on failure
  p->source.assign(pattern);
  // ORDER: search, match, fullmatch, tail; the first failure stops.
  p->search = JX_TRY(compile_regex(t));
  p->match = JX_TRY(compile_regex("\\A(?:" + t + ")"));
  p->fullmatch = JX_TRY(compile_regex("\\A(?:" + t + ")\\z"));
  p->tail = JX_TRY(compile_regex("(?:" + t + ")\\z"));
  uint32_t captures = 0;
  pcre2_pattern_info(p->search, PCRE2_INFO_CAPTURECOUNT, &captures);
  p->groups = captures;
  p->group_names = read_group_names(p->search);
  return PatternRef::adopt(p.release());
}

// [SECTION] The per-thread cache

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using PatternCache = std::unordered_map<std::string, PatternRef, TextHash, std::equal_to<>>;

// Created on the thread's first compile, never trimmed; its entries are
// released when the thread ends.
PatternCache& pattern_cache() {
  thread_local PatternCache cache;
  return cache;
}

}  // namespace

Result<PatternRef> re_compile(std::string_view pattern) {
  PatternCache& cache = pattern_cache();
  if (auto it = cache.find(pattern); it != cache.end()) return it->second;
  PatternRef p = JX_TRY(compile_pattern(pattern));
  cache.insert_or_assign(std::string(pattern), p);
  return p;
}

size_t pattern_cache_size() { return pattern_cache().size(); }

}  // namespace jx
