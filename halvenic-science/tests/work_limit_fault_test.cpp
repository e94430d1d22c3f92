// Every capability's worked example with the work budget running out at each
// step in turn, the way a figure sweep's budget can stop a solve anywhere:
// the answer is the full answer or INTERNAL_ERROR (the budget is not the
// user's fault, so never a refusal), and a SOLVED answer is the full one.
// Under the sanitizer build every early return of a body is walked, so an
// error path that skips a destructor shows up as a leak.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "jx/answer.h"
#include "jx/budget.h"
#include "jx/json.h"
#include "jx/solve.h"
#include "test_support.h"

namespace {

// Every allowance below kEveryStep, then kSpread allowances spread evenly
// over the rest of the solve's steps.
constexpr uint64_t kEveryStep = 1024;
constexpr uint64_t kSpread = 128;

std::vector<uint64_t> allowances(uint64_t steps) {
  std::vector<uint64_t> out;
  for (uint64_t a = 0; a < std::min(steps, kEveryStep); ++a) out.push_back(a);
  if (steps > kEveryStep) {
    const uint64_t span = steps - kEveryStep;
    for (uint64_t i = 0; i < kSpread; ++i) out.push_back(kEveryStep + span * i / kSpread);
  }
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

TEST(work_limit_fault_test, every_capability_stopped_at_each_step_in_turn) {
  const jx::Model& model = hvnc_test::model();
  size_t stopped = 0;
  for (const jx::Procedure& p : model.pack.procedures) {
    SCOPED_TRACE(p.key);
    const auto parsed = jx::json::parse(hvnc_test::example_request(p.structured_example));
    ASSERT_TRUE(parsed);
    const jx::SolveRequest r = jx::solve_request_from_json(*parsed);
    const uint64_t before = jx::work_budget().counter;
    const std::string full = jx::answer_json_text(jx::solve(model, r.key, r.inputs, r.target));
    const uint64_t steps = jx::work_budget().counter - before;
    for (const uint64_t a : allowances(steps)) {
      SCOPED_TRACE(a);
      jx::set_work_allowance(a);
      const jx::Answer answer = jx::solve(model, r.key, r.inputs, r.target);
      const bool hit = jx::work_budget().exhausted;
      jx::clear_work_limit();
      if (answer.outcome == "SOLVED") {
        EXPECT_EQ(jx::answer_json_text(answer), full);
      } else {
        EXPECT_EQ(answer.outcome, "INTERNAL_ERROR") << jx::answer_json_text(answer);
        EXPECT_TRUE(hit) << "a failure without the budget running out";
      }
      stopped += hit;
    }
  }
  EXPECT_GT(stopped, 0u);
}

}  // namespace
