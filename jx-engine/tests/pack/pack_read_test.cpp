// The pack reader: a fixture table of malformed packs with their error
// texts, and the lenient reading rules of a pack that reads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "jx/pack.h"

namespace {

using jx::json::Value;

// Each case gives the pack as JSON ("pack") or as raw text ("text"), and the
// expected error text, null when the pack reads.
TEST(pack_read_test, fault_table) {
  // The fault table is read from the test data directory at run time, and the stream check stops
  // the test before parsing if the file cannot be opened.
  std::ifstream in(JX_TEST_DATA_DIR "/pack_reader_faults.json");
  ASSERT_TRUE(in);
  std::stringstream ss;
  ss << in.rdbuf();
  // The whole table is parsed as one JSON list; the emptiness check below keeps a table with no
  // rows from passing without testing anything.
  auto table = jx::json::parse(ss.str());
  ASSERT_TRUE(table.ok()) << table.error().text();
  ASSERT_FALSE(table->items().empty());
  for (const Value& c : table->items()) {
    // Each row's "name" member labels the failures of that row, so a bad expectation points to its
    // case.
    SCOPED_TRACE(jx::json_text(c, "name"));
    const Value* raw = c.find("text");
    // A "text" member wins over "pack", so a case can feed input that is not valid JSON at all; a
    // "pack" value is written back to text, so both kinds of case reach read_pack as a string.
    // Every row must carry one of the two, because the "pack" lookup is dereferenced without a
    // check.
    const std::string text = raw ? raw->text() : jx::json::write(*c.find("pack"));
    auto r = jx::read_pack(text);
    // "error" is dereferenced without a check, so every row needs the member, holding null when
    // the pack is expected to read.
    const Value& want = *c.find("error");
    if (want.is_null()) {
      EXPECT_TRUE(r.ok()) << r.error();
    } else {
      // An ASSERT here ends the whole table at the first pack that reads when it should not,
      // because r.error() below must only be read on a failure.
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error(), want.text());
    }
  }
}

// On a failed read this records the failure and returns a default-constructed Pack rather than
// aborting, so the caller's own expectations still run.
jx::Pack read_ok(std::string_view text) {
  auto r = jx::read_pack(text);
  EXPECT_TRUE(r.ok()) << r.error();
  return r.ok() ? std::move(r).value() : jx::Pack{};
}

TEST(pack_read_test, kinds) {
  // One pack bends the format in several ways at once: string and non-string exponents, a
  // fractional exponent, "difference" given as a string, a key given twice and a kind that is a
  // number. Each expectation below checks one of these lenient rules.
  const jx::Pack p = read_ok(R"({"kinds": {
      "speed": {"dim": ["0", "1", "-2"], "unit": "m/s^2"},
      "half": {"dim": ["1/2"]},
      "numbers": {"dim": [0, 1, -2, 0, 0, 0, 0, 0], "unit": "1"},
      "mixed": {"dim": [7, "2", null, "-1"]},
      "dt": {"dim": ["0", "0", "0", "0", "1"], "unit": "K", "difference": true},
      "dt_text": {"unit": "K", "difference": "true"},
      "dup": {"unit": "first"},
      "dup": {"unit": "second"},
      "odd": 5
    }, "relations": []})");
  // Three exponent strings fill the first three of eight slots, and the remaining five stay zero.
  EXPECT_EQ(jx::units::dim_text(p.kinds.at("speed").dim), "(0, 1, -2, 0, 0, 0, 0, 0)");
  // "1/2" is kept as a fractional exponent, not truncated to an integer.
  EXPECT_EQ(jx::units::dim_text(p.kinds.at("half").dim), "(1/2, 0, 0, 0, 0, 0, 0, 0)");
  // Non-string exponents are skipped before counting: numbers give a
  // dimensionless kind, which is why the pack has a consistency test.
  EXPECT_EQ(jx::units::dim_text(p.kinds.at("numbers").dim), "(0, 0, 0, 0, 0, 0, 0, 0)");
  // In [7, "2", null, "-1"] the 7 and the null are dropped before positions are assigned, so "2"
  // lands in slot one and "-1" in slot two.
  EXPECT_EQ(jx::units::dim_text(p.kinds.at("mixed").dim), "(2, -1, 0, 0, 0, 0, 0, 0)");
  // Only the JSON literal true sets difference; the string "true" on dt_text leaves it false.
  EXPECT_TRUE(p.kinds.at("dt").difference);
  EXPECT_FALSE(p.kinds.at("dt_text").difference);
  // With the key "dup" given twice, the later object is the one kept.
  EXPECT_EQ(p.kinds.at("dup").unit, "second");
  // "odd" is a number, not an object, yet it still yields a kind, with an empty unit.
  EXPECT_EQ(p.kinds.at("odd").unit, "");
  // A kind's name is taken from its key in the "kinds" object.
  EXPECT_EQ(p.kinds.at("speed").name, "speed");
}

TEST(pack_read_test, inputs_and_outputs) {
  // A single procedure whose inputs each bend one reading rule. The trailing 7 is not an object
  // but still becomes an input, and the assumption 3 is not a string.
  const jx::Pack p = read_ok(R"({"kinds": {}, "relations": [], "procedures": [{
      "key": "hvnc_x", "native": true, "primary": "y", "assumptions": ["a", 3, "b"],
      "inputs": [
        {"symbol": "a", "type": "integer", "min": 3, "max": 10000000},
        {"symbol": "b", "required": "no", "min": 3.0, "max": 2.5e-7},
        {"symbol": "c", "required": false, "min": -3, "max": 9223372036854775808},
        {"symbol": "d", "type": "vector", "min_length": 2.0, "max_length": 200},
        {"symbol": "e", "min_length": -1, "max_length": 18446744073709551616, "min": 1e999, "max": "5"},
        {"symbol": "f", "type": "choice", "choices": ["male", 1, "female"], "min_length": 18446744073709551615},
        7
      ],
      "outputs": [{"symbol": "y", "kind": "number", "expr": null}, {"symbol": "z", "expr": {"+": [{"s": "a"}, {"n": 1}]}}]
    }]})");
  ASSERT_EQ(p.procedures.size(), 1u);
  const jx::Procedure& proc = p.procedures[0];
  EXPECT_TRUE(proc.native);
  // Only string entries survive in assumptions, so the number 3 between "a" and "b" is dropped.
  EXPECT_EQ(proc.assumptions, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(proc.inputs.size(), 7u);
  const auto& in = proc.inputs;
  // A bound keeps both its source text and a double: 10000000 keeps its integer spelling as text
  // while its value is 1e7.
  EXPECT_EQ(in[0].min->text, "3");
  EXPECT_EQ(in[0].max->text, "10000000");
  EXPECT_EQ(in[0].max->value, 1e7);
  EXPECT_TRUE(in[1].required);  // "no" is not the literal false
  // A float bound's text comes from the JSON writer, so 3.0 keeps its ".0" and 2.5e-7 comes out as
  // "2.5e-07".
  EXPECT_EQ(in[1].min->text, "3.0");
  EXPECT_EQ(in[1].max->text, "2.5e-07");
  // Only the literal false clears required; the string "no" on input b left it true.
  EXPECT_FALSE(in[2].required);
  EXPECT_EQ(in[2].min->text, "-3");
  // 9223372036854775808 is one past the int64 range, so it reads as a double and its text is that
  // double's spelling.
  EXPECT_EQ(in[2].max->text, "9.223372036854776e+18");
  // A length must be an integer: 2.0 is a float and gives no minimum, while 200 is accepted.
  EXPECT_FALSE(in[3].min_length);  // 2.0 is no count
  EXPECT_EQ(in[3].max_length, 200u);
  // -1 is below zero and 18446744073709551616 is one past UINT64_MAX, so neither length is read.
  // 1e999 is not finite and "5" is a string, so neither bound is read either.
  EXPECT_FALSE(in[4].min_length);
  EXPECT_FALSE(in[4].max_length);
  EXPECT_FALSE(in[4].min);
  EXPECT_FALSE(in[4].max);
  // choices keeps only the string elements, dropping the 1.
  EXPECT_EQ(in[5].choices, (std::vector<std::string>{"male", "female"}));
  // 18446744073709551615 is exactly UINT64_MAX, so it still fits as a length.
  EXPECT_EQ(in[5].min_length, UINT64_MAX);
  EXPECT_EQ(in[6].symbol, "");  // an element of the wrong type gives defaults
  EXPECT_TRUE(in[6].required);
  // A null expr gives no expression; an expression object is parsed, and its integer literal 1
  // prints as 1.0.
  EXPECT_FALSE(proc.outputs[0].expr);
  ASSERT_TRUE(proc.outputs[1].expr);
  EXPECT_EQ(jx::expr_text(*proc.outputs[1].expr), "(a + 1.0)");
}

TEST(pack_read_test, relations) {
  // Ohm's relation with deliberately odd symbol entries. "unused" appears under symbols but not in
  // "order", and the single form's "variants" is a number and its "alt" a string.
  const jx::Pack p = read_ok(R"({"kinds": {}, "relations": [{
      "key": "r", "name": "Ohm", "lhs": "V", "requires": ["wire"], "dimensions_consistent": true,
      "symbols": {"V": {"kind": "voltage", "desc": "voltage", "sign": ""},
                  "I": {"role": "", "default": {"value": " 2.5 ", "unit": "A", "assumption": "typical", "unless": ["x"]}},
                  "R": {"default": {"value": 1e999, "assumption": 5}},
                  "unused": {}},
      "order": ["V", "I", "R"],
      "forms": {"V": [{"form": {"*": [{"s": "I"}, {"s": "R"}]}, "terms": [], "bounded_terms": [], "variants": 3,
                      "alt": "x"}]},
      "residual_terms": [{"s": "V"}], "residual_bounded": []
    }]})");
  ASSERT_EQ(p.relations.size(), 1u);
  const jx::Relation& r = p.relations[0];
  // Symbols follow the "order" list: four entries are given, but "unused" is not in order, so
  // three remain.
  ASSERT_EQ(r.symbols.size(), 3u);
  // An empty sign string reads as "any" and an empty role as "plain", so defaults apply to empty
  // text as well as to missing members.
  EXPECT_EQ(r.symbols[0].sign, "any");
  EXPECT_EQ(r.symbols[0].role, "plain");
  EXPECT_FALSE(r.symbols[0].default_value);
  // The default's value string " 2.5 " is parsed to 2.5 despite its surrounding spaces.
  EXPECT_EQ(r.symbols[1].default_value->value, 2.5);
  EXPECT_EQ(r.symbols[1].default_value->assumption, "typical");
  EXPECT_EQ(r.symbols[2].default_value->value, 0.0);  // a number that is not finite reads as 0
  // An assumption that is a number (5) gives no assumption at all.
  EXPECT_FALSE(r.symbols[2].default_value->assumption);
  EXPECT_EQ(r.requires_, std::vector<std::string>{"wire"});
  EXPECT_TRUE(r.dimensions_consistent);
  ASSERT_EQ(r.forms.at("V").size(), 1u);
  // The string "x" as alt gives no alt, and the number 3 as variants gives an empty list.
  EXPECT_FALSE(r.forms.at("V")[0].alt);
  EXPECT_TRUE(r.forms.at("V")[0].variants.empty());
  EXPECT_EQ(jx::expr_text(r.forms.at("V")[0].form), "(I * R)");
  EXPECT_EQ(r.residual_terms.size(), 1u);
}

TEST(pack_read_test, labels_terms_forms) {
  const jx::Pack p = read_ok(R"({"kinds": {}, "relations": [],
      "labels": {"initial speed": ["speed", "initial"], "three": ["a", "b", "c"], "numeric": [1, "plain"], "odd": "x"},
      "terms": {"sign": ["decelerat"]}, "forms": [{"q": "a?"}, 3], "model": "m", "version": 1, "skipped": []})");
  // Only two labels are kept: "three" has three elements and "odd" is a string, so both are
  // dropped. "numeric" stays, with an empty kind for its non-string first element.
  EXPECT_EQ(p.labels.size(), 2u);
  EXPECT_EQ(p.labels.at("initial speed").role, "initial");
  EXPECT_EQ(p.labels.at("numeric").kind, "");
  EXPECT_EQ(p.labels.at("numeric").role, "plain");
  // terms is kept as raw JSON and written back unchanged.
  EXPECT_EQ(jx::json::write(p.terms), R"({"sign":["decelerat"]})");
  ASSERT_EQ(p.forms.size(), 2u);
  // forms keeps every element as raw JSON, even the bare number 3.
  EXPECT_EQ(jx::json::write(p.forms[1]), "3");
  EXPECT_EQ(p.model, "m");
  // version is the number 1, not a string, so the text field stays empty.
  EXPECT_EQ(p.version, "");

  // labels given as a list and forms given as an object are the wrong containers; both read as
  // empty rather than failing the read.
  const jx::Pack bare = read_ok(R"({"kinds": {}, "relations": [], "labels": [], "forms": {}})");
  // With no "terms" member, terms stays JSON null rather than an empty object.
  EXPECT_TRUE(bare.terms.is_null());
  EXPECT_TRUE(bare.labels.empty());
  EXPECT_TRUE(bare.forms.empty());
  EXPECT_TRUE(bare.procedures.empty());
}

TEST(pack_read_test, find_procedure) {
  const jx::Pack p = read_ok(R"({"kinds": {}, "relations": [], "procedures": [
      {"key": "hvnc_a", "name": "first"}, {"key": "hvnc_b"}, {"key": "hvnc_a", "name": "second"}]})");
  // Two procedures share the key hvnc_a, and the first in list order is returned. The match is
  // exact and case-sensitive, and an empty key finds nothing.
  ASSERT_NE(jx::find_procedure(p.procedures, "hvnc_a"), nullptr);
  EXPECT_EQ(jx::find_procedure(p.procedures, "hvnc_a")->name, "first");
  EXPECT_EQ(jx::find_procedure(p.procedures, "HVNC_A"), nullptr);
  EXPECT_EQ(jx::find_procedure(p.procedures, ""), nullptr);
}

TEST(pack_read_test, member_readers) {
  auto j = *jx::json::parse(R"({"a": "x", "b": 3, "l": ["p", 1, "q", null], "n": "no list"})");
  EXPECT_EQ(jx::json_text(j, "a"), "x");
  // json_text gives an empty string both for a member that is not a string and for a missing
  // member.
  EXPECT_EQ(jx::json_text(j, "b"), "");
  EXPECT_EQ(jx::json_text(j, "zz"), "");
  // json_text_list keeps only string elements, and a member that is not a list gives an empty
  // list.
  EXPECT_EQ(jx::json_text_list(j, "l"), (std::vector<std::string>{"p", "q"}));
  EXPECT_TRUE(jx::json_text_list(j, "n").empty());
  // read_expr_list_value rejects an object and null with the same message, while an empty list is
  // accepted.
  EXPECT_EQ(jx::read_expr_list_value(*jx::json::parse("{}")).error(), "expected a list");
  EXPECT_EQ(jx::read_expr_list_value(*jx::json::parse("null")).error(), "expected a list");
  EXPECT_TRUE(jx::read_expr_list_value(*jx::json::parse("[]")).ok());
}

}  // namespace
