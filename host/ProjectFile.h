#pragma once
// A project's units as the host lists them, read from its project file (.dpr, .lpr).

#include <string>
#include <string_view>
#include <vector>

namespace veltrane::hosteditor {

struct ProjectUnit {
  std::string fileName;
  std::string unitName;
  std::string formName;  // empty when the unit has no form
  bool operator==(const ProjectUnit&) const = default;
};

// The project file first, then each unit of its uses clause whose source belongs to the project,
// in clause order: one named with "in 'file'" (from the project's directory, "\" read as "/"),
// or one found beside the project file (.pas, then .pp, in any letter case). A unit found in
// neither way (Forms, SysUtils) is a library's, not the project's. A "{Name}" comment after an
// entry names its form. File names are canonical (CanonicalFileName).
std::vector<ProjectUnit> ReadProjectUnits(const std::string& projectFile, std::string_view text);

}  // namespace veltrane::hosteditor
