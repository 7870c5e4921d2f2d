#pragma once
// The declaration scanner: every declaration of an Object Pascal source, for navigation.

#include <string_view>

#include "symbols/IncludeResolver.h"
#include "symbols/Symbols.h"

namespace veltrane::symbols {

// Scans text (UTF-8, as source files are decoded), the file at path. Include directives are
// followed through includes when it is given; their declarations carry the include's file
// index and their positions in it. Conditional directives are ignored: every branch is read.
// Never fails: text that cannot be read ends the declaration it is in, and scanning goes on.
FileSymbols ScanDeclarations(std::string_view text, std::string_view path,
                             IncludeResolver* includes = nullptr);

}  // namespace veltrane::symbols
