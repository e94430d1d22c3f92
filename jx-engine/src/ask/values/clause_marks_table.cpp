// The words that say whom or what a clause is about, and when: the people
// the subject is not, the things a clause may be about instead, the words of
// a wish, a plan, a condition or a past state, the words that make a number
// an age at an event or a calendar year, the words that name one of two
// groups, and the words that, right before a value, say it is not the value.
// Each table is closed and each entry has its role.
#include "jx/capability_reading.h"

namespace jx::ask {

// Once a subject is named, one of these is someone else: "a man whose son
// weighs 20 kg", "a male with a 20 year old child" ("child" is a person of
// the neutral words too: the subject when it is the first person named).
const std::array<std::string_view, 50> RELATION_NOUNS = {
    "son",      "sons",       "daughter",  "daughters",   "wife",       "husband",  "mother",
    "father",   "mom",        "mum",       "dad",         "brother",    "sister",   "partner",
    "spouse",   "friend",     "baby",      "infant",      "parent",     "parents",  "kid",
    "kids",     "neighbour",  "neighbor",  "colleague",   "grandmother", "grandfather",
    "grandson", "granddaughter", "twin",   "sibling",     "relative",   "cousin",   "uncle",
    "aunt",     "nephew",     "niece",     "children",    "boy",        "girl",     "men",
    "women",    "lady",       "gentleman", "newborn",     "boyfriend",  "girlfriend", "fiance",
    "fiancee",
};

// "the other patient", "another cell", "a second subject", "a different
// scanner", "the woman in the next bed", "the neighbouring town".
const std::array<std::string_view, 10> OTHER_WORDS = {
    "other", "another",     "second",      "different", "previous",
    "next",  "neighbouring", "neighboring", "nearby",    "adjacent",
};

// What "the other ..." may name instead of the subject: "sealed end in the
// other cell", "TR 8 ms on another scanner", "R0 = 2.5 in the neighbouring
// town". Not a group or an arm: "the other group" of two is the second
// group.
const std::array<std::string_view, 33> THING_NOUNS = {
    "cell",     "cells",    "neuron",  "axon",     "dendrite", "fibre",   "fiber",
    "sample",   "samples",  "scanner", "machine",  "protocol", "study",   "trial",
    "animal",   "species",  "vessel",  "lab",      "hospital", "specimen", "town",
    "city",     "village",  "district", "region",  "country",  "county",  "province",
    "clinic",   "ward",     "centre",  "center",   "practice",
};

// Words that doubt what the clause goes on to state: "I doubt V = 50 L",
// "It's doubtful that ...".
const std::array<std::string_view, 7> DOUBTING_WORDS = {
    "doubt", "doubts", "doubted", "doubtful", "dubious", "questionable", "disputed",
};

// Arms and groups of a study, and the words before one that make it not
// the subject's: "the control arm", "placebo group", "healthy volunteers",
// "the other arm" (with OTHER_WORDS and REFERENCE_GROUP_WORDS).
const std::array<std::string_view, 10> ARM_NOUNS = {
    "arm", "arms", "group", "groups", "cohort", "cohorts", "volunteers", "population", "populations",
    "controls",
};

// Beyond the neutral words' "would", "if", "was", "plan", "suppose"...
// (their roles there hold): the wishes and conditions ("may", "wants",
// "unless") and the past states ("previously", "formerly") people write.
const std::array<TableWord, 22> STATE_WORDS = {{
    {"might", WordRole::modal},       {"may", WordRole::modal},
    {"shall", WordRole::modal},       {"wanted", WordRole::modal},
    {"wish", WordRole::modal},        {"wishes", WordRole::modal},
    {"hopes", WordRole::modal},       {"hope", WordRole::modal},
    {"aims", WordRole::modal},        {"expects", WordRole::modal},
    {"desired", WordRole::modal},
    {"unless", WordRole::condition},  {"whether", WordRole::condition},
    {"provided", WordRole::condition},
    {"previously", WordRole::correction},   {"formerly", WordRole::correction},
    {"originally", WordRole::correction},   {"earlier", WordRole::correction},
    {"ago", WordRole::past},          {"historically", WordRole::correction},
    {"lately", WordRole::correction},       {"beforehand", WordRole::correction},
}};

const std::array<WordPair, 9> STATE_PAIRS = {{
    {"needs", "to", WordRole::modal},
    {"need", "to", WordRole::modal},
    {"has", "to", WordRole::modal},
    {"have", "to", WordRole::modal},
    {"going", "to", WordRole::modal},
    {"ought", "to", WordRole::modal},
    {"used", "to", WordRole::past},
    {"had", "been", WordRole::past},
    {"next", "time", WordRole::modal},
}};

// "at 40", "at age 20", "since age 20", "diagnosed at 20", "when 20 years
// old", "started at 40": an age when something happened, not the subject's.
const std::array<std::string_view, 14> EVENT_WORDS = {
    "at",    "since",     "when",   "from",     "until", "till",  "by",
    "before", "after",    "during", "diagnosed", "started", "began", "onset",
};

const std::array<std::string_view, 9> YEAR_LEADS = {"in",    "since",  "from",  "until", "till",
                                                    "by",    "during", "before", "after"};

const std::array<std::string_view, 28> MONTHS = {
    "january", "february", "march", "april",  "may",    "june",   "july",
    "august",  "september", "october", "november", "december", "jan", "feb",
    "mar",     "apr",      "jun",   "jul",    "aug",    "sep",    "sept",
    "oct",     "nov",      "dec",   "spring", "summer", "autumn", "winter",
};

// The group a comparison sets against the other ("events2 ... (reference)").
const std::array<std::string_view, 11> REFERENCE_GROUP_WORDS = {
    "reference", "control", "controls", "placebo",   "unexposed", "untreated",
    "comparison", "comparator", "standard", "nonexposed", "non-exposed",
};
const std::array<std::string_view, 8> INDEX_GROUP_WORDS = {
    "treated", "treatment", "exposed", "intervention", "active", "index", "experimental", "drug",
};

// Words that, first after a value and a comma, put another value in its
// place: "15 of 100, really 30 of 100", "70 kg, corrected to 75 kg", "8 ms,
// down to 6 ms". Neither value is read.
const std::array<std::string_view, 16> CORRECTION_WORDS = {
    "really",  "actually",   "corrected", "correction", "previously", "formerly",
    "originally", "earlier", "instead",   "rather",     "down",       "up",
    "revised", "updated",    "changed",   "amended",
};

// What a body mass index or a basal metabolic rate is of: the subject as
// they are now.
const std::array<std::string_view, 4> SUBJECT_STATE_MEANINGS = {"body mass", "height", "age",
                                                                "body weight"};

const std::array<PronounWord, 25> PRONOUN_WORDS = {{
    {"i", Reference::speaker},     {"me", Reference::speaker},      {"my", Reference::speaker},
    {"mine", Reference::speaker},  {"myself", Reference::speaker},  {"you", Reference::listener},
    {"your", Reference::listener}, {"yours", Reference::listener},  {"we", Reference::speakers},
    {"us", Reference::speakers},   {"our", Reference::speakers},    {"ours", Reference::speakers},
    {"he", Reference::he},         {"him", Reference::he},          {"his", Reference::he},
    {"himself", Reference::he},    {"she", Reference::she},         {"her", Reference::she},
    {"hers", Reference::she},      {"herself", Reference::she},     {"they", Reference::they},
    {"them", Reference::they},     {"their", Reference::they},      {"theirs", Reference::they},
    {"themselves", Reference::they},
}};

const std::array<PronounWord, 23> SEXED_RELATIONS = {{
    {"son", Reference::he},         {"daughter", Reference::she},    {"wife", Reference::she},
    {"husband", Reference::he},     {"mother", Reference::she},      {"father", Reference::he},
    {"mom", Reference::she},        {"mum", Reference::she},         {"dad", Reference::he},
    {"brother", Reference::he},     {"sister", Reference::she},      {"uncle", Reference::he},
    {"grandmother", Reference::she}, {"grandfather", Reference::he}, {"grandson", Reference::he},
    {"granddaughter", Reference::she}, {"aunt", Reference::she},     {"nephew", Reference::he},
    {"niece", Reference::she},      {"boyfriend", Reference::he},    {"girlfriend", Reference::she},
    {"fiance", Reference::he},      {"fiancee", Reference::she},
}};

const std::array<std::string_view, 18> WITHDRAWING_WORDS = {
    "no",      "not",       "never", "instead", "rather", "wrong",   "ignore",     "forget",
    "scratch", "nevermind", "sorry", "meant",   "mean",   "oops",    "kidding",    "wait",
    "make",    "correction",
};
const std::array<std::string_view, 11> DENYING_WORDS = {
    "not", "dont", "no", "never", "without", "why", "rather", "instead", "even", "wrong", "nobody",
};

// Words that, after a premise in its sentence, say it is not so: "Most
// people assume V = 50 L, which is wrong for him."
const std::array<std::string_view, 5> REFUTING_WORDS = {"wrong", "incorrect", "mistaken",
                                                        "untrue", "outdated"};

// Words that deny what the clause goes on to state: "which never had ...",
// "don't aim for 15 mg/L".
const std::array<std::string_view, 19> NEGATION_WORDS = {
    "not",    "never",    "neither", "nor",  "dont",   "doesnt",   "didnt",    "isnt",
    "arent",  "wasnt",    "werent",  "cant", "cannot", "wont",     "shouldnt", "mustnt",
    "wouldnt", "couldnt", "unlikely",
};

// Words of a premise that change an input without a number: "if the
// target were doubled", "if V were larger".
const std::array<std::string_view, 25> SUPPOSED_CHANGES = {
    "doubled", "halved",   "tripled",  "quadrupled", "larger",  "smaller", "bigger",   "greater",
    "higher",  "lower",    "heavier",  "lighter",    "longer",  "shorter", "faster",   "slower",
    "increased", "decreased", "reduced", "raised",   "lowered", "changed", "different", "altered",
    "much",
};

// Words after a number that make it the amount of a change: "20% longer",
// "4 h later", "10 kg lighter".
const std::array<std::string_view, 18> CHANGED_BY_WORDS = {
    "longer", "shorter", "larger", "smaller", "bigger",  "higher",  "lower", "heavier", "lighter",
    "later",  "earlier", "older",  "younger", "more",    "less",    "faster", "slower", "greater",
};

const std::array<std::string_view, 5> ACTUAL_WORDS = {"actual", "actually", "real", "current",
                                                      "currently"};

// Words that open a question asked for a yes or a no: "Is k = 0.1 h^-1?".
const std::array<std::string_view, 16> YES_NO_OPENERS = {
    "is",    "are",   "was",   "were",  "does", "do",    "did",  "can",
    "could", "would", "should", "will", "may",  "might", "has",  "have",
};

// Words that judge a value asked about, ending the question: "Is V = 60 L
// right?".
const std::array<std::string_view, 14> JUDGING_WORDS = {
    "right",  "correct", "ok",     "okay",  "reasonable", "realistic", "plausible",
    "normal", "true",    "accurate", "valid", "appropriate", "sensible", "possible",
};

// Verbs by which the askers act on the subject rather than state their
// own condition: "I measured 70 kg and 1.75 m" beside "his BMI".
const std::array<std::string_view, 14> ACTING_WORDS = {
    "measured", "measure",  "recorded", "record", "found",        "find",     "obtained",
    "observed", "noted",    "gave",     "administered", "estimated", "meant", "mean",
};

// Words that count people or cases: "1 infected", "9999 susceptible", "10
// infected people", "a town of 20000". Such a count is no fraction.
const std::array<std::string_view, 33> COUNT_NOUNS = {
    "infected",  "infectious", "infectives", "susceptible", "susceptibles", "exposed",
    "recovered", "removed",    "immune",     "vaccinated",  "people",       "persons",
    "individuals", "patients", "cases",      "residents",   "inhabitants",  "population",
    "town",      "city",       "village",    "community",   "children",     "adults",
    "subjects",  "participants", "sick",     "ill",         "dead",         "deaths",
    "households", "students",  "workers",
};

// Words that make a level stated the target set, whatever its verb: "the
// target concentration was 15 mg/L" (the input's meaning holds the word);
// beside the subject's own condition, a goal ("Target: 60 kg").
const std::array<std::string_view, 3> TARGET_WORDS = {"target", "goal", "ideal"};

// Words before "if" that make it "whether": "I wonder if he weighs 85 kg",
// "tell me if V is 60 L". The clause says nothing of what is.
const std::array<std::string_view, 12> WHETHER_LEADS = {
    "wonder", "wondering", "ask",  "asked",  "asking", "know",
    "knows",  "check",     "tell", "unsure", "doubt",  "see",
};

// The meanings of the inputs that are a fraction of a whole, as a word of
// their meaning says ("initial infected fraction", "probability that ...").
const std::array<std::string_view, 3> FRACTION_MEANINGS = {"fraction", "probability", "proportion"};

// The words that tie a sample's times to one part of it: the subjects with
// the event ("deaths at 2, 5, 8 months") and those censored ("censored at 3
// and 10 months"). Written for both, the times are two parts of one sample.
const std::array<std::string_view, 17> EVENT_PART_WORDS = {
    "died",    "die",      "dies",      "death",     "deaths",   "dead",
    "event",   "events",   "relapsed",  "relapse",   "relapses", "failed",
    "failure", "failures", "progressed", "progression", "recurred",
};
const std::array<std::string_view, 12> CENSORED_PART_WORDS = {
    "censored",  "censoring", "alive",    "lost",       "withdrew", "withdrawn",
    "survived",  "surviving", "survivors", "dropped",   "unobserved", "censor",
};

// Right before a value, its name, a list, a table or a choice.
const std::array<TableWord, 29> BEFORE_VALUE_WORDS = {{
    {"forget", WordRole::plain},      {"ignore", WordRole::plain},
    {"disregard", WordRole::plain},
    {"not", WordRole::plain},         {"no", WordRole::plain},
    {"never", WordRole::plain},       {"non", WordRole::plain},
    {"without", WordRole::plain},     {"except", WordRole::plain},
    {"nor", WordRole::plain},         {"neither", WordRole::plain},
    {"instead", WordRole::plain},     {"about", WordRole::hedge},
    {"approximately", WordRole::hedge}, {"roughly", WordRole::hedge},
    {"around", WordRole::hedge},      {"approx", WordRole::hedge},
    {"circa", WordRole::hedge},       {"nearly", WordRole::hedge},
    {"almost", WordRole::hedge},      {"some", WordRole::hedge},
    {"over", WordRole::bound},        {"under", WordRole::bound},
    {"below", WordRole::bound},       {"above", WordRole::bound},
    {"within", WordRole::bound},      {"previously", WordRole::correction},
    {"formerly", WordRole::correction},     {"originally", WordRole::correction},
}};

}  // namespace jx::ask
