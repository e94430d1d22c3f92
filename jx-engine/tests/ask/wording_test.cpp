// The wording tables read against questions: notes on wording the reader
// does not read, situation tags, stated quantities, the asked words and the
// label that names the asked quantity, and tables of the wrong form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ask/wording_fixture.h"
#include "jx/json.h"
#include "jx/tokens.h"
#include "jx/wording.h"

namespace {

using jx::ask::WordingAnalysis;
using Words = std::vector<std::string>;

WordingAnalysis analyse(const jx::Model& model, std::string_view question) {
  return jx::ask::analyse_wording(model.pack, jx::ask::tokenize(question));
}

WordingAnalysis analyse(std::string_view question) {
  return analyse(wording_fixture::model(), question);
}

Words sorted_tags(const WordingAnalysis& w) {
  Words tags(w.tags.begin(), w.tags.end());
  std::sort(tags.begin(), tags.end());
  return tags;
}

Words quantity_texts(const WordingAnalysis& w) {
  Words out;
  for (const auto& q : w.quantities) out.push_back(q.text);
  return out;
}

std::string not_read(std::string_view phrase) {
  return "the wording '" + std::string(phrase) + "' is not read by this reader";
}

const std::string kRoleNote = "the wording sets which state a stated quantity belongs to";

// Notes and situation tags, question by question.
struct TagCase {
  std::string_view question;
  Words notes;
  Words tags;  // sorted
};

TEST(wording_test, notes_and_tags) {
  const TagCase cases[] = {
      {"The cart comes to rest.", {}, {"accelerated"}},
      // "sign" and "refine" find a long one-word phrase at a word's start...
      {"The car decelerates.", {not_read("decelerat")}, {}},
      {"How many periods pass?", {not_read("period")}, {}},
      // ...but a short one only as a whole word: "climbs" has its own row.
      {"It climbs 3 m.", {not_read("climbs")}, {}},
      {"It can climb.", {not_read("climb")}, {}},
      // "context" has no prefix rule.
      {"It orbits two moons.", {}, {}},
      {"It lands on the moon.", {}, {"non_earth"}},
      // Numbers and symbols neither break nor fill a run of words; one
      // phrase may set two tags.
      {"It was dropped from rest.", {}, {"free_fall", "from_rest"}},
      {"It starts from 3 rest.", {}, {"from_rest"}},
      {"Two lists: [1, 2] and [3, 4].", {"a list of values", "a list of values"}, {}},
      // A stated force sets its kind's tag; a number without a unit sets none.
      {"A 12 N force.", {}, {"force_stated"}},
      {"A force of 12.", {}, {}},
      // One note per role-default tag that is set, in table order.
      {"A rod on an incline turns about a pivot.", {kRoleNote, kRoleNote}, {"inclined", "pivot"}},
      // The notes' order: unsupported, sign, refine, lists, role defaults.
      {"On an incline with air resistance it decelerates for one period [1, 2].",
       {not_read("air resistance"), not_read("decelerat"), not_read("period"), "a list of values",
        kRoleNote},
       {"inclined"}},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.question);
    const WordingAnalysis w = analyse(c.question);
    EXPECT_EQ(w.notes, c.notes);
    EXPECT_EQ(sorted_tags(w), c.tags);
  }
}

TEST(wording_test, stated_quantities) {
  // A power is no quantity, neither its base nor its exponent, and every
  // reading is told so; a unit's own tokens are taken with its number.
  const WordingAnalysis power = analyse("What is 2^3?");
  EXPECT_EQ(quantity_texts(power), Words());
  EXPECT_EQ(power.notes, Words({"'2^3' is not a number this reader takes"}));
  const WordingAnalysis w = analyse("A cart at 2 m/s^2 for 5 s, then 3.");
  EXPECT_EQ(quantity_texts(w), Words({"2 m/s^2", "5 s", "3"}));
  EXPECT_EQ(w.quantities[0].dim, wording_fixture::model().pack.kinds.at("acceleration").dim);
  EXPECT_TRUE(jx::units::dim_is_dimensionless(w.quantities[2].dim));
  // The words around the value: "cart" before it (after the stop word
  // "at"), nothing after it (a number ends the walk).
  ASSERT_EQ(w.quantities[0].context.size(), 1u);
  EXPECT_EQ(w.quantities[0].context[0].word, "cart");
  EXPECT_EQ(w.quantities[0].context[0].weight, 1.0f);
}

// The asked words, their stems and the label that names the asked quantity.
struct AskedCase {
  std::string_view question;
  Words asked_words;
  std::string label;  // "kind/role", "" for none
  Words unread;
};

TEST(wording_test, asked_label) {
  const AskedCase cases[] = {
      {"What is its final speed?", {"final", "speed"}, "speed/final", {}},
      // The longest label wins over the shorter one inside it ("speed").
      {"What is the initial speed?", {"initial", "speed"}, "speed/initial", {}},
      // The asked phrase ends at "to": "acceleration due to gravity" cannot
      // stand among the asked words, "acceleration" can.
      {"What is the acceleration due to gravity there?", {"acceleration", "due"},
       "acceleration/plain", {"due"}},
      {"How fast does it go?", {"how", "fast"}, "speed/plain", {}},
      {"How long does it take to fall?", {"how", "long"}, "time/plain", {}},
      // A word the label does not hold stays unread, in byte order.
      {"What is the peak average final speed?", {"peak", "average", "final", "speed"},
       "speed/final", {"average", "peak"}},
      // Two labels of one length: different quantities give none, the same
      // quantity keeps it.
      {"What is the speed time?", {"speed", "time"}, "", {"speed", "time"}},
      {"What is the velocity speed?", {"velocity", "speed"}, "speed/plain", {"velocity"}},
      // A label phrase longer than the asked words is never chosen, even when
      // the question holds it elsewhere.
      {"Find the height. The acceleration due to gravity is 9.8 m/s^2.", {"height"},
       "length/height", {}},
      // Hyphenated asked words are taken piece by piece.
      {"What is the final-speed?", {"final", "speed"}, "speed/final", {}},
      // No asked phrase: no label.
      {"Is it fast?", {}, "", {}},
  };
  for (const AskedCase& c : cases) {
    SCOPED_TRACE(c.question);
    const WordingAnalysis w = analyse(c.question);
    EXPECT_EQ(w.asked_words, c.asked_words);
    EXPECT_EQ(w.asked_label ? w.asked_label->kind + "/" + w.asked_label->role : "", c.label);
    EXPECT_EQ(w.unread_asked_stems, c.unread);
  }
}

TEST(wording_test, phrase_found) {
  using jx::ask::phrase_found;
  EXPECT_TRUE(phrase_found({"from", "rest"}, {"dropped", "from", "rest"}));
  EXPECT_FALSE(phrase_found({"from", "rest"}, {"from", "the", "rest"}));
  EXPECT_FALSE(phrase_found({}, {"from"}));
  EXPECT_FALSE(phrase_found({"from", "rest"}, {"from"}));
}

// Tables of the wrong form read as empty; entries of the wrong type are
// skipped or read as the empty tag, kind or unit, the role "plain", NaN.
TEST(wording_test, tables_of_the_wrong_form) {
  const jx::Model& odd = wording_fixture::variant([](jx::Pack& p) {
    auto parsed = jx::json::parse(R"({
      "unsupported": ["air resistance", 7],
      "sign": "decelerat",
      "refine": {"period": 1},
      "context": [{"phrase": 3, "tag": "three"}, {"phrase": "skids"}, "moon",
                  {"phrase": "slides", "tag": 4}],
      "kind_tags": {"force": 5, "no_such_kind": "ghost"},
      "role_default_tags": [5],
      "implied": [{"phrase": "at rest", "kind": 1, "role": 2, "unit": 3, "value": "x"},
                  {"kind": "speed", "role": "final", "unit": "m/s", "value": 1e999},
                  7]
    })");
    p.terms = std::move(parsed).value();
  });
  const WordingAnalysis w =
      analyse(odd, "With air resistance it decelerates over one period and skids at 12 N on the moon.");
  // The empty tag comes from "skids" and from the force; the role-default
  // tag that is no text is the empty tag too, and it is set.
  EXPECT_EQ(w.notes, Words({not_read("air resistance"), kRoleNote}));
  EXPECT_EQ(sorted_tags(w), Words({""}));
  EXPECT_EQ(sorted_tags(analyse(odd, "It slides.")), Words({""}));

  const auto rows = jx::ask::implied_rows(odd.pack);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].kind, "");
  EXPECT_EQ(rows[0].role, "plain");
  EXPECT_EQ(rows[0].unit, "");
  EXPECT_TRUE(std::isnan(rows[0].value));
  EXPECT_TRUE(rows[0].has_phrase);
  EXPECT_FALSE(rows[1].has_phrase);  // never found
  EXPECT_EQ(rows[1].value, HUGE_VAL);
  EXPECT_FALSE(rows[2].has_phrase);

  // No "terms" at all: nothing is noted or tagged.
  const jx::Model& bare = wording_fixture::variant([](jx::Pack& p) { p.terms = jx::json::Value(); });
  const WordingAnalysis b = analyse(bare, "The cart comes to rest with air resistance on an incline.");
  EXPECT_TRUE(b.notes.empty());
  EXPECT_TRUE(b.tags.empty());
  EXPECT_TRUE(jx::ask::implied_rows(bare.pack).empty());
}

}  // namespace
