#pragma once
// What the host checks of a package file before dlopen maps it: the loader trusts the file's
// layout, and a segment that reaches past the end of a cut file kills the process with SIGBUS
// when the loader touches it.

#include <string>

#include "platform/Result.h"

namespace veltrane::hosteditor {

// Succeeds when path is a regular file holding an ELF shared object for this processor whose
// program headers and segments all lie within the file. Fails, with "PATH: why", for a file that
// is missing (NotFound), no regular file or cannot be read (Unreadable), or is truncated, garbled
// or of another kind (Corrupt).
Status CheckPackageFile(const std::string& path);

}  // namespace veltrane::hosteditor
