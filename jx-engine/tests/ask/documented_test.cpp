// Documented questions: reading the pack's forms into records, and fitting
// questions to records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "jx/documented.h"
#include "jx/input_value.h"
#include "jx/json.h"
#include "jx/question_values.h"

namespace jx::ask {
// Readable failures.
void PrintTo(const Slot& s, std::ostream* os) {
  *os << "Slot{kind " << static_cast<int>(s.notation.kind) << ", unit '" << s.notation.unit << "', negated "
      << s.notation.negated << ", integer " << s.notation.is_integer << ", index " << s.notation.index
      << ", bracketed " << s.notation.bracketed << ", at " << s.position << "}";
}
}  // namespace jx::ask

namespace {

using jx::ask::DocumentedQuestion;
using jx::ask::match_documented_question;
using jx::ask::Notation;
using jx::ask::read_documented_question;
using jx::ask::Slot;
using jx::ask::tokenize;
using NK = jx::ask::Notation::Kind;

// Parses JSON written in a test. On bad text it records a non-fatal failure and returns a default
// Value, so the test keeps running instead of dereferencing an empty optional.
jx::json::Value J(std::string_view text) {
  auto v = jx::json::parse(text);
  if (!v) ADD_FAILURE() << "bad JSON in test: " << text;
  return v ? *v : jx::json::Value();
}

// A pack with one relation (a = (v - u) / t over speed, acceleration, time
// and a dimensionless count) for the relation forms; procedure forms need
// nothing of the pack.
const jx::Pack& relation_pack() {
  // The lambda runs once, on the first call. The Pack is allocated with new and never deleted, so
  // the reference handed back stays valid for every test in the run.
  static const jx::Pack* const pack = [] {
    auto* p = new jx::Pack;
    using jx::Ratio64;
    // Every Dim starts value-initialized, so any entry not set below stays at its default. number
    // keeps an all-default Dim{}.
    jx::Dim speed{}, accel{}, time{}, temp{};
    speed[1] = {1, 1};
    speed[2] = {-1, 1};
    accel[1] = {1, 1};
    accel[2] = {-2, 1};
    time[2] = {1, 1};
    temp[4] = {1, 1};
    // The last field is true only for temperature_difference. relation_checks_and_difference_kinds
    // expects dT's degC slot to be read as a plain difference, with no offset applied.
    p->kinds["speed"] = {"speed", speed, "m/s", false};
    p->kinds["acceleration"] = {"acceleration", accel, "m/s^2", false};
    p->kinds["time"] = {"time", time, "s", false};
    p->kinds["number"] = {"number", jx::Dim{}, "1", false};
    p->kinds["temperature_difference"] = {"temperature_difference", temp, "K", true};
    jx::Relation r;
    r.key = "fix_accel";
    r.name = "Acceleration";
    // The relation's symbols are exactly these five names. Relation-form tests give inputs only
    // under them, including dT, which the question text may never mention.
    for (auto [name, kind] : {std::pair{"a", "acceleration"}, {"u", "speed"}, {"t", "time"}, {"n", "number"},
                              {"dT", "temperature_difference"}}) {
      jx::RelationSymbol s;
      s.name = name;
      s.kind = kind;
      r.symbols.push_back(s);
    }
    p->relations.push_back(std::move(r));
    return p;
  }();
  return *pack;
}

// Every form in this file is read against the one shared pack.
std::optional<DocumentedQuestion> read(std::string_view form) {
  return read_documented_question(relation_pack(), J(form));
}

// Returns null both when the name is absent and when the value was kept fixed. Use fixed_of to
// tell these apart. The first entry with the name wins.
const Slot* slot_of(const DocumentedQuestion& q, std::string_view name) {
  for (const auto& v : q.values) {
    if (v.name == name) return std::get_if<Slot>(&v.source);
  }
  return nullptr;
}

// Counterpart of slot_of: returns non-null only for a value kept as a fixed JSON value rather than
// a slot.
const jx::json::Value* fixed_of(const DocumentedQuestion& q, std::string_view name) {
  for (const auto& v : q.values) {
    if (v.name == name) return std::get_if<jx::json::Value>(&v.source);
  }
  return nullptr;
}

// Every other Notation field stays at its default. Comparing against a read slot therefore also
// requires an empty unit, no negation and the default index and bracketed flag.
Notation integer_notation() {
  Notation n;
  n.kind = NK::PlainNumber;
  n.is_integer = true;
  return n;
}

// negated marks a slot whose written sign is opposite to its stored value, as with a = -2 m/s^2
// against si 2 in relation_forms.
Notation quantity_text(std::string unit, bool negated = false) {
  Notation n;
  n.kind = NK::QuantityText;
  n.unit = std::move(unit);
  n.negated = negated;
  return n;
}

// Each check changes exactly one place: m goes from 70 to 71, and h from 1.75 to 2.498. Together
// they confirm both slots.
constexpr std::string_view kBmiForm = R"({
  "q": "Body mass index: m = 70 kg, h = 1.75 m", "outcome": "SOLVED", "key": "hvnc_bmi",
  "inputs": {"h": "1.75 m", "m": "70 kg"},
  "checks": [
    {"q": "Body mass index: m = 71 kg, h = 1.75 m", "inputs": {"h": "1.75 m", "m": "71 kg"}},
    {"q": "Body mass index: m = 70 kg, h = 2.498 m", "inputs": {"h": "2.498 m", "m": "70 kg"}}]})";

// [SECTION] Reading forms

TEST(documented_test, bmi_form) {
  auto q = read(kBmiForm);
  ASSERT_TRUE(q.has_value());
  // Tokens: Body(0) mass(1) index(2) :(3) m(4) =(5) 70(6) kg(7) ,(8) h(9) =(10) 1.75(11) m(12),
  // thirteen in all.
  EXPECT_EQ(q->tokens.size(), 13u);
  // Marks sit on kg (7) and m (12), the units right after the slot numbers at 6 and 11.
  EXPECT_EQ(q->unit_marks, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(q->outcome, "SOLVED");
  EXPECT_EQ(q->key, "hvnc_bmi");
  EXPECT_FALSE(q->target.has_value());
  ASSERT_EQ(q->values.size(), 2u);
  EXPECT_EQ(q->values[0].name, "h");
  EXPECT_EQ(q->values[1].name, "m");
  EXPECT_EQ(std::get<Slot>(q->values[0].source), (Slot{quantity_text("m"), 11}));
  EXPECT_EQ(std::get<Slot>(q->values[1].source), (Slot{quantity_text("kg"), 6}));
}

TEST(documented_test, unanswered_and_declined_forms) {
  auto q = read(R"({"q": "Body mass index: h = 1.75 m", "outcome": "NEEDS_INPUT", "key": "hvnc_bmi",
                    "inputs": {"h": "1.75 m"}, "target": "BMI"})");
  ASSERT_TRUE(q.has_value());
  EXPECT_EQ(q->outcome, "NEEDS_INPUT");
  // A non-SOLVED outcome keeps its tokens and outcome but drops key, values and target, and marks
  // no units.
  EXPECT_EQ(q->key, "");
  EXPECT_TRUE(q->values.empty());
  EXPECT_FALSE(q->target.has_value());
  EXPECT_EQ(q->unit_marks, std::vector<uint8_t>(q->tokens.size(), 0));

  auto no_outcome = read(R"({"q": "x"})");
  ASSERT_TRUE(no_outcome.has_value());
  EXPECT_EQ(no_outcome->outcome, "");

  // Rejected in turn: no q, a non-string q, SOLVED with no key, SOLVED with an empty key, and
  // inputs that are not an object.
  EXPECT_FALSE(read(R"({"outcome": "SOLVED", "key": "k", "inputs": {}})"));
  EXPECT_FALSE(read(R"({"q": 3, "outcome": "NEEDS_INPUT"})"));
  EXPECT_FALSE(read(R"({"q": "x = 1", "outcome": "SOLVED", "inputs": {"x": 1}})"));
  EXPECT_FALSE(read(R"({"q": "x = 1", "outcome": "SOLVED", "key": "", "inputs": {"x": 1}})"));
  EXPECT_FALSE(read(R"({"q": "x = 1", "outcome": "SOLVED", "key": "k", "inputs": [1]})"));
  // A relation form's input without a slot needs its SI value.
  EXPECT_FALSE(read(R"({"q": "t = 4 s", "outcome": "SOLVED", "key": "fix_accel", "inputs": {"t": 4}})"));
}

TEST(documented_test, target_and_lead_in) {
  auto q = read(R"({"q": "What is the age? age = 30", "outcome": "SOLVED", "key": "k", "inputs": {"age": 30.0},
                    "target": "y"})");
  ASSERT_TRUE(q.has_value());
  // Positions count from the first token after the lead-in.
  EXPECT_EQ(q->tokens.front().text, "age");  // "What is the" skipped
  EXPECT_EQ(q->target, "y");
  // No checks array: the unambiguous slot stays; 30.0 is not an integer literal.
  Notation plain;
  plain.kind = NK::PlainNumber;
  plain.is_integer = false;
  ASSERT_NE(slot_of(*q, "age"), nullptr);
  // age(0) ?(1) age(2) =(3) 30(4), so the number sits at position 4.
  EXPECT_EQ(*slot_of(*q, "age"), (Slot{plain, 4}));
}

TEST(documented_test, percent_slots_need_a_check) {
  // Confirmed by a check that changes the level.
  auto irr = read(R"({"q": "Rate ratio: a = 12, level = 95%", "outcome": "SOLVED", "key": "k",
    "inputs": {"a": 12, "level": 0.9500000000000001},
    "checks": [{"q": "Rate ratio: a = 12, level = 96%", "inputs": {"a": 12, "level": 0.96}},
               {"q": "Rate ratio: a = 13, level = 95%", "inputs": {"a": 13, "level": 0.9500000000000001}}]})");
  // Tokens: Rate(0) ratio(1) :(2) a(3) =(4) 12(5) ,(6) level(7) =(8) 95(9) %(10). The first check
  // moves only 95 to 96 and confirms the percent slot at 9. The second confirms a at 5.
  ASSERT_TRUE(irr.has_value());
  ASSERT_NE(slot_of(*irr, "level"), nullptr);
  EXPECT_EQ(slot_of(*irr, "level")->notation.kind, NK::Percent);
  EXPECT_EQ(slot_of(*irr, "level")->position, 9u);
  EXPECT_EQ(*slot_of(*irr, "a"), (Slot{integer_notation(), 5}));

  // No check changes the level: it stays fixed, at the value its words
  // write (95 / 100 rounded once), not at the form's 0.9500000000000001.
  auto cox = read(R"({"q": "Hazard ratio: a = 12, level = 95%", "outcome": "SOLVED", "key": "k",
    "inputs": {"a": 12, "level": 0.9500000000000001},
    "checks": [{"q": "Hazard ratio: a = 13, level = 95%", "inputs": {"a": 13, "level": 0.9500000000000001}}]})");
  ASSERT_TRUE(cox.has_value());
  // The only check changes a, so nothing confirms level. It stays fixed, while a still gets its
  // slot.
  EXPECT_EQ(slot_of(*cox, "level"), nullptr);
  ASSERT_NE(fixed_of(*cox, "level"), nullptr);
  // The fixed value is 95 divided by 100 once, which writes as 0.95.
  EXPECT_EQ(fixed_of(*cox, "level")->text(), "0.95");
  EXPECT_NE(slot_of(*cox, "a"), nullptr);
}

TEST(documented_test, ambiguous_places_stay_fixed) {
  // t's number also stands in the list: two candidates, no slot.
  auto km = read(R"({"q": "Survival at t = 8 with times = [2, 3, 3, 5, 8]", "outcome": "SOLVED", "key": "k",
                     "inputs": {"t": 8, "times": [2, 3, 3, 5, 8]}})");
  ASSERT_TRUE(km.has_value());
  // The 8 after "t =" and the last list entry 8 are both candidates for t, so t stays fixed.
  EXPECT_EQ(slot_of(*km, "t"), nullptr);
  // The list's place is shared with t's element candidate.
  EXPECT_EQ(slot_of(*km, "times"), nullptr);
  auto alone = read(R"({"q": "Survival at t = 7 with times = [2, 3, 3, 5, 8]", "outcome": "SOLVED", "key": "k",
                        "inputs": {"t": 7, "times": [2, 3, 3, 5, 8]}})");
  // With t = 7 no list entry competes with t, so the list gets a whole-list slot.
  ASSERT_NE(slot_of(*alone, "times"), nullptr);
  EXPECT_EQ(slot_of(*alone, "times")->notation.kind, NK::WholeList);

  // Two inputs of the same value, written twice.
  auto xy = read(R"({"q": "x = 2, y = 2", "outcome": "SOLVED", "key": "k", "inputs": {"x": 2, "y": 2}})");
  ASSERT_TRUE(xy.has_value());
  // The value 2 stands at two places, and both inputs have that value, so neither name can be
  // placed.
  EXPECT_EQ(slot_of(*xy, "x"), nullptr);
  EXPECT_EQ(slot_of(*xy, "y"), nullptr);

  // An exponent is never a value, and its number does not count as a repeat.
  auto area = read(R"({"q": "area = 2 m^2 and k = 2", "outcome": "SOLVED", "key": "k", "inputs": {"k": 2}})");
  ASSERT_TRUE(area.has_value());
  // area(0) =(1) 2(2) m(3) ^(4) 2(5) and(6) k(7) =(8) 2(9). The 2 at position 2 competes with the
  // 2 at 9. The exponent at 5 is not counted.
  EXPECT_EQ(slot_of(*area, "k"), nullptr);  // "2" stands at position 2 too
  auto exp = read(R"({"q": "area in m^3 with k = 3", "outcome": "SOLVED", "key": "k", "inputs": {"k": 3}})");
  ASSERT_TRUE(exp.has_value());
  ASSERT_NE(slot_of(*exp, "k"), nullptr);
  // area(0) in(1) m(2) ^(3) 3(4) with(5) k(6) =(7) 3(8). The exponent 3 at 4 is no candidate, so
  // k's only place is 8.
  EXPECT_EQ(slot_of(*exp, "k")->position, 8u);
}

TEST(documented_test, values_that_give_no_candidate) {
  auto q = read(R"({"q": "m = 12, w = 70 kilograms, gamma = 0.1 1/day", "outcome": "SOLVED", "key": "k",
                    "inputs": {"m": "12", "w": "70 kg", "gamma": "0.1 1/day"}})");
  ASSERT_TRUE(q.has_value());
  for (const char* name : {"m", "w", "gamma"}) {
    SCOPED_TRACE(name);
    // Each value stays fixed as the input string it was given.
    EXPECT_EQ(slot_of(*q, name), nullptr);
    ASSERT_NE(fixed_of(*q, name), nullptr);
    EXPECT_TRUE(fixed_of(*q, name)->is_string());
  }
}

TEST(documented_test, quantities_and_lists) {
  auto q = read(R"j({"q": "Dose 500 mg with c = 2 g/L, f = 40, 60 and ids = (1, 2, 3)", "outcome": "SOLVED",
                    "key": "k", "inputs": {"D": 0.0005, "c": "2 g/L", "f": "40, 60", "ids": "[1, 2, 3]"}})j");
  // Tokens: Dose(0) 500(1) mg(2) with(3) c(4) =(5) 2(6) g(7) /(8) L(9) ,(10) f(11) =(12) 40(13)
  // ,(14) 60(15) and(16) ids(17) =(18), then the parenthesized list as one token (19).
  ASSERT_TRUE(q.has_value());
  ASSERT_NE(slot_of(*q, "D"), nullptr);
  // D's input 0.0005 is the SI value of the written 500 mg. The slot keeps mg as the unit to
  // convert from.
  EXPECT_EQ(slot_of(*q, "D")->notation.kind, NK::QuantityInUnit);
  EXPECT_EQ(slot_of(*q, "D")->notation.unit, "mg");
  EXPECT_EQ(*slot_of(*q, "c"), (Slot{quantity_text("g/L"), 6}));
  EXPECT_EQ(slot_of(*q, "f"), nullptr);  // "40, 60" is two numbers, not a list token
  ASSERT_NE(slot_of(*q, "ids"), nullptr);
  EXPECT_EQ(slot_of(*q, "ids")->notation.kind, NK::ListText);
  EXPECT_TRUE(slot_of(*q, "ids")->notation.bracketed);
  // Marks: "mg" after 500 and "g", "/", "L" after 2.
  EXPECT_EQ(q->unit_marks, (std::vector<uint8_t>{0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  auto el = read(R"({"q": "Times [2, 4, 9] and t = 5", "outcome": "SOLVED", "key": "k", "inputs": {"s": 9}})");
  ASSERT_TRUE(el.has_value());
  Notation element;
  element.kind = NK::ListElement;
  element.index = 2;
  element.is_integer = true;
  // The list is one token at position 1. s = 9 is its entry at index 2, an integer.
  EXPECT_EQ(*slot_of(*el, "s"), (Slot{element, 1}));
}

TEST(documented_test, checks_confirm_and_refute) {
  // A check that changes two places, or has another length, is skipped: with
  // every check skipped no slot stays.
  auto skipped = read(R"({"q": "x = 1, y = 5", "outcome": "SOLVED", "key": "k", "inputs": {"x": 1, "y": 5},
    "checks": [{"q": "x = 2, y = 6", "inputs": {"x": 2, "y": 6}},
               {"q": "x = 2, y = 5 z", "inputs": {"x": 2, "y": 5}}]})");
  // The first check changes two places (1 to 2 and 5 to 6). The second has an extra token, z. Both
  // are skipped, so neither slot is confirmed.
  ASSERT_TRUE(skipped.has_value());
  EXPECT_EQ(slot_of(*skipped, "x"), nullptr);
  EXPECT_EQ(slot_of(*skipped, "y"), nullptr);

  // Confirmed by one check, refuted by another (its inputs say y changed too).
  auto mixed = read(R"({"q": "x = 1, y = 5", "outcome": "SOLVED", "key": "k", "inputs": {"x": 1, "y": 5},
    "checks": [{"q": "x = 2, y = 5", "inputs": {"x": 2, "y": 5}},
               {"q": "x = 3, y = 5", "inputs": {"x": 3, "y": 7}},
               {"q": "x = 1, y = 6", "inputs": {"x": 1, "y": 6}}]})");
  // The first check confirms x. The second changes only x's place, but its inputs also move y, so
  // it refutes x. The third confirms y.
  ASSERT_TRUE(mixed.has_value());
  EXPECT_EQ(slot_of(*mixed, "x"), nullptr);
  EXPECT_NE(slot_of(*mixed, "y"), nullptr);

  // A check whose value read differs from its inputs refutes the slot.
  auto wrong = read(R"({"q": "x = 1", "outcome": "SOLVED", "key": "k", "inputs": {"x": 1},
    "checks": [{"q": "x = 2", "inputs": {"x": 2.5}}]})");
  ASSERT_TRUE(wrong.has_value());
  // The text reads 2 where the check's input says 2.5, so this check refutes x.
  EXPECT_EQ(slot_of(*wrong, "x"), nullptr);

  // Only the first 32 checks count: the 33rd cannot confirm.
  std::string form = R"({"q": "x = 1", "outcome": "SOLVED", "key": "k", "inputs": {"x": 1}, "checks": [)";
  // Each of these 32 checks has an extra token, so each is skipped. They still use up the limit
  // before the confirming check.
  for (int i = 0; i < 32; ++i) form += R"({"q": "x = 1 1", "inputs": {"x": 1}},)";
  std::string late = form + R"({"q": "x = 2", "inputs": {"x": 2}}]})";
  auto q = read(late);
  ASSERT_TRUE(q.has_value());
  EXPECT_EQ(slot_of(*q, "x"), nullptr);
  std::string early = R"({"q": "x = 1", "outcome": "SOLVED", "key": "k", "inputs": {"x": 1}, "checks": [)"
                      R"({"q": "x = 2", "inputs": {"x": 2}}]})";
  // The same confirming check, placed first, does give x its slot.
  EXPECT_NE(slot_of(*read(early), "x"), nullptr);
}

TEST(documented_test, relation_forms) {
  auto q = read(R"({"q": "Acceleration with u = 3 km/h, a = -2 m/s^2, n = 4 and t = 0.5 min", "outcome": "SOLVED",
    "key": "fix_accel", "target": "a",
    "inputs": {"u": {"si": 0.8333333333333334}, "a": {"si": 2}, "n": {"si": 4}, "t": {"si": 30}, "dT": {"si": 5}}})");
  // Tokens: u's 3 at 4. a's -2 is a single token at 11, stored negated because its si is 2. n's 4
  // at 20 has an empty unit, since number is dimensionless. t's 0.5 at 24 is in min.
  ASSERT_TRUE(q.has_value());
  EXPECT_EQ(*slot_of(*q, "u"), (Slot{quantity_text("km/h"), 4}));
  EXPECT_EQ(*slot_of(*q, "a"), (Slot{quantity_text("m/s^2", true), 11}));
  EXPECT_EQ(*slot_of(*q, "n"), (Slot{quantity_text(""), 20}));
  EXPECT_EQ(*slot_of(*q, "t"), (Slot{quantity_text("min"), 24}));
  // dT appears nowhere in the text, so it stays fixed at its si value, written as a real: 5.0.
  ASSERT_NE(fixed_of(*q, "dT"), nullptr);
  EXPECT_EQ(fixed_of(*q, "dT")->text(), "5.0");

  // Reading a negated slot back.
  auto toks = tokenize("Acceleration with u = 3 km/h, a = -5 m/s^2, n = 4 and t = 0.5 min");
  auto got = match_documented_question(*q, toks, toks.size());
  ASSERT_TRUE(got.has_value());
  // Entry 1 is a. The written -5 is flipped back through the negated slot to 5 m/s^2.
  EXPECT_EQ((*got)[1].value.as_text(), "5 m/s^2");
}

TEST(documented_test, relation_checks_and_difference_kinds) {
  auto q = read(R"({"q": "Warming by dT = 5 degC over t = 2 s", "outcome": "SOLVED", "key": "fix_accel",
    "inputs": {"dT": {"si": 5}, "t": {"si": 2}},
    "checks": [{"q": "Warming by dT = 7 degC over t = 2 s", "inputs": {"dT": {"si": 7}, "t": {"si": 2}}},
               {"q": "Warming by dT = 5 degC over t = 3 s", "inputs": {"dT": {"si": 5}, "t": {"si": 3.000001}}}]})");
  ASSERT_TRUE(q.has_value());
  // Warming(0) by(1) dT(2) =(3) 5(4) degC(5) over(6) t(7) =(8) 2(9) s(10). The second check's
  // 3.000001 still agrees with the 3 written.
  EXPECT_EQ(*slot_of(*q, "dT"), (Slot{quantity_text("degC"), 4}));  // a difference: no offset
  EXPECT_EQ(*slot_of(*q, "t"), (Slot{quantity_text("s"), 9}));      // within 1e-6
}

// [SECTION] Matching

DocumentedQuestion bmi_record() { return *read(kBmiForm); }

// Returns "none" for no match. Otherwise it joins symbol=repr pairs with "; " in the order
// returned.
std::string values_text(const std::optional<std::vector<jx::NamedInput>>& v) {
  if (!v) return "none";
  std::string out;
  for (const auto& n : *v) {
    if (!out.empty()) out += "; ";
    out += n.symbol + "=" + jx::input_value_repr(n.value);
  }
  return out;
}

// Trims the question's tokens before matching, so a trailing "?", as in the second bmi case, is
// not an extra token.
std::string match(const DocumentedQuestion& rec, std::string_view question) {
  auto all = tokenize(question);
  auto [start, end] = jx::ask::trim_question_tokens(all);
  auto toks = jx::ask::clone_token_slice(all, start, end);
  return values_text(match_documented_question(rec, toks, toks.size()));
}

TEST(documented_test, match_bmi) {
  const auto rec = bmi_record();
  // A lower-case first word still matches "Body". Symbol-like words such as m or BODY must match
  // exactly, and marked units must match too.
  const std::pair<const char*, const char*> cases[] = {
      {"body mass index: m = 80 kg, h = 1.8 m", "h='1.8 m'; m='80 kg'"},
      {"Body mass index: m = 80 kg, h = 1.8 m?", "h='1.8 m'; m='80 kg'"},
      {"Body mass index: M = 80 kg, h = 1.8 m", "none"},       // "m" is symbol-like
      {"Body mass index: m = 80 g, h = 1.8 m", "none"},        // a marked unit differs
      {"Body mass index: m = 80 kg and h = 1.8 m", "none"},    // a word differs
      {"Body mass index: m = 80 kg, h = 1.8 m extra", "none"}, // one token more
      {"BODY mass index: m = 80 kg, h = 1.8 m", "none"},       // "BODY" is symbol-like
      {"Body mass index: m = x kg, h = 1.8 m", "none"},        // a slot needs a number
  };
  for (const auto& [q, want] : cases) {
    SCOPED_TRACE(q);
    EXPECT_EQ(match(rec, q), want);
  }
}

// A record of one slot at the position of the question's only number or list.
DocumentedQuestion one_slot(std::string_view question, Notation n, size_t position) {
  // Built directly, without read: no unit marks are set, and the single slot is named x.
  DocumentedQuestion r;
  r.tokens = tokenize(question);
  r.unit_marks.assign(r.tokens.size(), 0);
  r.outcome = "SOLVED";
  r.key = "k";
  r.values.push_back({"x", Slot{std::move(n), position}});
  return r;
}

TEST(documented_test, match_notations) {
  const Notation integer = integer_notation();
  auto ri = one_slot("x is 3", integer, 2);
  // Only whole numbers fit an integer slot: 5.5 and 1e20 fail, and 9000000000000000 fits.
  EXPECT_EQ(match(ri, "x is 5"), "x=5");
  EXPECT_EQ(match(ri, "x is 5.5"), "none");
  EXPECT_EQ(match(ri, "x is 1e20"), "none");
  EXPECT_EQ(match(ri, "x is 9000000000000000"), "x=9000000000000000");
  EXPECT_EQ(match(ri, "X is 5"), "none");  // "x" is symbol-like
  EXPECT_EQ(match(ri, "a is 5"), "none");

  Notation percent;
  percent.kind = NK::Percent;
  // 12.5 percent is read as the fraction 0.125.
  EXPECT_EQ(match(one_slot("x is 3 %", percent, 2), "x is 12.5 %"), "x=0.125");

  auto neg = one_slot("x is 3", quantity_text("J", true), 2);
  // The negated slot flips the written sign. 3 gives -3 J, -3 gives 3 J, and +3 counts as 3.
  EXPECT_EQ(match(neg, "x is 3"), "x='-3 J'");
  EXPECT_EQ(match(neg, "x is -3"), "x='3 J'");
  EXPECT_EQ(match(neg, "x is +3"), "x='-3 J'");

  Notation in_unit;
  in_unit.kind = NK::QuantityInUnit;
  in_unit.unit = "mg";
  // 5 mg converts to about 5e-6 in SI. The repr shows the binary rounding. An unknown unit gives
  // no match.
  EXPECT_EQ(match(one_slot("x is 3 mg", in_unit, 2), "x is 5 mg"), "x=4.9999999999999996e-06");
  in_unit.unit = "bogus";
  EXPECT_EQ(match(one_slot("x is 3 mg", in_unit, 2), "x is 5 mg"), "none");

  Notation whole;
  whole.kind = NK::WholeList;
  auto rw = one_slot("x is [1, 2, 3]", whole, 2);
  // A whole-list slot takes one flat list. A nested list or a lone number fails.
  EXPECT_EQ(match(rw, "x is [4, 5]"), "x=[4, 5]");
  EXPECT_EQ(match(rw, "x is [[4, 5]]"), "none");
  EXPECT_EQ(match(rw, "x is 4"), "none");

  Notation text;
  text.kind = NK::ListText;
  text.bracketed = false;
  // With bracketed false, the list is given as its text without the brackets.
  EXPECT_EQ(match(one_slot("x is (1, 2)", text, 2), "x is (4, 5, 6)"), "x='4, 5, 6'");

  Notation element;
  element.kind = NK::ListElement;
  element.index = 1;
  element.is_integer = false;
  auto re = one_slot("x is [1, 2, 3]", element, 2);
  // Only index 1 is read. Every other entry must agree with the record's, within tolerance, and
  // the length must match.
  EXPECT_EQ(match(re, "x is [1, 7, 3]"), "x=7.0");
  EXPECT_EQ(match(re, "x is [1.0000000001, 7, 3]"), "x=7.0");
  EXPECT_EQ(match(re, "x is [2, 7, 3]"), "none");  // another entry differs
  EXPECT_EQ(match(re, "x is [1, 7]"), "none");     // another length

  // A list where no slot is matches when it differs only in white space.
  DocumentedQuestion plain = one_slot("x is 3 for [1,2]", integer, 2);
  // A list outside any slot is compared with its white space removed. A changed entry still fails.
  EXPECT_EQ(match(plain, "x is 4 for [1, 2]"), "x=4");
  EXPECT_EQ(match(plain, "x is 4 for [1, 3]"), "none");
}

// A slot takes no part of a number the reader does not take whole, even
// where the words around it fit the record.
TEST(documented_test, match_takes_whole_numbers_only) {
  const Notation integer = integer_notation();
  auto apples = one_slot("x is 3 apples", integer, 2);
  EXPECT_EQ(match(apples, "x is 5 apples"), "x=5");
  // Digits running into letters give no number the reader takes whole, so nothing matches.
  EXPECT_EQ(match(apples, "x is 5apples"), "none");  // digits run into letters
  auto power = one_slot("x is 3 ^ 2", integer, 2);
  EXPECT_EQ(match(power, "x is 5 ^ 2"), "none");
  auto joules = one_slot("x is 3 J", quantity_text("J", false), 2);
  // A unit written right after the digits still counts as the unit. 1e400 is rejected, while 1e300
  // is kept.
  EXPECT_EQ(match(joules, "x is 5J"), "x='5 J'");  // a unit run on is still the unit
  EXPECT_EQ(match(joules, "x is 1e400 J"), "none");
  EXPECT_EQ(match(joules, "x is 1e300 J"), "x='1e300 J'");
}

TEST(documented_test, match_roc_lists) {
  auto rec = read(R"({"q": "ROC AUC: scores_pos = [0.9, 0.8, 0.7, 0.55, 0.4], scores_neg = [0.6, 0.45, 0.4, 0.3, 0.2, 0.1]",
    "outcome": "SOLVED", "key": "hvnc_roc_auc",
    "inputs": {"scores_neg": "[0.6, 0.45, 0.4, 0.3, 0.2, 0.1]", "scores_pos": "[0.9, 0.8, 0.7, 0.55, 0.4]"}})");
  ASSERT_TRUE(rec.has_value());
  // Both list slots take lists of new lengths. Results come back in the order h/m-style names sort
  // here: scores_neg, then scores_pos.
  EXPECT_EQ(match(*rec, "ROC AUC: scores_pos = [3, 4, 5], scores_neg = [1, 2]"),
            "scores_neg='[1, 2]'; scores_pos='[3, 4, 5]'");
  // ROC and AUC are symbol-like, so lower-casing them breaks the match.
  EXPECT_EQ(match(*rec, "roc auc: scores_pos = [3, 4, 5], scores_neg = [1, 2]"), "none");
}

TEST(documented_test, json_helpers) {
  // A real always writes with a decimal point, and NaN writes as null.
  EXPECT_EQ(jx::json::write(jx::ask::input_value_to_json(jx::InputValue::real(70))), "70.0");
  EXPECT_EQ(jx::json::write(jx::ask::input_value_to_json(jx::InputValue::integer(-5))), "-5");
  EXPECT_EQ(jx::json::write(jx::ask::input_value_to_json(jx::InputValue::real(NAN))), "null");
  EXPECT_EQ(jx::json::write(jx::ask::input_value_to_json(jx::InputValue::text("a\"b"))), "\"a\\\"b\"");
  // 70 and 70.0 differ. Object key order does not matter, but extra keys and a scalar against a
  // list do.
  EXPECT_FALSE(jx::ask::json_values_equal(J("70"), J("70.0")));
  EXPECT_TRUE(jx::ask::json_values_equal(J(R"({"a": 1, "b": [true, null]})"), J(R"({"b": [true, null], "a": 1})")));
  EXPECT_FALSE(jx::ask::json_values_equal(J(R"({"a": 1})"), J(R"({"a": 1, "b": 2})")));
  EXPECT_FALSE(jx::ask::json_values_equal(J("[1]"), J("1")));

  // Non-breaking space, tab and ideographic space are all dropped.
  EXPECT_EQ(jx::ask::remove_whitespace(" a\u00A0b\tc\u3000"), "abc");

  // Short or mixed-case tokens such as m, Rm, V0 and CL_int count as symbols. Plain lower-case
  // words and a capitalized word like Index do not.
  const std::pair<const char*, bool> words[] = {{"m", true},     {"h", true},      {"Rm", true},   {"V0", true},
                                                {"gNa", true},   {"CL_int", true}, {"mass", false}, {"Index", false},
                                                {"at", false},   {"is", false},    {"\u00C9t\u00C9", true}};
  for (const auto& [w, like] : words) {
    SCOPED_TRACE(w);
    EXPECT_EQ(jx::ask::is_symbol_like_word(tokenize(w)[0]), like);
  }
}

TEST(documented_test, input_values_agree) {
  using jx::ask::input_values_agree;
  // Numbers agree within about 1e-7 relative: 1.0000001 agrees, 1.00001 does not. An overflowing
  // 1e999 never agrees.
  EXPECT_TRUE(input_values_agree(J("1"), J("1.0000001"), false));
  EXPECT_FALSE(input_values_agree(J("1"), J("1.00001"), false));
  EXPECT_FALSE(input_values_agree(J("1e999"), J("1e999"), false));
  // Quantity text agrees by number and unit. List text, with or without brackets, agrees with a
  // JSON array.
  EXPECT_TRUE(input_values_agree(J(R"("70 kg")"), J(R"("70.00000001 kg")"), false));
  EXPECT_FALSE(input_values_agree(J(R"("70 kg")"), J(R"("70 g")"), false));
  EXPECT_TRUE(input_values_agree(J(R"("1, 2")"), J(R"("[1, 2.0000001]")"), false));
  EXPECT_TRUE(input_values_agree(J(R"("[1, 2]")"), J("[1, 2]"), false));
  EXPECT_TRUE(input_values_agree(J("[1, 2]"), J(R"("1, 2")"), false));
  EXPECT_FALSE(input_values_agree(J(R"("male")"), J("[1]"), false));
  EXPECT_TRUE(input_values_agree(J(R"("male")"), J(R"("male")"), false));
  EXPECT_TRUE(input_values_agree(J("true"), J("true"), false));
  // With the last argument true, values are compared as si objects. Plain numbers then fail even
  // when they are equal.
  EXPECT_TRUE(input_values_agree(J(R"({"si": 2})"), J(R"({"si": 2.000001})"), true));
  EXPECT_FALSE(input_values_agree(J("2"), J("2"), true));
}

}  // namespace
