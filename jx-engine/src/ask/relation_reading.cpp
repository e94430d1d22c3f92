// Reading a question against the relations (formula capabilities) of a pack.
//
// FIXME: relations are not read yet: a pack that lists relations gets no
// relation reading and no wording note, so its questions are read against
// its procedures alone.
#include "jx/ask.h"

namespace jx::ask {

RelationReadings read_relations(const Model& /*model*/, const SearchIndex& /*index*/,
                                const std::vector<Token>& /*tokens*/,
                                const std::vector<ScoredEntry>& /*hits*/) {
  return {};
}

}  // namespace jx::ask
