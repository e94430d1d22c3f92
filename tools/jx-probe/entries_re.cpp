// jx-probe entries: the regular-expression module. A pattern argument is a
// str literal compiled with re_compile (this thread's cache); its failure is
// the entry's result.
//
//   re_compile         'pat'                          -> re.compile('pat')
//   translate_pattern  'pat'                          -> the PCRE2 text
//   re_groups          'pat'                          -> (groups, [('name', n), ...])
//   re_match           'pat'  'mode'  'text'  [pos]   -> match repr or None
//                      (mode: 'match', 'search' or 'fullmatch'; pos 0 by default)
//   re_search          'pat'  'text'  [pos]           -> re_match in mode 'search'
//   re_fullmatch       'pat'  'text'  [pos]           -> re_match in mode 'fullmatch'
//   match_group        'pat'  'mode'  'text'  pos  key
//                      -> match_group of the match (None when nothing matched)
//   match_method       'pat'  'mode'  'text'  pos  'name'  args...
//                      -> match_method of the match (None when nothing matched)
//   re_captures_all    'pat'  'text'
//                      -> one tuple per match of code-point spans (start, end) of
//                         groups 0..n, None for a group that did not take part
//   re_split           'pat'  'text'  [maxsplit]      -> list of str/None
//   re_sub             'pat'  repl  'text'            -> str (repl: a template str,
//                      or any other literal to see the repl error)
//   pattern_cache_size                                -> entries in the cache
//
// Example:
//   re_search<TAB>'a+'<TAB>'baaa'   ->   ok<TAB><re.Match object; span=(1, 4), match='aaa'>
#include "jx/convert.h"
#include "jx/re.h"
#include "jx/utf8.h"
#include "registry.h"

namespace probe {

namespace {

using jx::ScriptValue;

bool arg_pattern(const Args& a, size_t i, jx::PatternRef& p, Out& out) {
  std::string text;
  if (!arg_text(a, i, text, out)) return false;
  auto r = jx::re_compile(text);
  if (!r) {
    out = error_out(std::move(r.error()));
    return false;
  }
  p = std::move(r).value();
  return true;
}

bool arg_str_value(const Args& a, size_t i, Out& out) {
  if (!need_args(a, i + 1, out)) return false;
  if (a[i].is_str()) return true;
  out = misuse("argument " + std::to_string(i + 1) + " must be a str");
  return false;
}

// An optional int argument (default 0).
bool arg_opt_i64(const Args& a, size_t i, int64_t& v, Out& out) {
  v = 0;
  if (a.size() <= i) return true;
  auto r = jx::to_i64(a[i]);
  if (!r) {
    out = error_out(std::move(r.error()));
    return false;
  }
  v = *r;
  return true;
}

Out match_in_mode(Args& a, const char* mode) {
  Out out;
  jx::PatternRef p;
  int64_t pos;
  if (!arg_pattern(a, 0, p, out) || !arg_str_value(a, 1, out) || !arg_opt_i64(a, 2, pos, out))
    return out;
  return result_out(jx::re_match(*p, std::string_view(mode), a[1], pos));
}

// The match of a, [pattern, mode, text, pos]; None when nothing matched.
bool arg_match(const Args& a, ScriptValue& m, Out& out) {
  jx::PatternRef p;
  std::string mode;
  int64_t pos;
  if (!arg_pattern(a, 0, p, out) || !arg_text(a, 1, mode, out) || !arg_str_value(a, 2, out) ||
      !need_args(a, 4, out) || !arg_opt_i64(a, 3, pos, out))
    return false;
  auto r = jx::re_match(*p, std::string_view(mode), a[2], pos);
  if (!r) {
    out = error_out(std::move(r.error()));
    return false;
  }
  m = std::move(r).value();
  return true;
}

ScriptValue span_value(const std::string& text, const jx::ByteSpan& s) {
  if (!s.took_part()) return ScriptValue();
  const auto start =
      static_cast<int64_t>(jx::utf8_length(std::string_view(text).substr(0, s.start)));
  const auto len = static_cast<int64_t>(
      jx::utf8_length(std::string_view(text).substr(s.start, s.end - s.start)));
  return jx::new_tuple({ScriptValue::from_int(start), ScriptValue::from_int(start + len)});
}

const Registrar reg{
    {"re_compile",
     [](Args& a) {
       Out out;
       jx::PatternRef p;
       if (!arg_pattern(a, 0, p, out)) return out;
       return value_out(jx::pattern_value(p));
     }},
    {"translate_pattern",
     [](Args& a) {
       Out out;
       std::string t;
       if (!arg_text(a, 0, t, out)) return out;
       auto r = jx::translate_pattern(t);
       if (!r) return error_out(std::move(r.error()));
       return text_out(std::move(r).value());
     }},
    {"re_groups",
     [](Args& a) {
       Out out;
       jx::PatternRef p;
       if (!arg_pattern(a, 0, p, out)) return out;
       jx::ValueVec names;
       if (p->group_names) {
         for (const auto& g : *p->group_names)
           names.push_back(jx::new_tuple({jx::new_str(g.name), ScriptValue::from_int(g.number)}));
       }
       return value_out(
           jx::new_tuple({ScriptValue::from_int(p->groups), jx::new_list(std::move(names))}));
     }},
    {"re_match",
     [](Args& a) {
       Out out;
       jx::PatternRef p;
       std::string mode;
       int64_t pos;
       if (!arg_pattern(a, 0, p, out) || !arg_text(a, 1, mode, out) || !arg_str_value(a, 2, out) ||
           !arg_opt_i64(a, 3, pos, out))
         return out;
       return result_out(jx::re_match(*p, std::string_view(mode), a[2], pos));
     }},
    {"re_search", [](Args& a) { return match_in_mode(a, "search"); }},
    {"re_fullmatch", [](Args& a) { return match_in_mode(a, "fullmatch"); }},
    {"match_group",
     [](Args& a) {
       Out out;
       ScriptValue m;
       if (!arg_match(a, m, out) || !need_args(a, 5, out)) return out;
       if (!m.is_match()) return value_out(ScriptValue());
       return result_out(jx::match_group(m, a[4]));
     }},
    {"match_method",
     [](Args& a) {
       Out out;
       ScriptValue m;
       std::string name;
       if (!arg_match(a, m, out) || !arg_text(a, 4, name, out)) return out;
       if (!m.is_match()) return value_out(ScriptValue());
       return result_out(jx::match_method(m, name, jx::ArgSpan(a).subspan(5)));
     }},
    {"re_captures_all",
     [](Args& a) {
       Out out;
       jx::PatternRef p;
       std::string text;
       if (!arg_pattern(a, 0, p, out) || !arg_text(a, 1, text, out)) return out;
       auto r = jx::re_captures_all(*p, text);
       if (!r) return error_out(std::move(r.error()));
       jx::ValueVec records;
       for (size_t i = 0; i < r->size(); ++i) {
         jx::ValueVec spans;
         for (const auto& s : (*r)[i]) spans.push_back(span_value(text, s));
         records.push_back(jx::new_tuple(std::move(spans)));
       }
       return value_out(jx::new_list(std::move(records)));
     }},
    {"re_split",
     [](Args& a) {
       Out out;
       jx::PatternRef p;
       std::string text;
       int64_t maxsplit;
       if (!arg_pattern(a, 0, p, out) || !arg_text(a, 1, text, out) ||
           !arg_opt_i64(a, 2, maxsplit, out))
         return out;
       return result_out(jx::re_split(*p, text, maxsplit));
     }},
    {"re_sub",
     [](Args& a) {
       Out out;
       jx::PatternRef p;
       if (!arg_pattern(a, 0, p, out) || !need_args(a, 2, out) || !arg_str_value(a, 2, out))
         return out;
       return result_out(jx::re_sub(*p, a[1], a[2]));
     }},
    {"pattern_cache_size",
     [](Args&) {
       return value_out(ScriptValue::from_int(static_cast<int64_t>(jx::pattern_cache_size())));
     }},
};

}  // namespace

}  // namespace probe
