/*
 * Follows an index build from a background thread and tells the client about it through the send
 * callback. The thread sends a begin, polls the index, reports counts that changed, and closes
 * with an end message or a log line. One mutex guards the flags and each send; one condition
 * variable carries both the destructor's stop to the thread and the thread's end to Wait.
 */
#include "lsp/IndexProgress.h"

namespace veltrane::lsp {

namespace {

using nlohmann::json;

std::string FilesDone(const symbols::BuildProgress& progress) {
  return std::to_string(progress.done) + " of " + std::to_string(progress.total) + " files";
}

// Rounds down, so 2 of 3 files give 66, and 100 comes only when done reaches total. With nothing
// counted yet it gives 0 instead of dividing by zero.
unsigned Percentage(const symbols::BuildProgress& progress) {
  return progress.total == 0 ? 0 : static_cast<unsigned>(progress.done * 100 / progress.total);
}

}  // namespace

IndexProgress::IndexProgress(const symbols::SymbolIndex& index, std::string token, Send send,
                             std::chrono::milliseconds interval)
    : index_(index), token_(std::move(token)), send_(std::move(send)) {
  thread_ = std::thread([this, interval] { Run(interval); });
}

IndexProgress::~IndexProgress() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void IndexProgress::Refused() {
  std::lock_guard lock(mutex_);
  refused_ = true;
}

void IndexProgress::Quiet() {
  std::lock_guard lock(mutex_);
  quiet_ = true;
}

void IndexProgress::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return ended_; });
}

// Sent with the lock held, so that once Refused or Quiet returns nothing more goes out.
void IndexProgress::Progress(json value) {
  std::lock_guard lock(mutex_);
  if (token_.empty() || refused_ || quiet_) return;
  // send_ must not call Refused, Quiet or Wait on this thread: the mutex is held here and is not
  // recursive.
  send_({{"jsonrpc", "2.0"},
         {"method", "$/progress"},
         {"params", {{"token", token_}, {"value", std::move(value)}}}});
}

void IndexProgress::Log(int type, const std::string& text) {
  std::lock_guard lock(mutex_);
  if (quiet_) return;
  send_({{"jsonrpc", "2.0"},
         {"method", "window/logMessage"},
         {"params", {{"type", type}, {"message", text}}}});
}

void IndexProgress::Run(std::chrono::milliseconds interval) {
  // The client shows the begin as soon as it has created the token; waiting for its answer
  // would leave a short build unshown.
  Progress({{"kind", "begin"},
            {"title", "Indexing Pascal sources"},
            {"cancellable", false},
            {"percentage", 0}});
  // The end is looked for often, so that it is told soon; reports go at most once an interval.
  constexpr auto kPoll = std::chrono::milliseconds(5);
  symbols::BuildProgress shown;
  auto reported = std::chrono::steady_clock::now();
  bool stopped = false;
  for (;;) {
    // Built is asked before the counts, so that once it says true, the counts read next are no
    // older than the build's end.
    const bool built = index_.Built();
    const symbols::BuildProgress now = index_.Progress();
    const auto time = std::chrono::steady_clock::now();
    const bool changed = now.done != shown.done || now.total != shown.total;
    if (changed && (built || stopped || time - reported >= interval)) {
      shown = now;
      reported = time;
      Progress({{"kind", "report"}, {"message", FilesDone(now)}, {"percentage", Percentage(now)}});
    }
    if (built || stopped) break;
    std::unique_lock lock(mutex_);
    // True only on a stop, false when the poll time runs out. After a stop the loop goes round
    // once more, so that the last counts are still read and reported, whatever the interval.
    stopped = changed_.wait_for(lock, kPoll, [this] { return stop_; });
  }
  const std::size_t total = shown.total;
  const std::string text =
      stopped ? "indexing stopped after " + FilesDone(shown)
              : "indexed " + std::to_string(total) + " Pascal " + (total == 1 ? "file" : "files");
  bool progressShown = false;
  {
    std::lock_guard lock(mutex_);
    progressShown = !token_.empty() && !refused_;
  }
  if (progressShown) {
    Progress({{"kind", "end"}, {"message", text}});
  } else {
    Log(kLogInfo, text);
  }
  if (!stopped) {
    const std::vector<std::string> problems = index_.Problems();
    for (std::size_t k = 0; k < problems.size() && k < kLoggedProblems; ++k)
      Log(kLogWarning, "cannot index " + problems[k]);
    // With 23 problems, 20 are named and this line tells of 3 more.
    if (problems.size() > kLoggedProblems)
      Log(kLogWarning, "and " + std::to_string(problems.size() - kLoggedProblems) +
                           " more that cannot be indexed");
  }
  {
    std::lock_guard lock(mutex_);
    // Set after the last message, warnings included, so that Wait cannot return before them.
    ended_ = true;
  }
  changed_.notify_all();
}

}  // namespace veltrane::lsp
