#include "platform/RegistryDocument.h"

#include <algorithm>

#include "platform/AsciiText.h"

namespace veltrane {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlankLine(std::string_view s) {
  return TrimBlanks(s).empty();
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

// Reads a quoted text starting at s[pos] == '"'; pos ends after the closing quote.
bool ReadQuoted(std::string_view s, std::size_t& pos, std::string& out) {
  ++pos;
  while (pos < s.size()) {
    const char c = s[pos++];
    if (c == '"') return true;
    if (c != '\\' || pos == s.size()) {
      out += c;
      continue;
    }
    const char e = s[pos++];
    switch (e) {
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:  // not an escape we write: keep both characters as they stand
        out += '\\';
        out += e;
    }
  }
  return false;
}

// Line breaks are escaped too, so that a value never spans lines.
std::string Quoted(std::string_view s) {
  // ReadQuoted undoes this. Doubling the backslash keeps C:\new apart from a line break: it is
  // written C:\\new and reads back unchanged.
  std::string out = "\"";
  for (const char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return out;
}

std::string FormatValueLine(std::string_view name, const RegistryValue& value) {
  std::string line = Quoted(name) + "=";
  if (value.type == RegistryValueType::Dword) {
    line += "dword:";
    // Highest four bits first, with leading zeros: 10 gives seven zeros and then the digit for
    // ten.
    for (int shift = 28; shift >= 0; shift -= 4) line += kHexDigits[(value.dword >> shift) & 0xF];
  } else {
    line += Quoted(value.text);
  }
  return line;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = LowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The data after "=": a dword, a string, or a type this store does not interpret.
bool ReadValueData(std::string_view data, RegistryValue* value, std::string* why) {
  if (StartsWithNoCase(data, "dword:")) {
    const std::string_view digits = TrimBlanks(data.substr(6));
    // Eight digits are 32 bits, so n cannot overflow below; 1F gives 1 * 16 + 15 = 31.
    if (digits.empty() || digits.size() > 8) {
      *why = "a dword needs 1 to 8 hex digits";
      return false;
    }
    std::uint32_t n = 0;
    for (const char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) {
        *why = "a dword needs 1 to 8 hex digits";
        return false;
      }
      n = n * 16 + static_cast<std::uint32_t>(d);
    }
    *value = RegistryValue::Dword(n);
    return true;
  }
  if (!data.empty() && data.front() == '"') {
    std::size_t pos = 0;
    std::string text;
    if (!ReadQuoted(data, pos, text)) {
      *why = "the text has no closing quote";
      return false;
    }
    if (!TrimBlanks(data.substr(pos)).empty()) {
      *why = "characters after the closing quote";
      return false;
    }
    *value = RegistryValue::String(std::move(text));
    return true;
  }
  *value = RegistryValue{};
  // Data of other kinds counts as success with type Other: the line is kept as raw text, and the
  // typed reads treat the value as absent.
  return true;
}

}  // namespace

RegistryDocument::RegistryDocument() {
  // preamble_ thus holds a line from the start: Parse overwrites entry 0 with the header as read,
  // and AddKey relies on it when there are no keys.
  preamble_.push_back(Line::Raw(std::string(kHeader)));
}

Result<RegistryDocument> RegistryDocument::Parse(std::string_view text) {
  RegistryDocument doc;
  if (text.substr(0, kBom.size()) == kBom) {
    doc.bom_ = true;
    text.remove_prefix(kBom.size());
  }
  if (IsBlankLine(text)) return doc;

  struct PhysicalLine {
    std::string_view text;
    std::string_view end;
  };
  std::vector<PhysicalLine> lines;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    std::string_view lineEnd = end < text.size() ? "\n" : "";
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      if (!lineEnd.empty()) lineEnd = "\r\n";
    }
    lines.push_back({line, lineEnd});
    pos = end + 1;
  }
  doc.crlf_ = lines[0].end == "\r\n";

  auto fail = [](std::size_t index, const std::string& why) {
    return Error{ErrorKind::Corrupt, "line " + std::to_string(index + 1) + ": " + why};
  };
  if (TrimBlanks(lines[0].text) != kHeader)
    return fail(0, "the store does not begin with REGEDIT4");
  doc.preamble_[0].raw = lines[0].text;
  doc.preamble_[0].end = lines[0].end;

  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::string_view line = lines[k].text;
    const std::string_view trimmed = TrimBlanks(line);
    if (!trimmed.empty() && trimmed.front() == '[') {
      if (trimmed.back() != ']') return fail(k, "a key line without its closing \"]\"");
      Line header = Line::Raw(std::string(line));
      header.end = lines[k].end;
      doc.keys_.push_back(
          {std::string(trimmed.substr(1, trimmed.size() - 2)), std::move(header), {}});
      continue;
    }
    Line entry = Line::Raw(std::string(line));
    if (!trimmed.empty() && trimmed.front() == '"') {
      if (doc.keys_.empty()) return fail(k, "a value outside any key");
      std::size_t pos = 0;
      if (!ReadQuoted(trimmed, pos, entry.name)) return fail(k, "a value name without its quote");
      if (pos == trimmed.size() || trimmed[pos] != '=') return fail(k, "a value without \"=\"");
      std::string why;
      if (!ReadValueData(trimmed.substr(pos + 1), &entry.value, &why)) return fail(k, why);
      entry.isValue = true;
      // A hex value continues on the next line after a trailing backslash.
      if (entry.value.type == RegistryValueType::Other) {
        while (TrimBlanks(lines[k].text).ends_with('\\') && k + 1 < lines.size()) {
          entry.raw += lines[k].end;
          entry.raw += lines[++k].text;
        }
      }
    }
    entry.end = lines[k].end;
    doc.LastLines().push_back(std::move(entry));
  }
  return doc;
}

std::string RegistryDocument::Text() const {
  const std::string_view newLine = crlf_ ? "\r\n" : "\n";
  std::string out(bom_ ? kBom : "");
  auto emit = [&](const Line& line) {
    out += line.raw;
    // A last line read without an end gets the document's own one, so that a key or value added
    // after it starts on a new line.
    out += line.end.empty() ? newLine : line.end;
  };
  for (const Line& line : preamble_) emit(line);
  for (const Key& key : keys_) {
    emit(key.header);
    for (const Line& line : key.lines) emit(line);
  }
  return out;
}

std::vector<RegistryDocument::Line>& RegistryDocument::LastLines() {
  return keys_.empty() ? preamble_ : keys_.back().lines;
}

RegistryDocument::Key* RegistryDocument::FindKey(std::string_view path) {
  for (Key& key : keys_) {
    if (SameText(key.path, path)) return &key;
  }
  return nullptr;
}

const RegistryDocument::Key* RegistryDocument::FindKey(std::string_view path) const {
  return const_cast<RegistryDocument*>(this)->FindKey(path);
}

bool RegistryDocument::HasKey(std::string_view path) const {
  return FindKey(path) != nullptr;
}

void RegistryDocument::AddKey(std::string_view path) {
  if (HasKey(path)) return;
  std::vector<Line>& last = LastLines();
  // An empty list here can only be that of the last key, since the preamble holds the header line;
  // the key's own header is then the line to look at.
  const std::string& lastRaw = last.empty() ? keys_.back().header.raw : last.back().raw;
  // A blank line parts the new key from the content before it, unless one is there.
  if (!IsBlankLine(lastRaw)) last.push_back(Line{});
  std::string header;
  header.reserve(path.size() + 2);
  header += '[';
  header += path;
  header += ']';
  keys_.push_back({std::string(path), Line::Raw(std::move(header)), {}});
}

const RegistryValue* RegistryDocument::FindValue(std::string_view path,
                                                 std::string_view name) const {
  // The search goes on after a hit, so the last match wins. The pointer leads into the document
  // and holds until its lines change.
  const RegistryValue* found = nullptr;
  for (const Key& key : keys_) {
    if (!SameText(key.path, path)) continue;
    for (const Line& line : key.lines) {
      if (line.isValue && SameText(line.name, name)) found = &line.value;
    }
  }
  return found;
}

std::vector<NamedRegistryValue> RegistryDocument::Values(std::string_view path) const {
  std::vector<NamedRegistryValue> values;
  for (const Key& key : keys_) {
    if (!SameText(key.path, path)) continue;
    for (const Line& line : key.lines) {
      if (!line.isValue) continue;
      // A repeat gives its value to the entry already listed, which keeps the place and spelling
      // of the first: "A"=1, "B"=2, "a"=3 yield A with 3, then B with 2.
      const auto seen = std::find_if(values.begin(), values.end(), [&](const auto& named) {
        return SameText(named.name, line.name);
      });
      if (seen == values.end())
        values.push_back({line.name, line.value});
      else
        seen->value = line.value;
    }
  }
  return values;
}

namespace {

// After the last non-blank line, so that the blank line before the next key stays put.
template <typename Lines>
auto AfterLastContent(Lines& lines) {
  // base() of the reverse hit is the position just after it; with blank lines alone it is the
  // beginning.
  return std::find_if(lines.rbegin(), lines.rend(),
                      [](const auto& line) { return !IsBlankLine(line.raw); })
      .base();
}

}  // namespace

RegistryDocument::Key* RegistryDocument::JoinKey(std::string_view path, bool* changed) {
  Key* first = FindKey(path);
  if (!first) return nullptr;
  const std::size_t firstIndex = static_cast<std::size_t>(first - keys_.data());
  for (std::size_t k = keys_.size() - 1; k > firstIndex; --k) {
    if (!SameText(keys_[k].path, path)) continue;
    // The later section's own blank tail goes with it; the lines before its header stay, as
    // they part the keys around it.
    std::vector<Line>& later = keys_[k].lines;
    later.erase(AfterLastContent(later), later.end());
    std::vector<Line>& lines = keys_[firstIndex].lines;
    lines.insert(AfterLastContent(lines), std::make_move_iterator(later.begin()),
                 std::make_move_iterator(later.end()));
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(k));
    *changed = true;
  }
  std::vector<Line>& lines = keys_[firstIndex].lines;
  // This pass leaves one line for each name. It erases only behind i, so the index stays valid:
  // "A"=1, "B"=2, "a"=3 become "a"=3, "B"=2.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].isValue) continue;
    const std::string name = lines[i].name;
    auto repeats = [&](const Line& line) { return line.isValue && SameText(line.name, name); };
    const auto after = lines.begin() + static_cast<std::ptrdiff_t>(i) + 1;
    const auto last = std::find_if(lines.rbegin(), std::make_reverse_iterator(after), repeats);
    if (last == std::make_reverse_iterator(after)) continue;
    // Copied before remove_if overwrites the lines behind i. The line end stays with the place, as
    // the last line of a file may have none.
    Line kept = *last;
    kept.end = lines[i].end;
    lines.erase(std::remove_if(after, lines.end(), repeats), lines.end());
    lines[i] = std::move(kept);
    *changed = true;
  }
  return &keys_[firstIndex];
}

bool RegistryDocument::SetValue(std::string_view path, std::string_view name,
                                const RegistryValue& value) {
  bool changed = false;
  Key* key = JoinKey(path, &changed);
  if (!key) {
    AddKey(path);
    key = &keys_.back();
  }
  for (Line& line : key->lines) {
    if (line.isValue && SameText(line.name, name)) {
      // The value is the same, but joining sections or repeats may already have changed the text.
      if (line.value == value) return changed;
      line.value = value;
      // Text writes raw, so it is renewed with the value; using line.name keeps the stored
      // spelling.
      line.raw = FormatValueLine(line.name, value);
      return true;
    }
  }
  // The empty end makes Text use the document's line end.
  key->lines.insert(AfterLastContent(key->lines),
                    Line{FormatValueLine(name, value), {}, true, std::string(name), value});
  return true;
}

bool RegistryDocument::RemoveValue(std::string_view path, std::string_view name) {
  bool joined = false;
  // Joining first leaves one line of that name; erasing one of several would let another come to
  // light.
  Key* key = JoinKey(path, &joined);
  if (!key) return false;
  const auto found = std::find_if(key->lines.begin(), key->lines.end(), [name](const Line& line) {
    return line.isValue && SameText(line.name, name);
  });
  if (found == key->lines.end()) return false;
  key->lines.erase(found);
  return true;
}

}  // namespace veltrane
