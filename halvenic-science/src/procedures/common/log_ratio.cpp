// ln(x / y) that keeps its digits for close values and for far-apart ones.
#include "procedures/common/log_ratio.h"

namespace hvnc {

jx::ScriptResult log_ratio(const Num& x, const Num& y) {
  const Num ratio = CALC(x / y);
  if (CALC(0.5 <= ratio && ratio <= 2.0)) return calc(log1p((x - y) / y));
  return calc(log(ratio));
}

}  // namespace hvnc
