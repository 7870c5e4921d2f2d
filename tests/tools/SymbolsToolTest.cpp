// veltrane-symbols as a user runs it: its three formats, includes, directory walks, Neovim
// reading its tags file, errors and exit status.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "testing/Files.h"
#include "testing/TempDir.h"
#include "tests/tools/ToolRun.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

class SymbolsTool : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    support::WriteFile((dir_ / name).string(), text);
    return name;
  }

  ToolRun Run(const std::string& command, const std::string& out = {},
              const std::string& before = {}) {
    return RunTool(dir_, command, out, before);
  }
  // args goes into the shell line unquoted: blanks split it, and an empty string runs the tool
  // without arguments. With out given, ToolRun::out stays empty.
  ToolRun Tool(const std::string& args, const std::string& out = {}) {
    return Run(std::string(VELTRANE_SYMBOLS_TOOL) + " " + args, out);
  }

  // Must stay declared before dir_, whose initialiser calls tmp_.path(): members are initialised
  // in the order of their declaration.
  support::TempDir tmp_;
  fs::path dir_ = tmp_.path();
};

const std::string kUnit =
    "unit Shapes;\n"                                        // 1
    "interface\n"                                           // 2
    "uses Classes;\n"                                       // 3
    "type\n"                                                // 4
    "  TShape = class;\n"                                   // 5
    "  TBase = class end;\n"                                // 6
    "  TShape = class(TBase)\n"                             // 7
    "  public\n"                                            // 8
    "    {$I members.inc}\n"                                // 9
    "    function Area(Scale: Double): Double; virtual;\n"  // 10
    "  end;\n"                                              // 11
    "implementation\n"                                      // 12
    "{$I shared.inc}\n"                                     // 13
    "function TShape.Area(Scale: Double): Double;\n"        // 14
    "var { \xC3\xA9 } Factor: Double;\n"                    // 15: é before Factor
    "begin\n"                                               // 16
    "end;\n"                                                // 17
    "end.\n";

TEST_F(SymbolsTool, text_oneLineEachWithIncludesFollowed) {
  Write("src/shapes.pas", kUnit);
  Write("src/members.inc", "    FSides: Integer;\n");
  Write("inc/shared.inc", "const Pi2 = 6.28;\n");
  // members.inc lies beside the unit that includes it; shared.inc lies in another directory, which
  // -I names.
  const ToolRun run = Tool("-I inc src/shapes.pas");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "src/shapes.pas:1:6\tunit\t\tShapes\tunit Shapes\n"
            "src/shapes.pas:5:3\tclass\t\tTShape\tTShape = class\n"
            "src/shapes.pas:6:3\tclass\t\tTBase\tTBase = class\n"
            "src/shapes.pas:7:3\tclass\t\tTShape\tTShape = class(TBase)\n"
            "src/members.inc:1:5\tfield\tTShape\tFSides\tFSides: Integer\n"
            "src/shapes.pas:10:14\tfunction\tTShape\tArea\tfunction Area(Scale: Double): Double\n"
            "src/shapes.pas:10:19\tparameter\tTShape.Area\tScale\tScale: Double\n"
            "inc/shared.inc:1:7\tconst\t\tPi2\tPi2 = 6.28\n"
            "src/shapes.pas:14:17\tfunction\tTShape\tArea\t"
            "function TShape.Area(Scale: Double): Double\n"
            "src/shapes.pas:14:22\tparameter\tTShape.Area\tScale\tScale: Double\n"
            "src/shapes.pas:15:12\tvar\tTShape.Area\tFactor\tFactor: Double\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(SymbolsTool, json_oneObjectEachFileWithBytesAndUtf16Columns) {
  Write("shapes.pas", kUnit);
  Write("members.inc", "    FSides: Integer;\n");
  const ToolRun run = Tool("--json shapes.pas shapes.pas");
  EXPECT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::vector<nlohmann::json> objects;
  while (std::getline(lines, line)) objects.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0], objects[1]);
  const nlohmann::json& file = objects[0];
  EXPECT_EQ(file["file"], "shapes.pas");
  EXPECT_EQ(
      file["files"][1],
      nlohmann::json(
          {{"path", "members.inc"}, {"includedFrom", 0}, {"line", 9}, {"status", "scanned"}}));
  EXPECT_EQ(file["files"][2]["status"], "not found");  // shared.inc, without -I
  EXPECT_EQ(file["uses"], nlohmann::json::parse(R"([{"name": "Classes", "kind": "uses",
      "line": 3, "column": 6, "section": "interface"}])"));
  const nlohmann::json& symbols = file["symbols"];
  // Symbols come in the order of the text: 0 the unit, 1 the forward TShape, 2 TBase, 3 the class,
  // 4 the field from the include.
  const nlohmann::json& shape = symbols[3];
  EXPECT_EQ(shape["name"], "TShape");
  EXPECT_EQ(shape["ancestors"], nlohmann::json::array({"TBase"}));
  EXPECT_EQ(shape["start"], nlohmann::json::array({7, 3}));
  EXPECT_EQ(shape["end"], nlohmann::json::array({11, 7}));
  EXPECT_EQ(symbols[1]["flags"], nlohmann::json::array({"declaration"}));  // the forward one
  const nlohmann::json& field = symbols[4];
  EXPECT_EQ(field["file"], 1);
  EXPECT_EQ(field["visibility"], "public");
  // An index into symbols: the field belongs to the class at 3, not to the forward declaration of
  // the same name at 1.
  EXPECT_EQ(field["parent"], 3);
  const nlohmann::json& factor = symbols.back();
  EXPECT_EQ(factor["name"], "Factor");
  EXPECT_EQ(factor["container"], "TShape.Area");
  EXPECT_EQ(factor["type"], "Double");
  EXPECT_EQ(factor["column"], 12);  // bytes: é takes two
  EXPECT_EQ(factor["column16"], 11);
  const nlohmann::json& body = symbols[symbols.size() - 3];
  EXPECT_EQ(body["qualifier"], "TShape");
  EXPECT_EQ(body["section"], "implementation");
  EXPECT_EQ(body["end"], nlohmann::json::array({17, 5}));
}

TEST_F(SymbolsTool, tags_sortedAfterTheHeaderAndNeovimLandsOnTheDeclaration) {
  Write("src/shapes.pas", kUnit);
  Write("src/members.inc", "    FSides: Integer;\n");
  Write("src/paths.pas",
        "unit paths;\ninterface\nconst Root = '/usr\\bin$';\nimplementation\nend.\n");
  // Neovim, started in the same directory below, finds the file by its default name, tags.
  const ToolRun run = Tool("--tags -R src", "tags");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string tags = support::ReadFile((dir_ / "tags").string());
  // Names sort by byte value, capitals first, so paths comes after TShape. Parameters and local
  // variables such as Scale and Factor get no tag. In a pattern a slash or backslash takes a
  // backslash before it, as in Root's line, while a $ inside the text stays as it is.
  EXPECT_EQ(tags,
            "!_TAG_FILE_FORMAT\t2\t/extended format; --format=1 will not append ;\" to lines/\n"
            "!_TAG_FILE_SORTED\t1\t/0=unsorted, 1=sorted, 2=foldcase/\n"
            "!_TAG_OUTPUT_EXCMD\tpattern\t/number, pattern, mixed, or combineV2/\n"
            "!_TAG_OUTPUT_FILESEP\tslash\t/slash or backslash/\n"
            "!_TAG_OUTPUT_MODE\tu-ctags\t/u-ctags or e-ctags/\n"
            "!_TAG_PATTERN_LENGTH_LIMIT\t96\t/0 for no limit/\n"
            "!_TAG_PROGRAM_NAME\tveltrane-symbols\t//\n"
            "Area\tsrc/shapes.pas\t/^    function Area(Scale: Double): Double; virtual;$/;\""
            "\tfunction\tclass:TShape\n"
            "Area\tsrc/shapes.pas\t/^function TShape.Area(Scale: Double): Double;$/;\""
            "\tfunction\tclass:TShape\n"
            // Walked itself, the include is read on its own: a variable outside any class.
            "FSides\tsrc/members.inc\t/^    FSides: Integer;$/;\"\tvar\n"
            "Root\tsrc/paths.pas\t/^const Root = '\\/usr\\\\bin$';$/;\"\tconst\n"
            "Shapes\tsrc/shapes.pas\t/^unit Shapes;$/;\"\tunit\n"
            "TBase\tsrc/shapes.pas\t/^  TBase = class end;$/;\"\tclass\n"
            "TShape\tsrc/shapes.pas\t/^  TShape = class(TBase)$/;\"\tclass\n"
            "paths\tsrc/paths.pas\t/^unit paths;$/;\"\tunit\n");

  // The forward declaration has no tag, so the jump lands on the class itself.
  const ToolRun nvim =
      Run("nvim --headless -u NONE -i NONE -n -t TShape "
          "-c 'call writefile([expand(\"%\"), line(\".\")], \"where\")' -c 'qa!'",
          "/dev/null");
  ASSERT_EQ(nvim.status, 0) << nvim.err;
  EXPECT_EQ(support::ReadFile((dir_ / "where").string()), "src/shapes.pas\n7\n");
}

TEST_F(SymbolsTool, longLinesInPatterns_cutWithoutSplittingACharacter) {
  // The 14 bytes here and 81 x make 95, so the three bytes of € are the 96th to the 98th and the
  // limit of 96 falls inside it.
  std::string line = "const Long = '";
  line += std::string(81, 'x') + "\xE2\x82\xAC" + "tail';";  // € across the 96th byte
  Write("long.pas", "unit long;\ninterface\n" + line + "\nimplementation\nend.\n");
  const ToolRun run = Tool("--tags long.pas");
  // The character across the limit is kept whole, which makes the pattern's text 98 bytes long. No
  // $ closes it, since the line goes on after the cut.
  EXPECT_NE(run.out.find("Long\tlong.pas\t/^" + line.substr(0, 95) + "\xE2\x82\xAC/;\"\tconst\n"),
            std::string::npos)
      << run.out;
}

TEST_F(SymbolsTool, recursive_walksPascalSourcesInNameOrder) {
  Write("tree/b.pas", "unit b;\n");
  Write("tree/A.pp", "unit A;\n");
  Write("tree/notes.txt", "unit notes;\n");
  Write("tree/.hidden/h.pas", "unit h;\n");
  Write("tree/sub/c.INC", "const C = 1;\n");
  Write("tree/sub/deeper/d.lpr", "program d;\nbegin\nend.\n");
  // The link leads back to tree: a walk that followed it would meet the same files again.
  ASSERT_EQ(::symlink("..", (dir_ / "tree/sub/loop").c_str()), 0);
  const ToolRun run = Tool("-R tree");
  EXPECT_EQ(run.status, 0) << run.err;
  // notes.txt is left out for its extension and .hidden for its leading dot, while c.INC shows
  // that the case of an extension does not matter.
  EXPECT_EQ(run.out,
            "tree/A.pp:1:6\tunit\t\tA\tunit A\n"
            "tree/b.pas:1:6\tunit\t\tb\tunit b\n"
            "tree/sub/c.INC:1:7\tconst\t\tC\tC = 1\n"
            "tree/sub/deeper/d.lpr:1:9\tprogram\t\td\tprogram d\n");

  const ToolRun flat = Tool("tree tree/b.pas");
  EXPECT_EQ(flat.status, 1);
  EXPECT_EQ(flat.err, "veltrane-symbols: tree: is a directory (-R reads directories)\n");
  EXPECT_EQ(flat.out, "tree/b.pas:1:6\tunit\t\tb\tunit b\n");
}

// An include that is scanned itself is not read again where it is included: once is enough
// for a tags file, and its lines stay where they are written.
TEST_F(SymbolsTool, includeScannedItself_printedOnItsOwn) {
  Write("main.pas", "unit main;\ninterface\n{$I part.inc}\nimplementation\nend.\n");
  Write("part.inc", "var Shared: Integer;\n");
  const ToolRun alone = Tool("main.pas");
  EXPECT_EQ(alone.out,
            "main.pas:1:6\tunit\t\tmain\tunit main\n"
            "part.inc:1:5\tvar\t\tShared\tShared: Integer\n");
  const ToolRun both = Tool("--json main.pas part.inc");
  const nlohmann::json main = nlohmann::json::parse(both.out.substr(0, both.out.find('\n')));
  EXPECT_EQ(
      main["files"][1],
      nlohmann::json(
          {{"path", "part.inc"}, {"includedFrom", 0}, {"line", 3}, {"status", "read on its own"}}));
  EXPECT_EQ(main["symbols"].size(), 1u);  // the unit alone
  // The ./ must not hide that this is the same file: taken for another, Shared would be printed
  // twice, once for the include and once for the argument.
  EXPECT_EQ(Tool("main.pas ./part.inc").out,
            "main.pas:1:6\tunit\t\tmain\tunit main\n"
            "part.inc:1:5\tvar\t\tShared\tShared: Integer\n");
}

TEST_F(SymbolsTool, unreadableFiles_reportedAndTheOthersGoOn) {
  Write("a.pas", "unit a;\n");
  ::mkfifo((dir_ / "fifo.pas").c_str(), 0600);
  // Opening a FIFO without a writer for reading would normally block, and a hang would show as
  // status 124. The bad names stand first, so a.pas in the output proves that the run goes on
  // after them.
  const ToolRun run = Tool("missing.pas fifo.pas a.pas");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "a.pas:1:6\tunit\t\ta\tunit a\n");
  EXPECT_EQ(run.err,
            "veltrane-symbols: cannot read missing.pas: No such file or directory\n"
            "veltrane-symbols: cannot read fifo.pas: Not a regular file\n");
}

TEST_F(SymbolsTool, badUsage_printsUsageAndExits2) {
  for (const char* args : {"", "--json --tags a.pas", "--frobnicate a.pas", "-I", "-R"}) {
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.err.rfind("usage: veltrane-symbols", 0), 0u) << args;
    EXPECT_EQ(run.out, "") << args;
  }
  const ToolRun help = Tool("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("FILE:LINE:COLUMN<TAB>KIND<TAB>CONTAINER<TAB>NAME<TAB>HEADING"),
            std::string::npos);
}

TEST_F(SymbolsTool, unwritableOutput_reportedWithStatus3) {
  Write("a.pas", kUnit);
  for (const char* format : {"", "--json", "--tags"}) {
    // Every write to /dev/full fails with ENOSPC. Output this short may sit in a buffer until the
    // end, so a failure of the last flush has to be noticed too.
    const ToolRun run = Tool(std::string(format) + " a.pas", "/dev/full");
    EXPECT_EQ(run.status, 3) << format;
    EXPECT_EQ(run.err, "veltrane-symbols: cannot write the output: No space left on device\n")
        << format;
  }
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro and Clang through __has_feature, which needs an #if
// of its own: a preprocessor that lacks it could not parse the call.
#define VELTRANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRANE_ASAN 1
#endif
#endif

// Under a limit of its address space (threads and all), memory that runs out while a file is
// scanned stops the run with status 4 and says which file it was.
TEST_F(SymbolsTool, memoryRunsOut_reportedWithStatus4) {
#ifdef VELTRANE_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
#endif
  Write("a.pas", "unit a;\n");
  std::string many = "unit big; interface var\n";
  // Each line is 12 bytes, so the text takes 48 MB and fits under the limit; what is kept for the
  // 4,000,000 variables has to use the memory up.
  for (int k = 0; k < 4000000; ++k) many += "a: Integer;\n";
  Write("big.pas", many + "implementation end.\n");
  for (const char* format : {"", "--tags"}) {
    // ulimit -v counts in KiB: 524288 is 512 MiB, some 134 bytes for each variable. It runs in the
    // shell that RunTool starts, so the test program itself is not limited.
    const ToolRun run =
        Run(std::string(VELTRANE_SYMBOLS_TOOL) + " " + format + " a.pas big.pas a.pas", {},
            "ulimit -v 524288; ");
    EXPECT_EQ(run.status, 4) << format;
    EXPECT_EQ(run.err, "veltrane-symbols: out of memory while scanning big.pas\n") << format;
  }
}

TEST_F(SymbolsTool, badInput_scannedWithoutCrash) {
  std::string bytes;
  // The values run from 1 to 251, beginning 1, 139, 26: no zero byte, but control characters and
  // bytes that are not valid UTF-8.
  for (int k = 0; k < 20000; ++k) bytes += static_cast<char>((k * 7919) % 251 + 1);
  Write("noise.pas", bytes);
  // Brackets that open 50,000 deep and never close would strain the stack of a scanner that calls
  // itself for each level.
  Write("nested.pas", std::string(50000, '(') + "unit x; " + std::string(50000, '['));
  for (const char* format : {"", "--json", "--tags"}) {
    const ToolRun run = Tool(std::string(format) + " noise.pas nested.pas");
    EXPECT_EQ(run.status, 0) << format << run.err;
  }
}

}  // namespace
}  // namespace veltrane
