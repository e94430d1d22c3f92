// The Ask box's submission.
//
// FIXME: the window does not read questions in words yet. The routing is
// there (route_question, apply_reading in zorvik/question.h): hand it the
// trimmed text, keep an Unread as the question outcome, or open the
// reading's capability without computing, apply the reading and compute or
// focus as it says. Until then the question is said to be unread, with the
// closest capabilities of the capability search.
#include "app/panels.h"
#include "jx/input_text.h"
#include "zorvik/search.h"

namespace zorvik {

void submit_question(AppState& state, Shell& shell) {
  (void)shell;
  const std::string_view question = jx::trim_white(state.ask_text);
  if (question.empty()) return;
  Unread outcome;
  outcome.closest = search_capabilities(question, 6);
  outcome.message = std::string(outcome.closest.empty() ? kQuestionsNotReadAloneMessage
                                                        : kQuestionsNotReadMessage);
  state.question_outcome = std::move(outcome);
}

}  // namespace zorvik
