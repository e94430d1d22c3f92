// Opening a capability in the application state.
#include "hvnc/model.h"
#include "jx/pack.h"
#include "zorvik/workers.h"

namespace zorvik {

namespace {

const RegisteredModel* registered(std::string_view model_id) {
  for (const RegisteredModel& m : model_registry()) {
    if (m.id == model_id) return &m;
  }
  return nullptr;
}

std::string underscores_as_spaces(std::string_view key) {
  std::string s(key);
  for (char& c : s) {
    if (c == '_') c = ' ';
  }
  return s;
}

}  // namespace

void open_capability(AppState& state, Shell& shell, std::string_view model_id, std::string_view key,
                     bool compute_now) {
  state.reading_selection.reset();
  if (model_id != kModelId) return;
  const RegisteredModel* model = registered(model_id);
  if (model == nullptr) return;
  std::optional<CapabilityForm> form = build_capability_form(key);
  if (!form) return;
  const ModelIndexEntry* entry = model_index_entry(model_id);
  auto view = std::make_unique<CapabilityView>();
  view->key = std::string(key);
  view->cap = entry != nullptr ? entry->find_cap(key) : nullptr;
  view->name = view->cap != nullptr ? view->cap->name : underscores_as_spaces(key);
  if (auto topic = capability_topic(model_id, key)) view->topic = std::string(topic->topic);
  view->form = std::move(*form);
  view->model_id = kModelId;
  view->model = model;
  view->figures_dark = state.dark;
  view->busy = false;
  state.view = std::move(view);  // the previous view goes with its result, figures and textures
  // A result or redrawn figures still on their way for what was open before
  // carry an older counter from now on, whichever road opened this one.
  ++state.request_counter;
  state.catalogue_reveal = CapabilityRef{std::string(model_id), std::string(key)};
  state.scroll_to_top = true;
  if (compute_now) start_compute(state, shell);
}

}  // namespace zorvik
