// The scope resolver over small workspaces: one row per scope rule, qualified names, uses
// clauses, overloads, and names found nowhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbols/ScanDeclarations.h"
#include "symbols/ScopeResolver.h"
#include "symbols/SymbolText.h"
#include "tests/symbols/FakeUnits.h"
#include "tests/symbols/ResolverFixture.h"

namespace veltrane::symbols {
namespace {

using testing::FakeUnits;

// One row of a table. The `{#}` in one of the files marks the name that is looked up. An empty
// `expected` means the lookup must find no declaration at all.
struct Case {
  const char* name;
  // A row lists just the units it is about. The `system.pp` and `objpas.pp` that some rows expect
  // are not written in them.
  std::vector<FakeUnits::File> files;
  // Lines count from 1, and the full name runs through the enclosing classes and routines but
  // leaves out the unit, as in `a.pas:9 P.Q.L`. Several declarations compare as one string, so
  // their order counts too.
  const char* expected;  // "file:line Full.Name" a declaration, "; " between them
};

// Runs the rows one after another. Each gets its own units and its own resolver, so nothing
// resolved for one row can help or spoil the next, and rows can be added or reordered freely.
void ExpectResolved(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // All rows share the one expectation below, so its line says nothing about which row failed;
    // the trace adds the row's name to the message.
    SCOPED_TRACE(c.name);
    std::vector<FakeUnits::File> files = testing::WithSystem(c.files);
    FakeUnits units(files);
    ScopeResolver resolver(units);
    // The marker is searched for in the whole set of files and gives both the file and the place
    // in it, so a row need not say which of its units asks.
    const auto [path, offset] = testing::Marker(files);
    // An EXPECT rather than an ASSERT, so a failing row does not keep the later ones from running.
    EXPECT_EQ(testing::Describe(resolver, resolver.Resolve(path, offset)), c.expected);
  }
}

TEST(ScopeResolver, namesInRoutinesAndClasses_innermostScopeFirst) {
  const std::string foo = R"(unit A;
interface
type TFoo = class X: Integer; procedure M; end;
var X: Integer;
implementation
)";
  ExpectResolved({
      {"localHidesField",
       {{"/w/a.pas", foo + "procedure TFoo.M;\nvar X: Integer;\nbegin {#}X := 1 end;\nend."}},
       "a.pas:7 TFoo.M.X"},
      {"fieldHidesUnitLevel",
       {{"/w/a.pas", foo + "procedure TFoo.M;\nbegin {#}X := 1 end;\nend."}},
       "a.pas:3 TFoo.X"},
      {"plainRoutineSeesUnitLevel",
       {{"/w/a.pas", foo + "procedure P;\nbegin {#}X := 1 end;\nend."}},
       "a.pas:4 X"},
      {"nestedRoutineSeesParentsLocals",
       {{"/w/a.pas", foo + "procedure P;\nvar L: Integer;\n  procedure Q;\n  begin {#}L := 1 end;\n"
                           "begin end;\nend."}},
       "a.pas:7 P.L"},
      {"nestedRoutinesOwnLocalFirst",
       {{"/w/a.pas", foo + "procedure P;\nvar L: Integer;\n  procedure Q;\n  var L: Integer;\n"
                           "  begin {#}L := 1 end;\nbegin end;\nend."}},
       "a.pas:9 P.Q.L"},
      {"parameter",
       {{"/w/a.pas", foo + "procedure P(X: Integer);\nbegin {#}X := 1 end;\nend."}},
       "a.pas:6 P.X"},
      {"self",
       {{"/w/a.pas", foo + "procedure TFoo.M;\nbegin {#}Self.X := 1 end;\nend."}},
       "a.pas:3 TFoo"},
      {"selfMember",
       {{"/w/a.pas", foo + "procedure TFoo.M;\nvar X: Integer;\nbegin Self.{#}X := 1 end;\nend."}},
       "a.pas:3 TFoo.X"},
      {"resultIsTheFunction",
       {{"/w/a.pas", foo + "function F: Integer;\nbegin {#}Result := 1 end;\nend."}},
       "a.pas:6 F"},
      {"resultInNestedProcedureIsTheOuterFunctions",
       {{"/w/a.pas", foo + "function F: Integer;\n  procedure Q;\n  begin {#}Result := 1 end;\n"
                           "begin end;\nend."}},
       "a.pas:6 F"},
      {"methodBodyHeadingToItsDeclaration",
       {{"/w/a.pas", foo + "procedure TFoo.{#}M;\nbegin end;\nend."}},
       "a.pas:3 TFoo.M"},
      {"methodBodyHeadingClassName",
       {{"/w/a.pas", foo + "procedure {#}TFoo.M;\nbegin end;\nend."}},
       "a.pas:3 TFoo"},
  });
}

// Names reached through an ancestor in another unit. The ancestor has to be looked up from the
// unit that declares the class: unit `C` uses only `A`, yet `F.FName` is found in `B`, because `A`
// uses `B`.
TEST(ScopeResolver, ancestorsAndInherited_resolvedInTheClassesOwnUnits) {
  const FakeUnits::File base{"/w/b.pas", R"(unit B;
interface
type
  TBase = class
  protected
    FName: string;
    procedure M; virtual;
  end;
implementation
procedure TBase.M; begin end;
end.)"};
  const std::string foo = R"(unit A;
interface
uses B;
type TFoo = class(TBase) procedure M; override; end;
implementation
)";
  ExpectResolved({
      {"privateMembersOfAnotherUnitsAncestorAreHidden",
       {{"/w/b.pas",
         "unit B;\ninterface\ntype TBase = class\nprivate\n  Secret: Integer;\n"
         "end;\nimplementation\nend."},
        {"/w/a.pas",
         "unit A;\ninterface\nuses B;\ntype TFoo = class(TBase) procedure M; end;\n"
         "var Secret: Integer;\nimplementation\nprocedure TFoo.M;\n"
         "begin {#}Secret := 1 end;\nend."}},
       "a.pas:5 Secret"},
      {"ancestorNamedThroughAnAlias",
       {base,
        {"/w/a.pas",
         "unit A;\ninterface\nuses B;\ntype TAlias = TBase;\n"
         "TFoo = class(TAlias) procedure N; end;\nimplementation\n"
         "procedure TFoo.N;\nbegin {#}FName := '' end;\nend."}},
       "b.pas:6 TBase.FName"},
      {"methodBodySeesAncestorsMembers",
       {base, {"/w/a.pas", foo + "procedure TFoo.M;\nbegin {#}FName := '' end;\nend."}},
       "b.pas:6 TBase.FName"},
      {"inheritedName",
       {base, {"/w/a.pas", foo + "procedure TFoo.M;\nbegin inherited {#}M end;\nend."}},
       "b.pas:7 TBase.M"},
      {"bareInherited",
       {base, {"/w/a.pas", foo + "procedure TFoo.M;\nbegin {#}inherited; end;\nend."}},
       "b.pas:7 TBase.M"},
      {"ancestorFromAUnitOnlyTheClassesUnitUses",
       {base,
        {"/w/a.pas", foo + "procedure TFoo.M; begin end;\nend."},
        {"/w/c.pas",
         "unit C;\ninterface\nuses A;\nvar F: TFoo;\nimplementation\nbegin F.{#}FName := '' end."}},
       "b.pas:6 TBase.FName"},
      {"everyClassDescendsFromTObject",
       {base, {"/w/a.pas", foo + "procedure TFoo.M;\nbegin {#}Free end;\nend."}},
       "system.pp:5 TObject.Free"},
  });
}

// Which unit wins when several declare the same name, how a unit's own name and the `uses` clause
// resolve, and when `objpas` comes before `system`.
TEST(ScopeResolver, unitLevel_implementationThenInterfaceThenUsedUnitsLastToFirst) {
  // `OnlyB` exists in this unit alone, so a search that starts in `C` must go on to `B` to find
  // it.
  const FakeUnits::File b{"/w/b.pas",
                          "unit B;\ninterface\nconst X = 1; OnlyB = 1;\nimplementation\nend."};
  // The same name on the same line as in `B`, so the file name in the expectation is what tells
  // which unit won.
  const FakeUnits::File c{"/w/c.pas", "unit C;\ninterface\nconst X = 2;\nimplementation\nend."};
  // With `uses B, C` the later `C` wins. With `C` used in the interface and `B` in the
  // implementation, `B` wins, as the implementation's clause is searched first. `Integer` is
  // declared in both `system.pp` and `objpas.pp`: the objfpc and Delphi modes give the latter,
  // mode fpc and no mode directive the former. A file with the right name that holds a program is
  // no unit, so the search moves on to the next `b.pas`.
  ExpectResolved({
      {"implementationBeforeUsedUnits",
       {b,
        {"/w/a.pas",
         "unit A;\ninterface\nuses B;\nimplementation\nconst X = 3;\n"
         "begin {#}X end."}},
       "a.pas:5 X"},
      {"interfaceDoesNotSeeImplementation",
       {b,
        {"/w/a.pas",
         "unit A;\ninterface\nuses B;\nconst Y = {#}X;\nimplementation\n"
         "const X = 3;\nend."}},
       "b.pas:3 X"},
      {"lastUsedUnitFirst",
       {b, c, {"/w/a.pas", "unit A;\ninterface\nuses B, C;\nimplementation\nbegin {#}X end."}},
       "c.pas:3 X"},
      {"implementationUsesBeforeInterfaceUses",
       {b,
        c,
        {"/w/a.pas", "unit A;\ninterface\nuses C;\nimplementation\nuses B;\nbegin {#}X end."}},
       "b.pas:3 X"},
      {"interfaceUsesStillSeen",
       {b,
        c,
        {"/w/a.pas",
         "unit A;\ninterface\nuses B;\nimplementation\nuses C;\n"
         "begin {#}OnlyB end."}},
       "b.pas:3 OnlyB"},
      {"unitQualified",
       {b, c, {"/w/a.pas", "unit A;\ninterface\nuses B, C;\nimplementation\nbegin B.{#}X end."}},
       "b.pas:3 X"},
      {"dottedUnitQualified",
       {b,
        {"/w/my.utils.pas", "unit My.Utils;\ninterface\nconst X = 5;\nimplementation\nend."},
        {"/w/a.pas",
         "unit A;\ninterface\nuses My.Utils, B;\nimplementation\n"
         "begin My.Utils.{#}X end."}},
       "my.utils.pas:3 X"},
      {"dottedUnitNameInAnExpression",
       {b,
        {"/w/my.utils.pas", "unit My.Utils;\ninterface\nconst X = 5;\nimplementation\nend."},
        {"/w/a.pas",
         "unit A;\ninterface\nuses My.Utils, B;\nimplementation\n"
         "begin My.{#}Utils.X end."}},
       "my.utils.pas:1 My.Utils"},
      {"unitNameAlone",
       {b, {"/w/a.pas", "unit A;\ninterface\nuses B;\nimplementation\nbegin {#}B.X end."}},
       "b.pas:1 B"},
      {"systemLast",
       {b, {"/w/a.pas", "unit A;\ninterface\nuses B;\nimplementation\nbegin {#}SysOnly end."}},
       "system.pp:12 SysOnly"},
      {"objPasInObjFpcMode",
       {{"/w/a.pas",
         "unit A;\n{$mode objfpc}\ninterface\nvar V: {#}Integer;\nimplementation\nend."}},
       "objpas.pp:4 Integer"},
      {"objPasInDelphiMode",
       {{"/w/a.pas",
         "unit A;\n{$MODE Delphi}\ninterface\nvar V: {#}Integer;\nimplementation\nend."}},
       "objpas.pp:4 Integer"},
      {"noObjPasInTheDefaultMode",
       {{"/w/a.pas", "unit A;\ninterface\nvar V: {#}Integer;\nimplementation\nend."}},
       "system.pp:8 Integer"},
      {"noObjPasInModeFpc",
       {{"/w/a.pas", "unit A;\n{$mode fpc}\ninterface\nvar V: {#}Integer;\nimplementation\nend."}},
       "system.pp:8 Integer"},
      {"fileOfTheUnitsNameThatIsAProgramPassedOver",
       {{"/w/a/b.pas", "program B;\nconst X = 9;\nbegin end."},
        b,
        {"/w/a.pas", "unit A;\ninterface\nuses B;\nimplementation\nbegin {#}X end."}},
       "b.pas:3 X"},
      {"usesClauseName",
       {b, {"/w/a.pas", "unit A;\ninterface\nuses {#}B;\nimplementation\nend."}},
       "b.pas:1 B"},
      {"usesInFile",
       {{"/w/lib/other.pas", "unit X;\ninterface\nimplementation\nend."},
        {"/w/a.pas", "program A;\nuses X in {#}'lib/other.pas';\nbegin end."}},
       "lib/other.pas:1 X"},
      {"interfaceRoutineBodyIsItsDeclaration",
       {{"/w/a.pas",
         "unit A;\ninterface\nprocedure P;\nimplementation\nprocedure {#}P;\nbegin end;\n"
         "end."}},
       "a.pas:3 P"},
      {"callOfAnInterfaceRoutineInTheImplementation",
       {{"/w/a.pas",
         "unit A;\ninterface\nprocedure P;\nimplementation\nprocedure P;\nbegin end;\n"
         "begin {#}P end."}},
       "a.pas:3 P"},
  });
}

// Members after a dot, an index, a cast or `with`: the type of what stands before is worked out
// first, then the member is looked up in it.
TEST(ScopeResolver, members_throughDeclaredTypes) {
  const FakeUnits::File b{"/w/b.pas", R"(unit B;
interface
type
  TInner = class Deep: Integer; end;
  PRec = ^TRec;
  TRec = record Val: Integer; end;
  TColor = (clRed, clBlue);
  TFoo = class
    FInner: TInner;
    property Inner: TInner read FInner;
    function Make: TInner;
  end;
  TFooAlias = TFoo;
  TLater = class;
  THolder = class Later: TLater; end;
  TLater = class Value: Integer; end;
  TInnerList = class property Items[I: Integer]: TInner read Get; default; end;
function MakeFoo: TFoo;
implementation
function TFoo.Make: TInner; begin end;
function MakeFoo: TFoo; begin end;
end.)"};
  const auto at = [&](const char* name, const char* body, const char* expected) {
    return Case{name,
                {b,
                 {"/w/a.pas", std::string("unit A;\ninterface\nuses B;\nimplementation\n"
                                          "type TFooHelper = class helper for TFoo "
                                          "procedure Helped; end;\n"
                                          "procedure P(Arg: TFoo);\n"
                                          "var V: TFoo; R: PRec; W: TFooAlias;\n"
                                          "  Anon: record Q: TInner; end;\n"
                                          "  List: TInnerList; Arr: array of TInner;\n"
                                          "begin\n") +
                                  body + "\nend;\nend."}},
                expected};
  };
  // The handler's `V: TInner` hides the routine's `V: TFoo` just inside the handler: `Deep` is
  // found there, and `Make` again after it. The handler's name itself gives nothing rather than
  // the hidden variable. `with V do ;` ends at its empty statement, so the `FInner` that follows
  // is unknown. In a record constant the name before the colon is a field of the declared type,
  // also one level deeper for an array's elements.
  ExpectResolved({
      at("variable", "V.{#}Make;", "b.pas:11 TFoo.Make"),
      at("parameter", "Arg.{#}FInner := nil;", "b.pas:9 TFoo.FInner"),
      at("property", "V.Inner.{#}Deep := 1;", "b.pas:4 TInner.Deep"),
      at("field", "V.FInner.{#}Deep := 1;", "b.pas:4 TInner.Deep"),
      at("functionResult", "MakeFoo.{#}Inner;", "b.pas:10 TFoo.Inner"),
      at("methodCallResult", "V.Make().{#}Deep := 1;", "b.pas:4 TInner.Deep"),
      at("pointerDeref", "R^.{#}Val := 1;", "b.pas:6 TRec.Val"),
      at("typeAlias", "W.{#}Make;", "b.pas:11 TFoo.Make"),
      at("typeCast", "TFoo(R).{#}Inner;", "b.pas:10 TFoo.Inner"),
      at("recordWrittenInTheVariable", "Anon.Q.{#}Deep := 1;", "b.pas:4 TInner.Deep"),
      at("with", "with V do {#}FInner := nil;", "b.pas:9 TFoo.FInner"),
      at("withChain", "with V.Inner do begin {#}Deep := 1 end;", "b.pas:4 TInner.Deep"),
      at("withTwoExpressionsLastFirst", "with V, R^ do {#}Val := 1;", "b.pas:6 TRec.Val"),
      at("afterWithStatement", "with V do ; {#}FInner := nil;", ""),
      at("enumMember", "if {#}clBlue = clRed then ;", "b.pas:7 TColor.clBlue"),
      at("scopedEnumMember", "if TColor.{#}clRed = clRed then ;", "b.pas:7 TColor.clRed"),
      at("forwardClassStandsForTheFullOne", "THolder(V).Later.{#}Value := 1;",
         "b.pas:16 TLater.Value"),
      at("defaultArrayProperty", "List[0].{#}Deep := 1;", "b.pas:4 TInner.Deep"),
      at("arrayElement", "Arr[1].{#}Deep := 1;", "b.pas:4 TInner.Deep"),
      at("indexedClassWithoutDefaultProperty", "V[0].{#}Make;", ""),
      at("exceptionHandlersName", "try except on V: TInner do V.{#}Deep := 1; end;",
         "b.pas:4 TInner.Deep"),
      at("exceptionHandlersNameHasNoDeclaration", "try except on V: TInner do {#}V.Deep := 1; end;",
         ""),
      at("afterTheHandler", "try except on V: TInner do ; end; V.{#}Make;", "b.pas:11 TFoo.Make"),
      at("classHelperOfTheType", "V.{#}Helped;", "a.pas:5 TFooHelper.Helped"),
      at("recordConstantField", "end;\nconst Origin: TRec = ({#}Val: 1);\nprocedure Q;\nbegin",
         "b.pas:6 TRec.Val"),
      at("recordConstantFieldInAnArray",
         "end;\nconst Pairs: array[0..1] of TRec = ((Val: 1), ({#}Val: 2));\nprocedure Q;\nbegin",
         "b.pas:6 TRec.Val"),
      at("recordConstantUnknownField",
         "end;\nconst Origin: TRec = ({#}Nothing: 1);\nprocedure Q;\nbegin", ""),
      at("unknownMember", "V.{#}Nothing;", ""),
      at("unknownName", "{#}Nowhere;", ""),
      at("memberOfUnknown", "Nowhere.{#}Make;", ""),
      at("keyword", "{#}begin end;", ""),
      at("inComment", "{ Make {#}Make }", ""),
      at("inString", "Writeln('V.{#}Make');", ""),
      at("asmRegister", "asm mov {#}V, eax end;", ""),
  });
}

// The same word may be a directive or an ordinary name, and only its position tells which.
TEST(ScopeResolver, directiveWords_denoteNothingWhereTheyAreDirectives) {
  // Each unit declares a variable of the word's name, which the word must not be taken for.
  const std::string vars = "unit A;\ninterface\nvar Name, Read, Index: Integer;\n";
  ExpectResolved({
      {"externalName",
       {{"/w/a.pas", vars + "procedure P; external 'lib' {#}name 'p';\nimplementation\nend."}},
       ""},
      {"externalIndex",
       {{"/w/a.pas", vars + "procedure P; external 'lib' {#}index 3;\nimplementation\nend."}},
       ""},
      {"propertyRead",
       {{"/w/a.pas", vars + "type T = class F: Integer; property Q: Integer {#}read F; end;\n"
                            "implementation\nend."}},
       ""},
      {"propertyReadsField",
       {{"/w/a.pas", vars + "type T = class F: Integer; property Q: Integer read {#}F; end;\n"
                            "implementation\nend."}},
       "a.pas:4 T.F"},
      {"nameAsAName",
       {{"/w/a.pas", vars + "implementation\nbegin {#}Name := 1 end."}},
       "a.pas:3 Name"},
  });
}

// The resolver has to check the indexes and offsets it is handed before following them, and answer
// with nothing when they do not hold.
TEST(ScopeResolver, declarationsThatDoNotHoldTogether_areNotUsed) {
  // A source handing over broken declarations: a parent after its child, a name beyond the pool.
  class Broken final : public UnitSource {
   public:
    // The same file for any name asked, so a search through further units meets the broken
    // declarations again.
    std::vector<std::string> UnitFiles(std::string_view) override { return {"/w/a.pas"}; }
    std::shared_ptr<const FileSymbols> SymbolsOf(const std::string&) override {
      // Starts from a real scan of the text, so the two changes below are all that is wrong with
      // it.
      auto file = std::make_shared<FileSymbols>(ScanDeclarations(text_, "/w/a.pas"));
      // The first symbol now names the one after it as its parent, so code that walks up through
      // parents cannot count on the index getting smaller.
      file->symbols[0].parent = 1;
      // 1073741824, far past the names of this tiny unit; reading the name without a check would
      // leave the pool's memory.
      file->symbols[1].name.offset = 1u << 30;
      return file;
    }
    std::shared_ptr<const std::string> TextOf(const std::string&) override {
      return std::make_shared<const std::string>(text_);
    }
    std::vector<std::string> UnitNames() override { return {"a"}; }

   private:
    std::string text_ = "unit A;\ninterface\nvar X: Integer;\nimplementation\nbegin X end.";
  } broken;
  ScopeResolver resolver(broken);
  // The length of the text before the `X` in `begin X end`, 55 characters. It repeats the start of
  // `text_`, so the two must be changed together.
  const auto offset =
      static_cast<std::uint32_t>(std::string_view("unit A;\ninterface\nvar X: "
                                                  "Integer;\nimplementation\nbegin ")
                                     .size());
  EXPECT_TRUE(resolver.Resolve("/w/a.pas", offset).empty());
  EXPECT_TRUE(resolver.Completions("/w/a.pas", offset).empty());
  // Hover gets a ready-made reference instead of a place in the text, so it has to do its own
  // checking and cannot lean on a failed lookup.
  EXPECT_FALSE(resolver.Hover(DeclarationRef{"/w/a.pas", 1}));
}

// A call is narrowed by the number of its arguments, not by their types; a body is matched to its
// declaration by its parameters.
TEST(ScopeResolver, overloads_giveEveryRoutineOrTheOneTheBodyMatches) {
  const std::string unit = R"(unit A;
interface
type TFoo = class
  procedure Bar(A: Integer); overload;
  procedure Bar(const S: string); overload;
end;
procedure Top(A: Integer); overload;
procedure Top(const S: string); overload;
procedure Pair(A: Integer); overload;
procedure Pair(A, B: Integer; C: Integer = 0); overload;
implementation
procedure TFoo.Bar(A: Integer); begin end;
procedure TFoo.Bar(const S: string); begin end;
procedure Top(A: Integer); begin end;
procedure Top(const S: string); begin end;
)";
  ExpectResolved({
      {"callGivesEveryOverload",
       {{"/w/a.pas", unit + "begin {#}Top(1) end."}},
       "a.pas:7 Top; a.pas:8 Top"},
      {"callWithOneArgument", {{"/w/a.pas", unit + "begin {#}Pair(1) end."}}, "a.pas:9 Pair"},
      {"callWithTwoArguments",
       {{"/w/a.pas", unit + "begin {#}Pair(1, Top(2)) end."}},
       "a.pas:10 Pair"},
      {"callWithADefaultArgument",
       {{"/w/a.pas", unit + "begin {#}Pair(1, 2, 3) end."}},
       "a.pas:10 Pair"},
      {"noOverloadFitsTheCall",
       {{"/w/a.pas", unit + "begin {#}Pair end."}},
       "a.pas:9 Pair; a.pas:10 Pair"},
      {"methodBodyMatchesItsOverload",
       {{"/w/a.pas",
         std::string(unit).replace(unit.find("TFoo.Bar(const"), 5, "TFoo.{#}") + "end."}},
       "a.pas:5 TFoo.Bar"},
      {"routineBodyMatchesItsOverload",
       {{"/w/a.pas", std::string(unit).replace(unit.rfind("Top(A"), 0, "{#}") + "end."}},
       "a.pas:7 Top"},
  });
}

}  // namespace
}  // namespace veltrane::symbols
