// The model: built once, shared by threads; the dispatcher's key matching
// and parameters.
#include <gtest/gtest.h>

#include <thread>

#include "hvnc/data.h"
#include "hvnc/model.h"
#include "hvnc/model_info.h"
#include "hvnc/procedure.h"

namespace {

TEST(model_test, built_once_and_shared) {
  const jx::Model* seen[8] = {};
  std::vector<std::thread> threads;
  // Eight threads race on the first call to get_model; each stores the address it got, and all
  // must match, so the model is built once however many callers start together.
  for (auto& s : seen) threads.emplace_back([&s] { s = &hvnc::get_model(); });
  for (auto& t : threads) t.join();
  for (const auto* s : seen) EXPECT_EQ(s, seen[0]);
  // A later explicit load must not replace the shared model.
  hvnc::load_model_once();
  EXPECT_EQ(&hvnc::get_model(), seen[0]);
  // The model's native hook is the dispatcher below, and its pack already lists hvnc_bmi.
  EXPECT_EQ(seen[0]->native, &hvnc::dispatch_procedure);
  EXPECT_NE(jx::find_procedure(seen[0]->pack.procedures, "hvnc_bmi"), nullptr);
}

TEST(model_test, registration) {
  const auto& r = hvnc::model_registration();
  EXPECT_EQ(r.id, "halvenic_science");
  EXPECT_EQ(r.id, hvnc::kModelId);
  EXPECT_EQ(&r.model(), &hvnc::get_model());
  EXPECT_EQ(r.index, hvnc::index_json());
  EXPECT_FALSE(r.index.empty());
}

TEST(model_test, dispatch_key_matching) {
  const jx::CoercedInputs inputs = {{"m", 70.0}, {"h", 1.75}};
  const std::string too_long(43, 'x');
  // Case, surrounding spaces, a prefix, the empty key and an over-long key all miss: matching is
  // exact.
  for (const std::string& key : {std::string("HVNC_BMI"), std::string("hvnc_bmi "), std::string(" hvnc_bmi"),
                                 std::string("hvnc_bm"), std::string(), std::string("hvnc"), too_long}) {
    SCOPED_TRACE(key);
    jx::NativeResult r;
    // Pre-setting a refusal shows that dispatch resets the result even when the key matches no
    // procedure.
    r.set_refused("stale");
    hvnc::dispatch_procedure(r, key, inputs);
    EXPECT_TRUE(r.is_not_handled());
  }
  jx::NativeResult r;
  hvnc::dispatch_procedure(r, "hvnc_bmi", inputs);
  ASSERT_TRUE(r.is_solved());
  // The direct formula reports a residual of exactly zero.
  EXPECT_EQ(r.residual, 0.0);
}

TEST(model_test, dispatch_parameters) {
  jx::NativeResult r;
  // A missing required input: no body runs.
  hvnc::dispatch_procedure(r, "hvnc_bmi", {{"m", 70.0}});
  EXPECT_TRUE(r.is_not_handled());
  hvnc::dispatch_procedure(r, "hvnc_bmi", {});
  EXPECT_TRUE(r.is_not_handled());
  // Inputs beyond the parameters are ignored.
  hvnc::dispatch_procedure(r, "hvnc_bmi", {{"m", 70.0}, {"h", 1.75}, {"zz", std::string("x")}});
  EXPECT_TRUE(r.is_solved());

  // Lookup finds nothing in empty inputs and is case-sensitive, as the miss on "M" shows.
  EXPECT_EQ(hvnc::lookup_input({}, "m"), nullptr);
  const jx::CoercedInputs inputs = {{"m", 70.0}};
  ASSERT_NE(hvnc::lookup_input(inputs, "m"), nullptr);
  EXPECT_EQ(std::get<0>(*hvnc::lookup_input(inputs, "m")), 70.0);
  EXPECT_EQ(hvnc::lookup_input(inputs, "M"), nullptr);
}

}  // namespace
