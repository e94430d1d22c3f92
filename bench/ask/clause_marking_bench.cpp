// Benchmarks of the clause marking (Google Benchmark): what marking one long
// sentence costs per token, so that a sentence that names many people or
// states many conditions costs in proportion to its length.
//
//   mark_people/N               one sentence that names about N/3 people
//                               ("..., beside my son, his wife, her father,
//                               ...?"), N tokens in all
//   mark_people_valued/N        the same, each person with a value ("my son
//                               at 30 kg, ...")
//   mark_conditions/N           one sentence of many conditions ("What would
//                               his BMI be if he weighed 80 kg, if he were
//                               1.80 m tall, unless ..., suppose ...?")
//   ask_people/N, ask_people_valued/N, ask_conditions/N
//                               the same sentences read whole by
//                               read_question
//
// N is 100, 200 and 393 tokens (the reader refuses a question of more than
// 399). Items per second counts tokens: a flat cost per token keeps it the
// same at every N.
//
// Run: build/bench/jx_bench --benchmark_filter='mark_|ask_people|ask_conditions'
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "hvnc/model.h"
#include "jx/ask.h"
#include "jx/capability_reading.h"
#include "jx/question_values.h"
#include "jx/search_index.h"
#include "jx/tokens.h"

namespace {

constexpr std::array<std::string_view, 12> kPeople = {
    "my son",     "his wife",    "her father", "my mother",  "the other patient", "his brother",
    "her sister", "my daughter", "his uncle",  "her cousin", "my grandmother",    "his nephew"};
constexpr std::array<std::string_view, 6> kConditions = {
    "if he weighed {} kg",     "if he were 1.{} m tall",  "unless he weighed {} kg",
    "suppose he weighs {} kg", "if he had weighed {} kg", "assuming a height of 1.{} m"};

// A question of about `tokens` tokens: `head`, then items drawn in turn
// (a number put in place of "{}"), then `tail`.
template <size_t N>
std::string long_sentence(std::string_view head, const std::array<std::string_view, N>& items,
                          std::string_view suffix, std::string_view tail, size_t tokens) {
  std::string q(head);
  for (size_t i = 0;; ++i) {
    std::string item(items[i % N]);
    if (const size_t at = item.find("{}"); at != std::string::npos)
      item.replace(at, 2, std::to_string(60 + i % 30));
    std::string next = q + (i ? ", " : " ") + item + std::string(suffix);
    if (jx::ask::tokenize(next + std::string(tail)).size() > tokens) break;
    q = std::move(next);
  }
  return q + std::string(tail);
}

std::string question(int64_t kind, size_t tokens) {
  switch (kind) {
    case 0:
      return long_sentence("What is her BMI if she weighs 60 kg and is 1.65 m tall, beside",
                           kPeople, "", "?", tokens);
    case 1:
      return long_sentence("What is her BMI if she weighs 60 kg and is 1.65 m tall, beside",
                           kPeople, " at 70 kg", "?", tokens);
    default:
      return long_sentence("What would his BMI be", kConditions, "", "?", tokens);
  }
}

const jx::ask::SearchIndex& search_index() {
  static const std::shared_ptr<const jx::ask::SearchIndex> index =
      jx::ask::get_search_index(hvnc::get_model());
  return *index;
}

// The marking alone: the question's words read once, marked each turn.
void mark_sentence(benchmark::State& state, int64_t kind) {
  const std::vector<jx::ask::Token> tokens = jx::ask::join_written_numbers(
      jx::ask::tokenize(question(kind, static_cast<size_t>(state.range(0)))));
  const jx::ask::QuestionScan scan(tokens, &search_index());
  std::vector<const jx::ask::WordInfo*> infos(tokens.size());
  for (size_t k = 0; k < tokens.size(); ++k) infos[k] = scan.info(k);
  for (auto _ : state) {
    jx::ask::ClauseMarks marks =
        jx::ask::mark_clauses(tokens, scan.words(), scan.stems(), infos, &search_index());
    benchmark::DoNotOptimize(marks);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tokens.size()));
  state.SetLabel(std::to_string(tokens.size()) + " tokens");
}

void ask_sentence(benchmark::State& state, int64_t kind) {
  const jx::Model& model = hvnc::get_model();
  const std::string q = question(kind, static_cast<size_t>(state.range(0)));
  const size_t tokens = jx::ask::tokenize(q).size();
  benchmark::DoNotOptimize(jx::ask::read_question(model, "energy"));
  for (auto _ : state) {
    jx::json::Value r = jx::ask::read_question(model, q);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tokens));
  state.SetLabel(std::to_string(tokens) + " tokens");
}

void mark_people(benchmark::State& s) { mark_sentence(s, 0); }
void mark_people_valued(benchmark::State& s) { mark_sentence(s, 1); }
void mark_conditions(benchmark::State& s) { mark_sentence(s, 2); }
void ask_people(benchmark::State& s) { ask_sentence(s, 0); }
void ask_people_valued(benchmark::State& s) { ask_sentence(s, 1); }
void ask_conditions(benchmark::State& s) { ask_sentence(s, 2); }

BENCHMARK(mark_people)->Arg(100)->Arg(200)->Arg(393)->Unit(benchmark::kMicrosecond);
BENCHMARK(mark_people_valued)->Arg(100)->Arg(200)->Arg(393)->Unit(benchmark::kMicrosecond);
BENCHMARK(mark_conditions)->Arg(100)->Arg(200)->Arg(393)->Unit(benchmark::kMicrosecond);
BENCHMARK(ask_people)->Arg(100)->Arg(200)->Arg(393)->Unit(benchmark::kMicrosecond);
BENCHMARK(ask_people_valued)->Arg(100)->Arg(200)->Arg(393)->Unit(benchmark::kMicrosecond);
BENCHMARK(ask_conditions)->Arg(100)->Arg(200)->Arg(393)->Unit(benchmark::kMicrosecond);

}  // namespace
