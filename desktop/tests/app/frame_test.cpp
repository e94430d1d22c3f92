// Frames of the application in a GUI context without a window: start-up
// options, the keyboard shortcuts, and every page drawn at the window's
// sizes (the toolkit checks its own stacks and identities as it draws).
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "app/app.h"
#include "app/fonts.h"
#include "app/palette.h"
#include "app/panels.h"
#include "app/theme.h"
#include "app/ui.h"
#include "shell_fixture.h"
#include "zorvik/workers.h"

namespace zorvik {
namespace {

using testing::GuiContext;
using testing::held_bodies;
using testing::test_shell;

LaunchOptions options(std::optional<std::string> open, std::optional<std::string> theme = {},
                      std::optional<std::string> ask = {}) {
  return LaunchOptions{std::move(open), std::move(theme), std::move(ask)};
}

TEST(frame_test, start_up_options) {
  struct Case {
    std::optional<std::string> open;
    enum { home, overview, bmi } view;
  };
  const Case cases[] = {
      {std::nullopt, Case::home},
      {"halvenic_science", Case::overview},
      {"halvenic_science/", Case::overview},
      {"halvenic_science/hvnc_bmi", Case::bmi},
      {"other_model/hvnc_bmi", Case::home},
      {"/hvnc_bmi", Case::home},
      {"halvenic_science/hvnc_bmi/x", Case::home},  // everything after the first "/" is the key
      {"halvenic_science/hvnc_nothing", Case::home},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open.value_or("(none)"));
    GuiContext gui;
    Shell shell = test_shell();
    auto state = create_app(options(c.open), shell);
    switch (c.view) {
      case Case::home:
        EXPECT_TRUE(std::holds_alternative<HomeView>(state->view));
        EXPECT_EQ(state->request_counter, 0u);
        break;
      case Case::overview:
        ASSERT_TRUE(std::holds_alternative<ModelOverviewView>(state->view));
        EXPECT_EQ(std::get<ModelOverviewView>(state->view).model_id, "halvenic_science");
        break;
      case Case::bmi:
        ASSERT_NE(open_view(*state), nullptr);
        EXPECT_TRUE(open_view(*state)->busy) << "--open computes the worked example at once";
        break;
    }
    EXPECT_FALSE(state->about_open);
    EXPECT_TRUE(state->search_text.empty());
    // The warm-up thread, and a worker when a capability was opened.
    EXPECT_EQ(held_bodies().size(), c.view == Case::bmi ? 2u : 1u);
  }
}

TEST(frame_test, the_theme_at_start) {
  for (auto [theme, dark] : {std::pair<const char*, bool>{"dark", true},
                             {"light", false},
                             {"LIGHT", true},
                             {"Light", true},
                             {"", true}}) {
    SCOPED_TRACE(theme);
    GuiContext gui;
    Shell shell = test_shell();
    auto state = create_app(options(std::nullopt, std::string(theme)), shell);
    EXPECT_EQ(state->dark, dark);
    const ImVec4 text = ImGui::GetStyle().Colors[ImGuiCol_Text];
    EXPECT_EQ(
        ImGui::ColorConvertFloat4ToU32(text),
        ImGui::ColorConvertFloat4ToU32(ImVec4(((palette_for(dark).text >> 16) & 0xff) / 255.0f,
                                              ((palette_for(dark).text >> 8) & 0xff) / 255.0f,
                                              (palette_for(dark).text & 0xff) / 255.0f, 1.0f)));
  }
}

TEST(frame_test, an_ask_at_start) {
  GuiContext gui;
  Shell shell = test_shell();
  // A blank question does nothing but sit in the Ask box.
  auto blank = create_app(options("halvenic_science/hvnc_bmi", {}, "   "), shell);
  EXPECT_EQ(blank->ask_text, "   ");
  EXPECT_FALSE(blank->question_outcome);
  EXPECT_TRUE(std::holds_alternative<HomeView>(blank->view)) << "--open is dropped with --ask";

  // Read as the body mass index with the mass only: opened with that value,
  // waiting for the height, nothing computed.
  held_bodies().clear();
  auto asked = create_app(options({}, {}, "body mass index with a body mass of 70 kg"), shell);
  EXPECT_FALSE(asked->question_outcome);
  ASSERT_TRUE(asked->reading);
  EXPECT_EQ(asked->reading->hit.key, "hvnc_bmi");
  const CapabilityView* view = open_view(*asked);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->key, "hvnc_bmi");
  EXPECT_EQ(view->form.rows[0].value + " " + view->form.rows[0].unit, "70 kg");
  EXPECT_EQ(view->form.rows[1].value, "");
  EXPECT_EQ(asked->focus_request, std::optional<std::string>("h"));
  EXPECT_FALSE(view->busy);
  EXPECT_EQ(held_bodies().size(), 1u) << "the warm-up only";
}

TEST(frame_test, shortcuts) {
  GuiContext gui;
  Shell shell = test_shell();
  AppState state(true);
  gui.frame(state, shell);  // the panels exist
  // Ctrl+Enter with nothing open does nothing; Ctrl+K asks for the search
  // box's focus, which the side panel requests in the same frame (the
  // toolkit gives it with the next one).
  shell.pending_ctrl_enter = true;
  shell.pending_ctrl_k = true;
  gui.frame(state, shell);
  EXPECT_EQ(state.request_counter, 0u);
  EXPECT_FALSE(state.focus_search);
  EXPECT_FALSE(shell.pending_ctrl_k);
  EXPECT_FALSE(shell.pending_ctrl_enter);
  gui.frame(state, shell);
  EXPECT_TRUE(ImGui::IsAnyItemActive()) << "the search box holds the focus";

  // Enter while the search box has the focus is the search's, not Compute's.
  open_capability(state, shell, "halvenic_science", "hvnc_bmi", false);
  const uint64_t opened = state.request_counter;
  state.focus_search = true;
  gui.frame(state, shell);
  gui.frame(state, shell, {GuiContext::kEnter});
  EXPECT_EQ(state.request_counter, opened);

  // Ctrl+Enter computes whatever has the focus.
  shell.pending_ctrl_enter = true;
  gui.frame(state, shell);
  EXPECT_EQ(state.request_counter, opened + 1);
  EXPECT_TRUE(open_view(state)->busy);

  // Enter with no widget focused starts Compute; once per frame.
  gui.frame(state, shell);
  ASSERT_FALSE(ImGui::IsAnyItemActive());
  gui.frame(state, shell, {GuiContext::kEnter});
  EXPECT_EQ(state.request_counter, opened + 2);
}

TEST(frame_test, search_keys) {
  GuiContext gui;
  Shell shell = test_shell();
  AppState state(true);
  gui.frame(state, shell);
  state.focus_search = true;
  gui.frame(state, shell);
  state.search_text = "dose";
  gui.frame(state, shell);
  gui.frame(state, shell, {GuiContext::kDown});
  gui.frame(state, shell, {GuiContext::kDown});
  gui.frame(state, shell, {GuiContext::kUp});
  EXPECT_EQ(state.selected_hit, 1u);
  // Escape empties the query; the catalogue is drawn again.
  gui.frame(state, shell, {GuiContext::kEscape});
  EXPECT_TRUE(state.search_text.empty());
}

// Every page, at the window's size and at its smallest, in both themes: the
// frames complete without a complaint from the toolkit.
TEST(frame_test, every_page_draws) {
  for (auto [w, h] :
       {std::pair{1320.0f, 860.0f}, std::pair{760.0f, 520.0f}, std::pair{1900.0f, 1000.0f}}) {
    for (bool dark : {true, false}) {
      SCOPED_TRACE(std::to_string(w) + (dark ? " dark" : " light"));
      GuiContext gui(w, h);
      Shell shell = test_shell();
      shell.start_thread = &start_detached_thread;
      auto state = create_app(options("halvenic_science/hvnc_bmi", dark ? "dark" : "light"), shell);
      ASSERT_TRUE(gui.frames_until(*state, shell, [&] { return !open_view(*state)->busy; }));
      ASSERT_FALSE(open_view(*state)->figures.empty());
      gui.frame(*state, shell);

      state->about_open = true;
      gui.frame(*state, shell);
      gui.frame(*state, shell);
      EXPECT_TRUE(state->about_open);

      state->search_text = "clearance";
      gui.frame(*state, shell);
      state->search_text = "zzzz qqqq";
      gui.frame(*state, shell);
      state->search_text.clear();

      state->ask_text = "What colour is the sky on Mars?";
      submit_question(*state, shell);
      gui.frame(*state, shell);
      ASSERT_TRUE(state->question_outcome);
      // A reading that waits for an input, its card above the form; and
      // another capability read from the card.
      state->ask_text = "what is the body mass index of 70 kg?";
      submit_question(*state, shell);
      gui.frame(*state, shell);
      ASSERT_TRUE(state->reading);
      ASSERT_TRUE(state->reading_selection);
      if (!state->reading->alternatives.empty()) {
        const SearchHit other = state->reading->alternatives[0];
        open_with_reading(*state, shell, other.model_id, other.key);
        gui.frame(*state, shell);
      }

      state->view = ModelOverviewView{"halvenic_science"};
      gui.frame(*state, shell);
      state->view = HomeView{};
      gui.frame(*state, shell);

      // A refusal, and a capability with choices and optional inputs.
      open_capability(*state, shell, "halvenic_science", "hvnc_bmi", false);
      open_view(*state)->form.rows[0].value = "7000";
      start_compute(*state, shell);
      ASSERT_TRUE(gui.frames_until(*state, shell, [&] { return !open_view(*state)->busy; }));
      EXPECT_EQ(open_view(*state)->result->outcome, "INVALID_INPUT");
      for (const CapabilityTriple& c : catalogue_model("halvenic_science")->topics.at(0).caps) {
        open_capability(*state, shell, "halvenic_science", c.key, false);
        gui.frame(*state, shell);
      }
      state->dark = !state->dark;
      apply_theme(state->dark);
      gui.frame(*state, shell);
    }
  }
}

// The side panel's right edge is dragged between 250 and 560 points; the
// width stays for the run.
TEST(frame_test, side_panel_width) {
  GuiContext gui;
  Shell shell = test_shell();
  AppState state(true);
  ImGuiIO& io = ImGui::GetIO();
  auto panel_width = [] { return ImGui::FindWindowByName("##side_panel")->Size.x; };
  gui.frame(state, shell);
  EXPECT_EQ(panel_width(), 330.0f);
  auto drag = [&](float from_x, float to_x) {
    io.MousePos = ImVec2(from_x, 400.0f);
    gui.frame(state, shell);
    io.MouseDown[0] = true;
    gui.frame(state, shell);
    for (int i = 1; i <= 4; ++i) {
      io.MousePos.x = from_x + (to_x - from_x) * i / 4.0f;
      gui.frame(state, shell);
    }
    io.MouseDown[0] = false;
    gui.frame(state, shell);
    gui.frame(state, shell);
  };
  drag(327.0f, 100.0f);
  EXPECT_EQ(panel_width(), 250.0f);
  drag(247.0f, 900.0f);
  EXPECT_EQ(panel_width(), 560.0f);
  io.MousePos = ImVec2(900.0f, 400.0f);
  gui.frame(state, shell);
  EXPECT_EQ(panel_width(), 560.0f);
}

TEST(frame_test, fonts_and_theme) {
  GuiContext gui;
  // Every family and size the panels ask for is baked exactly.
  for (auto [family, size] :
       {std::pair{FontFamily::bold, 22.0f}, std::pair{FontFamily::bold, 11.5f},
        std::pair{FontFamily::proportional, 14.5f}, std::pair{FontFamily::monospace, 17.0f},
        std::pair{FontFamily::math, 21.0f}, std::pair{FontFamily::math_it, 15.5f}}) {
    EXPECT_EQ(font(family, size)->FontSize, size);
  }
  EXPECT_EQ(style_font(TextStyle::heading), font(FontFamily::bold, 22.0f));
  EXPECT_EQ(ImGui::GetIO().FontDefault, style_font(TextStyle::body));
  // Glyphs a face lacks come from the next face of the family.
  EXPECT_NE(font(FontFamily::proportional, 14.0f)->FindGlyphNoFallback(0x2600), nullptr) << "☀";
  EXPECT_NE(font(FontFamily::proportional, 14.0f)->FindGlyphNoFallback(0x263E), nullptr) << "☾";
  EXPECT_NE(font(FontFamily::math_it, 21.0f)->FindGlyphNoFallback(0x03BC), nullptr) << "μ";
  EXPECT_NE(font(FontFamily::math, 21.0f)->FindGlyphNoFallback(0x2211), nullptr) << "∑";

  apply_theme(false);
  const ImGuiStyle& s = ImGui::GetStyle();
  // The selection fill is the accent at strength 0.25: alpha 64.
  EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(s.Colors[ImGuiCol_Header]),
            IM_COL32(0xe0, 0x30, 0x6f, 64));
  EXPECT_EQ(s.FrameRounding, 6.0f);
  EXPECT_EQ(s.WindowRounding, 10.0f);
  EXPECT_EQ(s.ItemSpacing.x, 8.0f);
  EXPECT_EQ(s.ItemSpacing.y, 7.0f);
  apply_theme(true);
  EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(ImGui::GetStyle().Colors[ImGuiCol_Header]),
            IM_COL32(0xff, 0x5c, 0x93, 115));
  EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(ImGui::GetStyle().Colors[ImGuiCol_FrameBg]),
            IM_COL32(0x14, 0x13, 0x1a, 255));
}

// Wrapped texts break at blanks only: a number keeps its decimals on its line
// at every width, a line feed starts a line, and a word wider than the line
// is cut so that nothing is lost.
TEST(frame_test, wrapping_breaks_at_blanks) {
  GuiContext gui;
  ImFont* f = style_font(TextStyle::body);
  const auto wrap = [&](std::string_view text, float width) {
    std::vector<TextLine> lines;
    ui::wrap_lines(f, f->FontSize, text, width, lines);
    std::vector<std::string> out;
    for (const TextLine& l : lines) out.emplace_back(l.begin, l.end);
    return out;
  };
  // Every width at which the widest word still fits on a line.
  const std::string caption = "Marked: your t = 12 gives S_t = 0.7529, e.g. 3.25 to 22.75.";
  for (float width = ui::text_size("Marked:", f).x; width < 500.0f; width += 3.0f) {
    for (const std::string& line : wrap(caption, width)) {
      SCOPED_TRACE(width);
      EXPECT_FALSE(line.ends_with("0.") || line.ends_with("3.") || line.ends_with("22."));
      EXPECT_FALSE(line.starts_with(' '));
    }
  }
  EXPECT_EQ(wrap("S_t = 0.7529, t = 12", ui::text_size("0.7529,", f).x + 1.0f),
            (std::vector<std::string>{"S_t =", "0.7529,", "t = 12"}));
  EXPECT_EQ(wrap("one\ntwo", 500.0f), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(wrap("", 500.0f), std::vector<std::string>{""});
  std::string joined;
  for (const std::string& line : wrap("abcdefghijklmnopqrstuvwxyz", 30.0f)) joined += line;
  EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
}

}  // namespace
}  // namespace zorvik
