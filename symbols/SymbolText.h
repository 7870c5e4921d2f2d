#pragma once
// Printing a file's declarations: the container path of a declaration and the plain text lines
// of veltrane-symbols.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/Symbols.h"

namespace veltrane::symbols {

// What a declaration is declared in, as a dotted path of names: "TOuter.TInner" for a member of
// a nested class, "TFoo.Bar" for a parameter of the method body TFoo.Bar, "Outer" for a local
// of the routine Outer; empty for what the unit itself declares.
std::string ContainerOf(const FileSymbols& file, std::size_t index);

// The container and the name, dotted.
std::string FullNameOf(const FileSymbols& file, std::size_t index);

// ContainerOf for many symbols of one file, each parent's path built once.
class Containers {
 public:
  explicit Containers(const FileSymbols& file);
  const std::string& Of(std::size_t index);

 private:
  const std::string& FullName(std::size_t index);

  const FileSymbols& file_;
  std::vector<std::string> containers_;
  std::vector<std::string> fullNames_;
  std::vector<std::uint8_t> known_;  // bit 1: container, bit 2: full name
};

// "class function" for a class method, else the kind's name.
std::string KindText(const Symbol& symbol);

// One line a declaration, in the order of the scan:
//   PATH:LINE:COLUMN<TAB>KIND<TAB>CONTAINER<TAB>NAME<TAB>HEADING
// with the line and the column (in bytes) counted from 1, PATH the file the declaration was
// read from (an include's path for what an include holds), and TAB, "\" and other control
// characters in a field written as "\t", "\\" and "\x..".
void AppendSymbolLines(const FileSymbols& file, std::string& out);

}  // namespace veltrane::symbols
