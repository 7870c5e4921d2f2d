/*
 * Decides by name alone which files count as Pascal sources and which paths lie in a directory,
 * and walks directories to collect such files.
 */
#include "lsp/PascalFiles.h"

#include <algorithm>

#include "browser/UnitFiles.h"
#include "platform/AsciiText.h"
#include "platform/FileNames.h"

namespace veltrane::lsp {

bool IsPascalFileName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A dot in a directory name is no extension: in "/a.pas/readme" a slash follows the last dot.
  if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot);
  for (const std::string_view known : {".pas", ".pp", ".dpr", ".dpk", ".lpr", ".inc"}) {
    if (SameText(extension, known)) return true;
  }
  return false;
}

bool IsBelow(std::string_view path, std::string_view directory) {
  while (directory.size() > 1 && directory.ends_with('/')) directory.remove_suffix(1);
  if (directory.empty() || !path.starts_with(directory)) return false;
  // The slash check keeps "/src2/a.pas" out of "/src". The directory itself is not below itself.
  return directory == "/" || (path.size() > directory.size() && path[directory.size()] == '/');
}

std::vector<std::string> PascalFilesBelow(const std::vector<std::string>& directories) {
  DirectoryListings listings;
  for (const std::string& directory : directories) (void)GetDirTree(directory, &listings);
  std::vector<std::string> files;
  for (const auto& [directory, names] : listings) {
    for (const DirectoryName& entry : names) {
      if (entry.kind == EntryKind::File && entry.name.front() != '.' &&
          IsPascalFileName(entry.name))
        files.push_back(JoinPath(directory, entry.name));
    }
  }
  // unique drops only neighbours that are equal, so the sort has to come first.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

}  // namespace veltrane::lsp
