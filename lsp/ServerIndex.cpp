/*
 * Turns the workspace folders and the settings into the roots the declaration index reads, tests
 * whether a file falls under such roots, and works out the folder list after a change. Paths are
 * compared in the form symbols::IndexPath gives them, not as spelled. Nothing is kept between
 * calls, so a changed folder list counts only once new roots are made from it.
 */
#include "lsp/ServerIndex.h"

#include <algorithm>

#include "browser/UnitFiles.h"
#include "platform/FileNames.h"
#include "symbols/IndexSources.h"

namespace veltrane::lsp {

namespace {

bool SameFolder(const std::string& a, const std::string& b) {
  return symbols::IndexPath(a) == symbols::IndexPath(b);
}

// Adds the directory when it is absolute, else says why it is not searched.
void AddRoot(std::string_view directory, const char* setting, std::vector<std::string>& roots,
             std::vector<std::string>* warnings) {
  // An empty entry is skipped without a warning; a relative one such as lib/rtl adds a warning and
  // no root.
  if (directory.empty()) return;
  if (directory.starts_with('/')) {
    roots.emplace_back(directory);
  } else {
    warnings->push_back(std::string(setting) + " entry " + std::string(directory) +
                        " is not an absolute directory and is not searched");
  }
}

}  // namespace

symbols::IndexRoots ServerIndexRoots(const std::vector<std::string>& folders,
                                     const ServerSettings& settings,
                                     std::vector<std::string>* warnings) {
  symbols::IndexRoots roots;
  for (const std::string_view entry : SearchListEntries(settings.libraryPath))
    AddRoot(entry, "libraryPath", roots.dirs, warnings);
  // The folders are taken as they come, without the check for an absolute path that the settings'
  // entries get.
  roots.trees = folders;
  for (const std::string& library : LibraryDirectories(settings.localLibraries))
    AddRoot(library, "localLibraries", roots.trees, warnings);
  if (!settings.vclPath.empty() && settings.vclPath != kDefaultVclPath)
    AddRoot(settings.vclPath, "vclPath", roots.trees, warnings);
  return roots;
}

// A dirs entry covers only the files directly in it, a trees entry those at any depth.
bool CoveredByRoots(const symbols::IndexRoots& roots, std::string_view path) {
  const std::string file = symbols::IndexPath(path);
  const std::string directory = symbols::IndexPath(ExtractFilePath(file));
  const auto same = [](const std::string& a, const std::string& b) {
    return symbols::IndexPath(a) == b;
  };
  const auto contains = [&](const std::string& tree) {
    const std::string root = symbols::IndexPath(tree);
    // The character after the root must be a slash: /src covers /src/a/b.pas but not /src2/b.pas.
    // The root "/" already ends in one, so it is let through.
    return file.size() > root.size() && file.starts_with(root) &&
           (file[root.size()] == '/' || root == "/");
  };
  return std::any_of(roots.files.begin(), roots.files.end(),
                     [&](const std::string& f) { return same(f, file); }) ||
         std::any_of(roots.dirs.begin(), roots.dirs.end(),
                     [&](const std::string& d) { return same(d, directory); }) ||
         std::any_of(roots.trees.begin(), roots.trees.end(), contains);
}

std::vector<std::string> ChangedFolders(std::vector<std::string> folders,
                                        const std::vector<std::string>& added,
                                        const std::vector<std::string>& removed) {
  // Removal comes first, so a folder both removed and added stays, at the end of the list.
  std::erase_if(folders, [&](const std::string& folder) {
    return std::any_of(removed.begin(), removed.end(),
                       [&](const std::string& gone) { return SameFolder(folder, gone); });
  });
  for (const std::string& folder : added) {
    // The list searched includes those just appended, so a folder added twice goes in once.
    if (std::none_of(folders.begin(), folders.end(),
                     [&](const std::string& known) { return SameFolder(known, folder); }))
      folders.push_back(folder);
  }
  return folders;
}

}  // namespace veltrane::lsp
