// The Ask box's submission.
//
// FIXME: questions in words are not read yet. When the question reader
// lands, submit_question hands the trimmed text to the question routing and
// opens the capability it reads; until then it says plainly that the
// question was not read and offers the closest capabilities from the
// capability search.
#include "app/panels.h"
#include "jx/input_text.h"
#include "zorvik/search.h"

namespace zorvik {

void submit_question(AppState& state, Shell& shell) {
  (void)shell;
  const std::string_view question = jx::trim_white(state.ask_text);
  if (question.empty()) return;
  QuestionOutcome outcome;
  outcome.closest = search_capabilities(question, 6);
  outcome.message = std::string(outcome.closest.empty() ? kQuestionsNotReadAloneMessage
                                                        : kQuestionsNotReadMessage);
  state.question_outcome = std::move(outcome);
}

}  // namespace zorvik
