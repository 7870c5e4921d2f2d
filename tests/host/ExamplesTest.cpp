// The sample project of examples/ with its registry seed, as the add-in's navigator shows it
// over the memory host: every root holds something.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/ProjectFile.h"
#include "idebuffer/UIDEBuffer.h"
#include "navigator/FVeltrane.h"
#include "platform/SourceText.h"
#include "settings/FVeltraneOptions.h"
#include "testing/AddinWorld.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// The node's children, one a line, down to depth levels below it.
void AppendChildren(const OutlineNode* node, int depth, int levels, std::string& out) {
  // Lists only nodes that exist already: a branch that is filled when it is expanded must be
  // expanded before. At the last level the children are written but not entered.
  for (const OutlineNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + child->Caption() + "\n";
    if (levels > 1) AppendChildren(child, depth + 1, levels - 1, out);
  }
}

// The first node below node, depth-first, with that caption.
OutlineNode* Find(OutlineNode* node, const std::string& caption) {
  // The node given is not itself compared. Null means that no node below it has the caption.
  for (OutlineNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->Caption() == caption) return child;
    if (OutlineNode* found = Find(child, caption)) return found;
  }
  return nullptr;
}

// Puts a copy of the sample project, its registry seed and one open file into the memory host, so
// that the navigator can be tested without a window of the host editor.
class ExamplesTest : public ::testing::Test, protected support::AddinWorld {
 protected:
  void SetUp() override {
    // The current directory belongs to the whole process, so it is kept here and put back in
    // TearDown; later tests would otherwise run inside the copy.
    savedCwd_ = fs::current_path();
    fs::copy(VELTRANE_EXAMPLES, dir.path() / "examples", fs::copy_options::recursive);
    SetRegistryStore(HKEY_CURRENT_USER, dir / "examples/registry/user.reg");
    SetRegistryStore(HKEY_LOCAL_MACHINE, dir / "examples/registry/machine.reg", false);
    // As the host editor opens a project.
    fs::current_path(dir.path() / "examples");
    const std::string project = fs::current_path() / "Demo.dpr";
    const Result<std::string> text = ReadSourceFile(project);
    ASSERT_TRUE(text) << text.error().message;
    host.SetProjectName(project);
    for (const hosteditor::ProjectUnit& unit : hosteditor::ReadProjectUnits(project, *text))
      host.AddProjectUnit(unit.fileName, unit.formName);
    const Status opened = host.OpenFromDisk(fs::current_path() / "MainForm.pas");
    ASSERT_TRUE(opened) << opened.error().message;
    // Comes last, when the host already has its project and its open file; TearDown has the
    // matching call.
    InitializeUIDEBuffer();
  }
  void TearDown() override {
    FinalizeUIDEBuffer();
    fs::current_path(savedCwd_);
  }

  // Finds a root by the start of its caption. When there is none it records a failure and gives
  // the first root, so that the caller can go on without a null check.
  OutlineNode* Root(TVeltraneForm& form, const std::string& prefix) {
    for (OutlineNode* node = form.TreeView.Items.GetFirstNode(); node;
         node = node->GetNextSibling()) {
      if (node->Caption().starts_with(prefix)) return node;
    }
    ADD_FAILURE() << "no root " << prefix;
    return form.TreeView.Items.GetFirstNode();
  }

 private:
  fs::path savedCwd_;
};

TEST_F(ExamplesTest, everyRootOfTheNavigatorShowsSomething) {
  TVeltraneForm form;
  form.FormShow(nullptr);
  std::string roots;
  for (const OutlineNode* node = form.TreeView.Items.GetFirstNode(); node;
       node = node->GetNextSibling())
    roots += node->Caption() + (node->HasChildren() ? "" : " (empty)") + "\n";
  // One comparison covers the names, their order and their content: a root without children would
  // carry " (empty)" and differ.
  EXPECT_EQ(roots,
            "1. Classes\n2. Interface\n3. Implementation\n4. Procedures\n5. Functions\n"
            "6. Project Demo.dpr\n7. Components\n8. Local Libraries\n9. VCL Source\n");

  std::string browsed;
  for (const char* prefix : {"6. Project", "7. Components", "8. Local Libraries"}) {
    OutlineNode* root = Root(form, prefix);
    // Expanding is what fills a branch. A file left closed shows a single child, "token", in the
    // list below, while the expanded package shows its units.
    form.TreeView.Expand(root);
    for (OutlineNode* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
      if (child->Data() >= 200000) form.TreeView.Expand(child);  // a package: its units
    }
    browsed += root->Caption() + "\n";
    AppendChildren(root, 1, 2, browsed);
  }
  EXPECT_EQ(browsed,
            "6. Project Demo.dpr\n"
            "  AboutBox.pas\n    token\n"
            "  Demo.dpr\n    token\n"
            "  Geometry.pas\n    token\n"
            "  MainForm.pas\n    token\n"
            "  Palette.pas\n    token\n"
            "  Shapes.pas\n    token\n"
            "7. Components\n"
            "  Demo Tools\n    ToolButtons\n    ToolRegistry\n"
            "8. Local Libraries\n"
            "  containers\n    Queues.pas\n    Stacks.pas\n"
            "  TextTools.pas\n    token\n");

  OutlineNode* vcl = Root(form, "9. VCL Source");
  form.TreeView.Expand(vcl);
  // This needs the Free Pascal 3.2.2 sources installed at that place on the machine running the
  // test.
  EXPECT_EQ(vclPath, "/usr/share/fpcsrc/3.2.2/rtl");
  std::string folders;
  AppendChildren(vcl, 0, 1, folders);
  // The line break closes the caption, so a longer name that merely begins with "linux" does not
  // count.
  for (const char* folder : {"inc\n", "linux\n", "objpas\n", "unix\n"})
    EXPECT_NE(folders.find(folder), std::string::npos) << folder << " in\n" << folders;

  // A used unit of the open unit, found along the seed's library search path, expands into its
  // outline.
  OutlineNode* stacks = Find(Root(form, "2. Interface"), "Stacks");
  ASSERT_TRUE(stacks);
  form.TreeView.Expand(stacks);
  ASSERT_TRUE(stacks->GetFirstChild());
  EXPECT_TRUE(Find(stacks->GetFirstChild(), "TIntStack = class"));
  // GoogleTest evaluates the streamed part only on failure, so front() is not called on an empty
  // list.
  EXPECT_TRUE(toolkit.Lines().empty()) << toolkit.Lines().front();
}

}  // namespace
}  // namespace veltrane
