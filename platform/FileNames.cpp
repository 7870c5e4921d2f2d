/*
 * Turns a requested file name into one that exists on disk, alone or along a search list.
 * FindExistingFile does the lookup: it tries the exact name, then scans the parent directory for
 * another spelling. FileExists and FileSearch go through it and so share its matching rules.
 * Nothing is cached, so each call asks the file system again.
 */
#include "platform/FileNames.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/AsciiText.h"

namespace veltrane {

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string ExtractFilePath(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

std::string ExtractFileName(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::optional<std::string> FindExistingFile(std::string_view name) {
  std::string exact(name);
  if (IsRegularFile(exact)) return exact;
  // Only the last component is matched loosely: for "Src/main.PAS" the directory "Src/" is opened
  // exactly as written, and "Main.pas" in it matches.
  const std::string directory = ExtractFilePath(name);
  const std::string last = ExtractFileName(name);
  if (last.empty()) return std::nullopt;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return std::nullopt;
  // Several spellings may match; the smallest one wins, so the answer does not depend on the
  // order of the directory.
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate = entry->d_name;
    // The cheap text tests come first, so that a stat is spent only on a spelling that would
    // replace the current choice.
    if (!SameText(candidate, last) || (found && candidate >= *found)) continue;
    if (IsRegularFile(directory + std::string(candidate))) found = std::string(candidate);
  }
  ::closedir(dir);
  if (!found) return std::nullopt;
  return directory + *found;
}

bool FileExists(std::string_view name) {
  return FindExistingFile(name).has_value();
}

std::vector<std::string_view> SearchListEntries(std::string_view searchList) {
  std::vector<std::string_view> entries;
  while (!searchList.empty()) {
    const std::size_t semicolon = searchList.find(';');
    // Without a semicolon, substr takes the whole rest. ";a;;b" gives "a" and "b". The entries are
    // views, so the text behind searchList must outlive them.
    if (semicolon != 0) entries.push_back(searchList.substr(0, semicolon));
    searchList =
        semicolon == std::string_view::npos ? std::string_view() : searchList.substr(semicolon + 1);
  }
  return entries;
}

std::string FileSearch(std::string_view name, std::string_view searchList) {
  if (auto found = FindExistingFile(name)) return *found;
  while (!searchList.empty()) {
    const std::size_t semicolon = searchList.find(';');
    const std::string_view entry = searchList.substr(0, semicolon);
    searchList =
        semicolon == std::string_view::npos ? std::string_view() : searchList.substr(semicolon + 1);
    if (entry.empty()) continue;
    if (auto found = FindExistingFile(JoinPath(entry, name))) return *found;
  }
  return {};
}

}  // namespace veltrane
