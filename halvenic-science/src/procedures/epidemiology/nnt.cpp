// Absolute risk reduction of a two-arm trial with its unpooled Wald
// interval, and the number needed to treat with the inverted interval.
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_nnt_ci(Num events_t, Num n_t, Num events_c, Num n_c, Num level) {
  // The counts in this order, not the pack's: both event counts first.
  JX_CHECK(require_whole_at_least(jx::new_str("events_t"), events_t, Num(0)));
  JX_CHECK(require_whole_at_least(jx::new_str("events_c"), events_c, Num(0)));
  JX_CHECK(require_whole_at_least(jx::new_str("n_t"), n_t, Num(1)));
  JX_CHECK(require_whole_at_least(jx::new_str("n_c"), n_c, Num(1)));
  JX_CHECK(require(events_t <= n_t && events_c <= n_c, "events cannot exceed the group size"));
  const Num z = JX_TRY(confidence_z(level));
  const Num pt = CALC(events_t / n_t);
  const Num pc = CALC(events_c / n_c);
  const Num ARR = CALC(pc - pt);
  const Num se = CALC(sqrt(pt * (1 - pt) / n_t + pc * (1 - pc) / n_c));
  const Num lower = CALC(ARR - z * se);
  const Num upper = CALC(ARR + z * se);
  // Above zero at the lower limit, so at the estimate and the upper one too.
  JX_CHECK(require(0 < lower,
                   "the interval for the risk reduction does not exclude zero (or shows harm): the "
                   "NNT interval is not finite"));
  const Num NNT = CALC(1 / ARR);
  const Num NNT_lower = CALC(1 / upper);
  const Num NNT_upper = CALC(1 / lower);
  return make_result({{"ARR", ARR},
                      {"ARR_lower", lower},
                      {"ARR_upper", upper},
                      {"NNT", NNT},
                      {"NNT_lower", NNT_lower},
                      {"NNT_upper", NNT_upper}});
}

}  // namespace hvnc
