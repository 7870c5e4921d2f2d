#pragma once
// One run of a scenario: the world it runs in (a temporary directory as the current directory,
// temporary registry stores, a host and toolkit), the windows and boxes open at the moment, and
// the loop that reads and carries out commands, also from inside the add-in's modal runs. Every
// run ends in Finish, without unwinding through the add-in.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"
#include "platform/ScriptedToolkit.h"
#include "script/ScriptSource.h"
#include "script/ScriptWorld.h"

namespace veltrane::script {

class Session;

using CommandHandler = void (*)(Session& session, Words& words);

struct Command {
  std::string_view name;  // "load", or a group word and a word: "host open"
  CommandHandler run;
};

// Made once the temporary directory is the current one and the stores are in place.
using WorldFactory = std::function<std::unique_ptr<ScriptWorld>(Session& session)>;

class Session final : public FailSink {
 public:
  // Builds the world; a failure to do so ends the process with status 2.
  Session(std::string scriptName, ScriptSource source, std::vector<Command> commands,
          const WorldFactory& makeWorld);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Carries out the commands to the end of the script, then finishes with status 0.
  [[noreturn]] void Run();

  // Prints "SCRIPT:LINE: reason" on standard error and finishes with status 2.
  [[noreturn]] void Fail(const std::string& reason) override;
  // Flushes the output, removes the temporary directory and stores, ends the process.
  [[noreturn]] void Finish(int status);

  void Print(std::string_view line);  // one line of output

  ScriptWorld& World() { return *world_; }
  ScriptSource& Source() { return source_; }
  const std::string& StorePath(RegistryRoot root) const;

  // The innermost window shown modally, or none.
  TForm* ActiveForm() const;
  // Whether a window or a box waits for the script.
  bool Waiting() const { return !frames_.empty(); }
  // Answers the innermost box; false when the innermost thing open is no box.
  bool AnswerBox(BoxAnswer answer);

  // The world's toolkit runs these while a form is shown modally, until it closes, and while a
  // box is open, until it is answered (none when the script ends first).
  void RunWindow(TForm& form);
  std::optional<BoxAnswer> RunBox();

 private:
  struct Frame {
    TForm* form = nullptr;  // none for a box
    std::optional<BoxAnswer> answer;
  };

  // Carries out commands until done says so; at the end of the script, returns only when
  // nothing is open, and finishes otherwise.
  template <class Done>
  void RunUntil(Done done);
  void Execute(const ScriptLine& line);

  std::string scriptName_;
  ScriptSource source_;
  std::vector<Command> commands_;
  int line_ = 0;  // of the command being carried out
  std::filesystem::path root_;
  std::string userStore_;
  std::string machineStore_;
  std::vector<Frame> frames_;
  std::unique_ptr<ScriptWorld> world_;
};

// A scope word, HKCU or HKLM.
RegistryRoot ExpectScope(Session& session, Words& words);

// The commands of each part of the language.
void AddWorldCommands(std::vector<Command>& commands);
void AddAddinCommands(std::vector<Command>& commands);
void AddWindowCommands(std::vector<Command>& commands);
void AddDumpCommands(std::vector<Command>& commands);

}  // namespace veltrane::script
