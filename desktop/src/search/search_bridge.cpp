// The search bridge: engine hits into catalogue-named SearchHit records, the
// one-entry cache, and the warm-up thread's body.
#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>

#include "jx/input_text.h"  // is_white_space, trim_white
#include "jx/json.h"
#include "jx/num.h"
#include "jx/search.h"
#include "jx/utf8.h"
#include "zorvik/catalogue.h"
#include "zorvik/search.h"

namespace zorvik {

namespace {

// The text without its leading white space.
std::string_view trim_leading_white(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    size_t next = i;
    if (!jx::is_white_space(jx::utf8_next(text, next))) break;
    i = next;
  }
  return text.substr(i);
}

const jx::Model& this_model() {
  for (const RegisteredModel& m : model_registry()) {
    if (m.id == kModelId) return m.model();
  }
  // The registry always carries this program's model.
  return model_registry().front().model();
}

std::string engine_search(std::string_view query, size_t limit) {
  return jx::ask::search_capability_index(this_model(), query, limit);
}

// A JSON number's value as a 32-bit float; 0 when it does not read to a
// finite double. Doubles beyond the float range saturate (a plain
// conversion of them is undefined).
float score_of(const jx::json::Value* v) {
  if (!v || !v->is_number()) return 0.0f;
  auto x = jx::parse_decimal_double(v->text());
  if (!x || !std::isfinite(*x)) return 0.0f;
  return static_cast<float>(std::clamp(*x, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

std::string text_member(const jx::json::Value& object, std::string_view name) {
  const jx::json::Value* v = object.find(name);
  return v && v->is_string() ? v->text() : std::string();
}

}  // namespace

SearchHit make_search_hit(std::string_view model_id, std::string_view key, std::string_view name,
                          std::string_view topic, float score) {
  SearchHit h;
  h.key = std::string(key);
  if (auto t = capability_topic(model_id, key)) {
    h.name = std::string(t->name);
    h.topic = std::string(t->topic);
  } else {
    h.name = name.empty() ? std::string(key) : std::string(name);
    h.topic = std::string(topic);
  }
  const IndexModel* m = catalogue_model(model_id);
  h.model_name = m ? m->display : std::string(model_id);
  h.model_id = std::string(model_id);
  h.score = score;
  return h;
}

void order_search_hits(std::vector<SearchHit>& hits) {
  if (hits.size() < 2) return;
  // Scores come from finite numbers only (see score_of), so the order is a
  // strict weak one.
  std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
    if (a.score > b.score) return true;
    if (b.score > a.score) return false;
    if (a.model_id != b.model_id) return a.model_id < b.model_id;
    return a.key < b.key;
  });
}

std::vector<SearchHit> hits_from_engine_json(std::string_view text, size_t limit) {
  std::vector<SearchHit> hits;
  auto parsed = jx::json::parse(text);
  if (!parsed || !parsed->is_array()) return hits;
  for (const jx::json::Value& e : parsed->items()) {
    const jx::json::Value* key = e.find("key");
    if (!key || !key->is_string()) continue;
    hits.push_back(make_search_hit(kModelId, key->text(), text_member(e, "name"), text_member(e, "topic"),
                                   score_of(e.find("score"))));
  }
  order_search_hits(hits);
  if (hits.size() > limit) hits.resize(limit);
  return hits;
}

std::optional<std::vector<SearchHit>> SearchCache::find(std::string_view query, size_t limit) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!full_ || query_ != query || limit_ != limit) return std::nullopt;
  return hits_;
}

void SearchCache::store(std::string query, size_t limit, std::vector<SearchHit> hits) {
  std::lock_guard<std::mutex> lock(mutex_);
  full_ = true;
  query_ = std::move(query);
  limit_ = limit;
  hits_ = std::move(hits);
}

std::vector<SearchHit> search_capabilities(SearchCache& cache, const EngineSearch& engine, std::string_view query,
                                           size_t limit) {
  const std::string_view q = trim_leading_white(query);
  if (jx::trim_white(q).empty()) return {};
  if (auto cached = cache.find(q, limit)) return std::move(*cached);
  // Searched without the lock: two threads that miss together both search,
  // and the last to store wins.
  std::vector<SearchHit> hits = hits_from_engine_json(engine(q, limit), limit);
  cache.store(std::string(q), limit, hits);
  return hits;
}

std::vector<SearchHit> search_capabilities(std::string_view query, size_t limit) {
  // Never destroyed: detached workers may search while the process exits.
  static SearchCache* const cache = new SearchCache;
  static const EngineSearch* const engine = new EngineSearch(&engine_search);
  return search_capabilities(*cache, *engine, query, limit);
}

namespace {
std::atomic<bool> g_warmup_finished{false};
}  // namespace

void warmup_worker() noexcept {
  try {
    const std::string hits = jx::ask::search_capability_index(this_model(), "energy", 1);
    (void)hits;
  } catch (...) {
    // The model or the index will be built, and fail visibly, on first use.
  }
  g_warmup_finished.store(true, std::memory_order_release);
}

bool warmup_finished() noexcept { return g_warmup_finished.load(std::memory_order_acquire); }

}  // namespace zorvik
