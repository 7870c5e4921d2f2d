#pragma once
// textDocument/definition on a unit named in a uses clause: which unit the position names, and
// its file, found by the unit search the navigator uses, started in the document's directory.

#include <cstddef>
#include <string>
#include <string_view>

#include "browser/UnitSearch.h"
#include "lsp/ServerSettings.h"
#include "parser/OutlineTree.h"
#include "platform/LineList.h"

namespace veltrane::lsp {

// The caption of the used-unit node that the word at byte column of line stands for, when the
// line lies in that node's uses clause; empty anywhere else.
std::string UsedUnitAt(const OutlineTree& tree, LineViews lines, std::size_t line,
                       std::size_t column);

// The file of a unit that a document in documentDirectory names, as an absolute path; empty when
// no such file exists. search, a Document one, goes along the settings' library search path,
// local libraries and VCL path.
std::string LocateUnit(UnitSearch& search, std::string_view unitName,
                       const ServerSettings& settings, const std::string& documentDirectory);

}  // namespace veltrane::lsp
