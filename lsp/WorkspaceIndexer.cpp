/*
 * Finds the Pascal files below a set of folders on a background thread, outlines them in parallel
 * and puts their symbols into a shared index. A file that fails is counted and the rest go on. An
 * atomic flag lets the destructor cut the run short, and the callback runs on the background
 * thread once the parallel loop is over.
 */
#include "lsp/WorkspaceIndexer.h"

#include <new>

#include "lsp/OutlinedText.h"
#include "platform/Parallel.h"
#include "lsp/PascalFiles.h"
#include "platform/SourceText.h"

namespace veltrane::lsp {

Result<std::shared_ptr<const FileSymbols>> IndexFile(const std::string& path,
                                                     const ParserSettings& settings,
                                                     OutlineTurns& turns) {
  std::string bytes;
  if (Status read = ReadFileInto(path, &bytes); !read) return read.error();
  OutlinedText outlined;
  // Only a cancel stops an outline, and none comes here.
  if (!OutlineText(std::move(bytes), settings, turns, &outlined))
    return Error{ErrorKind::Unreadable, path + ": not outlined"};
  return IndexOutline(path, outlined.tree, outlined.lines.Lines());
}

// std::thread copies its arguments, so the references travel in std::cref and std::ref. The thread
// may run before the constructor returns; stop_ is ready by then because thread_ is declared after
// it.
WorkspaceIndexer::WorkspaceIndexer(std::vector<std::string> folders, const ParserSettings& settings,
                                   WorkspaceIndex& index, OutlineTurns& turns, unsigned workers,
                                   std::function<void(const IndexingResult&)> done)
    : thread_(&WorkspaceIndexer::Run, this, std::move(folders), std::cref(settings),
              std::ref(index), std::ref(turns), workers, std::move(done)) {}

// The flag goes up before the join: files not yet begun are skipped, one already being outlined is
// finished.
WorkspaceIndexer::~WorkspaceIndexer() {
  stop_ = true;
  Wait();
}

void WorkspaceIndexer::Wait() {
  if (thread_.joinable()) thread_.join();
}

void WorkspaceIndexer::Run(std::vector<std::string> folders, const ParserSettings& settings,
                           WorkspaceIndex& index, OutlineTurns& turns, unsigned workers,
                           const std::function<void(const IndexingResult&)>& done) {
  const std::vector<std::string> files = PascalFilesBelow(folders);
  std::atomic<std::size_t> unread{0};
  ParallelFor(files.size(), workers, [&](std::size_t k) {
    if (stop_) return;
    try {
      if (auto file = IndexFile(files[k], settings, turns)) {
        index.PutIndexed(std::move(file).value());
        return;
      }
    } catch (const std::bad_alloc&) {
      // A file too large to outline in the memory left is one not read; the others go on.
    }
    ++unread;
  });
  // A stopped run reports nothing, since the files it skipped are missing from unread.
  if (!stop_ && done) done({files.size(), unread});
}

}  // namespace veltrane::lsp
