/*
 * Answers questions about a path from the file system: its one canonical name, a stamp of its
 * state on disk, and whether it may be written. File system errors come back as a fallback name,
 * an empty stamp or an Error.
 */
#include "host/DiskFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/ReplaceFile.h"

namespace veltrane::hosteditor {

std::string CanonicalFileName(const std::string& name) {
  if (name.empty()) return {};
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path path = fs::absolute(name, ec);
  if (ec) return fs::path(name).lexically_normal().string();
  fs::path canonical = fs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal().string() : canonical.string();
}

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005. Device and inode tell
  // a replaced file apart even when size and time agree.
  return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

Status MayWriteFile(const std::string& path) {
  struct stat st {};
  // A missing file is created; any other trouble the write itself reports.
  if (::stat(path.c_str(), &st) != 0) return {};
  if ((st.st_mode & 0222) == 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return Error{ErrorKind::NotWritable, path + ": read-only (mode " + mode + ")"};
  }
  // AT_EACCESS asks for the effective user, as whom the write itself will run.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
    return Error{ErrorKind::NotWritable, SystemError(path, "read-only")};
  return {};
}

}  // namespace veltrane::hosteditor
