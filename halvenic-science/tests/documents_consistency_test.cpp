// Consistency of the pack with the two documents the desktop reads: the
// model index entry (index.json) and the family catalogue (catalogue.json).
//
// Every capability of the pack must have a catalogue line and an index-entry
// description, and the other way round; a failure names the capability, the
// file to change and what to add. The descriptions repeat what the pack says
// (names, conditions, outputs) and must agree with it; their example values
// must fill every required input; templates may name only real quantities.
// The desktop's own readers check the documents' syntax rules (its tests read
// these very files).
//
// [SECTION] Reading the documents
// [SECTION] Key sets
// [SECTION] Descriptions
// [SECTION] Explanations
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "hvnc/data.h"
#include "jx/json.h"
#include "jx/pack.h"
#include "test_support.h"

namespace {

using jx::json::Value;

// [SECTION] Reading the documents

const Value& index_doc() {
  static const Value v = hvnc_test::parse_document(hvnc::index_json(), "index.json");
  return v;
}

const Value& catalogue_doc() {
  static const Value v = hvnc_test::parse_document(hvnc::catalogue_json(), "catalogue.json");
  return v;
}

// The nine topics of the model, in display order; the catalogue uses the
// pack's topic with a capital first letter.
const std::vector<std::string> kTopics = {"Biomechanics",
                                          "Diagnostic test statistics",
                                          "Epidemic models",
                                          "Epidemiological measures of association",
                                          "Medical-imaging physics",
                                          "Neuron models",
                                          "Pharmacokinetic data analysis",
                                          "Pharmacokinetic models",
                                          "Survival analysis"};

std::string catalogue_topic_of(const jx::Procedure& p) {
  std::string t = p.topic;
  if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  return t;
}

const Value& this_model() {
  const Value& cat = catalogue_doc();
  for (const Value& m : cat.items()) {
    const Value* id = m.find("id");
    if (id && id->is_string() && id->text() == "halvenic_science") return m;
  }
  throw std::runtime_error("catalogue.json has no record with the id halvenic_science");
}

std::string text_of(const Value* v) { return v && v->is_string() ? v->text() : std::string(); }

// Key -> (topic, name) of every catalogue line of this model, in order.
struct CatalogueLine {
  std::string key, name, kind, topic;
};
std::vector<CatalogueLine> catalogue_lines() {
  std::vector<CatalogueLine> lines;
  for (const Value& t : this_model().find("topics")->items()) {
    for (const Value& c : t.find("caps")->items()) {
      lines.push_back({text_of(&c.items()[0]), text_of(&c.items()[1]), text_of(&c.items()[2]),
                       text_of(t.find("name"))});
    }
  }
  return lines;
}

TEST(documents_consistency_test, embedded_texts_are_the_files) {
  EXPECT_EQ(hvnc::index_json(), hvnc_test::data_file_text("index.json"));
  EXPECT_EQ(hvnc::catalogue_json(), hvnc_test::data_file_text("catalogue.json"));
}

TEST(documents_consistency_test, model_records) {
  const Value& m = this_model();
  EXPECT_EQ(text_of(m.find("display")), "Halvenic Science");
  EXPECT_EQ(text_of(m.find("field")), "Life Sciences");
  EXPECT_EQ(text_of(m.find("version")), hvnc_test::embedded_pack().version);
  EXPECT_FALSE(text_of(m.find("summary")).empty());
  const Value& e = index_doc();
  EXPECT_EQ(text_of(e.find("id")), hvnc_test::embedded_pack().model);
  EXPECT_EQ(text_of(e.find("dist")), hvnc_test::embedded_pack().distribution);
  EXPECT_EQ(text_of(e.find("display")), text_of(m.find("display")));
  EXPECT_EQ(text_of(e.find("version")), hvnc_test::embedded_pack().version);
  EXPECT_EQ(text_of(e.find("field")), text_of(m.find("field")));
  EXPECT_EQ(text_of(e.find("summary")), text_of(m.find("summary")));
}

// [SECTION] Key sets

TEST(documents_consistency_test, every_capability_in_all_three) {
  std::map<std::string, const jx::Procedure*> in_pack;
  for (const jx::Procedure& p : hvnc_test::embedded_pack().procedures) in_pack[p.key] = &p;
  std::set<std::string> in_catalogue, in_index;
  for (const CatalogueLine& l : catalogue_lines()) {
    EXPECT_TRUE(in_catalogue.insert(l.key).second) << "catalogue.json lists " << l.key << " twice";
  }
  for (const auto& m : index_doc().find("caps")->members()) {
    EXPECT_TRUE(in_index.insert(m.key).second)
        << "index.json describes " << m.key << " twice under \"caps\"";
  }
  for (const auto& [key, p] : in_pack) {
    EXPECT_TRUE(in_catalogue.count(key))
        << "catalogue.json lacks " << key << ": add [\"" << key << "\", \"" << p->name
        << "\", \"procedure\"] to the caps of topic \"" << catalogue_topic_of(*p)
        << "\" (pack order)";
    EXPECT_TRUE(in_index.count(key))
        << "index.json lacks " << key
        << ": add its description under \"caps\" (name, kind, purpose, conditions, "
           "outputs, question, example) and its key to topic \""
        << catalogue_topic_of(*p) << "\" of \"topics\"";
  }
  for (const std::string& key : in_catalogue) {
    EXPECT_TRUE(in_pack.count(key))
        << "catalogue.json lists " << key << ", which pack.json does not hold";
  }
  for (const std::string& key : in_index) {
    EXPECT_TRUE(in_pack.count(key))
        << "index.json describes " << key << ", which pack.json does not hold";
  }
  for (const auto& m : index_doc().find("explain")->members()) {
    EXPECT_TRUE(in_pack.count(m.key))
        << "index.json explains " << m.key << ", which pack.json does not hold";
  }
}

// Topics come in the model's fixed order, each holding exactly the pack's
// capabilities of that topic in pack order; the index entry's "topics" list
// says the same with keys only.
TEST(documents_consistency_test, topics) {
  std::map<std::string, std::vector<std::string>> want;  // topic -> keys in pack order
  for (const jx::Procedure& p : hvnc_test::embedded_pack().procedures) {
    const std::string t = catalogue_topic_of(p);
    EXPECT_NE(std::find(kTopics.begin(), kTopics.end(), t), kTopics.end())
        << p.key << ": pack topic \"" << p.topic << "\" is none of the model's nine topics";
    want[t].push_back(p.key);
  }
  std::vector<std::string> want_order;
  for (const std::string& t : kTopics) {
    if (want.count(t)) want_order.push_back(t);
  }
  auto check =
      [&](const Value& topics, const char* file, bool triples) {
        std::vector<std::string> order;
        for (const Value& t : topics.items()) {
          const std::string name = text_of(t.find("name"));
          order.push_back(name);
          std::vector<std::string> keys;
          for (const Value& c : t.find("caps")->items())
            keys.push_back(text_of(triples ? &c.items()[0] : &c));
          EXPECT_EQ(keys, want[name])
              << file << ": the caps of topic \"" << name
              << "\" must be the pack's capabilities of that topic, in pack order";
        }
        EXPECT_EQ(order, want_order)
            << file << ": topics must come in the model's order, each with capabilities";
      };
  check(*this_model().find("topics"), "catalogue.json", true);
  check(*index_doc().find("topics"), "index.json", false);
}

// [SECTION] Descriptions

std::vector<std::string> texts(const Value* list) {
  std::vector<std::string> out;
  if (list && list->is_array()) {
    for (const Value& v : list->items()) out.push_back(text_of(&v));
  }
  return out;
}

TEST(documents_consistency_test, descriptions_agree_with_the_pack) {
  std::map<std::string, CatalogueLine> lines;
  for (const CatalogueLine& l : catalogue_lines()) lines[l.key] = l;
  const Value& caps = *index_doc().find("caps");
  for (const jx::Procedure& p : hvnc_test::embedded_pack().procedures) {
    const Value* cap = caps.find(p.key);
    if (!cap) continue;  // reported by every_capability_in_all_three
    SCOPED_TRACE("index.json caps." + p.key);
    EXPECT_EQ(text_of(cap->find("name")), p.name) << "name differs from the pack's";
    if (auto line = lines.find(p.key); line != lines.end()) {
      EXPECT_EQ(line->second.name, p.name) << "catalogue.json: name differs from the pack's";
      EXPECT_EQ(line->second.kind, "procedure") << "catalogue.json: kind";
    }
    EXPECT_EQ(text_of(cap->find("kind")), "procedure");
    EXPECT_TRUE(cap->find("purpose") && cap->find("purpose")->is_string()) << "purpose";
    EXPECT_EQ(texts(cap->find("conditions")), p.assumptions)
        << "conditions are the pack's assumptions";
    if (const Value* cm = cap->find("cond_math")) {
      EXPECT_EQ(cm->items().size(), p.assumptions.size())
          << "cond_math has one element per condition";
    }
    if (const Value* math = cap->find("math"); math && !math->is_null()) {
      EXPECT_TRUE(math->is_array() && !math->items().empty() && text_of(&math->items()[0]) == "g")
          << "math is a \"g\" node";
    }
    // Outputs: the pack's, with the display unit of their kind (none for a
    // pure number).
    const Value* outs = cap->find("outputs");
    ASSERT_TRUE(outs && outs->is_array()) << "outputs";
    ASSERT_EQ(outs->items().size(), p.outputs.size()) << "one output per pack output";
    for (size_t i = 0; i < p.outputs.size(); ++i) {
      const Value& o = outs->items()[i];
      const jx::OutputSpec& spec = p.outputs[i];
      EXPECT_EQ(text_of(o.find("symbol")), spec.symbol) << "output " << i;
      EXPECT_EQ(text_of(o.find("meaning")), spec.meaning) << "output " << spec.symbol;
      const std::string si = hvnc_test::embedded_pack().kinds.at(spec.kind).unit;
      EXPECT_EQ(text_of(o.find("unit")), si == "1" ? "" : si)
          << "display unit of output " << spec.symbol;
    }
    // Question: the capability's first documented question, the one the
    // self-test asks.
    EXPECT_FALSE(p.questions.empty()) << "pack.json documents no question";
    EXPECT_EQ(text_of(cap->find("question")), p.questions.empty() ? "" : p.questions.front())
        << "question is not the first of the pack's documented questions";
    // Example: values of real inputs, every required input given, units
    // empty (the form then shows the kind's SI unit).
    const Value* ex = cap->find("example");
    ASSERT_TRUE(ex && ex->is_object()) << "example";
    for (const auto& m : ex->members()) {
      EXPECT_TRUE(std::any_of(p.inputs.begin(), p.inputs.end(),
                              [&](const jx::InputSpec& in) { return in.symbol == m.key; }))
          << "example value for " << m.key << ", which is no input";
      ASSERT_TRUE(m.value.is_array() && m.value.items().size() == 2) << "example " << m.key;
      EXPECT_FALSE(text_of(&m.value.items()[0]).empty()) << "empty example value for " << m.key;
      EXPECT_EQ(text_of(&m.value.items()[1]), "")
          << "example unit of " << m.key << " (values are in SI)";
    }
    for (const jx::InputSpec& in : p.inputs) {
      if (in.required) {
        EXPECT_NE(ex->find(in.symbol), nullptr)
            << "no example value for required input " << in.symbol;
      }
    }
  }
}

// [SECTION] Explanations

// Capabilities that have a purpose but, by design, no explanation record.
const std::set<std::string> kNoExplanation = {
    "hvnc_hh_gating_steady_state", "hvnc_lif_subthreshold_voltage", "hvnc_ultrasound_wavelength"};

TEST(documents_consistency_test, purposes_and_explanations) {
  const Value& caps = *index_doc().find("caps");
  const Value& explain = *index_doc().find("explain");
  const std::regex placeholder(R"(\{(in|out|val|unit):([A-Za-z_][A-Za-z0-9_]*)\})");
  for (const jx::Procedure& p : hvnc_test::embedded_pack().procedures) {
    SCOPED_TRACE(p.key);
    const Value* cap = caps.find(p.key);
    const Value* e = explain.find(p.key);
    if (cap) {
      const std::string purpose = text_of(cap->find("purpose"));
      EXPECT_FALSE(purpose.empty()) << "index.json: purpose is empty";
      // "The concentration a time t after ..." lacked its "at".
      EXPECT_EQ(purpose.find("concentration a time"), std::string::npos) << purpose;
    }
    const bool want_explain = !kNoExplanation.count(p.key);
    EXPECT_EQ(e != nullptr, want_explain)
        << (want_explain ? "index.json: no explanation record under \"explain\""
                         : "has an explanation record it should not have");
    if (!e) continue;
    std::set<std::string> inputs, outputs;
    for (const jx::InputSpec& in : p.inputs) inputs.insert(in.symbol);
    for (const jx::OutputSpec& o : p.outputs) outputs.insert(o.symbol);
    // The record's paragraph and sentence, and those of its variants.
    std::vector<std::pair<std::string, std::string>> templates;
    for (const char* which : {"standard", "short"}) templates.emplace_back(which, text_of(e->find(which)));
    if (const Value* variants = e->find("variants")) {
      for (size_t i = 0; i < variants->items().size(); ++i) {
        for (const char* which : {"standard", "short"}) {
          templates.emplace_back("variants[" + std::to_string(i) + "]." + which,
                                 text_of(variants->items()[i].find(which)));
        }
      }
    }
    for (const auto& [which, t] : templates) {
      EXPECT_FALSE(t.empty()) << "explain." << which << " is empty";
      for (std::sregex_iterator it(t.begin(), t.end(), placeholder), end; it != end; ++it) {
        const std::string space = (*it)[1], sym = (*it)[2];
        const bool known = space == "in"    ? inputs.count(sym) > 0
                           : space == "out" ? outputs.count(sym) > 0
                                            : inputs.count(sym) + outputs.count(sym) > 0;
        EXPECT_TRUE(known) << "explain." << which << ": " << it->str() << " names no quantity of "
                           << p.key;
      }
    }
  }
}

}  // namespace
