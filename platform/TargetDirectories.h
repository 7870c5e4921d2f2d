#pragma once
// Free Pascal and Lazarus keep one unit in many directories, one per target: twenty sysutils.pp
// below the FPC rtl, an interfaces.pp for each widget set below the LCL. A search that finds a
// unit in several of them takes the running system's before those named after another target.

#include <span>
#include <string_view>

namespace veltrane {

// The running system's own names, which never count as another target: linux, unix, the
// processor this program is built for, and gtk2, Debian's widget set for Lazarus.
std::span<const std::string_view> RunningTargetNames();

// Whether a directory's own name, in any letter case, is that of another target: an operating
// system or processor of Free Pascal, or a Lazarus widget set, other than the running ones.
bool NamesOtherTarget(std::string_view name);

// Whether a directory that a walk of root found is named after another target: any directory
// from root's child down to it names one (rtl/win, packages/fcl-base/src/win, rtl/win/wininc,
// rtl/linux/i386). The root itself and what lies above it are the user's choice and do not count.
bool IsOtherTargetDirectory(std::string_view directory, std::string_view root);

}  // namespace veltrane
