#pragma once
// The host's own keys in the registry: where it is installed (HKEY_LOCAL_MACHINE), its library
// search path and its known packages (HKEY_CURRENT_USER), below the key the add-in asks for.

#include <optional>
#include <string>
#include <vector>

#include "host/MachineSources.h"
#include "platform/Registry.h"

namespace veltrane::hosteditor {

inline constexpr const char* kHostBaseKey = "Software\\Borland\\Delphi\\4.0";
// The original IDE's previous version, whose RootDir gives the add-in its default VCL path.
inline constexpr const char* kPreviousHostKey = "Software\\Borland\\Delphi\\3.0";

// Keeps the registry in DIR/user.reg and DIR/machine.reg, creating DIR: a store of one's own, as
// the tests and the demo use; the machine store is then filled as UseMachineStore does, with its
// sources root DIR/root.
Status UseRegistryDirectory(const std::string& dir, const std::string& rootDir,
                            const MachineSources& sources = {});

// Like an installer, the host writes into the machine store what is missing of its RootDir;
// afterwards the store is read-only, as it is at /etc. Where the Free Pascal sources are
// installed, sourcesRoot becomes a root directory whose Source and Sources (where the add-in looks
// for the two versions' sources) lead to them, and it is the RootDir of both versions' keys;
// otherwise RootDir is rootDir, where the host is installed.
Status UseMachineStore(const std::string& machineStore, const std::string& sourcesRoot,
                       const std::string& rootDir, const MachineSources& sources);

// Where the host keeps a machine store of its own when the machine has none at /etc:
// $XDG_DATA_HOME/veltrane-host (~/.local/share/veltrane-host by default).
std::string HostDataDirectory();

// What the host's first run writes into the user's store: its library key with searchPath as
// its search path (unless either spelling of the value is there) and its known packages key.
Status SeedHostKeys(const std::string& searchPath = "");

struct HostKeys {
  std::optional<std::string> rootDir;
  std::optional<std::string> searchPath;  // "SearchPath", else "Search Path"
  std::vector<RegistryStringValue> knownPackages;
};

HostKeys ReadHostKeys();

}  // namespace veltrane::hosteditor
