// The solve request reader, the plain failure answers and the answer's JSON
// form.
#include <gtest/gtest.h>

#include <limits>

#include "jx/answer.h"

namespace {

using jx::InputValue;

jx::json::Value parse(const std::string& text) {
  auto r = jx::json::parse(text);
  EXPECT_TRUE(r) << text;
  // On a parse failure the check is recorded and a default value returned, so the remaining cases
  // still run.
  return r ? std::move(r).value() : jx::json::Value();
}

// One line per request: the inputs as symbol=display text, then the key and
// the target.
std::string request_text(const jx::SolveRequest& r) {
  // "-" marks an absent target, so it is told apart from an empty one.
  std::string s = "key=" + r.key + " target=" + (r.target ? *r.target : "-") + " inputs=";
  for (const auto& in : r.inputs) s += "[" + in.symbol + "=" + jx::input_value_repr(in.value) + "]";
  return s;
}

struct RequestCase {
  const char* json;
  const char* read;
};

// Inputs may be an object (order and duplicate symbols kept) or an array of pairs. A key, inputs
// or target of the wrong type is ignored, a non-object request reads as empty, and of two "key"
// entries the last counts.
const RequestCase kRequestCases[] = {
    {R"({"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"1.75 m"}})", "key=hvnc_bmi target=- inputs=[m='70 kg'][h='1.75 m']"},
    {R"({"key":"hvnc_bmi","inputs":[["m","70 kg"],["h"]]})", "key=hvnc_bmi target=- inputs=[m='70 kg'][h=None]"},
    // A non-array element: the empty symbol and null; a non-string first
    // item: the empty symbol with the value; extra items are ignored.
    {R"({"key":"k","inputs":[5,[3,"x"],[],["a",1,2]]})", "key=k target=- inputs=[=None][='x'][=None][a=1]"},
    {R"({"inputs":{"m":3,"n":3.0,"p":1e999,"q":-0,"r":true}})",
     "key= target=- inputs=[m=3][n=3.0][p=nan][q=0][r=True]"},
    {R"({"key":5,"inputs":"m=3","target":5})", "key= target=- inputs="},
    {R"({"key":"k","target":"v"})", "key=k target=v inputs="},
    {R"({"key":"k","target":null})", "key=k target=- inputs="},
    {R"({"key":"a","key":"b","inputs":{"m":1,"m":2}})", "key=b target=- inputs=[m=1][m=2]"},
    {R"([1,2])", "key= target=- inputs="},
    // Lists and objects are kept whole, also when the request is handed over
    // and they move out of it; of two "inputs" the last counts.
    {R"({"key":"k","inputs":{"v":[1,[2,"x"]],"o":{"a":null},"s":"t"}})",
     "key=k target=- inputs=[v=[1, [2, 'x']]][o={'a': None}][s='t']"},
    {R"({"key":"k","inputs":[["v",[1,2]],["w",{"b":true}],["s","t"]]})",
     "key=k target=- inputs=[v=[1, 2]][w={'b': True}][s='t']"},
    {R"({"inputs":{"m":[1]},"key":"k","inputs":{"m":[2]}})", "key=k target=- inputs=[m=[2]]"},
};

TEST(answer_test, solve_request_from_json) {
  for (const auto& c : kRequestCases) {
    SCOPED_TRACE(c.json);
    const jx::json::Value request = parse(c.json);
    EXPECT_EQ(request_text(jx::solve_request_from_json(request)), c.read);
    // The temporary takes the by-value path, where lists and objects move out of the request; it
    // must read the same.
    EXPECT_EQ(request_text(jx::solve_request_from_json(parse(c.json))), c.read);  // handed over
  }
}

TEST(answer_test, failure_answer_json) {
  // answer_failure sets only outcome and message; the JSON then writes value and unit as null and
  // leaves every other field out.
  const jx::Answer a = jx::answer_failure("INVALID_INPUT", "unknown capability 'x'");
  EXPECT_EQ(jx::answer_json_text(a), R"({"outcome":"INVALID_INPUT","message":"unknown capability 'x'","value":null,"unit":null})");
  EXPECT_FALSE(a.value || a.unit || a.solved_for || a.target);
  EXPECT_TRUE(a.si.empty() && a.values.empty() && a.assumptions.empty() && a.given.empty());
}

TEST(answer_test, full_answer_json) {
  jx::Answer a;
  a.outcome = "SOLVED";
  a.value = 22.8571428571;
  a.unit = "";
  a.solved_for = "BMI";
  a.si = {{"m", 70.0}, {"h", 1.75}, {"x", std::numeric_limits<double>::infinity()}, {"z", -0.0}};
  a.values.push_back({"BMI", jx::json::Value::number_text("22.8571428571"), ""});
  a.values.push_back({"o", parse(R"({"b":1,"a":[true,null,"t"]})"), "kg"});
  a.target = "BMI";
  a.phrase = "body mass index";
  a.assumptions = {"one", "two"};
  a.name = "Body mass index";
  a.equation = "BMI = m/h^2";
  a.given.push_back({"m", "kg", 70.0, ""});  // never written
  // Fields are written in a fixed order; an infinite si value becomes null and -0.0 keeps its
  // sign; a number_text value is written exactly as given, and object keys keep their order.
  EXPECT_EQ(jx::answer_json_text(a),
            R"({"outcome":"SOLVED","message":"","value":22.8571428571,"unit":"","solved_for":"BMI",)"
            R"("si":[["m",70.0],["h",1.75],["x",null],["z",-0.0]],)"
            R"("values":[["BMI",22.8571428571,""],["o",{"b":1,"a":[true,null,"t"]},"kg"]],)"
            R"("target":"BMI","phrase":"body mass index","assumptions":["one","two"],)"
            R"("name":"Body mass index","equation":"BMI = m/h^2"})");
}

TEST(answer_test, non_finite_value_and_escapes) {
  jx::Answer a = jx::answer_failure("SOLVED", "a\"b\\c\n\t\x01\x1f\u00e9");
  a.value = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(jx::answer_json_text(a),
            R"({"outcome":"SOLVED","message":"a\"b\\c\n\t\u0001\u001f)"
            "\u00e9"
            R"(","value":null,"unit":null})");
  // Negative infinity is written as null, as NaN is.
  a.value = -std::numeric_limits<double>::infinity();
  EXPECT_NE(jx::answer_json_text(a).find("\"value\":null"), std::string::npos);
  // Small values keep the short exponent form "1e-7".
  a.value = 1e-7;
  EXPECT_NE(jx::answer_json_text(a).find("\"value\":1e-7"), std::string::npos);
}

TEST(answer_test, unreadable_quantity_failure) {
  const jx::Kind length{"length", {}, "m", false};
  const jx::Kind flow{"flow_rate", {}, "m^3/s", false};
  const auto a = jx::unreadable_quantity_failure("h", InputValue::text("tall"), length);
  EXPECT_EQ(a.outcome, "INVALID_INPUT");
  // The message quotes the input's display text and the kind's name with underscores as spaces,
  // and gives an example of 3 in the kind's unit.
  EXPECT_EQ(a.message, "cannot read h='tall': give a number and a unit of length (e.g. '3 m').");
  // A default InputValue displays as None.
  EXPECT_EQ(jx::unreadable_quantity_failure("Q", InputValue(), flow).message,
            "cannot read Q=None: give a number and a unit of flow rate (e.g. '3 m^3/s').");
}

}  // namespace
