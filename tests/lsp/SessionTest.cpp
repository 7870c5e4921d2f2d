// The language server through a scripted session over a small workspace written for each test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/Files.h"
#include "testing/FpcCorpus.h"
#include "testing/TempDir.h"
#include "tests/lsp/LspSession.h"

namespace veltrane::test {
namespace {

using support::WriteFile;

constexpr const char* kMain =
    "unit Main;\n"
    "interface\n"
    "uses\n"
    "  Helper, SysUtils;\n"
    "type\n"
    "  TShape = class\n"
    "  public\n"
    "    procedure Draw;\n"
    "  end;\n"
    "function Area: Integer;\n"
    "implementation\n"
    "uses Other, Missing;\n"
    "procedure TShape.Draw;\n"
    "begin\n"
    "end;\n"
    "function Area: Integer;\n"
    "begin\n"
    "end;\n"
    "end.\n";

// One line a symbol: two blanks per depth, name, kind, the range's line and its end character.
void PrintSymbols(const json& symbols, int depth, std::string& out) {
  for (const json& symbol : symbols) {
    const json& range = symbol["range"];
    // The server gives the same range twice, so printing one of them is enough.
    EXPECT_EQ(range, symbol["selectionRange"]);
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += symbol["name"].get<std::string>() + " " + symbol["kind"].dump() + " " +
           range["start"]["line"].dump() + ":" + range["end"]["character"].dump() + "\n";
    // Children are printed right after their parent and one level deeper, so the text shows the
    // nesting as well as the order.
    if (symbol.contains("children")) PrintSymbols(symbol["children"], depth + 1, out);
  }
}

std::string Printed(const json& response) {
  std::string out;
  PrintSymbols(response["result"], 0, out);
  return out;
}

// One line a result, in order: its name, kind and container (if any), its file below root and
// the range of its name, line:start-end.
std::string PrintedHits(const json& response, const std::string& root) {
  std::string out;
  for (const json& hit : response["result"]) {
    std::string path;
    EXPECT_TRUE(lsp::FileUriToPath(hit["location"]["uri"].get<std::string>(), &path));
    const json& range = hit["location"]["range"];
    EXPECT_EQ(range["start"]["line"], range["end"]["line"]);
    out += hit["name"].get<std::string>() + " " + hit["kind"].dump() +
           (hit.contains("containerName") ? " in " + hit["containerName"].get<std::string>() : "") +
           " " + path.substr(root.size() + 1) + ":" + range["start"]["line"].dump() + ":" +
           range["start"]["character"].dump() + "-" + range["end"]["character"].dump() + "\n";
  }
  return out;
}

// Each test gets a fresh directory and a server of its own. Files meant for the first indexing are
// written before Start, which waits until that indexing is done. The session is declared after the
// directory and so is destroyed before it, which ends the server while its files are still there.
class LspSessionTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = tmp_ / name;
    WriteFile(path, text);
    return path;
  }
  std::string Root() const { return tmp_ / "ws"; }

  support::TempDir tmp_;
  LspSession session_;
};

TEST_F(LspSessionTest, documentSymbol_isTheOutlineWithoutPlaceholders) {
  const std::string main = Write("ws/main.pas", kMain);
  session_.Start(Root(), {{"CBShowScope", true}, {"documentSymbols", "navigator"}});
  EXPECT_EQ(Printed(session_.Request("textDocument/documentSymbol",
                                     {{"textDocument", TextDocument(main)}})),
            "1. Classes 3 0:10\n"
            "  TShape = class 5 5:16\n"
            "    public 3 6:8\n"
            "    Draw; 12 12:22\n"
            "2. Interface 3 1:9\n"
            "  uses 3 2:4\n"
            "    Helper 2 2:4\n"
            "    SysUtils 2 2:4\n"
            "  type 3 4:4\n"
            "  TShape = class 5 5:16\n"
            "    public 3 6:8\n"
            "  Area: Integer; 12 9:23\n"
            "3. Implementation 3 10:14\n"
            "  uses 3 11:20\n"
            "    Other 2 11:20\n"
            "    Missing 2 11:20\n"
            "4. Procedures 3 10:14\n"
            "  TShape.Draw; 12 12:22\n"
            "5. Functions 3 10:14\n"
            "  Area: Integer; 12 15:23\n");
}

// The open buffer is the document's text until it is closed; then the file is again.
TEST_F(LspSessionTest, documentSymbol_readsTheOpenBufferElseTheFile) {
  const std::string unit = Write("ws/u.pas", "unit U;\ninterface\nprocedure OnDisk;\n");
  session_.Start(Root(), {{"CBHideMethodKind", false}, {"documentSymbols", "navigator"}});
  const auto outline = [&] {
    return Printed(
        session_.Request("textDocument/documentSymbol", {{"textDocument", TextDocument(unit)}}));
  };
  const std::string disk = outline();
  EXPECT_NE(disk.find("procedure OnDisk; 12 2:"), std::string::npos) << disk;

  json document = TextDocument(unit);
  document["text"] = "unit U;\ninterface\nconstructor Créé;\n";  // two bytes, one UTF-16 unit
  session_.Notify("textDocument/didOpen", {{"textDocument", document}});
  EXPECT_NE(outline().find("constructor Créé; 9 2:17"), std::string::npos) << outline();
  session_.Notify("textDocument/didChange",
                  {{"textDocument", TextDocument(unit)},
                   {"contentChanges", {{{"text", "unit U;\ninterface\ndestructor Gone;\n"}}}}});
  EXPECT_NE(outline().find("destructor Gone; 6 2:"), std::string::npos) << outline();
  session_.Notify("textDocument/didClose", {{"textDocument", TextDocument(unit)}});
  EXPECT_EQ(outline(), disk);
}

TEST_F(LspSessionTest, documentSymbol_ofAnUnreadableFile_isEmptyAndSaysWhy) {
  session_.Start(Root());
  // Raw is used because Request would return only the response and drop the log message sent
  // before it.
  const std::vector<json> sent =
      session_.Raw(json{{"jsonrpc", "2.0"},
                        {"id", 7},
                        {"method", "textDocument/documentSymbol"},
                        {"params", {{"textDocument", TextDocument(tmp_ / "ws/none.pas")}}}}
                       .dump());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["method"], "window/logMessage");
  EXPECT_NE(sent[0]["params"]["message"].get<std::string>().find("none.pas"), std::string::npos);
  // The request still succeeds with an empty list, and the reason travels only in the log message.
  EXPECT_EQ(sent[1]["result"], json::array());
}

// An outline larger than maxDocumentSymbols keeps the levels nearest the root, the last one in
// part, and says in the log how many symbols it left out.
TEST_F(LspSessionTest, documentSymbol_keepsTheLevelsNearestTheRootAndCountsTheRest) {
  const std::string unit = Write(
      "ws/l.pas", "unit L;\ninterface\nprocedure A;\nprocedure B;\nimplementation\nprocedure C;\n");
  const std::string entries =
      "1. Classes 3 0:7\n2. Interface 3 1:9\n3. Implementation 3 4:14\n4. Procedures 3 4:14\n"
      "5. Functions 3 4:14\n";
  const std::string all =
      "1. Classes 3 0:7\n2. Interface 3 1:9\n  A; 12 2:12\n  B; 12 3:12\n3. Implementation 3 4:14\n"
      "4. Procedures 3 4:14\n  C; 12 5:12\n5. Functions 3 4:14\n";
  struct Case {
    json limit;
    std::string symbols;
    std::string log;  // empty: none
  } cases[] = {
      {5, entries, "3 are left out"},
      {6,
       "1. Classes 3 0:7\n2. Interface 3 1:9\n  A; 12 2:12\n3. Implementation 3 4:14\n"
       "4. Procedures 3 4:14\n5. Functions 3 4:14\n",
       "the outline of " + unit +
           " has 8 symbols; the first 6 are shown, 2 are left out (maxDocumentSymbols sets how "
           "many are shown)"},
      {8, all, ""},
      {0, all, ""},  // refused at initialize: the default holds
  };
  for (const Case& c : cases) {
    LspSession session;
    session.Start(Root(), {{"maxDocumentSymbols", c.limit}, {"documentSymbols", "navigator"}});
    const std::vector<json> sent = session.Raw(json{
        {"jsonrpc", "2.0"},
        {"id", 9},
        {"method", "textDocument/documentSymbol"},
        {"params",
         {{"textDocument", TextDocument(unit)}}}}.dump());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(Printed(sent.back()), c.symbols) << c.limit;
    if (c.log.empty()) {
      EXPECT_EQ(sent.size(), 1u) << c.limit << ": " << sent.front().dump();
    } else {
      ASSERT_EQ(sent.size(), 2u) << c.limit;
      EXPECT_NE(sent[0]["params"]["message"].get<std::string>().find(c.log), std::string::npos)
          << sent[0].dump();
    }
  }
}

// By default the symbols are the declarations' tree, and folds are offered; documentSymbols
// chooses the tree, and a value it does not know leaves the default with a warning.
TEST_F(LspSessionTest, declarationsTreeAndFolds_byDefault) {
  const std::string main = Write("ws/main.pas", kMain);
  const json initialized =
      session_.Request("initialize", {{"rootUri", lsp::PathToFileUri(Root())},
                                      {"capabilities", json::object()},
                                      {"initializationOptions", {{"documentSymbols", "flat"}}}});
  EXPECT_EQ(initialized["result"]["capabilities"]["foldingRangeProvider"], true);
  const json symbols =
      session_.Request("textDocument/documentSymbol", {{"textDocument", TextDocument(main)}});
  std::string names;
  const auto walk = [&](auto&& self, const json& list, int depth) -> void {
    for (const json& symbol : list) {
      names += std::string(static_cast<std::size_t>(depth) * 2, ' ') +
               symbol["name"].get<std::string>() + "\n";
      if (symbol.contains("children")) self(self, symbol["children"], depth + 1);
    }
  };
  walk(walk, symbols["result"], 0);
  EXPECT_EQ(names,
            "Main\n  interface\n    uses\n      Helper\n      SysUtils\n    TShape\n      Draw\n"
            "    Area\n  implementation\n    uses\n      Other\n      Missing\n    TShape.Draw\n"
            "    Area\n");
  EXPECT_EQ(session_.Request("textDocument/foldingRange",
                             {{"textDocument", TextDocument(main)}})["result"],
            json::parse(R"([{"startLine":2,"endLine":3,"kind":"imports"},
                            {"startLine":5,"endLine":7},{"startLine":12,"endLine":13},
                            {"startLine":15,"endLine":16}])"));

  LspSession other;
  const std::vector<json> sent =
      other.Raw(json{{"jsonrpc", "2.0"},
                     {"id", 1},
                     {"method", "initialize"},
                     {"params", {{"initializationOptions", {{"documentSymbols", "flat"}}}}}}
                    .dump());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["params"]["message"],
            "setting documentSymbols must be \"declarations\" or \"navigator\" and is ignored");
}

// maxDocumentSymbols holds for the declarations' tree too: the unit and its parts are kept.
TEST_F(LspSessionTest, declarationsTree_keepsTheLevelsNearestTheRoot) {
  const std::string main = Write("ws/main.pas", kMain);
  session_.Start(Root(), {{"maxDocumentSymbols", 3}});
  const std::vector<json> sent = session_.Raw(json{
      {"jsonrpc", "2.0"},
      {"id", 9},
      {"method", "textDocument/documentSymbol"},
      {"params",
       {{"textDocument", TextDocument(main)}}}}.dump());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["params"]["message"],
            "the outline of " + main +
                " has 14 symbols; the first 3 are shown, 11 are left out (maxDocumentSymbols sets "
                "how many are shown)");
  const json& unit = sent[1]["result"].at(0);
  EXPECT_EQ(unit["name"], "Main");
  ASSERT_EQ(unit["children"].size(), 2u);
  EXPECT_EQ(unit["children"][1]["name"], "implementation");
  EXPECT_FALSE(unit["children"][0].contains("children"));
}

// A file in UTF-16 reads as its text, for its outline and for the index; positions count UTF-16
// code units, two for a character beyond U+FFFF.
TEST_F(LspSessionTest, utf16Files_readAsTheirText) {
  Write("ws/smile.pas", "unit Smile;\ninterface\nconst {\xF0\x9F\x98\x80}Grin = 1;\n");
  std::string bytes = "\xFF\xFE";
  for (const char c : std::string("unit W;\r\ninterface\r\nprocedure Gr\xFC\xDF"
                                  "e;\r\nconst {\xE9}Gr\xE4t = 1;\r\n")) {
    bytes += c;
    bytes += '\0';
  }
  const std::string unit = Write("ws/w.pas", bytes);
  session_.Start(Root(), {{"documentSymbols", "navigator"}});
  EXPECT_NE(Printed(session_.Request("textDocument/documentSymbol",
                                     {{"textDocument", TextDocument(unit)}}))
                .find("Gr\xC3\xBC\xC3\x9F"
                      "e; 12 2:"),
            std::string::npos);
  EXPECT_EQ(PrintedHits(session_.Request("workspace/symbol", {{"query", "gr"}}), Root()),
            "Gr\xC3\xBC\xC3\x9F"
            "e 12 w.pas:2:10-15\n"
            "Grin 14 smile.pas:2:10-14\n"
            "Gr\xC3\xA4t 14 w.pas:3:9-13\n");
}

TEST_F(LspSessionTest, workspaceSymbol_ranksAsTheNavigatorFinds) {
  Write("ws/b.pas",
        "unit B;\ninterface\nprocedure Redraw;\nprocedure DrawAll;\ntype\n  TCanvas = class\n"
        "    procedure DrawLine(Draws: Integer);\n  end;\n");
  Write("ws/a/a.pp",
        "unit A;\ninterface\nprocedure DoRandomWork;\nprocedure Draw;\nimplementation\n"
        "procedure Draw;\nbegin\nend;\n");
  Write("ws/notes.txt", "procedure DrawText;\n");
  Write("ws/.hidden/h.pas", "procedure DrawHidden;\n");
  Write("elsewhere/c.pas", "procedure DrawFar;\n");
  session_.Start(Root());
  const auto find = [&](const std::string& query) {
    return PrintedHits(session_.Request("workspace/symbol", {{"query", query}}), Root());
  };
  // Prefixes, then substrings, then subsequences; the whole name first; the interface before
  // the implementation; parameters never.
  EXPECT_EQ(find("DRAW"),
            "Draw 12 a/a.pp:3:10-14\n"
            "Draw 12 a/a.pp:5:10-14\n"
            "DrawAll 12 b.pas:3:10-17\n"
            "DrawLine 6 in TCanvas b.pas:6:14-22\n"
            "Redraw 12 b.pas:2:10-16\n"
            "DoRandomWork 12 a/a.pp:2:10-22\n");
  EXPECT_EQ(find("classes"), "");

  // Kept current: an open buffer first, then the files as they change on disk.
  json document = TextDocument(tmp_ / "ws/b.pas");
  document["text"] = "unit B;\ninterface\nfunction Drawn: Boolean;\n";
  session_.Notify("textDocument/didOpen", {{"textDocument", document}});
  EXPECT_EQ(find("drawn"), "Drawn 12 b.pas:2:9-14\n");
  Write("ws/new.pas", "unit N;\ninterface\nprocedure Drawing;\n");
  std::filesystem::remove(tmp_ / "ws/a/a.pp");
  session_.Notify("workspace/didChangeWatchedFiles",
                  {{"changes",
                    {{{"uri", lsp::PathToFileUri(tmp_ / "ws/new.pas")}, {"type", 1}},
                     {{"uri", lsp::PathToFileUri(tmp_ / "ws/a/a.pp")}, {"type", 3}}}}});
  session_.Server().WaitForIndex();
  EXPECT_EQ(find("draw"),
            "Drawn 12 b.pas:2:9-14\n"
            "Drawing 12 new.pas:2:10-17\n");
  // A directory's event comes with its own name only.
  Write("ws/later/l.pas", "unit L;\ninterface\nprocedure Later;\n");
  session_.Notify("workspace/didChangeWatchedFiles",
                  {{"changes", {{{"uri", lsp::PathToFileUri(tmp_ / "ws/later")}, {"type", 1}}}}});
  session_.Server().WaitForIndex();
  EXPECT_EQ(find("later"), "Later 12 later/l.pas:2:10-15\n");
  // A client that sends no file events has the disk read again when it saves.
  Write("ws/saved.pas", "unit S;\ninterface\nprocedure DrawnOnSave;\n");
  session_.Notify("textDocument/didSave", {{"textDocument", TextDocument(tmp_ / "ws/b.pas")}});
  session_.Server().WaitForIndex();
  EXPECT_EQ(find("drawnon"), "DrawnOnSave 12 saved.pas:2:10-21\n");
  // Closed, the document is the file on disk again.
  session_.Notify("textDocument/didClose", {{"textDocument", TextDocument(tmp_ / "ws/b.pas")}});
  EXPECT_EQ(find("drawn"),
            "DrawnOnSave 12 saved.pas:2:10-21\nDrawing 12 new.pas:2:10-17\n"
            "DrawLine 6 in TCanvas b.pas:6:14-22\n");
}

TEST_F(LspSessionTest, definition_findsTheUsedUnitAsTheBrowserDoes) {
  const std::string main = Write("ws/main.pas", kMain);
  Write("ws/helper.pas", "unit Helper;\n");
  Write("ws/sub/other.pp", "unit Other;\n");
  Write("ws/deep/other.pp", "unit Other;\n");    // the workspace's walk meets it first
  Write("ws/sub/Helper.pas", "unit Helper;\n");  // later on the list than the document's own
  Write("lib/deep/SYSUTILS.PAS", "unit SysUtils;\n");
  // The server's own current directory holds a Helper too, which the document's must beat, and
  // a Missing, which is no unit of the workspace's search.
  Write("cwd/Helper.pas", "unit Helper;\n");
  Write("cwd/Missing.pas", "unit Missing;\n");
  const std::filesystem::path savedCwd = std::filesystem::current_path();
  std::filesystem::current_path(tmp_ / "cwd");
  struct Restore {
    std::filesystem::path cwd;
    ~Restore() { std::filesystem::current_path(cwd); }
  } restore{savedCwd};
  session_.Start(Root(), {{"libraryPath", json::array({tmp_ / "ws/sub"})},
                          {"localLibraries", "Mine\xC2\xA4" + (tmp_ / "lib")},
                          {"vclPath", tmp_ / "vcl"}});
  struct Case {
    int line;
    int character;
    const char* file;  // below the temporary directory; empty: no result
    int nameEnd;       // the unit's name is on line 0 from character 5 to this
  };
  const Case cases[] = {
      {3, 2, "ws/helper.pas", 11},           // the document's directory first
      {3, 8, "ws/helper.pas", 11},           // at the end of the name
      {3, 12, "lib/deep/SYSUTILS.PAS", 13},  // a local library's tree, in another letter case
      {11, 6, "ws/sub/other.pp", 10},        // the library path before the workspace's walk
      {11, 14, "", 0},                       // found nowhere
      {2, 1, "", 0},                         // the keyword
      {0, 6, "ws/main.pas", 9},              // the unit's own name is its declaration
      {40, 0, "", 0},                        // beyond the text
  };
  for (const Case& c : cases) {
    const json response = session_.Request(
        "textDocument/definition", {{"textDocument", TextDocument(main)},
                                    {"position", {{"line", c.line}, {"character", c.character}}}});
    const json expected = *c.file ? json{{"uri", lsp::PathToFileUri(tmp_ / c.file)},
                                         {"range",
                                          {{"start", {{"line", 0}, {"character", 5}}},
                                           {"end", {{"line", 0}, {"character", c.nameEnd}}}}}}
                                  : json();
    EXPECT_EQ(response["result"], expected) << c.line << ":" << c.character;
  }
}

// Units in the workspace folders, the running system's directory before another target's, the
// file of "in 'file'" before any; each answer lands on the unit's name.
TEST_F(LspSessionTest, definition_findsUnitsInTheWorkspaceFoldersOnTheirNames) {
  const std::string program =
      Write("app/prog.lpr",
            "program Prog;\nuses Far, Dos,\n  Helper in 'sub\\helper.pas';\nbegin\nend.\n");
  Write("app/sub/helper.pas", "unit Helper;\n");
  Write("rtl/helper.pas", "unit Helper;\n");
  Write("rtl/far.pas", "{ a unit far away }\n\n  unit   Far;\n");
  Write("rtl/emx/dos.pas", "unit Dos;\n");
  Write("rtl/unix/dos.pp", "unit Dos; { the running system's }\n");
  Write("rtl/win32/dos.pp", "unit Dos;\n");
  Write("rtl/inc/dos.pas", "unit Dos; { not a target's directory, and .pas }\n");
  std::filesystem::remove(tmp_ / "rtl/inc/dos.pas");  // the .pp files left are what the rule sorts
  session_.Request("initialize", {{"workspaceFolders",
                                   {{{"uri", lsp::PathToFileUri(tmp_ / "app")}, {"name", "app"}},
                                    {{"uri", lsp::PathToFileUri(tmp_ / "rtl")}, {"name", "rtl"}}}},
                                  {"capabilities", json::object()}});
  session_.Notify("initialized");
  session_.Server().WaitForIndex();
  struct Case {
    int line;
    int character;
    const char* file;
    int nameLine;
    int nameStart;
    int nameEnd;
  };
  const Case cases[] = {
      {1, 6, "rtl/far.pas", 2, 9, 12},
      {1, 11, "rtl/unix/dos.pp", 0, 5, 8},
      {2, 4, "app/sub/helper.pas", 0, 5, 11},
  };
  for (const Case& c : cases) {
    const json response = session_.Request(
        "textDocument/definition", {{"textDocument", TextDocument(program)},
                                    {"position", {{"line", c.line}, {"character", c.character}}}});
    const json expected = {{"uri", lsp::PathToFileUri(tmp_ / c.file)},
                           {"range",
                            {{"start", {{"line", c.nameLine}, {"character", c.nameStart}}},
                             {"end", {{"line", c.nameLine}, {"character", c.nameEnd}}}}}};
    EXPECT_EQ(response["result"], expected) << c.line << ":" << c.character;
  }
}

// Two workspace folders indexed with progress shown, then one of them given up for another.
TEST_F(LspSessionTest, workspaceFolders_indexedWithProgressAndFollowed) {
  Write("one/one.pas", "unit One;\ninterface\nprocedure FromOne;\n");
  Write("one/deep/more.pas", "unit More;\ninterface\nconst FromMore = 1;\n");
  Write("two/two.pas", "unit Two;\ninterface\nprocedure FromTwo;\n");
  Write("three/three.pp", "unit Three;\ninterface\nvar FromThree: Integer;\n");
  const auto folder = [&](const char* name) {
    return json{{"uri", lsp::PathToFileUri(tmp_ / name)}, {"name", name}};
  };
  const json answer = session_.Request(
      "initialize", {{"workspaceFolders", {folder("one"), folder("two")}},
                     {"capabilities", {{"window", {{"workDoneProgress", true}}}}}});
  EXPECT_EQ(answer["result"]["capabilities"]["workspace"]["workspaceFolders"],
            json({{"supported", true}, {"changeNotifications", true}}));
  const auto find = [&] {
    return PrintedHits(session_.Request("workspace/symbol", {{"query", "from"}}),
                       tmp_.path().string());
  };
  // The messages about one build: its token's creation, then begin, reports and end.
  const auto progressOf = [&](std::size_t from) {
    session_.Server().WaitForIndex();
    const std::vector<json> sent = session_.Sent();
    std::string out;
    std::string token;
    for (std::size_t k = from; k < sent.size(); ++k) {
      const json& message = sent[k];
      const std::string method = message.value("method", "");
      if (method == "window/workDoneProgress/create") {
        token = message["params"]["token"].get<std::string>();
        EXPECT_EQ(message["id"], token);  // its answer is told by its id
        out += "create\n";
      } else if (method == "$/progress") {
        EXPECT_EQ(message["params"]["token"], token);
        const json& value = message["params"]["value"];
        out += value["kind"].get<std::string>();
        if (value.contains("message")) out.append(" ").append(value["message"].get<std::string>());
        if (value.contains("percentage")) out.append(" ").append(value["percentage"].dump()) += '%';
        out += "\n";
      } else if (method == "window/logMessage") {
        out += "log " + message["params"]["message"].get<std::string>() + "\n";
      }
    }
    return out;
  };
  std::size_t before = session_.Sent().size();
  session_.Notify("initialized");
  EXPECT_EQ(progressOf(before),
            "create\nbegin 0%\nreport 3 of 3 files 100%\nend indexed 3 Pascal files\n");
  EXPECT_EQ(find(),
            "FromOne 12 one/one.pas:2:10-17\n"
            "FromTwo 12 two/two.pas:2:10-17\n"
            "FromMore 14 one/deep/more.pas:2:6-14\n");

  // A document open in a folder not yet in the workspace counts with its text once it is.
  json document = TextDocument(tmp_ / "three/three.pp");
  document["text"] = "unit Three;\ninterface\nvar FromTheBuffer: Integer;\n";
  session_.Notify("textDocument/didOpen", {{"textDocument", document}});
  before = session_.Sent().size();
  session_.Notify("workspace/didChangeWorkspaceFolders",
                  {{"event", {{"added", {folder("three")}}, {"removed", {folder("two")}}}}});
  EXPECT_EQ(progressOf(before),
            "create\nbegin 0%\nreport 3 of 3 files 100%\nend indexed 3 Pascal files\n");
  EXPECT_EQ(find(),
            "FromOne 12 one/one.pas:2:10-17\n"
            "FromMore 14 one/deep/more.pas:2:6-14\n"
            "FromTheBuffer 13 three/three.pp:2:4-17\n");
}

// A client without work-done progress is told in its log when the index is built, and what it
// could not read.
TEST_F(LspSessionTest, indexing_withoutProgress_isLogged) {
  Write("ws/u.pas", "unit U;\n");
  session_.Request("initialize",
                   {{"rootUri", lsp::PathToFileUri(Root())},
                    {"initializationOptions",
                     {{"libraryPath", json::array({"relative/dir", tmp_ / "nowhere"})}}}});
  const std::size_t before = session_.Sent().size();
  session_.Notify("initialized");
  session_.Server().WaitForIndex();
  const std::vector<json> sent = session_.Sent();
  std::string log;
  for (std::size_t k = before; k < sent.size(); ++k) {
    EXPECT_EQ(sent[k]["method"], "window/logMessage") << sent[k].dump();
    log += sent[k]["params"]["type"].dump() + " " +
           sent[k]["params"]["message"].get<std::string>() + "\n";
  }
  std::string expected =
      "2 libraryPath entry relative/dir is not an absolute directory and is not searched\n"
      "3 indexed 1 Pascal file\n"
      "2 cannot index ";
  expected.append(tmp_ / "nowhere").append(": the directory cannot be listed\n");
  EXPECT_EQ(log, expected);
}

// After shutdown the client hears nothing more of an indexing that still runs.
TEST_F(LspSessionTest, shutdownDuringTheBuild_endsItsNews) {
  if (!std::filesystem::exists(corpus::kRoot)) GTEST_SKIP() << "no Free Pascal sources";
  session_.Request("initialize", {{"rootUri", lsp::PathToFileUri(corpus::kRoot)},
                                  {"capabilities", {{"window", {{"workDoneProgress", true}}}}}});
  session_.Notify("initialized");
  const json answer = session_.Request("shutdown");
  ASSERT_TRUE(answer.contains("result"));
  session_.Server().WaitForIndex();
  const std::vector<json> sent = session_.Sent();
  const auto shutdown = std::find(sent.begin(), sent.end(), answer);
  ASSERT_NE(shutdown, sent.end());
  for (auto it = shutdown + 1; it != sent.end(); ++it) ADD_FAILURE() << "sent " << it->dump();
}

// A client that refuses the progress token hears no more progress on it; the end goes to its log.
TEST_F(LspSessionTest, refusedProgressToken_endsInTheLog) {
  if (!std::filesystem::exists(corpus::kRoot)) GTEST_SKIP() << "no Free Pascal sources";
  session_.Request("initialize", {{"rootUri", lsp::PathToFileUri(corpus::kRoot)},
                                  {"capabilities", {{"window", {{"workDoneProgress", true}}}}}});
  session_.Notify("initialized");
  std::vector<json> sent = session_.Sent();
  const auto create = std::find_if(sent.begin(), sent.end(), [](const json& message) {
    return message.value("method", "") == "window/workDoneProgress/create";
  });
  ASSERT_NE(create, sent.end());
  session_.Raw(json{{"jsonrpc", "2.0"},
                    {"id", (*create)["id"]},
                    {"error", {{"code", -32603}, {"message", "no progress here"}}}}
                   .dump());
  const std::size_t refused = session_.Sent().size();
  session_.Server().WaitForIndex();
  sent = session_.Sent();
  // The build may have ended before the refusal came; then its end was progress, not a log.
  bool ended = false;
  for (std::size_t k = 0; k < sent.size(); ++k) {
    const std::string method = sent[k].value("method", "");
    if (method == "$/progress") {
      EXPECT_LT(k, refused) << sent[k].dump();
      ended = ended || sent[k]["params"]["value"]["kind"] == "end";
    } else if (method == "window/logMessage" &&
               sent[k]["params"]["message"].get<std::string>().starts_with("indexed ")) {
      EXPECT_FALSE(ended) << "ended twice";
      ended = true;
    }
  }
  EXPECT_TRUE(ended);
}

// Settings it cannot take are reported and leave the defaults; a client that lets it ask for
// file events is asked for those of Pascal files, and its answer needs no reply.
TEST_F(LspSessionTest, initialize_reportsBadSettingsAndAsksForFileEvents) {
  const std::string unit = Write("ws/u.pas", "unit U;\ninterface\nprocedure P;\n");
  const json capabilities = {
      {"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", true}}}}}};
  std::vector<json> sent = session_.Raw(json{
      {"jsonrpc", "2.0"},
      {"id", 1},
      {"method", "initialize"},
      {"params",
       {{"rootUri", lsp::PathToFileUri(Root())},
        {"capabilities", capabilities},
        {"initializationOptions",
         {{"CBHideMethodKind", "no"},
          {"libraryPath", 3},
          {"colour", 1},
          {"documentSymbols", "navigator"},
          {"maxDocumentSymbols", 0}}}}}}.dump());
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[0]["params"]["message"],
            "setting CBHideMethodKind has the wrong type and is ignored");
  EXPECT_EQ(sent[1]["params"]["message"], "unknown setting colour is ignored");
  EXPECT_EQ(sent[2]["params"]["message"], "setting libraryPath has the wrong type and is ignored");
  EXPECT_EQ(sent[3]["params"]["message"],
            "setting maxDocumentSymbols must be at least 1 and is ignored");
  EXPECT_TRUE(sent[4].contains("result"));

  sent = session_.Raw(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
  session_.Server().WaitForIndex();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0]["method"], "client/registerCapability");
  const json& registration = sent[0]["params"]["registrations"][0];
  EXPECT_EQ(registration["method"], "workspace/didChangeWatchedFiles");
  EXPECT_NE(
      registration["registerOptions"]["watchers"][0]["globPattern"].get<std::string>().find("pas"),
      std::string::npos);
  const json reply = {{"jsonrpc", "2.0"}, {"id", sent[0]["id"]}, {"result", nullptr}};
  EXPECT_TRUE(session_.Raw(reply.dump()).empty());

  // The method kind stays hidden, as by default.
  EXPECT_NE(Printed(session_.Request("textDocument/documentSymbol",
                                     {{"textDocument", TextDocument(unit)}}))
                .find("  P; 12 2:"),
            std::string::npos);
}

// Every message gets the answer its state and shape call for, in order.
TEST(LspSessionErrors, badMessagesAndStates_getTheirErrorCodes) {
  LspSession session;
  struct Case {
    const char* body;
    int code;  // 0: a result
  };
  const Case cases[] = {
      {R"({"jsonrpc":"2.0","id":1,)"
       "\"method\":\"workspace/symbol\"}",
       -32002},
      {R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{"rootUri":)"
       "\"file:///nonexistent-veltrane-root\"}}",
       0},
      {"{\"jsonrpc\":", -32700},
      {"[1,2]", -32600},
      {R"({"jsonrpc":"2.0","id":{"a":1},"method":"shutdown"})", -32600},
      {R"({"jsonrpc":"2.0","id":3,"method":7})", -32600},
      {R"({"jsonrpc":"2.0","id":4,"method":"textDocument/formatting","params":{}})", -32601},
      {R"({"jsonrpc":"2.0","id":5,"method":"textDocument/documentSymbol","params":[]})", -32602},
      {R"({"jsonrpc":"2.0","id":6,"method":"textDocument/definition","params":)"
       R"({"textDocument":{"uri":"file:///x.pas"},"position":{"line":-1,"character":0}}})",
       -32602},
      {R"({"jsonrpc":"2.0","id":7,"method":"initialize","params":{}})", -32600},
      {R"({"jsonrpc":"2.0","id":8,"method":"shutdown"})", 0},
      {R"({"jsonrpc":"2.0","id":9,)"
       "\"method\":\"workspace/symbol\",\"params\":{\"query\":\"a\"}}",
       -32600},
  };
  for (const Case& c : cases) {
    const std::vector<json> sent = session.Raw(c.body);
    ASSERT_FALSE(sent.empty()) << c.body;
    const json& answer = sent.back();
    if (c.code == 0) {
      EXPECT_TRUE(answer.contains("result")) << c.body << " -> " << answer.dump();
    } else {
      EXPECT_EQ(answer["error"]["code"], c.code) << c.body << " -> " << answer.dump();
    }
  }
  EXPECT_FALSE(session.Server().Exited());
  session.Raw(R"({"jsonrpc":"2.0","method":"exit"})");
  EXPECT_TRUE(session.Server().Exited());
  EXPECT_EQ(session.Server().ExitCode(), 0);
}

// A cancellation read together with its request answers the request as cancelled; one that
// names no request's id is passed over, however deeply its id nests.
TEST(LspSessionErrors, cancelReadWithItsRequest_answersCancelled) {
  std::vector<json> sent;
  lsp::Server server([&](std::string_view body) { sent.push_back(json::parse(body)); });
  server.Handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
  server.Handle(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":)" +
                std::string(200000, '[') + std::string(200000, ']') + "}}");
  server.HandleBatch(
      {R"({"jsonrpc":"2.0","id":2,"method":"workspace/symbol","params":{"query":"a"}})",
       R"({"jsonrpc":"2.0","id":3,"method":"workspace/symbol","params":{"query":"a"}})",
       R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":2}})"});
  server.WaitForRequests();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1]["id"], 2);
  EXPECT_EQ(sent[1]["error"]["code"], -32800);
  EXPECT_EQ(sent[2]["id"], 3);
  EXPECT_EQ(sent[2]["result"], json::array());
}

}  // namespace
}  // namespace veltrane::test
