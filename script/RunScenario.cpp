#include "script/RunScenario.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace veltrane::script {

void RunScenarioFile(const char* path, const WorldFactory& makeWorld) {
  std::error_code ec;
  std::ifstream in(path, std::ios::binary);
  if (!std::filesystem::is_regular_file(path, ec) || !in) {
    std::fprintf(stderr, "%s: cannot read %s\n", program_invocation_short_name, path);
    std::exit(2);
  }
  // Copying an empty file marks text as failed; that is an empty scenario, not an error.
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<Command> commands;
  AddWorldCommands(commands);
  AddAddinCommands(commands);
  AddWindowCommands(commands);
  AddDumpCommands(commands);
  Session session(path, ScriptSource(text.str()), std::move(commands), makeWorld);
  session.Run();
}

}  // namespace veltrane::script
