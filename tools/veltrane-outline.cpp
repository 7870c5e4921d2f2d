// veltrane-outline: prints the outline tree of each file, as the navigator would build it.
//
// Exit status: 0 when every file was outlined and written, 1 when a file could not be read
// (each is reported, the others are outlined), 2 on a usage error, 3 when the output could not
// be written and 4 when memory ran out while outlining (both reported, and the run stops).

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "parser/OutlineText.h"
#include "parser/ParserSettings.h"
#include "parser/UVeltraneParser.h"
#include "platform/AsciiText.h"
#include "platform/ScriptedToolkit.h"
#include "platform/SourceText.h"
#include "settings/FVeltraneOptions.h"

namespace {

using namespace veltrane;

class CommandLineSettings final : public ParserSettings {
 public:
  CommandLineSettings() {
    for (int k = 0; k < kParserOptionCount; ++k)
      on_[k] = DefaultParserOption(static_cast<ParserOption>(k));
  }
  bool IsOn(ParserOption option) const override { return on_[static_cast<int>(option)]; }
  void Set(ParserOption option, bool on) { on_[static_cast<int>(option)] = on; }

 private:
  bool on_[kParserOptionCount];
};

struct Switch {
  ParserOption option;
  bool on;
};

struct Options {
  std::vector<Switch> switches;  // in command-line order: the last one for a setting holds
  bool registry = false;
  bool collect = false;
  bool help = false;
  std::vector<std::string> files;
};

// Made from the parser's table of its settings, so that it names each one with its default.
std::string UsageText() {
  std::string text =
      "usage: veltrane-outline [--registry] [--on NAME]... [--off NAME]... [--collect] FILE...\n"
      "       veltrane-outline --help\n"
      "NAME, a setting of the parser, and its default:\n";
  std::size_t width = 0;
  for (const ParserOptionEntry& entry : kParserOptions)
    width = std::max(width, std::strlen(entry.name));
  for (const ParserOptionEntry& entry : kParserOptions) {
    text += "  ";
    text += entry.name;
    text.append(width + 2 - std::strlen(entry.name), ' ');
    text += entry.byDefault ? "on\n" : "off\n";
  }
  text += "--registry: start from the settings stored for the add-in instead of the defaults\n";
  return text;
}

int Usage() {
  std::fputs(UsageText().c_str(), stderr);
  return 2;
}

// Returns false on a usage error.
bool ParseArguments(int argc, char** argv, Options& options) {
  bool onlyFiles = false;
  for (int k = 1; k < argc; ++k) {
    const char* arg = argv[k];
    if (onlyFiles || arg[0] != '-' || arg[1] == '\0') {
      options.files.emplace_back(arg);
    } else if (std::strcmp(arg, "--") == 0) {
      onlyFiles = true;
    } else if (std::strcmp(arg, "--help") == 0) {
      options.help = true;
    } else if (std::strcmp(arg, "--collect") == 0) {
      options.collect = true;
    } else if (std::strcmp(arg, "--registry") == 0) {
      options.registry = true;
    } else if (std::strcmp(arg, "--on") == 0 || std::strcmp(arg, "--off") == 0) {
      ParserOption option;
      if (k + 1 >= argc || !ParserOptionByName(argv[k + 1], option)) return false;
      options.switches.push_back({option, arg[3] == 'n'});
      ++k;
    } else {
      return false;
    }
  }
  return options.help || !options.files.empty();
}

// Loads the settings as the add-in does; the options instance answers the parser, and the
// switches change its check boxes as the user would.
void LoadStoredSettings(const Options& options, ScriptedToolkit& toolkit) {
  toolkit.onLine = [](const std::string& line) {
    std::fprintf(stderr, "veltrane-outline: %s\n", line.c_str());
  };
  SetToolkit(&toolkit);
  VeltraneOptions = std::make_unique<TVeltraneOptions>();
  for (const Switch& s : options.switches)
    VeltraneOptions->BoolHolder(SettingIdOf(s.option))->SetChecked(s.on);
}

enum Status { kOutlined = 0, kUnreadFile = 1, kUsage = 2, kOutputFailed = 3, kOutOfMemory = 4 };

// A full disk or a closed output is reported once; nothing more can be written after it.
bool WriteOut(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return true;
  std::fprintf(stderr, "veltrane-outline: cannot write the output: %s\n", std::strerror(errno));
  return false;
}

// The file being outlined, for the out-of-memory report: a copy, as the body's locals are gone
// by the time the report is written.
std::string outlining;

}  // namespace

int main(int argc, char** argv) try {
  Options options;
  if (!ParseArguments(argc, argv, options)) return Usage();
  if (options.help) return std::fputs(UsageText().c_str(), stdout) < 0 ? 1 : 0;
  ScriptedToolkit toolkit;
  // Gone before the toolkit on every way out, out of memory too: the settings give the toolkit
  // back its hint pause as they go.
  struct Cleanup {
    ~Cleanup() {
      VeltraneOptions.reset();
      SetToolkit(nullptr);
    }
  } cleanup;
  CommandLineSettings settings;
  if (options.registry) {
    LoadStoredSettings(options, toolkit);
  } else {
    for (const Switch& s : options.switches) settings.Set(s.option, s.on);
  }
  const ParserSettings& parserSettings =
      VeltraneOptions ? static_cast<const ParserSettings&>(*VeltraneOptions) : settings;

  int status = kOutlined;
  std::string out;
  std::string text;  // storage reused from file to file
  std::vector<std::string_view> lines;
  for (const std::string& file : options.files) {
    outlining = file;
    if (const veltrane::Status read = ReadFileInto(file, &text); !read) {
      std::fflush(stdout);
      std::fprintf(stderr, "veltrane-outline: cannot read %s\n", read.error().message.c_str());
      status = kUnreadFile;
      continue;
    }
    DecodeSourceText(text);
    SplitLines(text, lines);
    OutlineTree tree;
    CollectList collect;
    ParseLines(LineViews(lines), nullptr, tree, parserSettings,
               options.collect ? &collect : nullptr);
    out.clear();
    out += "# ";
    AppendEscapedText(file, out);  // a line break in a name must not start a line of its own
    out += '\n';
    AppendOutlineText(tree, out);
    if (options.collect) AppendCollectText(collect, out);
    if (!WriteOut(out)) {
      status = kOutputFailed;
      break;
    }
  }
  // Some file systems report a failed write only when the file is closed.
  if (std::fclose(stdout) != 0 && status != kOutputFailed) {
    std::fprintf(stderr, "veltrane-outline: cannot write the output: %s\n", std::strerror(errno));
    status = kOutputFailed;
  }
  return status;
} catch (const std::bad_alloc&) {
  std::fflush(stdout);
  std::fprintf(stderr, "veltrane-outline: out of memory while outlining %s\n",
               outlining.empty() ? "the arguments" : outlining.c_str());
  return kOutOfMemory;
}
