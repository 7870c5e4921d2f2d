// A real client: Neovim's built-in LSP client, headless: on a unit of the Free Pascal sources,
// its answers compared with what veltrane-outline prints for the same files, and on a small unit
// the symbols and folds as Neovim lists them.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "lsp/FileUri.h"
#include "parser/FindMatch.h"
#include "platform/AsciiText.h"
#include "testing/Files.h"
#include "testing/FpcCorpus.h"
#include "testing/TempDir.h"

namespace veltrane::test {
namespace {

using nlohmann::json;

struct OutlineLine {
  int depth;
  std::string caption;  // escaped as the tool prints it
  int image;
  int data;
};

int Shell(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

std::vector<OutlineLine> OutlineOf(const support::TempDir& tmp, const std::string& file) {
  const std::string out = tmp / "outline";
  EXPECT_EQ(Shell(std::string(VELTRANE_OUTLINE_TOOL) + " '" + file + "' >" + out), 0);
  std::vector<OutlineLine> lines;
  std::istringstream text(support::ReadFile(out));
  std::string line;
  std::getline(text, line);  // "# FILE"
  while (std::getline(text, line)) {
    const std::size_t indent = line.find_first_not_of(' ');
    std::vector<std::string> fields;
    std::istringstream columns(line.substr(indent));
    for (std::string field; std::getline(columns, field, '\t');) fields.push_back(field);
    lines.push_back({static_cast<int>(indent / 2), fields.at(0), std::stoi(fields.at(1)),
                     std::stoi(fields.at(2))});
  }
  return lines;
}

// The SymbolKind the image shows as; the numbered entries are namespaces.
int KindOf(const OutlineLine& node) {
  if (IsNumberedCaption(node.caption)) return 3;
  static const std::map<int, int> kinds = {{1, 5}, {10, 23}, {3, 12}, {4, 12}, {7, 6},
                                           {8, 6}, {6, 6},   {5, 9},  {16, 2}};
  const auto it = kinds.find(node.image);
  return it == kinds.end() ? 3 : it->second;
}

bool IsPlaceholder(const OutlineLine& node) {
  return node.image == 0 && node.caption == "token";
}

// One line a symbol: depth, name, kind and line; a node without a line takes its parent's.
std::string PrintedOutline(const std::vector<OutlineLine>& outline) {
  std::string out;
  std::vector<int> lines;  // of the ancestors of the node, by depth
  for (const OutlineLine& node : outline) {
    lines.resize(static_cast<std::size_t>(node.depth));
    const int line = node.data >= 0 ? node.data : lines.empty() ? 0 : lines.back();
    lines.push_back(line);
    if (IsPlaceholder(node)) continue;
    out += std::to_string(node.depth) + " " + node.caption + " " + std::to_string(KindOf(node)) +
           " " + std::to_string(line) + "\n";
  }
  return out;
}

void PrintSymbols(const json& symbols, int depth, std::string& out) {
  for (const json& symbol : symbols) {
    std::string name;
    AppendEscapedText(symbol["name"].get<std::string>(), name);
    out += std::to_string(depth) + " " + name + " " + symbol["kind"].dump() + " " +
           symbol["range"]["start"]["line"].dump() + "\n";
    if (symbol.contains("children")) PrintSymbols(symbol["children"], depth + 1, out);
  }
}

// Neovim with the client script over the file of the workspace root, the environment's other
// settings given as NAME='VALUE' pairs; the answers it wrote.
json AskNeovim(const support::TempDir& tmp, const std::string& root, const std::string& file,
               const std::string& settings) {
  const std::string out = tmp / "answers.json";
  const std::string command =
      "cd '" + tmp.path().string() + "' && VELTRANE_LSP=" + VELTRANE_LSP_TOOL + " LSP_ROOT='" +
      root + "' LSP_FILE='" + file + "' LSP_OUT='" + out + "' " + settings +
      " timeout 180 nvim --headless --clean -n -u NONE -i NONE -c 'luafile " +
      VELTRANE_NVIM_CLIENT + "' >" + (tmp / "nvim.log") + " 2>&1";
  EXPECT_EQ(Shell(command), 0) << support::ReadFile(tmp / "nvim.log");
  const std::string answers = support::ReadFile(out);
  return json::parse(answers.empty() ? "{}" : answers);
}

// The text of a one-line range in an ASCII file.
std::string TextAt(const std::string& path, const json& range) {
  std::istringstream text(support::ReadFile(path));
  std::string line;
  for (int k = 0; k <= range["start"]["line"].get<int>(); ++k) std::getline(text, line);
  const auto start = range["start"]["character"].get<std::size_t>();
  return line.substr(start, range["end"]["character"].get<std::size_t>() - start);
}

TEST(LspNeovim, answersAsTheOutlineToolPrints) {
  if (!std::filesystem::exists(corpus::kRoot)) GTEST_SKIP() << "no Free Pascal sources";
  support::TempDir tmp;
  const std::string root = corpus::Path("packages/fcl-json/src");
  const std::string file = root + "/jsonparser.pp";
  // The definition is asked on a used unit that the document's own directory holds, named there
  // in another letter case.
  const std::string text = support::ReadFile(file);
  const std::size_t uses = text.find("\nuses");
  const std::size_t at = text.find("fpJSON", uses);
  ASSERT_NE(at, std::string::npos);
  const std::size_t lineStart = text.rfind('\n', at) + 1;
  const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  // A name declared in the used unit: the type of a field.
  const std::size_t name = text.find("TJSONData;");
  ASSERT_NE(name, std::string::npos);
  const std::size_t nameLineStart = text.rfind('\n', name) + 1;
  const auto nameLine =
      std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(name), '\n');

  // The navigator's own outline, which veltrane-outline prints too.
  const json answers =
      AskNeovim(tmp, root, file,
                "LSP_INIT='{\"documentSymbols\":\"navigator\"}' LSP_QUERY=TJSONParser LSP_LINE=" +
                    std::to_string(line) + " LSP_CHARACTER=" + std::to_string(at - lineStart + 2) +
                    " LSP_NAME_LINE=" + std::to_string(nameLine) +
                    " LSP_NAME_CHARACTER=" + std::to_string(name - nameLineStart + 3));
  ASSERT_TRUE(answers.value("indexed", false));

  std::string symbols;
  PrintSymbols(answers["symbols"]["result"], 0, symbols);
  EXPECT_EQ(symbols, PrintedOutline(OutlineOf(tmp, file)));

  // Each hit's range is its name in its file; prefix matches come first.
  const json& hits = answers["workspace"]["result"];
  ASSERT_FALSE(hits.empty());
  std::string path;
  ASSERT_TRUE(lsp::FileUriToPath(hits[0]["location"]["uri"].get<std::string>(), &path));
  EXPECT_EQ(path, file);
  MatchKind previous = MatchKind::Prefix;
  std::string folded;
  for (const json& hit : hits) {
    ASSERT_TRUE(lsp::FileUriToPath(hit["location"]["uri"].get<std::string>(), &path));
    const std::string name = hit["name"].get<std::string>();
    EXPECT_EQ(TextAt(path, hit["location"]["range"]), name) << path;
    const MatchKind kind = MatchKindOf(name, "tjsonparser", folded);
    EXPECT_NE(kind, MatchKind::None) << name;
    EXPECT_LE(kind, previous) << name;
    previous = kind;
  }

  // The used unit's file, at its name.
  EXPECT_EQ(TextAt(root + "/fpjson.pp", answers["definition"]["result"]["range"]), "fpjson");
  EXPECT_EQ(answers["definition"]["result"]["uri"], lsp::PathToFileUri(root + "/fpjson.pp"));

  // The class in that unit, at its name, by the scope rules.
  const json& declared = answers["nameDefinition"]["result"];
  EXPECT_EQ(declared["uri"], lsp::PathToFileUri(root + "/fpjson.pp")) << declared.dump();
  EXPECT_EQ(TextAt(root + "/fpjson.pp", declared["range"]), "TJSONData");
  const std::string fpjson = support::ReadFile(root + "/fpjson.pp");
  std::istringstream lines(fpjson);
  std::string declaredLine;
  for (int k = 0; k <= declared["range"]["start"]["line"].get<int>(); ++k)
    std::getline(lines, declaredLine);
  EXPECT_NE(declaredLine.find("= class("), std::string::npos) << declaredLine;

  // Hover shows its heading; references hold the declaration and the document's uses of it;
  // completion at "TJS" offers it.
  const std::string hover = answers["hover"]["result"]["contents"]["value"];
  EXPECT_NE(hover.find("TJSONData = class("), std::string::npos) << hover;
  bool declaration = false;
  int inDocument = 0;
  for (const json& location : answers["references"]["result"]) {
    declaration = declaration || location == declared;
    inDocument += location["uri"] == lsp::PathToFileUri(file) ? 1 : 0;
  }
  EXPECT_TRUE(declaration);
  EXPECT_GE(inDocument, 5);
  bool offered = false;
  for (const json& item : answers["completion"]["result"]["items"])
    offered = offered || item["label"] == "TJSONData";
  EXPECT_TRUE(offered);
}

// The declarations' tree as Neovim lists it (line and column of each name, counted from 1, the
// column in UTF-16 code units: "é" is one), and the folds it is given.
TEST(LspNeovim, listsTheDeclarationsAndFoldsOfASmallUnit) {
  support::TempDir tmp;
  const std::string root = tmp / "ws";
  const std::string file = root + "/shapes.pas";
  support::WriteFile(file,
                     "unit Shapes;\n"
                     "interface\n"
                     "uses\n"
                     "  Classes,\n"
                     "  SysUtils;\n"
                     "type\n"
                     "  TShape = class(TObject)\n"
                     "    Name: string;\n"
                     "    procedure Draw; virtual;\n"
                     "  end;\n"
                     "{ é } function Area(W: Integer): Integer;\n"
                     "implementation\n"
                     "procedure TShape.Draw;\n"
                     "  procedure Inner;\n"
                     "  begin\n"
                     "  end;\n"
                     "begin\n"
                     "  Inner;\n"
                     "end;\n"
                     "function Area(W: Integer): Integer;\n"
                     "begin\n"
                     "  Result := W;\n"
                     "end;\n"
                     "end.\n");
  const json answers = AskNeovim(tmp, root, file, "");
  std::string items;
  for (const json& item : answers.value("items", json::array()))
    items += item["lnum"].dump() + ":" + item["col"].dump() + " " +
             item["text"].get<std::string>() + "\n";
  EXPECT_EQ(items,
            "1:6 [Module] Shapes\n"
            "2:1 [Namespace] interface\n"
            "3:1 [Namespace] uses\n"
            "4:3 [Module] Classes\n"
            "5:3 [Module] SysUtils\n"
            "7:3 [Class] TShape\n"
            "8:5 [Field] Name\n"
            "9:15 [Method] Draw\n"
            "11:16 [Function] Area\n"
            "12:1 [Namespace] implementation\n"
            "13:18 [Method] TShape.Draw\n"
            "14:13 [Function] Inner\n"
            "20:10 [Function] Area\n");
  std::string folds;
  for (const json& fold : answers["folding"].value("result", json::array()))
    folds += fold["startLine"].dump() + "-" + fold["endLine"].dump() + " " +
             fold.value("kind", "") + "\n";
  EXPECT_EQ(folds,
            "2-4 imports\n"
            "6-8 \n"
            "12-17 \n"
            "13-14 \n"
            "16-17 \n"
            "19-21 \n"
            "20-21 \n");
}

}  // namespace
}  // namespace veltrane::test
