#pragma once
// The language server's message handling: JSON-RPC requests and notifications in, responses and
// log messages out, with the server's state from initialize to exit.
//
// The messages are read on one thread, which applies the notifications (the documents' opening,
// changes and closing) in order. The requests that read, not change, run on threads of their
// own, each over the documents as they were when it was read and the declaration index as it is
// when it runs (during a build, what is indexed so far), and are answered as each is done: a long
// one holds up none of the others. The index builds in the background from initialized on.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/Cancellation.h"
#include "lsp/Definition.h"
#include "lsp/IndexProgress.h"
#include "lsp/IndexUnitSource.h"
#include "lsp/OutlinedText.h"
#include "lsp/ServerSettings.h"
#include "lsp/WorkspaceSymbols.h"
#include "platform/LargeTextTurns.h"
#include "platform/Parallel.h"
#include "symbols/ScopeResolver.h"
#include "symbols/SymbolIndex.h"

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
  // Called on a request's own thread before its work, with its id and its cancellation: tests
  // hold a request there to see what happens meanwhile.
  using RequestStarted = std::function<void(const nlohmann::json& id, const Cancellation&)>;

  explicit Server(Sender send, unsigned workers = CoreCount(), RequestStarted started = {});
  // After shutdown the requests still running are answered first; without one, they are
  // cancelled and their answers sent as they stop.
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // The bodies read together, in order. A $/cancelRequest cancels the request it names while it
  // runs, and the requests among these bodies that it names before they start.
  void HandleBatch(std::vector<std::string> bodies);
  void Handle(std::string body);
  // A frame whose header could not be read.
  void HandleFramingError(const std::string& why);

  bool Exited() const { return exited_; }
  // 0 when shutdown came before exit, else 1.
  int ExitCode() const { return shutDown_ ? 0 : 1; }

  // Waits until the background indexing has read every file and said so, for tests and
  // benchmarks.
  void WaitForIndex();
  // Waits until every request read so far is answered, for tests and benchmarks.
  void WaitForRequests();

 private:
  using json = nlohmann::json;
  // A request's work, on its own thread: appends the JSON of its result to *out, or returns false
  // with the reason for refusing its params in *err. It gives up early once cancelled.
  using Work = std::function<bool(const Cancellation&, std::string* out, std::string* err)>;

  void HandleMessage(json& message, const std::vector<std::string>& cancelled);
  void HandleRequest(const json& id, const std::string& method, const json& params);
  void HandleNotification(const std::string& method, json& params);

  // Requests that change the server's state, answered on the reading thread.
  [[nodiscard]] bool Initialize(const json& params, std::string* result, std::string* err);
  void Shutdown(const json& id);
  void Initialized();
  // Gives the index the roots of the folders and settings now, and builds it anew (refresh: on
  // what it holds) with the client shown how it goes.
  void BuildIndex(bool refresh);
  // A refresh asked for while the index was building, started once it is built.
  void RefreshIfDue();

  // The other requests: each checks its params and takes what it reads on the reading thread,
  // and gives the work that answers it; none, with the reason in *err, for bad params.
  [[nodiscard]] Work DocumentSymbol(const json& params, std::string* err);
  [[nodiscard]] Work FoldingRange(const json& params, std::string* err);
  [[nodiscard]] Work WorkspaceSymbol(const json& params, std::string* err);
  [[nodiscard]] Work Definition(const json& params, std::string* err);
  // The requests at a position in a document, answered by names' resolution.
  using PositionWork = std::function<void(const std::string& path, std::uint32_t offset,
                                          const Cancellation& cancel, std::string& out)>;
  [[nodiscard]] Work AtPosition(const json& params, std::string* err, PositionWork work);
  // The declarations of that kind (a body, a declared type) of the name at the position.
  [[nodiscard]] Work DefinitionsAt(const json& params, std::string* err, DefinitionKind kind);
  [[nodiscard]] Work Implementation(const json& params, std::string* err);
  [[nodiscard]] Work TypeDefinition(const json& params, std::string* err);
  [[nodiscard]] Work Hover(const json& params, std::string* err);
  [[nodiscard]] Work References(const json& params, std::string* err);
  [[nodiscard]] Work DocumentHighlight(const json& params, std::string* err);
  [[nodiscard]] Work Completion(const json& params, std::string* err);
  [[nodiscard]] Work SignatureHelp(const json& params, std::string* err);

  // Runs the work on a thread of the pool and answers the request when it is done.
  void Start(const json& id, Work work);
  void Answer(const json& id, const Work& work, const Cancellation& cancel);
  void Finished(std::uint64_t job);
  void Cancel(const json& params);
  void CancelAll();

  void DidOpen(json& params);
  void DidChange(json& params);
  void DidClose(const json& params);
  void DidSave(json& params);
  void DidChangeWatchedFiles(const json& params);
  void DidChangeWorkspaceFolders(const json& params);
  // Takes a text the client sent, decoded as a file would be.
  void Store(const std::string& key, std::string&& text);

  // The open document's text as it is now; none when it is not open.
  std::shared_ptr<const std::string> OpenText(const std::string& key) const;
  // The document outlined: its text when it was open, else its file. False, after a log message
  // when neither can be read, or when cancelled.
  [[nodiscard]] bool OutlineDocument(const std::string& key,
                                     std::shared_ptr<const std::string> text,
                                     const Cancellation& cancel, OutlinedText* out);
  // The index gets the open document's text (again, when changed) when it could hold the file,
  // and loses it when it no longer could.
  void GiveBuffer(const std::string& key, bool changed);
  // The texts of files as the client sees them now, for a request's thread.
  TextOf TextsNow() const;

  void Send(const json& message);
  void SendBody(std::string_view body);
  void Reply(const json& id, std::string_view result);
  void ReplyError(const json& id, int code, std::string_view message);
  void Log(int type, std::string_view text);

  Sender send_;
  std::mutex sendMutex_;
  RequestStarted started_;

  // Read and written on the reading thread only; fixed from initialize on, for the requests.
  bool initialized_ = false;
  bool shutDown_ = false;
  bool exited_ = false;
  bool watchRegistration_ = false;  // the client lets us ask for file change events
  bool workDoneProgress_ = false;   // the client shows progress on tokens we ask it to create
  bool indexStarted_ = false;
  bool refreshDue_ = false;
  std::uint64_t progressTokens_ = 0;
  std::string progressToken_;  // the last one asked for, also the id of that request
  ServerSettings settings_;
  std::vector<std::string> folders_;                 // the workspace folders as they are now
  symbols::IndexRoots roots_;                        // what the index was last given
  std::set<std::string, std::less<>> indexBuffers_;  // the open documents the index has
  // Open documents by key, each text shared with the requests that read it.
  std::map<std::string, std::shared_ptr<const std::string>, std::less<>> buffers_;

  LargeTextTurns turns_;  // before the index that scans in them
  symbols::SymbolIndex index_{&turns_};
  IndexUnitSource units_{index_};            // the index and the open documents, for resolving
  symbols::ScopeResolver resolver_{units_};  // kept across requests for its files' lookups
  std::unique_ptr<IndexProgress> progress_;  // after the index it watches

  struct Running {
    std::string id;  // as JSON text, so that 1 and "1" stay apart
    std::shared_ptr<Cancellation> cancel;
  };
  std::mutex runningMutex_;
  std::condition_variable allFinished_;
  std::map<std::uint64_t, Running> running_;
  std::uint64_t nextJob_ = 0;
  std::optional<json> shutdownId_;  // answered once the requests before it are

  std::unique_ptr<WorkerPool> pool_;  // last: stopped before what its jobs use goes
};

// How the server keys a document: the path of a file: URI, the URI itself otherwise.
std::string DocumentKey(std::string_view uri);

}  // namespace veltrane::lsp
