// The host editor's folds, under Qt's offscreen platform: what a pause in typing costs the user
// interface thread, the folding ranges of the whole unit scanned and its fold levels set, for the
// LCL's forms.pp and for sharepoint.pp (119,000 lines).

#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/OffscreenApp.h"
#include "host/CodeFolding.h"
#include "host/SourceEditor.h"

namespace {

using namespace veltrane::hosteditor;

QApplication& App() {
  return veltrane::bench::OffscreenApp("veltrane_host_folding_bench");
}

void RefreshAfterAnEdit(benchmark::State& state, const char* path) {
  App();
  SourceEditor editor;
  if (const veltrane::Status loaded = editor.Load(path); !loaded) {
    state.SkipWithError(loaded.error().message.c_str());
    return;
  }
  EnableCodeFolding(&editor);
  editor.resize(1000, 700);
  editor.show();
  for (auto _ : state) {
    // A typed character and its undo: the levels are set again where the text moved.
    editor.ReplaceBytes(0, 0, "\n");
    RefreshFolding(&editor);
    editor.ReplaceBytes(0, 1, "");
    RefreshFolding(&editor);
  }
  state.counters["lines"] =
      static_cast<double>(editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
}

void BM_HostFoldRefresh_forms(benchmark::State& state) {
  RefreshAfterAnEdit(state, "/usr/lib/lazarus/2.2.6/lcl/forms.pp");
}
void BM_HostFoldRefresh_sharepoint(benchmark::State& state) {
  RefreshAfterAnEdit(state, "/usr/share/fpcsrc/3.2.2/packages/odata/src/sharepoint.pp");
}
// Each iteration refreshes twice; the time is per iteration.
BENCHMARK(BM_HostFoldRefresh_forms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostFoldRefresh_sharepoint)->Unit(benchmark::kMillisecond);

}  // namespace
