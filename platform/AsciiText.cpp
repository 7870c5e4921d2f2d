#include "platform/AsciiText.h"

#include <algorithm>

namespace veltrane {

std::string LowerAsciiText(std::string_view s) {
  std::string out;
  LowerInto(s, out);
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

}  // namespace veltrane
