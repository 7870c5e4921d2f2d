#pragma once
// Which files of a workspace are Object Pascal sources, and finding them all.

#include <string>
#include <string_view>
#include <vector>

namespace veltrane::lsp {

// Units, programs, packages and include files: .pas, .pp, .dpr, .dpk, .lpr and .inc in any
// letter case.
bool IsPascalFileName(std::string_view name);

// The path names a file inside the directory or below it.
bool IsBelow(std::string_view path, std::string_view directory);

// The Pascal files below the directories, each once, sorted by path. Hidden files and
// directories are passed over, and no directory is entered twice, as in the browser's walks.
std::vector<std::string> PascalFilesBelow(const std::vector<std::string>& directories);

}  // namespace veltrane::lsp
