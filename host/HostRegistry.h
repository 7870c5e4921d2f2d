#pragma once
// The host's own keys in the registry: where it is installed (HKEY_LOCAL_MACHINE), its library
// search path and its known packages (HKEY_CURRENT_USER), below the key the add-in asks for.

#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace veltrane::hosteditor {

inline constexpr const char* kHostBaseKey = "Software\\Borland\\Delphi\\4.0";

// Keeps the registry in DIR/user.reg and DIR/machine.reg, creating DIR: a store of one's own, as
// the tests and the demo use. Like an installer, the host writes its RootDir into that machine
// store when it is missing; afterwards the machine store is read-only, as it is at /etc.
Status UseRegistryDirectory(const std::string& dir, const std::string& rootDir);

// What the host's first run writes into the user's store: its library key with an empty search
// path (unless either spelling of the value is there) and its known packages key.
Status SeedHostKeys();

struct HostKeys {
  std::optional<std::string> rootDir;
  std::optional<std::string> searchPath;  // "SearchPath", else "Search Path"
  std::vector<RegistryStringValue> knownPackages;
};

HostKeys ReadHostKeys();

}  // namespace veltrane::hosteditor
