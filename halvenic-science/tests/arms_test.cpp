// The dispatch table against the pack: one row per capability, in key
// order, each with exactly its record's inputs; every row's worked example
// runs through the dispatcher and passes its self-check exactly.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hvnc/procedure.h"
#include "test_support.h"

namespace {

// Every row is a native procedure of the pack with exactly its inputs: the
// same symbols in the same order, a fallback exactly for the optional ones;
// every procedure of the pack has its row; the rows are sorted by key, each
// key once.
TEST(arms_test, rows_agree_with_the_pack) {
  const jx::Pack& pack = hvnc_test::model().pack;
  std::set<std::string> without_row;
  for (const jx::Procedure& p : pack.procedures) without_row.insert(p.key);
  std::string_view previous;
  for (const hvnc::ProcedureArm& arm : hvnc::procedure_arms()) {
    SCOPED_TRACE(arm.key);
    EXPECT_LT(previous, arm.key) << "rows in key order, each key once";
    previous = arm.key;
    EXPECT_EQ(without_row.erase(std::string(arm.key)), 1u) << "a row without a pack record";
    const jx::Procedure* p = jx::find_procedure(pack.procedures, arm.key);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->native);
    ASSERT_EQ(arm.params().size(), p->inputs.size());
    for (size_t i = 0; i < arm.params().size(); ++i) {
      EXPECT_EQ(arm.params()[i].symbol, p->inputs[i].symbol);
      EXPECT_EQ(arm.params()[i].fallback == hvnc::Fallback::Required, p->inputs[i].required)
          << arm.params()[i].symbol;
    }
    EXPECT_EQ(hvnc::find_procedure_arm(arm.key), &arm);
  }
  for (const std::string& key : without_row) ADD_FAILURE() << key << " has no row in the dispatch table";
}

// The search finds every key exactly and nothing near one.
TEST(arms_test, lookup_is_exact) {
  ASSERT_FALSE(hvnc::procedure_arms().empty());
  for (const hvnc::ProcedureArm& arm : hvnc::procedure_arms()) {
    std::string key(arm.key);
    SCOPED_TRACE(key);
    EXPECT_EQ(hvnc::find_procedure_arm(key + " "), nullptr);
    EXPECT_EQ(hvnc::find_procedure_arm(key.substr(0, key.size() - 1)), nullptr);
    key[0] = 'H';
    EXPECT_EQ(hvnc::find_procedure_arm(key), nullptr);
  }
  EXPECT_EQ(hvnc::find_procedure_arm(""), nullptr);
  EXPECT_EQ(hvnc::find_procedure_arm("zzzz"), nullptr);
}

// The dispatcher runs each body twice on the worked example: both runs agree
// exactly (residual 0) and the outputs come in the pack's order. Without any
// one of its required inputs a capability is not handled.
TEST(arms_test, worked_examples_dispatch_and_self_check) {
  for (const hvnc::ProcedureArm& arm : hvnc::procedure_arms()) {
    SCOPED_TRACE(arm.key);
    const jx::Procedure& p = *jx::find_procedure(hvnc_test::model().pack.procedures, arm.key);
    jx::CoercedInputs in = hvnc_test::example_inputs(p);
    jx::NativeResult r;
    hvnc::dispatch_procedure(r, arm.key, in);
    ASSERT_TRUE(r.is_solved()) << r.message;
    EXPECT_EQ(r.residual, 0.0);
    ASSERT_EQ(r.outputs.size(), p.outputs.size());
    for (size_t i = 0; i < r.outputs.size(); ++i) EXPECT_EQ(r.outputs[i].first, p.outputs[i].symbol);
    for (const hvnc::ProcedureParam& param : arm.params()) {
      if (param.fallback != hvnc::Fallback::Required) continue;
      jx::CoercedInputs less = in;
      less.erase(std::string(param.symbol));
      hvnc::dispatch_procedure(r, arm.key, less);
      EXPECT_TRUE(r.is_not_handled()) << "without " << param.symbol;
    }
  }
}

// The request of a structured example keeps texts, lists and numbers as
// written.
TEST(arms_test, example_request) {
  EXPECT_EQ(hvnc_test::example_request("solve('k', a='1 kg', b=[1, 2.5], c=3, m='linear')"),
            R"({"key":"k","inputs":{"a":"1 kg","b":[1, 2.5],"c":3,"m":"linear"}})");
}

}  // namespace
