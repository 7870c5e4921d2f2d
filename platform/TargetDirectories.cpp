#include "platform/TargetDirectories.h"

#include <algorithm>
#include <iterator>

#include "platform/AsciiText.h"

namespace veltrane {

namespace {

// Directory names of the targets, as the Free Pascal 3.2.2 sources (rtl/, packages/*/src/, the
// compiler's operating systems and processors) and the Lazarus 2.2 sources (lcl/interfaces/ and
// the components' folders per widget set) spell them, with the few that later versions add
// (freertos, winrt, zxspectrum, xtensa, z80). The running system's own are among them, so that
// the one table serves whichever processor this is built for. Sorted, lower case.
constexpr std::string_view kTargets[] = {
    "aarch64", "aix",       "amicommon", "amiga",    "android",    "arm",      "aros",
    "atari",   "avr",       "beos",      "bsd",      "carbon",     "cocoa",    "customdrawn",
    "darwin",  "dragonfly", "embedded",  "emx",      "fpgui",      "freebsd",  "freertos",
    "gba",     "go32v2",    "gtk",       "gtk2",     "gtk3",       "haiku",    "i386",
    "i8086",   "ios",       "iphonesim", "java",     "jvm",        "linux",    "m68k",
    "macos",   "macosx",    "mips",      "mipseb",   "mipsel",     "morphos",  "msdos",
    "mui",     "nativent",  "nds",       "netbsd",   "netware",    "netwcomn", "netwlibc",
    "nogui",   "openbsd",   "os2",       "os2commn", "palmos",     "powerpc",  "powerpc64",
    "qnx",     "qt",        "qt5",       "riscv32",  "riscv64",    "solaris",  "sparc",
    "sparc64", "symbian",   "unix",      "wasm",     "wasm32",     "watcom",   "wdosx",
    "wii",     "win",       "win16",     "win32",    "win64",      "winall",   "wince",
    "winrt",   "x86_64",    "xtensa",    "z80",      "zxspectrum",
};
static_assert(std::is_sorted(std::begin(kTargets), std::end(kTargets)));

constexpr std::string_view kProcessor =
#if defined(__x86_64__)
    "x86_64";
#elif defined(__aarch64__)
    "aarch64";
#elif defined(__i386__)
    "i386";
#elif defined(__arm__)
    "arm";
#elif defined(__powerpc64__)
    "powerpc64";
#elif defined(__powerpc__)
    "powerpc";
#elif defined(__riscv) && __riscv_xlen == 64
    "riscv64";
#elif defined(__riscv)
    "riscv32";
#elif defined(__sparc__) && defined(__arch64__)
    "sparc64";
#elif defined(__sparc__)
    "sparc";
#elif defined(__mips__) && defined(__MIPSEL__)
    "mipsel";
#elif defined(__mips__)
    "mips";
#elif defined(__m68k__)
    "m68k";
#else
    "";
#endif

constexpr std::array<std::string_view, 4> kRunning = {"linux", "unix", kProcessor, "gtk2"};

}  // namespace

std::span<const std::string_view> RunningTargetNames() {
  return kRunning;
}

bool NamesOtherTarget(std::string_view name) {
  const std::string lower = LowerAsciiText(name);
  if (std::find(kRunning.begin(), kRunning.end(), lower) != kRunning.end()) return false;
  return std::binary_search(std::begin(kTargets), std::end(kTargets), lower);
}

bool IsOtherTargetDirectory(std::string_view directory, std::string_view root) {
  while (root.size() > 1 && root.ends_with('/')) root.remove_suffix(1);
  if (!directory.starts_with(root)) return false;
  std::string_view below = directory.substr(root.size());
  // Only a whole last component is the root: "rtl" is not the root of "rtl2/win".
  if (!root.ends_with('/') && !below.empty() && below.front() != '/') return false;
  while (!below.empty()) {
    const std::size_t slash = below.find('/');
    const std::string_view name = below.substr(0, slash);
    if (!name.empty() && NamesOtherTarget(name)) return true;
    below = slash == std::string_view::npos ? std::string_view() : below.substr(slash + 1);
  }
  return false;
}

}  // namespace veltrane
