// Helpers shared by the regular-expression tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "jx/re.h"
#include "jx/text.h"

namespace jx::re_test {

// A pattern that must compile (kept alive by this thread's cache too).
inline PatternRef pat(std::string_view text) {
  auto r = re_compile(text);
  EXPECT_TRUE(r.ok()) << text << ": " << (r.ok() ? "" : r.error().message);
  return r.ok() ? r.value() : PatternRef();
}

// The repr of a value, or "<Kind> <message>" for an error: one comparable
// text per outcome.
inline std::string outcome(const ScriptResult& r) {
  if (r.ok()) return value_repr(r.value());
  std::string s(error_kind_name(r.error().kind));
  if (!r.error().message.empty()) s += " " + r.error().message;
  return s;
}
template <class T>
std::string error_text(const Result<T>& r) {
  if (r.ok()) return "ok";
  std::string s(error_kind_name(r.error().kind));
  if (!r.error().message.empty()) s += " " + r.error().message;
  return s;
}

}  // namespace jx::re_test
