#include "host/HostRegistry.h"

#include <filesystem>

namespace veltrane::hosteditor {

namespace {

std::string Key(const char* below) {
  std::string key = kHostBaseKey;
  key += below;
  return key;
}

}  // namespace

Status UseRegistryDirectory(const std::string& dir, const std::string& rootDir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return Error{ErrorKind::NotWritable, dir + ": " + ec.message()};
  const std::string machine = (std::filesystem::path(dir) / "machine.reg").string();
  SetRegistryStore(HKEY_CURRENT_USER, (std::filesystem::path(dir) / "user.reg").string(), true);
  SetRegistryStore(HKEY_LOCAL_MACHINE, machine, true);
  Status stored;
  {
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    stored = reg.OpenKey(kHostBaseKey, true);
    if (stored) {
      // A store its owner made read-only keeps what it holds.
      if (!reg.ValueExists("RootDir")) (void)reg.WriteString("RootDir", rootDir);
      stored = reg.CloseKey();
    }
  }
  SetRegistryStore(HKEY_LOCAL_MACHINE, machine, false);
  return stored;
}

Status SeedHostKeys() {
  TRegistry reg;
  if (Status opened = reg.OpenKey(Key("\\Library"), true); !opened) return opened;
  // A store its owner made read-only keeps what it holds.
  if (!reg.ValueExists("SearchPath") && !reg.ValueExists("Search Path"))
    (void)reg.WriteString("SearchPath", "");
  if (Status closed = reg.CloseKey(); !closed) return closed;
  if (Status opened = reg.OpenKey(Key("\\Known Packages"), true); !opened) return opened;
  return reg.CloseKey();
}

HostKeys ReadHostKeys() {
  HostKeys keys;
  TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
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
