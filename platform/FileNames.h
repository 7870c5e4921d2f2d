#pragma once
// File names, existence and search along a search list. Names match without regard to letter
// case as on the add-in's original platform: the exact name is tried first, then a name that
// differs from it only in the letter case of its last component, and the name is given as it
// stands on disk.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

// The text up to and including the last "/" (empty without one), and the text after it.
std::string ExtractFilePath(std::string_view name);
std::string ExtractFileName(std::string_view name);

// The directory, one "/" and the name; no "/" is added when the directory ends in one.
std::string JoinPath(std::string_view directory, std::string_view name);

// The existing file (not a directory) that name stands for, spelled as on disk; a relative name
// counts from the current directory.
std::optional<std::string> FindExistingFile(std::string_view name);
bool FileExists(std::string_view name);

// The non-empty entries of a ";"-separated search list, in order.
std::vector<std::string_view> SearchListEntries(std::string_view searchList);

// The name itself when it exists, else the first non-empty entry of the ";"-separated list
// joined with the name that exists ("." is the current directory); empty when none does.
std::string FileSearch(std::string_view name, std::string_view searchList);

}  // namespace veltrane
