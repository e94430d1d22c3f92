// The medical-imaging physics bodies and the helpers only they share (none yet).
// Each body takes its inputs as script values in the pack's input order (SI
// floats for "number" inputs) and returns the output dict through
// make_result, or a Value error carrying its refusal. Their rows of the
// dispatch table are in arms.h beside this header.
#pragma once

#include "hvnc/num.h"

namespace hvnc {}  // namespace hvnc
