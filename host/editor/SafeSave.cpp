#include "host/editor/SafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace veltrane::hosteditor {

namespace {

bool Fail(std::string* err, const std::string& path, const std::string& what, int error) {
  if (err) {
    *err = path;
    *err += ": ";
    if (!what.empty()) {
      *err += what;
      *err += ": ";
    }
    *err += std::strerror(error);
  }
  return false;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool SaveFileSafely(const std::string& path, std::string_view bytes, std::string* err) {
  namespace fs = std::filesystem;
  std::string target = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    target = fs::canonical(path, ec).string();
    if (ec) return Fail(err, path, "the link's target cannot be found", ec.value());
  }

  mode_t mode = NewFileMode();
  bool existed = false;
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return Fail(err, path, "not a regular file", EINVAL);
    mode = st.st_mode & 07777;
    existed = true;
  } else if (errno != ENOENT) {
    return Fail(err, path, {}, errno);
  }

  const fs::path parent = fs::path(target).parent_path();
  const std::string directory = parent.empty() ? std::string(".") : parent.string();
  std::string temp = directory + "/." + fs::path(target).filename().string() + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Fail(err, path, "cannot write in " + directory, errno);

  int error = 0;
  if (!WriteAll(fd, bytes)) error = errno ? errno : EIO;
  if (!error && ::fchmod(fd, mode) != 0) error = errno;
  // Only root may give a file away; for anyone else it becomes theirs, as with any editor.
  if (!error && existed && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
    const int refused = ::fchown(fd, st.st_uid, st.st_gid);
    static_cast<void>(refused);
  }
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temp.c_str());
    return Fail(err, path, {}, error);
  }
  // The rename itself reaches the disk only with the directory.
  if (const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY); dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace veltrane::hosteditor
