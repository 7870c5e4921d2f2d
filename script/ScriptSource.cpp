/*
 * Cuts a scenario into lines and a command line into words. The constructor splits the whole text
 * once; NextCommand and ReadHeredoc then share one forward cursor, next_, so a heredoc body begins
 * right after the command line read last. Words walks a single line by pos_: Expect, ExpectNumber
 * and End are built on Next, while Rest takes what is left without looking at quotes. Errors go to
 * the FailSink, which does not return, so code after a Fail call can rely on the condition just
 * checked.
 */
#include "script/ScriptSource.h"

#include <charconv>

namespace veltrane::script {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsBlankOrComment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

ScriptSource::ScriptSource(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    // One past the break, so a final line break adds no empty line: "a\n" gives one line, "a\n\nb"
    // gives three.
    pos = end + 1;
  }
}

std::optional<ScriptLine> ScriptSource::NextCommand() {
  while (next_ < lines_.size()) {
    const std::size_t index = next_++;
    if (!IsBlankOrComment(lines_[index])) {
      return ScriptLine{static_cast<int>(index) + 1, lines_[index]};
    }
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> ScriptSource::ReadHeredoc(std::string_view mark) {
  std::vector<std::string> body;
  while (next_ < lines_.size()) {
    std::string& line = lines_[next_++];
    if (line == mark) return body;
    // The line can be moved out, as next_ only goes forward and no call reads it again.
    body.push_back(std::move(line));
  }
  return std::nullopt;
}

void Words::SkipBlanks() {
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
}

bool Words::ReadQuoted(std::string& word) {
  // Starts after the opening quote. From "a""b" the word becomes a"b, and pos_ ends up just past
  // the closing quote.
  for (std::size_t k = pos_ + 1; k < text_.size(); ++k) {
    if (text_[k] != '"') {
      word += text_[k];
    } else if (k + 1 < text_.size() && text_[k + 1] == '"') {
      word += '"';
      ++k;
    } else {
      pos_ = k + 1;
      return true;
    }
  }
  return false;
}

std::optional<std::string> Words::Next() {
  SkipBlanks();
  if (pos_ == text_.size()) return std::nullopt;
  std::string word;
  if (text_[pos_] == '"') {
    if (!ReadQuoted(word)) fail_.Fail("a quoted word without its closing quote");
    if (pos_ < text_.size() && !IsBlank(text_[pos_])) {
      fail_.Fail("a blank must follow the closing quote of \"" + word + "\"");
    }
    return word;
  }
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
  return std::string(text_.substr(start, pos_ - start));
}

std::string Words::Expect(std::string_view what) {
  std::optional<std::string> word = Next();
  if (!word) fail_.Fail("missing " + std::string(what));
  return std::move(*word);
}

std::string Words::Rest() {
  // Only the blank that ended the word before belongs to no argument: the rest is the text as
  // written, further blanks and quotes included.
  if (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  const std::string_view rest = text_.substr(pos_);
  pos_ = text_.size();
  return std::string(rest);
}

void Words::End() {
  // An empty quoted word counts as an argument too, since Next returns it as a word and not as
  // none.
  if (std::optional<std::string> extra = Next())
    fail_.Fail("unexpected argument \"" + *extra + "\"");
}

long long Words::ExpectNumber(std::string_view what, long long min, long long max) {
  const std::string word = Expect(what);
  const std::optional<long long> number = ParseNumber(word, min, max);
  if (!number) {
    fail_.Fail(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
               std::to_string(max) + ", not \"" + word + "\"");
  }
  return *number;
}

std::optional<long long> ParseNumber(std::string_view text, long long min, long long max) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The ptr test refuses trailing characters, as in "12x". Empty text and a leading plus already
  // fail in from_chars. When max is below min, no number passes.
  if (ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace veltrane::script
