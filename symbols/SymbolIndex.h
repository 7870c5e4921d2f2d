#pragma once
// One index of every declaration below a set of directories and files, which the navigator's
// "find everywhere" and the language server query: units by name, declarations by name, and the
// scanned declarations of a file.
//
// What is indexed: units, programs, libraries and packages (.pas .pp .lpr .dpr .dpk, any letter
// case; a Lazarus .lpk is XML, not Pascal). An .inc file belongs to the file that includes it: its
// declarations carry the includer as their unit and the .inc file and its lines as where they
// stand. The include is looked for in the includer's directory first, as the compiler does; with no
// compiler include path to go by, a name found nowhere there is taken from the .inc files of the
// indexed trees and directories, the running system's before other targets', the nearest to the
// includer first. A unit of the roots that another unit includes as a whole (JEDI's
// jwawindows.pas includes some 450) keeps its declarations under itself.
//
// Threads: every member may be called from one thread while the index builds or refreshes on
// others. During a StartBuild, queries see what is indexed so far; during a Refresh, the
// previous complete state until the refreshed one replaces it whole.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "parser/FindMatch.h"
#include "platform/LargeTextTurns.h"
#include "symbols/Symbols.h"

namespace veltrane::symbols {

struct IndexRoots {
  std::vector<std::string> trees;  // directories walked recursively (the platform's listing order)
  std::vector<std::string> dirs;   // directories listed without their subdirectories
  std::vector<std::string> files;  // single files (the project's units, the active unit)
  bool operator==(const IndexRoots&) const = default;
};

struct DeclarationHit {
  std::string unitPath;  // the unit (or program/package) file that holds it
  std::string file;      // where it stands: unitPath, or the {$I} file it comes from
  int line = 0;          // 0-based line of its name in file
  int column = 0;        // 0-based byte column of its name
  SymbolKind kind = SymbolKind::kType;
  std::string name;                   // the identifier
  std::string heading;                // one line, as the scanner gives it
  std::string container;              // the enclosing declaration's name, "" at unit level
  MatchKind match = MatchKind::None;  // how the name matches the query
};

// How far the running build or refresh has come: the sources it has looked at, of those it found.
// Both are 0 before the walk of the roots ends.
struct BuildProgress {
  std::size_t done = 0;
  std::size_t total = 0;
};

class SymbolIndex final {
 public:
  // Large texts are scanned in the turns given, shared with the owner's other work on them so
  // that their peaks never add up; without any, in the index's own.
  explicit SymbolIndex(LargeTextTurns* turns = nullptr);
  ~SymbolIndex();  // stops a running build
  SymbolIndex(const SymbolIndex&) = delete;
  SymbolIndex& operator=(const SymbolIndex&) = delete;

  // Takes effect at the next StartBuild or Refresh.
  void SetRoots(IndexRoots roots);
  // Indexes the roots anew in the background, on all cores; returns at once. A build that runs
  // is stopped first.
  void StartBuild();
  // Returns once no build or refresh runs.
  void WaitUntilBuilt();
  // Whether WaitUntilBuilt would return at once and a build has been started.
  bool Built() const;
  // Of the build or refresh that runs, or of the last one.
  BuildProgress Progress() const;
  // In the background as well: walks the roots again, rescans the files whose size or
  // modification time changed (or an include's did), scans new ones and drops those that went.
  // Before any build it is StartBuild.
  void Refresh();
  // The editor's text of a file wins over the disk from now on: an indexed file (or the file
  // an indexed unit includes) is rescanned from it at once, on the calling thread.
  void SetBuffer(const std::string& path, std::string text);
  // The same for a text the caller keeps too: shared, not copied.
  void SetBuffer(const std::string& path, std::shared_ptr<const std::string> text);
  // Back to the disk's text, rescanned at once.
  void ForgetBuffer(const std::string& path);

  // The files of a unit by name (case-insensitive), best first: those outside directories named
  // after another target before those in them, and in each group the .pas files before the
  // .pp files, each in the order of the roots (files, dirs, then trees, each as given; a
  // tree's files in walk order).
  std::vector<std::string> UnitFiles(std::string_view unitName) const;

  // Declarations whose names match the query as the navigator's find matches captions (prefix,
  // substring, subsequence, A-Z folded), best first, at most limit. Parameters and what is
  // declared inside a routine are left out; a declaration that several units include from one
  // file is given once, for the best of them. Order: the match kind; the name equal to the
  // query; types, routines and units before constants, variables, properties and enumerators,
  // and those before fields; the interface before the implementation; outside directories of
  // another target before in them; the shorter name; the shorter unit path; the unit path;
  // the position. The search for substrings and subsequences is shared among the cores.
  std::vector<DeclarationHit> Find(std::string_view query, std::size_t limit) const;

  // The scanned declarations of one indexed file (a unit, program or package), shared; none for
  // a file that is not indexed. The index keeps only what Find gives (the full scans of the
  // Free Pascal and Lazarus sources take about 800 MB): the file is scanned again
  // as it was indexed, from the editor's buffers and the disk as they are now, and the last few
  // scans are kept for the next call.
  std::shared_ptr<const FileSymbols> SymbolsOf(const std::string& path) const;

  // "PATH: why" for each root, file or directory that could not be read by the last build or
  // refresh; the rest was indexed.
  std::vector<std::string> Problems() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace veltrane::symbols
