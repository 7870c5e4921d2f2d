// The comment a declaration is documented with.

#include <gtest/gtest.h>

#include <string>

#include "symbols/DocComment.h"

namespace veltrane::symbols {
namespace {

// A comment belongs to the declaration when at most one line break and blanks lie between them: an
// empty line, code or a directive cuts the run, and a comment that follows code on its line
// belongs to that code. Markers are stripped and the lines joined.
TEST(DocComment, theCommentsJustAboveTheDeclaration) {
  struct Row {
    const char* name;
    const char* text;  // the declaration starts at "X"
    const char* expected;
  };
  for (const Row& row : std::initializer_list<Row>{
           {"slashes", "// One.\n// Two.\nX", "One.\nTwo."},
           {"docSlashes", "  /// One.\n  X", "One."},
           {"braces", "{ One.\n  Two. }\nX", "One.\nTwo."},
           {"parenStars", "(* One. *)\nX", "One."},
           {"sameLineBefore", "{ One. } X", "One."},
           {"blankLineBetween", "// One.\n\nX", ""},
           {"blankLineInsideTheRun", "// Zero.\n\n// One.\nX", "One."},
           {"codeBetween", "// One.\nY;\nX", ""},
           {"commentAfterCodeAbove", "Y: Integer; // the y\nX", ""},
           {"directiveBetween", "// One.\n{$IFDEF A}\nX", ""},
           {"none", "Y;\nX", ""},
           {"emptyComment", "{}\nX", ""},
       }) {
    SCOPED_TRACE(row.name);
    const std::string text = row.text;
    // The last X marks the declaration, so no row may have one after it; in "slashes" it is at
    // offset 16.
    EXPECT_EQ(CommentBefore(text, static_cast<std::uint32_t>(text.rfind('X'))), row.expected);
  }
}

}  // namespace
}  // namespace veltrane::symbols
