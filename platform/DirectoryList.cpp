#include "platform/DirectoryList.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/AsciiText.h"
#include "platform/FileNames.h"

namespace veltrane {

namespace {

template <typename Entry>
void SortListing(std::vector<Entry>& entries) {
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return ListedBefore(a.name, b.name); });
}

}  // namespace

bool ListedBefore(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    const auto ca = static_cast<unsigned char>(UpperAscii(a[k]));
    const auto cb = static_cast<unsigned char>(UpperAscii(b[k]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::vector<DirectoryEntry> ListDirectory(std::string_view directory) {
  std::vector<DirectoryEntry> entries;
  const std::string path(directory.empty() ? "." : directory);
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return entries;
  while (const dirent* found = ::readdir(dir)) {
    const std::string_view name = found->d_name;
    if (name == "." || name == "..") continue;
    DirectoryEntry entry;
    entry.name = name;
    entry.isHidden = name.front() == '.';
    struct stat st {};
    const std::string full = JoinPath(path, name);
    // A dangling link is listed as what it is, a link.
    if (::stat(full.c_str(), &st) == 0 || ::lstat(full.c_str(), &st) == 0) {
      entry.isDirectory = S_ISDIR(st.st_mode);
      entry.isSystem = S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode) ||
                       S_ISSOCK(st.st_mode);
      entry.identity = {st.st_dev, st.st_ino};
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  SortListing(entries);
  return entries;
}

std::optional<FileIdentity> DirectoryIdentity(std::string_view directory) {
  struct stat st {};
  const std::string path(directory);
  // An empty name has no identity here, whereas the listings read it as the current directory.
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

namespace {

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Directory;
  return EntryKind::Other;
}

}  // namespace

std::optional<std::vector<DirectoryName>> ListDirectoryNames(std::string_view directory) {
  const std::string path(directory.empty() ? "." : directory);
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return std::nullopt;
  std::vector<DirectoryName> names;
  while (const dirent* found = ::readdir(dir)) {
    const std::string_view name = found->d_name;
    if (name == "." || name == "..") continue;
    DirectoryName entry{std::string(name), EntryKind::Other, {}};
    switch (found->d_type) {
      case DT_REG:
        entry.kind = EntryKind::File;
        break;
      case DT_DIR:
      case DT_LNK:
      case DT_UNKNOWN: {
        struct stat st {};
        if (::fstatat(::dirfd(dir), found->d_name, &st, 0) == 0) {
          entry.kind = KindOf(st.st_mode);
          if (entry.kind == EntryKind::Directory) entry.identity = {st.st_dev, st.st_ino};
        }
        break;
      }
      default:
        break;
    }
    names.push_back(std::move(entry));
  }
  ::closedir(dir);
  SortListing(names);
  return names;
}

}  // namespace veltrane
