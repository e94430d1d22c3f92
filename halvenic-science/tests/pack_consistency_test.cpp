// Consistency of the embedded data pack.
//
// The pack reader is lenient on purpose (a member of the wrong type counts as
// absent, "required": "no" is required, a dimension of numbers is
// dimensionless), so an authoring slip in pack.json would load silently with
// a wrong meaning. These tests read the raw JSON strictly: exact member sets
// and types, whole-number exponents that match each kind's unit, inputs and
// outputs of real kinds, documented questions whose inputs read and whose
// checks change exactly one value. They are generic over all procedures, so
// records added later are held to the same rules.
//
// [SECTION] Strict readers
// [SECTION] The whole pack
// [SECTION] Kinds, labels, terms
// [SECTION] Procedures
// [SECTION] Documented questions
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "hvnc/data.h"
#include "jx/coerce.h"
#include "jx/input_text.h"
#include "jx/input_value.h"
#include "jx/json.h"
#include "jx/pack.h"
#include "jx/units.h"
#include "test_support.h"

namespace {

using jx::json::Type;
using jx::json::Value;

// [SECTION] Strict readers

const Value& raw_pack() {
  // The parse runs once, on the first call, and every later test reads the same tree; a parse
  // failure surfaces in whichever test asks first.
  static const Value v = hvnc_test::parse_document(hvnc::pack_json(), "pack.json");
  return v;
}

// Every failure message below ends with this, so a failing expectation names the place in the
// JSON, such as "at kinds.length".
std::string where(const std::string& path) { return "at " + path; }

// The member names of an object, in order.
std::vector<std::string> keys_of(const Value& object) {
  // Duplicate names are kept, so comparing two results checks both order and repeats, as the check
  // comparison in the forms test needs.
  std::vector<std::string> k;
  for (const auto& m : object.members()) k.push_back(m.key);
  return k;
}

// Every member is one of `allowed`, and every one of `required` is present.
void expect_members(const Value& object, const std::set<std::string>& required,
                    const std::set<std::string>& allowed, const std::string& path) {
  // An ASSERT failure here returns only from this helper, so the caller's later expectations still
  // run on whatever the object holds.
  ASSERT_TRUE(object.is_object()) << where(path);
  // A member passes if it is in either set; callers pass an empty allowed set when every member is
  // required, which makes the member set exact.
  for (const auto& k : keys_of(object))
    EXPECT_TRUE(allowed.count(k) || required.count(k))
        << "unknown member \"" << k << "\" " << where(path);
  for (const auto& k : required)
    EXPECT_NE(object.find(k), nullptr) << "missing member \"" << k << "\" " << where(path);
}

// A null pointer or a non-array gives false, but an empty array gives true because all_of holds
// vacuously; callers that need items check emptiness themselves.
bool is_string_list(const Value* v) {
  if (!v || !v->is_array()) return false;
  return std::all_of(v->items().begin(), v->items().end(),
                     [](const Value& e) { return e.is_string(); });
}

// A JSON number written as an integer: digits with an optional "-", no
// point and no exponent.
bool is_integer_literal(const Value* v) {
  // Judges the literal as written, not its value: "3", "0" and "-2" pass, while "3.0" and "3e0"
  // fail though they are whole numbers.
  if (!v || !v->is_number()) return false;
  return v->text().find_first_of(".eE") == std::string::npos;
}

// A number literal is never empty, so indexing the first character is in range; "0" passes and
// "-0" fails.
bool is_count_literal(const Value* v) { return is_integer_literal(v) && v->text()[0] != '-'; }

// Walks objects and arrays depth first, extending the path as "a.b" or "a[3]", and stops at
// scalars; a repeated key is reported at its object, and its value is still walked.
void expect_no_duplicate_keys(const Value& v, const std::string& path) {
  if (v.is_object()) {
    std::set<std::string> seen;
    for (const auto& m : v.members()) {
      EXPECT_TRUE(seen.insert(m.key).second)
          << "duplicate member \"" << m.key << "\" " << where(path);
      expect_no_duplicate_keys(m.value, path + "." + m.key);
    }
  } else if (v.is_array()) {
    for (size_t i = 0; i < v.items().size(); ++i)
      expect_no_duplicate_keys(v.items()[i], path + "[" + std::to_string(i) + "]");
  }
}

// A quantity as the documented questions write it: a number, white space and
// a unit text ("1.75 m"), or a bare number for a dimensionless kind.
void expect_quantity_of_kind(const Value& v, const jx::Kind& kind, const std::string& path) {
  // Only strings and JSON numbers are accepted; a bare number is allowed only for a dimensionless
  // kind.
  ASSERT_TRUE(v.is_string() || v.is_number()) << where(path);
  if (v.is_number()) {
    EXPECT_TRUE(jx::units::dim_is_dimensionless(kind.dim))
        << "a bare number for kind " << kind.name << " " << where(path);
    return;
  }
  // Splits at the first space after trimming: "1.75 m" gives number "1.75" and unit "m"; "0.5" has
  // no space, so the whole text is the number and no unit is read.
  const std::string_view t = jx::trim_white(v.text());
  const size_t gap = t.find(' ');
  const std::string_view number = t.substr(0, gap);
  auto x = jx::parse_float_text(number);
  // Rejects texts that parse to NaN or an infinity, not just ones that fail to parse.
  ASSERT_TRUE(x && std::isfinite(*x)) << "no number in '" << t << "' " << where(path);
  if (gap == std::string_view::npos) {
    EXPECT_TRUE(jx::units::dim_is_dimensionless(kind.dim))
        << "no unit for kind " << kind.name << " " << where(path);
    return;
  }
  // Everything after the first space is the unit text, so "9.8 m s-2" reads the unit "m s-2".
  auto u = jx::units::parse_unit_text(t.substr(gap + 1));
  ASSERT_TRUE(u.ok()) << u.error() << " " << where(path);
  // Only the dimension is compared, not the scale factor, so "20 ms" passes for a time kind.
  EXPECT_EQ(u->dim, kind.dim) << "unit of another dimension than " << kind.name << " "
                              << where(path);
}

// [SECTION] The whole pack

TEST(pack_consistency_test, embedded_text_is_the_file) {
  // The embedded text must match the data file byte for byte.
  EXPECT_EQ(hvnc::pack_json(), hvnc_test::data_file_text("pack.json"));
  // The byte one past the reported size must be a NUL, so the embedded text also ends like a C
  // string.
  EXPECT_EQ(hvnc::pack_json().data()[hvnc::pack_json().size()], '\0');
}

// These pinned values and counts change whenever the pack does, so editing pack.json means
// updating them.
TEST(pack_consistency_test, reads) {
  const jx::Pack& p = hvnc_test::embedded_pack();
  EXPECT_EQ(p.model, "halvenic_science");
  EXPECT_EQ(p.distribution, "halvenic-science-zorvik");
  EXPECT_EQ(p.version, "1.0.3");
  EXPECT_EQ(p.kinds.size(), 69u);
  EXPECT_TRUE(p.relations.empty());
  EXPECT_TRUE(p.terms.is_object());
}

TEST(pack_consistency_test, top_level_members) {
  // The allowed set is empty, so the top level must have exactly these ten members.
  const Value& root = raw_pack();
  expect_members(root,
                 {"model", "distribution", "version", "kinds", "relations", "procedures", "labels",
                  "terms", "forms", "skipped"},
                 {}, "top level");
  for (const char* k : {"model", "distribution", "version"})
    EXPECT_TRUE(root.find(k)->is_string()) << k;
  EXPECT_TRUE(root.find("kinds")->is_object());
  EXPECT_TRUE(root.find("relations")->is_array());  // the reader refuses a pack without it
  EXPECT_TRUE(root.find("procedures")->is_array());
  EXPECT_TRUE(root.find("labels")->is_object());
  EXPECT_TRUE(root.find("terms")->is_object());
  EXPECT_TRUE(root.find("forms")->is_array());
  expect_no_duplicate_keys(root, "pack");
}

// [SECTION] Kinds, labels, terms

TEST(pack_consistency_test, kinds) {
  // The strict raw member and the reader's Kind of the same name are checked side by side.
  const Value& kinds = *raw_pack().find("kinds");
  const jx::Pack& p = hvnc_test::embedded_pack();
  for (const auto& m : kinds.members()) {
    const std::string path = "kinds." + m.key;
    SCOPED_TRACE(path);
    expect_members(m.value, {"dim", "unit", "difference"}, {}, path);
    const Value* dim = m.value.find("dim");
    // Each dimension is a list of exponent texts, one per base dimension.
    ASSERT_TRUE(is_string_list(dim)) << "dim must be eight texts";
    ASSERT_EQ(dim->items().size(), jx::units::kDimCount);
    for (const Value& e : dim->items()) {
      auto r = jx::units::parse_exact_rational(e.text());
      ASSERT_TRUE(r) << e.text();
      // A fraction such as "1/2" fails here even when it parses.
      EXPECT_EQ(r->den, 1) << "a whole-number exponent";
      // Comparing with the integer's own printing rejects texts like "+2" or "02" that parse to 2.
      EXPECT_EQ(std::to_string(r->num), e.text()) << "exponents are written plainly";
    }
    ASSERT_TRUE(m.value.find("unit")->is_string());
    ASSERT_TRUE(m.value.find("difference")->is_bool())
        << "difference must be true or false, not a text";
    // at throws if the reader dropped a kind that the raw JSON has, and the test fails on the
    // exception.
    const jx::Kind& k = p.kinds.at(m.key);
    auto u = jx::units::parse_unit_text(k.unit);
    ASSERT_TRUE(u.ok()) << u.error();
    EXPECT_EQ(k.dim, u->dim) << "dim must be the dimension of the unit " << k.unit;
    // An exact comparison: the unit must parse with factor 1, so "cm" or "ms" fails as a kind's
    // unit.
    EXPECT_EQ(u->factor, 1.0) << "the unit must be coherent SI";
    // Only the kind named temperature_difference may, and must, have difference set to true.
    EXPECT_EQ(k.difference, m.key == "temperature_difference");
  }
}

TEST(pack_consistency_test, labels) {
  const jx::Pack& p = hvnc_test::embedded_pack();
  for (const auto& m : raw_pack().find("labels")->members()) {
    SCOPED_TRACE("labels." + m.key);
    // A label must be an array of exactly two texts.
    ASSERT_TRUE(is_string_list(&m.value));
    ASSERT_EQ(m.value.items().size(), 2u) << "a label is [kind, role]";
    EXPECT_TRUE(p.kinds.count(m.value.items()[0].text())) << "unknown kind";
    EXPECT_FALSE(m.value.items()[1].text().empty()) << "a role, \"plain\" for the plain meaning";
  }
}

TEST(pack_consistency_test, terms) {
  const jx::Pack& p = hvnc_test::embedded_pack();
  const Value& terms = *raw_pack().find("terms");
  // The terms object must have exactly these seven members.
  expect_members(
      terms,
      {"context", "implied", "kind_tags", "refine", "role_default_tags", "sign", "unsupported"}, {},
      "terms");
  for (const char* k : {"refine", "role_default_tags", "sign", "unsupported"})
    EXPECT_TRUE(is_string_list(terms.find(k))) << k;
  // find returns the member's value; context is read as an array of rows here.
  for (const Value& row : terms.find("context")->items()) {
    expect_members(row, {"phrase", "tag"}, {}, "terms.context");
    EXPECT_TRUE(row.find("phrase")->is_string() && row.find("tag")->is_string());
  }
  for (const Value& row : terms.find("implied")->items()) {
    const std::string path = "terms.implied " + jx::json::write(row);
    expect_members(row, {"kind", "phrase", "role", "unit", "value"}, {}, path);
    // All five members of an implied row are checked for type before any is read, so the unit and
    // kind lookups below never see a wrong type.
    ASSERT_TRUE(row.find("kind")->is_string() && row.find("phrase")->is_string() &&
                row.find("role")->is_string() && row.find("unit")->is_string() &&
                row.find("value")->is_number())
        << where(path);
    auto kind = p.kinds.find(row.find("kind")->text());
    ASSERT_NE(kind, p.kinds.end()) << where(path);
    auto u = jx::units::parse_unit_text(row.find("unit")->text());
    ASSERT_TRUE(u.ok()) << u.error();
    // The implied unit must have the dimension of the implied kind.
    EXPECT_EQ(u->dim, kind->second.dim) << where(path);
  }
  const Value& tags = *terms.find("kind_tags");
  ASSERT_TRUE(tags.is_object());
  for (const auto& m : tags.members()) {
    // The keys of kind_tags must name existing kinds, and each value is a text.
    EXPECT_TRUE(p.kinds.count(m.key)) << "kind_tags: unknown kind " << m.key;
    EXPECT_TRUE(m.value.is_string()) << "kind_tags." << m.key;
  }
}

// [SECTION] Procedures

const std::set<std::string> kInputTypes = {"number", "vector", "integer", "choice",
                                           "matrix", "text",   "boolean", "edges"};

void check_input(const Value& in, const jx::Pack& p, const std::string& path) {
  // symbol, kind, type and meaning are required; the six others are optional but nothing else may
  // appear.
  expect_members(in, {"symbol", "kind", "type", "meaning"},
                 {"required", "choices", "min", "max", "min_length", "max_length"}, path);
  for (const char* k : {"symbol", "kind", "type", "meaning"})
    ASSERT_TRUE(in.find(k)->is_string()) << k << " " << where(path);
  EXPECT_FALSE(in.find("symbol")->text().empty()) << where(path);
  EXPECT_FALSE(in.find("meaning")->text().empty()) << where(path);
  EXPECT_TRUE(p.kinds.count(in.find("kind")->text())) << "unknown kind " << where(path);
  const std::string type = in.find("type")->text();
  EXPECT_TRUE(kInputTypes.count(type)) << "unknown type " << type << " " << where(path);
  // Must be a JSON boolean; a text like "no" fails here.
  if (const Value* r = in.find("required")) {
    EXPECT_TRUE(r->is_bool()) << "required must be true or false " << where(path);
  }
  const Value* choices = in.find("choices");
  // choices must appear exactly when the type is choice, as a non-empty list of texts.
  if (type == "choice") {
    ASSERT_TRUE(is_string_list(choices)) << where(path);
    EXPECT_FALSE(choices->items().empty()) << where(path);
  } else {
    EXPECT_EQ(choices, nullptr) << "choices on a " << type << " input " << where(path);
  }
  for (const char* b : {"min", "max"}) {
    const Value* v = in.find(b);
    if (!v) continue;
    ASSERT_TRUE(v->is_number()) << b << " " << where(path);
    // For an integer input, bounds must be written as integer literals, so "1.0" fails though it
    // is whole.
    if (type == "integer") {
      EXPECT_TRUE(is_integer_literal(v))
          << b << " of an integer written as " << v->text() << " " << where(path);
    }
  }
  for (const char* c : {"min_length", "max_length"}) {
    const Value* v = in.find(c);
    if (!v) continue;
    // Lengths must be non-negative integer literals and may appear only on vector, text and edges
    // inputs.
    EXPECT_TRUE(is_count_literal(v)) << c << " written as " << v->text() << " " << where(path);
    EXPECT_TRUE(type == "vector" || type == "text" || type == "edges")
        << c << " on a " << type << " input " << where(path);
  }
}

TEST(pack_consistency_test, procedures) {
  const jx::Pack& p = hvnc_test::embedded_pack();
  const Value& procs = *raw_pack().find("procedures");
  // Equal lengths let index i pair a raw record with the reader's procedure, which holds only if
  // the reader keeps the array's order.
  ASSERT_EQ(procs.items().size(), p.procedures.size());
  // Lowercase words joined by single underscores after "hvnc_": "hvnc_lif_firing_rate" matches,
  // while "hvnc__x", a trailing "_" or capitals fail.
  const std::regex key_form("hvnc_[a-z0-9]+(_[a-z0-9]+)*");
  std::vector<std::string> keys;
  for (size_t i = 0; i < procs.items().size(); ++i) {
    const Value& j = procs.items()[i];
    const jx::Procedure& proc = p.procedures[i];
    const std::string path = "procedure " + proc.key;
    SCOPED_TRACE(path);
    expect_members(
        j,
        {"key", "name", "topic", "method", "primary", "native", "inputs", "outputs", "conditions",
         "equations", "assumptions", "structured_example", "keywords", "templates", "questions"},
        {}, path);
    for (const char* k : {"key", "name", "topic", "method", "primary", "structured_example"})
      EXPECT_TRUE(j.find(k)->is_string()) << k;
    for (const char* k : {"assumptions", "keywords", "templates", "questions"})
      EXPECT_TRUE(is_string_list(j.find(k))) << k;
    for (const char* k : {"inputs", "outputs", "conditions", "equations"})
      EXPECT_TRUE(j.find(k)->is_array()) << k;
    // native must be the boolean true; false or a text fails.
    EXPECT_TRUE(j.find("native")->is_bool() && j.find("native")->as_bool())
        << "every capability is native";
    EXPECT_TRUE(std::regex_match(proc.key, key_form)) << "key";
    for (const char* k : {"name", "topic", "method"})
      EXPECT_FALSE(jx::json_text(j, k).empty()) << k;
    keys.push_back(proc.key);

    // Symbol sets from the read specs, used below for duplicate checks and placeholder lookups.
    std::set<std::string> inputs, outputs;
    for (size_t k = 0; k < j.find("inputs")->items().size(); ++k) {
      check_input(j.find("inputs")->items()[k], p, path + " input " + std::to_string(k));
    }
    for (const jx::InputSpec& in : proc.inputs) {
      EXPECT_TRUE(inputs.insert(in.symbol).second) << "input " << in.symbol << " twice";
      // Bounds are compared only when both are given.
      if (in.min && in.max) {
        EXPECT_LE(in.min->value, in.max->value) << in.symbol;
      }
      if (in.min_length && in.max_length) {
        EXPECT_LE(*in.min_length, *in.max_length) << in.symbol;
      }
    }
    EXPECT_FALSE(proc.inputs.empty());
    for (const Value& o : j.find("outputs")->items()) {
      expect_members(o, {"symbol", "kind", "meaning"}, {"expr"}, path + " output");
      EXPECT_TRUE(o.find("symbol")->is_string() && o.find("kind")->is_string() &&
                  o.find("meaning")->is_string());
    }
    for (const jx::OutputSpec& o : proc.outputs) {
      EXPECT_TRUE(outputs.insert(o.symbol).second) << "output " << o.symbol << " twice";
      EXPECT_TRUE(p.kinds.count(o.kind)) << "output " << o.symbol << " of unknown kind " << o.kind;
      EXPECT_FALSE(o.meaning.empty()) << o.symbol;
    }
    // The primary symbol must be one of the outputs.
    EXPECT_TRUE(outputs.count(proc.primary)) << "primary " << proc.primary << " is no output";

    // Templates are documented questions; placeholders name real quantities.
    for (const std::string& t : proc.templates) {
      EXPECT_NE(std::find(proc.questions.begin(), proc.questions.end(), t), proc.questions.end())
          << "template not among the questions: " << t;
    }
    // Group 1 is "in" or "out" and group 2 the symbol: "{in:I0}" must name an input and "{out:V}"
    // an output; "{in:}" gives an empty symbol and fails.
    const std::regex placeholder(R"(\{(in|out):([^}]*)\})");
    for (const auto* list : {&proc.templates, &proc.questions, &proc.assumptions}) {
      for (const std::string& t : *list) {
        for (std::sregex_iterator it(t.begin(), t.end(), placeholder), end; it != end; ++it) {
          const std::string sym = (*it)[2];
          EXPECT_TRUE((*it)[1] == "in" ? inputs.count(sym) : outputs.count(sym))
              << "placeholder " << it->str() << " in " << t;
        }
      }
    }
    // A structured example calls this capability and gives every required input.
    if (!proc.structured_example.empty()) {
      // rfind from position 0 is a prefix test: the example must begin with solve(' followed by
      // this key and a closing quote.
      EXPECT_EQ(proc.structured_example.rfind("solve('" + proc.key + "'", 0), 0u)
          << proc.structured_example;
      for (const jx::InputSpec& in : proc.inputs) {
        // The leading ", " and trailing "=" keep symbols from matching inside longer ones: ", I="
        // is not found in ", I0=".
        const bool named =
            proc.structured_example.find(", " + in.symbol + "=") != std::string::npos;
        // Only required inputs must be named; optional ones may be left out.
        if (in.required) {
          EXPECT_TRUE(named) << "structured example lacks " << in.symbol;
        }
      }
    }
  }
  // With the keys sorted, any duplicate sits next to its twin, so adjacent_find finds every
  // repeat.
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << "procedures are sorted by key";
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "a key twice";
}

// [SECTION] Documented questions

const std::set<std::string> kOutcomes = {"SOLVED", "UNRECOGNIZED_FORMAT", "NEEDS_INPUT",
                                         "INVALID_INPUT"};

// Every given value reads as its input's type: a quantity of the input's
// kind for a number, the coerced type for anything else.
void expect_inputs_read(const Value& inputs, const jx::Procedure& proc, const jx::Pack& p,
                        const std::string& path) {
  // Each given member must name an input of the procedure; members that are absent are checked by
  // the callers.
  ASSERT_TRUE(inputs.is_object()) << where(path);
  for (const auto& m : inputs.members()) {
    auto spec = std::find_if(proc.inputs.begin(), proc.inputs.end(),
                             [&](const jx::InputSpec& s) { return s.symbol == m.key; });
    ASSERT_NE(spec, proc.inputs.end()) << "unknown input " << m.key << " " << where(path);
    if (spec->type == "number") {
      expect_quantity_of_kind(m.value, p.kinds.at(spec->kind), path + " " + m.key);
    } else {
      // Non-number inputs go through the reader's own coercion, so they pass exactly when the
      // reader would accept them.
      auto r = jx::coerce_input(*spec, jx::input_value_from_json(m.value));
      EXPECT_TRUE(r.ok()) << m.key << ": " << (r.ok() ? "" : r.error().message) << " "
                          << where(path);
    }
  }
}

TEST(pack_consistency_test, forms) {
  const jx::Pack& p = hvnc_test::embedded_pack();
  std::map<std::string, std::set<std::string>>
      solved_questions;  // key -> questions with a worked answer
  std::set<std::string> all_questions;
  // The union of every procedure's questions; each form's question must come from here.
  for (const jx::Procedure& proc : p.procedures)
    all_questions.insert(proc.questions.begin(), proc.questions.end());
  std::set<std::string> form_questions;
  for (const Value& f : p.forms) {
    const std::string q = jx::json_text(f, "q");
    const std::string path = "form '" + q + "'";
    SCOPED_TRACE(path);
    ASSERT_TRUE(f.find("q") && f.find("q")->is_string());
    ASSERT_TRUE(f.find("outcome") && f.find("outcome")->is_string());
    const std::string outcome = f.find("outcome")->text();
    EXPECT_TRUE(kOutcomes.count(outcome)) << "outcome " << outcome;
    EXPECT_TRUE(all_questions.count(q)) << "not a question of any procedure";
    EXPECT_TRUE(form_questions.insert(q).second) << "documented twice";
    // Forms with any other outcome may carry only q and outcome.
    if (outcome != "SOLVED") {
      expect_members(f, {"q", "outcome"}, {}, path);
      continue;
    }
    // A SOLVED form needs key, inputs and checks; target is the one optional member.
    expect_members(f, {"q", "outcome", "key", "inputs", "checks"}, {"target"}, path);
    const jx::Procedure* proc = jx::find_procedure(p.procedures, jx::json_text(f, "key"));
    ASSERT_NE(proc, nullptr) << "unknown key";
    EXPECT_NE(std::find(proc->questions.begin(), proc->questions.end(), q), proc->questions.end())
        << "not a question of " << proc->key;
    solved_questions[proc->key].insert(q);
    const Value& inputs = *f.find("inputs");
    expect_inputs_read(inputs, *proc, p, path);
    // Every required input has an example value.
    for (const jx::InputSpec& in : proc->inputs) {
      if (in.required) {
        EXPECT_NE(inputs.find(in.symbol), nullptr)
            << "no value for the required input " << in.symbol;
      }
    }
    const Value& checks = *f.find("checks");
    ASSERT_TRUE(checks.is_array());
    // At most twelve checks per form.
    EXPECT_LE(checks.items().size(), 12u);
    for (const Value& c : checks.items()) {
      const std::string cpath = path + " check '" + jx::json_text(c, "q") + "'";
      expect_members(c, {"q", "inputs"}, {}, cpath);
      ASSERT_TRUE(c.find("q")->is_string()) << where(cpath);
      EXPECT_NE(c.find("q")->text(), q) << "a check asks the form's own question " << where(cpath);
      const Value& ci = *c.find("inputs");
      expect_inputs_read(ci, *proc, p, cpath);
      // A check changes exactly one value of the form.
      EXPECT_EQ(keys_of(ci), keys_of(inputs))
          << "a check gives the same inputs in the same order " << where(cpath);
      // Compares values structurally: form {"m":"70 kg","h":"1.75 m"} with check {"m":"80
      // kg","h":"1.75 m"} gives changed = 1; changing none or two fails.
      int changed = 0;
      for (const auto& m : inputs.members()) {
        const Value* other = ci.find(m.key);
        if (other && !(*other == m.value)) ++changed;
      }
      EXPECT_EQ(changed, 1) << "a check changes exactly one value " << where(cpath);
    }
  }
  // Every question of a procedure is documented with its outcome.
  for (const std::string& q : all_questions)
    EXPECT_TRUE(form_questions.count(q)) << "question without a form: " << q;
  // Every procedure has a solved documented question.
  for (const jx::Procedure& proc : p.procedures)
    EXPECT_TRUE(solved_questions.count(proc.key))
        << proc.key << " has no solved documented question";
}

// The documented questions of all 86 capabilities, by recorded outcome.
TEST(pack_consistency_test, form_counts) {
  // Forms with a missing outcome are counted under the empty text, which then breaks the map
  // comparison.
  std::map<std::string, size_t> by_outcome;
  for (const Value& f : hvnc_test::embedded_pack().forms) ++by_outcome[jx::json_text(f, "outcome")];
  EXPECT_EQ(hvnc_test::embedded_pack().forms.size(), 389u);
  // The four counts sum to 389, so any form with another outcome text also makes the maps differ.
  EXPECT_EQ(by_outcome, (std::map<std::string, size_t>{{"SOLVED", 175},
                                                       {"NEEDS_INPUT", 88},
                                                       {"UNRECOGNIZED_FORMAT", 89},
                                                       {"INVALID_INPUT", 37}}));
}

}  // namespace
