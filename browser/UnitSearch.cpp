#include "browser/UnitSearch.h"

#include <utility>
#include <vector>

#include "browser/UnitFiles.h"
#include "platform/FileNames.h"
#include "platform/TargetDirectories.h"

namespace veltrane {

namespace {

void AppendEntry(std::string& list, std::string_view entry) {
  if (!list.empty()) list += ';';
  list += entry;
}

// Adds the directories of walk, GetDirTree's list of root, to first or, when named after another
// target, to later.
void RankWalk(std::string_view walk, std::string_view root, std::string& first,
              std::string& later) {
  for (const std::string_view entry : SearchListEntries(walk))
    AppendEntry(IsOtherTargetDirectory(entry, root) ? later : first, entry);
}

// The listings of the list's directories, taken out of listings.
DirectoryListings TakeListings(std::string_view list, DirectoryListings& listings) {
  DirectoryListings taken;
  for (const std::string_view entry : SearchListEntries(list)) {
    if (auto node = listings.extract(std::string(entry))) taken.insert(std::move(node));
  }
  return taken;
}

}  // namespace

std::string UnitSearch::Find(std::string_view unitName, const UnitSearchPaths& paths,
                             std::string_view documentDirectory) {
  // A list that comes out empty again changes nothing the index holds. The walks keep what
  // they read, so that the index reads no directory a second time.
  bool newList = false;
  DirectoryListings listings;
  if (vclDirs_.empty()) {
    vclDirs_ = GetDirTree(paths.vclPath, &listings);
    vclRanked_ = {};
    RankWalk(vclDirs_, paths.vclPath, vclRanked_.first, vclRanked_.later);
    newList = newList || !vclDirs_.empty();
  }
  if (localDirs_.empty()) {
    localRanked_ = {};
    const std::vector<std::string> libraries = LibraryDirectories(paths.localLibraries);
    for (std::size_t k = 0; k < libraries.size(); ++k) {
      const std::string walk = GetDirTree(libraries[k], &listings);
      if (k > 0) localDirs_ += ';';
      localDirs_ += walk;
      RankWalk(walk, libraries[k], localRanked_.first, localRanked_.later);
    }
    newList = newList || !localDirs_.empty();
  }
  // The index lists the directories once, the host's library search path with them: neither the
  // lists nor the host's settings change while the navigator's modal window is up, and the
  // language server clears the search when files change.
  const bool inCurrent = first_ == FirstDirectory::Current;
  if (!index_.Built() || newList) {
    // The directories the user named (the current one, the library path, the walks' roots)
    // keep their places; only what a walk turned up below them is moved.
    std::string list = inCurrent ? ".;" : "";
    list += paths.libraryPath ? paths.libraryPath() : std::string();
    list += ';' + localRanked_.first + ';' + vclRanked_.first;
    std::string later = localRanked_.later + ';' + vclRanked_.later;
    DirectoryListings laterListings = TakeListings(later, listings);
    index_.Build(std::move(list), std::move(listings),
                 inCurrent ? UnitFileIndex::CurrentDirectory::Searched
                           : UnitFileIndex::CurrentDirectory::Skipped);
    laterIndex_.Build(std::move(later), std::move(laterListings),
                      UnitFileIndex::CurrentDirectory::Skipped);
  }
  if (!inCurrent) index_.TryFirst(std::string(documentDirectory));
  return FindUnitFile(unitName, index_, &laterIndex_);
}

void UnitSearch::Clear() {
  vclDirs_.clear();
  localDirs_.clear();
  vclRanked_ = {};
  localRanked_ = {};
  index_.Clear();
  laterIndex_.Clear();
}

}  // namespace veltrane
