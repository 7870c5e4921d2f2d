#pragma once
// Where an indexed unit's include directives lead. The compiler looks in the including file's
// directory and then along its include path; an index has no include path, so a name found
// nowhere in the directory is taken from the .inc files of the indexed roots: the running
// system's before other targets', then the one nearest to the includer, then the first listed.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "symbols/FileStamp.h"
#include "symbols/IncludeResolver.h"
#include "symbols/IndexSources.h"
#include "symbols/IndexTexts.h"

namespace veltrane::symbols {

// The .inc files of the roots by their names, A-Z folded, and the units the roots hold.
class IncludeCatalog final {
 public:
  IncludeCatalog() = default;
  explicit IncludeCatalog(std::vector<IndexedSource> includes,
                          const std::vector<IndexedSource>& units = {});

  bool IsUnit(const std::string& path) const { return units_.count(path) != 0; }

  // The best file named name (as written, maybe with directories) for an includer in
  // fromDirectory (ending in "/"); empty for none.
  std::string Best(std::string_view name, std::string_view fromDirectory) const;

 private:
  std::vector<IndexedSource> includes_;
  std::unordered_map<std::string, std::vector<std::uint32_t>> byName_;
  std::unordered_set<std::string> units_;
};

// What the index may leave out of a unit's scan, as it changes none of the declarations it
// finds; the language server's full scans leave out nothing.
struct IncludeShortcuts {
  // An include of nothing but comments and closed conditionals, given as an empty text.
  bool inertAsEmpty = false;
  // A unit of the roots that another includes ({$I JwaWinType.pas}, 450 of them in JEDI's
  // jwawindows.pas), read on its own: its declarations are found once, under itself.
  bool unitsOnTheirOwn = false;
};

// One unit's resolver: it notes every include it read, with its stamp.
class IndexIncludes final : public IncludeResolver {
 public:
  IndexIncludes(const IncludeCatalog& catalog, IndexTexts& texts, IncludeShortcuts shortcuts)
      : catalog_(catalog), texts_(texts), shortcuts_(shortcuts) {}

  std::optional<IncludedText> Resolve(std::string_view name,
                                      std::string_view fromDirectory) override;

  std::vector<std::pair<std::string, FileStamp>>& read() { return read_; }

 private:
  std::optional<IncludedText> Take(const std::string& path);

  const IncludeCatalog& catalog_;
  IndexTexts& texts_;
  IncludeShortcuts shortcuts_;
  std::vector<std::pair<std::string, FileStamp>> read_;
};

}  // namespace veltrane::symbols
