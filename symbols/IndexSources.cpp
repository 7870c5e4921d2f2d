/*
 * Turns the caller's roots into two lists without repeated paths, the units to scan and the
 * include files they may draw on, and gathers a message for what could not be read. Roots are
 * normalised first, then taken as single files, flat directories and whole trees, in that order.
 * One collector receives what they yield, so the first root to reach a file decides its place and
 * its flags. A root that cannot be used is noted and skipped, and the others still count.
 */
#include "symbols/IndexSources.h"

#include <filesystem>
#include <optional>
#include <unordered_set>

#include "platform/AsciiText.h"
#include "platform/DirectoryList.h"
#include "platform/FileNames.h"
#include "platform/TargetDirectories.h"
#include "symbols/PascalSources.h"

namespace veltrane::symbols {

namespace {

std::string_view Extension(std::string_view name, std::string& buffer) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // A dot before the last slash belongs to a directory: "a.b/readme" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return LowerInto(name.substr(dot), buffer);
}

class Collector {
 public:
  explicit Collector(IndexSources& out) : out_(out) {}

  // A file a listing or a walk found.
  void Found(const std::string& path, bool otherTarget) {
    if (IsIncludeName(path)) {
      // Units and includes have separate sets, so an .inc named as a file root can stand in units
      // and, when a directory also lists it, in includes too.
      if (seenIncludes_.insert(path).second) out_.includes.push_back({path, otherTarget, false});
    } else if (IsIndexedSourceName(path)) {
      AddUnit({path, otherTarget, false});
    }
  }

  void AddUnit(IndexedSource source) {
    // The set takes its own copy of the path before source is moved from. A later find of the same
    // path is dropped together with its otherTarget flag.
    if (seenUnits_.insert(source.path).second) out_.units.push_back(std::move(source));
  }

 private:
  IndexSources& out_;
  std::unordered_set<std::string> seenUnits_;
  std::unordered_set<std::string> seenIncludes_;
};

}  // namespace

bool IsIndexedSourceName(std::string_view name) {
  std::string buffer;
  const std::string_view extension = Extension(name, buffer);
  return extension == ".pas" || extension == ".pp" || extension == ".lpr" || extension == ".dpr" ||
         extension == ".dpk";
}

bool IsIncludeName(std::string_view name) {
  std::string buffer;
  return Extension(name, buffer) == ".inc";
}

std::string IndexPath(std::string_view path) {
  // Works on the spelling alone, without asking the disk: "src//lib/../a.pas" becomes "src/a.pas".
  // The root "/" keeps its slash.
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

IndexSources ListIndexSources(const IndexRoots& roots) {
  IndexSources out;
  Collector collector(out);
  for (const std::string& file : roots.files) {
    const std::string path = IndexPath(file);
    const std::optional<std::string> found = FindExistingFile(path);
    if (!found) {
      out.problems.push_back(path + ": no such file");
      continue;
    }
    // The extension is not checked here: a file named outright is taken as a unit whatever its
    // name ends in.
    collector.AddUnit({*found, false, IsIncludeName(*found)});
  }
  for (const std::string& dir : roots.dirs) {
    const std::string path = IndexPath(dir);
    const std::optional<std::vector<DirectoryName>> names = ListDirectoryNames(path);
    if (!names) {
      out.problems.push_back(path + ": the directory cannot be listed");
      continue;
    }
    // The directory is the caller's choice: its name never counts as another target's.
    for (const DirectoryName& entry : *names) {
      // One level only: subdirectories are not entered, and names that start with a dot are passed
      // over.
      if (entry.kind == EntryKind::File && entry.name.front() != '.')
        collector.Found(JoinPath(path, entry.name), false);
    }
  }
  for (const std::string& tree : roots.trees) {
    const std::string root = IndexPath(tree);
    // Asked before the walk, so that a root that is not there gives one message and no walk.
    if (!DirectoryIdentity(root)) {
      out.problems.push_back(root + ": the directory cannot be listed");
      continue;
    }
    SourceWalk walk = PascalSourcesBelow(root);
    for (const std::string& dir : walk.unreadable)
      out.problems.push_back(dir + ": the directory cannot be listed");
    // A walk lists a directory's files together: the directory's verdict is asked once.
    std::string lastDirectory;
    bool lastOther = false;
    for (const std::string& file : walk.files) {
      std::string_view directory(file);
      directory = directory.substr(0, directory.rfind('/'));
      // Compared with the previous file's directory only; if a directory came up again later, its
      // verdict would merely be asked once more.
      if (directory != lastDirectory) {
        lastDirectory = directory;
        lastOther = IsOtherTargetDirectory(directory, root);
      }
      collector.Found(file, lastOther);
    }
  }
  return out;
}

}  // namespace veltrane::symbols
