#pragma once
// Where a used unit's file is, for the navigator and the language server alike: along a first
// directory, the host's library search path, every directory below the local libraries and every
// directory below the VCL source, in that order; the unit's .pas file, else its .pp file, the
// name matched in any letter case. Directories that the walks found named after another target
// (rtl/win32, lcl/interfaces/qt5) come after all others, .pas and .pp files alike, so that a unit
// kept once per target is the running system's: rtl/unix/dos.pp, not rtl/emx/dos.pas. The first
// search walks the directories and lists them into an index, which the searches after it reuse
// until the search is cleared.

#include <functional>
#include <string>
#include <string_view>

#include "browser/UnitFileIndex.h"

namespace veltrane {

// What a search goes along, as its caller's settings and host have them at that search.
struct UnitSearchPaths {
  // The host's library search path, a search list. Asked for only when the directories are
  // listed, as the host keeps it in its registry.
  std::function<std::string()> libraryPath;
  std::string_view localLibraries;  // LocalLibPath's text
  std::string_view vclPath;
};

class UnitSearch final {
 public:
  // Where a unit's name is tried before the lists: the process's current directory, as the IDE
  // does, or the directory of the document that names the unit, since a language server's own
  // directory means nothing to its client.
  enum class FirstDirectory { Current, Document };

  explicit UnitSearch(FirstDirectory first) : first_(first) {}

  // The unit's file; the name with ".pas" when it is found nowhere. A Document search starts in
  // documentDirectory ("": the current one), a Current search ignores it. A directory list that
  // came out empty is walked again at each search, so that a path set since then counts.
  std::string Find(std::string_view unitName, const UnitSearchPaths& paths,
                   std::string_view documentDirectory = {});

  // Files may have come or gone: the next search walks and lists the directories again.
  void Clear();

  // The walks below the VCL source and below the local libraries, as search lists: empty until a
  // search needs them.
  const std::string& VclDirs() const { return vclDirs_; }
  const std::string& LocalDirs() const { return localDirs_; }

  // The search lists of the last search: "." for a Current search, the library path and the
  // walks' directories not named after another target; then those named after one, searched only
  // when the first list holds neither the unit's .pas nor its .pp file.
  const std::string& SearchList() const { return index_.SearchList(); }
  const std::string& LaterSearchList() const { return laterIndex_.SearchList(); }

 private:
  // A walk's directories in two search lists, each in walk order: those not named after another
  // target, and those named after one.
  struct Ranked {
    std::string first;
    std::string later;
  };

  FirstDirectory first_;
  std::string vclDirs_;
  std::string localDirs_;
  Ranked vclRanked_;
  Ranked localRanked_;
  UnitFileIndex index_;       // along SearchList()
  UnitFileIndex laterIndex_;  // along LaterSearchList()
};

}  // namespace veltrane
