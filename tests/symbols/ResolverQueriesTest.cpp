// The resolver's requests on top of resolving: declaration and body, declared types, hover
// text, occurrences, completion and signature help.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbols/ScopeResolver.h"
#include "tests/symbols/FakeUnits.h"
#include "tests/symbols/ResolverFixture.h"

namespace veltrane::symbols {
namespace {

using testing::FakeUnits;

// The tables below name results by line of this text, counted from 1 at the unit heading, so a
// line added here shifts the expected numbers after it: TPoint is on 5, TShape on 10, the two
// MoveBy headings on 16 and 17 and their bodies on 29 and 34. Searches take the first match, so
// text repeated higher up would move them too.
const FakeUnits::File kShapes{"/w/shapes.pas", R"(unit Shapes;
{$mode objfpc}
interface
type
  TPoint = record X, Y: Integer; end;
  PPoint = ^TPoint;

  { A shape on the canvas.
    Drawn by its owner. }
  TShape = class
  private
    FOrigin: TPoint;
  public
    /// Moves the shape by the offsets given.
    /// Negative values move left or up.
    procedure MoveBy(DX, DY: Integer); overload;
    procedure MoveBy(const Delta: TPoint); overload;
    // Not documented: a blank line below.

    function Area: Integer; virtual;
    property Origin: TPoint read FOrigin;
  end;

(* The origin shared by all shapes. *)
function Origin: PPoint;

implementation

procedure TShape.MoveBy(DX, DY: Integer);
begin
  FOrigin.X := FOrigin.X + DX; // MoveBy's comment, not code
end;

procedure TShape.MoveBy(const Delta: TPoint);
begin
  MoveBy(Delta.X, Delta.Y);
end;

function TShape.Area: Integer;
begin
  Result := 0;
end;

function Origin: PPoint;
begin
  Result := nil;
end;

end.)"};

// Lines count from 1 here too: the calls of MoveBy are on 9 and 10, with two arguments and with
// one, and the property is read on 12. The name inside the string on 11 must not count as a use.
const FakeUnits::File kUser{"/w/user.pas", R"(unit User;
interface
uses Shapes;
procedure Run(S: TShape);
implementation
procedure Run(S: TShape);
var P: TPoint;
begin
  S.MoveBy(1, 2);
  S.MoveBy(P);
  Writeln('MoveBy');
  P := S.Origin;
end;
end.)"};

class ResolverQueries : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so units_ has to stay above resolver_,
  // which is constructed from it.
  ResolverQueries() : units_(testing::WithSystem({kShapes, kUser})), resolver_(units_) {}

  // The offset of the n-th (from 0) occurrence of what in the file.
  std::uint32_t At(const std::string& path, std::string_view what, int n = 0) {
    const std::string& text = *units_.TextOf(path);
    // Each further search starts one past the last hit, so overlapping matches count. The loop
    // stops at npos because npos + 1 wraps to 0 and would begin again at the top of the text.
    std::size_t at = text.find(what);
    while (n-- > 0 && at != std::string::npos) at = text.find(what, at + 1);
    // A miss fails the test without leaving it, and the caller then goes on with npos cut to 32
    // bits.
    EXPECT_NE(at, std::string::npos) << what;
    return static_cast<std::uint32_t>(at);
  }
  DeclarationRef One(const std::string& path, std::uint32_t offset) {
    const auto found = resolver_.Resolve(path, offset);
    EXPECT_EQ(found.size(), 1u) << testing::Describe(resolver_, found);
    // An empty answer has already failed above; the default value avoids front() on an empty
    // vector, which is undefined.
    return found.empty() ? DeclarationRef{} : found.front();
  }
  std::string Describe(const std::vector<DeclarationRef>& refs) {
    return testing::Describe(resolver_, refs);
  }

  FakeUnits units_;
  ScopeResolver resolver_;
};

TEST_F(ResolverQueries, implementation_pairsDeclarationsAndBodiesBothWays) {
  struct Row {
    const char* from;  // the name's text in shapes.pas and which occurrence
    int n;
    const char* expected;
  };
  // Overloads must not be mixed up: the heading on 16 leads to 29, not to 34, and 29 leads back to
  // 16. A field has no body, so its result describes as the empty string.
  for (const Row& row : std::initializer_list<Row>{
           {"MoveBy(DX", 0, "shapes.pas:29 TShape.MoveBy"},
           {"MoveBy(const", 0, "shapes.pas:34 TShape.MoveBy"},
           {"MoveBy(DX", 1, "shapes.pas:16 TShape.MoveBy"},
           {"Area", 0, "shapes.pas:39 TShape.Area"},
           {"Origin: PPoint", 0, "shapes.pas:44 Origin"},
           {"Origin: PPoint", 1, "shapes.pas:25 Origin"},
           {"FOrigin: TPoint", 0, ""},
       }) {
    SCOPED_TRACE(row.from);
    const auto ref = resolver_.NamedAt("/w/shapes.pas", At("/w/shapes.pas", row.from, row.n));
    ASSERT_TRUE(ref);
    EXPECT_EQ(Describe(resolver_.Implementation(*ref)), row.expected);
  }
}

TEST_F(ResolverQueries, typeOf_givesTheDeclaredTypesDeclaration) {
  struct Row {
    const char* path;
    const char* from;
    const char* expected;
  };
  for (const Row& row : std::initializer_list<Row>{
           {"/w/user.pas", "S: TShape", "shapes.pas:10 TShape"},
           {"/w/user.pas", "P: TPoint", "shapes.pas:5 TPoint"},
           {"/w/shapes.pas", "FOrigin: TPoint", "shapes.pas:5 TPoint"},
           {"/w/shapes.pas", "Origin: TPoint read", "shapes.pas:5 TPoint"},
           {"/w/shapes.pas", "Origin: PPoint", "shapes.pas:6 PPoint"},
           {"/w/shapes.pas", "TShape = class", "shapes.pas:10 TShape"},
       }) {
    SCOPED_TRACE(row.from);
    const auto ref = One(row.path, At(row.path, row.from));
    EXPECT_EQ(Describe(resolver_.TypeOf(ref)), row.expected);
  }
}

TEST_F(ResolverQueries, hover_givesHeadingKindContainerUnitAndTheCommentAbove) {
  struct Row {
    const char* from;
    const char* heading;
    const char* kind;
    const char* container;
    const char* comment;
  };
  // Comment markers are dropped and lines joined by a newline, for braces, triple slashes and (*
  // *) alike. The blank line between the note and Area cuts them apart, so its comment is empty.
  // Headings stop before directives: overload and virtual do not show.
  for (const Row& row : std::initializer_list<Row>{
           {"TShape = class", "TShape = class", "class", "",
            "A shape on the canvas.\nDrawn by its owner."},
           {"MoveBy(DX", "procedure MoveBy(DX, DY: Integer)", "procedure", "TShape",
            "Moves the shape by the offsets given.\nNegative values move left or up."},
           {"Area", "function Area: Integer", "function", "TShape", ""},
           {"Origin: PPoint", "function Origin: PPoint", "function", "",
            "The origin shared by all shapes."},
           {"FOrigin", "FOrigin: TPoint", "field", "TShape", ""},
       }) {
    SCOPED_TRACE(row.from);
    const auto hover = resolver_.Hover(One("/w/shapes.pas", At("/w/shapes.pas", row.from)));
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->heading, row.heading);
    EXPECT_EQ(hover->kind, row.kind);
    EXPECT_EQ(hover->container, row.container);
    EXPECT_EQ(hover->unit, "Shapes");
    EXPECT_EQ(hover->comment, row.comment);
  }
}

TEST_F(ResolverQueries, occurrences_everyNameThatDenotesTheDeclaration) {
  // Turns each offset into a line of the file it belongs to by counting the newlines before it,
  // and puts d after a declaration, so the first entry of the overload reads shapes.pas:16d.
  const auto lines = [&](const std::vector<Occurrence>& found) {
    std::string out;
    for (const Occurrence& o : found) {
      const std::string& text = *units_.TextOf(o.path);
      const auto line = std::count(text.begin(), text.begin() + o.offset, '\n') + 1;
      out += testing::Relative(o.path) + ":" + std::to_string(line) + (o.declaration ? "d " : " ");
    }
    return out;
  };
  const std::vector<std::string> paths{"/w/shapes.pas", "/w/user.pas", "/w/rtl/system.pp"};
  // The first overload: its declaration, its body and the call with two arguments; not the
  // comment, the string or the call of the other overload, which has one.
  const auto first = One("/w/shapes.pas", At("/w/shapes.pas", "MoveBy(DX"));
  EXPECT_EQ(lines(resolver_.Occurrences(paths, first)),
            "shapes.pas:16d shapes.pas:29d shapes.pas:36 user.pas:9 ");
  // With false as the third argument the declaration on 16 and the body on 29 drop out and the two
  // uses remain.
  EXPECT_EQ(lines(resolver_.Occurrences(paths, first, false)), "shapes.pas:36 user.pas:9 ");
  // Asked from a body, the same.
  const auto body = resolver_.NamedAt("/w/shapes.pas", At("/w/shapes.pas", "MoveBy(DX", 1));
  ASSERT_TRUE(body);
  EXPECT_EQ(lines(resolver_.Occurrences(paths, *body, false)), "shapes.pas:36 user.pas:9 ");
  // A type the interface declares: in its unit and in the units that use it.
  const auto point = One("/w/shapes.pas", At("/w/shapes.pas", "TPoint"));
  EXPECT_EQ(lines(resolver_.Occurrences(paths, point)),
            "shapes.pas:5d shapes.pas:6 shapes.pas:12 shapes.pas:17 shapes.pas:21 shapes.pas:34 "
            "user.pas:7 ");
  // A parameter: in its routine only.
  const auto delta = One("/w/shapes.pas", At("/w/shapes.pas", "Delta: TPoint);\nbegin"));
  EXPECT_EQ(lines(resolver_.Occurrences(paths, delta)),
            "shapes.pas:34d shapes.pas:36 shapes.pas:36 ");
  // A field and a function of the same name as a property stay apart.
  const auto property = One("/w/shapes.pas", At("/w/shapes.pas", "Origin: TPoint read"));
  EXPECT_EQ(lines(resolver_.Occurrences(paths, property)), "shapes.pas:21d user.pas:12 ");
}

TEST(ResolverOccurrences, includesOfAUnitAreSearchedAndResolvedInTheUnitsScope) {
  FakeUnits units(testing::WithSystem({
      {"/w/a.pas", "unit A;\ninterface\nvar Used: Integer;\nimplementation\n{$I body.inc}\nend."},
      {"/w/body.inc", "procedure P;\nbegin\n  Used := 1; { Used }\nend;\n"},
  }));
  ScopeResolver resolver(units);
  const std::string& body = *units.TextOf("/w/body.inc");
  const auto inBody = static_cast<std::uint32_t>(body.find("Used"));
  const auto found = resolver.Resolve("/w/body.inc", inBody);
  ASSERT_EQ(testing::Describe(resolver, found), "a.pas:3 Used");
  std::string out;
  // Only the unit is passed; body.inc is reached through its include directive.
  for (const Occurrence& o : resolver.Occurrences({"/w/a.pas"}, found.front()))
    out += testing::Relative(o.path) + "@" + std::to_string(o.offset) + " ";
  const auto declared = units.TextOf("/w/a.pas")->find("Used");
  // Offsets are within each entry's own file: Used is at 22 in a.pas (8 + 10 + 4 bytes before it)
  // and at 21 in body.inc (13 + 6 + 2). The Used inside braces adds no entry.
  EXPECT_EQ(out, "a.pas@" + std::to_string(declared) + " body.inc@" + std::to_string(inBody) + " ");
}

TEST(ResolverCompletion, namesInScopeBestMatchAndNearestFirst) {
  FakeUnits units(testing::WithSystem({kShapes, {"/w/user.pas", R"(unit User;
interface
uses Shapes;
implementation
type TShapeHelper = class helper for TShape procedure Scale; end;
procedure Run(S: TShape);
var Orange: Integer;
begin
  Or;
  S.;
  S.Mo;
  Pt;
end;
uses Sh
end.)"}}));
  ScopeResolver resolver(units);
  const std::string& text = *units.TextOf("/w/user.pas");
  const auto names = [&](std::string_view after) {
    // The cursor is just after the first match. The two leading blanks in the queries matter: with
    // them Or skips Orange in the var line, where a single blank comes before it.
    const auto offset = static_cast<std::uint32_t>(text.find(after) + after.size());
    std::string out;
    for (const Completion& c : resolver.Completions("/w/user.pas", offset)) out += c.name + " ";
    return out;
  };
  // The local before the used unit's function; the member FOrigin is not in scope here.
  EXPECT_EQ(names("  Or"), "Orange Origin ");
  // A subsequence after the prefixes and substrings.
  EXPECT_EQ(names("  Pt"), "TPoint PPoint ");
  // After "S.": the members of TShape but its private field, then TObject's, then its helper's.
  EXPECT_EQ(names("  S."), "MoveBy Area Origin Free ClassName Scale ");
  EXPECT_EQ(names("  S.Mo"), "MoveBy ");
  // Unit names are offered in a uses clause, spelled as the file shapes.pas and not as the heading
  // Shapes.
  EXPECT_EQ(names("uses Sh"), "shapes ");
}

TEST_F(ResolverQueries, signatureAt_givesTheCallsOverloadsAndTheActiveParameter) {
  struct Row {
    const char* in;  // the offset is just after this text in user.pas
    int routines;
    std::uint32_t active;
  };
  // Both overloads stay listed at parameter 1, though the second takes one parameter. The active
  // index goes up at the comma and not at the argument, so it is still 1 after the 2; -1 marks
  // places with no call to describe, inside a string and outside parentheses.
  for (const Row& row : std::initializer_list<Row>{
           {"S.MoveBy(", 2, 0},
           {"S.MoveBy(1, ", 2, 1},
           {"S.MoveBy(1, 2", 2, 1},
           {"Writeln('Move", -1, 0},
           {"P := S.Or", -1, 0},
       }) {
    SCOPED_TRACE(row.in);
    const std::uint32_t offset = At("/w/user.pas", row.in) + std::string_view(row.in).size();
    const auto signature = resolver_.SignatureAt("/w/user.pas", offset);
    if (row.routines < 0) {
      // The streamed text is evaluated only on failure, when signature holds a value, so an empty
      // one is never dereferenced.
      EXPECT_FALSE(signature) << Describe(signature->routines);
      continue;
    }
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->routines.size(), static_cast<std::size_t>(row.routines));
    EXPECT_EQ(signature->activeParameter, row.active);
  }
}

}  // namespace
}  // namespace veltrane::symbols
