// veltrane-script: runs one scenario file against the add-in loaded into the memory host and
// prints what a user would see.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/script/MemoryWorld.h"
#include "tools/script/Session.h"

int main(int argc, char** argv) {
  using namespace veltrane::script;
  if (argc != 2) {
    std::fputs("usage: veltrane-script FILE.scn\n", stderr);
    return 2;
  }
  std::error_code ec;
  std::ifstream in(argv[1], std::ios::binary);
  if (!std::filesystem::is_regular_file(argv[1], ec) || !in) {
    std::fprintf(stderr, "veltrane-script: cannot read %s\n", argv[1]);
    return 2;
  }
  // Copying an empty file marks text as failed; that is an empty scenario, not an error.
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<Command> commands;
  AddWorldCommands(commands);
  AddAddinCommands(commands);
  AddWindowCommands(commands);
  AddDumpCommands(commands);
  Session session(argv[1], ScriptSource(text.str()), std::move(commands), NewMemoryWorld);
  session.Run();
}
