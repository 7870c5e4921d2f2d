#pragma once
// Reading source files from disk into UTF-8 text and line lists.

#include <string>
#include <string_view>

#include "platform/LineList.h"

namespace veltrane {

// Drops a leading UTF-8 byte-order mark, ends the text at its first NUL, and reads what
// remains as Windows-1252 unless it is valid UTF-8; the result is always UTF-8.
std::string DecodeSourceBytes(std::string_view bytes);
void DecodeSourceText(std::string& bytes);  // the same, in place

bool IsValidUtf8(std::string_view bytes);

// Windows-1252 to UTF-8; the five bytes the code page leaves undefined become U+0081 and so on.
std::string Windows1252ToUtf8(std::string_view bytes);

struct FileText {
  bool ok = false;
  std::string text;   // UTF-8, when ok
  std::string error;  // why the file could not be read, when not ok
};

// Reads a regular file whole into bytes, whose storage may be reused from call to call.
bool ReadFileInto(const std::string& path, std::string& bytes, std::string& error);

// Reads a regular file whole; a missing file, a directory or a denied read is an error.
FileText ReadFileBytes(const std::string& path);

// ReadFileBytes followed by DecodeSourceBytes.
FileText ReadSourceFile(const std::string& path);

struct FileLines {
  bool ok = false;
  LineList lines;
  std::string error;
};

FileLines ReadSourceLines(const std::string& path);

}  // namespace veltrane
