// The worked-example runner of the capability benchmarks: one benchmark per
// example, from the request's JSON text to the answer's JSON text through the
// model (parse, read and convert the inputs, run the body twice for the result
// and the self-check, build and write the answer). An example the model does
// not solve is skipped with an error that shows the start of its answer.
//
// Example:
//   const int kRegistered = [] {
//     for (const Example& e : kExamples) bench_support::register_solve("pk_solve", e.key, e.key, e.inputs);
//     return 0;
//   }();
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "hvnc/model.h"
#include "jx/solve.h"

namespace bench_support {

// Registers "{group}/{name}": solving {"key":key,"inputs":inputs,"target":null}
// (inputs a JSON object text). The request text is built once, here.
inline void register_solve(std::string_view group, std::string_view name, std::string_view key,
                           std::string_view inputs) {
  std::string request = std::string(R"({"key":")");
  request.append(key).append(R"(","inputs":)").append(inputs).append(R"(,"target":null})");
  const std::string title = std::string(group) + "/" + std::string(name);
  benchmark::RegisterBenchmark(title.c_str(), [request = std::move(request)](benchmark::State& state) {
    const jx::Model& model = hvnc::get_model();
    const std::string first = jx::solve_request_text(model, request);
    if (first.rfind(R"({"outcome":"SOLVED")", 0) != 0) {
      state.SkipWithError(("not solved by this model: " + first.substr(0, 120)).c_str());
      return;
    }
    for (auto _ : state) {
      std::string answer = jx::solve_request_text(model, request);
      benchmark::DoNotOptimize(answer);
    }
  });
}

}  // namespace bench_support
