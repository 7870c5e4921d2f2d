#pragma once
// The text of a scenario: its command lines, heredoc bodies, and the words of one command line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::script {

struct ScriptLine {
  int number = 0;  // from 1
  std::string text;
};

class ScriptSource final {
 public:
  // Line breaks are LF or CR LF.
  explicit ScriptSource(std::string_view text);

  // The next line that is neither blank nor a comment; none at the end of the script.
  std::optional<ScriptLine> NextCommand();
  // The lines up to the line that is exactly mark, which is consumed; none when the script ends
  // first. Blank and "#" lines are part of the body.
  std::optional<std::vector<std::string>> ReadHeredoc(std::string_view mark);

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// Called with a reason when a line cannot be understood; it does not return.
class FailSink {
 public:
  [[noreturn]] virtual void Fail(const std::string& reason) = 0;

 protected:
  ~FailSink() = default;
};

// The words of one command line: separated by blanks; a word in double quotes may hold blanks,
// with "" for one quote. The last argument of a command may take the rest of the line instead,
// quotes and all.
class Words final {
 public:
  Words(std::string_view text, FailSink& fail) : text_(text), fail_(fail) {}

  // The next word; none when only blanks are left.
  std::optional<std::string> Next();
  // The next word, which must be there: what names it in the message.
  std::string Expect(std::string_view what);
  // The rest of the line after the one blank that ends the word before it, as it stands.
  // Empty at the end of the line.
  std::string Rest();
  // Fails when words are left.
  void End();

  // The next word as a whole number within [min, max], which must be there.
  long long ExpectNumber(std::string_view what, long long min, long long max);

 private:
  void SkipBlanks();
  // Reads the quoted word at pos_; false when its closing quote is missing.
  bool ReadQuoted(std::string& word);

  std::string_view text_;
  std::size_t pos_ = 0;
  FailSink& fail_;
};

// A whole number within [min, max], or none.
std::optional<long long> ParseNumber(std::string_view text, long long min, long long max);

}  // namespace veltrane::script
