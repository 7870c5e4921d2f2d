#include "host/SafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/ReplaceFile.h"

namespace veltrane::hosteditor {

namespace {

bool ReadWhole(int fd, std::string* bytes) {
  bytes->clear();
  char buffer[65536];
  for (off_t offset = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes->append(buffer, static_cast<std::size_t>(n));
    offset += n;
  }
}

// The file's text from its start becomes bytes, cut to their length and synced.
bool Overwrite(int fd, std::string_view bytes) {
  return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes) &&
         ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// A rename would give the name a new file and leave the other links with the old text, so the
// file itself is written. Until its new text is on the disk, a copy beside it keeps the old one.
Status WriteInPlace(const std::string& target, std::string_view bytes, const struct stat& seen) {
  auto fail = [](std::string why) { return Error{ErrorKind::NotWritable, std::move(why)}; };
  FileDescriptor file(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (!file.ok()) return fail(SystemError(target, "cannot open for writing"));
  struct stat opened {};
  if (::fstat(file.get(), &opened) != 0 || opened.st_dev != seen.st_dev ||
      opened.st_ino != seen.st_ino)
    return fail(target + ": replaced by another file while saving");
  std::string old;
  if (!ReadWhole(file.get(), &old)) return fail(SystemError(target, "cannot read"));
  std::string copy;
  Result<FileDescriptor> created = CreateFileBeside(target, "old", 0600, &copy);
  if (!created) return created.error();
  FileDescriptor backup = std::move(created).value();
  if (!WriteAll(backup.get(), old) || ::fsync(backup.get()) != 0 || !backup.Close()) {
    Error error = fail(SystemError(copy, "cannot write"));
    ::unlink(copy.c_str());
    return error;
  }
  if (!Overwrite(file.get(), bytes)) {
    Error error = fail(SystemError(target, "cannot write"));
    if (Overwrite(file.get(), old))
      ::unlink(copy.c_str());
    else
      error.message.append("; its old text is kept in ").append(copy);
    return error;
  }
  if (!file.Close()) {
    Error error = fail(SystemError(target, "cannot write"));
    error.message.append("; its old text is kept in ").append(copy);
    return error;
  }
  ::unlink(copy.c_str());
  return {};
}

}  // namespace

Status SaveFileSafely(const std::string& path, std::string_view bytes) {
  std::string target = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    target = std::filesystem::canonical(path, ec).string();
    if (ec) {
      return Error{ErrorKind::NotFound,
                   path + ": the link's target cannot be found: " + ec.message()};
    }
  }
  const bool existed = ::stat(target.c_str(), &st) == 0;
  if (!existed && errno != ENOENT)
    return Error{ErrorKind::NotWritable, SystemError(path, "cannot look up")};
  if (existed && !S_ISREG(st.st_mode))
    return Error{ErrorKind::NotWritable, path + ": not a regular file"};
  // What an editor killed before its rename left beside the file goes with the next save.
  RemoveStaleTemporaries(target);
  if (existed && st.st_nlink > 1) return WriteInPlace(target, bytes, st);
  return ReplaceFile(target, bytes, existed ? &st : nullptr);
}

}  // namespace veltrane::hosteditor
