#pragma once
// Replacing a file so that no crash, full disk or failed write leaves it half written, and the
// plain file-descriptor pieces that takes.

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/Result.h"

namespace veltrane {

class FileDescriptor final {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closing reports the write errors some file systems only give at close.
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

// "PATH: what: the system's reason", from errno.
std::string SystemError(const std::string& path, const char* what);

// Writes all of bytes, going on after interruptions; false on a write error.
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);

// The directory part of a file's path, "." for a bare name.
std::string DirectoryOf(const std::string& file);

// Creates "<target>.<kind>.<pid>.<random>" beside target, exclusively and never through a link,
// with mode (less the umask); its name goes to *name. NotWritable, "DIR: cannot create a temporary
// file there: why", when the directory refuses it.
Result<FileDescriptor> CreateFileBeside(const std::string& target, std::string_view kind,
                                        mode_t mode, std::string* name);

// Replaces target by a file holding text: a temporary file of a fresh name beside it, created
// exclusively, given old's owner (where the process may) and mode, synced, renamed over target,
// and the directory synced. old is the file being replaced, or none for a new one (whose mode
// follows the umask). NotWritable with "PATH: why" when it fails; target is then as it was.
Status ReplaceFile(const std::string& target, std::string_view text, const struct stat* old);

// Removes what writers killed before their rename left beside target: temporaries whose process
// is gone, or that are older than a minute.
void RemoveStaleTemporaries(const std::string& target);

}  // namespace veltrane
