// The application state of the window: what it shows and remembers between
// frames, owned by the UI thread and handed to the frame loop every frame.
//
// Workers never see it: they get copies of what they need, a sender of the
// result channel and the repaint request of the shell (zorvik/workers.h).
//
// Example:
//   zorvik::AppState state(/*dark=*/true);
//   zorvik::open_capability(state, shell, "halvenic_science", "hvnc_bmi", /*compute_now=*/true);
//   if (zorvik::CapabilityView* v = zorvik::open_view(state)) show(v->name);
//
// [SECTION] Textures and figures
// [SECTION] The shell seen from the state
// [SECTION] Views
// [SECTION] The state
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "jx/result.h"
#include "zorvik/catalogue.h"
#include "zorvik/compute.h"
#include "zorvik/figures.h"
#include "zorvik/form.h"
#include "zorvik/question.h"
#include "zorvik/result_channel.h"
#include "zorvik/search.h"

namespace zorvik {

// [SECTION] Textures and figures

// A texture uploaded to the graphics device from a figure image; released
// when its owner drops it. `id` is the renderer's handle (an OpenGL texture
// name in the window, any number in tests).
class FigureTexture {
 public:
  using Release = void (*)(uint64_t id);
  FigureTexture(uint64_t id, uint32_t width, uint32_t height, Release release) noexcept
      : id_(id), width_(width), height_(height), release_(release) {}
  ~FigureTexture() {
    if (release_ != nullptr) release_(id_);
  }
  FigureTexture(const FigureTexture&) = delete;
  FigureTexture& operator=(const FigureTexture&) = delete;

  uint64_t id() const noexcept { return id_; }
  uint32_t width() const noexcept { return width_; }    // pixels
  uint32_t height() const noexcept { return height_; }  // pixels

 private:
  uint64_t id_;
  uint32_t width_;
  uint32_t height_;
  Release release_;
};

// One figure as the open capability shows it: the figure as the worker drew
// it and the texture made from its image (none when it has no image).
struct ShownFigure {
  FigureImage figure;
  std::unique_ptr<FigureTexture> texture;
};

// [SECTION] The shell seen from the state

// What the state's operations need of the window's shell. The window fills
// it in; tests put in their own pieces.
struct Shell {
  // Asks for a frame soon; any thread may call it.
  void (*request_repaint)() = nullptr;
  // Uploads one figure image (straight RGBA) as a texture named `name`; UI
  // thread only. Gives nothing when the image cannot be uploaded.
  std::function<std::unique_ptr<FigureTexture>(std::string_view name, const RasterImage& image)>
      upload_texture;
  // Starts a detached worker thread (64 MiB stack); gives the system's
  // reason when no thread could be created.
  jx::Result<jx::Unit, std::string> (*start_thread)(std::function<void()> body) = nullptr;

  // Shortcuts withheld from the widgets and handed over in the order typed
  // (app/input_queue.h); taken by the next frame.
  bool pending_ctrl_k = false;
  bool pending_ctrl_enter = false;
  int pending_tab = 0;  // +1 Tab, -1 Shift+Tab: the keyboard focus moves along the window's order
  // While set, the window hands no further keys or characters to the
  // widgets: the keyboard focus is on its way to a text field (Ctrl+K, Tab),
  // and what is typed next belongs there. Set with the shortcut; cleared by
  // the frame once the field has the focus (after a few frames at most).
  bool hold_input = false;
  // Set by widgets that animate (the busy spinner): the window keeps
  // drawing frames while it is set. Cleared at the start of every frame.
  bool animating = false;
  // The window bakes, right after its first frame, the fonts that frame
  // does not draw with (the window sets it when it starts at home).
  bool defer_fonts = false;
};

// A shell whose threads are real detached threads and whose repaint request
// and texture upload do nothing: the start for tests and for headless use.
Shell headless_shell();

// [SECTION] Views

// The open capability.
struct CapabilityView {
  std::string key;
  std::string name;
  std::string topic;  // may be empty
  CapabilityForm form;
  std::vector<ShownFigure> figures;
  std::optional<ResultView> result;
  std::optional<std::string> request_text;  // the request of the shown result
  // The form as the latest Compute sent it, and as the shown result was
  // computed for (taken from the former when that result is accepted):
  // while the form differs, the result is marked as computed for earlier
  // inputs.
  std::optional<CapabilityForm> computing_inputs;
  std::optional<CapabilityForm> result_inputs;
  std::string_view model_id = kModelId;
  const RegisteredModel* model = nullptr;
  const CapData* cap = nullptr;  // the index entry's record; may be absent
  bool figures_dark = false;     // the theme the shown figures were drawn for
  bool busy = false;
};

struct HomeView {};
struct ModelOverviewView {
  std::string model_id;
};
using View = std::variant<HomeView, ModelOverviewView, std::unique_ptr<CapabilityView>>;

// A capability named by model id and key.
struct CapabilityRef {
  std::string model_id;
  std::string key;
  bool operator==(const CapabilityRef&) const = default;
};

// [SECTION] The state

struct AppState {
  explicit AppState(bool dark_theme);

  View view = HomeView{};
  ResultSender result_tx;
  ResultReceiver result_rx;
  std::string search_text;
  std::string ask_text;
  std::optional<Unread> question_outcome;  // a question read as no capability
  std::optional<StoredReading> reading;     // the last question's reading, until the next one
  // The capability the reading card is shown for; set by open_with_reading,
  // cleared by every open_capability.
  std::optional<CapabilityRef> reading_selection;
  std::optional<std::string> focus_request;  // the input symbol whose field takes focus once
  std::optional<CapabilityRef> catalogue_reveal;
  uint64_t selected_hit = 0;
  uint64_t request_counter = 0;  // generation of the latest request; only grows
  bool dark = true;
  bool focus_search = false;
  bool about_open = false;
  bool scroll_to_top = false;
};

// The open capability's view, or nullptr when none is open.
CapabilityView* open_view(AppState& state);
const CapabilityView* open_view(const AppState& state);

}  // namespace zorvik
