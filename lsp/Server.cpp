/*
 * Runs the language server's conversation: HandleBatch parses message bodies, HandleMessage checks
 * their shape, and HandleRequest or HandleNotification picks the handler by method name. Three
 * flags, initialized_, shutDown_ and exited_, decide what is accepted at each stage. Texts of open
 * documents live in buffers_ and take precedence over the files on disk; Reindex carries either
 * into the index that workspace searches read. Requests are answered one after another on the
 * calling thread, while the first reading of the workspace is left to the indexer, so what is sent
 * passes through one mutex.
 */
#include "lsp/Server.h"

#include <algorithm>
#include <new>

#include "lsp/DocumentSymbols.h"
#include "lsp/FileUri.h"
#include "lsp/JsonText.h"
#include "lsp/PascalFiles.h"
#include "lsp/TextPositions.h"
#include "platform/FileNames.h"
#include "platform/SourceText.h"

namespace veltrane::lsp {

namespace {

using nlohmann::json;

// window/logMessage types.
constexpr int kLogError = 1;
constexpr int kLogWarning = 2;
constexpr int kLogInfo = 3;

// A member of an object, or none when the object has no such member or is not an object.
const json* Member(const json& object, const char* name) {
  // Other JSON types, including the discarded value of a failed parse, give none, so callers can
  // chain lookups without checking types first.
  if (!object.is_object()) return nullptr;
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// The pointer leads into object and is good only while that value lives unchanged. A member of
// another type counts as missing.
const std::string* StringMember(const json& object, const char* name) {
  const json* member = Member(object, name);
  return member && member->is_string() ? &member->get_ref<const std::string&>() : nullptr;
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

// DocumentKey gives an absolute path for a file: URI and otherwise the URI itself, which begins
// with its scheme, so the first character tells them apart.
bool IsFileKey(std::string_view key) {
  return key.starts_with('/');
}

// A non-negative integer member.
bool CountMember(const json& object, const char* name, std::size_t* value) {
  // An unsigned value above the int64 range turns negative in this conversion and is refused as
  // well. A number written as 1.0 is a float, not an integer, and is refused too.
  const json* member = Member(object, name);
  if (!member || !member->is_number_integer() || member->get<std::int64_t>() < 0) return false;
  *value = member->get<std::size_t>();
  return true;
}

}  // namespace

// Keys are decoded paths, so two spellings of one URI, such as "a%20b" and "%61%20b", meet in the
// same buffer, and the keys compare directly with paths found on disk.
std::string DocumentKey(std::string_view uri) {
  std::string path;
  return FileUriToPath(uri, &path) ? path : std::string(uri);
}

Server::Server(Sender send, unsigned workers) : send_(std::move(send)), workers_(workers) {}

Server::~Server() = default;

// Without an indexer, as before the initialized notification or with no workspace folder, there is
// nothing to wait for.
void Server::WaitForIndex() {
  if (indexer_) indexer_->Wait();
}

void Server::Send(const json& message) {
  // Text from the client was valid UTF-8 when parsed; replacing keeps a stray byte from disk
  // from failing the whole message.
  const std::string body = message.dump(-1, ' ', false, json::error_handler_t::replace);
  // The indexer's callback logs through here too, so a log message can meet a reply. The text is
  // built before locking, which keeps the lock to the write alone.
  std::lock_guard lock(sendMutex_);
  send_(body);
}

// The result is spliced in as it stands, so it must be complete, valid JSON: id 7 with "null"
// gives {"jsonrpc":"2.0","id":7,"result":null}. This spares building large symbol lists as json
// values.
void Server::Reply(const json& id, std::string_view result) {
  std::string body = R"({"jsonrpc":"2.0","id":)";
  body.append(id.dump()).append(R"(,"result":)").append(result).append("}");
  std::lock_guard lock(sendMutex_);
  send_(body);
}

void Server::ReplyError(const json& id, int code, std::string_view message) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void Server::Log(int type, std::string_view text) {
  Send({{"jsonrpc", "2.0"},
        {"method", "window/logMessage"},
        {"params", {{"type", type}, {"message", text}}}});
}

// The id was lost with the message, so the answer carries a null one.
void Server::HandleFramingError(const std::string& why) {
  ReplyError(nullptr, kParseError, "cannot read the message: " + why);
}

// Works in two passes because a cancellation comes after the request it names. With request 5 and
// then a cancel of 5 in one batch, the first pass notes "5" and the second answers the request
// with kRequestCancelled. A cancel that comes in a later batch finds its request already answered.
void Server::HandleBatch(const std::vector<std::string>& bodies) {
  std::vector<json> messages;
  messages.reserve(bodies.size());
  std::vector<std::string> cancelled;  // ids as JSON text, so that 1 and "1" stay apart
  for (const std::string& body : bodies) {
    // The false makes a parse failure yield a discarded value instead of an exception. It stays in
    // the list so that HandleMessage answers it in its turn.
    messages.push_back(json::parse(body, nullptr, false));
    const json& message = messages.back();
    const std::string* method = StringMember(message, "method");
    const json* params = Member(message, "params");
    const json* id = params ? Member(*params, "id") : nullptr;
    // Only ids a request can have: anything else might be nested too deep to print.
    if (method && *method == "$/cancelRequest" && id &&
        (id->is_string() || id->is_number_integer()))
      cancelled.push_back(id->dump());
  }
  for (const json& message : messages) {
    // Whatever follows exit in the batch is dropped unanswered.
    if (exited_) return;
    HandleMessage(message, cancelled);
  }
}

void Server::HandleMessage(const json& message, const std::vector<std::string>& cancelled) {
  if (message.is_discarded()) {
    ReplyError(nullptr, kParseError, "the message is not valid JSON");
    return;
  }
  const json* id = Member(message, "id");
  // This has to precede every use of the id, since the replies and the search among the cancelled
  // ids print it. An id that is present but null is refused here too, and is not taken for a
  // notification.
  if (id && !id->is_string() && !id->is_number_integer()) {
    ReplyError(nullptr, kInvalidRequest, "the id is neither a number nor a string");
    return;
  }
  const json* method = Member(message, "method");
  if (!method) {
    // A response to a request of ours, which asks for nothing back.
    if (id && (Member(message, "result") || Member(message, "error"))) return;
    // Echoes the id when there is one, so that the client can match the error to what it sent.
    ReplyError(id ? *id : json(nullptr), kInvalidRequest, "the message has no method");
    return;
  }
  if (!method->is_string()) {
    ReplyError(id ? *id : json(nullptr), kInvalidRequest, "the method is not a string");
    return;
  }
  const json* params = Member(message, "params");
  // Stands in for absent params. Being null, it makes each Member lookup fail, and handlers report
  // the missing member as they would for an empty object.
  const json none;
  const std::string& name = method->get_ref<const std::string&>();
  if (!id) {
    HandleNotification(name, params ? *params : none);
    return;
  }
  // Tested before the request is dispatched, so a cancelled one changes no state.
  if (std::find(cancelled.begin(), cancelled.end(), id->dump()) != cancelled.end()) {
    ReplyError(*id, kRequestCancelled, "the request was cancelled");
    return;
  }
  HandleRequest(*id, name, params ? *params : none);
}

void Server::HandleRequest(const json& id, const std::string& method, const json& params) {
  // The three checks form the life cycle: only initialize is taken at first, nothing after
  // shutdown, and initialize just once. Since shutdown itself is refused before initialize,
  // shutDown_ implies initialized_.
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
  using Handler = bool (Server::*)(const json&, std::string*, std::string*);
  // Handlers share one signature, so that the try block below serves them all. shutdown has no
  // params to refuse and is answered on the spot.
  Handler handler = nullptr;
  if (method == "initialize") {
    handler = &Server::Initialize;
  } else if (method == "shutdown") {
    shutDown_ = true;
    Reply(id, "null");
    return;
  } else if (method == "textDocument/documentSymbol") {
    handler = &Server::DocumentSymbol;
  } else if (method == "workspace/symbol") {
    handler = &Server::WorkspaceSymbol;
  } else if (method == "textDocument/definition") {
    handler = &Server::Definition;
  } else {
    ReplyError(id, kMethodNotFound, "unknown method " + method);
    return;
  }
  // Sent only when the handler returns true, so a result left half written by a failure or an
  // exception never reaches the client.
  std::string result;
  std::string err;
  // The order of the catches matters: json::exception and bad_alloc both derive from
  // std::exception and would be swallowed by the last one. A JSON error is put down to the params,
  // the rest to the server.
  try {
    if ((this->*handler)(params, &result, &err)) {
      Reply(id, result);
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

void Server::HandleNotification(const std::string& method, const json& params) {
  // Taken in any state, even before initialize. ExitCode then tells from shutDown_ whether the end
  // was orderly.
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
    }
    // Others, $/cancelRequest among them (HandleBatch's), need nothing.
  } catch (const std::bad_alloc&) {
    Log(kLogError, method + ": out of memory");
  } catch (const std::exception& e) {
    Log(kLogError, method + ": " + e.what());
  }
}

bool Server::Initialize(const json& params, std::string* result, std::string*) {
  std::vector<std::string> warnings;
  if (const json* options = Member(params, "initializationOptions"))
    ReadServerSettings(*options, &settings_, &warnings);
  for (const std::string& warning : warnings) Log(kLogWarning, warning);

  std::string path;
  // The first form that fits wins, even if it yields no folder: an empty workspaceFolders array
  // keeps rootUri from being read, while a null one falls through to it. URIs that name no local
  // path are passed over, so folders_ holds absolute paths only.
  if (const json* folders = Member(params, "workspaceFolders"); folders && folders->is_array()) {
    for (const json& folder : *folders) {
      const std::string* uri = StringMember(folder, "uri");
      if (uri && FileUriToPath(*uri, &path)) folders_.push_back(path);
    }
  } else if (const std::string* root = StringMember(params, "rootUri")) {
    if (FileUriToPath(*root, &path)) folders_.push_back(path);
  } else if (const std::string* rootPath = StringMember(params, "rootPath")) {
    if (rootPath->starts_with('/')) folders_.push_back(*rootPath);
  }
  const json* capabilities = Member(params, "capabilities");
  const json* workspace = capabilities ? Member(*capabilities, "workspace") : nullptr;
  const json* watched = workspace ? Member(*workspace, "didChangeWatchedFiles") : nullptr;
  const json* dynamic = watched ? Member(*watched, "dynamicRegistration") : nullptr;
  watchRegistration_ = dynamic && dynamic->is_boolean() && dynamic->get<bool>();

  // Needs the settings read above. Definition uses locator_ without a check, which holds because
  // HandleRequest lets it through only once initialized_ is set.
  locator_.emplace(settings_.libraryPath, settings_.localLibraries, settings_.vclPath);
  initialized_ = true;
  // Change 1 asks for the full text with every change; DidChange depends on it and refuses partial
  // edits.
  const json answer = {{"capabilities",
                        {{"textDocumentSync",
                          {{"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}}},
                         {"documentSymbolProvider", true},
                         {"workspaceSymbolProvider", true},
                         {"definitionProvider", true}}},
                       {"serverInfo", {{"name", "veltrane-lsp"}}}};
  *result = answer.dump();
  return true;
}

void Server::Initialized() {
  // A repeated notification must not start a second indexer, and without folders there is nothing
  // to index or watch.
  if (indexer_ || folders_.empty()) return;
  if (watchRegistration_) {
    const json watcher = {{"globPattern", "**/*.{pas,pp,dpr,dpk,lpr,inc,PAS,PP,DPR,DPK,LPR,INC}"}};
    // Asked before indexing starts, so that changes made meanwhile can be reported. The client's
    // response has an id but no method, and HandleMessage lets it drop.
    Send({{"jsonrpc", "2.0"},
          {"id", "veltrane-watch"},
          {"method", "client/registerCapability"},
          {"params",
           {{"registrations",
             {{{"id", "pascal-files"},
               {"method", "workspace/didChangeWatchedFiles"},
               {"registerOptions", {{"watchers", {watcher}}}}}}}}}});
  }
  try {
    // The callback holds this, so the indexer must not outlive the server. With 10 files of which
    // 2 were unread it logs "indexed 8 of 10 Pascal files" as a warning.
    indexer_ = std::make_unique<WorkspaceIndexer>(
        folders_, settings_, index_, workers_, [this](const IndexingResult& result) {
          std::string text = "indexed " + std::to_string(result.files - result.unread) + " of " +
                             std::to_string(result.files) + " Pascal files";
          Log(result.unread ? kLogWarning : kLogInfo, text);
        });
  } catch (const std::system_error& e) {
    // The server goes on without the first indexing; opened and changed documents still enter the
    // index through Reindex.
    Log(kLogError, std::string("cannot start indexing the workspace: ") + e.what());
  }
}

bool Server::OutlineDocument(const std::string& key, OutlinedText* out) {
  // The buffer goes first because it may hold edits not yet saved. It is copied, since OutlineText
  // decodes its argument in place and the stored text must stay as the client sent it.
  if (const auto open = buffers_.find(key); open != buffers_.end()) {
    OutlineText(open->second, settings_, out);
    return true;
  }
  std::string bytes;
  std::string err;
  // A key that is still a URI, such as that of an unsaved document, must not be tried as a file
  // name.
  if (!IsFileKey(key)) {
    Log(kLogError, "cannot read " + key + ": neither open nor a file");
    return false;
  }
  if (!ReadFileInto(key, &bytes, &err)) {
    Log(kLogError, "cannot read " + err);
    return false;
  }
  OutlineText(std::move(bytes), settings_, out);
  return true;
}

// Refuses only params without a uri. A document that cannot be read gives an empty list, and
// OutlineDocument has logged why.
bool Server::DocumentSymbol(const json& params, std::string* result, std::string* err) {
  std::string key;
  if (!DocumentOf(params, &key, err)) return false;
  OutlinedText outlined;
  if (OutlineDocument(key, &outlined)) {
    AppendDocumentSymbols(outlined.tree, outlined.lines.Lines(), *result);
  } else {
    result->assign("[]");
  }
  return true;
}

bool Server::WorkspaceSymbol(const json& params, std::string* result, std::string* err) {
  const std::string* query = StringMember(params, "query");
  if (!query) {
    err->assign("query is missing");
    return false;
  }
  // One snapshot serves both the search and the writing of its matches, while the indexer may go
  // on adding files to index_.
  const IndexSnapshot snapshot = index_.Snapshot();
  AppendSymbolInformation(FindSymbols(snapshot, *query, kMaxWorkspaceSymbols, workers_), *result);
  return true;
}

bool Server::Definition(const json& params, std::string* result, std::string* err) {
  std::string key;
  if (!DocumentOf(params, &key, err)) return false;
  const json* position = Member(params, "position");
  std::size_t line = 0;
  std::size_t character = 0;
  if (!position || !CountMember(*position, "line", &line) ||
      !CountMember(*position, "character", &character)) {
    err->assign("position is missing or not a line and a character");
    return false;
  }
  // The answer when nothing is found. Each early return below leaves it in place, so a position
  // that names no used unit is no error.
  result->assign("null");
  OutlinedText outlined;
  // The client may ask about a line that the text does not have, and the indexing below relies on
  // this check.
  if (!OutlineDocument(key, &outlined) || line >= outlined.lines.size()) return true;
  // Positions count UTF-16 units but the line is UTF-8 bytes: after one "é", character 1 is byte
  // 2.
  const std::string_view text = outlined.lines[line];
  const std::string unit =
      UsedUnitAt(outlined.tree, outlined.lines.Lines(), line, ByteOffsetOfUtf16(text, character));
  if (unit.empty()) return true;
  // The document's own directory is handed to the search along with the unit's name; a document
  // that is no file has none.
  const std::string directory = IsFileKey(key) ? ExtractFilePath(key) : std::string();
  const std::string file = locator_->Locate(unit, directory);
  if (file.empty()) return true;
  result->assign(R"({"uri":)");
  AppendJsonString(PathToFileUri(file), *result);
  result->append(R"(,"range":)");
  // Points at the very start of the unit's file, since only the file is looked up and not a place
  // in it.
  AppendLineRange(0, 0, *result);
  result->append("}");
  return true;
}

// Folders are absolute paths, so a key that is still a URI lies below none of them and stays out
// of the index.
bool Server::InWorkspace(const std::string& path) const {
  return IsPascalFileName(path) &&
         std::any_of(folders_.begin(), folders_.end(),
                     [&](const std::string& f) { return IsBelow(path, f); });
}

void Server::Reindex(const std::string& key, const std::string* text) {
  if (!InWorkspace(key)) return;
  if (!text) {
    // A file that cannot be read loses its entry, so deleted files need no case of their own.
    if (auto file = IndexFile(key, settings_)) {
      index_.Put(std::move(file));
    } else {
      index_.Remove(key);
    }
    return;
  }
  // This goes away on return, so what is put into the index must not point into its lines or tree.
  OutlinedText outlined;
  OutlineText(*text, settings_, &outlined);
  index_.Put(IndexOutline(key, outlined.tree, outlined.lines.Lines()));
}

void Server::DidOpen(const json& params) {
  std::string key;
  std::string err;
  const json* document = Member(params, "textDocument");
  const std::string* text = document ? StringMember(*document, "text") : nullptr;
  if (!DocumentOf(params, &key, &err) || !text) {
    Log(kLogError, "textDocument/didOpen without a document's uri and text");
    return;
  }
  // Opening a document again replaces its text. The reference leads to the map's own copy, which
  // stays put while other documents come and go.
  const std::string& stored = buffers_.insert_or_assign(key, *text).first->second;
  Reindex(key, &stored);
}

void Server::DidChange(const json& params) {
  std::string key;
  std::string err;
  const json* changes = Member(params, "contentChanges");
  if (!DocumentOf(params, &key, &err) || !changes || !changes->is_array() || changes->empty()) {
    Log(kLogError, "textDocument/didChange without a document's uri and changes");
    return;
  }
  const auto open = buffers_.find(key);
  // Changes to an unopened document are not taken as an opening: its buffer would then hide the
  // file on disk until a close that may never come.
  if (open == buffers_.end()) {
    Log(kLogWarning, "textDocument/didChange of " + key + ", which is not open");
    return;
  }
  // The server asked for whole texts: the last change is the text now.
  const json& last = changes->back();
  const std::string* text = StringMember(last, "text");
  // A change with a range carries only a fragment, and storing that would replace the whole
  // document with it.
  if (!text || Member(last, "range")) {
    Log(kLogError, "textDocument/didChange of " + key + " without the whole text; kept as it was");
    return;
  }
  open->second = *text;
  Reindex(key, &open->second);
}

void Server::DidClose(const json& params) {
  std::string key;
  std::string err;
  if (!DocumentOf(params, &key, &err)) return;
  // From here the file on disk counts again, so edits closed without saving leave the index. A
  // close for a document that was not open does nothing.
  if (buffers_.erase(key)) Reindex(key, nullptr);
}

void Server::DidSave(const json& params) {
  std::string key;
  std::string err;
  const auto open = DocumentOf(params, &key, &err) ? buffers_.find(key) : buffers_.end();
  const std::string* text = StringMember(params, "text");
  // The text is optional in this message. Without it the buffer already has the latest text from
  // DidChange.
  if (open == buffers_.end() || !text) return;
  open->second = *text;
  Reindex(key, &open->second);
}

void Server::DidChangeWatchedFiles(const json& params) {
  const json* changes = Member(params, "changes");
  if (!changes || !changes->is_array()) return;
  // A unit may have come or gone anywhere along the search lists.
  if (locator_) locator_->Forget();
  // Open documents are skipped because their buffers outrank the disk; DidClose rereads the file,
  // so a change passed over here is picked up then.
  for (const json& change : *changes) {
    const std::string* uri = StringMember(change, "uri");
    std::string path;
    if (!uri || !FileUriToPath(*uri, &path) || buffers_.count(path)) continue;
    // Whatever the change: a deleted file cannot be read, and what cannot be read is removed.
    Reindex(path, nullptr);
  }
}

}  // namespace veltrane::lsp
