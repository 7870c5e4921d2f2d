// The editor setups the README gives, run as written (only the VCL path pointed at a fixture)
// in Neovim and in Emacs with Eglot over a small project; skipped when the editor is missing.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "lsp/FileUri.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace veltrane::test {
namespace {

using nlohmann::json;
using support::ReadFile;
using support::WriteFile;

int Shell(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// The first block of the language in the README's editor section, the VCL path replaced.
std::string ReadmeBlock(const std::string& language, const std::string& vclPath) {
  const std::string readme = ReadFile(VELTRANE_README);
  const std::size_t section = readme.find("## Use it from an editor");
  const std::string fence = "```" + language + "\n";
  const std::size_t start = readme.find(fence, section);
  const std::size_t end = readme.find("\n```\n", start);
  if (section == std::string::npos || start == std::string::npos || end == std::string::npos)
    return {};
  std::string block = readme.substr(start + fence.size(), end + 1 - start - fence.size());
  const std::string fpc = "/usr/share/fpcsrc/3.2.2";
  for (std::size_t at; (at = block.find(fpc)) != std::string::npos;)
    block.replace(at, fpc.size(), vclPath);
  return block;
}

class ReadmeSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(tmp_ / "proj/app.lpi", "");  // the project's root, with no version control
    WriteFile(tmp_ / "proj/src/main.pp",
              "unit Main;\ninterface\nuses\n  Helper, VclUnit;\ntype\n  TShape = class\n"
              "    procedure Draw;\n  end;\nimplementation\nprocedure TShape.Draw;\nbegin\nend;\n"
              "end.\n");
    WriteFile(tmp_ / "proj/lib/helper.pas",
              "{ helpers }\nunit Helper;\ninterface\nprocedure Help;\nimplementation\n"
              "procedure Help;\nbegin\nend;\nend.\n");
    WriteFile(tmp_ / "vcl/deep/vclunit.pas", "unit VclUnit;\n");
  }
  // An editor run in the directory below the temporary one: the server on the PATH, a home of
  // its own.
  std::string Environment(const std::string& directory) const {
    const std::string tools = std::filesystem::path(VELTRANE_LSP_TOOL).parent_path().string();
    return "cd '" + (tmp_ / directory) + "' && HOME='" + tmp_.path().string() +
           "' XDG_CONFIG_HOME='" + (tmp_ / "config") + "' XDG_DATA_HOME='" + (tmp_ / "data") +
           "' XDG_STATE_HOME='" + (tmp_ / "state") + "' PATH='" + tools + ":" +
           std::getenv("PATH") + "' LSP_FILE='" + (tmp_ / "proj/src/main.pp") +
           "' LSP_QUERY='Help VclUnit' LSP_OUT='" + (tmp_ / "answers") + "' ";
  }

  support::TempDir tmp_;
};

TEST_F(ReadmeSetupTest, neovim_findsTheUsedUnitsInTheWorkspaceAndTheVclPath) {
  if (Shell("command -v nvim >/dev/null") != 0) GTEST_SKIP() << "Neovim is not installed";
  const std::string setup = ReadmeBlock("lua", tmp_ / "vcl");
  ASSERT_FALSE(setup.empty()) << "no Neovim setup in the README";
  WriteFile(tmp_ / "init.lua", setup);
  // Neovim's workspace is the directory it was started in.
  const std::string command = Environment("proj") + "LSP_POSITIONS='3:3 3:12' " +
                              "timeout 120 nvim --headless -n -i NONE -u '" + (tmp_ / "init.lua") +
                              "' -c 'luafile " + VELTRANE_README_NVIM + "' >'" + (tmp_ / "log") +
                              "' 2>&1";
  ASSERT_EQ(Shell(command), 0) << ReadFile(tmp_ / "log");
  const json answers = json::parse(ReadFile(tmp_ / "answers"));
  EXPECT_EQ(answers["filetype"], "pascal");
  ASSERT_TRUE(answers["attached"].get<bool>());
  ASSERT_TRUE(answers["indexed"].get<bool>());
  const auto at = [&](const std::string& file, int line, int start, int end) {
    return json{{"uri", lsp::PathToFileUri(tmp_ / file)},
                {"range",
                 {{"start", {{"line", line}, {"character", start}}},
                  {"end", {{"line", line}, {"character", end}}}}}};
  };
  EXPECT_EQ(answers["definitions"], json::array({at("proj/lib/helper.pas", 1, 5, 11),
                                                 at("vcl/deep/vclunit.pas", 0, 5, 12)}));
}

TEST_F(ReadmeSetupTest, emacsEglot_findsTheProjectRootTheUsedUnitsAndTheOutline) {
  if (Shell("HOME=/nonexistent emacs --batch -q --eval \"(require 'eglot)\" >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Emacs with Eglot (Debian: emacs-nox, elpa-eglot) is not installed";
  const std::string setup = ReadmeBlock("elisp", tmp_ / "vcl");
  ASSERT_FALSE(setup.empty()) << "no Emacs setup in the README";
  WriteFile(tmp_ / "init.el", setup);
  const std::string command = Environment(".") + "LSP_POSITIONS='4:3 4:12' timeout 120 " +
                              "emacs --batch -q -l '" + (tmp_ / "init.el") + "' -l '" +
                              VELTRANE_README_EGLOT + "' >'" + (tmp_ / "log") + "' 2>&1";
  ASSERT_EQ(Shell(command), 0) << ReadFile(tmp_ / "log");
  // Eglot's imenu groups the document symbols by kind and names each with its parents.
  EXPECT_EQ(ReadFile(tmp_ / "answers"), "mode opascal-mode\n" + (tmp_ / "proj/lib/helper.pas") +
                                            " 2 5\n" + (tmp_ / "vcl/deep/vclunit.pas") +
                                            " 1 5\n"
                                            "imenu Module > Main\n"
                                            "imenu Module > Main::interface::uses > Helper\n"
                                            "imenu Module > Main::interface::uses > VclUnit\n"
                                            "imenu Class > Main::interface > TShape\n"
                                            "imenu Namespace > Main::interface > uses\n"
                                            "imenu Namespace > Main > interface\n"
                                            "imenu Namespace > Main > implementation\n"
                                            "imenu Method > Main::interface::TShape > Draw\n"
                                            "imenu Method > Main::implementation > TShape.Draw\n");
}

}  // namespace
}  // namespace veltrane::test
