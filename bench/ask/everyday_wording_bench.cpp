// Benchmarks of the question reader on everyday wording (Google Benchmark):
// what read_question costs for a question as a clinician writes it, and for
// the pack's own documented questions.
//
//   ask_everyday_wording/i   question i of kEverydayQuestions read alone:
//                            a patient's story in sentences, its values in
//                            words and units with no pairings ("m = 70 kg"),
//                            ending in the question one capability answers;
//                            0 is about 300 characters (body mass index),
//                            1 about 800 (Mifflin-St Jeor basal metabolic
//                            rate), 2 about 1,500 (concentration after an IV
//                            bolus); time per question
//   ask_pack_questions       every documented question of the pack read once
//                            (each procedure's questions, each form's question
//                            and its checks' questions, each text once, in
//                            that order); items per second is questions read
//                            per second
//
// Run: build/bench/jx_bench --benchmark_filter='ask_everyday|ask_pack'
//        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "hvnc/model.h"
#include "jx/ask.h"

namespace {

constexpr std::array<std::string_view, 3> kEverydayQuestions = {
    // 313 characters
    "A 58-year-old woman who weighs 72 kg and is 1.64 m tall comes to the clinic for her yearly review. "
    "She has mild hypertension, walks most days and says her weight has been steady for two years. "
    "Before we talk about her diet and her blood pressure I would like one number to start from: "
    "what is her body mass index?",

    // 785 characters
    "A 46-year-old man was admitted to the orthopaedic ward four days ago with a fractured left wrist "
    "after he tripped on the stairs at home. He is otherwise well: he takes no regular medicines, does not "
    "smoke and drinks a little at weekends. On admission he weighed 88 kg and was 178 cm tall, and the ward "
    "scales gave the same weight this morning. Since the operation he has eaten about half of each meal and "
    "is rarely hungry, and the nurses worry that he takes in far less energy than he needs while the bone "
    "heals. The dietitian is away until Monday, so the team wants a first estimate of his resting needs to "
    "plan the weekend's meals and supplements, to be raised later for activity and for the stress of the "
    "injury. Using the Mifflin-St Jeor equation, what is his basal metabolic rate?",

    // 1,493 characters
    "A 67-year-old man with type 2 diabetes, stage 3 chronic kidney disease and a left hip replacement "
    "three weeks ago was seen on the surgical ward this morning with a fever of 38.6 degrees, rigors and a "
    "red, warm and tender wound. He was flushed and his pulse was fast, but he was talking and passing urine. "
    "He weighs 81 kg and is 1.75 m tall, and his creatinine has risen from 130 to 165 umol/L over two days. "
    "Blood cultures and a wound swab were taken, the orthopaedic team was told, and empirical treatment was "
    "started after a discussion with microbiology. Because of his kidneys the pharmacist advised a single "
    "dose rather than a regular schedule, with levels to guide what comes next. At 9 o'clock he was given "
    "500 mg of the antibiotic as an IV bolus over a few minutes, with no reaction. From his weight and his "
    "kidney function the pharmacist estimates a volume of distribution of 40 L and an elimination rate "
    "constant of 0.1 per hour, and expects a single compartment to describe him well enough for this purpose. "
    "The ward round is in the afternoon and the team would like to know whether a sample taken then is "
    "likely to be above the level they worry about, or whether it will already have fallen far enough that "
    "a second dose can be planned for the evening. The nurse in charge has also asked whether the sample can "
    "be taken with his afternoon bloods. Assuming first-order elimination and nothing else removing the drug, "
    "what plasma concentration would we expect 2 hours after the bolus?",
};

void warm_up() {
  benchmark::DoNotOptimize(jx::ask::read_question(hvnc::get_model(), "energy"));
}

void ask_everyday_wording(benchmark::State& state) {
  const jx::Model& model = hvnc::get_model();
  const std::string_view q = kEverydayQuestions[static_cast<size_t>(state.range(0))];
  warm_up();
  for (auto _ : state) {
    jx::json::Value r = jx::ask::read_question(model, q);
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(std::to_string(q.size()) + " chars");
}
BENCHMARK(ask_everyday_wording)->DenseRange(0, kEverydayQuestions.size() - 1)->Unit(benchmark::kMicrosecond);

// The pack's documented questions, each text once: every procedure's
// questions, then every form's question and its checks' questions.
std::vector<std::string_view> pack_questions(const jx::Pack& pack) {
  std::vector<std::string_view> out;
  std::unordered_set<std::string_view> seen;
  auto add = [&](std::string_view q) {
    if (seen.insert(q).second) out.push_back(q);
  };
  for (const jx::Procedure& p : pack.procedures) {
    for (const std::string& q : p.questions) add(q);
  }
  for (const jx::json::Value& form : pack.forms) {
    if (const jx::json::Value* q = form.find("q"); q && q->is_string()) add(q->text());
    const jx::json::Value* checks = form.find("checks");
    if (!checks || !checks->is_array()) continue;
    for (const jx::json::Value& check : checks->items()) {
      if (const jx::json::Value* q = check.find("q"); q && q->is_string()) add(q->text());
    }
  }
  return out;
}

void ask_pack_questions(benchmark::State& state) {
  const jx::Model& model = hvnc::get_model();
  const std::vector<std::string_view> questions = pack_questions(model.pack);
  if (questions.empty()) return state.SkipWithError("the pack documents no questions");
  warm_up();
  for (auto _ : state) {
    for (std::string_view q : questions) {
      jx::json::Value r = jx::ask::read_question(model, q);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(questions.size()));
  state.SetLabel(std::to_string(questions.size()) + " questions");
}
BENCHMARK(ask_pack_questions)->Unit(benchmark::kMillisecond);

}  // namespace
