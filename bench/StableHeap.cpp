// Multi-megabyte blocks freed between iterations would otherwise go back to the kernel and be
// faulted in afresh, at a cost that depends on which benchmark ran before; holding them in the
// heap lets the figures compare the code instead.

#include <malloc.h>

namespace {

const bool kStableHeap = [] {
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  return true;
}();

}  // namespace
