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
bool ResolveStore(const std::string& path, std::string* target, std::string* err) {
  std::filesystem::path current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        *err = SystemError(current.string(), "cannot look up");
        return false;
      }
      *target = current.string();
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      *target = current.string();
      return true;
    }
    std::error_code ec;
    const std::filesystem::path link = std::filesystem::read_symlink(current, ec);
    if (ec) {
      *err = current.string() + ": cannot read the link: " + ec.message();
      return false;
    }
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  errno = ELOOP;
  *err = SystemError(path, "cannot follow");
  return false;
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

// Locks "<file>.lock", then the file's directory. The lock file is what older writers lock, and
// it is checked to be still on disk once we hold it. But someone deleting it while a writer
// holds it would let the next writer create and lock a new one; the directory cannot be
// deleted while it holds the store, so its lock is the one that keeps writers apart. Where the
// file system refuses to lock a directory (NFS), the lock file alone does.
bool LockStore(const std::string& target, StoreLock* held, std::string* err) {
  const std::string lockPath = target + ".lock";
  for (int attempt = 0;; ++attempt) {
    if (attempt == 100) {
      *err = lockPath + ": replaced again and again while waiting for it";
      return false;
    }
    // Never through a link: a link planted there would create or lock a file elsewhere.
    FileDescriptor fd(
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!fd.ok()) {
      *err = SystemError(lockPath, "cannot open");
      return false;
    }
    struct stat locked {};
    if (::fstat(fd.get(), &locked) != 0) {
      *err = SystemError(lockPath, "cannot look up");
      return false;
    }
    if (!S_ISREG(locked.st_mode)) {
      *err = lockPath + ": not a regular file";
      return false;
    }
    if (!LockExclusive(fd.get())) {
      *err = SystemError(lockPath, "cannot lock");
      return false;
    }
    // A lock file deleted or replaced while we waited locks out no one who opens the path now.
    struct stat onDisk {};
    const bool found = ::lstat(lockPath.c_str(), &onDisk) == 0;
    if (found && SameFile(locked, onDisk)) {
      held->file = std::move(fd);
      break;
    }
    if (!found && errno != ENOENT) {
      *err = SystemError(lockPath, "cannot look up");
      return false;
    }
  }
  const std::string directory = DirectoryOf(target);
  held->directory = FileDescriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!held->directory.ok()) {
    *err = SystemError(directory, "cannot open");
    return false;
  }
  if (!LockExclusive(held->directory.get())) {
    if (errno != EBADF && errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL) {
      *err = SystemError(directory, "cannot lock");
      return false;
    }
    held->directory = FileDescriptor();
  }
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

bool CheckStoreWritable(const std::string& path, std::string* err) {
  struct stat st {};
  // Root may write anything; the mode bits are the user's word that this store stays as it is.
  if (::stat(path.c_str(), &st) != 0 || (st.st_mode & S_IWUSR)) return true;
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  *err = path;
  err->append(": read-only (mode ").append(mode).append(")");
  return false;
}

bool UpdateStoreFile(const std::string& path, const std::function<bool(RegistryDocument&)>& change,
                     RegistryDocument* document, std::string* err) {
  std::string target;
  if (!ResolveStore(path, &target, err)) return false;
  const std::filesystem::path parent = std::filesystem::path(target).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
      *err = parent.string() + ": cannot create: " + ec.message();
      return false;
    }
  }
  StoreLock lock;
  if (!LockStore(target, &lock, err)) return false;
  RegistryDocument current;
  if (!ReadStoreFile(target, &current, err)) return false;
  if (change(current)) {
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (!CheckStoreWritable(target, err)) return false;
    RemoveStaleTemporaries(target);
    if (!ReplaceFile(target, current.Text(), existed ? &old : nullptr, err)) return false;
  }
  *document = std::move(current);
  return true;
}

}  // namespace veltrane
