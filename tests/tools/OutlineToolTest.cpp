// The command-line tool as a user runs it: output format, errors, exit status, bad input.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AsciiText.h"
#include "platform/SourceText.h"
#include "platform/Utf16Text.h"
#include "testing/Files.h"
#include "testing/FpcCorpus.h"
#include "testing/TempDir.h"
#include "tests/tools/ToolRun.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

using support::ReadFile;

// Runs the built outline tool as a process on small Pascal sources and compares its standard
// output, error text and exit status with exact expectations. A test writes its input with Write
// into a directory of its own, passes the paths to Tool, and reads the results from the ToolRun.
// Larger tests draw on the Free Pascal sources and compare one run with another: one thread with
// many, or text with JSON. A derived fixture adds a settings store, which the tool finds through
// an environment variable that has to be set before the tool starts.
class OutlineTool : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    support::WriteFile(path, bytes);
    return path;
  }

  // args is joined on as it stands, so a test whose file names hold quotes, tabs or line breaks
  // has to put the quotes round them itself. out names where standard output goes, and before is
  // shell text put ahead of the command, such as a ulimit.
  ToolRun Tool(const std::string& args, std::string out = {}, const std::string& before = {}) {
    return RunTool(dir_, std::string(VELTRANE_OUTLINE_TOOL) + " " + args, std::move(out), before);
  }

  support::TempDir tmp_;
  // Has to stay below tmp_: members are initialized in the order of their declaration, and this
  // one reads tmp_.
  fs::path dir_ = tmp_.path();
};

const std::string kUnit =
    "unit Demo;\r\n"
    "interface\r\n"
    "type\r\n"
    "  TDemo = class(TObject)\r\n"
    "  public\r\n"
    "    procedure Run(const\tPath: string);\r\n"
    "  end;\r\n"
    "implementation\r\n"
    "procedure TDemo.Run(const\tPath: string);\r\n"
    "begin\r\n"
    "end;\r\n"
    "function Helper\\Odd: Integer;\r\n"
    "begin\r\n"
    "end;\r\n"
    "end.\r\n";

TEST_F(OutlineTool, twoFilesWithCollect_printsEachTreeAndItsList) {
  const std::string a = Write("a.pas", kUnit);
  const std::string b = Write("b.pas", "");
  const ToolRun run = Tool("--collect " + a + " " + b);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The columns are caption, image and data, then "expanded" where it applies. Data is the source
  // line counted from 0: Run under Classes shows 8, its body, not 5, its declaration. The collect
  // line repeats the lines of the two bodies, 8 and 11, and stays as a bare "collect:" for the
  // empty file, which still gets its five roots.
  EXPECT_EQ(run.out, "# " + a +
                         "\n"
                         "1. Classes\t1\t0\n"
                         "  TDemo = class(TObject)\t1\t3\texpanded\n"
                         "    Run(const\\tPath: string);\t3\t8\n"
                         "2. Interface\t9\t1\n"
                         "  type\t9\t2\n"
                         "  TDemo = class(TObject)\t1\t3\n"
                         "    public\t13\t4\n"
                         "3. Implementation\t2\t7\n"
                         "4. Procedures\t3\t7\n"
                         "  TDemo.Run(const\\tPath: string);\t3\t8\n"
                         "5. Functions\t4\t7\n"
                         "  Helper\\\\Odd: Integer;\t4\t11\n"
                         "collect: 8 11\n"
                         "# " +
                         b +
                         "\n"
                         "1. Classes\t1\t0\n"
                         "2. Interface\t9\t0\n"
                         "3. Implementation\t2\t0\n"
                         "4. Procedures\t3\t0\n"
                         "5. Functions\t4\t0\n"
                         "collect:\n");
}

TEST_F(OutlineTool, settingNamedTwice_lastOneHolds) {
  const std::string a = Write("a.pas", kUnit);
  // The last switch here turns the setting on, so Helper\Odd comes without its kind; the run
  // called hidden ends with it off and keeps the word "function".
  const ToolRun shown = Tool("--off CBHideMethodKind --on CBHideMethodKind " + a);
  const ToolRun hidden = Tool("--on CBHideMethodKind --off CBHideMethodKind " + a);
  EXPECT_EQ(shown.status, 0);
  EXPECT_NE(shown.out.find("\n  Helper\\\\Odd: Integer;\t4\t11\n"), std::string::npos) << shown.out;
  EXPECT_NE(hidden.out.find("\n  function Helper\\\\Odd: Integer;\t4\t11\n"), std::string::npos)
      << hidden.out;
}

TEST_F(OutlineTool, unreadableFiles_reportedAndTheOthersGoOn) {
  const std::string a = Write("a.pas", "unit A;\r\n");
  const std::string denied = Write("denied.pas", "unit D;\r\n");
  ::chmod(denied.c_str(), 0);
  const std::string missing = (dir_ / "missing.pas").string();
  const std::string directory = dir_.string();
  const std::string fifo = (dir_ / "fifo.pas").string();
  // Opening a fifo to read normally waits for a writer, so a tool that did not look at the kind of
  // file first would hang here instead of reporting it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Sparse, so that it takes no room on disk: larger than this machine's memory.
  const std::string huge = Write("huge.pas", "");
  const auto memory = std::uintmax_t(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE);
  // The larger of 40 GiB and twice the memory: a machine with 8 GiB gets 40 GiB, one with 64 GiB
  // gets 128 GiB.
  const std::uintmax_t hugeSize = std::max<std::uintmax_t>(40ull << 30, 2 * memory);
  fs::resize_file(huge, hugeSize);
  const ToolRun run =
      Tool(missing + " " + directory + " " + fifo + " " + huge + " " + a + " " + denied);
  EXPECT_EQ(run.status, 1);
  // A match at position 0 means that nothing was written for the four files named before this one.
  EXPECT_EQ(run.out.rfind("# " + a + "\n1. Classes\t1\t0\n", 0), 0u) << run.out;
  // denied is left out because the result for it depends on the user, which is settled below.
  for (const std::string& unread : {missing, directory, fifo, huge})
    EXPECT_EQ(run.out.find("# " + unread + "\n"), std::string::npos) << unread;
  // The messages are compared as one text, so they must come in the order of the arguments. denied
  // is the last argument so that its line can simply be added at the end.
  std::string expected = "veltrane-outline: cannot read " + missing +
                         ": No such file or directory\n"
                         "veltrane-outline: cannot read " +
                         directory + ": Is a directory\n" + "veltrane-outline: cannot read " +
                         fifo + ": Not a regular file\n" + "veltrane-outline: cannot read " + huge +
                         ": File too large to read into memory (" + std::to_string(hugeSize) +
                         " bytes)\n";
  // Permission bits do not stop root, so under root the file with mode 0 is outlined and no
  // message is expected for it.
  if (::geteuid() == 0) {  // root reads any file
    EXPECT_NE(run.out.find("# " + denied + "\n"), std::string::npos);
  } else {
    expected += "veltrane-outline: cannot read " + denied + ": Permission denied\n";
  }
  EXPECT_EQ(run.err, expected);
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro for the sanitizer while Clang answers through __has_feature. That test is
// nested in an #if of its own because a preprocessor without __has_feature could not parse the
// call in the same condition.
#define VELTRANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRANE_ASAN 1
#endif
#endif

// Under a limit of its address space the tool is refused memory that the machine has: a file
// it cannot hold is reported as too large and the others go on; memory that runs out while
// outlining stops the run with status 4.
TEST_F(OutlineTool, memoryRefused_reportedAndTheStatusSaysWhere) {
#ifdef VELTRANE_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
#endif
  // 524288 KiB are 512 MiB of address space, a quarter of the size that big is given below.
  const std::string limit = "ulimit -v 524288; ";  // KiB
  const std::string a = Write("a.pas", "");
  const std::string big = Write("big.pas", "");
  fs::resize_file(big, 2ull << 30);
  // Each line takes more memory than its one byte in the file.
  const std::string breaks = Write("line-breaks.pas", std::string(32 << 20, '\n'));
  for (const std::string jobs : {"-j 1 ", "-j 8 "}) {
    // A file that cannot be read costs only itself: the status is 1, and the tree of the small
    // file after it is still written.
    const ToolRun read = Tool(jobs + big + " " + a, {}, limit);
    EXPECT_EQ(read.status, 1) << jobs;
    EXPECT_EQ(read.err, "veltrane-outline: cannot read " + big +
                            ": File too large to read into memory (2147483648 bytes)\n");
    EXPECT_EQ(read.out.rfind("# " + a + "\n1. Classes\t1\t0\n", 0), 0u) << read.out;

    // The small file stands on both sides of the one that runs out. The expected output is that of
    // a single run over it, so the tree before the failure is written and the one after it is not,
    // even when eight threads could have finished it already.
    const ToolRun outline = Tool(jobs + a + " " + breaks + " " + a, {}, limit);
    EXPECT_EQ(outline.status, 4) << jobs;
    EXPECT_EQ(outline.err, "veltrane-outline: out of memory while outlining " + breaks + "\n");
    EXPECT_EQ(outline.out, Tool(a).out) << jobs;
  }
}

// Files that fit in memory one at a time but not all at once: those that ran out beside others
// are outlined again alone, so that the threads change nothing of what is written or reported.
TEST_F(OutlineTool, filesThatFitOnlyOneAtATime_outlinedAsOnOneThread) {
#ifdef VELTRANE_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
#endif
  const std::string limit = "ulimit -v 524288; ";  // KiB
  // 10 << 20 is 10485760 line breaks, so the file is only about 10 MiB and it is the outlining,
  // not the reading, that presses on the limit.
  const std::string lines = Write("lines.pas", "unit L;\n" + std::string(10 << 20, '\n'));
  const std::string four = lines + " " + lines + " " + lines + " " + lines;
  // Shows first that the file fits under the limit when taken alone; without that, the comparison
  // with four threads would say nothing.
  const ToolRun one = Tool("-j 1 " + four, {}, limit);
  EXPECT_EQ(one.status, 0) << one.err;
  const ToolRun threads = Tool("-j 4 " + four, {}, limit);
  EXPECT_EQ(threads.status, 0);
  EXPECT_EQ(threads.err, "");
  EXPECT_TRUE(threads.out == one.out) << "the outputs differ";
}

TEST_F(OutlineTool, unwritableOutput_reportedOnceWithStatus3) {
  const std::string a = Write("a.pas", kUnit);
  const struct {
    // /dev/full refuses writes as a full disk does, and "&-" is the shell's way to close the
    // descriptor, so the tool starts without a standard output.
    const char* out;
    const char* why;
  } cases[] = {{"/dev/full", "No space left on device"}, {"&-", "Bad file descriptor"}};
  for (const auto& c : cases) {
    // Two files are given, yet the message is expected once: the first failed write must end the
    // run.
    const ToolRun run = Tool(a + " " + a, c.out);
    EXPECT_EQ(run.status, 3) << c.out;
    EXPECT_EQ(run.err, std::string("veltrane-outline: cannot write the output: ") + c.why + "\n");
  }
  // Many files on many threads: still one report, and the run stops.
  std::string many;
  for (int k = 0; k < 200; ++k) many += " " + a;
  for (const auto& c : cases) {
    const ToolRun run = Tool("-j 8" + many, c.out);
    EXPECT_EQ(run.status, 3) << c.out;
    EXPECT_EQ(run.err, std::string("veltrane-outline: cannot write the output: ") + c.why + "\n");
  }
}

// Every 20th file of the Free Pascal sources, with files that cannot be read among them.
std::vector<std::string> ManyFiles(const fs::path& dir) {
  std::vector<std::string> files;
  const std::vector<std::string> corpus = corpus::PascalFiles();
  for (std::size_t k = 0; k < corpus.size(); k += 20) files.push_back(corpus[k]);
  // Indexes 50 and 90 are relied on by the callers, which look up or remove the two unreadable
  // entries there. The lower one goes in first, so that the second insertion does not move it.
  if (files.size() > 100) {
    files.insert(files.begin() + 50, (dir / "missing.pas").string());
    files.insert(files.begin() + 90, dir.string());
  }
  return files;
}

// Puts a space before each quoted path, so the result can follow a switch directly. A path with a
// single quote in it would end the quoting early.
std::string Joined(const std::vector<std::string>& files) {
  std::string text;
  for (const std::string& file : files) text += " '" + file + "'";
  return text;
}

// The order of the output is the order of the files, whatever the number of threads.
TEST_F(OutlineTool, manyFiles_sameOutputOnOneThreadAndOnMany) {
  const std::vector<std::string> files = ManyFiles(dir_);
  if (files.size() < 100) GTEST_SKIP() << "the Free Pascal sources are not installed";
  for (const std::string format : {"", "--json --collect "}) {
    const ToolRun one = Tool("-j 1 " + format + Joined(files));
    // The two unreadable entries make the status 1 on any number of threads, although the other
    // files are outlined.
    EXPECT_EQ(one.status, 1) << format;
    EXPECT_EQ(one.err, "veltrane-outline: cannot read " + files[50] +
                           ": No such file or directory\n"
                           "veltrane-outline: cannot read " +
                           files[90] + ": Is a directory\n");
    // Keeps the comparison below from passing on two outputs that are equal only because they are
    // nearly empty.
    EXPECT_GT(one.out.size(), 100000u) << format;
    // Covers the number as a separate word, the number joined to the switch, and no switch, where
    // the tool chooses for itself.
    for (const std::string jobs : {"-j 8 ", "-j2 ", ""}) {
      const ToolRun many = Tool(jobs + format + Joined(files));
      EXPECT_EQ(many.status, one.status) << jobs << format;
      EXPECT_EQ(many.err, one.err) << jobs << format;
      // EXPECT_TRUE on purpose: EXPECT_EQ would print both outputs in full when they differ.
      EXPECT_TRUE(many.out == one.out) << jobs << format << ": the outputs differ";
    }
  }
}

// The tree text again, from a file's JSON object.
void AppendNodeText(const nlohmann::json& node, int depth, std::string& out) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  // Parsing has already undone the JSON escapes, so the caption holds raw tabs and backslashes
  // again and needs the escapes of the text format.
  AppendEscapedText(node.at("caption").get<std::string>(), out);
  out += '\t';
  out += std::to_string(node.at("image").get<int>());
  out += '\t';
  out += std::to_string(node.at("data").get<int>());
  // JSON states the flag for true and false alike, while the text adds a column only for true.
  if (node.at("expanded").get<bool>()) out += "\texpanded";
  out += '\n';
  // Children follow their parent directly, one level deeper, which is the order of the lines in
  // the text.
  for (const nlohmann::json& child : node.at("children")) AppendNodeText(child, depth + 1, out);
}

TEST_F(OutlineTool, json_oneObjectAFileAndALine) {
  const std::string a = Write("a.pas", kUnit);
  const ToolRun run = Tool("--json --collect " + a);
  EXPECT_EQ(run.status, 0) << run.err;
  // Builds the exact bytes of one node, with the keys in the order the tool writes them. Captions
  // are passed with their JSON escapes in place, and siblings are joined with commas by the
  // caller.
  const auto node = [](const std::string& caption, int image, int data, bool expanded,
                       const std::string& children) {
    return "{\"caption\":\"" + caption + "\",\"image\":" + std::to_string(image) +
           ",\"data\":" + std::to_string(data) + ",\"expanded\":" + (expanded ? "true" : "false") +
           ",\"children\":[" + children + "]}";
  };
  EXPECT_EQ(
      run.out,
      "{\"file\":\"" + a + "\",\"tree\":[" +
          node("1. Classes", 1, 0, false,
               node("TDemo = class(TObject)", 1, 3, true,
                    node("Run(const\\tPath: string);", 3, 8, false, ""))) +
          "," +
          node("2. Interface", 9, 1, false,
               node("type", 9, 2, false, "") + "," +
                   node("TDemo = class(TObject)", 1, 3, false, node("public", 13, 4, false, ""))) +
          "," + node("3. Implementation", 2, 7, false, "") + "," +
          node("4. Procedures", 3, 7, false,
               node("TDemo.Run(const\\tPath: string);", 3, 8, false, "")) +
          "," +
          node("5. Functions", 4, 7, false, node("Helper\\\\Odd: Integer;", 4, 11, false, "")) +
          "],\"collect\":[8,11]}\n");
}

// Over real sources the objects hold the very trees that the text shows.
TEST_F(OutlineTool, json_holdsTheTreesOfTheText) {
  std::vector<std::string> files = ManyFiles(dir_);
  if (files.size() < 100) GTEST_SKIP() << "the Free Pascal sources are not installed";
  // The two unreadable entries go again, the higher index first: removing 50 first would move the
  // other one to 89.
  files.erase(files.begin() + 90);
  files.erase(files.begin() + 50);
  const ToolRun text = Tool("--on CBShowScope" + Joined(files));
  const ToolRun json = Tool("--on CBShowScope --json" + Joined(files));
  ASSERT_EQ(json.status, 0) << json.err;
  std::string again;
  std::size_t objects = 0;
  std::istringstream lines(json.out);
  // One object stands on one line, since JSON escapes line breaks inside strings, so counting
  // lines counts files.
  for (std::string line; std::getline(lines, line); ++objects) {
    const nlohmann::json object = nlohmann::json::parse(line);
    again += "# " + object.at("file").get<std::string>() + "\n";
    for (const nlohmann::json& root : object.at("tree")) AppendNodeText(root, 0, again);
  }
  EXPECT_EQ(objects, files.size());
  EXPECT_TRUE(again == text.out) << "the trees differ";
}

// Names that are no text of their own come out as valid JSON all the same.
TEST_F(OutlineTool, json_oddNamesStayValid) {
  // A line break written raw would split this object over two lines, and the getline calls below
  // would then read the wrong pieces.
  const std::string odd = Write("odd\n\"\\\t\x01.pas", "");
  const std::string latin = Write("caf\xE9.pas", "");
  const ToolRun run = Tool("--json '" + odd + "' '" + latin + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string first;
  std::string second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_NE(first.find("odd\\n\\\"\\\\\\t\\u0001.pas\""), std::string::npos) << first;
  EXPECT_EQ(nlohmann::json::parse(first).at("file"), odd);
  // The lone byte \xE9 is not valid UTF-8; it comes out as the character U+00E9, which is C3 A9 in
  // UTF-8.
  EXPECT_EQ(nlohmann::json::parse(second).at("file"), dir_.string() + "/caf\xC3\xA9.pas");
}

// The header escapes a name as the captions are escaped, so no name reads as a node.
TEST_F(OutlineTool, nameWithLineBreakTabOrBackslash_escapedInItsHeader) {
  const std::string path = Write("odd\n1. Classes\t1\t0\\.pas", "");
  const ToolRun run = Tool("'" + path + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  // Written raw, the part of the name after its line break would look like a root node of the
  // tree. The text format writes a line break as \x0a, where JSON writes \n.
  EXPECT_EQ(run.out, "# " + dir_.string() +
                         "/odd\\x0a1. Classes\\t1\\t0\\\\.pas\n"
                         "1. Classes\t1\t0\n"
                         "2. Interface\t9\t0\n"
                         "3. Implementation\t2\t0\n"
                         "4. Procedures\t3\t0\n"
                         "5. Functions\t4\t0\n");
}

TEST_F(OutlineTool, badUsage_printsUsageAndExits2) {
  const std::string a = Write("a.pas", "");
  // Covers an unknown setting, an unknown switch, a switch without its name, no file at all, and
  // thread counts that are 0, too large, not a number or absent. Nothing may reach standard
  // output, even where a readable file is named.
  for (const std::string& args :
       {std::string("--on NoSuchSetting ") + a, std::string("--frobnicate ") + a,
        std::string("--off"), std::string("--collect"), "-j 0 " + a, "-j 1025 " + a, "-j99999 " + a,
        "-jx " + a, std::string("-j")}) {
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.out, "") << args;
    EXPECT_EQ(run.err.rfind("usage: veltrane-outline", 0), 0u) << args << ": " << run.err;
  }
}

// Hostile files outline without a crash, and the tree text stays valid UTF-8.
TEST_F(OutlineTool, badInput_outlinesWithoutCrash) {
  std::string binary;
  // A fixed pattern, the same on each run: k = 0, 1, 2 give the bytes 0, 221 and 187. The product
  // stays below 2^31 for the largest k, so the int does not overflow.
  for (int k = 0; k < 65536; ++k) binary += static_cast<char>((k * 7919) >> 3);
  const std::string longLine = "procedure " + std::string(10 * 1024 * 1024, 'x') + ";\n";
  struct Case {
    const char* name;
    // A std::string rather than a char pointer, so that a NUL byte inside the content does not end
    // it.
    std::string bytes;
    int nodes;  // lines of tree text expected after the file's "#" line
  } cases[] = {
      {"binary", binary, -1},
      {"nul-bytes", std::string("interface\r\ntype\0\r\n  TFoo = class\r\n", 33), 6},
      {"long-line", "interface\n" + longLine, 6},
      {"lone-crs", "interface\rtype\r  TFoo = class(TObject)\r  end;\r", 8},
      {"invalid-utf8", "interface\r\n  T\xE9st = record\r\n", 7},
      {"empty", "", 5},
  };
  for (const Case& c : cases) {
    const std::string path = Write(std::string(c.name) + ".pas", c.bytes);
    const ToolRun run = Tool("--collect --on CBShowScope --on CBIncludeRecordsInClassTree " + path);
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_TRUE(IsValidUtf8(run.out)) << c.name;
    const auto lines = std::count(run.out.begin(), run.out.end(), '\n');
    // The two extra lines are the "#" header and the collect line: the empty file gives 5 roots +
    // 2 = 7. For the binary file no exact count is set, only those 7 as the least.
    if (c.nodes >= 0) {
      // The message is cut to 2000 bytes because the long-line case puts a name of 10 MiB into the
      // output.
      EXPECT_EQ(lines, c.nodes + 2) << c.name << ":\n" << run.out.substr(0, 2000);
    } else {
      EXPECT_GE(lines, 7) << c.name;
    }
  }
}

// A file in UTF-16 behind its mark outlines as its UTF-8 text does, in either byte order.
TEST_F(OutlineTool, utf16Files_outlineAsTheirText) {
  // The literal is split before "e" because a hex escape takes in as many hex digits as follow,
  // and \x9Fe would be read as one number.
  const std::string text =
      "unit W;\r\ninterface\r\nprocedure Gr\xC3\xBC\xC3\x9F"
      "e;\r\n";
  const std::string plain = Write("plain.pas", text);
  const std::string little = Write(
      "little.pas", std::string(kUtf16MarkLittle) + *Utf8ToUtf16(text, ByteOrder::kLittleEndian));
  const std::string big =
      Write("big.pas", std::string(kUtf16MarkBig) + *Utf8ToUtf16(text, ByteOrder::kBigEndian));
  // Drops the header line, which names the path and so differs between the three files.
  const auto tree = [&](const std::string& path) {
    const ToolRun run = Tool(path);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out.substr(run.out.find('\n') + 1);
  };
  const std::string expected = tree(plain);
  // Makes sure that the reference itself holds the name with its two non-ASCII letters; three
  // equal trees without it would prove nothing.
  EXPECT_NE(expected.find("Gr\xC3\xBC\xC3\x9F"
                          "e;"),
            std::string::npos)
      << expected;
  EXPECT_EQ(tree(little), expected);
  EXPECT_EQ(tree(big), expected);
}

// --registry reads the user's store, found as the add-in finds it, through XDG_CONFIG_HOME.
class OutlineToolRegistry : public OutlineTool {
 protected:
  void SetUp() override {
    OutlineTool::SetUp();
    store_ = (dir_ / "config/veltrane/user.reg").string();
    // The tool inherits the environment of this process, so this must be set before a test calls
    // Tool.
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  }
  void TearDown() override {
    // Later tests in the same process would otherwise run the tool against this test's directory.
    unsetenv("XDG_CONFIG_HOME");
    OutlineTool::TearDown();
  }
  // Left to the tests, since one of them needs the store to be absent when the tool starts.
  void Store(const std::string& text) { support::WriteFile(store_, text); }

  std::string store_;
};

TEST_F(OutlineToolRegistry, storedSettings_applyBeforeTheSwitches) {
  const std::string a = Write("a.pas", kUnit);
  Store(
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n"
      "\"CBShowScope\"=dword:00000001\n\"CBHideMethodKind\"=dword:00000000\n");
  const ToolRun stored = Tool("--registry " + a);
  const ToolRun switched = Tool("--on CBShowScope --off CBHideMethodKind " + a);
  EXPECT_EQ(stored.status, 0);
  EXPECT_EQ(stored.err, "");
  EXPECT_EQ(stored.out, switched.out);
  // Guards the comparison above: if the stored values changed nothing, it would hold even for a
  // tool that ignored the store.
  EXPECT_NE(stored.out, Tool(a).out);

  // The place of --registry among the switches does not matter. The --on before it still wins over
  // the stored 0, and the --off after it over the stored 1, which brings back the default output.
  const ToolRun overridden = Tool("--on CBHideMethodKind --registry --off CBShowScope " + a);
  EXPECT_EQ(overridden.out, Tool(a).out);
}

TEST_F(OutlineToolRegistry, noStore_createsTheKeyAndUsesDefaults) {
  const std::string a = Write("a.pas", kUnit);
  const ToolRun run = Tool("--registry " + a);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, Tool(a).out);
  // Only the heading and the empty key are written; the defaults in use are not stored as values.
  EXPECT_EQ(ReadFile(store_), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n");
}

TEST_F(OutlineToolRegistry, unparseableStore_saysSoUsesDefaultsAndKeepsTheFile) {
  const std::string a = Write("a.pas", kUnit);
  // The second line would be a good setting on its own. The output expected below shows that it is
  // not applied once the heading is wrong.
  const std::string broken = "not a store\n\"CBShowScope\"=dword:00000001\n";
  Store(broken);
  const ToolRun run = Tool("--registry --on CBSortTheNodes " + a);
  EXPECT_EQ(run.status, 0);
  // The line break inside the message is printed as a backslash and an n, so the report stays on
  // one line. The status remains 0, as the files themselves were outlined.
  EXPECT_EQ(run.err, "veltrane-outline: message: Registry Access Failed : Software\\Veltrane\\n" +
                         store_ + ", line 1: the store does not begin with REGEDIT4\n");
  // The switch given on the command line still counts when the store is refused.
  EXPECT_EQ(run.out, Tool("--on CBSortTheNodes " + a).out);
  EXPECT_EQ(ReadFile(store_), broken);
}

}  // namespace
}  // namespace veltrane
