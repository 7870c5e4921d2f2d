/*
 * Reads the host's arguments in one left-to-right pass: options fill a string or a flag, and what
 * remains is sorted by extension into one project and a list of files. The result is built in a
 * local and moved to *out only at the end, so a failed parse leaves *out as it was and puts the
 * reason in *err. The rule that --script stands alone is checked after the pass, when the whole
 * line is known.
 */
#include "host/CommandLine.h"

#include "platform/AsciiText.h"

namespace veltrane::hosteditor {

namespace {

bool IsProjectFile(const std::string& name) {
  // The dot must lie in the last path component: in "old.dpr/readme" a slash follows the last dot,
  // so the name counts as a plain file.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
  const std::string_view extension = std::string_view(name).substr(dot);
  return SameText(extension, ".dpr") || SameText(extension, ".lpr");
}

}  // namespace

bool ParseHostCommandLine(const std::vector<std::string>& args, HostCommandLine* out,
                          std::string* err) {
  HostCommandLine line;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg.starts_with("-")) {
      if (arg == "--") {
        optionsEnded = true;
        continue;
      }
      if (arg == "--list-menus") {
        line.listMenus = true;
        continue;
      }
      std::string* value = nullptr;
      // Without "=", find gives npos and the name is the whole argument. "--script=a.scn" gives
      // "--script", and the shorter name tells the two forms apart below.
      std::string name = arg.substr(0, arg.find('='));
      if (name == "--registry") value = &line.registryDir;
      if (name == "--package") value = &line.packagePath;
      if (name == "--demo-shot") value = &line.demoShot;
      if (name == "--script") value = &line.script;
      if (!value) {
        *err = "unknown option " + arg;
        return false;
      }
      if (name.size() < arg.size()) {
        *value = arg.substr(name.size() + 1);
      } else if (i + 1 < args.size()) {
        *value = args[++i];
      } else {
        *err = name + " needs a value";
        return false;
      }
      // Catches both "--script=" and an empty next argument. An empty string in HostCommandLine
      // means the option was not given, so it cannot also be a value.
      if (value->empty()) {
        *err = name + " needs a value";
        return false;
      }
      continue;
    }
    if (IsProjectFile(arg)) {
      if (!line.project.empty()) {
        *err = "one project at a time: " + line.project + " and " + arg;
        return false;
      }
      line.project = arg;
    } else {
      line.files.push_back(arg);
    }
  }
  const bool more = !line.project.empty() || !line.files.empty() || !line.registryDir.empty() ||
                    !line.packagePath.empty() || !line.demoShot.empty() || line.listMenus;
  if (!line.script.empty() && more) {
    *err = "--script builds its own world: no other option, project or file beside it";
    return false;
  }
  *out = std::move(line);
  return true;
}

std::string HostUsage() {
  return "usage: veltrane-host [--registry DIR] [--package PATH] [--list-menus] "
         "[--demo-shot PNG] [PROJECT.dpr | FILE...]\n"
         "       veltrane-host --script FILE.scn\n"
         "  --registry DIR   keep the registry in DIR/user.reg and DIR/machine.reg, and the\n"
         "                   session in DIR/host-session\n"
         "  --package PATH   load the add-in package from PATH (default: libveltrane.so beside\n"
         "                   the program, then in ../lib)\n"
         "  --list-menus     print the main menu once the package is loaded, and quit\n"
         "  --demo-shot PNG  press Ctrl+W in the current file, expand the project's units,\n"
         "                   save the editor with the navigator over it to PNG, and quit\n"
         "  --script FILE    run the scenario against the editor and the add-in's windows,\n"
         "                   printing what veltrane-script prints\n"
         "A .dpr or .lpr file opens as the project; its directory becomes the current one.\n"
         "Without a project or file, the files of the last session open again.\n";
}

}  // namespace veltrane::hosteditor
