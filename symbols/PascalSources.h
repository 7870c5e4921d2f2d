#pragma once
// The Pascal sources below a directory, as programs that read whole trees walk them.

#include <string>
#include <string_view>
#include <vector>

namespace veltrane::symbols {

// .pas, .pp, .inc, .dpr, .lpr and .dpk, in any letter case.
bool IsPascalSourceName(std::string_view name);

struct SourceWalk {
  std::vector<std::string> files;
  std::vector<std::string> unreadable;  // directories that could not be listed
};

// The Pascal sources below directory: a directory's files, then what lies below each of its
// directories in turn, both in name order without regard to letter case (a-z as A-Z, ties by
// bytes). Hidden names (".git") are passed over and a directory is entered once, so that
// symbolic link cycles end.
SourceWalk PascalSourcesBelow(std::string_view directory);

}  // namespace veltrane::symbols
