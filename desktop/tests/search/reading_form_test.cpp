// Opening a capability with a reading: the form filled with the question's
// values, and whether it is computed at once or waits for an input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zorvik/question.h"

namespace {

using namespace zorvik;

StoredReading reading_of(const char* key, std::vector<ReadValue> values, bool answered = false,
                         std::vector<std::string> needs = {}) {
  StoredReading r;
  r.hit.key = key;
  r.hit.model_id = "halvenic_science";
  r.values = std::move(values);
  r.answered = answered;
  r.needs = std::move(needs);
  return r;
}

CapabilityForm bmi_form() {
  auto form = build_capability_form("hvnc_bmi");
  EXPECT_TRUE(form.has_value());
  return form ? *form : CapabilityForm{};
}

std::string rows_of(const CapabilityForm& form) {
  std::string out;
  for (const auto& r : form.rows)
    out += (out.empty() ? "" : "; ") + r.symbol + "=" + r.value + "|" + r.unit;
  return out;
}

TEST(reading_form_test, own_reading_answered_computes_with_its_values) {
  CapabilityForm form = bmi_form();
  const StoredReading r = reading_of("hvnc_bmi", {{"h", "180", "cm"}, {"m", "90", "kg"}}, true);
  EXPECT_TRUE(is_own_reading(r, "halvenic_science", "hvnc_bmi"));
  EXPECT_FALSE(is_own_reading(r, "halvenic_science", "hvnc_other"));
  const ReadingStep step = apply_reading(form, r, true);
  EXPECT_TRUE(step.compute);
  EXPECT_EQ(step.focus, std::nullopt);
  EXPECT_EQ(rows_of(form), "m=90|kg; h=180|cm");
}

TEST(reading_form_test, own_reading_lacking_a_value_waits) {
  CapabilityForm form = bmi_form();
  // The worked example's m is not kept; the cursor goes to what the reader needs.
  ReadingStep step =
      apply_reading(form, reading_of("hvnc_bmi", {{"h", "1.8", "m"}}, false, {"m"}), true);
  EXPECT_FALSE(step.compute);
  EXPECT_EQ(step.focus, "m");
  EXPECT_EQ(rows_of(form), "m=|kg; h=1.8|m");
  // Without needs from the reader: the first required input left empty.
  form = bmi_form();
  step = apply_reading(form, reading_of("hvnc_bmi", {{"m", "70", "kg"}}), true);
  EXPECT_EQ(step.focus, "h");
  // Nothing missing but not answered (a doubt): no computation, no focus.
  form = bmi_form();
  step = apply_reading(form, reading_of("hvnc_bmi", {{"m", "70", "kg"}, {"h", "2", "m"}}), true);
  EXPECT_FALSE(step.compute);
  EXPECT_EQ(step.focus, std::nullopt);
}

TEST(reading_form_test, a_value_without_unit_empties_the_unit) {
  CapabilityForm form = bmi_form();
  apply_reading(form, reading_of("hvnc_bmi", {{"m", "70", ""}, {"h", "1.75", ""}}, true), true);
  EXPECT_EQ(rows_of(form), "m=70|; h=1.75|");
}

TEST(reading_form_test, a_pure_number_keeps_a_unit_written_after_it) {
  auto form = build_capability_form("hvnc_fitzhugh_nagumo_fixed_point");
  ASSERT_TRUE(form.has_value());
  apply_reading(*form,
                reading_of("hvnc_fitzhugh_nagumo_fixed_point",
                           {{"a", "0.7", ""}, {"b", "0.8", ""}, {"eps", "0.08", ""},
                            {"I", "500", "mg/kg"}}),
                true);
  EXPECT_EQ(rows_of(*form), "a=0.7|1; b=0.8|1; eps=0.08|1; I=500 mg/kg|1");
}

TEST(reading_form_test, another_reading) {
  // No value fits: the worked example is computed untouched.
  CapabilityForm form = bmi_form();
  const std::string example = rows_of(form);
  ReadingStep step = apply_reading(form, reading_of("hvnc_other", {{"x", "1", ""}}, true), false);
  EXPECT_TRUE(step.compute);
  EXPECT_EQ(rows_of(form), example);
  // Some values fit: those are filled, the others emptied, and it waits.
  form = bmi_form();
  step = apply_reading(
      form, reading_of("hvnc_other", {{"m", "80", "kg"}, {"x", "1", ""}}, true, {"q"}), false);
  EXPECT_FALSE(step.compute);
  EXPECT_EQ(step.focus, "h");
  EXPECT_EQ(rows_of(form), "m=80|kg; h=|m");
  // All required inputs filled: computed.
  form = bmi_form();
  step =
      apply_reading(form, reading_of("hvnc_other", {{"m", "80", "kg"}, {"h", " 2 ", "m"}}), false);
  EXPECT_TRUE(step.compute);
}

TEST(reading_form_test, the_asked_input_is_the_target) {
  CapabilityForm form;
  form.key = "fix_velocity";
  form.choose_target = true;
  form.target = "";
  for (const char* s : {"v", "u", "a", "t"}) {
    FormRow row;
    row.symbol = s;
    row.si_unit = "m/s";
    row.value = "9";
    row.unit = "m/s";
    form.rows.push_back(row);
  }
  StoredReading r =
      reading_of("fix_velocity", {{"u", "1", "m/s"}, {"a", "2", "m/s^2"}, {"t", "3", "s"}}, true);
  r.target = "v";
  const ReadingStep step = apply_reading(form, r, true);
  EXPECT_TRUE(step.compute);
  EXPECT_EQ(form.target, "v");
  EXPECT_EQ(rows_of(form), "v=9|m/s; u=1|m/s; a=2|m/s^2; t=3|s");
  // A form that does not let the user choose keeps its target.
  CapabilityForm fixed = bmi_form();
  StoredReading asks_h = reading_of("hvnc_other", {{"m", "80", "kg"}});
  asks_h.target = "h";
  apply_reading(fixed, asks_h, false);
  EXPECT_EQ(fixed.target, std::nullopt);
  EXPECT_EQ(rows_of(fixed), "m=80|kg; h=|m");
}

}  // namespace
