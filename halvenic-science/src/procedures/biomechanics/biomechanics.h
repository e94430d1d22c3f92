// The biomechanics bodies. Each takes its inputs as script values in the
// pack's input order (SI floats for "number" inputs) and returns the output
// dict through make_result, or a Value error carrying its refusal. Their
// rows of the dispatch table are in arms.h beside this header.
#pragma once

#include "hvnc/num.h"

namespace hvnc {

// hvnc_bmi: BMI = m / h^2 and BMI_prime = BMI / 25 for m in kg, h in m.
// Refuses "the mass and the height must be a positive number", then "the
// height must lie between 0.3 and 2.8 m and the mass between 1 and 700 kg".
jx::ScriptResult procedure_hvnc_bmi(Num m, Num h);

}  // namespace hvnc
