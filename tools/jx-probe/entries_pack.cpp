// jx-probe entries: unit texts, exact exponents, input texts, coercion,
// expression trees and the pack reader.
//
// Forms (arguments are script literals; JSON arguments are str literals
// holding JSON text). A failure text comes back as err<TAB>Value<TAB>text.
//   parse_unit_text       'kg/(m^2*s)'         -> ok  dim (1, -2, -1, 0, 0, 0, 0, 0) factor 1.0
//   offset 0.0 lookup_unit_symbol    'hp'                 -> ok  not_prefixable factor
//   745.6998715822702 parse_exact_rational  '2/4'                -> ok  1/2          (err Value
//   "nothing" when it does not read) parse_float_text      '1_000.5'            -> 1000.5 (None
//   when it does not read) split_vector_text     '[1, 2; 3]'          -> ['1', '2', '3']
//   read_edge_text        'A-B 4; B-C'         -> [['A', 'B', '4'], ['B', 'C']]  (err Value "bad
//   piece: ..." ) looks_like_integer    '1,000'              -> True json_value_repr       '[1,
//   "x", true]'     -> ok  [1, 'x', True] input_value_repr      '2.50'               -> ok  2.5
//   (the JSON value as a raw input) coerce_input          '{"symbol": "v", "type": "vector",
//   "max_length": 3}'  '"6 6 7"'
//                                              -> ok  Vector [6.0, 6.0, 7.0]
//                         a Message failure    -> err Value v: allows at most 3 entries, got 4
//                         an Unreadable one    -> err Other unreadable
//   coerce_number_item    '"1,000"'  'x'       -> 1000.0           (err Value with the message)
//   read_expr_node        '{"^": [{"s": "x"}, {"n": 2}]}'  -> ok  x^2.0
//   read_pack             '{"kinds": {}, "relations": []}' -> ok  0 kinds, 0 relations, 0
//   procedures, 0 labels, 0 forms
#include "jx/coerce.h"
#include "jx/expr.h"
#include "jx/input_text.h"
#include "jx/input_value.h"
#include "jx/json.h"
#include "jx/num.h"
#include "jx/pack.h"
#include "jx/units.h"
#include "registry.h"

namespace probe {

namespace {

using jx::ScriptValue;

// One str argument, handed to f.
Out with_text(Args& a, const std::function<Out(const std::string&)>& f) {
  Out out;
  std::string t;
  if (!arg_text(a, 0, t, out)) return out;
  return f(t);
}


ScriptValue str_list(const std::vector<std::string>& items) {
  jx::ValueVec v;
  v.reserve(items.size());
  for (const auto& s : items) v.push_back(jx::new_str(s));
  return jx::new_list(std::move(v));
}

// An InputSpec from its JSON record, read the way the pack reader reads one.
bool arg_spec(const Args& a, size_t i, jx::InputSpec& spec, Out& out) {
  jx::json::Value j;
  if (!arg_json(a, i, j, out)) return false;
  auto p = jx::read_pack(R"({"kinds": {}, "relations": [], "procedures": [{"inputs": [)" +
                         jx::json::write(j) + "]}]}");
  if (!p) {
    out = misuse("spec: " + p.error());
    return false;
  }
  spec = p->procedures[0].inputs[0];
  return true;
}

const Registrar reg{
    {"parse_unit_text",
     [](Args& a) {
       return with_text(a, [](const std::string& t) {
         auto u = jx::units::parse_unit_text(t);
         if (!u) return error_out(jx::value_error(u.error()));
         return text_out("dim " + jx::units::dim_text(u->dim) + " factor " +
                         jx::float_repr(u->factor) + " offset " + jx::float_repr(u->offset));
       });
     }},
    {"lookup_unit_symbol",
     [](Args& a) {
       return with_text(a, [](const std::string& t) {
         const jx::units::UnitEntry e = jx::units::lookup_unit_symbol(t);
         switch (e.state) {
           case jx::units::UnitLookup::prefixable:
             return text_out("prefixable factor " + jx::float_repr(e.factor));
           case jx::units::UnitLookup::not_prefixable:
             return text_out("not_prefixable factor " + jx::float_repr(e.factor));
           case jx::units::UnitLookup::not_found:
             break;
         }
         return text_out("not_found");
       });
     }},
    {"parse_exact_rational",
     [](Args& a) {
       return with_text(a, [](const std::string& t) {
         auto r = jx::units::parse_exact_rational(t);
         if (!r) return error_out(jx::value_error("nothing"));
         return text_out(std::to_string(r->num) + "/" + std::to_string(r->den));
       });
     }},
    {"parse_float_text",
     [](Args& a) {
       return with_text(a, [](const std::string& t) {
         auto d = jx::parse_float_text(t);
         return value_out(d ? ScriptValue::from_float(*d) : ScriptValue());
       });
     }},
    {"split_vector_text",
     [](Args& a) {
       return with_text(
           a, [](const std::string& t) { return value_out(str_list(jx::split_vector_text(t))); });
     }},
    {"read_edge_text",
     [](Args& a) {
       return with_text(a, [](const std::string& t) {
         jx::EdgeTextReading r = jx::read_edge_text(t);
         if (r.bad_piece) return error_out(jx::value_error("bad piece: " + *r.bad_piece));
         jx::ValueVec edges;
         for (const auto& e : r.edges) edges.push_back(str_list(e));
         return value_out(jx::new_list(std::move(edges)));
       });
     }},
    {"looks_like_integer",
     [](Args& a) {
       return with_text(a, [](const std::string& t) {
         return value_out(ScriptValue::from_bool(jx::looks_like_integer(t)));
       });
     }},
    {"json_value_repr",
     [](Args& a) {
       Out out;
       jx::json::Value j;
       if (!arg_json(a, 0, j, out)) return out;
       return text_out(jx::json_value_repr(j));
     }},
    {"input_value_repr",
     [](Args& a) {
       Out out;
       jx::json::Value j;
       if (!arg_json(a, 0, j, out)) return out;
       return text_out(jx::input_value_repr(jx::input_value_from_json(j)));
     }},
    {"coerce_input",
     [](Args& a) {
       Out out;
       jx::InputSpec spec;
       jx::json::Value raw;
       if (!arg_spec(a, 0, spec, out) || !arg_json(a, 1, raw, out)) return out;
       auto r = jx::coerce_input(spec, jx::input_value_from_json(raw));
       if (r) return text_out(jx::coerced_value_text(*r));
       if (r.error().is_unreadable()) return error_out(jx::other_error("unreadable"));
       return error_out(jx::value_error(r.error().message));
     }},
    {"coerce_number_item",
     [](Args& a) {
       Out out;
       jx::json::Value raw;
       std::string symbol;
       if (!arg_json(a, 0, raw, out) || !arg_text(a, 1, symbol, out)) return out;
       auto r = jx::coerce_number_item(jx::input_value_from_json(raw), symbol);
       if (!r) return error_out(jx::value_error(r.error()));
       return value_out(ScriptValue::from_float(*r));
     }},
    {"read_expr_node",
     [](Args& a) {
       Out out;
       jx::json::Value j;
       if (!arg_json(a, 0, j, out)) return out;
       auto e = jx::read_expr_node(j);
       if (!e) return error_out(jx::value_error(e.error()));
       return text_out(jx::expr_text(*e));
     }},
    {"read_pack",
     [](Args& a) {
       return with_text(a, [](const std::string& t) {
         auto p = jx::read_pack(t);
         if (!p) return error_out(jx::value_error(p.error()));
         return text_out(std::to_string(p->kinds.size()) + " kinds, " +
                         std::to_string(p->relations.size()) + " relations, " +
                         std::to_string(p->procedures.size()) + " procedures, " +
                         std::to_string(p->labels.size()) + " labels, " +
                         std::to_string(p->forms.size()) + " forms");
       });
     }},
};

}  // namespace

}  // namespace probe
