// The engine bridges: coerced inputs into script values, output values into
// JSON.
#include "jx/bridge.h"

#include <cmath>

#include "jx/mpf.h"
#include "jx/num.h"
#include "jx/sym.h"
#include "jx/text.h"

namespace jx {

// Each coerced input kind maps to one script value. A vector becomes a list of floats and a matrix
// a list of such lists, one per row. Edges become a list of tuples, either (u, v) or (u, v,
// weight) when the edge has a weight.
ScriptValue input_to_value(const CoercedValue& c) {
  switch (coerced_kind(c)) {
    case CoercedKind::Number: return ScriptValue::from_float(coerced_as<CoercedKind::Number>(c));
    case CoercedKind::Integer: return ScriptValue::from_int(coerced_as<CoercedKind::Integer>(c));
    case CoercedKind::Text: return new_str(coerced_as<CoercedKind::Text>(c));
    case CoercedKind::Boolean: return ScriptValue::from_bool(coerced_as<CoercedKind::Boolean>(c));
    case CoercedKind::Vector: return new_float_list(coerced_as<CoercedKind::Vector>(c));
    case CoercedKind::Matrix: {
      const Matrix& m = coerced_as<CoercedKind::Matrix>(c);
      ValueVec rows;
      rows.reserve(m.size());
      for (const auto& row : m) rows.push_back(new_float_list(row));
      return new_list(std::move(rows));
    }
    case CoercedKind::Edges: {
      const EdgeList& edges = coerced_as<CoercedKind::Edges>(c);
      ValueVec out;
      out.reserve(edges.size());
      for (const Edge& e : edges) {
        ValueVec t{new_str(e.u), new_str(e.v)};
        if (e.weight) t.push_back(ScriptValue::from_float(*e.weight));
        out.push_back(new_tuple(std::move(t)));
      }
      return new_list(std::move(out));
    }
  }
  // Reached only for a kind outside the cases above; the result is then a default-constructed
  // value.
  return ScriptValue();
}

namespace {

// JSON has no literal for NaN or infinity, so any non-finite float is written as null.
json::Value json_float(double x) {
  if (!std::isfinite(x)) return json::Value::null();
  if (x == 0) x = 0.0;  // -0.0 is written as 0.0
  return json::Value::number_text(json_float_text(x));
}

// Each item is converted by a recursive call to value_to_json, in the order the container yields
// it.
json::Value json_items(const ValueVec& items) {
  json::Array a;
  a.reserve(items.size());
  for (const auto& x : items) a.push_back(value_to_json(x));
  return json::Value::array(std::move(a));
}

}  // namespace

json::Value value_to_json(const ScriptValue& v) {
  switch (v.tag()) {
    case Tag::None: return json::Value::null();
    case Tag::Bool: return json::Value::boolean(v.as_bool());
    case Tag::Int: return json::Value::from_int(v.as_int());
    case Tag::BigInt: {
      auto digits = bigint_to_decimal(bigint_of(v));
      // A big int that bigint_to_decimal cannot render gives null, not a partial number.
      if (!digits) return json::Value::null();
      return json::Value::number_text(std::move(digits).value());
    }
    case Tag::Float: return json_float(v.as_float());
    // Each part goes through json_float, so an infinite or NaN part is null inside the object, not
    // the whole value.
    case Tag::Complex: {
      json::Object o;
      o.push_back({"re", json_float(v.complex_re())});
      o.push_back({"im", json_float(v.complex_im())});
      return json::Value::object(std::move(o));
    }
    // A fraction loses exactness here: 1/3 is written as the nearest double.
    case Tag::Fraction: return json_float(fraction_of(v).to_double());
    case Tag::Str: return json::Value::string(str_of(v));
    case Tag::List:
    case Tag::Tuple: return json_items(seq_of(v));
    case Tag::Set: return json_items(set_of(v));
    case Tag::Dict: {
      json::Object o;
      // Keys are turned into text with value_str, so distinct keys can share a name. Under a later
      // key with the same name, the value overwrites the earlier member in place, which keeps the
      // first key's position. The scan is linear per key, so it is quadratic in the dict's size.
      for (const auto& [k, val] : dict_of(v)) {
        std::string name = value_str(k);
        bool replaced = false;
        for (auto& m : o) {
          if (m.key == name) {
            m.value = value_to_json(val);
            replaced = true;
            break;
          }
        }
        if (!replaced) o.push_back({std::move(name), value_to_json(val)});
      }
      return json::Value::object(std::move(o));
    }
    case Tag::Expr: {
      const SymExpr& e = expr_of(v);
      std::vector<std::shared_ptr<const std::string>> names;
      collect_symbols(e, names);
      // An expression with no free symbols is written as a JSON number when sym_to_f64 gives a
      // value; otherwise it falls back to its text form.
      if (names.empty()) {
        if (auto d = sym_to_f64(e)) return json_float(*d);
      }
      return json::Value::string(sym_to_text(e));
    }
    case Tag::Poly: return json::Value::string(sym_to_text(poly_to_expr(poly_of(v))));
    case Tag::Mpf: return json_float(bigfloat_to_f64(mpf_of(v)));
    // Functions, patterns and matches have no JSON form and are written as null.
    case Tag::Function:
    case Tag::Pattern:
    case Tag::Match: return json::Value::null();
  }
  return json::Value::null();
}

}  // namespace jx
