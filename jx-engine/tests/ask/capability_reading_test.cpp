// Reading a question against one capability, on the fixture procedures of
// tests/data/reader_pack.json: explicit assignments, list values, numbers
// placed by kind and wording, choices, the asked output, the bonus and the
// wording checks. A reading is compared as one line (see summary).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ask/reader_fixture.h"
#include "jx/capability_reading.h"
#include "jx/documented.h"  // input_value_to_json
#include "jx/search_index.h"

namespace {

using jx::ask::Reading;

// "R0=2.5 s0=0.99 | needs h | unread 1 | target s_inf | bonus 3.5 | doubts: a; b"
// with values in their JSON form (a Float 3 is 3.0, an Int 3 is 3, a Text "3 m").
std::string summary(const Reading& r) {
  std::string s;
  for (const auto& in : r.inputs) {
    if (!s.empty()) s += ' ';
    s += in.symbol + "=" + jx::json::write(jx::ask::input_value_to_json(in.value));
  }
  if (!r.needs.empty()) {
    s += " | needs";
    for (const auto& n : r.needs) s += " " + n;
  }
  if (r.unread) s += " | unread " + std::to_string(r.unread);
  s += " | target " + r.target.value_or("-");
  if (!r.doubts.empty()) {
    s += " | doubts: ";
    for (size_t i = 0; i < r.doubts.size(); ++i) s += (i ? "; " : "") + r.doubts[i];
  }
  return s;
}

Reading read(std::string_view key, std::string_view question) {
  const jx::Model& m = reader_fixture::model();
  auto index = jx::ask::get_search_index(m);
  return jx::ask::read_capability(m.pack, *index, reader_fixture::procedure(key),
                                  jx::ask::tokenize(question));
}

struct Case {
  const char* key;
  const char* question;
  const char* reading;  // summary()
};

void run_cases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(std::string(c->key) + ": " + c->question);
    EXPECT_EQ(summary(read(c->key, c->question)), c->reading);
  }
}

TEST(capability_reading_test, sir_final_size_example) {
  const Reading r =
      read("fix_sir_final_size",
           "What is the susceptible fraction at the end of an SIR epidemic with R0 = 2.5, "
           "s0 = 0.99, i0 = 0.01?");
  EXPECT_EQ(summary(r), "R0=2.5 s0=0.99 i0=0.01 | target s_inf");
  EXPECT_TRUE(jx::ask::is_complete(r));
  // Two asked words shared with the primary output's meaning, plus 1.5.
  EXPECT_EQ(r.bonus, 3.5f);
  EXPECT_EQ(r.score, 0.0f);
}

TEST(capability_reading_test, explicit_assignments) {
  const Case cases[] = {
      // A percentage on a pure number is its hundredth; without "%" it stays.
      {"fix_sir_final_size", "SIR final size: R0 = 2.5, s0 = 20 %, i0 = 0.01",
       "R0=2.5 s0=0.2 i0=0.01 | target - | doubts: the question does not name a result this "
       "capability gives"},
      {"fix_sir_final_size", "SIR final size: R0 = 2.5, s0 = 20, i0 = 0.01",
       "R0=2.5 s0=20.0 i0=0.01 | target - | doubts: the question does not name a result this "
       "capability gives"},
      // A unit after a pure number: no value, and the 3 kg fits no input.
      {"fix_sir_final_size", "SIR final size: R0 = 3 kg, s0 = 0.9, i0 = 0.01",
       "s0=0.9 i0=0.01 | needs R0 | unread 1 | target - | doubts: R0 is a pure number, but a unit "
       "is written after it; the question does not name a result this capability gives"},
      // The later value stays.
      {"fix_sir_final_size", "SIR final size: R0 = 2, s0 = 0.9, i0 = 0.01, R0 = 3",
       "R0=3.0 s0=0.9 i0=0.01 | target - | doubts: R0 is given twice; the question does not name a "
       "result this capability gives"},
      // Another capability's symbol: its value is stated but unread here.
      {"fix_sir_final_size", "SIR final size: R0 = 2, s0 = 0.9, i0 = 0.01, e0 = 0.01",
       "R0=2.0 s0=0.9 i0=0.01 | unread 1 | target - | doubts: the question does not name a result "
       "this capability gives; the question asks about 'e0', which this capability does not "
       "mention"},
      // A bare number for a speed: a doubt, and the number phase cannot place it either.
      {"fix_kinetic_energy", "Kinetic energy: m = 3 kg, v: 4",
       "m=\"3 kg\" | needs v | unread 1 | target E_k | doubts: v needs a unit of its kind"},
      {"fix_kinetic_energy", "Kinetic energy: m = 3 kg, v = 4 km/h",
       "m=\"3 kg\" v=\"4 km/h\" | target E_k"},
      // An assignment gives an integer input a Float.
      {"fix_expected_cases", "Expected infected cases: N = 2000, p = 0.05",
       "N=2000.0 p=0.05 | target cases"},
      // A word value ends at a clause mark, "and" or the end.
      {"fix_turn", "Wheel turn: side = left.", "side=\"left\" | target theta"},
      {"fix_turn", "Wheel turn: side = left turn",
       "side=\"left\" | target theta | doubts: side is written as an expression this reader does "
       "not read"},
      {"fix_profile_auc", "Area under a concentration profile: t = [0, 1, 2], C = [4, 2, 1]",
       "t=[0,1,2] C=[4,2,1] | target AUC"},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A number input's place after "=" holds one number with its percent mark
// or unit, or it gives no value; its numbers are never another input's.
TEST(capability_reading_test, a_place_is_read_whole) {
  const Case cases[] = {
      // Percent words are the percent sign, "‰" a thousandth.
      {"fix_sir_final_size", "SIR final size: R0 = 2.5, s0 = 20 percent, i0 = 0.01",
       "R0=2.5 s0=0.2 i0=0.01 | target - | doubts: the question does not name a result this "
       "capability gives"},
      {"fix_sir_final_size", "SIR final size: R0 = 2.5, s0 = 200\u2030, i0 = 0.01",
       "R0=2.5 s0=0.2 i0=0.01 | target - | doubts: the question does not name a result this "
       "capability gives"},
      // An approximation holds the value, with a doubt.
      {"fix_sir_final_size", "SIR final size: R0 = about 2.5, s0 = 0.9, i0 = 0.01",
       "s0=0.9 i0=0.01 | needs R0 | unread 1 | target - | doubts: R0 is written as an approximate "
       "value; the question does not name a result this capability gives"},
      // A run of numbers, a word, a decimal comma, a negated mark: no value,
      // and none of the numbers goes to s0 or i0.
      {"fix_sir_final_size", "SIR final size: R0 = 2 1/2, s0 = 0.9, i0 = 0.01",
       "s0=0.9 i0=0.01 | needs R0 | unread 3 | target - | doubts: R0 is written as an expression "
       "this reader does not read; the question does not name a result this capability gives; the "
       "question asks about '/', which this capability does "
       "not mention"},
      {"fix_sir_final_size", "SIR final size: R0 = unknown, s0 = 0.9, i0 = 0.01",
       "s0=0.9 i0=0.01 | needs R0 | target - | doubts: R0 is written as an expression this reader "
       "does not read; the question does not name a result this capability gives"},
      {"fix_sir_final_size", "SIR final size: R0 = 2,5, s0 = 0.9, i0 = 0.01",
       "s0=0.9 i0=0.01 | needs R0 | unread 2 | target - | doubts: R0 is written as an expression "
       "this reader does not read; the question does not name a result this capability gives"},
      {"fix_sir_final_size", "SIR final size: R0 \u2260 2.5, s0 = 0.9, i0 = 0.01",
       "s0=0.9 i0=0.01 | needs R0 | unread 1 | target - | doubts: R0 is written as an expression "
       "this reader does not read; the question does not name a result this capability gives"},
      // Digit groups of three are one number.
      {"fix_sir_final_size", "SIR final size: R0 = 2 500, s0 = 0.9, i0 = 0.01",
       "R0=2500.0 s0=0.9 i0=0.01 | target - | doubts: the question does not name a result this "
       "capability gives"},
      // Words after the unit: a bound, or anything but a word that leads on to
      // the next pairing.
      {"fix_kinetic_energy", "Kinetic energy: m = 3 kg, v = 4 km/h or more",
       "m=\"3 kg\" | needs v | unread 1 | target E_k | doubts: v is written as an expression this "
       "reader does not read"},
      {"fix_kinetic_energy", "Kinetic energy: m = 3 kg with v = 4 km/h",
       "m=\"3 kg\" v=\"4 km/h\" | target E_k"},
      // A word of now after the unit ends the place: the value is of now.
      {"fix_kinetic_energy", "Kinetic energy: m = 3 kg, v = 4 km/h now",
       "m=\"3 kg\" v=\"4 km/h\" | target E_k"},
      // A list input's place that begins with neither a list nor a number.
      {"fix_profile_auc", "Area under a concentration profile: t = exceeding 2, C = [4, 2, 1]",
       "C=[4,2,1] | needs t | unread 1 | target AUC | doubts: t is written as an expression this "
       "reader does not read"},
      {"fix_profile_auc", "Area under a concentration profile: t = 2 h is wrong, C = [4, 2, 1]",
       "C=[4,2,1] | needs t | unread 1 | target AUC | doubts: t is written as an expression this "
       "reader does not read"},
      {"fix_profile_auc", "Area under a concentration profile: t = 0 1 2, C = [4, 2, 1]",
       "C=[4,2,1] | needs t | unread 3 | target AUC | doubts: t is written as an expression this "
       "reader does not read"},
      {"fix_profile_auc", "Area under a concentration profile: t = 0, 1, 2, C = [4, 2, 1]",
       "t=[0.0,1.0,2.0] C=[4,2,1] | target AUC"},
      // Outside a pairing: a bound or a run is quoted, and so is the clause
      // it stands in. The asked phrase ("kinetic energy") is a clause of its
      // own, and a number whose unit is of one input's kind alone is that
      // input's.
      {"fix_kinetic_energy", "Kinetic energy of 3 kg at no more than 4 km/h",
       " | needs m v | unread 2 | target E_k | doubts: 'no more than 4 km/h' is a bound, not a "
       "stated value; 'of 3 kg at no more than 4 km/h' is not read as a stated value"},
      {"fix_kinetic_energy", "Kinetic energy of 3 kg at 4 km/h",
       "m=\"3 kg\" v=\"4 km/h\" | target E_k"},
      {"fix_kinetic_energy", "Kinetic energy of 3 kg at 4 km/h 5 m/s",
       " | needs m v | unread 2 | target E_k | doubts: '4 km/h 5 m/s' is not one number this "
       "reader takes; 'of 3 kg at 4 km/h 5 m/s' is not read as a stated value"},
      // A number is scored with the words of its own clause: those of the
      // asked result stand in another.
      {"fix_kinetic_energy", "Kinetic energy with a mass of 3 kg, a speed of 4 km/h",
       "m=\"3 kg\" v=\"4 km/h\" | target E_k"},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(capability_reading_test, list_values) {
  const Case cases[] = {
      // Runs of three numbers or more, separated by ",", "and" or ", and".
      {"fix_profile_auc", "Area under the curve for sample times 0, 1, 2 and 4",
       "t=[0.0,1.0,2.0,4.0] | needs C | target AUC"},
      {"fix_profile_auc", "Area under the curve for sample times 0, 1",
       " | needs t C | unread 2 | target AUC"},
      // Numbers with blanks between are a run too.
      {"fix_profile_auc", "Area under the curve for sample times 0 1 2",
       "t=[0.0,1.0,2.0] | needs C | target AUC"},
      {"fix_profile_auc", "Area under the curve for sample times 1, 2 and 3, 4",
       " | needs t C | unread 4 | target AUC"},
      {"fix_profile_auc",
       "What is the area under the curve for sample times [0, 1, 2] and measured concentrations "
       "[8, 4, 2]?",
       "t=[0,1,2] C=[8,4,2] | target AUC"},
      {"fix_profile_auc",
       "What is the area under the curve for measured concentrations [8, 4, 2] and sample times "
       "[0, 1, 2]?",
       "t=[0,1,2] C=[8,4,2] | target AUC"},
      // Pairs are a documented form's notation: each is one point, no one
      // input's list, so none is placed.
      {"fix_profile_auc", "What is the area under the curve of (0, 8) and (1, 4)?",
       " | needs t C | unread 2 | target AUC | doubts: points written as pairs are read only by a "
       "documented form; points written as pairs are read only by a documented form"},
      {"fix_profile_auc", "What is the area under the curve of [1, x]?",
       " | needs t C | target AUC | doubts: a list that is not a list of numbers"},
      // No words for either list: in order, the flat list the matrix refuses unread.
      {"fix_coupled_grid", "What is the grid response to [1, 2] [3, 4]?",
       "x=[1,2] | needs M | unread 1 | target y"},
      {"fix_coupled_grid", "What is the grid response to positions [1, 2] and [3, 4]?",
       "x=[1,2] | needs M | unread 1 | target y | doubts: which list is which is not clear from "
       "the words before them"},
      {"fix_coupled_grid", "What is the grid response to positions [1, 2] and [[0, 1], [1, 0]]?",
       "x=[1,2] M=[[0,1],[1,0]] | target y | doubts: which list is which is not clear from the "
       "words before them"},
      // No list input: the list is unread.
      {"fix_doubling", "Doubling of [1, 2, 3]", " | needs x | unread 1 | target y"},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(capability_reading_test, numbers_by_kind_and_wording) {
  const Case cases[] = {
      // A mass is never a length, however well the words fit.
      {"fix_rod_volume",
       "What is the rod volume for a rod length of 5 kg and a cross-sectional area of 2 m^2?",
       "A=\"2 m^2\" | needs L | unread 1 | target V"},
      {"fix_rod_volume",
       "What is the rod volume for a rod length of 5 m and a cross-sectional area of 2 m^2?",
       "L=\"5 m\" A=\"2 m^2\" | target V"},
      // "rod volume" is the asked phrase, a clause of its own; 3 m is of the
      // one length input's kind.
      {"fix_rod_volume", "What is the rod volume 3 m?", "L=\"3 m\" | needs A | target V"},
      // "%" on a fraction is a hundredth, on a percentage input it stays; an
      // integer input gets an Int.
      {"fix_expected_cases",
       "For population size 2000, infected fraction 5 % and vaccination coverage in percent 80 %, "
       "what are "
       "the expected infected cases?",
       "N=2000 p=0.05 c=80.0 | target cases"},
      {"fix_expected_cases",
       "What are the expected infected cases for population size 2000 and infected fraction 0.1?",
       "N=2000 p=0.1 | target cases"},
      // 2.5 is never an integer; 3 is the Int 3. 2.5 fits the fraction, whose
      // words its clause does not hold.
      {"fix_expected_cases",
       "Population size 2.5, infected fraction 0.1: what are the expected infected cases?",
       "p=0.1 | needs N | unread 1 | target cases | doubts: 'Population size 2.5' is not read as a "
       "stated value"},
      {"fix_expected_cases",
       "Population size 3, infected fraction 0.1: what are the expected infected cases?",
       "N=3 p=0.1 | target cases"},
      // One number, one input described only as a "value": the number is its
      // value, unless the words around it are the result's.
      {"fix_doubling", "Doubling: 21", "x=21.0 | target y"},
      {"fix_doubling", "What is the doubled amount of 21?",
       "x=21.0 | target y | doubts: the asked 'doubled' is not a word of this capability"},
      {"fix_kinetic_energy", "What is the kinetic energy of a 3 kg ball moving at 4 m/s?",
       " | needs m v | unread 2 | target E_k | doubts: 'of a 3 kg ball moving at 4 m/s' is not "
       "read as a stated value"},
      // 2 x 10^3 is one stated value that the reader does not take (no part
      // of it is placed, the mantissa 2 neither).
      {"fix_kinetic_energy", "What is the kinetic energy of a ball of mass 2 x 10^3 kg?",
       " | needs m v | unread 1 | target E_k | doubts: '2 x 10^3' is not a number this reader "
       "takes; "
       "the question asks about a result of 'ball', which this capability does not name"},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(capability_reading_test, choices) {
  const Case cases[] = {
      {"fix_turn", "Turn the wheel to the left", "side=\"left\" | target theta"},
      {"fix_turn", "Turn the wheel left or right",
       " | needs side | target - | doubts: several values of side are written; the question does "
       "not name a result this capability gives; the asked 'left' is not a word of this "
       "capability"},
      // A choice written with "-" is found with a blank, and the other way round.
      {"fix_turn", "Turn the wheel right with the well stirred liver model",
       "side=\"right\" model=\"well-stirred\" | target - | doubts: the question does not name a "
       "result this capability gives; the asked 'right' is not a word of this capability"},
      {"fix_turn", "Turn the wheel right with the parallel-tube liver model",
       "side=\"right\" model=\"parallel tube\" | target - | doubts: the question does not name a "
       "result this capability gives; the asked 'right' is not a word of this capability"},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(capability_reading_test, asked_quantity) {
  const Case cases[] = {
      // A secondary output; the name's word that tells it from Momentum is missing.
      {"fix_kinetic_energy", "What is the speed squared with m = 3 kg and v = 4 m/s?",
       "m=\"3 kg\" v=\"4 m/s\" | target v2 | doubts: the question does not say 'energy', which "
       "tells this capability from Momentum"},
      // A non-asking opener: no asked phrase; the clause still names the output.
      {"fix_kinetic_energy", "Given m = 3 kg and v = 4 m/s, kinetic energy.",
       "m=\"3 kg\" v=\"4 m/s\" | target E_k | doubts: the question does not say which quantity it "
       "asks for"},
      {"fix_doubling", "What is y with x = 3?",
       "x=3.0 | target y | doubts: the asked quantity is written as the symbol 'y'"},
      // The asked words are an input's more than the output's.
      {"fix_sir_final_size",
       "What is the initial susceptible fraction with R0 = 2.5, s0 = 0.99, i0 = 0.01?",
       "R0=2.5 s0=0.99 i0=0.01 | target s_inf | doubts: the asked quantity is the input s0; the "
       "asked 'initial' is not a word of this capability"},
      // The output's meaning says "peak"; the question does not.
      {"fix_sir_peak",
       "What is the infected fraction with beta = 0.3 Hz, gamma = 0.1 Hz, s0 = 0.99, i0 = 0.01?",
       "beta=\"0.3 Hz\" gamma=\"0.1 Hz\" s0=0.99 i0=0.01 | target i_max | doubts: the result is "
       "the 'peak' one, which the question does not say"},
      // A complement after "of" (or "for") must name the capability's words.
      {"fix_kinetic_energy",
       "What is the kinetic energy of the moving car with m = 3 kg, v = 4 m/s?",
       "m=\"3 kg\" v=\"4 m/s\" | target E_k | doubts: the question asks about a result of "
       "'moving', which this capability does not name"},
      {"fix_rod_volume", "What is the rod stiffness with L = 2 m, A = 3 m^2?",
       "L=\"2 m\" A=\"3 m^2\" | target - | doubts: the question does not name a result this "
       "capability gives; the asked 'stiffness' is not a word of this capability"},
      // The asked head names the capability itself: its primary output (21
      // stands in a clause of its own after it).
      {"fix_doubling", "What is the doubling of 21?", "x=21.0 | target y"},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(capability_reading_test, wording_checks) {
  const Case cases[] = {
      // A distinctive word of an optional input without value.
      {"fix_rod_volume",
       "What is the rod volume with L = 2 m and A = 3 m^2, of steel of known density?",
       "L=\"2 m\" A=\"3 m^2\" | target V | doubts: the question mentions 'density' of the optional "
       "input rho, which is not read"},
      // Arithmetic on results, in words or with an operator.
      {"fix_kinetic_energy",
       "What is the kinetic energy plus the momentum with m = 3 kg, v = 4 m/s?",
       "m=\"3 kg\" v=\"4 m/s\" | target - | doubts: the question does not name a result this "
       "capability gives; the question asks about 'plus', which this capability does not mention; "
       "the asked 'plus' is not a word of this capability"},
      {"fix_kinetic_energy", "What is the kinetic energy + momentum with m = 3 kg, v = 4 m/s?",
       "m=\"3 kg\" v=\"4 m/s\" | target E_k | doubts: the question asks about '+', which this "
       "capability does not mention"},
      // A capital word the index knows, anywhere in the question.
      // Same inputs as kinetic energy: "momentum" tells them apart.
      {"fix_kinetic_energy", "An SIR ball: what is the kinetic energy with m = 3 kg, v = 4 m/s?",
       "m=\"3 kg\" v=\"4 m/s\" | target E_k | doubts: the question asks about 'sir', which this "
       "capability does not mention"},
      {"fix_momentum", "What is the kinetic energy with m = 3 kg, v = 4 m/s?",
       "m=\"3 kg\" v=\"4 m/s\" | target - | doubts: the question does not name a result this "
       "capability gives; the question asks about 'kinetic', which this capability does not "
       "mention; the question does not say 'momentum', which tells this capability from Kinetic "
       "energy; the asked 'kinetic' is not a word of this capability"},
      {"fix_kinetic_energy", "What is the kinetic energy for m = 3 kg, v = 4 m/s?",
       "m=\"3 kg\" v=\"4 m/s\" | target E_k | doubts: the question asks about a result of 'm', "
       "which this capability does not name"},
  };
  run_cases(std::begin(cases), std::end(cases));
}

}  // namespace

namespace {

jx::Procedure procedure_with(std::string name, std::string primary,
                             std::vector<std::pair<std::string, std::string>> outputs) {
  jx::Procedure p;
  p.key = "adhoc";
  p.name = std::move(name);
  p.primary = std::move(primary);
  for (auto& [symbol, meaning] : outputs) {
    jx::OutputSpec o;
    o.symbol = symbol;
    o.meaning = meaning;
    p.outputs.push_back(std::move(o));
  }
  return p;
}

TEST(capability_reading_test, asked_output) {
  const jx::Procedure energy =
      procedure_with("Kinetic energy", "E_k", {{"E_k", "kinetic energy"}, {"v", "speed"}});
  const jx::Procedure levels =
      procedure_with("Drug levels", "C_peak",
                     {{"C_peak", "peak concentration"}, {"C_trough", "trough concentration"}});
  const jx::Procedure half_life =
      procedure_with("Elimination", "k",
                     {{"k", "elimination rate constant"}, {"t_half", "elimination half-life"}});
  const jx::Procedure doubling =
      procedure_with("Doubling", "y", {{"y", "amount"}, {"z", "other amount"}});
  const jx::Procedure lone = procedure_with("Doubling", "w", {{"y", "amount"}});
  const jx::Procedure none = procedure_with("Doubling", "y", {});
  const jx::Procedure series = procedure_with(
      "Series", "n", {{"n", "number of terms of the series"}, {"x", "sum of the terms"}});
  struct Row {
    const jx::Procedure* p;
    const char* question;
    const char* output;  // "" for none
  };
  const Row rows[] = {
      {&energy, "What is the kinetic energy of a 3 kg ball moving at 4 m/s?", "E_k"},
      {&energy, "What is the speed of the ball?", "v"},
      // A symbol as the only asked word is the head; among several words
      // the last of two characters or more.
      {&energy, "What is v?", "v"},
      {&energy, "What is the speed v?", "v"},
      // Both outputs hold the head "concentration" and as many asked words.
      {&levels, "What is the concentration?", ""},
      {&levels, "What is the trough concentration?", "C_trough"},
      // "half-life" gives its stem and those of its pieces; the head is "life".
      {&half_life, "What is the half-life?", "t_half"},
      // The head names the capability: its primary output, or the only one.
      {&doubling, "What is the doubling of 21?", "y"},
      {&lone, "What is the doubling of 21?", "y"},
      {&none, "What is the doubling of 21?", ""},
      // Only collection words asked: the clause decides, by shared words.
      {&series, "What is the value of the dataset?", ""},
      {&series, "What is the dataset for the sum of terms?", "x"},
      {&energy, "Kinetic energy, please.", "E_k"},
      {&energy, "Is it moving?", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.question);
    EXPECT_EQ(jx::ask::asked_output(*r.p, jx::ask::tokenize(r.question)).value_or(""), r.output);
  }
}

TEST(capability_reading_test, bonus_of_the_asked_words) {
  // Shared with the target's words, plus 1.5 for the primary output.
  EXPECT_EQ(
      read("fix_kinetic_energy", "What is the kinetic energy with m = 3 kg and v = 4 m/s?").bonus,
      3.5f);
  EXPECT_EQ(
      read("fix_kinetic_energy", "What is the speed squared with m = 3 kg and v = 4 m/s?").bonus,
      2.0f);
  // No asked phrase: only the primary's 1.5.
  EXPECT_EQ(read("fix_kinetic_energy", "Given m = 3 kg and v = 4 m/s, kinetic energy.").bonus,
            1.5f);
  // No target, no bonus.
  EXPECT_EQ(read("fix_rod_volume", "What is the rod stiffness with L = 2 m, A = 3 m^2?").bonus,
            0.0f);
}

TEST(capability_reading_test, helpers) {
  EXPECT_EQ(jx::ask::list_depth(*jx::json::parse("[]")), 1u);
  EXPECT_EQ(jx::ask::list_depth(*jx::json::parse("[1, 2]")), 1u);
  EXPECT_EQ(jx::ask::list_depth(*jx::json::parse("[[0, 1], [1, 2]]")), 2u);
  EXPECT_EQ(jx::ask::list_depth(*jx::json::parse("[[], 1]")), 2u);
  EXPECT_EQ(jx::ask::list_depth(*jx::json::parse("[[[1]]]")), 3u);
  EXPECT_EQ(jx::ask::distinctive_threshold(15), std::log(2.0f));
  EXPECT_TRUE(jx::ask::is_arithmetic_word("ratio"));
  EXPECT_FALSE(jx::ask::is_arithmetic_word("ratios"));
}

}  // namespace
