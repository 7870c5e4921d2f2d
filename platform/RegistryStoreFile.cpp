#include "platform/RegistryStoreFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <utility>

#include "platform/ReplaceFile.h"
#include "platform/SourceText.h"

namespace veltrane {

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file a write replaces: the store, or the file its symbolic links lead to. A link whose
// file does not exist yet leads to where that file will be created.
Result<std::string> ResolveStore(const std::string& path) {
  std::filesystem::path current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno != ENOENT)
        return Error{ErrorKind::Unreadable, SystemError(current.string(), "cannot look up")};
      return current.string();
    }
    if (!S_ISLNK(st.st_mode)) return current.string();
    std::error_code ec;
    const std::filesystem::path link = std::filesystem::read_symlink(current, ec);
    if (ec) {
      return Error{ErrorKind::Unreadable,
                   current.string() + ": cannot read the link: " + ec.message()};
    }
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  errno = ELOOP;
  return Error{ErrorKind::Unreadable, SystemError(path, "cannot follow")};
}

bool LockExclusive(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Held for as long as it lives.
struct StoreLock {
  FileDescriptor file;
  FileDescriptor directory;
};

Error LockFailed(std::string message) {
  return {ErrorKind::NotWritable, std::move(message)};
}

// Locks "<file>.lock", then the file's directory. The lock file is what older writers lock, and
// it is checked to be still on disk once we hold it. But someone deleting it while a writer
// holds it would let the next writer create and lock a new one; the directory cannot be
// deleted while it holds the store, so its lock is the one that keeps writers apart. Where the
// file system refuses to lock a directory (NFS), the lock file alone does.
Status LockStore(const std::string& target, StoreLock* held) {
  const std::string lockPath = target + ".lock";
  for (int attempt = 0;; ++attempt) {
    if (attempt == 100)
      return LockFailed(lockPath + ": replaced again and again while waiting for it");
    // Never through a link: a link planted there would create or lock a file elsewhere.
    FileDescriptor fd(
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!fd.ok()) return LockFailed(SystemError(lockPath, "cannot open"));
    struct stat locked {};
    if (::fstat(fd.get(), &locked) != 0) return LockFailed(SystemError(lockPath, "cannot look up"));
    if (!S_ISREG(locked.st_mode)) return LockFailed(lockPath + ": not a regular file");
    if (!LockExclusive(fd.get())) return LockFailed(SystemError(lockPath, "cannot lock"));
    // A lock file deleted or replaced while we waited locks out no one who opens the path now.
    struct stat onDisk {};
    const bool found = ::lstat(lockPath.c_str(), &onDisk) == 0;
    if (found && SameFile(locked, onDisk)) {
      held->file = std::move(fd);
      break;
    }
    if (!found && errno != ENOENT) return LockFailed(SystemError(lockPath, "cannot look up"));
  }
  const std::string directory = DirectoryOf(target);
  held->directory = FileDescriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!held->directory.ok()) return LockFailed(SystemError(directory, "cannot open"));
  if (!LockExclusive(held->directory.get())) {
    if (errno != EBADF && errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL)
      return LockFailed(SystemError(directory, "cannot lock"));
    held->directory = FileDescriptor();
  }
  return {};
}

}  // namespace

Result<RegistryDocument> ReadStoreFile(const std::string& path) {
  std::string bytes;
  if (Status read = ReadFileInto(path, &bytes); !read) {
    if (read.error().kind == ErrorKind::NotFound) return RegistryDocument();  // no store yet
    return read.error();
  }
  Result<RegistryDocument> document = RegistryDocument::Parse(bytes);
  if (!document) return Error{ErrorKind::Corrupt, path + ", " + document.error().message};
  return document;
}

Status CheckStoreWritable(const std::string& path) {
  struct stat st {};
  // Root may write anything; the mode bits are the user's word that this store stays as it is.
  if (::stat(path.c_str(), &st) != 0 || (st.st_mode & S_IWUSR)) return {};
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  std::string why = path;
  why.append(": read-only (mode ").append(mode).append(")");
  return Error{ErrorKind::NotWritable, std::move(why)};
}

Result<RegistryDocument> UpdateStoreFile(const std::string& path,
                                         const std::function<bool(RegistryDocument&)>& change) {
  const Result<std::string> target = ResolveStore(path);
  if (!target) return target.error();
  const std::filesystem::path parent = std::filesystem::path(*target).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec)
      return Error{ErrorKind::NotWritable, parent.string() + ": cannot create: " + ec.message()};
  }
  StoreLock lock;
  if (Status locked = LockStore(*target, &lock); !locked) return locked.error();
  Result<RegistryDocument> current = ReadStoreFile(*target);
  if (!current) return current.error();
  if (change(*current)) {
    struct stat old {};
    const bool existed = ::stat(target->c_str(), &old) == 0;
    if (Status writable = CheckStoreWritable(*target); !writable) return writable.error();
    RemoveStaleTemporaries(*target);
    if (Status replaced = ReplaceFile(*target, current->Text(), existed ? &old : nullptr);
        !replaced)
      return replaced.error();
  }
  return current;
}

}  // namespace veltrane
