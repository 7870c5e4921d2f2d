#pragma once
// What the host checks of a package file before dlopen maps it: the loader trusts the file's
// layout, and a segment that reaches past the end of a cut file kills the process with SIGBUS
// when the loader touches it.

#include <string>

namespace veltrane::hosteditor {

// True when path is a regular file holding an ELF shared object for this processor whose
// program headers and segments all lie within the file. False, with "PATH: why" in *err, for a
// file that is missing, truncated, garbled or of another kind.
[[nodiscard]] bool CheckPackageFile(const std::string& path, std::string* err);

}  // namespace veltrane::hosteditor
