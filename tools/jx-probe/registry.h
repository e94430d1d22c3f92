// jx-probe's table of runtime entries: name -> handler. Each group of entries
// registers itself from its own file with a static Registrar.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/json.h"
#include "jx/value.h"

namespace probe {

// What one request prints: ok<TAB>repr, ok<TAB>text, or err<TAB>kind<TAB>message.
struct Out {
  enum class Kind { Value, Text, Error, Misuse } kind = Kind::Text;
  jx::ScriptValue value;
  std::string text;
  jx::ScriptError error;
};

inline Out value_out(jx::ScriptValue v) { return {Out::Kind::Value, std::move(v), {}, {}}; }
inline Out text_out(std::string t) { return {Out::Kind::Text, {}, std::move(t), {}}; }
inline Out error_out(jx::ScriptError e) { return {Out::Kind::Error, {}, {}, std::move(e)}; }
// A request the probe itself cannot run (wrong arguments for the entry).
inline Out misuse(std::string t) { return {Out::Kind::Misuse, {}, std::move(t), {}}; }
template <class T>
Out result_out(jx::Result<T> r, std::function<Out(T&)> ok) {
  if (!r) return error_out(std::move(r.error()));
  return ok(r.value());
}
inline Out result_out(jx::ScriptResult r) {
  if (!r) return error_out(std::move(r.error()));
  return value_out(std::move(r).value());
}

using Args = std::vector<jx::ScriptValue>;
using Entry = std::function<Out(Args&)>;

struct Registrar {
  Registrar(std::initializer_list<std::pair<const char*, Entry>> entries);
};
// One entry whose name is made at run time.
void register_entry(std::string name, Entry entry);
const Entry* find_entry(std::string_view name);

// Argument helpers: a probe misuse when the argument is missing or of the
// wrong kind.
bool need_args(const Args& a, size_t n, Out& out);
bool arg_u64(const Args& a, size_t i, uint64_t& v, Out& out);
bool arg_double(const Args& a, size_t i, double& v, Out& out);
bool arg_text(const Args& a, size_t i, std::string& v, Out& out);
// A str argument holding JSON text, parsed.
bool arg_json(const Args& a, size_t i, jx::json::Value& v, Out& out);

}  // namespace probe
