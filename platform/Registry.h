#pragma once
// The registry as the add-in uses it: a root, one open key, and Bool, Integer and String values,
// kept in one store file per root.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RegistryDocument.h"
#include "platform/Result.h"

namespace veltrane {

enum class RegistryRoot { CurrentUser, LocalMachine };

inline constexpr RegistryRoot HKEY_CURRENT_USER = RegistryRoot::CurrentUser;
inline constexpr RegistryRoot HKEY_LOCAL_MACHINE = RegistryRoot::LocalMachine;

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE", the first component of a key's full path.
const char* RegistryRootName(RegistryRoot root);
// The key's full path in its store, root included; leading and trailing "\" of key dropped.
std::string RegistryKeyPath(RegistryRoot root, std::string_view key);

struct RegistryStoreLocation {
  std::string path;
  bool writable = true;
};

// HKEY_CURRENT_USER lives in $XDG_CONFIG_HOME/veltrane/user.reg (~/.config/... by default),
// HKEY_LOCAL_MACHINE in the read-only /etc/veltrane/machine.reg; the host and tests point them
// elsewhere. Reset brings back the defaults.
RegistryStoreLocation RegistryStore(RegistryRoot root);
void SetRegistryStore(RegistryRoot root, std::string path, bool writable = true);
void ResetRegistryStores();

struct RegistryStringValue {
  std::string name;
  std::string text;
  bool operator==(const RegistryStringValue&) const = default;
};

// The writes made while a key is open are collected (reads of the key see them) and stored
// when the key is closed, as one rewrite of the store: all of them or, when that fails, none.
class TRegistry final {
 public:
  RegistryRoot RootKey = HKEY_CURRENT_USER;

  TRegistry() = default;
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;
  // Closes the open key, storing its writes.
  ~TRegistry();

  // Opens a key below RootKey ("Software\Veltrane"; a leading "\" is allowed), closing the open
  // one first (call CloseKey to learn whether its writes were stored). With canCreate a missing
  // key is created in the store at once. Fails, with "PATH: why", when the store cannot be read
  // (Unreadable) or parsed (Corrupt), when the key is missing and may not be created (NotFound)
  // or cannot be (NotWritable). As the toolkit's OpenKey answers whether the key opened, the
  // result tests as a Boolean.
  Status OpenKey(std::string_view key, bool canCreate);
  // Stores the open key's writes: the store is read again under its lock, these values are
  // set in it, the values others wrote meanwhile stay. Fails, with "PATH: why", when they could
  // not be stored; the store is then as it was.
  Status CloseKey();
  bool HasOpenKey() const { return open_; }

  // With no open key every value is absent. A value of another type than the one asked for
  // reads as absent too, so the caller's default applies.
  bool ValueExists(std::string_view name) const;
  std::optional<bool> ReadBool(std::string_view name) const;  // a dword, on when non-zero
  std::optional<std::int32_t> ReadInteger(std::string_view name) const;
  std::optional<std::string> ReadString(std::string_view name) const;
  // The key's string values in store order; values of other types are left out.
  std::vector<RegistryStringValue> ReadStringValues() const;

  // Succeeds when the value is taken for storing at CloseKey; NotWritable with no open key or a
  // store that may not be written (the machine's, or one its owner made read-only), saying why.
  Status WriteBool(std::string_view name, bool value);
  Status WriteInteger(std::string_view name, std::int32_t value);
  Status WriteString(std::string_view name, std::string_view value);

 private:
  const RegistryValue* Find(std::string_view name) const;
  Status Write(std::string_view name, const RegistryValue& value);

  bool open_ = false;
  bool writable_ = false;
  std::string whyNotWritable_;  // "PATH: why", while an open key may not be written
  RegistryStoreLocation store_;
  std::string keyPath_;                      // full path, root included
  RegistryDocument document_;                // the store as of the open, with the writes since
  std::vector<NamedRegistryValue> pending_;  // the writes since the open, each name once
};

}  // namespace veltrane
