#pragma once
// What the editor's jumps ask the host's index about a place in a file: where the name there is
// declared, the other half of the routine around it, the names that complete it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/HostIndex.h"

namespace veltrane::hosteditor {

// The declaration of the identifier at offset, or just before it (the cursor after a name); the
// first of an overload's. None for no identifier, or one declared nowhere the file sees.
std::optional<symbols::NameLocation> DeclarationAt(HostIndex& index, const std::string& path,
                                                   std::uint32_t offset);

struct OtherHalf {
  std::string routine;  // the innermost routine around offset; empty for none
  std::optional<symbols::NameLocation> location;  // its body's name, or its declaration's
};
// From a routine's declaration to its body, and from the body (anywhere inside it) back.
OtherHalf OtherHalfAt(HostIndex& index, const std::string& path, std::uint32_t offset);

// The names that complete the identifier before offset, best first, each once whatever its
// letter case (overloads are one name).
std::vector<std::string> CompletionsAt(HostIndex& index, const std::string& path,
                                       std::uint32_t offset);

}  // namespace veltrane::hosteditor
