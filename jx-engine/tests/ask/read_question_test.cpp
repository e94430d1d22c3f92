// The question reader's entry: the limits and their messages, and the
// decision of documented questions (alone, across capabilities, reading
// values differently, not answered), on the fixture pack.
#include <gtest/gtest.h>

#include <string>

#include "ask/ask_fixture.h"
#include "jx/ask.h"

namespace {

using jx::ask::read_question;

std::string ask(std::string_view question) {
  return jx::ask::read_question_text(ask_fixture::model(), question);
}

std::string keys_of(const jx::json::Value& object) {
  std::string out;
  for (const auto& m : object.members()) out += (out.empty() ? "" : " ") + m.key;
  return out;
}

std::string repeat(std::string_view piece, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += piece;
  return s;
}

TEST(read_question_test, limits) {
  const std::string too_long =
      R"({"outcome":"INVALID_INPUT","capability":null,"inputs":{},"target":null,)"
      R"("message":"The question is longer than 2000 characters."})";
  // Characters, not bytes: "é" takes two bytes and counts once.
  EXPECT_NE(ask(repeat("é", 2000)), too_long);
  EXPECT_EQ(ask(repeat("é", 2001)), too_long);
  EXPECT_NE(ask(repeat("x", 2000)), too_long);
  EXPECT_EQ(ask(repeat("x", 2001)), too_long);

  const std::string too_many =
      R"({"outcome":"INVALID_INPUT","capability":null,"inputs":{},"target":null,)"
      R"("message":"The question is too long to read."})";
  EXPECT_NE(ask(repeat("+", 399)), too_many);
  EXPECT_EQ(ask(repeat("+", 400)), too_many);
  EXPECT_EQ(ask(repeat("a ", 400)), too_many);

  for (const char* blank : {"", "   ", "\t\n\u00a0"}) {
    SCOPED_TRACE(blank);
    EXPECT_EQ(ask(blank),
              R"({"outcome":"UNRECOGNIZED_FORMAT","capability":null,"inputs":{},"target":null,)"
              R"("message":"Type a question, e.g. one of the documented examples."})");
  }
}

TEST(read_question_test, documented_question_decides) {
  const auto r = read_question(ask_fixture::model(), "Body mass index: m = 80 kg, h = 1.8 m");
  EXPECT_EQ(keys_of(r),
            "capability name kind inputs target request reading outcome message answer");
  EXPECT_EQ(jx::json::write(*r.find("inputs")), R"({"h":"1.8 m","m":"80 kg"})");
  EXPECT_EQ(r.find("reading")->text(), "form");
  EXPECT_EQ(r.find("outcome")->text(), "SOLVED");
  EXPECT_EQ(r.find("message")->text(), "Body mass index.");
  EXPECT_EQ(jx::json::write(*r.find("answer")->find("value")), "24.691358024691358");

  // A lead-in and closing marks are not part of the documented words.
  const auto polite = read_question(ask_fixture::model(),
                                    "Please calculate the body mass index: m = 80 kg, h = 1.8 m?");
  EXPECT_EQ(jx::json::write(*polite.find("inputs")), R"({"h":"1.8 m","m":"80 kg"})");

  // A documented value that the question does not write stays the form's own.
  const auto fixed =
      read_question(ask_fixture::model(), "Momentum of a car: m = 1200 kg, v = 0 m/s");
  EXPECT_EQ(jx::json::write(*fixed.find("inputs")), R"({"m":"1200 kg","v":"-1 m/s"})");
}

struct Case {
  const char* question;
  const char* result;
};

TEST(read_question_test, documented_refusals_and_ambiguity) {
  const Case cases[] = {
      // Two capabilities document the same words: both, in byte order.
      {"Mass and speed: m = 2 kg, v = 5 m/s",
       R"({"outcome":"AMBIGUOUS","capability":null,"inputs":{},"target":null,"message":"This question matches )"
       R"(documented questions of different capabilities, or reads its values differently: choose one.",)"
       R"("alternatives":[{"capability":"fix_kinetic_energy","name":"Kinetic energy"},)"
       R"({"capability":"fix_momentum","name":"Momentum"}],"reading":"form"})"},
      // An unanswered form: its own outcome.
      {"Body mass index: h = 1.75 m",
       R"({"outcome":"NEEDS_INPUT","capability":null,"inputs":{},"target":null,"message":"This documented )"
       R"(question is not answered by the package: see the capability's guide for what it computes.",)"
       R"("reading":"form"})"},
      // An unanswered form without an outcome.
      {"Tell me a joke about mass",
       R"({"outcome":"UNRECOGNIZED_FORMAT","capability":null,"inputs":{},"target":null,"message":"This )"
       R"(documented question is not answered by the package: see the capability's guide for what it )"
       R"(computes.","reading":"form"})"},
      // Answered and unanswered: only the answered one is an alternative.
      {"Body mass index: m = 70 kg, h = 5 m",
       R"({"outcome":"AMBIGUOUS","capability":null,"inputs":{},"target":null,"message":"This question matches )"
       R"(documented questions of different capabilities, or reads its values differently: choose one.",)"
       R"("alternatives":[{"capability":"fix_bmi","name":"Body mass index"}],"reading":"form"})"},
      // One capability, two readings of the values.
      {"Kinetic energy of 3 kg at 4 m/s",
       R"({"outcome":"AMBIGUOUS","capability":null,"inputs":{},"target":null,"message":"This question matches )"
       R"(documented questions of different capabilities, or reads its values differently: choose one.",)"
       R"("alternatives":[{"capability":"fix_kinetic_energy","name":"Kinetic energy"}],"reading":"form"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    EXPECT_EQ(ask(c.question), c.result);
  }
}

TEST(read_question_test, documented_questions_that_agree_decide_as_one) {
  // Two forms of one capability with the same wording read the same values.
  const auto r = read_question(ask_fixture::model(), "Kinetic energy: m = 6 kg, v = 7 m/s");
  EXPECT_EQ(r.find("capability")->text(), "fix_kinetic_energy");
  EXPECT_EQ(r.find("reading")->text(), "form");
  EXPECT_EQ(r.find("outcome")->text(), "SOLVED");
  EXPECT_EQ(jx::json::write(*r.find("answer")->find("value")), "147.0");
  // The engine's refusal is carried, with its answer.
  const auto refused = read_question(ask_fixture::model(), "Kinetic energy: m = 0 kg, v = 7 m/s");
  EXPECT_EQ(refused.find("outcome")->text(), "INVALID_INPUT");
  EXPECT_EQ(refused.find("message")->text(),
            "Kinetic energy: the condition m > 0 does not hold for these inputs.");
  EXPECT_NE(refused.find("answer"), nullptr);
}

TEST(read_question_test, questions_no_documented_question_reads) {
  // Words of the pack: the best hit's capability is read, and what the
  // question leaves open is said.
  const auto r = read_question(ask_fixture::model(), "How heavy is a body of this mass?");
  EXPECT_EQ(keys_of(r), "capability name kind inputs target request reading outcome needs message");
  EXPECT_EQ(r.find("outcome")->text(), "NEEDS_INPUT");
  EXPECT_EQ(r.find("reading")->text(), "reader");
  EXPECT_EQ(r.find("message")->text(),
            "This looks like Body mass index, but the question could not be read completely (it "
            "needs: m, h; the question does not name a result this capability gives; the asked "
            "'heavy' is not a word of this capability). Check the inputs and solve it from the "
            "form.");
  // Stop words only: nothing to search with.
  EXPECT_EQ(
      ask("What is the value of it?"),
      R"({"outcome":"UNRECOGNIZED_FORMAT","capability":null,"inputs":{},"target":null,"message":"No )"
      R"(capability of this model matches these words. Search the capabilities or use one of the )"
      R"(documented examples."})");
}

TEST(read_question_test, query_words) {
  const auto t = jx::ask::tokenize("What's the dose's effect on doses, and the Dose 5 mg?");
  const auto groups = jx::ask::query_words(t, 0, t.size());
  std::string got;
  for (const auto& g : groups) {
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].weight, 1.0f);
    got += g[0].term + " ";
  }
  EXPECT_EQ(got, "dose effect mg ");
  std::string many;
  for (int i = 0; i < 70; ++i) many += "word" + std::to_string(i) + " ";
  const auto t2 = jx::ask::tokenize(many);
  EXPECT_EQ(jx::ask::query_words(t2, 0, t2.size()).size(), 60u);
  EXPECT_TRUE(jx::ask::query_words(t2, 5, 5).empty());
}

}  // namespace
