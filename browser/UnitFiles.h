#pragma once
// Turning nodes of the navigator's tree into file names on disk: used units, package sources,
// package units and the source files below the local libraries and the VCL source. Nothing here
// fails: a file found nowhere gives a plain fallback name, and the caller finds that it does not
// exist.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "browser/UnitFileIndex.h"
#include "parser/OutlineTree.h"
#include "platform/LineList.h"

namespace veltrane {

// The host's library search path: "SearchPath", else "Search Path", of the key GetBaseRegistryKey
// + "\Library" below HKEY_CURRENT_USER; empty without a host, a key or a value. The key is never
// created.
std::string GetLibrarySearchPath();

// The directory and every directory below it as a search list, each before those below it,
// depth first in the order the file system lists them. Names beginning with "." are skipped, and
// a directory is entered once only (device and inode), so link cycles end. An empty text gives an
// empty list; a directory that cannot be listed gives itself alone. Listings, when given,
// receives what the walk read of each directory, so that the index need not read it again.
std::string GetDirTree(std::string_view directory, DirectoryListings* listings = nullptr);

// The library directories of a LocalLibPath text: the whole text when it holds no "¤", else the
// text after the first "¤" of each comma-list item (the whole item when it holds none).
std::vector<std::string> LibraryDirectories(std::string_view localLibraries);
// Item K of those; empty when there is no such item.
std::string LibraryDirectory(std::string_view localLibraries, std::size_t K);

// The unit's file along the search list: its .pas file, else its .pp file; else the same along
// laterList (directories named after another target, where a unit kept once per target is the
// wrong one while another is found); else the .pas name.
std::string FindUnitFile(std::string_view unitName, std::string_view searchList,
                         std::string_view laterList = {});
// The same along the indexes' lists, as their directories were listed.
std::string FindUnitFile(std::string_view unitName, const UnitFileIndex& index,
                         const UnitFileIndex* later = nullptr);

// The source (.dpk) of the package at index in packageFiles, searched in the current directory,
// the package file's directory and the library search path; the bare .dpk name when found
// nowhere.
std::string FindPackageSource(int index, const LineList& packageFiles);

// The file of a package unit (its parent is the package): tried as it stands, then in the
// package source's directory, the current directory and the library search path.
std::string FindContainsFile(const OutlineNode* node, const LineList& packageFiles);

// The full name of a source file below "8. Local Libraries" or "9. VCL Source", from the
// captions of the folders above it and the VCL path or the local libraries (LocalLibPath's text).
std::string NodeToFileName(const OutlineNode* node, std::string_view vclDirectory,
                           std::string_view localLibraries);

}  // namespace veltrane
