// The application's state machine without a window: opening capabilities,
// Compute on workers, the result channel and what the frame takes from it
// (only the latest request's messages, only while a capability is open), the
// busy flag, and the figures redrawn for a theme switch.
#include <gtest/gtest.h>

#include "app/app.h"
#include "app/panels.h"
#include "shell_fixture.h"
#include "zorvik/workers.h"

namespace zorvik {
namespace {

using testing::GuiContext;
using testing::held_bodies;
using testing::run_held;
using testing::test_shell;

// Builds a w by h image with four bytes per pixel, every byte 255; the product is taken in size_t
// so it cannot wrap in 32 bits first. For example, image(8, 4) holds 8 × 4 × 4 = 128 bytes.
std::shared_ptr<const RasterImage> image(uint32_t w, uint32_t h) {
  auto img = std::make_shared<RasterImage>();
  img->width = w;
  img->height = h;
  img->pixels.assign(static_cast<size_t>(w) * h * 4, 255);
  return img;
}

// The title is derived from the slug, so figure("f1") is titled "title of f1". With with_image
// false, image stays empty, and the view then keeps the figure but gives it no texture.
FigureImage figure(std::string slug, bool with_image = true) {
  FigureImage f;
  f.slug = std::move(slug);
  f.title = "title of " + f.slug;
  f.svg = "<svg/>";
  if (with_image) f.image = image(8, 4);
  return f;
}

// A result as a worker sends it. solved holds only for the outcome "SOLVED". request_json carries
// the generation, as in "request 5", so a test can tell from request_text which message the view
// took. dark is the theme the figures were drawn for.
ComputeMessage result_message(uint64_t generation, std::string outcome,
                              std::vector<FigureImage> figures = {}, bool dark = true) {
  ComputeMessage m;
  m.kind = ComputeMessage::Kind::result;
  m.output.view.outcome = outcome;
  m.output.view.solved = outcome == "SOLVED";
  m.output.request_json = "request " + std::to_string(generation);
  m.figures = std::move(figures);
  m.generation = generation;
  m.dark = dark;
  return m;
}

// A figures-only message like the one rerender_worker sends. It has no output, so taking it
// replaces the figures and the theme flag and leaves result and busy as they were.
ComputeMessage figures_message(uint64_t generation, std::vector<FigureImage> figures, bool dark) {
  ComputeMessage m;
  m.kind = ComputeMessage::Kind::figures;
  m.figures = std::move(figures);
  m.generation = generation;
  m.dark = dark;
  return m;
}

// An open BMI view with no computation running.
void open_bmi(AppState& state, Shell& shell) {
  // On failure, ASSERT_NE returns only from this helper, and the calling test goes on. The tests
  // therefore call open_view again rather than keep a pointer from here.
  open_capability(state, shell, "halvenic_science", "hvnc_bmi", /*compute_now=*/false);
  ASSERT_NE(open_view(state), nullptr);
}

TEST(state_machine_test, opening_a_capability) {
  GuiContext gui;
  Shell shell = test_shell();
  AppState state(/*dark=*/true);
  open_capability(state, shell, "halvenic_science", "hvnc_bmi", /*compute_now=*/false);
  const CapabilityView* v = open_view(state);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->key, "hvnc_bmi");
  EXPECT_EQ(v->name, "Body mass index (a calculation, not medical advice)");
  EXPECT_EQ(v->topic, "Biomechanics");
  ASSERT_EQ(v->form.rows.size(), 2u);
  // The form starts with the worked example's values. Compute sends them as "70 kg" and "1.75 m".
  EXPECT_EQ(v->form.rows[0].value, "70");
  EXPECT_NE(v->cap, nullptr);
  // figures_dark starts from the dark flag the AppState was built with.
  EXPECT_TRUE(v->figures_dark);
  EXPECT_FALSE(v->busy);
  EXPECT_FALSE(v->result);
  EXPECT_EQ(state.catalogue_reveal, (CapabilityRef{"halvenic_science", "hvnc_bmi"}));
  EXPECT_TRUE(state.scroll_to_top);
  EXPECT_TRUE(held_bodies().empty()) << "opened without computing";

  // With compute_now the worked example is computed at once.
  open_capability(state, shell, "halvenic_science", "hvnc_bmi", /*compute_now=*/true);
  EXPECT_TRUE(open_view(state)->busy);
  EXPECT_EQ(held_bodies().size(), 1u);
}

TEST(state_machine_test, what_does_not_open_changes_nothing) {
  GuiContext gui;
  Shell shell = test_shell();
  AppState state(true);
  // Each pair misses in its own way: an unknown key, an unknown model, an empty key, and a model
  // name that differs only in case.
  for (auto [model, key] :
       {std::pair{"halvenic_science", "hvnc_nothing"}, std::pair{"other_model", "hvnc_bmi"},
        std::pair{"halvenic_science", ""}, std::pair{"Halvenic_science", "hvnc_bmi"}}) {
    SCOPED_TRACE(std::string(model) + "/" + key);
    open_capability(state, shell, model, key, /*compute_now=*/true);
    EXPECT_TRUE(std::holds_alternative<HomeView>(state.view));
    // The counter staying at 0 shows that no generation was used up by a failed open.
    EXPECT_EQ(state.request_counter, 0u);
    EXPECT_FALSE(state.catalogue_reveal);
    EXPECT_FALSE(state.scroll_to_top);
    EXPECT_TRUE(held_bodies().empty());
  }
}

TEST(state_machine_test, a_compute_on_a_worker_reaches_the_view) {
  GuiContext gui;
  Shell shell = test_shell();
  // With real threads the result arrives at some later moment, so frames_until polls frame by
  // frame until busy clears.
  shell.start_thread = &start_detached_thread;  // real threads with their stacks
  AppState state(false);
  open_bmi(state, shell);
  const uint64_t before = state.request_counter;
  start_compute(state, shell);
  // Each start_compute raises the counter by one, and that number is the generation the worker's
  // answer must carry.
  EXPECT_EQ(state.request_counter, before + 1);
  EXPECT_TRUE(open_view(state)->busy);
  ASSERT_TRUE(gui.frames_until(state, shell, [&] { return !open_view(state)->busy; }));
  const CapabilityView* v = open_view(state);
  ASSERT_TRUE(v->result);
  EXPECT_EQ(v->result->outcome, "SOLVED");
  ASSERT_FALSE(v->result->rows.empty());
  // 70 / 1.75² = 70 / 3.0625 = 22.857142…, shown with six significant digits.
  EXPECT_EQ(v->result->rows[0].value_text, "22.8571");
  EXPECT_EQ(v->request_text,
            R"({"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"1.75 m"},"target":null})");
  EXPECT_FALSE(v->figures_dark);
  ASSERT_FALSE(v->figures.empty()) << "a solved body mass index has figures";
  for (const ShownFigure& f : v->figures) EXPECT_NE(f.texture, nullptr) << f.figure.slug;
}

// Two computes are held in start order: body 0 was started with 80 kg and body 1 with 90 kg.
TEST(state_machine_test, only_the_latest_compute_is_taken) {
  GuiContext gui;
  Shell shell = test_shell();
  AppState state(true);
  open_bmi(state, shell);
  open_view(state)->form.rows[0].value = "80";
  start_compute(state, shell);
  open_view(state)->form.rows[0].value = "90";
  start_compute(state, shell);
  ASSERT_EQ(held_bodies().size(), 2u);
  // The second finishes first and is taken; the first arrives late and is
  // dropped, whatever it says.
  run_held({1});
  gui.frame(state, shell);
  ASSERT_TRUE(open_view(state)->result);
  EXPECT_FALSE(open_view(state)->busy);
  // 90 / 3.0625 = 29.387755…, which shows as "29.3878".
  EXPECT_EQ(open_view(state)->result->rows.at(0).value_text, "29.3878");
  // Body 0 would give 80 / 3.0625 = 26.1224, but its generation is older than the counter, so the
  // frame drops it.
  run_held({0});
  gui.frame(state, shell);
  EXPECT_EQ(open_view(state)->result->rows.at(0).value_text, "29.3878");
}

TEST(state_machine_test, busy_until_the_current_result) {
  GuiContext gui;
  Shell shell = test_shell();
  AppState state(true);
  open_bmi(state, shell);
  start_compute(state, shell);
  start_compute(state, shell);
  // After two computes, current − 1 is the first compute's generation, which is already stale.
  const uint64_t current = state.request_counter;
  // A stale result leaves the view busy; the newer worker will clear it.
  state.result_tx.send(result_message(current - 1, "SOLVED"));
  gui.frame(state, shell);
  EXPECT_TRUE(open_view(state)->busy);
  EXPECT_FALSE(open_view(state)->result);
  state.result_tx.send(result_message(current, "INVALID_INPUT"));
  gui.frame(state, shell);
  EXPECT_FALSE(open_view(state)->busy);
  EXPECT_EQ(open_view(state)->result->outcome, "INVALID_INPUT");
}

TEST(state_machine_test, two_messages_in_one_frame) {
  GuiContext gui;
  Shell shell = test_shell();
  AppState state(true);
  open_bmi(state, shell);
  start_compute(state, shell);
  const uint64_t g = state.request_counter;
  // Both messages sit in the channel before one frame. The frame drains them all and keeps only
  // the one whose generation matches the counter.
  state.result_tx.send(result_message(g - 1, "SOLVED", {figure("old")}));
  state.result_tx.send(
      result_message(g, "SOLVED", {figure("a"), figure("b", /*with_image=*/false)}, false));
  gui.frame(state, shell);
  const CapabilityView* v = open_view(state);
  EXPECT_FALSE(v->busy);
  EXPECT_EQ(v->request_text, "request " + std::to_string(g));
  ASSERT_EQ(v->figures.size(), 2u);
  EXPECT_EQ(v->figures[0].figure.slug, "a");
  EXPECT_NE(v->figures[0].texture, nullptr);
  // The texture keeps the uploaded image's width, which is 8 from image(8, 4).
  EXPECT_EQ(v->figures[0].texture->width(), 8u);
  EXPECT_EQ(v->figures[1].texture, nullptr) << "a figure without an image shows as not drawn";
  EXPECT_FALSE(v->figures_dark);
}

TEST(state_machine_test, nothing_is_taken_without_an_open_capability) {
  GuiContext gui;
  Shell shell = test_shell();
  AppState state(true);
  // With the home view showing, the frame discards this message. It does not queue it for the
  // capability opened next.
  state.result_tx.send(result_message(0, "SOLVED"));
  gui.frame(state, shell);
  open_bmi(state, shell);
  gui.frame(state, shell);
  EXPECT_FALSE(open_view(state)->result) << "the message was dropped, not kept for later";

  // Even a message stamped with the current counter is dropped while an overview rather than a
  // capability is showing.
  state.view = ModelOverviewView{"halvenic_science"};
  state.result_tx.send(result_message(state.request_counter, "SOLVED"));
  gui.frame(state, shell);
  open_capability(state, shell, "halvenic_science", "hvnc_bmi", false);
  gui.frame(state, shell);
  EXPECT_FALSE(open_view(state)->result);
}

// A result still on its way for the capability that was open must never
// land in one opened later without a Compute.
TEST(state_machine_test, a_late_result_never_lands_in_another_capability) {
  GuiContext gui;
  Shell shell = test_shell();
  AppState state(true);
  open_bmi(state, shell);
  start_compute(state, shell);
  const uint64_t bmi_generation = state.request_counter;
  // Reopening the capability, even without a compute, raises the counter. The earlier worker's
  // generation is therefore stale for the new view.
  open_capability(state, shell, "halvenic_science", "hvnc_bmi", /*compute_now=*/false);
  EXPECT_GT(state.request_counter, bmi_generation);
  // Body 0 is the compute started above. Running it sends its result with bmi_generation on the
  // channel.
  run_held({0});  // the earlier worker delivers now
  gui.frame(state, shell);
  EXPECT_FALSE(open_view(state)->result);
  // The reopened view starts idle, and the stale answer does not change that.
  EXPECT_FALSE(open_view(state)->busy);

  // Figures redrawn for a theme switch are dropped the same way.
  state.result_tx.send(figures_message(bmi_generation, {figure("x")}, true));
  gui.frame(state, shell);
  EXPECT_TRUE(open_view(state)->figures.empty());
}

TEST(state_machine_test, figures_for_a_theme_switch) {
  GuiContext gui;
  Shell shell = test_shell();
  AppState state(true);
  open_bmi(state, shell);
  start_compute(state, shell);
  state.result_tx.send(
      result_message(state.request_counter, "SOLVED", {figure("f1"), figure("f2")}, true));
  gui.frame(state, shell);
  ASSERT_EQ(open_view(state)->figures.size(), 2u);
  // Emptying the held bodies makes the rerender worker index 0 in the checks below.
  held_bodies().clear();

  // Same theme: nothing to redraw.
  EXPECT_FALSE(start_figure_rerender(state, shell));
  state.dark = false;
  ASSERT_TRUE(start_figure_rerender(state, shell));
  ASSERT_EQ(held_bodies().size(), 1u);

  // A Compute started since makes the redrawn figures stale.
  start_compute(state, shell);
  run_held({0});
  gui.frame(state, shell);
  // The dark f1 and f2 figures from the result are still shown.
  EXPECT_TRUE(open_view(state)->figures_dark) << "stale figures were dropped";
  EXPECT_EQ(open_view(state)->figures[0].figure.slug, "f1");
  EXPECT_TRUE(open_view(state)->busy);

  // A current figures message replaces the figures and leaves busy alone.
  const int released_before = testing::releases();
  state.result_tx.send(figures_message(state.request_counter, {figure("g1")}, false));
  gui.frame(state, shell);
  ASSERT_EQ(open_view(state)->figures.size(), 1u);
  EXPECT_EQ(open_view(state)->figures[0].figure.slug, "g1");
  EXPECT_FALSE(open_view(state)->figures_dark);
  EXPECT_TRUE(open_view(state)->busy);
  EXPECT_EQ(testing::releases(), released_before + 2) << "the old textures are released";

  // A result with no figures leaves none.
  state.result_tx.send(result_message(state.request_counter, "SOLVED"));
  gui.frame(state, shell);
  EXPECT_TRUE(open_view(state)->figures.empty());
}

TEST(state_machine_test, the_rerender_worker_draws_again_for_the_new_theme) {
  // No GUI is needed here: rerender_worker runs on the calling thread and sends its message on tx,
  // which the test reads back through rx.
  auto [tx, rx] = make_result_channel();
  RerenderJob job;
  job.tx = tx;
  job.figures = {figure("bad-svg"), figure("square")};
  // An unreadable SVG still produces an entry, with its title kept and no image, so the figure
  // list keeps its length and order.
  job.figures[0].svg = "this is no SVG";
  // The viewBox is 20 by 10 units. At two pixels per unit that gives a 40 by 20 image.
  job.figures[1].svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
      R"(<rect width="20" height="10" fill="#444"/></svg>)";
  job.generation = 7;
  job.dark = true;
  rerender_worker(job);
  std::optional<ComputeMessage> m = rx.try_receive();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->kind, ComputeMessage::Kind::figures);
  EXPECT_EQ(m->generation, 7u);
  EXPECT_TRUE(m->dark);
  ASSERT_EQ(m->figures.size(), 2u);
  EXPECT_EQ(m->figures[0].title, "title of bad-svg");
  EXPECT_EQ(m->figures[0].image, nullptr) << "an SVG that does not draw gives no image";
  ASSERT_NE(m->figures[1].image, nullptr);
  EXPECT_EQ(m->figures[1].image->width, 40u) << "two pixels per unit";
  EXPECT_EQ(m->figures[1].image->height, 20u);
}

// When no worker thread can be started, the view says so instead of
// staying busy for ever.
TEST(state_machine_test, a_worker_that_cannot_start) {
  GuiContext gui;
  Shell shell = test_shell();
  AppState state(true);
  open_bmi(state, shell);
  // A solved result with a figure is taken first, so that the refusal below must clear the old
  // figure and request.
  state.result_tx.send(result_message(state.request_counter, "SOLVED", {figure("f")}));
  gui.frame(state, shell);
  shell.start_thread = &testing::refuse_thread;
  const uint64_t before = state.request_counter;
  start_compute(state, shell);
  const CapabilityView* v = open_view(state);
  // The generation is used up even though no worker runs, so anything still arriving from earlier
  // is stale.
  EXPECT_EQ(state.request_counter, before + 1);
  EXPECT_FALSE(v->busy);
  ASSERT_TRUE(v->result);
  EXPECT_EQ(v->result->outcome, "INTERNAL_ERROR");
  EXPECT_FALSE(v->result->solved);
  // The message embeds the error text from refuse_thread inside the parentheses.
  EXPECT_EQ(v->result->message,
            "This computation could not be started: no worker thread could be created (Resource "
            "temporarily "
            "unavailable). Close other programs or wait a moment, then press Compute again.");
  EXPECT_TRUE(v->figures.empty());
  EXPECT_FALSE(v->request_text);
}

TEST(state_machine_test, compute_needs_an_open_capability) {
  GuiContext gui;
  Shell shell = test_shell();
  AppState state(true);
  // With no capability open, start_compute returns before raising the counter or starting a body.
  start_compute(state, shell);
  EXPECT_EQ(state.request_counter, 0u);
  EXPECT_TRUE(held_bodies().empty());
}

TEST(state_machine_test, a_closed_channel_drops_the_message) {
  ResultSender tx;
  {
    // The receiver lives only inside this block. Once it is destroyed, send returns false and the
    // message is lost.
    auto [t, rx] = make_result_channel();
    tx = t;
    EXPECT_TRUE(tx.send(result_message(1, "SOLVED")));
  }
  EXPECT_FALSE(tx.send(result_message(2, "SOLVED")));
}

// Questions in words: a reading opens its capability with the values read
// and computes when it is answered; a question read as no capability
// becomes the question outcome; another reading fills what it shares.
TEST(state_machine_test, questions_open_their_readings) {
  // No GuiContext is built here, and its constructor is what normally empties the static held
  // bodies. They are therefore cleared by hand.
  Shell shell = test_shell();
  held_bodies().clear();
  AppState state(true);
  // A question of spaces only opens nothing and leaves no reading.
  state.ask_text = "   ";
  submit_question(state, shell);
  EXPECT_TRUE(std::holds_alternative<HomeView>(state.view));
  EXPECT_FALSE(state.reading);

  // The values are read with the units as written: 180 cm stays in centimetres and is not
  // converted to metres.
  state.ask_text = " What is the body mass index with m = 90 kg and h = 180 cm? ";
  submit_question(state, shell);
  ASSERT_TRUE(state.reading);
  EXPECT_TRUE(state.reading->answered);
  const CapabilityView* view = open_view(state);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->key, "hvnc_bmi");
  EXPECT_EQ(view->form.rows[0].value + " " + view->form.rows[0].unit, "90 kg");
  EXPECT_EQ(view->form.rows[1].value + " " + view->form.rows[1].unit, "180 cm");
  EXPECT_TRUE(view->busy);
  EXPECT_EQ(held_bodies().size(), 1u) << "computed at once";
  // reading_selection marks the capability that the reading card shows as chosen.
  EXPECT_EQ(state.reading_selection, (CapabilityRef{"halvenic_science", "hvnc_bmi"}));

  // Another capability picked from the reading card: it shares no input
  // with the values read, so its worked example is computed.
  open_with_reading(state, shell, "halvenic_science", "hvnc_larmor_frequency");
  view = open_view(state);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->key, "hvnc_larmor_frequency");
  EXPECT_TRUE(view->busy);
  EXPECT_EQ(state.reading_selection, (CapabilityRef{"halvenic_science", "hvnc_larmor_frequency"}));
  EXPECT_TRUE(state.reading) << "opening another reading keeps the stored one";
  // Any other road to a capability hides the reading card.
  open_capability(state, shell, "halvenic_science", "hvnc_bmi", /*compute_now=*/false);
  EXPECT_FALSE(state.reading_selection);

  // A question that reads as no capability clears the reading and puts kUnreadQuestionMessage in
  // the question outcome.
  state.ask_text = "What colour is the sky on Mars?";
  submit_question(state, shell);
  EXPECT_FALSE(state.reading);
  ASSERT_TRUE(state.question_outcome);
  EXPECT_EQ(state.question_outcome->message, kUnreadQuestionMessage);
  // The held bodies are static and shared by every test. Clearing them here stops this test's
  // worker from reaching the next test.
  held_bodies().clear();
}

}  // namespace
}  // namespace zorvik
