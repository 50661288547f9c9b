/*
 * Writes 100000 lines and checks that the log keeps a bounded tail while a listener hears each
 * one.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fixture.h"

namespace {

class LogTest : public bltest::RuntimeTest {};

TEST_F(LogTest, LongRunKeepsOnlyATailWhileTheListenerSeesEveryLine) {
  int heard = 0;
  bl::Log::SetListener([&](const bl::LogLine&) { ++heard; });
  for (int i = 0; i < 100000; ++i) bl::Log::Info("Frame line " + std::to_string(i));
  // The listener holds a reference to the local counter, so it must be removed before this
  // function returns.
  bl::Log::SetListener(nullptr);
  EXPECT_EQ(heard, 100000);
  EXPECT_LE(bl::Log::Lines().size(), 2000u);
  EXPECT_GE(bl::Log::Lines().size(), 1000u) << "the tail still holds what a test or a report reads";
  EXPECT_EQ(bl::Log::Lines().back().text, "Frame line 99999");
  EXPECT_EQ(bl::Log::Count("Frame line 9999"), 10) << "99990 to 99999; line 9999 itself is gone";
}

}  // namespace
