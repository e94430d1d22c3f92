// Stand-ins for the relation path and the expression evaluator, so that the
// procedure path links and answers before they exist.
#include <limits>

#include "expr_eval_bridge.h"
#include "jx/solve.h"

namespace jx {

// FIXME: the relation path comes with its own change
Answer solve_relation(const Model&, const Relation& relation, const std::vector<NamedInput>&,
                      const std::optional<std::string>&) {
  return answer_failure(kInternalError, relation.name + ": relations cannot be solved by this build.");
}

// FIXME: expression evaluation comes with its own change
Result<std::complex<double>, std::string> eval_complex(const ExprNode&, const SiValues&) {
  return std::string("expressions cannot be evaluated by this build");
}

// FIXME: expression evaluation comes with its own change
double expr_abs(std::complex<double> z) { return std::abs(z); }

// FIXME: expression evaluation comes with its own change
std::optional<double> log10_magnitude(const ExprNode&, const SiValues&) { return std::nullopt; }

}  // namespace jx
