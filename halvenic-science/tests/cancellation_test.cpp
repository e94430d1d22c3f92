// Answers whose formulas, written as differences, would cancel on edge
// inputs keep their digits: the two-compartment bolus and micro-constants,
// the final sizes, the SIR peak, the SEIR growth rate, the Bateman and
// effect-site curves and the postsynaptic potential with their peaks (rates
// close together or far apart), the steady-state oral peak time,
// Reed-Frost, intervals at levels next to 1, the spoiled gradient echo, the
// Ernst angle and inversion recovery, the cable, the respiratory fit and the
// FitzHugh-Nagumo fixed point, against mpmath at 50 digits on the exact
// doubles of their inputs. The table is data/cancellation.tsv, written by
// tools/gen/cancellation_table.py: one request per row, every output it
// names within the row's relative tolerance (1e-9; 1e-7 for the fit beyond a
// condition number of 1e6; 10 x condition x 1e-16 for an inversion-recovery
// Mz_ratio next to its null, where that is larger).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "test_support.h"

namespace {

TEST(cancellation_test, against_mpmath) {
  const auto rows = hvnc_test::load_reference_rows("cancellation.tsv");
  std::set<std::string> keys;
  for (const hvnc_test::ReferenceRow& row : rows) {
    SCOPED_TRACE(row.key + " " + row.inputs + " (" + row.note + ")");
    keys.insert(row.key);
    const std::string answer = hvnc_test::solve_text(hvnc_test::request(row.key, row.inputs));
    hvnc_test::expect_reference_values(row, answer);
  }
  // Every place the table stands for.
  const std::set<std::string> places = {"hvnc_pk_two_compartment_bolus",
                                        "hvnc_epi_sir_final_size",
                                        "hvnc_epi_seir_final_size",
                                        "hvnc_epi_sir_peak",
                                        "hvnc_epi_seir_growth_rate",
                                        "hvnc_pk_oral_concentration",
                                        "hvnc_pk_oral_peak",
                                        "hvnc_pk_effect_site_concentration",
                                        "hvnc_postsynaptic_potential",
                                        "hvnc_epi_reed_frost_final_size",
                                        "hvnc_odds_ratio_ci",
                                        "hvnc_relative_risk_ci",
                                        "hvnc_mri_spoiled_gradient_echo",
                                        "hvnc_mri_ernst_angle",
                                        "hvnc_cable_steady_state",
                                        "hvnc_respiratory_mechanics_fit",
                                        "hvnc_pk_two_compartment_micro_constants",
                                        "hvnc_pk_steady_state_oral",
                                        "hvnc_mri_inversion_recovery",
                                        "hvnc_fitzhugh_nagumo_fixed_point"};
  EXPECT_EQ(keys, places);
}

// The largest level below 1, whose 0.5 + level / 2 rounds to 1, is refused
// in the level's own words; the next one down is a level.
TEST(cancellation_test, level_next_to_one) {
  EXPECT_EQ(hvnc_test::ask("hvnc_odds_ratio_ci", R"({"a":20,"b":80,"c":10,"d":90,"level":0.9999999999999999})"),
            "INVALID_INPUT the confidence level must be a fraction such as 0.95 (or 95%)");
  EXPECT_EQ(hvnc_test::ask("hvnc_odds_ratio_ci", R"({"a":20,"b":80,"c":10,"d":90,"level":0.9999999999999998})")
                .substr(0, 6),
            "SOLVED");
}

}  // namespace
