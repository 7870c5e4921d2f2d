#pragma once
// How the name of an include directive stands for a file, as the compiler reads it.

#include <string>
#include <string_view>
#include <vector>

namespace veltrane::symbols {

// The name with "/" for each "\".
std::string IncludeNameAsPath(std::string_view name);

// Whether the last component of the name has an extension; one without stands for NAME.inc
// before any other.
bool HasIncludeExtension(std::string_view name);

// The files that path may stand for, in the order they are tried: itself, and one without an
// extension also as NAME.inc, NAME.pp and NAME.pas.
std::vector<std::string> IncludeCandidates(const std::string& path);

}  // namespace veltrane::symbols
