/*
 * Carries a scenario from its set-up to the end of the process. The constructor makes the
 * temporary directory and stores, then the world; Run feeds commands to Execute through RunUntil.
 * A command may open a window or box, whose RunWindow or RunBox pushes a frame and enters RunUntil
 * again, so nested loops go on reading the same script. The frames are the shared state: they tell
 * ActiveForm and AnswerBox what is open, and each loop ends when its own frame is closed or
 * answered.
 */
#include "script/Session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "navigator/FVeltrane.h"
#include "platform/Components.h"

namespace veltrane::script {

namespace {

constexpr int kExitError = 2;

[[noreturn]] void SetupFailed(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
  std::exit(kExitError);
}

std::filesystem::path MakeTempRoot() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "veltrane-script-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so pattern then names the directory that was made.
  if (!::mkdtemp(pattern.data())) SetupFailed("cannot create a temporary directory");
  return pattern;
}

}  // namespace

Session::Session(std::string scriptName, ScriptSource source, std::vector<Command> commands,
                 const WorldFactory& makeWorld)
    : scriptName_(std::move(scriptName)),
      source_(std::move(source)),
      commands_(std::move(commands)),
      root_(MakeTempRoot()) {
  // The stores live beside the scenario's directory, so that no listing of it shows them.
  std::error_code ec;
  const std::filesystem::path world = root_ / "world";
  std::filesystem::create_directories(world, ec);
  std::filesystem::create_directories(root_ / "registry", ec);
  userStore_ = (root_ / "registry" / "user.reg").string();
  machineStore_ = (root_ / "registry" / "machine.reg").string();
  std::ofstream(userStore_).flush();
  std::ofstream(machineStore_).flush();
  // If the world directory could not be created, it shows here, because it cannot be entered.
  std::filesystem::current_path(world, ec);
  if (ec) {
    std::filesystem::remove_all(root_);
    SetupFailed("cannot enter " + world.string() + ": " + ec.message());
  }
  // Named from the scenario's directory, so that a box naming a store reads the same in every
  // run and in every world.
  userStore_ = "../registry/user.reg";
  machineStore_ = "../registry/machine.reg";
  SetRegistryStore(HKEY_CURRENT_USER, userStore_, true);
  SetRegistryStore(HKEY_LOCAL_MACHINE, machineStore_, false);
  // The factory gets this session while world_ is still null, so World() is usable only after it
  // returns.
  world_ = makeWorld(*this);
  world_->Install();
}

void Session::Run() {
  RunUntil([] { return false; });
  Finish(0);
}

void Session::Fail(const std::string& reason) {
  // Flushed first, so that output already printed comes before the reason when both streams go to
  // one place.
  std::fflush(stdout);
  std::fprintf(stderr, "%s:%d: %s\n", scriptName_.c_str(), line_, reason.c_str());
  Finish(kExitError);
}

// Returning would run the add-in's code after the modal runs that are still open, and the
// destructors of its globals: neither may print or touch the world that is gone.
void Session::Finish(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::error_code ec;
  // The current directory lies inside root_, so the process steps out before the tree is removed.
  std::filesystem::current_path("/", ec);
  std::filesystem::remove_all(root_, ec);
  std::_Exit(status);
}

void Session::Print(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

const std::string& Session::StorePath(RegistryRoot root) const {
  return root == HKEY_LOCAL_MACHINE ? machineStore_ : userStore_;
}

TForm* Session::ActiveForm() const {
  // Boxes have no form and are skipped: with a box open over a window, the result is that window.
  for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame) {
    if (frame->form) return frame->form;
  }
  return nullptr;
}

bool Session::AnswerBox(BoxAnswer answer) {
  // A box takes one answer; a second one before its loop ends is refused as well.
  if (frames_.empty() || frames_.back().form || frames_.back().answer) return false;
  frames_.back().answer = std::move(answer);
  return true;
}

void Session::RunWindow(TForm& form) {
  frames_.push_back({&form, std::nullopt});
  RunUntil([&form] { return form.ModalResult != mrNone; });
  frames_.pop_back();
}

std::optional<BoxAnswer> Session::RunBox() {
  frames_.push_back({});
  // An index and not a reference, because a command run by the loop may push frames and make the
  // vector reallocate.
  const std::size_t box = frames_.size() - 1;
  RunUntil([this, box] { return frames_[box].answer.has_value(); });
  std::optional<BoxAnswer> answer = std::move(frames_[box].answer);
  frames_.pop_back();
  return answer;
}

template <class Done>
void Session::RunUntil(Done done) {
  while (!done()) {
    std::optional<ScriptLine> line = source_.NextCommand();
    if (!line) {
      if (frames_.empty()) return;
      Finish(0);
    }
    Execute(*line);
  }
}

void Session::Execute(const ScriptLine& line) {
  // Execute nests when the command opens a window or box and later lines run inside it. Restoring
  // the outer number lets a failure after that name the line of the outer command.
  const int outer = line_;
  line_ = line.number;
  Words words(line.text, *this);
  const std::string word = words.Expect("command");
  const Command* found = nullptr;
  bool group = false;
  for (const Command& command : commands_) {
    if (command.name == word) found = &command;
    // The added blank keeps "key" from counting as a group because of "keyhold", while "host" is
    // one through "host open". A command whose full name is the single word wins over a group.
    if (command.name.starts_with(word + " ")) group = true;
  }
  if (!found && group) {
    const std::string name = word + " " + words.Expect("word after \"" + word + "\"");
    for (const Command& command : commands_) {
      if (command.name == name) found = &command;
    }
    if (!found) Fail("unknown command \"" + name + "\"");
  }
  if (!found) Fail("unknown command \"" + word + "\"");
  // The navigator's index builds in the background: complete before each command, every run
  // of a scenario sees the same.
  if (VeltraneForm) VeltraneForm->WaitForIndex();
  found->run(*this, words);
  world_->Settle();
  line_ = outer;
}

RegistryRoot ExpectScope(Session& session, Words& words) {
  const std::string scope = words.Expect("HKCU or HKLM");
  if (scope == "HKCU") return HKEY_CURRENT_USER;
  if (scope == "HKLM") return HKEY_LOCAL_MACHINE;
  session.Fail("the scope is HKCU or HKLM, not \"" + scope + "\"");
}

}  // namespace veltrane::script
