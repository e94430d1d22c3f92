// Result building: make_result and clean_output, the form in which every
// value leaves a procedure (12 significant digits, no negative zero, lists
// for tuples).
#include <cmath>

#include "hvnc/helpers.h"
#include "hvnc/num.h"
#include "jx/compare.h"
#include "jx/convert.h"
#include "jx/format.h"
#include "jx/input_text.h"  // parse_float_text
#include "jx/math_module.h"
#include "jx/methods.h"  // call_method
#include "jx/number_display.h"
#include "jx/ops.h"
#include "jx/text.h"

namespace hvnc {

jx::ScriptResult make_result(const jx::ScriptValue& outputs) {
  if (outputs.is_dict()) {
    // What "items" would list, without building the list of pairs: every
    // body returns through here, twice per computation.
    const auto& pairs = jx::dict_of(outputs);
    std::vector<jx::ValuePair> cleaned;
    cleaned.reserve(pairs.size());
    for (const auto& [k, v] : pairs) cleaned.emplace_back(k, JX_TRY(clean_output(v)));
    return jx::new_dict(std::move(cleaned));
  }
  const jx::ScriptValue items = JX_TRY(jx::call_method(outputs, "items", {}));
  jx::ValueIter it = JX_TRY(jx::iter_value(items));
  std::vector<jx::ValuePair> cleaned;
  while (auto item = it.next()) {
    jx::ValueVec pair = JX_TRY(jx::iterable_items(*item));
    if (pair.size() != 2) return jx::value_error("unpack");
    cleaned.emplace_back(std::move(pair[0]), JX_TRY(clean_output(pair[1])));
  }
  return jx::new_dict(std::move(cleaned));
}

jx::ScriptResult make_result(std::initializer_list<Output> outputs) {
  std::vector<jx::ValuePair> cleaned;
  cleaned.reserve(outputs.size());
  for (const Output& o : outputs) cleaned.emplace_back(jx::new_str(o.symbol), JX_TRY(clean_output(o.value)));
  return jx::new_dict(std::move(cleaned));
}

jx::ScriptResult clean_output(const jx::ScriptValue& x) {
  switch (x.tag()) {
    case jx::Tag::None:
    case jx::Tag::Bool:
    case jx::Tag::Str:
    case jx::Tag::Int:
    case jx::Tag::BigInt: return x;
    case jx::Tag::List:
    case jx::Tag::Tuple: {
      const jx::ValueVec& items = jx::seq_of(x);
      jx::ValueVec out;
      out.reserve(items.size());
      for (const auto& item : items) out.push_back(JX_TRY(clean_output(item)));
      return jx::new_list(std::move(out));
    }
    default: break;
  }
  if (jx::value_eq(x, jx::ScriptValue::from_int(0))) return jx::ScriptValue::from_float(0.0);
  const jx::ScriptValue finite = JX_TRY(jx::call_math_function("isfinite", x));
  if (!jx::truth_value(finite)) return x;
  double rounded;
  if (x.is_float()) {
    // format(x, ".12g") of a float is format_sig(x, 12); float() reads it back.
    rounded = *jx::parse_float_text(jx::format_sig(x.as_float(), 12));
  } else {
    const jx::ScriptValue text = JX_TRY(jx::format_value(x, ".12g"));
    const std::string& t = jx::str_of(text);
    const auto r = jx::parse_float_text(t);
    if (!r) return jx::value_error("could not convert string to float: " + jx::str_repr(t));
    rounded = *r;
  }
  return jx::op_add(jx::ScriptValue::from_float(rounded), jx::ScriptValue::from_float(0.0));
}

}  // namespace hvnc
