// Methods of symbolic expressions and polynomials, reached through
// call_method for Expr and Poly receivers.
#include "jx/sym.h"

namespace jx {

// FIXME: symbolic methods come with the symbolic module. Until then every
// name fails as an unknown one does, so a call never reaches a half-built
// body.
ScriptResult call_sym_method(const ScriptValue& receiver, std::string_view name, ArgSpan args) {
  const std::string n(name);
  if (receiver.is_poly()) {
    if (poly_of(receiver).exprs && name != "degree") {
      return unsupported_error("method ." + n + " of a polynomial with irrational coefficients");
    }
    return unsupported_error("polynomial method ." + n);
  }
  return unsupported_error("expression method ." + n);
}

}  // namespace jx
