#pragma once
// What resolving names reads: the files of units by name, their scanned declarations and their
// texts. The index provides it over the workspace and the library trees; tests give a few units
// written as strings. Members may be called from several threads at once.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/Symbols.h"

namespace veltrane::symbols {

class UnitSource {
 public:
  virtual ~UnitSource() = default;
  // The files of the unit of that name (any letter case, dotted as written), best first.
  virtual std::vector<std::string> UnitFiles(std::string_view unitName) = 0;
  // The declarations of a unit, program or package file, its includes' among them; none for a
  // file that is not known.
  virtual std::shared_ptr<const FileSymbols> SymbolsOf(const std::string& path) = 0;
  // The UTF-8 text that the declarations of a file (or of an include) were scanned from; none
  // when it cannot be read.
  virtual std::shared_ptr<const std::string> TextOf(const std::string& path) = 0;
  // Every unit name that UnitFiles finds, for completing a uses clause.
  virtual std::vector<std::string> UnitNames() = 0;
  // The unit file whose declarations an include file's are part of, for requests inside the
  // include; empty when the source does not know one.
  virtual std::string IncluderOf(const std::string& includePath) {
    (void)includePath;
    return {};
  }
};

}  // namespace veltrane::symbols
