#pragma once
// The nodes below the browse roots: what a node is, and the fillings that make them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parser/OutlineTree.h"
#include "platform/LineList.h"
#include "platform/Result.h"

namespace veltrane {

inline constexpr std::int32_t kProjectUnitData = 100000;  // + the host's index of the unit
inline constexpr std::int32_t kPackageData = 200000;      // + the index of the known package
inline constexpr std::int32_t kBrowseIndexCount = 5000;

// The Data of the browse nodes without a line. The roots keep theirs until their first
// expansion; a used unit's, kUsedUnitData, is the parser's (parser/UsesClause.h).
inline constexpr std::int32_t kProjectRootData = -1;
inline constexpr std::int32_t kComponentsRootData = -2;
inline constexpr std::int32_t kLocalLibrariesRootData = -3;
inline constexpr std::int32_t kLibraryFolderData = kLocalLibrariesRootData;  // told apart by parent
inline constexpr std::int32_t kVclSourceRootData = -4;
inline constexpr std::int32_t kSourceFileData = -5;
inline constexpr std::int32_t kPackageUnitData = -6;
inline constexpr std::int32_t kDirectoryData = -8;

// A node's kind, from its Data and, for the two high ranges, its parent: an outline line of
// 100,000 or more is no project unit or package.
enum class BrowseKind {
  Outline,  // a line of a unit, an entry, or a root already filled
  ProjectRoot,
  ComponentsRoot,
  LocalLibrariesRoot,
  VclSourceRoot,
  LibraryFolder,
  Directory,
  SourceFile,
  PackageUnit,
  UsedUnit,
  ProjectUnit,
  Package,
};
BrowseKind KindOf(const OutlineNode* node);

// Whether the node stands for a unit's file: used units, project units, package units, source
// files.
bool IsFileNode(const OutlineNode* node);

// The unit's lines: from the editor's buffer when the host has it open, else from disk. NotFound
// when the file exists nowhere; a buffer or file that is there but cannot be read fails with
// "PATH: why".
Result<LineList> GetFileLines(const std::string& FileName);

// The project's units through the host's enumeration, each with Data 100000 + its index there.
void AddProjectUnits(OutlineTree& tree, OutlineNode* root);
// The image of a project entry's node: a unit with a form, else a unit or the project source;
// none for an entry that the project root does not list (a resource file, say).
std::optional<int> ProjectUnitImage(std::string_view FileName, std::string_view FormName);
// The entries that the project root lists, as the host names their files, with the Data and
// image of their nodes.
struct ProjectUnitEntry {
  std::string fileName;
  std::int32_t data = 0;
  int image = 0;
};
std::vector<ProjectUnitEntry> ProjectUnitEntries();
// The host's counter of that enumeration.
extern int unitIndex;

// The known packages of the host's registry as children of the components root, with Data
// 200000 + their index; returns the value names, the package files, in that order.
std::vector<std::string> AddPackageNodes(OutlineTree& tree, OutlineNode* root);

// Fills parent with the listing of directory, every level at once, sorted; below the local
// libraries root with several libraries, one folder a library instead. An empty directory text
// lists nothing.
void AddDirNodes(OutlineTree& tree, OutlineNode* parent, std::string_view directory,
                 bool localLibraries);

// The units of a package source's contains clause as children of the package.
void AddContainsNodes(OutlineTree& tree, OutlineNode* package, const LineList& lines);

}  // namespace veltrane
