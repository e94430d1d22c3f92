// Whatever text arrives, the tokenizer, the readers, the matcher and the
// search give an answer and keep their bounds: random texts built from the
// characters that steer them (brackets, signs, digits, units, apostrophes,
// typographic forms, stray UTF-8 bytes), with a fixed seed.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "ask/ask_fixture.h"
#include "ask/reader_fixture.h"
#include "search/search_fixture.h"
#include "jx/ask.h"
#include "jx/documented.h"
#include "jx/json.h"
#include "jx/question_values.h"
#include "jx/question_words.h"
#include "jx/search.h"

namespace {

// The pieces are joined with no separator, so neighbours merge into new forms: "1", "e" and "23"
// in a row become "1e23", and "[[[[" followed by "]]]]" gives deep nesting.
const char* const kPieces[] = {
    "(",      ")",      "[",    "]",      ",",        " ",      "  ",        "-",      "+",
    ".",      "e",      "E",    "1",      "23",       "0.5",    "1e999",     "^",      "%",
    "'",      "kg",     "m",    "/",      "s",        "\u00B0", "C",         "x",      "mass",
    "body",   "index",  "the",  "\u2212", "\u2264",   "\u00D7", "\u2019",    "\u00A0", "\u03C3",
    "\u00B2", "\u00BD", "\xC3", "\xFF",   "\xE2\x82", "_",      "half-life", "?",      "!",
    "=",      ":",      ";",    "\t",     "\u3000",   "[[[[",   "]]]]",      "((",     "))",
};

// The piece count is drawn from 0 to max_pieces inclusive, so an empty text can come out when the
// loop runs zero times.
std::string random_text(std::mt19937& rng, size_t max_pieces) {
  std::uniform_int_distribution<size_t> count(0, max_pieces);
  std::uniform_int_distribution<size_t> pick(0, std::size(kPieces) - 1);
  std::string s;
  for (size_t n = count(rng); n > 0; --n) s += kPieces[pick(rng)];
  return s;
}

TEST(ask_robustness_test, random_texts) {
  // The fixed seed makes every run draw the same texts, and SCOPED_TRACE prints the failing one.
  std::mt19937 rng(20240611);
  auto index = jx::ask::get_search_index(search_fixture::model());
  // This needs the search fixture to hold at least one documented question; the first one is the
  // fixed record the matcher tries against every text.
  const auto& bmi = index->documented_questions.front();
  for (int i = 0; i < 3000; ++i) {
    // Every tenth text may have up to 900 pieces, long enough to reach the tokenizer's kMaxTokens
    // cap; the others have at most 30.
    const std::string text = random_text(rng, i % 10 == 0 ? 900 : 30);
    SCOPED_TRACE(text);
    const auto tokens = jx::ask::tokenize(text);
    ASSERT_LE(tokens.size(), jx::ask::kMaxTokens);
    for (const auto& t : tokens) {
      ASSERT_FALSE(t.text.empty());
      // This checks both directions: a Number token has a non-NaN value, and every other kind
      // carries NaN.
      ASSERT_EQ(t.kind == jx::ask::TokenKind::Number, !std::isnan(t.value));
    }
    (void)jx::ask::content_words(text);
    // The trimmed range is a half-open [start, end) inside tokens. An empty range (start == end)
    // is allowed.
    auto [start, end] = jx::ask::trim_question_tokens(tokens);
    ASSERT_LE(start, end);
    ASSERT_LE(end, tokens.size());
    // Only the first 20 positions are tried, which keeps the 900-piece texts cheap.
    for (size_t p = 0; p < tokens.size() && p < 20; ++p)
      (void)jx::ask::read_unit_after_number(tokens, p);
    (void)jx::ask::read_list_value(text);
    (void)jx::ask::match_documented_question(bmi, tokens, tokens.size());
    // Whatever bytes the text holds, the hits come back as a string that must parse as JSON.
    const std::string hits = jx::ask::search_index_query(*index, text, 60);
    ASSERT_TRUE(jx::json::parse(hits).ok()) << hits;
  }
}

// The question reader and its word tools on the same texts: a result of one
// of the two shapes, every time.
TEST(ask_robustness_test, random_questions) {
  std::mt19937 rng(20261214);
  const jx::Model& model = ask_fixture::model();
  for (int i = 0; i < 2000; ++i) {
    const std::string text = random_text(rng, i % 10 == 0 ? 900 : 30);
    SCOPED_TRACE(text);
    // The reader returns an object whose first key is "outcome" or "capability", matching the two
    // shapes the candidate tests show.
    const jx::json::Value r = jx::ask::read_question(model, text);
    ASSERT_TRUE(r.is_object());
    ASSERT_FALSE(r.members().empty());
    const std::string first = r.members().front().key;
    ASSERT_TRUE(first == "outcome" || first == "capability") << jx::json::write(r);
    const auto tokens = jx::ask::tokenize(text);
    const size_t n = tokens.size();
    // The bounds are inclusive, so a or b can equal n and a can exceed b. Positions at the end and
    // reversed ranges reach noun_phrase and context_words.
    std::uniform_int_distribution<size_t> at(0, n);
    for (int k = 0; k < 5; ++k) {
      const size_t a = at(rng), b = at(rng);
      (void)jx::ask::noun_phrase(tokens, a, b);
      (void)jx::ask::context_words(tokens, a, b % 4);
    }
    (void)jx::ask::asked_phrase(tokens);
    (void)jx::ask::word_token_texts(tokens);
    (void)jx::ask::phrase_words(text);
    (void)jx::ask::list_subject_words(text);
  }
}

// The candidate stage on procedures with list, choice, integer and
// optional inputs: every reading phase sees the random texts.
TEST(ask_robustness_test, random_questions_against_every_kind_of_input) {
  // This fixture's procedures have list, choice, integer and optional inputs, so each head leads
  // the random tail into a different reading phase.
  std::mt19937 rng(26);
  const jx::Model& model = reader_fixture::model();
  const char* const heads[] = {"What is the area under the curve for times ",
                               "Wheel turn: side = ",
                               "SIR final size: R0 = ",
                               "What is the grid response to positions ",
                               "For population size ",
                               "What is the kinetic energy with m = "};
  // The heads cycle with i % 6, so each one is followed by 250 random tails.
  for (int i = 0; i < 1500; ++i) {
    const std::string text =
        std::string(heads[i % std::size(heads)]) + random_text(rng, i % 10 == 0 ? 400 : 30);
    SCOPED_TRACE(text);
    const jx::json::Value r = jx::ask::read_question(model, text);
    ASSERT_TRUE(r.is_object());
    const std::string first = r.members().front().key;
    ASSERT_TRUE(first == "outcome" || first == "capability") << jx::json::write(r);
  }
}

// The forms are built from random question text and random JSON input values. Two forms in three
// name fix_bmi, the rest fix_work_energy.
TEST(ask_robustness_test, random_forms) {
  std::mt19937 rng(7);
  const jx::Pack& pack = search_fixture::model().pack;
  const char* values[] = {"1",    "0.95", "\"70 kg\"", "\"[1, 2]\"", "[1, 2]", "{\"si\": 2}",
                          "null", "true", "\"1, 2\"",  "[[1], [2]]", "\"\"",   "{}"};
  std::uniform_int_distribution<size_t> pick(0, std::size(values) - 1);
  for (int i = 0; i < 500; ++i) {
    jx::json::Value form = jx::json::Value::object();
    const std::string q = random_text(rng, 25);
    form.add("q", jx::json::Value::string(q));
    form.add("outcome", jx::json::Value::string("SOLVED"));
    form.add("key", jx::json::Value::string(i % 3 ? "fix_bmi" : "fix_work_energy"));
    jx::json::Value inputs = jx::json::Value::object();
    // Each inputs value is parsed from the values table and dereferenced without a check, so every
    // entry there must be valid JSON.
    for (const char* name : {"m", "h", "d"}) inputs.add(name, *jx::json::parse(values[pick(rng)]));
    form.add("inputs", inputs);
    jx::json::Value checks = jx::json::Value::array();
    for (int c = 0; c < 3; ++c) {
      jx::json::Value check = jx::json::Value::object();
      // The first check repeats the form's own question; the other two get fresh random texts.
      check.add("q", jx::json::Value::string(c == 0 ? q : random_text(rng, 25)));
      check.add("inputs", inputs);
      checks.push(check);
    }
    form.add("checks", checks);
    SCOPED_TRACE(jx::json::write(form));
    auto rec = jx::ask::read_documented_question(pack, form);
    // Forms the reader rejects are skipped; the checks below apply only to the records it accepts.
    if (!rec) continue;
    // unit_marks runs parallel to tokens, one mark per token, and a Slot's position must index
    // into those tokens.
    ASSERT_EQ(rec->unit_marks.size(), rec->tokens.size());
    for (const auto& v : rec->values) {
      if (const auto* s = std::get_if<jx::ask::Slot>(&v.source)) {
        ASSERT_LT(s->position, rec->tokens.size());
      }
    }
    (void)jx::ask::match_documented_question(*rec, rec->tokens, rec->tokens.size());
  }
}

}  // namespace
