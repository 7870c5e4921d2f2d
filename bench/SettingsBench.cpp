// Saving the seventeen settings into a store that also holds the host's keys, as the options
// dialog's OK does: with every value as stored (changed:0) and with one check box flipped
// before each save (changed:1).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/Registry.h"
#include "settings/FVeltraneOptions.h"
#include "testing/AddinWorld.h"
#include "testing/Files.h"

namespace {

using namespace veltrane;

// A store as a user's machine has it: the host's library and package keys before ours.
std::string HostStore() {
  std::string text =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Borland\\Delphi\\4.0\\Library]\n"
      "\"Search Path\"=\"$(DELPHI)\\\\Lib;$(DELPHI)\\\\Bin\"\n"
      "\n[HKEY_CURRENT_USER\\Software\\Borland\\Delphi\\4.0\\Known Packages]\n";
  for (int k = 0; k < 40; ++k) {
    text.append("\"/opt/d4/bin/package").append(std::to_string(k));
    text.append(".bpl\"=\"Borland package ").append(std::to_string(k)).append("\"\n");
  }
  return text;
}

void BM_SaveSettings(benchmark::State& state) {
  support::AddinWorld world;
  support::WriteFile(world.dir / "user.reg", HostStore());
  TVeltraneOptions options;
  bool stored = true;
  const bool flip = state.range(0) != 0;
  for (auto _ : state) {
    if (flip) options.CBShowScope.SetChecked(!options.CBShowScope.Checked());
    stored = options.SaveSettings() && stored;
  }
  // SaveSettings does not see a failed close, so the store must show the last save.
  TRegistry reg;
  if (!reg.OpenKey("Software\\Veltrane", false) ||
      reg.ReadBool("CBShowScope") != options.CBShowScope.Checked())
    stored = false;
  (void)reg.CloseKey();  // nothing written, so nothing to store
  if (!stored) state.SkipWithError("SaveSettings failed");
  state.counters["store_bytes"] =
      static_cast<double>(support::ReadFile(world.dir / "user.reg").size());
  FinalizeFVeltraneOptions();
}
BENCHMARK(BM_SaveSettings)->ArgName("changed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
