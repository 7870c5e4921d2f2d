#pragma once
// Include files on disk: the resolver that programs hand the scanner.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/IncludeResolver.h"

namespace veltrane::symbols {

// Looks for a name in the including file's directory, then in each search directory in order;
// a name without an extension also as NAME.inc, NAME.pp and NAME.pas, as Free Pascal does. Names
// match without regard to the letter case of their last component, "\" counts as "/", and paths
// are given lexically normal ("a/b/../c.inc" is "a/c.inc"). Texts are decoded as source files
// and kept, so that each file is read once.
class DiskIncludes final : public IncludeResolver {
 public:
  using PathSet = std::set<std::string, std::less<>>;
  // Paths in readOnTheirOwn (lexically normal) are found but not read: the caller reads them.
  explicit DiskIncludes(std::vector<std::string> searchDirectories = {},
                        std::shared_ptr<const PathSet> readOnTheirOwn = nullptr);

  std::optional<IncludedText> Resolve(std::string_view name,
                                      std::string_view fromDirectory) override;

  // The text of a file this resolver gave; none for any other path.
  std::shared_ptr<const std::string> TextOf(const std::string& path) const;

 private:
  std::optional<IncludedText> Read(const std::string& path);

  std::vector<std::string> searchDirectories_;
  std::shared_ptr<const PathSet> readOnTheirOwn_;
  std::map<std::string, std::shared_ptr<const std::string>, std::less<>> texts_;
};

}  // namespace veltrane::symbols
