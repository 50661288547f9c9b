/*
 * Checks that an award is added to the stored balance, that a missing balance counts as zero, and
 * that the sum stops at the largest 32-bit value instead of wrapping.
 */
#include "game/framework/coins.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/fixture.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class CoinsTest : public bltest::RuntimeTest {};

TEST_F(CoinsTest, AwardAddsToTheBalanceAndStopsAtTheLimit) {
  struct Case {
    const char* what;
    bool stored;
    int32_t balance;
    int32_t award;
    int32_t expected;
  } cases[] = {
      {"absent balance", false, 0, 1000, 1000},
      {"replaying adds again", true, 1000, 1000, 2000},
      {"just below the limit", true, kMax - 1000, 1000, kMax},
      {"near the limit", true, kMax - 352, 1000, kMax},
      {"at the limit", true, kMax, 300, kMax},
      {"a negative balance", true, -5000, 1000, -4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts with a new runtime, and the old one is destroyed first. In the fourth row
    // 1000 would pass the limit by 648, so the limit is stored.
    rt.reset();
    rt = std::make_unique<bl::Runtime>();
    bl::Store& store = bl::Store::Instance();
    if (c.stored) store.SetInt("TotalCash", c.balance);
    Coins::Award("TotalCash", c.award);
    EXPECT_EQ(store.GetInt("TotalCash"), c.expected);
  }
}

}  // namespace
