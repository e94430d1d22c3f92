// The word tables of free phrasing: the linking words, and the words that
// make a number a bound or an estimate wherever they stand beside it.
#include "jx/capability_reading.h"

namespace jx::ask {

// What the pack's own questions and the free phrasing of an input's meaning
// ("a height of 1.75 m", "the concentration 6 h after ...") need, and no
// more: every word added here is a word that may stand beside a number that
// is then taken as stated. "over" and "under" are not: "a height over 1.75
// m" is a bound.
const std::array<std::string_view, 14> LINKING_WORDS = {
    "a",    "an",  "the", "of",    "is",   "are",   "what",
    "with", "for", "at",  "after", "when", "where", "given",
};

const std::array<std::string_view, 18> QUALIFIER_WORDS = {
    "above",       "below",     "beyond",  "maximum",   "minimum", "max",
    "min",         "least",     "most",    "exceeding", "excess",  "approximately",
    "approximate", "estimated", "roughly", "nearly",    "almost",  "circa",
};

}  // namespace jx::ask
