/*
 * Checks that a failed soft assert logs its condition, file and line to standard error and then
 * runs the given action, while a true condition does neither.
 */
#include "platform/SoftAssert.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane {
namespace {

// Returns its argument, or -1 when the assert's action ran.
constexpr int kAssertLine = __LINE__ + 2;
int Guarded(int value) {
  VELTRANE_ASSERT(value > 0, return -1);
  return value;
}

TEST(SoftAssert, falseCondition_logsOneLineAndRunsTheAction) {
  testing::internal::CaptureStderr();
  const int result = Guarded(0);
  // The expected line number is counted from the constant's own line, so nothing may be inserted
  // between it and the assert.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("SOFT ASSERT: \"value > 0\" in ") +
                                                        __FILE__ + ":" +
                                                        std::to_string(kAssertLine) + "\n");
  EXPECT_EQ(result, -1);
}

TEST(SoftAssert, trueCondition_logsNothingAndGoesOn) {
  testing::internal::CaptureStderr();
  const int result = Guarded(3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(result, 3);
}

}  // namespace
}  // namespace veltrane
