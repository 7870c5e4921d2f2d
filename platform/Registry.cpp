/*
 * Serves registry keys and typed values from store files, one location for each root. OpenKey
 * loads the store into document_, and reads are answered from that copy. Writes change the copy
 * and are queued in pending_, which CloseKey hands to the store file in a single update. The
 * location is kept in store_ while a key is open, so redirecting a root affects only later calls
 * of OpenKey.
 */
#include "platform/Registry.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/AsciiText.h"
#include "platform/RegistryStoreFile.h"
#include "platform/runtime/HostRuntime.h"

namespace veltrane {

namespace {

// XDG_CONFIG_HOME counts only as an absolute path. Otherwise a non-empty HOME is used, then the
// home directory of the user database: HOME=/home/u gives /home/u/.config/veltrane/user.reg.
std::string DefaultUserStorePath() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
    return std::string(config) + "/veltrane/user.reg";
  std::string home;
  if (const char* env = std::getenv("HOME"); env && env[0]) {
    home = env;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  return home + "/.config/veltrane/user.reg";
}

}  // namespace

const char* RegistryRootName(RegistryRoot root) {
  return root == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

RegistryStoreLocation RegistryStore(RegistryRoot root) {
  // An override wins for either root; without one, only the user store is writable.
  if (const auto& set = RegistryStoreOverride(root)) return *set;
  if (root == HKEY_CURRENT_USER) return {DefaultUserStorePath(), true};
  return {"/etc/veltrane/machine.reg", false};
}

void SetRegistryStore(RegistryRoot root, std::string path, bool writable) {
  RegistryStoreOverride(root) = RegistryStoreLocation{std::move(path), writable};
}

void ResetRegistryStores() {
  RegistryStoreOverride(HKEY_CURRENT_USER).reset();
  RegistryStoreOverride(HKEY_LOCAL_MACHINE).reset();
}

TRegistry::~TRegistry() {
  (void)CloseKey();  // as the toolkit's: whoever needs to know closes the key first
}

// Backslashes at either end do not matter: "\Software\X\" under the user root becomes
// "HKEY_CURRENT_USER\Software\X". An empty key leaves the root name and one backslash.
std::string RegistryKeyPath(RegistryRoot root, std::string_view key) {
  while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
  while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
  return std::string(RegistryRootName(root)) + "\\" + std::string(key);
}

// A key still open is closed first, which stores its queued writes but drops their status; call
// CloseKey beforehand to learn it. The members are set only after every step that can fail, so a
// failed open leaves no key open.
Status TRegistry::OpenKey(std::string_view key, bool canCreate) {
  (void)CloseKey();
  RegistryStoreLocation store = RegistryStore(RootKey);
  const std::string path = RegistryKeyPath(RootKey, key);

  Result<RegistryDocument> document = ReadStoreFile(store.path);
  if (!document) return document.error();
  if (!document->HasKey(path)) {
    if (!canCreate) return Error{ErrorKind::NotFound, store.path + ": no key " + path};
    if (!store.writable)
      return Error{ErrorKind::NotWritable, store.path + ": read-only, cannot create " + path};
    document = UpdateStoreFile(store.path, [&](RegistryDocument& current) {
      // The key is looked up again because another program may have created it since the first
      // read.
      if (current.HasKey(path)) return false;
      current.AddKey(path);
      return true;
    });
    if (!document) return document.error();
  }
  // A store that cannot be written still opens for reading. The reason is kept, and Write returns
  // it later.
  Status writable = store.writable ? CheckStoreWritable(store.path)
                                   : Error{ErrorKind::NotWritable, store.path + ": read-only"};
  writable_ = writable.ok();
  if (!writable_) whyNotWritable_ = writable.error().message;
  document_ = std::move(document).value();
  store_ = std::move(store);
  keyPath_ = std::move(path);
  open_ = true;
  return {};
}

// The key ends up closed and the queue emptied even when storing fails, so the returned status is
// the only sign of lost writes.
Status TRegistry::CloseKey() {
  if (!open_) return {};
  Status stored;
  if (!pending_.empty()) {
    const Result<RegistryDocument> updated =
        UpdateStoreFile(store_.path, [&](RegistryDocument& document) {
          bool changed = false;
          for (const NamedRegistryValue& write : pending_) {
            if (document.SetValue(keyPath_, write.name, write.value)) changed = true;
          }
          // False tells the update that no queued value altered the document.
          return changed;
        });
    if (!updated) stored = updated.error();
  }
  open_ = false;
  writable_ = false;
  whyNotWritable_.clear();
  keyPath_.clear();
  document_ = RegistryDocument();
  pending_.clear();
  return stored;
}

const RegistryValue* TRegistry::Find(std::string_view name) const {
  return open_ ? document_.FindValue(keyPath_, name) : nullptr;
}

bool TRegistry::ValueExists(std::string_view name) const {
  return Find(name) != nullptr;
}

std::optional<bool> TRegistry::ReadBool(std::string_view name) const {
  // Any non-zero number counts as true; a missing value or one of another type gives none.
  if (const auto n = ReadInteger(name)) return *n != 0;
  return std::nullopt;
}

std::optional<std::int32_t> TRegistry::ReadInteger(std::string_view name) const {
  const RegistryValue* value = Find(name);
  if (!value || value->type != RegistryValueType::Dword) return std::nullopt;
  // The 32 bits are reinterpreted, the reverse of WriteInteger: -1 is stored as 4294967295 and
  // read back as -1.
  return static_cast<std::int32_t>(value->dword);
}

std::optional<std::string> TRegistry::ReadString(std::string_view name) const {
  const RegistryValue* value = Find(name);
  if (!value || value->type != RegistryValueType::String) return std::nullopt;
  return value->text;
}

std::vector<RegistryStringValue> TRegistry::ReadStringValues() const {
  std::vector<RegistryStringValue> values;
  if (!open_) return values;
  for (NamedRegistryValue& named : document_.Values(keyPath_)) {
    if (named.value.type == RegistryValueType::String)
      values.push_back({std::move(named.name), std::move(named.value.text)});
  }
  return values;
}

Status TRegistry::Write(std::string_view name, const RegistryValue& value) {
  if (!open_ || !writable_)
    return Error{ErrorKind::NotWritable, open_ ? whyNotWritable_ : "no key is open"};
  // The copy in memory changes at once, so that reads before CloseKey already see the new value.
  document_.SetValue(keyPath_, name, value);
  const auto written = std::find_if(pending_.begin(), pending_.end(), [name](const auto& write) {
    return SameText(write.name, name);
  });
  // A name is queued once, whatever its letter case: writing "Width" and then "WIDTH" keeps one
  // entry with the later value.
  if (written != pending_.end())
    written->value = value;
  else
    pending_.push_back({std::string(name), value});
  return {};
}

Status TRegistry::WriteBool(std::string_view name, bool value) {
  return Write(name, RegistryValue::Dword(value ? 1 : 0));
}

Status TRegistry::WriteInteger(std::string_view name, std::int32_t value) {
  return Write(name, RegistryValue::Dword(static_cast<std::uint32_t>(value)));
}

Status TRegistry::WriteString(std::string_view name, std::string_view value) {
  return Write(name, RegistryValue::String(std::string(value)));
}

}  // namespace veltrane
