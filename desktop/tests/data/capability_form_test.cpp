// Building a capability's form: rows from the pack's inputs (or a relation's
// symbols), prefilled from the index entry's worked example with the kind's
// SI unit.
#include <gtest/gtest.h>

#include "zorvik/form.h"

namespace zorvik {
namespace {

struct RowCase {
  std::string symbol, meaning, si_unit, type, value, unit;
  bool required;
};

void expect_rows(const CapabilityForm& form, const std::vector<RowCase>& want) {
  ASSERT_EQ(form.rows.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const FormRow& r = form.rows[i];
    SCOPED_TRACE(want[i].symbol);
    EXPECT_EQ(r.symbol, want[i].symbol);
    EXPECT_EQ(r.meaning, want[i].meaning);
    EXPECT_EQ(r.si_unit, want[i].si_unit);
    EXPECT_EQ(r.type, want[i].type);
    EXPECT_EQ(r.value, want[i].value);
    EXPECT_EQ(r.unit, want[i].unit);
    EXPECT_EQ(r.example_value, r.value);
    EXPECT_EQ(r.example_unit, r.unit);
    EXPECT_EQ(r.required, want[i].required);
  }
}

TEST(capability_form_test, body_mass_index) {
  auto form = build_capability_form("hvnc_bmi");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->key, "hvnc_bmi");
  EXPECT_EQ(form->model_id, "halvenic_science");
  expect_rows(*form, {{"m", "body mass", "kg", "number", "70", "kg", true},
                      {"h", "height", "m", "number", "1.75", "m", true}});
  EXPECT_FALSE(form->target);
  EXPECT_FALSE(form->default_target);
  EXPECT_FALSE(form->choose_target);
  EXPECT_TRUE(form->rows[0].choices.empty());
}

// A choice keeps its choices and starts at the example's; lists keep the
// example's text; dimensionless inputs show the unit "1".
TEST(capability_form_test, choices_and_lists) {
  auto form = build_capability_form("hvnc_pk_auc_trapezoid");
  ASSERT_TRUE(form);
  ASSERT_EQ(form->rows.size(), 3u);
  EXPECT_EQ(form->rows[0].type, "vector");
  EXPECT_EQ(form->rows[0].value, "0, 0.5, 1, 2, 4, 6, 8, 12");
  EXPECT_EQ(form->rows[0].unit, "1");
  const FormRow& method = form->rows[2];
  EXPECT_EQ(method.type, "choice");
  EXPECT_EQ(method.choices, (std::vector<std::string>{"linear", "linear_up_log_down"}));
  EXPECT_EQ(method.value, "linear");
  EXPECT_EQ(method.unit, "1");

  EXPECT_FALSE(build_capability_form("hvnc_no_such_capability"));
  EXPECT_FALSE(build_capability_form("HVNC_BMI"));
}

// A small pack of one procedure and one relation, with kinds "number" and
// "mass"; the index entry describes some of it.
jx::Pack fixture_pack() {
  jx::Pack pack;
  pack.kinds["number"] = jx::Kind{"number", {}, "1", false};
  pack.kinds["mass"] = jx::Kind{"mass", {}, "kg", false};
  jx::Procedure p;
  p.key = "hvnc_signal";
  auto input = [](std::string symbol, std::string kind, std::string type, bool required) {
    jx::InputSpec in;
    in.symbol = std::move(symbol);
    in.kind = std::move(kind);
    in.meaning = "meaning of " + in.symbol;
    in.type = std::move(type);
    in.required = required;
    return in;
  };
  p.inputs = {input("n", "number", "integer", true), input("SNR_target", "number", "", false),
              input("w", "mass", "number", true), input("z", "no_such_kind", "number", true)};
  pack.procedures.push_back(p);
  p.key = "shared_key";  // also a relation's key: the relation wins
  pack.procedures.push_back(p);

  jx::Relation r;
  r.key = "shared_key";
  r.lhs = "F";
  jx::RelationSymbol f{"F", "force_per_mass", "plain", "any", "", std::nullopt};
  jx::RelationSymbol m{"m", "mass", "plain", "any", "the mass", std::nullopt};
  jx::RelationSymbol g{"g", "number", "plain", "any", "", jx::SymbolDefault{}};
  r.symbols = {f, m, g};
  pack.relations.push_back(r);
  return pack;
}

ModelIndexEntry fixture_entry(std::optional<std::string> target) {
  ModelIndexEntry e;
  CapData signal;
  signal.example = {{"n", {"16", ""}}, {"w", {"2", "g"}}};
  e.caps["hvnc_signal"] = signal;
  CapData rel;
  rel.example = {{"m", {"3", ""}}};
  rel.target = std::move(target);
  e.caps["shared_key"] = rel;
  return e;
}

TEST(capability_form_test, optional_inputs_units_and_missing_records) {
  const jx::Pack pack = fixture_pack();
  const ModelIndexEntry entry = fixture_entry(std::nullopt);
  auto form = build_capability_form(pack, &entry, "hvnc_signal");
  ASSERT_TRUE(form);
  expect_rows(*form, {{"n", "meaning of n", "1", "integer", "16", "1", true},
                      // optional, no example value: empty, with its kind's unit
                      {"SNR_target", "meaning of SNR_target", "1", "number", "", "1", false},
                      // an example unit is kept; the SI unit stays the hint
                      {"w", "meaning of w", "kg", "number", "2", "g", true},
                      {"z", "meaning of z", "", "number", "", "", true}});

  // In the pack but not described: every value empty, every unit the kind's.
  auto bare = build_capability_form(pack, nullptr, "hvnc_signal");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->rows[0].value, "");
  EXPECT_EQ(bare->rows[2].unit, "kg");
  EXPECT_EQ(kind_unit_text(pack, "mass"), "kg");
  EXPECT_EQ(kind_unit_text(pack, "Mass"), "");
}

TEST(capability_form_test, relations) {
  const jx::Pack pack = fixture_pack();
  struct Case {
    std::optional<std::string> described_target;
    std::string target;
  };
  const Case cases[] = {
      {std::nullopt, "F"},  // the relation's own unknown
      {"m", "m"},           // a symbol of the relation
      {"BMI", "F"},         // names no symbol: ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.described_target.value_or("(none)"));
    const ModelIndexEntry entry = fixture_entry(c.described_target);
    auto form = build_capability_form(pack, &entry, "shared_key");
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->choose_target);
    EXPECT_EQ(form->target, c.target);
    EXPECT_EQ(form->default_target, c.target);
    expect_rows(*form, {{"F", "force per mass", "", "number", "", "", true},
                        {"m", "the mass", "kg", "number", "3", "kg", true},
                        {"g", "number", "1", "number", "", "1", false}});  // has a default
  }
}

}  // namespace
}  // namespace zorvik
