#pragma once
// Letter case folding of ASCII letters, for names that compare without regard to case.

#include <string>
#include <string_view>

namespace veltrane {

inline char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when a and b differ at most in the letter case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);

std::string LowerAsciiText(std::string_view s);

}  // namespace veltrane
