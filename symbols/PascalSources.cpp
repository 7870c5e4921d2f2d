#include "symbols/PascalSources.h"

#include <iterator>
#include <optional>
#include <set>

#include "platform/AsciiText.h"
#include "platform/DirectoryList.h"
#include "platform/FileNames.h"

namespace veltrane::symbols {

bool IsPascalSourceName(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string buffer;
  const std::string_view extension = LowerInto(name.substr(dot), buffer);
  return extension == ".pas" || extension == ".pp" || extension == ".inc" || extension == ".dpr" ||
         extension == ".lpr" || extension == ".dpk";
}

SourceWalk PascalSourcesBelow(std::string_view directory) {
  SourceWalk walk;
  // An explicit stack, so that a deep tree cannot exhaust the stack; directories wait on it in
  // reverse order so that the first in name order is walked first.
  struct Pending {
    std::string path;
    std::optional<FileIdentity> identity;
  };
  std::vector<Pending> pending{{std::string(directory), DirectoryIdentity(directory)}};
  std::set<FileIdentity> entered;
  while (!pending.empty()) {
    Pending dir = std::move(pending.back());
    pending.pop_back();
    if (dir.identity && !entered.insert(*dir.identity).second) continue;
    // Listed in name order already.
    std::optional<std::vector<DirectoryName>> names = ListDirectoryNames(dir.path);
    if (!names) {
      walk.unreadable.push_back(dir.path);
      continue;
    }
    std::vector<Pending> below;
    for (const DirectoryName& entry : *names) {
      if (entry.name.front() == '.') continue;
      const std::string path = JoinPath(dir.path, entry.name);
      if (entry.kind == EntryKind::Directory) {
        below.push_back({path, entry.identity});
      } else if (entry.kind == EntryKind::File && IsPascalSourceName(entry.name)) {
        walk.files.push_back(path);
      }
    }
    pending.insert(pending.end(), std::make_move_iterator(below.rbegin()),
                   std::make_move_iterator(below.rend()));
  }
  return walk;
}

}  // namespace veltrane::symbols
