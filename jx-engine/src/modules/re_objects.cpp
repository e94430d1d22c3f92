// re.Pattern and re.Match values: making them, the groups and methods of a
// match, and their text forms.
#include <algorithm>

#include "jx/text.h"
#include "jx/utf8.h"
#include "re_engine.h"

namespace jx {

// A new reference to the pattern a Pattern value holds: it points at the value's payload and
// retains it, so the pattern stays alive for as long as the reference does.
PatternRef PatternRef::of_value(const ScriptValue& v) noexcept {
  PatternRef r;
  // Counting a reference changes no pattern.
  r.p_ = const_cast<CompiledPattern*>(&v.payload<CompiledPattern>());
  r.retain();
  return r;
}

// The value takes one new count on the pattern. If the count wraps to zero, refcount_overflow is
// called.
ScriptValue pattern_value(const PatternRef& p) {
  auto* obj = const_cast<CompiledPattern*>(p.get());  // values never change it
  if (++obj->refs == 0) refcount_overflow();
  return ScriptValue::adopt(Tag::Pattern, obj);
}

std::string_view MatchData::subject() const noexcept { return str_of(text); }

namespace re_detail {

// The spans start unset for the caller to fill. text_bytes keeps the subject's length in bytes.
MatchData* new_match_data(const ScriptValue& text, const GroupNamesRef& names, uint32_t pairs) {
  auto* m = new MatchData;
  m->spans.resize(pairs);
  m->group_names = names;
  m->text = text;
  m->text_bytes = str_of(text).size();
  return m;
}

// sub uses this to give a function its own Match. The spans are copied in, so they stay valid
// after later runs on this thread reuse the match data.
ScriptValue new_match_value(const ScriptValue& text, std::span<const ByteSpan> spans,
                            const GroupNamesRef& names) {
  MatchData* m = new_match_data(text, names, static_cast<uint32_t>(spans.size()));
  std::copy(spans.begin(), spans.end(), m->spans.begin());
  return ScriptValue::adopt(Tag::Match, m);
}

}  // namespace re_detail

// A str key is looked up by name; an unknown name, or a pattern with no names, gives index_error.
// An int key must lie in 0..groups: with 2 groups, keys 0 to 2 pass, while 3 and -1 fail.
Result<uint32_t> match_group_index(const MatchData& m, const ScriptValue& key) {
  if (key.is_str()) {
    if (m.group_names) {
      for (const auto& g : *m.group_names)
        if (g.name == str_of(key)) return g.number;
    }
    return index_error();
  }
  // bool is not a group number, and a big int is beyond every group.
  if (key.is_int() && key.as_int() >= 0 && static_cast<uint64_t>(key.as_int()) <= m.groups())
    return static_cast<uint32_t>(key.as_int());
  return index_error();
}

namespace {

// None for a group that took no part, otherwise a new str of its bytes.
ScriptValue group_text(const MatchData& m, uint32_t g) {
  const ByteSpan& s = m.spans[g];
  if (!s.took_part()) return ScriptValue();
  return new_str(m.subject().substr(s.start, s.end - s.start));
}

}  // namespace

ScriptResult match_group(const ScriptValue& match, const ScriptValue& key) {
  const MatchData& m = match_of(match);
  const uint32_t g = JX_TRY(match_group_index(m, key));
  return group_text(m, g);
}

// Spans are stored in bytes and returned in code points: start counts the characters before the
// span, end adds those inside it. For "héllo", bytes [3,5) give (2,4), because "é" takes two
// bytes. A group that took no part gives (-1,-1).
std::pair<int64_t, int64_t> match_span_chars(const MatchData& m, uint32_t g) {
  const ByteSpan& s = m.spans[g];
  if (!s.took_part()) return {-1, -1};
  const std::string_view t = m.subject();
  const auto start = static_cast<int64_t>(utf8_length(t.substr(0, s.start)));
  const auto len = static_cast<int64_t>(utf8_length(t.substr(s.start, s.end - s.start)));
  return {start, start + len};
}

// With several keys, group returns a tuple in key order, and the first bad key fails the whole
// call. groups puts the default, or None, in place of each group that took no part.
ScriptResult match_method(const ScriptValue& match, std::string_view name, ArgSpan args) {
  const MatchData& m = match_of(match);
  if (name == "start" || name == "end" || name == "span") {
    uint32_t g = 0;
    if (!args.empty()) g = JX_TRY(match_group_index(m, args[0]));
    const auto [start, end] = match_span_chars(m, g);
    if (name == "start") return ScriptValue::from_int(start);
    if (name == "end") return ScriptValue::from_int(end);
    return new_tuple({ScriptValue::from_int(start), ScriptValue::from_int(end)});
  }
  if (name == "group") {
    if (args.empty()) return group_text(m, 0);
    if (args.size() == 1) return match_group(match, args[0]);
    ValueVec out;
    out.reserve(args.size());
    for (const auto& k : args) out.push_back(JX_TRY(match_group(match, k)));
    return new_tuple(std::move(out));
  }
  if (name == "groups") {
    const ScriptValue dflt = args.empty() ? ScriptValue() : args[0];
    ValueVec out;
    out.reserve(m.groups());
    for (uint32_t g = 1; g <= m.groups(); ++g)
      out.push_back(m.spans[g].took_part() ? group_text(m, g) : dflt);
    return new_tuple(std::move(out));
  }
  return unsupported_error("Match." + std::string(name));
}

std::string pattern_repr(const ScriptValue& v) {
  return "re.compile(" + str_repr(pattern_of(v).source) + ")";
}

// Only group 0 is shown: its span in code points and its quoted text.
std::string match_repr(const ScriptValue& v) {
  const MatchData& m = match_of(v);
  const auto [start, end] = match_span_chars(m, 0);
  const ByteSpan& s = m.spans[0];
  return "<re.Match object; span=(" + std::to_string(start) + ", " + std::to_string(end) +
         "), match=" + str_repr(m.subject().substr(s.start, s.end - s.start)) + ">";
}

}  // namespace jx
