// Conditions and output expressions of non-native procedures, through solve
// over the fixture pack: each row is a request and the whole answer JSON.
#include <gtest/gtest.h>

#include "jx/solve.h"
#include "relation_fixture.h"

namespace {

struct RequestCase {
  const char* request;
  const char* answer;
};

const RequestCase kCases[] =
    {
        // conditions hold, the output expression gives the value, the equation checks it
        {R"j({"key": "fix_speed_from_energy", "inputs": {"E": "2 J", "m": "1 kg"}})j",
         R"j({"outcome":"SOLVED","message":"","value":2.0,"unit":"m/s","solved_for":"v","si":[["E",2.0],["m",1.0]],"values":[["v",2.0,"m/s"]],"target":"v","phrase":"speed","assumptions":["non-relativistic"],"name":"Speed from kinetic energy","equation":"v = sqrt(2*E/m)"})j"},
        // a condition op ">" that fails at 0
        {R"j({"key": "fix_speed_from_energy", "inputs": {"E": "2 J", "m": "0 kg"}})j",
         R"j({"outcome":"INVALID_INPUT","message":"Speed from kinetic energy: the condition m > 0 does not hold for these inputs.","value":null,"unit":null,"solved_for":"v","si":[["E",2.0],["m",0.0]]})j"},
        // the second condition
        {R"j({"key": "fix_speed_from_energy", "inputs": {"E": "-2 J", "m": "1 kg"}})j",
         R"j({"outcome":"INVALID_INPUT","message":"Speed from kinetic energy: the condition E >= 0 does not hold for these inputs.","value":null,"unit":null,"solved_for":"v","si":[["E",-2.0],["m",1.0]]})j"},
        // a zero output that is truly zero (its magnitude cannot be settled) is accepted
        {R"j({"key": "fix_speed_from_energy", "inputs": {"E": "0 J", "m": "1 kg"}})j",
         R"j({"outcome":"SOLVED","message":"","value":0.0,"unit":"m/s","solved_for":"v","si":[["E",0.0],["m",1.0]],"values":[["v",0.0,"m/s"]],"target":"v","phrase":"speed","assumptions":["non-relativistic"],"name":"Speed from kinetic energy","equation":"v = sqrt(2*E/m)"})j"},
        {R"j({"key": "fix_speed_from_energy", "inputs": {"E": "2 J", "m": "nan kg"}})j",
         R"j({"outcome":"INVALID_INPUT","message":"cannot read m='nan kg': give a number and a unit of mass (e.g. '3 kg').","value":null,"unit":null})j"},
        // an output with an imaginary part is refused
        {R"j({"key": "fix_root", "inputs": {"x": "-4"}})j",
         R"j({"outcome":"INVALID_INPUT","message":"Square root: r has no real value for these inputs.","value":null,"unit":null,"solved_for":"r","si":[["x",-4.0]]})j"},
        {R"j({"key": "fix_root", "inputs": {"x": "4"}})j",
         R"j({"outcome":"SOLVED","message":"","value":2.0,"unit":"","solved_for":"r","si":[["x",4.0]],"values":[["r",2.0,""]],"target":"r","phrase":"root","name":"Square root","equation":"r = x^(1/2)"})j"},
        // an infinite input is out of range before the output is evaluated
        {R"j({"key": "fix_root", "inputs": {"x": "inf/1"}})j",
         R"j({"outcome":"OUT_OF_SCOPE","message":"Square root: x='inf/1' is beyond the range of numbers this program can represent (magnitudes up to about 1e308 in SI units). Check the value and its unit.","value":null,"unit":null})j"},
        // "!=" needs more than 1e-12: the last refused and the first accepted value
        {R"j({"key": "fix_conditions", "inputs": {"x": "1e-12"}})j",
         R"j({"outcome":"INVALID_INPUT","message":"Reciprocal with conditions: the condition x != 0 does not hold for these inputs.","value":null,"unit":null,"solved_for":"y","si":[["x",1e-12]]})j"},
        {R"j({"key": "fix_conditions", "inputs": {"x": "1.1e-12"}})j",
         R"j({"outcome":"SOLVED","message":"","value":909090909090.9092,"unit":"","solved_for":"y","si":[["x",1.1e-12]],"values":[["y",909090909090.9092,""]],"target":"y","phrase":"reciprocal","name":"Reciprocal with conditions","equation":"y = 1/x"})j"},
        // "<=" at its edge, and just past it
        {R"j({"key": "fix_conditions", "inputs": {"x": "5"}})j",
         R"j({"outcome":"SOLVED","message":"","value":0.2,"unit":"","solved_for":"y","si":[["x",5.0]],"values":[["y",0.2,""]],"target":"y","phrase":"reciprocal","name":"Reciprocal with conditions","equation":"y = 1/x"})j"},
        {R"j({"key": "fix_conditions", "inputs": {"x": "5.000000001"}})j",
         R"j({"outcome":"INVALID_INPUT","message":"Reciprocal with conditions: the condition x <= 5 does not hold for these inputs.","value":null,"unit":null,"solved_for":"y","si":[["x",5.000000001]]})j"},
        // a condition whose value is complex fails
        {R"j({"key": "fix_conditions", "inputs": {"x": "-1"}})j",
         R"j({"outcome":"INVALID_INPUT","message":"Reciprocal with conditions: the condition sqrt(x) is real does not hold for these inputs.","value":null,"unit":null,"solved_for":"y","si":[["x",-1.0]]})j"},
        // an op that is not a comparison always fails
        {R"j({"key": "fix_bad_op", "inputs": {"x": "1"}})j",
         R"j({"outcome":"INVALID_INPUT","message":"Unknown comparison: the condition x == x does not hold for these inputs.","value":null,"unit":null,"solved_for":"y","si":[["x",1.0]]})j"},
        // an equation that does not hold withholds the value
        {R"j({"key": "fix_bad_equation", "inputs": {"x": "1"}})j",
         R"j({"outcome":"INTERNAL_ERROR","message":"I computed a value but it did not pass the checks, so I am not showing it.","value":null,"unit":"","solved_for":"y","si":[["x",1.0]],"target":"y","phrase":"y","name":"Doubling checked against tripling","equation":"y = 2*x"})j"},
        {R"j({"key": "fix_decay", "inputs": {"N0": "2", "k": "0.1 1/s", "t": "10 s"}})j",
         R"j({"outcome":"SOLVED","message":"","value":0.7357588823428847,"unit":"","solved_for":"N","si":[["N0",2.0],["k",0.1],["t",10.0]],"values":[["N",0.7357588823428847,""]],"target":"N","phrase":"amount left","name":"First-order decay","equation":"N = N0*exp(-k*t)"})j"},
        // underflow to 0: refused with the decimal exponent of the true value
        {R"j({"key": "fix_decay", "inputs": {"N0": "1", "k": "1 1/s", "t": "1000 s"}})j",
         R"j({"outcome":"INVALID_INPUT","message":"First-order decay: with these inputs, N comes out at about 1e-435, smaller than the smallest number this program can represent (about 1e-308): it is effectively zero.","value":null,"unit":null,"solved_for":"N","si":[["N0",1.0],["k",1.0],["t",1000.0]]})j"},
        // the smallest normal values pass; a subnormal one is refused
        {R"j({"key": "fix_decay", "inputs": {"N0": "1", "k": "1 1/s", "t": "708 s"}})j",
         R"j({"outcome":"SOLVED","message":"","value":3.307553003638408e-308,"unit":"","solved_for":"N","si":[["N0",1.0],["k",1.0],["t",708.0]],"values":[["N",3.307553003638408e-308,""]],"target":"N","phrase":"amount left","name":"First-order decay","equation":"N = N0*exp(-k*t)"})j"},
        {R"j({"key": "fix_decay", "inputs": {"N0": "1", "k": "1 1/s", "t": "709 s"}})j",
         R"j({"outcome":"INVALID_INPUT","message":"First-order decay: with these inputs, N comes out at about 1e-308, smaller than the smallest number this program can represent (about 1e-308): it is effectively zero.","value":null,"unit":null,"solved_for":"N","si":[["N0",1.0],["k",1.0],["t",709.0]]})j"},
        // a true 0 is accepted
        {R"j({"key": "fix_decay", "inputs": {"N0": "0", "k": "1 1/s", "t": "1000 s"}})j",
         R"j({"outcome":"SOLVED","message":"","value":0.0,"unit":"","solved_for":"N","si":[["N0",0.0],["k",1.0],["t",1000.0]],"values":[["N",0.0,""]],"target":"N","phrase":"amount left","name":"First-order decay","equation":"N = N0*exp(-k*t)"})j"},
        // -0 becomes 0
        {R"j({"key": "fix_decay", "inputs": {"N0": "-0", "k": "1 1/s", "t": "1 s"}})j",
         R"j({"outcome":"SOLVED","message":"","value":0.0,"unit":"","solved_for":"N","si":[["N0",-0.0],["k",1.0],["t",1.0]],"values":[["N",0.0,""]],"target":"N","phrase":"amount left","name":"First-order decay","equation":"N = N0*exp(-k*t)"})j"},
};

TEST(relation_fixture_procedures_test, answers) {
  const jx::Model& model = relation_fixture::model();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(jx::solve_request_text(model, c.request), c.answer);
  }
}

}  // namespace
