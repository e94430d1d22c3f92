// Relation symbol names: symbol, kind/role, kind, label phrase, description.
#include <gtest/gtest.h>

#include "jx/relation.h"

namespace {

jx::RelationSymbol symbol(const char* name, const char* kind, const char* role, const char* desc) {
  jx::RelationSymbol s;
  s.name = name;
  s.kind = kind;
  s.role = role;
  s.desc = desc;
  return s;
}

const std::vector<jx::RelationSymbol> kSymbols = {
    symbol("v", "velocity", "initial", "Speed at the start"),
    symbol("u", "velocity", "final", ""),
    symbol("E", "kinetic_energy", "plain", "moving_energy"),  // a "_" never matches
    symbol("L", "length", "plain", " padded"),                // nor leading space
    symbol("F", "force", "push", "applied force"),
    symbol("G", "force", "pull", ""),
    symbol("h", "height_kind", "plain", "height"),
    symbol("Ä", "énergie", "plain", "ÉNERGIE CINÉTIQUE"),
};

jx::Pack labelled_pack() {
  jx::Pack p;
  p.labels["starting speed"] = {"velocity", "initial"};
  p.labels["pull force"] = {"force", "pull"};
  p.labels["some force"] = {"force", "shove"};        // no role matches, two kinds do
  p.labels["some length"] = {"length", "span"};       // no role matches, one kind does
  p.labels["applied force"] = {"pressure", "plain"};  // the label wins over the description
  return p;
}

struct NameCase {
  const char* name;
  const char* symbol;  // "" for none
};

const NameCase kCases[] = {
    {"v", "v"},
    {"V", ""},  // symbols are case-sensitive; no later stage finds it
    {"velocity/initial", "v"},
    {"velocity/final", "u"},
    {"velocity/", ""},         // the role "plain"
    {"Velocity/initial", ""},  // case-sensitive, and no later stage is tried
    {"length/", "L"},
    {"speed at the start/x", ""},  // a "/" decides in the kind/role stage
    {"velocity", ""},              // two by kind, no label, no description
    {" Kinetic_Energy ", "E"},     // trimmed, folded, "_" and " " alike
    {"kinetic energy", "E"},
    {"KINETIC ENERGY", "E"},
    {"starting speed", "v"},  // a label with kind and role
    {"pull force", "G"},
    {"some length", "L"},         // the label's kind alone, one symbol
    {"some force", ""},           // the label's kind alone, two symbols: none
    {"applied force", ""},        // a label phrase: the description is not tried
    {"Speed at the start", "v"},  // the description, case folded on both sides
    {"speed at start", ""},       // otherwise exact
    {"moving energy", ""},        // a description with "_" never matches
    {"padded", ""},               // nor one with white space at an end
    {"height", "h"},
    {"énergie cinétique", "Ä"},  // full Unicode lower case
    {"ÉNERGIE", "Ä"},            // kind, folded beyond ASCII
    {"", ""},
};

TEST(relation_names_test, resolve_symbol_name) {
  const jx::Pack pack = labelled_pack();
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("'") + c.name + "'");
    const auto r = jx::resolve_symbol_name(kSymbols, pack, c.name);
    if (*c.symbol) {
      ASSERT_TRUE(r);
      EXPECT_EQ(*r, c.symbol);
    } else {
      EXPECT_FALSE(r) << *r;
    }
  }
}

TEST(relation_names_test, empty_names_and_empty_labels) {
  const jx::Pack no_labels;
  // With no labels a phrase goes on to the descriptions.
  EXPECT_EQ(jx::resolve_symbol_name(kSymbols, no_labels, "applied force").value_or("none"), "F");
  // An empty name finds a symbol named by the empty text, or the one symbol
  // with an empty kind.
  std::vector<jx::RelationSymbol> s = {symbol("a", "", "plain", ""),
                                       symbol("b", "mass", "plain", "")};
  EXPECT_EQ(jx::resolve_symbol_name(s, no_labels, "").value_or("none"), "a");
  EXPECT_EQ(jx::resolve_symbol_name(s, no_labels, "  ").value_or("none"), "a");
  s.push_back(symbol("", "time", "plain", ""));
  EXPECT_EQ(jx::resolve_symbol_name(s, no_labels, "").value_or("none"), "");
}

TEST(relation_names_test, find_and_space) {
  EXPECT_EQ(jx::find_relation_symbol(kSymbols, "u"), &kSymbols[1]);
  EXPECT_EQ(jx::find_relation_symbol(kSymbols, "U"), nullptr);
  EXPECT_EQ(jx::spaced_texts({"v_0", "t", "a_b_c"}),
            (std::vector<std::string>{"v 0", "t", "a b c"}));
}

}  // namespace
