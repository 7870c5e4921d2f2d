/*
 * Sets up the user and machine registry stores, fills in what the host needs there and reads it
 * back. A store has to be chosen first: UseRegistryDirectory sets the user store and hands on to
 * UseMachineStore, which writes RootDir and then closes the machine store to writing. SeedHostKeys
 * and ReadHostKeys take no store as an argument and work on those set through SetRegistryStore.
 * Values already present are kept, so repeated runs do not undo a choice.
 */
#include "host/HostRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace veltrane::hosteditor {

namespace {

// below brings its own leading backslash, as nothing is inserted between it and kHostBaseKey.
std::string Key(const char* below) {
  std::string key = kHostBaseKey;
  key += below;
  return key;
}

// Source and Sources in root lead to sources. A name that is something else than such a link is
// the user's and stays.
Status MakeSourcesRoot(const std::string& root, const std::string& sources) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec) return Error{ErrorKind::NotWritable, root + ": " + ec.message()};
  for (const char* name : {"Source", "Sources"}) {
    const fs::path link = fs::path(root) / name;
    if (fs::is_symlink(link, ec)) {
      if (fs::read_symlink(link, ec) == sources) continue;
      // The link leads elsewhere and is replaced. A failed removal surfaces as an error of the
      // link creation below, which sets ec anew.
      fs::remove(link, ec);
    } else if (fs::exists(link, ec)) {
      continue;
    }
    fs::create_directory_symlink(sources, link, ec);
    if (ec) return Error{ErrorKind::NotWritable, link.string() + ": " + ec.message()};
  }
  return {};
}

}  // namespace

Status UseRegistryDirectory(const std::string& dir, const std::string& rootDir,
                            const MachineSources& sources) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return Error{ErrorKind::NotWritable, dir + ": " + ec.message()};
  SetRegistryStore(HKEY_CURRENT_USER, (std::filesystem::path(dir) / "user.reg").string(), true);
  return UseMachineStore((std::filesystem::path(dir) / "machine.reg").string(),
                         (std::filesystem::path(dir) / "root").string(), rootDir, sources);
}

Status UseMachineStore(const std::string& machineStore, const std::string& sourcesRoot,
                       const std::string& rootDir, const MachineSources& sources) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(machineStore).parent_path(), ec);
  Status made;
  if (sources.fpcSources) made = MakeSourcesRoot(sourcesRoot, *sources.fpcSources);
  // If the sources root could not be made, RootDir falls back to rootDir; the error is kept in
  // made and returned at the end.
  const std::string root = sources.fpcSources && made ? sourcesRoot : rootDir;
  // Writable only for the block below, whose end destroys the TRegistry before the store becomes
  // read-only again.
  SetRegistryStore(HKEY_LOCAL_MACHINE, machineStore, true);
  Status stored;
  {
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    std::vector<const char*> keys = {kHostBaseKey};
    // The add-in's VCL path is the previous version's sources until the user chooses.
    if (root == sourcesRoot) keys.push_back(kPreviousHostKey);
    for (const char* key : keys) {
      stored = reg.OpenKey(key, true);
      // An error leaves the loop, not the function, so that the switch to read-only still happens.
      if (!stored) break;
      // A store its owner made read-only keeps what it holds.
      if (!reg.ValueExists("RootDir")) (void)reg.WriteString("RootDir", root);
      stored = reg.CloseKey();
      if (!stored) break;
    }
  }
  SetRegistryStore(HKEY_LOCAL_MACHINE, machineStore, false);
  if (!made) return made;
  return stored;
}

std::string HostDataDirectory() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // Only an absolute path counts: an unset, empty or relative value such as "data" falls through
  // to HOME, and without HOME the result is "./.local/share/veltrane-host".
  if (data && data[0] == '/') return std::string(data) + "/veltrane-host";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/veltrane-host";
}

Status SeedHostKeys(const std::string& searchPath) {
  TRegistry reg;
  if (Status opened = reg.OpenKey(Key("\\Library"), true); !opened) return opened;
  // A store its owner made read-only keeps what it holds.
  if (!reg.ValueExists("SearchPath") && !reg.ValueExists("Search Path"))
    (void)reg.WriteString("SearchPath", searchPath);
  if (Status closed = reg.CloseKey(); !closed) return closed;
  // Opened with true only to create the key; no value is written to it.
  if (Status opened = reg.OpenKey(Key("\\Known Packages"), true); !opened) return opened;
  return reg.CloseKey();
}

HostKeys ReadHostKeys() {
  HostKeys keys;
  TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  // Opened without creating: if the key is missing, rootDir stays empty and the remaining keys are
  // still read.
  if (reg.OpenKey(kHostBaseKey, false)) keys.rootDir = reg.ReadString("RootDir");
  (void)reg.CloseKey();  // nothing written, so nothing to store
  reg.RootKey = HKEY_CURRENT_USER;
  if (reg.OpenKey(Key("\\Library"), false)) {
    keys.searchPath = reg.ReadString("SearchPath");
    if (!keys.searchPath) keys.searchPath = reg.ReadString("Search Path");
  }
  if (reg.OpenKey(Key("\\Known Packages"), false)) keys.knownPackages = reg.ReadStringValues();
  (void)reg.CloseKey();
  return keys;
}

}  // namespace veltrane::hosteditor
