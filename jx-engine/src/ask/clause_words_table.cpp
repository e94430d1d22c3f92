// The word tables of free phrasing: the linking words, and the words that
// make a number a bound or an estimate wherever they stand beside it.
#include "jx/capability_reading.h"

namespace jx::ask {

// What the pack's own questions and the free phrasing of an input's meaning
// ("a height of 1.75 m", "the concentration 6 h after ...") need, and no
// more: every word added here is a word that may stand beside a number that
// is then taken as stated.
const std::array<std::string_view, 18> LINKING_WORDS = {
    "a",    "an",    "the",  "of",    "is",    "are",   "what", "which", "with",
    "for",  "at",    "after", "when", "where", "given", "while", "over", "under",
};

const std::array<std::string_view, 18> QUALIFIER_WORDS = {
    "above",     "below",   "beyond",  "maximum", "minimum",     "max",
    "min",       "least",   "most",    "exceeding", "excess",    "approximately",
    "approximate", "estimated", "roughly", "nearly", "almost", "circa",
};

}  // namespace jx::ask
