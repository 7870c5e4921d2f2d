/*
 * Turns a file name into the form used as its key and takes the stamp that tells one state of a
 * file from another.
 */
#include "host/editor/DiskFile.h"

#include <sys/stat.h>

#include <filesystem>

namespace veltrane::hosteditor {

std::string CanonicalFileName(const std::string& name) {
  if (name.empty()) return {};
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path path = fs::absolute(name, ec);
  // With no absolute path to resolve, the name is only tidied as text, links unfollowed.
  if (ec) return fs::path(name).lexically_normal().string();
  fs::path canonical = fs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal().string() : canonical.string();
}

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  // Seconds and nanoseconds make one number: 2 s and 5 ns give 2000000005.
  return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

}  // namespace veltrane::hosteditor
