// The pack records of the one-compartment models and the profile analyses:
// the records against the dispatch arms, their form, and their structured
// examples (the worked examples) solved end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "hvnc/data.h"
#include "hvnc/pk_model_arms.h"
#include "jx/input_text.h"  // parse_float_text
#include "pk_test_model.h"

namespace {

using jx::json::Value;

// In the order the capabilities are introduced; the pack lists them by key.
const char* const kKeys[] = {
    "hvnc_pk_iv_bolus_concentration",
    "hvnc_pk_auc_iv_bolus",
    "hvnc_pk_infusion_concentration",
    "hvnc_pk_short_infusion",
    "hvnc_pk_loading_maintenance",
    "hvnc_pk_steady_state_iv",
    "hvnc_pk_nth_dose_iv",
    "hvnc_pk_intermittent_infusion_steady_state",
    "hvnc_pk_oral_peak",
    "hvnc_pk_oral_concentration",
    "hvnc_pk_effect_site_concentration",
    "hvnc_pk_michaelis_menten_time",
    "hvnc_pk_michaelis_menten_steady_state",
    "hvnc_pk_michaelis_menten_concentration",
    "hvnc_pk_hepatic_clearance_well_stirred",
    "hvnc_pk_hepatic_clearance_parallel_tube",
    "hvnc_pk_auc_trapezoid",
    "hvnc_pk_bioavailability_from_profiles",
    "hvnc_pk_nca_iv_bolus",
};

// Every arm is a procedure of the pack with exactly its inputs; the arms are
// in key order, one per capability.
TEST(pk_models_records_test, arms_agree_with_the_records) {
  const jx::Pack& pack = pk_test::model().pack;
  std::set<std::string_view> keys(std::begin(kKeys), std::end(kKeys));
  std::string_view previous;
  for (const hvnc::ProcedureArm& arm : hvnc::kPkModelArms) {
    SCOPED_TRACE(arm.key);
    EXPECT_LT(previous, arm.key) << "arms in key order";
    previous = arm.key;
    EXPECT_EQ(keys.erase(arm.key), 1u);
    const jx::Procedure* p = jx::find_procedure(pack.procedures, arm.key);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->native);
    ASSERT_EQ(arm.params.size(), p->inputs.size());
    for (size_t i = 0; i < arm.params.size(); ++i) {
      EXPECT_EQ(arm.params[i].symbol, p->inputs[i].symbol);
      EXPECT_TRUE(p->inputs[i].required);
      EXPECT_EQ(arm.params[i].fallback, hvnc::Fallback::Required);
    }
  }
  EXPECT_TRUE(keys.empty());
}

// The same members as every record of the pack; a topic of the two; the
// primary among the outputs; a structured example that names every input.
TEST(pk_models_records_test, record_form) {
  const Value* bmi = nullptr;
  auto embedded = jx::json::parse(hvnc::pack_json());
  ASSERT_TRUE(embedded);
  for (const Value& p : embedded->find("procedures")->items())
    if (p.find("key")->text() == "hvnc_bmi") bmi = &p;
  ASSERT_NE(bmi, nullptr);
  const jx::Pack& pack = pk_test::model().pack;
  size_t seen = 0;
  for (const Value& r : embedded->find("procedures")->items()) {
    const std::string key = r.find("key")->text();
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) continue;
    ++seen;
    SCOPED_TRACE(key);
    ASSERT_EQ(r.members().size(), bmi->members().size());
    for (size_t i = 0; i < r.members().size(); ++i) EXPECT_EQ(r.members()[i].key, bmi->members()[i].key);
    const jx::Procedure& p = *jx::find_procedure(pack.procedures, key);
    EXPECT_TRUE(p.topic == "pharmacokinetic models" || p.topic == "pharmacokinetic data analysis");
    bool primary = false;
    for (const jx::OutputSpec& o : p.outputs) {
      primary |= o.symbol == p.primary;
      EXPECT_TRUE(pack.kinds.count(o.kind)) << o.symbol;
    }
    EXPECT_TRUE(primary);
    for (const jx::InputSpec& in : p.inputs) {
      EXPECT_TRUE(pack.kinds.count(in.kind)) << in.symbol;
      EXPECT_NE(p.structured_example.find(", " + in.symbol + "="), std::string::npos) << in.symbol;
    }
    EXPECT_EQ(p.structured_example.rfind("solve('" + key + "'", 0), 0u);
  }
  EXPECT_EQ(seen, std::size(kKeys));
}

// The request of a structured example: solve('key', a='1 kg', b=[1, 2],
// c=3, m='linear') gives {"key":"key","inputs":{"a":"1 kg","b":[1, 2],
// "c":3,"m":"linear"}}: quoted texts become JSON strings, lists and numbers
// stay as they are written.
std::string example_request(const std::string& example) {
  const size_t open = example.find("('");
  const size_t key_end = example.find('\'', open + 2);
  std::string out = R"({"key":")" + example.substr(open + 2, key_end - open - 2) + R"(","inputs":{)";
  size_t i = key_end + 1;
  const char* sep = "";
  while (example.compare(i, 2, ", ") == 0) {
    i += 2;
    const size_t eq = example.find('=', i);
    out += sep;
    out += "\"" + example.substr(i, eq - i) + "\":";
    sep = ",";
    i = eq + 1;
    size_t end;
    if (example[i] == '\'') {
      end = example.find('\'', i + 1) + 1;
      out += "\"" + example.substr(i + 1, end - i - 2) + "\"";
    } else if (example[i] == '[') {
      end = example.find(']', i) + 1;
      out += example.substr(i, end - i);
    } else {
      end = example.find_first_of(",)", i);
      out += example.substr(i, end - i);
    }
    i = end;
  }
  return out + "}}";
}

TEST(pk_models_records_test, example_request) {
  EXPECT_EQ(example_request("solve('k', a='1 kg', b=[1, 2.5], c=3, m='linear')"),
            R"({"key":"k","inputs":{"a":"1 kg","b":[1, 2.5],"c":3,"m":"linear"}})");
}

// Each structured example solves with the values its capability states.
TEST(pk_models_records_test, structured_examples_solve) {
  struct Row {
    const char* key;
    const char* answer;
  };
  const Row rows[] = {
      {"hvnc_pk_iv_bolus_concentration", "SOLVED C=0.00686014215831 kg/m^3, fraction_remaining=0.548811372665"},
      {"hvnc_pk_auc_iv_bolus", "SOLVED AUC_inf=359.999712 kg*s/m^3, AUC_0_t=227.563325077 kg*s/m^3"},
      {"hvnc_pk_infusion_concentration", "SOLVED C=0.00527633730679 kg/m^3, C_ss=0.01 kg/m^3"},
      {"hvnc_pk_short_infusion", "SOLVED C=0.00331608709833 kg/m^3, C_end=0.00604231189637 kg/m^3"},
      {"hvnc_pk_loading_maintenance", "SOLVED LD=0.00075 kg, R0=1.666665e-8 kg/s"},
      {"hvnc_pk_steady_state_iv",
       "SOLVED C_max_ss=0.0226995659073 kg/m^3, C_min_ss=0.0101995659073 kg/m^3, C_avg_ss=0.0156249875 kg/m^3, "
       "R_ac=1.81596527259"},
      {"hvnc_pk_nth_dose_iv", "SOLVED C_max_n=0.0206403117014 kg/m^3, C=0.0168988552393 kg/m^3"},
      {"hvnc_pk_intermittent_infusion_steady_state",
       "SOLVED C_max_ss=0.0378541576458 kg/m^3, C_min_ss=0.00933469421085 kg/m^3"},
      {"hvnc_pk_oral_peak", "SOLVED t_max=7129.51664858 s, C_max=0.00424569646616 kg/m^3"},
      {"hvnc_pk_oral_concentration", "SOLVED C=0.0039856604617 kg/m^3, AUC_0_t=37.7397090159 kg*s/m^3"},
      {"hvnc_pk_effect_site_concentration",
       "SOLVED Ce=0.000289899280492 kg/m^3, t_peak=4017.42903271 s, Ce_peak=0.00035774572891 kg/m^3"},
      {"hvnc_pk_michaelis_menten_time", "SOLVED t=110355.110058 s"},
      {"hvnc_pk_michaelis_menten_steady_state", "SOLVED C_ss=0.00599998272004 kg/m^3"},
      {"hvnc_pk_michaelis_menten_concentration", "SOLVED C=0.00530689282201 kg/m^3"},
      {"hvnc_pk_hepatic_clearance_well_stirred", "SOLVED CL_H=8.92857602041e-6 m^3/s, E=0.357143040816"},
      {"hvnc_pk_hepatic_clearance_parallel_tube", "SOLVED CL_H=0.0000106561708566 m^3/s, E=0.426246834264"},
      {"hvnc_pk_auc_trapezoid", "SOLVED AUC=51.85"},
      {"hvnc_pk_bioavailability_from_profiles", "SOLVED AUC_iv=46.55, AUC_oral=58.9, F=0.632653061224"},
      {"hvnc_pk_nca_iv_bolus",
       "SOLVED AUC_last=18.4825, lambda_z=0.120165948095, t_half=5.76824958776, AUC_inf=19.4145444084, "
       "CL=5.15077757667, Vz=42.8638699926"},
  };
  ASSERT_EQ(std::size(rows), std::size(kKeys));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    const jx::Procedure* p = jx::find_procedure(pk_test::model().pack.procedures, r.key);
    ASSERT_NE(p, nullptr);
    const std::string request = example_request(p->structured_example);
    EXPECT_EQ(pk_test::summary(r.key, pk_test::solve_text(request)), r.answer) << request;
  }
}

// The coerced inputs of a structured example, as the engine hands them to
// the dispatcher: numbers in SI (the answer's "si"), lists of floats, ints,
// texts.
jx::CoercedInputs example_inputs(const jx::Procedure& p) {
  const std::string request = example_request(p.structured_example);
  const auto req = jx::json::parse(request);
  const auto answer = jx::json::parse(pk_test::solve_text(request));
  jx::CoercedInputs in;
  for (const jx::InputSpec& spec : p.inputs) {
    const Value& given = *req->find("inputs")->find(spec.symbol);
    if (spec.type == "number") {
      for (const Value& pair : answer->find("si")->items())
        if (pair.items()[0].text() == spec.symbol) in[spec.symbol] = *jx::parse_float_text(pair.items()[1].text());
    } else if (spec.type == "vector") {
      std::vector<double> xs;
      for (const Value& x : given.items()) xs.push_back(*jx::parse_float_text(x.text()));
      in[spec.symbol] = std::move(xs);
    } else if (spec.type == "integer") {
      in[spec.symbol] = int64_t{std::stoll(given.text())};
    } else {
      in[spec.symbol] = given.text();
    }
  }
  return in;
}

// The dispatcher runs each body twice: the runs agree exactly (residual 0).
// Without its last input a capability is not handled, and nothing runs.
TEST(pk_models_records_test, dispatch_and_self_check) {
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    const jx::Procedure& p = *jx::find_procedure(pk_test::model().pack.procedures, key);
    jx::CoercedInputs in = example_inputs(p);
    ASSERT_EQ(in.size(), p.inputs.size());
    jx::NativeResult r;
    hvnc::dispatch_procedure(r, key, in);
    ASSERT_TRUE(r.is_solved()) << r.message;
    EXPECT_EQ(r.residual, 0.0);
    EXPECT_EQ(r.outputs.size(), p.outputs.size());
    for (size_t i = 0; i < r.outputs.size() && i < p.outputs.size(); ++i)
      EXPECT_EQ(r.outputs[i].first, p.outputs[i].symbol);
    in.erase(p.inputs.back().symbol);
    hvnc::dispatch_procedure(r, key, in);
    EXPECT_TRUE(r.is_not_handled());
  }
}

}  // namespace
