// The readers of the family catalogue and the model index entry: the reader
// rules (duplicates, missing fields, array forms, tuple sizes, wrong types,
// null), the error texts with their positions, and the embedded documents.
#include <gtest/gtest.h>

#include <string>

#include "hvnc/data.h"
#include "hvnc/model.h"
#include "zorvik/catalogue.h"

namespace zorvik {
namespace {

// A record of this model in object form, with one topic whose capabilities are triples of key,
// name and kind; the first test reads it twice to show that both copies are kept.
constexpr const char* kRecord =
    R"({"id":"halvenic_science","display":"Halvenic Science","field":"F","summary":"S","version":"1.0.3",)"
    R"("topics":[{"name":"Biomechanics","caps":[["hvnc_bmi","Body mass index","procedure"]]}]})";

// Reduces the reader's result to "OK" or its error text, so a fault table can compare plain
// strings and an unexpected success shows up as "OK" in the failure message.
std::string catalogue_error(const std::string& text) {
  auto r = read_catalogue(text);
  return r ? "OK" : r.error();
}

// The same reduction for the index entry reader, used by the index entry fault table.
std::string entry_error(const std::string& text) {
  auto r = read_index_entry(text);
  return r ? "OK" : r.error();
}

// An index entry around one capability description.
std::string entry_with_cap(const std::string& cap) {
  // The prefix is fixed, so error columns inside a description are predictable: it runs 51
  // characters, up to the colon after "k", which puts the description's first character at column
  // 52, the column reported for a fault in the description as a whole.
  return R"({"id":"halvenic_science","display":"H","caps":{"k":)" + cap + "}}";
}

// The other model's record comes first, then two identical records of this model; the reader drops
// the first and keeps both of the others in their order, with no merging of duplicates.
TEST(document_readers_test, catalogue_keeps_this_model_only) {
  const std::string other =
      R"({"id":"other","display":"O","field":"F","summary":"S","version":"1","topics":[{"name":"T","caps":[]}]})";
  auto r = read_catalogue("[" + other + "," + kRecord + "," + kRecord + "]");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 2u);  // both records of this model, in order
  const IndexModel& m = (*r)[0];
  EXPECT_EQ(m.display, "Halvenic Science");
  EXPECT_EQ(m.version, "1.0.3");
  ASSERT_EQ(m.topics.size(), 1u);
  ASSERT_EQ(m.topics[0].caps.size(), 1u);
  EXPECT_EQ(m.topics[0].caps[0].key, "hvnc_bmi");
  EXPECT_EQ(m.topics[0].caps[0].name, "Body mass index");
  EXPECT_EQ(m.topics[0].caps[0].kind, "procedure");

  // A catalogue with no record of this model reads as an empty list rather than as an error.
  auto none = read_catalogue("[" + other + "]");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  // The records of other models are read in full: a fault there is a fault.
  EXPECT_EQ(catalogue_error(R"([{"id":"other"}])"), "missing field `display` at line 1 column 2");
}

// Records may be arrays in field order: id, display, field, summary, version, topics. The trailing
// object is another model's record with its keys out of order; it must still parse, and is then
// dropped.
TEST(document_readers_test, array_forms) {
  auto r = read_catalogue(
      R"([["halvenic_science","H","F","S","1",[["Topic",[["k","n","procedure"]]]]], {"topics":[],"id":"x",)"
      R"("display":"","field":"","summary":"","version":""}])");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 1u);
  EXPECT_EQ((*r)[0].topics[0].name, "Topic");
  EXPECT_EQ((*r)[0].topics[0].caps[0].key, "k");

  // The description's array form is read by position: name first, purpose third, the eq pieces
  // fourth as text and placement pairs, math fifth (null gives no value), conditions sixth,
  // outputs eighth as symbol, meaning and unit, and the example map last.
  auto e = read_index_entry(entry_with_cap(
      R"(["Name","procedure","P",[["a",0],["2",1]],null,["c1",null],[],[["BMI","m","u"]],"Q",null,)"
      R"({"m":["70",""]}])"));
  ASSERT_TRUE(e) << e.error();
  const CapData& c = e->caps.at("k");
  EXPECT_EQ(c.name, "Name");
  EXPECT_EQ(c.purpose, "P");
  ASSERT_EQ(c.eq.size(), 2u);
  EXPECT_EQ(c.eq[1].text, "2");
  EXPECT_EQ(c.eq[1].placement, 1);
  EXPECT_FALSE(c.math.has_value());
  ASSERT_EQ(c.conditions.size(), 2u);
  EXPECT_TRUE(c.conditions[1].is_null());  // an ordinary value inside "conditions"
  EXPECT_EQ(c.outputs[0].unit, "u");
  EXPECT_EQ(c.example.at("m").first, "70");

  // Elements missing at the end take their defaults unless required.
  auto short_cap = read_index_entry(entry_with_cap(R"(["Only a name"])"));
  ASSERT_TRUE(short_cap) << short_cap.error();
  EXPECT_EQ(short_cap->caps.at("k").name, "Only a name");
}

// Top-level fields given odd shapes (a nested object, a number, a text, deep arrays) do not make
// the read fail. Within caps the key "a" appears twice, which is not a duplicate-field fault,
// unlike a field repeated inside one object.
TEST(document_readers_test, description_defaults_and_nulls) {
  auto e = read_index_entry(
      R"({"id":"x","display":"X","caps":{"a":{"name":"A"},"b":{"name":"B","math":null,"target":null,)"
      R"("cond_math":[null,["g",[]]],"conditions":["c1","c2"]},"a":{"name":"A2"}},)"
      R"("field":{"deep":[1,{"x":null}]},"summary":5,"topics":"anything","unknown":[[[]]]})");
  ASSERT_TRUE(e) << e.error();
  EXPECT_EQ(e->id, "x");
  // Absent optional text fields of the entry default to empty strings and the explain map to
  // empty.
  EXPECT_EQ(e->dist, "");
  EXPECT_EQ(e->version, "");
  EXPECT_TRUE(e->explain.empty());
  const CapData* a = e->find_cap("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "A2");  // the later description of a key wins
  const CapData* b = e->find_cap("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->kind, "");
  EXPECT_EQ(b->purpose, "");
  EXPECT_EQ(b->question, "");
  EXPECT_TRUE(b->eq.empty());
  EXPECT_TRUE(b->outputs.empty());
  EXPECT_TRUE(b->example.empty());
  EXPECT_FALSE(b->math.has_value());
  EXPECT_FALSE(b->target.has_value());
  // cond_math keeps a null element in place as an empty optional, and a non-null element as its
  // raw JSON value, which writes back unchanged.
  ASSERT_EQ(b->cond_math.size(), 2u);
  EXPECT_FALSE(b->cond_math[0].has_value());
  ASSERT_TRUE(b->cond_math[1].has_value());
  EXPECT_EQ(jx::json::write(*b->cond_math[1]), R"(["g",[]])");
  EXPECT_EQ(e->find_cap("c"), nullptr);

  // An explanation may be an object, where a null short is no value, or an array in which "T"
  // becomes the standard text; a key missing from explain gives a null pointer.
  auto x = read_index_entry(
      R"({"id":"x","display":"X","caps":{},"explain":{"k":{"short":null,"standard":"S {out:y}"},"j":["T",null]}})");
  ASSERT_TRUE(x) << x.error();
  const Explain* k = x->find_explain("k");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->standard, "S {out:y}");
  EXPECT_FALSE(k->short_text.has_value());
  EXPECT_EQ(x->find_explain("j")->standard, "T");
  EXPECT_TRUE(k->variants.empty());
  EXPECT_EQ(x->find_explain("none"), nullptr);

  // Variants: records of a paragraph and a sentence, in order.
  auto v = read_index_entry(
      R"({"id":"x","display":"X","caps":{},"explain":{"k":{"standard":"S","variants":[{"standard":"A"},)"
      R"(["B","b"],{"short":"c","other":1}]}}})");
  // A variant may be an object or a two-element array; the field "other" is ignored, and a variant
  // without a standard text keeps that optional empty.
  ASSERT_TRUE(v) << v.error();
  const std::vector<ExplainVariant>& variants = v->find_explain("k")->variants;
  ASSERT_EQ(variants.size(), 3u);
  EXPECT_EQ(variants[0].standard, "A");
  EXPECT_FALSE(variants[0].short_text.has_value());
  EXPECT_EQ(variants[1].standard, "B");
  EXPECT_EQ(variants[1].short_text, "b");
  EXPECT_FALSE(variants[2].standard.has_value());
  EXPECT_EQ(variants[2].short_text, "c");
}

// Every reader rule once, with the text of its error. Positions are those of
// the value the error concerns (line 1: every text here is one line).
struct FaultCase {
  // The label SCOPED_TRACE attaches, so a failing row of a table names itself.
  const char* what;
  std::string text;
  std::string error;
};

// Positions point at the value concerned. For a duplicate, in [{"id":"a","id":"b"}] the second
// value "b" begins at column 17; for a missing field, the record's opening brace at column 2. An
// array that is too long reports trailing characters at its extra element rather than a length
// error, while one too short reports its length against the count expected.
TEST(document_readers_test, catalogue_faults) {
  const FaultCase cases[] = {
      {"a field twice", R"([{"id":"a","id":"b"}])", "duplicate field `id` at line 1 column 17"},
      {"a required field missing", R"([{"id":"a","display":"D"}])",
       "missing field `field` at line 1 column 2"},
      {"array form too short", R"([["halvenic_science","H","F","S","1"]])",
       "invalid length 5, expected struct IndexModel with 6 elements at line 1 column 2"},
      {"array form too long", R"([["a","b","c","d","e",[],"x"]])",
       "trailing characters at line 1 column 26"},
      {"topic too short", R"([["a","b","c","d","e",[["T"]]]])",
       "invalid length 1, expected struct IndexTopic with 2 elements at line 1 column 24"},
      {"a triple of two", R"([["a","b","c","d","e",[["T",[["k","n"]]]]]])",
       "invalid length 2, expected a tuple of size 3 at line 1 column 30"},
      {"a triple of four", R"([["a","b","c","d","e",[["T",[["k","n","p","x"]]]]]])",
       "trailing characters at line 1 column 43"},
      {"a number for a text", R"([{"id":1}])",
       "invalid type: integer `1`, expected a string at line 1 column 8"},
      {"null for a text", R"([["a",null]])",
       "invalid type: null, expected a string at line 1 column 7"},
      {"a text for the topics", R"([["a","b","c","d","e","t"]])",
       "invalid type: string \"t\", expected a sequence at line 1 column 23"},
      {"a number for a topic", R"([["a","b","c","d","e",[1.5]]])",
       "invalid type: floating point `1.5`, expected struct IndexTopic at line 1 column 24"},
      {"an object at the top", R"({})",
       "invalid type: map, expected a sequence at line 1 column 1"},
      {"a text for a model", R"(["x"])",
       "invalid type: string \"x\", expected struct IndexModel at line 1 column 2"},
      {"text after the array", R"([] x)", "trailing characters at line 1 column 4"},
      {"not JSON", R"([{)", "EOF while parsing an object at line 1 column 3"},
  };
  // Each case runs on its own text, so one failing case does not stop the rest.
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(catalogue_error(c.text), c.error);
  }
}

// Placement is read as an unsigned byte, 0 to 255, so 256, -1, 1.5 and "1" each fail with their
// own wording. As with catalogue arrays, an example pair or output that is too long reports
// trailing characters, and one too short an invalid length. An empty description expects 11
// elements. A top-level field missing is reported at column 1, the entry's opening brace.
TEST(document_readers_test, index_entry_faults) {
  const FaultCase cases[] = {
      {"no name", entry_with_cap(R"({"kind":"procedure"})"),
       "missing field `name` at line 1 column 52"},
      {"a field twice", entry_with_cap(R"({"name":"a","kind":"p","kind":"q"})"),
       "duplicate field `kind` at line 1 column 82"},
      {"placement 256", entry_with_cap(R"({"name":"a","eq":[["x",256]]})"),
       "invalid value: integer `256`, expected u8 at line 1 column 75"},
      {"placement -1", entry_with_cap(R"({"name":"a","eq":[["x",-1]]})"),
       "invalid value: integer `-1`, expected u8 at line 1 column 75"},
      {"placement 1.5", entry_with_cap(R"({"name":"a","eq":[["x",1.5]]})"),
       "invalid type: floating point `1.5`, expected u8 at line 1 column 75"},
      {"placement as text", entry_with_cap(R"({"name":"a","eq":[["x","1"]]})"),
       "invalid type: string \"1\", expected u8 at line 1 column 75"},
      {"a piece of one", entry_with_cap(R"({"name":"a","eq":[["x"]]})"),
       "invalid length 1, expected a tuple of size 2 at line 1 column 70"},
      {"an example pair of three", entry_with_cap(R"({"name":"a","example":{"m":["70","","kg"]}})"),
       "trailing characters at line 1 column 88"},
      {"an example pair of one", entry_with_cap(R"({"name":"a","example":{"m":["70"]}})"),
       "invalid length 1, expected a tuple of size 2 at line 1 column 79"},
      {"an example that is a list", entry_with_cap(R"({"name":"a","example":[]})"),
       "invalid type: sequence, expected a map at line 1 column 74"},
      {"a number for an output", entry_with_cap(R"({"name":"a","outputs":[5]})"),
       "invalid type: integer `5`, expected struct Output at line 1 column 75"},
      {"an output of four", entry_with_cap(R"({"name":"a","outputs":[["s","m","u","x"]]})"),
       "trailing characters at line 1 column 88"},
      {"a text for eq", entry_with_cap(R"({"name":"a","eq":"x"})"),
       "invalid type: string \"x\", expected a sequence at line 1 column 69"},
      {"null for the kind", entry_with_cap(R"({"name":"a","kind":null})"),
       "invalid type: null, expected a string at line 1 column 71"},
      {"a number for the target", entry_with_cap(R"({"name":"a","target":3})"),
       "invalid type: integer `3`, expected a string at line 1 column 73"},
      {"a description as text", entry_with_cap(R"("x")"),
       "invalid type: string \"x\", expected struct CapData at line 1 column 52"},
      {"a description of twelve",
       entry_with_cap(R"(["a","","",[],null,[],[],[],"",null,{},"extra"])"),
       "trailing characters at line 1 column 91"},
      {"an empty description", entry_with_cap("[]"),
       "invalid length 0, expected struct CapData with 11 elements at line 1 column 52"},
      {"a text for an explanation", R"({"id":"x","display":"X","caps":{},"explain":{"k":"s"}})",
       "invalid type: string \"s\", expected struct Explain at line 1 column 50"},
      {"a text for the variants", R"({"id":"x","display":"X","caps":{},"explain":{"k":{"variants":"v"}}})",
       "invalid type: string \"v\", expected a sequence at line 1 column 62"},
      {"a text for a variant", R"({"id":"x","display":"X","caps":{},"explain":{"k":{"variants":["v"]}}})",
       "invalid type: string \"v\", expected struct ExplainVariant at line 1 column 63"},
      {"caps twice", R"({"id":"x","display":"X","caps":{},"caps":{}})",
       "duplicate field `caps` at line 1 column 42"},
      {"no caps", R"({"id":"x","display":"X"})", "missing field `caps` at line 1 column 1"},
      {"no display", R"({"id":"x","caps":{}})", "missing field `display` at line 1 column 1"},
      {"an array at the top", R"(["x","","X","",{}])",
       "invalid type: sequence, expected a map at line 1 column 1"},
      {"text after the object", R"({"id":"x","display":"X","caps":{}} x)",
       "trailing characters at line 1 column 36"},
  };
  // A mismatch prints the error text the reader actually gave next to the expected one.
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(entry_error(c.text), c.error);
  }
}

// The documents built into this program read under the rules above: a slip
// in index.json would otherwise empty the whole entry without a word.
TEST(document_readers_test, embedded_documents_read) {
  // Both built-in documents must read without a fault; the error text is printed on failure.
  auto entry = read_index_entry(hvnc::index_json());
  ASSERT_TRUE(entry) << "index.json: " << entry.error();
  auto cat = read_catalogue(hvnc::catalogue_json());
  ASSERT_TRUE(cat) << "catalogue.json: " << cat.error();

  const jx::Pack& pack = hvnc::get_model().pack;
  EXPECT_EQ(entry->id, "halvenic_science");
  EXPECT_EQ(entry->dist, "halvenic-science-zorvik");
  // The index describes each of the pack's procedures once, and the catalogue lists the same
  // number across all of its topics.
  EXPECT_EQ(entry->caps.size(), pack.procedures.size());
  ASSERT_EQ(cat->size(), 1u);
  size_t listed = 0;
  for (const IndexTopic& t : (*cat)[0].topics) listed += t.caps.size();
  EXPECT_EQ(listed, pack.procedures.size());

  EXPECT_EQ(window_title(), "ZORVIK Halvenic Science");
  // Comparing addresses shows that each call returns the same object.
  EXPECT_EQ(&catalogue(), &catalogue());  // built once
  EXPECT_NE(catalogue_model("halvenic_science"), nullptr);
  // Model lookup is case-sensitive: a changed first letter finds nothing.
  EXPECT_EQ(catalogue_model("Halvenic_science"), nullptr);
  auto topic = capability_topic("halvenic_science", "hvnc_pk_nca_iv_bolus");
  ASSERT_TRUE(topic);
  EXPECT_EQ(topic->topic, "Pharmacokinetic data analysis");
  // An unknown key, or a known key under a model other than this one, yields no topic.
  EXPECT_FALSE(capability_topic("halvenic_science", "hvnc_nope"));
  EXPECT_FALSE(capability_topic("other", "hvnc_bmi"));

  const ModelIndexEntry* e = model_index_entry("halvenic_science");
  ASSERT_NE(e, nullptr);
  // A repeated lookup returns the same pointer, not a fresh entry.
  EXPECT_EQ(e, model_index_entry("halvenic_science"));
  EXPECT_EQ(model_index_entry("other"), nullptr);
  const CapData* bmi = e->find_cap("hvnc_bmi");
  ASSERT_NE(bmi, nullptr);
  EXPECT_EQ(bmi->question, "Body mass index: m = 70 kg, h = 1.75 m");
  EXPECT_EQ(
      e->find_explain("hvnc_bmi")->short_text,
      "The computed body mass index is {out:BMI} and the normalized value is {out:BMI_prime}.");
  // The registry holds exactly this one model, and its index text is the same as the embedded
  // document.
  ASSERT_EQ(model_registry().size(), 1u);
  EXPECT_EQ(model_registry()[0].id, "halvenic_science");
  EXPECT_EQ(model_registry()[0].index_json, hvnc::index_json());
}

// Letting the system take back the documents' pages loses nothing: they read
// the same afterwards (the pages come back from the program file).
TEST(document_readers_test, released_document_pages_read_the_same) {
  // Copies are taken first, so the later comparisons check the documents against strings that do
  // not depend on the released pages.
  const std::string pack(hvnc::pack_json()), index(hvnc::index_json()),
      cat(hvnc::catalogue_json());
  // After this call the documents are read again through the same accessors; the texts must match
  // the copies and the index must still parse.
  release_document_pages();
  EXPECT_EQ(hvnc::pack_json(), pack);
  EXPECT_EQ(hvnc::index_json(), index);
  EXPECT_EQ(hvnc::catalogue_json(), cat);
  EXPECT_TRUE(read_index_entry(hvnc::index_json()));
}

}  // namespace
}  // namespace zorvik
