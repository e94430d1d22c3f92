// Relation symbol names: the loose names a caller may give a quantity of a
// relation (symbol, kind/role, kind, question phrase, description).
#include "jx/input_text.h"  // trim_white, lower_case_text
#include "jx/relation.h"

namespace jx {

namespace {

// Collects the symbols that pass `test`, in order; decides only for exactly
// one. `found` tells a decision from "several" (both give no symbol
// otherwise).
template <class Test>
const RelationSymbol* only_one(const std::vector<RelationSymbol>& symbols, size_t& found,
                               Test test) {
  const RelationSymbol* one = nullptr;
  found = 0;
  for (const RelationSymbol& s : symbols) {
    if (!test(s)) continue;
    ++found;
    one = &s;
  }
  return found == 1 ? one : nullptr;
}

std::string replaced(std::string text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

}  // namespace

const RelationSymbol* find_relation_symbol(const std::vector<RelationSymbol>& symbols,
                                           std::string_view symbol) {
  for (const RelationSymbol& s : symbols)
    if (s.name == symbol) return &s;
  return nullptr;
}

std::vector<std::string> spaced_texts(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  out.reserve(texts.size());
  for (const std::string& t : texts) out.push_back(replaced(t, '_', ' '));
  return out;
}

std::optional<std::string> resolve_symbol_name(const std::vector<RelationSymbol>& symbols,
                                               const Pack& pack, std::string_view name) {
  size_t found = 0;
  // 1. The symbol itself, exactly.
  if (find_relation_symbol(symbols, name)) return std::string(name);
  // 3. "kind/role", exactly; a name with "/" is decided here.
  if (const size_t slash = name.find('/'); slash != std::string_view::npos) {
    const std::string_view kind = name.substr(0, slash);
    std::string_view role = name.substr(slash + 1);
    if (role.empty()) role = "plain";
    const RelationSymbol* s = only_one(
        symbols, found, [&](const RelationSymbol& r) { return r.kind == kind && r.role == role; });
    if (s) return s->name;
    return std::nullopt;
  }
  // 2. The normal form: trimmed, lower case, "_" as a space.
  const std::string m = replaced(lower_case_text(trim_white(name)), '_', ' ');
  // 4. The kind, with spaces as "_".
  const std::string k = replaced(m, ' ', '_');
  if (const RelationSymbol* s =
          only_one(symbols, found, [&](const RelationSymbol& r) { return r.kind == k; }))
    return s->name;
  // 5. A question phrase of the labels decides either way.
  if (!pack.labels.empty()) {
    if (const auto label = pack.labels.find(m); label != pack.labels.end()) {
      const Label& l = label->second;
      const RelationSymbol* s = only_one(symbols, found, [&](const RelationSymbol& r) {
        return r.kind == l.kind && r.role == l.role;
      });
      if (s) return s->name;
      if (found == 0) {
        s = only_one(symbols, found, [&](const RelationSymbol& r) { return r.kind == l.kind; });
        if (s) return s->name;
      }
      return std::nullopt;
    }
  }
  // 6. The description, lower case on both sides, otherwise exact.
  const RelationSymbol* s = only_one(symbols, found, [&](const RelationSymbol& r) {
    return !r.desc.empty() && lower_case_text(r.desc) == m;
  });
  if (s) return s->name;
  return std::nullopt;
}

}  // namespace jx
