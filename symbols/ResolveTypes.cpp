// Types and the pairing of declarations with bodies, in the resolver's work.

#include <algorithm>
#include <cctype>

#include "platform/AsciiText.h"
#include "symbols/Lexer.h"
#include "symbols/ResolverWork.h"
#include "symbols/SymbolText.h"

namespace veltrane::symbols {

namespace {

// The number of alias steps Underlying takes before it gives up, which also ends cycles such as A
// = B with B = A.
constexpr int kMaxAliases = 16;

// The result is a view into the same text. The casts are needed because std::isspace is undefined
// for negative char values.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// The word must be given in lower case, as only the text is folded. The character after it must
// not continue a name, so "arrayed" does not start with "array".
bool StartsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (LowerAscii(text[k]) != word[k]) return false;
  return text.size() == word.size() || !IsNameChar(text[word.size()]);
}

// Folds "  TList<T>.TItem " to {"tlist", "titem"}; empty for what is not a dotted name.
std::vector<std::string> DottedNames(std::string_view text) {
  std::vector<std::string> names;
  std::string current;
  // Type arguments are skipped by counting angle brackets, so nested ones such as "TMap<K,
  // TList<V>>" leave just "tmap".
  int depth = 0;
  for (const char c : text) {
    if (c == '<') ++depth;
    if (c == '>' && depth > 0) {
      --depth;
      continue;
    }
    if (depth > 0 || c == ' ' || c == '&') continue;
    if (c == '.') {
      // An empty part rejects the whole text, which also turns away subranges such as "1..9".
      if (current.empty()) return {};
      names.push_back(std::move(current));
      current.clear();
    } else if (IsNameChar(c)) {
      current += LowerAscii(c);
    } else {
      return {};
    }
  }
  // A trailing dot or an unclosed "<" is no name either.
  if (current.empty() || depth != 0) return {};
  names.push_back(std::move(current));
  return names;
}

// Where an element's type begins in "array [..] of X": after the last " of " outside brackets.
std::string_view ElementType(std::string_view text) {
  int depth = 0;
  std::size_t after = std::string_view::npos;
  for (std::size_t k = 0; k + 2 < text.size(); ++k) {
    const char c = text[k];
    if (c == '[' || c == '(') ++depth;
    if (c == ']' || c == ')') --depth;
    // Later matches overwrite earlier ones, so "array of array of Byte" yields " Byte" in one go.
    // Bounds in brackets are not searched.
    if (depth == 0 && (k == 0 || !IsNameChar(text[k - 1])) && StartsWithWord(text.substr(k), "of"))
      after = k + 2;
  }
  return after == std::string_view::npos ? std::string_view() : text.substr(after);
}

}  // namespace

// Reduces a heading to its parameter list, so that a declaration and its body compare equal
// despite spacing and letter case: "Add(A: Integer; B: string)" gives "(a:integer;b:string)".
// Parameter names count too. Without parentheses the key is empty.
std::string ParameterKey(std::string_view heading) {
  const std::size_t open = heading.find('(');
  if (open == std::string_view::npos) return {};
  int depth = 0;
  std::string key;
  for (std::size_t k = open; k < heading.size(); ++k) {
    const char c = heading[k];
    if (c == '(') ++depth;
    if (c != ' ') key += LowerAscii(c);
    if (c == ')' && --depth == 0) break;
  }
  return key;
}

// Gathers what a name lookup needs to know about where ref stands. A null file in the result marks
// a reference that could not be followed, and ResolveDotted returns nothing for it.
Place ScopeResolver::Work::PlaceOf(const DeclarationRef& ref) {
  Place place;
  place.file = File(ref.path);
  place.path = ref.path;
  if (!place.file || ref.index >= place.file->File().symbols.size()) {
    place.file = nullptr;
    return place;
  }
  const Symbol& s = place.file->At(ref.index);
  // A routine's texts see its own type parameters and parameters; others, their scope.
  place.scope = IsRoutine(s.kind) || IsClassLike(s.kind) ? static_cast<std::int32_t>(ref.index)
                                                         : place.file->ScopeOf(ref.index);
  place.section = s.section;
  return place;
}

// Resolves a dotted name from left to right, starting from a unit or from whatever the first name
// finds at place. One step that fails makes the whole name fail.
std::optional<DeclarationRef> ScopeResolver::Work::ResolveDotted(
    const Place& place, const std::vector<std::string>& folded) {
  if (folded.empty() || !place.file) return std::nullopt;
  // Index of the first part not yet used up. For "system.classes.tlist", if "system.classes" is a
  // unit, next becomes 2 and only "tlist" is left to look up as a member.
  std::size_t next = 1;
  std::optional<DeclarationRef> current;
  // A dotted unit name is read as one name, the longest first.
  for (std::size_t n = folded.size(); n >= 2 && !current; --n) {
    std::string name = folded[0];
    for (std::size_t k = 1; k < n; ++k) name += "." + folded[k];
    if ((current = UnitNamed(place, name))) next = n;
  }
  if (!current) {
    const auto found = Lookup(place, folded[0]);
    if (found.empty()) return std::nullopt;
    current = found.front();
  }
  for (std::size_t k = next; k < folded.size(); ++k) {
    // Members belong to a type, so a variable or field leads to its type first; units and classes
    // stand for themselves in ValueType.
    const auto type = k == 0 ? current : ValueType(*current);
    if (!type) return std::nullopt;
    const auto found = MemberLookup(*type, folded[k]);
    if (found.empty()) return std::nullopt;
    current = found.front();
  }
  return current;
}

// Finds the type named at the core of a type text. Pointers, arrays and class references are
// reduced to what they refer to, so the result tells whose members are reachable, not how many
// dereferences lead there. It may still be an alias, which callers follow with Underlying.
std::optional<DeclarationRef> ScopeResolver::Work::TypeFromText(const Place& place,
                                                                std::string_view text) {
  text = Trim(text);
  // Prefixes can be nested in any order, so the passes repeat until one strips nothing. "packed
  // array[0..3] of ^TNode" loses "packed" and the array part in the first pass and "^" in the
  // second, leaving "TNode". Each strip shortens the text, so the loop ends.
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (const std::string_view word : {"packed", "bitpacked", "specialize", "type", "class of"}) {
      if (StartsWithWord(text, word)) {
        text = Trim(text.substr(word.size()));
        stripped = true;
      }
    }
    if (!text.empty() && text.front() == '^') {
      text = Trim(text.substr(1));
      stripped = true;
    }
    if (StartsWithWord(text, "array")) {
      text = Trim(ElementType(text));
      stripped = true;
    }
  }
  const std::vector<std::string> names = DottedNames(text);
  if (names.empty()) return std::nullopt;
  const auto found = ResolveDotted(place, names);
  if (!found) return std::nullopt;
  const auto file = File(found->path);
  const SymbolKind kind = file->At(found->index).kind;
  // The name may belong to a variable or routine, which is no type.
  if (!IsType(kind) && kind != SymbolKind::kGenericParameter) return std::nullopt;
  return found;
}

// Follows aliases, pointers and generic parameters to the declaration that they finally stand for.
std::optional<DeclarationRef> ScopeResolver::Work::Underlying(const DeclarationRef& type) {
  DeclarationRef current = type;
  for (int k = 0; k < kMaxAliases; ++k) {
    const auto file = File(current.path);
    if (!file) return std::nullopt;
    const Symbol& s = file->At(current.index);
    const bool alias = s.kind == SymbolKind::kType || s.kind == SymbolKind::kPointer ||
                       s.kind == SymbolKind::kGenericParameter;
    if (!alias) return current;
    const std::string_view text = file->File().Text(s.type);
    // A generic parameter without a type text stands for nothing known; another kind without one
    // is its own answer.
    if (text.empty())
      return s.kind == SymbolKind::kGenericParameter ? std::nullopt
                                                     : std::optional<DeclarationRef>(current);
    const auto next = TypeFromText(PlaceOf(current), text);
    // Text that leads to no declared type, such as a subrange, makes the current declaration the
    // end of the chain, as does a type that names itself.
    if (!next || *next == current) return current;
    current = *next;
  }
  return std::nullopt;
}

// Finds the declaration whose members can follow a dot after value. Modules, class-like types and
// enumerations answer for themselves; other declarations go through their type text.
std::optional<DeclarationRef> ScopeResolver::Work::ValueType(const DeclarationRef& value) {
  const auto file = File(value.path);
  if (!file || value.index >= file->File().symbols.size()) return std::nullopt;
  const Symbol& s = file->At(value.index);
  const FileSymbols& fs = file->File();
  if (IsModule(s.kind) || IsClassLike(s.kind) || s.kind == SymbolKind::kEnum) return value;
  if (IsType(s.kind) || s.kind == SymbolKind::kGenericParameter) return Underlying(value);
  // A constructor yields its class: a qualified body finds it through its qualifier, a declaration
  // inside the class through its parent.
  if (s.kind == SymbolKind::kConstructor) {
    if (!s.qualifier.empty()) return ClassOfBody(value);
    if (s.parent >= 0 && IsClassLike(file->At(s.parent).kind))
      return DeclarationRef{value.path, static_cast<std::uint32_t>(s.parent)};
    return std::nullopt;
  }
  std::string_view text = Trim(fs.Text(s.type));
  if (text.empty()) {
    if (IsRoutine(s.kind) && !s.qualifier.empty()) {
      // A body may leave its result type to the declaration.
      for (const DeclarationRef& d : DeclarationOf(value))
        if (d != value) return ValueType(d);
    }
    if (s.kind == SymbolKind::kProperty && s.parent >= 0) {
      // A property made visible again: its type is the ancestor's.
      std::optional<DeclarationRef> found;
      const std::string folded = FoldName(fs.Name(s));
      WalkAncestors(DeclarationRef{value.path, static_cast<std::uint32_t>(s.parent)},
                    [&](const Frame& frame) {
                      for (const DeclarationRef& d : Find(frame, folded)) {
                        // An ancestor may redeclare the property without a type as well, so only a
                        // declaration that has one settles the search.
                        if (!File(d.path)->At(d.index).type.empty()) {
                          found = ValueType(d);
                          return true;
                        }
                      }
                      return false;
                    });
      return found;
    }
    return std::nullopt;
  }
  // A record, object or enumeration written in the declaration holds its members itself.
  if (StartsWithWord(text, "record") || StartsWithWord(text, "packed") ||
      StartsWithWord(text, "object") || text.front() == '(')
    return value;
  const auto type = TypeFromText(PlaceOf(value), text);
  if (!type) return std::nullopt;
  // The named type may be an alias in turn. For a variable of type TItems, where TItems = array of
  // TItem, TypeFromText finds TItems and Underlying goes on to TItem.
  return Underlying(*type);
}

// Finds the type of value[...]. Indexed properties, arrays and pointers are tried first, because
// ValueType already reduces them to their element; whatever remains must be class-like and have a
// default property.
std::optional<DeclarationRef> ScopeResolver::Work::IndexedType(const DeclarationRef& value) {
  const auto file = File(value.path);
  if (!file || value.index >= file->File().symbols.size()) return std::nullopt;
  const Symbol& s = file->At(value.index);
  const std::string_view heading = file->File().Text(s.heading);
  if (s.kind == SymbolKind::kProperty && heading.find('[') != std::string_view::npos)
    return ValueType(value);
  const std::string_view text = Trim(file->File().Text(s.type));
  if (StartsWithWord(text, "array") || (!text.empty() && text.front() == '^'))
    return ValueType(value);
  // A named array or pointer type.
  if (!text.empty()) {
    // TypeFromText would look through an array written here, so the named type's own declaration
    // is inspected for being a pointer or an array.
    if (const auto named = TypeFromText(PlaceOf(value), text)) {
      const auto nf = File(named->path);
      const Symbol& t = nf->At(named->index);
      if (t.kind == SymbolKind::kPointer ||
          (t.kind == SymbolKind::kType && StartsWithWord(Trim(nf->File().Text(t.type)), "array")))
        return ValueType(value);
    }
  }
  const auto type = ValueType(value);
  if (!type || !IsClassLike(File(type->path)->At(type->index).kind)) return std::nullopt;
  std::optional<DeclarationRef> found;
  WalkType(*type, [&](const Frame& frame) {
    for (const std::uint32_t i : frame.file->InScope(frame.scope)) {
      const Symbol& p = frame.file->At(i);
      // The first default property met in the walk decides, and its value type is the element
      // type.
      if (p.kind == SymbolKind::kProperty && p.Has(kDefaultProperty)) {
        found = ValueType(DeclarationRef{*frame.path, i});
        return true;
      }
    }
    return false;
  });
  return found;
}

std::optional<DeclarationRef> ScopeResolver::Work::ClassOfBody(const DeclarationRef& body) {
  const auto key = std::make_pair(body.path, body.index);
  if (const auto it = classOfBody.find(key); it != classOfBody.end()) return it->second;
  auto found = FindClassOfBody(body);
  // A failed search is remembered too, so it is not repeated for the same body.
  classOfBody.emplace(key, found);
  return found;
}

std::optional<DeclarationRef> ScopeResolver::Work::FindClassOfBody(const DeclarationRef& body) {
  const auto file = File(body.path);
  if (!file) return std::nullopt;
  const Symbol& s = file->At(body.index);
  const std::vector<std::string> names = DottedNames(file->File().Text(s.qualifier));
  if (names.empty()) return std::nullopt;
  // The class name is looked up from the module's scope in the implementation section, not from
  // the scope of the body that PlaceOf would give.
  const Place unit{file, body.path, file->Module(), Section::kImplementation};
  const auto found = ResolveDotted(unit, names);
  if (!found) return std::nullopt;
  return Underlying(*found);
}

// Pairs a routine's body with its declarations. The result is ref itself when it is no routine, is
// already a declaration or has no partner; callers must therefore compare with ref. It is empty
// only for a reference that cannot be followed.
std::vector<DeclarationRef> ScopeResolver::Work::DeclarationOf(const DeclarationRef& ref) {
  const auto file = File(ref.path);
  if (!file || ref.index >= file->File().symbols.size()) return {};
  const Symbol& s = file->At(ref.index);
  const FileSymbols& fs = file->File();
  if (!IsRoutine(s.kind) || s.Has(kDeclarationOnly)) return {ref};
  const std::string folded = FoldName(fs.Name(s));
  std::vector<DeclarationRef> candidates;
  if (!s.qualifier.empty()) {
    const auto cls = ClassOfBody(ref);
    if (!cls) return {ref};
    const auto cf = File(cls->path);
    for (const std::uint32_t i : cf->Named(folded)) {
      // The scope test keeps out routines of the same name that belong to other classes in the
      // file.
      if (cf->ScopeOf(i) == static_cast<std::int32_t>(cls->index) && IsRoutine(cf->At(i).kind))
        candidates.push_back(DeclarationRef{cls->path, i});
    }
  } else if (s.parent >= 0 && IsModule(file->At(s.parent).kind)) {
    for (const std::uint32_t i : file->Named(folded)) {
      const Symbol& d = file->At(i);
      // An unqualified body belongs to an earlier declaration-only routine directly in the same
      // module, such as one in the interface or a forward.
      if (i != ref.index && d.parent == s.parent && IsRoutine(d.kind) && d.qualifier.empty() &&
          d.Has(kDeclarationOnly) && d.start < s.start)
        candidates.push_back(DeclarationRef{ref.path, i});
    }
  }
  if (candidates.empty()) return {ref};
  // A single candidate is taken without comparing parameters, so a body that leaves out its
  // parameter list still finds it.
  if (candidates.size() == 1) return candidates;
  const std::string key = ParameterKey(fs.Text(s.heading));
  std::vector<DeclarationRef> matched;
  for (const DeclarationRef& c : candidates) {
    const auto cf = File(c.path);
    if (ParameterKey(cf->File().Text(cf->At(c.index).heading)) == key) matched.push_back(c);
  }
  // Among overloads, if no parameter list agrees, all candidates are returned rather than none.
  return matched.empty() ? candidates : matched;
}

// The reverse of DeclarationOf: goes through routines of the same name in the same file and keeps
// those whose declarations include ref. Anything but a declaration-only routine yields an empty
// list.
std::vector<DeclarationRef> ScopeResolver::Work::BodiesOf(const DeclarationRef& ref) {
  const auto file = File(ref.path);
  if (!file || ref.index >= file->File().symbols.size()) return {};
  const Symbol& s = file->At(ref.index);
  const FileSymbols& fs = file->File();
  if (!IsRoutine(s.kind) || !s.Has(kDeclarationOnly)) return {};
  const std::string folded = FoldName(fs.Name(s));
  const bool member = s.parent >= 0 && IsClassLike(file->At(s.parent).kind);
  std::vector<DeclarationRef> bodies;
  for (const std::uint32_t i : file->Named(folded)) {
    const Symbol& b = file->At(i);
    if (i == ref.index || !IsRoutine(b.kind) || b.Has(kDeclarationOnly)) continue;
    // Routines nested in other routines are left out; a body has to stand directly in the module.
    if (b.parent < 0 || !IsModule(file->At(b.parent).kind)) continue;
    // A class member's body carries a qualifier and a plain routine's does not, so a mismatch
    // rules the pair out before the dearer lookup.
    if (member != !b.qualifier.empty()) continue;
    const DeclarationRef body{ref.path, i};
    // Asking DeclarationOf keeps both directions in agreement, including its fallback: a body that
    // matches no overload exactly is listed for each of them.
    const auto declared = DeclarationOf(body);
    if (std::find(declared.begin(), declared.end(), ref) != declared.end()) bodies.push_back(body);
  }
  return bodies;
}

}  // namespace veltrane::symbols
