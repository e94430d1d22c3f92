// Method dispatch: the receiver's kind picks the table of names, and the
// re.Pattern methods, which only check their arguments before handing over
// to the regular-expression module.
#include "jx/methods.h"

#include "jx/convert.h"
#include "jx/re.h"
#include "jx/sym.h"

namespace jx {

ScriptError unknown_method(std::string_view name) { return unsupported_error("method ." + std::string(name)); }

// Expr and Poly receivers share the symbolic method table. Kinds with no table report the method
// as unsupported.
ScriptResult call_method(const ScriptValue& receiver, std::string_view name, ArgSpan args) {
  switch (receiver.tag()) {
    case Tag::List: return list_method(receiver, name, args);
    case Tag::Tuple: return tuple_method(receiver, name, args);
    case Tag::Str: return str_method(receiver, name, args);
    case Tag::Dict: return dict_method(receiver, name, args);
    case Tag::Set: return set_method(receiver, name, args);
    case Tag::Pattern: return pattern_method(receiver, name, args);
    case Tag::Match: return match_method(receiver, name, args);
    case Tag::Expr:
    case Tag::Poly: return call_sym_method(receiver, name, args);
    default: return unknown_method(name);
  }
}

namespace {

// Type "{}()" with the method name: the pattern methods' missing-argument error.
ScriptError pattern_arity(std::string_view name) { return type_error(std::string(name) + "()"); }

Result<Unit> require_str(const ScriptValue& v) {
  if (!v.is_str()) return type_error("a str is required");
  return Unit{};
}

}  // namespace

ScriptResult pattern_method(const ScriptValue& pattern, std::string_view name, ArgSpan args) {
  const CompiledPattern& p = pattern_of(pattern);
  // match and search take the string and an optional start position, 0 by default. The method name
  // is passed on, so one routine serves both.
  if (name == "match" || name == "search") {
    if (args.empty()) return pattern_arity(name);
    JX_CHECK(require_str(args[0]));
    const int64_t pos = args.size() > 1 ? JX_TRY(to_i64(args[1])) : 0;
    return re_match(p, name, args[0], pos);
  }
  if (name == "split") {
    if (args.empty()) return pattern_arity(name);
    JX_CHECK(require_str(args[0]));
    // maxsplit defaults to 0, and the string goes on as its text rather than as the value.
    const int64_t maxsplit = args.size() > 1 ? JX_TRY(to_i64(args[1])) : 0;
    return re_split(p, str_of(args[0]), maxsplit);
  }
  if (name == "sub") {
    // sub needs two arguments and checks only the second as a str; the first goes to re_sub
    // unchecked.
    if (args.size() < 2) return pattern_arity(name);
    JX_CHECK(require_str(args[1]));
    return re_sub(p, args[0], args[1]);
  }
  // Unknown names report "re.<name>" as unsupported rather than through unknown_method.
  return unsupported_error("re." + std::string(name));
}

}  // namespace jx
