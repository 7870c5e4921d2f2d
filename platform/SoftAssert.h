#pragma once
// Soft asserts for programmer errors: a broken expectation is logged and handled where it is
// found, so that a bug in the add-in never takes down the host.
//
//   VELTRANE_ASSERT(index < Count(), return nullptr);
//
// When the condition is false, one line "SOFT ASSERT: "index < Count()" in FILE:LINE" goes to
// standard error and the action runs. Nothing aborts, in any build.

namespace veltrane {

void WriteSoftAssert(const char* condition, const char* file, int line);

}  // namespace veltrane

// The empty loop at the end takes the caller's ";", and an "else" written after the macro does
// not compile rather than bind to its "if".
#define VELTRANE_ASSERT(cond, action)                       \
  if (cond) {                                               \
  } else {                                                  \
    ::veltrane::WriteSoftAssert(#cond, __FILE__, __LINE__); \
    action;                                                 \
  }                                                         \
  do {                                                      \
  } while (false)
