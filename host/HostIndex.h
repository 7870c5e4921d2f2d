#pragma once
// The host's declaration index: every declaration below the directories the user works in and
// the libraries the host knows, with the scope rules that find what a name denotes. The text of
// an open file is the editor's, unsaved changes and all; every other file's is the disk's.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lsp/IndexUnitSource.h"
#include "symbols/ScopeResolver.h"
#include "symbols/SymbolIndex.h"

namespace veltrane::hosteditor {

// What the host indexes: the directories of the project and of the open files (without their
// subdirectories), each directory of the library search path (";"-separated, relative ones
// from the current directory), the source trees below the host's root directory ("Source"
// and "Sources", once where both lead to one), and the project's units wherever they stand
// (a program's "Unit in 'sub\unit.pas'"). Directories that are not there are left out.
symbols::IndexRoots HostIndexRoots(const std::string& projectFile,
                                   const std::vector<std::string>& openFiles,
                                   const std::optional<std::string>& searchPath,
                                   const std::optional<std::string>& rootDir,
                                   const std::vector<std::string>& projectUnits = {});

class HostIndex final {
 public:
  HostIndex();
  ~HostIndex();
  HostIndex(const HostIndex&) = delete;
  HostIndex& operator=(const HostIndex&) = delete;

  // Indexes the roots in the background when they differ from the last ones; true when so.
  bool SetRoots(symbols::IndexRoots roots);
  // Files on disk may have changed: the index reads its roots again, in the background, once
  // the build that runs is done (started again, it would throw away what it has read).
  void Refresh();
  void WaitUntilBuilt() { index_.WaitUntilBuilt(); }
  bool Built() const { return index_.Built(); }
  // Whether the roots hold a tree, whose build may take seconds rather than a moment.
  bool HasTrees() const { return !roots_.trees.empty(); }
  symbols::BuildProgress Progress() const { return index_.Progress(); }

  // The editor's text of an open file; text is asked for only when generation differs from the
  // one given last.
  void SetOpenText(const std::string& path, std::uint64_t generation,
                   const std::function<std::string()>& text);
  void ForgetOpenText(const std::string& path);
  // Forgets the texts of files no longer open under those names (a file saved under another).
  void KeepOpenTexts(const std::vector<std::string>& paths);
  // The file on disk was written (saved from the editor): what was read of it goes, and a file
  // the index does not know yet is looked for by a refresh.
  void FileChanged(const std::string& path);

  symbols::ScopeResolver& Resolver() { return resolver_; }
  std::vector<std::string> UnitFiles(std::string_view unitName) {
    return source_.UnitFiles(unitName);
  }
  std::shared_ptr<const symbols::FileSymbols> SymbolsOf(const std::string& path) {
    return source_.SymbolsOf(path);
  }
  std::shared_ptr<const std::string> TextOf(const std::string& path) {
    return source_.TextOf(path);
  }

  // Reads, on a thread of its own, the declarations of the file and of the units it uses, so
  // that the first jump from it finds them read (the units FPC's Classes uses take some 50 ms).
  void Prefetch(const std::string& path);
  // Returns once no prefetch waits or runs.
  void WaitUntilPrefetched();

 private:
  void RefreshIfDue();
  void PrefetchLoop();

  symbols::SymbolIndex index_;
  // The language server's view of the same kind of index: units by name, texts from the open
  // files or the disk, what was read kept until the index or a text changes.
  lsp::IndexUnitSource source_{index_};
  symbols::ScopeResolver resolver_{source_};
  symbols::IndexRoots roots_;
  bool started_ = false;
  bool refreshDue_ = false;
  std::map<std::string, std::uint64_t> generations_;  // of the open texts given

  std::mutex prefetchMutex_;
  std::condition_variable prefetchChanged_;
  std::deque<std::string> prefetchQueue_;
  bool prefetching_ = false;
  bool stopping_ = false;
  std::thread prefetcher_;
};

}  // namespace veltrane::hosteditor
