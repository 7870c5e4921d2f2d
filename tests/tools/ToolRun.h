#pragma once
// Running a program through the shell, as its tests do: its status and what it wrote.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/Files.h"

namespace veltrane {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the command line in directory, after the shell commands in before (a ulimit, say). Its
// standard output goes to out (a path, relative to directory) unless out is empty: then to a file
// of its own, read back into ToolRun::out. A command that hangs is stopped and shows as status
// 124, so that the tests go on.
inline ToolRun RunTool(const std::filesystem::path& directory, const std::string& command,
                       std::string out = {}, const std::string& before = {}) {
  const bool ownOut = out.empty();
  if (ownOut) out = (directory / "stdout").string();
  const std::string err = (directory / "stderr").string();
  const std::string line = "cd '" + directory.string() + "' && " + before + "timeout 60 " +
                           command + " >" + out + " 2>" + err;
  const int raw = std::system(line.c_str());
  ToolRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  if (ownOut) run.out = support::ReadFile(out);
  run.err = support::ReadFile(err);
  return run;
}

}  // namespace veltrane
