/*
 * Writes one failed condition to standard error and returns; the macro then acts.
 */
#include "platform/SoftAssert.h"

#include <cstdio>

namespace veltrane {

void WriteSoftAssert(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "SOFT ASSERT: \"%s\" in %s:%d\n", condition, file, line);
}

}  // namespace veltrane
