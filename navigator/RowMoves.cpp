/*
 * Works out the new row index by clamped arithmetic alone, with no state and no tree.
 */
#include "navigator/RowMoves.h"

#include <algorithm>

#include "platform/Keys.h"

namespace veltrane {

int MovedRow(int at, int count, int key, int pageRows) {
  if (at < 0) return key == VK_END ? count - 1 : 0;
  switch (key) {
    case VK_UP:
      return std::max(at - 1, 0);
    case VK_DOWN:
      return std::min(at + 1, count - 1);
    case VK_HOME:
      return 0;
    case VK_END:
      return count - 1;
    case VK_PRIOR:
      return std::max(at - pageRows, 0);
    case VK_NEXT:
      // With at 8, count 10 and pageRows 5, the sum 13 becomes 9.
      return std::min(at + pageRows, count - 1);
    default:
      return at;
  }
}

}  // namespace veltrane
