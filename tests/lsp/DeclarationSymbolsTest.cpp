// Document symbols from the declarations of small sources: the tree, each symbol's kind, detail,
// range and selection range, include files, the columns' unit and the limit.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "lsp/DeclarationSymbols.h"
#include "symbols/ScanDeclarations.h"

namespace veltrane::test {
namespace {

using nlohmann::json;

// Scans small Pascal sources, turns their declarations into document symbols as JSON and compares
// a printed form of the tree with the text expected. The Symbols helpers carry a source through
// the scanner, the JSON writer and Print, which renders one indented line a symbol. Positions are
// worked out against the text given to the writer, so it has to be the one that was scanned.
// Further tests vary the column unit, the include files and the limit on symbols.
std::string Position(const json& position) {
  return position["line"].dump() + ":" + position["character"].dump();
}

// One line a symbol: two blanks a depth, then name, kind, detail in quotes when there is one,
// the range and the selection range.
void Print(const json& symbols, int depth, std::string& out) {
  // Walks depth first, so a parent's line comes right before those of its children. An enum member
  // at depth 3 prints as six blanks and then "clRed 22 5:12-5:17 5:12-5:17".
  for (const json& s : symbols) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out.append(s["name"].get<std::string>()).append(" ").append(s["kind"].dump());
    // Detail is optional in a symbol, so it is looked for first; a type parameter such as T in the
    // cases below has none.
    if (s.contains("detail")) out.append(" \"").append(s["detail"].get<std::string>()).append("\"");
    out.append(" ").append(Position(s["range"]["start"])).append("-");
    out.append(Position(s["range"]["end"])).append(" ");
    out.append(Position(s["selectionRange"]["start"])).append("-");
    out.append(Position(s["selectionRange"]["end"])).append("\n");
    if (s.contains("children")) Print(s["children"], depth + 1, out);
  }
}

// Writes the symbols of a scanned file and prints them. The limit bounds what is written, while
// *total, when asked for, receives the size of the whole tree.
std::string Symbols(const symbols::FileSymbols& file, std::string_view text,
                    std::size_t limit = 1000, lsp::ColumnUnit unit = lsp::ColumnUnit::kUtf16,
                    std::size_t* total = nullptr) {
  std::string out;
  const std::size_t all = lsp::AppendDeclarationSymbols(file, text, limit, unit, out);
  if (total) *total = all;
  std::string printed;
  // This parse throws on malformed JSON, which fails the test. It also means that an empty source
  // must still give valid JSON, holding no symbols, to print as the empty text.
  Print(json::parse(out), 0, printed);
  return printed;
}

// The short form for sources without includes: no resolver is passed, and the limit of 1000 is far
// above what these cases declare.
std::string Symbols(std::string_view text) {
  return Symbols(symbols::ScanDeclarations(text, "/src/t.pas"), text);
}

TEST(LspDeclarationSymbols, treesOfSmallSources) {
  struct Case {
    const char* what;
    const char* text;
    const char* symbols;
  } cases[] = {
      {"a unit: its parts, uses clauses, types with members, routines with nested ones; "
       "parameters and locals left out; a method's body named with its class",
       "unit Shapes;\n"
       "interface\n"
       "uses Classes,\n"
       "  SysUtils;\n"
       "type\n"
       "  TColor = (clRed, clBlue);\n"
       "  TShape = class(TObject)\n"
       "    FName: string;\n"
       "    constructor Create(AName: string);\n"
       "    property Name: string read FName;\n"
       "  end;\n"
       "function Area(W: Integer): Integer;\n"
       "implementation\n"
       "constructor TShape.Create(AName: string);\n"
       "var Tmp: Integer;\n"
       "  procedure Check;\n"
       "  begin end;\n"
       "begin\n"
       "end;\n"
       "function Area(W: Integer): Integer;\n"
       "begin end;\n"
       "initialization\n"
       "finalization\n"
       "end.\n",
       "Shapes 2 \"unit\" 0:0-23:4 0:5-0:11\n"
       "  interface 3 1:0-11:35 1:0-1:9\n"
       "    uses 3 2:0-3:11 2:0-2:4\n"
       "      Classes 2 2:5-2:12 2:5-2:12\n"
       "      SysUtils 2 3:2-3:10 3:2-3:10\n"
       "    TColor 10 \"TColor = (clRed, clBlue)\" 5:2-5:27 5:2-5:8\n"
       "      clRed 22 5:12-5:17 5:12-5:17\n"
       "      clBlue 22 5:19-5:25 5:19-5:25\n"
       "    TShape 5 \"class(TObject)\" 6:2-10:6 6:2-6:8\n"
       "      FName 8 \"string\" 7:4-7:18 7:4-7:9\n"
       "      Create 9 \"constructor Create(AName: string)\" 8:4-8:38 8:16-8:22\n"
       "      Name 7 \"string\" 9:4-9:37 9:13-9:17\n"
       "    Area 12 \"function Area(W: Integer): Integer\" 11:0-11:35 11:9-11:13\n"
       "  implementation 3 12:0-20:10 12:0-12:14\n"
       "    TShape.Create 9 \"constructor TShape.Create(AName: string)\" 13:0-18:4 13:19-13:25\n"
       "      Check 12 \"procedure Check\" 15:2-16:12 15:12-15:17\n"
       "    Area 12 \"function Area(W: Integer): Integer\" 19:0-20:10 19:9-19:13\n"
       "  initialization 3 21:0-21:14 21:0-21:14\n"
       "  finalization 3 22:0-22:12 22:0-22:12\n"},
      {"a program: no parts, its uses clause under it; a used unit's file as its detail",
       "program Tool;\n"
       "uses Unit1 in 'src/unit1.pas', Sys.Utils;\n"
       "procedure Run;\n"
       "type TLocal = record A: Integer; end;\n"
       "begin end;\n"
       "begin\n"
       "end.\n",
       "Tool 2 \"program\" 0:0-6:4 0:8-0:12\n"
       "  uses 3 1:0-1:41 1:0-1:4\n"
       "    Unit1 2 \"in 'src/unit1.pas'\" 1:5-1:10 1:5-1:10\n"
       "    Sys.Utils 2 1:31-1:40 1:31-1:40\n"
       "  Run 12 \"procedure Run\" 2:0-4:10 2:10-2:13\n"},
      {"kinds: aliases, helpers, interfaces, generic classes with their type parameters, "
       "class members, constants and variables",
       "unit K;\n"
       "interface\n"
       "type\n"
       "  PInt = ^Integer;\n"
       "  TIntHelper = record helper for Integer\n"
       "    function Twice: Integer;\n"
       "  end;\n"
       "  IFoo = interface(IUnknown)\n"
       "    procedure Go;\n"
       "  end;\n"
       "  TPoint = record X: Integer; end;\n"
       "  TBox<T> = class(TInterfacedObject, IFoo)\n"
       "    class var Count: Integer;\n"
       "    class operator Add(A, B: TBox<T>): TBox<T>;\n"
       "    destructor Destroy; override;\n"
       "    procedure Go;\n"
       "  end;\n"
       "resourcestring SHello = 'hello';\n"
       "const Max = 10;\n"
       "threadvar Counter: Integer;\n"
       "implementation\n"
       "end.\n",
       "K 2 \"unit\" 0:0-21:4 0:5-0:6\n"
       "  interface 3 1:0-19:27 1:0-1:9\n"
       "    PInt 26 \"^Integer\" 3:2-3:18 3:2-3:6\n"
       "    TIntHelper 5 \"helper for Integer\" 4:2-6:6 4:2-4:12\n"
       "      Twice 6 \"function Twice: Integer\" 5:4-5:28 5:13-5:18\n"
       "    IFoo 11 \"interface(IUnknown)\" 7:2-9:6 7:2-7:6\n"
       "      Go 6 \"procedure Go\" 8:4-8:17 8:14-8:16\n"
       "    TPoint 23 \"record\" 10:2-10:34 10:2-10:8\n"
       "      X 8 \"Integer\" 10:18-10:29 10:18-10:19\n"
       "    TBox 5 \"class(TInterfacedObject, IFoo)\" 11:2-16:6 11:2-11:6\n"
       "      T 26 11:7-11:8 11:7-11:8\n"
       "      Count 8 \"Integer\" 12:14-12:29 12:14-12:19\n"
       "      Add 25 \"class operator Add(A, B: TBox<T>): TBox<T>\" 13:4-13:47 13:19-13:22\n"
       "      Destroy 6 \"destructor Destroy\" 14:4-14:33 14:15-14:22\n"
       "      Go 6 \"procedure Go\" 15:4-15:17 15:14-15:16\n"
       "    SHello 14 \"SHello = 'hello'\" 17:15-17:32 17:15-17:21\n"
       "    Max 14 \"Max = 10\" 18:6-18:15 18:6-18:9\n"
       "    Counter 13 \"Integer\" 19:10-19:27 19:10-19:17\n"
       "  implementation 3 20:0-20:14 20:0-20:14\n"},
      {"a file of declarations without a unit: they are the roots", "procedure A;\nbegin end;\n",
       "A 12 \"procedure A\" 0:0-1:10 0:10-0:11\n"},
      {"a unit cut short: what was read, each parent holding its children",
       "unit Cut;\ninterface\ntype\n  TA = class\n    procedure P;\n",
       "Cut 2 \"unit\" 0:0-4:16 0:5-0:8\n"
       "  interface 3 1:0-4:16 1:0-1:9\n"
       "    TA 5 \"class\" 3:2-4:16 3:2-3:4\n"
       "      P 6 \"procedure P\" 4:4-4:16 4:14-4:15\n"},
      {"nothing", "", ""},
  };
  // The description is printed on a mismatch, to tell which source of the table failed.
  for (const Case& c : cases) EXPECT_EQ(Symbols(c.text), c.symbols) << c.what;
}

// Columns count UTF-16 code units unless the client asked for bytes: "é" is one unit and two
// bytes, "𝄞" two units and four bytes.
TEST(LspDeclarationSymbols, columnsInTheUnitAsked) {
  // The comment before the procedure shifts its column. In UTF-16 the braces take 2 units, "é" 1
  // and "𝄞" 2, and the blank after them 1, so the procedure starts at 6. In bytes it is 2 + 2 + 4
  // + 1 = 9.
  const std::string text = "unit U;\ninterface\n{é𝄞} procedure P;\nimplementation\nend.\n";
  // Scanned once for both units: the column unit matters only when the symbols are written.
  const symbols::FileSymbols file = symbols::ScanDeclarations(text, "/src/u.pas");
  // Cuts out the printed line of P, newline included. The four blanks are those of depth 2, below
  // the unit and its interface; were P missing, substr would throw and the test fail.
  const auto line = [](const std::string& symbols) {
    const std::size_t at = symbols.find("    P ");
    return symbols.substr(at, symbols.find('\n', at) + 1 - at);
  };
  EXPECT_EQ(line(Symbols(file, text)), "    P 12 \"procedure P\" 2:6-2:18 2:16-2:17\n");
  EXPECT_EQ(line(Symbols(file, text, 1000, lsp::ColumnUnit::kUtf8)),
            "    P 12 \"procedure P\" 2:9-2:21 2:19-2:20\n");
}

// Serves include files from a map, so the test needs no disk. The second argument is ignored, so a
// name resolves to the same text whichever file includes it.
class MemoryIncludes final : public symbols::IncludeResolver {
 public:
  explicit MemoryIncludes(std::map<std::string, std::string> files) : files_(std::move(files)) {}
  std::optional<symbols::IncludedText> Resolve(std::string_view name, std::string_view) override {
    const auto it = files_.find(std::string(name));
    // A name not in the map is reported as not found, by an empty optional.
    if (it == files_.end()) return std::nullopt;
    // The name doubles as the path of the included text, and the text is handed over as a shared
    // copy of its own.
    return symbols::IncludedText{it->first, std::make_shared<const std::string>(it->second)};
  }

 private:
  std::map<std::string, std::string> files_;
};

// What an include file declares shows at the directive of the document that brought it in, an
// include of an include too.
TEST(LspDeclarationSymbols, includedDeclarations_showAtTheDirective) {
  const std::string text =
      "unit I;\n"
      "interface\n"
      "type\n"
      "  TA = class\n"
      "    {$I members.inc}\n"
      "  end;\n"
      "{$I more.inc}\n"
      "implementation\n"
      "end.\n";
  // The file members.inc brings in deeper.inc in turn, which makes D an include of an include,
  // while more.inc is brought in outside the class.
  MemoryIncludes includes({{"members.inc", "procedure M;\n{$I deeper.inc}\n"},
                           {"deeper.inc", "procedure D;\n"},
                           {"more.inc", "procedure R;\n"}});
  // The resolver has to be given to the scan, since the writer receives only the scanned symbols
  // and the document's text.
  const symbols::FileSymbols file = symbols::ScanDeclarations(text, "/src/i.pas", &includes);
  // M and D both get 4:4-4:20, the 16 characters of the directive in the class, though D's own
  // directive stands in members.inc. Range and selection range are the same there, because the
  // name itself is not in the document.
  EXPECT_EQ(Symbols(file, text),
            "I 2 \"unit\" 0:0-8:4 0:5-0:6\n"
            "  interface 3 1:0-6:13 1:0-1:9\n"
            "    TA 5 \"class\" 3:2-5:6 3:2-3:4\n"
            "      M 6 \"procedure M\" 4:4-4:20 4:4-4:20\n"
            "      D 6 \"procedure D\" 4:4-4:20 4:4-4:20\n"
            "    R 12 \"procedure R\" 6:0-6:13 6:0-6:13\n"
            "  implementation 3 7:0-7:14 7:0-7:14\n");
}

// Of a tree larger than the limit the levels nearest the root are kept, the last one in part and
// in the order of the tree; the count is of the whole tree.
TEST(LspDeclarationSymbols, limit_keepsTheLevelsNearestTheRoot) {
  // Six symbols on three levels: L, then interface and implementation, then A, B and C.
  const std::string text =
      "unit L;\ninterface\nprocedure A;\nprocedure B;\nimplementation\nprocedure C;\nbegin end;\n"
      "end.\n";
  const symbols::FileSymbols file = symbols::ScanDeclarations(text, "/src/l.pas");
  struct Case {
    std::size_t limit;
    const char* names;
  } cases[] = {
      {1, "L"},
      {3, "L interface implementation"},
      {4, "L interface A implementation"},
      {6, "L interface A B implementation C"},
  };
  // A limit of 4 takes the first two levels, 3 symbols, and has room for one of the third, which
  // is A. The names are listed in tree order, so A stands before implementation although it was
  // the last one to fit.
  for (const Case& c : cases) {
    std::size_t total = 0;
    const std::string printed = Symbols(file, text, c.limit, lsp::ColumnUnit::kUtf16, &total);
    std::string names;
    // Steps from line to line. Print ends each line with a newline, and the loop relies on it: a
    // failed find would give npos, and adding 1 would wrap to 0 and start over.
    for (std::size_t at = 0; at < printed.size(); at = printed.find('\n', at) + 1) {
      // Skips the indentation, then takes the text up to the next blank, which is the whole name
      // because none here contains a blank.
      const std::size_t start = printed.find_first_not_of(' ', at);
      if (!names.empty()) names += ' ';
      names += printed.substr(start, printed.find(' ', start) - start);
    }
    EXPECT_EQ(names, c.names) << c.limit;
    // The total stays 6 even when a single symbol is written, so a caller can tell that the tree
    // was cut.
    EXPECT_EQ(total, 6u);
  }
}

}  // namespace
}  // namespace veltrane::test
