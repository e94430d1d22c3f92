// Regular expressions: the language's `re` module over PCRE2 (8-bit, UTF,
// Unicode properties).
//
// [SECTION] Compiled patterns and the per-thread pattern cache
// [SECTION] Match records and re.Match values
// [SECTION] Matching, successive matches, split and sub
// [SECTION] Text forms
//
// Patterns are written in the language's syntax and translated before PCRE2
// sees them ("$" never matches before an inner newline, "\Z" is the very end,
// "{" is literal unless it opens a valid count, "[" inside a class is literal).
// PCRE2 works on UTF-8 byte offsets; every position scripts see counts code
// points. Every match runs under a step limit and a depth/heap limit, so a
// pathological pattern or text ends in "re.error: ..." rather than a hang or
// a stack overflow.
//
// Everything here is confined to the calling thread: patterns, matches and
// the cache use plain reference counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/value.h"

struct pcre2_real_code_8;  // pcre2_code with PCRE2_CODE_UNIT_WIDTH 8

namespace jx {

// [SECTION] Compiled patterns and the per-thread pattern cache

// One named group: its name and group number (1-based).
struct GroupName {
  std::string name;
  uint32_t number = 0;
  friend bool operator==(const GroupName&, const GroupName&) = default;
};
// In group-number order. Shared, immutable once made: a match keeps the list
// of its pattern without keeping the pattern.
using GroupNames = std::vector<GroupName>;
using GroupNamesRef = std::shared_ptr<const GroupNames>;  // null when empty

// The payload of a re.Pattern value; immutable after construction. The four
// regexes are the translated text T searched, \A(?:T), \A(?:T)\z and
// (?:T)\z (the last serves a full match that starts past position 0).
struct CompiledPattern final : PayloadOf<Tag::Pattern> {
  pcre2_real_code_8* search = nullptr;
  pcre2_real_code_8* match = nullptr;
  pcre2_real_code_8* fullmatch = nullptr;
  pcre2_real_code_8* tail = nullptr;
  std::string source;         // the pattern as given, untranslated
  GroupNamesRef group_names;  // null when the pattern names no group
  uint32_t groups = 0;        // capture groups, group 0 not counted
  // Which of the four regexes (bits 1, 2, 4, 8 in the order above) have been
  // handed to PCRE2's JIT: each on its first run, so a pattern pays only for
  // the regexes it uses. A cache of machine code, not a change of meaning.
  mutable uint8_t jit_tried = 0;

  CompiledPattern() = default;
  ~CompiledPattern() override;
};

// A counted reference to a CompiledPattern (plain count, one thread).
class PatternRef {
 public:
  PatternRef() noexcept = default;
  // Takes over one reference (a pattern made with `new` has count 1).
  static PatternRef adopt(CompiledPattern* p) noexcept {
    PatternRef r;
    r.p_ = p;
    return r;
  }
  // One more reference to the pattern of a re.Pattern value.
  static PatternRef of_value(const ScriptValue& v) noexcept;
  PatternRef(const PatternRef& o) noexcept : p_(o.p_) { retain(); }
  PatternRef(PatternRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  PatternRef& operator=(PatternRef o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~PatternRef() {
    if (p_ && --p_->refs == 0) delete p_;
  }

  explicit operator bool() const noexcept { return p_ != nullptr; }
  const CompiledPattern& operator*() const noexcept { return *p_; }
  const CompiledPattern* operator->() const noexcept { return p_; }
  const CompiledPattern* get() const noexcept { return p_; }

 private:
  void retain() const noexcept {
    if (p_ && ++p_->refs == 0) refcount_overflow();
  }
  CompiledPattern* p_ = nullptr;
};

// The compiled form of a pattern text, from this thread's cache when the
// same text (equal bytes) was compiled on this thread before; nothing is
// translated or compiled then. Failures are Other errors "re.error: {}":
// "bad escape (end of pattern)" for a trailing single backslash, else PCRE2's
// own message. Failed compiles are not cached. No flags: inline flag groups
// in the text reach the engine unchanged.
//
// Example:
//   PatternRef p = JX_TRY(re_compile("(?P<year>\\d{4})-(\\d\\d)"));
//   // p->groups == 2, (*p->group_names)[0] == {"year", 1}
Result<PatternRef> re_compile(std::string_view pattern);

// The pattern text PCRE2 compiles for a pattern in the language's syntax;
// the only failure is "re.error: bad escape (end of pattern)".
Result<std::string> translate_pattern(std::string_view pattern);

// A re.Pattern value holding one more reference to `p` (non-null).
ScriptValue pattern_value(const PatternRef& p);
// The pattern of a re.Pattern value; the caller has checked the tag.
inline const CompiledPattern& pattern_of(const ScriptValue& v) {
  return v.payload<CompiledPattern>();
}

// Number of entries in this thread's pattern cache (for tests and probes).
size_t pattern_cache_size();

// [SECTION] Match records and re.Match values

// One group's byte range in the subject, or unset when the group did not
// take part in the match.
struct ByteSpan {
  static constexpr size_t kUnset = std::numeric_limits<size_t>::max();
  size_t start = kUnset;
  size_t end = kUnset;
  bool took_part() const noexcept { return start != kUnset; }
  friend bool operator==(const ByteSpan&, const ByteSpan&) = default;
};

// The payload of a re.Match value; immutable. It shares the subject str with
// the value it was matched on and does not refer to its pattern.
struct MatchData final : PayloadOf<Tag::Match> {
  std::vector<ByteSpan> spans;  // groups + 1 entries: group 0 is the whole match
  GroupNamesRef group_names;    // null when the pattern names no group
  ScriptValue text;             // the subject, a str
  size_t text_bytes = 0;

  uint32_t groups() const noexcept { return static_cast<uint32_t>(spans.size() - 1); }
  std::string_view subject() const noexcept;
};

// The match of a re.Match value; the caller has checked the tag.
inline const MatchData& match_of(const ScriptValue& v) { return v.payload<MatchData>(); }

// The group a key names: a str by exact group name, an int k with
// 0 <= k <= groups; anything else (bool included) is an Index error.
Result<uint32_t> match_group_index(const MatchData& m, const ScriptValue& key);

// The text of the group a key names (a new str), None when that group did
// not take part, or the Index error of match_group_index.
ScriptResult match_group(const ScriptValue& match, const ScriptValue& key);

// A method of a re.Match by name, arguments positional, surplus ignored:
//   "group"  ()        group 0; (k) match_group(k); (k1, k2, ...) a tuple
//   "groups" (default) a tuple of groups 1..groups, default (None) for those
//                      that did not take part
//   "start", "end", "span" (k = 0)  code-point offsets, -1 for a group that
//                      did not take part; span is a 2-tuple
// Any other name: the Unsupported error "Match.{}".
ScriptResult match_method(const ScriptValue& match, std::string_view name, ArgSpan args);

// Code-point span of group g (< spans.size()), (-1, -1) when it did not take part.
std::pair<int64_t, int64_t> match_span_chars(const MatchData& m, uint32_t g);

// [SECTION] Matching, successive matches, split and sub

// ORDER MatchMode: the mode names "match", "search", "fullmatch".
enum class MatchMode : uint8_t { Match, Search, Fullmatch };
std::optional<MatchMode> match_mode_named(std::string_view name);

// Runs `pattern` over the str `text` from code point `pos` (negative: 0;
// beyond the end: the end). Text before pos stays visible to look-behind and
// \A. "match" and "fullmatch" must start exactly at pos. Gives a new
// re.Match value sharing `text`, None when nothing matches, the Type error
// "a str is required" for a text that is not a str, or "re.error: {}" when
// the engine fails (a limit was reached).
ScriptResult re_match(const CompiledPattern& pattern, MatchMode mode, const ScriptValue& text,
                      int64_t pos);
// By mode name; a name other than the three modes is the Unsupported error "re.{}".
ScriptResult re_match(const CompiledPattern& pattern, std::string_view mode,
                      const ScriptValue& text, int64_t pos);

// Capture records of successive matches, flattened: record i holds the
// spans of groups 0..width-1.
struct CaptureList {
  uint32_t width = 1;  // groups + 1
  std::vector<ByteSpan> spans;

  size_t size() const noexcept { return spans.size() / width; }
  bool empty() const noexcept { return spans.empty(); }
  std::span<const ByteSpan> operator[](size_t i) const noexcept {
    return {spans.data() + i * width, width};
  }
};

// Every successive match of the search regex. After an empty match the scan
// moves one character on, and an empty match that touches the end of the
// match before it is not yielded. An engine failure drops what was found and
// gives "re.error: {}".
Result<CaptureList> re_captures_all(const CompiledPattern& pattern, std::string_view text);

// The pieces of `text` between successive matches, each match's groups
// 1..groups (str or None) after the piece before it; at most `maxsplit`
// splits when maxsplit >= 1. A new list value.
ScriptResult re_split(const CompiledPattern& pattern, std::string_view text, int64_t maxsplit);

// `text` (a str) with every successive match replaced. `repl` is a str
// template (\1 .. \99, \g<name>, \g<n>, \\, \a \f \n \r \t \v; \0 is the whole
// match) or a function called with a new re.Match whose result goes through
// str(); any other repl is the Type error "repl must be a str or a function".
// With no match the result is a copy of the text and repl is never looked at.
// A new str value, or the first error (no partial result).
ScriptResult re_sub(const CompiledPattern& pattern, const ScriptValue& repl,
                    const ScriptValue& text);

// [SECTION] Text forms

// "re.compile('...')" for a pattern value: the source text, quoted.
std::string pattern_repr(const ScriptValue& v);
// "<re.Match object; span=(2, 3), match='b'>" for a match value: code-point
// offsets of the whole match and its text, quoted.
std::string match_repr(const ScriptValue& v);

}  // namespace jx
