// Requests on threads of their own, driven step by step: a request held at its start by the test
// shows what the server does meanwhile. Each wait has a time limit, so that a server that does
// not do it fails the test rather than hangs it.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/Server.h"
#include "platform/LargeTextTurns.h"

namespace veltrane::lsp {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr auto kPatience = 30s;

// Set once by one thread, waited for by another.
class Signal {
 public:
  void Set() {
    {
      std::lock_guard lock(mutex_);
      set_ = true;
    }
    changed_.notify_all();
  }
  // False when it was not set in time.
  bool Wait(std::chrono::milliseconds patience = kPatience) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, patience, [this] { return set_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

// A server whose messages the test reads as they come; the hook runs as each request starts.
class Session {
 public:
  explicit Session(Server::RequestStarted started)
      : server_(
            [this](std::string_view body) {
              {
                std::lock_guard lock(mutex_);
                sent_.push_back(json::parse(body));
              }
              arrived_.notify_all();
            },
            1, std::move(started)) {
    Send({{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", json::object()}});
  }

  void Send(const json& message) { server_.Handle(message.dump()); }
  void Request(int id, const char* method, json params) {
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
  }
  void Notify(const char* method, json params) {
    Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
  }

  // The answer to the request, waited for; null when none came in time.
  json AnswerTo(int id) {
    std::unique_lock lock(mutex_);
    const json* found = nullptr;
    arrived_.wait_for(lock, kPatience, [&] { return (found = Find(id)) != nullptr; });
    return found ? *found : json();
  }
  bool Answered(int id) {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
  }
  // The ids of the answers, in the order they were sent.
  std::vector<int> AnswerOrder() {
    std::lock_guard lock(mutex_);
    std::vector<int> ids;
    for (const json& message : sent_) {
      if (message.contains("id") && message["id"].is_number() && message["id"] != 0)
        ids.push_back(message["id"].get<int>());
    }
    return ids;
  }

  Server& Get() { return server_; }

 private:
  const json* Find(int id) const {
    for (const json& message : sent_) {
      if (message.value("id", json()) == id) return &message;
    }
    return nullptr;
  }

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<json> sent_;
  Server server_;  // last: its threads stop before what they send to goes
};

const json kQuery = {{"query", "a"}};

TEST(LspConcurrency, aRequestIsAnsweredWhileAnEarlierOneStillRuns) {
  bool firstWaited = false;
  Session* session = nullptr;
  Session s([&](const json& id, const Cancellation&) {
    // The first is held until the second's answer is out, which a server answering in the
    // order of arrival never sends.
    if (id == 1) firstWaited = session->AnswerTo(2) != json();
  });
  session = &s;
  s.Request(1, "workspace/symbol", kQuery);
  s.Request(2, "workspace/symbol", kQuery);
  s.Get().WaitForRequests();
  EXPECT_TRUE(firstWaited);
  EXPECT_EQ(s.AnswerOrder(), (std::vector<int>{2, 1}));
  EXPECT_EQ(s.AnswerTo(1)["result"], json::array());
}

TEST(LspConcurrency, cancelStopsARunningRequestAndIsHarmlessOtherwise) {
  Signal started;
  bool sawCancel = false;
  Session s([&](const json& id, const Cancellation& cancel) {
    if (id != 1) return;
    started.Set();
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!cancel.Cancelled() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(1ms);
    sawCancel = cancel.Cancelled();
  });
  s.Request(1, "workspace/symbol", kQuery);
  ASSERT_TRUE(started.Wait());
  s.Notify("$/cancelRequest", {{"id", 1}});
  EXPECT_EQ(s.AnswerTo(1)["error"]["code"], kRequestCancelled);
  EXPECT_TRUE(sawCancel);

  // A cancellation of a request answered already, or of none, changes nothing.
  s.Request(2, "workspace/symbol", kQuery);
  EXPECT_EQ(s.AnswerTo(2)["result"], json::array());
  s.Notify("$/cancelRequest", {{"id", 2}});
  s.Notify("$/cancelRequest", {{"id", "never"}});
  s.Request(3, "workspace/symbol", kQuery);
  EXPECT_EQ(s.AnswerTo(3)["result"], json::array());
  s.Get().WaitForRequests();
  EXPECT_EQ(s.AnswerOrder(), (std::vector<int>{1, 2, 3}));
}

// A request reads the document as it was when the request came, whatever changes come after.
TEST(LspConcurrency, aRequestReadsTheDocumentAsItWasWhenItCame) {
  Signal changed;
  Session s([&](const json& id, const Cancellation&) {
    if (id == 1) changed.Wait();
  });
  const json document = {{"uri", "untitled:u"}, {"text", "unit U;\ninterface\nprocedure Old;\n"}};
  s.Notify("textDocument/didOpen", {{"textDocument", document}});
  s.Request(1, "textDocument/documentSymbol", {{"textDocument", {{"uri", "untitled:u"}}}});
  s.Notify("textDocument/didChange",
           {{"textDocument", {{"uri", "untitled:u"}}},
            {"contentChanges", {{{"text", "unit U;\ninterface\nprocedure New;\n"}}}}});
  s.Request(2, "textDocument/documentSymbol", {{"textDocument", {{"uri", "untitled:u"}}}});
  ASSERT_NE(s.AnswerTo(2), json());
  changed.Set();
  const auto procedure = [&](int id) {
    return s.AnswerTo(id)["result"][0]["children"][0]["children"][0]["name"].get<std::string>();
  };
  EXPECT_EQ(procedure(1), "Old");
  EXPECT_EQ(procedure(2), "New");
}

TEST(LspConcurrency, shutdownIsAnsweredAfterTheRequestsBeforeIt) {
  Signal release;
  Session s([&](const json& id, const Cancellation&) {
    if (id == 1) release.Wait();
  });
  s.Request(1, "workspace/symbol", kQuery);
  s.Request(2, "shutdown", nullptr);
  s.Request(3, "workspace/symbol", kQuery);
  EXPECT_EQ(s.AnswerTo(3)["error"]["code"], kInvalidRequest);  // after shutdown
  EXPECT_FALSE(s.Answered(2));                                 // while 1 is held
  release.Set();
  s.Get().WaitForRequests();
  EXPECT_EQ(s.AnswerOrder(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(s.AnswerTo(2)["result"], json());
  EXPECT_TRUE(s.AnswerTo(2).contains("result"));
}

// Without shutdown, what still runs at exit is cancelled, answered so, and waited for.
TEST(LspConcurrency, exitWithoutShutdownCancelsWhatRuns) {
  Signal started;
  bool sawCancel = false;
  std::vector<json> sent;
  {
    Server server([&](std::string_view body) { sent.push_back(json::parse(body)); }, 1,
                  [&](const json&, const Cancellation& cancel) {
                    started.Set();
                    const auto until = std::chrono::steady_clock::now() + kPatience;
                    while (!cancel.Cancelled() && std::chrono::steady_clock::now() < until)
                      std::this_thread::sleep_for(1ms);
                    sawCancel = cancel.Cancelled();
                  });
    server.Handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
    server.Handle(R"({"jsonrpc":"2.0","id":2,"method":"workspace/symbol","params":{"query":"a"}})");
    ASSERT_TRUE(started.Wait());
    server.Handle(R"({"jsonrpc":"2.0","method":"exit"})");
    EXPECT_TRUE(server.Exited());
  }
  EXPECT_TRUE(sawCancel);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1]["id"], 2);
  EXPECT_EQ(sent[1]["error"]["code"], kRequestCancelled);
}

// Whether a turn for a text of the size comes in time; the wait is cancelled when it does not.
bool TurnComes(LargeTextTurns& turns, std::size_t size) {
  Cancellation stop;
  Signal came;
  std::thread taker([&] {
    const LargeTextTurns::Turn turn = turns.Take(size, [&] { return stop.Cancelled(); });
    if (!stop.Cancelled()) came.Set();
  });
  const bool comes = came.Wait();
  stop.Cancel();
  taker.join();
  return comes;
}

// Large texts are outlined one at a time; small ones never wait, and a cancelled wait ends.
TEST(LargeTextTurns, largeTextsTakeTurnsAndACancelledWaitEnds) {
  LargeTextTurns turns;
  std::optional<LargeTextTurns::Turn> held(turns.Take(LargeTextTurns::kLargeText));
  EXPECT_TRUE(TurnComes(turns, LargeTextTurns::kLargeText - 1));

  Cancellation cancel;
  Signal ended;
  std::thread waiter([&] {
    const LargeTextTurns::Turn turn =
        turns.Take(LargeTextTurns::kLargeText, [&] { return cancel.Cancelled(); });
    ended.Set();
  });
  EXPECT_FALSE(ended.Wait(100ms));
  cancel.Cancel();
  const bool endedWhileHeld = ended.Wait();
  held.reset();
  waiter.join();
  EXPECT_TRUE(endedWhileHeld);
  EXPECT_TRUE(TurnComes(turns, LargeTextTurns::kLargeText));  // given back
}

}  // namespace
}  // namespace veltrane::lsp
