// The navigator's Qt window over a unit whose outline holds 250,000 nodes, under Qt's offscreen
// platform: showing it until the tree's first paint, selecting the last routine and painting, and
// one more character typed while finding until the rows found have painted.

#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "bench/OffscreenApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <chrono>

#include "expert/VeltraneExpert.h"
#include "navigator/FVeltrane.h"
#include "settings/FVeltraneOptions.h"
#include "testing/AddinWorld.h"
#include "ui/NavigatorWindow.h"
#include "ui/QtToolkit.h"

namespace {

using namespace veltrane;

QApplication& App() {
  return veltrane::bench::OffscreenApp("veltrane_bench");
}

int CountNodes(const OutlineNode* node) {
  int count = 0;
  for (; node; node = node->GetNextSibling()) count += 1 + CountNodes(node->GetFirstChild());
  return count;
}

// The add-in in a memory host with the Qt toolkit, the unit parsed once and both large entries
// expanded; an unchanged unit keeps its tree at every show.
class QtWorld {
 public:
  QtWorld() {
    world_.host.SetBuffer("Big.pas", bench::GeneratedUnit(125000));  // 250,000 outline nodes
    SetToolkit(&qt_);
    Initialize();
    VeltraneForm = std::make_unique<TVeltraneForm>();
    compareOption = 4;
    TVeltraneForm& form = *VeltraneForm;
    form.FormShow(&form);
    OutlineTree& tree = form.TreeView.Items;
    form.TreeView.Expand(tree.Root(1));  // "2. Interface"
    form.TreeView.Expand(tree.Root(4));  // "5. Functions"
    nodes_ = CountNodes(tree.GetFirstNode());
  }
  // The finalization's messages go to the scripted toolkit: no one is there to answer a box.
  ~QtWorld() {
    SetToolkit(&world_.toolkit);
    VeltraneForm.reset();
    Finalize();
  }
  TVeltraneForm& Form() { return *VeltraneForm; }
  ui::QtToolkit& Qt() { return qt_; }
  int Nodes() const { return nodes_; }

 private:
  [[maybe_unused]] QApplication& app_ = App();  // before the toolkit, which needs it
  support::AddinWorld world_;
  ui::QtToolkit qt_;
  int nodes_ = 0;
};

bool IsTreePaint(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Paint) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && dynamic_cast<ui::OutlineTreeView*>(widget->parentWidget());
}

// Stops the clock once the tree has painted for the first time, and then closes the window.
class FirstPaint final : public QObject {
 public:
  FirstPaint(TForm& form, QElapsedTimer& clock) : form_(form), clock_(clock) {}
  qint64 elapsedNs = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (elapsedNs < 0 && IsTreePaint(watched, event)) {
      // The paint runs when this returns; a zero timer fires right after it.
      QTimer::singleShot(0, this, [this] {
        elapsedNs = clock_.nsecsElapsed();
        form_.Close();
      });
      elapsedNs = 0;
    }
    return false;
  }

 private:
  TForm& form_;
  QElapsedTimer& clock_;
};

void BM_QtShow_250k(benchmark::State& state) {
  QtWorld world;
  for (auto _ : state) {
    QElapsedTimer clock;
    FirstPaint watcher(world.Form(), clock);
    App().installEventFilter(&watcher);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&world] { world.Form().Close(); });
    guard.start(10000);
    clock.start();
    world.Form().ShowModal();
    App().removeEventFilter(&watcher);
    if (watcher.elapsedNs <= 0) state.SkipWithError("the tree never painted");
    state.SetIterationTime(static_cast<double>(watcher.elapsedNs) / 1e9);
  }
  state.counters["nodes"] = world.Nodes();
}
BENCHMARK(BM_QtShow_250k)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_QtScrollToEnd_250k(benchmark::State& state) {
  QtWorld world;
  TVeltraneForm& form = world.Form();
  OutlineTree& tree = form.TreeView.Items;
  OutlineNode* first = tree.GetFirstNode();
  OutlineNode* last = tree.Root(4)->GetLastChild();  // the last function
  QTimer::singleShot(0, [&] {
    auto& window = dynamic_cast<ui::NavigatorWindow&>(*world.Qt().WindowOf(form));
    QWidget* viewport = window.Tree().viewport();
    for (auto _ : state) {
      state.PauseTiming();
      window.Dispatch([&] {
        form.TreeView.SetSelected(first);
        form.TreeView.MakeVisible(first);
      });
      viewport->repaint();
      state.ResumeTiming();
      window.Dispatch([&] {
        form.TreeView.SetSelected(last);
        form.TreeView.MakeVisible(last);
      });
      viewport->repaint();
    }
    if (window.Tree().currentIndex() != window.Tree().Model().IndexOf(last))
      state.SkipWithError("the last function is not the current row");
    form.Close();
  });
  form.ShowModal();
  state.counters["nodes"] = world.Nodes();
}
BENCHMARK(BM_QtScrollToEnd_250k)->Unit(benchmark::kMillisecond);

// A key as the keyboard delivers it to the tree: pressed, then released.
void Type(QWidget& tree, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(&tree, &press);
  QApplication::sendEvent(&tree, &release);
}

// "f12" found, then "3" typed: the rows found are filtered again, shown and painted.
void BM_QtFindKeystroke_250k(benchmark::State& state) {
  QtWorld world;
  TVeltraneForm& form = world.Form();
  QTimer::singleShot(0, [&] {
    auto& window = dynamic_cast<ui::NavigatorWindow&>(*world.Qt().WindowOf(form));
    ui::OutlineTreeView& tree = window.Tree();
    Type(tree, Qt::Key_F, Qt::ControlModifier, QString());
    for (const char c : std::string("f12")) {
      Type(tree, static_cast<Qt::Key>(QChar(c).toUpper().unicode()), Qt::NoModifier,
           QString(QChar(c)));
    }
    tree.viewport()->repaint();
    for (auto _ : state) {
      Type(tree, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
      tree.viewport()->repaint();
      state.PauseTiming();
      Type(tree, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
      tree.viewport()->repaint();
      state.ResumeTiming();
    }
    Type(tree, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    if (form.FindText() != "f123" || !tree.Model().ShowsOnly() || tree.Model().rowCount() == 0 ||
        ui::OutlineModel::NodeOf(tree.currentIndex()) != form.TreeView.Selected())
      state.SkipWithError("the rows found are not shown");
    state.counters["rows"] = static_cast<double>(form.FindRows().size());
    form.Close();
  });
  form.ShowModal();
  state.counters["nodes"] = world.Nodes();
}
BENCHMARK(BM_QtFindKeystroke_250k)->Unit(benchmark::kMillisecond);

}  // namespace
