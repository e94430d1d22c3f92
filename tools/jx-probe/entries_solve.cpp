// jx-probe entries: quantity and number reading, plain decimal texts and
// explanation templates of the solve pipeline. Arguments are script literals;
// JSON arguments are str literals holding JSON text.
//   read_quantity_value   '70kg'  'kg'                   -> ok  (70.0, 'kg')   (None when nothing)
//   read_plain_number     '90 %'                          -> ok  0.9            (None when not a number)
//   plain_decimal_text    2.5e-07                         -> ok  0.00000025
//   explain_value_text    '{"re": 1.5, "im": -2}'         -> ok  1.5 - 2i       (None when none)
//   fill_explanation      'BMI {out:BMI}'  '{"outputs": {"BMI": {"value": 22.857142857}}}'
//                                                         -> ok  BMI 22.8571    (None when unfillable)
// Raw values (read_quantity_value, read_plain_number): a str is a Text, an
// int an Int, a float a Float, None/True/False a JSON value.
#include "jx/explain.h"
#include "jx/json.h"
#include "jx/quantity.h"
#include "registry.h"

namespace probe {

namespace {

using jx::ScriptValue;

bool arg_raw(const Args& a, size_t i, jx::InputValue& v, Out& out) {
  if (!need_args(a, i + 1, out)) return false;
  const ScriptValue& x = a[i];
  if (x.is_str()) v = jx::InputValue::text(jx::str_of(x));
  else if (x.is_int()) v = jx::InputValue::integer(x.as_int());
  else if (x.is_float()) v = jx::InputValue::real(x.as_float());
  else if (x.is_none()) v = jx::InputValue::json(jx::json::Value::null());
  else if (x.is_bool()) v = jx::InputValue::json(jx::json::Value::boolean(x.as_bool()));
  else {
    out = misuse("argument " + std::to_string(i + 1) + " must be a str, int, float, bool or None");
    return false;
  }
  return true;
}


Out optional_text(const std::optional<std::string>& t) {
  return t ? value_out(jx::new_str(*t)) : value_out(ScriptValue::none());
}

const Registrar reg{
    {"read_quantity_value",
     [](Args& a) {
       Out out;
       jx::InputValue v;
       std::string unit;
       if (!arg_raw(a, 0, v, out) || !arg_text(a, 1, unit, out)) return out;
       const auto q = jx::read_quantity_value(v, unit);
       if (!q) return value_out(ScriptValue::none());
       return value_out(jx::new_tuple({ScriptValue::from_float(q->number), jx::new_str(q->unit)}));
     }},
    {"read_plain_number",
     [](Args& a) {
       Out out;
       jx::InputValue v;
       if (!arg_raw(a, 0, v, out)) return out;
       const auto x = jx::read_plain_number(v);
       return value_out(x ? ScriptValue::from_float(*x) : ScriptValue::none());
     }},
    {"plain_decimal_text",
     [](Args& a) {
       Out out;
       double x;
       if (!arg_double(a, 0, x, out)) return out;
       return text_out(jx::plain_decimal_text(x));
     }},
    {"explain_value_text",
     [](Args& a) {
       Out out;
       jx::json::Value v;
       if (!arg_json(a, 0, v, out)) return out;
       return optional_text(jx::explain_value_text(v));
     }},
    {"fill_explanation",
     [](Args& a) {
       Out out;
       std::string tpl;
       jx::json::Value ctx;
       if (!arg_text(a, 0, tpl, out) || !arg_json(a, 1, ctx, out)) return out;
       return optional_text(jx::fill_explanation(tpl, ctx));
     }},
};

}  // namespace

}  // namespace probe
