#include "host/HostIndex.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/FileNames.h"
#include "platform/SourceText.h"
#include "symbols/IndexSources.h"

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

}  // namespace

symbols::IndexRoots HostIndexRoots(const std::string& projectFile,
                                   const std::vector<std::string>& openFiles,
                                   const std::optional<std::string>& searchPath,
                                   const std::optional<std::string>& rootDir,
                                   const std::vector<std::string>& projectUnits) {
  symbols::IndexRoots roots;
  for (const std::string& unit : projectUnits) AddOnce(roots.files, unit);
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
    // The original IDE keeps its library's sources in one of these below its root (the host
    // leads both to the Free Pascal sources); the root itself may be where the host is
    // installed, no tree to walk.
    for (const char* sources : {"Source", "Sources"}) {
      const std::string tree = DirectoryPath(JoinPath(*rootDir, sources));
      if (IsDirectory(tree)) AddOnce(roots.trees, tree);
    }
  }
  return roots;
}

HostIndex::HostIndex() = default;

HostIndex::~HostIndex() {
  {
    std::lock_guard lock(prefetchMutex_);
    stopping_ = true;
  }
  prefetchChanged_.notify_all();
  if (prefetcher_.joinable()) prefetcher_.join();
}

bool HostIndex::SetRoots(symbols::IndexRoots roots) {
  if (started_ && roots == roots_) {
    RefreshIfDue();
    return false;
  }
  roots_ = roots;
  source_.SetRoots(roots);
  index_.SetRoots(std::move(roots));
  started_ ? index_.Refresh() : index_.StartBuild();
  started_ = true;
  refreshDue_ = false;
  source_.IndexStarted();
  return true;
}

void HostIndex::Refresh() {
  if (!started_) return;
  refreshDue_ = true;
  RefreshIfDue();
}

void HostIndex::RefreshIfDue() {
  if (!refreshDue_ || !index_.Built()) return;
  refreshDue_ = false;
  index_.Refresh();
  source_.IndexStarted();
}

void HostIndex::SetOpenText(const std::string& path, std::uint64_t generation,
                            const std::function<std::string()>& text) {
  RefreshIfDue();
  const auto given = generations_.find(path);
  if (given != generations_.end() && given->second == generation) return;
  generations_[path] = generation;
  auto shared = std::make_shared<const std::string>(text());
  // The index first, as the source's view reads what the index holds.
  index_.SetBuffer(path, *shared);
  source_.SetBuffer(path, std::move(shared));
}

void HostIndex::ForgetOpenText(const std::string& path) {
  if (generations_.erase(path) == 0) return;
  index_.ForgetBuffer(path);
  source_.ForgetBuffer(path);
}

void HostIndex::FileChanged(const std::string& path) {
  if (generations_.count(path)) return;  // its open text counts, not the disk's
  // The index scans what reads the file again only as a buffer comes or goes: given the disk's
  // text and then let go, it reads the file as saved and keeps no older scan of it.
  if (Result<std::string> saved = ReadSourceFile(path)) {
    index_.SetBuffer(path, std::move(*saved));
    index_.ForgetBuffer(path);
  }
  source_.ForgetBuffer(path);
  const std::string name = ExtractFileName(path);
  const std::vector<std::string> files = source_.UnitFiles(name.substr(0, name.rfind('.')));
  if (std::find(files.begin(), files.end(), symbols::IndexPath(path)) == files.end()) Refresh();
}

void HostIndex::KeepOpenTexts(const std::vector<std::string>& paths) {
  std::vector<std::string> gone;
  for (const auto& [path, generation] : generations_)
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) gone.push_back(path);
  for (const std::string& path : gone) ForgetOpenText(path);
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
    (void)resolver_.Get({path, 0});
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
      if (!files.empty()) (void)resolver_.Get({files.front(), 0});
    }
  }
}

}  // namespace veltrane::hosteditor
