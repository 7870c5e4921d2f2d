#pragma once
// The host's command line: veltrane-host [--registry DIR] [--package PATH] [--list-menus]
// [--demo-shot PNG] [PROJECT.dpr | FILE...], or veltrane-host --script FILE.scn.

#include <string>
#include <vector>

namespace veltrane::hosteditor {

struct HostCommandLine {
  std::string registryDir;  // empty: the default stores
  std::string packagePath;  // empty: beside the program, then in ../lib
  std::string project;      // a .dpr or .lpr file; empty for none
  std::vector<std::string> files;
  std::string demoShot;    // non-empty: save the demo's picture there, then quit
  std::string script;      // non-empty: run that scenario, then quit
  bool listMenus = false;  // print the main menu once the package is in, then quit
};

// The arguments after the program's name, once Qt has taken its own and --help has been
// answered. False, with the reason in *err, on a usage error.
[[nodiscard]] bool ParseHostCommandLine(const std::vector<std::string>& args, HostCommandLine* out,
                                        std::string* err);

std::string HostUsage();

}  // namespace veltrane::hosteditor
