#include "browser/UnitSearch.h"

#include <utility>
#include <vector>

#include "browser/UnitFiles.h"

namespace veltrane {

std::string UnitSearch::Find(std::string_view unitName, const UnitSearchPaths& paths,
                             std::string_view documentDirectory) {
  // A list that comes out empty again changes nothing the index holds. The walks keep what
  // they read, so that the index reads no directory a second time.
  bool newList = false;
  DirectoryListings listings;
  if (vclDirs_.empty()) {
    vclDirs_ = GetDirTree(paths.vclPath, &listings);
    newList = newList || !vclDirs_.empty();
  }
  if (localDirs_.empty()) {
    const std::vector<std::string> libraries = LibraryDirectories(paths.localLibraries);
    for (std::size_t k = 0; k < libraries.size(); ++k) {
      if (k > 0) localDirs_ += ';';
      localDirs_ += GetDirTree(libraries[k], &listings);
    }
    newList = newList || !localDirs_.empty();
  }
  // The index lists the directories once, the host's library search path with them: neither the
  // lists nor the host's settings change while the navigator's modal window is up, and the
  // language server clears the search when files change.
  const bool inCurrent = first_ == FirstDirectory::Current;
  if (!index_.Built() || newList) {
    std::string list = inCurrent ? ".;" : "";
    list += paths.libraryPath ? paths.libraryPath() : std::string();
    list += ';' + localDirs_ + ';' + vclDirs_;
    index_.Build(std::move(list), std::move(listings),
                 inCurrent ? UnitFileIndex::CurrentDirectory::Searched
                           : UnitFileIndex::CurrentDirectory::Skipped);
  }
  if (!inCurrent) index_.TryFirst(std::string(documentDirectory));
  return FindUnitFile(unitName, index_);
}

void UnitSearch::Clear() {
  vclDirs_.clear();
  localDirs_.clear();
  index_.Clear();
}

}  // namespace veltrane
