#include "platform/ReplaceFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace veltrane {

namespace {

std::string RandomSuffix() {
  std::uint32_t n = 0;
  if (::getrandom(&n, sizeof n, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof n)) {
    static std::uint32_t counter = 0;
    n = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (++counter * 2654435761u);
  }
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(n));
  return text;
}

// The pid in "<base>.tmp.<pid>.<random>", or 0 for another name.
pid_t TemporaryOwner(std::string_view name, std::string_view base) {
  if (!name.starts_with(base) || !name.substr(base.size()).starts_with(".tmp.")) return 0;
  name.remove_prefix(base.size() + 5);
  pid_t pid = 0;
  std::size_t k = 0;
  for (; k < name.size() && name[k] >= '0' && name[k] <= '9' && pid < 100000000; ++k)
    pid = pid * 10 + (name[k] - '0');
  return k > 0 && k + 1 < name.size() && name[k] == '.' ? pid : 0;
}

}  // namespace

// "PATH: what: the system's reason", from errno.
std::string SystemError(const std::string& path, const char* what) {
  std::string why = path;
  return why.append(": ").append(what).append(": ").append(std::strerror(errno));
}

// The process number may since belong to someone else, hence the age. A live
// writer's file is young and its process exists, so it stays. The name of older versions,
// "<base>.tmp", has no process number and goes by its age alone.
void RemoveStaleTemporaries(const std::string& target) {
  const std::string base = std::filesystem::path(target).filename().string();
  DIR* dir = ::opendir(DirectoryOf(target).c_str());
  if (!dir) return;
  const auto now = std::chrono::system_clock::now();
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    const pid_t owner = TemporaryOwner(name, base);
    const bool legacy =
        name.size() == base.size() + 4 && name.starts_with(base) && name.ends_with(".tmp");
    if (owner == 0 && !legacy) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const auto modified = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
    const bool old = now - modified > std::chrono::minutes(1);
    const bool gone = owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH;
    if (old || gone) (void)::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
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

std::string DirectoryOf(const std::string& file) {
  const std::filesystem::path path(file);
  return path.has_parent_path() ? path.parent_path().string() : ".";
}

// A fresh name each time, created exclusively: nothing someone put in the folder, a link or a
// FIFO, is ever written through, and no other writer's file is touched.
Result<FileDescriptor> CreateFileBeside(const std::string& target, std::string_view kind,
                                        mode_t mode, std::string* name) {
  FileDescriptor fd;
  for (int attempt = 0; attempt < 8 && !fd.ok(); ++attempt) {
    *name = target;
    name->append(".").append(kind).append(".").append(std::to_string(::getpid()));
    name->append(".").append(RandomSuffix());
    fd = FileDescriptor(
        ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd.ok() && errno != EEXIST) break;
  }
  if (!fd.ok())
    return Error{ErrorKind::NotWritable,
                 SystemError(DirectoryOf(target), "cannot create a temporary file there")};
  return fd;
}

Status ReplaceFile(const std::string& target, std::string_view text, const struct stat* old) {
  std::string temporary;
  Result<FileDescriptor> created = CreateFileBeside(target, "tmp", 0666, &temporary);
  if (!created) return created.error();
  FileDescriptor fd = std::move(created).value();
  auto fail = [&](const std::string& path, const char* what) {
    Error error{ErrorKind::NotWritable, SystemError(path, what)};
    ::unlink(temporary.c_str());
    return error;
  };
  if (old) {
    // The owner first: changing it may clear set-id bits that the mode then puts back. Only
    // root may give a file away, so for others this keeps what they created.
    (void)::fchown(fd.get(), old->st_uid, old->st_gid);
    if (::fchmod(fd.get(), old->st_mode & 07777) != 0) return fail(temporary, "cannot set mode");
  }
  if (!WriteAll(fd.get(), text) || ::fsync(fd.get()) != 0 || !fd.Close())
    return fail(temporary, "cannot write");
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(target, "cannot replace");
  // The rename itself lasts only once the directory is synced.
  FileDescriptor dir(::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.ok()) (void)::fsync(dir.get());
  return {};
}

}  // namespace veltrane
