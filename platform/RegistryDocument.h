#pragma once
// The text of a registry store file in the format of registry exports: a first line "REGEDIT4",
// then keys as "[FULL\KEY\PATH]" sections holding "Name"=dword:0000000a and "Name"="text" lines.
// Everything it does not interpret (comments, default values, other value types, odd lines)
// is kept byte for byte, each line with its own line end, so a rewrite changes only the values
// that were set. New lines take the line end of the first line (LF for a new store).
//
// A hand-edited store may repeat a key or a value. It reads as an import of the file would:
// the sections of a key add up, and of a value named twice the last one counts. Setting a
// value of such a key leaves one of each: the key's later sections join its first, and a
// repeated value stays at the place of its first line with the text of its last.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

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
  // like a name ("\"") but is malformed: Corrupt, with "line N: why".
  static Result<RegistryDocument> Parse(std::string_view text);

  // The document as text, each line with its own line end.
  std::string Text() const;

  // Key paths and value names compare without regard to ASCII letter case. A path is the full
  // path, root included: "HKEY_CURRENT_USER\Software\Veltrane".
  bool HasKey(std::string_view path) const;
  // Appends the key at the end of the document unless it is there already.
  void AddKey(std::string_view path);

  // The last line of that name in the key's sections.
  const RegistryValue* FindValue(std::string_view path, std::string_view name) const;
  // The key's named values, each once, in the order of their first lines; empty for a missing
  // key.
  std::vector<NamedRegistryValue> Values(std::string_view path) const;
  // A changed value keeps its place, its stored name and its line end; a new one goes at the
  // end of its key, and a missing key is added first. True when the text changed: setting the
  // value a key already holds, once, leaves its line as it was written.
  bool SetValue(std::string_view path, std::string_view name, const RegistryValue& value);
  // Removes the value from its key; false when the key has no such value.
  bool RemoveValue(std::string_view path, std::string_view name);

 private:
  struct Line {
    std::string raw;  // without its end; a continued hex value holds its inner line ends
    std::string end;  // "\n", "\r\n", or empty: the document's own (new lines, a last line)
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
    Line header;
    std::vector<Line> lines;  // everything up to the next section line
  };

  Key* FindKey(std::string_view path);
  const Key* FindKey(std::string_view path) const;
  // The key's one section, its repeats joined into it; true in *changed when there were any.
  Key* JoinKey(std::string_view path, bool* changed);
  std::vector<Line>& LastLines();

  bool bom_ = false;
  bool crlf_ = false;           // the first line ends in CR LF
  std::vector<Line> preamble_;  // the header line and whatever stands before the first key
  std::vector<Key> keys_;
};

}  // namespace veltrane
