// The scope walk and name lookups of the resolver's work.

#include <algorithm>

#include "platform/AsciiText.h"
#include "platform/FileNames.h"
#include "symbols/ResolverWork.h"
#include "symbols/SymbolText.h"

namespace veltrane::symbols {

namespace {

// Walk and WalkType count against one shared depth, and each ancestor's WalkType runs inside its
// descendant's. A MemberLookup that starts at depth 0 so reaches a type and 23 ancestors; the 25th
// level is refused and reads as nothing found.
constexpr int kMaxDepth = 24;

// Keeps a nested resolution's depth counted while it runs.
class Deeper {
 public:
  explicit Deeper(int& depth) : depth_(depth) { ++depth_; }
  ~Deeper() { --depth_; }
  Deeper(const Deeper&) = delete;
  Deeper& operator=(const Deeper&) = delete;
  bool TooDeep() const { return depth_ > kMaxDepth; }

 private:
  int& depth_;
};

bool IsInterfaceLike(SymbolKind kind) {
  return kind == SymbolKind::kInterface;
}

// Modes in which the compiler loads ObjPas.
bool LoadsObjPas(std::string_view mode) {
  return mode == "objfpc" || mode == "delphi" || mode == "delphiunicode";
}

}  // namespace

// Keeps the lookup of each path for the life of this Work. A null one is stored too, so a file
// that gives none is asked for once, and callers must test the result.
std::shared_ptr<const SymbolLookup> ScopeResolver::Work::File(const std::string& path) {
  const auto it = files.find(path);
  if (it != files.end()) return it->second;
  auto lookup = r.LookupOf(path);
  files.emplace(path, lookup);
  return lookup;
}

// Finds the file of a unit named in a uses clause. The "in" file is tried first, relative to the
// using file's directory, and is not put in unitPaths, since it holds for that clause alone.
// Without one that can be looked up, the name decides. An empty result means not found, and that
// is remembered as well.
std::string ScopeResolver::Work::UnitPath(std::string_view name, const std::string& fromPath,
                                          std::string_view inFile) {
  if (!inFile.empty()) {
    std::string relative(inFile);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::string directory = ExtractFilePath(fromPath);
    std::string path =
        relative.front() == '/' || directory.empty() ? relative : JoinPath(directory, relative);
    if (File(path)) return path;
  }
  std::string key = FoldName(name);
  const auto it = unitPaths.find(key);
  if (it != unitPaths.end()) return it->second;
  // The first file that declares the unit: a program or a unit of another name that happens
  // to have the file name is passed over.
  std::string path;
  for (const std::string& file : r.source_.UnitFiles(name)) {
    const auto lookup = File(file);
    if (!lookup || lookup->Module() < 0) continue;
    const Symbol& module = lookup->At(lookup->Module());
    const std::string declared = FoldName(lookup->File().Name(module));
    const bool unit = module.kind == SymbolKind::kUnit || module.kind == SymbolKind::kPackage;
    // The names may differ by a dotted prefix on either side: key "classes" takes a unit declared
    // as "system.classes", and key "system.classes" takes one declared as "classes". The dot in
    // the comparison keeps "myclasses" from passing for "classes".
    if (unit &&
        (declared == key || declared.ends_with("." + key) || key.ends_with("." + declared))) {
      path = file;
      break;
    }
  }
  unitPaths.emplace(std::move(key), path);
  return path;
}

std::optional<DeclarationRef> ScopeResolver::Work::ModuleOf(const std::string& unitPath) {
  if (unitPath.empty()) return std::nullopt;
  const auto file = File(unitPath);
  if (!file || file->Module() < 0) return std::nullopt;
  return DeclarationRef{unitPath, static_cast<std::uint32_t>(file->Module())};
}

// Lists the used units in the order a name is searched in them, nearest first. Later units hide
// earlier ones, so each clause is read backwards: "uses A, B" gives B, then A. The result depends
// on the file and section alone, which is why these two make the key.
std::vector<std::string> ScopeResolver::Work::UnitsInScope(const Place& place) {
  const auto key = std::make_pair(place.path, place.section);
  if (const auto it = unitsInScope.find(key); it != unitsInScope.end()) return it->second;
  std::vector<std::string>& units = unitsInScope[key];
  const FileSymbols& fs = place.file->File();
  auto add = [&](Section section) {
    for (auto it = fs.uses.rbegin(); it != fs.uses.rend(); ++it) {
      if (it->section != section || it->kind == UsesKind::kContains) continue;
      std::string path = UnitPath(fs.Text(it->name), place.path, fs.Text(it->inFile));
      if (!path.empty()) units.push_back(std::move(path));
    }
  };
  // The implementation's clause hides the interface's, and code in the interface does not see it
  // at all.
  if (place.section == Section::kImplementation) add(Section::kImplementation);
  add(Section::kInterface);
  add(Section::kNone);
  const std::string own = place.file->Module() >= 0
                              ? FoldName(fs.Name(place.file->At(place.file->Module())))
                              : std::string();
  // The compiler uses System first and ObjPas after it, so ObjPas's names hide System's.
  if (own != "system") {
    if (LoadsObjPas(place.file->Mode()) && own != "objpas")
      units.push_back(UnitPath("ObjPas", place.path, {}));
    units.push_back(UnitPath("System", place.path, {}));
  }
  // UnitPath gives an empty path for a System or ObjPas it cannot find.
  std::erase(units, std::string());
  return units;
}

// Shows the visitor each scope from the innermost outwards and stops at the first for which it
// returns true. False means that no scope was accepted, or that the walk was too deep or had no
// file.
bool ScopeResolver::Work::Walk(const Place& place, const Visitor& visit) {
  Deeper deeper(depth);
  if (deeper.TooDeep() || !place.file) return false;
  const SymbolLookup& file = *place.file;
  for (std::int32_t p = place.scope; p >= 0; p = file.At(p).parent) {
    const Symbol& s = file.At(p);
    // The module's own names are left to WalkUnit, which must show its two sections as separate
    // frames.
    if (IsModule(s.kind)) break;
    if (IsRoutine(s.kind)) {
      if (visit(Frame{place.file, &place.path, p, FrameKind::kLocals})) return true;
      // A body written as "TFoo.Bar" names its class by the qualifier and not by its parents, so
      // the loop alone would miss the class's members.
      if (!s.qualifier.empty()) {
        const auto cls = ClassOfBody(DeclarationRef{place.path, static_cast<std::uint32_t>(p)});
        if (cls && WalkClassScopes(*cls, visit)) return true;
      }
    } else if (IsClassLike(s.kind)) {
      if (WalkType(DeclarationRef{place.path, static_cast<std::uint32_t>(p)}, visit)) return true;
    }
  }
  return WalkUnit(place, visit);
}

// Walks the class and then the classes it is nested in, each with its ancestors before the next
// one out, so an inherited member hides one of an enclosing class.
bool ScopeResolver::Work::WalkClassScopes(const DeclarationRef& type, const Visitor& visit) {
  const auto file = File(type.path);
  if (!file) return false;
  for (std::int32_t c = static_cast<std::int32_t>(type.index);
       c >= 0 && IsClassLike(file->At(c).kind); c = file->At(c).parent) {
    if (WalkType(DeclarationRef{type.path, static_cast<std::uint32_t>(c)}, visit)) return true;
  }
  return false;
}

bool ScopeResolver::Work::WalkType(const DeclarationRef& type, const Visitor& visit) {
  Deeper deeper(depth);
  const auto file = File(type.path);
  if (deeper.TooDeep() || !file || type.index >= file->File().symbols.size()) return false;
  // Own members come before the ancestors', so that a redeclared member hides the inherited one.
  if (visit(Frame{file, &type.path, static_cast<std::int32_t>(type.index), FrameKind::kMembers}))
    return true;
  return WalkAncestors(type, visit);
}

// The type stays in walking only while its ancestors are walked. With TA = class(TB) and TB =
// class(TA), the walk goes TA, TB, then TA's members once more, and ends there because TA's key is
// still in the set.
bool ScopeResolver::Work::WalkAncestors(const DeclarationRef& type, const Visitor& visit) {
  const auto file = File(type.path);
  if (!file) return false;
  const std::pair<std::string, std::uint32_t> key(type.path, type.index);
  if (!walking.insert(key).second) return false;  // an ancestor cycle in the text
  // Takes the key out on every way out, an early true included. Left behind, it would make later
  // walks skip this type's ancestors.
  struct Leave {
    std::set<std::pair<std::string, std::uint32_t>>& set;
    std::pair<std::string, std::uint32_t> key;
    ~Leave() { set.erase(key); }
  } leave{walking, key};

  for (const DeclarationRef& ancestor : AncestorsOf(type)) {
    if (ancestor != type && WalkType(ancestor, visit)) return true;
  }
  return false;
}

// Resolves the ancestors once per type and keeps them in the order they are written. The type's
// file and index must be valid: WalkAncestors checks the file and WalkType the index before this
// runs.
const std::vector<DeclarationRef>& ScopeResolver::Work::AncestorsOf(const DeclarationRef& type) {
  const std::pair<std::string, std::uint32_t> key(type.path, type.index);
  if (const auto it = ancestorsOf.find(key); it != ancestorsOf.end()) return it->second;
  std::vector<DeclarationRef> ancestors;
  const auto file = File(type.path);
  const Symbol& s = file->At(type.index);
  const FileSymbols& fs = file->File();
  // Ancestor names are looked up from where the type is declared, not from where the search began,
  // as other units may be in scope there.
  const Place from{file, type.path, file->ScopeOf(type.index), s.section};
  for (std::uint32_t a = 0; a < s.ancestorCount; ++a) {
    auto ancestor = TypeFromText(from, fs.Text(fs.ancestors[s.firstAncestor + a]));
    if (ancestor) ancestor = Underlying(*ancestor);
    if (!ancestor) continue;
    const auto af = File(ancestor->path);
    // A class reaches its interfaces' members only through its own declarations.
    if (IsInterfaceLike(af->At(ancestor->index).kind) && !IsInterfaceLike(s.kind)) continue;
    ancestors.push_back(*ancestor);
  }
  // The helped type comes after the helper's own ancestors, so their members hide its members.
  if (s.kind == SymbolKind::kHelper && !s.type.empty()) {
    if (const auto helped = TypeFromText(from, fs.Text(s.type))) ancestors.push_back(*helped);
  }
  // A class with no ancestor list descends from System's TObject; TObject itself is left out, or
  // it would be its own ancestor. The test is on the written list, so a class whose named ancestor
  // cannot be resolved does not get TObject in its place.
  if (s.ancestorCount == 0 && s.kind == SymbolKind::kClass && FoldName(fs.Name(s)) != "tobject") {
    const std::string system = UnitPath("System", type.path, {});
    if (const auto module = ModuleOf(system)) {
      const auto found = MemberLookup(*module, "tobject");
      if (!found.empty()) ancestors.push_back(found.front());
    }
  }
  return ancestorsOf.emplace(key, std::move(ancestors)).first->second;
}

// Shows the unit's own sections, then the used units' interfaces. Place.file must not be null,
// which Walk has checked.
bool ScopeResolver::Work::WalkUnit(const Place& place, const Visitor& visit) {
  const SymbolLookup& file = *place.file;
  const std::int32_t module = file.Module();
  if (module >= 0) {
    // Names of the implementation are visible only from within it, and hide the interface's there.
    if (place.section == Section::kImplementation &&
        visit(Frame{place.file, &place.path, module, FrameKind::kUnitImplementation}))
      return true;
    if (visit(Frame{place.file, &place.path, module, FrameKind::kUnitInterface})) return true;
  }
  for (const std::string& unit : UnitsInScope(place)) {
    const auto used = File(unit);
    if (!used || used->Module() < 0) continue;
    // The frame only points at the path, which lives as long as this loop, so a visitor must copy
    // what it keeps, as Find does.
    if (visit(Frame{used, &unit, used->Module(), FrameKind::kUnitInterface})) return true;
  }
  return false;
}

// Gives the declarations of a folded name in one frame, without looking outwards. Several results
// are usually overloads. Candidates are first filtered by scope, section and visibility; then
// forward declarations and bodies are reduced to the one that stands for both.
std::vector<DeclarationRef> ScopeResolver::Work::Find(const Frame& frame, std::string_view folded) {
  // For a search of the whole unit the interface wins, and the implementation is asked only when
  // the interface has nothing.
  if (frame.kind == FrameKind::kUnitAll) {
    Frame f = frame;
    f.kind = FrameKind::kUnitInterface;
    std::vector<DeclarationRef> found = Find(f, folded);
    if (found.empty()) {
      f.kind = FrameKind::kUnitImplementation;
      found = Find(f, folded);
    }
    return found;
  }
  std::vector<DeclarationRef> found;
  const SymbolLookup& file = *frame.file;
  const auto section = [&](const Symbol& s) {
    switch (frame.kind) {
      case FrameKind::kUnitImplementation:
        return s.section == Section::kImplementation;
      case FrameKind::kUnitInterface:
        // Symbols of no section, as in a program, count as interface here, so they are found
        // through the module's one frame.
        return s.section != Section::kImplementation;
      default:
        return true;
    }
  };
  bool declarationOnly = false;
  for (const std::uint32_t i : file.Named(folded)) {
    const Symbol& s = file.At(i);
    // An enumeration's own members too, as in "TColor.clRed".
    if (file.ScopeOf(i) != frame.scope &&
        !(frame.kind == FrameKind::kMembers && s.parent == frame.scope))
      continue;
    // A qualified symbol is the body of a method declared in its class, where the name is found
    // instead.
    if (!s.qualifier.empty() || !section(s)) continue;
    // Private members, strict or not, are hidden when the type is in another file than site. An
    // empty site turns this test off.
    if (frame.kind == FrameKind::kMembers && !site.empty() && *frame.path != site &&
        (s.visibility == Visibility::kPrivate || s.visibility == Visibility::kStrictPrivate))
      continue;
    if (s.kind == SymbolKind::kGenericParameter && frame.kind != FrameKind::kLocals &&
        frame.kind != FrameKind::kMembers)
      continue;
    declarationOnly = declarationOnly || (IsRoutine(s.kind) && s.Has(kDeclarationOnly));
    found.push_back(DeclarationRef{*frame.path, i});
  }
  // A forward type declaration stands for the full one.
  if (found.size() > 1) {
    const auto forward = [&](const DeclarationRef& d) {
      const Symbol& s = file.At(d.index);
      return IsType(s.kind) && s.Has(kDeclarationOnly);
    };
    // When every candidate is a forward declaration they all stay, so that the name is still
    // found.
    if (!std::all_of(found.begin(), found.end(), forward)) std::erase_if(found, forward);
  }
  // A routine's body stands for its declaration: the forward one, or the interface's.
  if (declarationOnly) {
    std::erase_if(found, [&](const DeclarationRef& d) {
      const Symbol& s = file.At(d.index);
      return IsRoutine(s.kind) && !s.Has(kDeclarationOnly);
    });
  }
  // With "procedure P" in the interface and its body in the implementation, the body is found
  // first and exchanged for the interface's declaration. The inner Find asks for the interface
  // frame, so it does not come back here.
  if (frame.kind == FrameKind::kUnitImplementation && !found.empty()) {
    const bool allRoutines = std::all_of(found.begin(), found.end(), [&](const DeclarationRef& d) {
      return IsRoutine(file.At(d.index).kind);
    });
    if (allRoutines) {
      Frame f = frame;
      f.kind = FrameKind::kUnitInterface;
      std::vector<DeclarationRef> declared = Find(f, folded);
      if (!declared.empty() && IsRoutine(file.At(declared.front().index).kind)) return declared;
    }
  }
  // Result and Self are tried only when no local has the name, so a parameter called Result hides
  // the implicit one. Result stands for the function itself, Self for the class. A routine nested
  // in a method gives nothing for Self, and the walk goes on to the method around it.
  if (found.empty() && frame.kind == FrameKind::kLocals) {
    const Symbol& routine = file.At(frame.scope);
    if (folded == "result" &&
        (routine.kind == SymbolKind::kFunction || routine.kind == SymbolKind::kOperator))
      found.push_back(DeclarationRef{*frame.path, static_cast<std::uint32_t>(frame.scope)});
    if (folded == "self") {
      if (!routine.qualifier.empty()) {
        if (auto cls =
                ClassOfBody(DeclarationRef{*frame.path, static_cast<std::uint32_t>(frame.scope)}))
          found.push_back(*cls);
      } else if (routine.parent >= 0 && IsClassLike(file.At(routine.parent).kind)) {
        found.push_back(DeclarationRef{*frame.path, static_cast<std::uint32_t>(routine.parent)});
      }
    }
  }
  return found;
}

// The first frame with a match ends the walk, so overloads in scopes further out are not added. A
// unit's name is the last resort, and any declaration hides it.
std::vector<DeclarationRef> ScopeResolver::Work::Lookup(const Place& place,
                                                        std::string_view folded) {
  std::vector<DeclarationRef> found;
  Walk(place, [&](const Frame& frame) {
    found = Find(frame, folded);
    return !found.empty();
  });
  if (found.empty()) {
    if (auto unit = UnitNamed(place, folded)) found.push_back(*unit);
  }
  return found;
}

// Looks a name up after a dot. For a module that is the unit's own declarations alone, without its
// used units; for a type it is the members and then the ancestors'.
std::vector<DeclarationRef> ScopeResolver::Work::MemberLookup(const DeclarationRef& type,
                                                              std::string_view folded) {
  std::vector<DeclarationRef> found;
  const auto file = File(type.path);
  if (!file || type.index >= file->File().symbols.size()) return found;
  if (IsModule(file->At(type.index).kind)) {
    found =
        Find(Frame{file, &type.path, static_cast<std::int32_t>(type.index), FrameKind::kUnitAll},
             folded);
    return found;
  }
  WalkType(type, [&](const Frame& frame) {
    found = Find(frame, folded);
    return !found.empty();
  });
  return found;
}

// Collects the helpers of a type that can be seen from place: the file's own first, then those of
// the used units, nearest first.
std::vector<DeclarationRef> ScopeResolver::Work::HelpersFor(const Place& place,
                                                            const DeclarationRef& type) {
  std::vector<DeclarationRef> helpers;
  std::vector<std::string> units{place.path};
  const auto used = UnitsInScope(place);
  units.insert(units.end(), used.begin(), used.end());
  for (const std::string& unit : units) {
    const auto file = File(unit);
    if (!file || file->Module() < 0) continue;
    for (const std::uint32_t i : file->InScope(file->Module())) {
      const Symbol& s = file->At(i);
      if (s.kind != SymbolKind::kHelper || s.type.empty()) continue;
      if (unit != place.path && s.section == Section::kImplementation) continue;
      const DeclarationRef helper{unit, i};
      const auto helped = TypeFromText(PlaceOf(helper), file->File().Text(s.type));
      // Only the helped side goes through Underlying; type is compared as given.
      if (helped && Underlying(*helped) == type) helpers.push_back(helper);
    }
  }
  return helpers;
}

// Finds a unit by its name as the source may write it: the file's own module, the uses clauses
// backwards, then the implicit units. A name that is in a clause but has no file gives nothing and
// ends the search.
std::optional<DeclarationRef> ScopeResolver::Work::UnitNamed(const Place& place,
                                                             std::string_view folded) {
  const FileSymbols& fs = place.file->File();
  const std::int32_t module = place.file->Module();
  if (module >= 0 && FoldName(fs.Name(place.file->At(module))) == folded)
    return DeclarationRef{place.path, static_cast<std::uint32_t>(module)};
  for (auto it = fs.uses.rbegin(); it != fs.uses.rend(); ++it) {
    if (place.section != Section::kImplementation && it->section == Section::kImplementation)
      continue;
    if (FoldName(fs.Text(it->name)) == folded)
      return ModuleOf(UnitPath(fs.Text(it->name), place.path, fs.Text(it->inFile)));
  }
  if (folded == "system") return ModuleOf(UnitPath("System", place.path, {}));
  if (folded == "objpas" && LoadsObjPas(place.file->Mode()))
    return ModuleOf(UnitPath("ObjPas", place.path, {}));
  return std::nullopt;
}

}  // namespace veltrane::symbols
