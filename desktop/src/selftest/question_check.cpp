// The self-test's question check: every capability's worked question is read
// by the question routing, which should name that capability, or at least
// list it among the reading's alternatives.
//
// FIXME: the question routing is not part of the program yet, so no question
// can be read and none is counted (the ASK line shows zeros). With it, this
// goes through this model's index entry (its `caps` map, in the map's order),
// routes every non-empty `question`, and counts example_questions, read_as_own
// (the reading's hit is this capability) and own_in_top6 (the hit or one of
// the alternatives is).
#include "selftest/selftest_run.h"

namespace zorvik {

QuestionCounts run_question_check(const std::vector<IndexModel>&) { return {}; }

}  // namespace zorvik
