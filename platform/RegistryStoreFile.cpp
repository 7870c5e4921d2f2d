#include "platform/RegistryStoreFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/SourceText.h"

namespace veltrane {

namespace {

class Descriptor final {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closing reports the write errors some file systems only give at close.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string Why(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Replaces path by a file holding text, never leaving a half-written store behind.
bool ReplaceFile(const std::string& path, const std::string& text, std::string* err) {
  const std::string temporary = path + ".tmp";
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  // Under the lock a temporary file is what a crashed writer left. It goes first, and the new
  // one is created afresh, so that a FIFO or a link put there is never written through.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    *err = Why("cannot remove", temporary);
    return false;
  }
  Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!fd.ok()) {
    *err = Why("cannot create", temporary);
    return false;
  }
  if (existed) (void)::fchmod(fd.get(), old.st_mode & 07777);
  if (!WriteAll(fd.get(), text) || ::fsync(fd.get()) != 0 || !fd.Close()) {
    *err = Why("cannot write", temporary);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    *err = Why("cannot replace", path);
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself lasts only once the directory is synced.
  const std::string directory = std::filesystem::path(path).parent_path().string();
  Descriptor dir(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_CLOEXEC));
  if (dir.ok()) (void)::fsync(dir.get());
  return true;
}

}  // namespace

bool ReadStoreFile(const std::string& path, RegistryDocument* document, std::string* err) {
  std::string bytes;
  if (!ReadFileInto(path, &bytes, err)) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR)) return false;
    *document = RegistryDocument();  // no store yet
    return true;
  }
  std::string why;
  if (!RegistryDocument::Parse(bytes, document, &why)) {
    *err = path + ", " + why;
    return false;
  }
  return true;
}

bool UpdateStoreFile(const std::string& path, const std::function<bool(RegistryDocument&)>& change,
                     RegistryDocument* document, std::string* err) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
      *err = "cannot create " + parent.string() + ": " + ec.message();
      return false;
    }
  }
  const std::string lockPath = path + ".lock";
  Descriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (!lock.ok()) {
    *err = Why("cannot open", lockPath);
    return false;
  }
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) {
      *err = Why("cannot lock", lockPath);
      return false;
    }
  }
  RegistryDocument current;
  if (!ReadStoreFile(path, &current, err)) return false;
  if (change(current) && !ReplaceFile(path, current.Text(), err)) return false;
  *document = std::move(current);
  return true;
}

}  // namespace veltrane
