#include "browser/UnitFiles.h"

#include <algorithm>
#include <set>

#include "browser/BrowseNodes.h"
#include "browser/UnitFileIndex.h"
#include "idebuffer/UIDEBuffer.h"
#include "parser/OutlineImages.h"
#include "platform/CommaText.h"
#include "platform/DirectoryList.h"
#include "platform/FileNames.h"
#include "platform/Registry.h"
#include "settings/FVeltraneOptions.h"

namespace veltrane {

namespace {

// The .pas file, else the .pp file, along the first list; else the same along the later one,
// which may be absent; else the .pas name.
template <typename Search>
std::string FindUnitFileBy(std::string_view unitName, const Search& first, const Search* later) {
  std::string pas = std::string(unitName) + ".pas";
  const std::string pp = std::string(unitName) + ".pp";
  for (const Search* search : {&first, later}) {
    if (!search) continue;
    if (std::string found = (*search)(pas); !found.empty()) return found;
    if (std::string found = (*search)(pp); !found.empty()) return found;
  }
  return pas;
}

}  // namespace

std::string GetLibrarySearchPath() {
  TIToolServices* services = IDEToolServices();
  if (!services) return {};
  TRegistry reg;
  reg.RootKey = HKEY_CURRENT_USER;
  if (!reg.OpenKey(services->GetBaseRegistryKey() + "\\Library", false)) return {};
  std::string path;
  if (auto value = reg.ReadString("SearchPath")) {
    path = std::move(*value);
  } else if (auto spaced = reg.ReadString("Search Path")) {
    path = std::move(*spaced);
  }
  (void)reg.CloseKey();  // nothing written, so nothing to store
  return path;
}

std::string GetDirTree(std::string_view directory, DirectoryListings* listings) {
  if (directory.empty()) return {};
  const std::optional<FileIdentity> top = DirectoryIdentity(directory);
  if (!top) return std::string(directory);

  // An explicit stack instead of recursion, so that a deep tree cannot exhaust the host's stack.
  // A directory counts as entered when it is taken off the stack, as a recursive walk would
  // enter it, so the first path to reach a directory in depth-first order is the one listed.
  struct Pending {
    std::string path;
    FileIdentity identity;
  };
  std::vector<Pending> pending{{std::string(directory), *top}};
  std::set<FileIdentity> entered;
  std::string list;
  while (!pending.empty()) {
    Pending dir = std::move(pending.back());
    pending.pop_back();
    // A directory can wait on the stack more than once, under different paths, because the check
    // before pushing sees only directories already entered. This insertion decides which path
    // counts.
    if (!entered.insert(dir.identity).second) continue;
    if (!list.empty()) list += ';';
    // The path joins the list before its names are read, so a directory that cannot be listed is
    // still in the result, though it has no entry in listings.
    list += dir.path;
    auto names = ListDirectoryNames(dir.path);
    if (!names) continue;
    const std::size_t first = pending.size();
    for (const DirectoryName& entry : *names) {
      if (entry.kind != EntryKind::Directory || entry.name.front() == '.') continue;
      if (entered.count(entry.identity)) continue;
      pending.push_back({JoinPath(dir.path, entry.name), entry.identity});
    }
    // The last element pushed is taken first. Subdirectories a, b, c are therefore turned into c,
    // b, a, so that a comes off next. Only the part from first on is reversed; directories waiting
    // from higher levels keep their order.
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    // This moves out both the path and the names, so it has to stay the last use of them in the
    // loop.
    if (listings) listings->insert_or_assign(std::move(dir.path), std::move(*names));
  }
  return list;
}

std::vector<std::string> LibraryDirectories(std::string_view localLibraries) {
  // Without a separator the text is not read as a comma list: "/src/a,b" stays one directory, and
  // an empty text gives one empty item, not an empty vector.
  if (localLibraries.find(kLibrarySeparator) == std::string::npos)
    return {std::string(localLibraries)};
  std::vector<std::string> directories = ReadCommaText(localLibraries);
  for (std::string& item : directories) item = std::string(ReadLibraryEntry(item).directory);
  return directories;
}

std::string LibraryDirectory(std::string_view localLibraries, std::size_t K) {
  std::vector<std::string> directories = LibraryDirectories(localLibraries);
  return K < directories.size() ? std::move(directories[K]) : std::string();
}

std::string FindUnitFile(std::string_view unitName, std::string_view searchList,
                         std::string_view laterList) {
  // One lambda makes both, so that they share a type.
  const auto along = [](std::string_view list) {
    return [list](const std::string& name) { return FileSearch(name, list); };
  };
  const auto first = along(searchList);
  const auto later = along(laterList);
  return FindUnitFileBy(unitName, first, laterList.empty() ? nullptr : &later);
}

std::string FindUnitFile(std::string_view unitName, const UnitFileIndex& index,
                         const UnitFileIndex* later) {
  const auto in = [](const UnitFileIndex* searched) {
    return [searched](const std::string& name) { return searched->Search(name); };
  };
  const auto first = in(&index);
  const auto after = in(later);
  return FindUnitFileBy(unitName, first, later ? &after : nullptr);
}

std::string FindPackageSource(int index, const LineList& packageFiles) {
  // An index out of range, such as the -1 from FindContainsFile, counts as an empty package file
  // name.
  const std::string packageFile =
      index >= 0 && static_cast<std::size_t>(index) < packageFiles.size()
          ? packageFiles[static_cast<std::size_t>(index)]
          : std::string();
  std::string name = ExtractFileName(packageFile);
  // The last three characters are exchanged for "dpk": "Tools.dpl" is cut to "Tools." and becomes
  // "Tools.dpk". A name shorter than three characters becomes just "dpk".
  name.resize(name.size() >= 3 ? name.size() - 3 : 0);
  name += "dpk";
  const std::string list = ".;" + ExtractFilePath(packageFile) + ";" + GetLibrarySearchPath();
  std::string found = FileSearch(name, list);
  return found.empty() ? name : found;
}

std::string FindContainsFile(const OutlineNode* node, const LineList& packageFiles) {
  if (!node) return {};
  const OutlineNode* package = node->Parent();
  // A package node's Data is kPackageData plus its index in packageFiles, so kPackageData + 2
  // means item 2.
  const int index = package ? package->Data() - kPackageData : -1;
  const std::string source = FindPackageSource(index, packageFiles);
  return FindUnitFile(node->Caption(), ExtractFilePath(source) + ";.;" + GetLibrarySearchPath());
}

std::string NodeToFileName(const OutlineNode* node, std::string_view vclDirectory,
                           std::string_view localLibraries) {
  if (!node) return {};
  // The captions from the root's child down to the node, and the folder nearest the root.
  std::vector<const std::string*> parts{&node->Caption()};
  const OutlineNode* library = nullptr;
  const OutlineNode* root = node->Parent();
  // An expanded browse root has Data 0; a root that never was expanded still ends the walk.
  while (root && root->Data() != 0 && root->Parent()) {
    if (root->ImageIndex() == kImageFolder || root->ImageIndex() == kImageFolderOpen)
      library = root;
    parts.push_back(&root->Caption());
    root = root->Parent();
  }
  if (!root) return node->Caption();
  std::reverse(parts.begin(), parts.end());
  const auto joinFrom = [&parts](std::size_t first) {
    std::string path;
    for (std::size_t k = first; k < parts.size(); ++k) {
      if (k > first) path += '/';
      path += *parts[k];
    }
    return path;
  };

  if (root->Caption().find("VCL Source") != std::string::npos)
    return JoinPath(vclDirectory, joinFrom(0));
  if (library && library->Data() == kLibraryFolderData) {
    // The first component is the library's own caption; its directory takes its place.
    return JoinPath(LibraryDirectory(localLibraries, static_cast<std::size_t>(library->Index())),
                    joinFrom(1));
  }
  if (localLibraries.find(kLibrarySeparator) == std::string_view::npos)
    return JoinPath(localLibraries, joinFrom(0));
  return JoinPath(LibraryDirectory(localLibraries, 0), joinFrom(0));
}

}  // namespace veltrane
