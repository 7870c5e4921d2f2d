// The host editor with the real package, under Qt's offscreen platform: Ctrl+W in the editor
// holding sharepoint.pp until the navigator's first paint, and Enter on a routine node until the
// editor has repainted at the routine's line.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <functional>

#include "bench/OffscreenApp.h"
#include "host/EditorJumps.h"
#include "host/EditorWindow.h"
#include "host/HostPrompts.h"
#include "host/HostRegistry.h"
#include "host/HostSession.h"
#include "host/SourceEditor.h"
#include "platform/Registry.h"

namespace {

using namespace veltrane::hosteditor;
namespace fs = std::filesystem;

const char kSharepoint[] = "/usr/share/fpcsrc/3.2.2/packages/odata/src/sharepoint.pp";

QApplication& App() {
  return veltrane::bench::OffscreenApp("veltrane_host_bench");
}

// The editor with the package loaded and sharepoint.pp open and focused; the registry in a
// directory of its own, so that the user's stores stay untouched.
class HostWorld {
 public:
  HostWorld() : registry_(fs::temp_directory_path() / ("veltrane-host-bench-" + Pid())) {
    fs::create_directories(registry_);
    ok_ = UseRegistryDirectory(registry_.string(), registry_.string()) && SeedHostKeys();
    session_ = std::make_unique<HostSession>(prompts_);
    ok_ = ok_ && session_->LoadPackage(VELTRANE_PACKAGE);
    EditorWindow& window = session_->Window();
    window.resize(1000, 700);
    window.show();
    ok_ = ok_ && QTest::qWaitForWindowExposed(&window);
    editor_ = window.OpenFile(kSharepoint).value_or(nullptr);
    ok_ = ok_ && editor_;
    if (!ok_) return;
    QApplication::setActiveWindow(&window);
    editor_->setFocus();
    QApplication::processEvents();
  }
  ~HostWorld() {
    session_.reset();
    veltrane::ResetRegistryStores();
    std::error_code ignored;
    fs::remove_all(registry_, ignored);
  }
  bool Ok() const { return ok_; }
  SourceEditor& Editor() { return *editor_; }

  // Presses Ctrl+W; inside the navigator's modal loop, run gets the navigator's tree.
  void PressHotKey(std::function<void(QTreeView*)> run) {
    // Without a window manager nobody activates the editor again once the navigator is gone,
    // and the menu's shortcuts need an active window.
    QApplication::setActiveWindow(&session_->Window());
    editor_->setFocus();
    QTimer::singleShot(0, [run = std::move(run)] {
      QWidget* navigator = QApplication::activeModalWidget();
      run(navigator ? navigator->findChild<QTreeView*>() : nullptr);
    });
    QTest::keyClick(editor_, Qt::Key_W, Qt::ControlModifier);
  }

 private:
  static std::string Pid() { return std::to_string(QCoreApplication::applicationPid()); }

  [[maybe_unused]] QApplication& app_ = App();
  fs::path registry_;
  ConsolePrompts prompts_;
  std::unique_ptr<HostSession> session_;
  SourceEditor* editor_ = nullptr;
  bool ok_ = false;
};

// Notes the time of the first paint of the widget's viewport that satisfies ready.
class PaintClock final : public QObject {
 public:
  PaintClock(QWidget* viewport, QElapsedTimer& clock, std::function<bool()> ready)
      : viewport_(viewport), clock_(clock), ready_(std::move(ready)) {
    App().installEventFilter(this);
  }
  ~PaintClock() override { App().removeEventFilter(this); }
  qint64 elapsedNs = -1;
  void SetViewport(QWidget* viewport) { viewport_ = viewport; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (elapsedNs < 0 && event->type() == QEvent::Paint && Matches(watched) && ready_()) {
      // The paint runs when this returns; a zero timer fires right after it.
      elapsedNs = 0;
      QTimer::singleShot(0, this, [this] { elapsedNs = clock_.nsecsElapsed(); });
    }
    return false;
  }

 private:
  bool Matches(QObject* watched) const {
    if (viewport_) return watched == viewport_;
    // The navigator's tree: the package's, known only as a tree view in a modal window.
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && qobject_cast<QTreeView*>(widget->parentWidget()) &&
           widget->window() == QApplication::activeModalWidget();
  }

  QWidget* viewport_;
  QElapsedTimer& clock_;
  std::function<bool()> ready_;
};

// Waits, outside the clock, for what the zero timers still have to do.
void WaitFor(const qint64& elapsedNs) {
  QElapsedTimer deadline;
  deadline.start();
  while (elapsedNs <= 0 && deadline.elapsed() < 10000) QApplication::processEvents();
}

// Calls back before each paint of an editor's viewport, whichever editor it is.
class EditorPaints final : public QObject {
 public:
  explicit EditorPaints(std::function<void(SourceEditor&)> painting)
      : painting_(std::move(painting)) {
    App().installEventFilter(this);
  }
  ~EditorPaints() override { App().removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      if (auto* editor = qobject_cast<SourceEditor*>(watched->parent());
          editor && watched == editor->viewport())
        painting_(*editor);
    return false;
  }

 private:
  std::function<void(SourceEditor&)> painting_;
};

// edited: a blank is added or taken away at the end of the unit before every press, so that
// the add-in parses it again each time, as after typing.
void HotKeyToPaint(benchmark::State& state, bool edited) {
  HostWorld world;
  if (!world.Ok()) {
    state.SkipWithError("the host did not start with the package and sharepoint.pp");
    return;
  }
  SourceEditor& editor = world.Editor();
  bool blank = false;
  for (auto _ : state) {
    if (edited) {
      const long end = editor.Length();
      editor.ReplaceBytes(blank ? end - 1 : end, end, blank ? "" : " ");
      blank = !blank;
    }
    QElapsedTimer clock;
    PaintClock watcher(nullptr, clock, [] { return true; });
    clock.start();
    world.PressHotKey([&watcher](QTreeView* tree) {
      // Closes once the tree has painted; the key goes in from the modal loop.
      if (!tree) return;
      WaitFor(watcher.elapsedNs);
      QTest::keyClick(tree, Qt::Key_Escape);
    });
    if (watcher.elapsedNs <= 0) {
      state.SkipWithError("the navigator never painted");
      break;
    }
    state.SetIterationTime(static_cast<double>(watcher.elapsedNs) / 1e9);
  }
  state.counters["lines"] = editor.lines();
}

void BM_HostHotKeyToPaint_sharepoint(benchmark::State& state) {
  HotKeyToPaint(state, true);
}
BENCHMARK(BM_HostHotKeyToPaint_sharepoint)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HostHotKeyToPaint_sharepoint_unchanged(benchmark::State& state) {
  HotKeyToPaint(state, false);
}
BENCHMARK(BM_HostHotKeyToPaint_sharepoint_unchanged)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Enter on a node of "4. Procedures", the cursor on the first line before every press, until
// the editor has painted with the cursor on the routine's line.
void BM_HostWarpToPaint(benchmark::State& state) {
  HostWorld world;
  if (!world.Ok()) {
    state.SkipWithError("the host did not start with the package and sharepoint.pp");
    return;
  }
  SourceEditor& editor = world.Editor();
  int target = 0;
  for (auto _ : state) {
    editor.SetCursor({1, 1});
    editor.SetTopLeft({1, 1});
    QApplication::processEvents();
    QElapsedTimer clock;
    PaintClock watcher(editor.viewport(), clock, [&editor] { return editor.Cursor().Line > 1; });
    bool pressed = false;
    world.PressHotKey([&](QTreeView* tree) {
      if (!tree) return;
      QTest::keyClick(tree, Qt::Key_4);  // selects the root and toggles it
      if (!tree->isExpanded(tree->currentIndex())) QTest::keyClick(tree, Qt::Key_4);
      for (int k = 0; k < 40; ++k) QTest::keyClick(tree, Qt::Key_Down);
      QApplication::processEvents();
      pressed = true;
      clock.start();
      QTest::keyClick(tree, Qt::Key_Return);
    });
    WaitFor(watcher.elapsedNs);
    if (!pressed || watcher.elapsedNs <= 0) {
      state.SkipWithError("Enter did not move the editor");
      break;
    }
    target = editor.Cursor().Line;
    state.SetIterationTime(static_cast<double>(watcher.elapsedNs) / 1e9);
  }
  state.counters["line"] = target;
}
BENCHMARK(BM_HostWarpToPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// Alt+Up on TStringList in fcl-base's inifiles.pp, the index holding the whole FPC source tree
// (the host's root directory's Source), until the editor has painted the class's declaration in
// classesh.inc. open: the declaration's file stays open between presses; otherwise it is closed
// before each, so that its reading and layout are timed too.
void FindDeclarationToPaint(benchmark::State& state, bool open) {
  const char kIniFiles[] = "/usr/share/fpcsrc/3.2.2/packages/fcl-base/src/inifiles.pp";
  const fs::path root =
      fs::temp_directory_path() /
      ("veltrane-host-bench-root-" + std::to_string(QCoreApplication::applicationPid()));
  fs::create_directories(root);
  std::error_code ignored;
  fs::create_directory_symlink("/usr/share/fpcsrc/3.2.2", root / "Source", ignored);
  [[maybe_unused]] QApplication& app = App();
  veltrane::hosteditor::ConsolePrompts prompts;
  std::unique_ptr<EditorWindow> window;
  bool ok = UseRegistryDirectory((root / "registry").string(), root.string()) && SeedHostKeys();
  if (ok) {
    window = std::make_unique<EditorWindow>(prompts);
    window->resize(1000, 700);
    window->show();
    ok = QTest::qWaitForWindowExposed(window.get());
  }
  SourceEditor* unit = ok ? window->OpenFile(kIniFiles).value_or(nullptr) : nullptr;
  if (!unit) {
    state.SkipWithError("the host did not start with inifiles.pp");
  } else {
    EditorJumps& jumps = window->Jumps();
    QElapsedTimer building;
    building.start();
    jumps.UpdateIndexRoots();
    jumps.Index().WaitUntilBuilt();
    state.counters["build_s"] = static_cast<double>(building.elapsed()) / 1000;
    // As a moment after opening the file: the units it uses are read by then.
    jumps.Index().WaitUntilPrefetched();
    const int line = 994;  // slLines := TStringList.Create;
    const int column = static_cast<int>(unit->text(line - 1).indexOf("TStringList")) + 2;
    std::string target;
    int targetLine = 0;
    for (auto _ : state) {
      if (!open)
        if (SourceEditor* declaration = window->EditorOf(target)) window->Discard(declaration);
      window->ShowEditor(unit);
      QApplication::setActiveWindow(window.get());
      unit->SetCursor({static_cast<std::int16_t>(column), line});
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QApplication::processEvents();
      QElapsedTimer clock;
      qint64 elapsedNs = -1;
      EditorPaints paints([&](SourceEditor& editor) {
        if (elapsedNs >= 0 || &editor == unit) return;
        elapsedNs = 0;
        QTimer::singleShot(0, [&] { elapsedNs = clock.nsecsElapsed(); });
      });
      clock.start();
      QTest::keyClick(unit, Qt::Key_Up, Qt::AltModifier);
      WaitFor(elapsedNs);
      if (elapsedNs <= 0 || !jumps.Here() || jumps.Here()->file == kIniFiles) {
        state.SkipWithError("Alt+Up did not reach the declaration");
        break;
      }
      target = jumps.Here()->file;
      targetLine = jumps.Here()->line;
      // The first press builds what the resolver keeps of the units it meets; the others find it.
      if (!state.counters.count("first_ms"))
        state.counters["first_ms"] = static_cast<double>(elapsedNs) / 1e6;
      state.SetIterationTime(static_cast<double>(elapsedNs) / 1e9);
    }
    state.SetLabel(fs::path(target).filename().string() + ":" + std::to_string(targetLine));
    state.counters["indexed"] = static_cast<double>(jumps.Index().Progress().total);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["maxrss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  }
  window.reset();
  veltrane::ResetRegistryStores();
  fs::remove_all(root, ignored);
}

void BM_HostFindDeclarationToPaint(benchmark::State& state) {
  FindDeclarationToPaint(state, false);
}
BENCHMARK(BM_HostFindDeclarationToPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HostFindDeclarationToPaint_open(benchmark::State& state) {
  FindDeclarationToPaint(state, true);
}
BENCHMARK(BM_HostFindDeclarationToPaint_open)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
