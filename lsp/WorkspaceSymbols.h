#pragma once
// workspace/symbol: the index's declarations as the protocol's SymbolInformation, their kinds,
// and where their names stand in UTF-16 code units, as clients count them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/Cancellation.h"
#include "symbols/LineTable.h"
#include "symbols/SymbolIndex.h"

namespace veltrane::lsp {

// The text of a file as the client sees it (its open buffer, else the disk); none when it cannot
// be read.
using TextOf = std::function<std::shared_ptr<const std::string>(const std::string& path)>;

// Where a name of length bytes stands at byte column of line of the text: line, start and end
// characters. Without the text, or beyond it, bytes count as characters.
struct NameRange {
  std::uint32_t line = 0;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
};
NameRange RangeOfName(std::string_view text, const symbols::LineTable& lines, std::uint32_t line,
                      std::uint32_t column, std::string_view name);
// The range as the protocol's Range object.
void AppendNameRange(const NameRange& range, std::string& out);

// Appends the hits as a JSON array of SymbolInformation, the enclosing declaration as container;
// each file's text is read once, textOf called from several threads at a time. A cancellation
// ends the array early.
void AppendSymbolInformation(const std::vector<symbols::DeclarationHit>& hits, const TextOf& textOf,
                             const Cancellation& cancel, std::string& out);

}  // namespace veltrane::lsp
