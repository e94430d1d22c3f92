// The question reader's word tools: word lists, noun phrases, the words
// around a value, word sets, the weighted overlap, the one-to-one
// assignment, the asking clause and the free input slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "jx/question_words.h"

namespace {

using namespace jx::ask;
using Words = std::vector<std::string>;

// Words are joined with single spaces and no leading space, so an empty vector gives "", which is
// how the cases write "no words".
std::string joined(const Words& w) {
  std::string out;
  for (const auto& s : w) out += (out.empty() ? "" : " ") + s;
  return out;
}

// Each word prints as word:weight with the weight rounded to one decimal. Expected strings
// therefore compare weights only to that precision.
std::string joined(const std::vector<WeightedWord>& w) {
  std::string out;
  char buf[32];
  for (const auto& x : w) {
    std::snprintf(buf, sizeof buf, ":%.1f", x.weight);
    out += (out.empty() ? "" : " ") + x.word + buf;
  }
  return out;
}

// StringSet iteration order is not relied on; sorting makes the comparison deterministic.
std::vector<std::string> sorted(const StringSet& s) {
  std::vector<std::string> v(s.begin(), s.end());
  std::sort(v.begin(), v.end());
  return v;
}

StringSet set_of(std::initializer_list<const char*> words) {
  StringSet s;
  for (const char* w : words) s.insert(w);
  return s;
}

// Membership is an exact string match against fixed lists, which is why the plural "measurements"
// is not found.
TEST(question_words_test, fixed_lists) {
  EXPECT_TRUE(is_leading_filler_word("corresponding"));
  EXPECT_FALSE(is_leading_filler_word("energy"));
  EXPECT_TRUE(is_phrase_stop_word("through"));
  EXPECT_TRUE(is_phrase_stop_word("vs"));
  EXPECT_FALSE(is_phrase_stop_word("how"));
  EXPECT_TRUE(is_collection_word("measurement"));
  EXPECT_FALSE(is_collection_word("measurements"));  // compared as given, not stemmed
  EXPECT_TRUE(is_question_verb("determine"));
  EXPECT_FALSE(is_question_verb("solve"));
}

// Apostrophes are removed and the pieces joined, hyphens split words, text is lowercased, and
// numbers and symbols give no word tokens. phrase_words also splits at underscores.
TEST(question_words_test, word_token_texts_and_phrase_words) {
  struct Case {
    const char* text;
    const char* words;
  };
  const Case cases[] = {
      {"don't-stop", "dont stop"},
      {"3 + 4 = 7", ""},
      {"Caffeine's half-life", "caffeines half life"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(joined(word_token_texts(tokenize(c.text))), c.words);
  }
  EXPECT_EQ(joined(phrase_words("half_life-time")), "half life time");
  EXPECT_EQ(joined(phrase_words("Peak plasma C_max")), "peak plasma c max");
}

// The walk skips leading filler and stop words, takes head words up to "of", and then takes
// complement words after it. Heads are capped at eight words, as in "b c d e f g h i", and
// complements at six, as in "b c d e f g".
TEST(question_words_test, noun_phrase) {
  struct Case {
    const char* text;
    size_t from;
    const char* head;
    const char* complement;
  };
  const Case cases[] = {
      {"the total kinetic energy of the moving car", 0, "kinetic energy", "moving car"},
      {"mass of the object given its speed", 0, "mass", "object"},
      {"the values", 0, "", ""},
      {"5 % increase in the dose", 0, "increase", "dose"},
      {"speed, time", 0, "speed", ""},
      // The 9th word is not a head word, and the complement test looks at it.
      {"a b c d e f g h i of j", 0, "b c d e f g h i", "j"},
      {"b c d e f g h i j of k", 0, "b c d e f g h i", ""},
      {"what is the half-life of caffeine?", 1, "half-life", "caffeine"},
      {"= 3 kg", 0, "", ""},  // a symbol before any head word ends the walk
      {"energy for a the each of mass and", 0, "energy", "mass"},
      {"energy of a b c d e f g h", 0, "energy", "b c d e f g"},
      {"x", 5, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto t = tokenize(c.text);
    // A `to` beyond the end is clipped to the token count, and a `from` past the end, as in the
    // "x" case, yields an empty phrase.
    const NounPhrase p = noun_phrase(t, c.from, 1000);  // `to` is clipped
    EXPECT_EQ(joined(p.head), c.head);
    EXPECT_EQ(joined(p.complement), c.complement);
  }
  // `to` bounds both walks.
  const auto t = tokenize("kinetic energy of the car");
  // The tokens are kinetic, energy, of, the, car. With to = 1 only "kinetic" is reachable as head.
  EXPECT_EQ(joined(noun_phrase(t, 0, 1).head), "kinetic");
  // With to = 3 the complement walk stops before "car", so the complement is empty.
  EXPECT_TRUE(noun_phrase(t, 0, 3).complement.empty());
}

// Going backwards, the two nearest positions weigh 1.0 and further ones 0.8. Going forwards, after
// skipping `extra` tokens, the first position weighs 1.5 and later ones 0.5. Dropped stop words
// still use up a position.
TEST(question_words_test, context_words) {
  struct Case {
    const char* text;
    size_t at;
    size_t extra;
    const char* words;
  };
  const Case cases[] = {
      // Stops at "and"; the unit after the value is skipped by `extra`.
      {"mass 3 kg and speed 4 m/s", 5, 3, "speed:1.0"},
      {"mass = 3 kg", 2, 1, "mass:1.0"},
      {"3 kg of flour", 0, 1, "flour:0.5"},  // "of" is dropped but takes 1.5
      {"the flow rate is 4", 4, 0, "rate:1.0 flow:0.8"},
      // Six words back (stop-word stems dropped but counted), three forward.
      {"one two three four five six seven 9 alpha beta gamma delta", 7, 0,
       "seven:1.0 six:1.0 five:0.8 four:0.8 three:0.8 two:0.8 alpha:1.5 beta:0.5 gamma:0.5"},
      {"a b the c 9", 4, 0, "c:1.0 b:0.8"},
      {"first, body-mass 70 kg. height", 3, 1, "body:1.0 mass:1.0"},
      {"dose 5 mg 10", 1, 1, "dose:1.0"},
      {"speed 4", 2, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(joined(context_words(tokenize(c.text), c.at, c.extra)), c.words);
  }
}

// input_words splits the symbol at underscores and lowercases it, then adds the words of the
// meaning. The leading underscore of "_x" leaves no empty word.
TEST(question_words_test, word_sets) {
  jx::InputSpec cmax;
  cmax.symbol = "C_max";
  cmax.meaning = "peak plasma concentration";
  EXPECT_EQ(joined(sorted(input_words(cmax))), "c concentration max peak plasma");
  jx::InputSpec x;
  x.symbol = "_x";
  EXPECT_EQ(joined(sorted(input_words(x))), "x");

  // Plurals are stemmed ("weights" becomes "weight", "rats" becomes "rat"), hyphens split words,
  // and stop words are dropped. "sample" is dropped as well, as the next lines show.
  EXPECT_EQ(joined(sorted(list_subject_words("the sample weights of two rats, well-fed"))),
            "fed rat two weight well");

  StringSet s;
  add_subject_word(s, "samples");
  EXPECT_TRUE(s.empty());
  add_subject_word(s, "weights");
  add_subject_word(s, "the");
  EXPECT_EQ(joined(sorted(s)), "weight");

  // next_subject_word returns the next stream word that passes its filters and is not already in
  // s. The word is returned unstemmed ("times"). Once the stream is exhausted, every further call
  // returns nullopt.
  WordStream stream{{"ab", "the", "data", "weight", "times", "zz", "hours"}};
  EXPECT_EQ(next_subject_word(stream, s), "times");
  EXPECT_EQ(next_subject_word(stream, s), "hours");
  EXPECT_EQ(next_subject_word(stream, s), std::nullopt);
  EXPECT_EQ(next_subject_word(stream, s), std::nullopt);

  // Each piece is stemmed. A trailing separator leaves an empty last piece, and an empty input
  // gives one empty piece.
  EXPECT_EQ(split_stems("doses-rates-", '-'), (Words{"dose", "rate", ""}));
  EXPECT_EQ(split_stems("", '-'), (Words{""}));
  StringSet t;
  insert_split_stems(t, "k_el_rates", '_');
  EXPECT_EQ(joined(sorted(t)), "el k rate");

  EXPECT_EQ(count_shared_words(StringSet{}, set_of({"a"})), 0u);
  EXPECT_EQ(count_shared_words(set_of({"a", "b", "c"}), set_of({"b", "c", "d"})), 2u);

  const StringSet a = set_of({"how", "dose", "rate", "time"});
  // "how" is never returned although it is not in the exclusion set, so the walk applies its own
  // filter as well. The set's order is unspecified, hence the sort.
  SetWalk walk(a);
  Words got;
  while (auto w = next_word_not_in(walk, set_of({"rate"}))) got.push_back(*w);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Words{"dose", "time"}));
}

// Each distinct word found in the set adds its own weight times a factor. The factor is the word's
// term weight, or 1.0 when it has none, raised to at least 0.5, with NaN counting as 0.5. The last
// case gives 0.5 × 3 + 0.8 × 1 = 2.3.
TEST(question_words_test, weighted_overlap) {
  TermWeightMap weights{
      {"rare", 3.0f}, {"common", 0.2f}, {"odd", std::numeric_limits<float>::quiet_NaN()}};
  const StringSet set = set_of({"flow", "rare", "common", "odd"});
  struct Case {
    std::vector<WeightedWord> words;
    float want;
  };
  const Case cases[] = {
      {{}, 0.0f},
      {{{"flow", 1.0f}, {"flow", 1.5f}}, 1.0f},  // a repeat counts once, with its first weight
      {{{"common", 2.0f}}, 1.0f},                // below 0.5 counts as 0.5
      {{{"rare", 1.5f}}, 4.5f},
      {{{"odd", 1.0f}}, 0.5f},  // not a number counts as 0.5
      {{{"elsewhere", 1.0f}, {"rare", 0.5f}, {"flow", 0.8f}}, 2.3f},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(weighted_overlap(cases[i].words, set, weights), cases[i].want);
  }
  // With an empty set no word is found, so the sum is 0.
  EXPECT_EQ(weighted_overlap({{"flow", 1.0f}}, StringSet{}, weights), 0.0f);
}

// A cell is paired only if its score is at least ratio times the best other score in its row and
// column, with negative or NaN rivals counting as 0. In {{5, 4}, {1, 3}}, 5 ≥ 1.25 × 4 pairs (0,
// 0). The 4 still counts as a rival for the 3, which therefore stays open.
TEST(question_words_test, assign_one_to_one) {
  using Pairs = std::vector<std::pair<size_t, size_t>>;
  using Idx = std::vector<size_t>;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    ScoreMatrix m;
    float ratio;
    Assignment want;
  };
  const Case cases[] = {
      {"empty", {}, 1.25f, {}},
      {"rows of no columns", {{}, {}, {}}, 1.25f, {{}, Idx{0, 1, 2}, {}}},
      {"one small cell", {{0.3f}}, 1.25f, {Pairs{{0, 0}}, {}, {}}},
      {"contested column", {{2, 0}, {2, 0}}, 1.25f, {{}, Idx{0, 1}, Idx{0, 1}}},
      {"paired row still a rival", {{5, 4}, {1, 3}}, 1.25f, {Pairs{{0, 0}}, Idx{1}, Idx{1}}},
      {"exactly ratio times the rival", {{5, 4}, {0, 6}}, 1.25f, {Pairs{{1, 1}, {0, 0}}, {}, {}}},
      {"negative and NaN cells", {{-3, nan}, {nan, 2}}, 1.5f, {Pairs{{1, 1}}, Idx{0}, Idx{0}}},
      {"negative rivals count as 0", {{1, -9}, {-9, 1}}, 1.5f, {Pairs{{0, 0}, {1, 1}}, {}, {}}},
      {"acceptance order follows scores", {{1, 0}, {0, 9}}, 1.5f, {Pairs{{1, 1}, {0, 0}}, {}, {}}},
      {"equal scores: first in row order", {{3, 0}, {0, 3}}, 1.5f, {Pairs{{0, 0}, {1, 1}}, {}, {}}},
      {"contested row left open",
       {{4, 3.5f, 0}, {0, 0, 2}},
       1.25f,
       {Pairs{{1, 2}}, Idx{0}, Idx{0, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Assignment got = assign_one_to_one(c.m, c.ratio);
    EXPECT_EQ(got.pairs, c.want.pairs);
    EXPECT_EQ(got.free_rows, c.want.free_rows);
    EXPECT_EQ(got.free_columns, c.want.free_columns);
  }
}

// question_clause_span gives the [start, end) token range of the asking clause, and asked_phrase
// gives the quantity asked for. In the first text, "m/s" is three tokens, so "?" is token 16 and
// ends the clause.
TEST(question_words_test, question_clause_and_asked_phrase) {
  struct Case {
    const char* text;
    size_t start;
    size_t end;  // SIZE_MAX: the token count
    const char* asked;
  };
  // SIZE_MAX marks cases whose clause runs to the end, because each text has its own token count.
  constexpr size_t all = SIZE_MAX;
  const Case cases[] = {
      {"What is the kinetic energy of a 3 kg ball moving at 4 m/s?", 0, 16, "kinetic energy"},
      {"Kinetic energy of a 3 kg ball at 4 m/s", 0, all, "kinetic energy"},
      {"Is a dose of 5 mg safe?", 0, 7, ""},
      {"Find the clearance when the dose is 5 mg and state the half-life", 10, all, "half-life"},
      {"Dose 5 mg, what is the clearance, and the volume", 4, all, "clearance"},
      {"The mass is 3 kg. What is the weight? Thanks", 6, 10, "weight"},
      {"calculate", 0, all, ""},
      {"3 kg", 0, all, ""},
      {"", 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto t = tokenize(c.text);
    const auto [start, end] = question_clause_span(t);
    EXPECT_EQ(start, c.start);
    // The SIZE_MAX marker is replaced by this text's token count before comparing.
    EXPECT_EQ(end, c.end == all ? t.size() : c.end);
    EXPECT_EQ(joined(asked_phrase(t)), c.asked);
  }
}

TEST(question_words_test, free_input_slots) {
  auto spec = [](const char* symbol, const char* type) {
    jx::InputSpec s;
    s.symbol = symbol;
    s.type = type;
    return s;
  };
  const std::vector<jx::InputSpec> inputs = {
      spec("a", ""),        spec("b", "number"),    spec("note", "text"),
      spec("n", "integer"), spec("mode", "choice"), spec("v", "vector"),
      spec("M", "matrix"),  spec("g", "edges"),     spec("flag", "boolean")};
  // Each call starts a fresh walk and drains it, joining the returned symbols until the walker
  // gives nullptr.
  auto symbols = [&](auto next, const StringSet& used) {
    InputWalk walk(inputs);
    std::string out;
    while (const jx::InputSpec* s = next(walk, used)) out += (out.empty() ? "" : " ") + s->symbol;
    return out;
  };
  // Empty, "number" and "integer" types count as numbers; "text" and "boolean" fit none of the
  // three kinds.
  EXPECT_EQ(symbols(next_free_number_input, {}), "a b n");
  EXPECT_EQ(symbols(next_free_choice_input, {}), "mode");
  EXPECT_EQ(symbols(next_free_list_input, {}), "v M g");
  EXPECT_EQ(symbols(next_free_number_input, set_of({"b", "note"})), "a n");
  EXPECT_EQ(symbols(next_free_list_input, set_of({"v", "M", "g"})), "");
  // A walk resumes where it stopped and never offers an input twice.
  InputWalk walk(inputs);
  // One walk is shared by all three calls. "a" is found first. The choice search continues past b
  // and n to "mode", so the next number search, starting after "mode", finds nothing.
  EXPECT_EQ(next_free_number_input(walk, {})->symbol, "a");
  EXPECT_EQ(next_free_choice_input(walk, {})->symbol, "mode");
  EXPECT_EQ(next_free_number_input(walk, {}), nullptr);
}

}  // namespace
