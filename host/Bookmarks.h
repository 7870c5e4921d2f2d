#pragma once
// Bookmarks 0 to 9 of each file: a marker in the margin at a line, which moves with the text as
// it is edited. A file's bookmarks outlive its tab for the session: open it again and they are
// back.

#include <array>
#include <map>
#include <optional>
#include <string>

namespace veltrane::hosteditor {

class SourceEditor;

class Bookmarks final {
 public:
  static constexpr int kCount = 10;

  // Gives the editor its bookmark margin and the bookmarks its file had when it was closed.
  void Attach(SourceEditor& editor);
  // Keeps the file's bookmarks, as its tab closes.
  void Detach(const SourceEditor& editor);

  // Sets bookmark digit at the cursor's line, or clears it when it is there already (moving it
  // from any other line of the file); true when it is set.
  bool Toggle(SourceEditor& editor, int digit);
  // The line (from 1) of the bookmark in the file; none when it is not set.
  static std::optional<int> LineOf(const SourceEditor& editor, int digit);

 private:
  std::map<std::string, std::array<int, kCount>> kept_;  // lines from 1, 0 for none
};

}  // namespace veltrane::hosteditor
