// Values written as "name = value" follow the clause rules that hold the
// same value in words, over the model's own pack: a premise is placed and
// the actual value set aside; a value of another time, place, arm, person or
// of a source the question sets aside is held, and the subject's own value
// stays; an owned relation asked about is the subject; a value of now, a
// correction and someone measuring the subject read; censored times alone
// are no list of times. Each row stands beside its plain twin, which reads.
#include <gtest/gtest.h>

#include "question_case.h"

namespace {

using Case = hvnc_test::QuestionCase;

template <size_t N>
void expect_readings(const Case (&cases)[N]) {
  for (const Case& c : cases) hvnc_test::expect_reading(c);
}

#define IV_40 R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1","t":"6 h"})"
#define IV_NO_V R"({"D":"500 mg","k":"0.1 h^-1","t":"6 h"})"
#define SIR_18 R"({"R0":1.8,"s0":0.99,"i0":0.01})"
#define KM_MINE R"({"times":[3,5,8,10,12,14,15],"events":[1,0,1,1,0,1,0],"t":9.0})"
#define KM_DATA "times = [3, 5, 8, 10, 12, 14, 15], events = [1, 0, 1, 1, 0, 1, 0]"
#define IV_QUESTION \
  "A 500 mg IV bolus is given, V = 40 L, k = 0.1 h^-1. What is the concentration at 6 h?"

TEST(question_pairing_clauses_test, a_premise_beside_a_paired_value_is_placed) {
  const Case cases[] = {
      {"What would the odds ratio be with a = 30, b = 70, c = 15, d = 85, level 95% if a were 40?",
       "NEEDS_INPUT", R"({"a":40,"b":70.0,"c":15.0,"d":85.0,"level":0.95})",
       "'a = 30' is set aside for the premise 'if a were 40'"},
      {"Odds ratio with confidence interval: a = 40, b = 70, c = 15, d = 85, level = 95%", "SOLVED",
       R"({"a":40,"b":70,"c":15,"d":85,"level":0.95})", nullptr},
      // The premise ends the value before it: T2 reads.
      {"What would the spin echo signal be with M0 = 1, TR = 2000 ms, TE = 20 ms, T1 = 900 ms, T2 "
       "= 100 ms if TE were 30 ms?",
       "NEEDS_INPUT", R"({"M0":1.0,"TR":"2000 ms","TE":"30 ms","T1":"900 ms","T2":"100 ms"})",
       "'TE = 20 ms' is set aside for the premise 'if TE were 30 ms'"},
      {"Spin-echo signal: M0 = 1, TR = 2000 ms, TE = 30 ms, T1 = 900 ms, T2 = 100 ms", "SOLVED",
       R"({"M0":1.0,"T1":"900 ms","T2":"100 ms","TE":"30 ms","TR":"2000 ms"})", nullptr},
      // Before or after the values, as a premise in words or paired.
      {"What if TR were 15 ms? TR = 10 ms, T1 = 800 ms. Ernst angle?", "NEEDS_INPUT",
       R"({"TR":"15 ms","T1":"800 ms"})",
       "'TR = 10 ms' is set aside for the premise 'if TR were 15 ms'"},
      {"In our protocol TR = 10 ms. Suppose TR = 15 ms: what is the Ernst angle with T1 = 800 ms?",
       "NEEDS_INPUT", R"({"TR":"15 ms","T1":"800 ms"})",
       "'TR = 10 ms' is set aside for the premise 'TR = 15 ms'"},
      {"Ernst angle: TR = 15 ms, T1 = 800 ms", "SOLVED", R"({"T1":"800 ms","TR":"15 ms"})",
       nullptr},
      // A symbol written with "_" names its input in a premise.
      {"What if n_c were 100? events_t = 15, n_t = 100, events_c = 30, n_c = 80, level = 95%. "
       "Number needed to treat?",
       "NEEDS_INPUT", R"({"events_t":15.0,"n_t":100.0,"events_c":30.0,"n_c":100,"level":0.95})",
       "'n_c = 80' is set aside for the premise 'if n_c were 100'"},
  };
  expect_readings(cases);
}

TEST(question_pairing_clauses_test, another_time_place_arm_or_person_holds_its_pairing) {
  const Case cases[] = {
      {"SIR final size with R0 = 1.8 now, s0 = 0.99, i0 = 0.01. Last year R0 = 2.5.", "NEEDS_INPUT",
       SIR_18, "'R0 = 2.5' is not read as a stated value"},
      {"SIR final size with R0 = 1.8, s0 = 0.99, i0 = 0.01", "NEEDS_INPUT", SIR_18, nullptr},
      {"Body mass index: m = 70 kg, h = 1.75 m. In 2019 m = 56 kg.", "NEEDS_INPUT",
       R"({"m":"70 kg","h":"1.75 m"})", "'m = 56 kg' is not read as a stated value"},
      {"Body mass index: m = 70 kg, h = 1.75 m", "SOLVED", R"({"h":"1.75 m","m":"70 kg"})",
       nullptr},
      {"Yesterday, V = 50 L. " IV_QUESTION, "NEEDS_INPUT", IV_40,
       "'V = 50 L' is not read as a stated value"},
      {IV_QUESTION, "SOLVED", IV_40, nullptr},
      {"In the neighbouring town R0 = 2.5. SIR final size with R0 = 1.8, s0 = 0.99, i0 = 0.01?",
       "NEEDS_INPUT", SIR_18, "'R0 = 2.5' is not read as a stated value"},
      {"In healthy volunteers V = 50 L. " IV_QUESTION, "NEEDS_INPUT", IV_40,
       "'V = 50 L' is not read as a stated value"},
      {"My brother has m = 90 kg. What is my BMI with m = 70 kg and h = 1.75 m?", "NEEDS_INPUT",
       R"({"m":"70 kg","h":"1.75 m"})", "'m = 90 kg' is not read as a stated value"},
      // Another arm set against the subject's own lists.
      {"Kaplan-Meier survival at t = 9 for my arm: " KM_DATA
       ". Other arm: times = [2, 6, 9], events = [1, 1, 0].",
       "NEEDS_INPUT", KM_MINE, "'times = [2, 6, 9]' is not read as a stated value"},
      {"The control arm had times = [2, 6, 9], events = [1, 1, 0]. Kaplan-Meier survival at t = 9 "
       "with " KM_DATA ".",
       "NEEDS_INPUT", KM_MINE, "'events = [1, 1, 0]' is not read as a stated value"},
      {"Kaplan-Meier survival at t = 9: " KM_DATA, "NEEDS_INPUT", KM_MINE, nullptr},
  };
  expect_readings(cases);
}

TEST(question_pairing_clauses_test, a_source_set_aside_holds_its_pairing) {
  const Case cases[] = {
      {"I doubt V = 50 L. A 500 mg IV bolus is given, k = 0.1 h^-1. What is the concentration at 6 "
       "h?",
       "NEEDS_INPUT", IV_NO_V, "'V = 50 L' is not read as a stated value"},
      {"The textbook assumes V = 50 L, but that does not apply to her. A 500 mg IV bolus is given, "
       "k "
       "= 0.1 h^-1. What is the concentration at 6 h?",
       "NEEDS_INPUT", IV_NO_V, "'V = 50 L' is not read as a stated value"},
      {"It's doubtful that V = 50 L. " IV_QUESTION, "NEEDS_INPUT", IV_40,
       "'V = 50 L' is not read as a stated value"},
      // "no doubt" affirms (its "no" still keeps the answer from being computed).
      {"There is no doubt that V = 40 L. A 500 mg IV bolus is given, k = 0.1 h^-1. What is the "
       "concentration at 6 h?",
       "NEEDS_INPUT", IV_40, nullptr},
  };
  expect_readings(cases);
}

TEST(question_pairing_clauses_test, the_owned_relation_asked_about_is_the_subject) {
  const Case cases[] = {
      {"My son is 1.40 m and weighs 35 kg. I am 1.80 m and weigh 80 kg. What is my son's BMI?",
       "NEEDS_INPUT", R"({"m":"35 kg","h":"1.40 m"})", "'I am 1.80 m' is not read"},
      {"Her son is 1.40 m and weighs 35 kg. She is 1.70 m and weighs 70 kg. What is her son's body "
       "mass index?",
       "NEEDS_INPUT", R"({"m":"35 kg","h":"1.40 m"})", "'She is 1.70 m' is not read"},
      {"My son is 1.40 m and weighs 35 kg. What is his BMI?", "NEEDS_INPUT",
       R"({"m":"35 kg","h":"1.40 m"})", nullptr},
  };
  expect_readings(cases);
}

TEST(question_pairing_clauses_test, now_corrections_and_measurers_read) {
  const Case cases[] = {
      {"She weighs 70 kg, I meant 75 kg, and is 1.68 m tall. BMI?", "NEEDS_INPUT",
       R"({"m":"75 kg","h":"1.68 m"})", "'70 kg' is not read as a stated value"},
      {"She weighs 75 kg and is 1.68 m tall. BMI?", "NEEDS_INPUT", R"({"m":"75 kg","h":"1.68 m"})",
       nullptr},
      {"I weighed her: 61 kg. She is 1.60 m tall. What is her body mass index?", "SOLVED",
       R"({"m":"61 kg","h":"1.60 m"})", nullptr},
      {"She weighed 80 kg, weighs 72 kg now and will weigh 65 kg after the diet. What is her BMI? "
       "Height 1.65 m.",
       "NEEDS_INPUT", R"({"m":"72 kg","h":"1.65 m"})", "'She weighed 80 kg' is not read"},
      {"She weighs 72 kg. What is her BMI? Height 1.65 m.", "NEEDS_INPUT",
       R"({"m":"72 kg","h":"1.65 m"})", nullptr},
      {"The age was 61. Mifflin-St Jeor BMR of a woman, 70 kg, 160 cm", "NEEDS_INPUT",
       R"({"m":"70 kg","h":"160 cm","age":61.0,"sex":"female","equation":"mifflin_st_jeor"})",
       nullptr},
      // A pairing written again as a correction keeps the later value, and says so.
      {"V = 40 L, sorry, V = 45 L. A 500 mg IV bolus is given, k = 0.1 h^-1. What is the "
       "concentration at 6 h?",
       "NEEDS_INPUT", R"({"D":"500 mg","V":"45 L","k":"0.1 h^-1","t":"6 h"})", "V is given twice"},
  };
  expect_readings(cases);
}

TEST(question_pairing_clauses_test, censored_times_alone_are_no_list_of_times) {
  const Case cases[] = {
      {"Kaplan-Meier estimate at 10 months; the censored times are 4, 9 and 15 months.",
       "NEEDS_INPUT", "{}", "is one part of a sample, and no list written is all of it"},
      {"Kaplan-Meier estimate at 10 months: times = [4, 5, 9, 12, 15], events = [0, 1, 0, 1, 0]",
       "NEEDS_INPUT", R"({"times":[4,5,9,12,15],"events":[0,1,0,1,0]})", nullptr},
  };
  expect_readings(cases);
}

}  // namespace
