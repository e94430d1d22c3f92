// Every capability of the pack with extreme inputs: no answer is SOLVED with
// a missing, null or non-finite value, and none is an internal
// error that the work limit did not cause: a body stopped by a division by
// zero, an overflow or a math domain error is out of range, not a defect.
// The sweep walks the pack, so a capability added later is swept
// too.
#include <gtest/gtest.h>

#include "engine/extreme_sweep.h"
#include "hvnc/model.h"
#include "jx/budget.h"
#include "jx/solve.h"

namespace {

// Enough for every worked example many times over; a body that would run
// longer on an extreme input stops with "work limit" (an internal error,
// never a SOLVED answer).
constexpr uint64_t kWorkPerRequest = 20'000'000;

// Requests once SOLVED with null values, and a NaN.
TEST(extreme_inputs_test, outputs_beyond_the_range) {
  struct Case {
    const char* request;
    const char* answer;
  };
  const Case cases[] = {
      {R"j({"key":"hvnc_pk_iv_bolus_concentration","inputs":{"D":"1e300 kg","V":"1e-300 m^3","k":"1 1/s","t":"0 s"}})j",
       R"j({"outcome":"OUT_OF_SCOPE","message":"One-compartment IV bolus: concentration at a time (a model calculation, not medical advice): with these inputs, concentration at time t (C) comes out larger than the largest number this program can represent (about 1e308).","value":null,"unit":null,"solved_for":"C","si":[["D",1e+300],["V",1e-300],["k",1.0],["t",0.0]]})j"},
      {R"j({"key":"hvnc_pk_auc_iv_bolus","inputs":{"D":"0.0005 kg","CL":"5e-324 m^3/s","V":"0.04 m^3","t":"28800 s"}})j",
       R"j({"outcome":"OUT_OF_SCOPE","message":"Area under the concentration curve of a one-compartment IV bolus (a model calculation, not medical advice): with these inputs, area from 0 to infinity (AUC_inf) comes out larger than the largest number this program can represent (about 1e308).","value":null,"unit":null,"solved_for":"AUC_inf","si":[["D",0.0005],["CL",5e-324],["V",0.04],["t",28800.0]]})j"},
      // one concentration of 1e308: the trapezoids overflow
      {R"j({"key":"hvnc_pk_nca_iv_bolus","inputs":{"D":"100 mg","t":[0,0.25,0.5,1,2,4,6,8,12,24],"C":[5.0,4.0,3.3,2.44,1e308,1.25,0.974,0.766,0.474,0.112],"n_terminal":4}})j",
       R"j({"outcome":"OUT_OF_SCOPE","message":"Non-compartmental analysis of an IV bolus profile (AUC, lambda_z, half-life, clearance, Vz): with these inputs, AUC from 0 to the last sample, mg*h/L (AUC_last) comes out larger than the largest number this program can represent (about 1e308).","value":null,"unit":null,"solved_for":"CL","si":[["D",0.00009999999999999999]]})j"},
      // D/V overflows and exp(-k t) underflows: inf * 0 is NaN
      {R"j({"key":"hvnc_pk_iv_bolus_concentration","inputs":{"D":"1e300 kg","V":"1e-300 m^3","k":"1 1/s","t":"1000 s"}})j",
       R"j({"outcome":"INVALID_INPUT","message":"One-compartment IV bolus: concentration at a time (a model calculation, not medical advice): with these inputs, concentration at time t (C) cannot be computed: a quantity on the way to it goes beyond the range of numbers this program can represent. Check each value and its unit.","value":null,"unit":null,"solved_for":"C","si":[["D",1e+300],["V",1e-300],["k",1.0],["t",1000.0]]})j"},
  };
  const jx::Model& model = hvnc::get_model();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(jx::solve_request_text(model, c.request), c.answer);
  }
  // The largest values a double holds still pass.
  const auto r = jx::solve_request_from_json(*jx::json::parse(
      R"j({"key":"hvnc_pk_iv_bolus_concentration","inputs":{"D":"1.7e308 kg","V":"1 m^3","k":"1 1/s","t":"0 s"}})j"));
  const jx::Answer a = jx::solve(model, r.key, r.inputs, r.target);
  EXPECT_EQ(a.outcome, "SOLVED");
  EXPECT_EQ(a.value, 1.7e308);
}

TEST(extreme_inputs_test, no_answer_is_solved_without_its_values) {
  const jx::Model& model = hvnc::get_model();
  size_t requests = 0, solved = 0, out_of_range = 0;
  for (const jx::Procedure& p : model.pack.procedures) {
    SCOPED_TRACE(p.key);
    const auto sweep = extreme_sweep::extreme_requests(p);
    EXPECT_FALSE(sweep.empty()) << "a worked example without numbers";
    for (const jx::SolveRequest& r : sweep) {
      jx::set_work_allowance(kWorkPerRequest);
      const jx::Answer a = jx::solve(model, r.key, r.inputs, r.target);
      const bool cut_short = jx::work_budget().exhausted;
      jx::clear_work_limit();
      EXPECT_EQ(extreme_sweep::solved_fault(a), "") << extreme_sweep::request_text(r);
      EXPECT_TRUE(a.outcome != "INTERNAL_ERROR" || cut_short)
          << "an internal error the work limit did not cause: " << extreme_sweep::request_text(r) << ": "
          << a.message;
      EXPECT_EQ(a.message.find(jx::kMathDomainError), std::string::npos) << extreme_sweep::request_text(r);
      ++requests;
      solved += a.outcome == "SOLVED";
      out_of_range += a.message.find("a quantity on the way to it goes beyond the range") != std::string::npos;
    }
  }
  // The sweep reaches answers of both kinds, and bodies stopped by
  // arithmetic errors.
  EXPECT_GT(solved, 0u);
  EXPECT_LT(solved, requests);
  EXPECT_GT(out_of_range, 0u);
}

}  // namespace
