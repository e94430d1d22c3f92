// The form of one capability: one row per input, prefilled with the worked
// example of the index entry and a unit of the input's kind.
//
// The window edits a form, Compute copies it into a request, and the
// self-test builds one per capability. Building reads only shared data that
// is built once (the Model and the index entry), so any thread may build
// forms at the same time.
//
// Example:
//   auto form = zorvik::build_capability_form("hvnc_bmi");
//   // form->rows[0]: symbol "m", meaning "body mass", si_unit "kg",
//   //                value "70", unit "kg"; no target
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jx/pack.h"
#include "zorvik/catalogue.h"

namespace zorvik {

// One input of a form.
struct FormRow {
  std::string symbol;
  std::string meaning;
  std::string
      si_unit;  // SI unit text of the input's kind ("1" when dimensionless; "" for an unknown kind)
  std::string type;  // "number" when the pack gives none
  std::vector<std::string> choices;
  std::string value;  // what the user edits
  std::string unit;
  std::string example_value;  // as prefilled; restored by the window's reset
  std::string example_unit;
  bool required = true;
};

struct CapabilityForm {
  std::string key;
  std::vector<FormRow> rows;  // the pack's input order
  // The quantity to compute: always absent for a procedure, always present
  // (maybe empty) for a relation.
  std::optional<std::string> target;
  std::optional<std::string> default_target;  // `target` as built; never changed
  std::string_view model_id = kModelId;
  bool choose_target = false;  // true for a relation
};

// The SI unit text of the pack's kind of that name (exact lookup); "" when
// the pack has no such kind.
std::string kind_unit_text(const jx::Pack& pack, std::string_view kind);

// The form of a relation or procedure of the pack (relations are searched
// first), prefilled from the capability's description in `entry` when there
// is one; nothing when the pack has neither.
std::optional<CapabilityForm> build_capability_form(const jx::Pack& pack,
                                                    const ModelIndexEntry* entry,
                                                    std::string_view key);

// The same over this program's Model and index entry (both built on first
// use).
std::optional<CapabilityForm> build_capability_form(std::string_view key);

}  // namespace zorvik
