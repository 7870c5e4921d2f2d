// veltrane-script: runs one scenario file against the add-in loaded into the memory host and
// prints what a user would see.

#include <cstdio>

#include "script/MemoryWorld.h"
#include "script/RunScenario.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: veltrane-script FILE.scn\n", stderr);
    return 2;
  }
  veltrane::script::RunScenarioFile(argv[1], veltrane::script::NewMemoryWorld);
}
