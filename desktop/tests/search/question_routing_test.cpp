// Question routing: input values as form texts, readings with their score,
// alternatives and needs, questions read as no capability, and the real
// reader behind route_question.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "zorvik/catalogue.h"
#include "zorvik/question.h"

namespace {

using namespace zorvik;

// Records unparsable JSON as a test failure that names the text, then returns an empty value so
// the test can go on.
jx::json::Value parse(std::string_view text) {
  auto v = jx::json::parse(text);
  EXPECT_TRUE(v.ok()) << text;
  return v ? std::move(v).value() : jx::json::Value();
}

std::string keys(const std::vector<SearchHit>& hits) {
  std::string out;
  // Joins the hits' keys with single spaces in their order, so an empty list gives an empty
  // string.
  for (const auto& h : hits) out += (out.empty() ? "" : " ") + h.key;
  return out;
}

// Searches that answer fixed texts and count their calls.
struct FakeSearches {
  std::string engine_answer = "[]";
  std::vector<SearchHit> desktop_answer;
  int engine_calls = 0, desktop_calls = 0;
  size_t engine_limit = 0, desktop_limit = 0;
  // Both callbacks capture this, so the FakeSearches must outlive the RouteSearches it hands out.
  RouteSearches fns() {
    return {[this](std::string_view, size_t limit) {
              ++engine_calls;
              engine_limit = limit;
              return engine_answer;
            },
            [this](std::string_view, size_t limit) {
              ++desktop_calls;
              desktop_limit = limit;
              return desktop_answer;
            }};
  }
};

// A string splits into value and unit only when a number is followed by white space; otherwise it
// stays whole as the value, with an empty unit. Other JSON keeps its written form: a top-level
// null becomes empty, a flat array joins its items with a comma and a space, and nested arrays or
// objects come out as compact JSON.
TEST(question_routing_test, read_values) {
  struct Case {
    const char* json;
    const char* value;
    const char* unit;
  };
  const Case cases[] = {
      {R"("70 kg")", "70", "kg"},
      {R"("  1.75 m ")", "1.75", "m"},
      {R"("-1.5e3 mol/L")", "-1.5e3", "mol/L"},
      {R"("1.75m")", "1.75m", ""},  // no white space after the number
      {R"("e5 kg")", "e5 kg", ""},  // no digit before the exponent letter
      {R"("3")", "3", ""},
      {R"("3   ")", "3", ""},
      {R"("2e kg")", "2e kg", ""},        // "e" without digits is not an exponent
      {R"("+.5\u00a0mg")", "+.5", "mg"},  // any Unicode white space separates
      {R"(". kg")", ". kg", ""},          // points without a digit are no number
      {R"("male")", "male", ""},
      {"70", "70", ""},
      {"7.0e1", "7.0e1", ""},
      {"null", "", ""},
      {"true", "true", ""},
      {"false", "false", ""},
      {"[1, 2, 3]", "1, 2, 3", ""},
      {R"([1.5, "a", null, true])", "1.5, a, null, true", ""},
      {"[]", "", ""},
      {"[[1, 2], [3, 4]]", "[[1,2],[3,4]]", ""},
      {R"({"a": 1})", R"({"a":1})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const ReadValue r = read_value_from_json("x", parse(c.json));
    EXPECT_EQ(r.symbol, "x");
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.unit, c.unit);
  }
}

// The engine search is asked once for 20 hits, and its score fills the hit. hvnc_bmi appears with
// 3.25 and then 1, and 3.25 is taken.
TEST(question_routing_test, reading) {
  FakeSearches s;
  s.engine_answer =
      R"([{"key":"hvnc_other","score":9.0},{"key":"hvnc_bmi","score":3.25},{"key":"hvnc_bmi","score":1}])";
  // The values come from request.inputs in their written order, not from the top-level inputs, and
  // "70 kg" splits into value and unit. The catalogue's name replaces the reader's.
  const auto r = parse(R"({"capability":"hvnc_bmi","name":"Reader's name","kind":"procedure",
      "inputs":{"ignored":"1"},"target":null,
      "request":{"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"1.75 m"},"target":null},
      "reading":"form","outcome":"SOLVED","message":"Body mass index.","answer":{"outcome":"SOLVED"}})");
  const QuestionRoute route = route_ask_result(r, "q", s.fns());
  const auto* sr = std::get_if<StoredReading>(&route);
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(s.engine_calls, 1);
  EXPECT_EQ(s.engine_limit, 20u);
  EXPECT_EQ(s.desktop_calls, 0);
  EXPECT_EQ(sr->hit.key, "hvnc_bmi");
  EXPECT_EQ(sr->hit.model_id, "halvenic_science");
  EXPECT_EQ(sr->hit.name,
            capability_topic("halvenic_science", "hvnc_bmi")->name);  // the catalogue's name
  EXPECT_EQ(sr->hit.score, 3.25f);
  EXPECT_EQ(sr->values, (std::vector<ReadValue>{{"m", "70", "kg"}, {"h", "1.75", "m"}}));
  EXPECT_EQ(sr->target, std::nullopt);
  EXPECT_EQ(sr->outcome, "SOLVED");
  EXPECT_EQ(sr->message, "Body mass index.");
  // answered holds because the outcome is SOLVED and an answer object is present.
  EXPECT_TRUE(sr->answered);
  EXPECT_TRUE(sr->needs.empty());
  EXPECT_TRUE(sr->alternatives.empty());
}

TEST(question_routing_test, incomplete_and_ambiguous_readings) {
  FakeSearches s;
  s.engine_answer = "not json";
  // Here request.inputs is a number, so the top-level inputs are read instead, and the number 3
  // becomes "3" with no unit.
  const auto r = parse(R"({"capability":"hvnc_x","name":"X","inputs":{"a":3},
      "request":{"key":"hvnc_x","inputs":7,"target":"T"},
      "alternatives":[{"capability":"hvnc_x","name":"X"},{"capability":"hvnc_a"},{"capability":1},
        {"capability":"hvnc_b","name":"B"},{"capability":"hvnc_a","name":"again"},{"capability":"hvnc_c"},
        {"capability":"hvnc_d"},{"capability":"hvnc_e"},{"capability":"hvnc_f"},{"capability":"hvnc_g"}],
      "outcome":"NEEDS_INPUT","needs":["m",2,"h"],"message":"This looks like X ..."})");
  const QuestionRoute incomplete = route_ask_result(r, "q", s.fns());
  ASSERT_TRUE(std::holds_alternative<StoredReading>(incomplete));
  const StoredReading& got = std::get<StoredReading>(incomplete);
  EXPECT_EQ(got.hit.score, 0.0f);  // the search's answer does not read
  EXPECT_EQ(got.hit.name, "X");    // not in the catalogue: the reader's name
  EXPECT_EQ(got.values,
            (std::vector<ReadValue>{{"a", "3", ""}}));  // the request's inputs are no object
  EXPECT_EQ(got.target, "T");
  // Itself and repeats dropped, then the first six kept.
  EXPECT_EQ(keys(got.alternatives), "hvnc_a hvnc_b hvnc_c hvnc_d hvnc_e hvnc_f");
  for (const auto& a : got.alternatives) EXPECT_EQ(a.score, 0.0f);
  // Needs that are not strings, such as 2, are left out.
  EXPECT_EQ(got.needs, (std::vector<std::string>{"m", "h"}));
  EXPECT_FALSE(got.answered);

  // An ambiguous reading is never answered, even with an answer.
  const auto amb =
      parse(R"({"capability":"hvnc_x","outcome":"AMBIGUOUS","answer":{"outcome":"SOLVED"}})");
  const QuestionRoute route = route_ask_result(amb, "q", s.fns());
  ASSERT_TRUE(std::holds_alternative<StoredReading>(route));
  EXPECT_FALSE(std::get<StoredReading>(route).answered);
  // A result with no inputs gives no values.
  EXPECT_TRUE(std::get<StoredReading>(route).values.empty());
  // A null answer is no answer.
  const auto null_answer = parse(R"({"capability":"hvnc_x","outcome":"SOLVED","answer":null})");
  EXPECT_FALSE(std::get<StoredReading>(route_ask_result(null_answer, "q", s.fns())).answered);
}

TEST(question_routing_test, unread_questions) {
  FakeSearches s;
  for (int i = 0; i < 8; ++i)
    s.desktop_answer.push_back(
        make_search_hit("halvenic_science", "hvnc_k" + std::to_string(i), "", "", 1.0f));

  // The reader's own ambiguity: its message and its alternatives, no search.
  const auto amb = parse(R"({"outcome":"AMBIGUOUS","capability":null,"inputs":{},"target":null,
      "message":"This question matches documented questions ...: choose one.",
      "alternatives":[{"capability":"hvnc_bmi","name":"n"},{"capability":"hvnc_zz","name":"Z"}],"reading":"form"})");
  // The reader's alternatives become the closest hits in their order, keeping the reader's name Z,
  // and neither search runs.
  QuestionRoute route = route_ask_result(amb, "q", s.fns());
  const auto* u = std::get_if<Unread>(&route);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->message, "This question matches documented questions ...: choose one.");
  EXPECT_EQ(keys(u->closest), "hvnc_bmi hvnc_zz");
  EXPECT_EQ(u->closest[1].name, "Z");
  EXPECT_EQ(s.desktop_calls, 0);
  EXPECT_EQ(s.engine_calls, 0);

  // Any other refusal: the fixed text, and the desktop search when the
  // reader names no alternative.
  for (
      const char* text :
      {R"({"outcome":"INVALID_INPUT","capability":null,"message":"The question is too long to read."})",
       R"({"outcome":"AMBIGUOUS","capability":null,"message":""})",
       R"({"outcome":"OUT_OF_SCOPE","capability":null,"alternatives":[]})", "[]"}) {
    // The cases are a reader message that gives way to the fixed text, an ambiguity with an empty
    // message, an empty alternatives list, and a result that is no object.
    SCOPED_TRACE(text);
    route = route_ask_result(parse(text), "q", s.fns());
    u = std::get_if<Unread>(&route);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->message, kUnreadQuestionMessage);
    // The fake returns eight hits whatever the limit, so six closest hits show that the route
    // itself keeps at most six, after asking for six.
    EXPECT_EQ(u->closest.size(), 6u);
    EXPECT_EQ(s.desktop_limit, 6u);
  }
}

TEST(question_routing_test, route_question_reads_with_the_model) {
  // A question of only white space is not read at all: it gives the blank message and no closest
  // hits.
  const QuestionRoute blank = route_question(" \t ");
  ASSERT_TRUE(std::holds_alternative<Unread>(blank));
  EXPECT_EQ(std::get<Unread>(blank).message, kBlankQuestionMessage);
  EXPECT_TRUE(std::get<Unread>(blank).closest.empty());

  // The real reader orders the values h then m, unlike their order in the question text.
  const QuestionRoute route = route_question("  Body mass index: m = 90 kg, h = 180 cm  ");
  const auto* sr = std::get_if<StoredReading>(&route);
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(sr->hit.key, "hvnc_bmi");
  EXPECT_EQ(sr->hit.topic, "Biomechanics");
  EXPECT_GT(sr->hit.score, 0.0f);
  EXPECT_EQ(sr->values, (std::vector<ReadValue>{{"h", "180", "cm"}, {"m", "90", "kg"}}));
  EXPECT_EQ(sr->outcome, "SOLVED");
  EXPECT_TRUE(sr->answered);

  const QuestionRoute unread = route_question("What colour is the sky on Mars?");
  ASSERT_TRUE(std::holds_alternative<Unread>(unread));
  EXPECT_EQ(std::get<Unread>(unread).message, kUnreadQuestionMessage);
  // An unread question yields at most six closest hits, and possibly fewer.
  EXPECT_LE(std::get<Unread>(unread).closest.size(), 6u);
}

// A question no documented question follows is read by the candidate
// stage: a complete reading is answered, an incomplete one names its needs.
TEST(question_routing_test, free_form_questions) {
  const QuestionRoute route =
      route_question("What is the body mass index with m = 90 kg and h = 180 cm?");
  const auto* sr = std::get_if<StoredReading>(&route);
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(sr->hit.key, "hvnc_bmi");
  // Here the values keep the order of the question, m then h.
  EXPECT_EQ(sr->values, (std::vector<ReadValue>{{"m", "90", "kg"}, {"h", "180", "cm"}}));
  EXPECT_EQ(sr->outcome, "SOLVED");
  EXPECT_TRUE(sr->answered);

  // Only h is missing, so the reading needs h and is not answered.
  const QuestionRoute partial = route_question("What is the body mass index with m = 90 kg?");
  const auto* p = std::get_if<StoredReading>(&partial);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->hit.key, "hvnc_bmi");
  EXPECT_EQ(p->outcome, "NEEDS_INPUT");
  EXPECT_EQ(p->needs, std::vector<std::string>{"h"});
  EXPECT_FALSE(p->answered);
}

}  // namespace
