// The window at the keyboard without a window: keys, characters and mouse
// buttons go through the window's input queue into frames as the window
// hands them over, arriving all before the first frame or spread over the
// frames. What is typed after Ctrl+K reaches the search box; what is typed
// before a click stays in the field it was typed into; Tab and Shift+Tab
// walk the window's every button, link and field in reading order; Enter
// and Space press what shows the keyboard
// focus, and computes once a field is left; About keeps the keyboard and
// one Escape closes it; a pasted clipboard reaches the fields as valid
// UTF-8, with line breaks and tabs as the field's separators (a column in a
// field of one number stays apart, and is refused); a result computed for
// other inputs than the form holds is marked.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/app.h"
#include "app/frame_pacing.h"
#include "app/input_queue.h"
#include "app/keyboard.h"
#include "app/outside_text.h"
#include "app/panels.h"
#include "shell_fixture.h"
#include "zorvik/workers.h"

namespace zorvik {
namespace {

using testing::GuiContext;
using testing::held_bodies;
using testing::test_shell;

constexpr int kRelease = 0, kPress = 1;  // GLFW's actions
constexpr int kCtrlMod = 2;              // GLFW_MOD_CONTROL

// What the toolkit's GLFW back end does with a key and a character.
void to_toolkit_key(void*, int key, int, int action, int) {
  ImGuiIO& io = ImGui::GetIO();
  if (action == kPress) io.KeysDown[key] = true;
  if (action == kRelease) io.KeysDown[key] = false;
  io.KeyCtrl = io.KeysDown[GuiContext::kLeftControl];
  io.KeyShift = io.KeysDown[GuiContext::kLeftShift];
}
void to_toolkit_char(void*, uint32_t c) { ImGui::GetIO().AddInputCharacter(c); }
// What the window does with a mouse button the queue hands over.
void to_toolkit_mouse(void*, int button, int action, float x, float y) {
  ImGuiIO& io = ImGui::GetIO();
  io.MouseDown[button] = action == kPress;
  io.MousePos = ImVec2(x, y);
}

// The events the window's callbacks queue for what a person (or xdotool)
// types.
struct Typing {
  std::vector<InputEvent> events;

  Typing& type(std::string_view text) {
    for (char c : text) {
      const int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;  // GLFW's key codes
      events.push_back(InputEvent::key_event(key, 0, kPress, 0));
      events.push_back(InputEvent::character(static_cast<unsigned char>(c)));
      events.push_back(InputEvent::key_event(key, 0, kRelease, 0));
    }
    return *this;
  }
  Typing& key(int key, int mods = 0) {
    events.push_back(InputEvent::key_event(key, 0, kPress, mods));
    events.push_back(InputEvent::key_event(key, 0, kRelease, mods));
    return *this;
  }
  // Ctrl held around a shortcut, whose own key the window withholds.
  Typing& ctrl(Shortcut s) {
    events.push_back(InputEvent::key_event(GuiContext::kLeftControl, 0, kPress, kCtrlMod));
    events.push_back(InputEvent::shortcut_event(s));
    events.push_back(InputEvent::key_event(GuiContext::kLeftControl, 0, kRelease, 0));
    return *this;
  }
  Typing& ctrl_key(int key) {
    events.push_back(InputEvent::key_event(GuiContext::kLeftControl, 0, kPress, kCtrlMod));
    events.push_back(InputEvent::key_event(key, 0, kPress, kCtrlMod));
    events.push_back(InputEvent::key_event(key, 0, kRelease, kCtrlMod));
    events.push_back(InputEvent::key_event(GuiContext::kLeftControl, 0, kRelease, 0));
    return *this;
  }
  Typing& tab(int n = 1) {
    for (int i = 0; i < n; ++i) events.push_back(InputEvent::shortcut_event(Shortcut::tab));
    return *this;
  }
  Typing& back_tab(int n = 1) {
    for (int i = 0; i < n; ++i) events.push_back(InputEvent::shortcut_event(Shortcut::back_tab));
    return *this;
  }
  // A click of the primary button (pressed and released at once).
  Typing& click(ImVec2 at) {
    events.push_back(InputEvent::mouse_button(0, kPress, at.x, at.y));
    events.push_back(InputEvent::mouse_button(0, kRelease, at.x, at.y));
    return *this;
  }
};

// Frames of the window: `per_frame` events arrive before each frame (0: all
// of them before the first), the queue hands its share over, the frame
// runs; then frames until the queue is empty and two more.
void play(GuiContext& gui, AppState& state, Shell& shell, const Typing& typing,
          size_t per_frame = 0) {
  InputQueue queue;
  size_t next = 0;
  for (int frame = 0; frame < 2000; ++frame) {
    const size_t n = per_frame == 0 ? typing.events.size() : per_frame;
    for (size_t i = 0; i < n && next < typing.events.size(); ++i) queue.push(typing.events[next++]);
    queue.feed(shell, InputSinks{nullptr, &to_toolkit_key, &to_toolkit_char, &to_toolkit_mouse});
    gui.frame(state, shell);
    if (next == typing.events.size() && queue.empty()) break;
  }
  ASSERT_TRUE(queue.empty()) << "the queue never emptied";
  gui.frame(state, shell);
  gui.frame(state, shell);
}

// The held workers' bodies run at once, as if they were quick.
void run_workers(GuiContext& gui, AppState& state, Shell& shell) {
  auto bodies = std::exchange(held_bodies(), {});
  for (auto& body : bodies) body();
  gui.frame(state, shell);
}

std::unique_ptr<AppState> start(GuiContext& gui, Shell& shell, std::optional<std::string> open) {
  auto state =
      create_app(LaunchOptions{std::move(open), std::string("light"), std::nullopt}, shell);
  run_workers(gui, *state, shell);
  gui.frame(*state, shell);
  return state;
}

// `key` opened at its worked example, the keyboard focus in the field of
// `symbol`.
std::unique_ptr<AppState> start_in_field(GuiContext& gui, Shell& shell, std::string_view key,
                                         std::string_view symbol) {
  auto state = start(gui, shell, "halvenic_science/" + std::string(key));
  state->focus_request = std::string(symbol);
  gui.frame(*state, shell);
  gui.frame(*state, shell);
  return state;
}

// The centre of the item that holds the keyboard focus, on the screen.
ImVec2 focused_centre() {
  const ImGuiWindow* w = GImGui->NavWindow;
  if (w == nullptr) return ImVec2(-1.0f, -1.0f);
  const ImRect r = w->NavRectRel[0];
  return ImVec2(w->Pos.x + (r.Min.x + r.Max.x) / 2.0f, w->Pos.y + (r.Min.y + r.Max.y) / 2.0f);
}

const FormRow& row_of(const CapabilityView& view, std::string_view symbol) {
  for (const FormRow& r : view.form.rows) {
    if (r.symbol == symbol) return r;
  }
  ADD_FAILURE() << "no input " << symbol;
  return view.form.rows.at(0);
}

TEST(keyboard_test, what_is_typed_after_ctrl_k_reaches_the_search_box) {
  for (size_t per_frame : {0, 1, 2, 3, 5}) {
    SCOPED_TRACE(per_frame);
    GuiContext gui;
    Shell shell = test_shell();
    auto state = start(gui, shell, std::nullopt);
    // Another capability first, then the one typed for.
    Typing typing;
    typing.ctrl(Shortcut::ctrl_k).type("kappa").key(GuiContext::kEnter);
    typing.ctrl(Shortcut::ctrl_k).type("bmi").key(GuiContext::kEnter);
    play(gui, *state, shell, typing, per_frame);
    EXPECT_EQ(state->search_text, "bmi") << "Ctrl+K selects the query; typing replaces it";
    ASSERT_NE(open_view(*state), nullptr);
    EXPECT_EQ(open_view(*state)->key, "hvnc_bmi");
    EXPECT_FALSE(shell.hold_input);
    // Tab goes on from the search box to the form's first field.
    play(gui, *state, shell, Typing().tab().type("90"), per_frame);
    EXPECT_EQ(open_view(*state)->form.rows[0].value, "90");
  }
}

// The window's loop on a slow machine: the events arrive at their times
// (seconds), each frame takes the next of `frame_seconds` (round again),
// and between frames the loop waits for the window system as long as the
// pacing lets it; a worker finishes within the frame that started it and
// asks for a repaint. Ends where the loop would sleep and nothing more comes
// from the window system: whatever it has not drawn by then, the user never
// sees.
struct Arrival {
  double at;
  InputEvent event;
};

std::vector<Arrival> at_pace(const Typing& typing, double start, double seconds_apart) {
  std::vector<Arrival> arrivals;
  for (const InputEvent& e : typing.events) {
    arrivals.push_back({start, e});
    start += seconds_apart;
  }
  return arrivals;
}

// A digest of what the last frame drew: every vertex's place, texture
// coordinates and colour, every index, every command's clip rectangle and
// texture. (The text cursor's blinking is off: it would change it.)
uint64_t drawn() {
  uint64_t h = 14695981039346656037u;
  const auto add = [&h](const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211u;
  };
  const ImDrawData* data = ImGui::GetDrawData();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    add(list->VtxBuffer.Data, list->VtxBuffer.size_in_bytes());
    add(list->IdxBuffer.Data, list->IdxBuffer.size_in_bytes());
    for (const ImDrawCmd& c : list->CmdBuffer) {
      add(&c.ClipRect, sizeof c.ClipRect);
      add(&c.TextureId, sizeof c.TextureId);
    }
  }
  return h;
}

void play_slowly(GuiContext& gui, AppState& state, Shell& shell, std::vector<Arrival> arrivals,
                 const std::vector<double>& frame_seconds) {
  std::stable_sort(arrivals.begin(), arrivals.end(),
                   [](const Arrival& a, const Arrival& b) { return a.at < b.at; });
  InputQueue queue;
  FramePacing pacing;
  const auto input_waiting = [&] { return !queue.empty() || shell.hold_input; };
  double now = 0.0;
  size_t next = 0;
  bool repaint = false;
  for (int frame = 0;; ++frame) {
    ASSERT_LT(frame, 10000) << "the loop never rests";
    const double wait = pacing.wait_seconds(now, input_waiting(), shell.animating);
    const double next_at =
        next < arrivals.size() ? arrivals[next].at : std::numeric_limits<double>::infinity();
    if (!repaint && next_at > now) {
      if (std::isinf(wait) && std::isinf(next_at)) break;  // asleep for good
      now = std::min(now + wait, next_at);
    }
    bool events = std::exchange(repaint, false);
    for (; next < arrivals.size() && arrivals[next].at <= now; ++next) {
      queue.push(arrivals[next].event);
      events = true;
    }
    pacing.frame_begins(now, events, input_waiting());
    queue.feed(shell, InputSinks{nullptr, &to_toolkit_key, &to_toolkit_char, &to_toolkit_mouse});
    gui.frame(state, shell);
    pacing.frame_drawn();
    now += frame_seconds[frame % frame_seconds.size()];
    auto bodies = std::exchange(held_bodies(), {});
    for (auto& body : bodies) body();
    repaint = !bodies.empty();
  }
  EXPECT_TRUE(queue.empty()) << "the window sleeps with input in its queue";
  EXPECT_FALSE(shell.hold_input) << "the window sleeps before a focus move is over";
  // What it shows while it sleeps is settled: one more frame would draw the
  // same.
  const uint64_t shown = drawn();
  gui.frame(state, shell);
  EXPECT_EQ(drawn(), shown) << "the window sleeps before its layout has settled";
}

// Ctrl+K, a query and Enter at xdotool's pace (a new process for each
// command) on a machine where frames come late: several keys arrive in one
// frame, a frame takes longer than the window's settling time, Enter comes
// in the same share as the release of the last letter. Every key is taken,
// in order, and the window does not sleep while keys still wait for their
// frames: before, it went to sleep after such a frame with Enter still in
// its queue, until the next event.
TEST(keyboard_test, keys_reach_their_frames_on_a_slow_machine) {
  const std::vector<std::vector<double>> machines = {
      {0.35},                    // every frame longer than the settling time
      {0.04, 0.05, 0.31, 0.06},  // now and then a slow frame
      {0.02, 0.9},
      {0.01},  // a quick machine
  };
  for (const std::vector<double>& frame_seconds : machines) {
    SCOPED_TRACE(::testing::PrintToString(frame_seconds));
    GuiContext gui;
    ImGui::GetIO().ConfigInputTextCursorBlink = false;
    Shell shell = test_shell();
    auto state = start(gui, shell, "halvenic_science/hvnc_bmi");
    // Compute shows the keyboard focus and Enter presses it (the window
    // test does this first).
    play(gui, *state, shell, Typing().tab(8).key(GuiContext::kEnter));
    run_workers(gui, *state, shell);
    std::vector<Arrival> arrivals;
    const auto command = [&](const Typing& typing, double at) {
      const std::vector<Arrival> more = at_pace(typing, at, 0.004);
      arrivals.insert(arrivals.end(), more.begin(), more.end());
    };
    command(Typing().ctrl(Shortcut::ctrl_k), 0.0);
    command(Typing().type("kappa"), 0.08);
    command(Typing().key(GuiContext::kEnter), 0.2);
    play_slowly(gui, *state, shell, arrivals, frame_seconds);
    ASSERT_NE(open_view(*state), nullptr);
    EXPECT_EQ(open_view(*state)->key, "hvnc_cohens_kappa");
    EXPECT_FALSE(ImGui::IsAnyItemActive()) << "Enter left the search box";

    // Ctrl+K as the last key: the search box has the focus when the window
    // comes to rest.
    play_slowly(gui, *state, shell, at_pace(Typing().ctrl(Shortcut::ctrl_k), 0.0, 0.004),
                frame_seconds);
    EXPECT_EQ(GImGui->ActiveId, GImGui->NavId);
    EXPECT_TRUE(ImGui::IsAnyItemActive()) << "the search box took the focus";
    play_slowly(gui, *state, shell,
                at_pace(Typing().type("bmi").key(GuiContext::kEnter), 0.0, 0.004), frame_seconds);
    EXPECT_EQ(state->search_text, "bmi");
    EXPECT_EQ(open_view(*state)->key, "hvnc_bmi");
  }
}

// With the toolkit's keyboard navigation on, the search box keeps its keys:
// Down and Up move the highlighted hit, Escape empties the query.
TEST(keyboard_test, the_search_box_keeps_its_keys) {
  GuiContext gui;
  Shell shell = test_shell();
  auto state = start(gui, shell, std::nullopt);
  play(gui, *state, shell,
       Typing()
           .ctrl(Shortcut::ctrl_k)
           .type("dose")
           .key(GuiContext::kDown)
           .key(GuiContext::kDown)
           .key(GuiContext::kDown)
           .key(GuiContext::kUp));
  EXPECT_EQ(state->selected_hit, 2u);
  EXPECT_TRUE(ImGui::IsAnyItemActive()) << "the search box keeps the focus";
  play(gui, *state, shell, Typing().key(GuiContext::kEscape));
  EXPECT_TRUE(state->search_text.empty());
}

TEST(keyboard_test, tab_walks_the_window_in_reading_order) {
  for (size_t per_frame : {0, 1}) {
    SCOPED_TRACE(per_frame);
    GuiContext gui;
    Shell shell = test_shell();
    auto state = start(gui, shell, "halvenic_science/hvnc_bmi");
    CapabilityView* view = open_view(*state);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->result);
    const uint64_t counter = state->request_counter;

    // From a fresh window: the brand, the Ask box; then (a question typed)
    // Ask, the theme switch, About, the search box, the catalogue's
    // overview link, then the form's first field (its text selected, so
    // typing replaces it).
    play(gui, *state, shell, Typing().tab(2).type("a"), per_frame);
    EXPECT_EQ(state->ask_text, "a");
    play(gui, *state, shell, Typing().tab(6).type("90"), per_frame);
    EXPECT_EQ(view->form.rows[0].value, "90");
    EXPECT_TRUE(state->search_text.empty());
    // Its unit, the height and its unit, then Compute, which Enter presses.
    play(gui, *state, shell, Typing().tab(4).key(GuiContext::kEnter), per_frame);
    EXPECT_EQ(state->request_counter, counter + 1);
    ASSERT_TRUE(view->computing_inputs);
    EXPECT_EQ(view->computing_inputs->rows[0].value, "90");
    run_workers(gui, *state, shell);
    // Reset is next, and Space presses it too.
    play(gui, *state, shell, Typing().tab().key(GuiContext::kSpace), per_frame);
    EXPECT_EQ(view->form.rows[0].value, "70");
    EXPECT_EQ(state->request_counter, counter + 2);
    run_workers(gui, *state, shell);
    // Shift+Tab goes back: Compute, then the height's unit.
    play(gui, *state, shell, Typing().back_tab().back_tab().type("cm"), per_frame);
    EXPECT_EQ(view->form.rows[1].unit, "cm");
    // After the last stop comes the first again: Reset, each answer's
    // Copy, then the brand and the Ask box.
    play(gui, *state, shell, Typing().tab(6).type("b"), per_frame);
    EXPECT_EQ(state->ask_text, "b");
    EXPECT_FALSE(shell.hold_input);
  }
}

// Every button of the window is a stop, in reading order: Space on the
// theme switch switches the theme, Enter on About opens it, Enter on an
// answer's Copy puts its value on the clipboard, and Enter on the brand
// leads home.
TEST(keyboard_test, every_button_is_a_stop) {
  GuiContext gui;
  Shell shell = test_shell();
  auto state = start(gui, shell, "halvenic_science/hvnc_bmi");
  const bool dark = state->dark;
  // The brand, the Ask box, the theme switch (Ask waits for a question).
  play(gui, *state, shell, Typing().tab(3).key(GuiContext::kSpace));
  EXPECT_NE(state->dark, dark);
  play(gui, *state, shell, Typing().tab().key(GuiContext::kEnter));
  EXPECT_TRUE(state->about_open);
  play(gui, *state, shell, Typing().key(GuiContext::kEscape));
  EXPECT_FALSE(state->about_open);
  // The focus is back on About: past the search box, the overview link,
  // the fields and their units, Compute and Reset, the first Copy.
  ImGui::SetClipboardText("none");
  play(gui, *state, shell, Typing().tab(9).key(GuiContext::kEnter));
  EXPECT_STREQ(ImGui::GetClipboardText(), "22.8571428571");
  // After the second Copy, the first stop again: the brand.
  play(gui, *state, shell, Typing().tab(2).key(GuiContext::kEnter));
  EXPECT_EQ(open_view(*state), nullptr) << "Enter on the brand leads home";
}

TEST(keyboard_test, enter_after_a_field_is_left_computes) {
  GuiContext gui;
  Shell shell = test_shell();
  auto state = start(gui, shell, "halvenic_science/hvnc_bmi");
  const uint64_t counter = state->request_counter;
  // Enter in the field computes and leaves it; the next Enter computes
  // again (it does not enter the field that showed the focus).
  play(gui, *state, shell, Typing().tab(7).type("80").key(GuiContext::kEnter));
  EXPECT_EQ(state->request_counter, counter + 1);
  EXPECT_FALSE(ImGui::IsAnyItemActive());
  play(gui, *state, shell, Typing().key(GuiContext::kEnter));
  EXPECT_EQ(state->request_counter, counter + 2);
  EXPECT_FALSE(ImGui::IsAnyItemActive());
}

// Keys typed faster than the frames take them, then a click on another
// field (a typing tool, a barcode reader, a slow machine): every key lands
// in the field that had the focus when it was pressed.
TEST(keyboard_test, a_click_waits_for_the_keys_before_it) {
  for (size_t per_frame : {0, 1, 3}) {
    SCOPED_TRACE(per_frame);
    GuiContext gui;
    Shell shell = test_shell();
    auto state = start(gui, shell, "halvenic_science/hvnc_bmi");
    CapabilityView& view = *open_view(*state);
    // Where the mass and the height fields are.
    play(gui, *state, shell, Typing().tab(7));
    const ImVec2 mass = focused_centre();
    play(gui, *state, shell, Typing().tab(2));
    const ImVec2 height = focused_centre();
    play(gui, *state, shell, Typing().key(GuiContext::kEscape));
    ASSERT_FALSE(ImGui::IsAnyItemActive());
    ASSERT_GT(height.y, mass.y - 1.0f);

    const std::string digits = "123456789012345678901234567890";
    play(gui, *state, shell,
         Typing().click(mass).ctrl_key(GuiContext::kA).type(digits).click(height).type("9"),
         per_frame);
    EXPECT_EQ(row_of(view, "m").value, digits);
    EXPECT_EQ(row_of(view, "h").value, "1.759") << "the click put the cursor at the end";
  }
}

// While About is open the keyboard stays in it: Tab goes round its close
// button, nothing typed reaches a field behind it, Ctrl+K and Ctrl+Enter do
// nothing behind it, and one Escape closes it; Enter on its close button
// closes it too. Then the keyboard is the window's again.
TEST(keyboard_test, about_keeps_the_keyboard) {
  for (size_t per_frame : {0, 1}) {
    SCOPED_TRACE(per_frame);
    GuiContext gui;
    Shell shell = test_shell();
    auto state = start(gui, shell, "halvenic_science/hvnc_bmi");
    const uint64_t counter = state->request_counter;
    state->about_open = true;
    gui.frame(*state, shell);
    play(gui, *state, shell,
         Typing()
             .tab()
             .type("x")
             .back_tab()
             .back_tab()
             .type("y")
             .ctrl(Shortcut::ctrl_k)
             .type("z")
             .ctrl(Shortcut::ctrl_enter),
         per_frame);
    EXPECT_TRUE(state->about_open);
    EXPECT_EQ(state->ask_text, "");
    EXPECT_EQ(state->search_text, "");
    EXPECT_EQ(open_view(*state)->form.rows[0].value, "70");
    EXPECT_FALSE(ImGui::IsAnyItemActive());
    EXPECT_EQ(state->request_counter, counter) << "nothing computed behind About";
    EXPECT_FALSE(shell.hold_input);
    play(gui, *state, shell, Typing().key(GuiContext::kEscape), per_frame);
    EXPECT_FALSE(state->about_open) << "one Escape closes About";
    state->about_open = true;
    gui.frame(*state, shell);
    play(gui, *state, shell, Typing().tab().key(GuiContext::kEnter), per_frame);
    EXPECT_FALSE(state->about_open) << "Enter on its close button closes About";
    EXPECT_EQ(state->request_counter, counter) << "the Enter computed nothing behind About";
    play(gui, *state, shell, Typing().tab(2).type("a"), per_frame);
    EXPECT_EQ(state->ask_text, "a");
  }
}

// A field behind About that the user clicks into is the user's choice: it
// keeps Escape while it is edited, and the next Escape closes About.
TEST(keyboard_test, a_field_clicked_behind_about_keeps_escape) {
  GuiContext gui;
  Shell shell = test_shell();
  auto state = start(gui, shell, std::nullopt);
  play(gui, *state, shell, Typing().tab(2));
  const ImVec2 ask = focused_centre();
  play(gui, *state, shell, Typing().key(GuiContext::kEscape));
  state->about_open = true;
  gui.frame(*state, shell);
  play(gui, *state, shell, Typing().click(ask).type("x"));
  EXPECT_EQ(state->ask_text, "x");
  play(gui, *state, shell, Typing().key(GuiContext::kEscape));
  EXPECT_TRUE(state->about_open);
  play(gui, *state, shell, Typing().key(GuiContext::kEscape));
  EXPECT_FALSE(state->about_open);
}

TEST(keyboard_test, pasted_line_breaks_and_tabs_become_separators) {
  using ui::PasteRule;
  struct Case {
    std::string_view clipboard;
    PasteRule rule;
    std::string_view field;
  };
  const Case cases[] = {
      {"6\n7\n10\n13\n16", PasteRule::blanks, "6 7 10 13 16"},
      {"6\r\n7\r\n10\r\n", PasteRule::blanks, "6 7 10 "},  // a spreadsheet column
      {"6\t7\t10", PasteRule::blanks, "6 7 10"},           // a row
      {"6\r7", PasteRule::blanks, "6 7"},
      {"70 kg", PasteRule::blanks, "70 kg"},
      {"40\t10\n5\t45", PasteRule::matrix_rows, "40 10; 5 45"},
      {"40\t10\r\n5\t45\r\n", PasteRule::matrix_rows, "40 10; 5 45; "},
      {"\n40 10\n\n5 45", PasteRule::matrix_rows, " 40 10;  5 45"},  // rows end once
      {"40 10;\n5 45", PasteRule::matrix_rows, "40 10; 5 45"},
      {"[[40, 10],\n [5, 45]]", PasteRule::matrix_rows, "[[40, 10],  [5, 45]]"},
      {"\u00b5s\t\u2212\n", PasteRule::blanks, "\u00b5s \u2212 "},
      // Line breaks of every kind (the toolkit drops VT and FF, and keeps
      // NEL and U+2028 as characters the engine then removes).
      {"6\v7\f8\u00859\u202810\u202911", PasteRule::blanks, "6 7 8 9 10 11"},
      {"40 10\u20285 45", PasteRule::matrix_rows, "40 10; 5 45"},
      // A field of one number: values on lines or cells of their own stay
      // apart, in a form the engine refuses; a copied cell's break is no
      // separator.
      {"6\n7", PasteRule::one_value, "6, 7"},
      {"2\r\n5\r\n", PasteRule::one_value, "2, 5"},
      {"0.9\n5", PasteRule::one_value, "0.9, 5"},
      {"6\t7", PasteRule::one_value, "6, 7"},
      {"6 \n\n 7", PasteRule::one_value, "6, 7"},
      {"6\v7", PasteRule::one_value, "6, 7"},
      {"6\u20287", PasteRule::one_value, "6, 7"},
      {"2.5\r\n", PasteRule::one_value, "2.5"},
      {"\n\t2.5\t\n", PasteRule::one_value, "2.5"},
      {"70 kg\n", PasteRule::one_value, "70 kg"},
      {"1 000", PasteRule::one_value, "1 000"},  // blanks alone: as typed
      {"", PasteRule::one_value, ""},
      {"\n", PasteRule::one_value, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clipboard));
    EXPECT_EQ(ui::pasted_text(c.clipboard, c.rule), c.field);
  }
}

// Whatever the clipboard holds reaches the fields as valid UTF-8: each
// ill-formed or unfinished sequence becomes U+FFFD (one for each maximal
// part that could have begun a character), everything valid around it is
// kept. The toolkit read past the end of a text ending inside a character,
// and stopped at a byte that begins none.
TEST(keyboard_test, a_pasted_clipboard_is_valid_utf8) {
  using ui::PasteRule;
  const std::string r = "\uFFFD";
  const std::string x20(20, 'x');
  struct Case {
    std::string clipboard;
    std::string field;
    PasteRule rule = PasteRule::blanks;
  };
  const Case cases[] = {
      {x20 + "\xF0", x20 + r},  // the clipboard
      {"ab\xC3", "ab" + r},     // unfinished at the end: 2, 3 and 4 bytes
      {"ab\xE2\x82", "ab" + r},
      {"ab\xF0\x9F\x98", "ab" + r},
      {"a\xC3"
       "b",
       "a" + r + "b"},  // ... and in the middle
      {"a\xE2\x82"
       "b",
       "a" + r + "b"},
      {"a\xF0\x9F\x98"
       "b",
       "a" + r + "b"},
      {"a\xF0\x9F\x98\xE2\x82\xAC", "a" + r + "\u20ac"},  // cut short by a whole character
      {"a\x80"
       "b",
       "a" + r + "b"},  // lone continuation bytes
      {"\x80\xBF", r + r},
      {"\xC0\xAF", r + r},  // overlong forms of "/"
      {"\xC1\xBF", r + r},
      {"\xE0\x80\xAF", r + r + r},
      {"\xF0\x80\x80\xAF", r + r + r + r},
      {"\xED\xA0\x80", r + r + r},  // encoded surrogates
      {"\xED\xBF\xBF", r + r + r},
      {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
      {"\xF5\x80", r + r},
      {"a\xFF"
       "b\xFE"
       "c",
       "a" + r + "b" + r + "c"},
      {std::string("a\0b", 3), "a" + r + "b"},  // a NUL would end the text
      {"\u00b5s \u22125 \U0001F600 \u20ac", "\u00b5s \u22125 \U0001F600 \u20ac"},  // valid: kept
      {"6\xE2\n7", "6" + r + ", 7", PasteRule::one_value},
      {"1\xFF\t2\n3\x80", "1" + r + " 2; 3" + r, PasteRule::matrix_rows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clipboard);
    EXPECT_EQ(ui::pasted_text(c.clipboard, c.rule), c.field);
  }
}

// Such clipboards pasted into the search box, the Ask box and a form
// field: each field holds the valid text with U+FFFD for the bad bytes, and
// the window goes on.
TEST(keyboard_test, bad_bytes_pasted_into_the_fields) {
  const std::string clipboard =
      "ab\x80"
      "cd\xE2\x82" +
      std::string(20, 'x') + "\xF0";
  const std::string field = "ab\uFFFDcd\uFFFD" + std::string(20, 'x') + "\uFFFD";
  GuiContext gui;
  Shell shell = test_shell();
  auto state = start(gui, shell, "halvenic_science/hvnc_epi_sir_final_size");
  CapabilityView& view = *open_view(*state);
  ImGui::SetClipboardText(clipboard.c_str());
  for (int i = 0; i < 3; ++i) {
    play(gui, *state, shell, Typing().ctrl(Shortcut::ctrl_k).ctrl_key(GuiContext::kV));
    EXPECT_EQ(state->search_text, field);
  }
  // The Ask box: back past About and the theme switch (Ask waits for a question).
  play(gui, *state, shell, Typing().key(GuiContext::kEscape).back_tab(3));
  for (int i = 0; i < 3; ++i) {
    play(gui, *state, shell, Typing().ctrl_key(GuiContext::kA).ctrl_key(GuiContext::kV));
    EXPECT_EQ(state->ask_text, field);
  }
  state->focus_request = "R0";
  gui.frame(*state, shell);
  gui.frame(*state, shell);
  for (int i = 0; i < 3; ++i) {
    play(gui, *state, shell, Typing().ctrl_key(GuiContext::kA).ctrl_key(GuiContext::kV));
    EXPECT_EQ(row_of(view, "R0").value, "ab\uFFFDcd\uFFFD" + std::string(20, 'x') + "\uFFFD");
  }
  play(gui, *state, shell, Typing().ctrl(Shortcut::ctrl_enter));
  run_workers(gui, *state, shell);
  ASSERT_TRUE(view.result);
  EXPECT_EQ(view.result->outcome, "INVALID_INPUT");
}

// The command line's question is outside text too: it reaches the Ask box
// as valid UTF-8, and the box can be edited.
TEST(keyboard_test, an_asked_question_is_valid_utf8) {
  GuiContext gui;
  Shell shell = test_shell();
  auto state = create_app(
      LaunchOptions{std::nullopt, std::string("light"), std::string("qqq \xC3\x80\xF0")}, shell);
  EXPECT_EQ(state->ask_text, "qqq \u00c0\uFFFD");
  EXPECT_TRUE(state->question_outcome);
  run_workers(gui, *state, shell);
  play(gui, *state, shell, Typing().tab(2).key(GuiContext::kRight).type("!"));
  EXPECT_EQ(state->ask_text, "qqq \u00c0\uFFFD!");
}

// A character the window system reports typed: surrogates and numbers past
// U+10FFFF are no characters.
TEST(keyboard_test, typed_characters) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {'a', 'a'},           {0x00B5, 0x00B5},   {0xD7FF, 0xD7FF},     {0xD800, 0xFFFD},
      {0xDFFF, 0xFFFD},     {0xE000, 0xE000},   {0xFFFD, 0xFFFD},     {0x1F600, 0x1F600},
      {0x10FFFF, 0x10FFFF}, {0x110000, 0xFFFD}, {0xFFFFFFFF, 0xFFFD},
  };
  for (const auto& [typed, handed] : cases) EXPECT_EQ(ui::typed_character(typed), handed) << typed;
}

// A column pasted into a list input reads as the list; a spreadsheet block
// pasted into a matrix input keeps its rows.
TEST(keyboard_test, a_pasted_column_solves_as_the_typed_list) {
  struct Case {
    const char* key;
    const char* symbol;
    const char* clipboard;
    const char* field;
  };
  const Case cases[] = {
      {"hvnc_km_survival_median", "times",
       "6\n6\n6\n7\n10\n13\n16\n22\n23\n6\n9\n10\n11\n17\n19\n20\n25\n32\n32\n34\n35\n",
       "6 6 6 7 10 13 16 22 23 6 9 10 11 17 19 20 25 32 32 34 35 "},
      {"hvnc_cohens_kappa", "counts", "40\t10\r\n5\t45\r\n", "40 10; 5 45; "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    GuiContext gui;
    Shell shell = test_shell();
    auto state = start_in_field(gui, shell, c.key, c.symbol);
    CapabilityView* view = open_view(*state);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->result && view->result->solved);
    const ResultView example = *view->result;
    ImGui::SetClipboardText(c.clipboard);
    play(gui, *state, shell, Typing().ctrl_key(GuiContext::kV));
    EXPECT_EQ(row_of(*view, c.symbol).value, c.field);
    EXPECT_TRUE(shows_earlier_inputs(*view)) << "the pasted text is another request";
    play(gui, *state, shell, Typing().ctrl(Shortcut::ctrl_enter));
    run_workers(gui, *state, shell);
    ASSERT_TRUE(view->result && view->result->solved) << view->result->message;
    ASSERT_EQ(view->result->rows.size(), example.rows.size());
    for (size_t i = 0; i < example.rows.size(); ++i)
      EXPECT_EQ(view->result->rows[i].full_text, example.rows[i].full_text);
    EXPECT_FALSE(shows_earlier_inputs(*view));
  }
}

// A column pasted into a field of one number, with or without a unit, is
// never read as one number: its values stay apart and the engine refuses
// them in words (before, "6\n7" computed the survival at t = 67). A copied
// single cell still reads as its value.
TEST(keyboard_test, a_pasted_column_in_a_field_of_one_number_is_refused) {
  struct Case {
    const char* key;
    const char* symbol;
    const char* clipboard;
    const char* field;
    const char* message;  // the refusal; none: solves as the worked example
  };
  const Case cases[] = {
      {"hvnc_km_survival_median", "t", "6\n7", "6, 7", "t='6, 7' is not a number."},
      {"hvnc_epi_sir_final_size", "R0", "2\r\n5\r\n", "2, 5", "R0='2, 5' is not a number."},
      {"hvnc_smr_exact_ci", "level", "0.9\n5", "0.9, 5", "level='0.9, 5' is not a number."},
      {"hvnc_smr_exact_ci", "observed", "2\t5", "2, 5", "observed: '2, 5' is not a number."},
      {"hvnc_bmi", "m", "70\n80", "70, 80", "cannot read m='70, 80 kg'"},
      {"hvnc_epi_sir_final_size", "R0", "2.5\r\n", "2.5", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.symbol);
    GuiContext gui;
    Shell shell = test_shell();
    auto state = start_in_field(gui, shell, c.key, c.symbol);
    CapabilityView* view = open_view(*state);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->result && view->result->solved);
    const ResultView example = *view->result;
    ImGui::SetClipboardText(c.clipboard);
    play(gui, *state, shell, Typing().ctrl_key(GuiContext::kV).ctrl(Shortcut::ctrl_enter));
    EXPECT_EQ(row_of(*view, c.symbol).value, c.field);
    run_workers(gui, *state, shell);
    ASSERT_TRUE(view->result);
    if (c.message == nullptr) {
      ASSERT_TRUE(view->result->solved) << view->result->message;
      EXPECT_EQ(view->result->rows[0].full_text, example.rows[0].full_text);
    } else {
      EXPECT_FALSE(view->result->solved);
      EXPECT_EQ(view->result->outcome, "INVALID_INPUT");
      EXPECT_NE(view->result->message.find(c.message), std::string::npos) << view->result->message;
    }
  }
}

TEST(keyboard_test, a_result_for_earlier_inputs_is_marked) {
  GuiContext gui;
  Shell shell = test_shell();
  auto state = start(gui, shell, "halvenic_science/hvnc_bmi");
  CapabilityView& view = *open_view(*state);
  ASSERT_TRUE(view.result);
  EXPECT_FALSE(shows_earlier_inputs(view));
  FormRow& m = view.form.rows[0];
  struct Edit {
    std::string value, unit;
    bool earlier;
  };
  const Edit edits[] = {
      {"80", "kg", true},    {"70", "kg", false},  // back as computed
      {" 70 ", "kg", false},                       // sends the same request
      {"70", " kg", false},  {"70", "g", true},   {"", "kg", true}, {"70", "kg", false},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.value + "|" + e.unit);
    m.value = e.value;
    m.unit = e.unit;
    EXPECT_EQ(shows_earlier_inputs(view), e.earlier);
  }
  // Not while the new inputs are computed; not once their result is in.
  m.value = "80";
  play(gui, *state, shell, Typing().ctrl(Shortcut::ctrl_enter));
  EXPECT_TRUE(view.busy);
  EXPECT_FALSE(shows_earlier_inputs(view));
  m.value = "90";  // edited while it runs: the result that comes is for 80
  run_workers(gui, *state, shell);
  EXPECT_FALSE(view.busy);
  EXPECT_TRUE(shows_earlier_inputs(view));
  m.value = "80";
  EXPECT_FALSE(shows_earlier_inputs(view));
}

// A megabyte without a blank, as a refused value and as a question: the
// engine's message keeps it whole, the window quotes it shortened, and a
// frame draws about what a short text draws.
TEST(keyboard_test, a_megabyte_input_is_quoted_shortened) {
  GuiContext gui;
  Shell shell = test_shell();
  auto state = start(gui, shell, "halvenic_science/hvnc_bmi");
  const auto vertices = [&] {
    gui.frame(*state, shell);
    return ImGui::GetDrawData()->TotalVtxCount;
  };
  // The height of the central page: a quoted megabyte would make it
  // thousands of lines tall.
  const auto page_height = [] {
    for (ImGuiWindow* w : GImGui->Windows) {
      if (std::string_view(w->Name).find("##central_scroll") != std::string_view::npos)
        return w->ContentSize.y;
    }
    return -1.0f;
  };
  const int usual = vertices();
  CapabilityView& view = *open_view(*state);
  const std::string megabyte(1'000'000, 'x');
  view.form.rows[0].value = megabyte;
  play(gui, *state, shell, Typing().ctrl(Shortcut::ctrl_enter));
  run_workers(gui, *state, shell);
  ASSERT_TRUE(view.result);
  EXPECT_EQ(view.result->outcome, "INVALID_INPUT");
  EXPECT_GT(view.result->message.size(), megabyte.size());
  EXPECT_LT(vertices(), usual + 20'000);
  EXPECT_GT(page_height(), 0.0f);
  EXPECT_LT(page_height(), 3000.0f);

  state->ask_text = megabyte;
  submit_question(*state, shell);
  ASSERT_TRUE(state->question_outcome);
  EXPECT_LT(vertices(), usual + 20'000);
  EXPECT_LT(page_height(), 3000.0f);
}

}  // namespace
}  // namespace zorvik
