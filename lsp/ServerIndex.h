#pragma once
// What the server's declaration index covers: the workspace folders and the directories of the
// server's settings, in the order a used unit is looked for along them.

#include <string>
#include <string_view>
#include <vector>

#include "lsp/ServerSettings.h"
#include "symbols/SymbolIndex.h"

namespace veltrane::lsp {

// The library search path's directories on their own; the workspace folders, then the local
// libraries, then the VCL path, walked. A relative entry would name a directory of the server's
// own, which means nothing to the client: it is left out with a line in *warnings (the
// built-in VCL path, a Windows one, silently).
symbols::IndexRoots ServerIndexRoots(const std::vector<std::string>& folders,
                                     const ServerSettings& settings,
                                     std::vector<std::string>* warnings);

// Whether the index could hold the file: one of the files, in one of the directories or below
// one of the trees. The editor's text of any other file would be kept for nothing.
bool CoveredByRoots(const symbols::IndexRoots& roots, std::string_view path);

// The folders with those added that are not there yet and the removed ones gone, in order.
std::vector<std::string> ChangedFolders(std::vector<std::string> folders,
                                        const std::vector<std::string>& added,
                                        const std::vector<std::string>& removed);

}  // namespace veltrane::lsp
