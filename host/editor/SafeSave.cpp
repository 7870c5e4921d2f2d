/*
 * Settles which file a save really replaces, turns away what is not a regular file, and leaves the
 * writing itself to ReplaceFile.
 */
#include "host/editor/SafeSave.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/ReplaceFile.h"

namespace veltrane::hosteditor {

bool SaveFileSafely(const std::string& path, std::string_view bytes, std::string* err) {
  std::string target = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    target = std::filesystem::canonical(path, ec).string();
    // A link that cannot be resolved ends here, so no file is made for a missing target.
    if (ec) {
      *err = path + ": the link's target cannot be found: " + ec.message();
      return false;
    }
  }
  const bool existed = ::stat(target.c_str(), &st) == 0;
  // ENOENT alone means a new file; ReplaceFile then gets null, as st describes nothing.
  if (!existed && errno != ENOENT) {
    *err = SystemError(path, "cannot look up");
    return false;
  }
  if (existed && !S_ISREG(st.st_mode)) {
    *err = path + ": not a regular file";
    return false;
  }
  // What an editor killed before its rename left beside the file goes with the next save.
  RemoveStaleTemporaries(target);
  return ReplaceFile(target, bytes, existed ? &st : nullptr, err);
}

}  // namespace veltrane::hosteditor
