/*
 * Checks how declarations found in an index become the rows of a result tree. EverywhereImage and
 * NameOffsetInHeading are tested alone, as the picture and the highlight of a row depend on them.
 * EverywhereUnits is filled with project units and directories first and then asked how a path
 * should look. EverywhereRows::Build joins these: it takes hits, the typed text and the units, and
 * yields a row per unit followed by its declarations. RowsText flattens that result so that order,
 * depth, target and matched characters are compared together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/BrowseNodes.h"
#include "navigator/EverywhereRows.h"
#include "parser/OutlineImages.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace veltrane {
namespace {

using symbols::DeclarationHit;
using symbols::SymbolKind;

// Fills the fields these tests need and leaves the others at their defaults. The unit and the file
// are separate because a declaration may stand in an include of its unit.
DeclarationHit Hit(std::string unit, std::string file, int line, SymbolKind kind, std::string name,
                   std::string heading) {
  DeclarationHit hit;
  hit.unitPath = std::move(unit);
  hit.file = std::move(file);
  hit.line = line;
  hit.kind = kind;
  hit.name = std::move(name);
  hit.heading = std::move(heading);
  return hit;
}

// One row a line: two blanks per depth, caption, image, Data, where Enter goes, matched runs.
std::string RowsText(const EverywhereRows& rows) {
  std::string text;
  for (const EverywhereRows::Row& row : rows.Rows()) {
    text += std::string(static_cast<std::size_t>(row.node->Level()) * 2, ' ');
    for (const std::string& part : {row.node->Caption(), std::to_string(row.node->ImageIndex()),
                                    std::to_string(row.node->Data())}) {
      text += part;
      text += " | ";
    }
    text += row.file;
    text += ':';
    text += std::to_string(row.line);
    // A run prints as start+length, counted in the caption: "5+5" marks the five characters from
    // offset 5. A row without runs ends after its line number.
    for (const MatchRun& run : row.runs) {
      text += ' ';
      text += std::to_string(run.start);
      text += '+';
      text += std::to_string(run.length);
    }
    text += '\n';
  }
  return text;
}

TEST(EverywhereRowsTest, eachKindTakesTheImageTheOutlineGivesIt) {
  struct Case {
    SymbolKind kind;
    const char* heading;
    int image;
  };
  // The kind alone does not settle the image: a routine whose heading starts with the word "class"
  // takes another one. "function classify" guards against finding that word inside a name.
  const Case cases[] = {
      {SymbolKind::kUnit, "unit Shapes", kImageUnit},
      {SymbolKind::kProgram, "program Demo", kImageUnit},
      {SymbolKind::kPackage, "package Tools", kImagePackage},
      {SymbolKind::kClass, "TShape = class(TObject)", kImageClass},
      {SymbolKind::kInterface, "IShape = interface", kImageClass},
      {SymbolKind::kObject, "TOld = object", kImageClass},
      {SymbolKind::kRecord, "TPoint = record", kImageRecord},
      {SymbolKind::kEnum, "TKind = (kA, kB)", kImageRecord},
      {SymbolKind::kPointer, "PPoint = ^TPoint", kImageRecord},
      {SymbolKind::kProcedure, "procedure Draw", kImageProcedure},
      {SymbolKind::kProcedure, "class procedure TShape.Register", kImageClassProcedure},
      {SymbolKind::kFunction, "function Area: Double", kImageFunction},
      {SymbolKind::kFunction, "class function TShape.Count: Integer", kImageClassFunction},
      {SymbolKind::kFunction, "function classify: Integer", kImageFunction},
      {SymbolKind::kOperator, "operator + (a, b: TPoint): TPoint", kImageFunction},
      {SymbolKind::kConstructor, "constructor TShape.Create", kImageConstructor},
      {SymbolKind::kDestructor, "destructor Destroy", kImageDestructor},
      {SymbolKind::kConst, "MaxShapes = 3", kImageInterface},
      {SymbolKind::kVar, "LastShape: Integer", kImageInterface},
      {SymbolKind::kEnumMember, "kA", kImageInterface},
      {SymbolKind::kField, "FCount: Integer", kImagePublic},
      {SymbolKind::kProperty, "property Count: Integer read FCount", kImagePublic},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EverywhereImage(Hit("u.pas", "u.pas", 1, c.kind, "x", c.heading)), c.image)
        << c.heading;
  }
}

TEST(EverywhereRowsTest, theNameIsFoundInTheHeadingAsAWholeWordInAnyCase) {
  struct Case {
    const char* heading;
    const char* name;
    std::size_t offset;
  };
  // The first whole word wins: in "function Shape(Shapes: Integer): Shape" that is offset 9, not
  // the result type. In "function ShapeCount(Shape: Integer)" the longer word at 9 is passed over
  // for the parameter at 20. A name longer than its heading must give npos too.
  const Case cases[] = {
      {"TShape = class(TObject)", "TShape", 0},
      {"procedure TShape.Draw", "Draw", 17},
      {"function Shape(Shapes: Integer): Shape", "shape", 9},
      {"function ShapeCount(Shape: Integer)", "Shape", 20},
      {"procedure ShapeHelper", "Shape", std::string_view::npos},
      {"property Count", "Size", std::string_view::npos},
      {"X", "Longer", std::string_view::npos},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameOffsetInHeading(c.heading, c.name), c.offset) << c.heading;
}

TEST(EverywhereRowsTest, unitsLookAsTheBrowseRootsShowThem) {
  const support::TempDir dir;
  support::WriteFile(dir / "Other.pas", "unit Other;");
  EverywhereUnits units;
  units.AddProjectUnit("/p/Main.pas", kProjectUnitData + 1, kImageFormUnit);
  // The host's letter case for a file the index names as it stands on disk.
  units.AddProjectUnit(dir / "OTHER.PAS", kProjectUnitData + 2, kImageUnit);
  // "/lib" comes before the deeper directory on purpose: the longest match has to win whatever the
  // order, so Inner.pp is shown without "deep/". The trailing slash must make no difference.
  units.AddDirectory("/lib");
  units.AddDirectory("/lib/deep/");
  units.AddDirectory("/vcl");
  struct Case {
    const char* path;
    const char* caption;
    std::int32_t data;
    int image;
  };
  // Keeps the string alive for the table below, which stores its c_str().
  const std::string other = dir / "Other.pas";
  // A project unit keeps the project's spelling and data even when asked for in another letter
  // case. "/vclx" shares its first letters with "/vcl" but is no directory below it, so only the
  // file name remains, as for a path outside all directories.
  const Case cases[] = {
      {"/p/Main.pas", "Main.pas", kProjectUnitData + 1, kImageFormUnit},
      {other.c_str(), "OTHER.PAS", kProjectUnitData + 2, kImageUnit},
      {"/lib/a/Tools.pas", "a/Tools.pas", kSourceFileData, kImageUnit},
      {"/lib/deep/Inner.pp", "Inner.pp", kSourceFileData, kImageUnit},
      {"/vcl/Graph/Graphics.pas", "Graph/Graphics.pas", kSourceFileData, kImageUnit},
      {"/vclx/Other.pas", "Other.pas", kSourceFileData, kImageUnit},
      {"/elsewhere/Active.pas", "Active.pas", kSourceFileData, kImageUnit},
  };
  for (const Case& c : cases) {
    const EverywhereUnits::Look look = units.Of(c.path);
    EXPECT_EQ(look.caption, c.caption) << c.path;
    EXPECT_EQ(look.data, c.data) << c.path;
    EXPECT_EQ(look.image, c.image) << c.path;
  }
}

// Units come in the order of their best hit, each with its hits in the index's order; what an
// include holds goes under its includer and lands in the include; the matched characters of the
// name stand where the name stands in the heading.
TEST(EverywhereRowsTest, hitsAreGroupedUnderTheirUnitsBestUnitFirst) {
  // The two units alternate so that grouping has work to do: Shapes.pas leads because its hit
  // comes first, and its third hit moves up beside it.
  const std::vector<DeclarationHit> hits = {
      Hit("/lib/Shapes.pas", "/lib/Shapes.pas", 4, SymbolKind::kUnit, "Shapes", "unit Shapes"),
      Hit("/lib/Draw.pas", "/lib/Draw.pas", 7, SymbolKind::kRecord, "TShapeList",
          "TShapeList = record"),
      Hit("/lib/Shapes.pas", "/lib/shapes.inc", 0, SymbolKind::kProcedure, "ShapeHelper",
          "procedure ShapeHelper"),
      Hit("/lib/Draw.pas", "/lib/Draw.pas", 9, SymbolKind::kField, "Shape", ""),
  };
  EverywhereUnits units;
  units.AddDirectory("/lib");
  EverywhereRows rows;
  rows.Build(hits, "shape", units);
  // A unit's row has line -1, while a declaration's Data repeats its line. The run adds two
  // offsets: "ShapeHelper" begins at 10 in its heading and "shape" at 0 in the name, giving 10;
  // for TShapeList it is 0 + 1. An empty heading falls back to the name as caption.
  EXPECT_EQ(RowsText(rows),
            "Shapes.pas | 16 | -5 | /lib/Shapes.pas:-1\n"
            "  unit Shapes | 16 | 4 | /lib/Shapes.pas:4 5+5\n"
            "  procedure ShapeHelper | 3 | 0 | /lib/shapes.inc:0 10+5\n"
            "Draw.pas | 16 | -5 | /lib/Draw.pas:-1\n"
            "  TShapeList = record | 10 | 7 | /lib/Draw.pas:7 1+5\n"
            "  Shape | 13 | 9 | /lib/Draw.pas:9 0+5\n");
  EXPECT_EQ(rows.DeclarationCount(), 4u);
  // RowOf answers with the address of the element in Rows(), not with a copy, so the pointer is
  // good only until the rows change.
  EXPECT_EQ(rows.RowOf(rows.Rows()[2].node), &rows.Rows()[2]);

  // A heading that does not spell the name shows no matched characters rather than wrong ones.
  rows.Build({Hit("/lib/A.pas", "/lib/A.pas", 1, SymbolKind::kConst, "Shape", "SHAPES = 1")},
             "shape", units);
  EXPECT_EQ(RowsText(rows),
            "A.pas | 16 | -5 | /lib/A.pas:-1\n  SHAPES = 1 | 9 | 1 | /lib/A.pas:1\n");

  rows.Clear();
  EXPECT_TRUE(rows.Rows().empty());
}

TEST(EverywhereRowsTest, atMostFiveHundredDeclarationsAreShown) {
  std::vector<DeclarationHit> hits;
  // Hits rotate through three units, so the limit has to count across units and not within one.
  for (int k = 0; k < 700; ++k) {
    std::string unit = "/u";
    unit += std::to_string(k % 3);
    unit += ".pas";
    hits.push_back(Hit(unit, unit, k, SymbolKind::kConst, "C", "C = 1"));
  }
  EverywhereRows rows;
  rows.Build(hits, "c", EverywhereUnits{});
  EXPECT_EQ(rows.DeclarationCount(), EverywhereRows::kLimit);
  // The limit counts declarations; the three unit rows come on top.
  EXPECT_EQ(rows.Rows().size(), EverywhereRows::kLimit + 3);
  // The first 500 hits, in their order under each unit.
  int lastLine = -1;
  for (const EverywhereRows::Row& row : rows.Rows()) {
    if (row.line < 0) continue;
    EXPECT_LT(row.line, 500);
    // Follows the last unit alone, as line numbers start low again in each group. Among the first
    // 500 hits it holds 2, 5, 8 and so on up to 497.
    if (row.node->Parent() == rows.Rows().back().node->Parent()) {
      EXPECT_GT(row.line, lastLine);
      lastLine = row.line;
    }
  }
}

}  // namespace
}  // namespace veltrane
