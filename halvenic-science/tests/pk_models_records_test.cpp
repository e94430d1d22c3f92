// The pack records of the one-compartment models and the profile analyses:
// their form, and their structured examples (the worked examples) solved end
// to end.
#include <gtest/gtest.h>

#include <algorithm>

#include "hvnc/data.h"
#include "test_support.h"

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

// The same members as every record of the pack; a topic of the two; the
// primary among the outputs; a structured example that names every input.
TEST(pk_models_records_test, record_form) {
  // The hvnc_bmi record serves as the template of member keys that every listed record must match;
  // the pointer aims into embedded, so it is only used while embedded lives.
  const Value* bmi = nullptr;
  // The raw embedded JSON is parsed here so that the member keys are checked in their stored
  // order, while topics, outputs and kinds come from the parsed model pack below.
  auto embedded = jx::json::parse(hvnc::pack_json());
  ASSERT_TRUE(embedded);
  // If several records had the key hvnc_bmi, the last one would become the template.
  for (const Value& p : embedded->find("procedures")->items())
    if (p.find("key")->text() == "hvnc_bmi") bmi = &p;
  ASSERT_NE(bmi, nullptr);
  const jx::Pack& pack = hvnc_test::model().pack;
  // Counts the listed records met in the pack, so the closing check catches a key in kKeys that
  // the pack lacks.
  size_t seen = 0;
  for (const Value& r : embedded->find("procedures")->items()) {
    const std::string key = r.find("key")->text();
    // Records outside the pharmacokinetic list are skipped without being counted.
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) continue;
    ++seen;
    SCOPED_TRACE(key);
    // Keys are compared position by position after the count check, so the same member names in
    // another order also fail.
    ASSERT_EQ(r.members().size(), bmi->members().size());
    for (size_t i = 0; i < r.members().size(); ++i) EXPECT_EQ(r.members()[i].key, bmi->members()[i].key);
    // The same key is looked up again in the model's parsed pack, which holds topic, primary,
    // outputs and kinds.
    const jx::Procedure& p = *jx::find_procedure(pack.procedures, key);
    EXPECT_TRUE(p.topic == "pharmacokinetic models" || p.topic == "pharmacokinetic data analysis");
    // Set when any output's symbol equals the declared primary; an empty output list leaves it
    // false and fails.
    bool primary = false;
    for (const jx::OutputSpec& o : p.outputs) {
      primary |= o.symbol == p.primary;
      EXPECT_TRUE(pack.kinds.count(o.kind)) << o.symbol;
    }
    EXPECT_TRUE(primary);
    for (const jx::InputSpec& in : p.inputs) {
      EXPECT_TRUE(pack.kinds.count(in.kind)) << in.symbol;
      // The leading comma and space anchor the symbol at the start of an argument, so each input
      // must appear after the key argument rather than as part of a longer name.
      EXPECT_NE(p.structured_example.find(", " + in.symbol + "="), std::string::npos) << in.symbol;
    }
    // rfind with position 0 can only match at the start, so this is a prefix test on the example
    // text.
    EXPECT_EQ(p.structured_example.rfind("solve('" + key + "'", 0), 0u);
  }
  // When no key repeats in the pack, equal counts mean every key in kKeys was found once.
  EXPECT_EQ(seen, std::size(kKeys));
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
  // Only the counts are compared; each row's key is then looked up on its own, so a misspelled key
  // fails at the null check.
  ASSERT_EQ(std::size(rows), std::size(kKeys));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    const jx::Procedure* p = jx::find_procedure(hvnc_test::model().pack.procedures, r.key);
    ASSERT_NE(p, nullptr);
    // The request is rebuilt from the structured example text itself, so a changed example value
    // changes the expected answer, and the request is printed on a mismatch.
    const std::string request = hvnc_test::example_request(p->structured_example);
    EXPECT_EQ(hvnc_test::summary(r.key, hvnc_test::solve_text(request)), r.answer) << request;
  }
}

}  // namespace
