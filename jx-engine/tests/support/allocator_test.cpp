// The process allocator copes with workers that outlive main: detached
// threads keep making and dropping values (big ints through GMP, strs,
// lists) while the process exits under them, as the window program's
// workers may when the window closes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "jx/ops.h"
#include "jx/value.h"

namespace jx {
namespace {

[[noreturn]] void churn() {
  for (uint64_t n = 0;; ++n) {
    ValueVec items;
    for (int i = 0; i < 32; ++i) items.push_back(new_str(std::string(static_cast<size_t>(i + n % 7), 'x')));
    const ScriptValue list = new_list(std::move(items));
    const ScriptResult sum = op_add(ScriptValue::from_int(INT64_MAX), ScriptValue::from_int(static_cast<int64_t>(n)));
    if (!sum.ok() || seq_of(list).size() != 32) std::abort();
  }
}

TEST(allocator_test, workers_may_outlive_main) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int round = 0; round < 5; ++round) {
    EXPECT_EXIT(
        {
          for (int t = 0; t < 4; ++t) std::thread(churn).detach();
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          std::exit(0);
        },
        testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace jx
