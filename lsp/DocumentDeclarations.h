#pragma once
// Where the server gets a document's declarations for its outline and its folding: the one
// place, so that an index of every file's declarations can answer here in its turn.

#include <memory>
#include <optional>
#include <string>

#include "lsp/Cancellation.h"
#include "platform/LargeTextTurns.h"
#include "platform/Result.h"
#include "symbols/Symbols.h"

namespace veltrane::lsp {

struct DocumentDeclarations {
  std::optional<LargeTextTurns::Turn> turn;  // first, so that it is given back last
  std::shared_ptr<const std::string> text;   // the document's text, UTF-8
  symbols::FileSymbols symbols;              // of text, include files followed
};

// The declarations of the document as it is now: its open text when there is one, else the file
// at key read from disk. Include files are looked for from the document's directory; a key that
// is not a path has none read. A large text is scanned in its turn, held until the result goes;
// cancelled while it waits, it has no declarations. Fails when the document is neither open nor
// a readable file.
Result<DocumentDeclarations> DeclarationsOf(const std::string& key,
                                            std::shared_ptr<const std::string> openText,
                                            LargeTextTurns& turns, const Cancellation& cancel);

}  // namespace veltrane::lsp
