// Regular-expression values: compiled patterns and match records.
#pragma once

#include <string>

#include "jx/value.h"

namespace jx {

// "re.compile('...')" for a pattern value.
std::string pattern_repr(const ScriptValue& v);
// "<re.Match object; span=(2, 3), match='b'>" for a match value.
std::string match_repr(const ScriptValue& v);

}  // namespace jx
