// The candidate stage of the question reader: free-form questions read
// against the capabilities the search proposes, the choice among readings
// (solved, ambiguous, needs input), sense words, and the debug trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ask/ask_fixture.h"
#include "ask/reader_fixture.h"
#include "jx/ask.h"
#include "jx/reading.h"

namespace {

using jx::ask::Reading;

std::string keys_of(const jx::json::Value& object) {
  std::string out;
  for (const auto& m : object.members()) out += (out.empty() ? "" : " ") + m.key;
  return out;
}

std::string text_of(const jx::json::Value& object, std::string_view key) {
  const jx::json::Value* v = object.find(key);
  return v ? (v->is_string() ? v->text() : jx::json::write(*v)) : "<absent>";
}

TEST(candidates_test, sir_final_size_in_words) {
  const auto r = jx::ask::read_question(reader_fixture::model(),
                                        "What is the susceptible fraction at the end of an SIR "
                                        "epidemic with R0 = 2.5, s0 = 0.99, i0 = 0.01?");
  EXPECT_EQ(keys_of(r),
            "capability name kind inputs target request reading outcome message answer");
  EXPECT_EQ(text_of(r, "capability"), "fix_sir_final_size");
  EXPECT_EQ(text_of(r, "inputs"), R"({"R0":2.5,"s0":0.99,"i0":0.01})");
  EXPECT_EQ(text_of(r, "target"), "s_inf");
  EXPECT_EQ(
      text_of(r, "request"),
      R"({"key":"fix_sir_final_size","inputs":{"R0":2.5,"s0":0.99,"i0":0.01},"target":null})");
  EXPECT_EQ(text_of(r, "reading"), "reader");
  EXPECT_EQ(text_of(r, "outcome"), "SOLVED");
  EXPECT_EQ(text_of(r, "message"),
            "SIR epidemic model: final size (final susceptible fraction and attack fraction).");
  // The root of ln(0.99/x) = 2.5 (1 - x) below 1/2.5 (scipy's brentq: 0.105894194...).
  EXPECT_EQ(text_of(*r.find("answer"), "value").substr(0, 9), "0.1058941");
}

TEST(candidates_test, documented_question_takes_the_asked_output) {
  // The documented reading's target is the output the words ask for; the
  // request of a procedure still carries none.
  const auto r =
      jx::ask::read_question(ask_fixture::model(), "Body mass index: m = 80 kg, h = 1.8 m");
  EXPECT_EQ(text_of(r, "reading"), "form");
  EXPECT_EQ(text_of(r, "target"), "BMI");
  EXPECT_EQ(text_of(*r.find("request"), "target"), "null");
  const auto s = jx::ask::read_question(reader_fixture::model(),
                                        "SIR final size: R0 = 2.5, s0 = 0.99, i0 = 0.01");
  EXPECT_EQ(text_of(s, "reading"), "form");
  EXPECT_EQ(text_of(s, "target"), "null");  // "size" is no output's word nor the name's head
}

TEST(candidates_test, sense_words) {
  const jx::Model& m = reader_fixture::model();
  // Only the first sense word is reported, on every reading: none is complete.
  const auto r = jx::ask::read_question(m,
                                        "What is the kinetic energy, not the momentum, with m = 3 "
                                        "kg and v = 4 m/s, without friction?");
  EXPECT_EQ(text_of(r, "outcome"), "NEEDS_INPUT");
  EXPECT_NE(text_of(r, "message")
                .find("the word 'not' changes the meaning in a way this reader does not read"),
            std::string::npos);
  EXPECT_EQ(text_of(r, "message").find("'without'"), std::string::npos);
  const auto c = jx::ask::read_question(m, "Wheel turn: side = left, counter-clockwise");
  EXPECT_NE(text_of(c, "message").find("the word 'clockwise' changes the meaning"),
            std::string::npos);
  const auto d =
      jx::ask::read_question(m, "What is the kinetic energy when it doesn't move, m = 3 kg?");
  EXPECT_NE(text_of(d, "message").find("the word 'doesnt' changes the meaning"), std::string::npos);
}

TEST(candidates_test, out_of_scope_and_unrecognized) {
  // Only a relation answers to these words, and the pack has no label to
  // name the asked quantity: the relation's note joins the message.
  EXPECT_EQ(
      jx::ask::read_question_text(ask_fixture::model(), "What is the area of a square?"),
      R"({"outcome":"OUT_OF_SCOPE","capability":null,"inputs":{},"target":null,"message":"No capability )"
      R"(of this model reads this question (the asked quantity is not named). Search the )"
      R"(capabilities, or use a documented example.",)"
      R"("alternatives":[{"capability":"fix_square","name":"Area of a square"}]})");
  EXPECT_EQ(
      jx::ask::read_question_text(reader_fixture::model(), "Which is it?"),
      R"({"outcome":"UNRECOGNIZED_FORMAT","capability":null,"inputs":{},"target":null,"message":"No )"
      R"(capability of this model matches these words. Search the capabilities or use one of the )"
      R"(documented examples."})");
}

Reading reading(std::string key, float score, bool complete) {
  Reading r;
  r.key = std::move(key);
  r.score = score;
  if (complete) {
    r.inputs = {{"m", jx::InputValue::text("3 kg")}, {"v", jx::InputValue::text("4 m/s")}};
  } else {
    r.needs = {"v"};
  }
  return r;
}

TEST(candidates_test, choice_among_readings) {
  const jx::Model& m = ask_fixture::model();
  // An incomplete reading 1.5 times ahead of the first complete one.
  auto r = jx::ask::choose_reading(
      m, {reading("fix_momentum", 3.0f, false), reading("fix_kinetic_energy", 2.0f, true)});
  EXPECT_EQ(
      keys_of(r),
      "capability name kind inputs target request reading alternatives outcome needs message");
  EXPECT_EQ(text_of(r, "capability"), "fix_momentum");
  EXPECT_EQ(text_of(r, "outcome"), "AMBIGUOUS");
  EXPECT_EQ(text_of(r, "message"), "This could be Momentum or Kinetic energy: choose one.");
  EXPECT_EQ(text_of(r, "alternatives"),
            R"([{"capability":"fix_kinetic_energy","name":"Kinetic energy"}])");
  // Less than 1.5 times ahead: the complete reading is solved.
  r = jx::ask::choose_reading(
      m, {reading("fix_momentum", 3.0f, false), reading("fix_kinetic_energy", 2.01f, true)});
  EXPECT_EQ(keys_of(r),
            "capability name kind inputs target request reading outcome message answer");
  EXPECT_EQ(text_of(r, "capability"), "fix_kinetic_energy");
  EXPECT_EQ(text_of(r, "outcome"), "SOLVED");
  EXPECT_EQ(text_of(r, "message"), "Kinetic energy.");
  // The best reading is the complete one.
  r = jx::ask::choose_reading(
      m, {reading("fix_momentum", 9.0f, true), reading("fix_bmi", 8.0f, false)});
  EXPECT_EQ(text_of(r, "capability"), "fix_momentum");
  EXPECT_EQ(text_of(r, "outcome"), "SOLVED");

  // Two complete readings within a factor 1.2: ambiguous, no answer.
  r = jx::ask::choose_reading(
      m, {reading("fix_kinetic_energy", 5.0f, true), reading("fix_momentum", 4.5f, true)});
  EXPECT_EQ(keys_of(r),
            "capability name kind inputs target request reading alternatives outcome message");
  EXPECT_EQ(text_of(r, "outcome"), "AMBIGUOUS");
  EXPECT_EQ(text_of(r, "message"),
            "This question can be read by several capabilities (fix_kinetic_energy, fix_momentum): "
            "choose one.");
  EXPECT_EQ(text_of(r, "alternatives"), R"([{"capability":"fix_momentum","name":"Momentum"}])");
  // Beyond 1.2 and not asking for the same output: the first is solved.
  r = jx::ask::choose_reading(
      m, {reading("fix_kinetic_energy", 10.0f, true), reading("fix_momentum", 8.0f, true)});
  EXPECT_EQ(text_of(r, "outcome"), "SOLVED");
  // Within a factor 2 when both ask for the same output symbol.
  auto a = reading("fix_kinetic_energy", 10.0f, true), b = reading("fix_momentum", 5.0f, true);
  a.target = b.target = "E_k";
  r = jx::ask::choose_reading(m, {a, b});
  EXPECT_EQ(text_of(r, "outcome"), "AMBIGUOUS");
  b.score = 4.9f;
  r = jx::ask::choose_reading(m, {a, b});
  EXPECT_EQ(text_of(r, "outcome"), "SOLVED");

  // None complete: the best, with the later readings' other keys (at most 4,
  // repeats kept) as alternatives.
  r = jx::ask::choose_reading(
      m, {reading("fix_bmi", 9.0f, false), reading("fix_momentum", 8.0f, false),
          reading("fix_bmi", 7.0f, false), reading("fix_kinetic_energy", 6.0f, false),
          reading("fix_velocity", 5.0f, false), reading("fix_momentum", 4.0f, false),
          reading("fix_native", 3.0f, false)});
  EXPECT_EQ(text_of(r, "capability"), "fix_bmi");
  EXPECT_EQ(text_of(r, "outcome"), "NEEDS_INPUT");
  EXPECT_EQ(
      text_of(r, "alternatives"),
      R"([{"capability":"fix_momentum","name":"Momentum"},{"capability":"fix_kinetic_energy","name":)"
      R"("Kinetic energy"},{"capability":"fix_velocity","name":"Velocity under uniform acceleration"},)"
      R"({"capability":"fix_momentum","name":"Momentum"}])");
}

TEST(candidates_test, trace_line) {
  Reading r;
  r.key = "fix_bmi";
  r.score = 12.5f;
  r.needs = {"h"};
  r.unread = 1;
  r.doubts = {"a \"b\"\\c", "tab\there"};
  r.target = "BMI";
  EXPECT_EQ(jx::ask::reading_trace_line(r),
            "fix_bmi                                  score  12.500 complete false needs [\"h\"] "
            "unread 1 "
            "doubt [\"a \\\"b\\\"\\\\c\", \"tab\\there\"] target Some(\"BMI\")");
  Reading c;
  c.key = std::string(45, 'k');
  c.score = 1234.5678f;
  EXPECT_EQ(jx::ask::reading_trace_line(c),
            std::string(45, 'k') +
                " score 1234.568 complete true needs [] unread 0 doubt [] target None");
}

TEST(candidates_test, trace_only_with_one) {
  const std::string question = "What is the kinetic energy with m = 3 kg and v = 4 m/s?";
  auto trace = [&](const char* value) {
    if (value) {
      setenv("JX_ASK_DEBUG", value, 1);
    } else {
      unsetenv("JX_ASK_DEBUG");
    }
    testing::internal::CaptureStderr();
    (void)jx::ask::read_question(reader_fixture::model(), question);
    std::string out = testing::internal::GetCapturedStderr();
    unsetenv("JX_ASK_DEBUG");
    return out;
  };
  const std::string on = trace("1");
  EXPECT_EQ(on.rfind("fix_kinetic_energy ", 0), 0u) << on;
  size_t lines = 0;
  for (char ch : on) lines += ch == '\n';
  EXPECT_GE(lines, 1u);
  EXPECT_LE(lines, jx::ask::kMaxTraceLines);
  EXPECT_EQ(trace("true"), "");
  EXPECT_EQ(trace("11"), "");
  EXPECT_EQ(trace(nullptr), "");
}

}  // namespace
