/*
 * Handles include names purely as text, without looking at the disk.
 */
#include "symbols/IncludeNames.h"

#include <algorithm>

#include "platform/FileNames.h"

namespace veltrane::symbols {

std::string IncludeNameAsPath(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool HasIncludeExtension(std::string_view name) {
  // Only the last component counts: "lib.v2/defs" has no extension, so four candidates are tried.
  return ExtractFileName(name).find('.') != std::string::npos;
}

std::vector<std::string> IncludeCandidates(const std::string& path) {
  if (HasIncludeExtension(path)) return {path};
  return {path, path + ".inc", path + ".pp", path + ".pas"};
}

}  // namespace veltrane::symbols
