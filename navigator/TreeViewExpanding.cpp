// Filling a node of the navigator's tree when it expands: the browse roots, the project's units,
// the known packages and their units, directory listings, and the outline of any unit reached.
#include <functional>

#include "browser/BrowseNodes.h"
#include "browser/UnitFiles.h"
#include "idebuffer/UIDEBuffer.h"
#include "navigator/FVeltrane.h"
#include "parser/OutlineImages.h"
#include "parser/UVeltraneParser.h"
#include "platform/Registry.h"
#include "platform/SoftAssert.h"
#include "settings/FVeltraneOptions.h"

namespace veltrane {

namespace {

// One batched update of the tree for one filling.
class Batch {
 public:
  explicit Batch(OutlineTree& tree) : tree_(tree) { tree_.BeginUpdate(); }
  ~Batch() { tree_.EndUpdate(); }
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

 private:
  OutlineTree& tree_;
};

bool HoldsOnlyThePlaceholder(const OutlineNode* node) {
  return node->Count() == 1;
}

// A browse root is filled once: it takes Data 0, on which no later expansion acts, and fill
// replaces its placeholder, in one batched update.
void RefillRoot(OutlineTree& tree, OutlineNode* root, const std::function<void()>& fill) {
  Batch batch(tree);
  root->SetData(0);
  tree.DeleteChildren(root);
  fill();
}

}  // namespace

void TVeltraneForm::TreeViewExpanding(TObject*, OutlineNode* Node, bool&) {
  VELTRANE_ASSERT(Node, return );
  if (Node->ImageIndex() == kImageFolder) Node->SetImageIndex(kImageFolderOpen);
  const std::int32_t data = Node->Data();
  if (data >= 0 && data < kProjectUnitData) return;
  OutlineTree& tree = TreeView.Items;
  const BrowseKind kind = KindOf(Node);
  switch (kind) {
    case BrowseKind::ProjectRoot:
      RefillRoot(tree, Node, [&] {
        AddProjectUnits(tree, Node);
        tree.SortChildren(Node);
      });
      break;
    case BrowseKind::ComponentsRoot:
      if (!HoldsOnlyThePlaceholder(Node)) break;
      RefillRoot(tree, Node, [&] {
        FPackageFiles = AddPackageNodes(tree, Node);
        tree.SortChildren(Node);
      });
      break;
    case BrowseKind::LocalLibrariesRoot:
      RefillRoot(tree, Node, [&] { AddDirNodes(tree, Node, localLibPath, true); });
      break;
    case BrowseKind::LibraryFolder: {
      if (!HoldsOnlyThePlaceholder(Node)) break;
      Batch batch(tree);
      tree.DeleteChildren(Node);
      AddDirNodes(tree, Node,
                  LibraryDirectory(localLibPath, static_cast<std::size_t>(Node->Index())), false);
      break;
    }
    case BrowseKind::VclSourceRoot:
      RefillRoot(tree, Node, [&] { AddDirNodes(tree, Node, vclPath, false); });
      break;
    case BrowseKind::SourceFile:
      if (HoldsOnlyThePlaceholder(Node))
        ParseFileUnder(Node, NodeToFileName(Node, vclPath, localLibPath), true);
      break;
    case BrowseKind::UsedUnit:
      if (HoldsOnlyThePlaceholder(Node)) ParseFileUnder(Node, FindUsesFile(Node), true);
      break;
    case BrowseKind::ProjectUnit:
      if (HoldsOnlyThePlaceholder(Node)) {
        TIToolServices* services = IDEToolServices();
        const std::string file = services ? services->GetUnitName(data - kProjectUnitData) : "";
        ParseFileUnder(Node, file, false);
      }
      break;
    case BrowseKind::Package:
      if (HoldsOnlyThePlaceholder(Node)) {
        const std::string source = FindPackageSource(data - kPackageData, FPackageFiles);
        const Result<LineList> lines = GetFileLines(source);
        if (!lines && lines.error().kind != ErrorKind::NotFound) {
          ReportUnreadable(lines.error().message);
          break;
        }
        // A package source found nowhere leaves the package empty.
        Batch batch(tree);
        tree.DeleteChildren(Node);
        if (lines) AddContainsNodes(tree, Node, *lines);
      }
      break;
    case BrowseKind::PackageUnit:
      if (HoldsOnlyThePlaceholder(Node))
        ParseFileUnder(Node, FindContainsFile(Node, FPackageFiles), false);
      break;
    case BrowseKind::Directory:
    case BrowseKind::Outline:
      break;
  }
  RefilterAfterTreeChange();
}

// A file that exists but cannot be read ends the expansion; its node stays as it was.
void TVeltraneForm::ReportUnreadable(const std::string& error) {
  OwnWindow([&error] { Toolkit().MessageDlg("Veltrane : Cannot read " + error, mtError, mbOK); });
}

// The unit's outline below its node, read from the editor's buffer when the unit is open. A
// missing file is told only when reportMissing; otherwise the placeholder stays for a later try.
void TVeltraneForm::ParseFileUnder(OutlineNode* node, const std::string& file, bool reportMissing) {
  OutlineTree& tree = TreeView.Items;
  const Result<LineList> lines = GetFileLines(file);
  if (lines) {
    Batch batch(tree);
    tree.DeleteChildren(node);
    ParseLines(*lines, node, tree, Options());
  } else if (lines.error().kind != ErrorKind::NotFound) {
    ReportUnreadable(lines.error().message);
  } else if (reportMissing) {
    tree.DeleteChildren(node);
    OwnWindow([&file] { Toolkit().ShowMessage("Veltrane : File \"" + file + "\" not found."); });
  }
}

}  // namespace veltrane
