#include "platform/RegistryStoreFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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
bool ReplaceFile(const std::string& path, const std::string& text, std::string& error) {
  const std::string temporary = path + ".tmp";
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd.ok()) {
    error = Why("cannot create", temporary);
    return false;
  }
  if (existed) (void)::fchmod(fd.get(), old.st_mode & 07777);
  if (!WriteAll(fd.get(), text) || ::fsync(fd.get()) != 0 || !fd.Close()) {
    error = Why("cannot write", temporary);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    error = Why("cannot replace", path);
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

StoreRead ReadStoreFile(const std::string& path) {
  StoreRead result;
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) {
    if (errno == ENOENT || errno == ENOTDIR)
      result.document = RegistryDocument();
    else
      result.error = Why("cannot open", path);
    return result;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    result.error = path + " is not a regular file";
    return result;
  }
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = Why("cannot read", path);
      return result;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  std::string why;
  result.document = RegistryDocument::Parse(bytes, &why);
  if (!result.document) result.error = path + ", " + why;
  return result;
}

StoreRead UpdateStoreFile(const std::string& path,
                          const std::function<bool(RegistryDocument&)>& change) {
  StoreRead result;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
      result.error = "cannot create " + parent.string() + ": " + ec.message();
      return result;
    }
  }
  const std::string lockPath = path + ".lock";
  Descriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (!lock.ok()) {
    result.error = Why("cannot open", lockPath);
    return result;
  }
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) {
      result.error = Why("cannot lock", lockPath);
      return result;
    }
  }
  result = ReadStoreFile(path);
  if (!result.document || !change(*result.document)) return result;
  if (!ReplaceFile(path, result.document->Text(), result.error)) result.document.reset();
  return result;
}

}  // namespace veltrane
