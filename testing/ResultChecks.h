#pragma once
// Results in GoogleTest: an error prints as its kind by name and its message, and
// EXPECT_TRUE(Succeeded(result)) shows the error of a result that failed.

#include <gtest/gtest.h>

#include <ostream>

#include "platform/Result.h"

namespace veltrane {

inline const char* ErrorKindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::NotFound:
      return "NotFound";
    case ErrorKind::Unreadable:
      return "Unreadable";
    case ErrorKind::NotWritable:
      return "NotWritable";
    case ErrorKind::Corrupt:
      return "Corrupt";
  }
  return "?";
}

inline void PrintTo(ErrorKind kind, std::ostream* out) {
  *out << ErrorKindName(kind);
}

inline void PrintTo(const Error& error, std::ostream* out) {
  *out << ErrorKindName(error.kind) << " \"" << error.message << "\"";
}

template <typename T>
::testing::AssertionResult Succeeded(const Result<T>& result) {
  if (result) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(result.error());
}

}  // namespace veltrane
