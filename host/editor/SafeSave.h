#pragma once
// Saving a file so that no crash, full disk or failed write leaves it half written.

#include <string>
#include <string_view>

namespace veltrane::hosteditor {

// Writes bytes to a temporary file in the file's directory, syncs it and renames it over the
// file, which keeps its permissions (and its owner, where the process may set it). A symbolic
// link is followed: its target is replaced, the link stays. False, with "PATH: why" in *err,
// when the file could not be written; it is then as it was.
[[nodiscard]] bool SaveFileSafely(const std::string& path, std::string_view bytes,
                                  std::string* err);

}  // namespace veltrane::hosteditor
