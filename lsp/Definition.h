#pragma once
// textDocument/definition (beyond used units' names), declaration, implementation and
// typeDefinition: where the declarations that a name denotes, their bodies or their declared
// types are written.

#include <cstdint>
#include <string>

#include "lsp/Cancellation.h"
#include "symbols/ScopeResolver.h"

namespace veltrane::lsp {

enum class DefinitionKind {
  kDefinition,      // what the name denotes (a body's heading: its declaration)
  kImplementation,  // a routine's body from its declaration, and back
  kTypeDefinition,  // the declared type of what the name denotes
};

// Appends the location, an array of them when there are several (overloads), or null when the
// name denotes nothing found.
void AppendDefinitions(symbols::ScopeResolver& resolver, symbols::UnitSource& units,
                       const std::string& path, std::uint32_t offset, DefinitionKind kind,
                       const Cancellation& cancel, std::string& out);

}  // namespace veltrane::lsp
