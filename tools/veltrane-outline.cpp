// veltrane-outline: prints the outline tree of each file, as the navigator would build it, or
// one JSON object a file; files are outlined on several threads and written in the order given.
//
// Exit status: 0 when every file was outlined and written, 1 when a file could not be read
// (each is reported, the others are outlined), 2 on a usage error, 3 when the output could not
// be written and 4 when memory ran out while outlining (both reported, and the run stops).

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "parser/OutlineJson.h"
#include "parser/OutlineText.h"
#include "parser/ParserSettings.h"
#include "parser/UVeltraneParser.h"
#include "platform/AsciiText.h"
#include "platform/JsonText.h"
#include "platform/OrderedJobs.h"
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
  bool json = false;
  bool help = false;
  unsigned jobs = 0;  // 0: one a core
  std::vector<std::string> files;
};

// The most threads -j takes: far more than any machine's cores, few enough to start.
constexpr unsigned kMostJobs = 1024;

// Made from the parser's table of its settings, so that it names each one with its default.
std::string UsageText() {
  std::string text =
      "usage: veltrane-outline [-j [N]] [--json] [--registry] [--on NAME]... [--off NAME]...\n"
      "                        [--collect] FILE...\n"
      "       veltrane-outline --help\n"
      "-j N: outline on N threads (1 to 1024; default, and -j alone: one a core)\n"
      "--json: one JSON object a file and a line instead of the tree text\n"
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

bool IsDigits(const char* text) {
  return *text && std::strspn(text, "0123456789") == std::strlen(text);
}

// N of "-j N" or "-jN": from 1 to kMostJobs.
std::optional<unsigned> JobCount(const char* text) {
  if (!IsDigits(text) || std::strlen(text) > 4) return std::nullopt;
  const unsigned long n = std::strtoul(text, nullptr, 10);
  if (n < 1 || n > kMostJobs) return std::nullopt;
  return static_cast<unsigned>(n);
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
    } else if (std::strcmp(arg, "--json") == 0) {
      options.json = true;
    } else if (std::strcmp(arg, "-j") == 0) {
      // A number after it is its count (a file named so is "./8"); without one, one a core.
      options.jobs = 0;
      if (k + 1 < argc && IsDigits(argv[k + 1])) {
        const std::optional<unsigned> n = JobCount(argv[++k]);
        if (!n) return false;
        options.jobs = *n;
      }
    } else if (std::strncmp(arg, "-j", 2) == 0) {
      const std::optional<unsigned> n = JobCount(arg + 2);
      if (!n) return false;
      options.jobs = *n;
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

// What outlining one file gave: its text to write, or why it could not be read, or that memory
// ran out.
struct Outlined {
  std::string out;
  std::string unread;
  bool outOfMemory = false;
};

// Storage that one thread reuses from file to file.
struct Buffers {
  std::string text;
  std::vector<std::string_view> lines;
};

std::string Outline(const std::string& file, const ParserSettings& settings, bool collect,
                    bool json, Buffers& buffers) {
  DecodeSourceText(buffers.text);
  SplitLines(buffers.text, buffers.lines);
  OutlineTree tree;
  CollectList collected;
  ParseLines(LineViews(buffers.lines), nullptr, tree, settings, collect ? &collected : nullptr);
  std::string out;
  if (json) {
    out += "{\"file\":";
    AppendJsonString(file, out);
    out += ",\"tree\":";
    AppendOutlineJson(tree, out);
    if (collect) {
      out += ",\"collect\":";
      AppendCollectJson(collected, out);
    }
    out += "}\n";
  } else {
    out += "# ";
    AppendEscapedText(file, out);  // a line break in a name must not start a line of its own
    out += '\n';
    AppendOutlineText(tree, out);
    if (collect) AppendCollectText(collected, out);
  }
  return out;
}

// The file's outline. Beside other files (not alone) a file that ran out of memory, or could not
// be read for a reason that memory may be behind, gives none, so that it is tried again alone:
// what is reported does not depend on the thread count.
std::optional<Outlined> OutlineFile(const std::string& file, const ParserSettings& settings,
                                    const Options& options, bool alone) {
  thread_local Buffers buffers;
  try {
    if (const veltrane::Status read = ReadFileInto(file, &buffers.text); !read) {
      if (!alone && read.error().kind == ErrorKind::Unreadable) return std::nullopt;
      return Outlined{{}, read.error().message, false};
    }
    return Outlined{Outline(file, settings, options.collect, options.json, buffers), {}, false};
  } catch (const std::bad_alloc&) {
    buffers = {};  // give back what the file took
    if (!alone) return std::nullopt;
    return Outlined{{}, {}, true};
  }
}

// The file being written, for the out-of-memory report: a copy, as the body's locals are gone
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
    // The threads read a copy, plain values, not the options' components.
    for (int k = 0; k < kParserOptionCount; ++k) {
      const auto option = static_cast<ParserOption>(k);
      settings.Set(option, VeltraneOptions->IsOn(option));
    }
  } else {
    for (const Switch& s : options.switches) settings.Set(s.option, s.on);
  }

  const unsigned threads =
      options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  int status = kOutlined;
  // Far enough ahead that one large file being outlined holds up no other thread for long (the
  // Free Pascal sources hold a few of 5 MB among thousands of small ones); what waits is text of
  // a few kilobytes a file.
  const std::size_t ahead = 64 * static_cast<std::size_t>(threads);
  RunInOrder<Outlined>(
      options.files.size(), threads, ahead,
      [&](std::size_t k, bool alone) {
        return OutlineFile(options.files[k], settings, options, alone);
      },
      [&](std::size_t k, Outlined& outlined) {
        outlining = options.files[k];
        if (outlined.outOfMemory) {
          std::fflush(stdout);
          std::fprintf(stderr, "veltrane-outline: out of memory while outlining %s\n",
                       outlining.c_str());
          status = kOutOfMemory;
          return false;
        }
        if (!outlined.unread.empty()) {
          std::fflush(stdout);
          std::fprintf(stderr, "veltrane-outline: cannot read %s\n", outlined.unread.c_str());
          status = kUnreadFile;
          return true;
        }
        if (!WriteOut(outlined.out)) {
          status = kOutputFailed;
          return false;
        }
        return true;
      });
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
