/*
 * Picks installed source trees by the version numbers in directory names: an entry below a base
 * replaces the best so far only when its version is higher and it holds the probe.
 */
#include "host/MachineSources.h"

#include <charconv>
#include <filesystem>
#include <vector>

namespace veltrane::hosteditor {

namespace {

// "3.2.2" as {3, 2, 2}; none for a name that is no version.
std::optional<std::vector<int>> VersionOf(const std::string& name) {
  std::vector<int> parts;
  const char* at = name.data();
  const char* end = name.data() + name.size();
  while (at < end) {
    int part = 0;
    // A part too large for int fails here just as letters do, so such a name is no version.
    const auto [next, ec] = std::from_chars(at, end, part);
    if (ec != std::errc() || (next < end && *next != '.')) return std::nullopt;
    parts.push_back(part);
    at = next < end ? next + 1 : next;
  }
  if (parts.empty()) return std::nullopt;
  return parts;
}

}  // namespace

std::optional<std::string> NewestVersionDir(const std::string& base, const std::string& probe) {
  namespace fs = std::filesystem;
  std::optional<std::string> newest;
  std::vector<int> newestVersion;
  std::error_code ec;
  // With ec passed, a base that cannot be opened yields no entries, and the result is none.
  for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
    const std::optional<std::vector<int>> version = VersionOf(entry.path().filename().string());
    // Vectors compare part by part, so {3, 2} comes before {3, 2, 0}; of equal versions the first
    // one met stays.
    if (!version || (newest && *version <= newestVersion)) continue;
    if (!fs::exists(entry.path() / probe, ec)) continue;
    newest = entry.path().string();
    newestVersion = *version;
  }
  return newest;
}

MachineSources FindMachineSources(const std::string& fpcBase, const std::string& lazarusBase) {
  return {NewestVersionDir(fpcBase, "rtl"), NewestVersionDir(lazarusBase, "lcl")};
}

std::string LclSearchPath(const std::string& lazarus) {
  return lazarus + "/lcl;" + lazarus + "/lcl/widgetset;" + lazarus + "/components/lazutils";
}

}  // namespace veltrane::hosteditor
