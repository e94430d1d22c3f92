// The self-test's question check: every capability's worked question is read
// by the question routing, which should name that capability, or at least
// list it among the reading's alternatives.
#include <variant>

#include "selftest/selftest_run.h"
#include "zorvik/question.h"

namespace zorvik {

QuestionCounts run_question_check(const std::vector<IndexModel>& catalogue) {
  QuestionCounts counts;
  for (const IndexModel& record : catalogue) {
    if (record.id != kModelId) continue;
    const ModelIndexEntry* entry = model_index_entry(record.id);
    if (!entry) continue;
    for (const auto& key_cap : entry->caps) {
      // Named references rather than a structured binding: clang 14 cannot
      // capture a binding in is_own below.
      const std::string& key = key_cap.first;
      const CapData& cap = key_cap.second;
      if (cap.question.empty()) continue;
      ++counts.example_questions;
      const QuestionRoute route = route_question(cap.question);
      const StoredReading* reading = std::get_if<StoredReading>(&route);
      if (!reading) continue;
      auto is_own = [&](const SearchHit& h) { return h.model_id == record.id && h.key == key; };
      if (is_own(reading->hit)) ++counts.read_as_own;
      bool own = is_own(reading->hit);
      for (const SearchHit& alt : reading->alternatives) own = own || is_own(alt);
      if (own) ++counts.own_in_top6;
    }
  }
  return counts;
}

}  // namespace zorvik
