// The search index: entry fields, term weights, name terms, symbols and
// signatures; the fingerprint against CPython's hash; the index cache.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "search/search_fixture.h"
#include "jx/search_index.h"

namespace {

using jx::ask::build_search_index;
using jx::ask::SearchIndex;

// The static is built once, on the first call, and holds the shared_ptr for the rest of the
// process, so the returned reference stays valid.
const SearchIndex& fixture_index() {
  static const auto index = jx::ask::get_search_index(search_fixture::model());
  return *index;
}

// The linear search by key throws on a missing key, so a wrong key fails the test instead of
// returning a dangling reference.
const jx::ask::IndexEntry& entry(std::string_view key) {
  for (const auto& e : fixture_index().entries) {
    if (e.key == key) return e;
  }
  throw std::runtime_error("no entry " + std::string(key));
}

// WeightedField words are a set with no fixed order; sorting makes the comparisons deterministic.
std::vector<std::string> sorted_words(const jx::ask::WeightedField& f) {
  std::vector<std::string> w(f.words.begin(), f.words.end());
  std::sort(w.begin(), w.end());
  return w;
}

using V = std::vector<std::string>;

TEST(search_index_test, entries_and_fields) {
  const SearchIndex& ix = fixture_index();
  ASSERT_EQ(ix.entries.size(), 5u);
  EXPECT_EQ(ix.entries[0].key, "fix_work_energy");  // relations first
  EXPECT_EQ(ix.entries[1].key, "fix_bmi");

  const auto& rel = entry("fix_work_energy");
  EXPECT_EQ(rel.kind, "formula");
  EXPECT_EQ(rel.topic, "formulas");
  ASSERT_EQ(rel.fields.size(), 6u);
  EXPECT_EQ(sorted_words(rel.fields[3]), (V{"applied", "distance", "done", "energy", "force", "length",
                                             "magnitude", "moved", "work"}));
  // A relation has six fields and the last weighs 0.7; a procedure has seven fields, listed below.
  EXPECT_EQ(rel.fields[5].weight, 0.7f);
  EXPECT_EQ(rel.snippets, (V{"A force of 3 N moves a box 2 m. What is the work?", "W = F*d"}));
  EXPECT_EQ(rel.formula, "W = F*d");

  const auto& bmi = entry("fix_bmi");
  EXPECT_EQ(bmi.kind, "procedure");
  ASSERT_EQ(bmi.fields.size(), 7u);
  const float weights[] = {4.0f, 3.5f, 3.0f, 2.0f, 1.5f, 1.0f, 0.7f};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(bmi.fields[i].weight, weights[i]);
  // Widening to double shows that the stored weight is the single-precision 0.7f, not a double
  // 0.7.
  EXPECT_EQ(static_cast<double>(bmi.fields[6].weight), 0.699999988079071);
  EXPECT_EQ(sorted_words(bmi.fields[1]), (V{"bmi", "fix"}));
  EXPECT_EQ(sorted_words(bmi.fields[2]), (V{"obesity", "status", "weight"}));
  EXPECT_EQ(sorted_words(bmi.fields[4]), (V{"body", "height", "index", "mass"}));
  EXPECT_EQ(bmi.snippets.size(), 3u);  // template, question, method

  const auto& ke = entry("fix_kinetic_energy");
  EXPECT_EQ(ke.topic, "classical mechanics");
  EXPECT_TRUE(ke.fields[2].words.empty());  // no keywords: the field is still there

  const auto& mom = entry("fix_momentum");
  // The fixture's procedure with an empty topic is indexed under "other".
  EXPECT_EQ(mom.topic, "other");
  EXPECT_TRUE(mom.fields[3].words.empty());
  EXPECT_EQ(sorted_words(mom.fields[5]), (V{"analyse", "momentum"}));
}

TEST(search_index_test, weights_vocabulary_and_names) {
  const SearchIndex& ix = fixture_index();
  // Five entries: a term of one entry weighs ln 6, one of every entry ln 2.
  EXPECT_EQ(ix.term_weight("obesity"), static_cast<float>(std::log(6.0)));
  EXPECT_EQ(ix.term_weight("fix"), static_cast<float>(std::log(2.0)));
  EXPECT_EQ(ix.term_weight("mass"), static_cast<float>(std::log(static_cast<double>(5.0f / 3.0f + 1.0f))));
  EXPECT_EQ(ix.term_weight("nothing"), 0.0f);
  // The vocabulary is the sorted key set of term_weights, and the loop checks each word against
  // it.
  ASSERT_EQ(ix.vocabulary.size(), ix.term_weights.size());
  EXPECT_TRUE(std::is_sorted(ix.vocabulary.begin(), ix.vocabulary.end()));
  for (const auto& t : ix.vocabulary) EXPECT_TRUE(ix.term_weights.contains(t)) << t;

  const auto& nt = ix.name_terms[1];  // "Body mass index"
  EXPECT_EQ(nt.words, (V{"body", "index", "mass"}));
  // The name weight is the sum of its word weights in sorted word order. The parentheses fix the
  // float addition order so that exact equality holds.
  EXPECT_EQ(nt.weight, (ix.term_weight("body") + ix.term_weight("index")) + ix.term_weight("mass"));
  // A name made only of stop words has no name terms and weighs 0.
  const auto& none = ix.name_terms[4];  // "What is it"
  EXPECT_TRUE(none.words.empty());
  EXPECT_EQ(none.weight, 0.0f);
}

TEST(search_index_test, symbols_signatures_and_questions) {
  const SearchIndex& ix = fixture_index();
  // Symbols are stored lower-cased, so "n0" is found and "N0" is not.
  for (const char* s : {"w", "f", "d", "m", "h", "v", "n0"}) EXPECT_TRUE(ix.symbols.contains(std::string_view(s))) << s;
  EXPECT_FALSE(ix.symbols.contains(std::string_view("N0")));  // stored lower-cased

  using jx::ask::InputSignature;
  auto at = [&ix](const InputSignature& s) {
    auto it = ix.signatures.find(s);
    // A missing signature maps to {"-"}, so a failure message shows the gap rather than an empty
    // list.
    return it == ix.signatures.end() ? V{"-"} : it->second;
  };
  EXPECT_EQ(at({{"number", "length"}, {"number", "mass"}}), V{"fix_bmi"});
  // An empty type is "number"; an optional input is only in the second signature.
  EXPECT_EQ(at({{"number", "mass"}, {"number", "speed"}}), (V{"fix_kinetic_energy", "fix_momentum"}));
  EXPECT_EQ(at({{"number", "mass"}, {"number", "speed"}, {"*", "all"}}), V{"fix_kinetic_energy"});
  EXPECT_EQ(at({{"integer", "number"}, {"number", "mass"}, {"number", "speed"}, {"*", "all"}}), V{"fix_momentum"});
  EXPECT_EQ(at({}), V{"fix_what_is_it"});
  EXPECT_EQ(at({{"*", "all"}}), V{"fix_what_is_it"});

  ASSERT_EQ(ix.documented_questions.size(), 2u);  // the form without "q" is declined
  EXPECT_EQ(ix.documented_questions[0].key, "fix_bmi");
  EXPECT_EQ(ix.documented_questions[1].outcome, "NEEDS_INPUT");
}

// [SECTION] Fingerprint

struct HashRow {
  std::string name;
  std::string bytes;
  int64_t hash;
};

// Each row is name, hex bytes and expected hash, separated by tabs. Blank lines and lines starting
// with '#' are skipped, and the hex is decoded two digits per byte.
std::vector<HashRow> cpython_rows() {
  std::ifstream in(JX_TEST_DATA_DIR "/siphash_cpython.tsv");
  std::vector<HashRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string name, hex, hash;
    std::getline(f, name, '\t');
    std::getline(f, hex, '\t');
    std::getline(f, hash, '\t');
    std::string bytes;
    // The i + 1 < size test stops before a lone trailing digit, so an odd-length hex string drops
    // its last digit.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    rows.push_back({name, bytes, std::stoll(hash)});
  }
  return rows;
}

TEST(search_index_test, siphash_matches_cpython) {
  const auto rows = cpython_rows();
  // Requiring at least 20 rows makes a missing or unreadable data file fail here instead of
  // passing with no checks.
  ASSERT_GE(rows.size(), 20u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The hash is computed with both key halves zero and compared as a signed 64-bit value, the
    // form in which the file stores it.
    EXPECT_EQ(static_cast<int64_t>(jx::ask::siphash13(0, 0, r.bytes)), r.hash);
  }
  // The generator hashed the fixture pack's stream, built on its own.
  EXPECT_EQ(rows.back().name, "fingerprint search_pack.json");
  EXPECT_EQ(static_cast<int64_t>(jx::ask::search_index_fingerprint(search_fixture::model().pack)), rows.back().hash);
}

TEST(search_index_test, what_changes_the_fingerprint) {
  const jx::Pack& base = search_fixture::model().pack;
  const uint64_t f0 = jx::ask::search_index_fingerprint(base);
  // Each edit works on a copy of the base pack and reports whether the fingerprint moved.
  // Questions, input meanings, keywords and the method leave it unchanged; the other edits here
  // change it.
  auto changed = [&](auto edit) {
    jx::Pack p = base;
    edit(p);
    return jx::ask::search_index_fingerprint(p) != f0;
  };
  EXPECT_FALSE(changed([](jx::Pack& p) { p.procedures[0].questions.push_back("another question"); }));
  EXPECT_FALSE(changed([](jx::Pack& p) { p.procedures[0].inputs[0].meaning = "weight"; }));
  EXPECT_FALSE(changed([](jx::Pack& p) { p.procedures[0].keywords.clear(); }));
  EXPECT_FALSE(changed([](jx::Pack& p) { p.procedures[0].method = "m/h/h"; }));
  EXPECT_TRUE(changed([](jx::Pack& p) { p.procedures[0].name += "!"; }));
  EXPECT_TRUE(changed([](jx::Pack& p) { p.procedures[0].key += "2"; }));
  EXPECT_TRUE(changed([](jx::Pack& p) { p.relations[0].key += "2"; }));
  EXPECT_TRUE(changed([](jx::Pack& p) { p.model += "2"; }));
  EXPECT_TRUE(changed([](jx::Pack& p) { p.version += "2"; }));
  EXPECT_TRUE(changed([](jx::Pack& p) { p.forms.pop_back(); }));
  EXPECT_TRUE(changed([](jx::Pack& p) { p.procedures[0].templates.push_back("t"); }));
  EXPECT_TRUE(changed([](jx::Pack& p) { p.procedures[0].inputs.pop_back(); }));
}

// [SECTION] Cache

TEST(search_index_test, cache_is_first_in_first_out) {
  // The capacity is 64. get builds on a miss and stores the result under the model identity and
  // the fingerprint.
  jx::ask::SearchIndexCache cache(64);
  int builds = 0;
  auto builder = [&builds] {
    ++builds;
    return std::make_shared<const SearchIndex>();
  };
  int identity = 0;
  std::vector<std::shared_ptr<const SearchIndex>> first;
  for (uint64_t f = 0; f < 64; ++f) first.push_back(cache.get(&identity, f, builder));
  EXPECT_EQ(builds, 64);
  // These are hits, and they do not refresh an entry's place in the eviction order.
  EXPECT_EQ(cache.get(&identity, 0, builder), first[0]);  // a hit
  EXPECT_EQ(cache.get(&identity, 63, builder), first[63]);
  EXPECT_EQ(builds, 64);
  int other = 0;
  // A different identity with the same fingerprint is a miss, so both parts of the key count.
  EXPECT_NE(cache.get(&other, 5, builder), first[5]);  // another model, same fingerprint
  EXPECT_EQ(builds, 65);
  EXPECT_EQ(cache.size(), 64u);                            // the 65th slot evicted the first
  // Slot 0 was evicted despite its earlier hit, which makes the order first in, first out.
  // Rebuilding slot 0 now evicts first[1].
  EXPECT_NE(cache.get(&identity, 0, builder), first[0]);  // built again
  EXPECT_EQ(builds, 66);
  // first[2] survives because only the two oldest entries, 0 and 1, have been evicted.
  EXPECT_EQ(cache.get(&identity, 2, builder), first[2]);
  EXPECT_EQ(cache.size(), 64u);
}

TEST(search_index_test, shared_index_of_a_model) {
  // Two calls for the same model return the same shared_ptr, so the index is built once and
  // shared.
  auto a = jx::ask::get_search_index(search_fixture::model());
  auto b = jx::ask::get_search_index(search_fixture::model());
  EXPECT_EQ(a, b);

  // Simultaneous first calls of another model: each gets a usable index.
  static const jx::Model* const twin = new jx::Model(search_fixture::model());
  std::vector<std::thread> threads;
  std::atomic<int> usable{0};
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&usable] {
      auto ix = jx::ask::get_search_index(*twin);
      if (ix && ix->entries.size() == 5) ++usable;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(usable.load(), 4);
  // The twin's index is a separate object from the original model's, even though the pack contents
  // are equal.
  EXPECT_NE(jx::ask::get_search_index(*twin), a);
}

}  // namespace
