/*
 * One list of words feeds three things by position: the Word enumerators and the table of property
 * bits here, and the table of spellings in Words.cpp. WordOf hashes an identifier to a single
 * slot, checks length and letters, and gives its Word; WordProperties or HasProperty then tells
 * what that Word may be. A word's place in the list is its number, so whatever expands the list
 * must put one entry for kNone before it. A new word must also keep every hash slot unshared,
 * which Words.cpp asserts, and have 2 to 16 characters, or WordOf turns it away before looking.
 */
#pragma once
// The words of Object Pascal that the scanner tells apart: reserved words and the directive
// words that mean something only in their place. Compared without regard to letter case.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace veltrane::symbols {

// X(enumerator, spelling, properties)
#define VELTRANE_PASCAL_WORDS(X)                                      \
  X(kAbsolute, "absolute", 0)                                         \
  X(kAbstract, "abstract", kModifier)                                 \
  X(kAlias, "alias", kModifier)                                       \
  X(kAnd, "and", kNeverName | kOperatorWord)                          \
  X(kArray, "array", kNeverName)                                      \
  X(kAs, "as", kNeverName | kOperatorWord)                            \
  X(kAsm, "asm", kNeverName | kStatement)                             \
  X(kAssembler, "assembler", kModifier)                               \
  X(kAutomated, "automated", kVisibility)                             \
  X(kBegin, "begin", kNeverName | kStatement)                         \
  X(kBitpacked, "bitpacked", kNeverName)                              \
  X(kCase, "case", kNeverName | kStatement)                           \
  X(kCblock, "cblock", kModifier | kCalling)                          \
  X(kCdecl, "cdecl", kModifier | kCalling)                            \
  X(kClass, "class", kNeverName | kStatement)                         \
  X(kCompilerproc, "compilerproc", kModifier)                         \
  X(kConst, "const", kNeverName | kStatement)                         \
  X(kConstref, "constref", 0)                                         \
  X(kConstructor, "constructor", kNeverName | kStatement)             \
  X(kContains, "contains", 0)                                         \
  X(kCppclass, "cppclass", 0)                                         \
  X(kCppdecl, "cppdecl", kModifier | kCalling)                        \
  X(kCvar, "cvar", 0)                                                 \
  X(kDefault, "default", 0)                                           \
  X(kDelayed, "delayed", 0)                                           \
  X(kDeprecated, "deprecated", kModifier | kHint)                     \
  X(kDestructor, "destructor", kNeverName | kStatement)               \
  X(kDispid, "dispid", kModifier)                                     \
  X(kDispinterface, "dispinterface", kNeverName)                      \
  X(kDiv, "div", kNeverName | kOperatorWord)                          \
  X(kDo, "do", kNeverName)                                            \
  X(kDownto, "downto", kNeverName)                                    \
  X(kDynamic, "dynamic", kModifier)                                   \
  X(kElse, "else", kNeverName)                                        \
  X(kEnd, "end", kNeverName | kStatement)                             \
  X(kEnumerator, "enumerator", kModifier)                             \
  X(kExcept, "except", kNeverName)                                    \
  X(kExperimental, "experimental", kModifier | kHint)                 \
  X(kExport, "export", kModifier)                                     \
  X(kExports, "exports", kNeverName | kStatement)                     \
  X(kExternal, "external", kModifier)                                 \
  X(kFar, "far", kModifier | kCalling)                                \
  X(kFar16, "far16", kModifier | kCalling)                            \
  X(kFile, "file", kNeverName)                                        \
  X(kFinal, "final", kModifier)                                       \
  X(kFinalization, "finalization", kNeverName | kStatement)           \
  X(kFinally, "finally", kNeverName)                                  \
  X(kFor, "for", kNeverName)                                          \
  X(kForward, "forward", kModifier)                                   \
  X(kFunction, "function", kNeverName | kStatement)                   \
  X(kGeneric, "generic", 0)                                           \
  X(kGoto, "goto", kNeverName)                                        \
  X(kHardfloat, "hardfloat", kModifier | kCalling)                    \
  X(kHelper, "helper", 0)                                             \
  X(kIf, "if", kNeverName)                                            \
  X(kImplementation, "implementation", kNeverName | kStatement)       \
  X(kIn, "in", kNeverName | kOperatorWord)                            \
  X(kInherited, "inherited", kNeverName)                              \
  X(kInitialization, "initialization", kNeverName | kStatement)       \
  X(kInline, "inline", kModifier)                                     \
  X(kInterface, "interface", kNeverName | kStatement)                 \
  X(kInternconst, "internconst", kModifier)                           \
  X(kInternproc, "internproc", kModifier)                             \
  X(kInterrupt, "interrupt", kModifier)                               \
  X(kIocheck, "iocheck", kModifier)                                   \
  X(kIs, "is", kNeverName | kOperatorWord)                            \
  X(kLabel, "label", kNeverName | kStatement)                         \
  X(kLibrary, "library", kNeverName | kModifier | kHint | kStatement) \
  X(kLocal, "local", kModifier)                                       \
  X(kMessage, "message", kModifier)                                   \
  X(kMod, "mod", kNeverName | kOperatorWord)                          \
  X(kMsAbiCdecl, "ms_abi_cdecl", kModifier | kCalling)                \
  X(kMsAbiDefault, "ms_abi_default", kModifier | kCalling)            \
  X(kMwpascal, "mwpascal", kModifier | kCalling)                      \
  X(kNear, "near", kModifier | kCalling)                              \
  X(kNested, "nested", 0)                                             \
  X(kNil, "nil", kNeverName | kOperatorWord)                          \
  X(kNoinline, "noinline", kModifier)                                 \
  X(kNoreturn, "noreturn", kModifier)                                 \
  X(kNostackframe, "nostackframe", kModifier)                         \
  X(kNot, "not", kNeverName | kOperatorWord)                          \
  X(kObjccategory, "objccategory", 0)                                 \
  X(kObjcclass, "objcclass", 0)                                       \
  X(kObjcprotocol, "objcprotocol", 0)                                 \
  X(kObject, "object", kNeverName)                                    \
  X(kOf, "of", kNeverName)                                            \
  X(kOldfpccall, "oldfpccall", kModifier | kCalling)                  \
  X(kOperator, "operator", 0)                                         \
  X(kOptional, "optional", 0)                                         \
  X(kOr, "or", kNeverName | kOperatorWord)                            \
  X(kOut, "out", 0)                                                   \
  X(kOverload, "overload", kModifier)                                 \
  X(kOverride, "override", kModifier)                                 \
  X(kPackage, "package", 0)                                           \
  X(kPacked, "packed", kNeverName)                                    \
  X(kPascal, "pascal", kModifier | kCalling)                          \
  X(kPlatform, "platform", kModifier | kHint)                         \
  X(kPrivate, "private", kVisibility)                                 \
  X(kProcedure, "procedure", kNeverName | kStatement)                 \
  X(kProgram, "program", kNeverName | kStatement)                     \
  X(kProperty, "property", kNeverName | kStatement)                   \
  X(kProtected, "protected", kVisibility)                             \
  X(kPublic, "public", kVisibility)                                   \
  X(kPublished, "published", kVisibility)                             \
  X(kRaise, "raise", kNeverName)                                      \
  X(kRecord, "record", kNeverName)                                    \
  X(kReference, "reference", 0)                                       \
  X(kRegister, "register", kModifier | kCalling)                      \
  X(kReintroduce, "reintroduce", kModifier)                           \
  X(kRepeat, "repeat", kNeverName)                                    \
  X(kRequired, "required", 0)                                         \
  X(kRequires, "requires", 0)                                         \
  X(kResourcestring, "resourcestring", kNeverName | kStatement)       \
  X(kRtlproc, "rtlproc", kModifier)                                   \
  X(kSafecall, "safecall", kModifier | kCalling)                      \
  X(kSaveregisters, "saveregisters", kModifier | kCalling)            \
  X(kSealed, "sealed", 0)                                             \
  X(kSection, "section", kModifier)                                   \
  X(kSet, "set", kNeverName)                                          \
  X(kShl, "shl", kNeverName | kOperatorWord)                          \
  X(kShr, "shr", kNeverName | kOperatorWord)                          \
  X(kSoftfloat, "softfloat", kModifier | kCalling)                    \
  X(kSpecialize, "specialize", 0)                                     \
  X(kStatic, "static", kModifier)                                     \
  X(kStdcall, "stdcall", kModifier | kCalling)                        \
  X(kStrict, "strict", 0)                                             \
  X(kString, "string", kNeverName | kOperatorWord)                    \
  X(kSyscall, "syscall", kModifier | kCalling)                        \
  X(kSysvAbiCdecl, "sysv_abi_cdecl", kModifier | kCalling)            \
  X(kSysvAbiDefault, "sysv_abi_default", kModifier | kCalling)        \
  X(kThen, "then", kNeverName)                                        \
  X(kThreadvar, "threadvar", kNeverName | kStatement)                 \
  X(kTo, "to", kNeverName)                                            \
  X(kTry, "try", kNeverName | kStatement)                             \
  X(kType, "type", kNeverName | kStatement)                           \
  X(kUnimplemented, "unimplemented", kModifier | kHint)               \
  X(kUnit, "unit", kNeverName | kStatement)                           \
  X(kUntil, "until", kNeverName)                                      \
  X(kUses, "uses", kNeverName | kStatement)                           \
  X(kVar, "var", kNeverName | kStatement)                             \
  X(kVarargs, "varargs", kModifier | kCalling)                        \
  X(kVectorcall, "vectorcall", kModifier | kCalling)                  \
  X(kVirtual, "virtual", kModifier)                                   \
  X(kWeakexternal, "weakexternal", kModifier)                         \
  X(kWhile, "while", kNeverName)                                      \
  X(kWinapi, "winapi", kModifier | kCalling)                          \
  X(kWith, "with", kNeverName)                                        \
  X(kXor, "xor", kNeverName | kOperatorWord)

// What a word may be, as bits.
enum WordProperty : std::uint8_t {
  // Each property has a bit of its own, so one byte holds a word's whole set: "and" has 1 + 32 =
  // 33. Words that are special only in their place, such as "message" or "helper", lack this bit
  // and can still name a declaration.
  kNeverName = 1,      // reserved: never the name of a declaration unless written with "&"
  // Except for "library", the words with this bit are not reserved, so the bit alone does not
  // prove that a token is a directive. "message" after a heading's ";" is one, while "Message" in
  // front of a ":" may be a field; the caller must judge by the place.
  kModifier = 2,       // may follow a routine heading after its ";"
  // Every word with this bit has kModifier as well, so "cdecl" is 2 + 4 = 6. A test for kModifier
  // therefore accepts calling conventions too, and a test for this bit picks out the narrower set,
  // in which "far", "near", "varargs" and "saveregisters" are counted.
  kCalling = 4,        // a calling convention, which may follow a procedural type too
  // These words have kModifier too. "library" is the odd one: it can also head a source file, so
  // it is reserved and ends statements as well, which gives 1 + 2 + 8 + 64 = 75. Code that meets
  // it must tell the hint from the heading by its place.
  kHint = 8,           // deprecated, platform, experimental, library, unimplemented
  // The words with this bit have no other, so they stay usable as names. "strict" has no bits at
  // all: in "strict private" the test fails on the first word and holds only on the second, so a
  // section opened that way must be recognised by kStrict itself.
  kVisibility = 16,    // opens a visibility section in a class body
  // Every word with this bit is reserved as well. It covers more than operators: "nil" is a value,
  // and "string" can stand in an expression as a cast, as in string(P).
  kOperatorWord = 32,  // may stand inside an expression
  // Given to TokenStream::SkipUntil as its mask, this bit stops the skipping at words that change
  // the block nesting or start a new section. After the "begin" of "begin if A then repeat B until
  // C end" the next stop is "end": "if", "then", "repeat" and "until" lack the bit, since none of
  // them is closed by an "end" of its own. Every word that has it is reserved, so an ordinary name
  // cannot stop the skipping.
  kStatement = 64      // opens or closes a block of statements, or ends them all
};

// The 148 words take the numbers 1 to 148 and kCount is 149. The hash slots in Words.cpp keep the
// number in one byte as well, so kCount has to stay at 255 or below, which leaves room for 254
// words.
enum class Word : std::uint8_t {
  // Zero has to mean "no word": an empty hash slot holds 0, and BuildTable takes anything else in
  // a slot for a collision. Both tables start with a filler entry for it; without that, kAbsolute,
  // which is 1, would read the entry of kAbstract.
  kNone = 0,
// Only the name is used here. The comma after each one, the last included, is what lets kCount
// follow the list directly.
#define VELTRANE_WORD_ENUM(name, text, props) name,
  // Expands to kAbsolute, kAbstract, kAlias and so on, numbered 1, 2, 3. A word inserted in the
  // middle shifts the numbers of all after it, so code should use the enumerators and not their
  // values.
  VELTRANE_PASCAL_WORDS(VELTRANE_WORD_ENUM)
#undef VELTRANE_WORD_ENUM
      kCount
};

// The word that text spells in any letter case; kNone for any other identifier.
Word WordOf(std::string_view text);

// The lower-case spelling.
std::string_view WordText(Word word);

// Asked for every token: kept where it can be inlined.
inline constexpr std::uint8_t kWordProperties[] = {0,
#define VELTRANE_WORD_PROPERTIES(name, text, props) props,
                                                   VELTRANE_PASCAL_WORDS(VELTRANE_WORD_PROPERTIES)
#undef VELTRANE_WORD_PROPERTIES
};

// Gives all the bits at once, for testing several properties with one mask; kNone gives 0, so an
// ordinary identifier has no property. The index is not checked: kCount is one past the last entry
// and must not be passed.
inline std::uint8_t WordProperties(Word word) {
  // A scoped enumeration does not convert to an index by itself, hence the cast.
  return kWordProperties[static_cast<std::size_t>(word)];
}
// Takes a single property. Two joined with "|" become an int, which does not convert back to
// WordProperty, so a test for either of two goes through WordProperties and a mask.
inline bool HasProperty(Word word, WordProperty property) {
  // The "and" yields the property's own value, 64 for kStatement, and not 1, so it is compared
  // with zero.
  return (WordProperties(word) & property) != 0;
}

}  // namespace veltrane::symbols
