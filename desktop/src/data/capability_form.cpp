// Building a capability's form from the pack and the index entry.
#include "hvnc/model.h"
#include "zorvik/form.h"

namespace zorvik {

namespace {

// Value and unit of the worked example for a symbol: the example's unit when
// it gives one, else the kind's SI unit; an empty value without an entry.
void prefill(FormRow& row, const CapData* cap) {
  std::string value, unit = row.si_unit;
  if (cap) {
    if (auto it = cap->example.find(row.symbol); it != cap->example.end()) {
      value = it->second.first;
      if (!it->second.second.empty()) unit = it->second.second;
    }
  }
  row.value = row.example_value = std::move(value);
  row.unit = row.example_unit = std::move(unit);
}

const jx::Relation* find_relation(const jx::Pack& pack, std::string_view key) {
  for (const jx::Relation& r : pack.relations) {
    if (r.key == key) return &r;
  }
  return nullptr;
}

std::string underscores_as_spaces(std::string text) {
  for (char& c : text) {
    if (c == '_') c = ' ';
  }
  return text;
}

}  // namespace

std::string kind_unit_text(const jx::Pack& pack, std::string_view kind) {
  auto it = pack.kinds.find(std::string(kind));
  return it == pack.kinds.end() ? std::string() : it->second.unit;
}

std::optional<CapabilityForm> build_capability_form(const jx::Pack& pack,
                                                    const ModelIndexEntry* entry,
                                                    std::string_view key) {
  const CapData* cap = entry ? entry->find_cap(key) : nullptr;
  CapabilityForm form;
  form.key = std::string(key);
  if (const jx::Relation* rel = find_relation(pack, key)) {
    for (const jx::RelationSymbol& s : rel->symbols) {
      FormRow& row = form.rows.emplace_back();
      row.symbol = s.name;
      row.meaning = s.desc.empty() ? underscores_as_spaces(s.kind) : s.desc;
      row.si_unit = kind_unit_text(pack, s.kind);
      row.type = "number";
      row.required = !s.default_value.has_value();
      prefill(row, cap);
    }
    // The description's target counts only when it names a symbol of the
    // relation; otherwise the relation's own unknown.
    std::string target = rel->lhs;
    if (cap && cap->target) {
      for (const jx::RelationSymbol& s : rel->symbols) {
        if (s.name == *cap->target) target = *cap->target;
      }
    }
    form.target = form.default_target = std::move(target);
    form.choose_target = true;
    return form;
  }
  const jx::Procedure* proc = jx::find_procedure(pack.procedures, key);
  if (!proc) return std::nullopt;
  for (const jx::InputSpec& in : proc->inputs) {
    FormRow& row = form.rows.emplace_back();
    row.symbol = in.symbol;
    row.meaning = in.meaning;
    row.si_unit = kind_unit_text(pack, in.kind);
    row.type = in.type.empty() ? "number" : in.type;
    row.choices = in.choices;
    row.required = in.required;
    prefill(row, cap);
  }
  return form;
}

std::optional<CapabilityForm> build_capability_form(std::string_view key) {
  const jx::Model& model = hvnc::get_model();
  return build_capability_form(model.pack, model_index_entry(kModelId), key);
}

}  // namespace zorvik
