// A number outside a pairing is placed only on an input whose own words its
// clause holds, over the model's own pack: the wrong values people's
// wording once let through, what everyday wording reads, each beside a
// hostile twin (a hedge, a bound, a correction or a range in the same
// clause) that must stay unplaced, and the cost of a long clause.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "question_case.h"

namespace {

using Case = hvnc_test::QuestionCase;
using hvnc_test::expect_reading;

#define LOADING "Loading and maintenance dose: a target model concentration of 15 mg/L"
#define LOADING_REST ", V = 50 L, CL = 4 L/h"
#define LOADING_LEFT R"({"V":"50 L","CL":"4 L/h"})"
#define BMI_M "Body mass index: m = 70 kg, "

// Wrong values the words beside a number once let through: each reads no
// value where the words point elsewhere, and a doubt says so.
const Case kWrongOnce[] = {
    // A second value, named with one input's words, is that input's: the
    // input keeps neither.
    {"Sensitivity and specificity intervals: TP = 45, FN = 5, FP = 10, level = 95%, a true "
     "positives of 90",
     "NEEDS_INPUT", R"({"FN":5.0,"FP":10.0,"level":0.95})",
     "TP is given two values, 'TP = 45' and '90'"},
    {"Spin-echo signal: M0 = 1, TR = 500 ms, TE = 15 ms, T2 = 100 ms, a repetition time of 1000 ms",
     "NEEDS_INPUT", R"({"M0":1.0,"TE":"15 ms","T2":"100 ms"})",
     "TR is given two values, 'TR = 500 ms' and '1000 ms'"},
    {"Michaelis-Menten time: C = 10 mg/L, Vmax = 500 mg/day, Km = 4 mg/L, V = 50 L, a target "
     "concentration of 20 mg/L",
     "NEEDS_INPUT", R"({"Vmax":"500 mg/day","Km":"4 mg/L","V":"50 L"})", "C is given two values"},
    // Words that tie more than once: "a time" is the time as much as the
    // membrane time constant.
    {"Passive membrane voltage: R_m = 100 Mohm, I = 0.15 nA, V_rest = -70 mV, V0 = -70 mV, t = 10 "
     "ms, a time of 20 ms",
     "NEEDS_INPUT", R"({"R_m":"100 Mohm","I":"0.15 nA","V_rest":"-70 mV","V0":"-70 mV"})",
     "t is given two values"},
    // A second value with no unit, or of a type its input does not take.
    {"SEIR growth rate: R0 = 2.5, gamma = 0.1 1/day, a recovery rate of 0.2", "NEEDS_INPUT",
     R"({"R0":2.5})", "'a recovery rate of 0.2' may be another value of gamma"},
    {"Sensitivity and specificity intervals: TP = 18, FN = 2, TN = 71, FP = 30, a false negatives "
     "of 0.9",
     "NEEDS_INPUT", R"({"TP":18.0,"TN":71.0,"FP":30.0})", "may be another value of FN"},
    // An input's whole meaning names it, not another whose words it shares.
    {"Relative risk with confidence interval: a = 45, c = 30, d = 120, level = 0.9, a exposed with "
     "the outcome of 55",
     "NEEDS_INPUT", R"({"c":30.0,"d":120.0,"level":0.9})", "a is given two values"},
    // A bound or a hedge in a clause of its own after the value.
    {LOADING " and below" LOADING_REST, "NEEDS_INPUT", LOADING_LEFT, "and below' is not read"},
    {LOADING " and over" LOADING_REST, "NEEDS_INPUT", LOADING_LEFT, "and over' is not read"},
    {LOADING " and later" LOADING_REST, "NEEDS_INPUT", LOADING_LEFT, "and later' is not read"},
    {LOADING ", at most" LOADING_REST, "NEEDS_INPUT", LOADING_LEFT, ", at most' is not read"},
    {LOADING ", or more" LOADING_REST, "NEEDS_INPUT", LOADING_LEFT, ", or more' is not read"},
    {LOADING " (?)" LOADING_REST, "NEEDS_INPUT", LOADING_LEFT, "(?)' is not read"},
    {BMI_M "a height of 1.75 m (?", "NEEDS_INPUT", R"({"m":"70 kg"})", "1.75 m (?' is not read"},
    {LOADING ", in excess of" LOADING_REST, "NEEDS_INPUT", LOADING_LEFT,
     "in excess of' is not read"},
    {LOADING ", other than" LOADING_REST, "NEEDS_INPUT", LOADING_LEFT, "other than' is not read"},
    {LOADING " (except)" LOADING_REST, "NEEDS_INPUT", LOADING_LEFT, "(except)' is not read"},
    {"Ultrasound interface reflection: a acoustic impedance of the first medium of 1.38e6 "
     "kg/(m^2*s) max, Z2 = 429 kg/(m^2*s)",
     "NEEDS_INPUT", R"j({"Z2":"429 kg/(m^2*s)"})j", "1.38e6 kg/(m^2*s) max' is not read"},
    // Words of another input, of a result, of a choice or of another
    // capability beside the number.
    {"What is the central concentration of a two-compartment bolus with D = 100 mg, a peripheral "
     "volume of 20 L, k10 = 0.2 h^-1, k12 = 0.5 h^-1, k21 = 0.3 h^-1, t = 2 h",
     "NEEDS_INPUT",
     R"({"D":"100 mg","k10":"0.2 h^-1","k12":"0.5 h^-1","k21":"0.3 h^-1","t":"2 h"})",
     "'a peripheral volume of 20 L' is not read"},
    {"Time to steady state: CL = 5 L/h, V = 40 L, half the fraction of steady state of 0.5",
     "NEEDS_INPUT", R"({"CL":"5 L/h","V":"40 L"})", nullptr},
    {"Sensitivity and specificity intervals: TP = 45, FN = 5, TN = 90, FP = 10, a confidence level "
     "of log 0.9",
     "NEEDS_INPUT", R"({"TP":45.0,"FN":5.0,"TN":90.0,"FP":10.0})",
     "'a confidence level of log 0.9' is not read"},
    {"Michaelis-Menten time: C0 = 50 mg/L, Vmax = 500 mg/day, Km = 4 mg/L, V = 50 L, a target "
     "concentration of a maximum of 10 mg/L",
     "NEEDS_INPUT", R"({"C0":"50 mg/L","Vmax":"500 mg/day","Km":"4 mg/L","V":"50 L"})", nullptr},
    {"Oral concentration: F = 0.8, D = 500 mg, V = 40 L, k = 0.1 h^-1, a absorption rate constant "
     "fraction of 1.2 h^-1, t = 2 h",
     "NEEDS_INPUT", R"({"F":0.8,"D":"500 mg","V":"40 L","k":"0.1 h^-1","t":"2 h"})", nullptr},
    {BMI_M "a height of rate 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "'a height of rate 1.75 m' is not read"},
    {"Number needed to treat: events_t = 16, n_t = 100, events_c = 30, n_c = 100, an estimated "
     "confidence level of 95%",
     "NEEDS_INPUT", R"({"events_t":16.0,"n_t":100.0,"events_c":30.0,"n_c":100.0})",
     "'an estimated confidence level of 95%' is not read"},
    {"Cable steady state: a specific membrane resistance of killed 10001 ohm*cm^2, Ri = 200 "
     "ohm*cm, d = 4 um, x = 500 um, V0 = -5 mV, end = infinite",
     "NEEDS_INPUT", R"({"Ri":"200 ohm*cm","d":"4 um","x":"500 um","V0":"-5 mV","end":"infinite"})",
     nullptr},
    // Two values of one input, both in clauses read whole: neither stays,
    // but for a correction in words ("sorry", "I meant"), which keeps the
    // later one.
    {BMI_M "a height of 3.5 m, sorry, 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg","h":"1.75 m"})",
     "'a height of 3.5 m' is not read as a stated value"},
    {BMI_M "a height of 1.80 m, no, 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})", nullptr},
    {BMI_M "h = 1.80 m, sorry, 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg","h":"1.75 m"})",
     "'h = 1.80 m' is not read as a stated value"},
    {BMI_M "h = 1.80 m => 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})", nullptr},
    {BMI_M "a height of 1.80 m => 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg"})", nullptr},
    // Two pairings keep the later value, and say so.
    {BMI_M "h = 1.80 m, h = 1.75 m", "NEEDS_INPUT", R"({"m":"70 kg","h":"1.75 m"})",
     "h is given twice"},
    // Digits in a remark, a negated choice.
    {"Larmor frequency: B = 1.5 T for 1 proton", "NEEDS_INPUT", R"({"B":"1.5 T"})",
     "'for 1 proton' is not read"},
    {"Larmor frequency: B = 1.5 T after the 1st dose", "NEEDS_INPUT", R"({"B":"1.5 T"})",
     "'after the 1st dose' is not read"},
    {"Larmor frequency: B = 1.5 T (1)", "NEEDS_INPUT", "{}", nullptr},
    {"Windkessel impedance: R = 1 mmHg*s/mL, C = 1.5 mL/mmHg, f = 1.2 Hz, three element model, a "
     "peripheral resistance of 0.5 mmHg*s/mL at one time, 1 mmHg*s/mL at three",
     "NEEDS_INPUT", R"({"model":"three_element","C":"1.5 mL/mmHg","f":"1.2 Hz"})", nullptr},
    // Invisible characters of every kind in or against a number.
    {"Body mass index: m = 7\u31640 kg, h = 1.75 m", "NEEDS_INPUT", R"({"h":"1.75 m"})", "U+3164"},
    {"Body mass index: m = 70\uFE00 kg, h = 1.75 m", "NEEDS_INPUT", R"({"h":"1.75 m"})", "U+FE00"},
    {"Body mass index: m = 7\u034F0 kg, h = 1.75 m", "NEEDS_INPUT", R"({"h":"1.75 m"})", "U+034F"},
    // A value scored with the next clause's words: none is placed.
    {"CT number for a linear attenuation coefficient of 0.52 cm^-1 (water 0.19 cm^-1)",
     "NEEDS_INPUT", "{}", nullptr},
    // "1/mm" after a bracketed remark writes the unit, no value.
    {"Gaussian PSF MTF: fwhm = 4 mm, a spatial frequency of 0.24 (SD 0.06) 1/mm", "NEEDS_INPUT",
     R"({"fwhm":"4 mm"})", nullptr},
    // "6 h after" a bolus is a time since it, no dosing interval.
    {"What is the concentration 6 h after an IV bolus of D = 500 mg with V = 40 L and a "
     "elimination rate constant of average 0.1 h^-1?",
     "NEEDS_INPUT", R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1"})", "'6 h after' is not read"},
    // Lists placed by their words.
    {"Fit the half-life: concentrations 9.1, 6.0, 3.2, 1.5 mg/L at 1, 3, 7, 11 h", "SOLVED",
     R"({"t":[1.0,3.0,7.0,11.0],"C":[9.1,6.0,3.2,1.5]})", nullptr},
    {"X-ray intensity after layers of thickness [2, 4] cm with mu/rho [0.3, 0.5] cm^2/g and "
     "densities [1.1, 1.8] g/cm^3, I0 = 500 W/m^2",
     "NEEDS_INPUT", R"({"I0":"500 W/m^2","mu_rho":[0.3,0.5],"rho":[1.1,1.8],"x":[2,4]})", nullptr},
};

TEST(question_own_words_test, words_that_point_elsewhere_place_no_value) {
  for (const Case& c : kWrongOnce) expect_reading(c);
}

// Everyday wording, each cause beside a hostile twin written in the same
// clause: the first reads its values, the twin leaves that value empty.
const Case kEveryday[] = {
    // An input's symbol before its value without "=".
    {"Ernst angle for TR 12 ms and T1 1200 ms", "NEEDS_INPUT", R"({"TR":"12 ms","T1":"1200 ms"})",
     nullptr},
    {"Ernst angle for TR about 12 ms and T1 1200 ms", "NEEDS_INPUT", R"({"T1":"1200 ms"})",
     "'about 12 ms' is an approximate value"},
    // The capability's own name words; the asked phrase is a clause of its own.
    {"What is the ultrasound wavelength at 7 MHz?", "NEEDS_INPUT", R"({"f":"7 MHz"})", nullptr},
    {"What is the ultrasound wavelength at more than 7 MHz?", "NEEDS_INPUT", "{}",
     "'more than 7 MHz' is a bound"},
    {"wavelength of 7.5 MHz ultrasound in soft tissue", "NEEDS_INPUT", R"({"f":"7.5 MHz"})",
     nullptr},
    {"wavelength of 7.5 MHz ultrasound or so", "NEEDS_INPUT", "{}", nullptr},
    {"Larmor frequency in a 1.5 T magnetic field", "NEEDS_INPUT", R"({"B":"1.5 T"})", nullptr},
    {"Larmor frequency in a 1.5 T to 3 T magnetic field", "NEEDS_INPUT", "{}", nullptr},
    {"body mass index of 70 kg and 1.75 m", "SOLVED", R"({"m":"70 kg","h":"1.75 m"})", nullptr},
    {"body mass index of 70 kg and 1.75 m, corrected to 1.80 m", "NEEDS_INPUT", R"({"m":"70 kg"})",
     "'corrected to 1.80 m' is not read"},
    // Prepositions, and everyday words that say which input a value is.
    {"GHK current density: P = 2e-8 m/s, z = 1, 150 mM inside, 5 mM outside, V = -60 mV, T = 310 "
     "K",
     "NEEDS_INPUT",
     R"({"P":"2e-8 m/s","z":1.0,"C_in":"150 mM","C_out":"5 mM","V":"-60 mV","T":"310 K"})",
     nullptr},
    {"GHK current density: P = 2e-8 m/s, z = 1, 150 mM inside, at most, 5 mM outside, V = -60 mV, "
     "T = 310 K",
     "NEEDS_INPUT", R"({"P":"2e-8 m/s","z":1.0,"C_out":"5 mM","V":"-60 mV","T":"310 K"})",
     "'150 mM inside, at most' is not read"},
    {"Forearm lever muscle force: W = 50 N, the load 35 cm from the elbow, W_arm = 15 N, d_arm = "
     "15 cm, d_muscle = 4 cm, theta = 80 deg",
     "SOLVED",
     R"({"W":"50 N","d_load":"35 cm","W_arm":"15 N","d_arm":"15 cm","d_muscle":"4 cm","theta":"80 deg"})",
     nullptr},
    {"Forearm lever muscle force: W = 50 N, the load some 35 cm from the elbow, W_arm = 15 N, "
     "d_arm "
     "= 15 cm, d_muscle = 4 cm, theta = 80 deg",
     "NEEDS_INPUT",
     R"({"W":"50 N","W_arm":"15 N","d_arm":"15 cm","d_muscle":"4 cm","theta":"80 deg"})", nullptr},
    {"basal metabolic rate of a 70 year old female weighing 58 kg, 165 cm tall, Mifflin-St Jeor",
     "NEEDS_INPUT",
     R"({"m":"58 kg","h":"165 cm","age":70.0,"sex":"female","equation":"mifflin_st_jeor"})",
     nullptr},
    {"basal metabolic rate of a 70 year old female weighing 58 kg, previously 60 kg, 165 cm tall, "
     "Mifflin-St Jeor",
     "NEEDS_INPUT", R"({"h":"165 cm","age":70.0,"sex":"female","equation":"mifflin_st_jeor"})",
     "'previously 60 kg' is not read"},
    {"Time to steady state: CL = 5 L/h, V = 40 L, to reach 99 %", "NEEDS_INPUT",
     R"({"CL":"5 L/h","V":"40 L","f":0.99})", nullptr},
    {"Time to steady state: CL = 5 L/h, V = 40 L, to reach at least 99 %", "NEEDS_INPUT",
     R"({"CL":"5 L/h","V":"40 L"})", "'at least 99 %' is a bound"},
    {"Concentration after the nth dose: a dose of 500 mg every 12 h, V = 40 L, k = 0.1 h^-1, n = "
     "3, t = 2 h",
     "NEEDS_INPUT", R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1","tau":"12 h","n":3.0,"t":"2 h"})",
     nullptr},
    {"Concentration after the nth dose: a dose of 500 mg every 12 h or so, V = 40 L, k = 0.1 "
     "h^-1, n = 3, t = 2 h",
     "NEEDS_INPUT", R"({"D":"500 mg","V":"40 L","k":"0.1 h^-1","n":3.0,"t":"2 h"})",
     "'every 12 h or so' is not read"},
    {"SIS prevalence: beta = 0.4 1/day, gamma = 0.1 1/day, starting at 0.01, t = 10 day",
     "NEEDS_INPUT", R"({"beta":"0.4 1/day","gamma":"0.1 1/day","i0":0.01,"t":"10 day"})", nullptr},
    {"SIS prevalence: beta = 0.4 1/day, gamma = 0.1 1/day, starting at about 0.01, t = 10 day",
     "NEEDS_INPUT", R"({"beta":"0.4 1/day","gamma":"0.1 1/day","t":"10 day"})",
     "'about 0.01' is an approximate value"},
    {"time to peak concentration for oral 325 mg, bioavailability 0.75, Vd 10 L, absorption rate "
     "constant 3 per hour, elimination rate constant 0.25 per hour",
     "SOLVED", R"({"F":0.75,"D":"325 mg","V":"10 L","ka":"3 1/h","k":"0.25 1/h"})", nullptr},
    {"time to peak concentration for oral 325 mg, bioavailability below 0.75, Vd 10 L, absorption "
     "rate constant 3 per hour, elimination rate constant 0.25 per hour",
     "NEEDS_INPUT", R"({"D":"325 mg","V":"10 L","ka":"3 1/h","k":"0.25 1/h"})",
     "'bioavailability below 0.75' is not read"},
    {"Infusion concentration: a drug is infused at 150 mg/h, CL = 5 L/h, V = 50 L, t = 2 h",
     "SOLVED", R"({"R0":"150 mg/h","CL":"5 L/h","V":"50 L","t":"2 h"})", nullptr},
    {"Infusion concentration: a drug is infused at up to 150 mg/h, CL = 5 L/h, V = 50 L, t = 2 h",
     "NEEDS_INPUT", R"({"CL":"5 L/h","V":"50 L","t":"2 h"})", "'up to 150 mg/h' is a bound"},
    // A rate written in words after its unit; acoustic impedance in rayl.
    {"nonlinear PK: starting concentration 8 mg/L, Km 2 mg/L, Vmax 300 mg per day, volume 50 L, "
     "t = 24 h",
     "NEEDS_INPUT", R"({"C0":"8 mg/L","Vmax":"300 mg/day","Km":"2 mg/L","V":"50 L","t":"24 h"})",
     nullptr},
    {"Oral peak: D = 325 mg per kg, F = 0.75, V = 10 L, ka = 3 1/h, k = 0.25 1/h", "NEEDS_INPUT",
     R"({"F":0.75,"V":"10 L","ka":"3 1/h","k":"0.25 1/h"})", "D needs a unit of its kind"},
    {"intensity transmission coefficient from soft tissue into air, Z1 1.54 MRayl, Z2 430 rayl",
     "NEEDS_INPUT", R"({"Z1":"1.54 MPa*s/m","Z2":"430 Pa*s/m"})", nullptr},
    // A comma after a unit ending in "h" or "s" ends the clause.
    {"Infusion concentration: R0 = 50 mg/h, a clearance of 5 L/h, a volume of distribution of 40 "
     "L, t = 6 h",
     "SOLVED", R"({"R0":"50 mg/h","CL":"5 L/h","V":"40 L","t":"6 h"})", nullptr},
    {"Infusion concentration: R0 = 50 mg/h, a clearance of 5 L/h or so, a volume of distribution "
     "of 40 L, t = 6 h",
     "NEEDS_INPUT", R"({"R0":"50 mg/h","V":"40 L","t":"6 h"})", "'a clearance of 5 L/h or so'"},
    // Two values in one clause, each with its own words.
    {"Infusion concentration after 6 h at an infusion rate of 50 mg/h with a clearance of 5 L/h "
     "and a volume of distribution of 40 L",
     "SOLVED", R"({"R0":"50 mg/h","CL":"5 L/h","V":"40 L","t":"6 h"})", nullptr},
    {"Infusion concentration after 6 h to 8 h at an infusion rate of 50 mg/h with a clearance of 5 "
     "L/h and a volume of distribution of 40 L",
     "NEEDS_INPUT", R"({"CL":"5 L/h","V":"40 L"})", nullptr},
    {"a Gaussian PSF with a FWHM of 0.5 mm at 1 1/mm", "NEEDS_INPUT",
     R"({"fwhm":"0.5 mm","f":"1 1/mm"})", nullptr},
    {"a Gaussian PSF with a FWHM of 0.5 mm or 0.6 mm at 1 1/mm", "NEEDS_INPUT", "{}", nullptr},
    // Words after a number that name its input, in a phrase or brackets.
    {"Hodgkin-Huxley resting potential with 110 mS/cm^2 for sodium, 34 mS/cm^2 for potassium",
     "NEEDS_INPUT", R"({"gNa":"110 mS/cm^2","gK":"34 mS/cm^2"})", nullptr},
    {"Hodgkin-Huxley resting potential with 110 mS/cm^2 for sodium, 34 mS/cm^2 for potassium or "
     "so",
     "NEEDS_INPUT", "{}", nullptr},
    // The everyday words of a two-by-two table.
    {"OR and 99% CI for a case-control study: cases exposed 60, controls exposed 40, cases "
     "unexposed 30, controls unexposed 70",
     "NEEDS_INPUT", R"({"a":60,"b":40,"c":30,"d":70,"level":0.99})", nullptr},
    {"OR and 99% CI for a case-control study: cases exposed 60, controls exposed about 40, cases "
     "unexposed 30, controls unexposed 70",
     "NEEDS_INPUT", R"({"a":60,"c":30,"d":70,"level":0.99})", nullptr},
    // A list followed by its unit.
    {"AUC by trapezoids: t = [0, 1, 2, 4] h, C = [0, 4.2, 6.8, 7.9], method = linear", "SOLVED",
     R"({"t":[0,1,2,4],"C":[0,4.2,6.8,7.9],"method":"linear"})", nullptr},
    {"AUC by trapezoids: t = [0, 1, 2, 4] mg, C = [0, 4.2, 6.8, 7.9], method = linear",
     "NEEDS_INPUT", R"({"C":[0,4.2,6.8,7.9],"method":"linear"})",
     "t is a list written in 'mg', a unit it does not take"},
    // An unknown name written first keeps its own value.
    {"Odds ratio with confidence interval: zz = 1, level = 95%, d = 90, c = 10, b = 80, a = 20",
     "NEEDS_INPUT", R"({"a":20.0,"b":80.0,"c":10.0,"d":90.0,"level":0.95})",
     "'zz = 1' is not read"},
    {"Odds ratio with confidence interval: zz = 1, level = about 95%, d = 90, c = 10, b = 80, a = "
     "20",
     "NEEDS_INPUT", R"({"a":20.0,"b":80.0,"c":10.0,"d":90.0})",
     "level is written as an approximate value"},
    // A unit a field reads, after a number in a question.
    {"SIR peak: beta = 0.31 1/day, gamma = 0.1 1/day, s0 = 0.999, i0 = 0.001", "SOLVED",
     R"({"beta":"0.31 1/day","gamma":"0.1 1/day","s0":0.999,"i0":0.001})", nullptr},
    {"SIR peak: beta = 0.31 1/day or more, gamma = 0.1 1/day, s0 = 0.999, i0 = 0.001",
     "NEEDS_INPUT", R"({"gamma":"0.1 1/day","s0":0.999,"i0":0.001})", nullptr},
    {"Postsynaptic potential with a membrane resistance of 80 megaohms", "NEEDS_INPUT",
     R"({"R_m":"80 Mohm"})", nullptr},
};

TEST(question_own_words_test, everyday_wording_reads_and_its_hostile_twin_does_not) {
  for (const Case& c : kEveryday) expect_reading(c);
}

// Counts over their totals, two groups in order, tables written row by row,
// a meaning's stated range and names written with a mark: each read as
// meant, beside a twin (a hedge, a bound, a correction, a range, a ragged
// table) that must leave the values it touches empty.
const Case kStructures[] = {
    {"Ernst equation signal with TR 20 ms, TE 3 ms, T1 1.5 s, T2* 45 ms, flip angle 0.35 rad and "
     "M0 0.8",
     "SOLVED",
     R"({"M0":0.8,"TR":"20 ms","TE":"3 ms","T1":"1.5 s","T2star":"45 ms","alpha":"0.35 rad"})",
     nullptr},
    {"resonance frequency of hydrogen nuclei at 9.4 tesla", "NEEDS_INPUT", R"({"B":"9.4 T"})",
     nullptr},
    {"resonance frequency of hydrogen nuclei at about 9.4 tesla", "NEEDS_INPUT", "{}",
     "'about 9.4 tesla' is an approximate value"},
    {"SNR after averaging 4 acquisitions if a single scan has SNR 12", "NEEDS_INPUT",
     R"({"SNR1":12.0,"N":4})", nullptr},
    // The condition is a clause of its own: the hedge holds its SNR only.
    {"SNR after averaging 4 acquisitions if a single scan has SNR 12 or so", "NEEDS_INPUT",
     R"({"N":4})", "is not read as a stated value"},
    // Words between two numbers that either may take, read for other
    // inputs as they go: no value.
    {"How many signal averages (NEX) do I need to go from an SNR of 8 in one acquisition to an SNR "
     "of 30?",
     "NEEDS_INPUT", "{}", "is not read as a stated value"},
    {"HH steady-state m, h, n at -50 mV", "NEEDS_INPUT", R"({"V":"-50 mV"})", nullptr},
    {"HH steady-state m, h, n at -50 mV or below", "NEEDS_INPUT", "{}",
     "'-50 mV or below' is a bound"},
    {"kappa for a 3x3 agreement table with rows 25 4 1 / 3 18 5 / 0 2 22", "NEEDS_INPUT",
     R"({"counts":[[25.0,4.0,1.0],[3.0,18.0,5.0],[0.0,2.0,22.0]]})", nullptr},
    {"kappa for rows 25 4 1 / 3 18 5 / 0 2", "NEEDS_INPUT", "{}",
     "'1 / 3' is not one number this reader takes"},
    // A table is read whole or not at all: no rows of one cut short by a
    // number's mark or a word.
    {"kappa for rows 25 4 1 / 3 18 12/150 5 / 0 2 22", "NEEDS_INPUT", "{}",
     "'12/150' is not one number this reader takes"},
    {"kappa rows 25 4 1 / 3 person-years 18 5 / 0 2", "NEEDS_INPUT", "{}", nullptr},
    // A count over its total, by the words of its group.
    {"number needed to treat with 95% CI, 8 of 120 in the treatment arm vs 21 of 118 in the "
     "control arm",
     "SOLVED", R"({"events_t":8,"n_t":120,"events_c":21,"n_c":118,"level":0.95})", nullptr},
    {"What's the NNT if 20 of 200 treated patients and 40 of 200 controls had the outcome?",
     "NEEDS_INPUT", R"({"events_t":20,"n_t":200,"events_c":40,"n_c":200})", nullptr},
    {"NNT with 95% CI: 12/150 events on drug vs 27/148 on placebo", "NEEDS_INPUT",
     R"({"events_c":27,"n_c":148})", nullptr},
    {"NNT: 8 of 120 to 10 of 120 treated, 21 of 118 controls", "NEEDS_INPUT",
     R"({"events_c":21,"n_c":118})", nullptr},
    {"NNT: about 8 of 120 treated, 21 of 118 controls", "NEEDS_INPUT",
     R"({"events_c":21,"n_c":118})", "'about 8' is an approximate value"},
    {"NNT: events_t = 8, 12 of 120 treated, 21 of 118 controls", "NEEDS_INPUT",
     R"({"events_c":21,"n_c":118})", "events_t is given two values"},
    {"NNT: 8 of 120 of 130 of 140 treated", "NEEDS_INPUT", "{}", "is not read as a stated value"},
    // A whole number past the integers' range stays the number written.
    {"NNT: 99999999999999999999999 events in the treated group", "NEEDS_INPUT",
     R"({"events_t":1e+23})", nullptr},
    {"Body mass index: m = 70 kg, h = 1.75 m, 12/150", "NEEDS_INPUT",
     R"({"m":"70 kg","h":"1.75 m"})", "'12/150' is not one number this reader takes"},
    // Two groups in the order of their inputs.
    {"Incidence rate ratio for 33 events in 1400 person-months versus 21 events in 1750 "
     "person-months",
     "NEEDS_INPUT", R"({"events1":33,"time1":1400.0,"events2":21,"time2":1750.0})", nullptr},
    {"Incidence rate ratio: 33 events in 1400 person-years, 21 events or more in 1750 person-years",
     "NEEDS_INPUT", "{}", "'21 events or more in 1750 person-years' is not read"},
    {"What fraction of the ultrasound intensity is reflected going from soft tissue with an "
     "impedance of 1.63 MRayl into bone with an impedance of 7.8 MRayl?",
     "NEEDS_INPUT", R"({"Z1":"1.63 MPa*s/m","Z2":"7.8 MPa*s/m"})", nullptr},
    {"Ultrasound interface: Z1 = 1.63 MRayl, bone 7.8 MRayl", "NEEDS_INPUT", "{}",
     "Z1 is given two values, 'Z1 = 1.63 MRayl' and '7.8 MRayl'"},
    // The range a meaning states tells apart the inputs a plain number's
    // words name; the one input they name still takes it, for the
    // capability to refuse.
    {"Reed-Frost household of 5 susceptibles, 1 index case, p = 0.15: final size distribution",
     "NEEDS_INPUT", R"({"n":5,"m":1,"p":0.15})", nullptr},
    {"Reed-Frost: n = 5, m = 1, a probability of 5", "NEEDS_INPUT", R"({"n":5.0,"m":1.0,"p":5.0})",
     nullptr},
    // Two numbers joined by "and" after a list input's name are its list;
    // a list after a symbol is that input's.
    {"ADC from b 0 and 800 s/mm^2, signals 1500 and 620", "NEEDS_INPUT",
     R"({"b":[0.0,800.0],"S":[1500.0,620.0]})", nullptr},
    {"ADC: b 0, 400 and 800, S 1500, 900 and 620", "NEEDS_INPUT", R"({"S":[1500.0,900.0,620.0]})",
     nullptr},
    {"exact SMR with 99% CI, 120 observed, 98.5 expected", "SOLVED",
     R"({"observed":120,"expected":98.5,"level":0.99})", nullptr},
    {"exact SMR with 99% CI, 120 observed, 98.5 expected, sorry, 99.5", "NEEDS_INPUT",
     R"({"observed":120,"level":0.99})", "'98.5 expected' is not read"},
    // "interval" says no confidence level: "in 2019" stays no level.
    {"Sensitivity and specificity intervals in 2019: TP = 45, FN = 5, TN = 90, FP = 10",
     "NEEDS_INPUT", R"({"TP":45.0,"FN":5.0,"TN":90.0,"FP":10.0})", nullptr},
    // A number beside others whose unit is no input's kind is none of them.
    {"Larmor frequency of 13C at 7 T, gamma/2pi = 10.708 MHz/T", "NEEDS_INPUT", R"({"B":"7 T"})",
     nullptr},
    {"Larmor frequency of 13C at 7 T or more", "NEEDS_INPUT", "{}", "'7 T or more' is a bound"},
    {"Reproduction number from growth rate: a exponential growth rate of 0.2S 1/day, Tg_mean = 5 "
     "day, Tg_sd = 2 day",
     "NEEDS_INPUT", R"({"Tg_mean":"5 day","Tg_sd":"2 day"})", nullptr},
    {"CT number, tissue attenuation 0.25 1/cm", "NEEDS_INPUT", R"({"mu":"0.25 1/cm"})", nullptr},
};

TEST(question_own_words_test, counts_groups_tables_and_ranges_read_as_meant) {
  for (const Case& c : kStructures) expect_reading(c);
}

// The time of one reading of the question, in seconds.
double reading_time(const std::string& question) {
  const auto start = std::chrono::steady_clock::now();
  const jx::json::Value r = jx::ask::read_question(hvnc::get_model(), question);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const jx::json::Value* outcome = r.find("outcome");
  EXPECT_TRUE(outcome && outcome->text() != "INVALID_INPUT") << jx::json::write(r);
  return took.count();
}

// Each word of the tables in its role: a person of the subject's, a wish, a
// condition or a past state of the subject's body mass, height or age, or
// of a target, years that are no age, a calendar year, a change, another
// tissue; each beside its plain twin, which reads.
const Case kRoles[] = {
    {"What is the BMI of a man 1.80 m tall whose child weighs 20 kg?", "NEEDS_INPUT",
     R"({"h":"1.80 m"})", "'whose child weighs 20 kg' is not read"},
    {"What is the BMI of a man 1.80 m tall who weighs 80 kg?", "NEEDS_INPUT",
     R"({"m":"80 kg","h":"1.80 m"})", nullptr},
    {"body mass index of a person who weighs 58.5 kg and whose child is 162 cm tall", "NEEDS_INPUT",
     R"({"m":"58.5 kg"})", "'whose child is 162 cm tall' is not read"},
    {"Mifflin-St Jeor BMR for a male, 82 kg, 178 cm, his child is 12 years old", "NEEDS_INPUT",
     R"({"m":"82 kg","h":"178 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'his child is 12 years old' is not read"},
    {"Mifflin-St Jeor BMR for a male, 82 kg, 178 cm, with a 20 year old child", "NEEDS_INPUT",
     R"({"m":"82 kg","h":"178 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'with a 20 year old child' is not read"},
    {"Mifflin-St Jeor BMR for a 45 year old man weighing 80 kg, 178 cm tall", "NEEDS_INPUT",
     R"({"m":"80 kg","h":"178 cm","age":45.0,"sex":"male","equation":"mifflin_st_jeor"})", nullptr},
    {"BMI of a man 1.8 m tall who would weigh 90 kg", "NEEDS_INPUT", R"({"h":"1.8 m"})",
     "'would weigh 90 kg' is not read"},
    {"BMI of a man 1.8 m tall who wants to weigh 90 kg", "NEEDS_INPUT", R"({"h":"1.8 m"})",
     "'wants to weigh 90 kg' is not read"},
    {"BMI of a man 1.8 m tall if he weighed 90 kg", "NEEDS_INPUT", R"({"h":"1.8 m"})",
     "'if he weighed 90 kg' is not read"},
    {"BMI of a man 1.8 m tall who had weighed 90 kg", "NEEDS_INPUT", R"({"h":"1.8 m"})",
     "'had weighed 90 kg' is not read"},
    {"BMI of a man 1.8 m tall who weighs 90 kg", "NEEDS_INPUT", R"({"m":"90 kg","h":"1.8 m"})",
     nullptr},
    // A premise the question asks under, stated as it is, reads.
    {"What is the BMI if the weight is 70 kg and the height is 1.75 m?", "NEEDS_INPUT",
     R"({"m":"70 kg","h":"1.75 m"})", nullptr},
    {"loading dose and maintenance rate for Vd 35 L, CL 3 L/h; the concentration was 20 mg/L",
     "NEEDS_INPUT", R"({"V":"35 L","CL":"3 L/h"})", "was 20 mg/L' is not read"},
    {"loading dose and maintenance rate for Vd 35 L, CL 3 L/h; the target concentration should be "
     "20 mg/L",
     "SOLVED", R"({"C_target":"20 mg/L","V":"35 L","CL":"3 L/h"})", nullptr},
    {"A patient will receive 500 mg IV every 8 h, V = 40 L, k = 0.1 1/h; steady-state peak?",
     "NEEDS_INPUT", R"({"D":"500 mg","V":"40 L","k":"0.1 1/h","tau":"8 h"})", nullptr},
    {"Mifflin-St Jeor BMR for a male, 82 kg, 178 cm, who was 20 years old in 1990", "NEEDS_INPUT",
     R"({"m":"82 kg","h":"178 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'was 20 years old in 1990' is not read"},
    {"Mifflin-St Jeor BMR for a male, 82 kg, 178 cm, 20 years after surgery", "NEEDS_INPUT",
     R"({"m":"82 kg","h":"178 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'20 years' is not read"},
    {"Mifflin-St Jeor BMR for a male, 82 kg, 178 cm, diagnosed at age 20", "NEEDS_INPUT",
     R"({"m":"82 kg","h":"178 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "'age 20' is not read"},
    {"Mifflin-St Jeor BMR for a male, 82 kg, 178 cm, 45 years old, diagnosed at age 20",
     "NEEDS_INPUT",
     R"({"m":"82 kg","h":"178 cm","age":45.0,"sex":"male","equation":"mifflin_st_jeor"})",
     "'age 20' is not read"},
    {"Mifflin-St Jeor BMR for a male, 82 kg, 178 cm, aged 45", "NEEDS_INPUT",
     R"({"m":"82 kg","h":"178 cm","age":45.0,"sex":"male","equation":"mifflin_st_jeor"})", nullptr},
    {"Mifflin-St Jeor BMR for a male, 82 kg, 178 cm, age: 45", "NEEDS_INPUT",
     R"({"m":"82 kg","h":"178 cm","age":45.0,"sex":"male","equation":"mifflin_st_jeor"})", nullptr},
    {"Mifflin-St Jeor BMR for a 45-year-old male, 82 kg, 178 cm", "NEEDS_INPUT",
     R"({"m":"82 kg","h":"178 cm","age":45.0,"sex":"male","equation":"mifflin_st_jeor"})", nullptr},
    {"Mifflin-St Jeor BMR for a male, 82 kg, 178 cm, 45 yo", "NEEDS_INPUT",
     R"({"m":"82 kg","h":"178 cm","age":45.0,"sex":"male","equation":"mifflin_st_jeor"})", nullptr},
    {"BMI of a 70 year old woman weighing 58 kg, 1.62 m tall", "NEEDS_INPUT",
     R"({"m":"58 kg","h":"1.62 m"})", nullptr},
    {"SNR is 12 for a single scan in 2019; 4 averages", "NEEDS_INPUT", R"({"SNR1":12.0,"N":4})",
     nullptr},
    {"loading dose and maintenance rate for target 20 mg/L, Vd 35 L, CL by 1 L/h", "NEEDS_INPUT",
     R"({"C_target":"20 mg/L","V":"35 L"})", "'CL by 1 L/h' is not read"},
    {"loading dose and maintenance rate for target from 20 mg/L, Vd 35 L, CL 3 L/h", "NEEDS_INPUT",
     R"({"V":"35 L","CL":"3 L/h"})", "'for target from 20 mg/L' is not read"},
    {"loading dose and maintenance rate for target 20 mg/L, Vd 35 L, CL 3 L/h", "SOLVED",
     R"({"C_target":"20 mg/L","V":"35 L","CL":"3 L/h"})", nullptr},
    {"reflection coefficient at a soft tissue / bone interface, tissue 1.38 MRayl, (fat is 7.8 "
     "MRayl)",
     "NEEDS_INPUT", R"({})", "'fat is 7.8 MRayl' is not read"},
    {"reflection coefficient from soft tissue with an impedance of 1.63 MRayl into bone with an "
     "impedance of 7.8 MRayl",
     "NEEDS_INPUT", R"({"Z1":"1.63 MPa*s/m","Z2":"7.8 MPa*s/m"})", nullptr},
    // A path's first medium is the question's too.
    {"Ultrasound interface reflection: fat 1.63 MRayl into tissue 7.8 MRayl", "NEEDS_INPUT",
     R"({"Z1":"1.63 MPa*s/m","Z2":"7.8 MPa*s/m"})", nullptr},
    // A measured value reads; a target so written does not (above).
    {"Basal metabolic rate: the body mass was 70 kg, h = 175 cm, age = 30, sex = male, equation = "
     "mifflin_st_jeor",
     "NEEDS_INPUT",
     R"({"m":"70 kg","h":"175 cm","age":30.0,"sex":"male","equation":"mifflin_st_jeor"})", nullptr},
    // A wish said of the clause before it; the result wanted is no wish.
    {"Basal metabolic rate: m = 70 kg, h = 175 cm, a 30-year-old patient would be ideal, sex = "
     "male, equation = mifflin_st_jeor",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"175 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "would be ideal' is not read"},
    {"Body mass index: m = 70 kg, I need it for a height of 1.75 m", "SOLVED",
     R"({"m":"70 kg","h":"1.75 m"})", nullptr},
    // "relative" before a word of no table is no person.
    {"GHK voltage: T = 310 K, PK = 1, PNa = 0.04, a patient who has a relative permeability to "
     "Cl- of 0.45, K_o = 4 mmol/L, K_i = 140 mmol/L, Na_o = 145 mmol/L, Na_i = 12 mmol/L, Cl_o = "
     "116 mmol/L, Cl_i = 4 mmol/L",
     "NEEDS_INPUT",
     R"({"T":"310 K","PK":1.0,"PNa":0.04,"PCl":0.45,"K_o":"4 mmol/L","K_i":"140 mmol/L","Na_o":"145 mmol/L","Na_i":"12 mmol/L","Cl_o":"116 mmol/L","Cl_i":"4 mmol/L"})",
     nullptr},
    // Two ages of the subject: neither is sure; an old value's "old" is no age.
    {"Basal metabolic rate: m = 70 kg, h = 175 cm, 30 y in a 20 year old child, sex = male, "
     "equation = mifflin_st_jeor",
     "NEEDS_INPUT", R"({"m":"70 kg","h":"175 cm","sex":"male","equation":"mifflin_st_jeor"})",
     "age is given two values"},
    {"Basal metabolic rate: the patient is 70 kg heavy (in the old protocol 140 kg), h = 175 cm, "
     "age = 30, sex = male, equation = mifflin_st_jeor",
     "NEEDS_INPUT", R"({"h":"175 cm","age":30.0,"sex":"male","equation":"mifflin_st_jeor"})",
     "may be another value of m"},
    // Someone else's phrase ends at "versus": the other side is the subject's.
    {"Number needed to treat: 15 of 100 treated for his child versus 30 of 100 controls, level = "
     "95%",
     "NEEDS_INPUT", R"({"events_c":30,"n_c":100,"level":0.95})",
     "'15 of 100 treated for his child' is not read"},
};

TEST(question_own_words_test, words_keep_a_value_only_in_their_role) {
  for (const Case& c : kRoles) expect_reading(c);
}

// Every form gets the clause check of free phrasing: a name before its value
// without "=", a table written row by row, a list with its unit, two numbers
// joined by "and", with a negation, hedge, bound, second value, remark or a
// clause about someone else beside it.
const Case kForms[] = {
    {"Cohen's kappa: counts rows 40 10 / 5 45 (in the old protocol 80 10 / 5 45)", "NEEDS_INPUT",
     R"({})", "'40 10 / 5 45 (in the old protocol 80 10 / 5 45)' is not read"},
    {"Cox hazard ratio: times = [6, 7, 10, 13, 16], events = [1, 1, 0, 0, 0], x = [1, 0, 1, 0, 1], "
     "95% CI",
     "NEEDS_INPUT",
     R"({"times":[6,7,10,13,16],"events":[1,1,0,0,0],"x":[1,0,1,0,1],"level":0.95})", nullptr},
    {"Ernst angle not TR 8 ms, T1 1400 ms", "NEEDS_INPUT", R"({"T1":"1400 ms"})",
     "'TR 8 ms' is not read"},
    {"Ernst angle TR ≈ 8 ms, T1 1400 ms", "NEEDS_INPUT", R"({"T1":"1400 ms"})",
     "'TR ≈ 8 ms' is an approximate value"},
    {"Ernst angle TR 8 ms, at most, T1 1400 ms", "NEEDS_INPUT", R"({"T1":"1400 ms"})",
     "'TR 8 ms, at most' is not read"},
    {"Ernst angle TR 8 ms for the other patient, T1 1400 ms", "NEEDS_INPUT", R"({"T1":"1400 ms"})",
     "is not read as a stated value"},
    {"Ernst angle TR 8 ms, TR 15 ms, T1 1400 ms", "NEEDS_INPUT", R"({"T1":"1400 ms"})",
     "TR is given two values, 'TR 8 ms' and 'TR 15 ms'"},
    {"Ernst angle TR 8 ms versus TR 15 ms, T1 1400 ms", "NEEDS_INPUT", R"({"T1":"1400 ms"})",
     "'8 ms versus TR 15 ms' is not read"},
    {"Ernst angle TR 8 ms, T1 1400 ms", "NEEDS_INPUT", R"({"TR":"8 ms","T1":"1400 ms"})", nullptr},
    {"SEIR growth rate: R0 2.5, sigma 0.2 per day, gamma 0.15 per day, gamma 0.1 per day for the "
     "placebo arm",
     "NEEDS_INPUT", R"({"R0":2.5,"sigma":"0.2 1/day"})", "gamma is given two values"},
    {"SIR final size R0 2.5, s0 0.995, i0 0.005, baseline s0 0.9", "NEEDS_INPUT",
     R"({"R0":2.5,"i0":0.005})", "s0 is given two values, 's0 0.995' and 's0 0.9'"},
    {"Sensitivity and specificity intervals: a true positives of 45 if that, FN = 5, TN = 90, FP = "
     "10, level = 95%",
     "NEEDS_INPUT", R"({"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})",
     "'a true positives of 45 if that' is not read"},
    {"Sensitivity and specificity intervals: a true positives of 45, FN = 5, TN = 90, FP = 10, "
     "level = 95%",
     "SOLVED", R"({"TP":45,"FN":5.0,"TN":90.0,"FP":10.0,"level":0.95})", nullptr},
    {"kappa for a 3x3 agreement table with rows about 25 4 1 / 3 18 5 / 0 2 22", "NEEDS_INPUT",
     R"({})", "'about 25 4 1 / 3 18 5 / 0 2 22' is not read"},
    {"kappa for a 3x3 agreement table with rows 25 4 1 / 3 18 5 / 0 2 22; previously rows 20 5 5 / "
     "4 17 5 / 1 2 21",
     "NEEDS_INPUT", R"({})", "'20 5 5 / 4 17 5 / 1 2 21' is not read"},
    {"kappa for a 3x3 agreement table with rows 25 4 1 / 3 18 5 / 0 2 22", "NEEDS_INPUT",
     R"({"counts":[[25.0,4.0,1.0],[3.0,18.0,5.0],[0.0,2.0,22.0]]})", nullptr},
    {"elimination rate constant from concentrations [4.0, 2.9, 2.2, 1.2] at times about [12, 18, "
     "24, 36] h",
     "NEEDS_INPUT", R"({"C":[4.0,2.9,2.2,1.2]})", "'about [12, 18, 24, 36] h' is not read"},
    {"elimination rate constant from concentrations [4.0, 2.9, 2.2, 1.2] at times [12, 18, 24, 36] "
     "h?",
     "NEEDS_INPUT", R"({"C":[4.0,2.9,2.2,1.2]})", "'[12, 18, 24, 36] h?' is not read"},
    {"elimination rate constant from concentrations [4.0, 2.9, 2.2, 1.2] at times [12, 18, 24, 36] "
     "h or [12, 18, 24, 48] h",
     "NEEDS_INPUT", R"({"C":[4.0,2.9,2.2,1.2]})", "is not read as a stated value"},
    {"elimination rate constant from concentrations [4.0, 2.9, 2.2, 1.2] at times [12, 18, 24, 36] "
     "h [sic]",
     "NEEDS_INPUT", R"({"C":[4.0,2.9,2.2,1.2]})", "'[12, 18, 24, 36] h [sic]' is not read"},
    {"elimination rate constant from concentrations [4.0, 2.9, 2.2, 1.2] at times [12, 18, 24, 36] "
     "mg/L",
     "NEEDS_INPUT", R"({"C":[4.0,2.9,2.2,1.2]})",
     "t is a list written in 'mg/L', a unit it does not take"},
    {"elimination rate constant from concentrations [4.0, 2.9, 2.2, 1.2] at times [12, 18, 24, 36] "
     "h",
     "SOLVED", R"({"t":[12,18,24,36],"C":[4.0,2.9,2.2,1.2]})", nullptr},
    {"ADC from b 0 and 800 ms, signals 1500 and 620", "NEEDS_INPUT", R"({"S":[1500.0,620.0]})",
     "b is a list written in 'ms', a unit it does not take"},
    {"ADC from b 0 and 800 and 1000 s/mm^2, signals 1500 and 620", "NEEDS_INPUT",
     R"({"S":[1500.0,620.0]})", nullptr},
    {"ADC from b 0 and 800 (?), signals 1500 and 620", "NEEDS_INPUT", R"({"S":[1500.0,620.0]})",
     "'0 and 800 (?)' is not read"},
    {"ADC from b 0 and 8 00, signals 1500 and 620", "NEEDS_INPUT", R"({"S":[1500.0,620.0]})",
     nullptr},
    {"ADC from b 0 and 800 s/mm^2, signals 1500 and 620", "NEEDS_INPUT",
     R"({"b":[0.0,800.0],"S":[1500.0,620.0]})", nullptr},
};

TEST(question_own_words_test, every_form_gets_the_clause_check) {
  for (const Case& c : kForms) expect_reading(c);
}

// Lists said to be something else, two profiles, pairs per item, counts over
// their totals where no input is a group's size, groups against their order,
// and the choices negated, doubted, offered as alternatives or said of
// something else.
const Case kGroups[] = {
    {"Kaplan-Meier median survival: follow-up times 5, 8, 10, 12, 20, 33 months, those at 10, 20 "
     "and 33 months died, t = 12",
     "NEEDS_INPUT", R"({"times":[5.0,8.0,10.0,12.0,20.0,33.0],"t":12.0})", nullptr},
    {"Kaplan-Meier median survival: times 5, 8, 10, 12, 20, 33, deaths marked 1 and censored 0: 1, "
     "0, 1, 0, 1, 1, t = 12",
     "NEEDS_INPUT",
     R"({"times":[5.0,8.0,10.0,12.0,20.0,33.0],"events":[1.0,0.0,1.0,0.0,1.0,1.0],"t":12.0})",
     nullptr},
    {"bioavailability from IV and oral profiles: IV 5 mg: 50, 41, 30, 20 ng/mL at 0, 1, 2, 4 h; "
     "oral 10 mg: 0, 30, 25, 15 ng/mL at the same times",
     "NEEDS_INPUT",
     R"({"D_iv":"5 mg","t_iv":[0.0,1.0,2.0,4.0],"C_iv":[50.0,41.0,30.0,20.0],"D_oral":"10 mg","C_oral":[0.0,30.0,25.0,15.0]})",
     nullptr},
    {"X-ray attenuation through layers, muscle 4 cm (0.20, 1.05), bone 0.8 cm (0.38, 1.85), I0 = "
     "1000 W/m^2",
     "NEEDS_INPUT", R"({"I0":"1000 W/m^2"})",
     "points written as pairs are read only by a documented form"},
    {"relative risk 8 of 120 exposed got sick", "NEEDS_INPUT", R"({})",
     "'8 of 120 exposed got sick' is not read"},
    {"relative risk: 8 of 120 exposed got sick, 3 of 150 unexposed got sick", "NEEDS_INPUT",
     R"({})", "'3 of 150 unexposed got sick' is not read"},
    {"number needed to treat with 95% CI, 8 of 120 in the treatment arm vs 21 of 118 in the "
     "control arm",
     "SOLVED", R"({"events_t":8,"n_t":120,"events_c":21,"n_c":118,"level":0.95})", nullptr},
    {"Incidence rate ratio: in the reference group 21 events in 1750 person-months versus 33 "
     "events in 1400 person-months",
     "NEEDS_INPUT", R"({})", "is not read as the values of two groups in order"},
    {"Incidence rate ratio for 33 events in 1400 person-months versus 21 events in 1750 "
     "person-months",
     "NEEDS_INPUT", R"({"events1":33,"time1":1400.0,"events2":21,"time2":1750.0})", nullptr},
    {"AUC by the linear or log trapezoidal method, t 0 1 2 4 h, C 0 5 4 2 mg/L", "NEEDS_INPUT",
     R"({"t":[0.0,1.0,2.0,4.0],"C":[0.0,5.0,4.0,2.0]})",
     "'linear or log' is not read as a value of method"},
    {"AUC not by the linear trapezoidal method, t 0 1 2 4 h, C 0 5 4 2 mg/L", "NEEDS_INPUT",
     R"({"t":[0.0,1.0,2.0,4.0],"C":[0.0,5.0,4.0,2.0]})",
     "'not by the linear' is not read as a value of method"},
    {"AUC by the linear trapezoidal method, t 0 1 2 4 h, C 0 5 4 2 mg/L", "SOLVED",
     R"({"t":[0.0,1.0,2.0,4.0],"C":[0.0,5.0,4.0,2.0],"method":"linear"})", nullptr},
    {"Mifflin-St Jeor BMR for a 34 year old non-male, 82 kg, 178 cm", "NEEDS_INPUT",
     R"({"m":"82 kg","h":"178 cm","equation":"mifflin_st_jeor"})", nullptr},
    {"Mifflin-St Jeor BMR, sex unknown (male?), 34 years old, 82 kg, 178 cm", "NEEDS_INPUT",
     R"({"m":"82 kg","h":"178 cm","age":34.0,"equation":"mifflin_st_jeor"})",
     "'male?' is not read as a value of sex"},
    {"Cable steady state: Rm = 20000 ohm*cm^2, Ri = 100 ohm*cm, d = 2 um, x = 300 um, V0 = 10 mV, "
     "sealed end in the other cell",
     "NEEDS_INPUT",
     R"({"Rm":"20000 ohm*cm^2","Ri":"100 ohm*cm","d":"2 um","x":"300 um","V0":"10 mV"})", nullptr},
    {"Cable steady state: Rm = 20000 ohm*cm^2, Ri = 100 ohm*cm, d = 2 um, x = 300 um, V0 = 10 mV, "
     "L = 1 mm, if the end were sealed",
     "NEEDS_INPUT",
     R"({"Rm":"20000 ohm*cm^2","Ri":"100 ohm*cm","d":"2 um","x":"300 um","V0":"10 mV","L":"1 mm"})",
     "is not read as a value of end"},
    {"Cable steady state: Rm = 20000 ohm*cm^2, Ri = 100 ohm*cm, d = 2 um, x = 300 um, V0 = 10 mV, "
     "L = 1 mm, sealed end",
     "NEEDS_INPUT",
     R"({"Rm":"20000 ohm*cm^2","Ri":"100 ohm*cm","d":"2 um","x":"300 um","V0":"10 mV","end":"sealed","L":"1 mm"})",
     nullptr},
    // A question that asks nothing else and ends "is X?" asks whether it
    // is; a question's own "?" after a premise does not doubt it.
    {"Cable steady state: Rm = 20000 ohm*cm^2, Ri = 100 ohm*cm, d = 2 um, x = 300 um, V0 = 10 mV, "
     "the far end is sealed?",
     "NEEDS_INPUT",
     R"({"Rm":"20000 ohm*cm^2","Ri":"100 ohm*cm","d":"2 um","x":"300 um","V0":"10 mV"})",
     "'the far end is sealed?' is not read as a value of end"},
    {"Mifflin-St Jeor BMR of a 34 year old, 82 kg, 178 cm, if the sex is male?", "NEEDS_INPUT",
     R"({"m":"82 kg","h":"178 cm","age":34.0,"sex":"male","equation":"mifflin_st_jeor"})", nullptr},
};

TEST(question_own_words_test, lists_counts_groups_and_choices_read_as_meant) {
  for (const Case& c : kGroups) expect_reading(c);
}

// A unit's prefix in its case, a ratio of units after a pure number, and a
// pairing's place that ends at another input's own word.
const Case kUnits[] = {
    {"Ultrasound interface reflection: Z1 = 1.54 mRayl, Z2 = 1.63 MRayl", "NEEDS_INPUT",
     R"({"Z1":"1.54 mPa*s/m","Z2":"1.63 MPa*s/m"})", nullptr},
    {"Ultrasound interface reflection: Z1 = 1.54 MRayl, Z2 = 1.63 MRayl", "NEEDS_INPUT",
     R"({"Z1":"1.54 MPa*s/m","Z2":"1.63 MPa*s/m"})", nullptr},
    {"Inversion recovery: T1 = 900 ms, TR = 2000 ms, TI = 150 Msec", "NEEDS_INPUT",
     R"({"T1":"900 ms","TR":"2000 ms"})", "TI needs a unit of its kind"},
    {"Inversion recovery: T1 = 900 ms, TR = 2000 ms, TI = 150 msec", "SOLVED",
     R"({"T1":"900 ms","TR":"2000 ms","TI":"150 ms"})", nullptr},
    {"IV bolus: D = 500 mg, V = 0.04 Ml, k = 0.1 h^-1, t = 2 h", "NEEDS_INPUT",
     R"({"D":"500 mg","k":"0.1 h^-1","t":"2 h"})", "V needs a unit of its kind"},
    {"FitzHugh-Nagumo fixed point: a = 0.7, b = 0.8, eps = 0.08, I = 500 mg per kg", "NEEDS_INPUT",
     R"({"a":0.7,"b":0.8,"eps":0.08})", "I is a pure number, but 'mg/kg' is written after it"},
    {"FitzHugh-Nagumo fixed point: a = 0.7, b = 0.8, eps = 0.08, I = 0.5 h per day", "NEEDS_INPUT",
     R"({"a":0.7,"b":0.8,"eps":0.08})", "I is a pure number, but 'h/day' is written after it"},
    {"FitzHugh-Nagumo fixed point: a = 0.7, b = 0.8, eps = 0.08, an applied current of 0.5 mL/L",
     "NEEDS_INPUT", R"({"a":0.7,"b":0.8,"eps":0.08})",
     "I is a pure number, but 'mL/L' is written after it"},
    {"FitzHugh-Nagumo fixed point: a = 0.7, b = 0.8, eps = 0.08, I = 0.5", "SOLVED",
     R"({"I":0.5,"a":0.7,"b":0.8,"eps":0.08})", nullptr},
    {"Oral concentration: F = 0.0008 kg/g, D = 500 mg, V = 40 L, ka = 1.2 h^-1, k = 0.1 h^-1, t = "
     "2 h",
     "NEEDS_INPUT", R"({"D":"500 mg","V":"40 L","ka":"1.2 h^-1","k":"0.1 h^-1","t":"2 h"})",
     "F is a pure number, but 'kg/g' is written after it"},
    {"Oral concentration: F = 80%, D = 500 mg, V = 40 L, ka = 1.2 h^-1, k = 0.1 h^-1, t = 2 h",
     "SOLVED", R"({"F":0.8,"D":"500 mg","V":"40 L","ka":"1.2 h^-1","k":"0.1 h^-1","t":"2 h"})",
     nullptr},
    {"non-compartmental analysis D=50 mg times 0 1 2 3 4 6 8 12 24 h conc 2.5 2.1 1.8 1.55 1.35 "
     "1.0 0.76 0.44 0.085 mg/L terminal points 5",
     "NEEDS_INPUT",
     R"({"D":"50 mg","t":[0.0,1.0,2.0,3.0,4.0,6.0,8.0,12.0,24.0],"C":[2.5,2.1,1.8,1.55,1.35,1.0,0.76,0.44,0.085],"n_terminal":5})",
     nullptr},
};

TEST(question_own_words_test, units_read_in_their_case_and_ratios_hold) {
  for (const Case& c : kUnits) expect_reading(c);
}

// A clause of name-number pairs ("height 3 height 4 ...", to the longest
// question read) costs about what a text of the same length without
// numbers does, and half the clause about half as much: the words of a
// clause are gathered once, not for each of its numbers. The three are
// timed in turn, the fastest of several rounds each, so that a busy
// machine slows them alike.
TEST(question_own_words_test, a_long_clause_of_pairs_costs_linear_time) {
  auto clause = [](int pairs, bool numbers) {
    std::string q = "Body mass index: m = 90 kg, h = 180 cm; zor";
    for (int i = 0; i < pairs; ++i) {
      // The text without numbers writes a word as long in each number's place.
      const std::string n = std::to_string(i + 3);
      q += " height " + (numbers ? n : std::string(n.size(), 'z'));
    }
    return q;
  };
  reading_time(clause(8, true));  // the index is built once, before timing
  // 399 tokens: 187 pairs and the head, within the 2000 characters read.
  const std::string long_pairs = clause(187, true);
  const std::string long_words = clause(187, false);
  const std::string half_pairs = clause(93, true);
  ASSERT_LE(long_pairs.size(), 2000u);
  double pairs = 1e9, words = 1e9, half = 1e9;
  for (int round = 0; round < 9; ++round) {
    pairs = std::min(pairs, reading_time(long_pairs));
    words = std::min(words, reading_time(long_words));
    half = std::min(half, reading_time(half_pairs));
  }
  EXPECT_LT(pairs, 5.0 * words) << pairs << " s against " << words << " s";
  EXPECT_LT(pairs, 3.5 * half) << pairs << " s against " << half << " s";
}

}  // namespace
