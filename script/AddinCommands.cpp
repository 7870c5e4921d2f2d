// Driving the add-in as the host does: loading and unloading the package, its menu item and hot
// key, its add-in object; and the commands that wait, answer boxes and print.
#include <charconv>

#include "expert/VeltraneExpert.h"
#include "platform/ShortCut.h"
#include "platform/runtime/HostRuntime.h"
#include "script/Session.h"

namespace veltrane::script {

namespace {

// The package's exports. The package is linked in for now; loading it from its shared library
// fills the same three from its symbols.
struct PackageExports {
  void (*initialize)();
  void (*registerPackage)();
  void (*finalize)();
};

constexpr PackageExports kPackage{&Initialize, &Register, &Finalize};

constexpr const char* kMenuItemName = "TMyExpertItem";

// A modal window or box keeps the user away from the host's menu, hot keys and package list.
void RefuseWhileWaiting(Session& session, std::string_view command) {
  if (session.Waiting()) {
    session.Fail(std::string(command) + " while a window or box of the add-in is open");
  }
}

void Load(Session& session, Words& words) {
  words.End();
  RefuseWhileWaiting(session, "load");
  session.World().Install();
  kPackage.initialize();
  kPackage.registerPackage();
}

// The finalization frees the windows and removes the menu item while the add-in object may
// still be referenced; only then does the host let go of the objects it registered.
void Unload(Session& session, Words& words) {
  words.End();
  RefuseWhileWaiting(session, "unload");
  kPackage.finalize();
  ReleaseLibraryExperts();
}

void Invoke(Session& session, Words& words) {
  words.End();
  RefuseWhileWaiting(session, "invoke");
  if (!session.World().ClickMenuItem(kMenuItemName)) session.Print("no menu item");
}

void Press(Session& session, Words& words) {
  const std::string text = words.Rest();
  const TShortCut shortCut = TextToShortCut(text);
  if (shortCut == 0) session.Fail("\"" + text + "\" is no shortcut");
  RefuseWhileWaiting(session, "press");
  if (!session.World().PressShortCut(shortCut)) session.Print("no menu item for " + text);
}

void Execute(Session& session, Words& words) {
  words.End();
  RefuseWhileWaiting(session, "execute");
  // By index: an Execute that registers more objects must not invalidate the walk.
  const std::size_t count = RegisteredExperts().size();
  if (count == 0) session.Fail("no add-in object is registered");
  for (std::size_t k = 0; k < count && k < RegisteredExperts().size(); ++k) {
    RegisteredExperts()[k]->Execute();
  }
}

void Wait(Session& session, Words& words) {
  const std::string text = words.Expect("seconds");
  words.End();
  double seconds = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (ec != std::errc() || end != text.data() + text.size() || seconds < 0) {
    session.Fail("wait takes a number of seconds, not \"" + text + "\"");
  }
  session.World().Wait(seconds);
}

void Answer(Session& session, Words& words) {
  const std::string kind = words.Expect("yes, no, ok, cancel or text");
  BoxAnswer answer;
  if (kind == "text") {
    answer = BoxAnswer(BoxAnswer::Text, words.Rest());
  } else {
    words.End();
    if (kind == "yes") {
      answer = BoxAnswer(BoxAnswer::Yes);
    } else if (kind == "no") {
      answer = BoxAnswer(BoxAnswer::No);
    } else if (kind == "ok") {
      answer = BoxAnswer(BoxAnswer::Ok);
    } else if (kind == "cancel") {
      answer = BoxAnswer(BoxAnswer::Cancel);
    } else {
      session.Fail("answer takes yes, no, ok, cancel or text TEXT, not \"" + kind + "\"");
    }
  }
  if (!session.AnswerBox(std::move(answer))) session.Fail("answer with no box open");
}

void Echo(Session& session, Words& words) {
  session.Print(words.Rest());
}

}  // namespace

void AddAddinCommands(std::vector<Command>& commands) {
  commands.insert(commands.end(), {{"load", Load},
                                   {"unload", Unload},
                                   {"invoke", Invoke},
                                   {"press", Press},
                                   {"execute", Execute},
                                   {"wait", Wait},
                                   {"answer", Answer},
                                   {"echo", Echo}});
}

}  // namespace veltrane::script
