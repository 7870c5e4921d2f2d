/*
 * Finds the uses clause of a project source with a small scanner and resolves its entries to
 * files. ReadProjectUnits puts the project itself first, then takes the entries from
 * ReadUsesClause, which drives a Scanner over the text. The scanner holds one position that its
 * methods move forward, so the order of calls decides what is read and which comments can name a
 * form. Malformed text raises no error: the entries completed before it are kept.
 */
#include "host/ProjectFile.h"

#include <algorithm>
#include <optional>

#include "host/DiskFile.h"
#include "platform/AsciiText.h"
#include "platform/FileNames.h"

namespace veltrane::hosteditor {

namespace {

bool IsIdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
  return IsIdentStart(c) || (c >= '0' && c <= '9');
}

// The content of a brace comment when it names a form: an identifier, perhaps followed by
// ": TypeName" as later versions write it. Directives and prose name none.
std::optional<std::string> FormNameIn(std::string_view comment) {
  // Without a colon, find gives npos and the whole comment stays. "Form1: TForm" becomes "Form1",
  // while "Main form" is refused below for its inner blank.
  comment = comment.substr(0, comment.find(':'));
  while (!comment.empty() && static_cast<unsigned char>(comment.front()) <= ' ')
    comment.remove_prefix(1);
  while (!comment.empty() && static_cast<unsigned char>(comment.back()) <= ' ')
    comment.remove_suffix(1);
  if (comment.empty() || !IsIdentStart(comment.front()) ||
      !std::all_of(comment.begin(), comment.end(), IsIdentChar))
    return std::nullopt;
  return std::string(comment);
}

// Reads the source as tokens, passing over blanks and comments; the form name of an entry is
// the first brace comment that names one.
class Scanner {
 public:
  // Keeps a view, not a copy: the text must outlive the scanner.
  explicit Scanner(std::string_view text) : text_(text) {}

  // Skips blanks and comments; the brace comments met are offered to *formName when it is
  // still empty.
  void Skip(std::string* formName = nullptr) {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (static_cast<unsigned char>(c) <= ' ') {
        ++pos_;
      } else if (c == '{') {
        const std::size_t end = text_.find('}', pos_);
        const std::string_view body =
            text_.substr(pos_ + 1, end == std::string_view::npos ? end : end - pos_ - 1);
        if (formName && formName->empty() && !body.starts_with('$')) {
          if (auto name = FormNameIn(body)) *formName = std::move(*name);
        }
        // An unclosed comment runs to the end of the text, so nothing after it is read as code.
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else if (text_.substr(pos_, 2) == "(*") {
        const std::size_t end = text_.find("*)", pos_ + 2);
        pos_ = end == std::string_view::npos ? text_.size() : end + 2;
      } else if (text_.substr(pos_, 2) == "//") {
        const std::size_t end = text_.find_first_of("\r\n", pos_);
        pos_ = end == std::string_view::npos ? text_.size() : end;
      } else {
        return;
      }
    }
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  // The '\0' at the end is neither a letter nor a quote, so callers can test Peek without asking
  // AtEnd first.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void Advance() { ++pos_; }

  // A dotted identifier at the position, or empty.
  std::string Identifier() {
    const std::size_t start = pos_;
    if (!IsIdentStart(Peek())) return {};
    // A dot belongs to the name only when an identifier follows: "System.Classes" is one name, but
    // "end." gives "end" and leaves the dot.
    while (!AtEnd() && (IsIdentChar(Peek()) || (Peek() == '.' && pos_ + 1 < text_.size() &&
                                                IsIdentStart(text_[pos_ + 1]))))
      ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  // A quoted string at the position, a doubled quote standing for one; none when there is none.
  std::optional<std::string> String() {
    if (Peek() != '\'') return std::nullopt;
    std::string value;
    for (++pos_; pos_ < text_.size(); ++pos_) {
      if (text_[pos_] != '\'') {
        value += text_[pos_];
      } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
        // Two quotes in a row are one in the value: 'it''s' reads as it's.
        value += '\'';
        ++pos_;
      } else {
        ++pos_;
        return value;
      }
    }
    // The text ended before the closing quote; what was read so far is the value.
    return value;
  }

  // Any other token: a string or a single character.
  void SkipToken() {
    if (Peek() == '\'') {
      String();
    } else if (IsIdentStart(Peek())) {
      Identifier();
    } else {
      ++pos_;
    }
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// One entry of the clause, as in Main in 'Main.pas' {Form1}: inName stays none when no file is
// given, and formName empty when no comment names a form.
struct UsesEntry {
  std::string unitName;
  std::optional<std::string> inName;
  std::string formName;
};

std::vector<UsesEntry> ReadUsesClause(std::string_view text) {
  Scanner scan(text);
  // Strings and comments are passed over whole, so a "uses" inside one does not start the clause.
  for (scan.Skip(); !scan.AtEnd(); scan.Skip()) {
    if (!IsIdentStart(scan.Peek())) {
      scan.SkipToken();
      continue;
    }
    const std::string word = scan.Identifier();
    if (SameText(word, "uses")) break;
    // The program's body starts here, so no clause can follow.
    if (SameText(word, "begin")) return {};
  }
  std::vector<UsesEntry> entries;
  while (true) {
    // No formName is passed here: a comment between a comma and the next unit names no form.
    scan.Skip();
    UsesEntry entry;
    entry.unitName = scan.Identifier();
    if (entry.unitName.empty()) break;
    scan.Skip(&entry.formName);
    if (IsIdentStart(scan.Peek())) {
      // Any other word here ends the reading, and the entry begun is dropped.
      if (!SameText(scan.Identifier(), "in")) break;
      scan.Skip();
      entry.inName = scan.String();
      if (!entry.inName) break;
      scan.Skip(&entry.formName);
    }
    // Stored before the comma is looked for, so the last entry, followed by a semicolon, is kept
    // too.
    entries.push_back(std::move(entry));
    if (scan.Peek() != ',') break;
    scan.Advance();
  }
  return entries;
}

std::string Slashes(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace

std::vector<ProjectUnit> ReadProjectUnits(const std::string& projectFile, std::string_view text) {
  const std::string directory = ExtractFilePath(projectFile);
  std::string projectUnit = ExtractFileName(projectFile);
  // A name without a dot stays whole, as rfind then gives npos.
  projectUnit = projectUnit.substr(0, projectUnit.rfind('.'));
  std::vector<ProjectUnit> units{{CanonicalFileName(projectFile), projectUnit, {}}};
  for (UsesEntry& entry : ReadUsesClause(text)) {
    std::optional<std::string> file;
    if (entry.inName) {
      const std::string named = Slashes(*entry.inName);
      const std::string joined = named.starts_with('/') ? named : JoinPath(directory, named);
      // A file named in the clause is listed even when it is not found; the joined name then
      // stands for it.
      file = FindExistingFile(joined).value_or(joined);
    } else {
      file = FindExistingFile(JoinPath(directory, entry.unitName + ".pas"));
      if (!file) file = FindExistingFile(JoinPath(directory, entry.unitName + ".pp"));
    }
    // Only an entry without a file name gets here with none: a library's unit.
    if (!file) continue;
    units.push_back(
        {CanonicalFileName(*file), std::move(entry.unitName), std::move(entry.formName)});
  }
  return units;
}

}  // namespace veltrane::hosteditor
