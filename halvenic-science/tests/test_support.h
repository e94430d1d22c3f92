// What the model's tests share: value makers, the texts of results and
// answers, solving request texts through the model, table runners for answer
// cases, and the worked example of a capability as a request.
//
// A capability's answer table is one row per case: the inputs as a JSON
// object and the answer in one line. A cross-check table is one row per
// case with the values an independent implementation gives.
//
// Example:
//   constexpr const char* kBmi = "hvnc_bmi";
//   const hvnc_test::AnswerCase kCases[] = {
//       {R"({"m":"70 kg","h":"1.75 m"})", "SOLVED BMI=22.8571428571, BMI_prime=0.914285714286"},
//       {R"({"m":"0 kg","h":"1.75 m"})", "INVALID_INPUT the mass and the height must be a positive number"},
//   };
//   TEST(bmi_test, answers) { hvnc_test::expect_answers(kBmi, kCases); }
//
// A body is called straight through its row of the dispatch table:
//   EXPECT_EQ(hvnc_test::body_text("hvnc_bmi", {f(70), f(1.75)}),
//             "{'BMI': 22.8571428571, 'BMI_prime': 0.914285714286}");
//
// [SECTION] Value makers
// [SECTION] Result texts
// [SECTION] Solving through the model
// [SECTION] Answer tables
// [SECTION] Cross-check tables
// [SECTION] Bodies through the dispatch table
// [SECTION] Worked examples
// [SECTION] The data documents
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <set>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hvnc/data.h"
#include "hvnc/model.h"
#include "hvnc/procedure.h"
#include "jx/coerce.h"
#include "jx/float_cast.h"
#include "jx/input_text.h"  // parse_float_text
#include "jx/input_value.h"
#include "jx/json.h"
#include "jx/num.h"  // parse_decimal_double
#include "jx/pack.h"
#include "jx/solve.h"
#include "jx/text.h"  // value_repr

namespace hvnc_test {

using jx::ScriptResult;
using jx::ScriptValue;

// [SECTION] Value makers

inline ScriptValue f(double x) { return ScriptValue::from_float(x); }
inline ScriptValue i(int64_t x) { return ScriptValue::from_int(x); }
inline ScriptValue b(bool x) { return ScriptValue::from_bool(x); }
inline ScriptValue s(const char* x) { return jx::new_str(x); }
inline ScriptValue frac(int64_t n, uint64_t d) { return jx::fraction_value(jx::Rational::from_ints(n, d)); }
inline ScriptValue list(jx::ValueVec v) { return jx::new_list(std::move(v)); }
inline ScriptValue tuple(jx::ValueVec v) { return jx::new_tuple(std::move(v)); }
// A list of floats.
inline ScriptValue floats(std::vector<double> xs) { return jx::new_float_list(xs); }

// [SECTION] Result texts

// "ok {repr}" or "err {Kind} {message}".
inline std::string outcome(const ScriptResult& r) {
  if (r) return "ok " + jx::value_repr(*r);
  return "err " + std::string(jx::error_kind_name(r.error().kind)) + " " + r.error().message;
}

// "{repr}" or "{Kind}: {message}".
inline std::string result_text(const ScriptResult& r) {
  if (r) return jx::value_repr(*r);
  return std::string(jx::error_kind_name(r.error().kind)) + ": " + r.error().message;
}

// [SECTION] Solving through the model

inline const jx::Model& model() { return hvnc::get_model(); }

// The answer's JSON text of a request's JSON text.
inline std::string solve_text(std::string_view request) { return jx::solve_request_text(model(), request); }

// The request {"key": key, "inputs": inputs} (inputs a JSON object text).
inline std::string request(std::string_view key, std::string_view inputs) {
  return std::string(R"({"key":")") + std::string(key) + R"(","inputs":)" + std::string(inputs) + "}";
}

// An answer in one line: "SOLVED C=0.01 kg/m^3, C_ss=0.01 kg/m^3" (each
// value as the answer's JSON writes it, then its unit when there is one),
// or the outcome and the message, less the name of the capability `key`
// that a refusal starts with and its closing full stop ("INVALID_INPUT the
// time t must be zero or positive").
inline std::string summary(std::string_view key, const std::string& answer_text) {
  auto parsed = jx::json::parse(answer_text);
  if (!parsed) return "unreadable answer: " + answer_text;
  const jx::json::Value& a = parsed.value();
  const std::string outcome = a.find("outcome")->text();
  if (outcome != "SOLVED") {
    std::string message = a.find("message")->text();
    if (const jx::Procedure* p = jx::find_procedure(model().pack.procedures, key)) {
      const std::string prefix = p->name + ": ";
      if (message.rfind(prefix, 0) == 0 && message.size() > prefix.size() && message.back() == '.')
        message = message.substr(prefix.size(), message.size() - prefix.size() - 1);
    }
    return outcome + " " + message;
  }
  std::string s = outcome;
  const char* sep = " ";
  for (const jx::json::Value& row : a.find("values")->items()) {
    const auto& cells = row.items();
    s += sep;
    s += cells[0].text() + "=" + jx::json::write(cells[1]);
    if (!cells[2].text().empty()) s += " " + cells[2].text();
    sep = ", ";
  }
  return s;
}

// summary() of solving key with the inputs (a JSON object text).
inline std::string ask(std::string_view key, std::string_view inputs) {
  return summary(key, solve_text(request(key, inputs)));
}

// The name and number of each output of a solved answer, in its order (a
// value that is not a number reads as NaN); a test failure and no values
// when the answer is not SOLVED.
inline std::vector<std::pair<std::string, double>> solved_values(const std::string& answer_text) {
  const auto answer = jx::json::parse(answer_text);
  std::vector<std::pair<std::string, double>> values;
  if (!answer || answer->find("outcome")->text() != "SOLVED") {
    ADD_FAILURE() << answer_text;
    return values;
  }
  for (const jx::json::Value& row : answer->find("values")->items())
    values.emplace_back(row.items()[0].text(), jx::parse_decimal_double(row.items()[1].text()).value_or(NAN));
  return values;
}

// The number of output `name` among solved_values(); a test failure and NaN
// when there is none.
inline double value_of(const std::vector<std::pair<std::string, double>>& values, std::string_view name) {
  for (const auto& [output, value] : values)
    if (output == name) return value;
  ADD_FAILURE() << "no output " << name;
  return NAN;
}

// [SECTION] Answer tables

// The summary() of an answer whose body stopped on an arithmetic error of
// the runtime (a division by zero, an overflow, a math domain error) with
// inputs it accepted; `output` names the primary output as the answer does,
// "volume flow rate (Q)".
#define HVNC_OUT_OF_RANGE(output)                                                                         \
  "OUT_OF_SCOPE with these inputs, " output " cannot be computed: a quantity on the way to it goes beyond " \
  "the range of numbers this program can represent. Check each value and its unit"

// One case of one capability's table: the inputs (a JSON object text) and
// the summary() its answer must have.
struct AnswerCase {
  const char* inputs;
  const char* answer;
};

// Solves every case of `key` and compares the answers' summaries.
inline void expect_answers(std::string_view key, std::span<const AnswerCase> cases) {
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(std::string(key) + " " + c.inputs);
    EXPECT_EQ(ask(key, c.inputs), c.answer);
  }
}

// A case of a table that mixes capabilities: the key on every row.
struct Case {
  const char* key;
  const char* inputs;
  const char* answer;
};

inline void expect_answers(std::span<const Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.inputs);
    EXPECT_EQ(ask(c.key, c.inputs), c.answer);
  }
}

// [SECTION] Cross-check tables

// One row of a reference table file under tests/data (tab-separated: key,
// the inputs as a JSON object, the relative tolerance, the outputs as
// "name=value ..." or the expected summary() of a refusal, and a note),
// written by a generator under tools/gen/. Lines that begin with "#" are
// comments.
struct ReferenceRow {
  std::string key, inputs, outputs, note;
  double tolerance = 0;
};

inline std::vector<ReferenceRow> load_reference_rows(std::string_view file) {
  std::ifstream in(std::string(HVNC_TEST_DATA_DIR) + "/" + std::string(file));
  EXPECT_TRUE(in) << "missing tests/data/" << file;
  std::vector<ReferenceRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::string field;
    std::istringstream fields(line);
    while (std::getline(fields, field, '\t')) f.push_back(field);
    EXPECT_EQ(f.size(), 5u) << line;
    if (f.size() != 5) continue;
    rows.push_back({f[0], f[1], f[3], f[4], jx::parse_decimal_double(f[2]).value_or(NAN)});
  }
  return rows;
}

// Every "name=value" of the row's outputs is within the row's relative
// tolerance of the same output of the solved answer.
inline void expect_reference_values(const ReferenceRow& row, const std::string& answer_text) {
  const auto values = solved_values(answer_text);
  std::istringstream pairs(row.outputs);
  std::string pair;
  while (pairs >> pair) {
    const size_t eq = pair.find('=');
    const std::string name = pair.substr(0, eq);
    const double want = jx::parse_decimal_double(pair.substr(eq + 1)).value_or(NAN);
    EXPECT_NEAR(value_of(values, name), want, row.tolerance * std::abs(want)) << name;
  }
}

// One row of a committed cross-check table: the inputs of `key` and the
// values its answer must list, in this order; or, with a refusal, the message
// the answer must refuse with instead (INVALID_INPUT, without the name of the
// capability and the closing full stop, as summary() gives it).
struct CrossCheckRow {
  const char* key;
  const char* inputs;
  std::vector<std::pair<const char*, double>> values;
  const char* refusal = nullptr;
};

// How a table's values are compared: a number within relative times the
// table's value plus absolute; a count (a whole number the answer writes as a
// JSON integer) as that integer's text; a flag (true or false in the answer,
// 1 or 0 in the table) exactly.
struct CrossCheckTolerance {
  double relative;
  double absolute;
  std::span<const std::string_view> counts = {};
  std::span<const std::string_view> flags = {};
};

// Solves the row and compares its answer with it.
inline void expect_cross_check(const CrossCheckRow& row, const CrossCheckTolerance& tolerance) {
  SCOPED_TRACE(std::string(row.key) + " " + row.inputs);
  const std::string text = solve_text(request(row.key, row.inputs));
  const auto answer = jx::json::parse(text);
  ASSERT_TRUE(answer) << text;
  if (row.refusal) {
    EXPECT_EQ(summary(row.key, text), std::string("INVALID_INPUT ") + row.refusal);
    return;
  }
  ASSERT_EQ(answer->find("outcome")->text(), "SOLVED") << text;
  const auto& rows = answer->find("values")->items();
  ASSERT_EQ(rows.size(), row.values.size()) << text;
  const auto among = [](std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (size_t k = 0; k < rows.size(); ++k) {
    const auto& [name, want] = row.values[k];
    const jx::json::Value& value = rows[k].items()[1];
    EXPECT_EQ(rows[k].items()[0].text(), name);
    if (among(tolerance.flags, name)) {
      ASSERT_TRUE(value.is_bool()) << name;
      EXPECT_EQ(value.as_bool(), want != 0) << name;
    } else if (among(tolerance.counts, name)) {
      EXPECT_EQ(value.text(), std::to_string(jx::saturating_cast<long long>(want))) << name;
    } else {
      const double got = jx::parse_decimal_double(value.text()).value_or(NAN);
      EXPECT_NEAR(got, want, tolerance.relative * std::abs(want) + tolerance.absolute) << name;
    }
  }
}

// expect_cross_check() of every row; gives the number of capabilities the
// table covers.
inline size_t expect_cross_checks(std::span<const CrossCheckRow> rows, const CrossCheckTolerance& tolerance) {
  std::set<std::string_view> keys;
  for (const CrossCheckRow& row : rows) {
    keys.insert(row.key);
    expect_cross_check(row, tolerance);
  }
  return keys.size();
}

// [SECTION] Bodies through the dispatch table

// The body of `key` run once on the values (one per input, in the pack's
// order), as result_text(); a key without a row or the wrong count of
// values is a test failure.
inline std::string body_text(std::string_view key, std::initializer_list<ScriptValue> args) {
  const hvnc::ProcedureArm* arm = hvnc::find_procedure_arm(key);
  if (!arm) {
    ADD_FAILURE() << "no row for " << key;
    return "";
  }
  if (args.size() != arm->params().size()) {
    ADD_FAILURE() << key << " takes " << arm->params().size() << " values";
    return "";
  }
  std::vector<ScriptValue> values(args);
  return result_text(arm->body(values));
}

// [SECTION] Worked examples

// The request of a capability's structured example: solve('key', a='1 kg',
// b=[1, 2], c=3, m='linear') gives {"key":"key","inputs":{"a":"1 kg","b":[1,
// 2],"c":3,"m":"linear"}}: quoted texts become JSON strings, lists and
// numbers stay as they are written.
inline std::string example_request(const std::string& example) {
  const size_t open = example.find("('");
  const size_t key_end = example.find('\'', open + 2);
  std::string out = R"({"key":")" + example.substr(open + 2, key_end - open - 2) + R"(","inputs":{)";
  size_t i = key_end + 1;
  const char* sep = "";
  while (example.compare(i, 2, ", ") == 0) {
    i += 2;
    const size_t eq = example.find('=', i);
    out += sep;
    out += "\"" + example.substr(i, eq - i) + "\":";
    sep = ",";
    i = eq + 1;
    size_t end;
    if (example[i] == '\'') {
      end = example.find('\'', i + 1) + 1;
      out += "\"" + example.substr(i + 1, end - i - 2) + "\"";
    } else if (example[i] == '[') {
      // To the matching bracket: a matrix is a list of lists.
      int depth = 0;
      end = i;
      do depth += example[end] == '[' ? 1 : example[end] == ']' ? -1 : 0;
      while (++end < example.size() && depth > 0);
      out += example.substr(i, end - i);
    } else {
      end = example.find_first_of(",)", i);
      out += example.substr(i, end - i);
    }
    i = end;
  }
  return out + "}}";
}

// The coerced inputs of a capability's structured example, as the engine
// hands them to the dispatcher: numbers in SI (the answer's "si"), every
// other type through the engine's coercion. Inputs the example leaves out
// are left out.
inline jx::CoercedInputs example_inputs(const jx::Procedure& p) {
  const std::string request = example_request(p.structured_example);
  const auto req = jx::json::parse(request);
  const auto answer = jx::json::parse(solve_text(request));
  jx::CoercedInputs in;
  for (const jx::InputSpec& spec : p.inputs) {
    const jx::json::Value* given = req->find("inputs")->find(spec.symbol);
    if (!given) continue;
    if (spec.type == "number") {
      for (const jx::json::Value& pair : answer->find("si")->items())
        if (pair.items()[0].text() == spec.symbol) in[spec.symbol] = *jx::parse_float_text(pair.items()[1].text());
      continue;
    }
    auto coerced = jx::coerce_input(spec, jx::input_value_from_json(*given));
    if (coerced)
      in[spec.symbol] = std::move(coerced).value();
    else
      ADD_FAILURE() << p.key << ": the example's " << spec.symbol << " does not coerce";
  }
  return in;
}

// [SECTION] The data documents

// A document's JSON text parsed; a text that does not parse throws, naming
// the file ("index.json does not parse: ...").
inline jx::json::Value parse_document(std::string_view text, const char* file) {
  auto r = jx::json::parse(text);
  if (!r) throw std::runtime_error(std::string(file) + " does not parse: " + r.error().text());
  return std::move(r).value();
}

// The embedded pack read by itself, once, not through the model.
inline const jx::Pack& embedded_pack() {
  static const jx::Pack p = [] {
    auto r = jx::read_pack(hvnc::pack_json());
    if (!r) throw std::runtime_error("pack.json does not read: " + r.error());
    return std::move(r).value();
  }();
  return p;
}

// The text of a file of the data folder as it is on disk; a test failure
// and an empty text when it cannot be opened.
inline std::string data_file_text(const std::string& file) {
  std::ifstream in(std::string(HVNC_DATA_DIR "/") + file, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot open " << file;
    return "";
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace hvnc_test
