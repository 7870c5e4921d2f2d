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
  // Lists the current directory and each directory of the list once, keeping the regular files
  // whose names end in ".pas" or ".pp" in any letter case. A directory found in listings is
  // taken from there instead of being read again. currentDirectory stands in for the process's
  // own, where the name itself is tried first; empty: the process's.
  void Build(std::string searchList, DirectoryListings listings = {},
             std::string currentDirectory = {});
  void Clear();
  bool Built() const { return built_; }
  const std::string& SearchList() const { return searchList_; }

  // FileSearch(name, SearchList()) over the directories as they were listed: the first one
  // holding the name, exactly or else in another letter case (the smallest such spelling),
  // spelled as on disk. Names the index does not hold (with a "/", or of another extension) are
  // searched on disk.
  std::string Search(std::string_view name) const;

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

  std::string PathOf(std::uint32_t directory, std::string_view spelling) const;

  bool built_ = false;
  std::string searchList_;
  // Position 0 is the current directory, where the name itself is tried ("" for the process's);
  // then the list's non-empty entries in order.
  std::vector<std::string> directories_;
  // Directories that exist but could not be read: their files are tried on disk, in order.
  std::vector<std::uint32_t> unlisted_;
  std::unordered_map<std::string, Hit, TextHash, std::equal_to<>> files_;
};

}  // namespace veltrane
