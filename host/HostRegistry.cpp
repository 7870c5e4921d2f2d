#include "host/HostRegistry.h"

#include <filesystem>

namespace veltrane::hosteditor {

namespace {

std::string Key(const char* below) {
  std::string key = kHostBaseKey;
  key += below;
  return key;
}

bool StoreFailed(std::string* err, const std::string& what) {
  if (err && err->empty()) *err = what;
  return false;
}

}  // namespace

bool UseRegistryDirectory(const std::string& dir, const std::string& rootDir, std::string* err) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return StoreFailed(err, dir + ": " + ec.message());
  const std::string machine = (std::filesystem::path(dir) / "machine.reg").string();
  SetRegistryStore(HKEY_CURRENT_USER, (std::filesystem::path(dir) / "user.reg").string(), true);
  SetRegistryStore(HKEY_LOCAL_MACHINE, machine, true);
  bool stored = true;
  {
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    if (std::string why; !reg.OpenKey(kHostBaseKey, true, &why)) {
      stored = StoreFailed(err, why);
    } else {
      if (!reg.ValueExists("RootDir")) reg.WriteString("RootDir", rootDir);
      stored = reg.CloseKey(err);
    }
  }
  SetRegistryStore(HKEY_LOCAL_MACHINE, machine, false);
  return stored;
}

bool SeedHostKeys(std::string* err) {
  TRegistry reg;
  std::string why;
  if (!reg.OpenKey(Key("\\Library"), true, &why)) return StoreFailed(err, why);
  if (!reg.ValueExists("SearchPath") && !reg.ValueExists("Search Path"))
    reg.WriteString("SearchPath", "");
  if (!reg.CloseKey(err)) return false;
  if (!reg.OpenKey(Key("\\Known Packages"), true, &why)) return StoreFailed(err, why);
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
    if (!keys.searchPath) keys.searchPath = reg.ReadString("Search Path");
  }
  if (reg.OpenKey(Key("\\Known Packages"), false)) keys.knownPackages = reg.ReadStringValues();
  reg.CloseKey();
  return keys;
}

}  // namespace veltrane::hosteditor
