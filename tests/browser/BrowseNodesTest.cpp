/*
 * Drives the browser's form and its node functions against a memory host, with real directories,
 * pipes and links below a temporary directory. The form tests share a path: build the form, set
 * vclPath, put a buffer in the host, call FormShow, then expand nodes and compare the tree or the
 * toolkit's log. A "token" child stands for content that has not been read, so the tests look at
 * whether it is still there after an expand. Other tests call AddDirNodes or GetFileLines
 * directly, to pin a listing or the exact error without a form.
 */
#include "browser/BrowseNodes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "navigator/FVeltrane.h"
#include "parser/OutlineImages.h"
#include "testing/ResultChecks.h"
#include "tests/browser/BrowserFixture.h"
#include "tests/navigator/TreeText.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using support::BrowserFixture;
using support::TreeText;

class BrowseNodesTest : public BrowserFixture {
 protected:
  // Matches by prefix among the top-level nodes and returns null when none fits; callers use the
  // result unchecked, so FormShow must have built the roots first.
  OutlineNode* Root(TVeltraneForm& form, const std::string& prefix) {
    for (OutlineNode* node = form.TreeView.Items.GetFirstNode(); node;
         node = node->GetNextSibling()) {
      if (node->Caption().starts_with(prefix)) return node;
    }
    return nullptr;
  }
};

// Data alone does not decide the kind. 100005 under "4. Procedures" is an outline line, while the
// same number under "6. Project" is a project unit; 200007 likewise turns into a package only
// under "7. Components".
TEST_F(BrowseNodesTest, aLineOfAHundredThousandOrMoreIsNoProjectUnitOrPackage) {
  TVeltraneForm form;
  host.SetBuffer("Big.pas", "unit Big;\r\ninterface\r\nimplementation\r\nend.");
  form.FormShow(nullptr);
  OutlineTree& tree = form.TreeView.Items;
  OutlineNode* procedures = Root(form, "4. Procedures");
  OutlineNode* deep = tree.AddChild(procedures, "Far;", 100005);
  OutlineNode* deeper = tree.AddChild(procedures, "Farther;", 200007);
  // A child named like the placeholder: if the kind were taken from the number alone, expanding
  // would try to replace it.
  tree.AddChild(deep, "token");
  EXPECT_EQ(KindOf(deep), BrowseKind::Outline);
  EXPECT_EQ(KindOf(deeper), BrowseKind::Outline);

  form.TreeView.Expand(deep);  // nothing is read or filled: an outline node
  EXPECT_EQ(TreeText(tree).find("  Far; +\n    token\n") != std::string::npos, true);

  OutlineNode* project = Root(form, "6. Project");
  EXPECT_EQ(KindOf(tree.AddChild(project, "Unit1.pas", 100005)), BrowseKind::ProjectUnit);
  EXPECT_EQ(KindOf(tree.AddChild(Root(form, "7. Components"), "Pkg", 200007)), BrowseKind::Package);

  form.TreeView.SetSelected(deeper);
  form.Button1Click(nullptr);
  EXPECT_EQ(host.Cursor("Big.pas"), (TEditPos{1, 200008}));
}

// The link lib/sub/back leads to lib again. The walk enters lib and sub, lists "back" as a folder,
// and stops there because lib was already visited; without that check it would go round through
// sub and back.
TEST_F(BrowseNodesTest, aDirectoryWalkThroughALinkCycleListsEachDirectoryOnce) {
  fs::create_directories(dir.path() / "lib/sub");
  File("lib/sub/Unit1.pas");
  fs::create_directory_symlink(dir.path() / "lib", dir.path() / "lib/sub/back");
  OutlineTree tree;
  OutlineNode* root = tree.AddChild(nullptr, "9. VCL Source");
  AddDirNodes(tree, root, (dir.path() / "lib").string(), false);
  EXPECT_EQ(TreeText(tree), "9. VCL Source\n  sub\n    back\n    Unit1.pas\n      token\n");
}

TEST_F(BrowseNodesTest, anEmptyDirectoryTextListsNothing) {
  // The second text is a library name followed by the separator ¤ in UTF-8, with no directory
  // behind it. Both texts must leave the root childless rather than list the current directory or
  // the file system's root.
  for (const char* text : {"", "Mine\xC2\xA4"}) {
    OutlineTree tree;
    OutlineNode* root = tree.AddChild(nullptr, "8. Local Libraries");
    AddDirNodes(tree, root, text, true);
    EXPECT_EQ(root->Count(), 0) << text;
  }
}

// Opening a pipe for reading waits for a writer, and this one has none, so a browser that opened
// it would hang the test instead of failing it.
TEST_F(BrowseNodesTest, aFifoNamedLikeAUnitIsListedButNeverOpened) {
  fs::create_directories(dir.path() / "src");
  ASSERT_EQ(::mkfifo((dir.path() / "src/Pipe.pas").c_str(), 0600), 0);
  TVeltraneForm form;  // loads the settings; the VCL path is set after
  vclPath = (dir.path() / "src").string();
  host.SetBuffer("U.pas", "");
  form.FormShow(nullptr);
  OutlineNode* root = Root(form, "9. VCL Source");
  form.TreeView.Expand(root);
  ASSERT_EQ(root->Count(), 1);
  form.TreeView.Expand(root->Item(0));
  EXPECT_EQ(toolkit.Lines().back(),
            "message: Veltrane : File \"" + vclPath + "/Pipe.pas\" not found.");
  // A file reported as not found ends up without children, whereas one that exists but fails to
  // read keeps its "token".
  EXPECT_EQ(root->Item(0)->Count(), 0);
}

// A unit on disk in UTF-16 is outlined as its text.
TEST_F(BrowseNodesTest, aUnitInUtf16IsOutlinedAsItsText) {
  // The byte order mark FE FF announces big-endian UTF-16, so the loop writes a zero high byte
  // before each character. That works because every character used is below 0x100: FC becomes 00
  // FC.
  std::string bytes = "\xFE\xFF";
  for (const char c : std::string("unit W;\r\ninterface\r\nprocedure Gr\xFC\xDF"
                                  "e;\r\n")) {
    bytes += '\0';
    bytes += c;
  }
  support::WriteFile((dir.path() / "src/W.pas").string(), bytes);
  TVeltraneForm form;
  vclPath = (dir.path() / "src").string();
  host.SetBuffer("U.pas", "");
  form.FormShow(nullptr);
  OutlineNode* root = Root(form, "9. VCL Source");
  form.TreeView.Expand(root);
  ASSERT_EQ(root->Count(), 1);
  form.TreeView.Expand(root->Item(0));
  const std::string text = TreeText(form.TreeView.Items);
  // The characters FC and DF come out in UTF-8 as C3 BC and C3 9F. The literal is split before the
  // "e" because a hex escape would otherwise take it in as another digit.
  EXPECT_NE(text.find("      Gr\xC3\xBC\xC3\x9F"
                      "e;\n"),
            std::string::npos)
      << text;
}

TEST_F(BrowseNodesTest, aFileThatCannotBeReadIsReportedAndKeepsItsPlaceholder) {
  // Reading this regular file fails with an I/O error for any user.
  const Result<LineList> lines = GetFileLines("/proc/self/mem");
  ASSERT_FALSE(lines);
  EXPECT_EQ(lines.error().kind, ErrorKind::Unreadable);
  // Kept from the direct call, so the log can be compared in full although the reason after the
  // path is not spelled out here.
  const std::string why = lines.error().message;
  ASSERT_TRUE(why.starts_with("/proc/self/mem: ")) << why;
  TVeltraneForm form;
  vclPath = "/proc/self";
  host.SetBuffer("U.pas", "");
  form.FormShow(nullptr);
  OutlineTree& tree = form.TreeView.Items;
  OutlineNode* root = Root(form, "9. VCL Source");
  root->SetData(0);  // filled already; below it the one file of the test
  tree.DeleteChildren(root);
  OutlineNode* file = tree.AddChild(root, "mem", -5);
  file->SetImageIndex(kImageUnit);
  tree.AddChild(file, "token");
  // Starts the log afresh, so that the single line expected below can only come from the expand.
  toolkit.TakeLines();
  form.TreeView.Expand(file);
  ASSERT_EQ(toolkit.Lines().size(), 1u);
  EXPECT_EQ(toolkit.Lines()[0], "error: Veltrane : Cannot read " + why);
  ASSERT_EQ(file->Count(), 1);
  EXPECT_EQ(file->Item(0)->Caption(), "token");
}

// Reported as a file that cannot be read, not outlined as an empty unit that would stay so.
TEST_F(BrowseNodesTest, anOpenBufferThatFailsToReadIsReportedAndKeepsItsPlaceholder) {
  // No file is written at this path: the text exists only in the editor's buffer, so the failure
  // must come from there and not from the disk.
  const std::string open = dir / "src/Open.pas";
  host.SetBuffer(open, "unit Open;\r\ninterface\r\nimplementation\r\nend.");
  TVeltraneForm form;
  vclPath = dir / "src";
  host.SetBuffer("U.pas", "");
  form.FormShow(nullptr);
  OutlineTree& tree = form.TreeView.Items;
  OutlineNode* root = Root(form, "9. VCL Source");
  // Data 0 marks the root as filled, so the node added by hand below it is not replaced by a
  // listing of vclPath.
  root->SetData(0);
  tree.DeleteChildren(root);
  OutlineNode* file = tree.AddChild(root, "Open.pas", -5);
  file->SetImageIndex(kImageUnit);
  tree.AddChild(file, "token");
  // With zero reads allowed the first one already fails; nullopt further down lets them succeed
  // again.
  host.FailReadsAfter(0);
  const Result<LineList> lines = GetFileLines(open);
  ASSERT_FALSE(lines);
  EXPECT_EQ(lines.error(),
            (Error{ErrorKind::Unreadable, open + ": the editor's buffer cannot be read"}));

  toolkit.TakeLines();
  form.TreeView.Expand(file);
  EXPECT_EQ(toolkit.Lines(),
            std::vector<std::string>{"error: Veltrane : Cannot read " + lines.error().message});
  ASSERT_EQ(file->Count(), 1);
  EXPECT_EQ(file->Item(0)->Caption(), "token");

  host.FailReadsAfter(std::nullopt);
  // Collapsed first, so that the second Expand opens the node anew; the "token" kept after the
  // failure is what lets it fill now.
  form.TreeView.Collapse(file);
  form.TreeView.Expand(file);
  EXPECT_EQ(file->Count(), 5) << "read on the next try";
}

// NotFound and Unreadable stay apart because the browser words them differently: a "not found"
// message for the one, a "Cannot read" error for the other.
TEST_F(BrowseNodesTest, aMissingFileIsNotAnErrorOfReading) {
  const std::string nowhere = dir / "Nowhere.pas";
  const Result<LineList> missing = GetFileLines(nowhere);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), (Error{ErrorKind::NotFound, nowhere + ": not found"}));
  host.SetBuffer("Open.pas", "unit Open;\r\nx");
  const Result<LineList> open = GetFileLines("Open.pas");
  ASSERT_TRUE(Succeeded(open));
  // The open buffer needs no file on disk, and its last line counts although no line break ends
  // it.
  EXPECT_EQ(*open, (LineList{"unit Open;", "x"}));
}

}  // namespace
}  // namespace veltrane
