// The command-line tool as a user runs it: output format, errors, exit status, bad input.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/SourceText.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class OutlineTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("outline-tool-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  ToolRun Tool(const std::string& args) {
    const std::string out = (dir_ / "stdout").string();
    const std::string err = (dir_ / "stderr").string();
    const std::string command =
        std::string(VELTRANE_OUTLINE_TOOL) + " " + args + " >" + out + " 2>" + err;
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
  }

  fs::path dir_;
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
  const ToolRun run = Tool(missing + " " + directory + " " + a + " " + denied);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.rfind("# " + a + "\n1. Classes\t1\t0\n", 0), 0u) << run.out;
  EXPECT_EQ(run.out.find("# " + missing), std::string::npos);
  EXPECT_EQ(run.out.find("# " + directory + "\n"), std::string::npos);
  std::string expected = "veltrane-outline: cannot read " + missing +
                         ": No such file or directory\n"
                         "veltrane-outline: cannot read " +
                         directory + ": Is a directory\n";
  if (::geteuid() == 0) {  // root reads any file
    EXPECT_NE(run.out.find("# " + denied + "\n"), std::string::npos);
  } else {
    expected += "veltrane-outline: cannot read " + denied + ": Permission denied\n";
  }
  EXPECT_EQ(run.err, expected);
}

TEST_F(OutlineTool, badUsage_printsUsageAndExits2) {
  const std::string a = Write("a.pas", "");
  for (const std::string& args :
       {std::string("--on NoSuchSetting ") + a, std::string("--frobnicate ") + a,
        std::string("--off"), std::string("--collect")}) {
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.out, "") << args;
    EXPECT_EQ(run.err.rfind("usage: veltrane-outline", 0), 0u) << args << ": " << run.err;
  }
}

// Hostile files outline without a crash, and the tree text stays valid UTF-8.
TEST_F(OutlineTool, badInput_outlinesWithoutCrash) {
  std::string binary;
  for (int k = 0; k < 65536; ++k) binary += static_cast<char>((k * 7919) >> 3);
  const std::string longLine = "procedure " + std::string(10 * 1024 * 1024, 'x') + ";\n";
  struct Case {
    const char* name;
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
    if (c.nodes >= 0) {
      EXPECT_EQ(lines, c.nodes + 2) << c.name << ":\n" << run.out.substr(0, 2000);
    } else {
      EXPECT_GE(lines, 7) << c.name;
    }
  }
}

// --registry reads the user's store, found as the add-in finds it, through XDG_CONFIG_HOME.
class OutlineToolRegistry : public OutlineTool {
 protected:
  void SetUp() override {
    OutlineTool::SetUp();
    store_ = (dir_ / "config/veltrane/user.reg").string();
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    OutlineTool::TearDown();
  }
  void Store(const std::string& text) {
    fs::create_directories(fs::path(store_).parent_path());
    std::ofstream(store_, std::ios::binary) << text;
  }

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
  EXPECT_NE(stored.out, Tool(a).out);

  const ToolRun overridden = Tool("--on CBHideMethodKind --registry --off CBShowScope " + a);
  EXPECT_EQ(overridden.out, Tool(a).out);
}

TEST_F(OutlineToolRegistry, noStore_createsTheKeyAndUsesDefaults) {
  const std::string a = Write("a.pas", kUnit);
  const ToolRun run = Tool("--registry " + a);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, Tool(a).out);
  EXPECT_EQ(Slurp(store_), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n");
}

TEST_F(OutlineToolRegistry, unparseableStore_saysSoUsesDefaultsAndKeepsTheFile) {
  const std::string a = Write("a.pas", kUnit);
  const std::string broken = "not a store\n\"CBShowScope\"=dword:00000001\n";
  Store(broken);
  const ToolRun run = Tool("--registry --on CBSortTheNodes " + a);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "veltrane-outline: message: Registry Access Failed : Software\\Veltrane\n");
  EXPECT_EQ(run.out, Tool("--on CBSortTheNodes " + a).out);
  EXPECT_EQ(Slurp(store_), broken);
}

}  // namespace
}  // namespace veltrane
