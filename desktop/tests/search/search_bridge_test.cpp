// The search bridge: the cache and its keys, the order of hits, names from
// the catalogue, and the real search of the side panel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "zorvik/catalogue.h"
#include "zorvik/search.h"

namespace {

using zorvik::SearchCache;
using zorvik::SearchHit;

// An engine that answers a fixed text and counts its calls.
struct FakeEngine {
  std::string answer = "[]";
  int calls = 0;
  std::vector<std::pair<std::string, size_t>> asked;
  zorvik::EngineSearch fn() {
    return [this](std::string_view q, size_t limit) {
      ++calls;
      asked.emplace_back(std::string(q), limit);
      return answer;
    };
  }
};

std::string keys(const std::vector<SearchHit>& hits) {
  std::string out;
  for (const auto& h : hits) out += (out.empty() ? "" : " ") + h.key;
  return out;
}

TEST(search_bridge_test, cache_keys) {
  SearchCache cache;
  FakeEngine engine;
  engine.answer = R"([{"key":"hvnc_bmi","name":"x","kind":"procedure","topic":"t","score":1.5,"snippet":""}])";
  const auto fn = engine.fn();

  EXPECT_TRUE(search_capabilities(cache, fn, " \t\u00A0", 60).empty());  // blank: no search
  EXPECT_TRUE(search_capabilities(cache, fn, "", 60).empty());
  EXPECT_EQ(engine.calls, 0);

  EXPECT_EQ(keys(search_capabilities(cache, fn, "energy", 60)), "hvnc_bmi");
  EXPECT_EQ(keys(search_capabilities(cache, fn, "  energy", 60)), "hvnc_bmi");  // leading space removed
  EXPECT_EQ(engine.calls, 1);
  search_capabilities(cache, fn, "energy ", 60);  // trailing space kept: another entry
  EXPECT_EQ(engine.calls, 2);
  EXPECT_EQ(engine.asked.back().first, "energy ");

  // Another limit searches again; repeating it answers from the cache.
  search_capabilities(cache, fn, "energy ", 6);
  search_capabilities(cache, fn, "energy ", 6);
  EXPECT_EQ(engine.calls, 3);
  EXPECT_EQ(engine.asked.back().second, 6u);
  // A blank query leaves the cache as it was.
  search_capabilities(cache, fn, "   ", 6);
  search_capabilities(cache, fn, "energy ", 6);
  EXPECT_EQ(engine.calls, 3);

  // An answer that is not JSON gives no hits, and is cached as such.
  engine.answer = "not json";
  EXPECT_TRUE(search_capabilities(cache, fn, "mass", 6).empty());
  EXPECT_TRUE(search_capabilities(cache, fn, "mass", 6).empty());
  EXPECT_EQ(engine.calls, 4);
}

TEST(search_bridge_test, order_and_records) {
  // Engine names and topics lose to the catalogue's; unknown keys keep theirs.
  const auto hits = zorvik::hits_from_engine_json(
      R"([{"key":"zz_unknown","name":"","topic":"Mine","score":2.0},
          {"key":"hvnc_bmi","name":"Engine name","topic":"engine topic","score":2.0},
          {"key":"b_null","name":"B","topic":"T","score":null},
          {"key":"a_text","name":"A","score":"3"},
          {"key":7,"name":"skipped"},
          {"name":"skipped too"},
          {"key":"big","score":1e300},
          {"key":"inf","score":1e999}])",
      60);
  ASSERT_EQ(keys(hits), "big hvnc_bmi zz_unknown a_text b_null inf");
  EXPECT_EQ(hits[1].name, "Body mass index (a calculation, not medical advice)");
  EXPECT_EQ(hits[1].topic, "Biomechanics");
  EXPECT_EQ(hits[1].model_name, "Halvenic Science");
  EXPECT_EQ(hits[1].model_id, "halvenic_science");
  EXPECT_EQ(hits[1].score, 2.0f);
  EXPECT_EQ(hits[2].name, "zz_unknown");  // empty name: the key
  EXPECT_EQ(hits[2].topic, "Mine");
  EXPECT_EQ(hits[3].name, "A");
  EXPECT_EQ(hits[3].topic, "");
  EXPECT_EQ(hits[3].score, 0.0f);  // a text is not a number
  EXPECT_EQ(hits[4].score, 0.0f);
  EXPECT_EQ(hits[5].score, 0.0f);
  EXPECT_TRUE(std::isfinite(hits[0].score));

  EXPECT_EQ(keys(zorvik::hits_from_engine_json(R"([{"key":"b","score":1},{"key":"a","score":1},
                                                   {"key":"c","score":0.5}])",
                                               2)),
            "a b");
  EXPECT_TRUE(zorvik::hits_from_engine_json(R"({"key":"a"})", 5).empty());

  const SearchHit h = zorvik::make_search_hit("halvenic_science", "nope", "", "Topic", 1.0f);
  EXPECT_EQ(h.name, "nope");
  EXPECT_EQ(h.topic, "Topic");
  const SearchHit other = zorvik::make_search_hit("other_model", "hvnc_bmi", "N", "", 0.0f);
  EXPECT_EQ(other.name, "N");  // no catalogue record for that model
  EXPECT_EQ(other.model_name, "other_model");
}

TEST(search_bridge_test, model_search) {
  zorvik::warmup_worker();
  const auto hits = zorvik::search_capabilities("body mass index", 60);
  ASSERT_FALSE(hits.empty());
  EXPECT_LE(hits.size(), 60u);
  EXPECT_EQ(hits[0].key, "hvnc_bmi");
  EXPECT_EQ(hits[0].topic, "Biomechanics");
  EXPECT_GT(hits[0].score, 0.0f);
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_GE(hits[i - 1].score, hits[i].score);
  EXPECT_EQ(zorvik::search_capabilities("body mass index", 6).size(), std::min<size_t>(6, hits.size()));
  EXPECT_TRUE(zorvik::search_capabilities("  ", 60).empty());
}

}  // namespace
