/*
 * Fills the browse roots, tells afterwards what a node stands for, and reads the lines behind a
 * unit. Each filling stores a Data value and an image in its nodes, and KindOf decodes them with
 * the help of the parent, so a change to one side must be matched on the other. Project units
 * arrive through host callbacks, which number them with the global unitIndex; a new enumeration
 * has to reset it first. Directories are listed recursively at once, while unit, package and
 * library nodes get a placeholder and are filled later.
 */
#include "browser/BrowseNodes.h"

#include <optional>
#include <set>

#include "idebuffer/UIDEBuffer.h"
#include "parser/OutlineImages.h"
#include "parser/Placeholder.h"
#include "parser/UsesClause.h"
#include "platform/AsciiText.h"
#include "platform/CommaText.h"
#include "platform/DirectoryList.h"
#include "platform/FileNames.h"
#include "platform/Registry.h"
#include "platform/SourceText.h"
#include "settings/FVeltraneOptions.h"

namespace veltrane {

// Shared by both enumeration callbacks, whose Param is already taken by the root or the result
// vector. It means something only between a reset and the end of that enumeration.
int unitIndex = 0;

namespace {

OutlineNode* AddBrowseNode(OutlineTree& tree, OutlineNode* parent, std::string caption,
                           std::int32_t data, int image, bool placeholder = true) {
  OutlineNode* node = tree.AddChild(parent, std::move(caption), data);
  node->SetImageIndex(image);
  if (placeholder) AddPlaceholder(tree, node);
  return node;
}

bool IsRoot(const OutlineNode* node, int image) {
  return node && !node->Parent() && node->ImageIndex() == image;
}

// Half-open range: for base 100000 it accepts 100000 to 104999 and rejects 105000.
bool InRange(std::int32_t data, std::int32_t base) {
  return data >= base && data < base + kBrowseIndexCount;
}

// Pascal units on this platform are .pas or .pp files.
bool IsUnitFileName(std::string_view name) {
  const std::string lower = LowerAsciiText(name);
  return lower.find(".pas") != std::string::npos || lower.ends_with(".pp");
}

bool AddProjectUnit(void* Param, const std::string& FileName, const std::string&,
                    const std::string& FormName) {
  auto* root = static_cast<OutlineNode*>(Param);
  const std::int32_t data = kProjectUnitData + unitIndex;
  if (const std::optional<int> image = ProjectUnitImage(FileName, FormName))
    AddBrowseNode(root->Owner(), root, ExtractFileName(FileName), data, *image);
  // Counts entries without a node too, so Data follows the host's numbering: if the second of
  // three entries is skipped, the others get 100000 and 100002.
  ++unitIndex;
  return true;
}

// Must apply the same image test and counting as AddProjectUnit, or an entry's Data would no
// longer match its node's.
bool AddProjectUnitEntry(void* Param, const std::string& FileName, const std::string&,
                         const std::string& FormName) {
  auto* entries = static_cast<std::vector<ProjectUnitEntry>*>(Param);
  if (const std::optional<int> image = ProjectUnitImage(FileName, FormName))
    entries->push_back({FileName, kProjectUnitData + unitIndex, *image});
  ++unitIndex;
  return true;
}

void ListDirectoryInto(OutlineTree& tree, OutlineNode* parent, const std::string& directory,
                       std::set<FileIdentity>& entered) {
  // Compares identities, not paths, so a link back to a directory already entered ends the
  // recursion there. That node stays without children, as does one whose directory has no
  // identity.
  const std::optional<FileIdentity> identity = DirectoryIdentity(directory);
  if (!identity || !entered.insert(*identity).second) return;
  for (const DirectoryEntry& entry : ListDirectory(directory)) {
    if (entry.name.starts_with('.')) continue;
    if (entry.isDirectory) {
      // No placeholder here, because the call below fills the folder immediately.
      OutlineNode* child =
          AddBrowseNode(tree, parent, entry.name, kDirectoryData, kImageFolder, false);
      ListDirectoryInto(tree, child, JoinPath(directory, entry.name), entered);
    } else if (IsUnitFileName(entry.name)) {
      AddBrowseNode(tree, parent, entry.name, kSourceFileData, kImageUnit);
    }
  }
  tree.SortChildren(parent);
}

}  // namespace

// The node must not be null. Exact Data values are tested first; a root's value on a node that has
// a parent is an ordinary outline entry, except for -3, which library folders share.
BrowseKind KindOf(const OutlineNode* node) {
  const OutlineNode* parent = node->Parent();
  switch (node->Data()) {
    case kProjectRootData:
      return parent ? BrowseKind::Outline : BrowseKind::ProjectRoot;
    case kComponentsRootData:
      return parent ? BrowseKind::Outline : BrowseKind::ComponentsRoot;
    case kLocalLibrariesRootData:  // and kLibraryFolderData
      return parent ? BrowseKind::LibraryFolder : BrowseKind::LocalLibrariesRoot;
    case kVclSourceRootData:
      return parent ? BrowseKind::Outline : BrowseKind::VclSourceRoot;
    case kSourceFileData:
      return BrowseKind::SourceFile;
    case kPackageUnitData:
      return BrowseKind::PackageUnit;
    case kUsedUnitData:
      return BrowseKind::UsedUnit;
    case kDirectoryData:
      return BrowseKind::Directory;
    default:
      break;
  }
  // The parent is recognised by its image because its Data becomes 0 on expansion. Data 100003 is
  // a project unit below the project root, but an outline line below a unit.
  if (InRange(node->Data(), kProjectUnitData) && IsRoot(parent, kImageProject))
    return BrowseKind::ProjectUnit;
  if (InRange(node->Data(), kPackageData) && IsRoot(parent, kImagePackage))
    return BrowseKind::Package;
  return BrowseKind::Outline;
}

bool IsFileNode(const OutlineNode* node) {
  switch (KindOf(node)) {
    case BrowseKind::SourceFile:
    case BrowseKind::PackageUnit:
    case BrowseKind::UsedUnit:
    case BrowseKind::ProjectUnit:
      return true;
    default:
      return false;
  }
}

// An open buffer takes precedence, so the lines include edits not yet saved; the disk is not tried
// when reading that buffer fails.
Result<LineList> GetFileLines(const std::string& FileName) {
  if (IDEHasBuffer(FileName)) {
    // A buffer that fails part-way is no empty unit: the node says so and stays for a later try.
    Result<LineList> buffer = ReadIDENamedBuffer(FileName);
    if (!buffer)
      return Error{ErrorKind::Unreadable, FileName + ": the editor's buffer cannot be read"};
    return buffer;
  }
  const std::optional<std::string> onDisk = FindExistingFile(FileName);
  if (!onDisk) return Error{ErrorKind::NotFound, FileName + ": not found"};
  return ReadSourceLines(*onDisk);
}

// The form name decides first, so an entry with a form gets the form image whatever its extension.
std::optional<int> ProjectUnitImage(std::string_view FileName, std::string_view FormName) {
  if (!FormName.empty()) return kImageFormUnit;
  const std::string lower = LowerAsciiText(FileName);
  if (IsUnitFileName(lower) || lower.find(".dpr") != std::string::npos) return kImageUnit;
  return std::nullopt;
}

// The callback reaches the tree through root's owner, since Param carries just one pointer.
// Without host services nothing is added.
void AddProjectUnits(OutlineTree&, OutlineNode* root) {
  unitIndex = 0;
  if (TIToolServices* services = IDEToolServices())
    services->EnumProjectUnits(AddProjectUnit, root);
}

std::vector<ProjectUnitEntry> ProjectUnitEntries() {
  std::vector<ProjectUnitEntry> entries;
  unitIndex = 0;
  if (TIToolServices* services = IDEToolServices())
    services->EnumProjectUnits(AddProjectUnitEntry, &entries);
  return entries;
}

std::vector<std::string> AddPackageNodes(OutlineTree& tree, OutlineNode* root) {
  std::vector<std::string> files;
  TIToolServices* services = IDEToolServices();
  if (!services) return files;
  TRegistry reg;
  if (!reg.OpenKey(services->GetBaseRegistryKey() + "\\Known Packages", false)) return files;
  for (const RegistryStringValue& value : reg.ReadStringValues()) {
    // The size before the push is this package's index: the first gets 200000, the second 200001.
    // FindContainsFile subtracts the base again to index the returned list, so node and file must
    // be added in step.
    AddBrowseNode(tree, root, value.text, kPackageData + static_cast<std::int32_t>(files.size()),
                  kImagePackage);
    files.push_back(value.name);
  }
  (void)reg.CloseKey();  // nothing written, so nothing to store
  return files;
}

void AddDirNodes(OutlineTree& tree, OutlineNode* parent, std::string_view directory,
                 bool localLibraries) {
  std::string listed(directory);
  if (localLibraries && directory.find(kLibrarySeparator) != std::string_view::npos) {
    const std::vector<std::string> items = ReadCommaText(directory);
    // With "A¤/a,B¤/b" the parent gets folders A and B; "A¤/a" alone falls through and lists /a
    // directly. NodeToFileName finds a folder's directory by its position, so these folders must
    // not be sorted.
    if (items.size() > 1) {
      // The library folders keep the configured order.
      for (const std::string& item : items)
        AddBrowseNode(tree, parent, std::string(ReadLibraryEntry(item).name), kLibraryFolderData,
                      kImageFolder);
      return;
    }
    listed = items.empty() ? std::string() : std::string(ReadLibraryEntry(items.front()).directory);
  }
  // An empty text would be the root of the file system, every level of it at once.
  if (listed.empty()) return;
  std::set<FileIdentity> entered;
  ListDirectoryInto(tree, parent, listed, entered);
}

void AddContainsNodes(OutlineTree& tree, OutlineNode* package, const LineList& lines) {
  std::size_t k = 0;
  while (k < lines.size() && !LowerAsciiText(TrimBlanks(lines[k])).starts_with("contains")) ++k;
  std::string clause;
  // Starts on the line after the keyword and stops once a semicolon has been collected. If no line
  // matched, k is already past the end and the clause stays empty.
  for (++k; k < lines.size() && clause.find(';') == std::string::npos; ++k)
    clause += TrimBlanks(lines[k]);
  clause = clause.substr(0, clause.find(';'));
  const std::vector<std::string> items = ReadCommaText(clause);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& item = items[i];
    // An empty item yields a null character, which fails the letter test below and is skipped.
    const char first = item.empty() ? '\0' : item[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) continue;
    AddBrowseNode(tree, package, item, kPackageUnitData, kImageUnit);
    // Skips the file name of a "Foo in 'Foo.pas'" entry: with items Foo, in, Foo.pas, Bar, i goes
    // from 0 to 2, and the loop's own step moves it to Bar.
    if (i + 1 < items.size() && SameText(items[i + 1], "in")) i += 2;
  }
  tree.SortChildren(package);
}

}  // namespace veltrane
