#pragma once
// The declarations of one source file as compact plain data: records with small integer kinds,
// their parent's index, offsets into the file (or the include file) they were read from, and
// texts in one string pool of the file, so that many files' declarations stay small and need
// none of the source text kept.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/LineTable.h"

namespace veltrane::symbols {

// X(enumerator, name): the name is what outputs print.
#define VELTRANE_SYMBOL_KINDS(X)       \
  X(kUnit, "unit")                     \
  X(kProgram, "program")               \
  X(kLibrary, "library")               \
  X(kPackage, "package")               \
  X(kClass, "class")                   \
  X(kRecord, "record")                 \
  X(kObject, "object")                 \
  X(kInterface, "interface")           \
  X(kHelper, "helper")                 \
  X(kEnum, "enum")                     \
  X(kSet, "set")                       \
  X(kPointer, "pointer")               \
  X(kProcedural, "proctype")           \
  X(kType, "type")                     \
  X(kEnumMember, "enumerator")         \
  X(kConst, "const")                   \
  X(kResourceString, "resourcestring") \
  X(kVar, "var")                       \
  X(kThreadVar, "threadvar")           \
  X(kField, "field")                   \
  X(kProperty, "property")             \
  X(kProcedure, "procedure")           \
  X(kFunction, "function")             \
  X(kConstructor, "constructor")       \
  X(kDestructor, "destructor")         \
  X(kOperator, "operator")             \
  X(kParameter, "parameter")           \
  X(kGenericParameter, "typeparam")

enum class SymbolKind : std::uint8_t {
#define VELTRANE_SYMBOL_KIND_ENUM(name, text) name,
  VELTRANE_SYMBOL_KINDS(VELTRANE_SYMBOL_KIND_ENUM)
#undef VELTRANE_SYMBOL_KIND_ENUM
      kCount
};

std::string_view KindName(SymbolKind kind);

// The unit, program, library or package the file declares.
bool IsModule(SymbolKind kind);
// Types with members and ancestors.
bool IsClassLike(SymbolKind kind);
bool IsType(SymbolKind kind);
// Procedures, functions, constructors, destructors and operators.
bool IsRoutine(SymbolKind kind);

enum class Visibility : std::uint8_t {
  kNone,     // not a member of a class-like type
  kDefault,  // a member before any visibility section
  kPrivate,
  kStrictPrivate,
  kProtected,
  kStrictProtected,
  kPublic,
  kPublished,
  kAutomated,
};
std::string_view VisibilityName(Visibility visibility);  // "" for kNone

enum class Section : std::uint8_t { kNone, kInterface, kImplementation };
std::string_view SectionName(Section section);  // "" for kNone

enum SymbolFlag : std::uint8_t {
  kDeclarationOnly = 1,  // no body here: a forward type, a heading in a class or interface part,
                         // forward or external
  kClassMember = 2,      // class var, class method, class property, static
  kHasGenerics = 4,      // has type parameters of its own
  kIncomplete = 8,       // the text ended, or could not be read, before the declaration did
  // The array property that "[i]" on an object of the class stands for.
  kDefaultProperty = 16,
};

// A text in the file's pool.
struct TextRef {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  bool empty() const { return length == 0; }
};

struct Symbol {
  TextRef name;     // without the "&" of an escaped name
  TextRef heading;  // as written on one line, comments dropped, blanks between tokens kept as one
  // The declared type (variable, field, constant, parameter, property), the result type (function,
  // operator, procedural type), what a type names (alias, pointer, set and other types), the type
  // a helper is for, a type parameter's constraint; as written.
  TextRef type;
  TextRef qualifier;                // the class of a method body: "TFoo" of "procedure TFoo.Bar"
  std::uint32_t nameOffset = 0;     // in the text of its file
  std::uint32_t start = 0;          // the range, from the declaration's first token...
  std::uint32_t end = 0;            // ...to the end of its last one (its body's, its ";")
  std::int32_t parent = -1;         // index of the enclosing declaration; -1 for none
  std::uint32_t firstAncestor = 0;  // into FileSymbols::ancestors
  std::uint16_t ancestorCount = 0;
  std::uint16_t file = 0;  // into FileSymbols::files: 0 for the scanned file itself
  SymbolKind kind = SymbolKind::kType;
  Visibility visibility = Visibility::kNone;
  Section section = Section::kNone;
  std::uint8_t flags = 0;

  bool Has(SymbolFlag flag) const { return (flags & flag) != 0; }
};

enum class UsesKind : std::uint8_t { kUses, kRequires, kContains };

struct UsedUnit {
  TextRef name;    // dotted as written
  TextRef inFile;  // the file of "in 'file'", quotes removed; empty without one
  std::uint32_t offset = 0;
  std::uint16_t file = 0;
  UsesKind kind = UsesKind::kUses;
  Section section = Section::kNone;
};

enum class IncludeStatus : std::uint8_t {
  kScanned,   // the file itself, or an include that was read
  kNotFound,  // the resolver had no such file (or none was given)
  kCycle,     // the file is being included already
  kTooDeep,   // includes nested more than 16 deep
  kOnItsOwn,  // the resolver has the file read on its own instead
};

// The scanned file (index 0) and every include directive that was followed or tried, in the
// order they were met.
struct SourceFile {
  std::string path;  // the resolver's name for it; for a file not read, the name as written
  std::int32_t includedFrom = -1;   // the file holding the directive
  std::uint32_t includeOffset = 0;  // of the directive in that file
  IncludeStatus status = IncludeStatus::kScanned;
  LineTable lines;   // of a file that was read
  std::string mode;  // the name of its first {$MODE} directive as written; empty without one
};

struct FileSymbols {
  std::vector<Symbol> symbols;  // in the order of their names in the text, parents first
  std::vector<TextRef> ancestors;
  std::vector<UsedUnit> uses;
  std::vector<SourceFile> files;
  std::string pool;

  std::string_view Text(TextRef ref) const {
    return std::string_view(pool).substr(ref.offset, ref.length);
  }
  std::string_view Name(const Symbol& symbol) const { return Text(symbol.name); }
};

}  // namespace veltrane::symbols
