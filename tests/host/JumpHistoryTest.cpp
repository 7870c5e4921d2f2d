// The jump history alone: back and forward over places, a new jump dropping what lay forward.
#include <gtest/gtest.h>

#include "host/JumpHistory.h"

namespace veltrane::hosteditor {
namespace {

JumpPlace At(const char* file, int line) {
  return {file, line, 1};
}

TEST(JumpHistoryTest, backAndForwardReturnOverEveryPlace) {
  JumpHistory history;
  history.Jumped(At("a", 10));  // a:10 -> b:20
  history.Jumped(At("b", 20));  // b:20 -> c:30
  EXPECT_EQ(history.BackCount(), 2u);
  EXPECT_EQ(history.Back(At("c", 30)), At("b", 20));
  EXPECT_EQ(history.Back(At("b", 20)), At("a", 10));
  EXPECT_FALSE(history.Back(At("a", 10)));
  EXPECT_EQ(history.ForwardCount(), 2u);
  EXPECT_EQ(history.Forward(At("a", 10)), At("b", 20));
  EXPECT_EQ(history.Forward(At("b", 20)), At("c", 30));
  EXPECT_FALSE(history.Forward(At("c", 30)));
  EXPECT_EQ(history.BackCount(), 2u);
}

TEST(JumpHistoryTest, wherePlacesAreLeftIsWhereForwardAndBackReturn) {
  JumpHistory history;
  history.Jumped(At("a", 10));
  // The user moved on in b before going back: forward returns to where they left b.
  EXPECT_EQ(history.Back(At("b", 25)), At("a", 10));
  EXPECT_EQ(history.Forward(At("a", 12)), At("b", 25));
  EXPECT_EQ(history.Back(At("b", 25)), At("a", 12));
}

TEST(JumpHistoryTest, aJumpAfterGoingBackDropsWhatLayForward) {
  JumpHistory history;
  history.Jumped(At("a", 1));
  history.Jumped(At("b", 2));
  ASSERT_TRUE(history.Back(At("c", 3)));
  history.Jumped(At("b", 2));  // b:2 -> d:4
  EXPECT_EQ(history.ForwardCount(), 0u);
  EXPECT_EQ(history.Back(At("d", 4)), At("b", 2));
  EXPECT_EQ(history.Back(At("b", 2)), At("a", 1));
}

TEST(JumpHistoryTest, returningByHandToWhereAJumpStartedIsNoStepBack) {
  JumpHistory history;
  history.Jumped(At("a", 1));
  history.Jumped(At("b", 2));
  // Back in b at line 2 by other means: Back goes on to a.
  EXPECT_EQ(history.Back(At("b", 2)), At("a", 1));
}

TEST(JumpHistoryTest, anUnreachablePlaceIsDroppedEitherWay) {
  JumpHistory history;
  history.Jumped(At("a", 1));
  history.Jumped(At("gone", 2));
  ASSERT_EQ(history.Back(At("c", 3)), At("gone", 2));
  history.Unreachable(true);
  EXPECT_EQ(history.Back(At("c", 3)), At("a", 1));
  ASSERT_EQ(history.Forward(At("a", 1)), At("c", 3));

  JumpHistory forward;
  forward.Jumped(At("a", 1));
  forward.Jumped(At("gone", 2));
  ASSERT_TRUE(forward.Back(At("c", 3)));
  ASSERT_TRUE(forward.Back(At("gone", 2)));
  ASSERT_EQ(forward.Forward(At("a", 1)), At("gone", 2));
  forward.Unreachable(false);
  EXPECT_EQ(forward.Forward(At("a", 1)), At("c", 3));
}

TEST(JumpHistoryTest, theOldestPlacesGoPastTheLimit) {
  JumpHistory history(3);
  for (int line = 1; line <= 5; ++line) history.Jumped(At("a", line));
  EXPECT_EQ(history.BackCount(), 3u);
  EXPECT_EQ(history.Back(At("a", 9)), At("a", 5));
  EXPECT_EQ(history.Back(At("a", 5)), At("a", 4));
  EXPECT_EQ(history.Back(At("a", 4)), At("a", 3));
  EXPECT_FALSE(history.Back(At("a", 3)));
}

}  // namespace
}  // namespace veltrane::hosteditor
