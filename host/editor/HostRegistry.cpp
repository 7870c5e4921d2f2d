/*
 * Sets up, seeds and reads the host's registry keys through TRegistry, over stores kept in files.
 * A private directory has to be chosen first, since the later steps go to whichever stores are set
 * by then; seeding then creates the user's keys, and reading collects the values without creating
 * anything. The writing functions return false with a reason in err, whereas reading leaves a
 * missing value unset.
 */
#include "host/editor/HostRegistry.h"

#include <filesystem>

namespace veltrane::hosteditor {

namespace {

std::string Key(const char* below) {
  std::string key = kHostBaseKey;
  key += below;
  return key;
}

// Keeps a message that is already in err, so the first cause is the one reported. It returns false
// so that callers can fail in a single statement.
bool StoreFailed(std::string* err, const std::string& what) {
  if (err && err->empty()) *err = what;
  return false;
}

std::string StoreText(RegistryRoot root, const std::string& key) {
  return RegistryStore(root).path + ": cannot open " + RegistryRootName(root) + "\\" + key;
}

}  // namespace

bool UseRegistryDirectory(const std::string& dir, const std::string& rootDir, std::string* err) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The error code decides, not the function's result: create_directories also returns false when
  // the directory is already there, which is fine here.
  if (ec) return StoreFailed(err, dir + ": " + ec.message());
  const std::string machine = (std::filesystem::path(dir) / "machine.reg").string();
  SetRegistryStore(HKEY_CURRENT_USER, (std::filesystem::path(dir) / "user.reg").string(), true);
  // Writable only for the RootDir step below; the same path is set again as read-only at the end,
  // also when that step failed.
  SetRegistryStore(HKEY_LOCAL_MACHINE, machine, true);
  bool stored = true;
  {
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    if (!reg.OpenKey(kHostBaseKey, true)) {
      stored = StoreFailed(err, StoreText(HKEY_LOCAL_MACHINE, kHostBaseKey));
    } else {
      // A RootDir already stored wins over the argument, so a second start with another rootDir
      // changes nothing.
      if (!reg.ValueExists("RootDir")) reg.WriteString("RootDir", rootDir);
      stored = reg.CloseKey(err);
    }
  }
  SetRegistryStore(HKEY_LOCAL_MACHINE, machine, false);
  return stored;
}

bool SeedHostKeys(std::string* err) {
  TRegistry reg;
  const std::string library = Key("\\Library");
  if (!reg.OpenKey(library, true)) return StoreFailed(err, StoreText(HKEY_CURRENT_USER, library));
  if (!reg.ValueExists("SearchPath") && !reg.ValueExists("Search Path"))
    reg.WriteString("SearchPath", "");
  // Closing can fail too, and its result is checked before the next key is opened, so a failure
  // here leaves the packages key untouched.
  if (!reg.CloseKey(err)) return false;
  const std::string packages = Key("\\Known Packages");
  if (!reg.OpenKey(packages, true)) return StoreFailed(err, StoreText(HKEY_CURRENT_USER, packages));
  return reg.CloseKey(err);
}

HostKeys ReadHostKeys() {
  HostKeys keys;
  TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  if (reg.OpenKey(kHostBaseKey, false)) keys.rootDir = reg.ReadString("RootDir");
  reg.CloseKey();
  reg.RootKey = HKEY_CURRENT_USER;
  if (reg.OpenKey(Key("\\Library"), false)) {
    keys.searchPath = reg.ReadString("SearchPath");
    // Falls back when the value is absent, not when it is empty: an empty SearchPath, as seeding
    // writes it, still hides the other spelling.
    if (!keys.searchPath) keys.searchPath = reg.ReadString("Search Path");
  }
  if (reg.OpenKey(Key("\\Known Packages"), false)) keys.knownPackages = reg.ReadStringValues();
  reg.CloseKey();
  return keys;
}

}  // namespace veltrane::hosteditor
