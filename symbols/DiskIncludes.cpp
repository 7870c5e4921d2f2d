/*
 * Turns an include name into an ordered list of directories and file names, and gives the first
 * file that can be read or that the caller reads itself. Each path found is normalized before it
 * is looked up, so different spellings that normalize alike share one cached text. The cache lives
 * as long as the resolver and has no check for later changes on disk.
 */
#include "symbols/DiskIncludes.h"

#include <filesystem>

#include "platform/FileNames.h"
#include "platform/SourceText.h"
#include "symbols/IncludeNames.h"

namespace veltrane::symbols {

DiskIncludes::DiskIncludes(std::vector<std::string> searchDirectories,
                           std::shared_ptr<const PathSet> readOnTheirOwn)
    : searchDirectories_(std::move(searchDirectories)),
      readOnTheirOwn_(std::move(readOnTheirOwn)) {}

std::optional<IncludedText> DiskIncludes::Resolve(std::string_view name,
                                                  std::string_view fromDirectory) {
  if (name.empty()) return std::nullopt;
  const std::string file = IncludeNameAsPath(name);
  std::vector<std::string> directories;
  if (file.front() == '/') {
    // The empty entry makes an absolute name its own base, so the search directories are not
    // tried.
    directories.emplace_back();
  } else {
    directories.emplace_back(fromDirectory);
    directories.insert(directories.end(), searchDirectories_.begin(), searchDirectories_.end());
  }
  for (const std::string& directory : directories) {
    const std::string base = directory.empty() ? file : JoinPath(directory, file);
    for (const std::string& candidate : IncludeCandidates(base)) {
      if (std::optional<std::string> found = FindExistingFile(candidate)) {
        // A file that is found but cannot be read does not end the search; the next candidate is
        // tried.
        if (std::optional<IncludedText> text = Read(*found)) return text;
      }
    }
  }
  return std::nullopt;
}

std::optional<IncludedText> DiskIncludes::Read(const std::string& found) {
  std::string path = std::filesystem::path(found).lexically_normal().string();
  // The null text tells the caller's own files apart from an empty include.
  if (readOnTheirOwn_ && readOnTheirOwn_->count(path))
    return IncludedText{std::move(path), nullptr};
  if (const auto it = texts_.find(path); it != texts_.end()) return IncludedText{path, it->second};
  Result<std::string> text = ReadSourceFile(path);
  // Failures are not cached, so a later include of the path tries again.
  if (!text) return std::nullopt;
  auto shared = std::make_shared<const std::string>(std::move(*text));
  texts_.emplace(path, shared);
  return IncludedText{std::move(path), std::move(shared)};
}

std::shared_ptr<const std::string> DiskIncludes::TextOf(const std::string& path) const {
  const auto it = texts_.find(path);
  return it == texts_.end() ? nullptr : it->second;
}

}  // namespace veltrane::symbols
