#pragma once
// Where a used unit's file is, for the navigator and the language server alike: along a first
// directory, the host's library search path, every directory below the local libraries and every
// directory below the VCL source, in that order; the unit's .pas file, else its .pp file, the
// name matched in any letter case. The first search walks the directories and lists them into an
// index, which the searches after it reuse until the search is cleared.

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

 private:
  FirstDirectory first_;
  std::string vclDirs_;
  std::string localDirs_;
  UnitFileIndex index_;
};

}  // namespace veltrane
