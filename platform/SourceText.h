#pragma once
// Reading source files from disk into UTF-8 text and line lists.

#include <optional>
#include <string>
#include <string_view>

#include "platform/LineList.h"
#include "platform/Result.h"

namespace veltrane {

// Text behind a UTF-16 byte-order mark (either byte order) is read as UTF-16, a surrogate
// without its partner or an odd last byte becoming U+FFFD. Otherwise a leading UTF-8 mark is
// dropped and the rest read as Windows-1252 unless it is valid UTF-8. Either way the text ends at
// its first NUL and the result is UTF-8.
std::string DecodeSourceBytes(std::string_view bytes);
void DecodeSourceText(std::string& bytes);  // the same, in place

bool IsValidUtf8(std::string_view bytes);

// Appends a code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// Windows-1252 to UTF-8; the five bytes the code page leaves undefined become U+0081 and so on.
std::string Windows1252ToUtf8(std::string_view bytes);
// Back again; none when the text holds a character the code page lacks, or is not UTF-8.
std::optional<std::string> Utf8ToWindows1252(std::string_view text);

// Reading a file fails with "PATH: why": NotFound when the file or a directory on its path does
// not exist, Unreadable for everything else.

// Reads a regular file whole into *bytes, whose storage may be reused from call to call. A
// missing file, a directory, a FIFO, device or socket (refused without blocking), a denied read
// and a file too large to hold in memory are errors; *bytes is then empty.
Status ReadFileInto(const std::string& path, std::string* bytes);

// ReadFileInto followed by DecodeSourceText.
Result<std::string> ReadSourceFile(const std::string& path);

// ReadSourceFile split into lines.
Result<LineList> ReadSourceLines(const std::string& path);

}  // namespace veltrane
