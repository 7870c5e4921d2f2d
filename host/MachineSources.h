#pragma once
// The Pascal sources installed on this machine that the host offers as its own: the Free Pascal
// sources (Debian's fpc-source, /usr/share/fpcsrc/VERSION) and the Lazarus sources with the LCL
// (lazarus-src, /usr/lib/lazarus/VERSION).

#include <optional>
#include <string>

namespace veltrane::hosteditor {

inline constexpr const char* kFpcSourcesBase = "/usr/share/fpcsrc";
inline constexpr const char* kLazarusBase = "/usr/lib/lazarus";

// The directory of the newest version below base (versions compared part by part as numbers,
// "3.10.0" after "3.2.2") that holds probe; none when no version does.
std::optional<std::string> NewestVersionDir(const std::string& base, const std::string& probe);

struct MachineSources {
  std::optional<std::string> fpcSources;  // holds rtl/
  std::optional<std::string> lazarus;     // holds lcl/
};

MachineSources FindMachineSources(const std::string& fpcBase = kFpcSourcesBase,
                                  const std::string& lazarusBase = kLazarusBase);

// The library search path that reaches the LCL's units of a Lazarus tree: the LCL, its widget
// set interfaces and the LazUtils units they use.
std::string LclSearchPath(const std::string& lazarus);

}  // namespace veltrane::hosteditor
