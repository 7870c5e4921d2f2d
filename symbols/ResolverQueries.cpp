// The resolver's requests beyond a name's declaration: hover text, occurrences, completion and
// the routine of a call.

#include <algorithm>
#include <set>
#include <unordered_set>

#include "platform/AsciiText.h"
#include "platform/Parallel.h"
#include "symbols/DocComment.h"
#include "symbols/ResolverWork.h"
#include "symbols/SymbolText.h"

namespace veltrane::symbols {

namespace {

// Words after which a call's argument list cannot go on backwards.
bool EndsArguments(const Token& t) {
  // A statement word or separator reached outside brackets shows that the position is in no open
  // call: in "if Ready then X" the walk back from X stops at "then".
  return t.IsSymbol(';') ||
         (t.kind == TokenKind::kIdentifier && HasProperty(t.word(), kStatement)) ||
         t.Is(Word::kThen) || t.Is(Word::kDo) || t.Is(Word::kElse) || t.Is(Word::kOf);
}

}  // namespace

// Gives nothing when the reference has no symbol or no location. A missing source text only leaves
// the comment empty, and a file without a module only leaves the unit empty.
std::optional<HoverInfo> ScopeResolver::Hover(const DeclarationRef& ref) {
  const Resolved r = Get(ref);
  const auto where = LocationOf(ref);
  if (!r.symbol || !where) return std::nullopt;
  const FileSymbols& fs = r.lookup->File();
  HoverInfo info;
  info.heading = fs.Text(r.symbol->heading);
  info.kind = KindText(*r.symbol);
  info.container = ContainerOf(fs, ref.index);
  if (r.lookup->Module() >= 0) info.unit = fs.Name(r.lookup->At(r.lookup->Module()));
  if (const auto text = source_.TextOf(where->path))
    info.comment = CommentBefore(*text, r.symbol->start);
  return info;
}

// Works in three steps: settle which declaration is meant and who can see it, list the texts worth
// reading, then scan them in parallel and keep the tokens that resolve to exactly that
// declaration. The result follows the order of paths, not the order in which jobs finish.
std::vector<Occurrence> ScopeResolver::Occurrences(const std::vector<std::string>& paths,
                                                   const DeclarationRef& ref,
                                                   bool includeDeclaration) {
  // Tokens are compared with one reference below, so a body is first swapped for its declaration.
  // With no declaration or several, the reference stays as it was given.
  DeclarationRef target = ref;
  {
    Work work(*this);
    const auto declared = work.DeclarationOf(ref);
    if (declared.size() == 1) target = declared.front();
  }
  const Resolved r = Get(target);
  if (!r.symbol) return {};
  const std::string folded = FoldName(r.lookup->File().Name(*r.symbol));
  // Each file, and each include of a unit, is a job of its own.
  struct Part {
    std::string unitPath;  // empty: a file the source knows only on its own (an include)
    std::string path;
    std::uint16_t fileIndex = 0;
  };
  // Who can see the declaration: its own unit only, for what the implementation or a routine
  // declares; the units that use its unit, for what the interface declares at unit level (a
  // member of a class can be reached through any unit's expression).
  enum class Seen { kEverywhere, kByUsers, kInItsUnit } visible = Seen::kEverywhere;
  std::string unitName;
  if (const SymbolLookup& file = *r.lookup; file.Module() >= 0) {
    unitName = FoldName(file.File().Name(file.At(file.Module())));
    // Climbs until the parent is the module or there is none. For a local variable of a routine
    // Run, top ends at Run and differs from t; for Run itself, top equals t.
    const auto t = static_cast<std::int32_t>(target.index);
    std::int32_t top = t;  // what the unit itself declares, t or around it
    while (file.At(top).parent >= 0 && file.At(top).parent != file.Module())
      top = file.At(top).parent;
    // These two are in scope without being named in a uses clause, so looking for their users
    // there would miss files.
    const bool system = unitName == "system" || unitName == "objpas";
    if (top == file.Module()) {
      visible = Seen::kEverywhere;
    } else if (file.At(top).section == Section::kImplementation ||
               (IsRoutine(file.At(top).kind) && top != t)) {
      // Covers parameters and locals of an interface routine too: their top is the routine, not
      // themselves.
      visible = Seen::kInItsUnit;
    } else if (file.ScopeOf(target.index) == file.Module() && !system) {
      visible = Seen::kByUsers;
    }
  }
  // The target's own file always passes. For kByUsers, one entry of the file's uses that matches
  // the unit's folded name is enough.
  const auto canSee = [&](const std::string& path, const FileSymbols& file) {
    if (visible == Seen::kEverywhere || path == target.path) return true;
    if (visible == Seen::kInItsUnit) return false;
    return std::any_of(file.uses.begin(), file.uses.end(), [&](const UsedUnit& used) {
      return SameFolded(file.Text(used.name), unitName);
    });
  };
  std::vector<Part> parts;
  for (const std::string& path : paths) {
    const auto file = source_.SymbolsOf(path);
    if (!file) {
      // Without symbols there is no uses list to judge by, so the file is read whatever the
      // visibility is.
      parts.push_back(Part{{}, path, 0});
      continue;
    }
    if (!canSee(path, *file)) continue;
    const auto& files = file->files;
    for (std::size_t f = 0; f < files.size(); ++f) {
      // Index 0 is the unit's own text and is taken whatever its status; an include counts only
      // once it was scanned. The index is kept because OpenPart needs it to pair the text with the
      // unit's declarations.
      if (f == 0 || files[f].status == IncludeStatus::kScanned)
        parts.push_back(Part{path, f == 0 ? path : files[f].path, static_cast<std::uint16_t>(f)});
    }
  }
  // One slot for each job: jobs write only to their own, so no lock is needed and the order stays
  // fixed.
  std::vector<std::vector<Occurrence>> perFile(parts.size());
  // The jobs share source_ and this resolver, so what they call on either must bear concurrent
  // use. Each makes its own Work, whose caches are plain maps without a lock.
  ParallelFor(parts.size(), CoreCount(), [&](std::size_t k) {
    const Part& part = parts[k];
    const auto text = source_.TextOf(part.path);
    if (!text) return;
    // Most files never write the name: looked for before anything is lexed or opened.
    bool written = false;
    std::string lowered;
    // Lowers 1 MiB at a time and stops at the first hit. Windows overlap by the name's length, so
    // a five-letter name starting two bytes before a boundary is still found whole. A hit in a
    // comment or a longer word only costs the full scan.
    for (std::size_t at = 0; !written && at < text->size(); at += 1 << 20)
      written = LowerInto(std::string_view(*text).substr(at, (1 << 20) + folded.size()), lowered)
                    .find(folded) != std::string_view::npos;
    if (!written) return;
    Work work(*this);
    auto doc =
        part.unitPath.empty() ? work.Open(part.path) : work.OpenPart(part.unitPath, part.fileIndex);
    if (!doc) return;
    const CodeTokens& tokens = *doc->tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const Token& t = tokens[i];
      // Moves i on over the assembler block, while t still refers to the asm word itself.
      if (t.Is(Word::kAsm)) i = SkipAsm(tokens, i);
      // The cheap spelling test comes first, as resolving a token can walk scopes and open other
      // units.
      if (!IsNameToken(t) || !SameFolded(tokens.TextOf(t), folded)) continue;
      const auto found = work.ResolveToken(*doc, i);
      // A token may resolve to several overloads; it counts when the target is among them.
      if (std::find(found.begin(), found.end(), target) == found.end()) continue;
      const bool declaration = doc->lookup->NameAt(doc->fileIndex, t.offset) >= 0;
      if (declaration && !includeDeclaration) continue;
      perFile[k].push_back(Occurrence{part.path, t.offset, t.length, declaration});
    }
  });
  // An include that several of the units include is read once for each: its names once.
  std::vector<Occurrence> all;
  // If units A and B both include x.inc and each finds the name at offset 40, the second insertion
  // fails and one occurrence remains. It is enough that one of the units resolves the name to the
  // target.
  std::set<std::pair<std::string, std::uint32_t>> seen;
  for (auto& file : perFile) {
    for (Occurrence& o : file)
      if (seen.emplace(o.path, o.offset).second) all.push_back(std::move(o));
  }
  return all;
}

// Candidates are collected from the nearest scope outwards, matched against what is typed before
// offset, then ranked and cut to limit. An unreadable file, or a dot after something without a
// known type, gives an empty list.
std::vector<Completion> ScopeResolver::Completions(const std::string& path, std::uint32_t offset,
                                                   std::size_t limit) {
  Work work(*this);
  auto doc = work.Open(path);
  if (!doc) return {};
  const CodeTokens& tokens = *doc->tokens;
  std::string prefix;
  std::int64_t before = tokens.Before(offset);
  // A prefix may spell a word so far ("Or" of "Orange").
  if (before >= 0 && tokens[before].kind == TokenKind::kIdentifier &&
      offset <= tokens[before].End()) {
    // Only the part left of the cursor counts: with the cursor after "Ba" in "Foo.Bar" the prefix
    // is "ba", and before steps back to the dot, which is what the choice of scopes below looks
    // at.
    prefix = FoldName(doc->text->substr(tokens[before].offset, offset - tokens[before].offset));
    --before;
  }
  std::vector<Completion> found;
  std::unordered_set<std::string> seen;
  std::string scratch;
  // The first declaration offered under a folded name wins, so the order of the visits decides
  // which one hides the others, and overloads show up once.
  const auto offer = [&](const DeclarationRef& ref, std::string_view name) {
    std::string key = FoldName(name);
    if (key.empty() || !seen.insert(key).second) return;
    // With nothing typed all names rank equal, which leaves them in scope order after the sort.
    const MatchKind match = prefix.empty() ? MatchKind::Prefix : MatchKindOf(name, prefix, scratch);
    if (match != MatchKind::None) found.push_back(Completion{ref, std::string(name), match});
  };

  // In a uses clause: the units.
  bool inUses = false;
  // Steps back only over what a uses clause can hold, as in "uses A, B in 'b.pas', "; a ";" or "("
  // ends the search.
  for (std::int64_t k = before; k >= 0; --k) {
    const Token& t = tokens[k];
    if (t.Is(Word::kUses)) inUses = true;
    if (inUses || !(IsNameToken(t) || t.IsSymbol(',') || t.IsSymbol('.') || t.Is(Word::kIn) ||
                    t.kind == TokenKind::kString))
      break;
  }
  if (inUses) {
    for (const std::string& name : source_.UnitNames()) {
      if (!prefix.empty() && MatchKindOf(name, prefix, scratch) == MatchKind::None) continue;
      const auto files = source_.UnitFiles(name);
      if (!files.empty()) offer(DeclarationRef{files.front(), 0}, name);
    }
  } else {
    // Filters one frame of the walk. It returns false at the end so that the walk goes on through
    // the outer scopes.
    const auto visit = [&](const Work::Frame& frame) {
      const SymbolLookup& file = *frame.file;
      for (const std::uint32_t i : file.InScope(frame.scope)) {
        const Symbol& s = file.At(i);
        // A method body such as "TFoo.Bar" is not a name of its own here.
        if (!s.qualifier.empty()) continue;
        // Private members stay visible within their unit. The test uses unitPath, so an include
        // counts as part of the unit that holds it.
        if (frame.kind == Work::FrameKind::kMembers && *frame.path != doc->unitPath &&
            (s.visibility == Visibility::kPrivate || s.visibility == Visibility::kStrictPrivate))
          continue;
        if (frame.kind == Work::FrameKind::kUnitInterface && s.section == Section::kImplementation)
          continue;
        if (frame.kind == Work::FrameKind::kUnitImplementation &&
            s.section != Section::kImplementation)
          continue;
        if (IsRoutine(s.kind) && frame.kind == Work::FrameKind::kUnitImplementation &&
            !s.Has(kDeclarationOnly)) {
          // A body that has a separate declaration is passed over; otherwise it could claim the
          // name in seen and the completion would point to the body.
          const auto declared = work.DeclarationOf(DeclarationRef{*frame.path, i});
          if (!declared.empty() && declared.front().index != i) continue;  // its declaration comes
        }
        offer(DeclarationRef{*frame.path, i}, file.File().Name(s));
      }
      return false;
    };
    // At least one token must stand before the dot, since the chain ends at before - 1.
    if (before >= 1 && tokens[before].IsSymbol('.')) {
      const auto type = work.ChainType(*doc, static_cast<std::size_t>(before - 1));
      if (!type) return {};
      const auto file = work.File(type->path);
      if (IsModule(file->At(type->index).kind)) {
        const auto module = static_cast<std::int32_t>(type->index);
        visit(Work::Frame{file, &type->path, module, Work::FrameKind::kUnitInterface});
        // After a unit's name, implementation declarations are offered only when it is the unit
        // being edited.
        if (type->path == doc->unitPath)
          visit(Work::Frame{file, &type->path, module, Work::FrameKind::kUnitImplementation});
      } else {
        // The type goes before its helpers, so a helper's member of the same name is not offered a
        // second time.
        work.WalkType(*type, visit);
        for (const DeclarationRef& helper : work.HelpersFor(work.PlaceAt(*doc, offset), *type))
          work.WalkType(helper, visit);
      }
    } else {
      // The token at the cursor: the prefix itself if there is one, else the next token. At the
      // end of the text it equals size(), and no with statement is looked up.
      const std::size_t at = before + 1 < static_cast<std::int64_t>(tokens.size())
                                 ? static_cast<std::size_t>(before + 1)
                                 : tokens.size();
      if (at < tokens.size())
        for (const DeclarationRef& type : work.WithTypes(*doc, at)) work.WalkType(type, visit);
      work.Walk(work.PlaceAt(*doc, offset), visit);
    }
  }
  // Best match first; among equals, the order of the scopes, nearest first.
  std::stable_sort(found.begin(), found.end(), [](const Completion& a, const Completion& b) {
    return static_cast<int>(a.match) > static_cast<int>(b.match);
  });
  // Cut only after sorting, so that weak matches from near scopes cannot push out better ones from
  // far scopes.
  if (found.size() > limit) found.resize(limit);
  return found;
}

// Walks back to the "(" still open at offset, counting commas outside nested brackets. For "Foo(a,
// Bar(b, c), " the comma between b and c is skipped at depth 1, two are counted, and
// activeParameter is 2, the third parameter.
std::optional<SignatureInfo> ScopeResolver::SignatureAt(const std::string& path,
                                                        std::uint32_t offset) {
  Work work(*this);
  auto doc = work.Open(path);
  if (!doc) return std::nullopt;
  const CodeTokens& tokens = *doc->tokens;
  std::uint32_t commas = 0;
  int depth = 0;
  for (std::int64_t k = tokens.Before(offset); k >= 0; --k) {
    const Token& t = tokens[k];
    if (t.offset < offset && t.End() > offset) continue;  // inside a string
    if (t.IsSymbol(')') || t.IsSymbol(']')) {
      ++depth;
    } else if (t.IsSymbol('[')) {
      // For "Foo(a, [b, c" the comma after b is dropped at the "[", and the one after a gives 1.
      if (depth == 0)
        commas = 0;  // a set or index inside the call: the call's own comma count
      else
        --depth;
    } else if (t.IsSymbol('(')) {
      if (depth > 0) {
        --depth;
        continue;
      }
      // Nothing can be called here, and k - 1 would wrap around when cast to size_t.
      if (k == 0) return std::nullopt;
      const Chain chain = ChainEndingAt(tokens, static_cast<std::size_t>(k - 1));
      // A parenthesis with no name before it ends the search; an outer call is not tried.
      if (chain.links.empty()) return std::nullopt;
      SignatureInfo info;
      for (const DeclarationRef& ref : work.ResolveChain(*doc, chain)) {
        const auto file = work.File(ref.path);
        // Keeps all overloads but drops what is no routine, such as the type in a cast "TFoo(x".
        if (file && IsRoutine(file->At(ref.index).kind)) info.routines.push_back(ref);
      }
      if (info.routines.empty()) return std::nullopt;
      info.activeParameter = commas;
      return info;
    } else if (depth == 0 && t.IsSymbol(',')) {
      ++commas;
    } else if (depth == 0 && EndsArguments(t)) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace veltrane::symbols
