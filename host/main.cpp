// veltrane-host: the Object Pascal editor that stands in for the IDE and loads the add-in.
#include <QApplication>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "host/CommandLine.h"
#include "host/DemoShot.h"
#include "host/DiskFile.h"
#include "host/EditorSession.h"
#include "host/EditorWindow.h"
#include "host/HostInterfaces.h"
#include "host/HostPrompts.h"
#include "host/HostRegistry.h"
#include "host/HostSession.h"
#include "host/MachineSources.h"
#include "host/script/ScriptEditorWorld.h"
#include "script/RunScenario.h"

using namespace veltrane::hosteditor;
using veltrane::Result;
using veltrane::Status;

namespace {

bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

// Qt aborts the program when it finds no display to connect to; a user deserves the reason.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Before Qt, which needs a display even to print the usage.
  if (AsksForHelp(argc, argv)) {
    std::fputs(HostUsage().c_str(), stdout);
    return 0;
  }
  if (!HasDisplay()) {
    std::fputs(
        "veltrane-host: no display (DISPLAY is not set); run it in a desktop session, "
        "under xvfb-run, or with QT_QPA_PLATFORM=offscreen\n",
        stderr);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("veltrane-host");

  std::vector<std::string> args;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());
  HostCommandLine line;
  std::string err;
  if (!ParseHostCommandLine(args, &line, &err)) {
    std::fprintf(stderr, "veltrane-host: %s\n%s", err.c_str(), HostUsage().c_str());
    return 2;
  }
  if (!line.script.empty()) veltrane::script::RunScenarioFile(line.script.c_str(), NewEditorWorld);

  const std::string programDir = QApplication::applicationDirPath().toStdString();
  // Installed as PREFIX/bin/veltrane-host, the host's root directory is PREFIX.
  const std::string rootDir = std::filesystem::path(programDir).parent_path().string();
  const MachineSources sources = FindMachineSources();
  Status used;
  if (!line.registryDir.empty()) {
    used = UseRegistryDirectory(line.registryDir, rootDir, sources);
  } else if (std::error_code ec;
             !std::filesystem::exists(RegistryStore(veltrane::HKEY_LOCAL_MACHINE).path, ec)) {
    // No installer wrote the machine's store: the host keeps one of its own.
    const std::string data = HostDataDirectory();
    used = UseMachineStore(data + "/machine.reg", data + "/root", rootDir, sources);
  }
  if (!used) std::fprintf(stderr, "veltrane-host: registry: %s\n", used.error().message.c_str());
  if (const Status seeded = SeedHostKeys(sources.lazarus ? LclSearchPath(*sources.lazarus) : "");
      !seeded)
    std::fprintf(stderr, "veltrane-host: registry: %s\n", seeded.error().message.c_str());

  // Names count from where the host was started, before a project changes directory.
  const std::string project = CanonicalFileName(line.project);
  const std::string demoShot =
      line.demoShot.empty() ? std::string() : std::filesystem::absolute(line.demoShot).string();
  std::vector<std::string> files;
  for (const std::string& file : line.files) files.push_back(CanonicalFileName(file));

  DialogPrompts dialogs;
  ConsolePrompts console;
  // No one is there to answer a box while the demo takes its picture.
  const bool unattended = line.listMenus || !demoShot.empty();
  HostPrompts& prompts = unattended ? static_cast<HostPrompts&>(console) : dialogs;
  HostSession session(prompts);
  const bool loaded = line.packagePath.empty() ? session.LoadDefaultPackage(programDir)
                                               : session.LoadPackage(line.packagePath);
  if (line.listMenus) {
    std::fputs(MenuText(*session.Window().menuBar()).c_str(), stdout);
    return loaded ? 0 : 1;
  }

  EditorWindow& window = session.Window();
  // The last session's window and, when the command line names nothing to open, its files.
  const std::string sessionFile = unattended ? std::string() : SessionFileName();
  SessionState last;
  if (!sessionFile.empty()) {
    if (Result<SessionState> loaded = LoadSession(sessionFile); loaded)
      last = std::move(*loaded);
    else
      std::fprintf(stderr, "veltrane-host: session: %s\n", loaded.error().message.c_str());
  }
  if (!demoShot.empty()) window.resize(1000, 640);
  PlaceWindow(window, last.geometry, last.maximized);
  window.show();
  // Again once the desktop has framed it: its frame must fit as well.
  QTimer::singleShot(0, &window, [&window] { FitWindowToScreen(window); });
  if (!sessionFile.empty() && project.empty() && files.empty()) {
    const std::vector<std::string> missed = RestoreSession(window, last);
    if (!missed.empty())
      window.ShowStatus(
          QString("Not opened again: %1").arg(QString::fromStdString(missed.front())));
    for (const std::string& message : missed)
      std::fprintf(stderr, "veltrane-host: session: %s\n", message.c_str());
  }
  if (!project.empty()) {
    if (const Status opened = window.OpenProject(project); !opened)
      prompts.ShowError(&window, QString::fromStdString(opened.error().message));
  }
  for (const std::string& file : files) {
    if (const Result<SourceEditor*> opened = window.OpenFile(file); !opened)
      prompts.ShowError(&window, QString::fromStdString(opened.error().message));
  }
  if (!demoShot.empty()) {
    const bool saved = loaded && SaveDemoShot(window, demoShot, &err);
    if (saved)
      std::printf("veltrane-host: wrote %s\n", demoShot.c_str());
    else if (loaded)
      std::fprintf(stderr, "veltrane-host: demo: %s\n", err.c_str());
    session.UnloadPackage();
    return saved ? 0 : 1;
  }
  const int status = QApplication::exec();
  if (const Status saved = SaveSession(sessionFile, CaptureSession(window)); !saved)
    std::fprintf(stderr, "veltrane-host: session: %s\n", saved.error().message.c_str());
  session.UnloadPackage();
  return status;
}
