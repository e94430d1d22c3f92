// The word tables of free phrasing: the words that may stand beside any
// number (linking words, prepositions, words that name no quantity), the
// everyday words that say which input a value is, and the words that make a
// number a bound or an estimate wherever they stand beside it. Each table is
// closed: a word is added for what people write beside a value that keeps
// its meaning, never to stop a word that changes it.
#include "jx/capability_reading.h"

namespace jx::ask {

// What the pack's own questions and the free phrasing of an input's meaning
// ("a height of 1.75 m", "the concentration 6 h after ...") need, and no
// more. "over" and "under" are not: "a height over 1.75 m" is a bound.
const std::array<std::string_view, 14> LINKING_WORDS = {
    "a",    "an",  "the", "of",    "is",   "are",   "what",
    "with", "for", "at",  "after", "when", "where", "given",
};

// Prepositions that keep a value's meaning ("a clearance of 5 L/h in a
// 70 kg man", "infused over ..." is not one: "over", "under", "below",
// "above", "within", "up to" and "about" bound or hedge the value).
const std::array<std::string_view, 19> PREPOSITION_WORDS = {
    "in",     "into",   "through", "to",   "from",       "by",     "on",
    "during", "per",    "versus",  "vs",   "via",        "inside", "outside",
    "across", "toward", "towards", "onto", "throughout",
};

// Words that name no quantity and say nothing of a value: pronouns,
// auxiliaries, the people a question is about. Not "now", "then", "also",
// "so": they correct, add or hedge.
const std::array<std::string_view, 79> NEUTRAL_WORDS = {
    "who",    "whose", "which", "that",    "this",     "these",      "those",     "there",
    "here",   "it",    "its",   "he",      "she",      "his",        "her",       "him",
    "they",   "their", "them",  "we",      "our",      "us",         "i",         "my",
    "me",     "you",   "your",  "has",     "have",     "had",        "having",    "was",
    "were",   "be",    "been",  "being",   "do",       "does",       "did",       "will",
    "would",  "can",   "could", "should",  "if",       "using",      "use",       "assuming",
    "assume", "each",  "both",  "patient", "person",   "man",        "woman",     "male",
    "female", "adult", "child", "subject", "someone",  "individual", "volunteer", "soft",
    "acting", "acts",  "got",   "stayed",  "remained", "group",      "need",      "needs",
    "needed", "want",  "wants", "go",      "drug",     "patients",   "people",
};

// Everyday words that say which input a value is, each tied to the inputs
// it may introduce: those of a kind, those whose meaning holds a word, or
// both.
const std::array<EverydayWord, 110> EVERYDAY_WORDS = {{
    {"weigh", "mass", ""},
    {"weighs", "mass", ""},
    {"weighing", "mass", ""},
    {"weighed", "mass", ""},
    {"weight", "mass", ""},
    {"heavy", "mass", ""},
    {"tall", "length", "height"},
    {"aged", "", "age"},
    {"age", "", "age"},
    {"old", "", "age"},
    {"year", "", "age"},
    {"years", "", "age"},
    {"y", "", "age"},
    {"yo", "", "age"},
    {"every", "time", "interval"},
    {"after", "time", "time"},
    {"ci", "", "confidence"},
    {"confidence", "", "confidence"},
    {"starting", "", "initial"},
    {"start", "", "initial"},
    {"initially", "", "initial"},
    {"baseline", "", "initial"},
    {"reach", "", "steady"},
    {"time", "time", ""},
    {"duration", "time", ""},
    {"vd", "volume", "distribution"},
    {"ke", "", "elimination"},
    {"kel", "", "elimination"},
    {"conc", "", "concentration"},
    {"epsilon", "", "eps"},
    {"receives", "", "dose"},
    {"received", "", "dose"},
    {"takes", "", "dose"},
    {"given", "", "dose"},
    {"weigh", "", "weight"},
    {"weighs", "", "weight"},
    {"weighing", "", "weight"},
    {"away", "", "distance"},
    {"out", "", "outside"},
    {"extracellular", "", "outside"},
    {"intracellular", "", "inside"},
    {"potassium", "", "k"},
    {"sodium", "", "na"},
    {"chloride", "", "cl"},
    {"stepping", "", "step"},
    {"stepped", "", "step"},
    {"hold", "", "holding"},
    {"held", "", "holding"},
    {"dye", "", "indicator"},
    {"holds", "", "held"},
    {"holding", "", "held"},
    {"inserts", "", "insertion"},
    {"inserting", "", "insertion"},
    {"inserted", "", "insertion"},
    {"attached", "", "insertion"},
    {"biceps", "", "muscle"},
    {"scanner", "magnetic_field", ""},
    {"magnet", "magnetic_field", ""},
    {"mri", "magnetic_field", ""},
    {"dumbbell", "", "load"},
    {"pulling", "", "muscle"},
    {"pulls", "", "muscle"},
    {"infected", "", "infective"},
    {"transmission", "", "infects"},
    {"cases", "", "with the outcome"},
    {"sick", "", "with the outcome"},
    {"ill", "", "with the outcome"},
    {"diseased", "", "with the outcome"},
    {"controls", "", "without the outcome"},
    {"non-cases", "", "without the outcome"},
    {"noncases", "", "without the outcome"},
    {"well", "", "without the outcome"},
    {"healthy", "", "without the outcome"},
    {"repetitions", "", "averages"},
    {"repeats", "", "averages"},
    {"nex", "", "averages"},
    {"averaging", "", "averages"},
    {"bioavailability", "", "bioavailable"},
    {"infused", "", "infusion"},
    {"infusing", "", "infusion"},
    {"orally", "", "oral"},
    {"mouth", "", "oral"},
    {"tablet", "", "dose"},
    {"capsule", "", "dose"},
    {"pill", "", "dose"},
    {"acquisitions", "", "averages"},
    {"hydrogen", "magnetic_field", ""},
    {"proton", "magnetic_field", ""},
    {"protons", "magnetic_field", ""},
    {"nuclei", "magnetic_field", ""},
    {"nucleus", "magnetic_field", ""},
    {"single", "", "one acquisition"},
    {"scan", "", "acquisition"},
    {"snr", "", "signal-to-noise"},
    {"tissue", "", "material"},
    {"treatment", "", "treated"},
    {"arm", "", "group"},
    {"placebo", "", "control"},
    {"outcome", "", "events"},
    {"person-years", "", "person-time"},
    {"person-months", "", "person-time"},
    {"person-weeks", "", "person-time"},
    {"person-days", "", "person-time"},
    {"index", "", "number of infectives"},
    {"case", "", "number of infectives"},
    {"tissue", "", "medium"},
    {"bone", "", "medium"},
    {"blood", "", "medium"},
    {"fat", "", "medium"},
    {"liver", "", "medium"},
}};

// The first words of a meaning that count in a group, and those that give
// its size: "events in the treated group", "size of the treated group".
const std::array<std::string_view, 3> COUNT_WORDS = {"event", "case", "death"};
const std::array<std::string_view, 3> TOTAL_WORDS = {"size", "number", "total"};

const std::array<std::string_view, 18> QUALIFIER_WORDS = {
    "above",       "below",     "beyond",  "maximum",   "minimum", "max",
    "min",         "least",     "most",    "exceeding", "excess",  "approximately",
    "approximate", "estimated", "roughly", "nearly",    "almost",  "circa",
};

}  // namespace jx::ask
