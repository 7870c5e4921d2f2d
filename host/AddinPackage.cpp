#include "host/AddinPackage.h"

#include <dlfcn.h>

#include <cstdio>
#include <exception>
#include <filesystem>

#include "host/PackageFile.h"
#include "platform/runtime/HostRuntime.h"

namespace veltrane::hosteditor {

namespace {

using EntryPoint = void (*)();

// The package promises no exceptions across its boundary; a broken one still must not end the
// host, whose user may have unsaved work.
bool Run(EntryPoint entry, const char* name, std::string* why) {
  try {
    entry();
    return true;
  } catch (const std::exception& e) {
    *why = std::string(name) + " failed: " + e.what();
  } catch (...) {
    *why = std::string(name) + " failed";
  }
  return false;
}

}  // namespace

AddinPackage::~AddinPackage() {
  Unload();
}

Status AddinPackage::Load(const std::string& path) {
  Unload();
  auto fail = [&](const std::string& why) { return Error{ErrorKind::Corrupt, path + ": " + why}; };
  // The loader maps whatever the file claims to hold; a cut file must not reach it.
  if (Status sound = CheckPackageFile(path); !sound) return sound;
  ::dlerror();
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // The loader's message names the file itself.
    const char* why = ::dlerror();
    std::string text = why ? why : "cannot be loaded";
    if (text.starts_with(path + ": ")) text.erase(0, path.size() + 2);
    return fail(text);
  }
  EntryPoint entries[3] = {};
  const char* const names[3] = {"Initialize", "Register", "Finalize"};
  for (int i = 0; i < 3; ++i) {
    entries[i] = reinterpret_cast<EntryPoint>(::dlsym(handle, names[i]));
    if (!entries[i]) {
      ::dlclose(handle);
      return fail(std::string("no entry point ") + names[i] + ": not an add-in package");
    }
  }
  handle_ = handle;
  finalize_ = entries[2];
  const std::size_t before = RegisteredExperts().size();
  std::string why;
  if (!Run(entries[0], names[0], &why) || !Run(entries[1], names[1], &why)) {
    Unload();
    return fail(why);
  }
  if (RegisteredExperts().size() == before) {
    Unload();
    return fail("Register registered no add-in");
  }
  return {};
}

void AddinPackage::Unload() {
  if (!handle_) return;
  std::string why;
  if (!Run(finalize_, "Finalize", &why)) ::fprintf(stderr, "veltrane-host: %s\n", why.c_str());
  ReleaseLibraryExperts();
  if (beforeUnload_) beforeUnload_();
  ::dlclose(handle_);
  handle_ = nullptr;
  finalize_ = nullptr;
}

std::vector<std::string> PackageCandidates(const std::string& programDir) {
  const std::filesystem::path dir(programDir);
  return {(dir / "libveltrane.so").string(),
          (dir.parent_path() / "lib" / "libveltrane.so").string()};
}

}  // namespace veltrane::hosteditor
