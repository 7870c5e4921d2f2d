#pragma once
// Where a navigation key moves among the rows a find shows.

namespace veltrane {

// The row that key (VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT) selects after row at,
// of count rows (count > 0), pageRows to a page. A selection that is none of them (at < 0)
// moves as no selection does: End to the last row, every other key to the first.
int MovedRow(int at, int count, int key, int pageRows);

}  // namespace veltrane
