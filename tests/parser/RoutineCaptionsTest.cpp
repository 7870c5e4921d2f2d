/*
 * Runs one-routine units through ParseLines and compares the resulting outline, flattened to text,
 * with the text each case expects. UnitWith places the line under test in a fixed unit,
 * RoutineNodes parses that unit and writes out the nodes found at four places in the tree, and the
 * table pairs display settings with the resulting captions. Each parse starts with a fresh tree
 * and collecting list, so no case depends on an earlier one. The numbers in the output are
 * zero-based line indexes, which ties the expectations to the layout UnitWith builds.
 */
#include <gtest/gtest.h>

#include <string>

#include "parser/OutlineImages.h"
#include "parser/OutlineText.h"
#include "parser/UVeltraneParser.h"
#include "tests/parser/TestSettings.h"

namespace veltrane {
namespace {

using enum ParserOption;

// A unit that declares TForm1, with one line placed in its interface part (line 5) and one in
// its implementation part (line 7).
LineList UnitWith(const std::string& interfaceLine, const std::string& implementationLine) {
  return {"unit U;", "interface",   "type",           "  TForm1 = class(TForm)",
          "  end;",  interfaceLine, "implementation", implementationLine};
}

// The routine nodes, as "<where>: <caption> [<image>] <Data>", where is "class" for the
// TForm1 class node, else the entry; then the collecting list.
std::string RoutineNodes(const LineList& lines, const ParserSettings& settings) {
  OutlineTree tree;
  CollectList collect;
  // With a null parent the entries become roots of the tree, which is what the fixed Root indexes
  // below rely on.
  ParseLines(lines, nullptr, tree, settings, &collect);
  std::string out;
  auto list = [&out](const char* where, const OutlineNode* parent, bool routinesOnly) {
    for (int k = 0; k < parent->Count(); ++k) {
      const OutlineNode* node = parent->Item(k);
      const int image = node->ImageIndex();
      // The interface entry also holds nodes for "type" and the class, so its children are picked
      // by image. The test is an inclusive range and needs the routine images to stay adjacent:
      // the expected texts run from 3 for a procedure to 8 for a class function.
      if (routinesOnly && (image < kImageProcedure || image > kImageClassFunction)) continue;
      out += std::string(where) + ": " + node->Caption() + " [" +
             std::to_string(node->ImageIndex()) + "] " + std::to_string(node->Data()) + "\n";
    }
  };
  // TForm1 is the one class of the unit, so it is the first child of the Classes entry. The
  // Implementation entry, Root(2), is left out of the output.
  list("class", tree.Root(0)->Item(0), false);
  list("interface", tree.Root(1), true);
  list("procedures", tree.Root(3), false);
  list("functions", tree.Root(4), false);
  AppendCollectText(collect, out);
  return out;
}

// The two lines are borrowed pointers, so a string passed through c_str() has to outlive the case.
// One of the two is empty in each case of the table.
struct RoutineCase {
  const char* interfaceLine;
  const char* implementationLine;
  TestSettings settings;
  std::string expected;
};

// Under the class node, CBHideMethodKind removes both the kind word and the class name: "procedure
// TForm1.Button1Click(Sender: TObject);" becomes "Button1Click(Sender: TObject);".
// CBHideClassParameters cuts the parameters, the result type and the closing semicolon, so
// "Instance: TForm1;" ends as "Instance". CBShowMethodsUnder lists a method a second time below
// Procedures, where the class name stays, yet its line is collected once. Routines in the
// interface part are not collected.
TEST(RoutineCaptions, shapedByTheDisplaySettings) {
  // Named strings keep the text alive while the cases below hold pointers into it.
  const std::string click = "procedure TForm1.Button1Click(Sender: TObject);";
  const std::string instance = "class function TForm1.Instance: TForm1;";
  const RoutineCase cases[] = {
      {"", click.c_str(), TestSettings({}),
       "class: procedure TForm1.Button1Click(Sender: TObject); [3] 7\ncollect: 7\n"},
      {"", click.c_str(), TestSettings({CBHideMethodKind}),
       "class: Button1Click(Sender: TObject); [3] 7\ncollect: 7\n"},
      {"", click.c_str(), TestSettings({CBHideClassParameters}),
       "class: procedure TForm1.Button1Click [3] 7\ncollect: 7\n"},
      {"", click.c_str(), TestSettings({CBHideMethodKind, CBHideClassParameters}),
       "class: Button1Click [3] 7\ncollect: 7\n"},
      {"", click.c_str(),
       TestSettings({CBHideMethodKind, CBHideClassParameters, CBShowMethodsUnder}),
       "class: Button1Click [3] 7\nprocedures: TForm1.Button1Click [3] 7\ncollect: 7\n"},
      {"", instance.c_str(), TestSettings({}),
       "class: class function TForm1.Instance: TForm1; [8] 7\ncollect: 7\n"},
      {"", instance.c_str(), TestSettings({CBHideClassParameters}),
       "class: class function TForm1.Instance [8] 7\ncollect: 7\n"},
      {"", "constructor TForm1.Create(AOwner: TComponent);",
       TestSettings({CBHideMethodKind, CBHideClassParameters}),
       "class: Create [5] 7\ncollect: 7\n"},
      {"", "function Max(A, B: Integer): Integer;", TestSettings({CBHideMethodKind}),
       "functions: Max(A, B: Integer): Integer; [4] 7\ncollect: 7\n"},
      // The member prefix is dropped with the kind word.
      {"", "class procedure TForm1.Reset;", TestSettings({CBHideMethodKind, CBShowMethodsUnder}),
       "class: Reset; [7] 7\nprocedures: TForm1.Reset; [7] 7\ncollect: 7\n"},
      {"", "destructor TForm1.Destroy;", TestSettings({}),
       "class: destructor TForm1.Destroy; [6] 7\ncollect: 7\n"},
      {"", "procedure tform1.Paint;", TestSettings({CBHideMethodKind}),
       "class: Paint; [3] 7\ncollect: 7\n"},
      // Two blanks after the kind word name the class " TForm1", which is not found.
      {"", "procedure  TForm1.Two;", TestSettings({CBHideMethodKind, CBShowMethodsUnder}),
       "procedures:  TForm1.Two; [3] 7\ncollect: 7\n"},
      {"", "procedure  TForm1.Two;", TestSettings({CBHideMethodKind}), "collect:\n"},
      {"", "constructor TOther.Create;", TestSettings({CBShowMethodsUnder}), "collect:\n"},
      {"", "constructor Create;", TestSettings({CBShowMethodsUnder}), "collect:\n"},
      // A dot in a parameter type qualifies the heading.
      {"procedure Log(const S: System.String);", "", TestSettings({CBHideMethodKind}),
       "collect:\n"},
      {"", "procedure Log(const S: System.String);",
       TestSettings({CBHideMethodKind, CBShowMethodsUnder}),
       "procedures: Log(const S: System.String); [3] 7\ncollect: 7\n"},
      // A kind word counts only as a whole word; "function " keeps its blank.
      {"procedures: TList;", "", TestSettings({CBHideMethodKind, CBHideClassParameters}),
       "collect:\n"},
      {"functions: TList;", "", TestSettings({CBHideMethodKind}), "collect:\n"},
      {"construct_properties : PGSList;", "", TestSettings({}), "collect:\n"},
      {"destructor_: TProc;", "", TestSettings({}), "collect:\n"},
      {"", "procedure1Count := 0;", TestSettings({CBShowMethodsUnder}), "collect:\n"},
      {"procedure;", "", TestSettings({CBHideMethodKind}),
       "interface: procedure; [3] 5\ncollect:\n"},
      {"destructor\tDone;", "", TestSettings({}), "interface: destructor\tDone; [6] 5\ncollect:\n"},
      // In the interface part the member prefix stays before the shortened heading.
      {"class procedure Tick;", "", TestSettings({CBHideMethodKind}),
       "interface: class Tick; [7] 5\ncollect:\n"},
      {"constructor Create;", "", TestSettings({CBHideMethodKind, CBHideClassParameters}),
       "interface: constructor Create [5] 5\ncollect:\n"},
      {"constructor TForm1.Create;", "", TestSettings({}), "collect:\n"},
  };
  // A mismatch does not stop the loop, and the message shows the routine line. Several cases share
  // a line and differ in settings, so the expected text is needed to tell them apart.
  for (const RoutineCase& c : cases) {
    EXPECT_EQ(RoutineNodes(UnitWith(c.interfaceLine, c.implementationLine), c.settings), c.expected)
        << c.interfaceLine << c.implementationLine;
  }
}

}  // namespace
}  // namespace veltrane
