#pragma once
// The unit files of a search list's directories by case-folded name, so that resolving a used
// unit costs a lookup instead of a stat in each of a thousand directories. It answers as
// FileSearch does along the same list, for the directories as they were listed.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/DirectoryList.h"

namespace veltrane {

// Directory contents read already, by the directory's text as a search list names it.
using DirectoryListings = std::unordered_map<std::string, std::vector<DirectoryName>>;

class UnitFileIndex final {
 public:
  // Whether a search tries the name itself, in the process's current directory, before the
  // list's directories.
  enum class CurrentDirectory { Searched, Skipped };

  // Lists the current directory (unless skipped) and each directory of the list once, keeping
  // the regular files whose names end in ".pas" or ".pp" in any letter case. A directory found in
  // listings is taken from there instead of being read again.
  void Build(std::string searchList, DirectoryListings listings = {},
             CurrentDirectory current = CurrentDirectory::Searched);
  void Clear();
  bool Built() const { return built_; }
  const std::string& SearchList() const { return searchList_; }

  // FileSearch(name, SearchList()) over the directories as they were listed: the first one
  // holding the name, exactly or else in another letter case (the smallest such spelling),
  // spelled as on disk. Names the index does not hold (with a "/", or of another extension) are
  // searched on disk. An index that skips the current directory searches the list's alone; the
  // directory given to TryFirst is searched before all others.
  std::string Search(std::string_view name) const;

  // Lists directory ("": the current one) so that searches try it first, until another is named
  // or the index is cleared or built again: one index serves callers that differ in the directory
  // they start in.
  void TryFirst(std::string directory);

 private:
  struct Hit {
    std::uint32_t directory = 0;         // position in directories_
    std::vector<std::string> spellings;  // sorted
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>{}(text);
    }
  };
  using Spellings = std::unordered_map<std::string, std::vector<std::string>, TextHash,
                                       std::equal_to<>>;  // sorted, by folded name
  struct First {
    bool named = false;
    bool unlisted = false;  // exists but could not be read: its files are tried on disk
    std::string directory;
    Spellings files;
  };

  std::string PathOf(std::uint32_t directory, std::string_view spelling) const;

  bool built_ = false;
  bool searchesCurrent_ = true;
  std::string searchList_;
  // Position 0 is the current directory, where the name itself is tried (""), unless it is
  // skipped; then the list's non-empty entries in order.
  std::vector<std::string> directories_;
  // Directories that exist but could not be read: their files are tried on disk, in order.
  std::vector<std::uint32_t> unlisted_;
  std::unordered_map<std::string, Hit, TextHash, std::equal_to<>> files_;
  First first_;
};

}  // namespace veltrane
