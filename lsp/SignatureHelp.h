#pragma once
// textDocument/signatureHelp: inside a call's parentheses, the headings of the routine it calls
// (each overload), their parameters as ranges of the heading, and the parameter the position is
// in.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "symbols/ScopeResolver.h"

namespace veltrane::lsp {

// Each parameter's part of a heading, in UTF-16 code units as the protocol counts a label's
// offsets: the whole "const A: Integer = 0" for a parameter declared alone, the name where one
// declaration names several ("A, B: Integer").
std::vector<std::pair<std::uint32_t, std::uint32_t>> ParameterLabels(std::string_view heading);

// Appends the SignatureHelp, or null outside a call.
void AppendSignatureHelp(symbols::ScopeResolver& resolver, symbols::UnitSource& units,
                         const std::string& path, std::uint32_t offset, std::string& out);

}  // namespace veltrane::lsp
