// Scoring, query expansion, bonuses and the hit JSON of the capability search.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "search/search_fixture.h"
#include "jx/json.h"
#include "jx/search.h"

namespace {

using jx::ask::expand_query_word;
using jx::ask::QueryTerm;
using jx::ask::score_index_entries;
using jx::ask::search_index_query;
using jx::ask::SearchIndex;
using jx::ask::WordGroup;
using V = std::vector<std::string>;

// An index put together by hand: entries with their fields (weight, words),
// and the term weights.
struct HandEntry {
  std::string key;
  std::string name;
  std::vector<std::pair<float, V>> fields;
  V snippets = {};
  std::string formula = "f";
};

SearchIndex hand_index(const std::vector<HandEntry>& entries, const std::map<std::string, float>& weights) {
  SearchIndex ix;
  for (const auto& [t, w] : weights) ix.term_weights[t] = w;
  for (const auto& h : entries) {
    jx::ask::IndexEntry e;
    e.key = h.key;
    e.name = h.name;
    e.topic = "t";
    e.kind = "procedure";
    for (const auto& [w, words] : h.fields) e.fields.push_back({w, jx::ask::StringSet(words.begin(), words.end())});
    e.snippets = h.snippets;
    e.formula = h.formula;
    jx::ask::NameTerms nt;
    nt.words = jx::ask::content_words(h.name);
    jx::ask::insertion_sort_strings(nt.words);
    jx::ask::dedup_strings(nt.words);
    for (const auto& w : nt.words) nt.weight += ix.term_weight(w);
    ix.name_terms.push_back(std::move(nt));
    ix.entries.push_back(std::move(e));
  }
  jx::ask::derive_query_lookups(ix);
  return ix;
}

// [SECTION] Scoring

SearchIndex kinetic_index() {
  return hand_index({{"k_energy", "Kinetic energy", {{4.0f, {"kinetic", "energy"}}, {1.0f, {"energy", "mass"}}}}},
                    {{"kinetic", 2.0f}, {"energy", 1.0f}, {"mass", 1.5f}});
}

TEST(search_test, scoring_worked_examples) {
  const SearchIndex ix = kinetic_index();
  ASSERT_EQ(ix.name_terms[0].weight, 3.0f);
  auto exact = score_index_entries(ix, {{{"kinetic", 1.0f}}, {{"energy", 1.0f}, {"mass", 0.65f}}});
  ASSERT_EQ(exact.size(), 1u);
  EXPECT_EQ(exact[0].score, 16.0f);  // 8 + 4, then the full name bonus of 4

  auto prefix = score_index_entries(ix, {{{"kinetic", 0.7f}}, {{"energy", 1.0f}, {"mass", 0.65f}}});
  ASSERT_EQ(prefix.size(), 1u);
  const float base = (4.0f * 0.7f) * 2.0f + 4.0f;
  EXPECT_EQ(prefix[0].score, base + (1.0f * 4.0f) / 3.0f);
  EXPECT_NEAR(prefix[0].score, 10.933333, 1e-5);
}

TEST(search_test, scoring_edges) {
  const SearchIndex ix = kinetic_index();
  EXPECT_TRUE(score_index_entries(ix, {}).empty());
  EXPECT_TRUE(score_index_entries(ix, {{}, {}}).empty());
  EXPECT_TRUE(score_index_entries(SearchIndex(), {{{"mass", 1.0f}}}).empty());
  EXPECT_TRUE(score_index_entries(ix, {{{"unknown", 1.0f}}}).empty());
  // A repeated word counts once per group.
  auto once = score_index_entries(ix, {{{"mass", 1.0f}}});
  auto twice = score_index_entries(ix, {{{"mass", 1.0f}}, {{"mass", 1.0f}}});
  EXPECT_EQ(once[0].score, 1.5f);  // mass is not a name word: no bonus
  EXPECT_EQ(twice[0].score, 3.0f);

  // Equal scores: the smaller key first, whatever the index order.
  const SearchIndex two = hand_index({{"b_key", "Zeta", {{1.0f, {"zeta"}}}}, {"a_key", "Zeta", {{1.0f, {"zeta"}}}},
                                      {"a", "Other", {{1.0f, {"zeta"}}}}},
                                     {{"zeta", 1.0f}, {"other", 1.0f}});
  auto hits = score_index_entries(two, {{{"zeta", 1.0f}}});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(two.entries[hits[0].entry].key, "a_key");
  EXPECT_EQ(two.entries[hits[1].entry].key, "b_key");
  EXPECT_EQ(two.entries[hits[2].entry].key, "a");  // no name bonus
}

// [SECTION] Expansion

std::string group_text(const WordGroup& g) {
  std::string out;
  for (const auto& q : g) {
    if (!out.empty()) out += ' ';
    out += q.term + ":" + std::to_string(q.weight).substr(0, 4);
  }
  return out;
}

TEST(search_test, expand_query_word) {
  const V vocab = {"ab", "abc", "abcd", "bar", "bark", "barking", "barrel", "bmi", "cell", "cello",
                   "index", "indexes", "indx", "inexes", "mass", "masses", "mast", "mtsx", "x", "xa"};
  const std::tuple<const char*, bool, const char*> cases[] = {
      {"x", true, "x:1.00"},  // one character: only itself
      {"a", true, ""},
      {"ab", true, "ab:1.00 abc:0.85 abcd:0.85"},
      {"ab", false, "ab:1.00"},                          // two characters: prefixes only while typing
      {"abc", false, "abc:1.00 abcd:0.70"},              // three: always, 0.7 when finished
      {"abc", true, "abc:1.00 abcd:0.85"},
      {"mass", false, "mass:1.00 masses:0.70 mast:0.65"},  // "mtsx" is two edits away
      {"index", false, "index:1.00 indexes:0.70 indx:0.65"},  // "inexes" two edits: refused at 5
      {"barkinx", false, "barking:0.65"},
      {"indexxs", false, "indexes:0.65 index:0.50 inexes:0.50"},  // seven characters accept two edits
      {"cell", true, "cell:1.00 cello:0.85"},
      {"zzzz", false, ""},
  };
  for (const auto& [stem, partial, want] : cases) {
    SCOPED_TRACE(stem);
    EXPECT_EQ(group_text(expand_query_word(vocab, stem, partial)), want);
  }
  EXPECT_TRUE(expand_query_word(V{}, "mass", false).empty());

  // At most 40 terms, best first, then by bytes.
  V many;
  for (int i = 0; i < 60; ++i) many.push_back("pre" + std::to_string(100 + i));
  many.push_back("pra");
  std::sort(many.begin(), many.end());
  auto g = expand_query_word(many, "pre", false);
  ASSERT_EQ(g.size(), 40u);
  EXPECT_EQ(g.front().term, "pre100");
  EXPECT_EQ(g.back().term, "pre139");
}

TEST(search_test, bounded_edit_distance) {
  using jx::ask::bounded_edit_distance;
  EXPECT_EQ(bounded_edit_distance("kitten", "sitting", 3), 3u);
  EXPECT_EQ(bounded_edit_distance("kitten", "sitting", 2), 3u);
  EXPECT_EQ(bounded_edit_distance("\u03B1\u03B2\u03B3", "\u03B1\u03B3", 1), 1u);  // characters, not bytes
  EXPECT_EQ(bounded_edit_distance("", "ab", 2), 2u);
  // Only the first 40 characters count.
  EXPECT_EQ(bounded_edit_distance(std::string(40, 'a') + "xyz", std::string(40, 'a'), 1), 0u);
}

// [SECTION] Queries

// The fixture's hits for a query: "key score" per hit.
std::string hits(std::string_view query, size_t limit = 10) {
  auto ix = jx::ask::get_search_index(search_fixture::model());
  auto j = jx::json::parse(search_index_query(*ix, query, limit));
  if (!j || !j->is_array()) return "bad JSON";
  std::string out;
  for (const auto& h : j->items()) {
    if (!out.empty()) out += ", ";
    out += h.find("key")->text() + " " + h.find("score")->text();
  }
  return out;
}

TEST(search_test, query_words) {
  auto ix = jx::ask::get_search_index(search_fixture::model());
  EXPECT_EQ(search_index_query(*ix, "", 5), "[]");
  EXPECT_EQ(search_index_query(*ix, " \t ", 5), "[]");
  EXPECT_EQ(search_index_query(*ix, "the ", 5), "[]");  // a finished stop word
  EXPECT_EQ(search_index_query(*ix, "zzzz", 5), "[]");
  EXPECT_EQ(search_index_query(*ix, "mass", 0), "[]");
  EXPECT_EQ(jx::ask::query_word_groups(*ix, "12 kg").size(), 1u);
  // "the" still being typed is a partial word.
  EXPECT_EQ(jx::ask::query_word_groups(*ix, "the").size(), 1u);

  // Twelve stop words fill the twelve places.
  EXPECT_EQ(search_index_query(*ix, "a an the of in on at to for and or is mass ", 5), "[]");
  EXPECT_NE(search_index_query(*ix, "a an the of in on at to for and or mass ", 5), "[]");
  // The thirteenth word is ignored; the twelfth is then the one being typed.
  auto thirteen = jx::ask::query_word_groups(*ix, "a b c d e f g h i j k obesi mass");
  ASSERT_FALSE(thirteen.empty());
  EXPECT_EQ(thirteen.back().front().term, "obesity");

  // A hyphenated word: its own group, then one per piece of two or more bytes.
  EXPECT_EQ(jx::ask::query_word_groups(*ix, "x-ray ").size(), 2u);
  EXPECT_EQ(jx::ask::query_word_groups(*ix, "body-mass-index ").size(), 4u);
  // Apostrophes are removed; the last word matches prefixes while typed.
  EXPECT_EQ(jx::ask::query_word_groups(*ix, "obes")[0].front().term, "obesity");
  EXPECT_EQ(jx::ask::query_word_groups(*ix, "ma'ss")[0].front().term, "mass");
}

TEST(search_test, fixture_hits) {
  EXPECT_EQ(hits("body mass index", 1).substr(0, 8), "fix_bmi ");
  // The whole key as a phrase, in any case: +10.
  const std::string key = hits("FIX bmi", 1);
  const std::string reversed = hits("bmi fix", 1);
  ASSERT_EQ(key.substr(0, 8), "fix_bmi ");
  ASSERT_EQ(reversed.substr(0, 8), "fix_bmi ");
  EXPECT_NEAR(std::stod(key.substr(8)) - std::stod(reversed.substr(8)), 10.0, 0.0015);
  // The key with its underscore is one word that no index term equals, and
  // bonuses only go to entries the words found.
  EXPECT_EQ(hits("fix_bmi"), "");
  // One input meaning (weight 1.5) of one entry of five: ln 6.
  EXPECT_EQ(hits("velocity"), "fix_momentum " + jx::ask::hit_score_text((1.5f * 1.0f) * 1.7917595f));
  EXPECT_EQ(hits("mass", 2).find("fix_bmi"), 0u);
}

TEST(search_test, bonuses) {
  // "stud" is a prefix of the name word "study" (0.7); "qqq" fits nothing,
  // and the phrase "stud qqq" is not in the name.
  const SearchIndex ix = hand_index({{"k", "Studies of beta", {{4.0f, {"study", "beta"}}}}},
                                    {{"study", 1.0f}, {"beta", 1.0f}});
  const float base = (4.0f * 0.7f) * 1.0f;
  const float coverage = (0.7f * 3.0f) / 2.0f;  // half the name, at 0.7: 1.05
  auto hit = jx::json::parse(search_index_query(ix, "stud qqq ", 5));
  ASSERT_TRUE(hit && hit->items().size() == 1);
  EXPECT_EQ(hit->items()[0].find("score")->text(), jx::ask::hit_score_text(base + coverage));

  // Exact words: the scorer's 4.0, full coverage 3.0, and the name phrase 3.0.
  auto full = jx::json::parse(search_index_query(ix, "studies beta", 5));
  const float full_base = (4.0f * 1.0f) * 1.0f + (4.0f * 1.0f) * 1.0f + (2.0f * 4.0f) / 2.0f;
  EXPECT_EQ(full->items()[0].find("score")->text(), jx::ask::hit_score_text((full_base + 3.0f) + 0.0f));
  auto phrase = jx::json::parse(search_index_query(ix, "studies of beta", 5));
  EXPECT_EQ(phrase->items()[0].find("score")->text(), jx::ask::hit_score_text((full_base + 3.0f) + 3.0f));

  // The key bonus replaces the name bonus; a phrase of two characters never
  // earns the name bonus.
  const SearchIndex kb =
      hand_index({{"Ab", "ab cd", {{1.0f, {"ab"}}}}, {"zz", "ab cd", {{1.0f, {"ab"}}}}}, {{"ab", 1.0f}});
  const float ab = (1.0f + (1.0f * 4.0f) / 1.0f) + (1.0f * 3.0f) / 2.0f;  // base, scorer's bonus, coverage
  auto score_of = [](const std::string& out, size_t i) {
    return jx::json::parse(out)->items()[i].find("score")->text();
  };
  for (const char* q : {"ab", "ab ", " AB"}) {
    SCOPED_TRACE(q);
    const std::string out = search_index_query(kb, q, 5);
    EXPECT_EQ(score_of(out, 0), jx::ask::hit_score_text(ab + 10.0f));
    EXPECT_EQ(score_of(out, 1), jx::ask::hit_score_text(ab));
  }
  const std::string longer = search_index_query(kb, "ab c", 5);
  EXPECT_EQ(score_of(longer, 0), jx::ask::hit_score_text(ab + 3.0f));
  EXPECT_EQ(score_of(longer, 1), jx::ask::hit_score_text(ab + 3.0f));
}

TEST(search_test, hit_json) {
  std::string long_text(170, 'w');
  long_text.replace(0, 6, "omega ");
  std::string exact(160, 'z');
  exact.replace(0, 6, "omega ");
  const SearchIndex ix = hand_index(
      {{"e1", "Omega \"one\"", {{1.0f, {"omega"}}}, {"no match here", long_text}, "formula one"},
       {"e2", "Omega two", {{1.0f, {"omega"}}}, {exact}, "formula two"},
       {"e3", "Omega three", {{1.0f, {"omega"}}}, {"nothing"}, "formula \u00E9"}},
      {{"omega", 1.0f}, {"match", 1.0f}});
  const std::string out = search_index_query(ix, "omega", 3);
  auto j = jx::json::parse(out);
  ASSERT_TRUE(j.ok()) << out;
  ASSERT_EQ(j->items().size(), 3u);
  const auto& first = j->items()[0];
  ASSERT_EQ(first.members().size(), 6u);
  const char* names[] = {"key", "name", "kind", "topic", "score", "snippet"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(first.members()[i].key, names[i]);
  EXPECT_EQ(first.find("key")->text(), "e1");
  EXPECT_EQ(first.find("name")->text(), "Omega \"one\"");
  // 161 characters: the first 160 and an ellipsis; 160 stay whole.
  EXPECT_EQ(first.find("snippet")->text(), long_text.substr(0, 160) + "\u2026");
  EXPECT_EQ(j->items()[1].find("snippet")->text(), exact);
  EXPECT_EQ(j->items()[2].find("snippet")->text(), "formula \u00E9");  // no snippet shares a term
  EXPECT_NE(out.find("\"name\":\"Omega \\\"one\\\"\""), std::string::npos);  // escaped, compact
  EXPECT_EQ(out.find(": "), std::string::npos);

  // With limit 1 only the best hit.
  EXPECT_EQ(jx::json::parse(search_index_query(ix, "omega", 1))->items().size(), 1u);
}

TEST(search_test, score_text) {
  const std::pair<float, const char*> cases[] = {
      {7.1254f, "7.125"}, {12.0f, "12.0"},   {0.5f, "0.5"},     {16.0f, "16.0"},  {0.0004f, "0.0"},
      {0.0015f, "0.002"}, {10.933333f, "10.933"}, {123456.0f, "123456.0"}, {0.07f, "0.07"},
      {INFINITY, "null"}, {NAN, "null"},
  };
  for (const auto& [x, want] : cases) {
    SCOPED_TRACE(want);
    EXPECT_EQ(jx::ask::hit_score_text(x), want);
  }
}

}  // namespace
