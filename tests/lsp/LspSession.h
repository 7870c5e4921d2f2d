#pragma once
// A language server in the test's own process, spoken to in JSON and answering into a list.

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/FileUri.h"
#include "lsp/Server.h"

namespace veltrane::test {

using nlohmann::json;

class LspSession {
 public:
  // The indexing thread sends too, hence the lock.
  LspSession()
      : server_([this](std::string_view body) {
          std::lock_guard lock(mutex_);
          sent_.push_back(json::parse(body));
        }) {}

  // The response to the request.
  json Request(const std::string& method, json params = json::object()) {
    const int id = ++lastId_;
    const std::vector<json> sent =
        Raw(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}}
                .dump());
    for (const json& message : sent) {
      if (message.value("id", json()) == id) return message;
    }
    return json();
  }
  void Notify(const std::string& method, json params = json::object()) {
    Raw(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump());
  }
  // The messages the body made the server send, its requests answered.
  std::vector<json> Raw(const std::string& body) {
    std::size_t before = 0;
    {
      std::lock_guard lock(mutex_);
      before = sent_.size();
    }
    server_.Handle(body);
    server_.WaitForRequests();
    std::lock_guard lock(mutex_);
    return {sent_.begin() + static_cast<std::ptrdiff_t>(before), sent_.end()};
  }

  // initialize and initialized over the folder, then the indexing to its end.
  void Start(const std::string& folder, json options = json::object()) {
    Request("initialize", {{"rootUri", lsp::PathToFileUri(folder)},
                           {"capabilities", json::object()},
                           {"initializationOptions", std::move(options)}});
    Notify("initialized");
    server_.WaitForIndex();
  }

  // Every message the server has sent, the indexing thread's too.
  std::vector<json> Sent() {
    std::lock_guard lock(mutex_);
    return sent_;
  }

  lsp::Server& Server() { return server_; }

 private:
  std::mutex mutex_;
  std::vector<json> sent_;
  int lastId_ = 0;
  lsp::Server server_;
};

inline json TextDocument(const std::string& path) {
  return {{"uri", lsp::PathToFileUri(path)}};
}

}  // namespace veltrane::test
