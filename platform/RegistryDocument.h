#pragma once
// The text of a registry store file in the format of registry exports: a first line "REGEDIT4",
// then keys as "[FULL\KEY\PATH]" sections holding "Name"=dword:0000000a and "Name"="text" lines.
// Everything it does not interpret (comments, default values, other value types, odd lines)
// is kept byte for byte, so a rewrite changes only the values that were set.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

enum class RegistryValueType { Dword, String, Other };

struct RegistryValue {
  RegistryValueType type = RegistryValueType::Other;
  std::uint32_t dword = 0;
  std::string text;

  static RegistryValue Dword(std::uint32_t value) { return {RegistryValueType::Dword, value, {}}; }
  static RegistryValue String(std::string value) {
    return {RegistryValueType::String, 0, std::move(value)};
  }
  bool operator==(const RegistryValue&) const = default;
};

struct NamedRegistryValue {
  std::string name;
  RegistryValue value;
};

class RegistryDocument final {
 public:
  // An empty store: the header line alone.
  RegistryDocument();

  // An empty (or blank) text is an empty store. Fails on a text without the header line, a
  // section line without its "]", a value line outside a key, and a value line that starts
  // like a name ("\"") but is malformed: false, with "line N: why" in *err.
  [[nodiscard]] static bool Parse(std::string_view text, RegistryDocument* document,
                                  std::string* err);

  // The document as text, with the line ends it was read with (LF for a new store).
  std::string Text() const;

  // Key paths and value names compare without regard to ASCII letter case. A path is the full
  // path, root included: "HKEY_CURRENT_USER\Software\Veltrane".
  bool HasKey(std::string_view path) const;
  // Appends the key at the end of the document unless it is there already.
  void AddKey(std::string_view path);

  const RegistryValue* FindValue(std::string_view path, std::string_view name) const;
  // The key's named values in the order they stand; empty for a missing key.
  std::vector<NamedRegistryValue> Values(std::string_view path) const;
  // A changed value keeps its place and its stored name; a new one goes at the end of its key,
  // and a missing key is added first.
  void SetValue(std::string_view path, std::string_view name, const RegistryValue& value);
  // Removes the value's line from its key; false when the key has no such value.
  bool RemoveValue(std::string_view path, std::string_view name);

 private:
  struct Line {
    std::string raw;  // may span several physical lines (a continued hex value)
    bool isValue = false;
    std::string name;
    RegistryValue value;
    static Line Raw(std::string text) {
      Line line;
      line.raw = std::move(text);
      return line;
    }
  };
  struct Key {
    std::string path;
    std::string header;
    std::vector<Line> lines;  // everything up to the next section line
  };

  Key* FindKey(std::string_view path);
  const Key* FindKey(std::string_view path) const;
  std::vector<Line>& LastLines();

  bool bom_ = false;
  bool crlf_ = false;
  std::vector<Line> preamble_;  // the header line and whatever stands before the first key
  std::vector<Key> keys_;
};

}  // namespace veltrane
