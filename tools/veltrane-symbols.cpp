// veltrane-symbols: prints the declarations of Object Pascal sources, as text, JSON or a tags
// file for Vim and Neovim.
//
// Exit status: 0 when every file was scanned and written, 1 when a file or directory could not
// be read (each is reported, the others are scanned), 2 on a usage error, 3 when the output
// could not be written and 4 when memory ran out while scanning (both reported, and the run
// stops).

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DirectoryList.h"
#include "platform/OrderedJobs.h"
#include "platform/Parallel.h"
#include "platform/SourceText.h"
#include "symbols/DiskIncludes.h"
#include "symbols/PascalSources.h"
#include "symbols/ScanDeclarations.h"
#include "symbols/SymbolText.h"
#include "symbols/TagsFile.h"

namespace {

using namespace veltrane;
using namespace veltrane::symbols;

// kUnreadable lets the run go on, while kOutputFailed and kOutOfMemory end it. The latter two are
// assigned or returned over an earlier kUnreadable, so a run that missed one file and then could
// not write exits with 3, not 1.
enum ExitStatus { kScanned = 0, kUnreadable = 1, kUsage = 2, kOutputFailed = 3, kOutOfMemory = 4 };

// Text and JSON are written as each file is delivered. Tags are held back until the last file is
// done, because sorting needs the lines of all files.
enum class Format { kText, kJson, kTags };

// Filled by ParseArguments, except for files, which main sets once the paths are expanded. After
// that the scanning threads only read it.
struct Options {
  bool recursive = false;
  bool help = false;
  Format format = Format::kText;
  std::vector<std::string> includeDirectories;
  std::vector<std::string> paths;
  // The files to scan: an include among them is read on its own, not again where it is included.
  std::shared_ptr<const DiskIncludes::PathSet> files;
};

// The kinds come from the scanner's table of them.
std::string UsageText() {
  // The list is wrapped by hand: lineStart is the offset in kinds where the current line begins,
  // its two-space indent included.
  std::string kinds = "  ";
  std::size_t lineStart = 0;
  for (int k = 0; k < static_cast<int>(SymbolKind::kCount); ++k) {
    const std::string_view kind = KindName(static_cast<SymbolKind>(k));
    // With 80 characters on the line, a kind of 8 letters gives 88 and stays, while one of 9 gives
    // 89 and opens a new line. The separating space is not part of the sum.
    if (kinds.size() - lineStart + kind.size() > 88) {
      kinds += "\n  ";
      // Steps back over the indent just added, so that the two spaces count towards the width of
      // the new line too.
      lineStart = kinds.size() - 2;
    } else if (k > 0) {
      kinds += ' ';
    }
    kinds += kind;
  }
  return "usage: veltrane-symbols [-R] [--json | --tags] [-I DIR]... PATH...\n"
         "       veltrane-symbols --help\n"
         "Prints the declarations of each Object Pascal file given, and with -R of each Pascal "
         "source\n"
         "(.pas .pp .inc .dpr .lpr .dpk) below each directory given. Include directives are "
         "followed\n"
         "from the including file's directory, then from each -I DIR in turn, except into a file "
         "that\n"
         "is scanned itself: that one is printed on its own. Conditional directives are not\n"
         "evaluated: the declarations of every branch are printed. Paths are written lexically\n"
         "normal (./src/../a.pas as a.pas).\n"
         "\n"
         "Lines and columns count from 1; columns count bytes, column16 UTF-16 code units.\n"
         "\n"
         "Text (the default): one line a declaration, in the order of the file,\n"
         "  FILE:LINE:COLUMN<TAB>KIND<TAB>CONTAINER<TAB>NAME<TAB>HEADING\n"
         "  FILE is the file the declaration was read from (an include's path for what it "
         "holds),\n"
         "  at the declaration's name; KIND is one of\n" +
         kinds +
         ",\n"
         "  with \"class \" before a class method's; CONTAINER is the dotted path of what "
         "declares it\n"
         "  (\"TFoo\" for a member or a method body of TFoo, \"TFoo.Run\" for a local of that "
         "body),\n"
         "  empty for the unit's own; HEADING is the declaration as written on one line, "
         "comments\n"
         "  dropped. TAB, \"\\\" and control characters in a field are written as \\t, \\\\ "
         "and \\xNN.\n"
         "--json: one JSON object a line for each file: {\"file\", \"files\" (the file and its\n"
         "  includes), \"uses\", \"symbols\"}; a symbol has name, kind, line, column, column16, "
         "start and\n"
         "  end ([line, column] of its range, end just after it), heading, parent (an index into\n"
         "  symbols, or -1), container, and where they apply file (an index into files), type,\n"
         "  qualifier, ancestors, visibility, section and flags.\n"
         "--tags: a tags file in the format of Universal Ctags, sorted, for vim -t NAME and nvim "
         "-t:\n"
         "  veltrane-symbols -R --tags src > tags\n"
         "Exit status: 0 all scanned and written, 1 a file or directory could not be read (the\n"
         "others are scanned), 2 usage error, 3 the output could not be written, 4 out of "
         "memory.\n";
}

int Usage() {
  std::fputs(UsageText().c_str(), stderr);
  return kUsage;
}

// Returns false on a usage error and prints nothing itself; main then calls Usage. Parsing goes on
// after --help, so an unknown option behind it is still an error, but --help needs no path.
bool ParseArguments(int argc, char** argv, Options& options) {
  bool onlyPaths = false;
  bool formatGiven = false;
  for (int k = 1; k < argc; ++k) {
    const char* arg = argv[k];
    // A lone "-" counts as a path, as does whatever follows "--". The order of the tests matters:
    // arg[1] is read only once arg[0] is known to be '-', so an empty argument is not read past
    // its end.
    if (onlyPaths || arg[0] != '-' || arg[1] == '\0') {
      options.paths.emplace_back(arg);
    } else if (std::strcmp(arg, "--") == 0) {
      onlyPaths = true;
    } else if (std::strcmp(arg, "--help") == 0) {
      options.help = true;
    } else if (std::strcmp(arg, "-R") == 0 || std::strcmp(arg, "--recurse") == 0) {
      options.recursive = true;
    } else if (std::strcmp(arg, "--json") == 0 || std::strcmp(arg, "--tags") == 0) {
      // One format at most: --json with --tags is refused, and so is the same one given twice.
      if (formatGiven) return false;
      formatGiven = true;
      // The two names first differ at index 2, after the dashes: 'j' for --json, 't' for --tags.
      options.format = arg[2] == 'j' ? Format::kJson : Format::kTags;
    } else if (std::strcmp(arg, "-I") == 0) {
      if (k + 1 >= argc) return false;
      // Takes the next argument whatever it looks like, even one that starts with a dash. The
      // directories keep their command-line order, which is the order of the search.
      options.includeDirectories.emplace_back(argv[++k]);
    } else {
      return false;
    }
  }
  return options.help || !options.paths.empty();
}

// What one scan hands to the writing callback in main. Success is told by an empty error and a
// false outOfMemory, not by out, so that a file may yield no output without being a failure.
struct Scanned {
  std::string out;
  std::string error;  // "PATH: why" of a file that could not be read
  bool outOfMemory = false;
};

nlohmann::json Position(const FileSymbols& file, const Symbol& symbol, std::uint32_t offset) {
  const TextPosition at = file.files[symbol.file].lines.Position(offset);
  return nlohmann::json::array({at.line + 1, at.column + 1});
}

// Builds the whole object in memory and returns it as one line. texts runs parallel to file.files:
// entry k is the text of file k, and entry 0 that of the file asked for.
std::string JsonOf(const FileSymbols& file, std::span<const std::string_view> texts) {
  using nlohmann::json;
  json files = json::array();
  for (const SourceFile& source : file.files) {
    json entry = {{"path", source.path}};
    // The file asked for has no includer and gets only its path; the other three keys describe an
    // include directive.
    if (source.includedFrom >= 0) {
      // Indexed by the value of the include status, so the order here must follow that
      // enumeration, and a new status needs a new entry.
      static constexpr const char* kStatuses[] = {"scanned", "not found", "cycle", "too deep",
                                                  "read on its own"};
      // The directive stands in the including file, so its offset becomes a line through that
      // file's table, not the included one's.
      const SourceFile& from = file.files[static_cast<std::size_t>(source.includedFrom)];
      entry["includedFrom"] = source.includedFrom;
      entry["line"] = from.lines.Position(source.includeOffset).line + 1;
      entry["status"] = kStatuses[static_cast<int>(source.status)];
    }
    files.push_back(std::move(entry));
  }
  json uses = json::array();
  for (const UsedUnit& use : file.uses) {
    // Indexed by the kind of the use, so it must be kept in step with that enumeration.
    static constexpr const char* kKinds[] = {"uses", "requires", "contains"};
    const TextPosition at = file.files[use.file].lines.Position(use.offset);
    json entry = {{"name", file.Text(use.name)},
                  {"kind", kKinds[static_cast<int>(use.kind)]},
                  {"line", at.line + 1},
                  {"column", at.column + 1}};
    // Index 0, the file asked for, is left out: a reader takes a missing "file" as 0. Symbols
    // below follow the same rule.
    if (use.file != 0) entry["file"] = use.file;
    if (!use.inFile.empty()) entry["in"] = file.Text(use.inFile);
    if (use.section != Section::kNone) entry["section"] = SectionName(use.section);
    uses.push_back(std::move(entry));
  }
  json symbols = json::array();
  // Each symbol gives exactly one entry, in order. The parent indexes rely on this: leaving a
  // symbol out here would make the later ones point at the wrong entry.
  for (std::size_t k = 0; k < file.symbols.size(); ++k) {
    const Symbol& s = file.symbols[k];
    const SourceFile& source = file.files[s.file];
    const TextPosition at = source.lines.Position(s.nameOffset);
    const std::string_view text = s.file < texts.size() ? texts[s.file] : "";
    // column counts bytes and column16 UTF-16 units from the same line start. For Foo in "{é}
    // Foo", five bytes but four units come before the name, so column is 6 and column16 is 5.
    json entry = {
        {"name", file.Name(s)},
        {"kind", KindName(s.kind)},
        {"line", at.line + 1},
        {"column", at.column + 1},
        {"column16", Utf16Column(text, source.lines.LineStart(at.line), s.nameOffset) + 1},
        {"start", Position(file, s, s.start)},
        {"end", Position(file, s, s.end)},
        {"heading", file.Text(s.heading)},
        {"parent", s.parent},
        {"container", ContainerOf(file, k)}};
    if (s.file != 0) entry["file"] = s.file;
    if (!s.type.empty()) entry["type"] = file.Text(s.type);
    if (!s.qualifier.empty()) entry["qualifier"] = file.Text(s.qualifier);
    // The ancestors of all symbols lie in one list, and each symbol owns a run of it:
    // firstAncestor 3 with a count of 2 reads entries 3 and 4.
    if (s.ancestorCount > 0) {
      json ancestors = json::array();
      for (std::uint16_t a = 0; a < s.ancestorCount; ++a)
        ancestors.push_back(file.Text(file.ancestors[s.firstAncestor + a]));
      entry["ancestors"] = std::move(ancestors);
    }
    if (s.visibility != Visibility::kNone) entry["visibility"] = VisibilityName(s.visibility);
    if (s.section != Section::kNone) entry["section"] = SectionName(s.section);
    json flags = json::array();
    if (s.Has(kDeclarationOnly)) flags.push_back("declaration");
    if (s.Has(kClassMember)) flags.push_back("class");
    if (s.Has(kHasGenerics)) flags.push_back("generic");
    if (s.Has(kIncomplete)) flags.push_back("incomplete");
    if (s.Has(kDefaultProperty)) flags.push_back("default");
    if (!flags.empty()) entry["flags"] = std::move(flags);
    symbols.push_back(std::move(entry));
  }
  json object = {{"file", file.files[0].path},
                 {"files", std::move(files)},
                 {"uses", std::move(uses)},
                 {"symbols", std::move(symbols)}};
  // Invalid UTF-8 cannot occur (sources are decoded), but a dump must never throw.
  return object.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

// Runs on several threads at once. It shares only the constant options and makes its own
// DiskIncludes, and it reports failures in the result instead of printing them, so that main can
// report them in file order.
Scanned ScanFile(const std::string& path, const Options& options) {
  Scanned result;
  try {
    veltrane::Result<std::string> read = ReadSourceFile(path);
    if (!read) {
      result.error = read.error().message;
      return result;
    }
    // A reference, not a copy: read must stay alive until the output is built, as texts holds a
    // view of it.
    const std::string& text = *read;
    DiskIncludes includes(options.includeDirectories, options.files);
    const FileSymbols file = ScanDeclarations(text, path, &includes);
    std::vector<std::string_view> texts{text};
    // Owns the include texts while texts only views them. Growing this vector moves the pointers,
    // not the strings, so the views made earlier stay valid.
    std::vector<std::shared_ptr<const std::string>> held;
    for (std::size_t k = 1; k < file.files.size(); ++k) {
      // An include that was not scanned has no text to fetch. It still gets an empty view, since
      // dropping it would shift the later texts against their file numbers.
      held.push_back(file.files[k].status == IncludeStatus::kScanned
                         ? includes.TextOf(file.files[k].path)
                         : nullptr);
      texts.push_back(held.back() ? std::string_view(*held.back()) : std::string_view());
    }
    switch (options.format) {
      case Format::kText:
        AppendSymbolLines(file, result.out);
        break;
      case Format::kJson:
        result.out = JsonOf(file, texts);
        break;
      case Format::kTags:
        AppendTagLines(file, texts, result.out);
        break;
    }
  } catch (const std::bad_alloc&) {
    // Drops output that may be half built, and gives its memory back before the file is tried
    // again.
    result = Scanned();
    result.outOfMemory = true;
  }
  return result;
}

// A full disk or a closed output is reported once; nothing more can be written after it.
bool WriteOut(std::string_view text) {
  // Success may mean no more than that the text is in the stream's buffer. A failure can therefore
  // show at a later call, or only at the flush that ends main.
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size()) return true;
  std::fprintf(stderr, "veltrane-symbols: cannot write the output: %s\n", std::strerror(errno));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) return Usage();
  if (options.help) return std::fputs(UsageText().c_str(), stdout) < 0 ? kOutputFailed : kScanned;
  // Static because the stream goes on using it until it is closed, and a megabyte is much to ask
  // of the stack. It has to be set before the first write to the stream.
  static char buffer[1 << 20];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

  int status = kScanned;
  std::vector<std::string> files;
  for (const std::string& path : options.paths) {
    if (!DirectoryIdentity(path)) {
      files.push_back(path);  // a file, or what reading will report
    } else if (!options.recursive) {
      std::fprintf(stderr, "veltrane-symbols: %s: is a directory (-R reads directories)\n",
                   path.c_str());
      status = kUnreadable;
    } else {
      // A directory that cannot be listed does not spoil the walk: it is reported, and the files
      // found elsewhere below the path are still scanned.
      SourceWalk walk = PascalSourcesBelow(path);
      for (const std::string& dir : walk.unreadable) {
        std::fprintf(stderr, "veltrane-symbols: cannot read %s: %s\n", dir.c_str(),
                     "the directory cannot be listed");
        status = kUnreadable;
      }
      files.insert(files.end(), std::make_move_iterator(walk.files.begin()),
                   std::make_move_iterator(walk.files.end()));
    }
  }

  // Written as includes name them, so that a file reached both ways is one file.
  for (std::string& file : files) file = std::filesystem::path(file).lexically_normal().string();
  // Made after the names are normalized, as it is compared by name, and before the threads start.
  // The set holds a name once, but the vector keeps repeats, so a file given twice is scanned
  // twice.
  options.files = std::make_shared<const DiskIncludes::PathSet>(files.begin(), files.end());

  // Filled by the writing callback in file order, without a place for files that could not be
  // read: an index here is not an index into files.
  std::vector<std::string> tagLines;
  // Serves as the thread count of the scan and again for sorting the tags. With 8 cores the scan
  // may run 512 files ahead of the writing.
  const unsigned cores = CoreCount();
  // Far enough ahead that one large file holds up no other thread for long.
  const std::size_t ahead = 64 * static_cast<std::size_t>(cores);
  const bool delivered = RunInOrder<Scanned>(
      files.size(), cores, ahead,
      [&](std::size_t k, bool alone) -> std::optional<Scanned> {
        // Scanning happens here and all printing in the second callback, which is what keeps
        // output and messages in the order of files.
        Scanned result = ScanFile(files[k], options);
        // Memory that ran out beside other files may be enough for this one alone.
        if (result.outOfMemory && !alone) return std::nullopt;
        return result;
      },
      [&](std::size_t k, Scanned& result) {
        if (result.outOfMemory) {
          // Pushes out the buffered results of earlier files first, so that the message comes
          // after them where both streams go to the same place.
          std::fflush(stdout);
          std::fprintf(stderr, "veltrane-symbols: out of memory while scanning %s\n",
                       files[k].c_str());
          status = kOutOfMemory;
          return false;
        }
        if (!result.error.empty()) {
          std::fflush(stdout);
          std::fprintf(stderr, "veltrane-symbols: cannot read %s\n", result.error.c_str());
          status = kUnreadable;
          // True asks for the next file: an unread file costs only its own output, and status
          // remembers it.
          return true;
        }
        if (options.format == Format::kTags) {
          tagLines.push_back(std::move(result.out));
        } else if (!WriteOut(result.out)) {
          status = kOutputFailed;
          return false;
        }
        return true;
      });
  // The callback has already set status and reported the cause. Leaving here also keeps a tags
  // file that lacks some of its files from being written.
  if (!delivered) return status;
  if (options.format == Format::kTags) {
    // The sort needs memory for the tags of all files together, so it can fail where each scan
    // alone succeeded.
    try {
      const std::vector<std::string> pieces = TagsFileText(tagLines, cores);
      for (const std::string& piece : pieces)
        if (!WriteOut(piece)) return kOutputFailed;
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "veltrane-symbols: out of memory while sorting the tags\n");
      return kOutOfMemory;
    }
  }
  // Some file systems report a failed write only when the file is flushed or closed.
  if (std::fflush(stdout) != 0 || std::fclose(stdout) != 0) {
    // With a buffer of a megabyte, a short output reaches the system only at this flush, so a full
    // disk may first be noticed here.
    std::fprintf(stderr, "veltrane-symbols: cannot write the output: %s\n", std::strerror(errno));
    return kOutputFailed;
  }
  // Either kScanned or kUnreadable by now, as the other outcomes have returned above.
  return status;
}
