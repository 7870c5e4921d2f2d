/*
 * Picks the text of a document, waits for a turn measured by its size, then scans it for
 * declarations.
 */
#include "lsp/DocumentDeclarations.h"

#include "platform/SourceText.h"
#include "symbols/DiskIncludes.h"
#include "symbols/ScanDeclarations.h"

namespace veltrane::lsp {

Result<DocumentDeclarations> DeclarationsOf(const std::string& key,
                                            std::shared_ptr<const std::string> openText,
                                            LargeTextTurns& turns, const Cancellation& cancel) {
  const bool isFile = key.starts_with('/');
  DocumentDeclarations out;
  if (openText) {
    out.text = std::move(openText);
  } else if (!isFile) {
    return Error{ErrorKind::NotFound, key + ": neither open nor a file"};
  } else {
    Result<std::string> read = ReadSourceFile(key);
    if (!read) return read.error();
    out.text = std::make_shared<const std::string>(std::move(read).value());
  }
  // The turn depends on the text's size, so a file is read from disk before the wait, not after
  // it.
  out.turn.emplace(turns.Take(out.text->size(), [&cancel] { return cancel.Cancelled(); }));
  // This returns a success with the text set and no symbols. A caller has to look at cancel to
  // tell it from a document that declares nothing.
  if (cancel.Cancelled()) return out;
  if (isFile) {
    symbols::DiskIncludes includes;
    out.symbols = symbols::ScanDeclarations(*out.text, key, &includes);
  } else {
    out.symbols = symbols::ScanDeclarations(*out.text, key);
  }
  return out;
}

}  // namespace veltrane::lsp
