// The Ask box's submission and opening a capability with a question's
// reading: the question routed on the UI thread, then either the question
// outcome or the reading's capability opened with the values read.
#include "app/panels.h"
#include "jx/input_text.h"
#include "zorvik/workers.h"

namespace zorvik {

void submit_question(AppState& state, Shell& shell) {
  const std::string question(jx::trim_white(state.ask_text));
  if (question.empty()) return;
  QuestionRoute route = route_question(question);
  if (Unread* unread = std::get_if<Unread>(&route)) {
    state.reading.reset();
    state.question_outcome = std::move(*unread);
    return;
  }
  StoredReading& reading = std::get<StoredReading>(route);
  state.question_outcome.reset();
  const CapabilityRef own{reading.hit.model_id, reading.hit.key};
  state.reading = std::move(reading);
  open_with_reading(state, shell, own.model_id, own.key);
}

void open_with_reading(AppState& state, Shell& shell, std::string_view model_id,
                       std::string_view key) {
  if (!state.reading) {
    open_capability(state, shell, model_id, key, /*compute_now=*/true);
    return;
  }
  // Copies first: the texts may be the stored reading's own.
  const StoredReading reading = *state.reading;
  const CapabilityRef ref{std::string(model_id), std::string(key)};
  const bool own = is_own_reading(reading, ref.model_id, ref.key);
  open_capability(state, shell, ref.model_id, ref.key, /*compute_now=*/false);
  state.reading_selection = ref;
  CapabilityView* view = open_view(state);
  // A capability that did not open leaves the view as it was: a form of
  // another capability is not the one to fill with these values.
  if (view == nullptr || view->model_id != ref.model_id || view->key != ref.key) return;
  const ReadingStep step = apply_reading(view->form, reading, own);
  if (step.compute) {
    start_compute(state, shell);
  } else {
    state.focus_request = step.focus;
  }
}

}  // namespace zorvik
