/*
 * Compares and copies text byte by byte through LowerAscii, so bytes outside A to Z must match
 * exactly in a comparison.
 */
#include "platform/AsciiCase.h"

#include <algorithm>

namespace veltrane {

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

std::string LowerAsciiText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

}  // namespace veltrane
