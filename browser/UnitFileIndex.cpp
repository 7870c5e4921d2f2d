/*
 * Resolves unit names from a single listing of a search list's directories: Build maps each
 * lower-case file name to the first listed directory that holds it, and Search reads that map.
 * Directories that exist but gave no listing are kept by position and tried on disk, so the order
 * of the list still decides. TryFirst holds a separate listing that Search asks before the rest;
 * Build clears it, so TryFirst has to come after Build. Units created later in a listed directory
 * are not seen.
 */
#include "browser/UnitFileIndex.h"

#include <algorithm>
#include <unordered_set>

#include "platform/AsciiText.h"
#include "platform/DirectoryList.h"
#include "platform/FileNames.h"

namespace veltrane {

namespace {

// A name the index holds, given in lower case: one component ending in ".pas" or ".pp".
bool IsIndexed(std::string_view folded) {
  // The keys are single file names, so a name with a directory part could never match one and
  // would count as missing; it is left to the disk search instead.
  if (folded.find('/') != std::string_view::npos || folded.find('\0') != std::string_view::npos)
    return false;
  return folded.ends_with(".pas") || folded.ends_with(".pp");
}

// The index's key of a name.
std::string Folded(std::string_view name) {
  return LowerAsciiText(name);
}

// The name as spelled on disk: itself when sorted spellings holds it, else the smallest one.
std::string_view Spelling(const std::vector<std::string>& spellings, std::string_view name) {
  // The spellings must be sorted and not empty. With Unit1.pas and unit1.pas on disk, UNIT1.PAS
  // gives Unit1.pas, as capitals sort first. The result may view name itself, which has to outlive
  // it.
  const bool exact = std::binary_search(spellings.begin(), spellings.end(), name);
  return exact ? name : std::string_view(spellings.front());
}

}  // namespace

void UnitFileIndex::Clear() {
  built_ = false;
  searchesCurrent_ = true;
  first_ = {};
  searchList_.clear();
  directories_.clear();
  unlisted_.clear();
  files_.clear();
}

void UnitFileIndex::Build(std::string searchList, DirectoryListings listings,
                          CurrentDirectory current) {
  Clear();
  searchList_ = std::move(searchList);
  built_ = true;
  searchesCurrent_ = current == CurrentDirectory::Searched;
  // The empty entry takes position 0, so the list ".;lib;;src" gives "", ".", "lib" and "src" at
  // positions 0 to 3.
  if (searchesCurrent_) directories_.emplace_back();
  for (std::string_view rest = searchList_; !rest.empty();) {
    const std::size_t semicolon = rest.find(';');
    const std::string_view entry = rest.substr(0, semicolon);
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    if (!entry.empty()) directories_.emplace_back(entry);
  }

  // A directory named a second time can add nothing: the first time it was searched wins.
  std::unordered_set<std::string_view> listed;
  // The set holds views into directories_, so that vector must not grow during this loop.
  for (std::uint32_t position = 0; position < directories_.size(); ++position) {
    const std::string& directory = directories_[position];
    if (!listed.insert(directory).second) continue;
    std::optional<std::vector<DirectoryName>> names;
    if (const auto known = listings.find(directory); known != listings.end()) {
      names = std::move(known->second);
    } else {
      names = ListDirectoryNames(directory);
    }
    if (!names) {
      // Searchable but not readable: a stat of an exact name still finds files there.
      if (DirectoryIdentity(directory.empty() ? "." : directory)) unlisted_.push_back(position);
      continue;
    }
    for (const DirectoryName& entry : *names) {
      if (entry.kind != EntryKind::File) continue;
      std::string folded = Folded(entry.name);
      if (!IsIndexed(folded)) continue;
      auto [it, inserted] = files_.try_emplace(std::move(folded));
      Hit& hit = it->second;
      if (inserted) hit.directory = position;
      // A name stays with the first directory that had it, and only further spellings from that
      // same directory are added. If position 1 has Foo.pas and position 3 has foo.pas, a search
      // for foo.pas still gives the Foo.pas of position 1.
      if (hit.directory != position) continue;
      hit.spellings.insert(std::upper_bound(hit.spellings.begin(), hit.spellings.end(), entry.name),
                           entry.name);
    }
  }
}

std::string UnitFileIndex::PathOf(std::uint32_t directory, std::string_view spelling) const {
  // The process's current directory stands for the name itself, which FileSearch gives without a
  // directory.
  const std::string& in = directories_[directory];
  return in.empty() ? std::string(spelling) : JoinPath(in, spelling);
}

std::string UnitFileIndex::Search(std::string_view name) const {
  const std::string folded = Folded(name);
  const bool indexed = IsIndexed(folded);
  if (first_.named) {
    // The current directory stands for the name itself, as in PathOf.
    const auto in = [this](std::string_view spelling) {
      return first_.directory.empty() ? std::string(spelling)
                                      : JoinPath(first_.directory, spelling);
    };
    // The listing cannot answer for these names, so the disk is asked; a miss in either branch
    // goes on to the list.
    if (!indexed || first_.unlisted) {
      if (auto found = FindExistingFile(in(name))) return *found;
    } else if (const auto it = first_.files.find(std::string_view(folded));
               it != first_.files.end()) {
      return in(Spelling(it->second, name));
    }
  }
  if (!built_ || !indexed) {
    // FileSearch also tries the name in the current directory, so an index that skips it has to
    // walk its directories itself.
    if (!built_ || searchesCurrent_) return FileSearch(name, searchList_);
    for (const std::string& directory : directories_) {
      if (auto found = FindExistingFile(JoinPath(directory, name))) return *found;
    }
    return {};
  }
  const auto it = files_.find(std::string_view(folded));
  // An unlisted directory matters only ahead of the hit: with a hit at position 5 and unlisted
  // positions 2 and 7, only 2 is tried on disk. Without a hit the limit is the number of
  // directories, so all unlisted ones are tried.
  const std::uint32_t limit =
      it == files_.end() ? static_cast<std::uint32_t>(directories_.size()) : it->second.directory;
  for (const std::uint32_t position : unlisted_) {
    if (position >= limit) break;
    if (auto found = FindExistingFile(PathOf(position, name))) return *found;
  }
  if (it == files_.end()) return {};

  return PathOf(limit, Spelling(it->second.spellings, name));
}

void UnitFileIndex::TryFirst(std::string directory) {
  // Naming the same directory again keeps its old listing, which makes repeated calls cheap but
  // does not refresh it.
  if (first_.named && first_.directory == directory) return;
  first_ = First{true, false, std::move(directory), {}};
  const std::optional<std::vector<DirectoryName>> names = ListDirectoryNames(first_.directory);
  if (!names) {
    // A directory that does not exist leaves this false and the files empty, so searches pass
    // straight on to the list.
    first_.unlisted =
        DirectoryIdentity(first_.directory.empty() ? "." : first_.directory).has_value();
    return;
  }
  for (const DirectoryName& entry : *names) {
    if (entry.kind != EntryKind::File) continue;
    std::string folded = Folded(entry.name);
    if (!IsIndexed(folded)) continue;
    std::vector<std::string>& spellings = first_.files[std::move(folded)];
    spellings.insert(std::upper_bound(spellings.begin(), spellings.end(), entry.name), entry.name);
  }
}

}  // namespace veltrane
