#pragma once
// Filling the workspace index in the background: every Pascal file below the workspace folders,
// read and outlined on all cores.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lsp/OutlineTurns.h"
#include "lsp/WorkspaceIndex.h"
#include "parser/ParserSettings.h"
#include "platform/Result.h"

namespace veltrane::lsp {

// The symbols of the file on disk; fails as ReadFileInto does when it cannot be read.
Result<std::shared_ptr<const FileSymbols>> IndexFile(const std::string& path,
                                                     const ParserSettings& settings,
                                                     OutlineTurns& turns);

// The files found and how many of them could be read, for the report when the indexing ends.
struct IndexingResult {
  std::size_t files = 0;
  std::size_t unread = 0;
};

class WorkspaceIndexer final {
 public:
  // Starts at once; done is called on the indexing thread when every file is in. The settings,
  // the index and the turns must outlive the indexer.
  WorkspaceIndexer(std::vector<std::string> folders, const ParserSettings& settings,
                   WorkspaceIndex& index, OutlineTurns& turns, unsigned workers,
                   std::function<void(const IndexingResult&)> done = {});
  // Stops the indexing early and waits for its threads.
  ~WorkspaceIndexer();
  WorkspaceIndexer(const WorkspaceIndexer&) = delete;
  WorkspaceIndexer& operator=(const WorkspaceIndexer&) = delete;

  // Waits until every file is in.
  void Wait();

 private:
  void Run(std::vector<std::string> folders, const ParserSettings& settings, WorkspaceIndex& index,
           OutlineTurns& turns, unsigned workers,
           const std::function<void(const IndexingResult&)>& done);

  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace veltrane::lsp
