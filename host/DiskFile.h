#pragma once
// A file's name as the host keys it, and what the host remembers of the file on disk so that it
// notices a change made by another program.

#include <cstdint>
#include <string>

#include "platform/Result.h"

namespace veltrane::hosteditor {

// Absolute, with "." and ".." and symbolic links resolved as far as the file exists: one file
// gets one buffer whatever name it is opened under.
std::string CanonicalFileName(const std::string& name);

struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// Follows symbolic links; a missing file gives a stamp that does not exist.
FileStamp StampOf(const std::string& path);

// Succeeds when the user may write the file, or when it does not exist (saving creates it).
// NotWritable, with "PATH: why", when the system refuses the user, or when the file's mode lets
// no one write it: the owner's word, which root, whom the system lets write anything, keeps too.
Status MayWriteFile(const std::string& path);

}  // namespace veltrane::hosteditor
