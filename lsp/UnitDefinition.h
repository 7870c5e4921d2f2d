#pragma once
// textDocument/definition on a unit named in a uses clause: which unit the position names, and
// its file, found as the browser finds a used unit.

#include <cstddef>
#include <string>
#include <string_view>

#include "browser/UnitFileIndex.h"
#include "parser/OutlineTree.h"
#include "platform/LineList.h"

namespace veltrane::lsp {

// The caption of the used-unit node that the word at byte column of line stands for, when the
// line lies in that node's uses clause; empty anywhere else.
std::string UsedUnitAt(const OutlineTree& tree, LineViews lines, std::size_t line,
                       std::size_t column);

// Finds units for documents along the document's directory, the library search path, the
// directories below the local libraries and those below the VCL path, in that order.
class UnitLocator final {
 public:
  UnitLocator(std::string libraryPath, std::string localLibraries, std::string vclPath);

  // The unit's file as an absolute path; empty when no such file exists.
  std::string Locate(std::string_view unitName, const std::string& documentDirectory);

  // Files may have come or gone: the directories are read again when next needed.
  void Forget();

 private:
  std::string libraryPath_;
  std::string localLibraries_;
  std::string vclPath_;
  // Built when first needed, without the current directory: each document's own is tried first.
  UnitFileIndex index_;
};

}  // namespace veltrane::lsp
