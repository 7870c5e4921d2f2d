/*
 * Trims UTF-8 text bytewise from its end; empty text stays empty.
 */
#include "navigator/FindText.h"

namespace veltrane {

void PopCharacter(std::string& text) {
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.back());
    text.pop_back();
    // Continuation bytes are 10xxxxxx: of C3 A9, A9 loops on, C3 stops.
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace veltrane
