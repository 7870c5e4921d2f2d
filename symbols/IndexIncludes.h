#pragma once
// Where an indexed unit's include directives lead. The compiler looks in the including file's
// directory and then along its include path; an index has no include path, so a name found
// nowhere in the directory is taken from the .inc files of the indexed roots: the running
// system's before other targets', then the one nearest to the includer, then the first listed.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "symbols/FileStamp.h"
#include "symbols/IncludeResolver.h"
#include "symbols/IndexSources.h"
#include "symbols/IndexTexts.h"

namespace veltrane::symbols {

// The .inc files of the roots by their names, A-Z folded.
class IncludeCatalog final {
 public:
  IncludeCatalog() = default;
  explicit IncludeCatalog(std::vector<IndexedSource> includes);

  // The best file named name (as written, maybe with directories) for an includer in
  // fromDirectory (ending in "/"); empty for none.
  std::string Best(std::string_view name, std::string_view fromDirectory) const;

 private:
  std::vector<IndexedSource> includes_;
  std::unordered_map<std::string, std::vector<std::uint32_t>> byName_;
};

// One unit's resolver: it notes every include it gave, with its stamp. An inert include is
// given as an empty text unless whole: the index needs nothing of it, and a unit of the run-time
// library or of the JEDI headers would otherwise read the same configuration files again.
class IndexIncludes final : public IncludeResolver {
 public:
  IndexIncludes(const IncludeCatalog& catalog, IndexTexts& texts, bool whole)
      : catalog_(catalog), texts_(texts), whole_(whole) {}

  std::optional<IncludedText> Resolve(std::string_view name,
                                      std::string_view fromDirectory) override;

  std::vector<std::pair<std::string, FileStamp>>& read() { return read_; }

 private:
  std::optional<IncludedText> Take(const std::string& path);

  const IncludeCatalog& catalog_;
  IndexTexts& texts_;
  bool whole_;
  std::vector<std::pair<std::string, FileStamp>> read_;
};

}  // namespace veltrane::symbols
