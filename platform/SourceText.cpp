/*
 * Turns files on disk into UTF-8 text and line lists, and converts between UTF-8 and Windows-1252.
 * Control runs in layers: ReadSourceLines calls ReadSourceFile, which has ReadFileInto fetch the
 * raw bytes and DecodeSourceText rewrite them in place. The decoder picks the encoding by trying a
 * UTF-16 mark first, then UTF-8 validity, with Windows-1252 as the fallback. A failed read travels
 * up as a Status or Result and skips the decoding. The functions share no mutable state, only the
 * constant code page table, which serves both directions.
 */
#include "platform/SourceText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <stdexcept>

#include "platform/Utf16Text.h"

namespace veltrane {

namespace {

// Code points of Windows-1252 bytes 0x80 to 0x9F; undefined bytes keep their C1 code point.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::optional<char> Windows1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  // A linear search of the table inverts it: U+20AC sits at index 0 and gives 0x80. U+0080 is not
  // in the table, so it has no byte, while U+0081 maps back to 0x81.
  for (std::size_t i = 0; i < std::size(kCp1252High); ++i) {
    if (kCp1252High[i] == cp) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // The lead byte's high bits tell the length and each continuation byte carries six bits.
    // U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 2, 0x80 | 0x2C, which is E2 82 AC.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::optional<std::string> Utf8ToWindows1252(std::string_view text) {
  std::string out;
  // Each character becomes one byte, so the output cannot outgrow the input.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Four-byte sequences lie beyond the code page, like any stray byte.
    const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : -1;
    // i + extra is the index of the sequence's last byte; a sequence cut off by the end of the
    // text fails here, before the loop below reads it.
    if (extra < 0 || i + extra >= text.size()) return std::nullopt;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : (c & 0x0F);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    const std::optional<char> byte = Windows1252Byte(cp);
    if (!byte) return std::nullopt;
    out.push_back(*byte);
    i += extra + 1;
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    // Sources are mostly ASCII: skip eight such bytes at a time.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      // The mask tests the top bit of all eight bytes at once, so byte order does not matter. On a
      // hit the code below takes one character, and the outer loop then tries whole words again.
      if (word & 0x8080808080808080ull) break;
      p += 8;
    }
    if (p == end) break;
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra;
    char32_t min;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    // The sequence needs extra + 1 bytes, counting the lead byte.
    if (end - p <= extra) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[k] & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    // Surrogates and values above U+10FFFF are not valid UTF-8 either.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += extra + 1;
  }
  return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  // Only an estimate: a byte from 0x80 up grows to two or three, and the string reallocates if
  // there are many.
  out.reserve(bytes.size() + bytes.size() / 8);
  std::size_t k = 0;
  while (k < bytes.size()) {
    std::size_t run = k;
    while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80) ++run;
    out.append(bytes.data() + k, run - k);
    if (run == bytes.size()) break;
    const auto c = static_cast<unsigned char>(bytes[run]);
    // From 0xA0 up the byte equals its code point; below that the table decides, so 0x80 becomes
    // U+20AC.
    AppendUtf8(out, c < 0xA0 ? kCp1252High[c - 0x80] : c);
    k = run + 1;
  }
  return out;
}

void DecodeSourceText(std::string& bytes) {
  // This must come before the search for a NUL, because ASCII characters in UTF-16 have a zero
  // byte in every unit; that branch looks for the NUL after converting.
  if (const std::optional<ByteOrder> order = Utf16MarkOf(bytes)) {
    bytes = Utf16ToUtf8(std::string_view(bytes).substr(2), *order);
    if (const auto nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
    return;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  if (const auto nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
  // Checked after the cut, so bytes behind the NUL have no say. A single invalid sequence makes
  // the whole text Windows-1252: a lone E9 turns into C3 A9.
  if (!IsValidUtf8(bytes)) bytes = Windows1252ToUtf8(bytes);
}

std::string DecodeSourceBytes(std::string_view bytes) {
  std::string text(bytes);
  DecodeSourceText(text);
  return text;
}

namespace {

// What this machine's memory can hold at most; 0 when it cannot be told.
std::uint64_t PhysicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
}

std::string TooLarge(const std::string& path, std::uint64_t size) {
  return path + ": File too large to read into memory (" + std::to_string(size) + " bytes)";
}

// Reads the open file to its end; size is what fstat gave, a guess when the file changes.
bool ReadOpenFile(int fd, std::size_t size, std::string* bytes) {
  // One byte more than the size, so that reaching the end needs no second allocation.
  bytes->resize(size + 1);
  // For a 100-byte file the buffer holds 101: one read may deliver 100 bytes, and the next asks
  // for the spare byte and gets 0, the end.
  std::size_t got = 0;
  for (;;) {
    if (got == bytes->size()) bytes->resize(got + 65536);  // the file grew
    const ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes->resize(got);
  return true;
}

}  // namespace

Status ReadFileInto(const std::string& path, std::string* bytes) {
  // clear() keeps the capacity, which lets a caller reuse one buffer for many files.
  bytes->clear();
  // Non-blocking, so that opening a FIFO or a device returns at once; only then can it be refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // ENOTDIR means that a component used as a directory is something else, so the file cannot
    // exist.
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    return Error{missing ? ErrorKind::NotFound : ErrorKind::Unreadable,
                 path + ": " + std::strerror(errno)};
  }
  struct stat st {};
  std::string why;
  if (::fstat(fd, &st) != 0) {
    why = path + ": " + std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = path + ": " + std::strerror(EISDIR);
  } else if (!S_ISREG(st.st_mode)) {
    why = path + ": Not a regular file";
  } else if (const auto size = static_cast<std::uint64_t>(st.st_size), memory = PhysicalMemory();
             memory != 0 && size > memory) {
    // Filling a block larger than the machine's memory would only end in the OOM killer.
    why = TooLarge(path, size);
  } else {
    // Growing the buffer may throw; catching it here turns that into an error and still reaches
    // the close below.
    try {
      if (!ReadOpenFile(fd, static_cast<std::size_t>(size), bytes))
        why = path + ": " + std::strerror(errno);
    } catch (const std::bad_alloc&) {
      why = TooLarge(path, size);
    } catch (const std::length_error&) {
      why = TooLarge(path, size);
    }
  }
  ::close(fd);
  // An empty why marks success. The messages were built before the close, which could have changed
  // errno.
  if (why.empty()) return {};
  // The swap frees the storage, which clear() would keep.
  std::string().swap(*bytes);  // give back what a failed read took
  return Error{ErrorKind::Unreadable, std::move(why)};
}

Result<std::string> ReadSourceFile(const std::string& path) {
  std::string text;
  if (Status read = ReadFileInto(path, &text); !read) return read.error();
  DecodeSourceText(text);
  return text;
}

Result<LineList> ReadSourceLines(const std::string& path) {
  Result<std::string> text = ReadSourceFile(path);
  if (!text) return text.error();
  return SplitLines(*text);
}

}  // namespace veltrane
