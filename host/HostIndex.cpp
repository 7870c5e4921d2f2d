#include "host/HostIndex.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/FileNames.h"
#include "platform/SourceText.h"
#include "symbols/DiskIncludes.h"
#include "symbols/IndexSources.h"
#include "symbols/ScanDeclarations.h"

namespace veltrane::hosteditor {

namespace {

namespace fs = std::filesystem;

bool IsDirectory(const std::string& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

// With its links resolved, as the editor names the files it opens, so that a file the index
// gives is the file an editor holds.
std::string DirectoryPath(std::string_view dir) {
  std::error_code ignored;
  fs::path path = fs::weakly_canonical(fs::absolute(fs::path(dir), ignored), ignored);
  return symbols::IndexPath(path.lexically_normal().string());
}

void AddOnce(std::vector<std::string>& list, std::string entry) {
  if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(std::move(entry));
}

bool SameRoots(const symbols::IndexRoots& a, const symbols::IndexRoots& b) {
  return a.trees == b.trees && a.dirs == b.dirs && a.files == b.files;
}

}  // namespace

symbols::IndexRoots HostIndexRoots(const std::string& projectFile,
                                   const std::vector<std::string>& openFiles,
                                   const std::optional<std::string>& searchPath,
                                   const std::optional<std::string>& rootDir) {
  symbols::IndexRoots roots;
  auto addDir = [&roots](std::string_view dir) {
    if (dir.empty()) return;
    std::string path = DirectoryPath(dir);
    if (IsDirectory(path)) AddOnce(roots.dirs, std::move(path));
  };
  if (!projectFile.empty()) addDir(ExtractFilePath(projectFile));
  for (const std::string& file : openFiles) addDir(ExtractFilePath(file));
  if (searchPath)
    for (std::string_view entry : SearchListEntries(*searchPath)) addDir(entry);
  if (rootDir && !rootDir->empty()) {
    // The original IDE keeps its library's sources in one of these below its root; a root
    // without either is a source tree itself, as the FPC sources' root is.
    for (const char* sources : {"Source", "Sources"}) {
      const std::string tree = DirectoryPath(JoinPath(*rootDir, sources));
      if (IsDirectory(tree)) AddOnce(roots.trees, tree);
    }
    if (roots.trees.empty() && IsDirectory(DirectoryPath(*rootDir)))
      roots.trees.push_back(DirectoryPath(*rootDir));
  }
  return roots;
}

HostIndex::HostIndex() : resolver_(std::make_unique<symbols::ScopeResolver>(*this)) {}

HostIndex::~HostIndex() {
  {
    std::lock_guard lock(prefetchMutex_);
    stopping_ = true;
  }
  prefetchChanged_.notify_all();
  if (prefetcher_.joinable()) prefetcher_.join();
}

void HostIndex::Prefetch(const std::string& path) {
  {
    std::lock_guard lock(prefetchMutex_);
    if (std::find(prefetchQueue_.begin(), prefetchQueue_.end(), path) == prefetchQueue_.end())
      prefetchQueue_.push_back(path);
    if (!prefetcher_.joinable()) {
      try {
        prefetcher_ = std::thread([this] { PrefetchLoop(); });
      } catch (const std::system_error&) {
        prefetchQueue_.clear();  // no thread to be had: the first jump reads them instead
        return;
      }
    }
  }
  prefetchChanged_.notify_all();
}

void HostIndex::WaitUntilPrefetched() {
  std::unique_lock lock(prefetchMutex_);
  prefetchChanged_.wait(lock, [this] { return prefetchQueue_.empty() && !prefetching_; });
}

void HostIndex::PrefetchLoop() {
  for (;;) {
    std::string path;
    {
      std::unique_lock lock(prefetchMutex_);
      prefetching_ = false;
      prefetchChanged_.notify_all();
      prefetchChanged_.wait(lock, [this] { return stopping_ || !prefetchQueue_.empty(); });
      if (stopping_) return;
      path = std::move(prefetchQueue_.front());
      prefetchQueue_.pop_front();
      prefetching_ = true;
    }
    // The units are found by name in the whole index; a window that closes meanwhile does not
    // wait for the build.
    {
      std::unique_lock lock(prefetchMutex_);
      while (!stopping_ && !index_.Built())
        prefetchChanged_.wait_for(lock, std::chrono::milliseconds(50));
      if (stopping_) return;
    }
    const std::shared_ptr<const symbols::FileSymbols> symbols = SymbolsOf(path);
    if (!symbols) continue;
    (void)resolver_->Get({path, 0});
    // Every unit sees System, and ObjPas in the modes that load it, without naming them.
    std::vector<std::string> units = {"System", "ObjPas"};
    for (const symbols::UsedUnit& used : symbols->uses)
      units.emplace_back(symbols->Text(used.name));
    for (const std::string& unit : units) {
      {
        std::lock_guard lock(prefetchMutex_);
        if (stopping_) return;
      }
      const std::vector<std::string> files = UnitFiles(unit);
      if (!files.empty()) (void)resolver_->Get({files.front(), 0});
    }
  }
}

bool HostIndex::SetRoots(symbols::IndexRoots roots) {
  if (started_ && SameRoots(roots, roots_)) return false;
  roots_ = roots;
  index_.SetRoots(std::move(roots));
  {
    std::lock_guard lock(mutex_);
    scanned_.clear();
    unitNames_.reset();
  }
  if (started_) {
    index_.Refresh();
  } else {
    index_.StartBuild();
    started_ = true;
  }
  return true;
}

void HostIndex::Refresh() {
  if (!started_) return;
  {
    std::lock_guard lock(mutex_);
    scanned_.clear();
    unitNames_.reset();
  }
  index_.Refresh();
}

void HostIndex::SetOpenText(const std::string& path, std::uint64_t generation,
                            const std::function<std::string()>& text) {
  std::lock_guard lock(mutex_);
  OpenText& open = open_[path];
  if (open.text && open.generation == generation) return;
  open.generation = generation;
  open.text = std::make_shared<const std::string>(text());
  open.symbols.reset();
}

void HostIndex::ForgetOpenText(const std::string& path) {
  std::lock_guard lock(mutex_);
  open_.erase(path);
  // What was scanned before the file was opened may not be what it was saved with.
  scanned_.erase(path);
}

void HostIndex::KeepOpenTexts(const std::vector<std::string>& paths) {
  std::lock_guard lock(mutex_);
  std::erase_if(open_, [&paths](const auto& entry) {
    return std::find(paths.begin(), paths.end(), entry.first) == paths.end();
  });
}

std::vector<std::string> HostIndex::UnitFiles(std::string_view unitName) {
  std::vector<std::string> files = index_.UnitFiles(unitName);
  // An open unit that is not indexed yet (its directory was just added) is found all the same.
  std::lock_guard lock(mutex_);
  for (const auto& [path, open] : open_) {
    const std::string name = ExtractFileName(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || !symbols::IsIndexedSourceName(name)) continue;
    const std::string_view stem = std::string_view(name).substr(0, dot);
    const bool same = stem.size() == unitName.size() &&
                      std::equal(stem.begin(), stem.end(), unitName.begin(), [](char a, char b) {
                        return std::tolower(static_cast<unsigned char>(a)) ==
                               std::tolower(static_cast<unsigned char>(b));
                      });
    if (same && std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
  }
  return files;
}

std::shared_ptr<const symbols::FileSymbols> HostIndex::SymbolsOf(const std::string& path) {
  std::shared_ptr<const std::string> openText;
  {
    std::lock_guard lock(mutex_);
    if (const auto open = open_.find(path); open != open_.end()) {
      if (open->second.symbols) return open->second.symbols;
      openText = open->second.text;
    } else if (const auto it = scanned_.find(path); it != scanned_.end()) {
      return it->second;
    }
  }
  if (openText) {
    // Its includes from the disk, as the index reads them.
    symbols::DiskIncludes includes;
    auto symbols = std::make_shared<const symbols::FileSymbols>(
        symbols::ScanDeclarations(*openText, path, &includes));
    std::lock_guard lock(mutex_);
    const auto open = open_.find(path);
    if (open != open_.end() && open->second.text == openText) open->second.symbols = symbols;
    return symbols;
  }
  std::shared_ptr<const symbols::FileSymbols> symbols = index_.SymbolsOf(path);
  if (!symbols) return nullptr;
  std::lock_guard lock(mutex_);
  constexpr std::size_t kKept = 2048;
  if (scanned_.size() >= kKept) scanned_.clear();
  scanned_[path] = symbols;
  return symbols;
}

std::shared_ptr<const std::string> HostIndex::TextOf(const std::string& path) {
  const symbols::FileStamp stamp = symbols::StampOf(path);
  {
    std::lock_guard lock(mutex_);
    if (const auto open = open_.find(path); open != open_.end()) return open->second.text;
    if (const auto it = disk_.find(path); it != disk_.end() && it->second.stamp == stamp)
      return it->second.text;
  }
  Result<std::string> text = ReadSourceFile(path);
  if (!text) return nullptr;
  auto shared = std::make_shared<const std::string>(std::move(*text));
  std::lock_guard lock(mutex_);
  constexpr std::size_t kKept = 512;
  if (disk_.size() >= kKept) disk_.clear();
  disk_[path] = {stamp, shared};
  return shared;
}

std::vector<std::string> HostIndex::UnitNames() {
  {
    std::lock_guard lock(mutex_);
    if (unitNames_) return *unitNames_;
  }
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const symbols::IndexedSource& source : symbols::ListIndexSources(roots_).units) {
    const std::string name = ExtractFileName(source.path);
    std::string stem = name.substr(0, name.rfind('.'));
    if (seen.insert(stem).second) names.push_back(std::move(stem));
  }
  std::lock_guard lock(mutex_);
  unitNames_ = names;
  return names;
}

}  // namespace veltrane::hosteditor
