// Questions read against relations: the asked symbol, stated and implied
// values, needs and defaults, situation and wording notes, and the
// candidate stage's preference for a complete relation reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/wording_fixture.h"
#include "jx/ask.h"
#include "jx/capability_reading.h"
#include "jx/json.h"
#include "jx/question_values.h"
#include "jx/reading.h"
#include "jx/search.h"
#include "jx/search_index.h"

namespace {

using jx::ask::Reading;
using jx::ask::RelationReadings;
using Words = std::vector<std::string>;

std::vector<jx::ask::ScoredEntry> hits_of(const jx::ask::SearchIndex& index,
                                          const std::vector<jx::ask::Token>& tokens) {
  const auto [begin, end] = jx::ask::trim_question_tokens(tokens);
  return jx::ask::score_index_entries(index, jx::ask::query_words(tokens, begin, end));
}

RelationReadings relations_of(const jx::Model& model, std::string_view question) {
  const auto index = jx::ask::get_search_index(model);
  const auto tokens = jx::ask::tokenize(question);
  return jx::ask::read_relations(model, *index, tokens, hits_of(*index, tokens));
}

RelationReadings relations_of(std::string_view question) {
  return relations_of(wording_fixture::model(), question);
}

const Reading* find_reading(const RelationReadings& rr, std::string_view key) {
  for (const Reading& r : rr.readings) {
    if (r.key == key) return &r;
  }
  return nullptr;
}

// "u=0.0 m/s a=2 m/s^2": the inputs in their order, every one a Text.
std::string inputs_text(const Reading& r) {
  std::string out;
  for (const auto& in : r.inputs) {
    if (!out.empty()) out += ' ';
    out += in.symbol + "=" + (in.value.is_text() ? in.value.as_text() : "<not a text>");
  }
  return out;
}

std::string text_of(const jx::json::Value& object, std::string_view key) {
  const jx::json::Value* v = object.find(key);
  return v ? (v->is_string() ? v->text() : jx::json::write(*v)) : "<absent>";
}

const char* const kFromRest = "A car accelerates from rest at 2 m/s^2 for 5 s. What is its final speed?";

// One relation per question: what it reads.
struct RelationCase {
  std::string_view question;
  std::string_view key;
  std::string target;
  std::string inputs;
  Words needs;
  Words doubts;
};

TEST(relation_reading_test, readings) {
  const RelationCase cases[] = {
      // Stated values by dimension, the initial speed implied by "from rest".
      {kFromRest, "fix_final_velocity", "v", "u=0.0 m/s a=2 m/s^2 t=5 s", {}, {}},
      // "comes to rest" sets the situation and places a zero final speed;
      // of the two speeds, the words "initial speed" place 6 m/s.
      {"A cart with an initial speed of 6 m/s comes to rest in 3 s. What is its acceleration?",
       "fix_final_velocity", "a", "v=0.0 m/s u=6 m/s t=3 s", {}, {}},
      // The gravity default applies when nothing says otherwise...
      {"A stone is dropped from a height of 20 m. How long does it take to fall?", "fix_fall_height",
       "t", "h=20 m", {}, {}},
      // ...and is needed when an "unless" tag is set.
      {"A stone is dropped from a height of 20 m on the moon. How long does it take to fall?",
       "fix_fall_height", "t", "h=20 m", {"g"}, {}},
      {"A car already moving accelerates at 2 m/s^2 for 5 s. What is its final speed?",
       "fix_final_velocity", "v", "a=2 m/s^2 t=5 s", {"u"}, {}},
      // A required situation that is missing is noted ("_" as a blank); the
      // reading is still made.
      {"A car goes at 2 m/s^2 for 5 s from rest. What is its final speed?", "fix_final_velocity",
       "v", "u=0.0 m/s a=2 m/s^2 t=5 s", {}, {"the situation 'accelerated' is not stated"}},
      {"A stone starts at a height of 20 m. How long does it take to fall?", "fix_fall_height", "t",
       "h=20 m", {}, {"the situation 'free fall' is not stated"}},
      // The situation notes, then the question-wide notes.
      {"A car moving at 20 m/s decelerates at 4 m/s^2 for 2 s. What is its final speed?",
       "fix_final_velocity", "v", "u=20 m/s a=4 m/s^2 t=2 s", {},
       {"the situation 'accelerated' is not stated",
        "the wording 'decelerat' is not read by this reader"}},
      // A "plain" label takes a symbol of any role: the one speed of kinetic
      // energy.
      {"A 3 kg ball has 24 J. How fast does it go?", "fix_kinetic_energy", "v", "E=24 J m=3 kg", {},
       {}},
      // Of two speeds the description sharing an asked stem decides ("final").
      {"A car accelerates from rest at 2 m/s^2 for 5 s. What is its final velocity?",
       "fix_final_velocity", "v", "u=0.0 m/s a=2 m/s^2 t=5 s", {}, {}},
      // An asked word the symbol does not hold: the first by bytes is named.
      {"A 3 kg ball moves at 4 m/s. What is its peak average kinetic energy?", "fix_kinetic_energy",
       "E", "m=3 kg v=4 m/s", {}, {"the asked 'average' is not part of kinetic energy"}},
      // ...but never a collection word.
      {"A 3 kg ball moves at 4 m/s. What is its sample kinetic energy?", "fix_kinetic_energy", "E",
       "m=3 kg v=4 m/s", {}, {}},
  };
  for (const RelationCase& c : cases) {
    SCOPED_TRACE(c.question);
    const RelationReadings rr = relations_of(c.question);
    const Reading* r = find_reading(rr, c.key);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->target, c.target);
    EXPECT_EQ(inputs_text(*r), c.inputs);
    EXPECT_EQ(r->needs, c.needs);
    EXPECT_EQ(r->doubts, c.doubts);
    EXPECT_EQ(r->unread, 0u);
    EXPECT_EQ(r->bonus, 0.0f);
  }
}

// Relations that the search proposes but that do not fit give no reading.
struct NoReadingCase {
  std::string_view question;
  std::string_view key;
};

TEST(relation_reading_test, relations_that_do_not_fit) {
  const NoReadingCase cases[] = {
      // An excluded situation.
      {"A spinning wheel accelerates from rest at 2 m/s^2 for 5 s. What is its final speed?",
       "fix_final_velocity"},
      {"A ball is thrown from a height of 20 m. How long does it take to fall?", "fix_fall_height"},
      // A stated quantity that fits no input symbol.
      {"A 3 kg car accelerates from rest at 2 m/s^2 for 5 s. What is its final speed?",
       "fix_final_velocity"},
      // Two speeds whose descriptions share no asked stem ("speed" names both).
      {"A car accelerates from rest at 2 m/s^2 for 5 s. What is its speed?", "fix_final_velocity"},
      // A "final" label takes only a symbol of the role "final".
      {"A 3 kg ball has 24 J. What is its final speed?", "fix_kinetic_energy"},
      // A stated value that two symbols want equally.
      {"A car at 3 m/s accelerates at 2 m/s^2 for 5 s. What is its acceleration?",
       "fix_final_velocity"},
  };
  for (const NoReadingCase& c : cases) {
    SCOPED_TRACE(c.question);
    EXPECT_EQ(find_reading(relations_of(c.question), c.key), nullptr);
  }
}

TEST(relation_reading_test, notes_of_the_question) {
  // No label among the asked words: no reading, and the last note says so.
  RelationReadings rr = relations_of("Tell me about a stone dropped with air resistance.");
  EXPECT_TRUE(rr.readings.empty());
  EXPECT_EQ(rr.notes, Words({"the wording 'air resistance' is not read by this reader",
                             "the asked quantity is not named"}));
  // With a label, the notes are the analysis' own.
  rr = relations_of("With air resistance, a stone is dropped from 20 m. How long does it take?");
  EXPECT_EQ(rr.notes, Words({"the wording 'air resistance' is not read by this reader"}));
  ASSERT_NE(find_reading(rr, "fix_fall_height"), nullptr);
  EXPECT_EQ(find_reading(rr, "fix_fall_height")->doubts, rr.notes);
}

TEST(relation_reading_test, score_and_the_first_forty_hits) {
  const jx::Model& model = wording_fixture::model();
  const auto index = jx::ask::get_search_index(model);
  const auto tokens = jx::ask::tokenize(kFromRest);
  size_t relation = 0, procedure = 0;
  for (size_t i = 0; i < index->entries.size(); ++i) {
    if (index->entries[i].key == "fix_final_velocity") relation = i;
    if (index->entries[i].key == "fix_speed_after_time") procedure = i;
  }
  // Every hit counts toward the forty, whether it names a relation or not.
  std::vector<jx::ask::ScoredEntry> hits(39, {procedure, 9.0f});
  hits.push_back({relation, 2.5f});
  RelationReadings rr = jx::ask::read_relations(model, *index, tokens, hits);
  ASSERT_EQ(rr.readings.size(), 1u);
  EXPECT_EQ(rr.readings[0].score, 2.5f);  // the hit's score
  hits.insert(hits.begin(), {procedure, 9.0f});
  rr = jx::ask::read_relations(model, *index, tokens, hits);
  EXPECT_TRUE(rr.readings.empty());
}

TEST(relation_reading_test, implied_values_fill_the_first_free_symbol) {
  // Two initial speeds: "from rest" gives the first a zero, or the second
  // when the first already holds a stated value.
  const jx::Model& model = wording_fixture::variant([](jx::Pack& p) {
    jx::Relation r;
    r.key = "fix_two_carts";
    r.name = "Gap between two carts";
    auto symbol = [](std::string name, std::string kind, std::string role, std::string desc) {
      jx::RelationSymbol s;
      s.name = std::move(name);
      s.kind = std::move(kind);
      s.role = std::move(role);
      s.desc = std::move(desc);
      return s;
    };
    r.symbols = {symbol("d", "length", "gap", "gap between the carts"),
                 symbol("u1", "speed", "initial", "leading cart speed"),
                 symbol("u2", "speed", "initial", "trailing cart speed"),
                 symbol("t", "time", "plain", "elapsed time")};
    p.relations.push_back(std::move(r));
    p.labels.insert_or_assign("gap", jx::Label{"length", "gap"});
  });
  RelationReadings rr = relations_of(model, "Both carts start from rest. What is the gap after 4 s?");
  const Reading* r = find_reading(rr, "fix_two_carts");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(inputs_text(*r), "u1=0.0 m/s t=4 s");
  EXPECT_EQ(r->needs, Words({"u2"}));
  rr = relations_of(model,
                    "The leading cart moves off at 3 m/s, the trailing cart starts from rest. "
                    "What is the gap after 4 s?");
  r = find_reading(rr, "fix_two_carts");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(inputs_text(*r), "u1=3 m/s u2=0.0 m/s t=4 s");
  EXPECT_TRUE(r->needs.empty());
}

// Through the whole reader.

TEST(relation_reading_test, a_complete_relation_reading_is_preferred) {
  const jx::Model& model = wording_fixture::model();
  // The look-alike procedure reads this question completely too...
  const auto index = jx::ask::get_search_index(model);
  const auto tokens = jx::ask::tokenize(
      "A car accelerates from rest with a constant acceleration of 2 m/s^2 for a time of 5 s. "
      "What is its final speed?");
  const Reading p = jx::ask::read_capability(
      model.pack, *index, *jx::find_procedure(model.pack.procedures, "fix_speed_after_time"), tokens);
  EXPECT_TRUE(jx::ask::is_complete(p)) << jx::ask::reading_trace_line(p);
  // ...but the relation's complete reading alone remains.
  for (std::string_view q :
       {std::string_view(kFromRest),
        std::string_view("A car accelerates from rest with a constant acceleration of 2 m/s^2 for "
                         "a time of 5 s. What is its final speed?")}) {
    SCOPED_TRACE(q);
    const auto r = jx::ask::read_question(model, q);
    EXPECT_EQ(text_of(r, "capability"), "fix_final_velocity");
    EXPECT_EQ(text_of(r, "kind"), "formula");
    EXPECT_EQ(text_of(r, "target"), "v");
    EXPECT_EQ(text_of(r, "alternatives"), "<absent>");
    EXPECT_EQ(text_of(r, "outcome"), "SOLVED");
    EXPECT_EQ(text_of(*r.find("answer"), "value"), "10.0");
    EXPECT_EQ(text_of(*r.find("request"), "target"), "v");
  }
}

TEST(relation_reading_test, questions_in_words) {
  const jx::Model& model = wording_fixture::model();
  auto r = jx::ask::read_question(
      model, "A cart with an initial speed of 6 m/s comes to rest in 3 s. What is its acceleration?");
  EXPECT_EQ(text_of(r, "capability"), "fix_final_velocity");
  EXPECT_EQ(text_of(r, "inputs"), R"({"v":"0.0 m/s","u":"6 m/s","t":"3 s"})");
  EXPECT_EQ(text_of(r, "outcome"), "SOLVED");
  EXPECT_EQ(text_of(*r.find("answer"), "value"), "-2.0");

  r = jx::ask::read_question(
      model, "A stone is dropped from a height of 20 m on the moon. How long does it take to fall?");
  EXPECT_EQ(text_of(r, "capability"), "fix_fall_height");
  EXPECT_EQ(text_of(r, "outcome"), "NEEDS_INPUT");
  EXPECT_EQ(text_of(r, "needs"), R"(["g"])");

  // A "wording" note reaches the procedure readings too: nothing is solved.
  r = jx::ask::read_question(
      model, "A car decelerates at 2 m/s^2 for a time of 5 s. What speed does it reach?");
  EXPECT_EQ(text_of(r, "capability"), "fix_speed_after_time");
  EXPECT_EQ(text_of(r, "outcome"), "NEEDS_INPUT");
  EXPECT_NE(text_of(r, "message").find("the wording 'decelerat' is not read by this reader"),
            std::string::npos);

  // No reading at all: the notes join the message.
  EXPECT_EQ(
      jx::ask::read_question_text(
          model, "A ball is thrown with air resistance from 20 m. How long does it take to fall?"),
      R"({"outcome":"OUT_OF_SCOPE","capability":null,"inputs":{},"target":null,"message":"No )"
      R"(capability of this model reads this question (the wording 'air resistance' is not read by )"
      R"(this reader). Search the capabilities, or use a documented example.","alternatives":[)"
      R"({"capability":"fix_fall_height","name":"Height fallen from rest"},)"
      R"({"capability":"fix_kinetic_energy","name":"Kinetic energy of a moving body"},)"
      R"({"capability":"fix_distance_after_time","name":"Distance covered accelerating from rest"},)"
      R"({"capability":"fix_final_velocity","name":"Velocity under uniform acceleration"}]})");
}

}  // namespace
