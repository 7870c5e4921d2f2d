#pragma once
// The files an index reads: its roots walked and listed into the units it scans and the .inc
// files its units may include.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/SymbolIndex.h"

namespace veltrane::symbols {

// Units, programs, libraries and packages: .pas .pp .lpr .dpr .dpk, in any letter case.
bool IsIndexedSourceName(std::string_view name);
// .inc, in any letter case.
bool IsIncludeName(std::string_view name);

// Lexically normal, without a trailing "/": the one spelling a path has in the index, so that
// a file reached from two roots, or named by a caller, is one file.
std::string IndexPath(std::string_view path);

struct IndexedSource {
  std::string path;
  // Below a directory named after another target, as a tree's walk found it.
  bool otherTarget = false;
  // An .inc file that a root names on its own: indexed as a unit only when no unit includes it.
  bool includeOnItsOwn = false;
  bool operator==(const IndexedSource&) const = default;
};

struct IndexSources {
  std::vector<IndexedSource> units;     // files, dirs, then trees, each in order; each path once
  std::vector<IndexedSource> includes;  // the .inc files of the dirs and trees, in the same order
  std::vector<std::string> problems;    // "PATH: why"
};

IndexSources ListIndexSources(const IndexRoots& roots);

}  // namespace veltrane::symbols
