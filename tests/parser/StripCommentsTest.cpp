#include <gtest/gtest.h>

#include "parser/UsesClause.h"

namespace veltrane {
namespace {

TEST(StripComments, placeholder) {
  EXPECT_EQ(StripComments("a{b}c"), "ac");
}

}  // namespace
}  // namespace veltrane
