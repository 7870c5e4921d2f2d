#pragma once
// What tells that a file changed without reading it: its size and modification time, or the
// editor buffer its text came from.

#include <cstdint>
#include <string>

namespace veltrane::symbols {

struct FileStamp {
  std::int64_t size = -1;     // -1: the file is not there (or not a regular file)
  std::int64_t modified = 0;  // nanoseconds since the epoch
  std::uint64_t buffer = 0;   // the editor buffer's generation; 0 for the disk's text
  bool operator==(const FileStamp&) const = default;
};

// The disk's stamp of path; size -1 when there is no regular file.
FileStamp StampOf(const std::string& path);

}  // namespace veltrane::symbols
