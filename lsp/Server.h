#pragma once
// The language server's message handling: JSON-RPC requests and notifications in, responses and
// log messages out, with the server's state from initialize to exit.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/OutlinedText.h"
#include "lsp/Parallel.h"
#include "lsp/ServerSettings.h"
#include "lsp/UnitDefinition.h"
#include "lsp/WorkspaceIndex.h"
#include "lsp/WorkspaceIndexer.h"

namespace veltrane::lsp {

// JSON-RPC and protocol error codes.
enum ErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
  kRequestCancelled = -32800,
};

inline constexpr std::size_t kMaxWorkspaceSymbols = 500;

class Server final {
 public:
  // Takes one message body to write; the server calls it from one thread at a time.
  using Sender = std::function<void(std::string_view body)>;

  explicit Server(Sender send, unsigned workers = CoreCount());
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // The bodies read together, in order. A $/cancelRequest among them cancels the requests among
  // them that it names: they are answered as cancelled.
  void HandleBatch(const std::vector<std::string>& bodies);
  void Handle(std::string_view body) { HandleBatch({std::string(body)}); }
  // A frame whose header could not be read.
  void HandleFramingError(const std::string& why);

  bool Exited() const { return exited_; }
  // 0 when shutdown came before exit, else 1.
  int ExitCode() const { return shutDown_ ? 0 : 1; }

  // Waits until the background indexing has read every file, for tests and benchmarks.
  void WaitForIndex();

 private:
  using json = nlohmann::json;

  void HandleMessage(const json& message, const std::vector<std::string>& cancelled);
  void HandleRequest(const json& id, const std::string& method, const json& params);
  void HandleNotification(const std::string& method, const json& params);

  // Requests answer with the JSON text of their result in *result, or false with the reason for
  // refusing the params in *err.
  [[nodiscard]] bool Initialize(const json& params, std::string* result, std::string* err);
  void Initialized();
  [[nodiscard]] bool DocumentSymbol(const json& params, std::string* result, std::string* err);
  [[nodiscard]] bool WorkspaceSymbol(const json& params, std::string* result, std::string* err);
  [[nodiscard]] bool Definition(const json& params, std::string* result, std::string* err);

  void DidOpen(const json& params);
  void DidChange(const json& params);
  void DidClose(const json& params);
  void DidSave(const json& params);
  void DidChangeWatchedFiles(const json& params);

  // The document's current text outlined: its open buffer, else its file. False, after a log
  // message, when neither can be read.
  [[nodiscard]] bool OutlineDocument(const std::string& key, OutlinedText* out);
  // The index learns of a workspace file from its buffer, or from disk when text is none.
  void Reindex(const std::string& key, const std::string* text);
  bool InWorkspace(const std::string& path) const;

  void Send(const json& message);
  void Reply(const json& id, std::string_view result);
  void ReplyError(const json& id, int code, std::string_view message);
  void Log(int type, std::string_view text);

  Sender send_;
  std::mutex sendMutex_;
  unsigned workers_;

  bool initialized_ = false;
  bool shutDown_ = false;
  bool exited_ = false;
  bool watchRegistration_ = false;  // the client lets us ask for file change events
  ServerSettings settings_;
  std::vector<std::string> folders_;
  std::map<std::string, std::string, std::less<>> buffers_;  // open documents by key
  std::optional<UnitLocator> locator_;
  WorkspaceIndex index_;
  std::unique_ptr<WorkspaceIndexer> indexer_;  // last: stopped before what it uses goes
};

// How the server keys a document: the path of a file: URI, the URI itself otherwise.
std::string DocumentKey(std::string_view uri);

}  // namespace veltrane::lsp
