// The search bridge: the engine's capability search as the desktop shows it,
// a list of hits named from the family catalogue, with a one-entry cache so
// that asking every frame costs a copy, not a search; and the body of the
// warm-up thread that builds the engine's search index before the user types.
//
// The side panel calls search_capabilities(text, 60) every frame with the
// search box's text; the question routing calls it with limit 6 for
// "Closest capabilities:". Both run on the calling thread. The cache is
// shared by every caller and guarded by a lock that is never held while the
// engine searches.
//
// Example:
//   std::vector<zorvik::SearchHit> hits = zorvik::search_capabilities("body mass index", 60);
//   // hits[0].key == "hvnc_bmi", hits[0].topic == "Biomechanics"
//   // once, before the first frame, on a detached thread with a 64 MiB stack:
//   zorvik::warmup_worker();
//
// [SECTION] Records
// [SECTION] Searching
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

// [SECTION] Records

// One search result as the desktop keeps it.
struct SearchHit {
  std::string key;
  std::string name;        // the catalogue's name of the capability, else the engine's, else the key
  std::string topic;       // the catalogue topic that lists it, else the engine's (may be empty)
  std::string model_name;  // the model's display name from the catalogue, else its id
  std::string model_id;    // "halvenic_science"
  float score = 0.0f;      // the engine's score; 0 when it gives none
};

// Builds one hit: the catalogue's name and topic win over the given ones,
// which serve only for keys the catalogue does not list (an empty name then
// becomes the key).
SearchHit make_search_hit(std::string_view model_id, std::string_view key, std::string_view name,
                          std::string_view topic, float score);

// Best first: score (highest first), then model id, then key (bytes,
// ascending); stable.
void order_search_hits(std::vector<SearchHit>& hits);

// [SECTION] Searching

// The hits of the query, at most `limit`, best first. Leading white space
// is removed and a blank query gives no hits without searching; trailing
// white space is kept (it marks the last word as finished). A query and
// limit equal to the last search's are answered from the cache. Never fails.
std::vector<SearchHit> search_capabilities(std::string_view query, size_t limit);

// The body of the warm-up thread: builds the Model and runs one engine
// search ("energy", limit 1) so that the search index is built and cached
// before the first keystroke. Leaves the desktop's cache alone. Catches
// everything: what fails here fails again, visibly, on first use.
void warmup_worker() noexcept;

// Whether a warm-up body has run to its end (whatever it met on the way).
// Any thread.
bool warmup_finished() noexcept;

// The parts of search_capabilities, for tests.

// The engine's search: (query, limit) to the hit JSON text.
using EngineSearch = std::function<std::string(std::string_view query, size_t limit)>;

// A one-entry cache of (query, limit, hits) under its own lock.
class SearchCache {
 public:
  std::optional<std::vector<SearchHit>> find(std::string_view query, size_t limit) const;
  void store(std::string query, size_t limit, std::vector<SearchHit> hits);

 private:
  mutable std::mutex mutex_;
  bool full_ = false;
  std::string query_;
  size_t limit_ = 0;
  std::vector<SearchHit> hits_;
};

std::vector<SearchHit> search_capabilities(SearchCache& cache, const EngineSearch& engine, std::string_view query,
                                           size_t limit);

// The engine's hit JSON read into ordered hits of this model, cut to limit;
// no hits for a text that is not a JSON array.
std::vector<SearchHit> hits_from_engine_json(std::string_view text, size_t limit);

}  // namespace zorvik
