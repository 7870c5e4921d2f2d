#pragma once
// Line lists: the text of one source as its lines, in file order, indexed from 0.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

using LineList = std::vector<std::string>;
// Lines that point into a text held elsewhere.
using LineViews = std::span<const std::string_view>;

// Splits at CR LF, a lone CR or a lone LF; a break at the very end adds no empty line;
// the text ends at its first NUL.
LineList SplitLines(std::string_view text);
// The same, as views into text, replacing what lines held.
void SplitLines(std::string_view text, std::vector<std::string_view>& lines);

// Appends each line followed by CR LF.
std::string JoinLines(const LineList& lines);

// A line list held as one text and its lines as views into it: one allocation for the text
// instead of one a line, for large units that are kept only to be compared.
class TextLines {
 public:
  TextLines() = default;
  // Splits text as SplitLines does.
  explicit TextLines(std::string text);
  // The same over a text that others hold too, which is not copied.
  explicit TextLines(std::shared_ptr<const std::string> text);

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  LineViews Lines() const { return lines_; }
  std::string_view operator[](std::size_t index) const { return lines_[index]; }
  void clear();

  // The same lines, whatever the line breaks between them.
  bool operator==(const TextLines& other) const;

 private:
  std::shared_ptr<const std::string> text_;  // a heap text, so that moving keeps the views
  std::vector<std::string_view> lines_;
};

}  // namespace veltrane
