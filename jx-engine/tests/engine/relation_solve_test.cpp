// The relation path of solve over the fixture pack: names, SI reading,
// defaults, the choice of target, the result checks and every outcome with
// its exact message. Each row is a request and the whole answer JSON.
#include <gtest/gtest.h>

#include <cmath>

#include "jx/solve.h"
#include "relation_fixture.h"

namespace {

struct RequestCase {
  const char* request;
  const char* answer;
};

const RequestCase
    kCases
        [] =
            {
                // the only unknown v is the target
                {R"j({"key": "fix_velocity", "inputs": {"u": "1 m/s", "a": "2 m/s^2", "t": "3 s"}})j",
                 R"j({"outcome":"SOLVED","message":"","value":7.0,"unit":"m/s","solved_for":"v","si":[["u",1.0],["a",2.0],["t",3.0]],"target":"v","phrase":"final speed","assumptions":["constant acceleration","the situation is: straight line motion"],"name":"Velocity under uniform acceleration","equation":"v = u + a*t"})j"},
                // loose names: a label phrase, a kind, a description; an integer takes the SI unit
                {R"j({"key": "fix_velocity", "inputs": {"initial speed": 1, "acceleration": "2", "elapsed time": "3 s"}, "target": "Final Speed"})j",
                 R"j({"outcome":"SOLVED","message":"","value":7.0,"unit":"m/s","solved_for":"v","si":[["u",1.0],["a",2.0],["t",3.0]],"target":"v","phrase":"final speed","assumptions":["constant acceleration","the situation is: straight line motion"],"name":"Velocity under uniform acceleration","equation":"v = u + a*t"})j"},
                // a later value replaces an earlier one (7.2 km/h) but keeps its first position
                {R"j({"key": "fix_velocity", "inputs": [["u", "1 m/s"], ["a", "1"], ["initial speed", "7.2 km/h"], ["t", "1 s"]], "target": "speed/final"})j",
                 R"j({"outcome":"SOLVED","message":"","value":3.0,"unit":"m/s","solved_for":"v","si":[["u",2.0],["a",1.0],["t",1.0]],"target":"v","phrase":"final speed","assumptions":["constant acceleration","the situation is: straight line motion"],"name":"Velocity under uniform acceleration","equation":"v = u + a*t"})j"},
                // two unknowns; the lhs v is among them and becomes the target: t is needed
                {R"j({"key": "fix_velocity", "inputs": {"u": "1 m/s", "a": "2 m/s^2"}})j",
                 R"j({"outcome":"NEEDS_INPUT","message":"fix_velocity needs t (elapsed time, s). Example: solve('fix_velocity', u='... m/s', a='... m/s^2', t='... s').","value":null,"unit":null})j"},
                // unknowns a and t without the lhs: no target, both needed, hints for all but v
                {R"j({"key": "fix_velocity", "inputs": {"u": "1 m/s", "v": "2 m/s"}})j",
                 R"j({"outcome":"NEEDS_INPUT","message":"fix_velocity needs a (acceleration, m/s^2), t (elapsed time, s). Example: solve('fix_velocity', u='... m/s', a='... m/s^2', t='... s').","value":null,"unit":null})j"},
                // with a target, only the other unknown is needed
                {R"j({"key": "fix_velocity", "inputs": {"u": "1 m/s", "v": "2 m/s"}, "target": "a"})j",
                 R"j({"outcome":"NEEDS_INPUT","message":"fix_velocity needs t (elapsed time, s). Example: solve('fix_velocity', v='... m/s', u='... m/s', t='... s').","value":null,"unit":null})j"},
                // the default of u fills in, with its assumption, listed last in si
                {R"j({"key": "fix_velocity", "inputs": {"a": "2 m/s^2", "t": "3 s"}})j",
                 R"j({"outcome":"SOLVED","message":"","value":6.0,"unit":"m/s","solved_for":"v","si":[["a",2.0],["t",3.0],["u",0.0]],"target":"v","phrase":"final speed","assumptions":["constant acceleration","starts from rest","the situation is: straight line motion"],"name":"Velocity under uniform acceleration","equation":"v = u + a*t"})j"},
                // a default is not applied to the target
                {
                    R"j({"key": "fix_velocity", "inputs": {"a": "2 m/s^2", "t": "3 s"}, "target": "u"})j", R"j({"outcome":"NEEDS_INPUT","message":"fix_velocity needs v (final speed, m/s). Example: solve('fix_velocity', v='... m/s', a='... m/s^2', t='... s').","value":null,"unit":null})j"},
                // every quantity given
                {R"j({"key": "fix_velocity", "inputs": {"v": "1", "u": "1", "a": "1", "t": "1"}})j",
                 R"j({"outcome":"INVALID_INPUT","message":"every quantity of fix_velocity is given; leave out the one to compute (or pass target=).","value":null,"unit":null})j"},
                // a given target is refused before any default
                {R"j({"key": "fix_velocity", "inputs": {"v": "1"}, "target": "v"})j",
                 R"j({"outcome":"INVALID_INPUT","message":"v is given as an input and asked for as the target.","value":null,"unit":null})j"},
                // a target the relation does not have
                {R"j({"key": "fix_velocity", "inputs": {"v": "1"}, "target": "w"})j",
                 R"j({"outcome":"INVALID_INPUT","message":"target 'w' is not a quantity of fix_velocity. It has: v (speed/final, m/s), u (speed/initial, m/s), a (acceleration, m/s^2), t (time, s).","value":null,"unit":null})j"},
                // speed names two symbols by kind; its label (speed, plain) names none
                {R"j({"key": "fix_velocity", "inputs": {"speed": "1"}})j",
                 R"j({"outcome":"INVALID_INPUT","message":"'speed' is not an input of fix_velocity. It takes: v (speed/final, m/s), u (speed/initial, m/s), a (acceleration, m/s^2), t (time, s).","value":null,"unit":null})j"},
                // messages name the input as given
                {R"j({"key": "fix_velocity", "inputs": {"initial speed": "3 kg"}})j",
                 R"j({"outcome":"INVALID_INPUT","message":"initial speed is a speed: its unit must be like m/s, not 'kg'.","value":null,"unit":null})j"},
                {R"j({"key": "fix_velocity", "inputs": {"u": "fast"}})j",
                 R"j({"outcome":"INVALID_INPUT","message":"cannot read u='fast': give a number and a unit of speed (e.g. '3 m/s').","value":null,"unit":null})j"},
                {R"j({"key": "fix_velocity", "inputs": {"u": true}})j",
                 R"j({"outcome":"INVALID_INPUT","message":"cannot read u=True: give a number and a unit of speed (e.g. '3 m/s').","value":null,"unit":null})j"},
                // the only root violates the target's sign
                {R"j({"key": "fix_velocity", "inputs": {"u": "10 m/s", "v": "0 m/s", "a": "2 m/s^2"}})j",
                 R"j({"outcome":"INVALID_INPUT","message":"Velocity under uniform acceleration: with these inputs, elapsed time (t) would come out as -5 s, which is impossible: it must be zero or more. These inputs cannot all hold at once: check each value and its unit.","value":null,"unit":null,"solved_for":"t","si":[["u",10.0],["v",0.0],["a",2.0]]})j"},
                // a given value violates its symbol's sign, before any form is tried
                {R"j({"key": "fix_velocity", "inputs": {"u": "10 m/s", "v": "0 m/s", "t": "-1 s"}})j",
                 R"j({"outcome":"INVALID_INPUT","message":"Velocity under uniform acceleration: elapsed time (t) must be zero or more, but it was given as -1 s. Check this input.","value":null,"unit":null,"solved_for":"a","si":[["u",10.0],["v",0.0],["t",-1.0]]})j"},
                // a division by zero
                {R"j({"key": "fix_velocity", "inputs": {"u": "10 m/s", "v": "0 m/s", "t": "0 s"}})j", R"j({"outcome":"INVALID_INPUT","message":"Velocity under uniform acceleration: with these inputs, no real value of acceleration (a) satisfies the formula (it would need, for example, the square root or logarithm of a negative number, or a division by zero). These inputs cannot all hold at once: check each value and its unit.","value":null,"unit":null,"solved_for":"a","si":[["u",10.0],["v",0.0],["t",0.0]]})j"},
                // cancellation: relative error below 1e-5 still passes
                {R"j({"key": "fix_velocity", "inputs": {"u": "1000 m/s", "a": "-1 m/s^2", "t": "999.9999 s"}})j",
                 R"j({"outcome":"SOLVED","message":"","value":0.00009999999997489795,"unit":"m/s","solved_for":"v","si":[["u",1000.0],["a",-1.0],["t",999.9999]],"target":"v","phrase":"final speed","assumptions":["constant acceleration","the situation is: straight line motion"],"name":"Velocity under uniform acceleration","equation":"v = u + a*t"})j"},
                {R"j({"key": "fix_velocity", "inputs": {"u": "1000 m/s", "a": "-1 m/s^2", "t": "999.99999 s"}})j",
                 R"j({"outcome":"SOLVED","message":"","value":9.999999974752427e-6,"unit":"m/s","solved_for":"v","si":[["u",1000.0],["a",-1.0],["t",999.99999]],"target":"v","phrase":"final speed","assumptions":["constant acceleration","the situation is: straight line motion"],"name":"Velocity under uniform acceleration","equation":"v = u + a*t"})j"},
                // cancellation: 3 certain digits
                {R"j({"key": "fix_velocity", "inputs": {"u": "1000 m/s", "a": "-1 m/s^2", "t": "999.999999996 s"}})j",
                 R"j({"outcome":"OUT_OF_SCOPE","message":"Velocity under uniform acceleration: with these inputs only about 3 significant digits of final speed (v) are certain (nearly equal quantities cancel in the formula): final speed ≈ 4e-09 m/s. Give the inputs with more significant digits, or check that they are not almost equal by mistake.","value":null,"unit":null,"solved_for":"v","si":[["u",1000.0],["a",-1.0],["t",999.999999996]]})j"},
                // cancellation: 4 certain digits
                {R"j({"key": "fix_velocity", "inputs": {"u": "1000 m/s", "a": "-1 m/s^2", "t": "999.9999999 s"}})j",
                 R"j({"outcome":"OUT_OF_SCOPE","message":"Velocity under uniform acceleration: with these inputs only about 4 significant digits of final speed (v) are certain (nearly equal quantities cancel in the formula): final speed ≈ 1e-07 m/s. Give the inputs with more significant digits, or check that they are not almost equal by mistake.","value":null,"unit":null,"solved_for":"v","si":[["u",1000.0],["a",-1.0],["t",999.9999999]]})j"},
                // cancellation: fewer than 2 digits
                {R"j({"key": "fix_velocity", "inputs": {"u": "1000 m/s", "a": "-1 m/s^2", "t": "999.99999999999 s"}})j",
                 R"j({"outcome":"OUT_OF_SCOPE","message":"Velocity under uniform acceleration: with these inputs final speed (v) cannot be computed reliably: nearly equal quantities cancel in the formula. Give the inputs with more significant digits, or check that they are not almost equal by mistake.","value":null,"unit":null,"solved_for":"v","si":[["u",1000.0],["a",-1.0],["t",999.99999999999]]})j"},
                // two roots
                {R"j({"key": "fix_kinetic_energy", "inputs": {"E": "2 J", "m": "1 kg"}})j",
                 R"j({"outcome":"AMBIGUOUS","message":"Kinetic energy: these inputs allow 2 values of speed (v): 2 m/s, -2 m/s. The formula alone cannot choose between them; use a capability or a condition that tells them apart.","value":null,"unit":null,"solved_for":"v","si":[["E",2.0],["m",1.0]]})j"},
                // the default of m (1000 g, given as a string) fills in
                {R"j({"key": "fix_kinetic_energy", "inputs": {"E": "-3 J"}, "target": "v"})j",
                 R"j({"outcome":"INVALID_INPUT","message":"Kinetic energy: kinetic energy (E) must be zero or more, but it was given as -3 J. Check this input.","value":null,"unit":null,"solved_for":"v","si":[["E",-3.0],["m",1.0]]})j"},
                // a default without assumption: "default m"
                {R"j({"key": "fix_kinetic_energy", "inputs": {"v": "3 m/s"}})j",
                 R"j({"outcome":"SOLVED","message":"","value":4.5,"unit":"J","solved_for":"E","si":[["v",3.0],["m",1.0]],"target":"E","phrase":"kinetic energy","assumptions":["default m"],"name":"Kinetic energy","equation":"E = m*v^2/2"})j"},
                // a given 0 violates "positive"
                {R"j({"key": "fix_kinetic_energy", "inputs": {"v": "3 m/s", "m": "0 g"}})j",
                 R"j({"outcome":"INVALID_INPUT","message":"Kinetic energy: mass (m) must be greater than zero, but it was given as 0 g. Check this input.","value":null,"unit":null,"solved_for":"E","si":[["v",3.0],["m",0.0]]})j"},
                // the negative root is rejected by the side's sign
                {R"j({"key": "fix_square", "inputs": {"A": "4 m^2"}})j",
                 R"j({"outcome":"SOLVED","message":"","value":2.0,"unit":"m","solved_for":"s","si":[["A",4.0]],"target":"s","phrase":"side","name":"Area of a square","equation":"A = s^2"})j"},
                // both roots are complex
                {R"j({"key": "fix_square", "inputs": {"A": "-4 m^2"}})j",
                 R"j({"outcome":"INVALID_INPUT","message":"Area of a square: with these inputs, no real value of side (s) satisfies the formula (it would need, for example, the square root or logarithm of a negative number, or a division by zero). These inputs cannot all hold at once: check each value and its unit.","value":null,"unit":null,"solved_for":"s","si":[["A",-4.0]]})j"},
                // a label phrase whose role matches nothing and whose kind matches one symbol
                {R"j({"key": "fix_square", "inputs": {"height": "2 m"}})j",
                 R"j({"outcome":"SOLVED","message":"","value":4.0,"unit":"m^2","solved_for":"A","si":[["s",2.0]],"target":"A","phrase":"area","name":"Area of a square","equation":"A = s^2"})j"},
                // 8^(1/3) is exactly 2
                {R"j({"key": "fix_cube", "inputs": {"V": "8 m^3"}})j",
                 R"j({"outcome":"SOLVED","message":"","value":2.0,"unit":"m","solved_for":"s","si":[["V",8.0]],"target":"s","phrase":"edge","name":"Volume of a cube","equation":"V = s^3"})j"},
                // the volume overflows: its magnitude and sign are still certain
                {R"j({"key": "fix_cube", "inputs": {"s": "1e200 m"}})j", R"j({"outcome":"OUT_OF_SCOPE","message":"Volume of a cube: with these inputs, volume (V) comes out at about 1e600 m^3, larger than the largest number this program can represent (about 1e308).","value":null,"unit":null,"solved_for":"V","si":[["s",1e+200]]})j"},
                // the volume underflows to 0, and it must be positive
                {R"j({"key": "fix_cube", "inputs": {"s": "1e-200 m"}})j",
                 R"j({"outcome":"OUT_OF_SCOPE","message":"Volume of a cube: with these inputs, volume (V) comes out at about 1e-600 m^3, smaller than the smallest number this program can represent (about 1e-308): it is effectively zero.","value":null,"unit":null,"solved_for":"V","si":[["s",1e-200]]})j"},
                // exp(1000) overflows
                {R"j({"key": "fix_growth", "inputs": {"c": "1", "x": "1000"}})j",
                 R"j({"outcome":"OUT_OF_SCOPE","message":"Exponential growth: with these inputs, number (y) comes out at about 1e434, larger than the largest number this program can represent (about 1e308).","value":null,"unit":null,"solved_for":"y","si":[["c",1.0],["x",1000.0]]})j"},
                // ... and would be negative, but must be positive
                {R"j({"key": "fix_growth", "inputs": {"c": "-1", "x": "1000"}})j",
                 R"j({"outcome":"INVALID_INPUT","message":"Exponential growth: with these inputs, number (y) would come out at about -1e434, which is impossible: it must be greater than zero. These inputs cannot all hold at once: check each value and its unit.","value":null,"unit":null,"solved_for":"y","si":[["c",-1.0],["x",1000.0]]})j"},
                // log(y/c)
                {R"j({"key": "fix_growth", "inputs": {"c": "2", "y": "2"}})j",
                 R"j({"outcome":"SOLVED","message":"","value":0.0,"unit":"1","solved_for":"x","si":[["c",2.0],["y",2.0]],"target":"x","phrase":"exponent","name":"Exponential growth","equation":"y = c*exp(x)"})j"},
                // a default whose unit does not parse is passed over
                {R"j({"key": "fix_unchecked", "inputs": {"x": "3"}})j",
                 R"j({"outcome":"NEEDS_INPUT","message":"fix_unchecked needs z (offset, 1). Example: solve('fix_unchecked', x='... ', z='... 1').","value":null,"unit":null})j"},
                // a relation whose dimensions are unchecked never gives SOLVED
                {R"j({"key": "fix_unchecked", "inputs": {"x": "3", "z": "1"}})j",
                 R"j({"outcome":"INTERNAL_ERROR","message":"","value":null,"unit":"1","solved_for":"y","si":[["x",3.0],["z",1.0]],"target":"y","phrase":"number","name":"Unchecked doubling","equation":"y = 2*x"})j"},
                // a symbol whose kind the pack lacks reads as a pure number
                {R"j({"key": "fix_unchecked", "inputs": {"x": "3 kg"}})j",
                 R"j({"outcome":"INVALID_INPUT","message":"x='3 kg' is not a number.","value":null,"unit":null})j"},
};

TEST(relation_solve_test, answers) {
  const jx::Model& model = relation_fixture::model();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(jx::solve_request_text(model, c.request), c.answer);
  }
}

jx::NamedInput text(const char* s, const char* t) { return {s, jx::InputValue::text(t)}; }

TEST(relation_solve_test, given_records) {
  // Given texts: 6 significant digits and the unit as read (the kind's unit
  // when none was written); a default shows its assumption.
  const jx::Answer a = jx::solve(relation_fixture::model(), "fix_velocity",
                                 {text("a", "2.000000004"), text("t", "0.5 min")}, std::nullopt);
  ASSERT_EQ(a.outcome, "SOLVED") << a.message;
  EXPECT_NEAR(*a.value, 60.00000012, 1e-12);
  ASSERT_EQ(a.given.size(), 3u);
  const struct {
    const char* symbol;
    const char* unit;
    double value;
    const char* text;
  } want[] = {{"a", "m/s^2", 2.000000004, "2 m/s^2"},
              {"t", "s", 30.0, "0.5 min"},
              {"u", "m/s", 0.0, "default: starts from rest"}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(want[i].symbol);
    EXPECT_EQ(a.given[i].symbol, want[i].symbol);
    EXPECT_EQ(a.given[i].unit, want[i].unit);
    EXPECT_EQ(a.given[i].value, want[i].value);
    EXPECT_EQ(a.given[i].text, want[i].text);
  }
  // A default without assumption: "default: " and nothing after it.
  const jx::Answer k =
      jx::solve(relation_fixture::model(), "fix_kinetic_energy", {text("v", "3")}, std::nullopt);
  ASSERT_EQ(k.given.size(), 2u);
  EXPECT_EQ(k.given[1].symbol, "m");
  EXPECT_EQ(k.given[1].text, "default: ");
  EXPECT_EQ(k.given[1].value, 1.0);
}

TEST(relation_solve_test, input_sign_shows_the_given_text) {
  // The message repeats what was given, unit and all.
  const jx::Answer a = jx::solve(relation_fixture::model(), "fix_kinetic_energy",
                                 {text("E", "-3000 mJ")}, std::string("v"));
  EXPECT_EQ(a.message,
            "Kinetic energy: kinetic energy (E) must be zero or more, but it was given as -3000 "
            "mJ. Check this input.");
}

TEST(relation_solve_test, non_finite_inputs_never_crash) {
  // Infinite and NaN quantities reach the forms; every answer is worded.
  const jx::Model& model = relation_fixture::model();
  for (const char* v : {"1e999 m/s", "-1e999 m/s", "nan m/s"}) {
    SCOPED_TRACE(v);
    const jx::Answer a = jx::solve(model, "fix_velocity",
                                   {text("u", v), text("a", "1"), text("t", "1")}, std::nullopt);
    EXPECT_NE(a.outcome, "SOLVED");
    EXPECT_FALSE(a.message.empty());
  }
}

}  // namespace
