// What a question supposes, whom it is about, and what its numbers count,
// over the model's own pack: a premise the question asks under is the value
// to compute with and an actual value beside it is set aside; another
// person's values and choice words stay theirs, before or after the
// subject's; a count of people is no fraction and one part of a sample no
// whole list; media, plans, targets and the subject's measured states read;
// an alternative beside a table holds it; a ratio of units whose factor is
// exactly 1 reads. Each row stands beside its plain twin, which must read.
#include <gtest/gtest.h>

#include "question_case.h"

namespace {

using Case = hvnc_test::QuestionCase;

template <size_t N>
void expect_readings(const Case (&cases)[N]) {
  for (const Case& c : cases) hvnc_test::expect_reading(c);
}

#define BMI_85 R"({"m":"85 kg","h":"1.85 m"})"
#define BMI_80 R"({"m":"80 kg","h":"1.8 m"})"
#define BMI_80_WRITTEN R"({"m":"80 kg","h":"1.80 m"})"
#define LOADING_READ R"({"C_target":"15 mg/L","V":"50 L","CL":"4 L/h"})"

// The premise of the asked clause states the values to compute with, in
// each form people write it; a wish or a condition that is not the asked
// clause's premise still holds.
const Case kPremises[] = {
    {"What would the BMI be if the body mass were 85 kg and the height 1.85 m?", "NEEDS_INPUT",
     BMI_85, nullptr},
    {"What is the BMI if the body mass is 85 kg and the height 1.85 m?", "NEEDS_INPUT", BMI_85,
     nullptr},
    {"If he weighed 85 kg, what would his body mass index be at 1.85 m?", "SOLVED", BMI_85, nullptr},
    {"What would the loading dose be for a target concentration of 15 mg/L if the volume of "
     "distribution were 50 L and the clearance 4 L/h?",
     "SOLVED", LOADING_READ, nullptr},
    {"What would the BMI be if he weighed 85 kg and is 1.85 m tall?", "NEEDS_INPUT", BMI_85,
     nullptr},
    {"Suppose the weight is 85 kg and the height 1.85 m. What is the BMI?", "NEEDS_INPUT", BMI_85,
     nullptr},
    {"Assuming a weight of 85 kg and a height of 1.85 m, what is the BMI?", "NEEDS_INPUT", BMI_85,
     nullptr},
    {"Say the body mass is 85 kg and the height 1.85 m; what is the BMI?", "NEEDS_INPUT", BMI_85,
     nullptr},
    {"Had he weighed 85 kg, what would his BMI have been at 1.85 m?", "NEEDS_INPUT", BMI_85,
     nullptr},
    {"With the weight at 85 kg, what would the BMI be at a height of 1.85 m?", "NEEDS_INPUT",
     BMI_85, nullptr},
    // "would" of the asked clause holds none of its values.
    {"What loading dose would a target concentration of 15 mg/L need with a volume of "
     "distribution of 50 L and a clearance of 4 L/h?",
     "SOLVED", LOADING_READ, nullptr},
    // Wishes of the subject, and a condition outside the asked clause.
    {"What is the BMI of a man who hopes to weigh 60 kg, 1.8 m tall?", "NEEDS_INPUT",
     R"({"h":"1.8 m"})", "'hopes to weigh 60 kg' is not read"},
    {"What is the BMI of a man who would like to weigh 60 kg and is 1.8 m tall?", "NEEDS_INPUT",
     "{}", "'would like to weigh 60 kg' is not read"},
    {"He would weigh 85 kg if he ate more. What is his BMI at 1.85 m?", "NEEDS_INPUT",
     R"({"h":"1.85 m"})", "'would weigh 85 kg' is not read"},
    // A condition dated in the past is no premise.
    {"What is the BMI of a man who weighs 80 kg and is 1.8 m tall, if he weighed 90 kg last year?",
     "NEEDS_INPUT", BMI_80, "'if he weighed 90 kg last year' is not read"},
    // A premise about someone else, of another sentence, denied or taken
    // back; "if" that is "whether".
    {"If I weighed 60 kg, what would his body mass index be at 1.80 m?", "NEEDS_INPUT",
     R"({"h":"1.80 m"})", "'If I weighed 60 kg' is not read"},
    {"What would his body mass index be if she weighed 60 kg? He is 1.80 m tall.", "NEEDS_INPUT",
     R"({"h":"1.80 m"})", "'if she weighed 60 kg' is not read"},
    {"Suppose the weight is 85 kg; that was the old question. What is the body mass index at 1.80 "
     "m?",
     "NEEDS_INPUT", R"({"h":"1.80 m"})", "'Suppose the weight is 85 kg' is not read"},
    {"Why assume a weight of 85 kg? What is the body mass index at 1.80 m?", "NEEDS_INPUT",
     R"({"h":"1.80 m"})", "'assume a weight of 85 kg' is not read"},
    {"Suppose m = 91 kg. Actually no, that is wrong. Body mass index: m = 70 kg, h = 1.75 m.",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"1.75 m"})", "'m = 91 kg' is not read"},
    {"I wonder if he weighs 85 kg. Compute the body mass index; he is 1.80 m tall.", "NEEDS_INPUT",
     R"({"h":"1.80 m"})", "'if he weighs 85 kg' is not read"},
    {"Yesterday I asked: suppose the weight is 85 kg, what is the body mass index? Today: what is "
     "the body mass index at 1.80 m?",
     "NEEDS_INPUT", R"({"h":"1.80 m"})", "'suppose the weight is 85 kg' is not read"},
    {"He is 1.80 m tall and weighs 95 kg. Even if he weighed 85 kg, what is his body mass index?",
     "NEEDS_INPUT", R"({"m":"95 kg","h":"1.80 m"})", "'if he weighed 85 kg' is not read"},
    {"What is the loading dose with V = 50 L and CL = 4 L/h? Suppose the target concentration is 15 "
     "mg/L? No.",
     "NEEDS_INPUT", R"({"V":"50 L","CL":"4 L/h"})",
     "'Suppose the target concentration is 15 mg/L' is not read"},
    // A premise right after the question reads.
    {"What is the SNR after averaging with SNR1 = 10? Suppose 16 averages.", "NEEDS_INPUT",
     R"({"SNR1":10.0,"N":16})", nullptr},
    // A value asked about is not stated.
    {"What is the concentration 6 h after an IV bolus of 500 mg with V = 40 L? Is k = 0.1 h^-1?",
     "NEEDS_INPUT", R"({"D":"500 mg","V":"40 L","t":"6 h"})", "'k = 0.1 h^-1' is not read"},
    {"What is the concentration 6 h after an IV bolus of 500 mg with V = 40 L? Check whether k = "
     "0.1 h^-1.",
     "NEEDS_INPUT", R"({"D":"500 mg","V":"40 L","t":"6 h"})", "'k = 0.1 h^-1' is not read"},
    // A yes/no question asks of the value that ends it; one that goes on
    // asks of a result under the values it states.
    {"What is the loading dose with CL = 4 L/h and a target concentration of 15 mg/L? Could V be "
     "60 L?",
     "NEEDS_INPUT", R"({"C_target":"15 mg/L","CL":"4 L/h"})", "'Could V be 60 L' is not read"},
    {"Is R0 = 2.5 with s0 = 0.99 and i0 = 0.01 enough for an SIR final size above 80%?",
     "NEEDS_INPUT", R"({"R0":2.5,"s0":0.99})", nullptr},
    // A textbook's premise sentences, a few before the question, read.
    {"Assume V = 50 L. D = 500 mg, k = 0.1 h^-1. What is the concentration at 6 h?", "SOLVED",
     R"({"D":"500 mg","V":"50 L","k":"0.1 h^-1","t":"6 h"})", nullptr},
    // What would be under a condition no question asks under, a premise of
    // the past or refuted, and one taken back or corrected, state nothing.
    {"What is the concentration 6 h after 500 mg IV with k = 0.1 h^-1? If she were obese, V would "
     "be 60 L.",
     "NEEDS_INPUT", R"({"D":"500 mg","k":"0.1 h^-1","t":"6 h"})",
     "'V would be 60 L' is not read"},
    {"What is the loading dose with CL = 4 L/h and a target concentration of 15 mg/L? The previous "
     "doctor asked what it would be if V were 60 L.",
     "NEEDS_INPUT", R"({"C_target":"15 mg/L","CL":"4 L/h"})", "'if V were 60 L' is not read"},
    {"What is the concentration 6 h after 500 mg IV with k = 0.1 h^-1? We used to assume V = 50 L.",
     "NEEDS_INPUT", R"({"D":"500 mg","k":"0.1 h^-1","t":"6 h"})", "'V = 50 L' is not read"},
    {"Most people assume V = 50 L, which is wrong for him. What is his concentration 6 h after 500 "
     "mg IV with k = 0.1 h^-1?",
     "NEEDS_INPUT", R"({"D":"500 mg","k":"0.1 h^-1","t":"6 h"})", "'V = 50 L' is not read"},
    {"What would the concentration at 6 h be if V were 50 L? Never mind. D = 500 mg, k = 0.1 h^-1.",
     "NEEDS_INPUT", R"({"D":"500 mg","k":"0.1 h^-1","t":"6 h"})", "'if V were 50 L' is not read"},
    {"What would the concentration at 6 h be if V were 50 L? Actually, make that 60 L. D = 500 mg, "
     "k = 0.1 h^-1.",
     "NEEDS_INPUT", R"({"D":"500 mg","k":"0.1 h^-1","t":"6 h"})", "'make that 60 L' is not read"},
    // A level as it is, beside a target input.
    {"What is the loading dose with V = 50 L and CL = 4 L/h? Current concentration: 15 mg/L.",
     "NEEDS_INPUT", R"({"V":"50 L","CL":"4 L/h"})", "'15 mg/L' is not read"},
    {"What loading dose with V = 50 L and CL = 4 L/h? His concentration is 15 mg/L.", "NEEDS_INPUT",
     R"({"V":"50 L","CL":"4 L/h"})", "'His concentration is 15 mg/L' is not read"},
    // A textbook's setup sentences state as any sentence does: the
    // patient's own value stated after one is a second value.
    {"Assume she weighs 58 kg. She is 1.70 m tall. What is her BMI?", "NEEDS_INPUT",
     R"({"m":"58 kg","h":"1.70 m"})", nullptr},
    {"Assume 90 true positives and 10 false negatives. TN = 80, FP = 20. Sensitivity?",
     "NEEDS_INPUT", R"({"TP":90,"FN":10,"TN":80.0,"FP":20.0})", nullptr},
    {"Assume V = 40 L. Our patient actually has V = 55 L. D = 500 mg, k = 0.1 h^-1. What is the "
     "concentration at 6 h?",
     "NEEDS_INPUT", R"({"D":"500 mg","V":"55 L","k":"0.1 h^-1","t":"6 h"})", "V is given twice"},
    // A state of a dated past, an inverted condition, what should have
    // been, and a value dismissed or denied by a contraction.
    {"In 2019, V was 50 L. What is the concentration 6 h after 500 mg IV with k = 0.1 h^-1?",
     "NEEDS_INPUT", R"({"D":"500 mg","k":"0.1 h^-1","t":"6 h"})", "'V was 50 L' is not read"},
    {"Were she obese, V would be 60 L. What is her concentration 6 h after 500 mg IV with k = 0.1 "
     "h^-1?",
     "NEEDS_INPUT", R"({"D":"500 mg","k":"0.1 h^-1","t":"6 h"})", "'V would be 60 L' is not read"},
    {"He should have received 1 g IV. V = 40 L, k = 0.1 h^-1. What is his concentration at 6 h?",
     "NEEDS_INPUT", R"({"V":"40 L","k":"0.1 h^-1","t":"6 h"})",
     "'should have received 1 g IV' is not read"},
    {"I wouldn't assume V = 50 L. What is the concentration 6 h after 500 mg IV with k = 0.1 h^-1?",
     "NEEDS_INPUT", R"({"D":"500 mg","k":"0.1 h^-1","t":"6 h"})", "'V = 50 L' is not read"},
    {"Forget V = 60 L. What is the concentration 6 h after 500 mg IV with k = 0.1 h^-1?",
     "NEEDS_INPUT", R"({"D":"500 mg","k":"0.1 h^-1","t":"6 h"})", "'Forget V = 60 L' is not read"},
    // Asked of that time, a dated state reads; "last year" dates, "the last
    // dose" does not; a dated fact of no one ("In 2020, R0 was 2.5 for
    // COVID-19") reads, and so does what "may be assumed".
    {"In 2019, she weighed 70 kg and was 1.65 m tall. What was her BMI in 2019?", "NEEDS_INPUT",
     R"({"m":"70 kg","h":"1.65 m"})", nullptr},
    {"Before surgery, she weighed 70 kg. She is 1.65 m. What was her BMI before surgery?",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"1.65 m"})", nullptr},
    {"Assume she weighs 58 kg. She is 1.70 m tall. Last year she weighed 65 kg. What is her BMI "
     "now?",
     "NEEDS_INPUT", R"({"m":"58 kg","h":"1.70 m"})", "'Last year she weighed 65 kg' is not read"},
    {"The last dose was 500 mg, given as an IV bolus. V = 40 L, k = 0.1 h^-1. Concentration at 6 "
     "h?",
     "NEEDS_INPUT", R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1"})", nullptr},
    {"In 2020, R0 was 2.5 for COVID-19. Assuming s0 = 0.99 and i0 = 0.01, what final size does "
     "the SIR model predict?",
     "NEEDS_INPUT", R"({"R0":2.5,"s0":0.99,"i0":0.01})", nullptr},
    {"It may be assumed that V = 40 L and k = 0.1 h^-1. Calculate the concentration 6 h after 500 "
     "mg IV.",
     "SOLVED", R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1","t":"6 h"})", nullptr},
    // A year the question asks of reads its own states and no other's; a
    // dated fact stated again is of its time.
    {"In 2015, the patient weighed 120 kg. In 2023 he weighs 98 kg. His height is 185 cm. What "
     "is his BMI in 2023?",
     "NEEDS_INPUT", R"({"m":"98 kg","h":"185 cm"})", "'the patient weighed 120 kg' is not read"},
    {"In 1999, TR was 2000 ms. TR = 500 ms, T1 = 1000 ms. Ernst angle?", "NEEDS_INPUT",
     R"({"TR":"500 ms","T1":"1000 ms"})", "'TR was 2000 ms' is not read"},
    // A list after the year that opens its sentence is of that year.
    {"In 2018, V = 50 L and k = 0.2 h^-1. A 600 mg bolus is given today. What is the "
     "concentration 2 h after the bolus now?",
     "NEEDS_INPUT", R"({"D":"600 mg","t":"2 h"})", "'k = 0.2 h^-1' is not read"},
    {"In 2014, CL was reported as 5 L/h. A later paper gives CL = 4 L/h. V = 40 L, target 10 "
     "mg/L. What loading dose is needed?",
     "NEEDS_INPUT", R"({"C_target":"10 mg/L","V":"40 L","CL":"4 L/h"})",
     "'CL was reported as 5 L/h' is not read"},
    // A premise of a kind two inputs take sets both aside, the stated
    // actual among them.
    {"What would the steady-state level be at 400 mg/day? Km = 4 mg/L, R0 = 300 mg/day.",
     "NEEDS_INPUT", R"({"Km":"4 mg/L"})",
     "'R0 = 300 mg/day' is set aside for the premise 'at 400 mg/day'"},
    // A body weight where no input is one is no dose.
    {"A patient weighs 70 kg. D = 500 mg, V = 40 L, k = 0.1 h^-1. What is the concentration at 6 "
     "h?",
     "NEEDS_INPUT", R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1","t":"6 h"})",
     "'A patient weighs 70 kg' is not read"},
    {"What is the peak concentration after an oral dose with F = 0.8, V = 35 L, ka = 1.2 h^-1 and "
     "k = 0.15 h^-1? The patient weighs 500 mg... no, 70 kg.",
     "NEEDS_INPUT", R"({"F":0.8,"V":"35 L","ka":"1.2 h^-1","k":"0.15 h^-1"})", "it needs: D"},
    {"An IV bolus is given to a 70 kg man. V = 40 L, k = 0.1 h^-1. What is the concentration at 6 "
     "h?",
     "NEEDS_INPUT", R"({"V":"40 L","k":"0.1 h^-1","t":"6 h"})",
     "'given to a 70 kg man' is not read"},
};

TEST(question_premise_subject_test, the_premise_of_the_asked_clause_reads) {
  expect_readings(kPremises);
}

// An actual value of an input a premise gives a value is never placed,
// whether it is written before or after, in free phrasing or as a pairing.
const Case kActualBesidePremise[] = {
    {"He weighs 95 kg; what would his BMI be if he weighed 85 kg? He is 1.85 m tall.",
     "NEEDS_INPUT", BMI_85, "'He weighs 95 kg' is set aside for the premise 'if he weighed 85 kg'"},
    {"He weighs 95 kg; what is his BMI? He is 1.85 m tall.", "NEEDS_INPUT",
     R"({"m":"95 kg","h":"1.85 m"})", nullptr},
    {"What would the BMI be if he weighed 85 kg? He actually weighs 95 kg and is 1.85 m tall.",
     "NEEDS_INPUT", BMI_85, "'He actually weighs 95 kg' is not read"},
    {"m = 95 kg, h = 1.85 m. What would the BMI be if he weighed 85 kg?", "NEEDS_INPUT", BMI_85,
     "'m = 95 kg' is set aside for the premise 'if he weighed 85 kg'"},
    {"If m = 85 kg, what would the BMI be? m = 95 kg, h = 1.85 m", "NEEDS_INPUT", BMI_85,
     "'m = 95 kg' is set aside for the premise 'm = 85 kg'"},
    // A premise that changes an input without a number leaves no stated
    // value to compute with; one before the asking sentence, which states
    // another, gives way to it.
    {"What would the loading dose be if the target were doubled? V = 50 L, CL = 4 L/h, target "
     "concentration 15 mg/L.",
     "NEEDS_INPUT", R"({"V":"50 L","CL":"4 L/h"})",
     "'target concentration 15 mg/L' is set aside for the premise 'if the target were doubled'"},
    {"Assuming V = 60 L, the last bolus was 900 mg. What is the loading dose now with V = 50 L, CL "
     "= 4 L/h and a target concentration of 15 mg/L?",
     "NEEDS_INPUT", R"({"C_target":"15 mg/L","V":"50 L","CL":"4 L/h"})",
     "'V = 60 L' is a premise the question then states otherwise"},
    // A question of what would be states its premises in its phrases; one
    // that opens with a value or sets it "instead" does too.
    {"What would the Larmor frequency be at B = 3 T? B = 1.5 T.", "NEEDS_INPUT", R"({"B":"3 T"})",
     "'B = 1.5 T' is set aside for the premise 'B = 3 T'"},
    {"With V = 50 L, what is the concentration? D = 500 mg, V = 40 L, k = 0.1 h^-1, t = 6 h.",
     "NEEDS_INPUT", R"({"D":"500 mg","V":"50 L","k":"0.1 h^-1","t":"6 h"})",
     "'V = 40 L' is set aside for the premise 'V = 50 L'"},
    {"What is the concentration with V = 50 L instead? D = 500 mg, V = 40 L, k = 0.1 h^-1, t = 6 "
     "h.",
     "NEEDS_INPUT", R"({"D":"500 mg","V":"50 L","k":"0.1 h^-1","t":"6 h"})",
     "'V = 40 L' is set aside for the premise 'V = 50 L'"},
    {"What would the Ernst angle be with TR doubled? TR = 10 ms, T1 = 1000 ms.", "NEEDS_INPUT",
     R"({"T1":"1000 ms"})", "'TR = 10 ms' is set aside for the premise 'with TR doubled'"},
    // A symbol that is also a word ("a", "I") is a premise's input.
    {"What is the odds ratio if a were 40? a = 30, b = 70, c = 10, d = 190.", "NEEDS_INPUT",
     R"({"a":40,"b":70.0,"c":10.0,"d":190.0})", "'a = 30' is set aside for the premise 'if a were 40'"},
    // Asked at a goal, the goal is the premise.
    {"He is 1.80 m and weighs 90 kg. Target: 80 kg. What is his BMI at the target?", "NEEDS_INPUT",
     R"({"m":"80 kg","h":"1.80 m"})", "'weighs 90 kg' is set aside for the premise '80 kg'"},
    {"Her ideal weight is 58 kg. She is 1.65 m, 70 kg. What's her BMI at her ideal weight?",
     "NEEDS_INPUT", R"({"m":"58 kg","h":"1.65 m"})", "'70 kg' is set aside"},
    // A premise of a kind two inputs take sets both aside; one that
    // changes by an amount is no value.
    {"What would the steady-state concentration be at 400 mg/day? R0 = 300 mg/day, Vmax = 500 "
     "mg/day, Km = 4 mg/L.",
     "NEEDS_INPUT", R"({"Km":"4 mg/L"})",
     "'Vmax = 500 mg/day' is set aside for the premise 'at 400 mg/day'"},
    {"What would the Ernst angle be if T1 were 20% longer? TR = 10 ms, T1 = 1000 ms.",
     "NEEDS_INPUT", R"({"TR":"10 ms"})", "'T1 = 1000 ms' is set aside"},
    {"What would the infusion concentration be after another 4 hours? R0 = 50 mg/h, CL = 5 L/h, V "
     "= 40 L, t = 10 h.",
     "NEEDS_INPUT", R"({"R0":"50 mg/h","CL":"5 L/h","V":"40 L"})", "'t = 10 h' is set aside"},
};

TEST(question_premise_subject_test, an_actual_value_beside_a_premise_is_never_placed) {
  expect_readings(kActualBesidePremise);
}

#define BMR_MAN R"({"m":"70 kg","h":"175 cm","age":30.0,"sex":"male","equation":"mifflin_st_jeor"})"
#define BMR_WOMAN \
  R"({"m":"60 kg","h":"165 cm","age":40.0,"sex":"female","equation":"mifflin_st_jeor"})"

// The subject is the person of the asked clause; a clause whose person is
// another holds its values and its choice words, before or after the
// subject's, opened by a person's word, a possessive or "the other / next"
// before a noun of no table; a label after the subject's value never takes
// its place.
const Case kOtherPersons[] = {
    {"The girl had a weight of 93 kg. What is the Mifflin-St Jeor basal metabolic rate of a man "
     "with a weight of 70 kg, a height of 175 cm and an age of 30?",
     "NEEDS_INPUT", BMR_MAN, "'The girl had a weight of 93 kg' is not read"},
    {"What is the Mifflin-St Jeor basal metabolic rate of a man with a weight of 70 kg, a height "
     "of 175 cm and an age of 30?",
     "NEEDS_INPUT", BMR_MAN, nullptr},
    {"Mifflin-St Jeor BMR of a woman whose husband weighs 90 kg: her weight 60 kg, height 165 cm, "
     "age 40",
     "NEEDS_INPUT", BMR_WOMAN, "'whose husband weighs 90 kg' is not read"},
    {"Mifflin-St Jeor BMR of a woman: her weight 60 kg, height 165 cm, age 40", "NEEDS_INPUT",
     BMR_WOMAN, nullptr},
    {"What is the BMI of a patient with a weight of 70 kg and a height of 1.75 m, her sister: "
     "height 1.62 m?",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"1.75 m"})", "'height 1.62 m' is not read"},
    {"BMI: weight 70 kg, height 1.75 m (her twin: 1.62 m)", "NEEDS_INPUT",
     R"({"m":"70 kg","h":"1.75 m"})", "'1.62 m' is not read"},
    {"BMI: weight 70 kg, height 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg","h":"1.75 m"})", nullptr},
    {"What is the BMI of a man whose girlfriend weighs 60 kg? He weighs 80 kg and is 1.8 m tall.",
     "NEEDS_INPUT", BMI_80, "'whose girlfriend weighs 60 kg' is not read"},
    {"What is the BMI of a man who weighs 80 kg and is 1.8 m tall? His roommate weighs 60 kg.",
     "NEEDS_INPUT", BMI_80, "'His roommate weighs 60 kg' is not read"},
    {"The girl next door weighs 40 kg. What is the BMI of a man weighing 80 kg, 1.8 m tall?",
     "NEEDS_INPUT", BMI_80, "'The girl next door weighs 40 kg' is not read"},
    {"What is the BMI of a woman weighing 60 kg, 1.65 m tall? The woman in the next bed weighs 90 "
     "kg.",
     "NEEDS_INPUT", R"({"m":"60 kg","h":"1.65 m"})", "'in the next bed weighs 90 kg' is not read"},
    {"What is my BMI? My wife weighs 60 kg; I weigh 80 kg and am 1.8 m tall.", "NEEDS_INPUT",
     BMI_80, "'My wife weighs 60 kg' is not read"},
    {"Basal metabolic rate: m = 60 kg (the man across the hall: 51 kg), h = 165 cm, age = 45, "
     "sex = female, equation = harris_benedict_revised",
     "NEEDS_INPUT",
     R"({"m":"60 kg","h":"165 cm","age":45.0,"sex":"female","equation":"harris_benedict_revised"})",
     "'51 kg' is not read"},
    {"Basal metabolic rate: m = 60 kg, h = 165 cm, age = 45, sex = female, equation = "
     "harris_benedict_revised, the next subject: age 38",
     "NEEDS_INPUT",
     R"({"m":"60 kg","h":"165 cm","age":45.0,"sex":"female","equation":"harris_benedict_revised"})",
     "'age 38' is not read"},
    // The "?" that ends the asking sentence is no doubt on the choice before it.
    {"What is the Mifflin-St Jeor BMR of a 40-year-old woman? Her husband, 45, weighs 90 kg; she "
     "weighs 60 kg and is 165 cm tall.",
     "NEEDS_INPUT", BMR_WOMAN, "'weighs 90 kg' is not read"},
    // Pronouns of two people: the one the asking sentence names is the
    // subject; a bare label of a relation or a goal is no value of theirs.
    {"Compute his body mass index: he is 1.80 m tall; she weighs 60 kg.", "NEEDS_INPUT",
     R"({"h":"1.80 m"})", "'she weighs 60 kg' is not read"},
    {"Compute your body mass index: I am 1.80 m tall and you weigh 60 kg.", "NEEDS_INPUT",
     R"({"m":"60 kg"})", "'I am 1.80 m tall' is not read"},
    {"Compute his body mass index: height 1.75 m. Wife: 60 kg.", "NEEDS_INPUT",
     R"({"h":"1.75 m"})", "'60 kg' is not read"},
    {"Compute the body mass index: height 1.75 m. Target: 60 kg.", "NEEDS_INPUT",
     R"({"h":"1.75 m"})", "'60 kg' is not read"},
    // The person the asked heading names through a possessive is the
    // subject; "of a boy" at its end is no label of the values after it.
    {"Basal metabolic rate by Mifflin-St Jeor of her father: 70 years, 80 kg, 175 cm.",
     "NEEDS_INPUT", R"({"m":"80 kg","h":"175 cm","age":70.0,"equation":"mifflin_st_jeor"})",
     nullptr},
    {"Compute the basal metabolic rate by Mifflin-St Jeor for the mother of a boy: 50 years, 70 kg, "
     "165 cm.",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"165 cm"})", nullptr},
    // The subject's own possessives and the asker as the subject read.
    {"What is her BMI? Her weight is 60 kg and her height 1.65 m.", "NEEDS_INPUT",
     R"({"m":"60 kg","h":"1.65 m"})", nullptr},
    {"Mifflin-St Jeor BMR for me: male, 80 kg, 180 cm, 30 years old", "NEEDS_INPUT",
     R"({"m":"80 kg","h":"180 cm","age":30.0,"sex":"male","equation":"mifflin_st_jeor"})",
     nullptr},
    // The askers' relation a pronoun of its sex asks of is the subject, and
    // the relation the asked heading names keeps its age and sex; a
    // relation of the subject's, or one after the pronoun's own sentence,
    // is someone else.
    {"My husband weighs 90 kg and is 1.80 m. What is his BMI?", "NEEDS_INPUT",
     R"({"m":"90 kg","h":"1.80 m"})", nullptr},
    {"BMR of her father: 70 years, 80 kg, 175 cm, male, Mifflin-St Jeor.", "NEEDS_INPUT",
     R"({"m":"80 kg","h":"175 cm","age":70.0,"sex":"male","equation":"mifflin_st_jeor"})",
     nullptr},
    {"His son weighs 30 kg. He is 1.80 m and weighs 80 kg. What is his BMI?", "NEEDS_INPUT",
     BMI_80_WRITTEN, "'His son weighs 30 kg' is not read"},
    {"What is his BMI? He is 1.80 m; my son weighs 30 kg.", "NEEDS_INPUT", R"({"h":"1.80 m"})",
     "'my son weighs 30 kg' is not read"},
    {"Compute her body mass index: her husband weighs 85 kg and she is 1.62 m tall.",
     "NEEDS_INPUT", R"({"h":"1.62 m"})", "'her husband weighs 85 kg' is not read"},
    {"Assuming his twin weighs 60 kg, what is his body mass index? He is 1.80 m tall.",
     "NEEDS_INPUT", R"({"h":"1.80 m"})", "'his twin weighs 60 kg' is not read"},
    // Someone who measures the subject is no other subject.
    {"Her doctor measured her: 60 kg, 1.65 m. What is her BMI?", "NEEDS_INPUT",
     R"({"m":"60 kg","h":"1.65 m"})", nullptr},
    // The askers' own condition, to the end of their sentence.
    {"I weigh 70 kg and am 1.75 m tall. What is his BMI?", "NEEDS_INPUT", "{}",
     "'am 1.75 m tall' is not read"},
    // Someone's age in a bracket takes the subject's away no more than
    // their weight does.
    {"Basal metabolic rate: m = 70 kg, h = 175 cm, age = 30 (my girlfriend: 26), sex = male, "
     "equation = mifflin_st_jeor",
     "NEEDS_INPUT",
     R"({"m":"70 kg","h":"175 cm","age":30.0,"sex":"male","equation":"mifflin_st_jeor"})",
     "'26' is not read"},
    // Years after a word that describes no value are no age.
    {"BMR (Mifflin-St Jeor): man, 90 kg, 180 cm, widowed, 5 years.", "NEEDS_INPUT",
     R"({"m":"90 kg","sex":"male","equation":"mifflin_st_jeor"})", "'5 years' is not read"},
    {"BMR (Mifflin-St Jeor): man, 85 kg, 178 cm, type 2 diabetes, 7 years.", "NEEDS_INPUT",
     R"({"m":"85 kg","h":"178 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'7 years' is not read"},
    {"BMR (Mifflin-St Jeor): man, 85 kg, 178 cm, 2 years.", "NEEDS_INPUT",
     R"({"m":"85 kg","h":"178 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'2 years' is not read"},
    // A relation owned by the other sex's pronoun, or the askers' by a
    // pronoun of its sex (or "their"), and one measured by the askers.
    {"Her father is 70 years old, 80 kg, 175 cm. What is his BMR (Mifflin-St Jeor)?", "NEEDS_INPUT",
     R"({"m":"80 kg","h":"175 cm","age":70.0,"equation":"mifflin_st_jeor"})", nullptr},
    {"My girlfriend weighs 52 kg and is 160 cm. What is her BMI?", "NEEDS_INPUT",
     R"({"m":"52 kg","h":"160 cm"})", nullptr},
    {"My partner weighs 75 kg and is 1.70 m. What is their BMI?", "NEEDS_INPUT",
     R"({"m":"75 kg","h":"1.70 m"})", nullptr},
    {"My husband's weight is 90 kg and his height 1.85 m. What is his BMI?", "NEEDS_INPUT",
     R"({"m":"90 kg","h":"1.85 m"})", nullptr},
    {"I weighed her this morning: 61 kg. She is 1.66 m. What's her BMI?", "NEEDS_INPUT",
     R"({"m":"61 kg","h":"1.66 m"})", nullptr},
    // Groups' labels set no value of the subject's.
    {"Men: CL = 6 L/h; women: CL = 4 L/h. She has V = 35 L. Loading dose for 10 mg/L?",
     "NEEDS_INPUT", R"({"C_target":"10 mg/L","V":"35 L"})", "'CL = 4 L/h' is not read"},
    // So do groups a statement opens with, set against another group or
    // person, unless the subject is one of them; alone, beside an unnamed
    // patient, the group's value reads.
    {"In men, CL is 6 L/h; in women 4 L/h. Our patient is a woman with V = 35 L. Loading dose for "
     "a target of 10 mg/L?",
     "NEEDS_INPUT", R"({"C_target":"10 mg/L","V":"35 L","CL":"4 L/h"})",
     "'CL is 6 L/h' is not read"},
    {"In men, CL is 6 L/h; in women 4 L/h. V = 40 L. Target 10 mg/L. What loading dose does a "
     "man need?",
     "NEEDS_INPUT", R"({"C_target":"10 mg/L","V":"40 L","CL":"6 L/h"})",
     "'in women 4 L/h' is not read"},
    {"For adults V = 40 L; for children V = 20 L. A child gets a 200 mg bolus, k = 0.2 h^-1. What "
     "is the concentration at 2 h?",
     "NEEDS_INPUT", R"({"V":"20 L","k":"0.2 h^-1","t":"2 h"})", "'V = 40 L' is not read"},
    {"In adults, V = 40 L. A child gets 500 mg IV, k = 0.1 h^-1. Concentration at 6 h?",
     "NEEDS_INPUT", R"({"k":"0.1 h^-1","t":"6 h"})", "'V = 40 L' is not read"},
    {"In adults, V = 40 L. k = 0.1 h^-1. What is the concentration 6 h after 500 mg IV?", "SOLVED",
     R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1","t":"6 h"})", nullptr},
};

TEST(question_premise_subject_test, another_persons_values_and_choices_stay_theirs) {
  expect_readings(kOtherPersons);
}

#define SIR_RATES R"("beta":"0.3 1/day","gamma":"0.1 1/day")"

// A whole number that counts people or cases is no value of a fraction;
// the fraction written as one reads.
const Case kCounts[] = {
    {"SIR model with R0 2.5, population 10000, 1 infected, recovery rate 0.1 per day",
     "NEEDS_INPUT", R"({"gamma":"0.1 1/day"})", "i0 is a fraction; '1 infected' is a count"},
    {"SIR peak with beta 0.3 per day, gamma 0.1 per day, 9999 susceptible and 1 infected",
     "NEEDS_INPUT", "{" SIR_RATES "}", "s0 is a fraction; '9999 susceptible' is a count"},
    {"SIR peak with beta 0.3 per day, gamma 0.1 per day, s0 = 0.999 and 10 infected people",
     "NEEDS_INPUT", "{" SIR_RATES R"(,"s0":0.999})",
     "i0 is a fraction; '10 infected people' is a count"},
    {"SIR peak with beta 0.3 per day, gamma 0.1 per day, s0 = 0.999, 0.1 % infected", "SOLVED",
     "{" SIR_RATES R"(,"s0":0.999,"i0":0.001})", nullptr},
    {"SIR peak with beta 0.3 per day, gamma 0.1 per day, s0 = 0.999, i0 = 1e-4", "SOLVED",
     "{" SIR_RATES R"(,"s0":0.999,"i0":0.0001})", nullptr},
    {"SIR peak with beta 0.3 per day, gamma 0.1 per day, s0 = 0.999 and a fraction of 0.001 "
     "infected",
     "SOLVED", "{" SIR_RATES R"(,"s0":0.999,"i0":0.001})", nullptr},
};

TEST(question_premise_subject_test, a_count_is_no_fraction) { expect_readings(kCounts); }

// Times tied to the subjects with the event and times tied to those
// censored are two parts of one sample: neither is its list. A legend's
// codes are no such part.
const Case kSamples[] = {
    {"Kaplan-Meier: deaths at 2, 5, 8 months, censored at 3 and 10 months, survival at 6 "
     "months?",
     "NEEDS_INPUT", "{}",
     "'deaths at 2, 5, 8 months' and 'censored at 3 and 10 months' are parts of one sample"},
    {"What is the Kaplan-Meier survival estimate at t = 6? Times 2, 5, 8 months (deaths); 3 and 10 "
     "months were censored.",
     "NEEDS_INPUT", "{}",
     "'2, 5, 8 months (deaths)' and '3 and 10 months were censored' are parts of one sample"},
    // A list of times that leaves out the times of one part.
    {"What is the Kaplan-Meier survival estimate at t = 6? times = [2, 5, 8], censored: [3, 10].",
     "NEEDS_INPUT", R"({"t":6.0})", "'censored: [3, 10]' is one part of a sample"},
    {"Kaplan-Meier median survival: times [2, 3, 5, 8, 10] months, events [1, 0, 1, 1, 0], t = 6",
     "SOLVED", R"({"times":[2,3,5,8,10],"events":[1,0,1,1,0],"t":6.0})", nullptr},
    {"Kaplan-Meier median survival: times 5, 8, 10, 12, 20, 33, deaths marked 1 and censored 0: 1, "
     "0, 1, 0, 1, 1, t = 12",
     "NEEDS_INPUT", R"({"times":[5.0,8.0,10.0,12.0,20.0,33.0],"events":[1.0,0.0,1.0,0.0,1.0,1.0],"t":12.0})",
     nullptr},
    // Split, no list is the sample's, codes neither; a list that holds
    // every part's times is, and another study's part is no part.
    {"Median survival: deaths at 2, 5, 8 months; events 1, 1, 1; 3 and 10 months censored.",
     "NEEDS_INPUT", "{}", "are parts of one sample"},
    {"Median survival: times = [2, 3, 5, 8, 10], events = [1, 0, 1, 1, 0]; deaths at 2, 5, 8 "
     "months, censored at 3 and 10 months.",
     "NEEDS_INPUT", R"({"times":[2,3,5,8,10],"events":[1,0,1,1,0]})", nullptr},
    {"What is the median survival with times = [2, 5, 8] and events = [1, 1, 1]? Another study had "
     "censoring at 3 and 10 months.",
     "NEEDS_INPUT", R"({"times":[2,5,8],"events":[1,1,1]})", nullptr},
};

TEST(question_premise_subject_test, one_part_of_a_sample_is_no_whole_list) {
  expect_readings(kSamples);
}

#define Z_READ R"({"Z1":"1.63 MPa*s/m","Z2":"7.8 MPa*s/m"})"
#define MM_READ R"({"R0":"300 mg/day","Vmax":"500 mg/day","Km":"4 mg/L"})"
#define MM_ASKED \
  " What is the Michaelis-Menten steady-state concentration with Vmax 500 mg/day and Km 4 mg/L?"
#define LOADING_ASKED \
  " What is the loading dose with a volume of distribution of 50 L and a clearance of 4 L/h?"

// Media named by their words in either order, plans and targets beside
// their inputs, the subject's measured states and bare age.
const Case kMediaPlansStates[] = {
    {"What is the reflection at an ultrasound interface with an impedance of the second medium of "
     "7.8 MRayl? The impedance of the first medium is 1.63 MRayl.",
     "NEEDS_INPUT", Z_READ, nullptr},
    {"What is the reflection at an ultrasound interface with an impedance of the first medium of "
     "1.63 MRayl? The impedance of the second medium is 7.8 MRayl.",
     "NEEDS_INPUT", Z_READ, nullptr},
    {"The dosing rate should be 300 mg/day." MM_ASKED, "SOLVED", MM_READ, nullptr},
    {"The dosing rate is 300 mg/day." MM_ASKED, "SOLVED", MM_READ, nullptr},
    {"The target concentration was 15 mg/L." LOADING_ASKED, "SOLVED", LOADING_READ, nullptr},
    {"The target was set at 15 mg/L." LOADING_ASKED, "SOLVED", LOADING_READ, nullptr},
    // A level measured is no target.
    {"The concentration was 15 mg/L." LOADING_ASKED, "NEEDS_INPUT", R"({"V":"50 L","CL":"4 L/h"})",
     "'The concentration was 15 mg/L' is not read"},
    {"I want to give 500 mg IV bolus every 8 h; V 40 L, k 0.1 h^-1", "NEEDS_INPUT",
     R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1"})", nullptr},
    {"We plan a dose of 500 mg IV bolus every 8 h; V 40 L, k 0.1 h^-1", "NEEDS_INPUT",
     R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1","tau":"8 h"})", nullptr},
    // A plan of the subject's own condition is no value of it.
    {"The patient plans to weigh 70 kg. What is his BMI at 1.8 m?", "NEEDS_INPUT",
     R"({"h":"1.8 m"})", "'plans to weigh 70 kg' is not read"},
    {"The age was 30. What is the Mifflin-St Jeor BMR of a man weighing 70 kg and 175 cm tall?",
     "NEEDS_INPUT", BMR_MAN, nullptr},
    {"The number of averages was 16. What is the SNR with an SNR of one acquisition of 10?",
     "NEEDS_INPUT", R"({"SNR1":10.0,"N":16})", nullptr},
    {"The SNR of one acquisition was 10; we average 16 times", "NEEDS_INPUT",
     R"({"SNR1":10.0,"N":16})", nullptr},
    {"Mifflin St Jeor BMR: man, 50 years, 90 kg, 1.75 m", "NEEDS_INPUT",
     R"({"m":"90 kg","h":"1.75 m","age":50.0,"sex":"male","equation":"mifflin_st_jeor"})",
     nullptr},
    {"BMR (Mifflin-St Jeor): woman, 60 kg, 165 cm, 2 children, 35 years.", "NEEDS_INPUT",
     R"({"m":"60 kg","h":"165 cm","age":35.0,"sex":"female","equation":"mifflin_st_jeor"})",
     "'2 children' is not read"},
    {"Trough target: 15 mg/L. V = 50 L, CL = 4 L/h. Loading dose?", "NEEDS_INPUT", LOADING_READ,
     nullptr},
    // A duration is no age.
    {"Mifflin St Jeor BMR: man, for 50 years, 90 kg, 1.75 m", "NEEDS_INPUT",
     R"({"m":"90 kg","h":"1.75 m","sex":"male","equation":"mifflin_st_jeor"})",
     "'for 50 years' is not read"},
    {"Mifflin St Jeor BMR: man, 50 years ago, 90 kg, 1.75 m", "NEEDS_INPUT",
     R"({"m":"90 kg","h":"1.75 m","sex":"male","equation":"mifflin_st_jeor"})",
     "'50 years ago' is not read"},
};

TEST(question_premise_subject_test, media_plans_targets_and_states_read) {
  expect_readings(kMediaPlansStates);
}

// An alternative beside a table or a list holds it.
const Case kAlternatives[] = {
    {"Cohen's kappa for rows 20 3 / 4 18, or 21 3 / 4 17", "NEEDS_INPUT", "{}",
     "'20 3 / 4 18, or 21' is not read"},
    {"Cohen's kappa for rows 20 3 / 4 18", "SOLVED", R"({"counts":[[20.0,3.0],[4.0,18.0]]})",
     nullptr},
    {"Kaplan-Meier median survival: times [2, 5, 8] or [2, 5, 9] months, events [1, 1, 0], t = 6",
     "NEEDS_INPUT", R"({"events":[1,1,0],"t":6.0})", "'[2, 5, 8] or [2, 5, 9]' is not read"},
    {"Kaplan-Meier median survival: times [2, 5, 8] months, events [1, 1, 0], t = 6", "SOLVED",
     R"({"times":[2,5,8],"events":[1,1,0],"t":6.0})", nullptr},
};

TEST(question_premise_subject_test, an_alternative_beside_a_table_or_list_holds_it) {
  expect_readings(kAlternatives);
}

#define ORAL_REST ", D = 250 mg, V = 35 L, ka = 1.2 h^-1, k = 0.15 h^-1, t = 3 h"
#define ORAL_READ R"({"F":0.8,"D":"250 mg","V":"35 L","ka":"1.2 h^-1","k":"0.15 h^-1","t":"3 h"})"
#define ORAL_LEFT R"({"D":"250 mg","V":"35 L","ka":"1.2 h^-1","k":"0.15 h^-1","t":"3 h"})"
#define ZENER_REST ", E_inf = 5 kPa, E1 = 10 kPa, eta = 20 kPa*s, t = 1 s"

// A ratio of units of factor exactly 1 reads after a pure number; one of
// another factor leaves it empty with a doubt naming the pure input, in
// the capability the question names without that unit.
const Case kUnits[] = {
    {"Oral concentration: F = 0.8 mL/cm^3" ORAL_REST, "SOLVED", ORAL_READ, nullptr},
    {"Oral concentration: F = 0.8 cm^3/mL" ORAL_REST, "SOLVED", ORAL_READ, nullptr},
    {"Oral concentration: F = 0.8 h/day" ORAL_REST, "NEEDS_INPUT", ORAL_LEFT,
     "F is a pure number, but 'h/day' is written after it"},
    {"Oral concentration: bioavailability 0.8 h/day" ORAL_REST, "NEEDS_INPUT", ORAL_LEFT,
     "F is a pure number, but 'h/day' is written after it"},
    {"Oral concentration: bioavailability 0.8" ORAL_REST, "SOLVED", ORAL_READ, nullptr},
    {"Zener stress relaxation: step strain 800 mg/kg" ZENER_REST, "NEEDS_INPUT",
     R"({"E_inf":"5 kPa","E1":"10 kPa","eta":"20 kPa*s","t":"1 s"})",
     "eps0 is a pure number, but 'mg/kg' is written after it"},
    {"Zener stress relaxation: step strain 0.05" ZENER_REST, "NEEDS_INPUT",
     R"({"eps0":0.05,"E_inf":"5 kPa","E1":"10 kPa","eta":"20 kPa*s","t":"1 s"})", nullptr},
};

TEST(question_premise_subject_test, ratio_units_read_by_their_exact_factor) {
  expect_readings(kUnits);
}

}  // namespace
