// The differential table of the symbolic module against python3-sympy
// (tools/gen/sym_ops_sympy_table.py): typed math text, derivatives,
// substitution, expansion and polynomials give the results whose sympify
// equals sympy's own; the rows marked "value" or "differs" are deliberate
// differences, each with its note.
#include "jx/methods.h"
#include "jx/ops.h"
#include "jx/pow.h"
#include "sym_test_util.h"
#include "test_support.h"

namespace jx {
namespace {

// Replays a table of rows recorded against sympy and checks that each operation here still prints
// the recorded result. Each tab-separated row holds an operation, three operand fields, our
// expected output, a verdict and a note. run maps the operation name to one module function,
// method or operator. A failing call is compared as '!' followed by its error text. Unknown
// verdicts fail, and rows marked value or differs must carry a note.
ScriptValue E(const std::string& text) { return sym_value(sym_test::read(text)); }
ScriptValue name(const std::string& text) { return new_str(text); }
ScriptValue poly(const std::string& f, const std::string& gen) {
  return call_sym_function("Poly", ValueVec{E(f), name(gen)}).value();
}

// The operand fields mean different things per op. For diff, b is the variable and c the order;
// for eval, c is the point; for pow, b is the generator and c the integer exponent. For add, sub
// and mul, a and b are two polynomials on the shared generator c.
ScriptResult run(const std::string& op, const std::string& a, const std::string& b, const std::string& c) {
  if (op == "S") return call_sym_function("S", ValueVec{name(a)});
  if (op == "diff") return call_sym_function("diff", ValueVec{E(a), name(b), test::I(std::stoll(c))});
  if (op == "subs") {
    std::vector<ValuePair> pairs;
    std::string rest = b;
    // b holds old=new pairs separated by ';'. For example 'x=2;y=x' gives (x, 2) and then (y, x).
    // Each pass cuts off the text up to and including the next ';', and a part without one empties
    // rest.
    for (size_t semi; !rest.empty(); rest = semi == std::string::npos ? "" : rest.substr(semi + 1)) {
      semi = rest.find(';');
      const std::string one = rest.substr(0, semi);
      const size_t eq = one.find('=');
      pairs.emplace_back(E(one.substr(0, eq)), E(one.substr(eq + 1)));
    }
    return call_method(E(a), "subs", ValueVec{new_dict(std::move(pairs))});
  }
  if (op == "expand") return call_method(E(a), "expand", {});
  if (op == "poly") return call_sym_function("Poly", ValueVec{E(a), name(b)});
  if (op == "degree" || op == "monic") return call_method(poly(a, b), op, {});
  if (op == "pdiff") return call_method(poly(a, b), "diff", {});
  if (op == "eval") return call_method(poly(a, b), "eval", ValueVec{E(c)});
  if (op == "add") return op_add(poly(a, c), poly(b, c));
  if (op == "sub") return op_sub(poly(a, c), poly(b, c));
  if (op == "mul") return op_mul(poly(a, c), poly(b, c));
  if (op == "pow") return op_pow(poly(a, b), test::I(std::stoll(c)));
  // Reported through ADD_FAILURE so the remaining rows still run.
  ADD_FAILURE() << "unknown op " << op;
  return ScriptValue();
}

TEST(sym_ops_sympy_test, results_read_back_as_sympy_values) {
  size_t rows = 0;
  test::for_each_line("sym_ops_sympy.tsv", [&](const std::string& line) {
    const auto f = test::split_tabs(line);
    ASSERT_EQ(f.size(), 8u) << line;
    const std::string op(f[0]), a(f[1]), b(f[2]), c(f[3]), ours(f[4]), verdict(f[5]), note(f[7]);
    SCOPED_TRACE(line);
    const ScriptResult r = run(op, a, b, c);
    // Errors are written as '!' plus the error text, so one column holds expected values and
    // expected errors alike.
    EXPECT_EQ(r ? value_repr(*r) : "!" + test::error_text(r.error()), ours);
    EXPECT_TRUE(verdict == "text" || verdict == "same" || verdict == "real" || verdict == "value" ||
                verdict == "error" || verdict == "differs")
        << verdict;
    if (verdict == "value" || verdict == "differs") {
      EXPECT_FALSE(note.empty());
    }
    ++rows;
  });
  // Requiring at least 150 rows keeps an empty or cut-short table file from passing.
  EXPECT_GE(rows, 150u);
}

}  // namespace
}  // namespace jx
