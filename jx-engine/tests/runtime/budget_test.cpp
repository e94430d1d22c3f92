// The per-thread work budget.
#include <gtest/gtest.h>

#include <thread>

#include "jx/budget.h"

namespace jx {
namespace {

// Leaves the calling thread's budget unlimited again.
struct BudgetReset {
  ~BudgetReset() {
    clear_work_limit();
    work_budget().exhausted = false;
  }
};

TEST(budget_test, unlimited_by_default) {
  const uint64_t before = work_budget().counter;
  for (int i = 0; i < 1000000; ++i) ASSERT_TRUE(charge_work().ok());
  EXPECT_EQ(work_budget().counter - before, 1000000u);
  EXPECT_FALSE(work_budget().exhausted);
}

TEST(budget_test, charges_past_the_limit_fail_until_it_is_raised) {
  BudgetReset reset;
  const uint64_t start = work_budget().counter;
  set_work_allowance(2);
  EXPECT_TRUE(charge_work().ok());
  EXPECT_TRUE(charge_work().ok());
  auto r = charge_work();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), unsupported_error("work limit"));
  EXPECT_EQ(work_budget().counter - start, 3u);
  EXPECT_TRUE(work_budget().exhausted);
  EXPECT_FALSE(charge_work().ok());  // stays failing
  clear_work_limit();
  EXPECT_TRUE(charge_work().ok());
  EXPECT_TRUE(work_budget().exhausted);  // only the limit setter clears it
}

// Many steps at once end where as many single charges would.
TEST(budget_test, bulk_charges_stop_one_past_the_limit) {
  BudgetReset reset;
  const uint64_t start = work_budget().counter;
  set_work_allowance(10);
  EXPECT_TRUE(charge_work(0).ok());
  EXPECT_TRUE(charge_work(4).ok());
  EXPECT_TRUE(charge_work(6).ok());  // exactly up to the limit
  EXPECT_EQ(work_budget().counter - start, 10u);
  EXPECT_FALSE(work_budget().exhausted);
  auto r = charge_work(5);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), unsupported_error("work limit"));
  EXPECT_EQ(work_budget().counter - start, 11u);
  EXPECT_TRUE(work_budget().exhausted);
  EXPECT_FALSE(charge_work(3).ok());
  EXPECT_EQ(work_budget().counter - start, 12u);  // one more failed step, as a single charge
  set_work_allowance(3);
  EXPECT_FALSE(charge_work(~uint64_t{0}).ok());  // more than any limit
  EXPECT_EQ(work_budget().counter - start, 16u);
}

TEST(budget_test, allowance_saturates) {
  BudgetReset reset;
  set_work_allowance(~uint64_t{0});
  EXPECT_EQ(work_budget().limit, ~uint64_t{0});
}

TEST(budget_test, a_limit_on_one_thread_does_not_stop_another) {
  BudgetReset reset;
  set_work_allowance(0);
  EXPECT_FALSE(charge_work().ok());
  bool other_ok = false;
  std::thread t([&] { other_ok = charge_work().ok(); });
  t.join();
  EXPECT_TRUE(other_ok);
}

}  // namespace
}  // namespace jx
