/*
 * Converts between file URIs and paths, percent-decoding one way and percent-encoding the other,
 * byte by byte.
 */
#include "lsp/FileUri.h"

#include "platform/AsciiText.h"

namespace veltrane::lsp {

namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = LowerAscii(c);
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// The slash is kept so that path separators survive; a colon is not, so "/C:/a" becomes "/C%3A/a".
bool IsUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
         c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

bool FileUriToPath(std::string_view uri, std::string* path) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size() || !SameText(uri.substr(0, kScheme.size()), kScheme))
    return false;
  // Failures up to the slash check leave *path untouched; later ones may leave it partly filled.
  uri.remove_prefix(kScheme.size());
  // An empty authority or "localhost" names this machine.
  if (uri.starts_with("localhost/")) uri.remove_prefix(9);
  if (!uri.starts_with('/')) return false;
  // Cut before decoding, so an escaped "%3F" stays in the path as a question mark.
  uri = uri.substr(0, uri.find_first_of("?#"));
  path->clear();
  for (std::size_t k = 0; k < uri.size(); ++k) {
    if (uri[k] != '%') {
      *path += uri[k];
      continue;
    }
    // Both digits must be present: "%41" gives 4 * 16 + 1 = 65, "A", while a trailing "%4" is
    // refused.
    const int high = k + 2 < uri.size() ? HexValue(uri[k + 1]) : -1;
    const int low = high >= 0 ? HexValue(uri[k + 2]) : -1;
    if (low < 0) return false;
    *path += static_cast<char>(high * 16 + low);
    k += 2;
  }
  return path->find('\0') == std::string::npos;
}

std::string PathToFileUri(std::string_view path) {
  std::string uri = "file://";
  for (const char c : path) {
    if (IsUnreserved(c)) {
      uri += c;
    } else {
      // Unsigned, since a negative char would index outside the hex table.
      const auto byte = static_cast<unsigned char>(c);
      uri += '%';
      uri += kUpperHex[byte >> 4];
      uri += kUpperHex[byte & 15];
    }
  }
  return uri;
}

}  // namespace veltrane::lsp
