/*
 * Builds the inputs for resolver tests and turns the answers into text that compares easily.
 * WithSystem adds the base units to a test's files, Marker finds the place to ask about, and
 * Describe writes what the resolver returned, using Relative to shorten paths.
 */
#pragma once
// What the resolver's tests share: System and ObjPas units, the "{#}" marker (a comment) that
// says where a request is made, and declarations written as "file:line Full.Name".

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "symbols/ScopeResolver.h"
#include "symbols/SymbolText.h"
#include "tests/symbols/FakeUnits.h"

namespace veltrane::symbols::testing {

inline constexpr const char* kRoot = "/w/";

// Both units declare Integer, as SmallInt in System and as LongInt in ObjPas, so the declaration
// found tells which unit the lookup took it from.
inline std::vector<FakeUnits::File> WithSystem(std::vector<FakeUnits::File> files) {
  files.push_back({"/w/rtl/system.pp", R"(unit System;
interface
type
  TObject = class
    procedure Free;
    function ClassName: string;
  end;
  Integer = SmallInt;
  SmallInt = -32768..32767;
  LongInt = -2147483648..2147483647;
function Length(const S: string): Integer;
var SysOnly: Integer;
implementation
end.)"});
  files.push_back({"/w/rtl/objpas.pp", R"(unit ObjPas;
{$mode objfpc}
interface
type Integer = LongInt;
implementation
end.)"});
  return files;
}

// The file holding "{#}" and the offset just after it.
inline std::pair<std::string, std::uint32_t> Marker(const std::vector<FakeUnits::File>& files) {
  for (const FakeUnits::File& f : files) {
    const auto at = f.text.find("{#}");
    // Skips the three characters of the marker; the first file in order that has one wins.
    if (at != std::string::npos) return {f.path, static_cast<std::uint32_t>(at + 3)};
  }
  return {"", 0};
}

inline std::string Relative(const std::string& path) {
  const std::string root = kRoot;
  std::string name = path.starts_with(root) ? path.substr(root.size()) : path;
  if (name.starts_with("rtl/")) name = name.substr(4);
  return name;
}

inline std::string Describe(ScopeResolver& resolver, const DeclarationRef& ref) {
  const auto r = resolver.Get(ref);
  const auto where = resolver.LocationOf(ref);
  // A reference without a symbol or a location becomes text here, before the symbol is
  // dereferenced below.
  if (!r.symbol || !where) return "stale " + ref.path;
  const FileSymbols& fs = r.lookup->File();
  // The symbol may stand in an include, so its own file's line table is used; lines count from 0
  // there, hence the 1 added.
  const auto& lines = fs.files[r.symbol->file].lines;
  return Relative(where->path) + ":" + std::to_string(lines.Position(where->offset).line + 1) +
         " " + FullNameOf(fs, ref.index);
}

inline std::string Describe(ScopeResolver& resolver, const std::vector<DeclarationRef>& refs) {
  std::string out;
  for (const DeclarationRef& ref : refs) {
    if (!out.empty()) out += "; ";
    out += Describe(resolver, ref);
  }
  return out;
}

}  // namespace veltrane::symbols::testing
