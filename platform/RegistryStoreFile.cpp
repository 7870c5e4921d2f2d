#include "platform/RegistryStoreFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include "platform/SourceText.h"

namespace veltrane {

namespace {

class Descriptor final {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Descriptor() {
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
std::string Why(const std::string& path, const char* what) {
  std::string why = path;
  return why.append(": ").append(what).append(": ").append(std::strerror(errno));
}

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
        *err = Why(current.string(), "cannot look up");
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
  *err = Why(path, "cannot follow");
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
  Descriptor file;
  Descriptor directory;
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
    Descriptor fd(
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!fd.ok()) {
      *err = Why(lockPath, "cannot open");
      return false;
    }
    struct stat locked {};
    if (::fstat(fd.get(), &locked) != 0) {
      *err = Why(lockPath, "cannot look up");
      return false;
    }
    if (!S_ISREG(locked.st_mode)) {
      *err = lockPath + ": not a regular file";
      return false;
    }
    if (!LockExclusive(fd.get())) {
      *err = Why(lockPath, "cannot lock");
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
      *err = Why(lockPath, "cannot look up");
      return false;
    }
  }
  const std::filesystem::path file(target);
  const std::string directory = file.has_parent_path() ? file.parent_path().string() : ".";
  held->directory = Descriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!held->directory.ok()) {
    *err = Why(directory, "cannot open");
    return false;
  }
  if (!LockExclusive(held->directory.get())) {
    if (errno != EBADF && errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL) {
      *err = Why(directory, "cannot lock");
      return false;
    }
    held->directory = Descriptor();
  }
  return true;
}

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

// Removes what writers killed before their rename left: files whose process is gone, or that
// are older than a minute (the process number may since belong to someone else). A live
// writer's file is young and its process exists, so it stays. The name of older versions,
// "<base>.tmp", has no process number and goes by its age alone.
void RemoveStaleTemporaries(const std::string& target) {
  const std::filesystem::path file(target);
  const std::string directory = file.has_parent_path() ? file.parent_path().string() : ".";
  const std::string base = file.filename().string();
  DIR* dir = ::opendir(directory.c_str());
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

// Replaces target by a file holding text, never leaving a half-written store behind. old is
// the file being replaced, or none for a new store.
bool ReplaceFile(const std::string& target, const std::string& text, const struct stat* old,
                 std::string* err) {
  // A fresh name each time, created exclusively: nothing someone put in the folder, a link or a
  // FIFO, is ever written through, and no other writer's file is touched.
  std::string temporary;
  Descriptor fd;
  for (int attempt = 0; attempt < 8 && !fd.ok(); ++attempt) {
    temporary = target;
    temporary.append(".tmp.").append(std::to_string(::getpid())).append(".").append(RandomSuffix());
    fd = Descriptor(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.ok() && errno != EEXIST) break;
  }
  if (!fd.ok()) {
    *err = Why(temporary, "cannot create");
    return false;
  }
  auto fail = [&](const std::string& path, const char* what) {
    *err = Why(path, what);
    ::unlink(temporary.c_str());
    return false;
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
  const std::filesystem::path file(target);
  const std::string directory = file.has_parent_path() ? file.parent_path().string() : ".";
  Descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
