/*
 * Speaks the Language Server Protocol over JSON-RPC: parses message bodies, answers requests, and
 * keeps the open texts, the index and the resolver's units in step with the client. A request is
 * prepared on the thread that handles messages, and the resulting Work runs on the pool, listed in
 * running_ until its answer is sent. Notifications run at once on the handling thread. Work on the
 * pool does not touch buffers_, roots_ or the state flags, which therefore have no lock; running_
 * and the sender have a mutex each. The client's calls lead from initialize through initialized to
 * shutdown and exit.
 */
#include "lsp/Server.h"

#include <algorithm>
#include <new>

#include "lsp/Completion.h"
#include "lsp/DeclarationSymbols.h"
#include "lsp/DocumentDeclarations.h"
#include "lsp/DocumentSymbols.h"
#include "lsp/FileUri.h"
#include "lsp/FoldingRanges.h"
#include "lsp/Hover.h"
#include "lsp/JsonText.h"
#include "lsp/References.h"
#include "lsp/ServerIndex.h"
#include "lsp/SignatureHelp.h"
#include "lsp/SourceLocations.h"
#include "lsp/TextPositions.h"
#include "lsp/UnitDefinition.h"
#include "platform/FileNames.h"
#include "platform/SourceText.h"
#include "symbols/IndexSources.h"
#include "symbols/ScanDeclarations.h"

namespace veltrane::lsp {

namespace {

using nlohmann::json;

// At least this many, so that a few long requests leave threads for the rest.
constexpr unsigned kMinRequestThreads = 4;

// A member of an object, or none when the object has no such member or is not an object.
const json* Member(const json& object, const char* name) {
  // An array or a string counts as having no such member, so that lookups can go step by step
  // through unchecked input.
  if (!object.is_object()) return nullptr;
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

json* Member(json& object, const char* name) {
  // The cast gives back only the access the caller came with, as object itself is not const here.
  return const_cast<json*>(Member(std::as_const(object), name));
}

const std::string* StringMember(const json& object, const char* name) {
  const json* member = Member(object, name);
  // A member of another type counts as missing, so get_ref meets strings alone and does not throw.
  return member && member->is_string() ? &member->get_ref<const std::string&>() : nullptr;
}

// A string member that the caller may move from.
std::string* StringMember(json& object, const char* name) {
  return const_cast<std::string*>(StringMember(std::as_const(object), name));
}

// The key of params.textDocument.uri.
bool DocumentOf(const json& params, std::string* key, std::string* err) {
  const json* document = Member(params, "textDocument");
  const std::string* uri = document ? StringMember(*document, "uri") : nullptr;
  if (!uri) {
    err->assign("textDocument.uri is missing");
    return false;
  }
  *key = DocumentKey(*uri);
  return true;
}

// Keys come from DocumentKey: a path for a file: URI, else the URI itself, which begins with its
// scheme and not with a slash.
bool IsFileKey(std::string_view key) {
  return key.starts_with('/');
}

// A non-negative integer member.
bool CountMember(const json& object, const char* name, std::size_t* value) {
  const json* member = Member(object, name);
  // A value of 2^63 or more turns negative as a signed number and is refused along with the truly
  // negative ones; 3.0 is refused because it is not held as an integer.
  if (!member || !member->is_number_integer() || member->get<std::int64_t>() < 0) return false;
  *value = member->get<std::size_t>();
  return true;
}

// params.position as a line and a character.
bool PositionOf(const json& params, std::size_t* line, std::size_t* character, std::string* err) {
  const json* position = Member(params, "position");
  if (!position || !CountMember(*position, "line", line) ||
      !CountMember(*position, "character", character)) {
    err->assign("position is missing or not a line and a character");
    return false;
  }
  return true;
}

// Walks down the path, looking for each name in the member found before it. A missing step, or a
// last value that is not a boolean, reads as false.
bool BooleanMember(const json& object, std::initializer_list<const char*> path) {
  const json* member = &object;
  for (const char* name : path) {
    member = Member(*member, name);
    if (!member) return false;
  }
  return member->is_boolean() && member->get<bool>();
}

// The paths of the file: URIs of folders, each {"uri": ...}.
std::vector<std::string> FolderPaths(const json* folders) {
  std::vector<std::string> paths;
  if (!folders || !folders->is_array()) return paths;
  std::string path;
  for (const json& folder : *folders) {
    const std::string* uri = StringMember(folder, "uri");
    // Folders under other schemes are left out without a message, since only paths can be indexed.
    if (uri && FileUriToPath(*uri, &path)) paths.push_back(path);
  }
  return paths;
}

// Only ids a request can have: anything else might be nested too deep to print.
bool IsRequestId(const json& id) {
  return id.is_string() || id.is_number_integer();
}

}  // namespace

// Gives the key under which buffers_, units_ and the index know a document. A file: URI becomes
// its path, so that lookups by path, as in TextsNow, find open documents. Other URIs, such as that
// of a document not yet saved, are their own key.
std::string DocumentKey(std::string_view uri) {
  std::string path;
  return FileUriToPath(uri, &path) ? path : std::string(uri);
}

Server::Server(Sender send, unsigned workers, RequestStarted started)
    : send_(std::move(send)),
      started_(std::move(started)),
      pool_(std::make_unique<WorkerPool>(std::max(kMinRequestThreads, workers))) {}

Server::~Server() {
  // After shutdown the client waits for its answers; otherwise nobody does.
  if (!shutDown_) CancelAll();
  if (progress_) progress_->Quiet();  // nobody listens any more
  // Both are reset here, while send_ and its mutex still exist: running work and the progress
  // callback reach them through this.
  pool_.reset();
  progress_.reset();
}

void Server::WaitForIndex() {
  index_.WaitUntilBuilt();
  if (progress_) progress_->Wait();
}

void Server::WaitForRequests() {
  std::unique_lock lock(runningMutex_);
  // A job that ran leaves running_ only after its answer was sent, so when this returns the
  // answers are out too.
  allFinished_.wait(lock, [this] { return running_.empty(); });
}

void Server::Send(const json& message) {
  // Text from the client was valid UTF-8 when parsed; replacing keeps a stray byte from disk
  // from failing the whole message.
  SendBody(message.dump(-1, ' ', false, json::error_handler_t::replace));
}

void Server::SendBody(std::string_view body) {
  // Pool threads and the handling thread both send; the lock keeps their messages from mixing.
  // send_ runs under it and must not call back into a method that sends.
  std::lock_guard lock(sendMutex_);
  send_(body);
}

// The result is JSON text already and goes in as it is, so it must be one complete value, such as
// the "null" of Shutdown.
void Server::Reply(const json& id, std::string_view result) {
  std::string body = R"({"jsonrpc":"2.0","id":)";
  body.append(id.dump()).append(R"(,"result":)").append(result).append("}");
  SendBody(body);
}

void Server::ReplyError(const json& id, int code, std::string_view message) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void Server::Log(int type, std::string_view text) {
  Send({{"jsonrpc", "2.0"},
        {"method", "window/logMessage"},
        {"params", {{"type", type}, {"message", text}}}});
}

void Server::HandleFramingError(const std::string& why) {
  // Without a body there is no id to name, so the error carries null in its place.
  ReplyError(nullptr, kParseError, "cannot read the message: " + why);
}

void Server::Handle(std::string body) {
  std::vector<std::string> bodies;
  bodies.push_back(std::move(body));
  HandleBatch(std::move(bodies));
}

// Parses the whole batch before handling any of it, so that a cancellation can overtake its
// request: with request 7 and a $/cancelRequest for 7 in one batch, 7 is answered as cancelled and
// never started. Bad syntax does not throw; it gives a discarded value, which HandleMessage
// reports in its turn.
void Server::HandleBatch(std::vector<std::string> bodies) {
  std::vector<json> messages;
  messages.reserve(bodies.size());
  std::vector<std::string> cancelled;  // ids as JSON text, so that 1 and "1" stay apart
  for (std::string& body : bodies) {
    {
      // Parsing holds the body and its text about twice over: a large one takes its turn.
      const LargeTextTurns::Turn turn = turns_.Take(body.size());
      // The turn ends with this block. Kept until the batch is handled, it would make the next
      // large body wait for its own thread.
      messages.push_back(json::parse(body, nullptr, false));
    }
    std::string().swap(body);  // a large text is not held twice
    const json& message = messages.back();
    const std::string* method = StringMember(message, "method");
    const json* params = Member(message, "params");
    const json* id = params ? Member(*params, "id") : nullptr;
    if (method && *method == "$/cancelRequest" && id && IsRequestId(*id))
      cancelled.push_back(id->dump());
  }
  for (json& message : messages) {
    // An exit ends the batch: messages behind it are neither run nor answered.
    if (exited_) return;
    HandleMessage(message, cancelled);
    message = json();  // nor is a text already handed on
  }
}

// Sorts a message by its shape, and the order of the tests matters: text that did not parse, an id
// of the wrong type, a response, and only then a request or, without an id, a notification. Where
// no usable id was read, the error goes out with a null id.
void Server::HandleMessage(json& message, const std::vector<std::string>& cancelled) {
  if (message.is_discarded()) {
    ReplyError(nullptr, kParseError, "the message is not valid JSON");
    return;
  }
  const json* id = Member(message, "id");
  if (id && !IsRequestId(*id)) {
    ReplyError(nullptr, kInvalidRequest, "the id is neither a number nor a string");
    return;
  }
  const json* method = Member(message, "method");
  if (!method) {
    // A response to a request of ours, which asks for nothing back.
    if (id && (Member(message, "result") || Member(message, "error"))) {
      // An error for the current token means that the client refused to create the progress. Other
      // responses, such as the one to the watcher registration, are dropped.
      if (Member(message, "error") && progress_ && *id == progressToken_) progress_->Refused();
      return;
    }
    ReplyError(id ? *id : json(nullptr), kInvalidRequest, "the message has no method");
    return;
  }
  if (!method->is_string()) {
    ReplyError(id ? *id : json(nullptr), kInvalidRequest, "the method is not a string");
    return;
  }
  // The end of a build starts no refresh by itself; one that fell due meanwhile starts here, with
  // the next message that has a method.
  RefreshIfDue();
  json* params = Member(message, "params");
  json none;
  const std::string name = method->get<std::string>();
  if (!id) {
    HandleNotification(name, params ? *params : none);
    return;
  }
  if (std::find(cancelled.begin(), cancelled.end(), id->dump()) != cancelled.end()) {
    ReplyError(*id, kRequestCancelled, "the request was cancelled");
    return;
  }
  HandleRequest(*id, name, params ? *params : none);
}

// Checks the state first: before initialize nothing else is accepted, after shutdown nothing at
// all, and initialize is taken once. Those two are dealt with on this thread; for the others the
// method name picks the function that prepares their Work.
void Server::HandleRequest(const json& id, const std::string& method, const json& params) {
  if (!initialized_ && method != "initialize") {
    ReplyError(id, kServerNotInitialized, "the server is not initialized");
    return;
  }
  if (shutDown_) {
    ReplyError(id, kInvalidRequest, "the server is shut down");
    return;
  }
  if (initialized_ && method == "initialize") {
    ReplyError(id, kInvalidRequest, "initialize was sent already");
    return;
  }
  using Preparer = Work (Server::*)(const json&, std::string*);
  // Such a function runs on this thread and reads the parameters. It returns an empty Work and
  // fills err when they are unusable, so that bad requests never reach the pool.
  Preparer prepare = nullptr;
  if (method == "initialize") {
    std::string result;
    std::string err;
    if (Initialize(params, &result, &err)) {
      Reply(id, result);
    } else {
      ReplyError(id, kInvalidParams, err);
    }
    return;
  } else if (method == "shutdown") {
    Shutdown(id);
    return;
  } else if (method == "textDocument/documentSymbol") {
    prepare = &Server::DocumentSymbol;
  } else if (method == "textDocument/foldingRange") {
    prepare = &Server::FoldingRange;
  } else if (method == "workspace/symbol") {
    prepare = &Server::WorkspaceSymbol;
  } else if (method == "textDocument/definition" || method == "textDocument/declaration") {
    prepare = &Server::Definition;
  } else if (method == "textDocument/implementation") {
    prepare = &Server::Implementation;
  } else if (method == "textDocument/typeDefinition") {
    prepare = &Server::TypeDefinition;
  } else if (method == "textDocument/hover") {
    prepare = &Server::Hover;
  } else if (method == "textDocument/references") {
    prepare = &Server::References;
  } else if (method == "textDocument/documentHighlight") {
    prepare = &Server::DocumentHighlight;
  } else if (method == "textDocument/completion") {
    prepare = &Server::Completion;
  } else if (method == "textDocument/signatureHelp") {
    prepare = &Server::SignatureHelp;
  } else {
    ReplyError(id, kMethodNotFound, "unknown method " + method);
    return;
  }
  std::string err;
  // Covers both preparing and posting. Start throws only when the job will not run, so a request
  // caught here is not answered a second time from the pool.
  try {
    Work work = (this->*prepare)(params, &err);
    if (work) {
      Start(id, std::move(work));
    } else {
      ReplyError(id, kInvalidParams, err);
    }
  } catch (const json::exception& e) {
    ReplyError(id, kInvalidParams, e.what());
  } catch (const std::bad_alloc&) {
    ReplyError(id, kInternalError, "out of memory");
  } catch (const std::exception& e) {
    ReplyError(id, kInternalError, e.what());
  }
}

void Server::Start(const json& id, Work work) {
  // Shared by running_ and the job: Cancel sets it through the one while the work polls it through
  // the other.
  auto cancel = std::make_shared<Cancellation>();
  std::uint64_t job = 0;
  {
    std::lock_guard lock(runningMutex_);
    job = nextJob_++;
    // Entered before Post, so that a quick job finds its entry to erase, and Cancel and Shutdown
    // see work that is still queued. The key is a job number, because nothing here keeps a client
    // from using an id twice.
    running_.emplace(job, Running{id.dump(), cancel});
  }
  try {
    pool_->Post([this, id, work = std::move(work), cancel, job] {
      if (started_) started_(id, *cancel);
      Answer(id, work, *cancel);
      // Comes after Answer, so that the reply to shutdown, sent when running_ empties, follows
      // this job's own.
      Finished(job);
    });
  } catch (...) {
    Finished(job);  // never started, so that nothing waits for it
    throw;
  }
}

void Server::Answer(const json& id, const Work& work, const Cancellation& cancel) {
  // The result goes straight into the response, which may be large, rather than be copied there.
  std::string body = R"({"jsonrpc":"2.0","id":)";
  body.append(id.dump()).append(R"(,"result":)");
  std::string err;
  bool done = false;
  try {
    // Work cancelled while it was queued is not begun. Otherwise it appends its result behind the
    // opened response, and returning false makes err the answer instead.
    done = !cancel.Cancelled() && work(cancel, &body, &err);
  } catch (const json::exception& e) {
    // No return here: done is still false, so this goes out below as invalid parameters, or as a
    // cancellation if there was one.
    err = e.what();
  } catch (const std::bad_alloc&) {
    // The half-built body is freed first, to leave memory for the error reply.
    std::string().swap(body);
    ReplyError(id, kInternalError, "out of memory");
    return;
  } catch (const std::exception& e) {
    ReplyError(id, kInternalError, e.what());
    return;
  }
  // Asked again after the work, and before done is looked at: cancelled work may return true with
  // nothing or half an array in body, and that text must not be sent.
  if (cancel.Cancelled()) {
    ReplyError(id, kRequestCancelled, "the request was cancelled");
  } else if (!done) {
    ReplyError(id, kInvalidParams, err);
  } else {
    body += '}';
    SendBody(body);
  }
}

void Server::Finished(std::uint64_t job) {
  std::lock_guard lock(runningMutex_);
  running_.erase(job);
  if (!running_.empty()) return;
  // Reply takes sendMutex_ while runningMutex_ is held. Code that runs under sendMutex_, send_
  // included, must therefore never take runningMutex_, or the two could wait for each other.
  if (shutdownId_) {
    Reply(*shutdownId_, "null");
    shutdownId_.reset();
  }
  allFinished_.notify_all();
}

void Server::Cancel(const json& params) {
  const json* id = Member(params, "id");
  if (!id || !IsRequestId(*id)) return;
  const std::string text = id->dump();
  // One that has ended, or never was, is no longer here: nothing to do.
  std::lock_guard lock(runningMutex_);
  for (auto& [job, running] : running_) {
    // The search goes on after a match, as running jobs may share an id. The entry stays until the
    // work notices and Answer has replied.
    if (running.id == text) running.cancel->Cancel();
  }
}

// Only asks: a job ends when its work next looks at its Cancellation, and its entry goes in
// Finished as usual.
void Server::CancelAll() {
  std::lock_guard lock(runningMutex_);
  for (auto& [job, running] : running_) running.cancel->Cancel();
}

void Server::Shutdown(const json& id) {
  // From here on HandleRequest starts no more jobs, so running_ can only shrink and the held
  // answer is sure to come due once the work ends.
  shutDown_ = true;
  if (progress_) progress_->Quiet();  // the client asks for its answers, not for news
  // Answered after every request before it, so that the client has all its answers first.
  std::lock_guard lock(runningMutex_);
  // The test and the storing of the id happen under one lock. Otherwise the last job could finish
  // in between, find no shutdownId_, and leave the client without an answer.
  if (running_.empty()) {
    Reply(id, "null");
  } else {
    shutdownId_ = id;
  }
}

void Server::HandleNotification(const std::string& method, json& params) {
  // Accepted in any state, even before initialize; HandleBatch stops at the flag.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  // Before initialize and after shutdown notifications are dropped.
  if (!initialized_ || shutDown_) return;
  // A notification has no reply to carry an error, so failures go to the client's log and the
  // server carries on.
  try {
    if (method == "initialized") {
      Initialized();
    } else if (method == "$/cancelRequest") {
      Cancel(params);
    } else if (method == "textDocument/didOpen") {
      DidOpen(params);
    } else if (method == "textDocument/didChange") {
      DidChange(params);
    } else if (method == "textDocument/didClose") {
      DidClose(params);
    } else if (method == "textDocument/didSave") {
      DidSave(params);
    } else if (method == "workspace/didChangeWatchedFiles") {
      DidChangeWatchedFiles(params);
    } else if (method == "workspace/didChangeWorkspaceFolders") {
      DidChangeWorkspaceFolders(params);
    }
    // Others need nothing.
  } catch (const std::bad_alloc&) {
    Log(kLogError, method + ": out of memory");
  } catch (const std::exception& e) {
    Log(kLogError, method + ": " + e.what());
  }
}

// Takes over settings, folders and client capabilities, then lists what the server offers. It
// returns true in any case: doubtful settings give warnings, and absent members leave the
// defaults.
bool Server::Initialize(const json& params, std::string* result, std::string*) {
  std::vector<std::string> warnings;
  if (const json* options = Member(params, "initializationOptions"))
    ReadServerSettings(*options, &settings_, &warnings);
  for (const std::string& warning : warnings) Log(kLogWarning, warning);

  std::string path;
  // The first usable form wins: a workspaceFolders array, even an empty one, keeps rootUri from
  // being read, and a string in rootUri does the same to rootPath. A null counts as absent.
  if (const json* folders = Member(params, "workspaceFolders"); folders && folders->is_array()) {
    folders_ = FolderPaths(folders);
  } else if (const std::string* root = StringMember(params, "rootUri")) {
    if (FileUriToPath(*root, &path)) folders_.push_back(path);
  } else if (const std::string* rootPath = StringMember(params, "rootPath")) {
    if (rootPath->starts_with('/')) folders_.push_back(*rootPath);
  }
  const json* capabilities = Member(params, "capabilities");
  if (capabilities) {
    // When the client lacks this, no file events are asked for, and DidSave takes over as the sign
    // to refresh.
    watchRegistration_ =
        BooleanMember(*capabilities, {"workspace", "didChangeWatchedFiles", "dynamicRegistration"});
    workDoneProgress_ = BooleanMember(*capabilities, {"window", "workDoneProgress"});
  }

  initialized_ = true;
  // A change of 1 asks for whole texts, which DidChange relies on, and includeText false keeps
  // texts out of saves. A provider listed here needs its method in HandleRequest's chain, or the
  // client is told that the method is unknown.
  const json answer = {
      {"capabilities",
       {{"textDocumentSync",
         {{"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}}},
        {"documentSymbolProvider", true},
        {"foldingRangeProvider", true},
        {"workspaceSymbolProvider", true},
        {"definitionProvider", true},
        {"declarationProvider", true},
        {"implementationProvider", true},
        {"typeDefinitionProvider", true},
        {"hoverProvider", true},
        {"referencesProvider", true},
        {"documentHighlightProvider", true},
        {"completionProvider", {{"triggerCharacters", {"."}}}},
        {"signatureHelpProvider", {{"triggerCharacters", {"(", ","}}}},
        {"workspace",
         {{"workspaceFolders", {{"supported", true}, {"changeNotifications", true}}}}}}},
      {"serverInfo", {{"name", "veltrane-lsp"}}}};
  *result = answer.dump();
  return true;
}

void Server::Initialized() {
  // A repeated notification would otherwise register the watcher again and start a second build.
  if (indexStarted_) return;
  // Set before BuildIndex, because GiveBuffer hands nothing to the index while it is false.
  indexStarted_ = true;
  if (watchRegistration_) {
    const json watcher = {{"globPattern", "**/*.{pas,pp,dpr,dpk,lpr,inc,PAS,PP,DPR,DPK,LPR,INC}"}};
    Send({{"jsonrpc", "2.0"},
          {"id", "veltrane-watch"},
          {"method", "client/registerCapability"},
          {"params",
           {{"registrations",
             {{{"id", "pascal-files"},
               {"method", "workspace/didChangeWatchedFiles"},
               {"registerOptions", {{"watchers", {watcher}}}}}}}}}});
  }
  BuildIndex(false);
}

// Starts or refreshes the index for the current folders_ and settings_: first the roots, then the
// open texts they cover, then the run itself, and last a progress watch for it. Initialized calls
// it for the first build, a change of folders with refresh set.
void Server::BuildIndex(bool refresh) {
  // The watch of a build that is stopped says so before the next one begins.
  progress_.reset();
  std::vector<std::string> warnings;
  roots_ = ServerIndexRoots(folders_, settings_, &warnings);
  index_.SetRoots(roots_);
  units_.SetRoots(roots_);
  if (!refresh) {
    for (const std::string& warning : warnings) Log(kLogWarning, warning);  // said once
  }
  // Catches up with texts opened before the index started. After a change of folders it also hands
  // over those newly covered and withdraws those no longer covered. With changed false, the index
  // is not given again what it holds.
  for (const auto& [key, text] : buffers_) GiveBuffer(key, false);
  try {
    refresh ? index_.Refresh() : index_.StartBuild();
    units_.IndexStarted();
  } catch (const std::system_error& e) {
    Log(kLogError, std::string("cannot start indexing: ") + e.what());
    // progress_ stays null after its reset above, which is why its users test it first.
    return;
  }
  progressToken_.clear();
  if (workDoneProgress_) {
    // Each run has a token of its own, veltrane-index-1, then veltrane-index-2, so that a late
    // refusal of an old token does not match in HandleMessage and stop the current watch.
    progressToken_ = "veltrane-index-" + std::to_string(++progressTokens_);
    Send({{"jsonrpc", "2.0"},
          {"id", progressToken_},
          {"method", "window/workDoneProgress/create"},
          {"params", {{"token", progressToken_}}}});
  }
  progress_ = std::make_unique<IndexProgress>(index_, progressToken_,
                                              [this](const json& message) { Send(message); });
}

void Server::RefreshIfDue() {
  // A refresh started while the build runs would throw away what the build has read.
  if (!refreshDue_ || !index_.Built()) return;
  // One flag stands for however many changes were seen since it was last cleared. While a build
  // runs it stays set, so the refresh is put off and not lost.
  refreshDue_ = false;
  index_.Refresh();
  units_.IndexStarted();
}

// The pointer is a snapshot: Store puts a new string in place of the old one and never edits it,
// so work that holds this one goes on with the text as it was at the request. Null sends the
// caller to the disk.
std::shared_ptr<const std::string> Server::OpenText(const std::string& key) const {
  const auto open = buffers_.find(key);
  return open == buffers_.end() ? nullptr : open->second;
}

// Outlines the open text if there is one, else the file on disk. False means a failure, logged
// here, or a cancellation, which is not. Callers need not tell them apart, since Answer looks at
// cancel itself.
bool Server::OutlineDocument(const std::string& key, std::shared_ptr<const std::string> text,
                             const Cancellation& cancel, OutlinedText* out) {
  // An open text was decoded in Store already; bytes from disk are decoded by OutlineText below.
  if (text) return OutlineDecoded(std::move(text), settings_, turns_, out, &cancel);
  if (!IsFileKey(key)) {
    Log(kLogError, "cannot read " + key + ": neither open nor a file");
    return false;
  }
  std::string bytes;
  if (const Status read = ReadFileInto(key, &bytes); !read) {
    Log(kLogError, "cannot read " + read.error().message);
    return false;
  }
  return !cancel.Cancelled() && OutlineText(std::move(bytes), settings_, turns_, out, &cancel);
}

// Captures the document's text now and builds the symbols later on the pool. A document that
// cannot be read is logged and answered with an empty array, so the client gets a result rather
// than an error.
Server::Work Server::DocumentSymbol(const json& params, std::string* err) {
  std::string key;
  if (!DocumentOf(params, &key, err)) return {};
  return [this, key, text = OpenText(key)](const Cancellation& cancel, std::string* out,
                                           std::string*) {
    // Read on a pool thread without a lock: Initialize writes settings_ before any work can start,
    // and it is not written afterwards.
    const std::size_t limit = settings_.maxDocumentSymbols;
    std::size_t total = 0;
    if (settings_.documentSymbols == DocumentSymbolTree::kDeclarations) {
      const Result<DocumentDeclarations> declarations = DeclarationsOf(key, text, turns_, cancel);
      if (!declarations) {
        Log(kLogError, "cannot read " + declarations.error().message);
        out->append("[]");
        return true;
      }
      if (cancel.Cancelled()) return true;
      total = AppendDeclarationSymbols(declarations->symbols, *declarations->text, limit,
                                       ColumnUnit::kUtf16, *out);
    } else {
      OutlinedText outlined;
      if (!OutlineDocument(key, text, cancel, &outlined)) {
        out->append("[]");
        return true;
      }
      if (cancel.Cancelled()) return true;
      total = AppendDocumentSymbols(outlined.tree, outlined.lines.Lines(), limit, *out);
    }
    // The total counts symbols beyond the limit too: with a limit of 1000 and 1200 symbols, the
    // log says that 1000 are shown and 200 left out.
    if (total > limit) {
      Log(kLogInfo, "the outline of " + key + " has " + std::to_string(total) +
                        " symbols; the first " + std::to_string(limit) + " are shown, " +
                        std::to_string(total - limit) +
                        " are left out (maxDocumentSymbols sets how many are shown)");
    }
    return true;
  };
}

Server::Work Server::FoldingRange(const json& params, std::string* err) {
  std::string key;
  if (!DocumentOf(params, &key, err)) return {};
  return [this, key, text = OpenText(key)](const Cancellation& cancel, std::string* out,
                                           std::string*) {
    // Folding works from the declarations, whichever tree documentSymbols selects for the outline.
    const Result<DocumentDeclarations> declarations = DeclarationsOf(key, text, turns_, cancel);
    if (!declarations) {
      Log(kLogError, "cannot read " + declarations.error().message);
      out->append("[]");
      return true;
    }
    if (cancel.Cancelled()) return true;
    AppendFoldingRanges(FoldingRanges(declarations->symbols, *declarations->text), *out);
    return true;
  };
}

Server::Work Server::WorkspaceSymbol(const json& params, std::string* err) {
  const std::string* query = StringMember(params, "query");
  // An empty string is accepted as a query; only a missing one, or one that is not a string, is
  // refused.
  if (!query) {
    err->assign("query is missing");
    return {};
  }
  // During a build the index answers with what it holds so far.
  return [this, query = *query, textOf = TextsNow()](const Cancellation& cancel, std::string* out,
                                                     std::string*) {
    AppendSymbolInformation(index_.Find(query, kMaxWorkspaceSymbols), textOf, cancel, *out);
    return true;
  };
}

// Serves two kinds of name. The outline tells whether the position is on a used unit; if so, the
// unit's file is located and the range of its name given. Other names go through the resolver.
// Where nothing is found the answer is null.
Server::Work Server::Definition(const json& params, std::string* err) {
  std::string key;
  std::size_t line = 0;
  std::size_t character = 0;
  if (!DocumentOf(params, &key, err) || !PositionOf(params, &line, &character, err)) return {};
  return [this, key, line, character, text = OpenText(key), textOf = TextsNow()](
             const Cancellation& cancel, std::string* out, std::string*) {
    OutlinedText outlined;
    // Guards the indexing below: the client's line may lie beyond the end of this text, and a
    // failed outline has no lines to use.
    if (!OutlineDocument(key, text, cancel, &outlined) || line >= outlined.lines.size()) {
      out->append("null");
      return true;
    }
    const std::string_view lineText = outlined.lines[line];
    // The protocol counts characters in UTF-16 units, while the line is bytes: behind a leading
    // two-byte letter, character 1 is byte 2.
    const std::string unit = UsedUnitAt(outlined.tree, outlined.lines.Lines(), line,
                                        ByteOffsetOfUtf16(lineText, character));
    if (cancel.Cancelled()) {
      out->append("null");
      return true;
    }
    if (unit.empty()) {
      // A missing text and a position that gives no offset both fall through to the null below.
      if (auto own = units_.TextOf(key)) {
        if (auto offset = PositionedText(std::move(own)).OffsetOf(line, character)) {
          AppendDefinitions(resolver_, units_, symbols::IndexPath(key), *offset,
                            DefinitionKind::kDefinition, cancel, *out);
          return true;
        }
      }
      out->append("null");
      return true;
    }
    std::string directory;
    std::string inFile;
    // A document that is not a file has no directory to search from, so LocateUnit gets the unit's
    // name with directory and inFile empty.
    if (IsFileKey(key)) {
      directory = ExtractFilePath(key);
      // The uses clauses stand in the document itself; its includes are not followed.
      if (const auto own = textOf(key))
        inFile = InFileOf(symbols::ScanDeclarations(*own, key), unit);
    }
    const std::string file = LocateUnit(index_, unit, inFile, directory);
    if (file.empty() || cancel.Cancelled()) {
      out->append("null");
      return true;
    }
    // textOf prefers the target's open text to its file, so the range fits what the client had
    // open at the request.
    const NameRange range = UnitNameRange(file, textOf);
    out->append(R"({"uri":)");
    AppendJsonString(PathToFileUri(file), *out);
    out->append(R"(,"range":)");
    AppendNameRange(range, *out);
    out->append("}");
    return true;
  };
}

// The common frame of the position requests: it checks the parameters at once, then on the pool
// turns line and character into an offset and calls work with it. The callback must append one
// complete JSON value, as nothing is put around it.
Server::Work Server::AtPosition(const json& params, std::string* err, PositionWork work) {
  std::string key;
  std::size_t line = 0;
  std::size_t character = 0;
  if (!DocumentOf(params, &key, err) || !PositionOf(params, &line, &character, err)) return {};
  return [this, key, line, character, work = std::move(work)](const Cancellation& cancel,
                                                              std::string* out, std::string*) {
    std::optional<std::uint32_t> offset;
    // Taken from units_ when the work runs, not captured at the request as with OpenText.
    if (auto text = units_.TextOf(key))
      offset = PositionedText(std::move(text)).OffsetOf(line, character);
    // A missing text, or a position that gives no offset, is answered with null and not with an
    // error.
    if (!offset) {
      out->append("null");
      return true;
    }
    work(symbols::IndexPath(key), *offset, cancel, *out);
    return true;
  };
}

Server::Work Server::DefinitionsAt(const json& params, std::string* err, DefinitionKind kind) {
  return AtPosition(params, err,
                    [this, kind](const std::string& path, std::uint32_t offset,
                                 const Cancellation& cancel, std::string& out) {
                      AppendDefinitions(resolver_, units_, path, offset, kind, cancel, out);
                    });
}

Server::Work Server::Implementation(const json& params, std::string* err) {
  return DefinitionsAt(params, err, DefinitionKind::kImplementation);
}

Server::Work Server::TypeDefinition(const json& params, std::string* err) {
  return DefinitionsAt(params, err, DefinitionKind::kTypeDefinition);
}

Server::Work Server::Hover(const json& params, std::string* err) {
  return AtPosition(params, err,
                    [this](const std::string& path, std::uint32_t offset, const Cancellation&,
                           std::string& out) { AppendHover(resolver_, path, offset, out); });
}

Server::Work Server::References(const json& params, std::string* err) {
  // Read now, since params is gone by the time the work runs. Without a context the declaration is
  // left out.
  const bool includeDeclaration = BooleanMember(params, {"context", "includeDeclaration"});
  return AtPosition(params, err,
                    [this, includeDeclaration](const std::string& path, std::uint32_t offset,
                                               const Cancellation& cancel, std::string& out) {
                      AppendReferences(resolver_, units_, path, offset, includeDeclaration, cancel,
                                       out);
                    });
}

Server::Work Server::DocumentHighlight(const json& params, std::string* err) {
  return AtPosition(
      params, err,
      [this](const std::string& path, std::uint32_t offset, const Cancellation& cancel,
             std::string& out) { AppendHighlights(resolver_, units_, path, offset, cancel, out); });
}

// The Cancellation goes unused here, as in Hover and SignatureHelp: once begun, the work runs to
// its end, and Answer then drops the result of a cancelled request.
Server::Work Server::Completion(const json& params, std::string* err) {
  return AtPosition(
      params, err,
      [this](const std::string& path, std::uint32_t offset, const Cancellation&, std::string& out) {
        AppendCompletions(resolver_, units_, path, offset, kMaxCompletions, out);
      });
}

Server::Work Server::SignatureHelp(const json& params, std::string* err) {
  return AtPosition(
      params, err,
      [this](const std::string& path, std::uint32_t offset, const Cancellation&, std::string& out) {
        AppendSignatureHelp(resolver_, units_, path, offset, out);
      });
}

// Copies the map but not the texts, as its values are shared pointers. Work on the pool can then
// look up open documents while the handling thread changes buffers_. A path without a buffer is
// read from disk at each call; null means that the read failed.
TextOf Server::TextsNow() const {
  return [buffers = buffers_](const std::string& path) -> std::shared_ptr<const std::string> {
    if (const auto open = buffers.find(path); open != buffers.end()) return open->second;
    Result<std::string> read = ReadSourceFile(path);
    if (!read) return nullptr;
    return std::make_shared<const std::string>(std::move(read).value());
  };
}

// Makes text the document's current one in buffers_, in units_ and, if the roots cover it, in the
// index. buffers_ comes first, because GiveBuffer takes the text from there.
void Server::Store(const std::string& key, std::string&& text) {
  DecodeSourceText(text);
  auto stored = std::make_shared<const std::string>(std::move(text));
  buffers_.insert_or_assign(key, stored);
  GiveBuffer(key, true);
  units_.SetBuffer(key, std::move(stored));
}

// Keeps indexBuffers_ equal to the keys the index holds a buffer for. A covered document is given
// when its text changed or it was not given yet; one no longer covered is withdrawn. A file opened
// before the index starts counts as not covered, so nothing happens until the loop in BuildIndex
// gives it.
void Server::GiveBuffer(const std::string& key, bool changed) {
  const bool covered = indexStarted_ && IsFileKey(key) && CoveredByRoots(roots_, key);
  const bool given = indexBuffers_.count(key) != 0;
  if (covered && (changed || !given)) {
    index_.SetBuffer(key, buffers_.at(key));
    indexBuffers_.insert(key);
  } else if (!covered && given) {
    index_.ForgetBuffer(key);
    indexBuffers_.erase(key);
  }
}

void Server::DidOpen(json& params) {
  std::string key;
  std::string err;
  json* document = Member(params, "textDocument");
  std::string* text = document ? StringMember(*document, "text") : nullptr;
  if (!DocumentOf(params, &key, &err) || !text) {
    Log(kLogError, "textDocument/didOpen without a document's uri and text");
    return;
  }
  // Moved out of the parsed message, which is why params is not const. Opening a document that is
  // open already just replaces its text.
  Store(key, std::move(*text));
}

void Server::DidChange(json& params) {
  std::string key;
  std::string err;
  json* changes = Member(params, "contentChanges");
  // An empty array is refused as well, so that back() below has an element to give.
  if (!DocumentOf(params, &key, &err) || !changes || !changes->is_array() || changes->empty()) {
    Log(kLogError, "textDocument/didChange without a document's uri and changes");
    return;
  }
  // Without this test a stray change would create a buffer that no didClose need ever remove.
  if (!buffers_.count(key)) {
    Log(kLogWarning, "textDocument/didChange of " + key + ", which is not open");
    return;
  }
  // The server asked for whole texts: the last change is the text now.
  json& last = changes->back();
  std::string* text = StringMember(last, "text");
  // A change with a range carries only a fragment, which must not replace the whole text.
  if (!text || Member(last, "range")) {
    Log(kLogError, "textDocument/didChange of " + key + " without the whole text; kept as it was");
    return;
  }
  Store(key, std::move(*text));
}

void Server::DidClose(const json& params) {
  std::string key;
  std::string err;
  if (!DocumentOf(params, &key, &err)) return;
  // A close without an open ends here: buffers reach the index and units_ only through Store,
  // which enters them in buffers_ too.
  if (!buffers_.erase(key)) return;
  if (indexBuffers_.erase(key)) index_.ForgetBuffer(key);
  units_.ForgetBuffer(key);
}

void Server::DidSave(json& params) {
  std::string key;
  std::string err;
  // Usually null, since Initialize asks for saves without text; a client that sends it anyway has
  // it stored.
  std::string* text = StringMember(params, "text");
  if (!DocumentOf(params, &key, &err)) return;
  if (buffers_.count(key) && text) Store(key, std::move(*text));
  // Without file events a save is the one sign that the disk changed.
  if (!watchRegistration_) refreshDue_ = true;
  RefreshIfDue();
}

// Looks at names only: whether a file came, went or changed, the consequence is the same refresh,
// and one for the whole list is enough.
void Server::DidChangeWatchedFiles(const json& params) {
  const json* changes = Member(params, "changes");
  if (!changes || !changes->is_array()) return;
  for (const json& change : *changes) {
    const std::string* uri = StringMember(change, "uri");
    std::string path;
    if (!uri || !FileUriToPath(*uri, &path)) continue;
    // A directory that came or went is told by its own name alone.
    const std::string name = ExtractFileName(path);
    if (symbols::IsIndexedSourceName(name) || symbols::IsIncludeName(name) ||
        name.find('.') == std::string::npos)
      refreshDue_ = true;
  }
  RefreshIfDue();
}

void Server::DidChangeWorkspaceFolders(const json& params) {
  const json* event = Member(params, "event");
  if (!event) {
    Log(kLogError, "workspace/didChangeWorkspaceFolders without an event");
    return;
  }
  // A missing added or removed list reads as empty through FolderPaths.
  folders_ = ChangedFolders(std::move(folders_), FolderPaths(Member(*event, "added")),
                            FolderPaths(Member(*event, "removed")));
  if (!indexStarted_) return;  // initialized builds with them
  refreshDue_ = false;         // the refresh below covers it
  BuildIndex(true);
}

}  // namespace veltrane::lsp
