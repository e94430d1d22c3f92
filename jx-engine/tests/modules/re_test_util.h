// Helpers shared by the regular-expression tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "jx/re.h"
#include "jx/text.h"
#include "test_support.h"

namespace jx::re_test {

// A pattern that must compile (kept alive by this thread's cache too).
inline PatternRef pat(std::string_view text) {
  auto r = re_compile(text);
  EXPECT_TRUE(r.ok()) << text << ": " << (r.ok() ? "" : r.error().message);
  return r.ok() ? r.value() : PatternRef();
}

using jx::test::error_text;
using jx::test::outcome;

}  // namespace jx::re_test
