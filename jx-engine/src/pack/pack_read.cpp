// The pack reader: the pack's JSON text into its records, or an error text.
//
// Reading rules used throughout: a text member is read with json_text, a
// text list with json_text_list; a flag is true only for the JSON literal
// true ("required" alone is true unless it is the literal false); a member of
// a value that is not an object is absent, so an element of the wrong type
// yields a record of defaults. When an object repeats a key the later member
// wins, as it would in a map.
//
// [SECTION] Member readers
// [SECTION] Kinds
// [SECTION] Relations
// [SECTION] Procedures
// [SECTION] read_pack
#include <cmath>

#include "jx/input_text.h"  // parse_float_text, trim_white
#include "jx/num.h"
#include "jx/pack.h"

namespace jx {

namespace {

const json::Value kNull;

const json::Value* member(const json::Value& object, std::string_view name) {
  return object.find_last(name);
}
// The member, or JSON null when absent: expression readers take it as it is.
const json::Value& member_or_null(const json::Value& object, std::string_view name) {
  const json::Value* m = member(object, name);
  return m ? *m : kNull;
}

bool flag(const json::Value& object, std::string_view name) {
  const json::Value* m = member(object, name);
  return m && m->is_bool() && m->as_bool();
}

// [SECTION] Member readers

// A bound: an integer text keeps its digits; another finite number has the
// float text of its double; anything else gives no bound.
std::optional<Bound> read_bound(const json::Value& object, std::string_view name) {
  const json::Value* m = member(object, name);
  if (!m || !m->is_number()) return std::nullopt;
  if (auto n = parse_i64(m->text())) return Bound{static_cast<double>(*n), std::to_string(*n)};
  auto d = parse_decimal_double(m->text());
  if (!d || !std::isfinite(*d)) return std::nullopt;
  return Bound{*d, float_repr(*d)};
}

// A count: an optional "+" and decimal digits within 64 bits.
std::optional<uint64_t> read_count(const json::Value& object, std::string_view name) {
  const json::Value* m = member(object, name);
  if (!m || !m->is_number()) return std::nullopt;
  return parse_u64(m->text());
}

// A default's string value, read with the float syntax of the data tools:
// no digit separators, and their two messages.
Result<double, std::string> read_default_text(std::string_view text) {
  const std::string_view t = trim_white(text);
  if (t.empty()) return std::string("cannot parse float from empty string");
  if (t.find('_') != std::string_view::npos) return std::string("invalid float literal");
  auto d = parse_float_text(t);
  if (!d) return std::string("invalid float literal");
  return *d;
}

// [SECTION] Kinds

Result<Unit, std::string> read_kinds(const json::Value& root, Pack& pack) {
  const json::Value* kinds = member(root, "kinds");
  if (!kinds || !kinds->is_object()) return std::string("no kinds");
  pack.kinds.reserve(kinds->members().size());
  for (const json::Member& m : kinds->members()) {
    Kind k;
    k.name = m.key;
    const std::vector<std::string> dim = json_text_list(m.value, "dim");
    for (size_t i = 0; i < dim.size() && i < units::kDimCount; ++i) {
      auto r = units::parse_exact_rational(dim[i]);
      if (!r) return "bad dimension of " + m.key;
      k.dim[i] = *r;
    }
    k.unit = json_text(m.value, "unit");
    k.difference = flag(m.value, "difference");
    pack.kinds.insert_or_assign(m.key, std::move(k));
  }
  return Unit{};
}

// [SECTION] Relations

Result<std::optional<SymbolDefault>, std::string> read_symbol_default(
    const json::Value& sym, std::string_view relation_key) {
  const json::Value* d = member(sym, "default");
  if (!d || !d->is_object()) return std::optional<SymbolDefault>();
  SymbolDefault out;
  const json::Value* v = member(*d, "value");
  if (v && v->is_number()) {
    auto x = parse_decimal_double(v->text());
    out.value = x && std::isfinite(*x) ? *x : 0.0;
  } else if (v && v->is_string()) {
    out.value = JX_TRY(read_default_text(v->text()));
  } else {
    std::string msg(relation_key);
    return msg + ": bad default";
  }
  out.unit = json_text(*d, "unit");
  if (const json::Value* a = member(*d, "assumption"); a && a->is_string())
    out.assumption = a->text();
  out.unless = json_text_list(*d, "unless");
  return std::optional<SymbolDefault>(std::move(out));
}

Result<RelationForm, std::string> read_relation_form(const json::Value& f) {
  RelationForm out;
  if (const json::Value* alt = member(f, "alt"); alt && alt->is_object())
    out.alt = JX_TRY(read_expr_node(*alt));
  if (const json::Value* v = member(f, "variants"); v && v->is_array())
    out.variants = JX_TRY(read_expr_list(*v));
  out.form = JX_TRY(read_expr_node(member_or_null(f, "form")));
  out.terms = JX_TRY(read_expr_list_value(member_or_null(f, "terms")));
  out.bounded_terms = JX_TRY(read_expr_list_value(member_or_null(f, "bounded_terms")));
  return out;
}

Result<Relation, std::string> read_relation(const json::Value& r) {
  Relation out;
  const std::string key = json_text(r, "key");
  const json::Value* symbols = member(r, "symbols");
  if (!symbols || !symbols->is_object()) return std::string("no symbols");
  for (const std::string& name : json_text_list(r, "order")) {
    const json::Value* sym = member(*symbols, name);
    // A name of "order" that "symbols" lacks is an authoring fault like any
    // other: report it as the pack's error instead of stopping the program.
    if (!sym) return std::string("no entry found for key");
    RelationSymbol s;
    s.name = name;
    s.default_value = JX_TRY(read_symbol_default(*sym, key));
    s.role = json_text(*sym, "role");
    if (s.role.empty()) s.role = "plain";
    s.sign = json_text(*sym, "sign");
    if (s.sign.empty()) s.sign = "any";
    s.kind = json_text(*sym, "kind");
    s.desc = json_text(*sym, "desc");
    out.symbols.push_back(std::move(s));
  }
  const json::Value* forms = member(r, "forms");
  if (!forms || !forms->is_object()) return std::string("no forms");
  for (const json::Member& m : forms->members()) {
    if (!m.value.is_array()) return std::string("bad forms");
    std::vector<RelationForm> list;
    list.reserve(m.value.items().size());
    for (const json::Value& f : m.value.items()) list.push_back(JX_TRY(read_relation_form(f)));
    out.forms.insert_or_assign(m.key, std::move(list));
  }
  out.key = key;
  out.name = json_text(r, "name");
  out.equation = json_text(r, "equation");
  out.lhs = json_text(r, "lhs");
  out.assumptions = json_text_list(r, "assumptions");
  out.requires_ = json_text_list(r, "requires");
  out.excludes = json_text_list(r, "excludes");
  out.dimensions_consistent = flag(r, "dimensions_consistent");
  out.residual_terms = JX_TRY(read_expr_list_value(member_or_null(r, "residual_terms")));
  out.residual_bounded = JX_TRY(read_expr_list_value(member_or_null(r, "residual_bounded")));
  out.family = json_text(r, "family");
  out.examples = json_text_list(r, "examples");
  return out;
}

// [SECTION] Procedures

InputSpec read_input(const json::Value& j) {
  InputSpec in;
  in.symbol = json_text(j, "symbol");
  in.kind = json_text(j, "kind");
  in.meaning = json_text(j, "meaning");
  const json::Value* req = member(j, "required");
  in.required = !(req && req->is_bool() && !req->as_bool());
  in.type = json_text(j, "type");
  in.choices = json_text_list(j, "choices");
  in.min = read_bound(j, "min");
  in.max = read_bound(j, "max");
  in.min_length = read_count(j, "min_length");
  in.max_length = read_count(j, "max_length");
  return in;
}

Result<Procedure, std::string> read_procedure(const json::Value& j) {
  Procedure p;
  if (const json::Value* a = member(j, "inputs"); a && a->is_array()) {
    p.inputs.reserve(a->items().size());
    for (const json::Value& e : a->items()) p.inputs.push_back(read_input(e));
  }
  if (const json::Value* a = member(j, "outputs"); a && a->is_array()) {
    p.outputs.reserve(a->items().size());
    for (const json::Value& e : a->items()) {
      OutputSpec o;
      if (const json::Value* x = member(e, "expr"); x && !x->is_null())
        o.expr = JX_TRY(read_expr_node(*x));
      o.symbol = json_text(e, "symbol");
      o.kind = json_text(e, "kind");
      o.meaning = json_text(e, "meaning");
      p.outputs.push_back(std::move(o));
    }
  }
  if (const json::Value* a = member(j, "conditions"); a && a->is_array()) {
    for (const json::Value& e : a->items()) {
      Condition c;
      c.text = json_text(e, "text");
      c.diff = JX_TRY(read_expr_node(member_or_null(e, "diff")));
      c.op = json_text(e, "op");
      p.conditions.push_back(std::move(c));
    }
  }
  if (const json::Value* a = member(j, "equations"); a && a->is_array()) {
    for (const json::Value& e : a->items()) {
      Equation q;
      q.lhs = JX_TRY(read_expr_node(member_or_null(e, "lhs")));
      q.rhs = JX_TRY(read_expr_node(member_or_null(e, "rhs")));
      p.equations.push_back(std::move(q));
    }
  }
  p.key = json_text(j, "key");
  p.name = json_text(j, "name");
  p.method = json_text(j, "method");
  p.primary = json_text(j, "primary");
  p.assumptions = json_text_list(j, "assumptions");
  p.structured_example = json_text(j, "structured_example");
  p.native = flag(j, "native");
  p.topic = json_text(j, "topic");
  p.keywords = json_text_list(j, "keywords");
  p.templates = json_text_list(j, "templates");
  p.questions = json_text_list(j, "questions");
  return p;
}

}  // namespace

std::string json_text(const json::Value& object, std::string_view name) {
  const json::Value* m = member(object, name);
  return m && m->is_string() ? m->text() : std::string();
}

std::vector<std::string> json_text_list(const json::Value& object, std::string_view name) {
  std::vector<std::string> out;
  const json::Value* m = member(object, name);
  if (!m || !m->is_array()) return out;
  out.reserve(m->items().size());
  for (const json::Value& e : m->items()) {
    if (e.is_string()) out.push_back(e.text());
  }
  return out;
}

Result<std::vector<ExprNode>, std::string> read_expr_list_value(const json::Value& j) {
  if (!j.is_array()) return std::string("expected a list");
  return read_expr_list(j);
}

const Procedure* find_procedure(const std::vector<Procedure>& procedures, std::string_view key) {
  for (const Procedure& p : procedures) {
    if (p.key == key) return &p;
  }
  return nullptr;
}

// [SECTION] read_pack

Result<Pack, std::string> read_pack(std::string_view text) {
  auto parsed = json::parse(text);
  if (!parsed) return parsed.error().text();
  json::Value& root = *parsed;  // the terms and the forms are moved out of it
  Pack pack;
  JX_CHECK(read_kinds(root, pack));

  const json::Value* relations = member(root, "relations");
  if (!relations || !relations->is_array()) return std::string("no relations");
  for (const json::Value& r : relations->items())
    pack.relations.push_back(JX_TRY(read_relation(r)));

  if (const json::Value* procs = member(root, "procedures"); procs && procs->is_array()) {
    pack.procedures.reserve(procs->items().size());
    for (const json::Value& p : procs->items())
      pack.procedures.push_back(JX_TRY(read_procedure(p)));
  }

  if (const json::Value* labels = member(root, "labels"); labels && labels->is_object()) {
    pack.labels.reserve(labels->members().size());
    for (const json::Member& m : labels->members()) {
      if (!m.value.is_array() || m.value.items().size() != 2) continue;
      const json::Value& kind = m.value.items()[0];
      const json::Value& role = m.value.items()[1];
      pack.labels.insert_or_assign(m.key, Label{kind.is_string() ? kind.text() : std::string(),
                                                role.is_string() ? role.text() : std::string()});
    }
  }

  pack.model = json_text(root, "model");
  pack.distribution = json_text(root, "distribution");
  pack.version = json_text(root, "version");
  for (json::Member& m : root.members()) {
    if (m.key == "terms") pack.terms = std::move(m.value);
    if (m.key == "forms" && m.value.is_array()) pack.forms = std::move(m.value.items());
  }
  return pack;
}

}  // namespace jx
