#pragma once
// Shows the client how the index build goes: work-done progress ($/progress begin, reports of the
// files done of all, end) on a token the server asked the client to create, or, for a client
// without it, one log message when the build ends.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "symbols/SymbolIndex.h"

namespace veltrane::lsp {

// window/logMessage types.
inline constexpr int kLogError = 1;
inline constexpr int kLogWarning = 2;
inline constexpr int kLogInfo = 3;

// The most problems of a build that are logged one by one.
inline constexpr std::size_t kLoggedProblems = 20;

class IndexProgress final {
 public:
  using Send = std::function<void(const nlohmann::json& message)>;

  // Watches the build that index has just started, on a thread of its own, sending through
  // send. An empty token means no progress, only the log message at the end. The index must
  // outlive this.
  IndexProgress(const symbols::SymbolIndex& index, std::string token, Send send,
                std::chrono::milliseconds interval = std::chrono::milliseconds(200));
  // Ends the watch; a build still running is reported as ended.
  ~IndexProgress();
  IndexProgress(const IndexProgress&) = delete;
  IndexProgress& operator=(const IndexProgress&) = delete;

  // The client refused to create the token: no more progress on it.
  void Refused();
  // Nothing more is sent at all: the client is going away.
  void Quiet();
  // Returns once the end has been sent.
  void Wait();

 private:
  void Run(std::chrono::milliseconds interval);
  void Progress(nlohmann::json value);
  void Log(int type, const std::string& text);

  const symbols::SymbolIndex& index_;
  const std::string token_;
  const Send send_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  bool refused_ = false;
  bool quiet_ = false;
  bool ended_ = false;
  std::thread thread_;  // last: started once the rest is set
};

}  // namespace veltrane::lsp
