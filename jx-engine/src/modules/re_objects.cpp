// Regular-expression payloads and their text forms.
//
// FIXME: the regular-expression module fills these in; until then no pattern
// or match value can be made, so these texts are never reached.
#include "jx/re.h"

namespace jx {

std::string pattern_repr(const ScriptValue&) { return "re.compile('')"; }
std::string match_repr(const ScriptValue&) { return "<re.Match object>"; }

}  // namespace jx
