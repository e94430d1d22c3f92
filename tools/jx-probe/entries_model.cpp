// jx-probe entries: the procedure helpers of the model framework and every
// capability body of the dispatch table, "procedure_" and its key, taking the
// pack's inputs in order. Arguments are script literals.
//   clean_output          (1.0000000000001, (2, None))   -> ok  [1.0, [2, None]]
//   make_result           {'b': 0.30000000000000004}     -> ok  {'b': 0.3}
//   relative_difference   2.0  1.0                       -> ok  0.5
//   require               False  'no'                    -> err Value no
//   require_positive      'the dose D'  (0,)             -> err Value the dose D must be a positive number
//   require_nonnegative / require_finite: as require_positive
//   require_fraction      'f'  0.0  True  False          -> err Value f must be a fraction between 0 and 1
//   require_whole_at_least 'n'  3.0  1                   -> err Value n must be a whole number of at least 1
//   is_finite_number      nan                            -> ok  False
//   confidence_z          0.95                           -> ok  1.9599639845400536
//   procedure_hvnc_bmi    70.0  1.75                     -> ok  {'BMI': 22.8571428571, 'BMI_prime': 0.914285714286}
//   procedure_hvnc_pk_auc_trapezoid  [0.0, 2.0]  [1.0, 3.0]  'linear'   -> ok  {'AUC': 4.0}
#include <span>
#include <string>

#include "hvnc/helpers.h"
#include "hvnc/procedure.h"
#include "registry.h"

namespace probe {

namespace {

using jx::ScriptValue;

Entry unary(jx::ScriptResult (*f)(const ScriptValue&)) {
  return [f](Args& a) {
    Out out;
    if (!need_args(a, 1, out)) return out;
    return result_out(f(a[0]));
  };
}

Entry binary(jx::ScriptResult (*f)(const ScriptValue&, const ScriptValue&)) {
  return [f](Args& a) {
    Out out;
    if (!need_args(a, 2, out)) return out;
    return result_out(f(a[0], a[1]));
  };
}

const Registrar reg{
    {"clean_output", unary(hvnc::clean_output)},
    {"make_result", unary(hvnc::make_result)},
    {"is_finite_number", unary(hvnc::is_finite_number)},
    {"confidence_z", unary(hvnc::confidence_z)},
    {"relative_difference", binary(hvnc::relative_difference)},
    {"require", binary(static_cast<jx::ScriptResult (*)(const ScriptValue&, const ScriptValue&)>(hvnc::require))},
    {"require_positive",
     binary(static_cast<jx::ScriptResult (*)(const ScriptValue&, const ScriptValue&)>(hvnc::require_positive))},
    {"require_nonnegative",
     binary(static_cast<jx::ScriptResult (*)(const ScriptValue&, const ScriptValue&)>(hvnc::require_nonnegative))},
    {"require_finite",
     binary(static_cast<jx::ScriptResult (*)(const ScriptValue&, const ScriptValue&)>(hvnc::require_finite))},
    {"require_fraction",
     [](Args& a) {
       Out out;
       if (!need_args(a, 4, out)) return out;
       return result_out(hvnc::require_fraction(a[0], a[1], a[2], a[3]));
     }},
    {"require_whole_at_least",
     [](Args& a) {
       Out out;
       if (!need_args(a, 3, out)) return out;
       return result_out(hvnc::require_whole_at_least(a[0], a[1], a[2]));
     }},
};

// The bodies, straight from the dispatch table: a new capability is an entry
// as soon as it has its row.
const bool kBodiesRegistered = [] {
  for (const hvnc::ProcedureArm& arm : hvnc::procedure_arms()) {
    register_entry("procedure_" + std::string(arm.key), [&arm](Args& a) {
      Out out;
      if (!need_args(a, arm.params().size(), out)) return out;
      return result_out(arm.body(std::span(a.data(), arm.params().size())));
    });
  }
  return true;
}();

}  // namespace

}  // namespace probe
