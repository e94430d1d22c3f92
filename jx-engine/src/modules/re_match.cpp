// Running patterns: the per-thread match state, match/search/fullmatch,
// successive matches, split, and sub with its replacement templates.
//
// [SECTION] Per-thread match state and one regex run
// [SECTION] match, search, fullmatch
// [SECTION] Successive matches and split
// [SECTION] Replacement templates and sub
#include <algorithm>
#include <cstdlib>

#include "jx/text.h"
#include "jx/utf8.h"
#include "re_engine.h"

namespace jx {

namespace re_detail {

namespace {

// [SECTION] Per-thread match state and one regex run

// One match context (limits, JIT stack) and one reusable match-data block
// per thread; freed when the thread ends. A JIT stack is never shared
// between threads, so neither is the context that names it.
struct MatchState {
  pcre2_match_context* context = nullptr;
  pcre2_jit_stack* jit_stack = nullptr;
  pcre2_match_data* data = nullptr;
  uint32_t pairs = 0;

  MatchState() {
    context = pcre2_match_context_create(nullptr);
    if (!context) std::abort();  // allocation failure ends the process
    pcre2_set_match_limit(context, kMatchLimit);
    pcre2_set_depth_limit(context, kDepthLimit);
    pcre2_set_heap_limit(context, kHeapLimitKiB);
    jit_stack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
    // Without a stack of its own the JIT uses 32 KiB of the machine stack.
    if (jit_stack) pcre2_jit_stack_assign(context, nullptr, jit_stack);
  }
  ~MatchState() {
    pcre2_match_data_free(data);
    pcre2_jit_stack_free(jit_stack);
    pcre2_match_context_free(context);
  }
  MatchState(const MatchState&) = delete;
  MatchState& operator=(const MatchState&) = delete;

  void reserve(uint32_t n) {
    if (n <= pairs) return;
    pcre2_match_data_free(data);
    pairs = std::max<uint32_t>(n, 16);
    data = pcre2_match_data_create(pairs, nullptr);
    if (!data) std::abort();
  }
};

MatchState& match_state() {
  thread_local MatchState state;
  return state;
}

}  // namespace

const pcre2_code* jit_ready(const CompiledPattern& p, pcre2_code* code) {
  const uint8_t bit = code == p.search ? 1 : code == p.match ? 2 : code == p.fullmatch ? 4 : 8;
  if (!(p.jit_tried & bit)) {
    p.jit_tried |= bit;
    // Without JIT support (or memory for it) the interpreter runs the regex;
    // the results are the same.
    (void)pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  }
  return code;
}

RunResult run_regex(const pcre2_code* code, std::string_view text, size_t start, uint32_t pairs,
                    uint32_t options) {
  MatchState& st = match_state();
  st.reserve(pairs);
  // A default string_view has no data; PCRE2 wants a pointer even for "".
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data() ? text.data() : "");
  int rc = pcre2_match(code, subject, text.size(), start, options, st.data, st.context);
  if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
    // Deep backtracking outgrew the JIT stack: the interpreter keeps its
    // frames on the heap, bounded by the depth and heap limits.
    rc =
        pcre2_match(code, subject, text.size(), start, options | PCRE2_NO_JIT, st.data, st.context);
  }
  return {rc, pcre2_get_ovector_pointer(st.data)};
}

size_t byte_of_char(std::string_view s, uint64_t n) noexcept {
  size_t i = 0;
  for (; i < s.size(); ++i) {
    // Count lead bytes (utf8_length's rule): stop at the n-th one.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == 0) return i;
      --n;
    }
  }
  return i;
}

namespace {

// The spans of groups 0..pairs-1 from a successful run.
void copy_spans(const RunResult& r, uint32_t pairs, ByteSpan* out) {
  for (uint32_t g = 0; g < pairs; ++g) {
    // Pairs at or past rc did not take part (PCRE2 also marks them unset).
    const bool set =
        (r.rc == 0 || g < static_cast<uint32_t>(r.rc)) && r.ovector[2 * g] != PCRE2_UNSET;
    out[g] = set ? ByteSpan{r.ovector[2 * g], r.ovector[2 * g + 1]} : ByteSpan{};
  }
}

}  // namespace

}  // namespace re_detail

using re_detail::run_regex;
using re_detail::RunResult;

// [SECTION] match, search, fullmatch

std::optional<MatchMode> match_mode_named(std::string_view name) {
  if (name == "match") return MatchMode::Match;
  if (name == "search") return MatchMode::Search;
  if (name == "fullmatch") return MatchMode::Fullmatch;
  return std::nullopt;
}

ScriptResult re_match(const CompiledPattern& pattern, MatchMode mode, const ScriptValue& text,
                      int64_t pos) {
  if (!text.is_str()) return type_error("a str is required");
  const std::string& s = str_of(text);
  const size_t b = pos > 0 ? re_detail::byte_of_char(s, static_cast<uint64_t>(pos)) : 0;
  pcre2_code* code;
  uint32_t options = 0;
  if (b == 0) {
    code = mode == MatchMode::Match    ? pattern.match
           : mode == MatchMode::Search ? pattern.search
                                       : pattern.fullmatch;
  } else {
    // Past 0, \A no longer anchors: run over the whole text (look-behind and
    // \A see what lies before b), with the attempt pinned at b for the
    // anchored modes. This is the first match at or after b whenever that
    // one starts at b, without scanning the rest of the text when it does not.
    code = mode == MatchMode::Fullmatch ? pattern.tail : pattern.search;
    if (mode != MatchMode::Search) options = PCRE2_ANCHORED;
  }
  const uint32_t pairs = pattern.groups + 1;
  const RunResult r = run_regex(re_detail::jit_ready(pattern, code), s, b, pairs, options);
  if (r.rc == PCRE2_ERROR_NOMATCH) return ScriptValue();
  if (r.rc < 0) return re_detail::engine_error(r.rc);
  // \K can move the reported start past the attempt.
  if (b > 0 && mode != MatchMode::Search && r.ovector[0] != b) return ScriptValue();
  MatchData* m = re_detail::new_match_data(text, pattern.group_names, pairs);
  re_detail::copy_spans(r, pairs, m->spans.data());
  return ScriptValue::adopt(Tag::Match, m);
}

ScriptResult re_match(const CompiledPattern& pattern, std::string_view mode,
                      const ScriptValue& text, int64_t pos) {
  const auto m = match_mode_named(mode);
  if (!m) return unsupported_error("re." + std::string(mode));
  return re_match(pattern, *m, text, pos);
}

// [SECTION] Successive matches and split

Result<CaptureList> re_captures_all(const CompiledPattern& pattern, std::string_view text) {
  CaptureList out;
  out.width = pattern.groups + 1;
  out.spans.reserve(size_t{8} * out.width);
  size_t start = 0;
  bool have_prev = false;
  size_t prev_end = 0;
  // The first run checks that the whole text is UTF-8; later runs need not
  // (checking again from each start would make the scan quadratic).
  uint32_t options = 0;
  const pcre2_code* search = re_detail::jit_ready(pattern, pattern.search);
  while (start <= text.size()) {
    const RunResult r = run_regex(search, text, start, out.width, options);
    if (r.rc == PCRE2_ERROR_NOMATCH) break;
    if (r.rc < 0) return re_detail::engine_error(r.rc);
    options = PCRE2_NO_UTF_CHECK;
    const size_t s = r.ovector[0], e = r.ovector[1];
    if (e > s) {
      start = e;
    } else {
      // An empty match: move one character on (one past the end at the end).
      start = e + (e < text.size() ? utf8_seq_len(static_cast<unsigned char>(text[e])) : 1);
      if (have_prev && e == prev_end) continue;  // touches the match before it
    }
    have_prev = true;
    prev_end = e;
    const size_t at = out.spans.size();
    out.spans.resize(at + out.width);
    re_detail::copy_spans(r, out.width, out.spans.data() + at);
  }
  return out;
}

namespace {

// text[a, b) as a new str; empty when b < a (never with PCRE2's spans).
ScriptValue piece(std::string_view text, size_t a, size_t b) {
  return new_str(b > a ? text.substr(a, b - a) : std::string_view());
}

}  // namespace

ScriptResult re_split(const CompiledPattern& pattern, std::string_view text, int64_t maxsplit) {
  const CaptureList caps = JX_TRY(re_captures_all(pattern, text));
  ValueVec out;
  out.reserve(caps.size() * caps.width + 1);
  size_t last = 0;
  int64_t splits = 0;
  for (size_t i = 0; i < caps.size(); ++i) {
    if (maxsplit >= 1 && splits >= maxsplit) break;
    const auto rec = caps[i];
    out.push_back(piece(text, last, rec[0].start));
    for (uint32_t g = 1; g < caps.width; ++g)
      out.push_back(rec[g].took_part() ? piece(text, rec[g].start, rec[g].end) : ScriptValue());
    last = rec[0].end;
    ++splits;
  }
  out.push_back(new_str(text.substr(std::min(last, text.size()))));
  return new_list(std::move(out));
}

// [SECTION] Replacement templates and sub

namespace {

// A replacement template read once: literal runs and group references in
// order. Every template error depends only on the template and the pattern,
// so reading it once at the first match fails exactly where reading it
// afresh for each match would.
struct TemplatePart {
  std::string literal;  // copied first
  int64_t group = -1;   // then this group's text, when >= 0
};
using Template = std::vector<TemplatePart>;

ScriptError template_error(std::string what) { return other_error("re.error: " + what); }

bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

// An unsigned decimal number: digits with an optional leading "+", within
// 64 bits. Anything else (a sign alone, "-1", too many digits) is a name.
std::optional<uint64_t> group_number_text(const char32_t* b, const char32_t* e) {
  if (b != e && *b == '+') ++b;
  if (b == e) return std::nullopt;
  uint64_t n = 0;
  for (; b != e; ++b) {
    if (!is_ascii_digit(*b)) return std::nullopt;
    const uint64_t d = *b - '0';
    if (n > (UINT64_MAX - d) / 10) return std::nullopt;
    n = n * 10 + d;
  }
  return n;
}

Result<Template> read_template(std::string_view text, const CompiledPattern& pattern) {
  const std::vector<char32_t> cs = str_to_chars(text);
  const size_t n = cs.size();
  Template parts(1);
  auto add_group = [&](uint64_t g) -> Result<Unit> {
    if (g > pattern.groups) return template_error("invalid group reference " + std::to_string(g));
    parts.back().group = static_cast<int64_t>(g);
    parts.emplace_back();
    return Unit{};
  };
  size_t i = 0;
  while (i < n) {
    const char32_t c = cs[i];
    if (c != '\\' || i + 1 == n) {  // a final backslash is copied too
      utf8_append(parts.back().literal, c);
      ++i;
      continue;
    }
    const char32_t d = cs[i + 1];
    std::string& lit = parts.back().literal;
    if (is_ascii_digit(d)) {
      uint64_t g = d - '0';
      i += 2;
      if (i < n && is_ascii_digit(cs[i])) g = g * 10 + (cs[i++] - '0');
      JX_CHECK(add_group(g));
    } else if (d == 'g') {
      // \g<name>: the name runs from the third character after the
      // backslash (the one after "<") to the first ">".
      size_t close = i + 2;
      while (close < n && cs[close] != '>') ++close;
      if (close == n) return template_error("missing >");
      if (close < i + 3) return template_error("missing <");  // "\g>": no room for a name
      const char32_t* nb = cs.data() + i + 3;
      const char32_t* ne = cs.data() + close;
      if (auto g = group_number_text(nb, ne)) {
        JX_CHECK(add_group(*g));
      } else {
        const std::string name = chars_to_string(nb, ne);
        int64_t found = -1;
        if (pattern.group_names) {
          for (const auto& gn : *pattern.group_names) {
            if (gn.name == name) {
              found = gn.number;
              break;
            }
          }
        }
        if (found < 0) return template_error("unknown group name '" + name + "'");
        JX_CHECK(add_group(static_cast<uint64_t>(found)));
      }
      i = close + 1;
    } else {
      switch (d) {
        case '\\':
          lit += '\\';
          break;
        case 'a':
          lit += '\a';
          break;
        case 'f':
          lit += '\f';
          break;
        case 'n':
          lit += '\n';
          break;
        case 'r':
          lit += '\r';
          break;
        case 't':
          lit += '\t';
          break;
        case 'v':
          lit += '\v';
          break;
        default:
          if (is_ascii_letter(d)) {
            std::string msg = "bad escape \\";
            msg += static_cast<char>(d);
            return template_error(std::move(msg));
          }
          lit += '\\';
          utf8_append(lit, d);
          break;
      }
      i += 2;
    }
  }
  return parts;
}

void expand_template(const Template& t, std::span<const ByteSpan> rec, std::string_view text,
                     std::string& out) {
  for (const auto& part : t) {
    out += part.literal;
    if (part.group >= 0) {
      const ByteSpan& g = rec[static_cast<size_t>(part.group)];
      if (g.took_part() && g.end > g.start) out.append(text.substr(g.start, g.end - g.start));
    }
  }
}

}  // namespace

ScriptResult re_sub(const CompiledPattern& pattern, const ScriptValue& repl,
                    const ScriptValue& text) {
  if (!text.is_str()) return type_error("a str is required");
  const std::string& s = str_of(text);
  const CaptureList caps = JX_TRY(re_captures_all(pattern, s));
  if (caps.empty()) return new_str(s);
  Template tmpl;
  if (repl.is_str()) {
    tmpl = JX_TRY(read_template(str_of(repl), pattern));
  } else if (!repl.is_function()) {
    return type_error("repl must be a str or a function");
  }
  std::string out;
  out.reserve(s.size());
  size_t last = 0;
  for (size_t i = 0; i < caps.size(); ++i) {
    const auto rec = caps[i];
    if (rec[0].start > last) out.append(s, last, rec[0].start - last);
    if (repl.is_str()) {
      expand_template(tmpl, rec, s, out);
    } else {
      // The function may match again on this thread: `caps` is our own copy.
      const ScriptValue m = re_detail::new_match_value(text, rec, pattern.group_names);
      const ScriptValue r = JX_TRY(call_function(repl, ArgSpan(&m, 1)));
      out += value_str(r);
    }
    last = rec[0].end;
  }
  if (last < s.size()) out.append(s, last);
  return new_str(std::move(out));
}

}  // namespace jx
