#pragma once
// The resolver's work for one request (or one file of a references search): the scope walk,
// name lookups and types, with the units it has opened kept for the request's length. Used by
// ScopeResolver's parts only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "symbols/CodeTokens.h"
#include "symbols/ScopeResolver.h"

namespace veltrane::symbols {

// Where names are looked up from: a scope (routine, class-like type or module) of a file and
// the section it lies in.
struct Place {
  std::shared_ptr<const SymbolLookup> file;
  std::string path;
  std::int32_t scope = -1;
  Section section = Section::kNone;
};

// A text being read at a place: its code tokens and with statements.
struct Document {
  std::string path;      // the file the text is
  std::string unitPath;  // the file whose declarations hold it (its includer for an include)
  std::shared_ptr<const SymbolLookup> lookup;
  std::shared_ptr<const std::string> text;
  std::uint16_t fileIndex = 0;
  std::optional<CodeTokens> tokens;
  std::optional<std::vector<WithStatement>> withs;
  std::optional<std::vector<std::pair<std::size_t, std::size_t>>> asmBlocks;  // token ranges
  std::optional<std::vector<ExceptionHandler>> handlers;

  bool InAsm(std::size_t k);
};

struct ScopeResolver::Work {
  explicit Work(ScopeResolver& resolver) : r(resolver) {}

  enum class FrameKind { kLocals, kMembers, kUnitImplementation, kUnitInterface, kUnitAll };
  struct Frame {
    std::shared_ptr<const SymbolLookup> file;
    const std::string* path = nullptr;
    std::int32_t scope = -1;
    FrameKind kind = FrameKind::kLocals;
  };
  using Visitor = std::function<bool(const Frame&)>;  // true: stop

  // Opening files.
  std::shared_ptr<const SymbolLookup> File(const std::string& path);
  std::optional<Document> Open(const std::string& path);
  // The text of one of a unit's files: 0 the unit's own, others its includes'.
  std::optional<Document> OpenPart(const std::string& unitPath, std::uint16_t fileIndex);
  // The file of the unit of that name as seen from a file: its "in" file, else the source's
  // best one; empty when none is known.
  std::string UnitPath(std::string_view name, const std::string& fromPath, std::string_view inFile);
  std::optional<DeclarationRef> ModuleOf(const std::string& unitPath);

  // The scope walk, nearest scope first. Each returns true when the visitor stopped it.
  bool Walk(const Place& place, const Visitor& visit);
  bool WalkType(const DeclarationRef& type, const Visitor& visit);
  bool WalkClassScopes(const DeclarationRef& type, const Visitor& visit);
  bool WalkAncestors(const DeclarationRef& type, const Visitor& visit);
  // A class-like type's ancestors, resolved where the type is declared, the first first.
  const std::vector<DeclarationRef>& AncestorsOf(const DeclarationRef& type);
  bool WalkUnit(const Place& place, const Visitor& visit);
  // The units used from place, in the order they are searched (last to first, implementation
  // uses before interface uses, then System and ObjPas), as files.
  std::vector<std::string> UnitsInScope(const Place& place);

  // The declarations of a folded name in one frame.
  std::vector<DeclarationRef> Find(const Frame& frame, std::string_view folded);
  std::vector<DeclarationRef> Lookup(const Place& place, std::string_view folded);
  std::vector<DeclarationRef> MemberLookup(const DeclarationRef& type, std::string_view folded);
  // The helpers in scope at place for a type ("TFoo = class helper for TBar"), nearest first.
  std::vector<DeclarationRef> HelpersFor(const Place& place, const DeclarationRef& type);
  // A unit name (dotted, folded) that place can see, as its module.
  std::optional<DeclarationRef> UnitNamed(const Place& place, std::string_view folded);

  // Types.
  Place PlaceOf(const DeclarationRef& ref);  // where the declaration's own texts are read
  std::optional<DeclarationRef> TypeFromText(const Place& place, std::string_view text);
  std::optional<DeclarationRef> ResolveDotted(const Place& place,
                                              const std::vector<std::string>& folded);
  // The type whose members follow a value: a variable's, a function's result, a type itself, a
  // unit's module; aliases and pointers followed.
  std::optional<DeclarationRef> ValueType(const DeclarationRef& value);
  std::optional<DeclarationRef> Underlying(const DeclarationRef& type);
  // The type of "value[...]": an array's or pointer's element, an array property's type, or the
  // type of the default array property of the value's class; none for anything else.
  std::optional<DeclarationRef> IndexedType(const DeclarationRef& value);
  std::optional<DeclarationRef> ClassOfBody(const DeclarationRef& body);
  std::optional<DeclarationRef> FindClassOfBody(const DeclarationRef& body);

  // Declarations and bodies.
  std::vector<DeclarationRef> DeclarationOf(const DeclarationRef& ref);
  std::vector<DeclarationRef> BodiesOf(const DeclarationRef& ref);

  // At a document's token.
  Place PlaceAt(const Document& doc, std::uint32_t offset);
  std::vector<DeclarationRef> ResolveToken(Document& doc, std::size_t k);
  // A word that is a name only outside the place it stands in: "read" in a property, "name"
  // after "external 'lib'".
  bool IsDirectiveWord(const Document& doc, std::size_t k);
  std::vector<DeclarationRef> ResolveChain(Document& doc, const Chain& chain);
  // The overloads a call at name token k can mean by the number of its arguments; all of them
  // when none can.
  std::vector<DeclarationRef> ByArgumentCount(const Document& doc, std::size_t k,
                                              std::vector<DeclarationRef> found);
  // A field named in the value of a typed constant, "(X: 1; Y: 2)"; none when k is not one.
  std::optional<std::vector<DeclarationRef>> RecordConstantField(Document& doc, std::size_t k);
  std::optional<DeclarationRef> ChainType(Document& doc, std::size_t last);
  // The with statements around token k, innermost first, each expression's type last first.
  std::vector<DeclarationRef> WithTypes(Document& doc, std::size_t k);

  ScopeResolver& r;
  std::string site;  // the unit whose text is read: other units' private members are hidden
  int depth = 0;     // of nested resolutions, against cycles in what a text declares
  std::unordered_map<std::string, std::shared_ptr<const SymbolLookup>> files;
  std::unordered_map<std::string, std::string> unitPaths;
  std::set<std::pair<std::string, std::uint32_t>> walking;  // types whose ancestors are walked
  // What a request asks for again and again: the class of a method body, the units in scope.
  std::map<std::pair<std::string, std::uint32_t>, std::optional<DeclarationRef>> classOfBody;
  std::map<std::pair<std::string, Section>, std::vector<std::string>> unitsInScope;
  std::map<std::pair<std::string, std::uint32_t>, std::vector<DeclarationRef>> ancestorsOf;
};

// "procedure TFoo.Bar(A: Integer)" as "(a:integer)": the parameters of a heading, folded and
// without blanks, to tell overloads apart.
std::string ParameterKey(std::string_view heading);

}  // namespace veltrane::symbols
