// Resolving a used unit with the window's directory lists and their index.
#include "browser/UnitFiles.h"
#include "navigator/FVeltrane.h"
#include "platform/SoftAssert.h"
#include "settings/FVeltraneOptions.h"

namespace veltrane {

std::string TVeltraneForm::FindUsesFile(const OutlineNode* Node) {
  VELTRANE_ASSERT(Node, return {});
  // A list that comes out empty again changes nothing the index holds. The walks keep what
  // they read, so that the index reads no directory a second time.
  bool newList = false;
  DirectoryListings listings;
  if (FVclDirs.empty()) {
    FVclDirs = GetDirTree(vclPath, &listings);
    newList = newList || !FVclDirs.empty();
  }
  if (FLocalDirs.empty()) {
    const std::vector<std::string> libraries = LibraryDirectories(localLibPath);
    for (std::size_t k = 0; k < libraries.size(); ++k) {
      if (k > 0) FLocalDirs += ';';
      FLocalDirs += GetDirTree(libraries[k], &listings);
    }
    newList = newList || !FLocalDirs.empty();
  }
  // The index lists the directories once per show, the host's library search path with them:
  // neither the lists nor the host's settings change while the modal window is up.
  if (!FUnitIndex.Built() || newList)
    FUnitIndex.Build(".;" + GetLibrarySearchPath() + ";" + FLocalDirs + ";" + FVclDirs,
                     std::move(listings));
  return FindUnitFile(Node->Caption(), FUnitIndex);
}

}  // namespace veltrane
