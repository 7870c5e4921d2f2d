/*
 * Reads a file's size and modification time in one stat call, leaving the buffer generation at 0.
 */
#include "symbols/FileStamp.h"

#include <sys/stat.h>

namespace veltrane::symbols {

FileStamp StampOf(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  FileStamp stamp;
  stamp.size = static_cast<std::int64_t>(info.st_size);
  // 2 s and 5 ns give 2000000005.
  stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                   static_cast<std::int64_t>(info.st_mtim.tv_nsec);
  return stamp;
}

}  // namespace veltrane::symbols
