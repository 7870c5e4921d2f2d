// The declaration scanner over small sources: each construct, branches of conditional
// directives, text it cannot read, headings, positions, uses clauses and includes.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/ScanDeclarations.h"
#include "symbols/SymbolWriter.h"
#include "tests/symbols/SymbolsDescription.h"

namespace veltrane::symbols {
namespace {

using testing::Describe;

struct Case {
  const char* name;
  const char* source;
  // One line for each symbol in source order, every line ending in a newline, which is why the raw
  // strings close on a line of their own. A line holds the kind, the path with dots, the type
  // after a colon, the ancestors after <-, the visibility in brackets and then marks such as
  // declaration, (implementation) or incomplete. For example, class field TFoo.Count : Integer
  // [default] is a class var in a class that has named no visibility yet.
  const char* expected;
};

// The whole description is compared as one string, so a missing, extra or reordered symbol fails
// the row, as does a difference in spacing. The check is not fatal, so the rows after a failing
// one still run.
void ExpectDescriptions(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(c.source), c.expected);
  }
}

TEST(ScanDeclarations, eachConstruct_givesItsDeclarations) {
  // The path starts below the unit and shows who owns a symbol. Type parameters of a class are
  // listed once, at the class: the body of TList<T>.Sort<TComparer> lists TComparer but not T.
  // Names in a statement part give nothing, so the statements row has P and Q alone, without the
  // anonymous procedure's A and B or the inline variable. Members of the inner type of a set or an
  // array belong to the named type, as TFlags.fA and TArr.A do.
  ExpectDescriptions({
      {"unitWithDottedName",
       R"(unit System.Demo.Units;
interface
implementation
end.)",
       R"(unit System.Demo.Units
)"},
      {"programWithParameters",
       R"(program Hello(input, output);
var Count: Integer;
begin
end.)",
       R"(program Hello
var Count : Integer
)"},
      {"libraryAndExports",
       R"(library Plugin;
function Run: Integer; cdecl;
begin
end;
exports Run name 'run';
begin
end.)",
       R"(library Plugin
function Run : Integer
)"},
      {"packageRequiresContains",
       R"(package Tools;
requires rtl, vcl;
contains ToolA in 'ToolA.pas', ToolB;
end.)",
       R"(package Tools
)"},
      {"classBodyVisibility",
       R"(unit u; interface type
  TFoo = class(TBase, IFoo)
    FDefault: Integer;
  strict private
    FA: Integer;
  private
    FB: Integer;
  strict protected
    FC: Integer;
  protected
    FD: Integer;
  public
    FE: Integer;
  published
    FF: Integer;
  automated
    FG: Integer;
  end;
implementation end.)",
       R"(unit u
class TFoo <- TBase, IFoo
field TFoo.FDefault : Integer [default]
field TFoo.FA : Integer [strict private]
field TFoo.FB : Integer [private]
field TFoo.FC : Integer [strict protected]
field TFoo.FD : Integer [protected]
field TFoo.FE : Integer [public]
field TFoo.FF : Integer [published]
field TFoo.FG : Integer [automated]
)"},
      {"classVarAndClassMethods",
       R"(unit u; interface type
  TFoo = class
    class var Count, Total: Integer;
    var Plain: Integer;
    class procedure Reset; static;
    class function Make: TFoo;
    class property Size: Integer read Count;
    class constructor Init;
    class destructor Done;
    class operator Add(A, B: TFoo): TFoo;
  end;
implementation end.)",
       R"(unit u
class TFoo
class field TFoo.Count : Integer [default]
class field TFoo.Total : Integer [default]
field TFoo.Plain : Integer [default]
class procedure TFoo.Reset [default] declaration
class function TFoo.Make : TFoo [default] declaration
class property TFoo.Size : Integer [default]
class constructor TFoo.Init [default] declaration
class destructor TFoo.Done [default] declaration
class operator TFoo.Add : TFoo [default] declaration
parameter TFoo.Add.A : TFoo
parameter TFoo.Add.B : TFoo
)"},
      {"nestedTypesConstsVarsInClass",
       R"(unit u; interface type
  TOuter = class
  public type
    TInner = class
      procedure Run;
    end;
    TKind = (kA, kB);
  public const
    Limit = 10;
    Typed: Integer = 3;
  private var
    FInner: TInner;
  end;
implementation end.)",
       R"(unit u
class TOuter
class TOuter.TInner [public]
procedure TOuter.TInner.Run [default] declaration
enum TOuter.TKind [public]
enumerator TOuter.TKind.kA
enumerator TOuter.TKind.kB
const TOuter.Limit [public]
const TOuter.Typed : Integer [public]
field TOuter.FInner : TInner [private]
)"},
      {"forwardAndClassOfAndNoBody",
       R"(unit u; interface type
  TFoo = class;
  IBar = interface;
  TFooClass = class of TFoo;
  EError = class(Exception);
  TFoo = class(TObject) end;
implementation end.)",
       R"(unit u
class TFoo declaration
interface IBar declaration
type TFooClass : class of TFoo
class EError <- Exception
class TFoo <- TObject
)"},
      {"objectAndInterfaceAndDispinterface",
       R"(unit u; interface type
  TOld = object(TParent)
    X: Integer;
    procedure Move; virtual;
  end;
  IFoo = interface(IUnknown)
    ['{00000000-0000-0000-0000-000000000001}']
    function GetName: string;
    property Name: string read GetName;
  end;
  IDisp = dispinterface
    ['{00000000-0000-0000-0000-000000000002}']
    property Count: Integer dispid 1;
    procedure Refresh; dispid 2;
  end;
implementation end.)",
       R"(unit u
object TOld <- TParent
field TOld.X : Integer [default]
procedure TOld.Move [default] declaration
interface IFoo <- IUnknown
function IFoo.GetName : string [default] declaration
property IFoo.Name : string [default]
interface IDisp
property IDisp.Count : Integer [default]
procedure IDisp.Refresh [default] declaration
)"},
      {"helpers",
       R"(unit u; interface type
  TFooHelper = class helper(TBaseHelper) for TFoo
    procedure Extra;
  end;
  TPointHelper = record helper for TPoint
    function Len: Double;
  end;
  TIntHelper = type helper for Integer
    function ToText: string;
  end;
  TAlias = type Integer;
implementation end.)",
       R"(unit u
helper TFooHelper : TFoo <- TBaseHelper
procedure TFooHelper.Extra [default] declaration
helper TPointHelper : TPoint
function TPointHelper.Len : Double [default] declaration
helper TIntHelper : Integer
function TIntHelper.ToText : string [default] declaration
type TAlias : Integer
)"},
      {"genericsFreePascal",
       R"(unit u; interface type
  generic TList<T> = class(TObject)
    procedure Add(const Item: T);
  end;
  generic TMap<TKey, TValue: class> = class
  end;
  TIntList = specialize TList<Integer>;
  TDerived = class(specialize TList<string>)
  end;
generic function Max<T>(A, B: T): T;
implementation
procedure TList.Add(const Item: T);
begin
end;
generic function Max<T>(A, B: T): T;
begin
end;
end.)",
       R"(unit u
class TList <- TObject
typeparam TList.T
procedure TList.Add [default] declaration
parameter TList.Add.Item : T
class TMap
typeparam TMap.TKey : class
typeparam TMap.TValue : class
type TIntList : specialize TList<Integer>
class TDerived <- TList<string>
function Max : T declaration
typeparam Max.T
parameter Max.A : T
parameter Max.B : T
procedure TList.Add (implementation)
parameter TList.Add.Item : T
function Max : T (implementation)
typeparam Max.T
parameter Max.A : T
parameter Max.B : T
)"},
      {"genericsDelphi",
       R"(unit u; interface type
  TList<T> = class(TEnumerable<T>)
    function First: T;
    procedure Sort<TComparer>(const C: TComparer);
  end;
  TPair<TKey; TValue: record>=record
    Key: TKey;
  end;
  TBox<T: class, constructor> = class
  end;
implementation
function TList<T>.First: T;
begin
end;
procedure TList<T>.Sort<TComparer>(const C: TComparer);
begin
end;
end.)",
       R"(unit u
class TList <- TEnumerable<T>
typeparam TList.T
function TList.First : T [default] declaration
procedure TList.Sort [default] declaration
typeparam TList.Sort.TComparer
parameter TList.Sort.C : TComparer
record TPair
typeparam TPair.TKey
typeparam TPair.TValue : record
field TPair.Key : TKey [default]
class TBox
typeparam TBox.T : class, constructor
function TList.First : T (implementation)
procedure TList.Sort (implementation)
typeparam TList.Sort.TComparer
parameter TList.Sort.C : TComparer
)"},
      {"constructorsDestructorsOperators",
       R"(unit u; interface
type
  TVec = record
    X, Y: Double;
    class operator Add(const A, B: TVec): TVec;
    constructor Create(AX, AY: Double);
  end;
operator + (const A, B: TVec) R: TVec;
operator := (const A: Double): TVec;
operator ** (const A, B: TVec): Double;
implementation
operator + (const A, B: TVec) R: TVec;
begin
  R.X := A.X + B.X;
end;
class operator TVec.Add(const A, B: TVec): TVec;
begin
end;
constructor TVec.Create(AX, AY: Double);
begin
end;
end.)",
       R"(unit u
record TVec
field TVec.X : Double [default]
field TVec.Y : Double [default]
class operator TVec.Add : TVec [default] declaration
parameter TVec.Add.A : TVec
parameter TVec.Add.B : TVec
constructor TVec.Create [default] declaration
parameter TVec.Create.AX : Double
parameter TVec.Create.AY : Double
operator + : TVec declaration
parameter +.A : TVec
parameter +.B : TVec
var +.R : TVec
operator := : TVec declaration
parameter :=.A : Double
operator ** : Double declaration
parameter **.A : TVec
parameter **.B : TVec
operator + : TVec (implementation)
parameter +.A : TVec
parameter +.B : TVec
var +.R : TVec
class operator TVec.Add : TVec (implementation)
parameter TVec.Add.A : TVec
parameter TVec.Add.B : TVec
constructor TVec.Create (implementation)
parameter TVec.Create.AX : Double
parameter TVec.Create.AY : Double
)"},
      {"properties",
       R"(unit u; interface type
  TList = class
    property Count: Integer read FCount write SetCount default 0;
    property Items[Index: Integer]: Pointer read Get write Put; default;
    property Cells[ACol, ARow: Integer]: string read GetCell;
    property Tag: Integer index 3 read GetTag stored False;
    property Caption;
    property Data: specialize TList<Integer> read FData;
  end;
implementation end.)",
       R"(unit u
class TList
property TList.Count : Integer [default]
property TList.Items : Pointer [default]
parameter TList.Items.Index : Integer
property TList.Cells : string [default]
parameter TList.Cells.ACol : Integer
parameter TList.Cells.ARow : Integer
property TList.Tag : Integer [default]
property TList.Caption [default]
property TList.Data : specialize TList<Integer> [default]
)"},
      {"enumsSetsPointers",
       R"(unit u; interface type
  TColor = (clRed, clGreen = 5, clBlue := 7);
  TColors = set of TColor;
  TFlags = set of (fA, fB);
  TDigits = set of '0'..'9';
  PColor = ^TColor;
  TRange = 1..10;
  TExprRange = (Low(Byte) + 1)..High(Byte);
implementation end.)",
       R"(unit u
enum TColor
enumerator TColor.clRed
enumerator TColor.clGreen
enumerator TColor.clBlue
set TColors : set of TColor
set TFlags : set of (fA, fB)
enumerator TFlags.fA
enumerator TFlags.fB
set TDigits : set of '0'..'9'
pointer PColor : ^TColor
type TRange : 1..10
type TExprRange : (Low(Byte) + 1)..High(Byte)
)"},
      {"proceduralTypes",
       R"(unit u; interface type
  TNotify = procedure(Sender: TObject) of object;
  TFunc = function(X: Integer): Boolean;
  TCallback = procedure(Data: Pointer); cdecl;
  TNested = procedure is nested;
  TRef = reference to function(const S: string): Integer;
  TStd = procedure stdcall;
implementation end.)",
       R"(unit u
proctype TNotify
parameter TNotify.Sender : TObject
proctype TFunc : Boolean
parameter TFunc.X : Integer
proctype TCallback
parameter TCallback.Data : Pointer
proctype TNested
proctype TRef : Integer
parameter TRef.S : string
proctype TStd
)"},
      {"packedAndVariantRecords",
       R"(unit u; interface type
  TPacked = packed record
    A: Byte;
  end;
  TBits = bitpacked record
    Flag: Boolean;
  end;
  TShape = record
    Name: string;
    case Kind: Integer of
      0: (Radius: Double);
      1, 2: (Width, Height: Double;
             case Inner: Boolean of
               True: (Depth: Double));
  end;
  TUntagged = record
    case Integer of
      0: (L: LongInt);
      1: (W: array[0..1] of Word);
  end;
  TArr = array[0..1] of record A, B: Byte; end;
implementation end.)",
       R"(unit u
record TPacked
field TPacked.A : Byte [default]
record TBits
field TBits.Flag : Boolean [default]
record TShape
field TShape.Name : string [default]
field TShape.Kind : Integer [default]
field TShape.Radius : Double [default]
field TShape.Width : Double [default]
field TShape.Height : Double [default]
field TShape.Inner : Boolean [default]
field TShape.Depth : Double [default]
record TUntagged
field TUntagged.L : LongInt [default]
field TUntagged.W : array[0..1] of Word [default]
type TArr : array[0..1] of record
field TArr.A : Byte
field TArr.B : Byte
)"},
      {"constVarSections",
       R"(unit u; interface
const
  Max = 100;
  Name = 'x' + 'y';
  Table: array[0..2] of Integer = (1, (2), 3);
  Rec: TPoint = (X: 1; Y: 2);
  Sets: set of Byte = [1, 2, 3];
resourcestring
  SHello = 'Hello';
var
  A, B: Integer;
  P: Pointer = nil;
  Overlay: Integer absolute A;
  Ext: Integer; cvar; external;
threadvar
  Local: Integer;
implementation end.)",
       R"(unit u
const Max
const Name
const Table : array[0..2] of Integer
const Rec : TPoint
const Sets : set of Byte
resourcestring SHello
var A : Integer
var B : Integer
var P : Pointer
var Overlay : Integer
var Ext : Integer
threadvar Local : Integer
)"},
      {"routineModifiers",
       R"(unit u; interface
procedure A(X: Integer); overload;
procedure A(S: string); overload; stdcall;
function B: Integer; cdecl; external 'libc' name 'b';
procedure C; inline;
procedure D; deprecated 'use E';
implementation
procedure C; inline;
begin
end;
procedure F; forward;
procedure G; external 'lib';
procedure H; [public, alias: 'H_ALIAS'];
begin
end;
procedure F;
begin
end;
end.)",
       R"(unit u
procedure A declaration
parameter A.X : Integer
procedure A declaration
parameter A.S : string
function B : Integer declaration
procedure C declaration
procedure D declaration
procedure C (implementation)
procedure F (implementation) declaration
procedure G (implementation) declaration
procedure H (implementation)
procedure F (implementation)
)"},
      {"methodBodiesAndNesting",
       R"(unit u; interface type
  TFoo = class
    procedure Run;
  end;
implementation
procedure TFoo.Run;
type
  TLocal = record A: Integer; end;
const
  K = 1;
var
  I: Integer;

  function Inner(X: Integer): Integer;
  var J: Integer;

    procedure Deepest;
    begin
    end;

  begin
    Result := X;
  end;

label Done;
begin
  I := Inner(K);
  Done:
end;
end.)",
       R"(unit u
class TFoo
procedure TFoo.Run [default] declaration
procedure TFoo.Run (implementation)
record TFoo.Run.TLocal
field TFoo.Run.TLocal.A : Integer [default]
const TFoo.Run.K
var TFoo.Run.I : Integer
function TFoo.Run.Inner : Integer
parameter TFoo.Run.Inner.X : Integer
var TFoo.Run.Inner.J : Integer
procedure TFoo.Run.Inner.Deepest
)"},
      {"statements",
       R"(unit u; interface implementation
procedure P;
begin
  case X of
    1: begin end;
  else
    Y;
  end;
  try
    try
      Z;
    finally
    end;
  except
    on E: Exception do ;
  end;
  asm
    mov eax, 1
  end;
  Proc := procedure(A: Integer)
    var B: Integer;
    begin
      B := A;
    end;
  var Inline: Integer := 5;
end;
procedure Q; assembler;
asm
  nop
end;
end.)",
       R"(unit u
procedure P (implementation)
procedure Q (implementation)
)"},
      {"attributesAndEscapes",
       R"(unit u; interface type
  [ComVisible(True)]
  TFoo = class
    [Weak] FOwner: TObject;
    [Test('a', 1)]
    procedure &Begin;
    property &Type: Integer read FType;
  end;
var
  &end: Integer;
implementation end.)",
       R"(unit u
class TFoo
field TFoo.FOwner : TObject [default]
procedure TFoo.Begin [default] declaration
property TFoo.Type : Integer [default]
var end : Integer
)"},
      {"modesMakeNoDifference",
       R"(unit u;
{$mode delphi}
interface type TA = class procedure X; end;
{$mode objfpc}{$H+}
type TB = class procedure Y; end;
implementation end.)",
       R"(unit u
class TA
procedure TA.X [default] declaration
class TB
procedure TB.Y [default] declaration
)"},
  });
}

// Every branch is read, and what one branch leaves open ends where the next one starts.
TEST(ScanDeclarations, conditionalBranches_allReadWithoutBreakingTheNesting) {
  // In ifdefUnbalancedBegin both branches open a begin but one end follows, and B must still come
  // out beside A, not inside it. In ifdefBothSidesOfAClass the class heading is read twice, giving
  // two TFoo symbols, and TRec gets Lo and Hi twice because duplicates from different branches are
  // kept. A branch that ends between names closes the record: F1 has no type yet, and F2 after
  // {$ELSE} is read as a variable of the unit.
  ExpectDescriptions({
      {"ifdefAlternativeHeadings",
       R"(unit u; interface implementation
{$IFDEF UNIX}
procedure Open(const Name: string);
{$ELSE}
procedure Open(const Name: WideString); stdcall;
{$ENDIF}
var
  H: Integer;
begin
end;
procedure After;
begin
end;
end.)",
       R"(unit u
procedure Open (implementation)
parameter Open.Name : string
procedure Open (implementation)
parameter Open.Name : WideString
var Open.H : Integer
procedure After (implementation)
)"},
      {"ifdefUnbalancedBegin",
       R"(unit u; interface implementation
procedure A;
begin
  {$IFDEF X}
  if Ready then begin
  {$ELSE}
  while Waiting do begin
  {$ENDIF}
    Work;
  end;
end;
procedure B;
begin
{$IFDEF Y}
end;
{$ELSE}
  Other;
end;
{$ENDIF}
procedure C;
begin
end;
end.)",
       R"(unit u
procedure A (implementation)
procedure B (implementation)
procedure C (implementation)
)"},
      {"ifdefExtraBeginWithoutElse",
       R"(unit u; interface implementation
procedure A;
begin
  {$IFDEF X} with Obj do begin {$ENDIF}
  Work;
end;
procedure B;
begin
end;
end.)",
       R"(unit u
procedure A (implementation)
procedure B (implementation)
)"},
      {"ifdefBothSidesOfAClass",
       R"(unit u; interface type
{$IFDEF FPC}
  TFoo = class(TFpcBase)
{$ELSE}
  TFoo = class(TDelphiBase)
{$ENDIF}
  public
    procedure Run;
  end;
  TRec = record
{$IFDEF ENDIAN_LITTLE}
    Lo, Hi: Byte;
{$ELSE}
    Hi, Lo: Byte;
{$ENDIF}
  end;
  TAfter = Integer;
implementation end.)",
       R"(unit u
class TFoo <- TFpcBase
class TFoo <- TDelphiBase
procedure TFoo.Run [public] declaration
record TRec
field TRec.Lo : Byte [default]
field TRec.Hi : Byte [default]
field TRec.Hi : Byte [default]
field TRec.Lo : Byte [default]
type TAfter : Integer
)"},
      {"ifdefInsideParameters",
       R"(unit u; interface
procedure P(A: Integer {$IFDEF X}; B: Integer{$ELSE}; C: Int64{$ENDIF});
procedure Q;
implementation end.)",
       R"(unit u
procedure P declaration
parameter P.A : Integer
parameter P.B : Integer
parameter P.C : Int64
procedure Q declaration
)"},
      {"branchEndingBetweenNames",
       R"(unit u; interface type
{$IFDEF X}
  TA = record F1, {$ELSE} F2: Integer; end;
{$ENDIF}
implementation end.)",
       R"(unit u
record TA
field TA.F1 [default]
var F2 : Integer
)"},
  });
}

TEST(ScanDeclarations, unreadableText_endsTheDeclarationAndScanningGoesOn) {
  // After the stray brackets and the unclosed quote the scan picks up again inside TFoo, so
  // AlsoGood is a member and the class still ends normally. The mark incomplete stands on what had
  // no end: TBar, cut off by implementation, TFoo at the end of the text, and A, whose heading is
  // followed by the next routine with no body between them. Run in the cut-off class carries no
  // such mark, since a method there needs no body. Nothing after the final end. is read.
  ExpectDescriptions({
      {"garbageEndsTheDeclaration",
       R"(unit u; interface type
  TFoo = class
    procedure Good;
    ) ) ] := @@ 12 'x
    procedure AlsoGood;
  end;
  TBar = record A: Integer;
implementation
procedure Lone; begin
end.)",
       R"(unit u
class TFoo
procedure TFoo.Good [default] declaration
procedure TFoo.AlsoGood [default] declaration
record TBar incomplete
field TBar.A : Integer [default]
procedure Lone (implementation)
)"},
      {"truncatedFile", R"(unit u; interface type TFoo = class procedure Run(A: Integer)",
       R"(unit u
class TFoo incomplete
procedure TFoo.Run [default] declaration
parameter TFoo.Run.A : Integer
)"},
      {"bodyMissingBeforeNextRoutine",
       R"(unit u; interface implementation
procedure A;
{$I missing_body.inc}
procedure B;
begin
end;
procedure TFoo.C;
begin
end;
end.)",
       R"(unit u
procedure A (implementation) incomplete
procedure B (implementation)
procedure TFoo.C (implementation)
)"},
      {"textAfterFinalEnd",
       R"(unit u; interface implementation
procedure A; begin end;
end.
procedure NotCode;
here be notes)",
       R"(unit u
procedure A (implementation)
)"},
  });
}

// The symbol of that name and kind; fails the test when there is none.
const Symbol& Find(const FileSymbols& file, std::string_view name, SymbolKind kind) {
  // The first match in scan order wins, so a method with a declaration and a body gives the
  // declaration; the positions test takes the body by index instead. Names are compared exactly,
  // case included. The reference points into file.symbols and lasts only as long as file does.
  for (const Symbol& symbol : file.symbols)
    if (file.Name(symbol) == name && symbol.kind == kind) return symbol;
  // ADD_FAILURE does not leave the function, so something must still be returned; the caller then
  // goes on with a default symbol.
  ADD_FAILURE() << "no " << KindName(kind) << " " << name;
  // Static, because a reference to an ordinary local would dangle after the return.
  static const Symbol none;
  return none;
}

TEST(ScanDeclarations, headings_oneLineWithCommentsDroppedAndBlanksKeptAsOne) {
  const FileSymbols file = ScanDeclarations(
      "unit u; interface\n"
      "function   Sum( const A ,\n"
      "   B: Integer { first } ; // the second\n"
      "   C: Integer = 0): Integer; overload;\n"
      "implementation end.",
      "u.pas");
  const Symbol& sum = Find(file, "Sum", SymbolKind::kFunction);
  // Blanks are squeezed rather than tidied: Sum( gets no blank before its bracket, A , keeps the
  // one before the comma, and the two around { first } become one. The line break after the second
  // comment also counts as a blank. The heading stops at the result type, before overload.
  EXPECT_EQ(file.Text(sum.heading),
            "function Sum( const A , B: Integer ; C: Integer = 0): Integer");
  EXPECT_EQ(file.Text(sum.type), "Integer");
  const Symbol& b = Find(file, "B", SymbolKind::kParameter);
  // A and B are declared in one group, so the heading of B runs from const over A; its type is
  // only the part after the colon.
  EXPECT_EQ(file.Text(b.heading), "const A , B: Integer");
  EXPECT_EQ(file.Text(b.type), "Integer");
  EXPECT_EQ(file.Text(Find(file, "C", SymbolKind::kParameter).heading), "C: Integer = 0");
}

TEST(ScanDeclarations, longHeading_cutWithEllipsis_namesAfterTheCutStillRight) {
  std::string source = "unit u; interface type TMany = (";
  // The names add up to 690 characters, the 199 separators to 398, and TMany = ( with the closing
  // bracket to 10, so the full heading would have 1098. The test needs kMaxHeading to be below
  // that, or nothing is cut and the check for the dots fails.
  for (int k = 0; k < 200; ++k) {
    source += k ? ", m" : "m";
    source += std::to_string(k);
  }
  source += "); implementation end.";
  const FileSymbols file = ScanDeclarations(source, "u.pas");
  const std::string_view heading = file.Text(Find(file, "TMany", SymbolKind::kEnum).heading);
  EXPECT_TRUE(heading.starts_with("TMany = (m0, m1, m2"));
  EXPECT_TRUE(heading.ends_with("..."));
  // The limit covers the copied text; the three dots may come on top.
  EXPECT_LE(heading.size(), kMaxHeading + 3);
  // This name lies far past the cut. Its offset counts in the source and not in the shortened
  // heading, so the four characters read back there must be the name.
  const Symbol& last = Find(file, "m199", SymbolKind::kEnumMember);
  EXPECT_EQ(source.substr(last.nameOffset, 4), "m199");
}

TEST(ScanDeclarations, positions_nameAndRangeToTheEndOfTheBody) {
  const std::string source =
      "unit u;\n"                               // 1
      "interface\n"                             // 2
      "type\n"                                  // 3
      "  TFoo = class\n"                        // 4
      "    procedure Run;\n"                    // 5
      "  end;\n"                                // 6
      "implementation\n"                        // 7
      "procedure TFoo.Run;\n"                   // 8
      "{ \xF0\x9F\x98\x80 } var X: Integer;\n"  // 9: a character beyond U+FFFF before X
      "begin\n"                                 // 10
      "end;\n"                                  // 11
      "end.\n";
  const FileSymbols file = ScanDeclarations(source, "u.pas");
  const LineTable& lines = file.files[0].lines;
  // LineTable counts lines and columns from 0; one is added to both to match the numbers beside
  // the source.
  const auto at = [&](std::uint32_t offset) {
    const TextPosition p = lines.Position(offset);
    return std::to_string(p.line + 1) + ":" + std::to_string(p.column + 1);
  };
  const Symbol& cls = Find(file, "TFoo", SymbolKind::kClass);
  EXPECT_EQ(at(cls.nameOffset), "4:3");
  EXPECT_EQ(at(cls.end), "6:7");       // after "end;"
  ASSERT_EQ(file.symbols.size(), 5u);  // unit, class, method, its body, its local
  // Find would give the declaration of Run at index 2, which comes first; the body is the symbol
  // after it.
  const Symbol& body = file.symbols[3];
  ASSERT_EQ(file.Name(body), "Run");
  // The written TFoo is kept apart from the name, and nameOffset points past it: procedure TFoo.
  // is 15 characters, so Run starts in column 16.
  EXPECT_EQ(file.Text(body.qualifier), "TFoo");
  EXPECT_EQ(at(body.start), "8:1");
  EXPECT_EQ(at(body.nameOffset), "8:16");
  EXPECT_EQ(at(body.end), "11:5");
  const Symbol& x = Find(file, "X", SymbolKind::kVar);
  // A parent is an index into file.symbols. The local hangs on the body at 3, not on the
  // declaration at 2.
  EXPECT_EQ(x.parent, 3);
  EXPECT_EQ(at(x.nameOffset), "9:14");                                    // bytes
  // Before X come 13 bytes: the emoji takes four of them but two UTF-16 units, so the column
  // counted from 0 drops to 11. LineStart takes the line from 0 too, so 8 is the ninth line.
  EXPECT_EQ(Utf16Column(source, lines.LineStart(8), x.nameOffset), 11u);  // the emoji counts two
}

TEST(ScanDeclarations, usesClauses_eachNameWithItsPositionFileAndSection) {
  // Covers a dotted name, which stays one unit, a path with a doubled quote, which is read as one
  // quote, and a conditional unit, which is listed although nothing here defines UNIX.
  const std::string source =
      "unit u;\n"
      "interface\n"
      "uses SysUtils, System.Classes, Mine in 'sub/it''s.pas';\n"
      "implementation\n"
      "uses {$IFDEF UNIX} BaseUnix, {$ENDIF} Math;\n"
      "end.\n";
  const FileSymbols file = ScanDeclarations(source, "u.pas");
  std::string described;
  for (const UsedUnit& use : file.uses) {
    // An offset counts in the file its name was read from, so the line table must be that of
    // use.file and not simply that of the main file.
    const TextPosition p = file.files[use.file].lines.Position(use.offset);
    described += std::string(file.Text(use.name)) + " " + std::to_string(p.line + 1) + ":" +
                 std::to_string(p.column + 1) + " " + std::string(SectionName(use.section));
    if (!use.inFile.empty()) described += " in " + std::string(file.Text(use.inFile));
    described += "\n";
  }
  // Columns count from 1 over the raw line, directives included: BaseUnix follows the word uses,
  // the 13 characters of {$IFDEF UNIX} and two blanks, 19 in all, and so starts at 20.
  EXPECT_EQ(described,
            "SysUtils 3:6 interface\n"
            "System.Classes 3:16 interface\n"
            "Mine 3:32 interface in sub/it's.pas\n"
            "BaseUnix 5:20 implementation\n"
            "Math 5:39 implementation\n");

  const FileSymbols package = ScanDeclarations(
      "package Tools; requires rtl, vcl; contains ToolA in 'ToolA.pas', ToolB; end.", "t.dpk");
  // Both clauses of a package share one list in source order, so vcl is at 1, ToolA at 2 and ToolB
  // at 3; the kind tells requires from contains. The size is checked fatally because those indexes
  // are read next.
  ASSERT_EQ(package.uses.size(), 4u);
  EXPECT_EQ(package.uses[1].kind, UsesKind::kRequires);
  EXPECT_EQ(package.Text(package.uses[2].inFile), "ToolA.pas");
  EXPECT_EQ(package.uses[3].kind, UsesKind::kContains);
}

// Include files from a table, as a resolver that knows no disk.
class TableIncludes final : public IncludeResolver {
 public:
  using Files = std::map<std::string, std::string, std::less<>>;
  explicit TableIncludes(Files files) : files_(std::move(files)) {}
  // Looks the name up as written and ignores the directory, which is only recorded. The result
  // carries its own copy of the text through a shared pointer, and its path gets inc/ in front, so
  // a test can tell the resolved path from the name in the directive.
  std::optional<IncludedText> Resolve(std::string_view name,
                                      std::string_view fromDirectory) override {
    // Recorded before the lookup, so a request for a file that is not in the table is listed too.
    asked.push_back(std::string(fromDirectory) + "|" + std::string(name));
    const auto it = files_.find(name);
    // An empty result is how a missing file is reported; the scanner then records it as kNotFound.
    if (it == files_.end()) return std::nullopt;
    return IncludedText{"inc/" + it->first, std::make_shared<const std::string>(it->second)};
  }
  std::vector<std::string> asked;

 private:
  Files files_;
};

TEST(ScanDeclarations, includes_followedWithPositionsInTheIncludedFile) {
  // The leading newline in members.inc puts the procedure on the include's second line, which the
  // position checks at the end rely on.
  TableIncludes includes(
      TableIncludes::Files{{"members.inc", "\n    procedure FromInclude;\n"},
                           {"types.inc", "  TIncluded = record A: Integer; end;\n"}});
  const FileSymbols file = ScanDeclarations(
      "unit u; interface type\n"
      "  TFoo = class\n"
      "    {$I members.inc}\n"
      "    procedure After;\n"
      "  end;\n"
      "{$INCLUDE types.inc}\n"
      "implementation end.",
      "src/u.pas", &includes);
  EXPECT_EQ(Describe(file),
            "unit u\n"
            "class TFoo\n"
            "procedure TFoo.FromInclude [default] declaration\n"
            "procedure TFoo.After [default] declaration\n"
            "record TIncluded\n"
            "field TIncluded.A : Integer [default]\n");
  EXPECT_EQ(includes.asked, (std::vector<std::string>{"src/|members.inc", "src/|types.inc"}));
  const Symbol& from = Find(file, "FromInclude", SymbolKind::kProcedure);
  // The file of a symbol is an index into file.files, in which the main file is 0 and the first
  // include 1; includedFrom uses the same numbering. The check is fatal because entry 1 is read
  // next.
  ASSERT_EQ(from.file, 1);
  EXPECT_EQ(file.files[1].path, "inc/members.inc");
  EXPECT_EQ(file.files[1].includedFrom, 0);
  const TextPosition at = file.files[1].lines.Position(from.nameOffset);
  EXPECT_EQ(at.line, 1u);
  // Counted from 0: four blanks, then procedure and its blank, come to 14.
  EXPECT_EQ(at.column, 14u);
}

// The mode decides which units the compiler loads besides System: each file keeps its first.
TEST(ScanDeclarations, modeDirectives_theFirstOfEachFileIsKept) {
  TableIncludes includes(TableIncludes::Files{{"defs.inc", "{$MODE Delphi}"}, {"plain.inc", ""}});
  // Two mode directives stand in the main file and one in defs.inc. The later tp must not replace
  // objfpc, and Delphi must stay with the include and not reach the file around it. The value
  // keeps its case, while the directive is read in either case.
  const FileSymbols file = ScanDeclarations(
      "unit u; {$i plain.inc} {$mode objfpc}{$H+} interface {$i defs.inc} {$mode tp} "
      "implementation end.",
      "u.pas", &includes);
  // Includes are numbered in the order they are met: plain.inc is 1, defs.inc is 2. An empty
  // include still gets an entry.
  ASSERT_EQ(file.files.size(), 3u);
  EXPECT_EQ(file.files[0].mode, "objfpc");
  EXPECT_EQ(file.files[1].mode, "");
  EXPECT_EQ(file.files[2].mode, "Delphi");
  // Without a directive the mode is the empty string; no default is filled in.
  EXPECT_EQ(ScanDeclarations("unit u; interface implementation end.", "u.pas").files[0].mode, "");
}

TEST(ScanDeclarations, defaultArrayProperty_isMarked) {
  // The word default has two uses after a property: as a directive of its own after the semicolon
  // it marks the default array property, while in default 0 it only gives a value. Names checks
  // that another trailing directive does not set the mark.
  const FileSymbols file = ScanDeclarations(
      "unit u; interface type T = class\n"
      "  property Items[I: Integer]: TObject read GetItem; default;\n"
      "  property Names[I: Integer]: string read GetName; deprecated;\n"
      "  property Count: Integer read FCount default 0;\n"
      "end; implementation end.",
      "u.pas");
  std::string marked;
  for (const Symbol& s : file.symbols)
    if (s.kind == SymbolKind::kProperty && s.Has(kDefaultProperty)) marked += file.Name(s);
  // Names are joined without a separator, so a second marked property would lengthen the string
  // and fail.
  EXPECT_EQ(marked, "Items");
}

TEST(ScanDeclarations, includes_missingCyclicAndTooDeep_areRecordedAndNotFollowed) {
  // The file includes itself before it declares S, so S is counted only if the scan carries on
  // after refusing the inner include.
  std::map<std::string, std::string, std::less<>> table{
      {"self.inc", "{$I self.inc} var S: Integer;"}};
  for (int k = 0; k < 20; ++k) {
    const std::string n = std::to_string(k);
    const std::string next = std::to_string(k + 1);
    std::string text = "var V";
    text.append(n).append(": Integer; {$I d").append(next).append(".inc}");
    table["d" + n + ".inc"] = std::move(text);
  }
  TableIncludes includes(std::move(table));
  const FileSymbols file = ScanDeclarations(
      "unit u; interface {$I gone.inc} {$I self.inc} {$I d0.inc} implementation end.", "u.pas",
      &includes);
  std::map<IncludeStatus, int> statuses;
  // A refused include has an entry in files as well, with its status as the reason, so counting
  // the entries covers the failures too.
  for (const SourceFile& f : file.files) ++statuses[f.status];
  // Just gone.inc; reaching the end of the chain would add d20.inc and make it 2.
  EXPECT_EQ(statuses[IncludeStatus::kNotFound], 1);
  EXPECT_EQ(statuses[IncludeStatus::kCycle], 1);
  // The seventeenth file of the chain, d16.inc, is refused, and since it is not read nothing
  // deeper is asked for and V16 is not declared.
  EXPECT_EQ(statuses[IncludeStatus::kTooDeep], 1);
  EXPECT_EQ(statuses[IncludeStatus::kScanned], 1 + 1 + 16);  // the file, self.inc, d0..d15
  int vars = 0;
  for (const Symbol& s : file.symbols) vars += s.kind == SymbolKind::kVar;
  EXPECT_EQ(vars, 1 + 16);  // S, V0..V15
}

TEST(ScanDeclarations, includeLeavingAClassOpen_endsItWhereTheIncludeEnds) {
  // The include opens a class and does not close it. If the class ran on into the main file, TNext
  // would be read inside TOpen; it must be a type of the unit, and TOpen is not marked incomplete.
  TableIncludes includes(TableIncludes::Files{{"open.inc", "TOpen = class procedure Inside;"}});
  EXPECT_EQ(Describe(ScanDeclarations("unit u; interface type {$I open.inc} TNext = Integer;\n"
                                      "implementation end.",
                                      "u.pas", &includes)),
            "unit u\n"
            "class TOpen\n"
            "procedure TOpen.Inside [default] declaration\n"
            "type TNext : Integer\n");
}

// Ranges stay in one file: a method body whose name an include finishes is where its name is.
TEST(ScanDeclarations, nameFinishedInAnInclude_rangeInTheFileOfTheName) {
  TableIncludes includes(TableIncludes::Files{{"name.inc", ".Bar"}});
  const FileSymbols file = ScanDeclarations(
      "unit u; interface implementation procedure TFoo{$I name.inc}; begin end; end.", "u.pas",
      &includes);
  const Symbol& bar = Find(file, "Bar", SymbolKind::kProcedure);
  ASSERT_EQ(bar.file, 1);
  // The keyword procedure is in the other file, so the range cannot begin there; it begins at the
  // name, offset 1, after the dot.
  EXPECT_EQ(bar.start, bar.nameOffset);
  EXPECT_EQ(bar.end, 4u);  // the end of the include's text
  // The qualifier is still known, though it was read from the main file.
  EXPECT_EQ(file.Text(bar.qualifier), "TFoo");
}

TEST(ScanDeclarations, deepNesting_isScannedWithoutExhaustingTheStack) {
  // Neither text is ever closed: after 100000 openings it just stops, so the end of the text is
  // met with everything still open.
  std::string records = "unit u; interface type T = ";
  std::string blocks = "program p; begin ";
  // A scanner that called itself for each level would need 100000 nested calls for each text.
  for (int k = 0; k < 100000; ++k) {
    records += "record a: ";
    blocks += "begin ";
  }
  const FileSymbols deepRecords = ScanDeclarations(records, "r.pas");
  // Only a lower bound: the test does not fix how many levels of records are kept.
  EXPECT_GT(deepRecords.symbols.size(), 100u);
  const FileSymbols deepBlocks = ScanDeclarations(blocks, "b.pas");
  // The one symbol is the program itself; blocks add none, however many are open.
  EXPECT_EQ(deepBlocks.symbols.size(), 1u);
}

}  // namespace
}  // namespace veltrane::symbols
