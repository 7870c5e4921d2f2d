#pragma once
// What an identifier denotes, by Pascal's scope rules over the declarations of the units a
// source can see: definition, declaration and body, the declared type, hover text, every
// occurrence, completion and the routine of a call. Positions are byte offsets into the UTF-8
// text of a file. Safe to call from several threads at once.

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "parser/FindMatch.h"
#include "symbols/SymbolLookup.h"
#include "symbols/UnitSource.h"

namespace veltrane::symbols {

// A declaration: the unit (or program) file whose declarations hold it, and its index there.
struct DeclarationRef {
  std::string path;
  std::uint32_t index = 0;
  bool operator==(const DeclarationRef&) const = default;
};

// Where a declaration's name is written: the file (an include's path for what an include
// holds) and the byte offset and length of the name.
struct NameLocation {
  std::string path;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  bool operator==(const NameLocation&) const = default;
};

struct HoverInfo {
  std::string heading;    // as written
  std::string kind;       // "class function", "field", ...
  std::string container;  // "TFoo", "TFoo.Bar" or empty
  std::string unit;       // the module's name
  std::string comment;    // the comment lines just above it, their markers removed
};

struct Occurrence {
  std::string path;  // the file the name is written in
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  bool declaration = false;  // the name the declaration itself writes
  bool operator==(const Occurrence&) const = default;
};

struct Completion {
  DeclarationRef ref;
  std::string name;
  MatchKind match = MatchKind::None;
};

struct SignatureInfo {
  std::vector<DeclarationRef> routines;  // the overloads
  std::uint32_t activeParameter = 0;
};

// A name written in a file, and what it denotes.
struct ResolvedName {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  std::vector<DeclarationRef> declarations;  // empty when found nowhere
};

class ScopeResolver {
 public:
  // Keeps the name lookups of the cachedFiles files used last (about 28 bytes a declaration):
  // a references search across the FPC and Lazarus trees reads about two thousand units.
  explicit ScopeResolver(UnitSource& source, std::size_t cachedFiles = 2048);
  ~ScopeResolver();
  ScopeResolver(const ScopeResolver&) = delete;
  ScopeResolver& operator=(const ScopeResolver&) = delete;

  // The declarations the identifier at offset denotes: several for overloads, the module for a
  // unit name; none when it is no name, or one found nowhere.
  std::vector<DeclarationRef> Resolve(const std::string& path, std::uint32_t offset);

  // The declaration whose own name is written at offset (a body as itself, where Resolve
  // gives its declaration); none elsewhere.
  std::optional<DeclarationRef> NamedAt(const std::string& path, std::uint32_t offset);

  // Every name the file writes (comments and strings skipped), each resolved as Resolve does,
  // the file lexed once.
  std::vector<ResolvedName> ResolveNames(const std::string& path);

  // A routine's body from its declaration (a method's in its class, an interface routine's),
  // and the declaration from the body; overloads told apart by their parameters.
  std::vector<DeclarationRef> Implementation(const DeclarationRef& ref);
  // The declaration of the declared type of a variable, field, parameter, property, constant or
  // function result; a type's own declaration for a type.
  std::vector<DeclarationRef> TypeOf(const DeclarationRef& ref);
  std::optional<HoverInfo> Hover(const DeclarationRef& ref);
  std::optional<NameLocation> LocationOf(const DeclarationRef& ref);

  // Every name in the files (and in the files a unit includes) that denotes ref (or, for a
  // routine, its body's or declaration's name), comments and strings skipped; the files are
  // read on all cores. In file order, then text order.
  std::vector<Occurrence> Occurrences(const std::vector<std::string>& paths,
                                      const DeclarationRef& ref, bool includeDeclaration = true);

  // The names in scope that match the identifier's prefix before offset, best match first and
  // nearest scope first among equals; after "X." the members of X's type or unit; in a uses
  // clause the units the source knows (with the module as ref).
  std::vector<Completion> Completions(const std::string& path, std::uint32_t offset,
                                      std::size_t limit = 200);

  // The routine of the call whose parentheses hold offset, with the parameter offset is in.
  std::optional<SignatureInfo> SignatureAt(const std::string& path, std::uint32_t offset);

  // The declaration a ref names, with its file's lookup; none for a stale ref.
  struct Resolved {
    std::shared_ptr<const SymbolLookup> lookup;
    const Symbol* symbol = nullptr;
  };
  Resolved Get(const DeclarationRef& ref);

 private:
  struct Work;
  friend struct Work;
  std::shared_ptr<const SymbolLookup> LookupOf(const std::string& path);

  UnitSource& source_;
  std::size_t cachedFiles_;
  std::mutex mutex_;
  // Most recently used first.
  std::list<std::pair<std::string, std::shared_ptr<const SymbolLookup>>> lru_;
  std::unordered_map<std::string, decltype(lru_)::iterator> byPath_;
};

}  // namespace veltrane::symbols
