#pragma once
// The files a search for a name's references needs to resolve: those whose text writes the
// name, and those that include (directly or through other includes) a file that may. Most of a
// tree's thousands of units never write a given name; leaving them out spares scanning their
// declarations, which the index does not keep.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/Cancellation.h"

namespace veltrane::lsp {

// The names of the files that the text's include directives name, lower case, without their
// directories; ".inc" added to a name without an extension. Macros ("{$I %DATE%}") are none.
std::vector<std::string> IncludedFileNames(std::string_view loweredText);

// A file's text to look for a name in, shared (*buffer) or read into *bytes; false when it
// cannot be read. Called from several threads at once.
using SearchText = std::function<bool(
    const std::string& path, std::shared_ptr<const std::string>* buffer, std::string* bytes)>;

// The files (in their order) whose text writes the name in any letter case, or that include a
// file of includes that may, an include being known by its file name alone. A file that cannot
// be read, or includes a name that none of includes has, is kept: the resolver decides.
std::vector<std::string> FilesThatMayWrite(std::string_view name,
                                           const std::vector<std::string>& files,
                                           const std::vector<std::string>& includes,
                                           const SearchText& textOf, const Cancellation& cancel);

}  // namespace veltrane::lsp
