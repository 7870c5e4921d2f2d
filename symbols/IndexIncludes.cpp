#include "symbols/IndexIncludes.h"

#include "platform/AsciiText.h"
#include "platform/FileNames.h"
#include "symbols/IncludeNames.h"

namespace veltrane::symbols {

namespace {

// Directories that two paths share from their start.
std::size_t SharedDirectories(std::string_view a, std::string_view b) {
  std::size_t shared = 0;
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n && a[k] == b[k]; ++k)
    if (a[k] == '/') ++shared;
  return shared;
}

// Whether path's directory ends in the whole directories of tail ("unix/" of "rtl/unix/a.inc",
// not of "rtl/aunix/a.inc"), A-Z folded.
bool EndsWithDirectories(std::string_view path, std::string_view tail) {
  const std::string directory = LowerAsciiText(ExtractFilePath(path));
  if (!std::string_view(directory).ends_with(tail)) return false;
  return directory.size() == tail.size() || directory[directory.size() - tail.size() - 1] == '/';
}

}  // namespace

IncludeCatalog::IncludeCatalog(std::vector<IndexedSource> includes,
                               const std::vector<IndexedSource>& units)
    : includes_(std::move(includes)) {
  units_.reserve(units.size());
  // An .inc file that a root names is a unit only when nothing includes it.
  for (const IndexedSource& unit : units)
    if (!unit.includeOnItsOwn) units_.insert(unit.path);
  for (std::uint32_t k = 0; k < includes_.size(); ++k)
    byName_[LowerAsciiText(ExtractFileName(includes_[k].path))].push_back(k);
}

bool IncludeCatalog::SameFiles(const IncludeCatalog& other) const {
  return includes_ == other.includes_ && units_ == other.units_;
}

std::string IncludeCatalog::Best(std::string_view name, std::string_view fromDirectory) const {
  const std::string written = IncludeNameAsPath(LowerAsciiText(name));
  std::string fileName = ExtractFileName(written);
  if (!HasIncludeExtension(fileName)) fileName += ".inc";
  const auto it = byName_.find(fileName);
  if (it == byName_.end()) return {};
  // A name written with directories must end the candidate's path.
  const std::string tail = ExtractFilePath(written);
  const IndexedSource* best = nullptr;
  std::size_t bestShared = 0;
  for (const std::uint32_t k : it->second) {
    const IndexedSource& candidate = includes_[k];
    if (!tail.empty() && !EndsWithDirectories(candidate.path, tail)) continue;
    const std::size_t shared = SharedDirectories(candidate.path, fromDirectory);
    if (!best || (best->otherTarget && !candidate.otherTarget) ||
        (best->otherTarget == candidate.otherTarget && shared > bestShared)) {
      best = &candidate;
      bestShared = shared;
    }
  }
  return best ? best->path : std::string();
}

std::optional<IncludedText> IndexIncludes::Resolve(std::string_view name,
                                                   std::string_view fromDirectory) {
  if (name.empty()) return std::nullopt;
  const std::string file = IncludeNameAsPath(name);
  // As the compiler: the includer's directory first.
  const std::string base =
      file.front() == '/' || fromDirectory.empty() ? file : JoinPath(fromDirectory, file);
  for (const std::string& candidate : IncludeCandidates(base)) {
    if (std::optional<std::string> found = FindExistingFile(candidate))
      return Take(IndexPath(*found));
  }
  if (file.front() != '/') {
    // What the roots hold decides from here on: another file there may change it.
    usedCatalog_ = true;
    const std::string best = catalog_.Best(file, fromDirectory);
    if (!best.empty()) {
      if (std::optional<IncludedText> text = Take(best)) return text;
    }
  }
  // Noted as missing, so that a refresh rescans the unit once the file is there.
  read_.emplace_back(IndexPath(HasIncludeExtension(base) ? base : base + ".inc"), FileStamp{});
  return std::nullopt;
}

std::optional<IncludedText> IndexIncludes::Take(const std::string& path) {
  // Not noted as read: what this unit's records hold does not depend on it.
  if (shortcuts_.unitsOnTheirOwn && catalog_.IsUnit(path)) {
    usedCatalog_ = true;
    return IncludedText{path, nullptr};
  }
  std::optional<StampedText> text = texts_.Include(path);
  if (!text) return std::nullopt;
  read_.emplace_back(path, text->stamp);
  if (text->inert && shortcuts_.inertAsEmpty) {
    static const auto kNothing = std::make_shared<const std::string>();
    return IncludedText{path, kNothing};
  }
  return IncludedText{path, std::move(text->text)};
}

}  // namespace veltrane::symbols
