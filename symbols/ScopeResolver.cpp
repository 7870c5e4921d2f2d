/*
 * Answers questions about Pascal names by turning a file and byte offset into tokens, then into
 * references to declarations. Public calls create a Work for the single request, open the file as
 * a Document that pairs its tokens with the declarations of its unit, and hand a token index to
 * ResolveToken. That sorts out the special contexts first and passes the rest to ResolveChain,
 * which goes through a dotted expression name by name, taking the type of each part to find the
 * next. The chain code and the with statement code call each other, since the expression of a with
 * is itself a chain. What requests share here is the cache of lookups, guarded by mutex_.
 */
#include "symbols/ScopeResolver.h"

#include <algorithm>

#include "platform/AsciiText.h"
#include "platform/SoftAssert.h"
#include "symbols/ResolverWork.h"

namespace veltrane::symbols {

// A count of 0 becomes 1, so the entry just put at the front survives the eviction loop in
// LookupOf.
ScopeResolver::ScopeResolver(UnitSource& source, std::size_t cachedFiles)
    : source_(source), cachedFiles_(std::max<std::size_t>(cachedFiles, 1)) {}

ScopeResolver::~ScopeResolver() = default;

// Asks the source for the symbols on each call and uses the cached lookup while it was built from
// that same object. The test compares pointers, so a new FileSymbols object replaces the entry
// even if its contents are equal.
std::shared_ptr<const SymbolLookup> ScopeResolver::LookupOf(const std::string& path) {
  std::shared_ptr<const FileSymbols> symbols = source_.SymbolsOf(path);
  if (!symbols) return nullptr;
  {
    std::lock_guard lock(mutex_);
    const auto it = byPath_.find(path);
    if (it != byPath_.end()) {
      if (it->second->second->Shared() == symbols) {
        // splice moves the node without invalidating iterators, so the one stored in byPath_ stays
        // good.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->second;
      }
      // The list node goes first, because it is reached through the map entry that the next line
      // destroys.
      lru_.erase(it->second);
      byPath_.erase(it);
    }
  }
  // Built outside the lock: another thread may build the same one, and one of them is kept.
  VELTRANE_ASSERT(SymbolLookup::WellFormed(*symbols), return nullptr);
  auto lookup = std::make_shared<const SymbolLookup>(std::move(symbols));
  std::lock_guard lock(mutex_);
  // The lock was released while building, so another thread may have stored this path meanwhile.
  // Its entry stays and this call returns its own lookup; a second push would leave a list node
  // that the map does not point to.
  if (byPath_.find(path) == byPath_.end()) {
    lru_.emplace_front(path, lookup);
    byPath_[path] = lru_.begin();
    // Eviction drops the cache's share alone, so a caller still holding the lookup can go on using
    // it. The map entry is erased before pop_back because its key is read from the list node.
    while (lru_.size() > cachedFiles_) {
      byPath_.erase(lru_.back().first);
      lru_.pop_back();
    }
  }
  return lookup;
}

// Either both members are set or both are null. The symbol points into the lookup, so a caller
// must keep the lookup for as long as it uses the symbol. With 12 symbols, index 11 is the last
// that resolves.
ScopeResolver::Resolved ScopeResolver::Get(const DeclarationRef& ref) {
  Resolved resolved;
  resolved.lookup = LookupOf(ref.path);
  if (resolved.lookup && ref.index < resolved.lookup->File().symbols.size())
    resolved.symbol = &resolved.lookup->At(ref.index);
  else
    resolved.lookup = nullptr;
  return resolved;
}

std::optional<NameLocation> ScopeResolver::LocationOf(const DeclarationRef& ref) {
  const Resolved r = Get(ref);
  if (!r.symbol) return std::nullopt;
  const FileSymbols& fs = r.lookup->File();
  // File index 0 is the unit itself, so its path comes from ref; a higher index that is in range
  // names an include from the unit's list.
  const std::string& path = r.symbol->file < fs.files.size() && r.symbol->file > 0
                                ? fs.files[r.symbol->file].path
                                : ref.path;
  return NameLocation{path, r.symbol->nameOffset, r.symbol->name.length};
}

std::vector<DeclarationRef> ScopeResolver::Resolve(const std::string& path, std::uint32_t offset) {
  Work work(*this);
  auto doc = work.Open(path);
  if (!doc) return {};
  const std::int64_t k = doc->tokens->At(offset);
  if (k < 0) return {};
  return work.ResolveToken(*doc, static_cast<std::size_t>(k));
}

std::vector<ResolvedName> ScopeResolver::ResolveNames(const std::string& path) {
  Work work(*this);
  auto doc = work.Open(path);
  if (!doc) return {};
  std::vector<ResolvedName> names;
  for (std::size_t k = 0; k < doc->tokens->size(); ++k) {
    const Token& t = (*doc->tokens)[k];
    // k jumps to the index SkipAsm gives and the loop's ++k moves on from there, so names inside
    // an asm block get no entry. Elsewhere a name that resolves to nothing is still listed, with
    // no declarations.
    if (t.Is(Word::kAsm)) k = SkipAsm(*doc->tokens, k);
    if (!IsNameToken(t) || work.IsDirectiveWord(*doc, k)) continue;
    names.push_back(ResolvedName{t.offset, t.length, work.ResolveToken(*doc, k)});
  }
  return names;
}

std::optional<DeclarationRef> ScopeResolver::NamedAt(const std::string& path,
                                                     std::uint32_t offset) {
  Work work(*this);
  auto doc = work.Open(path);
  if (!doc) return std::nullopt;
  const std::int64_t k = doc->tokens->At(offset);
  if (k < 0) return std::nullopt;
  // The lookup is keyed by where a name starts, so the token's own offset is passed; an offset in
  // the middle of the name works too.
  const std::int32_t named =
      doc->lookup->NameAt(doc->fileIndex, (*doc->tokens)[static_cast<std::size_t>(k)].offset);
  if (named < 0) return std::nullopt;
  return DeclarationRef{doc->unitPath, static_cast<std::uint32_t>(named)};
}

// Prefers bodies and falls back to the declaration, which is how a ref that is itself a body leads
// back. Removing ref from the fallback makes a declaration without a body give nothing instead of
// itself.
std::vector<DeclarationRef> ScopeResolver::Implementation(const DeclarationRef& ref) {
  Work work(*this);
  std::vector<DeclarationRef> bodies = work.BodiesOf(ref);
  if (!bodies.empty()) return bodies;
  std::vector<DeclarationRef> declared = work.DeclarationOf(ref);
  std::erase(declared, ref);
  return declared;
}

// The type as written is tried first, read from the place of the declaration. ValueType steps in
// when no type is written or the text leads nowhere. A result equal to ref is dropped, so a
// non-type is not reported as its own type.
std::vector<DeclarationRef> ScopeResolver::TypeOf(const DeclarationRef& ref) {
  Work work(*this);
  const Resolved r = Get(ref);
  if (!r.symbol) return {};
  if (IsType(r.symbol->kind)) return {ref};
  const std::string_view text = r.lookup->File().Text(r.symbol->type);
  std::optional<DeclarationRef> type;
  if (!text.empty()) type = work.TypeFromText(work.PlaceOf(ref), text);
  if (!type) type = work.ValueType(ref);
  if (!type || *type == ref) return {};
  return {*type};
}

// The work's parts that read a document.

namespace {

// Just the name is folded, so the words passed in must be lower case.
bool FoldedIn(std::string_view name, std::initializer_list<std::string_view> words) {
  for (const std::string_view w : words) {
    if (w.size() != name.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < w.size() && same; ++k) same = LowerAscii(name[k]) == w[k];
    if (same) return true;
  }
  return false;
}

}  // namespace

// The block list is built on the first call and kept with the document. Blocks are inclusive token
// ranges in rising order, so the last one starting at or before k is the one to test. With blocks
// 5 to 9 and 20 to 30, k = 9 is inside, while k = 12 finds the first block and fails its end.
bool Document::InAsm(std::size_t k) {
  if (!asmBlocks) {
    asmBlocks.emplace();
    for (std::size_t i = 0; i < tokens->size(); ++i) {
      if (!(*tokens)[i].Is(Word::kAsm)) continue;
      const std::size_t end = SkipAsm(*tokens, i);
      asmBlocks->emplace_back(i, end);
      i = end;
    }
  }
  const auto it = std::upper_bound(asmBlocks->begin(), asmBlocks->end(), k,
                                   [](std::size_t v, const auto& r) { return v < r.first; });
  return it != asmBlocks->begin() && k <= std::prev(it)->second;
}

// Tells words that act as directives in their context from ordinary identifiers with the same
// spelling.
bool ScopeResolver::Work::IsDirectiveWord(const Document& doc, std::size_t k) {
  const CodeTokens& tokens = *doc.tokens;
  const Token& t = tokens[k];
  const std::string_view name = tokens.TextOf(t);
  // "external 'lib' name 'entry' index 3", "external libc name 'entry'", "public name 'x'"
  if (FoldedIn(name, {"name", "index"})) {
    // Four tokens back is enough for the longest form above: from "index" the steps are 'entry',
    // name, 'lib', external. The bound back <= k keeps the subtraction from wrapping at the start
    // of the file.
    for (std::size_t back = 1; back <= 4 && back <= k; ++back) {
      const Token& b = tokens[k - back];
      if (b.IsSymbol(';') || b.IsSymbol('(') || b.IsSymbol(':') || b.IsSymbol(kAssign)) break;
      if (b.Is(Word::kExternal) || b.Is(Word::kPublic) || b.Is(Word::kExport)) return true;
    }
  }
  // "property P: T read GetP write SetP stored False default 0"
  if (FoldedIn(name, {"read", "write", "stored", "default", "index", "implements", "nodefault",
                      "readonly", "writeonly", "dispid", "add", "remove"})) {
    // The offset test leaves out the property's own name, so a property called Index or Default
    // still counts as a name.
    const std::int32_t inner = doc.lookup->Innermost(doc.fileIndex, t.offset);
    return inner >= 0 && doc.lookup->At(inner).kind == SymbolKind::kProperty &&
           doc.lookup->At(inner).nameOffset != t.offset;
  }
  return false;
}

// Tries the path as a unit first, then as an include of the unit the source names. For an include,
// the lookup belongs to the unit while text and tokens are the include's own, so offsets mean
// something only together with fileIndex.
std::optional<Document> ScopeResolver::Work::Open(const std::string& path) {
  Document doc;
  doc.path = path;
  doc.unitPath = path;
  doc.lookup = File(path);
  if (!doc.lookup) {
    doc.unitPath = r.source_.IncluderOf(path);
    if (doc.unitPath.empty() || !(doc.lookup = File(doc.unitPath))) return std::nullopt;
    const auto& sourceFiles = doc.lookup->File().files;
    const auto it = std::find_if(sourceFiles.begin(), sourceFiles.end(),
                                 [&](const SourceFile& f) { return f.path == path; });
    // The includer's symbols must list this path, as without an index no offset in it could be
    // matched to a declaration.
    if (it == sourceFiles.end()) return std::nullopt;
    doc.fileIndex = static_cast<std::uint16_t>(it - sourceFiles.begin());
  }
  doc.text = r.source_.TextOf(path);
  if (!doc.text) return std::nullopt;
  doc.tokens.emplace(*doc.text);
  site = doc.unitPath;
  return doc;
}

std::optional<Document> ScopeResolver::Work::OpenPart(const std::string& unitPath,
                                                      std::uint16_t fileIndex) {
  Document doc;
  doc.unitPath = unitPath;
  doc.lookup = File(unitPath);
  if (!doc.lookup || fileIndex >= doc.lookup->File().files.size()) return std::nullopt;
  const SourceFile& part = doc.lookup->File().files[fileIndex];
  // Part 0 is the unit itself and needs no status; an include must have been scanned.
  if (fileIndex > 0 && part.status != IncludeStatus::kScanned) return std::nullopt;
  doc.path = fileIndex == 0 ? unitPath : part.path;
  doc.fileIndex = fileIndex;
  doc.text = r.source_.TextOf(doc.path);
  if (!doc.text) return std::nullopt;
  doc.tokens.emplace(*doc.text);
  site = unitPath;
  return doc;
}

Place ScopeResolver::Work::PlaceAt(const Document& doc, std::uint32_t offset) {
  Place place;
  place.file = doc.lookup;
  place.path = doc.unitPath;
  place.scope = doc.lookup->Innermost(doc.fileIndex, offset);
  // Code outside every inner scope belongs to the module, so lookups start there.
  if (place.scope < 0) place.scope = doc.lookup->Module();
  place.section = doc.lookup->SectionAt(doc.fileIndex, offset);
  return place;
}

// The order of the checks matters: uses clauses and "inherited" come first, then words that are no
// names here, then names that declare something, and last the uses of names. An empty result from
// an early check is final and does not fall through to the general lookup.
std::vector<DeclarationRef> ScopeResolver::Work::ResolveToken(Document& doc, std::size_t k) {
  const CodeTokens& tokens = *doc.tokens;
  const Token& t = tokens[k];
  const FileSymbols& fs = doc.lookup->File();
  // A uses clause: a unit's name, or the file of "in 'file'".
  for (const UsedUnit& used : fs.uses) {
    if (used.file != doc.fileIndex) continue;
    // Each part of a dotted unit name lies within the range, so any of them gives the whole unit.
    // The string after "in" counts when the token before "in" ends exactly where the unit name
    // does.
    const bool inName = t.offset >= used.offset && t.End() <= used.offset + used.name.length;
    const bool inFile = !used.inFile.empty() && t.kind == TokenKind::kString && k >= 2 &&
                        tokens[k - 1].Is(Word::kIn) &&
                        tokens[k - 2].End() == used.offset + used.name.length;
    if (inName || inFile) {
      const auto module =
          ModuleOf(UnitPath(fs.Text(used.name), doc.unitPath, fs.Text(used.inFile)));
      if (module) return {*module};
      return {};
    }
  }
  if (t.Is(Word::kInherited)) {
    // "inherited Foo" is Foo's; a bare "inherited" is the enclosing method's.
    if (k + 1 < tokens.size() && IsNameToken(tokens[k + 1]) && !tokens[k + 1].Is(Word::kInherited))
      return ResolveToken(doc, k + 1);
    const Place place = PlaceAt(doc, t.offset);
    // Climbs to the nearest routine written with a qualifier, such as TFoo.Bar. A nested routine
    // has none and is passed over, so "inherited" inside it refers to the method around it.
    for (std::int32_t p = place.scope; p >= 0; p = place.file->At(p).parent) {
      const Symbol& s = place.file->At(p);
      if (!IsRoutine(s.kind) || s.qualifier.empty()) continue;
      const auto cls = ClassOfBody(DeclarationRef{doc.unitPath, static_cast<std::uint32_t>(p)});
      if (!cls) return {};
      const std::string folded = FoldName(fs.Name(s));
      std::vector<DeclarationRef> found;
      WalkAncestors(*cls, [&](const Frame& frame) {
        found = Find(frame, folded);
        return !found.empty();
      });
      return found;
    }
    return {};
  }
  if (!IsNameToken(t) || IsDirectiveWord(doc, k) || doc.InAsm(k)) return {};
  const std::int32_t declared = doc.lookup->NameAt(doc.fileIndex, t.offset);
  // A body's name is taken to its declaration here; NamedAt skips this step to report the body
  // itself.
  if (declared >= 0)
    return DeclarationOf(DeclarationRef{doc.unitPath, static_cast<std::uint32_t>(declared)});
  if (k + 1 < tokens.size() && tokens[k + 1].IsSymbol(':')) {
    // No value means that this is not a record constant and the search goes on; an empty list
    // means that it is one but the field was not found.
    if (auto field = RecordConstantField(doc, k)) return *field;
  }
  const Chain chain = ChainEndingAt(tokens, k);
  if (chain.links.empty() || chain.links.back().name != k) return {};
  std::vector<DeclarationRef> found = ResolveChain(doc, chain);
  if (found.size() > 1) found = ByArgumentCount(doc, k, std::move(found));
  return found;
}

// Narrows overloads by the number of arguments alone, so several with fitting counts all remain.
// An unclosed parenthesis, or a candidate that is no routine, returns the list unchanged.
std::vector<DeclarationRef> ScopeResolver::Work::ByArgumentCount(
    const Document& doc, std::size_t k, std::vector<DeclarationRef> found) {
  const CodeTokens& tokens = *doc.tokens;
  // The arguments written after the name: none without "(".
  std::size_t arguments = 0;
  if (k + 1 < tokens.size() && tokens[k + 1].IsSymbol('(')) {
    const std::int64_t close = tokens.Matching(k + 1);
    if (close < 0) return found;
    // In "F()" the closing parenthesis is at k + 2, which leaves 0 arguments; anything between the
    // two makes at least one.
    if (static_cast<std::size_t>(close) > k + 2) arguments = 1;
    int depth = 0;
    for (std::size_t j = k + 1; j < static_cast<std::size_t>(close); ++j) {
      const Token& t = tokens[j];
      if (t.IsSymbol('(') || t.IsSymbol('[')) ++depth;
      if (t.IsSymbol(')') || t.IsSymbol(']')) --depth;
      // Commas count just at the call's own level: "F(a, G(b, c))" starts at 1, the comma after a
      // makes 2, and the one inside G is at depth 2 and is ignored.
      if (depth == 1 && t.IsSymbol(',')) ++arguments;
    }
  }
  std::vector<DeclarationRef> fitting;
  for (const DeclarationRef& ref : found) {
    const auto file = File(ref.path);
    if (!file || !IsRoutine(file->At(ref.index).kind)) return found;
    std::size_t required = 0, all = 0;
    for (const std::uint32_t p : file->InScope(static_cast<std::int32_t>(ref.index))) {
      const Symbol& param = file->At(p);
      if (param.kind != SymbolKind::kParameter) continue;
      ++all;
      // A parameter with "=" in its heading has a default and may be left out. With one plain and
      // one defaulted parameter, required is 1 and all is 2, so calls with 1 or 2 arguments fit.
      if (file->File().Text(param.heading).find('=') == std::string_view::npos) ++required;
    }
    if (arguments >= required && arguments <= all) fitting.push_back(ref);
  }
  // None fits: the call is not read well enough to choose, and every overload stays.
  return fitting.empty() ? found : fitting;
}

std::optional<std::vector<DeclarationRef>> ScopeResolver::Work::RecordConstantField(Document& doc,
                                                                                    std::size_t k) {
  const CodeTokens& tokens = *doc.tokens;
  const std::int32_t inner = doc.lookup->Innermost(doc.fileIndex, tokens[k].offset);
  if (inner < 0) return std::nullopt;
  const Symbol& constant = doc.lookup->At(inner);
  if (constant.kind != SymbolKind::kConst || constant.type.empty() ||
      constant.file != doc.fileIndex || tokens[k].offset <= constant.nameOffset)
    return std::nullopt;
  // The fields whose values hold k, outermost first: "(A: (B: (k: ...)))".
  std::vector<std::string> fields;
  int depth = 0;
  bool inParentheses = false;
  // Walks back from k to the constant's name. In "(P: (X: 1); Q: (X: 3))", from the second X, the
  // nearest "(" follows "Q:" and adds Q. The ")" of P's value then raises depth, so its "(" is
  // skipped, and the outermost "(" adds no field. X is therefore sought in the type of Q.
  for (std::size_t j = k; j-- > 0 && tokens[j].offset > constant.nameOffset;) {
    const Token& t = tokens[j];
    if (t.IsSymbol(')') || t.IsSymbol(']')) ++depth;
    if (t.IsSymbol('[')) --depth;
    if (!t.IsSymbol('(')) continue;
    if (depth > 0) {
      --depth;
      continue;
    }
    inParentheses = true;
    if (j >= 2 && tokens[j - 1].IsSymbol(':') && IsNameToken(tokens[j - 2]))
      fields.insert(fields.begin(), FoldName(tokens.TextOf(tokens[j - 2])));
  }
  if (!inParentheses) return std::nullopt;
  auto type = ValueType(DeclarationRef{doc.unitPath, static_cast<std::uint32_t>(inner)});
  // Goes down from the constant's type through the type of each enclosing field, which is why
  // fields is kept outermost first.
  for (const std::string& field : fields) {
    if (!type) return std::vector<DeclarationRef>();
    const auto found = MemberLookup(*type, field);
    if (found.empty()) return std::vector<DeclarationRef>();
    type = ValueType(found.front());
  }
  if (!type) return std::vector<DeclarationRef>();
  return MemberLookup(*type, FoldName(tokens.TextOf(tokens[k])));
}

// Finds what the first name denotes, then resolves each later name as a member of the one before.
// next is the index of the first name not yet consumed. An empty current ends the search, so a
// broken link in the chain gives nothing.
std::vector<DeclarationRef> ScopeResolver::Work::ResolveChain(Document& doc, const Chain& chain) {
  const CodeTokens& tokens = *doc.tokens;
  std::vector<std::string> names;
  for (const ChainLink& link : chain.links)
    names.push_back(FoldName(tokens.TextOf(tokens[link.name])));
  const std::size_t first = chain.links.front().name;
  const Place place = PlaceAt(doc, tokens[first].offset);
  std::vector<DeclarationRef> current;
  std::size_t next = 1;
  if (chain.inherited) {
    for (std::int32_t p = place.scope; p >= 0 && current.empty(); p = place.file->At(p).parent) {
      const Symbol& s = place.file->At(p);
      if (!IsRoutine(s.kind) || s.qualifier.empty()) continue;
      const auto cls = ClassOfBody(DeclarationRef{doc.unitPath, static_cast<std::uint32_t>(p)});
      if (!cls) return {};
      WalkAncestors(*cls, [&](const Frame& frame) {
        current = Find(frame, names[0]);
        return !current.empty();
      });
      // The nearest method decides: if its ancestors lack the name, neither outer scopes nor the
      // ordinary lookup are tried.
      break;
    }
  } else {
    // A dotted unit name is read as one name, the longest first.
    for (std::size_t n = names.size(); n >= 2 && current.empty(); --n) {
      std::string name = names[0];
      for (std::size_t k = 1; k < n; ++k) name += "." + names[k];
      if (auto unit = UnitNamed(place, name)) {
        current.push_back(*unit);
        next = n;
      }
    }
    // "on E: EError do": E is declared for the handler's statement, without a declaration of
    // its own, and hides every other E there.
    if (!doc.handlers) doc.handlers = ExceptionHandlers(tokens);
    for (auto it = doc.handlers->rbegin(); current.empty() && it != doc.handlers->rend(); ++it) {
      const bool inside = (first >= it->bodyFirst && first <= it->bodyLast) || first == it->name;
      if (!inside || FoldName(tokens.TextOf(tokens[it->name])) != names[0]) continue;
      // E itself has no declaration to return, and stopping here keeps an outer E from being
      // reported in its place.
      if (names.size() == 1 || first == it->name) return {};
      const auto type = ChainType(doc, it->typeLast);
      if (!type) return {};
      current = MemberLookup(*type, names[1]);
      // With next at 2, a member missing from the exception type stays unfound, since the
      // fallbacks below require next to be 1.
      next = 2;
      break;
    }
    if (current.empty() && next == 1) {
      // Members opened by a with statement hide names from the surrounding scopes, so they are
      // tried before Lookup, and the first type that has the name wins.
      for (const DeclarationRef& type : WithTypes(doc, first)) {
        current = MemberLookup(type, names[0]);
        if (!current.empty()) break;
      }
    }
    if (current.empty() && next == 1) current = Lookup(place, names[0]);
  }
  for (std::size_t k = next; k < names.size() && !current.empty(); ++k) {
    const auto type =
        chain.links[k - 1].indexed ? IndexedType(current.front()) : ValueType(current.front());
    if (!type) return {};
    current = MemberLookup(*type, names[k]);
    // A member the type lacks may come from a helper of it.
    if (current.empty()) {
      for (const DeclarationRef& helper : HelpersFor(place, *type)) {
        current = MemberLookup(helper, names[k]);
        if (!current.empty()) break;
      }
    }
  }
  return current;
}

// Gives the type of the expression whose last token is last. ResolveChain can come back here
// through WithTypes or an exception handler, so the depth limit bounds that recursion and gives no
// type beyond it.
std::optional<DeclarationRef> ScopeResolver::Work::ChainType(Document& doc, std::size_t last) {
  // with statements nest: each one's expressions are read inside the ones around it.
  if (depth > 64) return std::nullopt;
  ++depth;
  // Lowers depth on each way out below. The check above returns before the increment, so the two
  // stay balanced.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth};
  const Chain chain = ChainEndingAt(*doc.tokens, last);
  if (chain.links.empty()) return std::nullopt;
  const auto found = ResolveChain(doc, chain);
  if (found.empty()) return std::nullopt;
  return chain.links.back().indexed ? IndexedType(found.front()) : ValueType(found.front());
}

// Lists the types opened around token k, going backwards through both the statements and their
// expressions: for "with A, B do", B comes before A, so B's members hide A's. An expression with
// no known type is left out, and the others still count.
std::vector<DeclarationRef> ScopeResolver::Work::WithTypes(Document& doc, std::size_t k) {
  if (!doc.withs) doc.withs = WithStatements(*doc.tokens);
  std::vector<DeclarationRef> types;
  for (auto it = doc.withs->rbegin(); it != doc.withs->rend(); ++it) {
    if (k < it->bodyFirst || k > it->bodyLast) continue;
    for (auto e = it->expressionEnds.rbegin(); e != it->expressionEnds.rend(); ++e) {
      if (auto type = ChainType(doc, *e)) types.push_back(*type);
    }
  }
  return types;
}

}  // namespace veltrane::symbols
