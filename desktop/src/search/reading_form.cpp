// Opening a capability with a reading: the reading's values in the form,
// and whether to compute at once or wait for an input.
#include <algorithm>

#include "jx/input_text.h"  // trim_white
#include "zorvik/question.h"

namespace zorvik {

namespace {

const ReadValue* value_of(const StoredReading& reading, std::string_view symbol) {
  for (const ReadValue& v : reading.values) {
    if (v.symbol == symbol) return &v;
  }
  return nullptr;
}

}  // namespace

bool is_own_reading(const StoredReading& reading, std::string_view model_id, std::string_view key) {
  return reading.hit.model_id == model_id && reading.hit.key == key;
}

ReadingStep apply_reading(CapabilityForm& form, const StoredReading& reading, bool own) {
  if (reading.target && form.choose_target) {
    const bool has_row = std::any_of(form.rows.begin(), form.rows.end(), [&](const FormRow& row) {
      return row.symbol == *reading.target;
    });
    if (has_row) form.target = *reading.target;
  }
  // The target's row is the quantity to find: neither filled nor counted.
  const std::optional<std::string> target = form.target;
  auto is_target = [&target](const FormRow& row) { return target && row.symbol == *target; };

  const bool any_value = std::any_of(form.rows.begin(), form.rows.end(), [&](const FormRow& row) {
    return !is_target(row) && value_of(reading, row.symbol) != nullptr;
  });
  ReadingStep step;
  if (!any_value && !own) {
    step.compute = true;  // nothing of the question fits: the worked example
    return step;
  }

  std::optional<std::string> first_missing;
  for (FormRow& row : form.rows) {
    if (is_target(row)) continue;
    if (const ReadValue* v = value_of(reading, row.symbol)) {
      row.value = v->value;
      if (!row.si_unit.empty() && row.si_unit != "1") {
        row.unit = v->unit;
      } else if (!v->unit.empty()) {
        // A pure number's field has no unit to hold it: the unit stays
        // written after the number ("500 mg/kg"), for Compute to refuse,
        // never dropped to leave a number that was not written.
        row.value += ' ';
        row.value += v->unit;
      }
    } else {
      row.value.clear();
    }
    if (row.required && jx::trim_white(row.value).empty() && !first_missing)
      first_missing = row.symbol;
  }

  if (own) {
    if (reading.answered) {
      step.compute = true;
    } else {
      step.focus = !reading.needs.empty() ? std::optional<std::string>(reading.needs.front())
                                          : first_missing;
    }
    return step;
  }
  if (!first_missing) {
    step.compute = true;
  } else {
    step.focus = first_missing;
  }
  return step;
}

}  // namespace zorvik
