// The messages the window shows for ordinary input are shown whole: the
// engine's message for every capability with its inputs left empty, with
// one list emptied, and the reader's messages for everyday questions. Only
// a text of thousands of characters repeated from the user's own input is
// shortened (texts_test, keyboard_test's megabyte case).
#include <gtest/gtest.h>

#include "app/app.h"
#include "app/panels.h"
#include "jx/utf8.h"
#include "shell_fixture.h"
#include "zorvik/catalogue.h"
#include "zorvik/workers.h"

namespace zorvik {
namespace {

using testing::GuiContext;
using testing::held_bodies;
using testing::test_shell;

void run_workers(GuiContext& gui, AppState& state, Shell& shell) {
  auto bodies = std::exchange(held_bodies(), {});
  for (auto& body : bodies) body();
  gui.frame(state, shell);
}

// The open capability computed with `empty` inputs emptied (all when none
// is named); gives the message shown for its answer.
std::string message_with_empty(GuiContext& gui, AppState& state, Shell& shell, std::string_view key,
                               std::optional<std::string_view> empty) {
  open_capability(state, shell, kModelId, key, /*compute_now=*/false);
  CapabilityView* view = open_view(state);
  if (view == nullptr) return "(not opened)";
  for (FormRow& row : view->form.rows) {
    if (!empty || row.symbol == *empty) row.value.clear();
  }
  start_compute(state, shell);
  run_workers(gui, state, shell);
  return view->result ? view->result->message : "(no result)";
}

TEST(messages_test, the_engines_messages_are_shown_whole) {
  GuiContext gui;
  Shell shell = test_shell();
  auto state = create_app(LaunchOptions{}, shell);
  run_workers(gui, *state, shell);
  const IndexModel* model = catalogue_model(kModelId);
  ASSERT_NE(model, nullptr);
  size_t capabilities = 0, long_messages = 0;
  for (const IndexTopic& topic : model->topics) {
    for (const CapabilityTriple& cap : topic.caps) {
      SCOPED_TRACE(cap.key);
      const std::string message = message_with_empty(gui, *state, shell, cap.key, std::nullopt);
      ASSERT_TRUE(open_view(*state) && open_view(*state)->result);
      EXPECT_EQ(open_view(*state)->result->outcome, "NEEDS_INPUT");
      EXPECT_EQ(shortened_in_middle(message), message);
      ++capabilities;
      if (jx::utf8_length(message) > 300) ++long_messages;
    }
  }
  EXPECT_EQ(capabilities, 86u);
  // Before, every message over 300 characters lost its middle.
  EXPECT_GE(long_messages, 40u);

  // The Cox capability with one list emptied (330 characters).
  const std::string cox = message_with_empty(gui, *state, shell, "hvnc_cox_hazard_ratio", "x");
  EXPECT_GT(jx::utf8_length(cox), 300u);
  EXPECT_EQ(shortened_in_middle(cox), cox);
}

TEST(messages_test, the_readers_messages_are_shown_whole) {
  GuiContext gui;
  Shell shell = test_shell();
  auto state = create_app(LaunchOptions{}, shell);
  run_workers(gui, *state, shell);
  const char* const questions[] = {
      "BMI for 70 kg and 1.75 m",
      "What is the body mass index of a person weighing 70 kg who is 1.75 m tall?",
      "How long until a drug with a half-life of 6 h reaches 90% of steady state?",
      "What is the Larmor frequency in a 3 T field?",
      "How far does the virus spread?",
  };
  for (const char* q : questions) {
    SCOPED_TRACE(q);
    state->ask_text = q;
    submit_question(*state, shell);
    run_workers(gui, *state, shell);
    std::string message;
    if (state->question_outcome) message = state->question_outcome->message;
    if (state->reading) message = state->reading->message;
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(shortened_in_middle(message), message);
    const std::string quoted = "Your question: " + std::string(q);
    EXPECT_EQ(shortened_in_middle(quoted), quoted);
  }
}

}  // namespace
}  // namespace zorvik
