#pragma once
// Tags files in the format Universal Ctags writes (tags(5)), which Vim and Neovim read:
//   NAME<TAB>FILE<TAB>/^LINE$/;"<TAB>KIND[<TAB>SCOPEKIND:SCOPE]
// sorted by their bytes after a header of "!_TAG_" lines. Kinds are written by their long names
// ("class", "procedure"), which readers take for the kind field as they lack a ":".

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/Symbols.h"

namespace veltrane::symbols {

// Patterns are cut after this many bytes (and the rest of a UTF-8 character), as Universal
// Ctags cuts them by default.
inline constexpr std::size_t kTagPatternLimit = 96;

// Appends a line for each declaration, unsorted, each ending in "\n", but for parameters, type
// parameters, what a routine declares inside itself (other than its nested routines) and
// forward declarations of types. texts holds the text of each of the file's files by index
// (empty for one not read); a declaration of a file whose path holds a TAB or a line break gets
// no line.
void AppendTagLines(const FileSymbols& file, std::span<const std::string_view> texts,
                    std::string& out);

// The "!_TAG_" lines that begin the file.
std::string TagsHeader();

// The lines of buffers (each ending in "\n"), without their line breaks, sorted by their bytes,
// repeats dropped; sorted on that many threads.
std::vector<std::string_view> SortedTagLines(std::span<const std::string> buffers,
                                             unsigned threads = 1);

// The whole tags file of the lines of buffers: the header, then the lines sorted, in pieces to
// be written in their order; built on that many threads.
std::vector<std::string> TagsFileText(std::span<const std::string> buffers, unsigned threads = 1);

}  // namespace veltrane::symbols
