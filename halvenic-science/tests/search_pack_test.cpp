// The capability search over the model's own pack: the documented questions
// of every form, the worked search of the side panel, and the scorer against
// a literal reading of its rules on many queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "hvnc/model.h"
#include "jx/documented.h"
#include "jx/json.h"
#include "jx/question_values.h"
#include "jx/search.h"

namespace {

using jx::ask::SearchIndex;

// The index is built once from the model and kept in a function-local static, so every test here
// reads the same index.
const SearchIndex& index() {
  static const auto ix = jx::ask::get_search_index(hvnc::get_model());
  return *ix;
}

// Applies the same trimming to a form's own question and to its checks, copying out only the kept
// span before matching.
std::vector<jx::ask::Token> trimmed(std::string_view question) {
  auto all = jx::ask::tokenize(question);
  auto [start, end] = jx::ask::trim_question_tokens(all);
  return jx::ask::clone_token_slice(all, start, end);
}

TEST(search_pack_test, body_mass_index_first) {
  // The result comes back as JSON text; at most 6 hits are asked for, and the first must be the
  // BMI capability.
  auto hits = jx::json::parse(jx::ask::search_capability_index(hvnc::get_model(), "body mass index", 6));
  ASSERT_TRUE(hits.ok());
  ASSERT_FALSE(hits->items().empty());
  EXPECT_EQ(hits->items()[0].find("key")->text(), "hvnc_bmi");
  EXPECT_LE(hits->items().size(), 6u);
  // The warm-up search.
  auto energy = jx::json::parse(jx::ask::search_capability_index(hvnc::get_model(), "energy", 1));
  ASSERT_TRUE(energy.ok());
  EXPECT_LE(energy->items().size(), 1u);
}

// Every form is accepted; an answered form read back through its own record
// gives its own values, and each check that the record can read gives the
// check's values.
TEST(search_pack_test, documented_questions_of_every_form) {
  const jx::Pack& pack = hvnc::get_model().pack;
  // There is one documented record per form, in pack order, so documented_questions[f] belongs to
  // forms[f].
  ASSERT_EQ(index().documented_questions.size(), pack.forms.size());
  size_t checks_read = 0;
  for (size_t f = 0; f < pack.forms.size(); ++f) {
    const jx::json::Value& form = pack.forms[f];
    const auto& rec = index().documented_questions[f];
    SCOPED_TRACE(form.find("q")->text());
    if (rec.outcome != "SOLVED") {
      EXPECT_TRUE(rec.values.empty());
      continue;
    }
    const jx::json::Value& inputs = *form.find("inputs");
    // The sizes must match, and each value read must agree with the input of the same name; an
    // ASSERT inside the lambda returns only from the lambda.
    auto agree = [&](const std::vector<jx::NamedInput>& got, const jx::json::Value& want) {
      ASSERT_EQ(got.size(), want.members().size());
      for (const auto& v : got) {
        const jx::json::Value* w = want.find(v.symbol);
        ASSERT_NE(w, nullptr) << v.symbol;
        EXPECT_TRUE(jx::ask::input_values_agree(jx::ask::input_value_to_json(v.value), *w, false)) << v.symbol;
      }
    };
    const auto own = trimmed(form.find("q")->text());
    auto read = jx::ask::match_documented_question(rec, own, own.size());
    ASSERT_TRUE(read.has_value());
    agree(*read, inputs);
    if (const jx::json::Value* checks = form.find("checks"); checks && checks->is_array()) {
      for (const auto& c : checks->items()) {
        const auto toks = trimmed(c.find("q")->text());
        // A check whose wording the record cannot match is skipped, not failed; only the total
        // below requires at least one check to match.
        if (auto got = jx::ask::match_documented_question(rec, toks, toks.size())) {
          agree(*got, *c.find("inputs"));
          ++checks_read;
        }
      }
    }
  }
  EXPECT_GT(checks_read, 0u);
}

TEST(search_pack_test, bmi_record) {
  // The BMI form is the first in the pack. Its record holds h before m, while the question places
  // m at token 6 and h at token 11.
  const auto& rec = index().documented_questions[0];
  ASSERT_EQ(rec.key, "hvnc_bmi");
  EXPECT_EQ(rec.tokens.size(), 13u);
  const jx::ask::Slot* h = std::get_if<jx::ask::Slot>(&rec.values[0].source);
  const jx::ask::Slot* m = std::get_if<jx::ask::Slot>(&rec.values[1].source);
  ASSERT_TRUE(h && m);
  EXPECT_EQ(rec.values[0].name, "h");
  EXPECT_EQ(h->position, 11u);
  EXPECT_EQ(m->position, 6u);
  EXPECT_EQ(h->notation.unit, "m");
  EXPECT_EQ(m->notation.unit, "kg");
}

// The scorer's rules read literally: every entry, every group, every term,
// every field.
std::vector<jx::ask::ScoredEntry> literal_scores(const SearchIndex& ix, const std::vector<jx::ask::WordGroup>& groups) {
  std::vector<jx::ask::ScoredEntry> hits;
  if (ix.entries.empty() || groups.empty()) return hits;
  for (size_t e = 0; e < ix.entries.size(); ++e) {
    float score = 0.0f;
    for (const auto& g : groups) {
      float best = 0.0f;
      for (const auto& qt : g) {
        // For each group only the single largest product of field weight, query-term weight and
        // term weight counts, and the bests of all groups add up. For example, a group whose terms
        // hit fields weighted 2 and 1 adds only the product with 2.
        for (const auto& field : ix.entries[e].fields) {
          if (!field.words.contains(std::string_view(qt.term))) continue;
          const float c = (field.weight * qt.weight) * ix.term_weight(qt.term);
          if (c > best) best = c;
        }
      }
      score = score + best;
    }
    // An entry that scores zero is left out, which is why an empty index or an empty query gives
    // no hits.
    if (score > 0.0f) hits.push_back({e, score});
  }
  auto order = [&ix](std::vector<jx::ask::ScoredEntry>& h) {
    // Ties in score go to the smaller key; the order is applied once before the name bonus and
    // again after it, since the bonus can reorder hits.
    std::stable_sort(h.begin(), h.end(), [&ix](const auto& a, const auto& b) {
      if (a.score != b.score) return a.score > b.score;
      return ix.entries[a.entry].key < ix.entries[b.entry].key;
    });
  };
  order(hits);
  std::set<std::string> exact;
  for (const auto& g : groups) {
    for (const auto& qt : g) {
      // Terms with weight 1 or more are the exact ones; only these earn the name bonus.
      if (qt.weight >= 1.0f) exact.insert(qt.term);
    }
  }
  for (auto& h : hits) {
    const auto& nt = ix.name_terms[h.entry];
    // An entry whose name weight is not positive, NaN included, gets no bonus.
    if (!(nt.weight > 0.0f)) continue;
    float s = 0.0f;
    for (const auto& w : nt.words) {
      if (exact.count(w)) s += ix.term_weight(w);
    }
    // The bonus is four times the summed term weights of the name words found among the exact
    // terms, divided by the name weight. For example, exact matches worth 0.5 in total with a name
    // weight of 2 add 1.0.
    h.score = h.score + (s * 4.0f) / nt.weight;
  }
  order(hits);
  return hits;
}

TEST(search_pack_test, scorer_agrees_with_its_rules) {
  const SearchIndex& ix = index();
  // The list deliberately includes a misspelling, word fragments, a single letter and a trailing
  // space.
  std::vector<std::string> queries = {"body mass index", "half-life", "clearance of drug", "energy ", "c", "ab",
                                      "concentrat", "steady state infusion rate", "elimnation"};
  // Every name, and the first letters of every vocabulary term.
  for (const auto& e : ix.entries) queries.push_back(e.name);
  // Every seventh vocabulary term gives a half-length prefix and a pair with another term picked
  // at index (i * 31) mod vocabulary size.
  for (size_t i = 0; i < ix.vocabulary.size(); i += 7) {
    const std::string& t = ix.vocabulary[i];
    queries.push_back(t.substr(0, std::max<size_t>(1, t.size() / 2)));
    queries.push_back(t + " " + ix.vocabulary[(i * 31) % ix.vocabulary.size()] + " ");
  }
  size_t with_hits = 0;
  for (const auto& q : queries) {
    SCOPED_TRACE(q);
    const auto groups = jx::ask::query_word_groups(ix, q);
    const auto fast = jx::ask::score_index_entries(ix, groups);
    const auto slow = literal_scores(ix, groups);
    ASSERT_EQ(fast.size(), slow.size());
    for (size_t i = 0; i < fast.size(); ++i) {
      EXPECT_EQ(fast[i].entry, slow[i].entry);
      // Scores are compared exactly, so the fast scorer has to multiply and add in the same order
      // as the literal one.
      EXPECT_EQ(fast[i].score, slow[i].score);
    }
    with_hits += fast.empty() ? 0 : 1;
  }
  // More than half of the queries must find something, so the comparison is not passing only on
  // empty results.
  EXPECT_GT(with_hits, queries.size() / 2);
}

}  // namespace
