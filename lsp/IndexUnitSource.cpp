/*
 * Answers lookups of unit files, declarations, texts and includers from caches laid over the
 * declaration index, the open buffers and the disk. A typical lookup tries its cache under the
 * mutex, lets go of it for the slow read, then locks again and keeps the result only if the epochs
 * noted beforehand still hold. IndexStarted and SetBuffer bump those epochs and drop what they
 * make stale, so a lookup under way cannot put an old result back. Paths go through IndexPath
 * first, so that one file has one key.
 */
#include "lsp/IndexUnitSource.h"

#include <algorithm>
#include <set>

#include "platform/AsciiText.h"
#include "platform/FileNames.h"
#include "platform/SourceText.h"
#include "platform/Utf16Text.h"
#include "symbols/DiskIncludes.h"
#include "symbols/IndexSources.h"
#include "symbols/ScanDeclarations.h"

namespace veltrane::lsp {

namespace {

// An include's unit is asked of the index by a few of the names the include declares.
constexpr std::size_t kIncluderNames = 3;
constexpr std::size_t kIncluderHits = 64;
// Else the units whose includes are looked through: those near it are the ones that include it,
// and a tree's thousands are not scanned for one request.
constexpr std::size_t kIncluderCandidates = 256;

// The last dot decides, so "Vcl.Forms.PAS" is a unit with the stem "Vcl.Forms". The stem is a view
// into name and is set for other extensions too; without a dot it is left alone.
bool IsUnitFileName(std::string_view name, std::string_view* stem) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string extension = LowerAsciiText(name.substr(dot));
  *stem = name.substr(0, dot);
  return extension == ".pas" || extension == ".pp";
}

}  // namespace

IndexUnitSource::IndexUnitSource(const symbols::SymbolIndex& index, std::size_t textBudget,
                                 std::size_t keptSymbols)
    : index_(index), textBudget_(textBudget), keptSymbols_(keptSymbols) {}

// Only stores the roots: a listing made from the earlier ones stays in use until IndexStarted
// drops it.
void IndexUnitSource::SetRoots(symbols::IndexRoots roots) {
  std::lock_guard lock(mutex_);
  roots_ = std::move(roots);
}

// The open buffers stay, as they belong to the client and not to a build.
void IndexUnitSource::IndexStarted() {
  std::lock_guard lock(mutex_);
  ++buildEpoch_;
  unitFiles_.clear();
  symbols_.clear();
  symbolsByPath_.clear();
  ownScans_.clear();
  includers_.clear();
  listing_.reset();
  texts_.clear();
  textByPath_.clear();
  textBytes_ = 0;
}

// A null text closes the buffer, after which the file is read from the disk again.
void IndexUnitSource::SetBuffer(const std::string& path, std::shared_ptr<const std::string> text) {
  const std::string key = symbols::IndexPath(path);
  std::lock_guard lock(mutex_);
  ++bufferEpoch_;
  if (text) {
    buffers_.insert_or_assign(key, std::move(text));
  } else {
    buffers_.erase(key);
  }
  // What read the file, as a unit or as an include, was read from its old text.
  for (auto it = symbols_.begin(); it != symbols_.end();) {
    const auto& files = it->second->files;
    if (std::any_of(files.begin(), files.end(),
                    [&](const symbols::SourceFile& file) { return file.path == key; })) {
      // The map entry goes first, because its key lives in the list node that the next line frees.
      symbolsByPath_.erase(it->first);
      it = symbols_.erase(it);
    } else {
      ++it;
    }
  }
  ownScans_.erase(key);
  // The disk text goes too, so that after the buffer is closed the file is read anew and not as it
  // was before the edit.
  if (const auto it = textByPath_.find(key); it != textByPath_.end()) {
    textBytes_ -= it->second->second->size();
    texts_.erase(it->second);
    textByPath_.erase(it);
  }
}

void IndexUnitSource::ForgetBuffer(const std::string& path) {
  SetBuffer(path, nullptr);
}

// Takes the mutex itself, so it must not be called with the mutex held.
IndexUnitSource::Epochs IndexUnitSource::Now() {
  Epochs now;
  {
    std::lock_guard lock(mutex_);
    now.build = buildEpoch_;
    now.buffers = bufferEpoch_;
  }
  // Asked after the epochs: a build that starts later bumps the build epoch.
  now.built = index_.Built();
  return now;
}

// Suppose a lookup began at build 4 and a refresh starts meanwhile. If IndexStarted has already
// made it 5, the result is not kept; if not, it is kept only until IndexStarted clears the caches.
bool IndexUnitSource::StillNow(const Epochs& then) const {
  return then.built && then.build == buildEpoch_ && then.buffers == bufferEpoch_;
}

std::vector<std::string> IndexUnitSource::UnitFiles(std::string_view unitName) {
  const std::string folded = LowerAsciiText(unitName);
  {
    std::lock_guard lock(mutex_);
    if (const auto it = unitFiles_.find(folded); it != unitFiles_.end()) return it->second;
  }
  const Epochs then = Now();
  std::vector<std::string> files = index_.UnitFiles(unitName);
  std::lock_guard lock(mutex_);
  // Only the build counts here, in step with SetBuffer, which leaves unitFiles_ alone.
  if (then.built && then.build == buildEpoch_) unitFiles_.emplace(folded, files);
  return files;
}

std::shared_ptr<const symbols::FileSymbols> IndexUnitSource::SymbolsOf(const std::string& path) {
  const std::string key = symbols::IndexPath(path);
  {
    std::lock_guard lock(mutex_);
    if (const auto it = symbolsByPath_.find(key); it != symbolsByPath_.end()) {
      // Moves the entry to the front as the most recently used; splice keeps list iterators valid,
      // so the map needs no update.
      symbols_.splice(symbols_.begin(), symbols_, it->second);
      return it->second->second;
    }
  }
  const Epochs then = Now();
  std::shared_ptr<const symbols::FileSymbols> symbols = index_.SymbolsOf(key);
  if (!symbols) return ScannedOnItsOwn(key);
  std::lock_guard lock(mutex_);
  // Another thread may have stored the same file meanwhile; a second list node would have no map
  // entry of its own, and evicting it would remove the other's.
  if (StillNow(then) && !symbolsByPath_.count(key)) {
    symbols_.emplace_front(key, symbols);
    symbolsByPath_.emplace(key, symbols_.begin());
    while (symbols_.size() > keptSymbols_) {
      symbolsByPath_.erase(symbols_.back().first);
      symbols_.pop_back();
    }
  }
  return symbols;
}

std::shared_ptr<const symbols::FileSymbols> IndexUnitSource::ScannedOnItsOwn(
    const std::string& key) {
  const std::shared_ptr<const std::string> text = TextOf(key);
  if (!text) return nullptr;
  {
    std::lock_guard lock(mutex_);
    // Comparing pointers is enough: the kept scan holds its text alive, so a new text cannot have
    // the same address. A changed buffer or a text read anew therefore leads to a new scan.
    if (const auto it = ownScans_.find(key); it != ownScans_.end() && it->second.text == text)
      return it->second.symbols;
  }
  // Its includes as a program reading it would find them: beside it.
  symbols::DiskIncludes includes;
  auto symbols = std::make_shared<const symbols::FileSymbols>(
      symbols::ScanDeclarations(*text, key, &includes));
  std::lock_guard lock(mutex_);
  // Needs no epoch check: if the text changed during the scan, the comparison above turns this
  // entry down next time.
  ownScans_.insert_or_assign(key, OwnScan{text, symbols});
  return symbols;
}

std::shared_ptr<const std::string> IndexUnitSource::TextOf(const std::string& path) {
  const std::string key = symbols::IndexPath(path);
  {
    std::lock_guard lock(mutex_);
    if (const auto open = buffers_.find(key); open != buffers_.end()) return open->second;
  }
  return DiskText(key);
}

bool IndexUnitSource::SearchTextOf(const std::string& path,
                                   std::shared_ptr<const std::string>* buffer, std::string* bytes) {
  const std::string key = symbols::IndexPath(path);
  {
    std::lock_guard lock(mutex_);
    if (const auto open = buffers_.find(key); open != buffers_.end()) {
      *buffer = open->second;
      return true;
    }
  }
  // A null *buffer tells the caller that the text, if true is returned, is in *bytes.
  buffer->reset();
  if (!ReadFileInto(key, bytes)) return false;
  if (Utf16MarkOf(*bytes)) DecodeSourceText(*bytes);
  return true;
}

std::shared_ptr<const std::string> IndexUnitSource::DiskText(const std::string& key) {
  std::uint64_t epoch = 0;
  {
    std::lock_guard lock(mutex_);
    if (const auto it = textByPath_.find(key); it != textByPath_.end()) {
      texts_.splice(texts_.begin(), texts_, it->second);
      return it->second->second;
    }
    epoch = buildEpoch_;
  }
  Result<std::string> read = ReadSourceFile(key);
  if (!read) return nullptr;
  auto text = std::make_shared<const std::string>(std::move(read).value());
  std::lock_guard lock(mutex_);
  // A text larger than the whole budget is handed out but not kept, as it would push out all the
  // others and then itself.
  if (epoch != buildEpoch_ || text->size() > textBudget_ || textByPath_.count(key)) return text;
  texts_.emplace_front(key, text);
  textByPath_.emplace(key, texts_.begin());
  textBytes_ += text->size();
  // Drops the least recently used texts until the rest fit: with a budget of 64 MB, 60 held and 10
  // added, at least 6 must go. The new text is at the front and fits by itself, so it stays.
  while (textBytes_ > textBudget_) {
    textBytes_ -= texts_.back().second->size();
    textByPath_.erase(texts_.back().first);
    texts_.pop_back();
  }
  return text;
}

std::shared_ptr<const IndexUnitSource::Listing> IndexUnitSource::ListingNow() {
  symbols::IndexRoots roots;
  std::uint64_t epoch = 0;
  {
    std::lock_guard lock(mutex_);
    if (listing_) return listing_;
    roots = roots_;
    epoch = buildEpoch_;
  }
  // The index's own walk of the same roots: the same files in the same order.
  symbols::IndexSources sources = symbols::ListIndexSources(roots);
  auto listing = std::make_shared<Listing>();
  for (symbols::IndexedSource& include : sources.includes)
    listing->includes.push_back(std::move(include.path));
  std::set<std::string> names;
  for (symbols::IndexedSource& source : sources.units) {
    if (source.includeOnItsOwn) continue;
    std::string_view stem;
    const std::string name = ExtractFileName(source.path);
    // Two files Utils.pas and UTILS.PAS in different directories give one unit name, spelled as in
    // the first, but both are listed as files.
    if (IsUnitFileName(name, &stem) && names.insert(LowerAsciiText(stem)).second)
      listing->unitNames.emplace_back(stem);
    listing->files.push_back(std::move(source.path));
  }
  // As the navigator's find ranks names of one kind of match: the shorter first, then by name.
  std::sort(listing->unitNames.begin(), listing->unitNames.end(),
            [](const std::string& a, const std::string& b) {
              // No two names compare equal, since those differing only in case were merged above.
              if (a.size() != b.size()) return a.size() < b.size();
              return LowerAsciiText(a) < LowerAsciiText(b);
            });
  std::lock_guard lock(mutex_);
  if (epoch == buildEpoch_) listing_ = listing;
  return listing;
}

std::vector<std::string> IndexUnitSource::Files() {
  return ListingNow()->files;
}

std::vector<std::string> IndexUnitSource::Includes() {
  return ListingNow()->includes;
}

std::vector<std::string> IndexUnitSource::UnitNames() {
  return ListingNow()->unitNames;
}

std::string IndexUnitSource::IncluderOf(const std::string& includePath) {
  const std::string key = symbols::IndexPath(includePath);
  {
    std::lock_guard lock(mutex_);
    if (const auto it = includers_.find(key); it != includers_.end()) return it->second;
  }
  const Epochs then = Now();
  std::string includer = IncluderFound(key);
  if (includer.empty()) includer = IncluderNearby(key);
  std::lock_guard lock(mutex_);
  // An empty answer is kept as well, so that an include without a known unit does not cost the
  // whole search each time.
  if (StillNow(then)) includers_.emplace(key, includer);
  return includer;
}

std::string IndexUnitSource::IncluderFound(const std::string& key) {
  // The index finds what the include declares, and says which unit it was read for.
  const std::shared_ptr<const std::string> text = TextOf(key);
  if (!text) return {};
  const symbols::FileSymbols own = symbols::ScanDeclarations(*text, key, nullptr);
  std::size_t asked = 0;
  for (const symbols::Symbol& symbol : own.symbols) {
    if (asked >= kIncluderNames) break;
    // Parameters and members are passed over before counting, so that a class with many fields
    // uses up one try and not all of them.
    if (symbol.kind == symbols::SymbolKind::kParameter || symbol.parent >= 0) continue;
    ++asked;
    // Other files may declare the same name, so only a hit located in the include itself tells its
    // unit.
    for (const symbols::DeclarationHit& hit : index_.Find(own.Name(symbol), kIncluderHits))
      if (hit.file == key) return hit.unitPath;
  }
  return {};
}

std::string IndexUnitSource::IncluderNearby(const std::string& key) {
  // The units beside the include first, then those below its directory's parent.
  const std::string directory = ExtractFilePath(key);
  // The directory ends in a separator, which must come off to reach the parent: "/src/lib/" gives
  // "/src/".
  const std::string parent = ExtractFilePath(directory.substr(0, directory.size() - 1));
  std::vector<const std::string*> candidates;
  // Held until the end, because candidates points at the strings inside it.
  const std::shared_ptr<const Listing> listing = ListingNow();
  for (const std::string& file : listing->files)
    if (ExtractFilePath(file) == directory) candidates.push_back(&file);
  for (const std::string& file : listing->files) {
    // The limit stops only this second pass; units beside the include are all tried, however many.
    if (candidates.size() >= kIncluderCandidates) break;
    if (!parent.empty() && file.starts_with(parent) && ExtractFilePath(file) != directory)
      candidates.push_back(&file);
  }
  for (const std::string* file : candidates) {
    const auto symbols = SymbolsOf(*file);
    if (!symbols) continue;
    for (std::size_t f = 1; f < symbols->files.size(); ++f) {
      // An include that is named but was not scanned does not count.
      if (symbols->files[f].status == symbols::IncludeStatus::kScanned &&
          symbols->files[f].path == key)
        return *file;
    }
  }
  return {};
}

}  // namespace veltrane::lsp
