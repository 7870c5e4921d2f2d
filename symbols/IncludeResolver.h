#pragma once
// How the scanner gets the text of a file that an include directive names. The scanner never
// opens a file itself: its caller decides where names are looked for, and may cache texts that
// many files include.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::symbols {

struct IncludedText {
  std::string path;  // the name the file goes by in the results
  // UTF-8, as source files are decoded; none for a file that is read on its own instead, as a
  // program that reads a whole tree has each file of it read once.
  std::shared_ptr<const std::string> text;
};

class IncludeResolver {
 public:
  virtual ~IncludeResolver() = default;
  // The file that "{$I name}" names, looked for from the directory of the including file (its
  // path up to and including the last "/", empty for none); none when there is no such file.
  virtual std::optional<IncludedText> Resolve(std::string_view name,
                                              std::string_view fromDirectory) = 0;
};

}  // namespace veltrane::symbols
