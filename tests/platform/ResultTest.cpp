/*
 * Checks that a Result or Status holds either success or an error, says which, and can still be
 * read on the wrong side. Lines gives a result of either kind, so the tests read both through the
 * same type.
 */
#include "platform/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/ResultChecks.h"

namespace veltrane {
namespace {

// Both returns rely on implicit conversion: an Error makes a failed Result, a plain value a good
// one.
Result<std::vector<std::string>> Lines(bool fail) {
  if (fail) return Error{ErrorKind::Unreadable, "u.pas: Permission denied"};
  return std::vector<std::string>{"unit u;", "end."};
}

TEST(Result, holdsAValueOrAnErrorAndSaysWhich) {
  const Error notFound{ErrorKind::NotFound, "a.pas: No such file or directory"};
  const Error readOnly{ErrorKind::NotWritable, "user.reg: read-only (mode 0444)"};
  EXPECT_TRUE(Status().ok());
  EXPECT_TRUE(Status());
  for (const Error& error : {notFound, readOnly}) {
    SCOPED_TRACE(error.message);
    // Status has no value to carry, so it is good by default and failed once made from an Error.
    const Status status = error;
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status);
    EXPECT_EQ(status.error(), error);
  }

  const Result<std::vector<std::string>> read = Lines(false);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[1], "end.");
  const Result<std::vector<std::string>> failed = Lines(true);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, ErrorKind::Unreadable);
  EXPECT_EQ(failed.error().message, "u.pas: Permission denied");
}

TEST(Result, valueOr_givesTheValueOrTheFallbackAndMovesOut) {
  EXPECT_EQ(Lines(false).value_or({}), (std::vector<std::string>{"unit u;", "end."}));
  EXPECT_EQ(Lines(true).value_or({"fallback"}), std::vector<std::string>{"fallback"});

  // A value that cannot be copied comes out whole.
  Result<std::unique_ptr<int>> owned(std::make_unique<int>(7));
  // std::move picks the value() that hands the pointer over; a unique_ptr could not be copied out.
  const std::unique_ptr<int> taken = std::move(owned).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 7);
}

TEST(Result, readingWhatIsNotThere_logsASoftAssertAndReadsEmpty) {
  const Result<std::string> failed = Error{ErrorKind::NotFound, "x: gone"};
  testing::internal::CaptureStderr();
  // Neither throws nor aborts: the misuse is logged to stderr and an empty value comes back.
  const std::string value = failed.value();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(value, "");
  EXPECT_TRUE(log.starts_with("SOFT ASSERT: \"ok()\" in ")) << log;

  const Status done;
  testing::internal::CaptureStderr();
  // The same from the other side: a good Status has no error to give.
  const Error& none = done.error();
  const std::string noneLog = testing::internal::GetCapturedStderr();
  EXPECT_EQ(none.message, "");
  EXPECT_TRUE(noneLog.starts_with("SOFT ASSERT: \"!ok()\" in ")) << noneLog;
}

}  // namespace
}  // namespace veltrane
